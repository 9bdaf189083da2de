// The workspace of database comparisons as the application facade restores,
// opens and closes it, and the comparison roots it opens and closes.
#include <algorithm>

#include "platform/profile.h"
#include "qvcom/base/qvdatetime.h"
#include "qvcom/base/qvformat.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/report/qvmsgtype.h"
#include "qvcom/runtime/qvbusy.h"
#include "qvcom/runtime/qvthread.h"
#include "tlymcom/app/ostrelapphost.h"
#include "tlymcom/datasource/ostreldslist.h"
#include "tlymcom/datasource/ostreldssetup.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymcom/options/ostreloption.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/workspace/node.h"
#include "tlymmn/workspace/ostrelfcd.h"

namespace {

// Loads the stored workspace into the tree, reopens its comparison roots and closes them again,
// and connects the repository that this depends on. RestoreWorkSpace leads to LoadWorkSpace, which
// adds a root node per stored entry, and then to OpenWorkSpace, which starts the roots marked for
// reopening. A root counts as open or on its way as soon as it has a facade, which
// StartOpenCmpRoot gives it and CloseCmpRoot takes away. m_nWorkSpace names the loaded workspace,
// with -1 for none, and has to be set before changes are written back to m_pWorkSpaceList.
std::string RootLink(const NODE* node) {
  std::string link;
  node->GetNameAsLink(link, nullptr);
  return link;
}
}  // namespace

// A value of 0 or more in m_nCommandLineRun settles the answer, 0 for no and the rest for yes. A
// negative one leaves it to the application host, and without a host the answer is no.
bool COstrelAppFcd::IsCommandLineRun() const {
  if (m_nCommandLineRun >= 0) return m_nCommandLineRun != 0;
  IOstrelAppHost* app = IOstrelAppHost::Get();
  return app && app->IsCommandLineRun();
}

// On a first start the profile has no current workspace and GetInt gives -1, so a default one is
// added and its number stored; later starts find that number. A command line run goes on to its
// commands instead of reopening roots, whatever the load returned.
int32_t COstrelAppFcd::RestoreWorkSpace(bool open) {
  if (!m_pWorkSpaceList) return -1;
  int32_t current = plt::AppProfile().GetInt(RS_WORKSPACE, RE_CURRENT, -1);
  if (current < 0) {
    current = m_pWorkSpaceList->Add(DEFAULT_WORKSPACE_NAME);
    if (current < 0) {
      CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to create default workspace", "Add Worksapce", 0,
                                   "RestoreWorkSpace");
      CQVMsg::Get().ProcessLastMessage("RestoreWorkSpace", nullptr);
      return -1;
    }
    plt::AppProfile().WriteInt(RS_WORKSPACE, RE_CURRENT, current);
  }
  int32_t rc = LoadWorkSpace(static_cast<uint32_t>(current));
  if (IsCommandLineRun()) {
    if (m_fnBatchRun) m_fnBatchRun();
    else if (IOstrelAppHost* app = IOstrelAppHost::Get()) app->NextRunCommand();
  } else if (rc == 0 && open) {
    rc = OpenWorkSpace();
  }
  CQVMsg::Get().ProcessLastMessage("RestoreWorkSpace", nullptr);
  return CQVThread::IsStopOrFail(rc) ? -1 : 0;
}

int32_t COstrelAppFcd::LoadWorkSpace(uint32_t ws) {
  std::string name;
  std::vector<tagWorkSpaceEntry> entries;
  if (m_pWorkSpaceList) m_pWorkSpaceList->GetInfo(ws, name, entries);
  NODE node(NODETYPE::WORKSPACE);
  node.SetNodeName(name);
  // The workspace node has to be in the tree before the comparisons are added. If it fails,
  // m_nWorkSpace keeps its value.
  if (!m_pTree || !m_pTree->AddWorkSpace(node)) {
    CQVMsg::Get().ProcessLastMessage("LoadWorkSpace", nullptr);
    return -1;
  }
  // Entry numbers need not follow the list's order once entries were deleted.
  for (size_t i = 0; i < entries.size(); ++i)
    AddComparisonNode(entries[i], entries[i].m_nEntry >= 0 ? entries[i].m_nEntry : static_cast<int32_t>(i));
  m_pTree->Repaint();
  m_nWorkSpace = ws;
  CQVMsg::Get().ProcessLastMessage("LoadWorkSpace", nullptr);
  return 0;
}

