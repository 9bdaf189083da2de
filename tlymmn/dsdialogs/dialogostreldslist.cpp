/*
 * Keeps the list box of data sources in step with the setup and runs the actions on the selected
 * one. Rows carry their entry number as client data, and the handlers work with that number,
 * because the list is sorted and an index goes stale when a row is replaced. Names and the
 * repository's number come from m_setup, connections from COstrelComFcd, and comparisons from
 * COstrelAppFcd; either facade may be null and is tested. m_nRepository remembers which entry's
 * row bears the repository mark, with -1 for none. UpdateUI runs on idle and derives the buttons'
 * state afresh, so the handlers do not set it themselves.
 */
#include "tlymmn/dsdialogs/dialogostreldslist.h"

#include <wx/statbox.h>

#include "qvcom/report/qvmsg.h"
#include "qvcom/report/qvmsgtype.h"
#include "tlymcom/datasource/ostreldssetup.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymcom/pool/ostreldspoollist.h"
#include "tlymmn/dsdialogs/dialogostreldssetup.h"
#include "tlymmn/dsdialogs/dialogostrelrepwizard.h"
#include "tlymmn/repwiz/ostrelrepwizard.h"
#include "tlymmn/workspace/node.h"

CDialogOstrelDsList::CDialogOstrelDsList(wxWindow* parent) : CDialogOstrelDsList(parent, COstrelDsSetup::Get()) {}

// Holds setup by reference, so it must outlive the dialog. The rows are not read here but in
// OnInitDialog.
CDialogOstrelDsList::CDialogOstrelDsList(wxWindow* parent, COstrelDsSetup& setup)
    : CQVDialogPos(IDD, parent), m_setup(setup) {
  SetTitle("Data Sources");
  Build();
  BindHandlers();
}

// Positions and sizes are in dialog units and are converted to pixels for the dialog's font. The
// controls belong to the dialog, which destroys them.
void CDialogOstrelDsList::Build() {
  SetClientSize(ConvertDialogToPixels(wxSize(233, 194)));
  const auto at = [this](int x, int y) { return ConvertDialogToPixels(wxPoint(x, y)); };
  const auto size = [this](int w, int h) { return ConvertDialogToPixels(wxSize(w, h)); };
  // Sorting means that a new row's place is known only from what Append returns, see AddItem.
  m_pList = new wxListBox(this, IDC_LIST, at(7, 7), size(160, 180), 0, nullptr,
                          wxLB_SINGLE | wxLB_SORT | wxLB_HSCROLL | wxLB_NEEDED_SB);
  const struct {
    int id;
    const char* text;
    int y;
  } buttons[] = {{IDC_NEW, "&New...", 7},           {IDC_EDIT, "&Edit...", 25},
                 {IDC_DELETE, "De&lete", 43},        {IDC_TEST, "Test", 61},
                 {IDC_SET_CONNECT, "&Set/Connect", 98}, {IDC_DISCONNECT, "&Disconnect", 116},
                 {IDC_WIZARD, "&Wizard...", 134},     {IDC_ODBC_ADMIN, "ODBC &Admin...", 170}};
  new wxStaticBox(this, wxID_ANY, "Repository", at(172, 86), size(56, 68));
  for (const auto& b : buttons) new wxButton(this, b.id, b.text, at(175, b.y), size(50, 14));
  GetButton(IDC_NEW)->SetDefault();
}

void CDialogOstrelDsList::BindHandlers() {
  Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { OnEdit(); }, IDC_LIST);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnNew(); }, IDC_NEW);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnEdit(); }, IDC_EDIT);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDelete(); }, IDC_DELETE);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSetConnect(); }, IDC_SET_CONNECT);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDisconnect(); }, IDC_DISCONNECT);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnWizard(); }, IDC_WIZARD);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OpenOdbcAdministrator(this); }, IDC_ODBC_ADMIN);
  BindDialogCancel(this, [this] { return IsBusy(); }, [this] { OnCancel(); });
}

// Gives null for an id that is no button of this dialog. Callers use the result untested, so pass
// only ids from the table in Build.
wxButton* CDialogOstrelDsList::GetButton(int id) const { return dynamic_cast<wxButton*>(FindWindow(id)); }

