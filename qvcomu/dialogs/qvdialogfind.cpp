/*
 * Runs the one find and replace tool that the editors share. Open reuses the live dialog or builds
 * a new one, and the toolbar commands switch it between the Find and Replace views. A search has
 * m_detail read its fields, calls the CQVFind object and then refills the lists, in that order.
 * Button states are not set by the searches: they are recomputed through update events from the
 * current texts and target.
 */
#include "qvcomu/dialogs/qvdialogfind.h"

#include <wx/button.h>

#include "qvcom/ui/qvmainframe.h"
#include "qvcom/ui/qvthemeimage.h"
#include "qvcomu/editor/qvwndedit.h"
#include "qvcomu/helpers/qvaccel.h"
#include "qvcomu/helpers/qvresource.h"
#include "qvcomu/helpers/qvsysmetric.h"
#include "qvcomu/helpers/qvuievent.h"

namespace {

// The tool now in use, or null. Open sets it only after the dialog has been shown; it is cleared
// when that dialog is replaced or destroyed.
CQVDialogFind* g_pDialog = nullptr;

// Each item is registered only if nothing loads under its id, so resources that already exist win.
// Both the constructor and QVInstallFindDialog call this; the flag makes later calls return at
// once.
void RegisterResources() {
  static bool done = false;
  if (done) return;
  done = true;
  if (!QVLoadAccel(CQVDialogFind::IDR_ACCEL))
    QVRegisterAccel(CQVDialogFind::IDR_ACCEL, {{0, WXK_F3, uint32_t(CQVDialogFind::ID_EDIT_REPEAT)},
                                               {QV_ACCEL_SHIFT, WXK_F3, uint32_t(CQVDialogFind::ID_EDIT_REPEAT)},
                                               {QV_ACCEL_CTRL, 'F', uint32_t(FINDVIEW::Find.GetCmdID())},
                                               {QV_ACCEL_CTRL, 'H', uint32_t(FINDVIEW::Replace.GetCmdID())}});
  QVToolBarDef bar;
  if (!QVLoadToolBar(CQVDialogFind::IDR_TOOLBAR, bar))
    QVRegisterToolBar(CQVDialogFind::IDR_TOOLBAR,
                      {uint32_t(FINDVIEW::Find.GetCmdID()), uint32_t(FINDVIEW::Replace.GetCmdID())});
  // The buttons show their texts; their pictures serve a display with images.
  if (!QVHasCommandImage(uint32_t(FINDVIEW::Find.GetCmdID())))
    QVRegisterCommandImage(uint32_t(FINDVIEW::Find.GetCmdID()), {"edit-find", "system-search"});
  if (!QVHasCommandImage(uint32_t(FINDVIEW::Replace.GetCmdID())))
    QVRegisterCommandImage(uint32_t(FINDVIEW::Replace.GetCmdID()), {"edit-find-replace", "edit-find"});
  std::string text;
  if (!QVLoadString(uint32_t(FINDVIEW::Find.GetCmdID()), text))
    QVRegisterString(uint32_t(FINDVIEW::Find.GetCmdID()), "Switch to Find\nSwitch to Find");
  if (!QVLoadString(uint32_t(FINDVIEW::Replace.GetCmdID()), text))
    QVRegisterString(uint32_t(FINDVIEW::Replace.GetCmdID()), "Switch to Replace\nSwitch to Replace");
}

}  // namespace

int CQVToolbarFind::GetTextButtonInfo(std::vector<tagButtonInfo>& list) {
  list.clear();
  for (const FINDVIEW* view : FINDVIEW::m_pAFindView)
    list.push_back(tagButtonInfo{uint32_t(view->GetCmdID()), view->GetLabel(), false});
  return int(list.size());
}

