/*
 * Reads and stores the SQL scripts of one side's result set, together with the default script and
 * the allow-update setting kept in the result set's own row. A script write takes a connection
 * from the repository pool, binds it to the row object, runs, unbinds, then commits or rolls back
 * before the connection goes back. The result set row and the inherited setting are kept under a
 * recursive lock, since locked methods call each other. The effective setting is the row's own
 * value or, when that is NULL, the value last gathered from the nodes above, so a refresh has to
 * come first.
 */
#include "tlymcmp/facade/iostrelresultset.h"

#include <cstring>
#include <vector>

#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "tlympt/qvsqltext.h"
#include "tlymrdo/base/ostrellongtext.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/workspace/node.h"
#include "tlymmn/workspace/ostrelfcd.h"

// ---- SCRIPT_TYPE -------------------------------------------------------------------------------

namespace {
const SCRIPT_TYPE g_scriptNull(0, "", "Null");
const SCRIPT_TYPE g_scriptSQL(1, "SQL", "SQL");

// Null gives an empty string. Only trailing blanks go: "SQL  " becomes "SQL", while " SQL" keeps
// its leading blank and matches no code.
std::string RightTrimmed(const char* cd) {
  std::string s = cd ? cd : "";
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// A repository connection for reading, given back at the end of the scope.
class CReadRepository {
 public:
  // The pointer may be null, so users test get() before reading. The release passes the same
  // flags, 0, as the acquire.
  CReadRepository() : m_pTr(COstrelComFcd::Get()->AcquireRepository(0)) {}
  ~CReadRepository() {
    if (m_pTr) COstrelComFcd::Get()->ReleaseRepository(m_pTr, 0);
  }
  COstrelDsRepository* get() const { return m_pTr; }

 private:
  COstrelDsRepository* m_pTr;
};
}  // namespace

const SCRIPT_TYPE& SCRIPT_TYPE::Null = g_scriptNull;
const SCRIPT_TYPE& SCRIPT_TYPE::SQL = g_scriptSQL;

const SCRIPT_TYPE& SCRIPT_TYPE::GetScriptType(const char* cd) {
  // The comparison is by content and case-sensitive: "SQL " gives SQL, "sql" gives Null.
  return RightTrimmed(cd) == SQL.GetCD() ? SQL : Null;
}

bool SCRIPT_TYPE::IsCD(const char* cd) const { return RightTrimmed(cd) == m_szCD; }

// ---- IOstrelScript -----------------------------------------------------------------------------

const char* IOstrelScript::GetNewScriptTypeCD() const { return SCRIPT_TYPE::SQL.GetCD(); }

int64_t IOstrelScript::GetRowID(int32_t scriptOid) const {
  const uint64_t id = m_pScripts->GetRowIDFromScriptOid(scriptOid);
  // Row ids are unsigned and use qvdo::None for "not found"; callers here get a signed id and test
  // for a negative one.
  return id == qvdo::None ? -1 : static_cast<int64_t>(id);
}

namespace {
const CDOstrelScript::tagBUF* HeldScript(const CDOstrelScript& scripts, int32_t scriptOid) {
  const uint64_t id = scripts.GetRowIDFromScriptOid(scriptOid);
  return id == qvdo::None ? nullptr : scripts.GetRowFromID(id);
}
}  // namespace

const char* IOstrelScript::GetScriptName(int32_t scriptOid) const {
  const auto* r = HeldScript(*m_pScripts, scriptOid);
  // The pointer leads into the held row and is no copy, so it must not be kept beyond a reset of
  // the rows; GetScriptInfo copies instead.
  return r && r->ind_script_name != SQL_NULL_DATA ? r->script_name : nullptr;
}

const char* IOstrelScript::GetScriptText(int32_t scriptOid) const {
  const auto* r = HeldScript(*m_pScripts, scriptOid);
  // The text column is itself a pointer, so it is tested besides its indicator; callers can use
  // the result without a null test.
  return r && r->ind_script_text != SQL_NULL_DATA && r->script_text ? r->script_text : "";
}

const char* IOstrelScript::GetScriptStmtSepCD(int32_t scriptOid) const {
  const auto* r = HeldScript(*m_pScripts, scriptOid);
  return r && r->ind_stmtsep_cd != SQL_NULL_DATA ? r->stmtsep_cd : nullptr;
}

int32_t IOstrelScript::GetScriptInfo(int32_t scriptOid, std::string& name, std::string& stmtSepCD,
                                     std::string& text) const {
  // Emptied before the lookup, so a failed call leaves no text of an earlier script. A NULL name
  // or separator also comes out empty and cannot be told from an empty one here.
  name.clear();
  stmtSepCD.clear();
  text.clear();
  if (!HeldScript(*m_pScripts, scriptOid)) return -1;
  if (const char* n = GetScriptName(scriptOid)) name = n;
  if (const char* c = GetScriptStmtSepCD(scriptOid)) stmtSepCD = c;
  text = GetScriptText(scriptOid);
  return 0;
}

// The callback must write through m_pScripts, which has a connection only while the callback runs.
// It is unbound before the connection goes back to the pool, where another user may take it.
int32_t IOstrelScript::WriteScripts(const std::function<int16_t()>& write) {
  COstrelComFcd* com = COstrelComFcd::Get();
  COstrelDsRepository* tr = com ? com->AcquireRepository(DSPOOL::Whole) : nullptr;
  if (!tr) return -1;
  m_pScripts->SetTransObject(tr);
  const int16_t rc = write();
  m_pScripts->ClearTransObject();
  // The commit runs only for a result of 0 or 1. SQL_NO_DATA, which is 100, fails the upper bound,
  // so a write that found no row is rolled back and returns -1.
  const bool stored = rc >= 0 && rc < 2 && !QVSqlFailed(tr->Commit());
  if (!stored) tr->Rollback();
  com->ReleaseRepository(tr, DSPOOL::Whole | DSPOOL::Committed);
  return stored ? 0 : -1;
}

int32_t IOstrelScript::InsertScript(const char* name, const char* stmtSepCD, const char* text, int64_t& rowID) {
  rowID = -1;
  COstrelComFcd* com = COstrelComFcd::Get();
  COstrelDsRepository* tr = com ? com->AcquireRepository(DSPOOL::Whole) : nullptr;
  if (!tr) return -1;
  m_pScripts->SetTransObject(tr);
  uint64_t id = 0;
  int32_t oid = -1;
  bool inserted = false;
  // Without a new row rowID stays -1, which tells the cleanup below that there is nothing to
  // discard.
  if (auto* r = m_pScripts->AddRow(id, 0)) {
    rowID = static_cast<int64_t>(id);
    // Negative oids mean "none" and are stored as NULL, such as the -1 that GetNewScriptDsOid
    // returns without a facade.
    auto setOid = [&](SQLLEN& ind, int32_t& col, int32_t v) {
      if (v < 0)
        m_pScripts->SetColNull(ind, col);
      else
        m_pScripts->SetCol(ind, col, v);
    };
    setOid(r->ind_ds_oid, r->ds_oid, GetNewScriptDsOid());
    setOid(r->ind_rs_oid, r->rs_oid, GetNewScriptRsOid());
    m_pScripts->SetCol(r->ind_script_type_cd, r->script_type_cd, GetNewScriptTypeCD());
    if (stmtSepCD)
      m_pScripts->SetCol(r->ind_stmtsep_cd, r->stmtsep_cd, stmtSepCD);
    else
      m_pScripts->SetColNull(r->ind_stmtsep_cd, r->stmtsep_cd);
    m_pScripts->SetCol(r->ind_script_name, r->script_name, name ? name : "");
    // If the text cannot be set, inserted stays false, and the half-filled row is rolled back and
    // discarded below.
    if (ostreltable::SetLongText(*m_pScripts, r, r->ind_script_text, r->script_text, text,
                                 CDOstrelScript::InsertID, "InsertScript")) {
      int64_t affected = 0;
      const int16_t rc = m_pScripts->UpdateRow(affected, r, CDOstrelScript::InsertID, 0);
      inserted = !QVSqlFailed(rc) && rc != SQL_NO_DATA && !QVSqlFailed(tr->Commit());
      if (inserted) {
        // The oid is expected in the row after the insert; it counts only when its indicator is
        // not NULL and it is positive.
        if (r->ind_script_oid != SQL_NULL_DATA && r->script_oid > 0) {
          oid = r->script_oid;
        } else {
          CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to get id for last inserted script", "Insert Script", 0,
                                       "InsertScript", -1);
        }
      }
    }
  }
  m_pScripts->ClearTransObject();
  if (!inserted) {
    tr->Rollback();
    // The new row is not kept: the held rows show what the repository holds.
    if (rowID >= 0) {
      // DiscardRow takes a position, not an id, and positions can shift, so the id is translated
      // just before use.
      const uint64_t index = m_pScripts->GetRowNumberFromID(static_cast<uint64_t>(rowID));
      if (index != qvdo::None) m_pScripts->DiscardRow(index);
    }
    rowID = -1;
  }
  com->ReleaseRepository(tr, DSPOOL::Whole | DSPOOL::Committed);
  return oid;
}

