/*
 * Turns the pending deletes, inserts and updates of a table comparison into an SQL sync script,
 * written either as one combined output or as one output per update type. COstrelCmpSaveUpdatesAs
 * fills a SAVEUPDATES_SQL with the target's table, connection, rows and columns, and passes it to
 * IOstrelSaveUpdatesAsSQL, which opens the outputs, runs the per-type writers and logs the
 * outcome. The writers call back into the comparison object for connections, values and column
 * names. Rows are moved or swapped into a run and must be handed back after it, while the counters
 * in m_info stay with the options. Inline runs leave statements and transactions open until
 * ConcludeSaveUpdatesAs is called.
 */
#include "tlymcmp/saveas/ostrelsaveupdates.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <optional>

#include "qvcom/base/qvdatetime.h"
#include "qvcom/base/qvformat.h"
#include "qvcom/odbc/qvsqlstmtbind.h"
#include "qvcom/odbc/qvtr.h"
#include "qvcom/report/qvloglink.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/runtime/qvthread.h"
#include "tlymcmp/engine/ostrelcmpdyn.h"
#include "tlymcmp/saveas/saveasfile.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymcom/pool/ostreldspoollist.h"
#include "tlymcom/vocab/saveasformat.h"
#include "tlymmn/workspace/ostrelfcd.h"

namespace {

// Result bit for a cancelled run. The value 0x1200, used when a preview stops at its limit,
// contains this bit too (4608 = 4096 + 512), so a test with & treats both as cancelled.
constexpr int32_t kSuaCanceled = 4096;

const SAVEAS_FORMAT& SuaFormat(uint32_t type) {
  return type == SAVEUPDATES_SQL::Del   ? SAVEAS_FORMAT::SQLDelete
         : type == SAVEUPDATES_SQL::Ins ? SAVEAS_FORMAT::SQLInsert
                                        : SAVEAS_FORMAT::SQLUpdate;
}

// Indexed by update type, so the order must stay Del, Ins, Upd. There is no entry for All.
const char* const kSuaTypeWord[3] = {"deletes", "inserts", "updates"};

// False when the caller is not on a worker thread, since there is then no stop signal to read.
bool SuaStopped() {
  CQVThread* t = CQVThread::GetWorkerThread();
  return t && t->IsStopSignaled();
}

}  // namespace

// ---- SAVEUPDATES_SQL ------------------------------------------------------------------------------

SAVEUPDATES_SQL::SAVEUPDATES_SQL(const UPDATESTYPE& type, const DBMSTYPE& dbms, uint32_t flags)
    : SAVEAS_SQL_ANC(dbms, flags | SAVEAS_ANC::FLAG_SYNC_SCRIPT), m_pType(&type), m_bSort(flags & FLAG_SORT) {
  Init();
}

void SAVEUPDATES_SQL::Init() {
  m_bCombined = true;
  m_bStringStreams = false;
  for (auto*& s : m_pStream) s = nullptr;
  for (auto& i : m_info) i.Clear();
}

// Sums rows written, not item IDs. The numbers arrive through the m_info pointers that
// SetupTypeOptions hands to the writers, and counters of types that are switched off are left out.
uint64_t SAVEUPDATES_SQL::GetTotalProcessedItemID() const {
  uint64_t n = 0;
  for (uint32_t t = 0; t < 3; ++t)
    if (IsUpdType(t)) n += static_cast<uint64_t>(m_info[t].m_nWritten);
  return n;
}

bool SAVEUPDATES_SQL::HasProcessedItemID(uint32_t type) const {
  if (type == All) {
    for (uint32_t t = 0; t < 3; ++t)
      if (IsUpdType(t) && m_info[t].m_nWritten) return true;
    return false;
  }
  return IsUpdType(type) && m_info[type].m_nWritten;
}

// Names a type only when exactly one is switched on. Zero types and several types both give All.
uint32_t SAVEUPDATES_SQL::GetEffectiveUpdType() const {
  if (GetUpdTypeCount() != 1) return All;
  for (uint32_t t : {Del, Ins, Upd})
    if (IsUpdType(t)) return t;
  return All;
}

void SAVEUPDATES_SQL::GetFileNameUpdTypes(std::vector<uint32_t>& out, const SAVEUPDATES_SQL& other) const {
  GetFileNameUpdTypes({Del, Ins, Upd}, out, other);
}

// The combined flag comes from this object but the switched-on types come from the other one. The
// result keeps the order of the operation list, which is also the order in which OpenFileStreams
// opens the files.
void SAVEUPDATES_SQL::GetFileNameUpdTypes(const std::vector<uint32_t>& operation, std::vector<uint32_t>& out,
                                          const SAVEUPDATES_SQL& other) const {
  out.clear();
  if (m_bCombined) {
    out.push_back(All);
    return;
  }
  for (uint32_t t : operation)
    if (other.IsUpdType(t)) out.push_back(t);
}

// Unlike GetEffectiveUpdType this follows the output layout: separate outputs give the first type
// switched on, even when there are several.
uint32_t SAVEUPDATES_SQL::GetOutputUpdType() const {
  if (m_bCombined) return All;
  for (uint32_t t : {Del, Ins, Upd})
    if (IsUpdType(t)) return t;
  return All;
}

// The order in which a combined script writes its sections, used for the title so that its counts
// read in the same sequence.
std::vector<uint32_t> SAVEUPDATES_SQL::GetOrderedUpdTypes() const {
  std::vector<uint32_t> out;
  for (uint32_t t : {Ins, Upd, Del})
    if (IsUpdType(t)) out.push_back(t);
  return out;
}

