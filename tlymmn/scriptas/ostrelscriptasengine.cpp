/*
 * Turns the XML form of a schema object into other script kinds and runs such scripts against one
 * side of a comparison. The XML slot has to be filled and marked scripted first, since ScriptAs
 * refuses to start without it. ScriptAs then reports a kind that is still current or has Script
 * fill its slot, on the caller's thread or on m_pThread. Both ExecuteScript forms hand a slot's
 * text to Execute, which borrows a connection from the facade. When a foreign-key restore falls
 * short, the XML is read again and its constraint names are looked up in the catalogue, so it must
 * still describe the same keys.
 */
#include "tlymmn/scriptas/ostrelscriptasengine.h"

#include <cstring>

#include "qvcom/base/qvencoding.h"
#include "qvcom/base/qvformat.h"
#include "qvcom/odbc/qvtr.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/runtime/qvthread.h"
#include "tlymcom/options/ostreloption.h"
#include "tlymcom/pool/ostreldspool.h"
#include "tlymcom/pool/ostreldspoollist.h"
#include "tlymcom/pool/ostreldspoolrepository.h"
#include "tlymcom/pool/ostrelrepositorysite.h"
#include "tlymcom/repository/ostrelrepquery.h"
#include "tlymcom/vocab/syncvocab.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/kind/syncid.h"
#include "tlymmn/script/executesql.h"
#include "tlymmn/workspace/node.h"
#include "tlymmn/workspace/ostrelfcd.h"
#include "tlympt/qvsqltext.h"

namespace {

// Pool flags of an execution: a whole connection under autocommit, and one
// taken even while the calling worker is being stopped.
constexpr unsigned long kExecConnection = DSPOOL::Whole | DSPOOL::AutoCommit;
// Pass the same flag value to ReleaseConnection as to the AcquireConnection it answers.
constexpr unsigned long kExecConnectionNoStop = kExecConnection | DSPOOL::IgnoreStop;
// Function ids of the ODBC catalogue calls the applicability tests ask for.
constexpr unsigned short kSQLStatistics = 53;
constexpr unsigned short kSQLForeignKeys = 60;
constexpr unsigned short kSQLPrimaryKeys = 65;

// The sign test has to come first: -1 has all its bits set, so the mask alone would take a failure
// for a cancel.
bool IsCanceled(int32_t rc) { return rc > 0 && (rc & CQVThread::ResultCanceled); }

// Decodes the five predefined entities in a single pass. Output is not scanned again, so
// "&amp;lt;" becomes "&lt;" and not "<". Other references, such as "&#10;", stay as they are
// written.
std::string XmlText(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '&') {
      out += s[i];
      continue;
    }
    static const std::pair<const char*, char> kEntities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    bool done = false;
    for (const auto& [name, c] : kEntities)
      if (s.compare(i, std::strlen(name), name) == 0) {
        out += c;
        // The loop's own increment takes the last step, so "&lt;" moves i by three here and by one
        // there.
        i += std::strlen(name) - 1;
        done = true;
        break;
      }
    if (!done) out += s[i];
  }
  return out;
}

// An identifier as the catalogue holds it: the quotes of a quoted one go,
// and its doubled quote characters become one.
std::string CatalogName(const std::string& id) {
  // Keeps front() off an empty string, and keeps a lone quote character from serving as both its
  // own opening and closing quote.
  if (id.size() < 2) return id;
  const char open = id.front();
  const char close = open == '[' ? ']' : open;
  // An identifier without a matching pair of quotes is returned unchanged, so names that were
  // never quoted may be passed too.
  if ((open != '"' && open != '`' && open != '[') || id.back() != close) return id;
  std::string out;
  for (size_t i = 1; i + 1 < id.size(); ++i) {
    out += id[i];
    // The bound i + 2 keeps the final closing quote from being read as the second half of a pair.
    // In [a]]b] the bracket at index 2 is copied, the one at 3 is skipped, and the result is a]b.
    if (id[i] == close && i + 2 < id.size() && id[i + 1] == close) ++i;
  }
  return out;
}