int32_t IOstrelScript::UpdateScript(const char* name, const char* text, uint64_t rowID) {
  // The lambda defers the call until WriteScripts has bound its connection to the rows.
  return WriteScripts([&] { return m_pScripts->UpdateScript(name, text, rowID); });
}

int32_t IOstrelScript::UpdateScriptName(const char* name, uint64_t rowID) {
  return WriteScripts([&] { return m_pScripts->UpdateScriptName(name, rowID); });
}

int32_t IOstrelScript::UpdateScriptText(const char* text, uint64_t rowID) {
  return WriteScripts([&] { return m_pScripts->UpdateScriptText(text, rowID); });
}

int32_t IOstrelScript::UpdateStmtSepCD(int32_t scriptOid, const char* stmtSepCD) {
  const int64_t rowID = GetRowID(scriptOid);
  // An unknown oid ends here, before a write connection is taken.
  if (rowID < 0) return -1;
  return WriteScripts([&] { return m_pScripts->UpdateStmtSepCD(stmtSepCD, static_cast<uint64_t>(rowID)); });
}

// ---- IOstrelResultSet --------------------------------------------------------------------------

int32_t IOstrelResultSet::GetNewScriptDsOid() const {
  COstrelFcd* fcd = GetFcd();
  // Without a facade the -1 makes InsertScript store a NULL data source.
  return fcd ? fcd->GetDsID(m_nSide) : -1;
}