// Entries may be null for types without an output. The line ending is set on the stream itself, so
// m_pEndl must be chosen before this call.
void SAVEUPDATES_SQL::SetStream(std::ostream* streams[4]) {
  for (int i = 0; i < 4; ++i) {
    m_pStream[i] = streams[i];
    if (streams[i]) SetStreamEndl(*streams[i], *m_pEndl);
  }
}

// Runs after the SAVEAS_SQL base options are built, so these values win. A lone type is not
// treated as combined even in a combined output, because SaveUpdatesAsEx writes the shared title
// and pre-script only for two or more types. With target side 0, deletes read their values from
// side 0, while inserts and updates read from side 1.
void SAVEUPDATES_SQL::SetupTypeOptions(SAVEAS_SQL& out, uint32_t type) {
  out.SetInfo(&m_info[type]);
  out.m_bCombined = m_bCombined && GetUpdTypeCount() >= 2;
  // Deletes address the target's own rows; inserts and updates carry the
  // other side's values.
  out.m_nValueSide = type == Del ? GetID() : GetID() ^ 1;
}

// Tells whether two option sets would give a different preview. Settings are compared only where
// they can show in the text, and most option objects are compared by address, not by content.
bool SAVEUPDATES_SQL::IsModifiedForPreview(const SAVEUPDATES_SQL& o) const {
  // The key choice matters only to statements with a where clause, so a pure insert script ignores
  // it.
  if ((IsUpdType(Del) || IsUpdType(Upd) || o.IsUpdType(Del) || o.IsUpdType(Upd)) && m_pWclKey != o.m_pWclKey)
    return true;
  if (&GetRTrimSpace() != &o.GetRTrimSpace() || &GetNillIsNull() != &o.GetNillIsNull() ||
      &GetZeroIsNull() != &o.GetZeroIsNull() || &GetInsertNulls() != &o.GetInsertNulls())
    return true;
  // Without any type and without a combined output there is no SQL text, so quoting, case,
  // separators and transaction settings cannot make a difference.
  const bool noSQL = !m_bCombined && !IsUpdType(Del) && !IsUpdType(Upd) && !IsUpdType(Ins);
  if (!noSQL &&
      (m_pQuote != o.m_pQuote || m_pIdCase != o.m_pIdCase || m_pStmtSep != o.m_pStmtSep ||
       m_pComment != o.m_pComment || m_pDtmLiteral != o.m_pDtmLiteral || IsSchemaPrefix() != o.IsSchemaPrefix() ||
       m_pEndl != o.m_pEndl || m_bOneLine != o.m_bOneLine || m_bSwitch2 != o.m_bSwitch2 ||
       m_bTrimZeros != o.m_bTrimZeros || m_bTran != o.m_bTran || m_nCommitInterval != o.m_nCommitInterval))
    return true;
  // Checking only this side's inserts is enough, because a type switched on in just one of the two
  // sets is caught by the loop below.
  if (IsUpdType(Ins) && m_nRowsPerInsert != o.m_nRowsPerInsert) return true;
  for (uint32_t t = 0; t < 3; ++t)
    if (IsUpdType(t) != o.IsUpdType(t)) return true;
  return m_bCombined != o.m_bCombined || &GetEncoding() != &o.GetEncoding() || GetItemLimit() != o.GetItemLimit();
}

// ---- IOstrelSaveUpdatesAsSQL ----------------------------------------------------------------------

int32_t IOstrelSaveUpdatesAsSQL::CombineResults(int32_t a, int32_t b) {
  if (a < 0 || b < 0) return -1;
  if ((a & kSuaCanceled) || (b & kSuaCanceled)) return kSuaCanceled;
  return 0;
}

// Opens one file per name slot: only All for a combined output, otherwise one for each type
// switched on. Slots not opened keep their null stream, which the later steps test for. The
// streams belong to the files array and are valid only as long as it is.
int32_t IOstrelSaveUpdatesAsSQL::OpenFileStreams(SAVEUPDATES_SQL& o, CSaveAsFile files[4], std::ostream* streams[4]) {
  std::vector<uint32_t> types;
  o.GetFileNameUpdTypes(types, o);
  for (uint32_t t : types) {
    const std::string& name = o.m_strFile[t];
    if (name.empty()) {
      CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Missing file name for stream", "Open File", 0, "OpenFileStreams");
      return -1;
    }
    if (!files[t].Open(name, o.GetEncoding())) {
      CQVMsg::Get().GetLastError("Open File", nullptr, 0, "OpenFileStreams");
      CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, QVFormatMessage("Error opening %1!s! for writing", {name}),
                                   "Open File", 0, "OpenFileStreams");
      return -1;
    }
    streams[t] = &files[t].Stream();
    SetStreamEndl(*streams[t], *o.m_pEndl);
  }
  return 0;
}