// The rows must exist before the mark and the selection, since both look their row up by entry
// number.
bool CDialogOstrelDsList::OnInitDialog() {
  CQVDialogPos::OnInitDialog();
  GetButton(IDC_TEST)->Hide();
  Populate();
  const int repository = m_setup.GetRepositry();
  // SetRepository also selects the row it marks. The last selection is therefore restored after
  // it, and if that entry no longer exists, the repository's row stays selected.
  if (repository >= 0) SetRepository(FindEntry(repository));
  const int last = m_setup.GetProfile().GetInt(REGSEC, REGKEY_LAST_SEL_ENTRYID, -1);
  const int index = FindEntry(last);
  if (index >= 0) {
    m_pList->SetSelection(index);
    m_pList->EnsureVisible(index);
  }
  UpdateUI();
  return true;
}

// Clearing drops the selection too, and the marked row is not restored here, so SetRepository has
// to follow where a mark is wanted.
void CDialogOstrelDsList::Populate() {
  m_pList->Clear();
  std::vector<DsItem> items;
  m_setup.GetDataSources(items);
  for (const DsItem& item : items) AddItem(item.GetText(), int(item.GetNumber()));
  UpdateHorizontalExtent();
}

// The number itself is stored in the pointer, entry 5 as the pointer value 5: it must never be
// dereferenced and there is nothing to free. The returned index holds only until the next row is
// added or removed.
int CDialogOstrelDsList::AddItem(const std::string& text, int entry) {
  const int index = m_pList->Append(wxString::FromUTF8(text));
  m_pList->SetClientData(unsigned(index), reinterpret_cast<void*>(intptr_t(entry)));
  return index;
}

// Turns an entry number into its present row, or -1 when it has none. The two differ: entry 7 may
// well be in row 0.
int CDialogOstrelDsList::FindEntry(int entry) const {
  if (entry < 0) return -1;
  for (unsigned i = 0; i < m_pList->GetCount(); ++i)
    if (intptr_t(m_pList->GetClientData(i)) == entry) return int(i);
  return -1;
}

bool CDialogOstrelDsList::SelectEntry(int entry) {
  const int index = FindEntry(entry);
  if (index < 0) return false;
  m_pList->SetSelection(index);
  return true;
}

// Gives -1 when nothing is selected, which the handlers test before they convert the number to
// unsigned.
int CDialogOstrelDsList::GetSelectedEntry() const {
  const int sel = m_pList->GetSelection();
  return sel == wxNOT_FOUND ? -1 : int(intptr_t(m_pList->GetClientData(unsigned(sel))));
}

// The row is deleted and added again, since new text set in place would not be sorted: in a list
// of three, "Alpha" in row 0 renamed to "Zeta" ends in row 2. The number and the selection are
// read first because Delete loses them. The index must be valid, and the caller's copy of it is
// stale afterwards.
void CDialogOstrelDsList::ReplaceItem(int index, const std::string& text) {
  const int entry = int(intptr_t(m_pList->GetClientData(unsigned(index))));
  const bool selected = m_pList->GetSelection() == index;
  m_pList->Delete(unsigned(index));
  // The list is sorted: the new text finds its own place.
  const int at = AddItem(text, entry);
  if (selected) m_pList->SetSelection(at);
}

// Moves the mark to the given row; a negative index, as from a failed FindEntry, changes nothing.
// The text is built from the setup's plain name, so marking the same entry twice does not double
// the mark.
void CDialogOstrelDsList::SetRepository(int index) {
  if (index < 0) return;
  const int entry = int(intptr_t(m_pList->GetClientData(unsigned(index))));
  RemoveRepositoryIndicator(m_nRepository);
  // Taking the mark off the old row may have moved this one, so its index is looked up again from
  // the entry number.
  index = FindEntry(entry);
  std::string name;
  m_setup.GetName(name, uint32_t(entry));
  ReplaceItem(index, name + REPOSITORY_MARK);
  SelectEntry(entry);
  m_nRepository = entry;
  UpdateHorizontalExtent();
}

