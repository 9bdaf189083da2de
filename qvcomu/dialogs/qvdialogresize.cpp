/*
 * Runs the life of a sizable dialog, from construction through its first layout to every later
 * size change. OnInitDialog finds the controls, restores the placement, works out the
 * DPI-dependent measures and makes the first layout; after that OnSize moves the grip and calls
 * the virtual RecalcView with the client size. CQVDialogResize fills these hooks with a row of
 * buttons whose shared size and band height come from the OK button. The row and the band depend
 * on m_pOK, so DoDataExchange must run before either is worked out.
 */
#include "qvcomu/dialogs/qvdialogresize.h"

#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/settings.h>

#include <algorithm>

#include "qvcomu/helpers/qvwndscale.h"

// The grip is a child window in the corner, so that it takes the mouse
// whatever the toolkit gives a dialog's own client area.
class CQVDialogResizeBase::Grip : public wxWindow {
 public:
  // The grip is a child of the dialog, so wxWidgets destroys it along with the dialog.
  explicit Grip(CQVDialogResizeBase* owner)
      : wxWindow(owner, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE), m_pOwner(owner) {
    SetCursor(wxCursor(wxCURSOR_SIZENWSE));
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
      wxPaintDC dc(this);
      m_pOwner->DrawGripper(dc, wxRect(GetClientSize()));
    });
    // The pointer's place on the screen: the grip itself moves as it sizes.
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) {
      m_bSizing = true;
      m_ptStart = wxGetMousePosition();
      m_szStart = m_pOwner->GetSize();
      // The capture keeps motion events coming when the pointer leaves the small grip during a
      // fast drag.
      CaptureMouse();
    });
    Bind(wxEVT_MOTION, [this](wxMouseEvent&) {
      if (!m_bSizing) return;
      const wxPoint delta = wxGetMousePosition() - m_ptStart;
      const wxSize min = m_pOwner->GetMinSize();
      // The size comes from the start of the drag plus the whole movement, so clamping at the
      // minimum builds up no error. From 400 x 300, a movement of (50, -20) gives 450 x 280.
      m_pOwner->SetSize(std::max(min.x, m_szStart.x + delta.x), std::max(min.y, m_szStart.y + delta.y));
    });
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent&) {
      m_bSizing = false;
      // The capture may already have been lost, and ReleaseMouse asserts in a window that does not
      // hold it.
      if (HasCapture()) ReleaseMouse();
    });
    // wxWidgets requires a window that captures the mouse to handle this event. The drag ends
    // here, since no button-up may follow.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { m_bSizing = false; });
  }
  bool AcceptsFocus() const override { return false; }

 private:
  CQVDialogResizeBase* m_pOwner;
  bool m_bSizing = false;
  wxPoint m_ptStart;
  wxSize m_szStart;
};

CQVDialogResizeBase::CQVDialogResizeBase() { BindHandlers(); }

