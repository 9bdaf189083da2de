// The update steps: each locates the script files of one level change, runs
// them and writes the new level only when every one ran through.
#include <cstdlib>

#include "qvcom/base/qvformat.h"
#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/report/qvmsg.h"
#include "tlymcom/repository/ostrelrepquery.h"
#include "tlymmn/repwiz/ostrelrepwizard.h"

namespace {

constexpr uint32_t kShared = COstrelRepScripts::SEARCH_SHARED;
constexpr uint32_t kDialectNamed = COstrelRepScripts::SEARCH_DIALECT_NAMED;
constexpr uint32_t kLevelFolder = COstrelRepScripts::SEARCH_LEVEL_FOLDER;
// Marks a search whose failure is an acceptable answer: UpdateStepGeneric probes with it for a
// dialect's own script before it turns to the shared one.
constexpr uint32_t kNoAsk = COstrelRepScripts::SEARCH_NO_ASK;

// The lookup files each script step loads after its common start.
const std::vector<const char*>& StepLookups(int from) {
  // Keyed by the level a step starts from, not the one it leads to. The names are in run order,
  // and a level with nothing to load has no entry.
  static const std::map<int, std::vector<const char*>> lookups = {
      {111, {"ostrel_dbms"}},
      {112,
       {"ostrel_dbms", "ostrel_image", "ostrel_object_type", "ostrel_sql_type", "ostrel_dbms_object_type",
        "ostrel_dbms_column", "ostrel_dbms_column_code", "ostrel_dbms_sql_key", "ostrel_dbms_object",
        "ostrel_parse_type"}},
      {113, {"ostrel_syncid"}},
      {118,
       {"ostrel_schedule_interval", "ostrel_schedule_type", "ostrel_task_type", "ostrel_syncid_task_type",
        "ostrel_weekday"}},
      {119, {"ostrel_log_type", "ostrel_log_item_type", "ostrel_msg_type", "ostrel_run_status", "ostrel_update_pass"}},
      {121, {"ostrel_foreign_key_constraint"}},
      {122,
       {"ostrel_comment_style", "ostrel_date_time_literal", "ostrel_encoding", "ostrel_end_of_line",
        "ostrel_identifier_case", "ostrel_nill_is_null", "ostrel_quote_identifier", "ostrel_rtrim_space",
        "ostrel_statement_separator", "ostrel_zero_is_null"}},
      // The step's script removes the shipped rows of these tables that a
      // level-144 build may hold in an older form, or not at all.
      {144, {"ostrel_dbms_object", "ostrel_dbms_sql_key", "ostrel_dbms_column_code", "ostrel_replevel"}},
  };
  // Static because the function returns a reference: levels without an entry, such as 114, get
  // this empty list, which has to outlive the call.
  static const std::vector<const char*> none;
  auto it = lookups.find(from);
  return it == lookups.end() ? none : it->second;
}

}  // namespace

bool COstrelRepWizard::IsOracle() const { return m_ds.IsDBMSType(DBMSTYPE::ORACLE); }
bool COstrelRepWizard::IsMySQLGroup() const { return m_ds.IsDBMSGroup(DBMSGroup::MySQL); }

// True where a step has an alter_schema script to run. Step 140 passes true, which leaves out DB2
// and Informix even if they can hold a repository; steps 133, 138, 139, 141 and 142 pass false.
bool COstrelRepWizard::InRepositorySet(bool withoutDB2Informix) const {
  if (withoutDB2Informix && (m_ds.IsDBMSType(DBMSTYPE::DB2) || m_ds.IsDBMSType(DBMSTYPE::INFORMIX))) return false;
  return m_ds.IsRepSupported();
}

// Appends one located script to the list, whose order is the run order. On a miss the error is
// reported and the list stays as it was; callers then return -1 before any script has run, so a
// missing file cannot leave a step half done.
bool COstrelRepWizard::AddStepFile(std::vector<std::string>& paths, const char* base, uint32_t flags, int from,
                                   int to, const char* suffix) {
  std::string path, name;
  if (!GetSQLFileName(path, name, base, flags, from, to, suffix)) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR,
                                 QVFormatMessage("Repository script %1!s! for level %2!d! was not found", {base, to}),
                                 "Repository Wizard", 0, "UpdateRepository", -1);
    return false;
  }
  paths.push_back(path);
  return true;
}