// Restores the plain name. With -1, when no row is marked, FindEntry finds nothing and the call
// ends. m_nRepository is left for the caller to change.
void CDialogOstrelDsList::RemoveRepositoryIndicator(int entry) {
  const int index = FindEntry(entry);
  if (index < 0) return;
  std::string name;
  m_setup.GetName(name, uint32_t(entry));
  ReplaceItem(index, name);
  UpdateHorizontalExtent();
}

intptr_t CDialogOstrelDsList::OnKickIdle(uintptr_t wParam, intptr_t lParam) {
  UpdateUI();
  return CQVDialogPos::OnKickIdle(wParam, lParam);
}

// Without a selection n is -1, which as unsigned would be a huge entry number, so each query that
// takes n as unsigned comes after the test of sel.
void CDialogOstrelDsList::UpdateUI() {
  const int n = GetSelectedEntry();
  const bool sel = n >= 0, busy = IsBusy();
  COstrelComFcd* com = COstrelComFcd::Get();
  const bool connectedList = com && sel && com->IsConnectedList(unsigned(n));
  const bool repConnected = com && com->IsConnectedToRepository();
  // The test of sel matters here: with no repository and no selection both numbers can be negative
  // and would match.
  const bool isRepository = sel && m_setup.GetRepositry() == n;
  const bool locked = com && sel && com->IsLockedDsPoolList(unsigned(n));
  m_pList->Enable(!busy);
  GetButton(IDC_NEW)->Enable(!busy);
  GetButton(IDC_EDIT)->Enable(sel && !busy);
  GetButton(IDC_WIZARD)->Enable(sel && !busy);
  // An entry can be deleted only while nothing depends on it: it must not be connected, the
  // repository, embedded or locked.
  GetButton(IDC_DELETE)->Enable(sel && !busy && !connectedList && !isRepository && !m_setup.IsEmbedded(uint32_t(n)) &&
                                !locked);
  // The repository's own entry keeps this button while it is disconnected, so that it can be
  // connected again.
  GetButton(IDC_SET_CONNECT)->Enable(sel && !busy && !(isRepository && repConnected));
  GetButton(IDC_DISCONNECT)->Enable(sel && !busy && isRepository && repConnected);
  GetButton(IDC_ODBC_ADMIN)->Enable(!busy);
}

void CDialogOstrelDsList::OnNew() {
  CDialogOstrelDsSetup dlg(this, this, -1, nullptr, m_setup);
  dlg.ShowModal();
  // The entry number, not the modal result, tells whether a data source was made: it is still -1
  // if none was.
  const int entry = dlg.GetEntry();
  if (entry == -1) return;
  std::string name;
  m_setup.GetName(name, uint32_t(entry));
  m_pList->SetSelection(AddItem(name, entry));
  UpdateHorizontalExtent();
}