// The texts of each `tag` element in order, up to `end` (npos: the whole text).
std::string ElementAfter(const std::string& xml, const std::string& tag, size_t from, size_t end) {
  // Only the first element that opens at or after `from` and before `end` is returned. The tag is
  // matched literally, so one written with attributes is not found.
  const std::string open = "<" + tag + ">", close = "</" + tag + ">";
  const size_t b = xml.find(open, from);
  if (b == std::string::npos || b >= end) return {};
  const size_t e = xml.find(close, b);
  // A closing tag beyond `end` counts as no element, and the result is then empty, just as for an
  // element without text.
  if (e == std::string::npos || e > end) return {};
  return XmlText(xml.substr(b + open.size(), e - b - open.size()));
}

}  // namespace

// What ScriptAs hands to its worker. The options are copied because the caller's may be gone by
// the time the worker reads them; the engine and the type are only pointed to and must outlive the
// run.
struct COstrelScriptAsEngine::tagScriptParam {
  COstrelScriptAsEngine* m_pEngine;
  const SCRIPTAS_TYPE* m_pType;
  SCRIPTAS_OPTION m_options;
};

// The kind and the script type are kept as pointers, so both must outlive the engine. Masking the
// side leaves 0 or 1, the two sides a facade is asked for.
COstrelScriptAsEngine::COstrelScriptAsEngine(COstrelFcd* fcd, const OBJECTTYPE& kind, const SCRIPTAS_TYPE& as,
                                             uint32_t side)
    : COstrelBase(SYNCID::None, nullptr), m_pFcd(fcd), m_pObjectType(&kind), m_pScriptAsType(&as),
      m_nSide(side & 1) {
  Init();
}

// The excluded ids must be in place before Init runs, because Init reads them to build the list of
// types on offer.
COstrelScriptAsEngine::COstrelScriptAsEngine(COstrelFcd* fcd, const OBJECTTYPE& kind, const SCRIPTAS_TYPE& as,
                                             uint32_t side, const std::set<uint32_t>& excluded)
    : COstrelBase(SYNCID::None, nullptr), m_pFcd(fcd), m_pObjectType(&kind), m_pScriptAsType(&as),
      m_setExcluded(excluded), m_nSide(side & 1) {
  Init();
}

// Copies what the engine works on but none of its results: the new slots are empty, so a copy
// needs its own XML before it can script.
COstrelScriptAsEngine::COstrelScriptAsEngine(const COstrelScriptAsEngine& other)
    : COstrelScriptAsEngine(other, *other.m_pObjectType) {}

// Init takes a use of the facade for the new engine itself. Copying m_bFcdTaken instead would lead
// to two releases for one use.
COstrelScriptAsEngine::COstrelScriptAsEngine(const COstrelScriptAsEngine& other, const OBJECTTYPE& kind)
    : COstrelScriptAs(), IOstrelScriptAsXMLDoc(), COstrelBase(SYNCID::None, nullptr), m_pFcd(other.m_pFcd),
      m_pObjectType(&kind), m_pScriptAsType(other.m_pScriptAsType), m_setExcluded(other.m_setExcluded),
      m_nSide(other.m_nSide) {
  Init();
}

std::unique_ptr<COstrelScriptAs> COstrelScriptAsEngine::Make(COstrelFcd* fcd, int side, const OBJECTTYPE& kind,
                                                             const SCRIPTAS_TYPE& as) {
  return std::make_unique<COstrelScriptAsEngine>(fcd, kind, as, static_cast<uint32_t>(side & 1));
}

// The worker writes into the slots and reaches the pool through the facade. It is therefore joined
// before any member goes, and the facade is given up last.
COstrelScriptAsEngine::~COstrelScriptAsEngine() {
  if (m_pThread) {
    m_pThread->SignalStop();
    m_pThread->Join();
    m_pThread.reset();
  }
  IQVNotifyHolder::StopThreadsWait();
  if (m_bFcdTaken && COstrelAppFcd::Exists()) COstrelAppFcd::Get()->ReleaseFcd(m_pFcd);
}