int32_t IOstrelSaveUpdatesAsSQL::SaveUpdatesAsSQL(SAVEUPDATES_SQL& o) {
  CSaveAsFile files[4];
  std::ostream* streams[4] = {nullptr, nullptr, nullptr, nullptr};
  // With caller-supplied streams nothing is opened here, and nothing is committed or abandoned at
  // the end either.
  const bool own = !o.IsOwnerStream();
  if (!own) {
    for (int i = 0; i < 4; ++i) streams[i] = o.m_pStream[i];
  } else if (OpenFileStreams(o, files, streams) != 0) {
    return -1;
  }
  int32_t r = 0;
  if (o.m_bCombined) {
    if (!streams[SAVEUPDATES_SQL::All]) {
      CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Missing file name for stream", "Open File", 0, "SaveUpdatesAs");
      return -1;
    }
    r = SaveUpdatesAsEx(*streams[SAVEUPDATES_SQL::All], o);
  } else {
    r = SaveUpdatesAsEx(streams, o);
  }
  if (own) {
    // A file replaces its previous content only when the whole run succeeded.
    for (auto& f : files) {
      // Cancellation is nonzero as well, so a cancelled run also abandons its files. Files that
      // were never opened have an empty temp path and are passed over. A failed Commit turns r
      // into -1, which makes the loop abandon the files still to come.
      if (r != 0) {
        f.Abandon();
      } else if (!f.GetTempPath().empty() && !f.Commit()) {
        CQVMsg::Get().GetLastError("Open File", nullptr, 0, "SaveUpdatesAs");
        r = -1;
      }
    }
  }
  return r;
}

// Writes the comment block at the head of a combined script. Database name and creation time are
// left out for a folder-level run.
void IOstrelSaveUpdatesAsSQL::SaveUpdatesAsWriteTitle(std::ostream& os, const SAVEUPDATES_SQL& o) {
  const COMMENTSTYLE& cs = o.GetCommentStyle();
  if (os.iword(osflag::needendl)) os << myendl << myendl;
  os << SQLCOMMENT(cs, SepLine(cs), false) << myendl;
  if (!o.IsFolderLevel()) TitleLine(os, cs, "Database Name:", o.GetDBMS().GetShortName());
  TitleLine(os, cs, "Table:", o.m_strTable);
  for (uint32_t t : o.GetOrderedUpdTypes()) {
    const uint64_t count = o.GetItemCount(t), eff = o.GetEffectiveItemCount(t);
    const std::string label = std::string(SuaFormat(t).GetShortDesc()) + ":";
    // When the effective count is smaller than the full one, both are shown: 500 rows of which 100
    // are written read "first 100 of 500".
    TitleLine(os, cs, label,
              count == eff ? std::to_string(count) : QVFormatMessage("first %1!d! of %2!d!", {eff, count}));
  }
  const uint64_t interval = o.GetEffectiveCommitInterval();
  if (o.IsTran()) TitleLine(os, cs, "Commit Interval:", interval ? std::to_string(interval) : std::string("All"));
  TitleLine(os, cs, "Trailing blanks:", TrailingBlanksText(o));
  if (!o.IsFolderLevel()) TitleLine(os, cs, "Created on:", CQVDateTime().GetText('c'));
  os << SQLCOMMENT(cs, SepLine(cs), false);
}

std::string IOstrelSaveUpdatesAsSQL::TrailingBlanksRule(const RTRIMSPACE& rt) {
  if (rt.Is(RTRIMSPACE::No)) return "kept";
  if (rt.Is(RTRIMSPACE::Yes)) return "removed from every value";
  if (rt.Is(RTRIMSPACE::FixedChar)) return "removed from fixed-length text";
  if (rt.Is(RTRIMSPACE::WhereClauseColumns)) return "removed from where clause values";
  if (rt.Is(RTRIMSPACE::UpdatesSetting)) return "removed where the update settings say";
  return "removed only where the comparison ignores them";
}

// Fixed rules get one general phrase. The two rules that depend on column settings are resolved
// column by column and the affected columns are named, so the title tells what really happens to
// this table.
std::string IOstrelSaveUpdatesAsSQL::TrailingBlanksText(const SAVEUPDATES_SQL& o) {
  const RTRIMSPACE& rt = o.GetRTrimSpace();
  if (!rt.Is(RTRIMSPACE::ComparisonSetting) && !rt.Is(RTRIMSPACE::UpdatesSetting)) return TrailingBlanksRule(rt);
  // Inserts and updates write the other side's values into these columns.
  std::vector<uint32_t> cols = o.m_vInsertCols;
  // Builds a union without duplicates, insert columns first: inserts {1, 2, 3} and updates {2, 5}
  // give {1, 2, 3, 5}.
  for (uint32_t c : o.m_vUpdateCols)
    if (std::find(cols.begin(), cols.end(), c) == cols.end()) cols.push_back(c);
  std::string names, name;
  for (uint32_t c : cols) {
    // The setting is asked for the source side, as the target side always answers no, while the
    // name is the target's, since that is what the script uses.
    if (!SaveAsGetRTrimSetting(o.GetID() ^ 1, c, rt)) continue;
    names += (names.empty() ? "" : ", ") + std::string(SaveAsSQLGetColName(name, o.GetID(), c));
  }
  const char* why = rt.Is(RTRIMSPACE::ComparisonSetting) ? "the comparison ignores them" : "the update settings";
  return names.empty() ? "kept" : "removed from " + names + " (" + why + ")";
}

