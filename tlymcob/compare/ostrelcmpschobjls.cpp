/*
 * Compares two lists of schema objects, turns the results into workspace tree nodes, and fills
 * virtual nodes on a background thread. Item IDs number the comparison results, and each maps to
 * one row per side, negative where the object is missing; nearly all the tree code works through
 * that mapping. Changed filters are written to the repository before a retrieve starts. A main
 * list can also refer to one dependent list per side, whose results point into the main list's
 * rows, so those lists are reset before it. A background population is counted with the
 * application until its last step, which keeps the list and the application facade usable
 * meanwhile.
 */
#include "tlymcob/compare/ostrelcmpschobjls.h"

#include <algorithm>
#include <memory>
#include <new>

#include "qvcom/base/qvformat.h"
#include "qvcom/odbc/qvtr.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/runtime/qvthread.h"
#include "tlymcmp/engine/cmpresult.h"
#include "tlymcmp/engine/cmpretrieve.h"
#include "tlymcmp/engine/ostrelcmpobjancfcd.h"
#include "tlymcmp/saveas/iostrelsaveashtml.h"
#include "tlymcob/retrieve/dostrelcmpschobjfcd.h"
#include "tlymcob/retrieve/dostrelcmpschobjls.h"
#include "tlymcom/options/ostreloption.h"
#include "tlymcom/pool/ostreldspoollist.h"
#include "tlymmn/workspace/ostrelfcd.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymmn/app/mainview.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/workspace/treemsg.h"

COstrelCmpSchObjLs::COstrelCmpSchObjLs(COstrelCmpSchObjFcd* fcd, const SYNCID& kind, COstrel* owner)
    : COstrelCmpSchObjBase(fcd, kind, owner) {}

COstrelCmpSchObjLs::~COstrelCmpSchObjLs() = default;

void COstrelCmpSchObjLs::SetDo(int side, CDOstrelCmpSchObjLs* store) {
  COstrelCmpSchObjBase::SetDo(side, store);
  m_pDoLs[side & 1] = store;
}

// Returns the typed pointer only while the base still holds the same object for that side. A store
// replaced through a base overload therefore gives null.
CDOstrelCmpSchObjLs* COstrelCmpSchObjLs::GetDoCmpSchObjLs(int side) const {
  CDOstrelCmpSchObjLs* d = m_pDoLs[side & 1];
  return d && GetDoCmpSchObjBase(side) == d ? d : nullptr;
}

// Null also when the facade is a list facade whose own list is a different one. ResetData relies
// on this to send only the facade's own list through the facade.
COstrelCmpSchObjLsFcd* COstrelCmpSchObjLs::GetCmpSchObjLsFcd() const {
  auto* fcd = dynamic_cast<COstrelCmpSchObjLsFcd*>(GetCmpSchObjFcd());
  return fcd && fcd->GetCmpSchObjLs() == this ? fcd : nullptr;
}

// Saves both sides' filters in one repository transaction. Both filter locks are taken first and
// held until the method returns, and a failing side ends the loop so that the whole transaction is
// rolled back.
void COstrelCmpSchObjLs::SaveFilter() {
  COstrelComFcd* com = COstrelComFcd::Get();
  COstrelDsRepository* rep = com ? com->AcquireRepository(DSPOOL::Whole) : nullptr;
  if (!rep) return;
  // Rows the view adds while the save runs are not marked saved with the rest.
  std::unique_lock<std::recursive_mutex> locks[2];
  for (int s : {0, 1})
    if (CDOstrelCmpSchObjLs* d = GetDoCmpSchObjLs(s)) locks[s] = d->LockFilter();
  // Starting at 1 keeps a side without a data object, or one not reached after a failure, out of
  // the reset below, which needs a result of 0.
  int32_t rc[2] = {1, 1};
  bool failed = false;
  for (int s : {0, 1}) {
    CDOstrelCmpSchObjLs* d = GetDoCmpSchObjLs(s);
    if (!d) continue;
    rc[s] = d->SaveFilter(rep);
    if (rc[s] < 0) {
      failed = true;
      break;
    }
  }
  // A commit the repository refused keeps the filters' changes pending.
  if (rep->CommitOrRollback(!failed)) {
    for (int s : {0, 1})
      if (CDOstrelCmpSchObjLs* d = GetDoCmpSchObjLs(s); d && rc[s] == 0) d->ResetFilterUpdates();
  }
  com->ReleaseRepository(rep, DSPOOL::Whole);
}

