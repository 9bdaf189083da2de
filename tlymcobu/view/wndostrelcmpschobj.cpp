/*
 * Carries the behaviour that comparison views of schema objects share: opening a script window
 * when a scripting engine has finished, adding selected rows to the object tree, and reordering a
 * tree folder after a sort. The base view takes ownership of the engine named in the end message
 * and passes it to a dialog, built by an installed maker or else by the built-in class. The list
 * view turns the selections of its two sides into row pairs, and on idle may start the retrieve of
 * the list its own one comes from. The metadata view sends the add command to the list that has
 * rows selected. The dialog maker is shared by all views and guarded by a mutex.
 */
#include "tlymcobu/view/wndostrelcmpschobj.h"
#include "tlymcobu/cmplist/schobjtree.h"

#include <wx/window.h>

#include <algorithm>
#include <list>
#include <mutex>
#include <utility>

#include "qvcom/report/qvmsg.h"
#include "qvcom/runtime/qvappsite.h"
#include "tlymcmp/engine/cmpnodemsg.h"
#include "tlymcmp/engine/ostrelcmpobjancfcd.h"
#include "tlymcmp/facade/ostrelcmprootfcd.h"
#include "tlymcmp/tree/ostrelcmptree.h"
#include "tlymcmpu/display/displayostrelcmpbase.h"
#include "tlymcmpu/grid/propertygridcmp.h"
#include "tlymcmpu/grid/propertygridcmpadvanced.h"
#include "tlymcmpu/view/wndostrelstatuscmp.h"
#include "tlymcob/compare/ostrelcmpschobjls.h"
#include "tlymcob/compare/ostrelcmpschobjmetadata.h"
#include "tlymcob/retrieve/ostrelscriptasxmldoc.h"
#include "tlymcobu/cmplist/listctrlostrelcmpschobj.h"
#include "tlymcom/options/inheritformat.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/dataobject/ostrelscriptas.h"
#include "tlymmn/scriptas/ostrelscriptasengine.h"
#include "tlymmn/tabs/dialogostrelscriptas.h"
#include "tlymmn/tree/treectrlostrel.h"
#include "tlymmn/workspace/node.h"
#include "tlymmn/workspace/workspaceui.h"

namespace {

// The program's script-as dialog over an engine of the application core.
class CScriptAsDialog : public IOstrelScriptAsDialog {
 public:
  // Takes the engine only when it is a COstrelScriptAsEngine. Any other engine stays with the
  // caller, the dialog pointer stays null and Create answers false.
  CScriptAsDialog(std::unique_ptr<COstrelScriptAs>& engine, const tagScriptAsDialogParam& param) {
    auto* core = dynamic_cast<COstrelScriptAsEngine*>(engine.get());
    if (!core) return;
    tagOpenDialogParam open;
    open.m_strTitle = param.m_strTitle;
    open.m_strText = param.m_strText2;
    open.m_nIconID = int(param.m_nIcon);
    open.m_nIconKind = int(param.m_nFlags);
    // The dialog's result pane owns the engine from here on.
    engine.release();
    m_pDlg = new CDialogOstrelScriptAs(core, open, param.m_nDlgFlags);
  }
  // A dialog never shown goes with its engine; a shown one lives as a popup.
  ~CScriptAsDialog() override {
    if (m_pDlg && !m_bShown) delete m_pDlg;
  }
  bool Create() override { return m_pDlg && m_pDlg->Create(); }
  // Must follow a Create that answered true, since only that proves the dialog pointer is set.
  void Show() override {
    m_pDlg->Show();
    m_bShown = true;
  }
  wxWindow* GetWindow() override { return m_pDlg; }

 private:
  CDialogOstrelScriptAs* m_pDlg = nullptr;
  bool m_bShown = false;
};

std::mutex g_lockMaker;
// A function-local static, so the maker is constructed on first use even if one is installed while
// other globals are still being initialised. Callers hold g_lockMaker for as long as they use the
// reference.
CWndOstrelCmpSchObjBase::ScriptAsDialogMaker& Maker() {
  static CWndOstrelCmpSchObjBase::ScriptAsDialogMaker maker;
  return maker;
}

using schobjui::App;
using schobjui::Tree;
using schobjui::TreeSelection;

// A result that failed, or that says it was stopped, canceled or declined.
bool IsFailedOrStopped(intptr_t result) {
  return result < 0 || (result & CWndOstrelCmpSchObjBase::RESULT_STOPPED);
}

}  // namespace

