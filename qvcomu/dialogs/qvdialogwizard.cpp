/*
 * Leads the user through a list of page windows, of which ShowPage keeps one visible, with the OK
 * button serving as Next and Finish. A click on it first sends the current page a leave event that
 * can refuse the move, then shows the next page or finishes. The button states are worked out in
 * the update handlers from m_nIndex, the number of pages and the page's own answer. m_nIndex must
 * follow the current page whenever m_vPages changes.
 */
#include "qvcomu/dialogs/qvdialogwizard.h"

#include <algorithm>

#include "qvcomu/helpers/qvwndscale.h"

wxDEFINE_EVENT(QVEVT_WIZARD_PAGE_LEAVE, CQVWizardPageLeaveEvent);

CQVWizardPageLeaveEvent::CQVWizardPageLeaveEvent(wxWindow* page)
    : wxEvent(page ? page->GetId() : 0, QVEVT_WIZARD_PAGE_LEAVE) {
  SetEventObject(page);
}

CQVDialogWizard::CQVDialogWizard(int templateId, wxWindow* parent) : CQVDialogResize(templateId, parent, 0) {
  BindHandlers();
}

CQVDialogWizard::CQVDialogWizard(wxWindow* parent) : CQVDialogResize(IDD_WIZARD, parent, 0) {
  SetTitle("Dialog");
  SetClientSize(ConvertDialogToPixels(wxSize(288, 207)));
  const wxSize button = ConvertDialogToPixels(wxSize(50, 14));
  new wxButton(this, IDC_BACK, "< &Back", ConvertDialogToPixels(wxPoint(72, 186)), button);
  auto* next = new wxButton(this, wxID_OK, "&Next >", ConvertDialogToPixels(wxPoint(125, 186)), button);
  new wxButton(this, wxID_CANCEL, "Cancel", ConvertDialogToPixels(wxPoint(178, 186)), button);
  new wxButton(this, wxID_HELP, "&Help", ConvertDialogToPixels(wxPoint(231, 186)), button);
  // Apply and Help compete for the rightmost place; OnInitDialog shows one of them and hides the
  // other.
  auto* apply = new wxButton(this, wxID_APPLY, "&Apply", ConvertDialogToPixels(wxPoint(231, 158)), button);
  apply->Hide();
  next->SetDefault();
  BindHandlers();
}

void CQVDialogWizard::BindHandlers() {
  // Handled without Skip, so wxDialog's default, which would close the dialog on OK, does not run.
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBnClickedBack(); }, IDC_BACK);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnHelp(); }, wxID_HELP);
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnHelp(); }, wxID_HELP);
  Bind(wxEVT_UPDATE_UI, &CQVDialogWizard::OnUpdateBack, this, IDC_BACK);
  Bind(wxEVT_UPDATE_UI, &CQVDialogWizard::OnUpdateOK, this, wxID_OK);
  Bind(wxEVT_UPDATE_UI, &CQVDialogWizard::OnUpdateCancel, this, wxID_CANCEL);
}

void CQVDialogWizard::DoDataExchange() {
  CQVDialogResize::DoDataExchange();
  m_pBack = dynamic_cast<wxButton*>(FindChild(IDC_BACK));
  m_pHelp = dynamic_cast<wxButton*>(FindChild(wxID_HELP));
}

bool CQVDialogWizard::OnInitDialog() {
  // The base lays out Cancel and OK first, and the gap is then measured between them. GetRight is
  // the last pixel inside the button, hence the extra 1: OK ending at 310 and Cancel starting at
  // 319 give 8.
  CQVDialogResize::OnInitDialog();
  // The first layout's gap, as the buttons now lie.
  if (m_pOK && m_pCancel) m_nButtonGap = m_pCancel->GetPosition().x - m_pOK->GetRect().GetRight() - 1;
  const bool apply = IsApplyButtonApplicable();
  if (m_pHelp) m_pHelp->Show(!apply);
  if (m_pApply) m_pApply->Show(apply);
  if (m_pHelp && !apply) m_vBottomButtons.push_back(m_pHelp);
  if (m_pBack) m_vBottomButtons.push_back(m_pBack);
  RecalcView();
  return true;
}

void CQVDialogWizard::RecalcView(int cx, int cy) {
  CQVDialogResize::RecalcView(cx, cy);
  if (m_pOK) {
    std::vector<wxWindow*> buttons;
    // The base call has just placed its own buttons; this pass places them again with Help or
    // Apply at the far right and Back at the far left. A null button is left out and the others
    // close up.
    wxWindow* last = IsApplyButtonApplicable() ? static_cast<wxWindow*>(m_pApply) : m_pHelp;
    for (wxWindow* button : {last, static_cast<wxWindow*>(m_pCancel), static_cast<wxWindow*>(m_pOK),
                             static_cast<wxWindow*>(m_pBack)})
      if (button) buttons.push_back(button);
    LayoutBottomButtons(buttons, cx, cy, m_nButtonGap);
  }
  // Hidden pages are sized as well, so ShowPage needs no layout of its own.
  for (wxWindow* page : m_vPages) InitPositionSize(page, cx, cy);
}

void CQVDialogWizard::InitPositionSize(wxWindow* page) {
  const wxSize client = GetClientSize();
  InitPositionSize(page, client.x, client.y);
}

