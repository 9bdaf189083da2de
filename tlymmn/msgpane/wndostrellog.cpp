/*
 * Runs the window side of one log pane: it turns log types into editor styles and markers, acts on
 * clicked links, and answers menu and toolbar commands. CreateLog comes first, since it makes the
 * window, then styles it, then binds the handlers. A click or menu request goes through
 * HitTestLink, and the link it finds becomes the current one that the link methods read back
 * through GetCurLink. View commands change the editor and store the result under the host's option
 * kind; OnShow reads those options again when the pane appears. Progress and attention calls pass
 * on to the message hub, the parent window and the application facade.
 */
#include "tlymmn/msgpane/wndostrellog.h"

#include <wx/artprov.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/app.h>
#include <wx/utils.h>

#include <algorithm>
#include <filesystem>

#include "qvcom/base/qvformat.h"
#include "qvcom/report/qvmsg.h"
#include "qvcomu/editor/qveditres.h"
#include "qvcomu/helpers/qvclipboard.h"
#include "qvcomu/helpers/qvresource.h"
#include "qvcomu/helpers/qvshellopen.h"
#include "tlymcom/options/ostreloption.h"
#include "tlymcomu/types/logpanetype.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/kind/syncid.h"
#include "tlymmn/msgpane/msgpaneres.h"
#include "tlymmn/msgpane/wndostrelmsg.h"
#include "tlymmn/tabs/tabevent.h"