// Starts each root marked for reopening and returns 0 even if some of them could not be started.
int32_t COstrelAppFcd::OpenWorkSpace() {
  if (m_nWorkSpace == static_cast<uint32_t>(-1)) return -1;
  std::vector<NODE*> roots;
  GetCmpRoots(roots);
  int opened = 0;
  for (NODE* root : roots)
    if (root->IsReopen() && OpenCmpRoot(root, 0) == 0) ++opened;
  // Read after the loop, because OpenCmpRoot moves the selection to the root it opens.
  NODE* selected = m_pTree ? m_pTree->GetSelected() : nullptr;
  if (opened && selected) {
    m_pTree->SetRedraw(false);
    if (COstrelFcd* fcd = selected->GetFcd())
      if (NODE* root = fcd->GetCmpRoot()) m_pTree->EnsureVisible(root);
    // The root is scrolled into view first and the selected node last, so the selected node has
    // the final say.
    m_pTree->EnsureVisible(selected);
    m_pTree->SetRedraw(true);
  }
  CQVMsg::Get().ProcessLastMessage("OpenWorkSpace", nullptr);
  return 0;
}

// The open state of the roots is saved before the first one closes. The closes then run with flags
// 0, so they neither ask about tabs nor save that state a second time, and their results are not
// looked at.
int32_t COstrelAppFcd::CloseWorkSpace() {
  CQVBusy busy;
  std::vector<NODE*> roots;
  GetCmpRoots(roots);
  for (NODE* root : roots)
    if (COstrelFcd* fcd = root->GetFcd())
      if (!root->IsCommandLineRun()) fcd->SaveOpenState();
  for (NODE* root : roots) {
    busy.Check();
    CloseCmpRoot(root, 0);
  }
  DeleteAllTabs();
  return 0;
}

void COstrelAppFcd::DeleteAllTabs() {
  if (m_pTabs) m_pTabs->DeleteAllItems();
}

namespace {
// The side names of a root from the data-source setup; a side whose entry is
// unknown keeps its name.
void ReadSideNames(NODE& root) {
  for (int side = 0; side < 2; ++side) {
    tagDataSourceEntry ds;
    int32_t id = root.GetDsEntry(side);
    if (id >= 0 && COstrelDsSetup::Get().GetEntry(static_cast<uint32_t>(id), ds) == 0)
      root.SetSideName(side, ds.m_strName);
  }
}
}  // namespace

// Without a main view there is nobody to object; otherwise only a CloseQuery result of 0 allows
// the change.
bool COstrelAppFcd::AllowRepositoryChange() {
  CWOstrel* view = GetWnd();
  return !view || view->CloseQuery() == 0;
}

// Each root node keeps its own copy of the side names, so a change in the data-source setup shows
// only after they are read again here.
void COstrelAppFcd::RefreshCmpRootNames() {
  std::vector<NODE*> roots;
  GetCmpRoots(roots);
  for (NODE* root : roots) ReadSideNames(*root);
  if (m_pTree) m_pTree->Repaint();
}

void COstrelAppFcd::OnDsEntryNameChanged(int32_t) {
  RefreshCmpRootNames();
  if (!m_pTree) return;
  NODE* ws = m_pTree->GetWorkSpace();
  // A new name can change a root's place, so a workspace that is kept sorted is sorted again;
  // otherwise a repaint is enough.
  if (ws && m_pWorkSpaceList && m_nWorkSpace != static_cast<uint32_t>(-1) && m_pWorkSpaceList->GetKeepSorted(m_nWorkSpace))
    m_pTree->SortItem(ws);
  else
    m_pTree->Repaint();
}