// Runs at the end of construction, since it needs the facade, side, object kind and excluded ids:
// HasTemplate asks for the side's connection.
void COstrelScriptAsEngine::Init() {
  m_nItemCount = 0;
  // Set once is enough: emptying a stream with str() and clear() leaves its iword values alone.
  GetStream(SCRIPTAS_TYPE::XML).iword(osflag::indentw) = 2;
  // A use of a facade the application holds keeps it while the engine
  // lives; one it does not hold belongs to its maker alone.
  if (m_pFcd && COstrelAppFcd::Exists()) {
    COstrelAppFcd* app = COstrelAppFcd::Get();
    // m_bFcdTaken remembers whether the use was really taken, and the destructor releases only in
    // that case.
    if (app->GetFcdUseCount(m_pFcd) > 0) m_bFcdTaken = app->AcquireFcd(m_pFcd) >= 0;
  }
  m_vScriptAsTypes.clear();
  for (uint32_t id = 0; id < m_slots.size(); ++id) {
    const SCRIPTAS_TYPE& t = SCRIPTAS_TYPE::GetFromID(id);
    // An id that comes back as a type with a different id has no type of its own. Skipping it
    // keeps one type from being listed twice.
    if (t.GetID() != id || m_setExcluded.count(id)) continue;
    // The XML kind and kinds without an SQL type are listed without a template. The others need
    // one in the repository for this object kind.
    if (!t.Is(SCRIPTAS_TYPE::XML) && !t.GetSQLType().Is(SQLTYPE::None) && !HasTemplate(*m_pObjectType, t.GetSQLType()))
      continue;
    m_vScriptAsTypes.push_back(&t);
  }
}

// ---- scripting ----------------------------------------------------------------------------------

int32_t COstrelScriptAsEngine::ScriptAs(const SCRIPTAS_TYPE& kind, const SCRIPTAS_OPTION& options, uint32_t flags) {
  // Every other kind is made from the XML, so there is nothing to start from until that slot is
  // marked scripted.
  if (!m_slots[SCRIPTAS_TYPE::XML.GetID()].m_bScripted) return -1;
  if (IsScripted(kind, options)) {
    // Nothing is scripted again, but the window still has to learn that another kind is now the
    // current one. If the kind was current already, no message is sent.
    if (m_pScriptAsType != &kind) {
      m_pScriptAsType = &kind;
      NotifyParentWindow(kind.Is(SCRIPTAS_TYPE::XML) ? WM_XML_END : WM_SCRIPT_END, 2, 0,
                         !CQVThread::IsUIThread());
    }
    return 2;
  }
  if (IsActive()) return 1;
  // The busy test above applies here too, so a synchronous call returns 1 rather than write to the
  // slots beside a running worker.
  if (flags & SCRIPT_SYNC) return Script(kind, options);
  auto* param = new tagScriptParam{this, &kind, options};
  auto worker = std::make_unique<CQVThread>(&ScriptAsProc, param, nullptr, 0);
  // The previous worker is no longer running at this point, but it is still joined before its
  // object is replaced.
  if (m_pThread) m_pThread->Join();
  m_pThread.reset();
  // The thread is created suspended, so m_pThread and the log are set before the worker takes its
  // first step. Until it is resumed the parameter belongs to this method, which is why a failure
  // deletes it here; afterwards ScriptAsProc frees it.
  if (!CreateThreadSuspend(worker.get())) {
    delete param;
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to create script as thread", "Create Thread", 0, "ScriptAs",
                                 -1);
    return -1;
  }
  m_pThread = std::move(worker);
  m_pThread->AddLog(this);
  m_pThread->Resume();
  return 0;
}

// Takes over the parameter and frees it before the long part begins. `kind` refers to the type
// object itself, not to the parameter, so it remains valid after the reset.
uint32_t COstrelScriptAsEngine::ScriptAsProc(void* param) {
  std::unique_ptr<tagScriptParam> p(static_cast<tagScriptParam*>(param));
  const SCRIPTAS_OPTION options = p->m_options;
  COstrelScriptAsEngine* engine = p->m_pEngine;
  const SCRIPTAS_TYPE& kind = *p->m_pType;
  p.reset();
  engine->Script(kind, options);
  return 0;
}