// Writes all types into one stream. Title, pre-script and self-reference script appear once,
// before the first section, and only when two or more types are on. An inline run stops after the
// sections and leaves the closing parts to ConcludeSaveUpdatesAs.
int32_t IOstrelSaveUpdatesAsSQL::SaveUpdatesAsEx(std::ostream& os, SAVEUPDATES_SQL& o) {
  CQVThread* worker = CQVThread::GetWorkerThread();
  if (worker) worker->PushProgressInfo(o.GetEffectiveTotalItemCount(), 0);
  SetStreamEndl(os, *o.m_pEndl);
  if (o.m_bSort)
    for (uint32_t t = 0; t < 3; ++t)
      if (o.IsUpdType(t)) std::sort(o.m_vRows[t].begin(), o.m_vRows[t].end());
  const bool combined = o.GetUpdTypeCount() >= 2;
  int32_t scripts = 0;
  if (combined) {
    SaveUpdatesAsWriteTitle(os, o);
    if (!o.IsFolderLevel()) SaveAsSQLWritePreScript(os, o);
    // Once for every type: the per-type writers see combined options.
    scripts = SaveAsSQLWriteSelfRefScript(os, o, false);
    // An inline run restores it when it concludes, after the last type's
    // transaction has ended.
    if (o.IsInline() && o.IsSelfRefScriptApplicable())
      for (uint32_t t : {SAVEUPDATES_SQL::Upd, SAVEUPDATES_SQL::Ins, SAVEUPDATES_SQL::Del})
        if (o.IsUpdType(t)) {
          o.m_info[t].m_bSelfRefBroken = true;
          break;
        }
  }
  int32_t r = 0;
  auto section = [&](uint32_t t) {
    // An inline insert statement stays open for the rows of a later batch,
    // but not once another section follows it in the same output.
    for (tagSaveAsSQLInfo& other : o.m_info)
      if (other.m_nRowsInStmt) {
        other.m_nRowsInStmt = 0;
        os << *o.m_pStmtSep << tagSetNeedEndl{2};
      }
    if (os.iword(osflag::needendl)) os << myendl << myendl;
    // A failed section does not skip the ones after it; the error is carried along in r.
    r = CombineResults(r, WriteUpdType(os, t, o));
  };
  if (!SuaStopped() && o.IsUpdType(SAVEUPDATES_SQL::Ins)) section(SAVEUPDATES_SQL::Ins);
  if (!SuaStopped() && o.IsUpdType(SAVEUPDATES_SQL::Upd)) section(SAVEUPDATES_SQL::Upd);
  if (o.IsUpdType(SAVEUPDATES_SQL::Del)) section(SAVEUPDATES_SQL::Del);
  if (!o.IsInline()) {
    if (combined) scripts = CombineResults(scripts, SaveAsSQLWriteSelfRefScript(os, o, true));
    r = CombineResults(r, scripts);
    ConcludeSaveUpdatesAsCombined(o, r);
  }
  if (worker) worker->PopProgressInfo();
  return r;
}

namespace {

// One update type's output on its own thread.
struct tagSaveUpdTypeJob {
  IOstrelSaveUpdatesAsSQL* m_pOwner;
  std::ostream* m_pStream;
  uint32_t m_nType;
  SAVEUPDATES_SQL* m_pOptions;
};

// A whole update script on the owner's save-as thread.
struct tagSaveUpdatesJob {
  IOstrelSaveUpdatesAsSQL* m_pOwner;
  SAVEUPDATES_SQL m_options;
  uint32_t Side() const { return m_options.GetID(); }
};

}  // namespace

// Writes each type to its own stream. A missing stream fails the run but the other types are still
// written, whereas a thread that cannot be created ends the loop. Sorting and the per-type
// conclusion happen in SaveUpdatesAsUpdType on the new thread.
int32_t IOstrelSaveUpdatesAsSQL::SaveUpdatesAsEx(std::ostream* streams[4], SAVEUPDATES_SQL& o) {
  CQVThread* parent = CQVThread::GetWorkerThread();
  if (parent && !o.IsInline()) parent->PushProgressInfo(o.GetEffectiveTotalItemCount(), 0);
  int32_t r = 0;
  // The types share the owner's connection and counters: each runs on a
  // thread of its own (its own progress, stopped with the calling one), one
  // after another, in the order the files were opened.
  for (uint32_t t : {SAVEUPDATES_SQL::Del, SAVEUPDATES_SQL::Ins, SAVEUPDATES_SQL::Upd}) {
    if (!o.IsUpdType(t)) continue;
    if (!streams[t]) {
      CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Missing file name for stream", "Open File", 0, "SaveUpdatesAs");
      r = -1;
      continue;
    }
    // Ownership passes to SaveUpdTypeAsProc, which deletes the job. Only when the thread was not
    // created must it be deleted here.
    auto* job = new tagSaveUpdTypeJob{this, streams[t], t, &o};
    CQVThread thread(&SaveUpdTypeAsProc, job, parent, 0);
    if (!CreateThreadSuspend(&thread)) {
      CQVMsg::Get().GetLastError("Create Thread", nullptr, 0, "SaveUpdatesAsEx");
      CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to create save updates as save thread", "Create Thread", 0,
                                   "SaveUpdatesAsEx");
      delete job;
      r = -1;
      break;
    }
    ResumeThread(&thread);
    // The thread object is local to this pass and the job points at the caller's options, so both
    // have to outlive the thread. Waiting here also keeps the types from using the shared
    // connection at the same time.
    thread.Join();
    // The exit code is unsigned: -1 travels as 0xFFFFFFFF and the cast makes it negative again,
    // which CombineResults relies on.
    r = CombineResults(r, static_cast<int32_t>(thread.GetExitCode()));
  }
  if (parent && !o.IsInline()) parent->PopProgressInfo();
  if (!o.IsInline()) ConcludeSaveUpdatesAs(o, r);
  return r;
}

uint32_t IOstrelSaveUpdatesAsSQL::SaveUpdTypeAsProc(void* param) {
  std::unique_ptr<tagSaveUpdTypeJob> job(static_cast<tagSaveUpdTypeJob*>(param));
  return static_cast<uint32_t>(job->m_pOwner->SaveUpdatesAsUpdType(*job->m_pStream, job->m_nType, *job->m_pOptions));
}

