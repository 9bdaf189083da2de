/*
 * Turns the selected rows of a store into one XML document, with one element per distinct schema
 * object. ScriptNodesAsXML first groups the nodes in sorted maps and queues pointers to the
 * entries. HelperLoop, on the calling thread or on several helpers, then takes entries off the
 * queue and has ScriptOne write each into a stream of its own. The caller's stream is filled on
 * the calling thread after the helpers have been joined, in map order, so the document does not
 * depend on which helper finished first. The nodes are acquired while grouping and released at the
 * end.
 */
#include "tlymcob/retrieve/mxscriptnodeasxml.h"

#include <algorithm>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "qvcom/base/qvencoding.h"
#include "qvcom/base/qvformat.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/runtime/qvthread.h"
#include "tlymcob/compare/ostrelcmptablefcd.h"
#include "tlymcob/retrieve/iostrelscriptasxml.h"
#include "tlymcob/retrieve/ostrelscriptasxmldoc.h"
#include "tlymcom/vocab/tasktype.h"
#include "tlymcom/vocab/objecttype.h"
#include "tlymmn/dataobject/ostrelscriptas.h"
#include "tlymmn/kind/syncid.h"
#include "tlymmn/workspace/node.h"
#include "tlymmn/workspace/ostrelfcd.h"

namespace {

// Flags of a run without facades (nothing bound): no helper threads.
constexpr uint32_t kNoFacades = 0x40 | 0x02;
// The facade writes its object's own element only.
constexpr uint32_t kOwnElementOnly = 0x8;
// One side's rows only.
constexpr uint32_t kSideOnly[2] = {0x4000000, 0x8000000};

// The engine one node is scripted into: the run's connection, the node's
// side and kind, and a stream of its own.
class CNodeScriptAs : public COstrelScriptAs, public IOstrelScriptAsXMLDoc {
 public:
  // The node's text is laid into the run's document: it is indented and
  // ends its lines as the run's stream does, `indent` levels in.
  CNodeScriptAs(COstrelScriptAs* parent, int side, const OBJECTTYPE& kind, long indent, std::ostream& run)
      : m_pParent(parent), m_nSide(side), m_pKind(&kind) {
    m_os.iword(osflag::indentlevel) = indent;
    m_os.iword(osflag::indentw) = run.iword(osflag::indentw);
    m_os.iword(osflag::myendl) = run.iword(osflag::myendl);
  }
  CQVTr* GetTrans() const override { return m_pParent ? m_pParent->GetTrans() : nullptr; }
  int32_t ScriptAs(const SCRIPTAS_TYPE&, uint32_t) override { return -1; }
  std::string GetScriptText(const SCRIPTAS_TYPE&) const override { return m_os.str(); }
  int GetScriptSide() const override { return m_nSide; }
  const OBJECTTYPE& GetScriptObjectType() const override { return *m_pKind; }
  std::ostream& GetXMLStream() override { return m_os; }
  std::string Text() const { return m_os.str(); }

 private:
  COstrelScriptAs* m_pParent;
  int m_nSide;
  const OBJECTTYPE* m_pKind;
  std::ostringstream m_os;
};

using ObjectKey = std::tuple<std::string, std::string, std::string, std::string>;
// One object to script. m_pScript stays null when the item failed or gave nothing, and the
// assembly then passes over it.
struct tagSchemaObjInfo {
  NODE* m_pNode = nullptr;
  std::unique_ptr<CNodeScriptAs> m_pScript;
  const OBJECTTYPE* m_pKind = nullptr;
};
// Groups by kind code (byte order), objects by their identity.
using GroupMap = std::map<std::string, std::map<ObjectKey, tagSchemaObjInfo>>;

// What the helpers share. The lock guards the queue alone: the other fields are set before the
// threads start, and a popped entry belongs to the one helper that took it.
struct tagRun {
  CDOstrelCmpSchObjBase* m_pStore = nullptr;
  COstrelScriptAs* m_pScriptAs = nullptr;
  int m_nSide = 0;
  uint32_t m_nFlags = 0;
  long m_nIndent = 0;
  std::ostream* m_pXML = nullptr;  // the run's document
  std::mutex m_lock;
  std::deque<tagSchemaObjInfo*> m_queue;