NODE* COstrelAppFcd::AddComparisonNode(const tagWorkSpaceEntry& entry, int32_t index) {
  if (!m_pTree) return nullptr;
  NODE node(NODETYPE::COMPARISON_ROOT);
  node.SetWorkSpaceEntry(index);
  node.SetLastOpenResult(entry.m_nLastOpenResult);
  // A root is reopened only if it was open and was closed normally. An entry with m_bOpen true and
  // m_bNormalClose false comes back as a closed root.
  bool reopen = entry.m_bOpen && entry.m_bNormalClose;
  node.SetReopen(reopen);
  for (int side = 0; side < 2; ++side) node.SetDsEntry(side, entry.m_nDsEntry[side]);
  ReadSideNames(node);
  NODE* added = m_pTree->AddComparison(node);
  // The set takes the node the tree returned, not the local one, which ends with this method.
  if (added && reopen) m_setReopen.insert(added);
  return added;
}

// A result of 0 means that the opening was started, not that the root is connected. The lists may
// both be null, as OpenCmpRoot passes them.
int32_t COstrelAppFcd::StartOpenCmpRoot(NODE* root, COstrelDsList* const lists[2]) {
  COstrelFcd* fcd = m_fnFcdFactory ? m_fnFcdFactory() : nullptr;
  if (!fcd) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR,
                                 QVFormatMessage("Failed to open DBMS comparison %1!s!", {RootLink(root)}), nullptr,
                                 0, "OpenCmpRoot");
    return -1;
  }
  // The root gets its facade before the opening starts, so a further OpenCmpRoot for it finds the
  // facade and does not start a second one.
  root->AcquireFcd(fcd);
  fcd->SetRoot(root);
  fcd->OpenCmpRoot(lists);
  return 0;
}

// Returns 0 when the opening was started, 1 when one is still running, 2 when the root already has
// a facade and is past opening, -1 without a repository connection or when the start failed, and
// -2 for a node that is no comparison root.
int32_t COstrelAppFcd::OpenCmpRoot(NODE* node, uint32_t) {
  if (!node || !node->IsCmpRoot()) return -2;
  if (!COstrelComFcd::Get()->IsConnectedToRepository()) return -1;
  // A root that has a facade is open or on its way: never a second one.
  if (node->GetFcd()) {
    if (m_pTree) m_pTree->SelectNode(node);
    return node->IsCmpRootOpening() ? 1 : 2;
  }
  // Nor while the opening of a facade closed before it ended still runs:
  // the two would connect and claim the root's data sources at once.
  bool closedOpening = false;
  {
    std::lock_guard g(m_lockFcd);
    for (const auto& [fcd, uses] : m_mapFcd)
      if (fcd->GetCmpRoot() == node && fcd->IsOpening()) closedOpening = true;
  }
  if (closedOpening) {
    if (m_pTree) m_pTree->SelectNode(node);
    return 1;
  }
  // The stored entry is marked as not open before the attempt. If the program ends during it, the
  // next load finds m_bOpen false and does not try this root again. A command line run leaves the
  // stored state alone.
  if (!IsCommandLineRun()) UpdateCmpRootOpenState(node, false);
  CQVMsg::Get().LogStatus(QVFormatMessage("Opening DBMS comparison %1!s!", {RootLink(node)}).c_str());
  m_setReopen.erase(node);
  node->SetReopen(false);
  COstrelDsList* const none[2] = {nullptr, nullptr};
  if (StartOpenCmpRoot(node, none) < 0) return -1;
  if (m_pTree) {
    m_pTree->SelectNode(node);
    m_pTree->RefreshItem(node);
  }
  return 0;
}

