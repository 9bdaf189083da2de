/*
 * Draws and runs the main window's status bar: text panes, a tray of small marks, a progress gauge
 * in the message pane, tooltips and context menus. SetIndicators sets up the panes, and their
 * widths and styles live in m_vPanes, which ApplyWidths hands to the toolkit. The tray's marks are
 * worked out afresh from the host's state at each paint, and the painted ones are kept with their
 * rectangles for hit tests and for telling whether a repaint is due. Progress arrives as a message
 * or by a direct call and moves the gauge between hidden, percent and marquee.
 */
#include "tlymmn/mainview/statusbarostrel.h"

#include <wx/control.h>
#include <wx/dcclient.h>
#include <wx/gauge.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/tooltip.h>

#include <algorithm>
#include <memory>
#include <mutex>

#include "qvcom/base/qvprogress.h"
#include "qvcom/ui/qvdpi.h"
#include "qvcom/ui/qvwinapp.h"
#include "qvcomu/helpers/qvresource.h"
#include "qvcomu/helpers/qvuievent.h"
#include "qvcomu/helpers/qvuimenu.h"
#include "qvcomu/helpers/qvwndscale.h"
#include "tlymmn/tree/treeimages.h"

// The tray images keep pointers to these constants, so they must live as long as the program. A
// menu of -1 means that a right click on the mark opens nothing.
constinit const CStatusBarOstrel::TRAYIMAGE CStatusBarOstrel::TRAYIMAGE::RunCmd{0, 1484, -1};
constinit const CStatusBarOstrel::TRAYIMAGE CStatusBarOstrel::TRAYIMAGE::Scheduling{
    1, 1485, int32_t(CStatusBarOstrel::IDR_SCHEDULING_MENU)};
constinit const CStatusBarOstrel::TRAYIMAGE CStatusBarOstrel::TRAYIMAGE::Busy{2, 1486, -1};

namespace {

// An empty function means that PopupMenuAt shows the real menu.
std::function<int(wxMenu*)>& MenuChoice() {
  static std::function<int(wxMenu*)> choose;
  return choose;
}

// Strings and menus that already load under these ids are left alone; the texts here only fill the
// gaps, once for all bars of the process.
void RegisterStatusBarResources() {
  static std::once_flag once;
  std::call_once(once, [] {
    auto string = [](uint32_t id, const char* text) {
      std::string have;
      if (!QVLoadString(id, have)) QVRegisterString(id, text);
    };
    string(CStatusBarOstrel::ID_PROFILE, "Profile");
    string(CStatusBarOstrel::ID_REPOSITORY_SERVER, "Not Connected to Repository");
    string(CStatusBarOstrel::ID_INDICATOR_LINE, "Ln 99999");
    string(CStatusBarOstrel::ID_INDICATOR_COL, "Col 9999");
    if (!QVLoadPopupMenu(CStatusBarOstrel::IDR_STATUSBAR_MENU, 0))
      QVRegisterMenu(CStatusBarOstrel::IDR_STATUSBAR_MENU,
                     {{0,
                       "Status Bar",
                       {{CStatusBarOstrel::ID_VIEW_STATUS_BAR, "Status Bar", {}},
                        {CStatusBarOstrel::ID_VIEW_REPOSITORY_INFO, "Repository Info", {}}}}});
    if (!QVLoadPopupMenu(CStatusBarOstrel::IDR_SCHEDULING_MENU, 0))
      QVRegisterMenu(CStatusBarOstrel::IDR_SCHEDULING_MENU,
                     {{0, "Scheduling", {{CStatusBarOstrel::ID_SCHEDULING, "Shut Down Scheduling", {}}}}});
  });
}

}  // namespace

// A null host is replaced by the built-in one, so the other methods use m_pHost without a test.
CStatusBarOstrel::CStatusBarOstrel(IOstrelStatusBarHost* host) : m_pHost(host ? host : &m_noHost) {
  // The tray's marks are pictures of the icon theme, named with the tree's.
  RegisterTreeImages();
  RegisterStatusBarResources();
}