void CDialogOstrelDsList::OnEdit() {
  const int n = GetSelectedEntry();
  if (n < 0) return;
  COstrelComFcd* com = COstrelComFcd::Get();
  const bool isRepository = m_setup.GetRepositry() == n;
  // A connected entry is edited over one of its connections: the dialog
  // then lets only its name change.
  COstrelDsRepository* repository = nullptr;
  COstrelDsPoolList* pool = nullptr;
  COstrelDsList* list = nullptr;
  COstrelDs* connection = nullptr;
  // The repository has its own connection and is tried first; its entry falls through to the pool
  // when the repository is not connected. If nothing can be acquired, connection stays null and
  // the entry is edited as an unconnected one.
  if (com && isRepository && com->IsConnectedToRepository()) {
    repository = com->AcquireRepository(0);
    connection = repository;
  } else if (com && com->IsConnectedList(unsigned(n))) {
    pool = com->AcquireDsPoolList(unsigned(n), nullptr);
    if (pool) list = pool->AcquireConnection(0, nullptr);
    connection = list;
  }
  const bool connectedBefore = connection != nullptr;
  tagDataSourceEntry before, after;
  m_setup.GetEntry(uint32_t(n), before);
  {
    // The block ends the dialog's life before the connection lent to it is released below.
    CDialogOstrelDsSetup dlg(this, this, n, connection, m_setup);
    dlg.ShowModal();
  }
  if (repository) com->ReleaseRepository(repository, 0);
  // The connection goes back to its pool before the pool itself is released. Com cannot be null
  // here, as only it hands out a repository or a pool.
  if (list) pool->ReleaseConnection(list, 0);
  if (pool) com->ReleaseDsPoolList(pool);
  // Asked again, because the answer from before the dialog may no longer hold.
  const bool repositoryNow = m_setup.GetRepositry() == n;
  const bool connectedAfter = repositoryNow && com && com->IsConnectedToRepository();
  m_setup.GetEntry(uint32_t(n), after);
  COstrelAppFcd* app = COstrelAppFcd::Get();
  // The repository's row is rewritten even when its name did not change, so that it carries the
  // mark.
  if (after.m_strName != before.m_strName || repositoryNow) {
    ReplaceItem(FindEntry(n), repositoryNow ? after.m_strName + REPOSITORY_MARK : after.m_strName);
    SelectEntry(n);
    if (after.m_strName != before.m_strName && app) app->OnDsEntryNameChanged(n);
  }
  UpdateHorizontalExtent();
  // The repository entry, not connected: another database is another
  // repository, connected afresh; otherwise its new name is shown.
  if (repositoryNow && !connectedBefore && !connectedAfter) {
    // The DSN and the parameters decide which database is meant. OnSetConnect works on the
    // selected row, which SelectEntry above has made this entry's.
    if (after.m_strDSN != before.m_strDSN || after.m_strParams != before.m_strParams) {
      m_setup.ResetRepository();
      m_nRepository = -1;
      OnSetConnect();
    } else {
      SetRepository(FindEntry(n));
      if (app) app->RefreshRepositoryName();
    }
  }
}

// Without roots the text is the bare question; otherwise each comparison follows on an indented
// line of its own.
std::string CDialogOstrelDsList::GetDeleteQuestion(const std::string& name, const std::vector<std::string>& roots) {
  std::string text = "Delete data source '" + name + "'?";
  if (!roots.empty()) {
    text += "\n\nThese comparisons use it and will be deleted too:";
    for (const std::string& root : roots) text += "\n    " + root;
  }
  return text;
}

void CDialogOstrelDsList::OnDelete() {
  const int n = GetSelectedEntry();
  if (n < 0) return;
  // Deleting takes the comparisons that use the entry with it: say which,
  // and let the user keep everything.
  std::vector<std::string> roots;
  COstrelAppFcd* app = COstrelAppFcd::Get();
  if (app) {
    std::vector<NODE*> nodes;
    app->GetCmpRoots(nodes);
    // A comparison has two sides and counts when either uses the entry; with both sides on it, it
    // is still listed once.
    for (NODE* node : nodes)
      if (node->GetDsEntry(0) == n || node->GetDsEntry(1) == n) roots.push_back(node->GetName());
  }
  std::string name;
  m_setup.GetName(name, uint32_t(n));
  // The second button is the default, so pressing Enter by habit keeps the data source.
  const int answer = CQVMsg::DisplayMessage(MSGTYPE::QUESTION, GetDeleteQuestion(name, roots).c_str(),
                                            "Delete Data Source", qvmb::MB_YESNO | qvmb::MB_DEFBUTTON2, "OnDelete", this);
  if (answer != qvmb::IDYES) return;
  // A negative result means the entry was not deleted: the message is shown, and the list and the
  // comparisons stay untouched.
  if (m_setup.DeleteEntry(uint32_t(n)) < 0) {
    CQVMsg::Get().ProcessLastMessage("OnDelete", this);
    return;
  }
  if (m_nRepository == n) m_nRepository = -1;
  const int index = FindEntry(n);
  m_pList->Delete(unsigned(index));
  UpdateHorizontalExtent();
  // The row that moved up into the gap is selected, or the new last one: deleting index 4 of five
  // rows leaves four, and min(4, 3) selects index 3.
  if (m_pList->GetCount() > 0) m_pList->SetSelection(std::min(index, int(m_pList->GetCount()) - 1));
  else GetButton(IDC_NEW)->SetFocus();
  // The application hears of it last, when the setup and the list no longer hold the entry.
  if (app) app->OnDsEntryDelete(n);
}