void COstrelCmpSchObjLs::OnPreRetrieve() {
  COstrelCmpSchObjBase::OnPreRetrieve();
  SaveFilter();
}

// ---- the list's objects in the workspace tree

namespace {
// The kind of one object of a list of that kind (a table list lists tables
// and views); NONE when no kind lists objects of the list's kind.
const RSTYPE& ObjectRsType(const RSTYPE& list) {
  if (!list.IsObjectPattern()) return RSTYPE::NONE;
  for (const RSTYPE* t : RSTYPE::GetValues())
    if (t->IsObject() && t->GetObjectType().GetID() == list.GetObjectType().GetID()) return *t;
  return RSTYPE::NONE;
}
}  // namespace

// Describes one result as a node with an identity per side. A side without a data object, a row or
// a matching object kind is skipped, so an object found on one side only leaves the other side
// unset. With no list node or an item ID out of range, the caller's node is left untouched.
bool COstrelCmpSchObjLs::MakeObjectNode(uint64_t itemID, NODE& node) const {
  NODE* list = GetNode();
  if (!list || itemID >= GetItemCountBase()) return false;
  node = NODE(NODETYPE::RESULTSET);
  node.SetNodeNoField(-2);
  node.SetVirtual(true);
  for (int s : {0, 1}) {
    CDOstrelCmpSchObjLs* d = GetDoCmpSchObjLs(s);
    const int64_t row = GetRowIDFromItemID(s, itemID);
    const RSTYPE& type = ObjectRsType(list->GetRsType(s));
    if (!d || row < 0 || type.Is(RSTYPE::NONE)) continue;
    auto text = [&](int64_t col) {
      std::string out;
      // A negative column number gives empty text, so a list without, say, a signature column
      // still yields a usable identity.
      if (col >= 0) d->GetItemStringT(out, row, col);
      return out;
    };
    node.SetRsType(s, type);
    node.SetSchemObject(s, tagSchemObject(text(d->GetColNumObjectCat()), text(d->GetColNumObjectSchem()),
                                          text(d->GetColNumObjectName()), text(d->GetColNumObjectSig())));
    node.SetSubtype(s, text(d->GetColNumObjectSubtype()));
  }
  return node.IsSchemaObject();
}

NODE* COstrelCmpSchObjLs::AddToTree(IOstrelTreeObjectSink& tree, void* parent, void* after, const int64_t rows[2],
                                    bool virt, NodeSet* set) {
  NODE* list = GetNode();
  if (!list) return nullptr;
  // The kind-neither form: the result's node as the list describes it.
  for (uint64_t id = 0; id < GetItemCountBase(); ++id) {
    // Both rows must agree. Rows 4 and -1 find the item that is row 4 on side 0 and gives -1 on
    // side 1, not a matched item that also has row 4 on side 0.
    if (GetRowIDFromItemID(0, id) != rows[0] || GetRowIDFromItemID(1, id) != rows[1]) continue;
    NODE node;
    if (!MakeObjectNode(id, node)) return nullptr;
    node.SetVirtual(virt);
    // The local node holds the list's facade only for the insert and gives it back before going
    // out of scope. The node returned is the tree's own.
    node.AcquireFcd(list->GetFcd());
    NODE* own = tree.InsertDescribedNode(parent, after, node, set);
    node.ReleaseFcd();
    return own;
  }
  return nullptr;
}

NODE* COstrelCmpSchObjLs::AddToTree(IOstrelTreeObjectSink& tree, void* parent, uint64_t itemID, bool virt,
                                    NodeSet* set) {
  const int64_t rows[2] = {GetRowIDFromItemID(0, itemID), GetRowIDFromItemID(1, itemID)};
  NODE* own = AddToTree(tree, parent, nullptr, rows, virt, set);
  if (!own) return nullptr;
  // The new node is recorded in the result and in the row of each side that has one, so it can be
  // reached from either. The overload taking rows records nothing.
  if (tagCmpResult* r = GetCmpResultW(itemID)) r->SetNode(own);
  for (int s : {0, 1})
    if (CDOstrelCmpSchObjLs* d = rows[s] >= 0 ? GetDoCmpSchObjLs(s) : nullptr) d->SetRowNode(rows[s], own);
  return own;
}