// The timer sends its ticks to this window, so it is stopped before the window goes.
CStatusBarOstrel::~CStatusBarOstrel() { m_timerMarquee.Stop(); }

bool CStatusBarOstrel::Create(wxWindow* parent, wxWindowID id) {
  if (!wxStatusBarGeneric::Create(parent, id, wxFULL_REPAINT_ON_RESIZE)) return false;
  // The range of 100 lets percent values go in unchanged. The place and size are provisional until
  // PositionProgress sets them.
  m_pProgress = new wxGauge(this, wxID_ANY, 100, wxPoint(0, 0), wxSize(80, 14), wxGA_HORIZONTAL | wxGA_SMOOTH);
  // A gauge that could not be made is forgotten, and the methods that may run without one test the
  // pointer for null.
  if (!m_pProgress->GetHandle()) {
    m_pProgress = nullptr;
    return false;
  }
  m_pProgress->Hide();
  m_timerMarquee.SetOwner(this);
  Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
    if (m_pProgress) m_pProgress->Pulse();
  });
  Bind(wxEVT_SIZE, &CStatusBarOstrel::OnSize, this);
  Bind(wxEVT_MOTION, &CStatusBarOstrel::OnMotion, this);
  Bind(wxEVT_RIGHT_UP, &CStatusBarOstrel::OnRightUp, this);
  Bind(wxEVT_MENU, &CStatusBarOstrel::OnMenu, this);
  Bind(wxEVT_UPDATE_UI, &CStatusBarOstrel::OnUpdateUI, this);
  Bind(wxEVT_DPI_CHANGED, &CStatusBarOstrel::OnDpiChanged, this);
  UpdateMinHeight();
  return true;
}

// ---- panes

// The font pool's height is in pixels of the display's resolution; the
// bar's widths are in the window's own units, which the toolkit multiplies
// by the display's scale (2 at twice the scale).
int CStatusBarOstrel::MessagePaneWidth() {
  // A font height of 26 at twice the scale gives 16 * 26 / 2 = 208 units, the same as a height of
  // 13 at scale 1. A scale below 1 counts as 1.
  return int(16 * CQVFontPool::Get().GetDefaultFontHeight(this) / std::max(1.0, GetContentScaleFactor()));
}

bool CStatusBarOstrel::SetIndicators(const uint32_t* ids, int count) {
  if (count <= 0 || !ids) return false;
  m_nCount = count;
  // The panes start over with their default style, so owner drawing has to be set again
  // afterwards, by SetUpAppTray for the tray and by SetPaneStyle or AdjustIndicatorWidth for the
  // others.
  m_vPanes.assign(size_t(count), tagPane{});
  SetFieldsCount(count);
  wxClientDC dc(this);
  dc.SetFont(GetFont());
  for (int i = 0; i < count; ++i) {
    tagPane& pane = m_vPanes[size_t(i)];
    pane.m_nID = ids[i];
    std::string text;
    if (ids[i] != ID_SEPARATOR) QVLoadString(ids[i], text);
    SetStatusText(wxString::FromUTF8(text), i);
    // A pane without text starts at width 0, which ApplyWidths raises to the smallest width it
    // allows.
    pane.m_nWidth = text.empty() ? 0 : dc.GetTextExtent(wxString::FromUTF8(text)).x + QVWndScaleText(this, 2);
  }
  // This width is only what GetPaneWidth reports for the message pane; ApplyWidths gives the pane
  // the remaining room whatever is stored here.
  m_vPanes[0].m_nWidth = MessagePaneWidth();
  ApplyWidths();
  return true;
}

void CStatusBarOstrel::ApplyWidths() {
  if (m_vPanes.empty()) return;
  std::vector<int> widths;
  // Each other pane gets at least its two borders and 2 units more: with a border of 2, a stored
  // width of 0 becomes 6.
  for (size_t i = 0; i < m_vPanes.size(); ++i)
    // The message pane takes what the others leave.
    widths.push_back(i == 0 ? -1 : std::max(2 * GetBorderX() + 2, m_vPanes[i].m_nWidth));
  SetStatusWidths(int(widths.size()), widths.data());
  // New widths move the right end of the message pane, where the gauge sits.
  PositionProgress();
  Refresh();
}