// The job holds its own copy of the options, so the caller may change or drop its set once this
// returns. Counters are cleared because the copy would otherwise start with the numbers of an
// earlier run.
int32_t IOstrelSaveUpdatesAsSQL::SaveUpdatesAsThread(const SAVEUPDATES_SQL& o) {
  auto* job = new tagSaveUpdatesJob{this, o};
  for (auto& i : job->m_options.m_info) i.Clear();
  return StartSaveAsProc(&SaveUpdatesAsProc, job, [](void* j) { delete static_cast<tagSaveUpdatesJob*>(j); },
                         "SaveUpdatesAsThread");
}

uint32_t IOstrelSaveUpdatesAsSQL::SaveUpdatesAsProc(void* param) {
  return RunSaveAsProc<tagSaveUpdatesJob>(
      param, [](tagSaveUpdatesJob& job) { return job.m_pOwner->SaveUpdatesAsSQL(job.m_options); });
}

// The empty tag argument only selects the overload. The rows are moved out of the options, so
// m_vRows of this type must not be read until WriteUpdType has moved them back. Deletes need no
// column list, hence the empty one.
SAVEAS_SQL::SAVEAS_SQL(SAVEUPDATES_SQL& o, SAVEUPDATES_DELETES)
    : SAVEAS_SQL(o, std::move(o.m_vRows[SAVEUPDATES_SQL::Del]), {}, SAVEAS_FORMAT::SQLDelete) {
  o.SetupTypeOptions(*this, SAVEUPDATES_SQL::Del);
}

SAVEAS_SQL::SAVEAS_SQL(SAVEUPDATES_SQL& o, SAVEUPDATES_INSERTS)
    : SAVEAS_SQL(o, std::move(o.m_vRows[SAVEUPDATES_SQL::Ins]), o.m_vInsertCols, SAVEAS_FORMAT::SQLInsert) {
  o.SetupTypeOptions(*this, SAVEUPDATES_SQL::Ins);
}

SAVEAS_SQL::SAVEAS_SQL(SAVEUPDATES_SQL& o, SAVEUPDATES_UPDATES)
    : SAVEAS_SQL(o, std::move(o.m_vRows[SAVEUPDATES_SQL::Upd]), o.m_vUpdateCols, SAVEAS_FORMAT::SQLUpdate) {
  o.SetupTypeOptions(*this, SAVEUPDATES_SQL::Upd);
}

// Any type other than Ins or Upd is handled as a delete, so callers must rule out All beforehand.
int32_t IOstrelSaveUpdatesAsSQL::WriteUpdType(std::ostream& os, uint32_t t, SAVEUPDATES_SQL& o) {
  // The rows are lent to the run and given back, never copied.
  std::optional<SAVEAS_SQL> run;
  if (t == SAVEUPDATES_SQL::Ins)
    run.emplace(o, SAVEUPDATES_INSERTS{});
  else if (t == SAVEUPDATES_SQL::Upd)
    run.emplace(o, SAVEUPDATES_UPDATES{});
  else
    run.emplace(o, SAVEUPDATES_DELETES{});
  SAVEAS_SQL& s = *run;
  const int32_t r = t == SAVEUPDATES_SQL::Ins   ? SaveAsSQLInsert(os, s)
                    : t == SAVEUPDATES_SQL::Upd ? SaveAsSQLUpdate(os, s)
                                                : SaveAsSQLDelete(os, s);
  // Needed on failure and cancellation too: the caller swaps these rows back into the comparison's
  // pending updates after the run.
  o.m_vRows[t] = std::move(s.m_vItems);
  return r;
}

// Writes a single type with its own conclusion. All is refused because there are row lists only
// for the three real types.
int32_t IOstrelSaveUpdatesAsSQL::SaveUpdatesAsUpdType(std::ostream& os, uint32_t t, SAVEUPDATES_SQL& o) {
  if (t > SAVEUPDATES_SQL::Upd) return -1;
  SetStreamEndl(os, *o.m_pEndl);
  if (o.m_bSort) std::sort(o.m_vRows[t].begin(), o.m_vRows[t].end());
  const int32_t r = WriteUpdType(os, t, o);
  if (!o.IsInline()) ConcludeSaveUpdatesAs(t, o, r);
  return r;
}