// Bases are constructed before members, so m_detail does not exist yet when its address is passed
// on. The base constructor may keep the pointer but must not call through it.
CQVDialogFind::CQVDialogFind(CQVFind* find, wxWindow* parent)
    : CQVDialogToolbarWnd<dialogfindTYPE>(IDD, parent, tagOpenDialogParam{"Find and Replace", "", -1, 0}, &m_detail,
                                          0),
      m_pFind(find),
      m_detail(find) {
  RegisterResources();
  // The base starts this flag as true. Open sets it again after construction and later compares it
  // with the main window's state to decide whether the dialog can be reused.
  SetModal(false);
  SetSize(ConvertDialogToPixels(wxSize(182, 182)));
  m_pFindNext = new wxButton(this, IDC_FIND_NEXT, "&Find Next");
  m_pReplace = new wxButton(this, IDC_REPLACE, "&Replace");
  m_pReplaceAll = new wxButton(this, IDC_REPLACE_ALL, "Replace &All");
  m_pFindNext->SetDefault();
  BindHandlers();
}

void CQVDialogFind::BindHandlers() {
  for (const FINDVIEW* view : FINDVIEW::m_pAFindView) {
    Bind(wxEVT_MENU, [this, view](wxCommandEvent&) { SetView(*view); }, view->GetCmdID());
    Bind(wxEVT_UPDATE_UI, [this, view](wxUpdateUIEvent& e) {
      e.Enable(true);
      // Keeps the button of the current view checked, however the view was changed.
      e.Check(GetView().Is(*view));
    }, view->GetCmdID());
  }
  Bind(wxEVT_MENU, [this](wxCommandEvent&) {
    // F3 and Shift+F3 share one command, so the direction comes from Shift. For an accelerator the
    // key event's own state counts: Shift+F3 gives 1 and searches up. When the command comes by
    // another way the value is -1, and the keyboard is asked instead.
    const int shift = CQVDialogAccelStack::GetKeyShift();
    OnEditFindNext(shift >= 0 ? shift == 1 : wxGetKeyState(WXK_SHIFT));
  }, ID_EDIT_REPEAT);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnReplace(); }, IDC_REPLACE);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnReplaceAll(); }, IDC_REPLACE_ALL);
  for (int id : {IDC_FIND_NEXT, ID_EDIT_REPEAT})
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(CanFind()); }, id);
  for (int id : {IDC_REPLACE, IDC_REPLACE_ALL})
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(CanReplace()); }, id);
  Bind(wxEVT_ACTIVATE, &CQVDialogFind::OnActivate, this);
  Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& event) {
    event.Skip();
    // Destroy events of child windows travel up to the dialog too; without this test the first
    // child to go would unregister it.
    if (event.GetEventObject() != this) return;
    if (auto* main = dynamic_cast<CQVMainFrame*>(QVGetMainWnd())) main->RemovePopup(this);
    // Destruction of a dialog can be deferred, so by now g_pDialog may already point to its
    // successor, which must stay.
    if (g_pDialog == this) g_pDialog = nullptr;
  });
}

wxButton* CQVDialogFind::GetButton(int id) const {
  switch (id) {
    case IDC_FIND_NEXT: return m_pFindNext;
    case IDC_REPLACE: return m_pReplace;
    case IDC_REPLACE_ALL: return m_pReplaceAll;
    default: return nullptr;
  }
}

bool CQVDialogFind::OnInitDialog() {
  CQVDialogToolbarWnd<dialogfindTYPE>::OnInitDialog();
  // At a text scale of 1.5 the minimum is 240 x 235, the fraction being cut off.
  SetMinSize(wxSize(int(160 * QVTextScale(this)), int(157 * QVTextScale(this))));
  // Paired with RemovePopup in the destroy handler.
  if (auto* main = dynamic_cast<CQVMainFrame*>(QVGetMainWnd())) main->AddPopup(this);
  const bool replace = GetView().Is(FINDVIEW::Replace);
  // Open sets the first view on m_detail directly, past SetView, so the buttons are matched to it
  // here.
  m_pReplace->Show(replace);
  m_pReplaceAll->Show(replace);
  FitView();
  return false;
}

bool CQVDialogFind::Show(bool show) {
  if (!CQVDialogToolbarWnd<dialogfindTYPE>::Show(show)) return false;
  if (show && GetDetailWnd()) m_detail.OnShowDetail();
  return true;
}