void CStatusBarOstrel::AdjustIndicatorWidth(const uint32_t* ids, int count) {
  wxClientDC dc(this);
  dc.SetFont(GetFont());
  const int limit = MessagePaneWidth();
  for (int k = 0; k < count; ++k) {
    const int index = CommandToIndex(ids[k]);
    if (index < 0) continue;
    tagPane& pane = m_vPanes[size_t(index)];
    int width = dc.GetTextExtent(GetStatusText(index)).x + QVWndScaleText(this, 2);
    // A pane drawn by the bar gets room for the mark and the gap that DrawField may put before the
    // text, unscaled 16 + 4 = 20 units.
    if (pane.m_nStyle & SBPS_OWNERDRAW) width += QVWndScaleImage(this, 16) + QVWndScaleImage(this, 4);
    if (width > limit && !(pane.m_nStyle & SBPS_OWNERDRAW)) {
      // Too wide: drawn shortened by the bar, the whole text as tooltip.
      width = limit;
      pane.m_nStyle |= SBPS_OWNERDRAW;
    }
    pane.m_nWidth = width;
  }
  ApplyWidths();
}

// When an id occurs more than once, as a separator may, the first pane with it is found.
int CStatusBarOstrel::CommandToIndex(uint32_t id) const {
  for (size_t i = 0; i < m_vPanes.size(); ++i)
    if (m_vPanes[i].m_nID == id) return int(i);
  return -1;
}

uint32_t CStatusBarOstrel::GetItemID(int index) const {
  return index >= 0 && size_t(index) < m_vPanes.size() ? m_vPanes[size_t(index)].m_nID : uint32_t(-1);
}

void CStatusBarOstrel::SetPaneText(int index, const std::string& text) {
  if (index < 0 || index >= m_nCount) return;
  SetStatusText(wxString::FromUTF8(text), index);
  Refresh();
}

std::string CStatusBarOstrel::GetPaneText(int index) const {
  if (index < 0 || index >= m_nCount) return {};
  return GetStatusText(index).utf8_string();
}

uint32_t CStatusBarOstrel::GetPaneStyle(int index) const {
  return index >= 0 && index < m_nCount ? m_vPanes[size_t(index)].m_nStyle : 0;
}

void CStatusBarOstrel::SetPaneStyle(int index, uint32_t style) {
  if (index < 0 || index >= m_nCount) return;
  m_vPanes[size_t(index)].m_nStyle = style;
  Refresh();
}

int CStatusBarOstrel::GetPaneWidth(int index) const {
  return index >= 0 && index < m_nCount ? m_vPanes[size_t(index)].m_nWidth : 0;
}

void CStatusBarOstrel::SetPaneWidth(int index, int width) {
  if (index < 0 || index >= m_nCount) return;
  m_vPanes[size_t(index)].m_nWidth = width;
  ApplyWidths();
}

void CStatusBarOstrel::UpdateMinHeight() {
  const int cell = CQVFontPool::Get().GetDefaultFontCellHeight(this);
  // The bar must hold the taller of a line of text and a 16 unit mark, with an edge above and
  // below.
  SetMinHeight(std::max(cell, QVWndScaleImage(this, 16)) + 2 * QVWndEdge(this));
}

void CStatusBarOstrel::PositionProgress() {
  if (!m_pProgress || m_nCount == 0) return;
  wxRect pane;
  if (!GetFieldRect(0, pane)) return;
  const int edge = QVWndEdge(this);
  // The gauge is 80 scaled units wide and ends at the right edge of the message pane, so it covers
  // the end of a long message while it shows.
  const int width = QVWndScaleText(this, 80);
  const int height = std::max(1, pane.height - 2 * edge);
  const int free = pane.height - height;
  // An odd remainder puts the spare unit above the gauge: a pane 4 high with an edge of 2 gives
  // height 1 and 3 units free, so the gauge starts 1 + 1 = 2 below the top.
  const int y = pane.y + free / 2 + free % 2;
  m_pProgress->SetSize(pane.GetRight() + 1 - width, y, width, height);
}

