/*
 * Lets a person choose two data sources and connects each on a worker thread, allowing OK once
 * both sides hold a connection. Each connect is an attempt owned by m_running, and m_pCurrent
 * points at the one whose outcome counts for its side. The worker reports its begin and end by
 * messages; the end handler moves the acquired pool list into the opener's array or gives it back.
 * A stopped attempt stays in m_running until its end message, so a side can have several at once.
 * Buttons and lists are brought in line with this state on idle. The wrapper at the end runs the
 * dialog modally.
 */
#include "tlymmn/dsdialogs/dialogaddcmproot.h"

#include <wx/stattext.h>

#include <algorithm>
#include <vector>

#include "qvcom/report/qvmsg.h"
#include "qvcom/report/qvnotifyholder.h"
#include "qvcom/runtime/qvthread.h"
#include "tlymcom/datasource/ostreldssetup.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymcom/facade/threadacquiredspoollist.h"
#include "tlymcom/pool/ostreldspoollist.h"
#include "tlymcom/vocab/dsitem.h"
#include "tlymmn/dsdialogs/dialogostreldslist.h"
#include "tlymmn/dsdialogs/dialogostreldssetup.h"

CDialogAddCmpRoot::CDialogAddCmpRoot(COstrelDsPoolList* (&pools)[2], wxWindow* parent)
    : CDialogAddCmpRoot(pools, parent, COstrelDsSetup::Get()) {}

// The pool lists go straight into the opener's array, which must therefore outlive the dialog.
// What is left there after closing is the opener's to release.
CDialogAddCmpRoot::CDialogAddCmpRoot(COstrelDsPoolList* (&pools)[2], wxWindow* parent, COstrelDsSetup& setup)
    : CQVDialogPos(IDD, parent), m_pPools(pools), m_setup(setup) {
  SetTitle("New DBMS Comparison");
  Build();
  BindHandlers();
}

CDialogAddCmpRoot::~CDialogAddCmpRoot() {
  // Attempts still running are stopped (which cancels their connect) and
  // waited for; what they acquired goes back.
  for (auto& side : m_running)
    for (auto& [entry, attempt] : side) {
      // Every worker is signalled before the first one is waited for, so they wind down side by
      // side. Clearing the notify window keeps their end messages from a dialog that is being
      // destroyed.
      attempt->m_pThread->SignalStop();
      attempt->m_pThread->ClearNotifyWindow();
    }
  for (auto& side : m_running) {
    for (auto& [entry, attempt] : side) {
      // The thread goes before the slots are released, since until it has ended it may still write
      // a pool list into them.
      attempt->m_pThread.reset();
      ReleaseSlots(*attempt);
    }
    side.clear();
  }
}

// Positions and sizes are given in dialog units and converted to pixels, so the layout follows the
// dialog's font.
void CDialogAddCmpRoot::Build() {
  SetClientSize(ConvertDialogToPixels(wxSize(250, 108)));
  const auto at = [this](int x, int y) { return ConvertDialogToPixels(wxPoint(x, y)); };
  const auto size = [this](int w, int h) { return ConvertDialogToPixels(wxSize(w, h)); };
  const char* labels[2] = {"Data Source &1:", "Data Source &2:"};
  const int ids[2] = {IDC_DS1, IDC_DS2};
  wxButton* tools[3];
  tools[0] = new wxButton(this, wxID_ANY, "New...", at(7, 4), size(50, 13));
  tools[1] = new wxButton(this, ID_DATA_SOURCES, "Data sources...", at(60, 4), size(60, 13));
  tools[2] = new wxButton(this, ID_ODBC_ADMIN, "ODBC Admin...", at(123, 4), size(60, 13));
  m_pNewDs = tools[0];
  tools[0]->SetToolTip("New data source (Ctrl+N)");
  tools[1]->SetToolTip("Data sources (F12)");
  tools[2]->SetToolTip("Open ODBC Data Source Administrator (Ctrl+F12)");
  for (int side = 0; side < 2; ++side) {
    // Each side takes a band 30 units high: side 0 has its label at 24 and its list at 34, side 1
    // at 54 and 64.
    const int y = 24 + 30 * side;
    new wxStaticText(this, wxID_ANY, labels[side], at(7, y));
    m_pCombo[side] = new CComboBoxExDs;
    m_pCombo[side]->Create(this, ids[side], at(7, y + 10), size(180, 12), wxCB_READONLY);
    // The command numbers lie above the toolkit's window ids (below 32767):
    // the buttons take ids of the toolkit's and are bound by object.
    m_pStart[side] = new wxButton(this, wxID_ANY, "Connect", at(190, y + 10), size(52, 13));
    // Stop lies exactly over Connect. UpdateControls shows Connect only when the side is not
    // connecting and Stop only when it is, so they are never visible together.
    m_pStop[side] = new wxButton(this, wxID_ANY, "Stop", at(190, y + 10), size(52, 13));
    // Shown by the idle update once the side has a selection.
    m_pStart[side]->Hide();
    m_pStop[side]->Hide();
  }
  m_pOK = new wxButton(this, wxID_OK, "OK", at(136, 90), size(50, 13));
  new wxButton(this, wxID_CANCEL, "Cancel", at(192, 90), size(50, 13));
  m_pOK->SetDefault();
}

