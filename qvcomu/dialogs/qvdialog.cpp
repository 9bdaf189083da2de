/*
 * Gives a wxDialog its shared event plumbing: idle, key, DPI and colour events are bound before
 * the window is created and passed on to methods that derived dialogs override. The first showing
 * runs OnInitDialog, and after that the idle pass takes one of two paths, depending on whether the
 * toolkit is running the dialog modally. Destruction drops what the font and image pools hold for
 * this window.
 */
#include "qvcomu/dialogs/qvdialog.h"

#include <wx/app.h>

#include "qvcom/ui/qvdpi.h"
#include "qvcom/ui/qvmainframe.h"

namespace {
// The keysyms of Break (Ctrl+Pause) and Cancel, which the toolkit gives no
// key code of its own.
constexpr uint32_t kKeysymBreak = 0xFF6B;
constexpr uint32_t kKeysymCancel = 0xFF69;
}  // namespace

CQVDialog::CQVDialog() { BindHandlers(); }

CQVDialog::CQVDialog(int templateId, wxWindow* parent) {
  BindHandlers();
  Create(parent, templateId, wxString());
}

CQVDialog::CQVDialog(wxWindow* parent) {
  BindHandlers();
  Create(parent, IDD_GRID_PARENT, "Grid Parent Dialog", wxDefaultPosition, wxDefaultSize,
         wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
  SetSize(ConvertDialogToPixels(wxSize(256, 158)));
}

CQVDialog::~CQVDialog() {
  // A dialog is a top-level window: its pool entries go with it.
  CQVFontPool::Get().Clear(this);
  CQVImagePool::get().Clear(this);
}

bool CQVDialog::Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                       const wxSize& size, long style) {
  return wxDialog::Create(parent, id, title, pos, size, style);
}

void CQVDialog::BindHandlers() {
  Bind(wxEVT_IDLE, &CQVDialog::OnIdle, this);
  Bind(wxEVT_CHAR_HOOK, &CQVDialog::OnCharHook, this);
  Bind(wxEVT_DPI_CHANGED, [this](wxDPIChangedEvent& e) { OnDPIChanged(e); });
  Bind(wxEVT_SYS_COLOUR_CHANGED, [this](wxSysColourChangedEvent& e) { OnThemeChanged(e); });
}

bool CQVDialog::Show(bool show) {
  if (show && !m_bInitDone) {
    // Set before the call, so an OnInitDialog that shows the dialog itself does not run a second
    // time.
    m_bInitDone = true;
    OnInitDialog();
  }
  return wxDialog::Show(show);
}

void CQVDialog::StretchControlsRight(int right, const std::vector<wxWindow*>& controls) {
  const int margin = FromDIP(10);
  for (wxWindow* control : controls) {
    if (!control) continue;
    const wxRect r = control->GetRect();
    // With right = 300 at 96 DPI, a control at x = 40 becomes 300 - 10 - 40 = 250 wide and ends at
    // 290.
    control->SetSize(r.x, r.y, right - margin - r.x, r.height);
    control->Refresh(true);
  }
}

intptr_t CQVDialog::OnKickIdle(uintptr_t wParam, intptr_t lParam) {
  UpdateWindowUI(wxUPDATE_UI_FROMIDLE);
  auto* main = wxTheApp ? dynamic_cast<CQVMainFrame*>(wxTheApp->GetTopWindow()) : nullptr;
  if (!main || main == static_cast<wxWindow*>(this)) return 0;
  return main->OnDialogKickIdle(wParam, lParam);
}

void CQVDialog::OnIdleUpdateCmdUI() {
  if (IsShown()) UpdateWindowUI(wxUPDATE_UI_FROMIDLE);
}

void CQVDialog::RecalcView() {
  const wxSize client = GetClientSize();
  RecalcView(client.x, client.y);
}

void CQVDialog::OnDPIChanged(wxDPIChangedEvent& event) {
  event.Skip();
  // RecalcView comes last, so a layout override works with the metrics and pool entries already
  // changed for the new DPI.
  InitForDpi();
  CQVFontPool::Get().OnDpiChanged(this);
  CQVImagePool::get().OnDpiChanged(this);
  RecalcView();
}

void CQVDialog::OnIdle(wxIdleEvent& event) {
  event.Skip();
  if (IsModal()) OnKickIdle(0, 0);
  else OnIdleUpdateCmdUI();
}

bool CQVDialog::IsBreakKey(const wxKeyEvent& event) {
  if (event.GetKeyCode() == WXK_CANCEL) return true;
#ifdef __WXGTK__
  // On GTK the raw key code is the X keysym, so it can be compared with the two constants.
  const uint32_t sym = event.GetRawKeyCode();
  if (sym == kKeysymBreak || sym == kKeysymCancel) return true;
#endif
  return false;
}

void CQVDialog::OnCharHook(wxKeyEvent& event) {
  // Ctrl+Break stops nothing in a dialog and must not reach its controls.
  if (IsBreakKey(event)) return;
  // Without Skip the toolkit takes the key as handled, and no key-down or char event follows.
  event.Skip();
}