// Returns 0 when closed, 1 when there is nothing to close or a close is already under way,
// RC_CANCEL when a tab refused, and -1 without a repository. Tabs closed before a refusal stay
// closed.
int32_t COstrelAppFcd::CloseCmpRoot(NODE* node, uint32_t flags) {
  COstrelFcd* fcd = node ? node->GetFcd() : nullptr;
  if (!fcd || fcd->IsClosing()) return 1;
  if ((flags & CLOSE_ASK_TABS) && m_pTabs) {
    // The tabs are listed afresh after each close, since closing one moves
    // the indexes of the others; the current tab comes first.
    std::vector<int32_t> tabs;
    m_pTabs->GetFcdTabs(fcd, tabs);
    // The count taken at the start bounds the rounds: with 3 tabs there are at most 3, even if a
    // closed tab were still listed.
    for (size_t asked = tabs.size(); asked > 0 && !tabs.empty(); --asked) {
      m_pTabs->SelectTab(tabs.front());
      if (!m_pTabs->CloseTab(tabs.front())) return RC_CANCEL;
      m_pTabs->GetFcdTabs(fcd, tabs);
    }
  }
  fcd->ClosePopups();
  // The repository is acquired before the facade is marked as closing, so a failure here leaves a
  // root that can be closed later.
  COstrelDsRepository* tr = COstrelComFcd::Get()->AcquireRepository(1);
  if (!tr) return -1;
  // From here on a nested call for the same root returns 1 at the top.
  fcd->SetClosing(true);
  // A root closed while it opens stops opening: its thread would otherwise
  // go on connecting for a root nobody shows, and past the exit.
  if (fcd->IsOpening()) fcd->StopOpen();
  node->SetActiveType(NODEACTIVETYPE::Closing);
  CQVMsg::Get().LogStatus(QVFormatMessage("Closing DBMS comparison %1!s!", {RootLink(node)}).c_str());
  // Saved while the tabs still exist; further down the tab control lets go of them.
  if (flags & CLOSE_SAVE_TABS) fcd->SaveOpenState();
  bool commandLine = IsCommandLineRun();
  if (!commandLine && m_pTree) m_pTree->SaveCmpRootState(tr, node);
  // The pointer is loaded once, so the test and the call use the same scheduler.
  if (IOstrelScheduler* scheduler = m_pScheduler.load()) scheduler->OnCloseCmpRoot(node);
  if (m_pTabs) m_pTabs->OnCloseCmpRoot(node);
  if (m_pTree) {
    m_pTree->PrepareForCmpRootClose(node, fcd);
    m_pTree->CloseCmpRoot(node);
  }
  // The facade goes last, after the scheduler, the tabs and the tree have been told, since the
  // tree still gets it as an argument.
  node->ReleaseFcd();
  node->ClearActiveType();
  COstrelComFcd::Get()->ReleaseRepository(tr, 1);
  if (!commandLine && m_pWorkSpaceList && m_nWorkSpace != static_cast<uint32_t>(-1) &&
      node->GetWorkSpaceEntry() >= 0) {
    // The normal close recorded here is half of what AddComparisonNode needs to reopen the root.
    // CLOSE_NOT_OPEN takes away the other half, the open mark.
    m_pWorkSpaceList->UpdateNormalClose(m_nWorkSpace, node->GetWorkSpaceEntry(), true);
    m_pWorkSpaceList->UpdateLastNormalClose(m_nWorkSpace, node->GetWorkSpaceEntry());
    if (flags & CLOSE_NOT_OPEN) m_pWorkSpaceList->UpdateOpen(m_nWorkSpace, node->GetWorkSpaceEntry(), false);
  }
  return 0;
}

// Returns 1 only if the list took the change. A root without a stored entry, or no loaded
// workspace, gives 0.
int32_t COstrelAppFcd::UpdateCmpRootOpenState(NODE* node, bool open) {
  if (m_nWorkSpace == static_cast<uint32_t>(-1) || !node || node->GetWorkSpaceEntry() == -1 || !node->IsCmpRoot() ||
      !m_pWorkSpaceList)
    return 0;
  return m_pWorkSpaceList->UpdateOpen(m_nWorkSpace, node->GetWorkSpaceEntry(), open) ? 1 : 0;
}