void CDialogAddCmpRoot::BindHandlers() {
  for (int side = 0; side < 2; ++side) {
    // Choosing a data source starts connecting at once. The Connect button is for trying again
    // after a stop or a failure, when the selection itself has not changed.
    Bind(wxEVT_COMBOBOX, [this, side](wxCommandEvent&) { StartConnect(side); }, side == 0 ? IDC_DS1 : IDC_DS2);
    m_pStart[side]->Bind(wxEVT_BUTTON, [this, side](wxCommandEvent&) { StartConnect(side); });
    m_pStop[side]->Bind(wxEVT_BUTTON, [this, side](wxCommandEvent&) { StopConnect(side); });
    m_pStart[side]->SetToolTip("Connect");
    m_pStop[side]->SetToolTip("Stop task");
  }
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancel(); }, wxID_CANCEL);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    CDialogOstrelDsSetup dlg(this, nullptr, -1, nullptr, m_setup);
    dlg.ShowModal();
    RefreshLists();
  }, m_pNewDs->GetId());
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    CDialogOstrelDsList dlg(this, m_setup);
    dlg.ShowModal();
    RefreshLists();
  }, ID_DATA_SOURCES);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OpenOdbcAdministrator(this); }, ID_ODBC_ADMIN);
  for (CComboBoxExDs* combo : m_pCombo)
    combo->Bind(wxEVT_COMBOBOX_CLOSEUP, [this](wxCommandEvent& e) {
      // Skipping lets the list go on with its own handling of the close.
      e.Skip();
      // The flag is tested again in the deferred call because another refresh may have filled the
      // lists in the meantime.
      if (m_bRefreshPending) CallAfter([this] {
          if (m_bRefreshPending) RefreshLists();
        });
    });
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { OnCancel(); });
  // A shortcut is turned into a click of the matching button, so keys and mouse run the same
  // handler. Ctrl must be the only modifier: Ctrl+Shift+N does not open a new data source.
  Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
    const bool ctrl = e.GetModifiers() == wxMOD_CONTROL;
    wxCommandEvent click(wxEVT_BUTTON);
    if (e.GetKeyCode() == WXK_ESCAPE) OnCancel();
    else if (ctrl && e.GetKeyCode() == 'N') click.SetId(m_pNewDs->GetId());
    else if (e.GetKeyCode() == WXK_F12 && !e.HasAnyModifiers()) click.SetId(ID_DATA_SOURCES);
    else if (ctrl && e.GetKeyCode() == WXK_F12) click.SetId(ID_ODBC_ADMIN);
    else e.Skip();
    if (click.GetId() != wxID_ANY) ProcessEvent(click);
  });
}

bool CDialogAddCmpRoot::OnInitDialog() {
  CQVDialogPos::OnInitDialog();
  Fill();
  UpdateControls();
  return true;
}

void CDialogAddCmpRoot::Fill() {
  std::vector<DsItem> all, shown;
  m_setup.GetDataSources(all);
  std::sort(all.begin(), all.end());
  // The connected data sources first, then every one in its sorted place.
  COstrelComFcd* com = COstrelComFcd::Get();
  for (const DsItem& item : all)
    if (com && com->IsConnected(unsigned(item.GetNumber()))) shown.push_back(item);
  // A connected source appears at the top and again in its sorted place: with A, B, C and B
  // connected, the list is B, A, B, C. Only an item equal to the one just added is left out, so
  // with A alone connected the list is A, B, C.
  for (const DsItem& item : all)
    if (shown.empty() || !(shown.back() == item)) shown.push_back(item);
  for (CComboBoxExDs* combo : m_pCombo) {
    combo->SetDefaultHeight();
    combo->Populate(shown);
  }
}