// Not meant for the XML kind, because the target slot is emptied before the XML is read. ScriptAs
// returns 2 for XML that is made and so does not come here with it.
int32_t COstrelScriptAsEngine::Script(const SCRIPTAS_TYPE& kind, const SCRIPTAS_OPTION& options) {
  // The modulo keeps the index within the 28 slots; ids 28 apart would share one.
  tagSlot& slot = m_slots[kind.GetID() % m_slots.size()];
  m_pScriptAsType = &kind;
  slot.m_os.str(std::string());
  slot.m_os.clear();
  // The mark stays off until the run has succeeded, so an aborted run is not later taken for a
  // finished one.
  slot.m_bScripted = false;
  slot.m_options = options;
  const bool post = !CQVThread::IsUIThread();
  NotifyParentWindow(WM_SCRIPT_BEGIN, 0, 0, post);
  COstrelDsPoolList* pool = GetPool();
  // A copy of the XML, which also keeps the pointer given to the pool valid for the whole call.
  const std::string xml = m_slots[SCRIPTAS_TYPE::XML.GetID()].m_os.str();
  int32_t rc = -1;
  if (pool)
    rc = static_cast<int32_t>(pool->ScriptAs(slot.m_os, xml.c_str(), *m_pObjectType, kind, slot.m_options));
  else
    CQVMsg::Get().LogError(
        QVFormatMessage("No connection to script %1!s! as %2!s!", {m_pObjectType->GetLabel(), kind.GetLabel()})
            .c_str());
  // Text from a failed or canceled run may remain in the slot, but without the mark the next
  // ScriptAs makes it anew. A result of 4096 is positive and still counts as not scripted.
  slot.m_bScripted = !(rc < 0 || IsCanceled(rc));
  // Also sent when there was no pool, with -1, so that each begin message is followed by an end
  // message.
  NotifyParentWindow(WM_SCRIPT_END, static_cast<uintptr_t>(rc), 0, post);
  return rc;
}

bool COstrelScriptAsEngine::IsScripted(const SCRIPTAS_TYPE& kind, const SCRIPTAS_OPTION& options) const {
  const tagSlot& slot = m_slots[kind.GetID() % m_slots.size()];
  if (!slot.m_bScripted) return false;
  // XML does not depend on the options. For other kinds the stored options decide: a change that
  // affects the script makes the slot out of date.
  return kind.Is(SCRIPTAS_TYPE::XML) || !options.IsModifiedForScriptAs(slot.m_options);
}

void COstrelScriptAsEngine::SetScriptedXML(bool scripted) { m_slots[SCRIPTAS_TYPE::XML.GetID()].m_bScripted = scripted; }

bool COstrelScriptAsEngine::SetXML(const std::string& xml) {
  // Clearing also drops the scripted mark, so the mark is set again only after the new text is in.
  ClearXMLStream();
  GetXMLStream() << xml;
  SetScriptedXML(true);
  return true;
}

bool COstrelScriptAsEngine::IsScriptedAsXML() const { return m_slots[SCRIPTAS_TYPE::XML.GetID()].m_bScripted; }

void COstrelScriptAsEngine::ClearStream(const SCRIPTAS_TYPE& kind) {
  tagSlot& slot = m_slots[kind.GetID() % m_slots.size()];
  slot.m_os.str(std::string());
  slot.m_os.clear();
  slot.m_bScripted = false;
}

std::ostream& COstrelScriptAsEngine::GetStream(const SCRIPTAS_TYPE& kind) {
  return m_slots[kind.GetID() % m_slots.size()].m_os;
}

const SCRIPTAS_TYPE& COstrelScriptAsEngine::GetScriptAsType() const { return *m_pScriptAsType; }

std::string COstrelScriptAsEngine::GetName() const {
  // The name is returned as a copy made under the lock, so the caller keeps no reference to a
  // string that SetName may change from another thread.
  std::lock_guard g(m_lockName);
  return m_strName;
}

void COstrelScriptAsEngine::SetName(const std::string& name) {
  std::lock_guard g(m_lockName);
  m_strName = name;
}

std::string COstrelScriptAsEngine::GetScriptText(const SCRIPTAS_TYPE& kind) const {
  // The slots carry no lock. A text is complete only once the run that writes it has ended.
  return m_slots[kind.GetID() % m_slots.size()].m_os.str();
}

int32_t COstrelScriptAsEngine::ScriptAs(const SCRIPTAS_TYPE& kind, uint32_t optionFlags) {
  const int32_t rc = ScriptAs(kind, SCRIPTAS_OPTION(GetDBMSType(), optionFlags), SCRIPT_SYNC);
  // For this caller a kind that was already made is plain success, so 2 becomes 0. A 1 still comes
  // through and means that a worker was busy and nothing was made.
  return rc == 2 ? 0 : rc;
}

std::unique_ptr<COstrelScriptAs> COstrelScriptAsEngine::NewXMLScriptObject() {
  // The copy constructor leaves the slots empty, so a producer can fill the new object without
  // touching this one's text.
  return std::make_unique<COstrelScriptAsEngine>(*this);
}

