/*
 * Holds what the text and list displays share: the layout of panes, titles and status strip, and
 * the view options. CalcView gathers sizes and options for CalcViewLayout; RecalcView moves the
 * windows to the result, and GetTitleRectangle reads the title places out of it. The display type
 * and title arrangement are copies of stored options, brought up to date by
 * AdjustRecalcViewOptions. The toggle commands store the new value and then pass it to the derived
 * class.
 */
#include "tlymcmpu/display/displayostrelcmpbase.h"

#include <wx/window.h>

#include "platform/profile.h"
#include "qvcomu/helpers/qvmsgevent.h"
#include "tlymcom/options/inheritformat.h"
#include "tlymcom/options/ostreloption.h"
#include "tlymmn/kind/syncid.h"
#include "tlymmn/tabs/wndostrelstatus.h"

namespace {
constexpr const char* kWhiteSpaceText = "Show &White Space";
constexpr const char* kWhiteSpaceKeys = "Ctrl+K, Ctrl+W";
constexpr const char* kLineEndsText = "Show &Line Endings";
constexpr const char* kLineEndsKeys = "Ctrl+K, Ctrl+L";
}  // namespace

CDisplayOstrelCmpBase::CDisplayOstrelCmpBase(IOstrelCmpDisplayHost* wnd)
    : m_pDisplayType(&DISPLAYTYPE::GetDefault()), m_pWnd(wnd) {
  // Needs m_pWnd, since GetSyncID selects which stored entry is read; without a host that is the
  // one of SYNCID::None.
  m_pDisplayType = &ReadDisplayType(GetSyncID());
  m_bTitleSideBySide = COstrelOption::Get().GetTitleSideBySide(GetSyncID());
}

const SYNCID& CDisplayOstrelCmpBase::GetSyncID() const { return m_pWnd ? m_pWnd->GetSyncID() : SYNCID::None; }

const DISPLAYTYPE& CDisplayOstrelCmpBase::ReadDisplayType(const SYNCID& kind) {
  const std::string cd = COstrelOption::Get().Str(RS_DISPLAYTYPE, kind.GetCD(), "");
  return DISPLAYTYPE::GetFromCD(cd.c_str());
}

// The address of type is kept, so the object must outlive its use by this display.
void CDisplayOstrelCmpBase::SetDisplayType(const DISPLAYTYPE& type) {
  m_pDisplayType = &type;
  // The option object reads through the application's profile; it caches
  // nothing of this section.
  plt::AppProfile().WriteString(RS_DISPLAYTYPE, GetSyncID().GetCD(), type.GetCD());
}

// Returns true if nothing changed. If, say, the stored type is Vertical while this display still
// uses Horizontal, it takes over the stored one and returns false, which tells the caller that the
// layout is out of date.
bool CDisplayOstrelCmpBase::AdjustRecalcViewOptions() {
  bool same = true;
  const DISPLAYTYPE& stored = ReadDisplayType(GetSyncID());
  if (stored.GetID() != m_pDisplayType->GetID()) {
    m_pDisplayType = &stored;
    same = false;
  }
  const bool side = COstrelOption::Get().GetTitleSideBySide(GetSyncID());
  if (side != m_bTitleSideBySide) {
    m_bTitleSideBySide = side;
    same = false;
  }
  return same;
}

bool CDisplayOstrelCmpBase::IsVisible() const {
  return m_pPane[0] && m_pPane[1] && m_pPane[0]->IsShown() && m_pPane[1]->IsShown();
}

tagCalcRect CDisplayOstrelCmpBase::GetClientRect() const {
  wxWindow* w = m_pWnd ? m_pWnd->GetDisplayWnd() : nullptr;
  if (!w) return {};
  const wxRect rc = w->GetClientRect();
  // Right and bottom lie just past the area: a client area at 0, 0 of 800 by 600 gives 0, 0, 800,
  // 600.
  return {rc.x, rc.y, rc.x + rc.width, rc.y + rc.height};
}

void CDisplayOstrelCmpBase::CalcView(const tagCalcRect& client, tagCalcView& out) {
  tagCalcViewIn in;
  wxWindow* owner = m_pWnd ? m_pWnd->GetDisplayWnd() : nullptr;
  in.client = client;
  in.ownerExists = owner != nullptr;
  in.scale = owner ? owner->GetDPIScaleFactor() : 1.0;
  in.vertical = m_pDisplayType->GetID() == DISPLAYTYPE::Vertical.GetID();
  in.allowTitles = AllowShowTitle();
  // Titles that are not allowed are passed on as mode 0 with height 0, whatever the option says.
  in.titleMode = in.allowTitles ? COstrelOption::Get().GetShowTitle(GetSyncID()) : 0;
  in.titlesSideBySide = m_bTitleSideBySide;
  in.titleCy = (in.allowTitles && in.titleMode) ? m_pWnd->GetTitleCy() : 0;
  CWndOstrelStatus* status = GetWndStatus();
  // The strip counts only if its window has a handle and the host shows it; otherwise its height
  // is given as 0.
  in.statusShown = status && status->GetHandle() && m_pWnd->IsShowStatusBar();
  in.statusCy = in.statusShown ? status->GetHeight() : 0;
  in.pane0Exists = m_pPane[0] && m_pPane[0]->GetHandle();
  in.pane1Exists = m_pPane[1] && m_pPane[1]->GetHandle();
  in.padMiddle = GetPadMiddle(*m_pDisplayType);
  CalcViewLayout(in, out);
}