CQVDialogResizeBase::CQVDialogResizeBase(int templateId, wxWindow* parent) {
  // Handlers come before Create, so a size event raised during creation already reaches OnSize.
  // Virtual calls made then stop at this class, because the derived part is not constructed yet.
  BindHandlers();
  Create(parent, templateId, wxString(), wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
}

void CQVDialogResizeBase::BindHandlers() {
  m_bTheme = true;
  Bind(wxEVT_SIZE, &CQVDialogResizeBase::OnSize, this);
  Bind(wxEVT_DESTROY, &CQVDialogResizeBase::OnDestroy, this);
}

void CQVDialogResizeBase::InitForDpi() { m_nBottomOffset = QVWndEdge(this); }

void CQVDialogResizeBase::OnThemeChanged(wxSysColourChangedEvent& event) {
  // The theme's parts are looked up afresh.
  m_bTheme = true;
  if (m_pGrip) m_pGrip->Refresh();
  event.Skip();
}

// The order matters. Restoring the placement can size the dialog, and the layout that follows
// needs the controls found by DoDataExchange. InitForDpi needs them too, to measure the OK button.
bool CQVDialogResizeBase::OnInitDialog() {
  DoDataExchange();
  CQVDialogPos::OnInitDialog();
  InitForDpi();
  OnInterInitDialog();
  UpdateTitle();
  PlaceGrip();
  RecalcView();
  return true;
}

void CQVDialogResizeBase::UpdateTitle() {
  std::string title;
  GetTitle(title);
  const wxString text = wxString::FromUTF8(title);
  if (text != GetTitle()) SetTitle(text);
}

wxWindow* CQVDialogResizeBase::FindChild(int id) const {
  for (wxWindow* child : GetChildren())
    if (child->GetId() == id) return child;
  return nullptr;
}

// With a 400 x 300 client area at 96 DPI, n is 16 and the square starts at (384, 284).
wxRect CQVDialogResizeBase::GetGripRect() const {
  const wxSize client = GetClientSize();
  const int n = QVWndScaleText(this, 16);
  return wxRect(client.x - n, client.y - n, n, n);
}

int CQVDialogResizeBase::OnNcHitTest(const wxPoint& client) const {
  if (IsDrawGripper() && IsShown() && GetGripRect().Contains(client)) return HTBOTTOMRIGHT;
  return HTCLIENT;
}

wxWindow* CQVDialogResizeBase::GetGripWindow() const { return m_pGrip; }

void CQVDialogResizeBase::PlaceGrip() {
  // Without a native window there is nothing to parent the grip to; a later size event or
  // OnInitDialog places it.
  if (!GetHandle()) return;
  if (!IsDrawGripper()) {
    if (m_pGrip) m_pGrip->Hide();
    return;
  }
  // Made on first need and then kept: a dialog that stops drawing a grip only hides it.
  if (!m_pGrip) m_pGrip = new Grip(this);
  m_pGrip->SetSize(GetGripRect());
  m_pGrip->Show();
  // Sibling controls may cover the corner, so the grip goes to the top of the stacking order.
  m_pGrip->Raise();
  m_pGrip->Refresh();
}

void CQVDialogResizeBase::DrawGripper(wxDC& dc, const wxRect& grip) const {
  dc.SetBackground(wxBrush(GetBackgroundColour()));
  dc.Clear();
  const wxColour light = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT);
  const wxColour dark = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
  // A 16-pixel grip gives a unit of 2. Below 8 pixels the division gives 0, which would make the
  // shapes vanish, hence the minimum of 1.
  const int unit = std::max(1, grip.width / 8);
  const int right = grip.GetRight(), bottom = grip.GetBottom();
  if (m_bTheme) {
    // The status bar's gripper: a triangle of raised dots.
    dc.SetPen(*wxTRANSPARENT_PEN);
    // Row 0 is the top one with a single dot and row 2 the bottom one with three, filled from the
    // right edge. In a 16-pixel grip the bottom right dot is a 4-pixel square at (9, 9).
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col <= row; ++col) {
        const int x = right - (col + 1) * 3 * unit, y = bottom - (3 - row) * 3 * unit;
        // The light square goes first, one unit down and right; the dark one then covers most of
        // it and leaves a lit lower edge.
        dc.SetBrush(wxBrush(light));
        dc.DrawRectangle(x + unit, y + unit, 2 * unit, 2 * unit);
        dc.SetBrush(wxBrush(dark));
        dc.DrawRectangle(x, y, 2 * unit, 2 * unit);
      }
    return;
  }
  // The classic size grip: diagonal grooves.
  for (int i = 1; i <= 3; ++i) {
    // With a unit of 2 the grooves cut the right and bottom edges 8, 16 and 24 pixels from the
    // corner; what lies outside the grip is clipped.
    const int d = i * 4 * unit;
    dc.SetPen(wxPen(dark, unit));
    dc.DrawLine(right - d, bottom, right, bottom - d);
    dc.SetPen(wxPen(light, unit));
    dc.DrawLine(right - d + unit, bottom, right, bottom - d + unit);
  }
}

void CQVDialogResizeBase::OnSize(wxSizeEvent& event) {
  event.Skip();
  // A minimized window has no useful client size, so the last layout is kept.
  if (IsIconized()) return;
  PlaceGrip();
  const wxSize client = GetClientSize();
  RecalcView(client.x, client.y);
}

void CQVDialogResizeBase::OnDestroy(wxWindowDestroyEvent& event) {
  // Destroy events of the controls pass by too.
  if (event.GetEventObject() == this) {
    m_bTheme = false;
    // The grip goes with its parent, so the pointer is dropped and not deleted.
    m_pGrip = nullptr;
  }
  event.Skip();
}

// --- CQVDialogResize

CQVDialogResize::CQVDialogResize() = default;