// ---- the side -----------------------------------------------------------------------------------

CQVTr* COstrelScriptAsEngine::GetDs() const { return m_pFcd ? m_pFcd->GetTr(static_cast<int>(m_nSide)) : nullptr; }

const DBMSTYPE& COstrelScriptAsEngine::GetDBMSType() const {
  CQVTr* tr = GetDs();
  // A side without a connection, or with one whose dialect is not set, answers NONE, so callers
  // need no null test.
  return tr && tr->GetDBMSTypePtr() ? tr->GetDBMSType() : DBMSTYPE::NONE;
}

COstrelDsPoolList* COstrelScriptAsEngine::GetPool() const {
  return m_pFcd ? m_pFcd->GetDsPoolList(static_cast<int>(m_nSide)) : nullptr;
}

bool COstrelScriptAsEngine::IsReadOnly() const {
  COstrelDsPoolList* pool = GetPool();
  return pool && pool->IsReadOnly();
}

bool COstrelScriptAsEngine::HasTemplate(const OBJECTTYPE& kind, const SQLTYPE& sql) const {
  IOstrelRepositorySite* site = IOstrelRepositorySite::Get();
  COstrelDsPoolRepository* rep = site ? site->GetRepositoryPool() : nullptr;
  // Without a repository no template is found. Init then lists just the kinds that need none, and
  // the applicability tests answer false.
  return rep && rep->HasObjectScript(GetDs(), kind, sql);
}

bool COstrelScriptAsEngine::IsFunctionSupported(unsigned short id) const {
  COstrelDsPoolList* pool = GetPool();
  return pool && pool->IsFunctionSupported(id);
}

bool COstrelScriptAsEngine::IsTableApplicable() const {
  return m_pObjectType->Is(OBJECTTYPE::Item) || m_pObjectType->Is(OBJECTTYPE::TABLE);
}
// This and the tests below share one pattern: the object must be a table, the side's pool must
// support the catalogue call that reads the part, and the repository must have a template to write
// it. Keys and checks are looked up under Add, indexes and triggers under Create.
bool COstrelScriptAsEngine::IsPrimaryKeyApplicable() const {
  return IsTableApplicable() && IsFunctionSupported(kSQLPrimaryKeys) && HasTemplate(OBJECTTYPE::PK, SQLTYPE::Add);
}
bool COstrelScriptAsEngine::IsIndexApplicable() const {
  return IsTableApplicable() && IsFunctionSupported(kSQLStatistics) && HasTemplate(OBJECTTYPE::Index, SQLTYPE::Create);
}
bool COstrelScriptAsEngine::IsForeignKeyApplicable() const {
  return IsTableApplicable() && IsFunctionSupported(kSQLForeignKeys) && HasTemplate(OBJECTTYPE::FK, SQLTYPE::Add);
}
bool COstrelScriptAsEngine::IsTableCheckApplicable() const {
  return IsTableApplicable() && IsFunctionSupported(FUNCTION_TABLE_CHECKS) &&
         HasTemplate(OBJECTTYPE::TableCheckConstraint, SQLTYPE::Add);
}
bool COstrelScriptAsEngine::IsTriggerApplicable() const {
  return IsTableApplicable() && IsFunctionSupported(FUNCTION_TABLE_TRIGGERS) &&
         HasTemplate(OBJECTTYPE::TRIGGER, SQLTYPE::Create);
}
bool COstrelScriptAsEngine::IsTableDropClauseApplicable() const {
  IOstrelRepositorySite* site = IOstrelRepositorySite::Get();
  COstrelDsPoolRepository* rep = site ? site->GetRepositoryPool() : nullptr;
  // The drop clause depends on the repository's record for the dialect as well as on a template,
  // so a connected repository is required.
  if (!rep || !rep->IsConnected() || !IsTableApplicable() || !HasTemplate(*m_pObjectType, SQLTYPE::Drop)) return false;
  tagOstrelDBMS info;
  CQVTr* tr = GetDs();
  if (!tr || rep->GetDBMSInfo(tr->GetDBMSType().GetCD(), info) != 1) return false;
  // A mask that is absent from the record counts as 0, which means no drop clause is offered.
  return info.script_table_drop_mask.value_or(0) != 0;
}