void CQVDialogFind::SetView(const FINDVIEW& view) {
  const bool changed = !GetView().Is(view);
  m_detail.SetView(view);
  // The height is refitted only when the view really changes; asking for the current view again
  // keeps a height the user has chosen.
  if (changed && GetDetailWnd()) FitView();
  const bool replace = view.Is(FINDVIEW::Replace);
  m_pReplace->Show(replace);
  m_pReplaceAll->Show(replace);
}

void CQVDialogFind::RecalcView(int cx, int cy) {
  CQVDialogToolbarWnd<dialogfindTYPE>::RecalcView(cx, cy);
  // Sizing can happen before the constructor has made the buttons; then only the base lays out.
  if (!m_pFindNext) return;
  const double t = QVTextScale(this);
  const wxSize b = m_pFindNext->GetBestSize();
  // All three buttons take Find Next's best size and are placed from the bottom right corner. With
  // t = 1, a 300 x 200 client area and 80 x 24 buttons, Find Next lies at (214, 168), Replace at
  // (214, 134) and Replace All at (126, 134), which leaves 10 pixels between the rows.
  const int x = cx - int(6 * t) - b.x;
  const int y2 = cy - int(8 * t) - 2 * b.y - int(10 * t);
  m_pFindNext->SetSize(x, cy - int(8 * t) - b.y, b.x, b.y);
  m_pReplace->SetSize(x, y2, b.x, b.y);
  m_pReplaceAll->SetSize(x - b.x - int(8 * t), y2, b.x, b.y);
  for (wxButton* button : {m_pFindNext, m_pReplace, m_pReplaceAll}) button->Refresh();
}

void CQVDialogFind::FitView() {
  if (!m_pFindNext || !GetDetailWnd()) return;
  const double t = QVTextScale(this);
  const int h = m_pFindNext->GetBestSize().y;
  wxPoint barPos, viewPos;
  wxSize barSize, viewSize;
  CalcView(barPos, barSize, viewPos, viewSize, GetClientSize().x, GetClientSize().y);
  const wxCheckBox* regexp = m_detail.GetCheck(CQVDialogFindDetail::IDC_REGEXP);
  // Adds up the window frame, the view's top, the lower edge of the regexp box, the margins and
  // one button row. GetBottom is the last pixel inside the box, hence the + 1. The Replace view
  // needs a second row: with h = 24 and t = 1 it is 34 higher. The width stays.
  int height = (GetSize().y - GetClientSize().y) + viewPos.y + regexp->GetRect().GetBottom() + 1 +
               2 * GetBottomOffset() + int(16 * t) + h;
  if (GetView().Is(FINDVIEW::Replace)) height += h + int(10 * t);
  SetSize(GetSize().x, height);
}

bool CQVDialogFind::CanFind() const {
  return !m_detail.GetFindCombo()->GetValue().empty() && m_pFind->IsTargetReady();
}

bool CQVDialogFind::CanReplace() const {
  CQVWndEdit* target = m_pFind->GetTarget();
  // Equal texts disable replacing, as it would change nothing. An empty replacement is allowed,
  // because CanFind already requires a find text that is not empty.
  return CanFind() && target && !target->IsReadOnly() &&
         m_detail.GetFindCombo()->GetValue() != m_detail.GetReplaceCombo()->GetValue();
}

void CQVDialogFind::FocusFind() {
  wxComboBox* combo = m_detail.GetFindCombo();
  combo->SetFocus();
  // With the text selected, typing replaces the last search.
  combo->SelectAll();
}

// OK means a search here and leaves the dialog open.
void CQVDialogFind::OnOK() { OnFindNext(); }

void CQVDialogFind::OnFindNext() {
  // Tested first, so without a ready target neither the fields nor the lists are touched.
  if (!m_pFind->IsTargetReady()) return;
  m_detail.ReadFields(false);
  m_pFind->Find(this, 0);
  m_detail.RefillLists();
  FocusFind();
}