void CQVDialogWizard::InitPositionSize(wxWindow* page, int cx, int cy) {
  if (!page) return;
  const int m = QVWndScaleText(this, 2);
  // A dialog lower than its button band gives a height of 0, not a negative number, which
  // wxWidgets could take as a default size.
  page->SetSize(m, m, std::max(0, cx - m), std::max(0, cy - GetBottomOffset()));
}

// Returns 1 for a null page or one already in the list, else 0. The page must be a child of this
// dialog, as the tab order can only be changed among siblings.
long CQVDialogWizard::AddPage(wxWindow* page, unsigned index) {
  if (!page || GetIndex(page) != NO_PAGE) return 1;
  InitPositionSize(page);
  // The page's controls come before the buttons when tabbing.
  if (wxWindow* first = m_pBack ? m_pBack : (GetChildren().empty() ? nullptr : GetChildren().front()))
    if (first != page) page->MoveBeforeInTabOrder(first);
  // A page stays hidden until ShowPage picks it.
  page->Hide();
  if (index >= m_vPages.size()) {
    m_vPages.push_back(page);
  } else {
    // With page 1 current, an insert at 0 or 1 makes it page 2, while an insert at 2 leaves it at
    // 1.
    m_vPages.insert(m_vPages.begin() + index, page);
    // The current page stays current.
    if (m_nIndex != NO_PAGE && index <= m_nIndex) ++m_nIndex;
  }
  return 0;
}

// Only the list entry goes; the page window is not destroyed. Removing the current page leaves
// none current, and no other page is shown in its place.
bool CQVDialogWizard::RemovePage(wxWindow* page) {
  const unsigned index = GetIndex(page);
  if (index == NO_PAGE) return false;
  m_vPages.erase(m_vPages.begin() + index);
  if (index == m_nIndex) {
    page->Hide();
    m_nIndex = NO_PAGE;
  } else if (m_nIndex != NO_PAGE && index < m_nIndex) {
    --m_nIndex;  // the same page stays current
  }
  return true;
}

void CQVDialogWizard::ShowPage(unsigned index) {
  if (index == m_nIndex || index >= m_vPages.size()) return;
  // Taken before m_nIndex changes, since it is the page at the old index. The new page is shown
  // before the old one is hidden, so the page area is not left empty in between.
  wxWindow* previous = GetPage();
  wxWindow* page = m_vPages[index];
  page->Show();
  if (previous) previous->Hide();
  page->SetFocus();
  m_nIndex = index;
}

wxWindow* CQVDialogWizard::GetPage(unsigned index) const { return index < m_vPages.size() ? m_vPages[index] : nullptr; }

unsigned CQVDialogWizard::GetIndex(const wxWindow* page) const {
  auto it = std::find(m_vPages.begin(), m_vPages.end(), page);
  return it == m_vPages.end() ? NO_PAGE : unsigned(it - m_vPages.begin());
}

void CQVDialogWizard::OnFinish() { EndDialog(wxID_OK); }

void CQVDialogWizard::OnOK() {
  if (m_vPages.empty()) return;
  if (wxWindow* page = GetPage()) {
    CQVWizardPageLeaveEvent leave(page);
    page->GetEventHandler()->ProcessEvent(leave);
    // A nonzero result set by the page's handler keeps the wizard where it is.
    if (leave.GetResult() != 0) return;
  }
  // Index and page count are read after the leave event, so pages added or removed by its handler
  // count. With three pages, index 1 leads to page 2 and index 2 to OnFinish. With no current page
  // the sum has to wrap to 0, so NO_PAGE must remain the largest unsigned value.
  if (m_nIndex == NO_PAGE || m_nIndex + 1 < m_vPages.size()) ShowPage(m_nIndex + 1);
  else OnFinish();
}

void CQVDialogWizard::OnHelp() {
  wxWindow* page = GetPage();
  if (!page) return;
  wxHelpEvent help(wxEVT_HELP, page->GetId());
  help.SetEventObject(page);
  // Goes to the page's own handlers only and does not climb back to the dialog.
  page->GetEventHandler()->ProcessEventLocally(help);
}

void CQVDialogWizard::OnUpdateBack(wxUpdateUIEvent& event) {
  event.Enable(m_nIndex != NO_PAGE && m_nIndex > 0 && !IsActive());
}

void CQVDialogWizard::OnUpdateCancel(wxUpdateUIEvent& event) { event.Enable(!IsActive()); }

void CQVDialogWizard::OnUpdateOK(wxUpdateUIEvent& event) {
  // With three pages the label becomes Finish at index 2; a single page never gets it.
  const bool last = m_vPages.size() >= 2 && m_nIndex + 1 == m_vPages.size();
  event.SetText(last ? "&Finish" : "&Next >");
  wxWindow* page = GetPage();
  bool enable = false;
  if (page && m_vPages.size() >= 2) {
    // The page decides; its own handlers only, so that the question does
    // not come back up to the wizard.
    wxUpdateUIEvent ask(wxID_OK);
    ask.SetEventObject(page);
    page->GetEventHandler()->ProcessEventLocally(ask);
    // The page has to enable the button explicitly: without an answer GetSetEnabled is false and
    // the button stays grey.
    enable = ask.GetSetEnabled() && ask.GetEnabled();
  }
  event.Enable(enable);
}