// Common end of the script steps: runs the files, then the optional hook, then writes the level.
// Each stage starts only if the one before it succeeded, so a level is never written over a failed
// or canceled script.
int32_t COstrelRepWizard::FinishStep(const std::vector<std::string>& paths, int from, int to, int64_t& errors,
                                     bool& canceled, const std::function<int32_t(int64_t&)>& beforeLevel) {
  // The counter belongs to the caller and may already hold earlier failures, so the test is for a
  // change and not for zero: in with 2 and out with 2 passes, in with 2 and out with 3 fails the
  // step.
  const int64_t before = errors;
  int32_t result = LoadSQLFiles(paths, errors, canceled);
  // A failed statement leaves the level unwritten, and the update stops
  // here so that the next one takes this step up again.
  if (errors != before) {
    CQVMsg::Get().SetLastMessage(
        MSGTYPE::ERR,
        QVFormatMessage("Repository level %1!d! was not written: a statement of the update from level %2!d! failed. "
                        "%3!s!",
                        {to, from,
                         std::string(HasTransactionalDDL()
                                         ? "The step was undone: the next update runs it again"
                                         : "The statements before it stay done: the next update resumes the step "
                                           "at the failed statement")}),
        "Repository Wizard", 0, "UpdateRepository", -1);
    return -1;
  }
  // A canceled script hands 4096 up unchanged, so the caller can tell a cancel from a failure; the
  // level stays unwritten either way.
  if (result < 0 || (result & RESULT_CANCELED)) return result;
  // The hook adds its own failures to the counter, which is why nothing is added here, unlike in
  // the branch below.
  if (beforeLevel && beforeLevel(errors) < 0) return -1;
  // The step's record of statements done goes with the level it completes.
  if (ClearStepProgress() < 0 || SetRepositoryLevel(static_cast<int16_t>(to)) < 0) {
    ++errors;
    return -1;
  }
  return 0;
}

// Chooses between the two ways to recover: true means the whole step is rolled back, false means
// UpdateRepository keeps a progress record per script.
bool COstrelRepWizard::HasTransactionalDDL() const {
  return m_ds.IsDBMSGroup(DBMSGroup::Postgres) || m_ds.IsDBMSType(DBMSTYPE::SQLite);
}

int32_t COstrelRepWizard::UpdateRepository(int from, int to, int64_t& errors, bool& canceled) {
  if (!m_ds.IsConnected()) return -1;
  // The step's statements and its level in one transaction where the
  // product can undo DDL; elsewhere DDL commits by itself, and each
  // statement done is recorded with what it changed.
  const bool wasAuto = m_ds.IsAutoCommit();
  // Autocommit is touched only if it was on, and is restored at the end; a caller that had it off
  // keeps it off.
  if (wasAuto) m_ds.SetAutoCommit(false);
  // If the progress record cannot be set up, the result is -1 and no script runs, since its
  // statements could not be recorded.
  int32_t result = HasTransactionalDDL() ? 0 : BeginStepProgress(from, to);
  // Read by UpdateRootNode_124_125 during step 124: while it is set, and the product has
  // savepoints, roots are undone to a savepoint and not committed one by one.
  m_bInStep = true;
  if (result == 0) result = UpdateRepositoryStep(from, to, errors, canceled);
  m_bInStep = false;
  // Done, the level wrote and committed the step; anything else is undone
  // as far as the product allows.
  if (!m_ds.CommitOrRollback(result == 0) && result == 0) result = -1;
  // Switches the record off, so that counts of this step cannot be taken for those of the next
  // one.
  m_step = tagStepProgress{};
  if (wasAuto) m_ds.SetAutoCommit(true);
  return result;
}