// ---- the schema-object view base ----------------------------------------------------------------

void CWndOstrelCmpSchObjBase::SetScriptAsDialogMaker(ScriptAsDialogMaker maker) {
  std::lock_guard g(g_lockMaker);
  Maker() = std::move(maker);
}

bool CWndOstrelCmpSchObjBase::HasScriptAsDialogMaker() {
  std::lock_guard g(g_lockMaker);
  return bool(Maker());
}

CWndOstrelCmpSchObjBase::CWndOstrelCmpSchObjBase(COstrelCmpDBObj* cmp, COstrelCmpObjAncFcd* top)
    : CWndOstrelCmpDBObj(cmp, top), m_pCmpDBObj(cmp) {}

// Without a top facade the answer is no. OnScriptAsXMLThreadEnd turns a yes into
// SCRIPTAS_ALLOW_UPDATE for the dialog.
bool CWndOstrelCmpSchObjBase::GetEffectivePropertyAllowUpdate(int side) const {
  COstrelCmpObjAncFcd* top = GetTop();
  return top && top->GetEffectivePropertyScriptAllowUpdate(side);
}

intptr_t CWndOstrelCmpSchObjBase::OnMessage(const plt::Message& msg) {
  if (msg.message == cmpnotify::kScriptAsXMLEnd) {
    // The engine in the notice is this view's from now on, whatever follows.
    const auto* end = plt::ArgsOf<CScriptAsXMLEndMsg>(msg);
    std::unique_ptr<COstrelScriptAs> engine(end ? end->scriptAs : nullptr);
    // A message without its argument structure still ends the busy state: wParam then serves as
    // the result, and the null engine keeps a dialog from opening.
    return OnScriptAsXMLThreadEnd(end ? intptr_t(end->result) : intptr_t(msg.wParam), std::move(engine));
  }
  return CWndOstrelCmpDBObj::OnMessage(msg);
}

intptr_t CWndOstrelCmpSchObjBase::OnScriptAsXMLThreadEnd(intptr_t result, std::unique_ptr<COstrelScriptAs> engine) {
  // The base's part of the notice: the busy state ends.
  plt::Message ended;
  // The base gets a fresh message with only the id set, not the original one, whose arguments
  // point to the engine already owned here.
  ended.message = cmpnotify::kScriptAsXMLEnd;
  CWndOstrelCmpDBObj::OnMessage(ended);
  // Cleared before the tests below, so a failed or stopped script does not leave the previous
  // window recorded as the latest. An early return also deletes the engine, which this method
  // owns.
  m_pLastScriptAs = nullptr;
  if (!engine || IsFailedOrStopped(result)) return 0;
  const auto* doc = dynamic_cast<const IOstrelScriptAsXMLDoc*>(engine.get());
  // An engine that is no XML document counts as side 0; the mask keeps the index at 0 or 1.
  const int side = doc ? (doc->GetScriptSide() & 1) : 0;
  tagTitleInfo title;
  GetTitleInfo(unsigned(side), title);
  tagScriptAsDialogParam param;
  title.GetDisplayString(param.m_strText2);
  auto* schObj = dynamic_cast<COstrelCmpSchObjBase*>(m_pCmpDBObj);
  if (const char* name = schObj ? schObj->GetScriptAsXMLItemName(side) : nullptr) param.m_strTitle = name;
  param.m_nDlgFlags = GetEffectivePropertyAllowUpdate(side) ? SCRIPTAS_ALLOW_UPDATE : 0;
  m_pLastScriptAs = OpenScriptAsDialog(engine, param);
  return 0;
}