// ---- execution ----------------------------------------------------------------------------------

int32_t COstrelScriptAsEngine::Execute(const SCRIPTAS_TYPE& kind, const std::string& caption, int64_t& executed,
                                       int64_t& errors, uint32_t flags, int64_t errorLimit, bool identity,
                                       bool& connected) {
  // A foreign-key restore is protected from a stop even when the caller did not ask for it. An
  // identity restore is protected only through the flag.
  const bool noStop = (flags & EXECUTE_NO_STOP) || (!identity && kind.IsRestore());
  const unsigned long poolFlags = noStop ? kExecConnectionNoStop : kExecConnection;
  // The facade is not tested here; both ExecuteScript forms return before this call when there is
  // none.
  CQVTr* tr = m_pFcd->AcquireConnection(static_cast<int>(m_nSide), poolFlags);
  // Lets the caller tell a missing connection from a failed script, as both return -1.
  connected = tr != nullptr;
  if (!tr) return -1;
  Log(LOGTYPE::STATUS, caption.c_str());
  // A restore runs to its end as well: stopped between its statements it
  // would leave the keys it did not make again dropped.
  CQVThread* worker = CQVThread::GetWorkerThread();
  // There is nothing to push when the caller is not a worker thread. The result is kept so that
  // the pop below matches exactly; do not add a return between the two.
  const bool pushed = worker && noStop;
  if (pushed) worker->PushStopSignaledCheck(false);
  // The stream reads from this string, so it has to stay alive until the run has ended.
  const std::string text = GetScriptText(kind);
  CQVSQLTextA stream(text.c_str(), text.size());
  const uint32_t execFlags = COstrelOption::Get().IsShowNull() ? 12u : 140u;
  const int32_t rc =
      ExecuteSQLStream(stream, *tr, &m_execCancel, "script", executed, errors, errorLimit, execFlags, nullptr, nullptr);
  m_pFcd->ReleaseConnection(static_cast<int>(m_nSide), tr, poolFlags);
  if (pushed) worker->PopStopSignaledCheck();
  return rc;
}

int32_t COstrelScriptAsEngine::ExecuteScript(const SCRIPTAS_TYPE& kind, const BREAKFKTYPE& reason, NODE* node,
                                             int64_t& executed, int64_t& errors, uint32_t flags,
                                             const SYNCDATAOP& op, int64_t errorLimit) {
  // Cleared before the first return, so a call that does not get as far as running leaves no
  // counts or names from an earlier one.
  executed = errors = 0;
  m_vLeftDropped.clear();
  if (!m_pFcd) return -1;
  const int side = static_cast<int>(m_nSide);
  std::string name = node ? node->GetName(side) : std::string();
  const bool restore = kind.IsRestore();
  const bool named = op.IsValid() && !name.empty();
  if (op.IsValid() && node) {
    std::string qualified;
    // The qualified name is preferred for the caption; the node's plain name stays when no
    // qualified one is given.
    node->GetSQLSchObjName(qualified, side, 1);
    if (!qualified.empty()) name = qualified;
  }
  const std::string verb = restore ? "Restore" : kind.GetLabel();
  const std::string caption =
      named ? QVFormatMessage("%1!s! %2!s! foreign key constraint(s) for %3!s!",
                              {verb.c_str(), reason.GetLabelLC(), name.c_str()})
            : QVFormatMessage("%1!s! %2!s! foreign key constraint(s)", {verb.c_str(), reason.GetLabelLC()});
  bool connected = false;
  const int32_t rc = Execute(kind, caption, executed, errors, flags, errorLimit, false, connected);
  if (!connected) {
    if (restore) {
      const std::string text =
          named ? QVFormatMessage("Failed to acquire connection to restore %1!s! foreign key constraints for %2!s!",
                                  {reason.GetLabelLC(), name.c_str()})
                : QVFormatMessage("Failed to acquire connection to restore %1!s! foreign key constraints",
                                  {reason.GetLabelLC()});
      CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text.c_str(), "Foreign Key", 0, "ExecuteScript", -1);
      // Nothing has run, so every constraint in the XML is recorded as still dropped, without
      // asking the catalogue.
      RecordLeftDropped(caption, ConstraintsOfXML());
    }
    return -1;
  }
  const std::string summary = QVFormatMessage("%1!s! - %2!d! command(s) executed, %3!d! error(s)",
                                              {caption.c_str(), std::to_string(executed).c_str(),
                                               std::to_string(errors).c_str()});
  if (rc < 0) {
    Log(LOGTYPE::STATUS, summary.c_str());
    // A restore that failed leaves the keys it did not make again dropped.
    if (restore) RecordLeftDropped(caption, MissingConstraints());
    return rc;
  }
  if (IsCanceled(rc)) {
    CQVMsg::Get().LogWarning("Script was canceled by user");
    Log(LOGTYPE::STATUS, summary.c_str());
  } else if (executed > 0) {
    Log(LOGTYPE::STATUS, summary.c_str());
  } else {
    // An empty script is unexpected here and gives a warning, but for anything other than a
    // restore the result is still 0.
    CQVMsg::Get().SetLastMessage(MSGTYPE::WARNING, "Script must have at least one statement", "Foreign Key", 0,
                                 "ExecuteScript", 0);
    // Nothing to restore with is no success while keys are away: those
    // dropped before stay so.
    if (restore) {
      const std::vector<std::string> missing = MissingConstraints();
      RecordLeftDropped(caption, missing);
      if (!missing.empty()) return -1;
    }
    return 0;
  }
  // Failed statements or a cancel do not settle the outcome; the catalogue does. With three
  // statements and one error, a key that is absent makes the result -1. If the failed statement
  // concerned a key that already exists, nothing is missing and rc is returned.
  if (restore && (errors > 0 || IsCanceled(rc))) {
    std::vector<std::string> missing = MissingConstraints();
    if (!missing.empty()) {
      RecordLeftDropped(caption, missing);
      return -1;
    }
  }
  return rc;
}