// Creates the progress table when needed and loads what an interrupted run of this same step left.
// The record is switched on last, so every early return leaves it off.
int32_t COstrelRepWizard::BeginStepProgress(int from, int to) {
  m_step = tagStepProgress{};
  const char* routine = "UpdateRepository";
  if (m_ds.CheckTableExists(STEP_PROGRESS_TABLE, true) <= 0) {
    std::string sql = std::string("create table ") + STEP_PROGRESS_TABLE +
                      " (from_level smallint not null, to_level smallint not null, script_name varchar(255) not "
                      "null, stmt_done integer not null, primary key (from_level, to_level, script_name))";
    // InnoDB is transactional, so a progress row and the row changes of its statement commit or
    // roll back together; an engine without transactions would let them drift apart.
    if (IsMySQLGroup()) sql += " engine=InnoDB";
    if (COstrelRepQuery::Exec(m_ds, sql.c_str(), {}, routine) != 0 || QVSqlFailed(m_ds.Commit()))
      return -1;
  }
  std::vector<COstrelRepQuery::Row> rows;
  std::string sql = std::string("select script_name, stmt_done from ") + STEP_PROGRESS_TABLE +
                    " where from_level = ? and to_level = ?";
  int16_t rc = COstrelRepQuery::Select(m_ds, sql.c_str(), {std::to_string(from), std::to_string(to)}, rows, routine);
  // 100 is ODBC's SQL_NO_DATA: no rows means that the step starts afresh, with an empty map.
  if (rc != 0 && rc != 100) return -1;
  if (!m_ds.CommitOrRollback(true)) return -1;
  // One count per script: a row with stmt_done 12 says that 12 statements of that script are done.
  for (const auto& row : rows)
    m_step.m_mapDone[COstrelRepQuery::Text(row, 0)] = std::strtoll(COstrelRepQuery::Text(row, 1).c_str(), nullptr, 10);
  m_step.m_nFrom = from;
  m_step.m_nTo = to;
  m_step.m_bOn = true;
  return 0;
}

// Needs a successful BeginStepProgress, which sets the two levels used as key. Delete and insert
// together replace the row, so the first record and later ones take the same path; a plain second
// insert would break the primary key.
bool COstrelRepWizard::RecordStepProgress(const std::string& script, int64_t done) {
  const char* routine = "UpdateRepository";
  const std::string from = std::to_string(m_step.m_nFrom), to = std::to_string(m_step.m_nTo);
  const std::string table = STEP_PROGRESS_TABLE;
  // A statement that changed rows commits with its record; DDL has
  // committed itself already, and its record follows at once.
  bool ok = COstrelRepQuery::Exec(m_ds, ("delete from " + table + " where from_level = ? and to_level = ? and "
                                         "script_name = ?").c_str(),
                                  {from, to, script}, routine) == 0 &&
            COstrelRepQuery::Exec(m_ds, ("insert into " + table + " (from_level, to_level, script_name, stmt_done) "
                                         "values (?, ?, ?, ?)").c_str(),
                                  {from, to, script, std::to_string(done)}, routine) == 0 &&
            QVSqlOk(m_ds.Commit());
  // The map follows only after the commit, so it never claims more than the table holds.
  if (ok) m_step.m_mapDone[script] = done;
  return ok;
}

// Does nothing and succeeds when no record is on, as in a step run as one transaction. Only this
// step's rows go; the table stays for later steps.
int32_t COstrelRepWizard::ClearStepProgress() {
  if (!m_step.m_bOn) return 0;
  const std::string sql = std::string("delete from ") + STEP_PROGRESS_TABLE + " where from_level = ? and to_level = ?";
  return COstrelRepQuery::Exec(m_ds, sql.c_str(), {std::to_string(m_step.m_nFrom), std::to_string(m_step.m_nTo)},
                               "UpdateRepository");
}