// The engine comes by reference so that the maker or the built-in dialog can take it, or leave it
// when it cannot use it. The answer is the window shown, or null when none could be opened.
wxWindow* CWndOstrelCmpSchObjBase::OpenScriptAsDialog(std::unique_ptr<COstrelScriptAs>& engine,
                                                      const tagScriptAsDialogParam& param) {
  m_lastScriptAs = param;
  ScriptAsDialogMaker maker;
  {
    // The maker is copied under the lock and called outside it. The mutex is not recursive, so a
    // maker that called SetScriptAsDialogMaker or HasScriptAsDialogMaker under the lock would
    // block itself.
    std::lock_guard g(g_lockMaker);
    maker = Maker();
  }
  std::unique_ptr<IOstrelScriptAsDialog> dialog =
      maker ? maker(engine, param) : std::make_unique<CScriptAsDialog>(engine, param);
  if (!dialog || !dialog->Create()) {
    // Whatever the dialog took goes with it; what it did not take goes here.
    dialog.reset();
    engine.reset();
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "The script window could not be opened.", "Script As", 0,
                                 "OnScriptAsXMLThreadEnd");
    CQVMsg::Get().ProcessLastMessage("OnScriptAsXMLThreadEnd", this);
    return nullptr;
  }
  // Fetched now because the wrapper object is destroyed when this method returns, while the window
  // lives on.
  wxWindow* wnd = dialog->GetWindow();
  if (COstrelCmpRootFcd* root = dynamic_cast<COstrelCmpRootFcd*>(m_pCmpDBObj ? m_pCmpDBObj->GetFcd() : nullptr))
    root->AddPopup(wnd);
  // For the built-in dialog this also marks it as shown; without that mark the wrapper's
  // destructor would delete the window on return.
  dialog->Show();
  // The window owns itself (and the engine) from here on, as a popup of the facade.
  return wnd;
}

// ---- the object-list view -----------------------------------------------------------------------

CWndOstrelCmpSchObjLs::CWndOstrelCmpSchObjLs(COstrelCmpSchObjLs* cmp, COstrelCmpObjAncFcd* top)
    : CWndOstrelCmpSchObjBase(cmp, top), m_pCmpLs(cmp) {}

// Pairs the selected rows of both sides, with -1 for a side that has none. Rows {3, 5} against
// nothing give (3, -1) and (5, -1). Equal counts pair by position, so {3, 5} against {7, 9} give
// (3, 7) and (5, 9).
void CWndOstrelCmpSchObjLs::MakeRowPairs(const std::vector<int32_t>& rows0, const std::vector<int32_t>& rows1,
                                         RowPairs& pairs) {
  pairs.clear();
  if (rows0.empty() && rows1.empty()) return;
  if (rows1.empty()) {
    for (int32_t r : rows0) pairs.emplace_back(r, -1);
  } else if (rows0.empty()) {
    for (int32_t r : rows1) pairs.emplace_back(-1, r);
  } else if (rows0.size() == rows1.size()) {
    for (size_t i = 0; i < rows0.size(); ++i) pairs.emplace_back(rows0[i], rows1[i]);
  } else {
    // Unequal counts give no pairing by position, so each row meets each row of the other side:
    // {3, 5} against {7, 8, 9} make six pairs, from (3, 7) to (5, 9).
    for (int32_t a : rows0)
      for (int32_t b : rows1) pairs.emplace_back(a, b);
  }
}

// The pairs are emptied first, so a missing or unconnected facade gives 0 and an empty result, not
// the caller's old pairs. A side without a list counts as having no selection.
size_t CWndOstrelCmpSchObjLs::GetSelectedRowPairs(RowPairs& pairs) const {
  pairs.clear();
  COstrelFcd* fcd = m_pCmpLs ? m_pCmpLs->GetFcd() : nullptr;
  if (!fcd || !fcd->IsConnected()) return 0;
  std::vector<int32_t> rows[2];
  for (int s : {0, 1})
    if (CListCtrlOstrelCmpSchObjLs* list = GetListCtrl(s)) list->GetSelectedItems(rows[s]);
  MakeRowPairs(rows[0], rows[1], pairs);
  return pairs.size();
}

// Only the list of side 0 is asked; a selection on side 1 has no say here.
bool CWndOstrelCmpSchObjLs::OnUpdateAddToTree() const {
  CListCtrlOstrelCmpSchObjLs* list = GetListCtrl(0);
  return list && list->IsAddHereApplicable();
}

size_t CWndOstrelCmpSchObjLs::OnAddToTree() {
  NODE* parent = TreeSelection();
  COstrelAppFcd* app = App();
  IOstrelTreeObjectSink* tree = schobjui::ObjectSink();
  if (!parent || !tree || !OnUpdateAddToTree() || !m_pCmpLs) return 0;
  RowPairs items;
  if (!GetSelectedRowPairs(items)) return 0;
  std::vector<std::pair<int64_t, int64_t>> rows;
  // AddToTree works on row ids, not on positions in the list, so the pairs are translated before
  // the loop.
  m_pCmpLs->GetRowIDsFromItems(rows, items);
  CQVAppSite::SetBusy(true, 1);
  void* parentItem = parent->GetHandleItem();
  NodeList added;
  for (const auto& [row0, row1] : rows) {
    const int64_t pair[2] = {row0, row1};
    // A pair the list cannot add is skipped; the others still go in.
    if (NODE* node = m_pCmpLs->AddToTree(*tree, parentItem, nullptr, pair, false, nullptr)) added.push_back(node);
  }
  // The new nodes are handed over in one call after the loop, and not at all when every pair was
  // skipped.
  if (!added.empty())
    app->OnAddNode(parent, added);
  return added.size();
}