void CDisplayOstrelCmpBase::RecalcView(const tagCalcRect& client) {
  tagCalcView v;
  CalcView(client, v);
  auto place = [](wxWindow* w, const tagCalcRect& r) {
    // An empty rectangle means not placed, so the window keeps its old position and size.
    if (w && !r.IsEmpty()) w->SetSize(r.left, r.top, r.Width(), r.Height());
  };
  place(m_pPane[0], v.pane0);
  place(m_pPane[1], v.pane1);
  place(GetWndStatus(), v.status);
}

tagCalcRect CDisplayOstrelCmpBase::GetTitleRectangle(unsigned side) { return GetTitleRectangle(GetClientRect(), side); }

tagCalcRect CDisplayOstrelCmpBase::GetTitleRectangle(const tagCalcRect& client, unsigned side) {
  if (!AllowShowTitle()) return {};
  const int mode = COstrelOption::Get().GetShowTitle(GetSyncID());
  if (mode != 1 && mode != 2) return {};
  tagCalcView v;
  // Works the layout out anew through the virtual CalcView, so the titles agree with where
  // RecalcView puts the panes for the same client area.
  CalcView(client, v);
  return side ? v.title1 : v.title0;
}

void CDisplayOstrelCmpBase::SetTitleRectangle(unsigned side, tagTitleInfo& info) {
  const tagCalcRect r = GetTitleRectangle(side);
  info.m_rect[0] = r.left;
  info.m_rect[1] = r.top;
  info.m_rect[2] = r.right;
  info.m_rect[3] = r.bottom;
}

void CDisplayOstrelCmpBase::OnViewWhiteSpace() {
  if (!IsViewWhiteSpaceApplicable()) return;
  // The new value is the reverse of what the display holds, not of what is stored.
  const bool on = !GetViewWhiteSpace();
  // The lists read the stored option when they render: store it first.
  COstrelOption::Get().SetViewWhiteSpace(GetSyncID(), on);
  SetViewWhiteSpace(on);
  UpdateDisplay(0);
}

void CDisplayOstrelCmpBase::OnViewLineEnds() {
  if (!IsViewLineEndsApplicable()) return;
  const bool on = !GetViewLineEnds();
  COstrelOption::Get().SetViewLineEnds(GetSyncID(), on);
  SetViewLineEnds(on);
  UpdateDisplay(0);
}

// Unlike the two toggles above, this one and line wrap do not call UpdateDisplay; the change takes
// effect through the setter alone.
void CDisplayOstrelCmpBase::OnViewLineNumbers() {
  if (!IsLineNumbersApplicable()) return;
  const bool on = !IsLineNumbers();
  COstrelOption::Get().SetLineNumbers(GetSyncID(), on);
  SetLineNumbers(on);
}

void CDisplayOstrelCmpBase::OnViewLineWrap() {
  if (!IsLineWrapApplicable()) return;
  const bool on = !IsLineWrap();
  COstrelOption::Get().SetLineWrap(GetSyncID(), on);
  SetLineWrap(on);
}

bool CDisplayOstrelCmpBase::OnUpdateViewCommand(int id, bool popup, tagCmdState& state) const {
  switch (id) {
    case ID_VIEW_WHITE_SPACE:
      // The shortcut keys follow a tab; a popup menu gets the text without them.
      state.text = popup ? kWhiteSpaceText : std::string(kWhiteSpaceText) + "\t" + kWhiteSpaceKeys;
      state.enabled = IsViewWhiteSpaceApplicable();
      state.checked = state.enabled && GetViewWhiteSpace();
      return true;
    case ID_VIEW_LINE_ENDS:
      state.text = popup ? kLineEndsText : std::string(kLineEndsText) + "\t" + kLineEndsKeys;
      state.enabled = IsViewLineEndsApplicable();
      state.checked = state.enabled && GetViewLineEnds();
      return true;
    // For this command and the next, state.text stays as the caller set it.
    case ID_VIEW_LINE_NUMBERS:
      state.enabled = IsLineNumbersApplicable();
      state.checked = state.enabled && IsLineNumbers();
      return true;
    case ID_VIEW_LINE_WRAP:
      state.enabled = IsLineWrapApplicable();
      state.checked = state.enabled && IsLineWrap();
      return true;
    default:
      return false;
  }
}

void CDisplayOstrelCmpBase::OnUpdateDisplay() {
  for (wxWindow* pane : m_pPane)
    if (pane) QVPostMsg(pane, CCmpRedisplayMsg{});
}