NODE* COstrelAppFcd::AddCmpRootEntry(const int32_t dsEntry[2]) {
  if (!m_pWorkSpaceList || !m_pTree || m_nWorkSpace == static_cast<uint32_t>(-1)) return nullptr;
  tagWorkSpaceEntry entry;
  entry.m_bOpen = true;
  entry.m_nLastOpenResult = 0;
  entry.m_bNormalClose = true;
  entry.m_bExpand = true;
  entry.m_nDsEntry[0] = dsEntry[0];
  entry.m_nDsEntry[1] = dsEntry[1];
  // The entry is stored first, because the node needs the index that the list gives it.
  int32_t index = m_pWorkSpaceList->AddEntry(m_nWorkSpace, entry);
  if (index < 0) return nullptr;
  NODE* root = AddComparisonNode(entry, index);
  if (!root) return nullptr;
  // The root opens right away; it is not one to reopen.
  m_setReopen.erase(root);
  root->SetReopen(false);
  if (m_pWorkSpaceList->GetKeepSorted(m_nWorkSpace)) {
    if (NODE* ws = m_pTree->GetWorkSpace()) m_pTree->SortItem(ws);
    m_pTree->EnsureVisible(root);
  }
  return root;
}

// Returns a root only if its opening was started here. Null stands for a canceled dialog, for a
// failure and for a comparison that is already there, which is selected in the tree instead.
NODE* COstrelAppFcd::AddDBMSComparison() {
  if (!m_pAddCmpRootDlg) return nullptr;
  int32_t ids[2] = {-1, -1};
  COstrelDsList* lists[2] = {nullptr, nullptr};
  if (!m_pAddCmpRootDlg->DoModal(ids, lists)) {
    m_pAddCmpRootDlg->ReleaseLists(lists);
    return nullptr;
  }
  bool handed = false;
  // The lists belong to the dialog until handed is set, so each return before that gives them
  // back.
  CQVScopeGuard release([&] {
    if (!handed) m_pAddCmpRootDlg->ReleaseLists(lists);
  });
  bool swapped = false;
  NODE* root = GetCmpRoot({ids[0], ids[1]}, &swapped);
  bool open = root && root->GetFcd();
  NODE* equivalent = open ? nullptr : ExistsOpenCmpRoot(root ? root->GetFcd() : nullptr, lists);
  if (!open && !equivalent) {
    // Only the same order is reused; a swapped pair gets a root of its own.
    if (!root || swapped) root = AddCmpRootEntry(ids);
    if (!root) {
      CQVMsg::Get().ProcessLastMessage("AddDBMSComparison", nullptr);
      return nullptr;
    }
    handed = true;
    if (StartOpenCmpRoot(root, lists) < 0) root = nullptr;
    CQVMsg::Get().ProcessLastMessage("AddDBMSComparison", nullptr);
    return root;
  }
  NODE* match = open ? root : equivalent;
  // A root of the same order that is already open gets no message and is only selected.
  if (open && swapped) {
    CQVMsg::Get().DisplayMessage(
        MSGTYPE::INFORMATION,
        QVFormatMessage("DBMS comparison with swapped sides is already open for %1!s!.", {RootLink(match)}).c_str(),
        "Add New DBMS Comparison", 0, "AddDBMSComparison", nullptr);
  } else if (!open) {
    CQVMsg::Get().DisplayMessage(
        MSGTYPE::INFORMATION,
        QVFormatMessage("DBMS comparison %1!s! is already open with equivalent data sources.", {RootLink(match)})
            .c_str(),
        "Add New DBMS Comparison", 0, "AddDBMSComparison", nullptr);
  }
  if (m_pTree) {
    m_pTree->SetRedraw(false);
    m_pTree->SelectNode(match);
    m_pTree->EnsureVisible(match);
    m_pTree->SetRedraw(true);
  }
  return nullptr;
}