void CDialogAddCmpRoot::RefreshLists() {
  // A list a person has dropped keeps its items where they are: the item
  // under the pointer does not move. The refill follows once it is put away.
  if (m_pCombo[0]->IsPopupShown() || m_pCombo[1]->IsPopupShown()) {
    m_bRefreshPending = true;
    return;
  }
  m_bRefreshPending = false;
  // The selection is remembered by entry number, not by position, because refilling can move items
  // when a source has been connected or added.
  int selected[2];
  for (int side = 0; side < 2; ++side) selected[side] = m_pCombo[side]->GetCurEntry();
  Fill();
  for (int side = 0; side < 2; ++side) {
    if (selected[side] >= 0) m_pCombo[side]->SetCurSel(m_pCombo[side]->GetIndex(selected[side]));
    // The refill replaces the items, so the activity mark is set again for each attempt still
    // running, stopped ones included.
    for (const auto& [entry, attempt] : m_running[side]) {
      const int index = m_pCombo[side]->GetIndex(entry);
      if (index >= 0) m_pCombo[side]->AddActive(m_pCombo[side]->GetClientData(unsigned(index)));
    }
    m_pCombo[side]->Refresh();
  }
}

// A stopped attempt no longer counts as connecting although its thread may still run. The side's
// controls come back at once and a new attempt can start without waiting for the old one.
bool CDialogAddCmpRoot::IsConnecting(int side) const {
  const tagAttempt* current = m_pCurrent[side & 1];
  return current && !current->m_bStopped;
}

bool CDialogAddCmpRoot::IsSideConnected(int side) const {
  const COstrelDsPoolList* pool = m_pPools[side & 1];
  return pool && pool->IsConnected();
}

bool CDialogAddCmpRoot::CanOK() const {
  // A side is ready when it has a selection, no current attempt and a live connection. A stopped
  // attempt still blocks OK until its end message clears m_pCurrent.
  for (int side = 0; side < 2; ++side)
    if (m_pCombo[side]->GetCurEntry() < 0 || m_pCurrent[side] || !IsSideConnected(side)) return false;
  return true;
}

void CDialogAddCmpRoot::ReleasePool(int side) {
  if (!m_pPools[side]) return;
  if (COstrelComFcd* com = COstrelComFcd::Get()) com->ReleaseDsPoolList(m_pPools[side]);
  m_pPools[side] = nullptr;
}

// The loop variable is a reference, so each slot is really set to null. A slot whose pool list was
// handed to the opener is null already and is skipped.
void CDialogAddCmpRoot::ReleaseSlots(tagAttempt& attempt) {
  for (COstrelDsPoolList*& pool : attempt.m_pSlots) {
    if (pool)
      if (COstrelComFcd* com = COstrelComFcd::Get()) com->ReleaseDsPoolList(pool);
    pool = nullptr;
  }
}

void CDialogAddCmpRoot::StartConnect(int side) {
  side &= 1;
  const int entry = m_pCombo[side]->GetCurEntry();
  if (entry < 0 || IsConnecting(side)) return;
  // The connection the side holds is given up before the new attempt starts, even when the same
  // data source is chosen again. The refresh is deferred until the running event handler has
  // returned.
  if (m_pPools[side]) {
    ReleasePool(side);
    CallAfter([this] { RefreshLists(); });
  }
  // A stopped attempt for the same data source that still runs is not taken
  // back: it ends stopped and gives back what it got.
  auto attempt = std::make_unique<tagAttempt>();
  // The worker fills the attempt's own slots, not the opener's array, so a late result of a
  // stopped attempt cannot overwrite a newer one.
  attempt->m_pThread =
      std::make_unique<CThreadAcquireDsPoolList>(unsigned(side), unsigned(entry), attempt->m_pSlots, this, nullptr);
  // When the thread does not start, the attempt is dropped here and neither m_running nor
  // m_pCurrent has changed.
  if (!attempt->m_pThread->AcquireDsPoolList()) {
    CQVMsg::Get().ProcessLastMessage("StartConnect", this);
    return;
  }
  // The pointer is taken before ownership moves into m_running. It only borrows the attempt, whose
  // address stays the same after the move.
  m_pCurrent[side] = attempt.get();
  m_running[side].emplace(entry, std::move(attempt));
}