int32_t IOstrelResultSet::GetNewScriptRsOid() const { return GetRsOid(); }

int32_t IOstrelResultSet::GetNewScriptNodeNo() const {
  NODE* node = GetNode();
  return node ? node->GetNodeNo() : -1;
}

IOstrelResultSet::IOstrelResultSet(int side) : IOstrelScript(side), m_pResultSet(std::make_unique<CDOstrelResultSet>()) {}

IOstrelResultSet::~IOstrelResultSet() = default;

void IOstrelResultSet::ClearScripts() {
  IOstrelScript::ClearScripts();
  // The lock covers the result set row, not the script rows. m_inherited is left as it was until
  // the next refresh reads it again.
  std::lock_guard g(m_lock);
  m_pResultSet->ResetRows();
}

int16_t IOstrelResultSet::RetrieveScripts(CQVTr* repository, int32_t rsOid, uint64_t& count) {
  count = 0;
  m_pScripts->SetTransObject(repository);
  int16_t rc = m_pScripts->RetrieveByRsOid(rsOid, count);
  m_pScripts->ClearTransObject();
  return rc;
}

int32_t IOstrelResultSet::GetRsOid() const {
  NODE* node = GetNode();
  return node ? node->GetRsOid(m_nSide) : -1;
}

int32_t IOstrelResultSet::RefreshScripts() { return RefreshScripts(GetRsOid()); }

// Old rows go first, so after a failure no rows of another result set remain. One failed read does
// not stop the next; any failure makes the result -1. The inner block gives its connection back
// before GetInheritedProperties takes one of its own.
int32_t IOstrelResultSet::RefreshScripts(int32_t rsOid) {
  ClearScripts();
  int32_t result = 0;
  {
    CReadRepository rep;
    if (!rep.get()) return -1;
    uint64_t count = 0;
    int16_t rc = RetrieveScripts(rep.get(), rsOid, count);
    // SQL_NO_DATA is no error here: a result set may have no scripts.
    if (QVSqlFailed(rc) && rc != SQL_NO_DATA) result = -1;
    std::lock_guard g(m_lock);
    rc = RetrieveResultSetInfo(rep.get(), rsOid);
    if (QVSqlFailed(rc) && rc != SQL_NO_DATA) result = -1;
  }
  std::lock_guard g(m_lock);
  if (GetInheritedProperties(m_inherited) < 0) result = -1;
  return result;
}

int16_t IOstrelResultSet::RetrieveResultSetInfo(CQVTr* repository, int32_t rsOid) {
  std::lock_guard g(m_lock);
  m_pResultSet->SetTransObject(repository);
  uint64_t count = 0;
  int16_t rc = m_pResultSet->Retrieve(rsOid, count);
  m_pResultSet->ClearTransObject();
  return rc;
}

int32_t IOstrelResultSet::RefreshResultSetRow(bool inherited, bool row) {
  std::lock_guard g(m_lock);
  int32_t result = 0;
  if (row) {
    CReadRepository rep;
    // Without a connection the inherited value is not refreshed either, even when asked for.
    if (!rep.get()) return -1;
    int16_t rc = RetrieveResultSetInfo(rep.get(), GetRsOid());
    if (QVSqlFailed(rc) && rc != SQL_NO_DATA) result = -1;
  }
  if (inherited && GetInheritedProperties(m_inherited) < 0) result = -1;
  return result;
}