CQVDialogResize::CQVDialogResize(int templateId, wxWindow* parent, uint32_t flags)
    : CQVDialogResizeBase(templateId, parent), m_bApplyApplicable((flags & DRF_NO_APPLY) == 0) {
  // The event is not skipped, so wxDialog's own handling of Apply does not run after
  // OnBnClickedApply.
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBnClickedApply(); }, wxID_APPLY);
}

CQVDialogResize::CQVDialogResize(wxWindow* parent, uint32_t flags)
    : CQVDialogResize(IDD_RESIZE, parent, flags) {
  SetTitle("Grid Parent Dialog");
  // A size event raised here finds m_pOK still null, and RecalcView returns without a layout. The
  // button positions below are provisional until the first layout.
  SetClientSize(ConvertDialogToPixels(wxSize(256, 158)));
  const wxSize button = ConvertDialogToPixels(wxSize(50, 14));
  auto* ok = new wxButton(this, wxID_OK, "OK", ConvertDialogToPixels(wxPoint(90, 137)), button);
  new wxButton(this, wxID_CANCEL, "Cancel", ConvertDialogToPixels(wxPoint(144, 137)), button);
  new wxButton(this, wxID_APPLY, "&Apply", ConvertDialogToPixels(wxPoint(199, 137)), button);
  ok->SetDefault();
}

void CQVDialogResize::DoDataExchange() {
  // A missing child, or one that is not a wxButton, leaves its pointer null, and the layout code
  // passes over it.
  m_pOK = dynamic_cast<wxButton*>(FindChild(wxID_OK));
  m_pCancel = dynamic_cast<wxButton*>(FindChild(wxID_CANCEL));
  m_pApply = dynamic_cast<wxButton*>(FindChild(wxID_APPLY));
  m_bHasApply = m_pApply != nullptr;
}

void CQVDialogResize::InitForDpi() {
  CQVDialogResizeBase::InitForDpi();
  m_nButtonGap = QVWndScaleText(this, 8);
  // A tool window or a dialog without an OK button keeps the one-edge band set by the base.
  if (IsToolWindow() || !m_pOK) return;
  // The band holds the buttons as RecalcView lays them out: the OK button's
  // top to the client bottom.
  const int below = QVWndScaleText(this, 8) + m_pOK->GetSize().y;
  m_nBottomOffset = 4 * QVWndEdge(this) + below;
}

void CQVDialogResize::OnInterInitDialog() {
  InitForDpi();
  // Cleared first, so that running this again does not list a button twice.
  m_vBottomButtons.clear();
  if (IsToolWindow()) {
    for (wxWindow* button : {static_cast<wxWindow*>(m_pApply), static_cast<wxWindow*>(m_pCancel),
                             static_cast<wxWindow*>(m_pOK)})
      if (button) button->Hide();
    return;
  }
  if (m_pApply) {
    if (m_bApplyApplicable) m_vBottomButtons.push_back(m_pApply);
    else m_pApply->Hide();
  }
  if (m_pCancel) m_vBottomButtons.push_back(m_pCancel);
  if (m_pOK) m_vBottomButtons.push_back(m_pOK);
}

void CQVDialogResize::RecalcView(int cx, int cy) {
  if (IsToolWindow() || !m_pOK) return;
  // The list is built here and not taken from m_vBottomButtons, which is still empty if restoring
  // the placement sizes the dialog before OnInterInitDialog has run.
  std::vector<wxWindow*> buttons;
  if (m_pApply && m_bApplyApplicable) buttons.push_back(m_pApply);
  if (m_pCancel) buttons.push_back(m_pCancel);
  buttons.push_back(m_pOK);
  LayoutBottomButtons(buttons, cx, cy, m_nButtonGap);
}

// Needs a non-null m_pOK. In a 400 x 300 client area at 96 DPI, with a 75 x 23 OK button and a gap
// of 8, the buttons start at x = 319, 236 and 153, all at y = 269.
void CQVDialogResize::LayoutBottomButtons(const std::vector<wxWindow*>& rightToLeft, int cx, int cy,
                                          int gap) const {
  const wxSize size = m_pOK->GetSize();
  int x = cx - QVWndScaleText(this, 6) - size.x;
  const int y = cy - QVWndScaleText(this, 8) - size.y;
  for (wxWindow* button : rightToLeft) {
    button->SetSize(x, y, size.x, size.y);
    if (!IsCustomButtons()) button->Refresh();
    x -= size.x + gap;
  }
}