// The command counts as handled even when nothing could be added, so the base does not see it then
// either.
bool CWndOstrelCmpSchObjLs::OnCmd(int id) {
  if (id == ID_ADD_TO_TREE) {
    OnAddToTree();
    return true;
  }
  return CWndOstrelCmpSchObjBase::OnCmd(id);
}

bool CWndOstrelCmpSchObjLs::OnUpdateCmd(int id) const {
  if (id == ID_ADD_TO_TREE) return OnUpdateAddToTree();
  return CWndOstrelCmpSchObjBase::OnUpdateCmd(id);
}

void CWndOstrelCmpSchObjLs::OnPreRetrieve(NODE* node, bool silent) {
  // A pattern still being typed in the grid counts for this retrieve.
  if (CWndOstrelPropertyGridCmpMain* grid = GetGridCmpMain()) grid->AcceptText();
  CWndOstrelCmpSchObjBase::OnPreRetrieve(node, silent);
}

void CWndOstrelCmpSchObjLs::OnPostRetrieve(NODE* node) {
  CWndOstrelCmpSchObjBase::OnPostRetrieve(node);
  COstrelAppFcd* app = App();
  if (IOstrelTabs* tabs = app ? app->GetTabs() : nullptr) tabs->RefreshNodeLabel(GetNode());
}

void CWndOstrelCmpSchObjLs::OnMainCompareEnded(uintptr_t wParam, intptr_t lParam) {
  CWndOstrelCmpSchObjBase::OnMainCompareEnded(wParam, lParam);
  if (CDisplayOstrelCmpBase* d = GetDisplay()) d->OnColVisibleChanged();
}

// Passes no flags, so a sort reported this way may also reorder the tree.
void CWndOstrelCmpSchObjLs::OnRowSortEnded(intptr_t result) { OnRowSortEnded(result, 0); }

void CWndOstrelCmpSchObjLs::OnRowSortEnded(intptr_t result, uint32_t flags) {
  CWndOstrelCmpSchObjBase::OnRowSortEnded(result);
  // Emptied before any test and filled only once SortFolder has succeeded, so a non-empty order is
  // one the application accepted.
  m_vLastOrder.clear();
  // Either of the two lowest flag bits keeps the tree as it is: 0x1, 0x2 and 0x3 stop here, while
  // 0x4 goes on.
  if (IsFailedOrStopped(result) || (flags & 0x3) || !m_pCmpLs) return;
  CQVAppSite::SetBusy(true, 1);
  std::vector<NODE*> nodes;
  // Fewer than two nodes leave nothing to reorder.
  if (m_pCmpLs->GetSortedBaseNodes(nodes) < 0 || nodes.size() < 2) return;
  NODE* folder = m_pCmpLs->GetNode();
  std::vector<NODE*> order;
  if (CTreeCtrlOstrel* tree = Tree()) tree->GetVirtualNewFolderNodes(folder, order);
  // The folder's virtual new nodes stay ahead of the sorted ones: with V in the folder and A, B
  // sorted, the order becomes V, A, B.
  order.insert(order.end(), nodes.begin(), nodes.end());
  COstrelAppFcd* app = App();
  if (!app || !folder) return;
  if (app->SortFolder(folder, order) >= 0) m_vLastOrder = order;
}

CWndOstrelPropertyGrid* CWndOstrelCmpSchObjLs::CreateAdvancedGrid(CWndOstrelProperty* page) {
  auto* pane = dynamic_cast<CWndOstrelPropertyPane*>(page);
  if (!pane) return nullptr;
  COstrelCmpObjAncFcd* top = GetTop();
  return new CWndOstrelPropertyGridCmpAdvanced2(pane, this,
                                                dynamic_cast<COstrelCmpTree*>(top ? top->GetCmpTree() : nullptr));
}