int32_t IOstrelResultSet::RefreshResultSetInfo() { return RefreshResultSetRow(false, true); }
int32_t IOstrelResultSet::RefreshScriptUpdateProperties() { return RefreshResultSetRow(true, true); }
int32_t IOstrelResultSet::RefreshScriptInheritedUpdateProperties() { return RefreshResultSetRow(true, false); }

int32_t IOstrelResultSet::GetDefaultScriptOid() const {
  std::lock_guard g(m_lock);
  // Both a result set row not yet read and a NULL default give -1.
  if (m_pResultSet->RowCount() == 0) return -1;
  const auto* row = m_pResultSet->GetRow(0);
  return row->ind_script_oid == SQL_NULL_DATA ? -1 : row->script_oid;
}

int32_t IOstrelResultSet::SetDefaultScriptOid(int32_t scriptOid, CQVTr* repository) {
  std::lock_guard g(m_lock);
  if (m_pResultSet->RowCount() == 0) return -1;
  auto* row = m_pResultSet->GetRow(0);
  m_pResultSet->SetColOrNull(row->ind_script_oid, row->script_oid, scriptOid);
  m_pResultSet->SetRowStatus(row, ROW_STATUS::DataModified);
  // With a caller's connection nothing is committed here: the caller ends the transaction.
  // UpdateProperties returns 1 when no row changed, which also becomes -1.
  return UpdateProperties(*m_pResultSet, CDOstrelResultSet::UpdateScriptOidID, row, repository) == 0 ? 0 : -1;
}

bool IOstrelResultSet::GetPropertyScriptAllowUpdate(bool& isNull) const {
  std::lock_guard g(m_lock);
  isNull = true;
  if (m_pResultSet->RowCount() == 0) return false;
  const auto* row = m_pResultSet->GetRow(0);
  // isNull tells "not set" from "set to no"; both return false.
  isNull = row->ind_script_upd_ind == SQL_NULL_DATA;
  return !isNull && row->script_upd_ind != 0;
}

bool IOstrelResultSet::GetInheritedPropertyScriptAllowUpdate() const {
  bool applicable = IsScriptUpdateInheritApplicable();
  if (!applicable) return applicable;
  std::lock_guard g(m_lock);
  return m_inherited.IsTrue();
}

bool IOstrelResultSet::GetEffectivePropertyScriptAllowUpdate() const {
  if (IsReadOnly()) return false;
  std::lock_guard g(m_lock);
  bool isNull = true;
  bool own = GetPropertyScriptAllowUpdate(isNull);
  // The item's own value wins whenever it is set: own 0 with inherited 1 gives false, own NULL
  // with inherited 1 gives true. One lock spans both reads so that they belong together.
  return isNull ? m_inherited.IsTrue() : own;
}

int32_t IOstrelResultSet::UpdatePropertyScriptAllowUpdate(bool value, bool inherit) {
  int32_t rc;
  {
    std::lock_guard g(m_lock);
    if (m_pResultSet->RowCount() == 0) return -1;
    auto* row = m_pResultSet->GetRow(0);
    // NULL is how "inherit" is stored. Where inheriting does not apply, the request is ignored and
    // value is written instead.
    if (inherit && IsScriptUpdateInheritApplicable())
      m_pResultSet->SetColNull(row->ind_script_upd_ind, row->script_upd_ind);
    else
      m_pResultSet->SetCol(row->ind_script_upd_ind, row->script_upd_ind, static_cast<int16_t>(value ? 1 : 0));
    m_pResultSet->SetRowStatus(row, ROW_STATUS::DataModified);
    rc = UpdateProperties(*m_pResultSet, CDOstrelResultSet::UpdateScriptUpdIndID, row, nullptr) == 0 ? 0 : -1;
  }
  // The application is told only after a stored change, and outside the block above, so this
  // method's lock is no longer held during the call.
  if (rc == 0 && COstrelAppFcd::Exists())
    COstrelAppFcd::Get()->OnUpdatePropertyScriptAllowUpdateChange(GetNode(), this, m_nSide);
  return rc;
}