  // The next node to script, or null when the queue is empty.
  tagSchemaObjInfo* GetNextScriptAsXMLNode() {
    std::lock_guard g(m_lock);
    if (m_queue.empty()) return nullptr;
    tagSchemaObjInfo* e = m_queue.front();
    m_queue.pop_front();
    return e;
  }
  // The answer can be outdated at once while helpers are running, so it serves to avoid starting
  // idle threads, not to promise a next node.
  bool HasNextScriptAsXMLNode() {
    std::lock_guard g(m_lock);
    return !m_queue.empty();
  }
};

std::string DisplayName(NODE* node) {
  std::string name;
  node->GetDisplayName(name, 0);
  return name;
}

// Scripts one node: its facade bound and asked for its object's element.
void ScriptOne(tagRun& run, tagSchemaObjInfo& e) {
  NODE* node = e.m_pNode;
  // Both bits have to be set to go without facades: flags of 0x42 do, 0x40 alone does not.
  const bool facades = (run.m_nFlags & kNoFacades) != kNoFacades;
  std::unique_ptr<COstrelBase> fcd;
  if (facades) {
    const SYNCID& kind = node->GetSyncID(VIEWID::DETAIL);
    fcd.reset(kind.CreateCmpObjFcd(node));
    if (!fcd) {
      CQVMsg::Get().LogError(
          QVFormatMessage("Failed to create facade object for '%1!s!'. Item will not be scripted", {DisplayName(node)})
              .c_str());
      return;
    }
    const int32_t rc = fcd->SetThreadWait(node, COstrelCmpTableFcd::SET_FOR_SCRIPT);
    // A negative result is logged; a cancelled wait drops the item quietly.
    if (rc < 0 || (rc & CQVThread::ResultCanceled)) {
      if (rc < 0)
        CQVMsg::Get().LogError(
            QVFormatMessage("Failed to set facade object for %1!s!. Item will not be scripted", {DisplayName(node)})
                .c_str());
      fcd->Set(nullptr, 0);
      return;
    }
  }
  // Two levels deeper than the run's start, for the root tag and the group tag: a run at level 0
  // gives pieces at level 2.
  auto child = std::make_unique<CNodeScriptAs>(run.m_pScriptAs, run.m_nSide, *e.m_pKind, run.m_nIndent + 2,
                                               *run.m_pXML);
  const uint32_t flags = run.m_nFlags | kSideOnly[run.m_nSide] | kOwnElementOnly;
  // The 1 stays when the facade is not of the class cast to below, and the item is then left out
  // without an error. With no facade the cast gives null, and the node's kind writes the element
  // instead.
  int32_t rc = 1;
  if (auto* anc = dynamic_cast<COstrelCmpObjAncFcd*>(fcd.get()))
    rc = anc->ScriptAsXML(*child, flags);
  else if (!facades)
    rc = node->GetSyncID(VIEWID::DETAIL).ScriptNodeAsXML(flags | 0x18, node, child.get(), nullptr);
  if (fcd) fcd->Set(nullptr, 0);
  if (rc != 0) {
    if (rc < 0) CQVMsg::Get().LogError(QVFormatMessage("Error scripting %1!s! as xml", {DisplayName(node)}).c_str());
    return;
  }
  // Handed over on success alone, so the text of an element that failed midway can't reach the
  // document.
  e.m_pScript = std::move(child);
}

int32_t HelperLoop(tagRun& run) {
  CQVThread* worker = CQVThread::GetWorkerThread();
  while (tagSchemaObjInfo* e = run.GetNextScriptAsXMLNode()) {
    // The entry just taken is dropped here, which loses nothing because a stopped run writes no
    // document.
    if (worker && worker->IsStopSignaled()) return CQVThread::ResultCanceled;
    try {
      ScriptOne(run, *e);
    } catch (...) {
      // One item ends; the others go on.
    }
    if (worker) worker->IncrementDoneCount();
  }
  return 0;
}

uint32_t HelperProc(void* param) { return static_cast<uint32_t>(HelperLoop(*static_cast<tagRun*>(param))); }

}  // namespace