// Compares data source ids instead of workspace entries, so two entries that lead to the same data
// source count as equal. The order of the sides does not matter: 7 and 9 match 9 and 7. Roots that
// are still opening are passed over.
NODE* COstrelAppFcd::ExistsOpenCmpRoot(COstrelFcd* fcd, COstrelDsList* const lists[2]) {
  if (!lists || !lists[0] || !lists[1]) return nullptr;
  int32_t a = lists[0]->GetDsOid(), b = lists[1]->GetDsOid();
  std::vector<NODE*> roots;
  GetCmpRoots(roots);
  for (NODE* root : roots) {
    COstrelFcd* other = root->GetFcd();
    if (!other || other == fcd || !root->IsCmpRootOpen()) continue;
    int32_t x = other->GetDsID(0), y = other->GetDsID(1);
    if ((x == a && y == b) || (x == b && y == a)) return root;
  }
  return nullptr;
}

NODE* COstrelAppFcd::GetCmpRoot(const DsEntryPair& pair, bool* swapped) {
  // A root of the same order wins over one of the swapped order, so that a
  // pair whose both orders are in the workspace finds its own.
  NODE* reversed = nullptr;
  std::vector<NODE*> roots;
  GetCmpRoots(roots);
  for (NODE* root : roots) {
    DsEntryPair p{root->GetDsEntry(0), root->GetDsEntry(1)};
    if (p == pair) {
      if (swapped) *swapped = false;
      return root;
    }
    // Only the first swapped match is kept, and the search goes on in case the same order turns up
    // later.
    if (!reversed && p.first == pair.second && p.second == pair.first) reversed = root;
  }
  if (swapped) *swapped = reversed != nullptr;
  return reversed;
}

size_t COstrelAppFcd::GetCmpRoots(std::vector<NODE*>& out) {
  out.clear();
  if (m_pTree) m_pTree->GetCmpRoots(out);
  return out.size();
}

// Matches the given order only, unlike GetCmpRoot, which falls back to a swapped pair.
NODE* COstrelAppFcd::GetNodeFromDsEntry(const DsEntryPair& pair) {
  std::vector<NODE*> roots;
  GetCmpRoots(roots);
  for (NODE* root : roots)
    if (root->GetDsEntry(0) == pair.first && root->GetDsEntry(1) == pair.second) return root;
  return nullptr;
}

NODE* COstrelAppFcd::GetNodeFromWsEntry(int32_t entry) {
  std::vector<NODE*> roots;
  GetCmpRoots(roots);
  for (NODE* root : roots)
    if (root->GetWorkSpaceEntry() == entry) return root;
  return nullptr;
}

size_t COstrelAppFcd::GetConnectedEntries(std::vector<int32_t>& out) {
  out.clear();
  if (!GetWnd() && !m_pTree) return 0;
  std::vector<NODE*> roots;
  GetCmpRoots(roots);
  for (NODE* root : roots)
    if (root->IsCmpRootOpen())
      for (int side = 0; side < 2; ++side)
        if (root->GetDsEntry(side) >= 0) out.push_back(root->GetDsEntry(side));
  // unique drops only equal neighbours, so the sort has to come first. Open roots with entries 3,
  // 5 and 5, 2 give 2, 3, 5.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out.size();
}

NODE* COstrelAppFcd::GetWorkSpaceNode() { return m_pTree ? m_pTree->GetWorkSpace() : nullptr; }

void COstrelAppFcd::OnDsEntryDelete(int32_t entry) {
  // A side without a data source holds a negative entry, so -1 must not be taken for a deleted
  // one.
  if (entry == -1) return;
  std::vector<NODE*> roots, uses;
  GetCmpRoots(roots);
  for (NODE* root : roots)
    if (root->GetDsEntry(0) == entry || root->GetDsEntry(1) == entry) uses.push_back(root);
  // The roots are collected first and deleted in one call, so the list being walked does not
  // change underway.
  if (!uses.empty()) DeleteNode(uses);
}