int32_t COstrelScriptAsEngine::ExecuteScript(const SCRIPTAS_TYPE& kind, const IDENTITYCOL& handling, NODE* node,
                                             uint32_t flags, const SYNCDATAOP& op, int64_t errorLimit) {
  (void)handling;
  if (!m_pFcd) return -1;
  const int side = static_cast<int>(m_nSide);
  std::string name = node ? node->GetName(side) : std::string();
  if (op.IsValid() && node) {
    std::string qualified;
    node->GetSQLSchObjName(qualified, side, 1);
    if (!qualified.empty()) name = qualified;
    std::string link;
    // The name goes into the log as a link to the node when the node can supply one.
    node->GetNameAsLink(link, name.c_str());
    if (!link.empty()) name = link;
  }
  const std::string label = kind.GetLabel();
  const std::string caption = op.IsValid() && !name.empty()
                                  ? QVFormatMessage("%1!s! for %2!s!", {label.c_str(), name.c_str()})
                                  : label;
  int64_t executed = 0, errors = 0;
  bool connected = false;
  const int32_t rc = Execute(kind, caption, executed, errors, flags, errorLimit, true, connected);
  if (!connected) return -1;
  // Unlike in the foreign-key form, a script without statements is normal here, so it is logged as
  // not necessary and no warning is raised.
  if (rc >= 0 && executed == 0) {
    Log(LOGTYPE::STATUS, QVFormatMessage("%1!s! is not necessary", {caption.c_str()}).c_str());
    return rc;
  }
  if (IsCanceled(rc)) CQVMsg::Get().LogWarning("Script was canceled by user");
  Log(LOGTYPE::STATUS, QVFormatMessage("%1!s! - %2!d! command(s) executed, %3!d! error(s)",
                                       {caption.c_str(), std::to_string(executed).c_str(),
                                        std::to_string(errors).c_str()})
                           .c_str());
  return rc;
}

std::vector<std::string> COstrelScriptAsEngine::ConstraintsOfXML() const {
  std::vector<std::string> out;
  const std::string xml = GetScriptText(SCRIPTAS_TYPE::XML);
  const std::string tag = "<constraint_name>";
  for (size_t at = xml.find(tag); at != std::string::npos; at = xml.find(tag, at + tag.size())) {
    // Each constraint name opens a section that reaches to the next one, or to the end of the text
    // for the last. The table name has to follow its constraint name: FK1 followed by T1 gives
    // "T1.FK1", and FK1 without a table gives "FK1".
    const size_t next = xml.find(tag, at + tag.size());
    const std::string constraint = ElementAfter(xml, "constraint_name", at, next);
    const std::string table = ElementAfter(xml, "table_name", at, next);
    out.push_back(table.empty() ? constraint : table + "." + constraint);
  }
  return out;
}