namespace {

// Red is the lowest byte, then green, then blue, so 0x0000FF gives pure red. Bits above the low 24
// are dropped.
wxColour FromBgr(uint32_t bgr) { return wxColour(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

// The colour of a log type: the profile's under the type's code in
// "Messages", else the type's own.
uint32_t TypeColor(const LOGTYPE& type) {
  // The option store works with signed integers; the two casts carry the colour through without
  // changing its bits.
  return uint32_t(COstrelOption::Get().Int("Messages", type.GetCD(), int32_t(type.GetColor())));
}

// Points into function statics, so the result stays valid after the call. Null means the type has
// no icon, and DefineStyles then gives it an empty marker.
const wxArtID* MarkerArt(const LOGTYPE& type) {
  static const wxArtID err = wxART_ERROR, warn = wxART_WARNING, sql = wxART_NORMAL_FILE;
  if (type.Is(LOGTYPE::ERR)) return &err;
  if (type.Is(LOGTYPE::WARNING)) return &warn;
  if (type.Is(LOGTYPE::SQL)) return &sql;
  return nullptr;
}

// The error_code overload turns a file system failure into false instead of an exception. An empty
// path is refused before the disk is asked.
bool IsDir(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_directory(path, ec);
}
bool Exists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::exists(path, ec);
}

}  // namespace

// Bases are built before members, so the model starts without a document and gets m_doc in the
// body. No window exists until CreateLog.
CWndOstrelLog::CWndOstrelLog(CWndOstrelMsgHost* host) : COstrelLogModel(nullptr), m_doc(this), m_pHost(host) {
  SetDocument(&m_doc);
  SetMenuID(IDR_CONTEXT_MENU);
}

// Runs for panes of every kind, though the host adds just its application log to the hub. The call
// is therefore also made for logs the host never added, and again for the application log after
// the host has removed it.
CWndOstrelLog::~CWndOstrelLog() {
  // Sinks are told nothing more once the window goes.
  CQVMsg::Get().RemoveLog(this);
}

// Converts to hue, lightness and saturation, changes the last two, and converts back. Pure red
// 0x0000FF has L 127 and S 255; these become 197 and 204, and the result is red 243, green 151,
// blue 151, or 0x9797F3.
uint32_t CWndOstrelLog::GetVisitedColor(uint32_t bgr) {
  // In hue, lightness and saturation of 0 to 255: lighter and less saturated.
  const double r = (bgr & 0xFF) / 255.0, g = ((bgr >> 8) & 0xFF) / 255.0, b = ((bgr >> 16) & 0xFF) / 255.0;
  const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
  double h = 0, s = 0;
  double l = (mx + mn) / 2;
  // Greys skip this block and keep saturation 0. The test also keeps d and both divisors below
  // from being zero.
  if (mx != mn) {
    const double d = mx - mn;
    s = l > 0.5 ? d / (2 - mx - mn) : d / (mx + mn);
    // The hue is counted in sixths of the circle here. Adding 6 when green is below blue keeps it
    // from going negative: red 1, green 0, blue 0.5 gives 5.5, not -0.5.
    if (mx == r) h = (g - b) / d + (g < b ? 6 : 0);
    else if (mx == g) h = (b - r) / d + 2;
    else h = (r - g) / d + 4;
    h /= 6;
  }
  const int L = int(l * 255), S = int(s * 255);
  // Moves lightness 55 percent of the way to 255. The grey 0x404040 has L 64, so int(191 * 0.55 +
  // 64) is 169 and the result is 0xA9A9A9.
  l = int((255 - L) * 0.55 + L) / 255.0;
  s = int(S * 0.8) / 255.0;
  auto hue = [](double p, double q, double t) {
    // The callers pass the hue plus and minus a third, which can leave the range 0 to 1 by less
    // than one turn, so one step back is enough.
    if (t < 0) t += 1;
    if (t > 1) t -= 1;
    if (t < 1.0 / 6) return p + (q - p) * 6 * t;
    if (t < 0.5) return q;
    if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
    return p;
  };
  // Without saturation the three parts stay equal to the lightness, and the hue is not used.
  double R = l, G = l, B = l;
  if (s > 0) {
    const double q = l < 0.5 ? l * (1 + s) : l + s - l * s, p = 2 * l - q;
    R = hue(p, q, h + 1.0 / 3);
    G = hue(p, q, h);
    B = hue(p, q, h - 1.0 / 3);
  }
  // Rounds to the nearest step and clamps, so a small floating point overshoot cannot spill into
  // the neighbouring colour's byte.
  auto byte = [](double v) { return uint32_t(std::clamp(int(v * 255 + 0.5), 0, 255)); };
  return byte(R) | (byte(G) << 8) | (byte(B) << 16);
}

bool CWndOstrelLog::CreateLog(wxWindow* parent, const std::string& title) {
  // Also called by the host's constructor, so this call repeats it for panes with a host and
  // covers those made without one.
  RegisterMsgPaneResources();
  if (!CQVWndEdit::Create(title.c_str(), 0, wxRect(0, 0, 10, 10), parent, wxID_ANY)) return false;
  SetStyleMsg();
  DefineStyles();
  SetLineNumbersMinDigits(2);
  COstrelOption& options = COstrelOption::Get();
  // Starting values from the message pane's own kind. OnShow later brings the editor in line with
  // the kind of the host.
  SetLineNumbers(options.GetLineNumbers(SYNCID::MSG));
  SetLineWrap(options.GetLineWrap(SYNCID::MSG));
  // A Scintilla editor in this state refuses text changes from code as well as from the keyboard,
  // so writing to the log has to lift it for the moment.
  SetReadOnly(true);
  Bind(wxEVT_STC_HOTSPOT_CLICK, &CWndOstrelLog::OnHotSpotClick, this);
  Bind(wxEVT_MIDDLE_UP, &CWndOstrelLog::OnMiddleUp, this);
  Bind(wxEVT_LEFT_DOWN, &CWndOstrelLog::OnLeftDown, this);
  Bind(wxEVT_SHOW, &CWndOstrelLog::OnShow, this);
  BindLogCommands();
  return true;
}

// Sets up three text styles per log type: n for plain text, n + LINK_STYLE for links and n +
// VISITED_STYLE for visited links. The type's ID is both the style number and the marker number.
void CWndOstrelLog::DefineStyles() {
  for (const LOGTYPE* type : LOGTYPE::m_vLogType()) {
    const int n = int(type->GetID());
    // Text in the window's own colour where the type has none of its own.
    const uint32_t bgr = TypeColor(*type);
    // Zero counts as no colour, so a profile entry of pure black also ends up as the system's text
    // colour.
    const wxColour colour = bgr ? FromBgr(bgr) : wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    // A type without a colour derives its visited links from dark grey, which comes out as
    // 0xA9A9A9.
    const wxColour visited = FromBgr(GetVisitedColor(bgr ? bgr : 0x404040));
    StyleSetForeground(n, colour);
    StyleSetBold(n, type->Is(LOGTYPE::SQL));
    for (int link : {n + LINK_STYLE, n + VISITED_STYLE}) {
      // Copies the font as it is now, including the bold set just above for SQL. A later change to
      // style n does not reach the link styles.
      StyleSetFont(link, StyleGetFont(n));
      StyleSetForeground(link, link == n + LINK_STYLE ? colour : visited);
      StyleSetHotSpot(link, true);
      StyleSetUnderline(link, true);
    }
    if (const wxArtID* art = MarkerArt(*type)) {
      const int side = FromDIP(12);
      MarkerDefineBitmap(n, wxArtProvider::GetBitmap(*art, wxART_MENU, wxSize(side, side)));
    } else {
      // Scintilla draws a marker that was never defined as a circle, so types without an icon need
      // the empty symbol set for them.
      MarkerDefine(n, wxSTC_MARK_EMPTY);
    }
  }
  SetHotspotActiveUnderline(true);
}

void CWndOstrelLog::GetName(std::string& name) const { name = GetLogPaneType().GetDisplayName(); }

// Works without a host too: the pane then falls back to the message pane's own options.
const SYNCID& CWndOstrelLog::GetOptionKind() const { return m_pHost ? m_pHost->GetSyncID() : SYNCID::MSG; }

// ---- the model's hooks

bool CWndOstrelLog::IsPaneVisible() const { return GetHandle() && IsShownOnScreen(); }

void CWndOstrelLog::RefreshCounters(const LOGGROUP* group) {
  (void)group;
  // The host ignores this unless the pane is the one it shows.
  if (m_pHost) m_pHost->RefreshCounters(this);
}

// Goes to whatever window is the parent at the moment: the host while the pane is a page there, or
// the window a tab's log was made in. Without a parent nobody is told.
void CWndOstrelLog::PostAttention(bool required) {
  if (!GetParent()) return;
  tagTabAttention a;
  a.pane = this;
  PostTabMsg(GetParent(), COstrelTabEvent(required ? COstrelTabEvent::WM_REQUIRE_ATTENTION
                                                   : COstrelTabEvent::WM_RESET_ATTENTION,
                                          a));
}

void CWndOstrelLog::OnQueueFirstItem() {
  if (COstrelAppFcd* app = COstrelAppFcd::Exists() ? COstrelAppFcd::Get() : nullptr) app->OnEmptyLogQueueAddItem();
  // Queued messages are written during idle processing. Without the wake-up an application with no
  // events to handle could leave them waiting.
  wxWakeUpIdle();
}

void CWndOstrelLog::Repaint() {
  if (!GetHandle()) return;
  Refresh(false);
  // Paints at once instead of with the next paint event, so new text shows even while the caller
  // keeps the event loop busy.
  Update();
}

// Must be paired with EndProgress. Busy cursors are counted and EndProgress takes back one, so two
// calls in a row would leave the cursor busy.
void CWndOstrelLog::BeginProgress(size_t count) {
  m_bProgress = true;
  wxBeginBusyCursor();
  CQVMsg::Get().SetStatusBarText(QVFormatMessage("Logging pending messages (%1!d!)", {count}).c_str());
}
void CWndOstrelLog::StepProgress(size_t) {}
void CWndOstrelLog::EndProgress() {
  // Lets EndProgress be called with no progress running, when ending a busy cursor would upset the
  // count.
  if (!m_bProgress) return;
  m_bProgress = false;
  wxEndBusyCursor();
  CQVMsg::Get().ClearStatusBarText();
}
// Looks at the key's state at the moment of the call, so it works while no key events are handled.
// A tap that falls between two calls goes unseen.
bool CWndOstrelLog::IsCancelRequested() {
  if (!wxGetKeyState(WXK_ESCAPE)) return false;
  CQVMsg::Get().SetStatusBarText("Canceling logging of pending messages");
  return true;
}

// ---- links

void CWndOstrelLog::WarnInvalidLink(const char* what) {
  (void)what;
  CQVMsg::Get().LogWarning(
      QVFormatMessage("Can not open/explore %1!s! because link is no longer valid", {GetCurLink().m_strText}).c_str());
}

// Needs a current link, as its type is read without a check. A node link is marked visited once
// its node is found; URL and folder links are marked before the target is looked for, so a dead
// file link shows as visited too.
void CWndOstrelLog::OpenLink() {
  const tagCurLink& link = GetCurLink();
  const LOGLINKTYPE& type = *link.m_pType;
  if (type.IsNode()) {
    NODE* node = GetLinkNode();
    if (!node) return WarnInvalidLink("open");
    MarkCurLinkVisited();
    if (COstrelAppFcd* app = COstrelAppFcd::Exists() ? COstrelAppFcd::Get() : nullptr) app->OpenNode(node, 0xA0, -1);
    return;
  }
  const std::string target = GetLinkTarget();
  if (type.IsURL()) {
    MarkCurLinkVisited();
    // A web address is handed on directly, since a test for existence on disk would refuse it.
    if (link.m_link.IsWebLink()) {
      QVShellOpen(target);
    } else if (Exists(target)) {
      CQVMsg::Get().ClearStatusBarText();
      wxBusyCursor busy;
      QVShellOpen(target);
    } else {
      CQVMsg::DisplayWarning("Link target does not exist", "Link Target");
    }
  } else if (type.IsFolder()) {
    MarkCurLinkVisited();
    if (IsDir(target)) QVShellOpen(target);
    else CQVMsg::DisplayWarning("Link target folder does not exist", "Link Target");
  }
}

// Does nothing, without a warning, for a link that is not a node.
void CWndOstrelLog::ExploreLink() {
  if (!GetCurLink().m_pType->IsNode()) return;
  NODE* node = GetLinkNode();
  if (!node) return WarnInvalidLink("explore");
  MarkCurLinkVisited();
  if (COstrelAppFcd* app = COstrelAppFcd::Exists() ? COstrelAppFcd::Get() : nullptr) app->Explore(node);
}

// The desktop's opener chooses the program; it gets the target as its one
// argument.
void CWndOstrelLog::OpenLinkWith() {
  const std::string target = GetLinkTarget();
  MarkCurLinkVisited();
  if (!Exists(target) && !GetCurLink().m_link.IsWebLink()) {
    CQVMsg::DisplayWarning("Link target does not exist", "Link Target");
    return;
  }
  wxBusyCursor busy;
  QVShellOpen(target);
}

// Looks at the folder and not the file, so it still works after the file is gone. For
// /logs/run.txt it opens /logs; a bare run.txt has an empty parent, which IsDir refuses, and the
// warning appears.
void CWndOstrelLog::ShowLinkInFolder() {
  const std::string folder = std::filesystem::path(GetLinkTarget()).parent_path().string();
  MarkCurLinkVisited();
  if (!IsDir(folder)) {
    CQVMsg::DisplayWarning("Link target folder does not exist", "Link Target");
    return;
  }
  QVShellOpen(folder);
}

void CWndOstrelLog::OnHotSpotClick(wxStyledTextEvent& event) {
  if (!HitTestLink(event.GetPosition())) return;
  const LOGLINKTYPE& type = *GetCurLink().m_pType;
  const int mods = event.GetModifiers();
  // Shift counts for URL links and Ctrl for node links. Any other mix, such as Shift on a node,
  // falls through to a plain open.
  if ((mods & wxSTC_KEYMOD_SHIFT) && type.IsURL()) OpenLinkWith();
  else if ((mods & wxSTC_KEYMOD_CTRL) && type.IsNode()) ExploreLink();
  else OpenLink();
}

void CWndOstrelLog::OnMiddleUp(wxMouseEvent& event) {
  const int pos = int(PositionFromPoint(event.GetPosition()));
  if (HitTestLink(pos)) OpenLink();
  event.Skip();
}

void CWndOstrelLog::OnLeftDown(wxMouseEvent& event) {
  if (IsPaneVisible()) ResetAttention();
  // Without Skip the editor would not see the press, so it could neither place the caret nor
  // report a click on a link.
  event.Skip();
}

void CWndOstrelLog::OnShow(wxShowEvent& event) {
  event.Skip();
  if (!event.IsShown()) return;
  // A pane can be shown inside a parent that is itself hidden. The user has not seen it then, so
  // its attention mark stays.
  if (GetParent() && GetParent()->IsShownOnScreen()) ResetAttention();
  COstrelOption& options = COstrelOption::Get();
  const SYNCID& kind = GetOptionKind();
  // Another pane of the same kind may have changed the stored options while this one was hidden.
  // Each setter runs just when the editor differs.
  if (IsLineWrap() != options.GetLineWrap(kind)) SetLineWrap(options.GetLineWrap(kind));
  if (IsLineNumbers() != options.GetLineNumbers(kind)) SetLineNumbers(options.GetLineNumbers(kind));
  if (GetViewWhiteSpace() != options.GetViewWhiteSpace(kind)) SetViewWhiteSpace(options.GetViewWhiteSpace(kind));
  if (GetViewLineEnds() != options.GetViewLineEnds(kind)) SetViewLineEnds(options.GetViewLineEnds(kind));
  if (m_pHost) m_pHost->RefreshCounters(this);
}

// ---- the context menu

void CWndOstrelLog::OnPrePopupMenu(wxMenu* menu, const wxPoint& point) {
  if (!menu) return;
  const wxPoint client = ScreenToClient(point);
  // HitTestLink has to run first, because it sets the current link that the second test, the rest
  // of this method and the chosen command use.
  const bool onLink = HitTestLink(int(PositionFromPoint(client))) && GetCurLink().m_pType->IsNot(LOGLINKTYPE::None);
  auto remove = [menu](int id) {
    if (wxMenuItem* item = menu->FindChildItem(id)) menu->Destroy(item);
  };
  if (!onLink) {
    for (int id : {ID_OPEN_LINK, ID_EXPLORE_LINK, ID_OPEN_WITH, ID_COPY_LINK, ID_SHOW_IN_FOLDER}) remove(id);
    // A separator left at the top goes too.
    if (menu->GetMenuItemCount() && menu->FindItemByPosition(0)->IsSeparator())
      menu->Destroy(menu->FindItemByPosition(0));
    return;
  }
  const LOGLINKTYPE& type = *GetCurLink().m_pType;
  // A web link keeps Open, Open With and Copy; a node link keeps Open, Explore and Copy.
  if (!type.IsURL()) remove(ID_OPEN_WITH);
  if (!type.IsNode()) remove(ID_EXPLORE_LINK);
  if (!type.IsURL() || GetCurLink().m_link.IsWebLink()) remove(ID_SHOW_IN_FOLDER);
}

// ---- commands

void CWndOstrelLog::BindLogCommands() {
  for (int id : {ID_OPEN_LINK, ID_EXPLORE_LINK, ID_OPEN_WITH, ID_COPY_LINK, ID_SHOW_IN_FOLDER, ID_WRAP, ID_LINE_NUMBERS,
                 ID_WHITE_SPACE, ID_LINE_ENDS, ID_BACK, ID_FORWARD, ID_MSG_HISTORY, ID_MOST_RECENT, ID_CLEAR_HISTORY,
                 ID_CLEAR_FILTER, ID_ERRORS, ID_WARNINGS, ID_OTHER}) {
    Bind(wxEVT_MENU, &CWndOstrelLog::OnCommand, this, id);
    Bind(wxEVT_UPDATE_UI, &CWndOstrelLog::OnUpdateCommand, this, id);
  }
  // One binding serves the whole range of history entries; the handlers subtract kHistoryFirstID
  // to get the entry's index.
  Bind(wxEVT_MENU, &CWndOstrelLog::OnCommand, this, int(kHistoryFirstID), int(kHistoryLastID));
  Bind(wxEVT_UPDATE_UI, &CWndOstrelLog::OnUpdateCommand, this, int(kHistoryFirstID), int(kHistoryLastID));
}

void CWndOstrelLog::OnCommand(wxCommandEvent& event) {
  const int id = event.GetId();
  COstrelOption& options = COstrelOption::Get();
  const SYNCID& kind = GetOptionKind();
  if (id >= int(kHistoryFirstID) && id <= int(kHistoryLastID)) {
    // Checked again here, since a command can arrive without its menu state having been refreshed.
    // The entry already shown is offered as enabled, and choosing it may do nothing.
    if (HistoryAllowSetCurrent(unsigned(id) - kHistoryFirstID)) HistorySetCurrent(unsigned(id) - kHistoryFirstID);
    return;
  }
  switch (id) {
    case ID_OPEN_LINK: OpenLink(); break;
    case ID_EXPLORE_LINK: ExploreLink(); break;
    case ID_OPEN_WITH: OpenLinkWith(); break;
    case ID_COPY_LINK: CopyToClipboardA(GetLinkTarget().c_str()); break;
    case ID_SHOW_IN_FOLDER: ShowLinkInFolder(); break;
    case ID_WRAP:
      SetLineWrap(!IsLineWrap());
      // Stores what the editor reports after the change, so the option matches what is on the
      // screen.
      options.SetLineWrap(kind, IsLineWrap());
      break;
    case ID_LINE_NUMBERS:
      SetLineNumbers(!IsLineNumbers());
      options.SetLineNumbers(kind, IsLineNumbers());
      break;
    case ID_WHITE_SPACE:
      SetViewWhiteSpace(!GetViewWhiteSpace());
      options.SetViewWhiteSpace(kind, GetViewWhiteSpace());
      break;
    case ID_LINE_ENDS:
      SetViewLineEnds(!GetViewLineEnds());
      options.SetViewLineEnds(kind, GetViewLineEnds());
      break;
    case ID_BACK: if (HistoryAllowGoBack()) HistoryGoBack(); break;
    case ID_FORWARD: if (HistoryAllowGoForward()) HistoryGoForward(); break;
    case ID_MOST_RECENT: HistoryGoTop(); break;
    case ID_MSG_HISTORY: ShowHistoryMenu(); break;
    case ID_CLEAR_HISTORY:
      // Returns to the most recent messages before clearing, so that an older set is not the one
      // on display when the history goes.
      HistoryGoTop();
      HistoryClear();
      break;
    case ID_CLEAR_FILTER: ClearMessageFilter(); break;
    case ID_ERRORS: ToggleMessageFilter(LOGGROUP::Error); break;
    case ID_WARNINGS: ToggleMessageFilter(LOGGROUP::Warning); break;
    case ID_OTHER: ToggleMessageFilter(LOGGROUP::Other); break;
    default: event.Skip(); break;
  }
}

void CWndOstrelLog::OnUpdateCommand(wxUpdateUIEvent& event) {
  const int id = event.GetId();
  // The type pointer is used below without a check, so the model must keep it set even with no
  // link, when the type is None.
  const tagCurLink& link = GetCurLink();
  if (id >= int(kHistoryFirstID) && id <= int(kHistoryLastID)) {
    const unsigned n = unsigned(id) - kHistoryFirstID;
    event.Enable(HistoryAllowSetCurrent(n) || HistoryIsCurrent(n));
    event.Check(HistoryIsCurrent(n));
    return;
  }
  switch (id) {
    case ID_OPEN_LINK:
      event.SetText(IsCurLinkValid() ? "&Open" : "&Open (link no longer valid)");
      event.Enable(IsCurLinkValid() && !link.m_strText.empty());
      break;
    case ID_EXPLORE_LINK: event.Enable(link.m_pType->IsNode() && IsCurLinkValid()); break;
    case ID_OPEN_WITH:
    case ID_COPY_LINK: event.Enable(!GetLinkTarget().empty()); break;
    case ID_SHOW_IN_FOLDER: event.Enable(link.m_pType->IsURL() && !link.m_link.IsWebLink()); break;
    case ID_WRAP: event.Check(IsLineWrap()); break;
    case ID_LINE_NUMBERS: event.Check(IsLineNumbers()); break;
    case ID_WHITE_SPACE: event.Check(GetViewWhiteSpace()); break;
    case ID_LINE_ENDS: event.Check(GetViewLineEnds()); break;
    case ID_BACK: event.Enable(HistoryAllowGoBack()); break;
    case ID_FORWARD: event.Enable(HistoryAllowGoForward()); break;
    case ID_MOST_RECENT: event.Enable(HistoryHasItem() && !HistoryIsAtTop()); break;
    case ID_MSG_HISTORY: event.Enable(HistoryHasItem()); break;
    case ID_CLEAR_HISTORY: event.Enable(HistoryHasMoreThanOneItem()); break;
    case ID_CLEAR_FILTER: event.Enable(GetMessageFilter() != 0); break;
    // The filter is a mask with the groups combined in it, so Errors and Warnings can be checked
    // at the same time.
    case ID_ERRORS: event.Check((GetMessageFilter() & LOGGROUP::Error.GetMask()) != 0); break;
    case ID_WARNINGS: event.Check((GetMessageFilter() & LOGGROUP::Warning.GetMask()) != 0); break;
    case ID_OTHER: event.Check((GetMessageFilter() & LOGGROUP::Other.GetMask()) != 0); break;
    default: event.Skip(); break;
  }
}

void CWndOstrelLog::InsertMsgHistoryMenu(wxMenu* menu) {
  // The shown set is taken again when it changed since.
  tagMsgHistoryItem& cur = HistoryGetCurItem();
  // A length that differs from the stored one means text has changed since the snapshot. The
  // snapshot is taken just in that case, and if it fails the menu is still built after the
  // message.
  if (cur.m_pStyledText && uint64_t(GetLength()) != cur.m_nTextLength && !SnapshotContent(cur))
    CQVMsg::Get().DisplayMessage(MSGTYPE::ERR, "Failed to allocate memory for message history", 0,
                                 "InsertMsgHistoryMenu", nullptr, 0);
  HistoryInsertMenu(menu);
}

void CWndOstrelLog::ShowHistoryMenu() {
  std::unique_ptr<wxMenu> menu = QVLoadPopupMenu(IDR_HISTORY_MENU, 0);
  if (!menu) return;
  InsertMsgHistoryMenu(menu.get());
  wxPoint at(0, 0);
  // The host answers in screen coordinates, while PopupMenu expects them relative to this pane.
  if (m_pHost) at = ScreenToClient(m_pHost->GetHistoryMenuPoint());
  // Returns once the menu has closed, so the menu can be freed at the end of the method.
  PopupMenu(menu.get(), at);
}