int32_t ScriptNodesAsXML(CDOstrelCmpSchObjBase& store, SCRIPTASXML_PARAM& param,
                         NODE* (*rowNode)(const CDOstrelCmpSchObjBase&, uint64_t rowID)) {
  param.m_bScriptedXML = false;
  param.m_nItemCount = 0;
  if (!param.m_pXML) return -1;
  tagRun run;
  run.m_pStore = &store;
  run.m_pScriptAs = param.m_pScriptAs;
  run.m_nSide = store.GetSideIndex();
  run.m_nFlags = param.m_nFlags;
  run.m_nIndent = param.m_pXML->iword(osflag::indentlevel);
  run.m_pXML = param.m_pXML;
  GroupMap groups;
  std::vector<NODE*> taken;
  // 1 is the answer when no row passes the tests below; the first accepted object turns it into 0.
  int32_t rc = 1;
  try {
    for (uint64_t rowID : param.m_vRowIDs) {
      NODE* node = rowNode(store, rowID);
      if (!node || !node->IsSchemaObject(run.m_nSide)) continue;
      const OBJECTTYPE& kind = node->GetObjectType(run.m_nSide, 1);
      if (kind.Is(OBJECTTYPE::NONE)) continue;
      const tagSchemObject& so = node->GetSchemObject(run.m_nSide);
      auto& group = groups[kind.GetCD() ? kind.GetCD() : ""];
      const ObjectKey key{so.m_strCatalog, so.m_strSchema, so.m_strName, so.m_strSignature};
      if (group.count(key)) continue;
      // Entries are not erased or moved after this, which the queue's pointers to them rely on.
      tagSchemaObjInfo& e = group[key];
      e.m_pNode = node;
      e.m_pKind = &kind;
      node->Acquire();
      taken.push_back(node);
      rc = 0;
    }
  } catch (int32_t code) {
    rc = code;
  } catch (...) {
    rc = -1;
  }
  auto release = [&] {
    for (NODE* n : taken) n->Release(0);
  };
  if (rc != 0) {
    release();
    return rc;
  }
  // The queue in document order.
  for (auto& [code, group] : groups)
    for (auto& [key, e] : group) run.m_queue.push_back(&e);
  CQVThread* worker = CQVThread::GetWorkerThread();
  // Paired with the pop at the end: from here on there is no early return.
  if (worker) worker->PushProgressInfo(static_cast<int64_t>(taken.size()), 0);
  int64_t w = MAX_ACTIVE::Medium.GetResolvedCount();
  COstrelFcd* fcd = store.GetCmpDyn() ? store.GetCmpDyn()->GetFcd() : nullptr;
  // Each helper's facade takes connections of its own: half the limit.
  if (fcd && fcd->IsLimitConnections()) w = std::min<int64_t>(w, fcd->GetMaxConnections()) / 2;
  // With limited connections the smaller number was halved: 8 helpers wished for and 6 connections
  // allowed give 3, while 3 allowed give 1, for which no thread is started and the calling thread
  // does the work.
  int64_t helpers = std::min<int64_t>(w, static_cast<int64_t>(taken.size()));
  if (helpers <= 1 || (run.m_nFlags & kNoFacades) == kNoFacades) helpers = 0;
  if (helpers == 0) {
    rc = HelperLoop(run);
  } else {
    std::vector<std::unique_ptr<CQVThread>> threads;
    for (int64_t i = 0; i < helpers; ++i) {
      if (!run.HasNextScriptAsXMLNode()) break;
      auto t = std::make_unique<CQVThread>(HelperProc, &run, worker, 0x1);
      if (!CreateThreadSuspend(t.get())) {
        CQVMsg::Get().GetLastError("Create Thread", "Failed to create script as XML helper thread", 0, "ScriptAsXML");
        CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to create script as XML helper thread", "Create Thread", 0,
                                     "ScriptAsXML", -1);
        // Without a first helper nobody would empty the queue, so the run fails. Later on, a
        // thread that can't be created costs speed alone, since the others take its share.
        if (threads.empty()) {
          rc = -1;
          break;
        }
        continue;
      }
      t->Resume();
      threads.push_back(std::move(t));
    }
    // The helpers use run and the map entries, which live in this call, so they are joined before
    // a result is read or the function returns.
    for (auto& t : threads) t->Join();
    if (rc != -1) rc = 0;
    // One cancelled helper cancels the whole run, since its share may not have been scripted.
    for (auto& t : threads)
      if (t->GetExitCode() & CQVThread::ResultCanceled) rc = CQVThread::ResultCanceled;
  }
  if (rc < 0) {
    CQVMsg::Get().LogError("Error encountered scripting as XML");
  } else if (rc == 0 && worker && worker->IsStopSignaled()) {
    rc = CQVThread::ResultCanceled;
  } else if (rc == 0) {
    std::ostream& os = *param.m_pXML;
    IOstrelScriptAsXML::WriteTag(os, IOstrelScriptAsXML::TAG_ROOT, 0);
    for (auto& [code, group] : groups) {
      std::string text;
      const OBJECTTYPE* kind = nullptr;
      for (auto& [key, e] : group) {
        kind = e.m_pKind;
        if (e.m_pScript) {
          text += e.m_pScript->Text();
          ++param.m_nItemCount;
        }
      }
      // A group whose items all failed gets no tag. The root is written even so, and a run can end
      // with 0 and an item count of 0.
      if (text.empty() || !kind) continue;
      const char* tag = kind->GetScriptAsXMLTag(true);
      tag = tag && *tag ? tag : "no_tags";
      IOstrelScriptAsXML::WriteTag(os, tag, 0);
      os << text;
      IOstrelScriptAsXML::WriteTag(os, tag, IOstrelScriptAsXML::TAG_CLOSE);
    }
    IOstrelScriptAsXML::WriteTag(os, IOstrelScriptAsXML::TAG_ROOT, IOstrelScriptAsXML::TAG_CLOSE);
    param.m_bScriptedXML = true;
  }
  release();
  if (worker) worker->PopProgressInfo();
  return rc;
}