std::vector<std::string> COstrelScriptAsEngine::MissingConstraints() {
  const std::string xml = GetScriptText(SCRIPTAS_TYPE::XML);
  const std::string tag = "<constraint_name>";
  std::vector<std::string> missing;
  // This may run just after a cancel, when the worker is already being stopped, so the connection
  // is taken with the flag that ignores a stop.
  CQVTr* tr = m_pFcd ? m_pFcd->AcquireConnection(static_cast<int>(m_nSide), kExecConnectionNoStop) : nullptr;
  for (size_t at = xml.find(tag); at != std::string::npos; at = xml.find(tag, at + tag.size())) {
    const size_t next = xml.find(tag, at + tag.size());
    const std::string constraint = ElementAfter(xml, "constraint_name", at, next);
    const std::string table = ElementAfter(xml, "table_name", at, next);
    const std::string schema = ElementAfter(xml, "table_schem", at, next);
    bool present = false;
    if (tr) {
      // The names go in as parameters: they come from the database's own
      // catalogue and may hold any character.
      std::vector<COstrelRepQuery::Row> rows;
      std::string sql =
          "select constraint_name from information_schema.table_constraints where constraint_type = 'FOREIGN KEY'"
          " and constraint_name = ? and table_name = ?";
      // The XML may hold quoted identifiers while the catalogue stores bare names, so the quotes
      // are removed for the comparison. The list returned keeps the spelling of the XML.
      std::vector<std::string> params{CatalogName(constraint), CatalogName(table)};
      if (!schema.empty()) {
        sql += " and table_schema = ?";
        params.push_back(CatalogName(schema));
      } else if (tr->GetDBMSType().GetGroup().Is(DBMSGroup::MySQL)) {
        // The catalogue of a MySQL server lists the keys of every database
        // on it: a key of the same name elsewhere is not this one.
        sql += " and table_schema = database()";
      }
      const int16_t st = COstrelRepQuery::Select(*tr, sql.c_str(), params, rows, "ExecuteScript");
      // A key counts as present only when the query succeeded and found it. With no connection or
      // a failed query it is reported missing, so doubt does not pass for a restored key.
      present = st == 0 && !rows.empty();
    }
    if (!present) missing.push_back(table.empty() ? constraint : table + "." + constraint);
  }
  if (tr) m_pFcd->ReleaseConnection(static_cast<int>(m_nSide), tr, kExecConnectionNoStop);
  return missing;
}

void COstrelScriptAsEngine::RecordLeftDropped(const std::string& caption, const std::vector<std::string>& names) {
  // Stored even when empty, which clears the earlier list; the error message is raised only when
  // there are names.
  m_vLeftDropped = names;
  if (names.empty()) return;
  std::string list;
  for (const std::string& n : names) list += (list.empty() ? "" : ", ") + n;
  CQVMsg::Get().SetLastMessage(
      MSGTYPE::ERR,
      QVFormatMessage("%1!s! failed: foreign key constraint(s) left dropped: %2!s!", {caption.c_str(), list.c_str()}),
      "Foreign Key", 0, "ExecuteScript", -1);
}

// ---- threads ------------------------------------------------------------------------------------

bool COstrelScriptAsEngine::IsActive() const { return m_pThread && m_pThread->IsRunning(); }

void COstrelScriptAsEngine::StopThreads(uint32_t flags) {
  (void)flags;
  // Only asks the worker to stop and returns without waiting for it.
  if (IsActive()) m_pThread->SignalStop();
  // Execute runs on its caller's thread and not on m_pThread, so the signal above does not reach
  // it. This cancel is what interrupts a statement in progress.
  m_execCancel.CancelExecute();
}

void COstrelScriptAsEngine::StopThreadsWait() {
  if (m_pThread) {
    m_pThread->SignalStop();
    // The thread object is kept after the wait; the next ScriptAs that starts a worker, or the
    // destructor, joins and frees it.
    plt::MsgWaitForObject(*m_pThread->GetHandle());
  }
  IQVNotifyHolder::StopThreadsWait();
}

// The engine has no rows to count, so nothing is written.
void COstrelScriptAsEngine::GetRowCounterToolTipText(uint32_t, std::ostream&, uint32_t) {}