// ---- drawing

void CStatusBarOstrel::DrawField(wxDC& dc, int i, int textHeight) {
  // Panes without the owner-draw bit are left to the toolkit; the rest of the method replaces its
  // drawing altogether.
  if (i < 0 || i >= m_nCount || !(m_vPanes[size_t(i)].m_nStyle & SBPS_OWNERDRAW)) {
    wxStatusBarGeneric::DrawField(dc, i, textHeight);
    return;
  }
  wxRect rect;
  if (!GetFieldRect(i, rect) || rect.width <= 0 || rect.height <= 0) return;
  // Clipping keeps a mark or text that is larger than the pane from running into its neighbour.
  wxDCClipper clip(dc, rect);
  dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
  dc.SetPen(*wxTRANSPARENT_PEN);
  // The toolkit's field drawing is bypassed here, so the old content has to be painted over first.
  dc.DrawRectangle(rect);
  const uint32_t id = m_vPanes[size_t(i)].m_nID;
  if (id == ID_APP_TRAY) {
    DrawAppTray(dc, rect);
    return;
  }
  if (id == ID_REPOSITORY_SERVER) {
    rect.x += QVWndScaleText(this, 1);
    rect.width -= QVWndScaleText(this, 1);
    // The mark is shown only while there is no connection, and the text then starts after it, 16 +
    // 4 unscaled units further right.
    if (!m_pHost->IsConnectedToRepository()) {
      ImageInfo image(IMAGE_NOT_CONNECTED, ImageInfo::NormNorm);
      image.setExtra(IMAGE_NOT_CONNECTED_EXTRA);
      const int cx = QVWndScaleImage(this, 16);
      drawImage(dc, image, wxRect(rect.x, rect.y, cx, rect.height));
      const int skip = cx + QVWndScaleImage(this, 4);
      rect.x += skip;
      rect.width -= skip;
    }
  }
  DrawPaneText(dc, rect, i);
}

void CStatusBarOstrel::DrawPaneText(wxDC& dc, const wxRect& area, int index) {
  wxRect rect = area;
  rect.width -= 1;
  if (rect.width <= 0) return;
  // The font is set before the text is shortened and measured, since both steps measure with the
  // font of the device context.
  dc.SetFont(GetFont());
  dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT));
  dc.SetTextBackground(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
  const uint32_t id = m_vPanes[size_t(index)].m_nID;
  // Server and database names keep their ends: the middle goes.
  const wxEllipsizeMode mode =
      id == ID_REPOSITORY_SERVER || id == ID_REPOSITORY_DATABASE ? wxELLIPSIZE_MIDDLE : wxELLIPSIZE_END;
  const wxString text = wxControl::Ellipsize(GetStatusText(index), dc, mode, rect.width);
  const int h = dc.GetTextExtent(text).y;
  dc.DrawText(text, rect.x, rect.y + (rect.height - h) / 2);
}

// ---- tray

void CStatusBarOstrel::GetAppTrayImages(std::vector<tagAppTrayImage>& out) const {
  // The order matters: DrawAppTray places the images from the last to the first, and
  // RefreshAppTray compares them by position.
  out.clear();
  auto add = [&out](uint32_t image, const TRAYIMAGE& kind) {
    tagAppTrayImage t;
    t.m_image = ImageInfo(image, 0);
    t.m_pKind = &kind;
    out.push_back(t);
  };
  CQVWinApp* app = CQVWinApp::GetApp();
  add(app && app->IsBusy() ? IMAGE_BUSY : IMAGE_READY, TRAYIMAGE::Busy);
  // A command line run shows three marks whether a task is active or not. Otherwise an active task
  // hides a pending schedule, and with neither the busy mark stands alone.
  if (m_pHost->IsCommandLineRun()) {
    add(m_pHost->HasActiveTask() ? IMAGE_TASK_ACTIVE : IMAGE_COMMAND_IDLE, TRAYIMAGE::Scheduling);
    add(IMAGE_RUN_COMMAND, TRAYIMAGE::RunCmd);
  } else if (m_pHost->HasActiveTask()) {
    add(IMAGE_TASK_ACTIVE, TRAYIMAGE::Scheduling);
  } else if (m_pHost->HasPendingSchedule()) {
    add(IMAGE_SCHEDULE_PENDING, TRAYIMAGE::Scheduling);
  }
}