void CDialogOstrelDsList::OnSetConnect() {
  const int n = GetSelectedEntry();
  COstrelAppFcd* app = COstrelAppFcd::Get();
  if (n < 0 || !app) return;
  tagDataSourceEntry entry;
  if (m_setup.GetEntry(uint32_t(n), entry) < 0) return;
  std::vector<int32_t> natives;
  const long rc = app->ConnectToRepository(natives, entry, this);
  // A positive result can also stop here, when bit 0x1000 is set: 0x1001 is turned away, while 0
  // and 1 go on.
  if (rc < 0 || (rc > 0 && (rc & 0x1000))) {
    CQVMsg::Get().ProcessLastMessage("OnSetConnect", this);
    return;
  }
  // The entry becomes the repository only after the connection succeeded, so after a failure this
  // handler leaves the setup's choice as it was.
  if (m_setup.SetRepository(uint32_t(n)) >= 0) {
    SetRepository(FindEntry(n));
    CQVMsg::Get().ProcessLastMessage("OnSetConnect", this);
  }
}

void CDialogOstrelDsList::OnDisconnect() {
  COstrelAppFcd* app = COstrelAppFcd::Get();
  if (app && !app->AllowRepositoryChange()) return;
  // The question appears only when comparisons are open, as they are what the user would lose; No
  // is the default, and it leaves everything connected.
  if (app && app->GetOpenCmpRootCount() != 0) {
    const int answer = CQVMsg::DisplayMessage(
        MSGTYPE::QUESTION, "Disconnecting from repository will close all open comparisons.\nDo you want to proceed?",
        "Disconnect from Repository", qvmb::MB_YESNO | qvmb::MB_DEFBUTTON2, "OnBnClickedRepDisconnect", this);
    if (answer != qvmb::IDYES) return;
  }
  CQVMsg::Get().LogStatus("Disconnecting from repository");
  m_setup.ResetRepository();
  // The mark has to go while m_nRepository still names the row; once it is -1 the row could not be
  // found.
  RemoveRepositoryIndicator(m_nRepository);
  m_nRepository = -1;
  if (COstrelComFcd* com = COstrelComFcd::Get()) com->DisconnectFromRepository();
}

void CDialogOstrelDsList::OnWizard() {
  const int n = GetSelectedEntry();
  if (n < 0) return;
  auto& hub = CQVMsg::Get();
  // Both values outlive the block below, so that the repository is connected only after the engine
  // has disconnected and is gone.
  int32_t result = 0;
  bool created = false;
  {
    COstrelRepWizard engine(uint32_t(n), nullptr);
    if (!m_strSqlFolder.empty()) engine.SetSqlFolder(m_strSqlFolder);
    if (engine.Connect() < 0) {
      hub.ProcessLastMessage("OnWizard", this);
      return;
    }
    {
      CDialogOstrelRepWizard dlg(engine, nullptr);
      // CallAfter queues the call for the event loop, so it runs once ShowModal is processing
      // events and the wizard is up.
      if (m_fnOnWizardShown) dlg.CallAfter([this, &dlg] { m_fnOnWizardShown(dlg); });
      result = dlg.ShowModal();
    }
    // The task posts its end before its thread is gone.
    engine.Join();
    // Read after Join, when the task's thread has ended and can no longer change the engine.
    created = engine.GetAction().Is(REPWIZ_ACTION::CREATE);
    engine.Disconnect();
  }
  hub.ProcessLastMessage("OnWizard", this);
  // The cancel flag counts only in a positive result, since a negative one has its high bits set
  // and could match by accident.
  if (result > 0 && (result & COstrelRepWizard::RESULT_CANCELED)) return;
  // A new repository where there was none becomes the repository.
  if (result >= 0 && created && m_setup.GetRepositry() < 0) OnSetConnect();
  hub.ProcessLastMessage("OnWizard", this);
}

// Does nothing while busy, so the dialog stays open until the running work is over.
void CDialogOstrelDsList::OnCancel() {
  if (IsBusy()) return;
  // Stores -1 when nothing is selected; OnInitDialog then finds no row for it and leaves the
  // selection alone.
  m_setup.GetProfile().WriteInt(REGSEC, REGKEY_LAST_SEL_ENTRYID, GetSelectedEntry());
  if (IsModal()) EndModal(wxID_CANCEL);
  else Hide();
}