// Only marks and signals; OnThreadEnd does the tidying up. The mark matters when the worker
// succeeds before it notices the signal: its pool list is then given back instead of used.
void CDialogAddCmpRoot::StopConnect(int side) {
  tagAttempt* current = m_pCurrent[side & 1];
  if (!current || current->m_bStopped) return;
  current->m_bStopped = true;
  current->m_pThread->SignalStop();
}

intptr_t CDialogAddCmpRoot::OnMessage(const plt::Message& msg) {
  if (msg.message == CThreadAcquireDsPoolList::WM_ACQUIRE_DS_POOL_LIST_BEGIN) {
    if (IQVNotifyHolder::HandlerBegin(msg)) {
      // The side is bit 0 of lParam and the entry its upper 16 bits: 0x00050001 is side 1, entry
      // 5.
      const int side = int(uint32_t(msg.lParam) & 1u);
      const int entry = int(uint32_t(msg.lParam) >> 16);
      const int index = m_pCombo[side]->GetIndex(entry);
      EnableCombo(side, false);
      if (index >= 0) m_pCombo[side]->AddActive(m_pCombo[side]->GetClientData(unsigned(index)));
      IQVNotifyHolder::HandlerEnd(msg);
      m_pCombo[side]->Refresh();
    }
    return 0;
  }
  return plt::Window::OnMessage(msg);
}

intptr_t CDialogAddCmpRoot::WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  if (message == CThreadAcquireDsPoolList::WM_ACQUIRE_DS_POOL_LIST_END) {
    // The result goes through a signed type so that a negative failure code arrives negative;
    // OnThreadEnd tests for that.
    OnThreadEnd(int32_t(intptr_t(wParam)), uint32_t(lParam));
    return 0;
  }
  return 0;
}

void CDialogAddCmpRoot::OnThreadEnd(int32_t result, uint32_t code) {
  const int side = int(code & 1u);
  const int entry = int(code >> 16);
  auto& running = m_running[side];
  // The attempt of this entry that has exited: its thread is joinable now.
  auto it = running.end();
  // One entry can have several attempts, such as a stopped one and its successor. The message does
  // not say which has ended, so one whose thread no longer runs is taken.
  for (auto i = running.lower_bound(entry); i != running.end() && i->first == entry; ++i)
    if (!i->second->m_pThread->IsRunning()) it = i;
  if (it == running.end()) return;
  // From here the attempt belongs to this function and is destroyed on return, so m_pCurrent must
  // be cleared below if it points to it.
  std::unique_ptr<tagAttempt> attempt = std::move(it->second);
  running.erase(it);
  attempt->m_pThread.reset();
  const int index = m_pCombo[side]->GetIndex(entry);
  // The activity mark stays while another attempt for the same entry is still running.
  if (index >= 0 && running.count(entry) == 0)
    m_pCombo[side]->RemoveActive(m_pCombo[side]->GetClientData(unsigned(index)));
  // An attempt that was stopped and then replaced is no longer current: it changes neither the
  // opener's slot nor m_pCurrent, and its pool lists are released below.
  if (attempt.get() == m_pCurrent[side]) {
    m_pCurrent[side] = nullptr;
    if (!CQVThread::IsStopOrFail(result) && !attempt->m_bStopped && attempt->m_pSlots[side]) {
      // Only the side's current attempt fills the opener's slot.
      ReleasePool(side);
      m_pPools[side] = attempt->m_pSlots[side];
      // Emptying the slot completes the handover; otherwise ReleaseSlots would release the pool
      // list the opener now holds.
      attempt->m_pSlots[side] = nullptr;
    } else if (result < 0) {
      CQVMsg::Get().ProcessLastMessage("OnThreadEnd", this);
    }
    // The entry is noted for the current attempt whatever its outcome, failure and stop included.
    m_nEntry[side] = entry;
  }
  ReleaseSlots(*attempt);
  RefreshLists();
}