int CStatusBarOstrel::CalcAppTrayWidth(size_t count) const {
  if (count == 0) return 0;
  // Gaps lie only between images: three unscaled ones take 3 * 16 + 6 * 2 = 60. Zero is handled
  // above, as the formula would give -6.
  return int(count) * QVWndScaleImage(this, 16) + QVWndScaleImage(this, 6) * (int(count) - 1);
}

int CStatusBarOstrel::UpdateAppTrayWidth(size_t count, bool force) {
  const int index = CommandToIndex(ID_APP_TRAY);
  if (index < 0) return 0;
  const int width = CalcAppTrayWidth(count);
  tagPane& pane = m_vPanes[size_t(index)];
  // Force lets SetUpAppTray go on when the width is already right, because the pane also needs the
  // owner-draw bit set below; without it DrawField would never reach the tray.
  if (!force && pane.m_nWidth == width) return 0;
  pane.m_nWidth = width;
  pane.m_nStyle |= SBPS_OWNERDRAW;
  ApplyWidths();
  return 1;
}

void CStatusBarOstrel::SetUpAppTray() {
  std::vector<tagAppTrayImage> images;
  GetAppTrayImages(images);
  UpdateAppTrayWidth(images.size(), true);
}

void CStatusBarOstrel::DrawAppTray(wxDC& dc, const wxRect& rect) {
  std::vector<tagAppTrayImage> images;
  GetAppTrayImages(images);
  // The width stored by this call matches at the next paint unless the number of images changes
  // again, so the repainting comes to an end.
  if (UpdateAppTrayWidth(images.size(), false) == 1) {
    // The pane is being resized: the next paint draws the images.
    Refresh();
    return;
  }
  const int gap = QVWndScaleImage(this, 6);
  const int cx = QVWndScaleImage(this, 16), cy = cx;
  // In a pane 22 high starting at 0, the bottom is 21 - 6 / 2 = 18 and a 16 unit image covers 3 to
  // 18, with 3 units free on both sides. In a pane lower than the image, the image stands on the
  // bottom and its top is clipped.
  const int bottom = rect.height >= cy ? rect.GetBottom() - (rect.height - cy) / 2 : rect.GetBottom();
  int x = rect.x + (rect.width - CalcAppTrayWidth(images.size())) / 2 - 1;
  // The first image (the busy indicator) ends up rightmost.
  for (size_t k = images.size(); k-- > 0;) {
    const wxRect at(x, bottom - cy + 1, cx, cy);
    drawImage(dc, images[k].m_image, at);
    images[k].m_rect = at;
    x += cx + gap;
  }
  // Tooltips and context menus find the marks by these rectangles, so they answer for what was
  // last painted and not for a newer state.
  m_vTrayImages = std::move(images);
}

void CStatusBarOstrel::RefreshAppTray() {
  // Before the window is created there is nothing to repaint.
  if (!GetHandle()) return;
  std::vector<tagAppTrayImage> images;
  GetAppTrayImages(images);
  bool same = images.size() == m_vTrayImages.size();
  for (size_t i = 0; same && i < images.size(); ++i) same = images[i].m_image == m_vTrayImages[i].m_image;
  if (same) return;
  // The kept images are not replaced here; the paint that Update brings about stores the new ones.
  Refresh();
  Update();
}