void CQVDialogFind::OnReplace() {
  if (!m_pFind->IsTargetReady()) return;
  m_detail.ReadFields(true);
  m_pFind->Find(this, CQVFind::FIND_REPLACE);
  m_detail.RefillLists();
  FocusFind();
}

void CQVDialogFind::OnReplaceAll() {
  if (!m_pFind->IsTargetReady()) return;
  m_detail.ReadFields(true);
  m_pFind->ReplaceAll(this);
  m_detail.RefillLists();
  FocusFind();
}

void CQVDialogFind::OnEditFindNext(bool up) {
  // The direction applies to this one search. The saved setting comes back even when there was no
  // target to search.
  const bool saved = m_pFind->IsSearchUp();
  m_pFind->SetSearchUp(up);
  CQVWndEdit* target = m_pFind->GetTarget();
  if (target && m_pFind->IsTargetReady()) {
    // Unlike the Find Next button, this moves the focus to the editor and leaves it there.
    target->SetFocus();
    m_detail.ReadFields(false);
    m_pFind->Find(target, 0);
    m_detail.RefillLists();
  }
  m_pFind->SetSearchUp(saved);
}

void CQVDialogFind::OnCancel() {
  // Must come before Destroy, while the detail's controls still exist. The dialog is destroyed
  // rather than hidden, so a later Open builds a new one.
  m_detail.StoreLookIn();
  SetReturnCode(qvtbdlg::RESULT_CANCEL);
  Destroy();
}

void CQVDialogFind::OnActivate(wxActivateEvent& event) {
  event.Skip();
  if (!GetDetailWnd()) return;
  m_detail.RefreshLookIn();
  m_detail.GetFindCombo()->SetFocus();
}

CQVDialogFind* CQVDialogFind::GetDialog() { return g_pDialog; }

void CQVDialogFind::Open(CQVWndEdit* editor, int view, const LOOKIN* chosen) {
  wxWindow* main = QVGetMainWnd();
  // The toolkit disables other windows while a modal dialog runs, so a disabled main window shows
  // that the call comes from within one.
  const bool disabled = main && !main->IsEnabled();
  // The parent is fixed at construction, so a change of mode needs a new dialog. A tool made with
  // the main window enabled has the flag false; opened again under a modal dialog, false != true
  // and it is replaced.
  if (g_pDialog && g_pDialog->GetModal() != disabled) {
    // Opened from an editor inside a modal dialog the tool belongs to that
    // editor; the other way round it belongs to no window.
    g_pDialog->Destroy();
    g_pDialog = nullptr;
  }
  if (g_pDialog) {
    g_pDialog->SetView(FINDVIEW::GetFromID(uint32_t(view)));
    CQVFind& find = CQVWndEdit::m_find;
    if (!find.GetPendingText().empty()) {
      g_pDialog->SetFindWhat(find.GetPendingText());
      // Used up here, so the next Open does not put the same text in again.
      find.ClearPendingText();
    }
    if (chosen) g_pDialog->SetLookIn(*chosen);
    if (g_pDialog->IsShown()) g_pDialog->Raise();
    else g_pDialog->Show();
    g_pDialog->m_detail.GetFindCombo()->SetFocus();
    return;
  }
  auto* dlg = new CQVDialogFind(&CQVWndEdit::m_find, disabled ? editor : nullptr);
  dlg->SetModal(disabled);
  // Set before Show, so that OnInitDialog already fits the height and buttons to the requested
  // view.
  dlg->m_detail.SetView(FINDVIEW::GetFromID(uint32_t(view)));
  if (!dlg->Show()) {
    // g_pDialog is still null here, so the next Open starts afresh.
    dlg->Destroy();
    return;
  }
  g_pDialog = dlg;
  if (chosen) dlg->SetLookIn(*chosen);
}

void QVInstallFindDialog() {
  RegisterResources();
  // Editors open the tool through this function pointer, so it has to be installed before they
  // can.
  CQVWndEdit::SetFindOpener(&CQVDialogFind::Open);
}