// Fills ids with the order in which the tree is built. False means the memory for sorting was
// refused and the ids are in plain ascending order: PopulateTree carries on with that, while
// GetSortedBaseNodes gives up with -1.
bool COstrelCmpSchObjLs::GetSortedItemIDs(std::vector<uint64_t>& ids, const char* source) const {
  ids.clear();
  const uint64_t total = GetItemCountBase();
  // With nothing filtered out, the view's current item order is already complete and is copied.
  // Otherwise the view lacks the filtered items, so all base IDs are listed and sorted anew.
  if (GetFilteredRowCount() == 0) {
    ids.reserve(total);
    for (uint64_t item = 0; item < GetItemCount(); ++item) ids.push_back(GetItemID(item));
    return true;
  }
  try {
    ids.reserve(total);
  } catch (const std::bad_alloc&) {
    std::string name;
    if (NODE* n = GetNode()) name = n->GetNodeName();
    CQVMsg::Get().SetLastMessage(
        MSGTYPE::ERR,
        QVFormatMessage("Failed to reserve %1!d! entries for sorting %2!s! filtered items to build tree. User sort, "
                        "if any, will not be used for building item",
                        {static_cast<int64_t>(total), name.c_str()}),
        "Populate Tree", 0, source, -1);
    for (uint64_t id = 0; id < total; ++id) ids.push_back(id);
    return false;
  }
  for (uint64_t id = 0; id < total; ++id) ids.push_back(id);
  auto* self = const_cast<COstrelCmpSchObjLs*>(this);
  // Without a user sort the IDs stay ascending, which is the order the results were numbered in.
  if (HasRowSort()) self->SortDataEx(ids, GetSortSide(), GetSortBy(), nullptr);
  return true;
}

int32_t COstrelCmpSchObjLs::GetSortedBaseNodes(std::vector<NODE*>& nodes) const {
  nodes.clear();
  std::vector<uint64_t> ids;
  if (!GetSortedItemIDs(ids, "GetSortedBaseNodes")) return -1;
  for (uint64_t id : ids) nodes.push_back(GetCmpResultNode(id));
  return 0;
}

void COstrelCmpSchObjLs::PopulateTree(IOstrelTreeObjectSink& tree, void* item, NODE* const folders[2], NodeSet* set) {
  NODE* list = GetNode();
  if (!list || !item) return;
  std::vector<uint64_t> ids;
  GetSortedItemIDs(ids, "PopulateTree");
  NodeList added;
  for (uint64_t id : ids) {
    void* parent = item;
    // An object missing on side 1 exists only on side 0 and goes under folders[0], and the
    // reverse. If that folder is absent or not yet shown in the tree, the object stays directly
    // under the list's item.
    for (int s : {0, 1})
      if (IsMissingItemID(s ^ 1, id) && folders && folders[s] && folders[s]->GetHandleItem())
        parent = folders[s]->GetHandleItem();
    NODE* own = AddToTree(tree, parent, id, true, set);
    // Matched objects the tree did not show before are announced.
    if (own && IsMatchItemID(id) && !(set && set->count(own))) added.push_back(own);
  }
  // Announced as one batch after the loop, when every node is already in the tree.
  if (!added.empty() && COstrelAppFcd::Exists()) COstrelAppFcd::Get()->OnAddNode(list, added);
}

// ---- binding, resetting, reporting ------------------------------------------------------------------------

bool COstrelCmpSchObjLs::IsEffectivelySet(const NODE* node) const {
  if (!node || node->GetRsOid(0) != GetRsOid(0) || node->GetRsOid(1) != GetRsOid(1)) return false;
  for (int s : {0, 1}) {
    CDOstrelCmpSchObjLs* d = GetDoCmpSchObjLs(s);
    if (!d || d->GetRsOid() == -1) return false;
  }
  return true;
}

void COstrelCmpSchObjLs::ResetData(uint32_t flags) {
  if (COstrelCmpSchObjLsFcd* fcd = GetCmpSchObjLsFcd())
    fcd->ResetData(flags);
  else
    COstrelCmpSchObjBase::ResetData(flags);
}

// Resets this list directly, without the detour through the facade that ResetData takes. The
// dependent lists go first because their results point into rows this reset may free.
void COstrelCmpSchObjLs::ResetDataOwn(uint32_t flags) {
  ResetNewLists(flags);
  COstrelCmpSchObjBase::ResetData(flags);
}