// ---- progress

void CStatusBarOstrel::RefreshProgress(IQVProgress* app) {
  // -2 stands for no progress, -1 for progress of unknown extent shown as a marquee, and 0 and up
  // for percent done.
  const int value = app ? app->GetPercentDone() : -2;
  if (value == m_nLastProgress || !m_pProgress) return;
  m_pProgress->Show(value != -2);
  // When the host does not want the bar shown, it appears for the time of the progress only, and
  // the host is told each time so that it can lay out its window again.
  if (!m_pHost->IsShowStatusBar()) {
    // The bar shows exactly while progress is reported.
    if (value == -2 && IsShown()) {
      Hide();
      m_pHost->OnStatusBarShown(false);
    } else if (value != -2 && !IsShown()) {
      Show();
      m_pHost->OnStatusBarShown(true);
    }
  }
  // The timer is touched only on entering or leaving the marquee: 40 to -1 starts it, -1 to 60
  // stops it, and 40 to 60 leaves it alone.
  if (value == -1 || m_nLastProgress == -1) SetMarquee(value == -1);
  if (value >= 0) m_pProgress->SetValue(std::min(value, 100));
  m_nLastProgress = value;
}

void CStatusBarOstrel::SetMarquee(bool on) {
  if (on) {
    // The first step comes at once; the timer adds one each 200 milliseconds.
    m_pProgress->Pulse();
    m_timerMarquee.Start(200);
  } else {
    m_timerMarquee.Stop();
  }
}

// ---- tooltips and menus

int CStatusBarOstrel::OnToolHitTest(const wxPoint& point, wxRect* out) const {
  for (int i = 0; i < m_nCount; ++i) {
    wxRect rect;
    if (!GetFieldRect(i, rect)) continue;
    const uint32_t id = m_vPanes[size_t(i)].m_nID;
    // Any other pane is a single tool under its own id. In the tray each mark is a tool of its
    // own, and the room between the marks belongs to none and gives -1.
    if (id != ID_APP_TRAY) {
      if (!rect.Contains(point)) continue;
      if (out) *out = rect;
      return int(id);
    }
    for (const tagAppTrayImage& image : m_vTrayImages)
      if (image.m_rect.Contains(point)) {
        if (out) *out = image.m_rect;
        return int(image.m_pKind->m_nTooltipID);
      }
  }
  return -1;
}

std::string CStatusBarOstrel::GetToolTipText(int toolId) const {
  if (toolId < 0) return {};
  // The tooltip ids of the tray marks are tried before the panes, since no pane has to exist for
  // them.
  if (uint32_t(toolId) == TRAYIMAGE::Busy.m_nTooltipID) {
    std::string text = "Ready";
    if (m_pHost->IsConnectedToRepository()) text += "\n" + m_pHost->GetRepositoryTooltip();
    return text;
  }
  if (uint32_t(toolId) == TRAYIMAGE::RunCmd.m_nTooltipID) return m_pHost->GetRunCmdTooltip();
  if (uint32_t(toolId) == TRAYIMAGE::Scheduling.m_nTooltipID) return m_pHost->GetWorkSpaceTooltip();
  // A pane: only one drawn by the bar may be shortened.
  const int index = CommandToIndex(uint32_t(toolId));
  if (index < 0 || !(m_vPanes[size_t(index)].m_nStyle & SBPS_OWNERDRAW)) return {};
  return GetPaneText(index);
}

void CStatusBarOstrel::OnMotion(wxMouseEvent& event) {
  // Skipping the event lets the toolkit handle the motion as well.
  event.Skip();
  const int id = OnToolHitTest(event.GetPosition(), nullptr);
  const std::string text = GetToolTipText(id);
  // The text is compared too, because a pane can change its text while the pointer stays on it.
  // Without this test the tooltip would be set anew at each motion.
  if (id == m_nToolID && text == m_strToolTip) return;
  m_nToolID = id;
  m_strToolTip = text;
  if (text.empty()) {
    UnsetToolTip();
    return;
  }
  wxToolTip::SetAutoPop(32767);
  SetToolTip(wxString::FromUTF8(text));
}