// Ends a run that wrote separate outputs, and any inline run. For an inline run it first completes
// the SQL text; otherwise the text and the per-type log lines are already done and only the
// overall log line is added.
int32_t IOstrelSaveUpdatesAsSQL::ConcludeSaveUpdatesAs(SAVEUPDATES_SQL& o, int32_t result) {
  // Requiring a positive value keeps an error from looking like a cancellation, since -1 contains
  // the cancel bit.
  const bool canceled = result > 0 && (result & kSuaCanceled);
  if (o.IsInline()) {
    for (uint32_t t : {SAVEUPDATES_SQL::Del, SAVEUPDATES_SQL::Ins, SAVEUPDATES_SQL::Upd}) {
      std::ostream* os = o.m_pStream[o.m_bCombined ? SAVEUPDATES_SQL::All : t];
      if (!o.IsUpdType(t) || !os) continue;
      tagSaveAsSQLInfo& info = o.m_info[t];
      // The order of these steps matters: an open insert statement has to end before the
      // transaction text follows, and the self-reference script is restored only after the
      // transaction has ended. The cancel note and the footer come last.
      if (info.m_nRowsInStmt) {
        info.m_nRowsInStmt = 0;
        *os << *o.m_pStmtSep;
      }
      // A preview stopped at its limit keeps what it wrote.
      if (o.IsTran()) IOstrelSaveAsSQL::ConcludeTran(*os, info, o, canceled && result != 0x1200);
      if (!info.m_strIdentityCol.empty() && o.GetDBMS().IsIdentityInsertConclude()) {
        std::string sql;
        o.GetDBMS().GetIdentityInsertSQL(sql, o.m_strTable.c_str(), info.m_strIdentityCol.c_str(), false);
        *os << tagWriteEndl{2, *o.m_pEndl} << sql << *o.m_pStmtSep << tagSetNeedEndl{2};
      }
      if (info.m_bSelfRefBroken) {
        // Cleared first so that a repeated conclusion does not write the restoring script again.
        info.m_bSelfRefBroken = false;
        SaveAsSQLWriteSelfRefScript(*os, o, true);
      }
      if (canceled) {
        if (os->iword(osflag::needendl)) *os << myendl << myendl;
        *os << SQLCOMMENT(o.GetCommentStyle(),
                          result == 0x1200 ? "Generate sync script canceled due to preview limit"
                                           : "Generate sync script canceled by user",
                          true);
      }
      SaveAsSQLWriteFooter(*os, o, UPDTYPE::GetFromID(t), info);
    }
    for (uint32_t t : {SAVEUPDATES_SQL::Del, SAVEUPDATES_SQL::Ins, SAVEUPDATES_SQL::Upd})
      if (o.IsUpdType(t)) ConcludeSaveUpdatesAs(t, o, result);
  }
  if (!o.IsPreview()) {
    if (CQVLog* log = GetSaveAsLog()) {
      std::string s = o.GetUpdatesType().GetTitle();
      if (o.IsFolderLevel()) s += " " + o.GetTableNameAsLink();
      if (canceled)
        log->Log(LOGTYPE::WARNING, QVFormatMessage("%1!s! task was canceled by user", {s}).c_str());
      else if (result < 0)
        log->Log(LOGTYPE::ERR, QVFormatMessage("%1!s! task was terminated due to error(s)", {s}).c_str());
      else if (!o.IsFolderLevel())
        log->Log(LOGTYPE::INFORMATION, QVFormatMessage("%1!s! is complete", {s}).c_str());
    }
  }
  return 0;
}

// Logs one line per type, for example "Save inserts as sql is complete", followed by the file
// link. Previews and types without a file name log nothing. The return value is reduced to -1,
// 4096 or 0.
int32_t IOstrelSaveUpdatesAsSQL::ConcludeSaveUpdatesAs(uint32_t t, const SAVEUPDATES_SQL& o, int32_t result) {
  const bool canceled = result > 0 && (result & kSuaCanceled);
  if (!o.IsPreview() && !o.m_strFile[t].empty()) {
    if (CQVLog* log = GetSaveAsLog()) {
      std::string text = o.IsFolderLevel()
                             ? QVFormatMessage("Save %1!s! %2!s! as %3!s!", {o.GetTableNameAsLink(), kSuaTypeWord[t], "sql"})
                             : QVFormatMessage("Save %2!s! as %3!s!", {"", kSuaTypeWord[t], "sql"});
      const LOGTYPE* level = &LOGTYPE::INFORMATION;
      if (canceled) {
        text = QVFormatMessage("%1!s! was canceled", {text});
        level = &LOGTYPE::WARNING;
      } else if (result < 0) {
        text = QVFormatMessage("%1!s! task was terminated due to error(s)", {text});
        level = &LOGTYPE::ERR;
      } else {
        text = QVFormatMessage("%1!s! is complete", {text});
      }
      std::string link;
      LOGLINKTYPE::FormatAsURL(link, o.m_strFile[t].c_str(), o.m_strFile[t].c_str());
      text += ". File written: " + link;
      if (o.m_info[t].m_nWritten == 0) text += " (empty)";
      log->Log(*level, text.c_str());
    }
  }
  if (result < 0) return -1;
  return canceled ? kSuaCanceled : 0;
}

// Counterpart for a single combined file: one log line covers all types, and the file is called
// empty only when none of them wrote a row.
int32_t IOstrelSaveUpdatesAsSQL::ConcludeSaveUpdatesAsCombined(const SAVEUPDATES_SQL& o, int32_t result) {
  const bool canceled = result > 0 && (result & kSuaCanceled);
  if (!o.IsPreview()) {
    if (CQVLog* log = GetSaveAsLog()) {
      std::string s = o.GetUpdatesType().GetTitle();
      if (o.IsFolderLevel()) s += " " + o.GetTableNameAsLink();
      std::string text;
      const LOGTYPE* level = &LOGTYPE::INFORMATION;
      if (canceled) {
        text = QVFormatMessage("%1!s! task was canceled by user", {s});
        level = &LOGTYPE::WARNING;
      } else if (result < 0) {
        text = QVFormatMessage("%1!s! task was terminated due to error(s)", {s});
        level = &LOGTYPE::ERR;
      } else {
        text = QVFormatMessage("%1!s! success", {s});
      }
      const std::string& file = o.m_strFile[SAVEUPDATES_SQL::All];
      if (!file.empty()) {
        std::string link;
        LOGLINKTYPE::FormatAsURL(link, file.c_str(), file.c_str());
        text += ". File written: " + link;
        if (o.GetTotalProcessedItemID() == 0) text += " (empty)";
      }
      log->Log(*level, text.c_str());
    }
  }
  if (result < 0) return -1;
  return canceled ? kSuaCanceled : 0;
}