int32_t COstrelCmpSchObjLs::SaveAsHTMLObjectFilter(std::ostream& os, tagSaveAsHTML&) {
  if (!GetFcd()) return 1;
  using H = IOstrelSaveAsHTML;
  os << H::TAB[1] << "<table class=\"nested fill\">\n" << H::TAB[2] << "<tr " << H::HTML_CLS_ROW[0] << ">\n";
  for (int s : {0, 1}) {
    os << H::TAB[2] << "<td style=\"vertical-align:top;" << (s == 1 ? " border-right:none" : "") << "\">\n";
    WriteObjectFilterRows(os, s, 3);
    os << H::TAB[2] << "</td>\n";
  }
  os << H::TAB[2] << "</tr>\n" << H::TAB[1] << "</table>\n";
  return 0;
}

// The label is written as it stands and must already be HTML, while the value is escaped here.
// Indentation reaches TAB[level + 2], so level 3 needs an entry at index 5.
void COstrelCmpSchObjLs::WriteObjectFilterRow(std::ostream& os, int level, const std::string& labelHTML,
                                              const std::string& value) {
  using H = IOstrelSaveAsHTML;
  os << H::TAB[level + 1] << "<tr>\n"
     << H::TAB[level + 2] << "<td class=\"objFilter label\">" << labelHTML << "</td>\n"
     << H::TAB[level + 2] << "<td class=\"objFilter value\">" << H::HTMLText(value) << "</td>\n"
     << H::TAB[level + 1] << "</tr>\n";
}

// Catalog and schema rows appear only where the data source supports them, and an empty filter
// there reads "(All)". An empty name pattern stays blank. With close false the table is left open,
// so the caller can add rows and must end it.
void COstrelCmpSchObjLs::WriteObjectFilterRows(std::ostream& os, int side, int level, bool close) {
  using H = IOstrelSaveAsHTML;
  static constexpr const char* ALL = "(All)";
  os << H::TAB[level] << "<table class=\"nested fill\">\n";
  CDOstrelCmpSchObjLs* d = GetDoCmpSchObjLs(side);
  CQVTr* tr = d ? d->GetTrans() : nullptr;
  auto orAll = [](std::string v) { return v.empty() ? std::string(ALL) : v; };
  if (d && tr && tr->IsObjectCatSupported())
    WriteObjectFilterRow(os, level, H::HTMLText(tr->GetCatalogTerm()), orAll(d->GetObjectCat()));
  if (d && tr && tr->IsSchemaNameSupported())
    WriteObjectFilterRow(os, level, H::HTMLText(tr->GetSchemaTerm()), orAll(d->GetObjectSchem()));
  WriteObjectFilterRow(os, level, "Name&nbsp;like", d ? d->GetObjectName() : std::string());
  if (close) os << H::TAB[level] << "</table>\n";
}

// ---- background population of a virtual node ----------------------------------------------------------------

namespace {
// The arguments of one background population. The starting thread owns it until the worker has
// been created, then the worker frees it.
struct tagPopulateParam {
  NODE* m_pNode;
  COstrelCmpSchObjLs* m_pCmp;
  uint32_t m_nFlags;
  bool m_bCounted;  // counted as the application facade's item worker
};

void CloseThroughApp(COstrelBase* cmp) {
  if (COstrelAppFcd::Exists()) COstrelAppFcd::Get()->Close(cmp, nullptr, 0);
}
}  // namespace

// Returns 0 when the worker was started, 1 when a main run is already going and -1 when no thread
// could be created. With POPULATE_CLOSE the list is closed in all three cases: here if nothing
// started, otherwise by the worker when it ends.
int32_t COstrelCmpSchObjLs::PopulateVirtualStart(NODE* node, uint32_t flags) {
  if (IsMainRunning()) {
    // Nothing was started that would give the use back later.
    if (flags & POPULATE_CLOSE) CloseThroughApp(this);
    return 1;
  }
  // The population reads this list and the application's facade to its
  // end: the program's end waits for it.
  const bool counted = COstrelAppFcd::Exists();
  if (counted) COstrelAppFcd::Get()->AddItemWorker();
  auto param = std::make_unique<tagPopulateParam>(tagPopulateParam{node, this, flags, counted});
  auto* thread = new CQVThread(PopulateVirtualProc, param.get(), nullptr, 0);
  // Created suspended so that param can be released before the worker runs. A running worker could
  // otherwise free the parameter while this method still owned it.
  if (!CreateThreadSuspend(thread, true)) {
    delete thread;
    if (counted) COstrelAppFcd::Get()->RemoveItemWorker();
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to create populate virtual node thread", "Populate Virtual",
                                 0, "PopulateVirtual", -1);
    if (flags & POPULATE_CLOSE) CloseThroughApp(this);
    return -1;
  }
  param.release();  // the thread's now
  ResumeThread(thread);
  return 0;
}

