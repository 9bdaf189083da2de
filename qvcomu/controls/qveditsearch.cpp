/*
 * Hosts a borderless wxTextCtrl inside a control that paints the frame, the background and the
 * current target's image itself. Relayout works out the rectangles that painting and mouse hits
 * share, then UpdateLook picks the colours from focus, text and enabled state. Events of the inner
 * edit are handled here: typed text goes on as this control's own wxEVT_TEXT, while Escape and a
 * target chosen from the menu go to the parent as notify events. Create must succeed before the
 * text methods are used, since several of them use the edit unchecked.
 */
#include "qvcomu/controls/qveditsearch.h"

#include <wx/dcbuffer.h>
#include <wx/menu.h>
#include <wx/renderer.h>
#include <wx/settings.h>

#include <algorithm>
#include <memory>

#include "qvcom/ui/qvdpi.h"
#include "qvcomu/helpers/qvfocus.h"
#include "qvcomu/helpers/qvownresources.h"
#include "qvcomu/helpers/qvresource.h"
#include "qvcomu/helpers/qvsysmetric.h"
#include "qvcomu/helpers/qvuievent.h"
#include "qvcomu/helpers/qvuimenu.h"
#include "qvcomu/helpers/qvwxstr.h"

namespace {

// The image size of the DPI, in window pixels.
wxSize ImageSize(const wxWindow* wnd) {
  // The toolkit scales by itself, so its share is divided out; a 24 pixel image at toolkit scale
  // 1.5 becomes 16. Fractions are cut off.
  const CQVDpiInfo dpi(wnd);
  const double toolkit = CQVDpiInfo::getToolkitScale(wnd);
  return wxSize(int(dpi.getImageCx() / toolkit), int(dpi.getImageCy() / toolkit));
}

}  // namespace

CQVEditSearch::CQVEditSearch() {
  Bind(wxEVT_PAINT, &CQVEditSearch::OnPaint, this);
  Bind(wxEVT_SIZE, &CQVEditSearch::OnSize, this);
  Bind(wxEVT_LEFT_DOWN, &CQVEditSearch::OnLeftDown, this);
  // A second click soon after the first is a click on the image all the same.
  Bind(wxEVT_LEFT_DCLICK, &CQVEditSearch::OnLeftDown, this);
  Bind(wxEVT_RIGHT_UP, &CQVEditSearch::OnRightUp, this);
  Bind(wxEVT_MENU, &CQVEditSearch::OnTargetCommand, this, ID_QV_SEARCH_TARGET_FIRST, ID_QV_SEARCH_TARGET_LAST);
  Bind(wxEVT_DPI_CHANGED, &CQVEditSearch::OnDpiChanged, this);
  // The edit holds a copy of the system colour, so it has to be set anew when the colours change.
  Bind(wxEVT_SYS_COLOUR_CHANGED, [this](wxSysColourChangedEvent& e) {
    e.Skip();
    UpdateLook();
  });
}

bool CQVEditSearch::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style) {
  QVRegisterOwnResources();
  QVWatchFocus();
  // The buffered paint DC in OnPaint needs this style, which also keeps the system from erasing
  // the background first.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  // Border bits of the caller are dropped because OnPaint draws the frame; keeping them would give
  // two.
  if (!wxControl::Create(parent, id, pos, size, (style & ~wxBORDER_MASK) | wxBORDER_NONE)) return false;
  // The edit is a child window, so it is destroyed along with this control.
  m_pEdit = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxBORDER_NONE);
  m_pEdit->SetFont(GetFont());
  m_pEdit->Bind(wxEVT_TEXT, &CQVEditSearch::OnEditChange, this);
  m_pEdit->Bind(wxEVT_CHAR_HOOK, &CQVEditSearch::OnEditCharHook, this);
  m_pEdit->Bind(wxEVT_SET_FOCUS, &CQVEditSearch::OnEditSetFocus, this);
  m_pEdit->Bind(wxEVT_KILL_FOCUS, &CQVEditSearch::OnEditKillFocus, this);
  // Replaces default extents with the best size, which is measured with the font and needs the
  // window to exist.
  SetInitialSize(size);
  Relayout();
  return true;
}

wxSize CQVEditSearch::DoGetBestClientSize() const {
  wxRect r;
  const_cast<CQVEditSearch*>(this)->GetDefaultWndRectange(r, "NVARCHAR2(128) usr_id");
  return r.GetSize();
}