// ---- COstrelCmpSaveUpdatesAs -------------------------------------------------------------------------

COstrelCmpSaveUpdatesAs::COstrelCmpSaveUpdatesAs(COstrelCmpDyn& cmp, const SAVEUPDATES_SQL& options, CQVLog* log)
    : m_cmp(cmp), m_opt(options), m_pLog(log) {}

// A running save-as thread calls the overrides of this class and uses its members, so it has to be
// finished before any of them is destroyed.
COstrelCmpSaveUpdatesAs::~COstrelCmpSaveUpdatesAs() { StopSaveAsWait(true); }

// Column numbers passed to the callbacks are the target's. For the target side they are returned
// unchanged; for the other side the target's column map is used. A result of -1 means that there
// is no counterpart or no target.
int64_t COstrelCmpSaveUpdatesAs::MapCol(uint32_t side, uint32_t column) const {
  if (static_cast<int>(side & 1) == m_nTarget) return column;
  const CDOstrelCmpDyn* t = m_cmp.GetDoDyn(m_nTarget);
  return t ? t->GetColX(column) : -1;
}

// Fills in only missing names, and only when an output folder is set. A slot that gets no name
// here stays empty and makes OpenFileStreams report the missing file name.
void COstrelCmpSaveUpdatesAs::NameUnnamedFiles(SAVEUPDATES_SQL& o) const {
  if (o.IsOwnerStream() || o.GetOutputFolder().empty()) return;
  std::vector<uint32_t> types;
  o.GetFileNameUpdTypes(types, o);
  for (uint32_t k : types) {
    if (!o.m_strFile[k].empty()) continue;
    std::string name;
    m_cmp.GetSaveUpdatesAsFileName(name, UPDTYPE::GetFromID(k), m_nTarget);
    if (name.empty()) continue;
    o.m_strFile[k] = (std::filesystem::path(o.GetOutputFolder()) / (name + "." + SAVEAS_FORMAT::SQL.GetExt())).string();
  }
}

// Runs synchronously on the calling thread. The connection is taken once for the whole run and
// kept in m_pTr, so each return after that point has to release it and reset the pointer.
int32_t COstrelCmpSaveUpdatesAs::SaveUpdatesAs(SAVEUPDATES_AS& base) {
  auto* run = dynamic_cast<SAVEUPDATES_AS_RUN*>(&base);
  COstrelFcd* fcd = m_cmp.GetFcd();
  if (!run || !fcd) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "The comparison gave no pending updates to write", "Save Updates As",
                                 0, "SaveUpdatesAs");
    return -1;
  }
  m_nTarget = run->m_nSide & 1;
  CDOstrelCmpDyn* t = m_cmp.GetDoDyn(m_nTarget);
  CDOstrelCmpDyn* f = m_cmp.GetDoDyn(m_nTarget ^ 1);
  if (!t || !f) return -1;
  m_pTr = fcd->AcquireConnection(m_nTarget, DSPOOL::Whole);
  if (!m_pTr) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "No connection to the target for the sync script", "Save Updates As",
                                 0, "SaveUpdatesAs");
    return -1;
  }
  m_pLast = std::make_unique<SAVEUPDATES_SQL>(m_opt);
  SAVEUPDATES_SQL& o = *m_pLast;
  for (auto& i : o.m_info) i.Clear();
  if (m_opt.IsOwnerStream()) o.SetStream(m_opt.m_pStream);
  // Set before any writer starts, because the side that supplies the values is derived from this
  // ID.
  o.SetID(static_cast<uint32_t>(m_nTarget));
  // The writers of one run share a bound on how many write at once: the
  // options' own (a folder's run gives every item's writer its one), else
  // one made from the comparison's setting.
  if (!o.GetSemaphore() && o.CreateSemaphoreA(*this) == COstrelComFcd::InvalidSemaphore()) {
    fcd->ReleaseConnection(m_nTarget, m_pTr, DSPOOL::Whole);
    m_pTr = nullptr;
    return -1;
  }
  o.m_pDBMS = &m_pTr->GetDBMSType();
  o.m_strTable = t->GetSQLTableName();
  o.m_pType = &run->GetType();
  for (uint32_t k = 0; k < 3; ++k) {
    // A type is written only if it was asked for in the options and the comparison also has it
    // among its updates.
    o.m_bUpd[k] = m_opt.m_bUpd[k] && run->m_aUpd[k];
    o.m_vRows[k].swap(run->m_vRows[k]);  // lent for the run
  }
  o.m_vWhereCols.clear();
  for (uint32_t c : run->m_vWhereCols)
    if (c != tagColPair::None) o.m_vWhereCols.push_back(c);
  // Inserts come as the source's columns: written as the target's.
  o.m_vInsertCols.clear();
  // Source columns without a target counterpart are dropped. If the map gives 0 for column 0, 1
  // for column 2 and -1 for column 3, then {0, 2, 3} becomes {0, 1}.
  for (uint32_t c : run->m_vInsertCols) {
    const int64_t x = f->GetColX(c);
    if (x >= 0) o.m_vInsertCols.push_back(static_cast<uint32_t>(x));
  }
  o.m_vUpdateCols = run->m_vUpdateListCols;
  NameUnnamedFiles(o);
  const int32_t r = SaveUpdatesAsSQL(o);
  // Swapping a second time returns the pending rows to the comparison whatever the result was.
  for (uint32_t k = 0; k < 3; ++k) o.m_vRows[k].swap(run->m_vRows[k]);
  fcd->ReleaseConnection(m_nTarget, m_pTr, DSPOOL::Whole);
  m_pTr = nullptr;
  return r;
}