uint32_t COstrelCmpSchObjLs::PopulateVirtualProc(void* param) {
  std::unique_ptr<tagPopulateParam> p(static_cast<tagPopulateParam*>(param));
  const int32_t rc = p->m_pCmp->PopulateVirtualEx(p->m_pNode, p->m_nFlags);
  if (p->m_nFlags & POPULATE_CLOSE) CloseThroughApp(p->m_pCmp);
  // The count is dropped after the close, so the program's end also waits for the closing. The
  // flags are read from the parameter, not from the list, which may be gone by now.
  if (p->m_bCounted) COstrelAppFcd::Get()->RemoveItemWorker();
  return static_cast<uint32_t>(rc);
}

int32_t COstrelCmpSchObjLs::PopulateVirtualEx(NODE* node, uint32_t flags) {
  // The tree is reached by a posted message because this code runs on the worker thread. The
  // result is always -1, so callers can return it directly.
  auto removePlaceholder = [node] {
    CWOstrel* view = COstrelAppFcd::Exists() ? COstrelAppFcd::Get()->GetWnd() : nullptr;
    if (plt::WindowId tree = view ? view->GetTreeWnd() : 0)
      plt::Post(tree, CTreeClearPlaceholderMsg{node});
    return -1;
  };
  COstrelBase* fcd = GetObjectFcd();
  // Waits on the facade where there is one, so that work on the whole object is taken into account
  // and not just this list's.
  const int32_t wait = (fcd ? fcd : this)->SetThreadWait(node, 0);
  if (wait < 0 || (wait > 0 && (wait & CQVThread::ResultCanceled))) return removePlaceholder();
  if (IsMainRunning()) return -1;
  if (!AllowRetrieve()) return removePlaceholder();
  plt::Event go(true, false);
  SaveFilter();
  if ((flags & POPULATE_SHOW_REFRESHING) && node) node->SetActiveType(NODEACTIVETYPE::Refreshing);
  CQVThread* thread = nullptr;
  // The event is a local passed by address, so the thread must be waited for before this method
  // returns.
  int32_t rc = Retrieve(node, &go, &thread, RETRIEVE::Start | RETRIEVE::Rebind);
  go.Set();
  if (thread) {
    thread->MsgWaitForSingleObject();
    // What the retrieve itself came to, not only whether it started.
    if (rc == 0) rc = static_cast<int32_t>(thread->GetExitCode());
  }
  // A result of 1 counts as failed for the display, so the refreshing mark is cleared, yet the
  // method still returns 0. Negative and canceled results clear the mark too and are returned
  // unchanged.
  const bool failed = rc < 0 || rc == 1 || (rc > 0 && (rc & CQVThread::ResultCanceled));
  if ((flags & POPULATE_SHOW_REFRESHING) && failed && node) node->ClearActiveType();
  if (rc < 0 || (rc > 0 && (rc & CQVThread::ResultCanceled))) return rc;
  return 0;
}

// ---- the lists of a main list's virtual folders -------------------------------------------------------

void COstrelCmpSchObjLs::SetNewList(int side, COstrelCmpSchObjLs* ls) {
  std::lock_guard g(m_lockNew);
  m_pNew[side & 1] = ls;
}

// Clears the slot only if it still holds ls, so a list that goes away late cannot remove the one
// that has replaced it.
void COstrelCmpSchObjLs::ClearNewList(int side, const COstrelCmpSchObjLs* ls) {
  std::lock_guard g(m_lockNew);
  if (m_pNew[side & 1] == ls) m_pNew[side & 1] = nullptr;
}

COstrelCmpSchObjLs* COstrelCmpSchObjLs::GetNewList(int side) const {
  std::lock_guard g(m_lockNew);
  return m_pNew[side & 1];
}