long COstrelAppFcd::ConnectToRepository(const tagDataSourceEntry& entry, void* parent) {
  std::vector<int32_t> ids;
  return ConnectToRepository(ids, entry, parent);
}

// Connects, and if the repository turns out to be at a lower level than the program needs, offers
// to update it and connects once more. The second result is returned as it is, without another
// offer.
long COstrelAppFcd::ConnectToRepository(std::vector<int32_t>& ids, const tagDataSourceEntry& entry, void* parent) {
  constexpr const char* ROUTINE = "ConnectToRepository";
  int level = 0;
  // Every start connects its repository first: from here on the profile's
  // login time-out bounds each connect, the repository's included.
  COstrelOption::Get().ApplyLoginTimeout();
  long rc = COstrelComFcd::Get()->ConnectToRepository(ids, entry, parent, level, nullptr);
  // Only a level from 1 up to one below APP_REPLEVEL goes on to the update. A level of 0 or one
  // that is high enough means the failure has another cause, and rc is passed on.
  if (rc == 0 || level < 1 || level >= COstrelComFcd::APP_REPLEVEL) return rc;
  if (!m_fnRepWizard && IsCommandLineRun()) {
    // Nobody is there to run the wizard: say how the update is made.
    CQVMsg::Get().SetLastMessage(
        MSGTYPE::ERR,
        QVFormatMessage("Repository '%1!s!' is at level %2!d!; this program needs level %3!d!. Update it with: "
                        "tlymatch -p %4!s! --update-repository",
                        {entry.m_strName, level, COstrelComFcd::APP_REPLEVEL, plt::GetAppProfileName()}),
        "Repository Level", 0, ROUTINE);
    return -1;
  }
  std::unique_ptr<IOstrelRepWizard> wizard = m_fnRepWizard ? m_fnRepWizard(entry, parent) : nullptr;
  if (!wizard || !wizard->CanUpdateRepositoryLevel(level, COstrelComFcd::APP_REPLEVEL)) return -1;
  // Once this connect has succeeded, each way out below disconnects the wizard first.
  if (wizard->Connect() < 0) {
    CQVMsg::Get().ProcessLastMessage(ROUTINE, parent);
    return -1;
  }
  if (!wizard->IsRepSupported()) {
    wizard->Disconnect();
    std::string text = "Can not use repository '" + entry.m_strName + "'" +
                       " because its level is lower than the application repository level and hosting repository on "
                       "this DBMS is not supported for this application version";
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text, "Incompatible Repository", 0, ROUTINE);
    return -1;
  }
  std::string question = QVFormatMessage(
      "Repository level for data source '%1!s!' is lower than the application repository level.\n\nDo you want to "
      "update the repository to the application repository level?\n\nPlease note that you you must be the same user "
      "or have comparable database privileges to the user who created the repository to successfully update the "
      "repository. Your logid is '%2!s!'.",
      {entry.m_strName, wizard->GetLoginID()});
  // No is the default button, so the repository is not updated by a plain Enter.
  int32_t answer = CQVMsg::DisplayMessage(MSGTYPE::QUESTION, question.c_str(), "Update Repository",
                                          qvmb::MB_YESNO | qvmb::MB_DEFBUTTON2, ROUTINE, parent);
  if (answer != qvmb::IDYES) {
    wizard->Disconnect();
    return -1;
  }
  int32_t result = wizard->DoModal();
  wizard->Disconnect();
  if (CQVThread::IsStopOrFail(result)) return -1;
  // The first attempt may have left ids behind; the second one starts with an empty list.
  ids.clear();
  return COstrelComFcd::Get()->ConnectToRepository(ids, entry, parent, level, nullptr);
}