// During a run every request gets the same connection; outside a run one is borrowed from the pool
// for the side in the options.
CQVTr* COstrelCmpSaveUpdatesAs::SaveAsSQLAcquireConnection(const SAVEAS_SQL_ANC& o) {
  if (m_pTr) return m_pTr;
  COstrelFcd* fcd = m_cmp.GetFcd();
  return fcd ? fcd->AcquireConnection(static_cast<int>(o.GetID() & 1), DSPOOL::Whole) : nullptr;
}

// The run's shared connection is not given back here, as SaveUpdatesAs still needs it and releases
// it itself. The caller's pointer is cleared in both cases.
void COstrelCmpSaveUpdatesAs::SaveAsSQLReleaseConnection(const SAVEAS_SQL_ANC& o, CQVTr*& tr) {
  if (tr && tr != m_pTr)
    if (COstrelFcd* fcd = m_cmp.GetFcd()) fcd->ReleaseConnection(static_cast<int>(o.GetID() & 1), tr, DSPOOL::Whole);
  tr = nullptr;
}

int16_t COstrelCmpSaveUpdatesAs::SaveAsGetMaxWriteThreadCount(uint32_t side) {
  return m_cmp.GetSaveAsMaxWriteThreadCount(static_cast<int>(side & 1));
}

int16_t COstrelCmpSaveUpdatesAs::SaveAsGetColDataType(uint32_t side, uint32_t column) {
  return SaveAsSQLGetColDataType(side, column);
}

// A row ID of -1 marks an item that has no row on that side. This, an unknown item and an unmapped
// column all yield a null value, not an error.
const char* COstrelCmpSaveUpdatesAs::SaveAsSQLGetText(uint32_t side, uint64_t item, uint32_t column, GETTEXT& gt) {
  const tagCmpResult* r = m_cmp.GetCmpResult(item);
  CDOstrelCmpDyn* d = m_cmp.GetDoDyn(static_cast<int>(side & 1));
  const int64_t c = MapCol(side, column);
  if (!r || !d || c < 0 || r->m_nRowID[side & 1] == -1) return gt.ResetToNull();
  return d->GetItemTextFromRowID(r->m_nRowID[side & 1], c, gt, nullptr);
}

int16_t COstrelCmpSaveUpdatesAs::SaveAsSQLGetColDataType(uint32_t side, uint32_t column) {
  const CDOstrelCmpDyn* d = m_cmp.GetDoDyn(static_cast<int>(side & 1));
  const int64_t c = MapCol(side, column);
  return d && c >= 0 ? d->GetDataObjectDataType(c) : 0;
}

// The side is ignored because the script always names the target's columns. A non-empty name from
// the result set comes before the data object's own name. The returned pointer belongs to out and
// is valid until that string changes.
const char* COstrelCmpSaveUpdatesAs::SaveAsSQLGetColName(std::string& out, uint32_t, uint32_t column) {
  out.clear();
  const CDOstrelCmpDyn* t = m_cmp.GetDoDyn(m_nTarget);
  if (!t) return out.c_str();
  const NAMEDPARMATTR* p = t->GetResultSetNPA(column);
  const char* n = p && p->m_szName && *p->m_szName ? p->m_szName : t->GetDataObjectColName(column);
  out = n ? n : "";
  return out.c_str();
}

bool COstrelCmpSaveUpdatesAs::IsSaveAsSQLIdentityCol(uint32_t, uint32_t column) {
  const CDOstrelCmpDyn* t = m_cmp.GetDoDyn(m_nTarget);
  return t && t->IsIdentityCol(column);
}

// Answers only for the two rules that depend on column settings and returns false for the others.
// UpdatesSetting reads the target column's own flag, while ComparisonSetting maps the column to
// the source and asks the comparison.
bool COstrelCmpSaveUpdatesAs::SaveAsGetRTrimSetting(uint32_t side, uint32_t column, const RTRIMSPACE& rule) {
  side &= 1;
  // A where clause of the target's own values must match them as stored.
  if (static_cast<int>(side) == m_nTarget) return false;
  if (rule.Is(RTRIMSPACE::UpdatesSetting)) {
    const CDOstrelCmpDyn* t = m_cmp.GetDoDyn(m_nTarget);
    return t && t->HasColEx(column) && t->GetResultSetUp(column).m_bRTrim;
  }
  if (!rule.Is(RTRIMSPACE::ComparisonSetting)) return false;
  // Where the comparison ignores them the target still compares equal to
  // the source, as after a direct synchronise, which keeps them.
  const int64_t c = MapCol(side, column);
  return c >= 0 && m_cmp.IsCompareRTrimCol(static_cast<int>(side), c);
}

// Decided per row: the column must be updatable and its value must differ in this item, so two
// rows of the same table can get different set lists.
bool COstrelCmpSaveUpdatesAs::IsSaveAsSQLUpdateListCol(uint64_t item, uint32_t column, uint32_t) {
  const CDOstrelCmpDyn* t = m_cmp.GetDoDyn(m_nTarget);
  const auto* row = m_cmp.GetRowFromItemID(m_nTarget, item);
  return t && row && t->IsUpdateCol(column) && t->IsColDif(row, column);
}