// RESET_STOP is added whatever the caller passed, and RESET_WPARAM is never handed on. The lock is
// held throughout, so neither slot can change during the resets.
void COstrelCmpSchObjLs::ResetNewLists(uint32_t flags) {
  std::lock_guard g(m_lockNew);
  for (COstrelCmpSchObjLs* ls : m_pNew)
    if (ls) ls->ResetData((flags & ~RESET_WPARAM) | RESET_STOP);
}

// Runs the dependent lists one after the other, side 0 first, under the lock, so a slot cannot be
// cleared or replaced from another thread until both are done.
void COstrelCmpSchObjLs::RetrieveNewLists(bool reset) {
  std::lock_guard g(m_lockNew);
  for (COstrelCmpSchObjLs* ls : m_pNew) {
    NODE* node = ls ? ls->GetNode() : nullptr;
    if (!node) continue;
    if (reset) ls->ResetData(RESET_FREE | RESET_STOP);
    CQVThread* thread = nullptr;
    // Waited for here: its thread is a child of this list's, and its
    // results point into this list's rows.
    if (ls->Retrieve(node, nullptr, &thread, RETRIEVE::Start | RETRIEVE::KeepRetrieved) == 0 && thread)
      thread->MsgWaitForSingleObject();
  }
}

// Builds this list's results from those of source that exist on the given side only. For side 1,
// rows -1 and 7 are taken, while 3 and 7 (matched) and 3 and -1 (other side only) are skipped.
int32_t COstrelCmpSchObjLs::TallymatchNew(const COstrelCmpSchObjLs& source, int side) {
  side &= 1;
  // The filter in force when the comparing starts decides what shows.
  tagCmpRowFilterOption filter;
  SetRowFilterOption(filter);
  std::vector<uint64_t> shown;
  ClearStatus();
  PushStatus(BASE_STATUS::COMPARING);
  NotifyCompare(WM_COMPARE_BEGIN);
  bool stopped = false;
  const uint64_t count = source.GetItemCountBase();
  for (uint64_t id = 0; id < count; ++id) {
    if (IsCompareStopSignaled()) {
      stopped = true;
      break;
    }
    const tagCmpResult* r = source.GetCmpResult(id);
    if (!r || r->m_nRowID[side] < 0 || r->m_nRowID[side ^ 1] >= 0) continue;
    // The appended result gets an ID in this list's own numbering. The filter and the shown rows
    // must use it, not the ID in source.
    const uint64_t own = AppendResult(*r, false);
    if (IsPassRowFilter(own, filter)) shown.push_back(own);
    IncrementRowNewCount(side);
  }
  ShowResults(shown);
  for (uint64_t own : shown) UpdateSelectTextCount(own);
  PopStatus();
  // Pushed after COMPARING is popped, so that Canceled is what remains. Results appended before
  // the stop are kept and shown, but the list is not marked as compared.
  if (stopped) PushStatus(BASE_STATUS::Canceled);
  OnPostProcessRetrieve();
  SetCompared(!stopped);
  NotifyCompare(WM_COMPARE_END);
  return stopped ? CMP_STOPPED : 0;
}

// With STOP_SPARE_SCHEDULED a list whose main run is active is left alone. In every other case the
// call goes on to the overload without flags.
void COstrelCmpSchObjLs::StopThreads(uint32_t flags) {
  if ((flags & COstrelCmpObjAncFcd::STOP_SPARE_SCHEDULED) && IsMainRunning()) return;
  StopThreads();
}

// ---- the list facade ------------------------------------------------------------------------------------

const char* COstrelCmpSchObjLsFcd::GetSaveAsFileName(std::string& text, int side, const COstrelCmpBase* cmp) {
  text.clear();
  NODE* node = GetNode();
  COstrelFcd* fcd = GetFcd();
  CDOstrelCmpSchObjFcd* d = GetDoCmpSchObjFcd(side);
  if (!cmp || cmp->IsSetNA() || !node || !fcd || !fcd->GetDsPoolList(side) || !d) return nullptr;
  const NODE* root = node->GetParentCmpRoot();
  const char* sep = COstrelOption::SAVEAS_NAME_SEP;
  std::string name;
  node->GetDisplayName(name, 0);
  text = (root ? root->GetSideName(side) : std::string()) + sep + name;
  const std::string pattern = dostreldo::Trim(d->GetObjectName());
  if (!pattern.empty()) text += sep + pattern;
  GetSaveAsFileNameAppendCmpType(text, cmp);
  MakeSafeFileName(text);
  return text.c_str();
}