int32_t IOstrelResultSet::DeleteScript(uint64_t rowID) {
  const auto* script = m_pScripts->GetRowFromID(rowID);
  if (!script) return -1;
  const int32_t scriptOid = script->ind_script_oid == SQL_NULL_DATA ? -1 : script->script_oid;
  COstrelComFcd* com = COstrelComFcd::Get();
  COstrelDsRepository* tr = com->AcquireRepository(DSPOOL::Whole);
  if (!tr) return -1;
  int32_t result = 0;
  // The default is cleared and the script deleted in one transaction: a
  // default never names a script that is gone, nor is it lost for a script
  // that stays.
  if (scriptOid >= 0 && scriptOid == GetDefaultScriptOid() && SetDefaultScriptOid(-1, tr) != 0) result = -1;
  if (result == 0) {
    m_pScripts->SetTransObject(tr);
    int16_t rc = m_pScripts->DeleteScript(rowID);
    m_pScripts->ClearTransObject();
    if (QVSqlFailed(rc) || rc == SQL_NO_DATA || QVSqlFailed(tr->Commit())) result = -1;
  }
  if (result != 0) {
    tr->Rollback();
    // The row read back shows what the repository holds.
    CReadRepository rep;
    // SetDefaultScriptOid may already have cleared the default in the held row, which the rollback
    // in the repository does not undo.
    if (rep.get()) RetrieveResultSetInfo(rep.get(), GetRsOid());
  }
  com->ReleaseRepository(tr, DSPOOL::Whole | DSPOOL::Committed);
  return result;
}

int64_t IOstrelResultSet::GetUseCount(int32_t scriptOid) {
  CReadRepository rep;
  if (!rep.get()) return -1;
  m_pScripts->SetTransObject(rep.get());
  uint64_t n = m_pScripts->GetUseCount(scriptOid);
  m_pScripts->ClearTransObject();
  return static_cast<int64_t>(n);
}

int32_t IOstrelResultSet::GetInheritedProperties(tagInheritAllowUpdate& out) const {
  out.SetNull();
  NODE* node = GetNode();
  if (!IsScriptUpdatePropertyApplicable()) {
    // A read-only item gets a definite 0 rather than NULL, so the inherited value reads as "no"
    // and not as unset.
    if (IsReadOnly()) out.Set(0);
    return 0;
  }
  if (!node || node->IsCmpRoot() || node->IsWorkSpace()) return 0;
  std::vector<const NODE*> path;
  // The path runs from the top down without the node itself, so each value found replaces the one
  // from higher up and the nearest ancestor wins: 1, NULL, 0 from the top gives 0.
  node->GetPath(path, NODE::PATH_TOP_DOWN | NODE::PATH_TO_ROOT | NODE::PATH_NO_SELF, nullptr);
  CReadRepository rep;
  if (!rep.get()) return -1;
  CDOstrelResultSet rs(rep.get());
  for (const NODE* ancestor : path) {
    int32_t rsOid = ancestor->GetRsOid(m_nSide);
    // Ancestors without a result set on this side have no setting to pass down.
    if (rsOid < 0 || ancestor->IsMissingSide(m_nSide)) continue;
    uint64_t count = 0;
    int16_t rc = rs.Retrieve(rsOid, count);
    // A failure midway can leave out with a value from higher up, so out counts only when the
    // result is 0.
    if (QVSqlFailed(rc) && rc != SQL_NO_DATA) return -1;
    if (count == 1) {
      const auto* row = rs.GetRow(0);
      if (row->ind_script_upd_ind != SQL_NULL_DATA) out.Set(row->script_upd_ind);
    }
  }
  rs.ClearTransObject();
  return 0;
}

int32_t IOstrelResultSet::TestScript(const char* text, bool& parsed) {
  parsed = false;
  COstrelFcd* fcd = GetFcd();
  CQVTr* tr = fcd ? fcd->AcquireConnection(m_nSide, 0) : nullptr;
  if (!tr) return -1;
  parsed = tr->GetDBMSTypePtr() && tr->GetDBMSType().IsParseSQLSupported();
  CQVSQLTextA script(text);
  size_t statements = 0, end = 0;
  // The splitter works with the side's connection, so the connection is given back only after the
  // parse.
  const long rc = script.ParseSQL(text, tr, statements, end, 0);
  fcd->ReleaseConnection(m_nSide, tr, 0);
  // Positive results are tested as bit flags. The sign test comes first because a negative error
  // code could have the same bit set.
  const bool canceled = rc > 0 && (rc & CQVSQLTextA::ParseStopped);
  // A stopped parse may have counted no statement yet, so it is not reported as an empty script.
  if (rc >= 0 && !canceled && statements == 0) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::WARNING, "Script must have at least one statement", "Check SQL", 0,
                                 "TestScript", -1);
    return -1;
  }
  return static_cast<int32_t>(rc);
}