// Over a tray mark the mark's own menu counts, even when that is -1 and nothing opens; elsewhere
// it is the bar's menu.
int32_t CStatusBarOstrel::GetContextMenuID(const wxPoint& point) const {
  for (const tagAppTrayImage& image : m_vTrayImages)
    if (image.m_rect.Contains(point)) return image.m_pKind->m_nMenuID;
  return int32_t(IDR_STATUSBAR_MENU);
}

void CStatusBarOstrel::SetMenuChoiceForTests(std::function<int(wxMenu*)> choose) { MenuChoice() = std::move(choose); }

int CStatusBarOstrel::PopupMenuAt(int32_t menuId, const wxPoint& point) {
  if (menuId == -1) return 0;
  std::unique_ptr<wxMenu> menu = QVLoadPopupMenu(uint32_t(menuId), 0);
  if (!menu) return 0;
  if (uint32_t(menuId) == IDR_SCHEDULING_MENU) m_svcSchedule.InsertSchedulesMenu(menu.get(), 1, m_pHost->GetSchedules());
  SetPopupMenu(menu.get(), true);
  // The menu's commands come to the bar first.
  if (CQVWinApp* app = CQVWinApp::GetApp()) app->SetPopupWnd(this);
  int chosen = 0;
  if (MenuChoice()) {
    chosen = MenuChoice()(menu.get());
  } else {
    // The menu belongs to the main window when there is one, so the point is converted from the
    // bar to the screen and then to that window.
    wxWindow* owner = QVGetMainWnd() ? QVGetMainWnd() : this;
    chosen = owner->GetPopupMenuSelectionFromUser(*menu, owner->ScreenToClient(ClientToScreen(point)));
    if (chosen == wxID_NONE) chosen = 0;
  }
  if (chosen > 0) {
    // The selection call only returns the chosen id, so the command is sent from here. It reaches
    // OnMenu first and goes on to the parents when the bar does not handle it.
    wxCommandEvent command(wxEVT_MENU, chosen);
    command.SetEventObject(this);
    GetEventHandler()->ProcessEvent(command);
  }
  QVNotifyPopupWnd(nullptr);
  // The schedule service may need its menus while the command runs, so it forgets them only now,
  // and before the menu is destroyed on return.
  m_svcSchedule.ForgetMenus();
  return chosen;
}

void CStatusBarOstrel::OnRightUp(wxMouseEvent& event) {
  PopupMenuAt(GetContextMenuID(event.GetPosition()), event.GetPosition());
}

// Shutting down or starting up scheduling goes on to the application.
void CStatusBarOstrel::OnMenu(wxCommandEvent& event) {
  // A skipped command travels on to the parent windows, which is how commands that are not about
  // schedules reach the frame.
  if (!m_svcSchedule.OnCmd(event.GetId())) event.Skip();
}

void CStatusBarOstrel::OnUpdateUI(wxUpdateUIEvent& event) {
  if (!m_svcSchedule.OnUpdateCmd(event)) event.Skip();
}

// ---- window events

void CStatusBarOstrel::OnSize(wxSizeEvent& event) {
  event.Skip();
  // The toolkit's own size handler runs after this one and works out the new pane rectangles, so
  // the gauge is placed once the event is done.
  CallAfter([this] { PositionProgress(); });
}

void CStatusBarOstrel::OnDpiChanged(wxDPIChangedEvent& event) {
  event.Skip();
  // The font's cell height and the scaled mark both depend on the resolution, so the height is
  // worked out again.
  UpdateMinHeight();
}

intptr_t CStatusBarOstrel::OnMessage(const plt::Message& msg) {
  // The message names the progress object and carries no value; the percentage is read here, so
  // one message can stand for several changes.
  if (const auto* a = plt::ArgsOf<CRefreshProgressMsg>(msg)) RefreshProgress(a->progress);
  return 0;
}