// Prefers a dialect's own upd_rep script and otherwise takes the shared one, which on MySQL and
// Oracle must follow preload_std_data. A schema change always runs first.
int32_t COstrelRepWizard::UpdateStepGeneric(int from, int to, bool alterSchema, int64_t& errors, bool& canceled) {
  std::vector<std::string> paths;
  if (alterSchema && !AddStepFile(paths, "alter_schema", 0, from, to)) return -1;
  std::string path, name;
  // Calls GetSQLFileName directly because AddStepFile would report an error for a file that may
  // rightly be absent.
  if (GetSQLFileName(path, name, "upd_rep", kNoAsk, from, to)) {
    paths.push_back(path);
  } else {
    if ((IsMySQLGroup() || IsOracle()) && !AddStepFile(paths, "preload_std_data", 0, -1, -1)) return -1;
    if (!AddStepFile(paths, "upd_rep", kShared | kLevelFolder, from, to)) return -1;
  }
  return FinishStep(paths, from, to, errors, canceled);
}

// Picks the scripts by starting level. In each case the order of the add calls is the run order,
// and the || chain stops at the first file not found.
int32_t COstrelRepWizard::UpdateRepositoryStep(int from, int to, int64_t& errors, bool& canceled) {
  std::vector<std::string> paths;
  const bool oracle = IsOracle();
  const bool mysql = IsMySQLGroup();
  auto add = [&](const char* base, uint32_t flags, const char* suffix = nullptr) {
    return AddStepFile(paths, base, flags, from, to, suffix);
  };
  // A false condition counts as success and adds nothing, so the call can stand in a chain for
  // every dialect. The script belongs to no level, hence -1 for both.
  auto preload = [&](bool when) { return !when || AddStepFile(paths, "preload_std_data", 0, -1, -1); };
  auto lookups = [&](const std::vector<const char*>& names) {
    for (const char* n : names)
      if (!add(n, kShared)) return false;
    return true;
  };
  switch (from) {
    case 115: {
      // Two batches, both located before anything runs.
      std::vector<std::string> second;
      if (!add("alter_schema", 0, "a") || !preload(oracle) || !add("ostrel_toolbar", kShared) ||
          !add("upd_rep", kShared | kLevelFolder, "a") || !add("ostrel_syncid_toolbar", kShared) ||
          !add("ostrel_inline", kShared) || !add("ostrel_order_by_clause", kShared))
        return -1;
      if (!AddStepFile(second, "alter_schema", 0, from, to, "b") ||
          !AddStepFile(second, "upd_rep", kShared | kLevelFolder, from, to, "b"))
        return -1;
      // The first batch bypasses FinishStep because the level may be written only once, after the
      // second batch.
      int32_t result = LoadSQLFiles(paths, errors, canceled);
      if (result < 0 || (result & RESULT_CANCELED)) return result;
      return FinishStep(second, from, to, errors, canceled);
    }
    // Kept apart from the default case because its lookup file has to run before upd_rep, not
    // after it.
    case 117:
      if (!add("alter_schema", 0) || !preload(oracle) || !add("ostrel_inline_update_mask", kShared) ||
          !add("upd_rep", kShared | kLevelFolder))
        return -1;
      return FinishStep(paths, from, to, errors, canceled);
    case 124:
      // The schema changes in two parts, "a" before the data scripts and "b" after them. Oracle
      // takes its own ostrel_dbms_object file, the other products the shared standard one.
      if (!add("alter_schema", 0, "a") || !preload(oracle) || !add("upd_rep", kShared | kLevelFolder) ||
          !(oracle ? add("ostrel_dbms_object", kDialectNamed) : add("ostrel_dbms_object_std", kShared)) ||
          !add("ostrel_identity_column", kShared) || !add("alter_schema", 0, "b"))
        return -1;
      // The roots are converted before the level is written, so that a
      // failed conversion is tried again by the next update.
      return FinishStep(paths, from, to, errors, canceled,
                        [this](int64_t& errs) { return UpdateRootNode_124_125(errs, 0) < 0 ? -1 : 0; });
    case 125:
      if (!add("alter_schema", 0) || !preload(oracle) || !add("upd_rep", kShared | kLevelFolder)) return -1;
      return FinishStep(paths, from, to, errors, canceled);
    case 126:
    case 127: {
      // These products have "pre" and "post" scripts of their own, so the shared folder is left
      // out of the search for them. Oracle uses neither script: its single upd_rep covers the
      // step.
      const bool dialectPrePost = m_ds.IsDBMSType(DBMSTYPE::DB2) || mysql || m_ds.IsDBMSGroup(DBMSGroup::Postgres) ||
                                  m_ds.IsDBMSType(DBMSTYPE::INFORMIX) || m_ds.IsDBMSType(DBMSTYPE::Ingres) ||
                                  m_ds.IsDBMSType(DBMSTYPE::ASA);
      const uint32_t prePost = dialectPrePost ? kLevelFolder : kShared | kLevelFolder;
      if (!add("alter_schema", 0)) return -1;
      if (!oracle && !add("upd_rep", prePost, "pre")) return -1;
      // Placed between "pre" and upd_rep, and only for MySQL on the way from 127.
      if (from == 127 && !preload(mysql)) return -1;
      if (!add("upd_rep", oracle ? kLevelFolder : kShared | kLevelFolder)) return -1;
      if (!oracle && !add("upd_rep", prePost, "post")) return -1;
      return FinishStep(paths, from, to, errors, canceled);
    }
    case 128:
      if (!preload(mysql || oracle) || !add("upd_rep", kShared | kLevelFolder)) return -1;
      return FinishStep(paths, from, to, errors, canceled);
    case 129:
    case 130:
    case 131: {
      // Only dialects with a schema change look for alter_schema, since a missing file fails the
      // step. MySQL, for instance, alters at 129 and 130 but not at 131, and ASA only at 131.
      bool alter = from == 129 ? mysql
                   : from == 130
                       ? m_ds.IsDBMSGroup(DBMSGroup::SQLServer) || mysql || m_ds.IsDBMSType(DBMSTYPE::Firebird) ||
                             oracle || m_ds.IsDBMSGroup(DBMSGroup::Postgres)
                       : m_ds.IsDBMSGroup(DBMSGroup::SQLServer) || m_ds.IsDBMSType(DBMSTYPE::ASA);
      if ((alter && !add("alter_schema", 0)) || !preload(mysql || oracle) || !add("upd_rep", kShared | kLevelFolder))
        return -1;
      return FinishStep(paths, from, to, errors, canceled);
    }
    // The lookups must come after upd_rep, which removes the old shipped rows that they load
    // again.
    case 144:
      // No schema change: the shipped lookup rows are brought to this
      // release's, the rows a user added left as they are.
      if (!preload(mysql || oracle) || !add("upd_rep", kShared | kLevelFolder) || !lookups(StepLookups(from)))
        return -1;
      return FinishStep(paths, from, to, errors, canceled);
    case 132:
    case 135:
    case 136:
    case 137:
    case 143:
      return UpdateRepositoryNominal(from, to, errors, canceled);
    case 134:
      return UpdateStepGeneric(from, to, m_ds.IsDBMSType(DBMSTYPE::DB2) || m_ds.IsDBMSType(DBMSTYPE::INFORMIX),
                               errors, canceled);
    case 133:
    case 138:
    case 139:
    case 141:
    case 142:
      return UpdateStepGeneric(from, to, InRepositorySet(false), errors, canceled);
    case 140:
      return UpdateStepGeneric(from, to, InRepositorySet(true), errors, canceled);
    default:
      break;
  }
  // Levels 111 to 114, 116 and 118 to 123 arrive here. Anything out of range or skipping a level,
  // such as 113 to 115, is refused before a file is looked for.
  if (from < FIRST_STEP_LEVEL || from >= CURRENT_LEVEL || to != from + 1) return -1;
  // 111 to 124: alter_schema, Oracle's preload, upd_rep, then the lookups.
  if (!add("alter_schema", 0) || !preload(oracle) || !add("upd_rep", kShared | kLevelFolder) ||
      !lookups(StepLookups(from)))
    return -1;
  return FinishStep(paths, from, to, errors, canceled);
}