// Both idle hooks update the controls before passing on to the base class.
intptr_t CDialogAddCmpRoot::OnKickIdle(uintptr_t wParam, intptr_t lParam) {
  UpdateControls();
  return CQVDialogPos::OnKickIdle(wParam, lParam);
}

void CDialogAddCmpRoot::OnIdleUpdateCmdUI() {
  UpdateControls();
  CQVDialogPos::OnIdleUpdateCmdUI();
}

void CDialogAddCmpRoot::UpdateControls() {
  m_pOK->Enable(CanOK());
  const bool dropped = m_pCombo[0]->IsPopupShown() || m_pCombo[1]->IsPopupShown();
  for (int side = 0; side < 2; ++side) {
    const bool selected = m_pCombo[side]->GetCurEntry() >= 0;
    const bool connecting = IsConnecting(side);
    EnableCombo(side, !connecting);
    // While either list is dropped the buttons keep their visibility; the first idle pass after it
    // closes catches up.
    if (!dropped) {
      m_pStart[side]->Show(selected && !connecting && !IsSideConnected(side));
      m_pStop[side]->Show(selected && connecting);
    }
  }
}

void CDialogAddCmpRoot::EnableCombo(int side, bool enable) {
  CComboBoxExDs* combo = m_pCombo[side];
  // The toolkit moves the focus off a control it disables: a person who
  // chose a data source with the keys would go on typing into another one.
  if (!enable && combo->IsEnabled()) {
    wxWindow* focus = FindFocus();
    m_bFocusBack[side] = focus && (focus == combo || combo->IsDescendant(focus));
  }
  combo->Enable(enable);
  if (enable && m_bFocusBack[side]) {
    // The flag is cleared even when the focus is not taken, so the list does not grab it at some
    // later pass.
    m_bFocusBack[side] = false;
    // Not while the other side's list is dropped: the person has gone on
    // there, and taking the focus would put that list away.
    if (!m_pCombo[side ^ 1]->IsPopupShown()) combo->SetFocus();
  }
}

void CDialogAddCmpRoot::OnOK() {
  // Tested again because the button's state dates from the last idle pass and a connection may
  // have been lost since.
  if (!IsSideConnected(0) || !IsSideConnected(1)) return;
  // EndModal is valid only for a dialog run by ShowModal; one shown without it stores its return
  // code and hides.
  if (IsModal()) EndModal(wxID_OK);
  else {
    SetReturnCode(wxID_OK);
    Hide();
  }
}

void CDialogAddCmpRoot::OnCancel() {
  // Connections already made are given back too, leaving the opener's array empty. Workers still
  // running are only signalled here; the destructor waits for them.
  for (int side = 0; side < 2; ++side) {
    StopConnect(side);
    ReleasePool(side);
  }
  if (IsModal()) EndModal(wxID_CANCEL);
  else {
    SetReturnCode(wxID_CANCEL);
    Hide();
  }
}

bool CAddCmpRootDlgUI::DoModal(int32_t dsEntry[2], COstrelDsList* lists[2]) {
  COstrelDsPoolList* pools[2] = {nullptr, nullptr};
  int result = wxID_CANCEL;
  {
    CDialogAddCmpRoot dlg(pools, m_pParent);
    // The deferred call runs once the modal loop is processing events. Capturing the dialog by
    // reference works because ShowModal returns within this same scope.
    if (m_fnOnShown) dlg.CallAfter([this, &dlg] { m_fnOnShown(dlg); });
    result = dlg.ShowModal();
    // The entries are read while the dialog still exists, and after a cancel as well; the return
    // value tells whether they were confirmed.
    for (int side = 0; side < 2; ++side) {
      dsEntry[side] = dlg.GetChosenEntry(side);
      lists[side] = nullptr;
    }
  }
  // The pool lists are released even after OK, so the caller receives entry numbers and no open
  // connections. The dialog is already destroyed by now and its workers have ended.
  for (COstrelDsPoolList*& pool : pools) {
    if (pool)
      if (COstrelComFcd* com = COstrelComFcd::Get()) com->ReleaseDsPoolList(pool);
    pool = nullptr;
  }
  return result == wxID_OK;
}

void CAddCmpRootDlgUI::ReleaseLists(COstrelDsList* lists[2]) {
  // DoModal hands over no lists of its own.
  for (int side = 0; side < 2; ++side) lists[side] = nullptr;
}