void CQVEditSearch::Relayout() {
  // A size event can arrive while Create is still running, before there is an edit.
  if (!m_pEdit) return;
  const double i = QVImageScale(this), t = QVTextScale(this);
  const wxSize win = GetClientSize();
  const wxSize image = ImageSize(this);
  // With both scales 1, a 16 pixel image and a 200 by 22 client area, the image lands at (4, 3)
  // and the text starts at 4 + 16 + 6 = 26, 172 wide and 18 high.
  const int four = int(4 * i), six = int(6 * i), two = int(2 * t);
  m_rcImage = wxRect(four, (win.y - image.y) / 2, image.x, image.y);
  m_rcImageArea = wxRect(0, 0, QVGetSystemMetric(QVMetric::BorderCx, this) + 2 * four + six + image.x, win.y);
  const int left = four + image.x + six;
  m_rcText = wxRect(left, two, std::max(1, win.x - left - two), std::max(1, win.y - 2 * two));
  // The edit is as high as it must be and centred in the text's place.
  const int h = std::min(m_pEdit->GetBestSize().y, m_rcText.height);
  m_pEdit->SetSize(m_rcText.x, m_rcText.y + (m_rcText.height - h) / 2, m_rcText.width, h);
  UpdateLook();
}

bool CQVEditSearch::IsAssistLook() const { return IsEnabled() && !m_pEdit->HasFocus() && !HasText(); }

void CQVEditSearch::UpdateLook() {
  if (!m_pEdit) return;
  // Must stay the same choice as the field colour in OnPaint, or the edit shows as a patch of
  // another colour.
  const wxColour back =
      wxSystemSettings::GetColour(IsEnabled() && !IsAssistLook() ? wxSYS_COLOUR_WINDOW : wxSYS_COLOUR_BTNFACE);
  m_pEdit->SetBackgroundColour(back);
  m_pEdit->Refresh();
  Refresh();
}

void CQVEditSearch::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  const bool enabled = IsEnabled();
  // The field's background: disabled, inviting (empty and unfocused), or
  // normal; then the target's image on its own ground.
  const wxColour field =
      wxSystemSettings::GetColour(enabled && !IsAssistLook() ? wxSYS_COLOUR_WINDOW : wxSYS_COLOUR_BTNFACE);
  dc.SetBackground(wxBrush(field));
  dc.Clear();
  int flags = enabled ? 0 : int(wxCONTROL_DISABLED);
  // The focus sits in the inner edit, so the frame has to ask that one.
  if (m_pEdit->HasFocus()) flags |= wxCONTROL_FOCUSED;
  wxRendererNative::Get().DrawTextCtrl(this, dc, GetClientRect(), flags);
  DrawImage(dc);
}

void CQVEditSearch::DrawImage(wxDC& dc) {
  // Unlike the field, the image keeps the window colour while the control is empty and unfocused.
  const wxColour ground = wxSystemSettings::GetColour(IsEnabled() ? wxSYS_COLOUR_WINDOW : wxSYS_COLOUR_BTNFACE);
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(ground));
  dc.DrawRectangle(m_rcImage);
  drawImage(dc, m_pTarget->GetImageInfo(), m_rcImage);
}

bool CQVEditSearch::IsPointOverImage(const wxPoint& screenPoint) const {
  return m_rcImageArea.Contains(ScreenToClient(screenPoint));
}

void CQVEditSearch::OnSize(wxSizeEvent& event) {
  event.Skip();
  Relayout();
}

void CQVEditSearch::TrackMenu(wxWindow* owner, wxMenu& menu, const wxPoint& screenPoint) {
  // The main window routes the menu's commands to the search bar meanwhile.
  QVNotifyPopupWnd(GetParent());
  // PopupMenu returns only when the menu has closed, so the two notifications enclose its whole
  // life. The owner is the window that receives the chosen command.
  owner->PopupMenu(&menu, owner->ScreenToClient(screenPoint));
  QVNotifyPopupWnd(nullptr);
}

void CQVEditSearch::OnLeftDown(wxMouseEvent& event) {
  if (!m_rcImageArea.Contains(event.GetPosition()) || m_vTargets.empty()) {
    event.Skip();
    return;
  }
  wxMenu menu;
  const size_t count = std::min(m_vTargets.size(), MAX_TARGETS);
  for (size_t i = 0; i < count; ++i) {
    // The id carries the index: the third target gets the first id plus 2, and OnTargetCommand
    // subtracts to get 2 back.
    const int id = ID_QV_SEARCH_TARGET_FIRST + int(i);
    menu.AppendRadioItem(id, QVWx(m_vTargets[i]->GetLabel()));
    // The current target is checked and cannot be chosen again.
    if (m_vTargets[i] == m_pTarget) {
      menu.Check(id, true);
      menu.Enable(id, false);
    }
  }
  SetPopupMenu(&menu, true);
  TrackMenu(this, menu, ClientToScreen(m_rcImageArea.GetBottomLeft()));
}

void CQVEditSearch::OnRightUp(wxMouseEvent& event) {
  if (!m_rcImageArea.Contains(event.GetPosition())) {
    event.Skip();
    return;
  }
  std::unique_ptr<wxMenu> menu = QVLoadPopupMenu(IDR_QV_SEARCH_MENU, 0);
  if (!menu) return;
  SetPopupMenu(menu.get(), true);
  // Clear and Close belong to the search bar.
  TrackMenu(GetParent() ? GetParent() : this, *menu, ClientToScreen(event.GetPosition()));
}