void CWndOstrelCmpSchObjLs::OnIdleUpdateCmdUI() {
  COstrelCmpSchObjLs* ls = m_pCmpLs;
  // Set only for a virtual new list that has a source; in any other case this stays null and the
  // base does the idle work.
  COstrelCmpSchObjLs* main = ls && ls->IsVirtualNew() ? ls->GetCmpLsSource() : nullptr;
  NODE* node = GetNode();
  NODE* parent = node ? node->GetParentNode() : nullptr;
  // A side has a result set to read: described already, or stored for the
  // list's node (a main list is described only as it is first read).
  const auto hasResultSet = [main](int s) { return main->HasResultset(s) || main->GetResultSet(s); };
  if (IsRetrieveOnDemand() && IsCreated() && IsShownOnScreen() && main && parent && !main->IsSetActive() &&
      !main->IsRetrieved() && (hasResultSet(0) || hasResultSet(1)) && !main->IsMainRunning()) {
    // Returns whether or not the retrieve could start, so the base's idle work waits for a later
    // pass; only a started retrieve is counted.
    if (main->Retrieve(parent, 1) >= 0) ++m_nMainRetrieves;
    return;
  }
  CWndOstrelCmpSchObjBase::OnIdleUpdateCmdUI();
}

// ---- the metadata view -------------------------------------------------------------------------

CWndOstrelCmpSchObjMetaData::CWndOstrelCmpSchObjMetaData(COstrelCmpSchObjMetaData* cmp, COstrelCmpObjAncFcd* top)
    : CWndOstrelCmpSchObjBase(cmp, top), m_pCmpMD(cmp) {}

// A facade over many objects does not retrieve on demand, and neither does a view without a
// facade.
bool CWndOstrelCmpSchObjMetaData::IsRetrieveOnDemand() const {
  IOstrelCmpSchObjFcd* fcd = m_pCmpMD ? m_pCmpMD->GetCmpSchObjFcdI() : nullptr;
  return fcd && !fcd->IsMany();
}

void CWndOstrelCmpSchObjMetaData::OnMainCompareEnded(uintptr_t wParam, intptr_t lParam) {
  CWndOstrelCmpSchObjBase::OnMainCompareEnded(wParam, lParam);
  if (CDisplayOstrelCmpBase* d = GetDisplay()) d->OnColVisibleChanged();
}

// Side 0 wins when both lists have selected rows; -1 means that neither has.
int CWndOstrelCmpSchObjMetaData::GetAddToTreeSide() const {
  for (int s : {0, 1})
    if (CListCtrlOstrelCmpDyn* list = GetList(s); list && list->HasRowSelection()) return s;
  return -1;
}

void CWndOstrelCmpSchObjMetaData::OnAddToTree() {
  const int side = GetAddToTreeSide();
  if (side < 0) {
    // With no row selected the command goes to the tab page's own handler, the counterpart of the
    // AllowAddToTree test in OnUpdateAddToTree.
    CWndOstrelTabpg::OnAddToTree();
    return;
  }
  // The pane takes the command as if its own menu had sent it.
  wxCommandEvent cmd(wxEVT_MENU, ID_ADD_TO_TREE);
  CListCtrlOstrelCmpDyn* list = GetList(side);
  cmd.SetEventObject(list);
  // ProcessEvent runs the handlers before it returns, so an event on the stack is enough.
  list->GetEventHandler()->ProcessEvent(cmd);
}

bool CWndOstrelCmpSchObjMetaData::OnUpdateAddToTree() const {
  const int side = GetAddToTreeSide();
  if (side >= 0) {
    wxUpdateUIEvent ui(ID_ADD_TO_TREE);
    CListCtrlOstrelCmpDyn* list = GetList(side);
    ui.SetEventObject(list);
    // The list's answer counts only if a handler took the event and really set the enabled state.
    // Otherwise, as with no selection, the node selected in the tree decides.
    if (list->GetEventHandler()->ProcessEvent(ui) && ui.GetSetEnabled()) return ui.GetEnabled();
  }
  return AllowAddToTree(TreeSelection());
}

bool CWndOstrelCmpSchObjMetaData::OnCmd(int id) {
  if (id == ID_ADD_TO_TREE) {
    OnAddToTree();
    return true;
  }
  return CWndOstrelCmpSchObjBase::OnCmd(id);
}

// Mirrors OnCmd: a command handled there needs its state answered here, or the base decides
// whether it is enabled.
bool CWndOstrelCmpSchObjMetaData::OnUpdateCmd(int id) const {
  if (id == ID_ADD_TO_TREE) return OnUpdateAddToTree();
  return CWndOstrelCmpSchObjBase::OnUpdateCmd(id);
}