void CQVEditSearch::OnTargetCommand(wxCommandEvent& event) {
  const size_t index = size_t(event.GetId() - ID_QV_SEARCH_TARGET_FIRST);
  // An id below the first would wrap to a huge index and is turned away here too.
  if (index >= m_vTargets.size()) return;
  SetSearchTarget(*m_vTargets[index]);
  // Only a choice from the menu is told; SetSearchTarget called from code stays silent.
  CQVNotifyEvent notify(QVEVT_SEARCH_TARGET, this, CQVNotifyEvent::CODE_SEARCH_TARGET);
  QVSendToParent(GetParent(), notify);
}

void CQVEditSearch::OnEditChange(wxCommandEvent&) {
  UpdateLook();
  // The edit's own event is not skipped, so it goes no further up. The parent sees just the event
  // below, with this control's id, or none while notification is off.
  if (!m_bNotify) return;
  // Told as the field's own change.
  wxCommandEvent change(wxEVT_TEXT, GetId());
  change.SetEventObject(this);
  change.SetString(m_pEdit->GetValue());
  ProcessWindowEvent(change);
}

void CQVEditSearch::OnEditCharHook(wxKeyEvent& event) {
  if (event.GetKeyCode() == WXK_ESCAPE) {
    CQVNotifyEvent notify(QVEVT_SEARCH_CLOSE, this, CQVNotifyEvent::CODE_SEARCH_CLOSE);
    QVSendToParent(GetParent(), notify);
    // Returning without Skip consumes Escape; other keys go on to normal handling.
    return;
  }
  event.Skip();
}

void CQVEditSearch::OnEditSetFocus(wxFocusEvent& event) {
  event.Skip();
  wxWindow* from = event.GetWindow();
  if (!from) from = QVGetPreviousFocus();
  // Focus coming from this control or its own edit is no previous window, so null is stored. The
  // reference is weak and turns null if that window is destroyed.
  m_pPrevFocus = from == this || from == m_pEdit ? nullptr : from;
  UpdateLook();
}

void CQVEditSearch::OnEditKillFocus(wxFocusEvent& event) {
  event.Skip();
  m_pPrevFocus = nullptr;
  // The edit may still count as focused during this event, so the look is worked out once it is
  // over.
  CallAfter([this] { UpdateLook(); });
}

void CQVEditSearch::OnDpiChanged(wxDPIChangedEvent& event) {
  event.Skip();
  // The font comes before the layout, which takes the edit's height from it.
  m_pEdit->SetFont(GetFont());
  Relayout();
}

void CQVEditSearch::SetSearchTargets(const std::vector<const SEARCHTARGET*>& targets) {
  // Just the pointers are kept, so the targets must outlive their use here.
  m_vTargets = targets;
  m_pTarget = m_vTargets.empty() ? &SEARCHTARGET::ResultSet : m_vTargets.front();
  Refresh();
}

size_t CQVEditSearch::GetSearchTargets(std::vector<const SEARCHTARGET*>& out) const {
  out = m_vTargets;
  return out.size();
}

void CQVEditSearch::SetSearchTarget(const SEARCHTARGET& target) {
  // The address is stored, not a copy. The target need not be in the offered list; then no menu
  // item is checked.
  m_pTarget = &target;
  Refresh();
  Update();
}

void CQVEditSearch::GetText(std::string& out) const { out = m_pEdit ? QVUtf8(m_pEdit->GetValue()) : std::string(); }

bool CQVEditSearch::HasText() const { return m_pEdit && !m_pEdit->IsEmpty(); }

void CQVEditSearch::ClearAll() {
  m_pEdit->SelectAll();
  m_pEdit->Clear();
}

void CQVEditSearch::SetWindowTextNoNotify(const char* text) {
  // SetValue raises the text event before it returns, so the flag need only be down around the
  // call. OnEditChange still refreshes the look.
  m_bNotify = false;
  m_pEdit->SetValue(QVWx(text ? text : ""));
  m_bNotify = true;
}

bool CQVEditSearch::GetDefaultWndRectange(wxRect& out, const char* sampleText) {
  const wxFont font = GetFont();
  if (!font.IsOk() || !GetHandle()) {
    out = wxRect(0, 0, 150, 22);
    return false;
  }
  int w = 0, h = 0;
  GetTextExtent(QVWx(sampleText ? sampleText : ""), &w, &h, nullptr, nullptr, &font);
  const double i = QVImageScale(this), t = QVTextScale(this);
  const int two = int(2 * t);
  // Text of 120 by 15 with a 16 pixel image, a border of 1 and both scales 1 gives 120 + 6 + 2 + 4
  // + 16 + 2 = 150 wide and 15 + 4 = 19 high.
  out = wxRect(0, 0,
               w + int(6 * i) + two + int(4 * i) + ImageSize(this).x + 2 * QVGetSystemMetric(QVMetric::BorderCx, this),
               h + 2 * two);
  return true;
}
