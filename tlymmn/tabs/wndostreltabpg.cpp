/*
 * Gives a tab page its title bar, the title's tips and commands, and its context menu. A subclass
 * supplies the title's content and rectangle through GetTitleInfo; painting passes them to
 * DrawTitle, which gets the boxes from CalcTitleLayout, draws them and records each one in
 * m_mapTitle. Hit tests and tips read that record, so they match what was last painted. Title
 * settings live in the shared options and not in the page: commands change them there and then
 * repaint or lay out the page again.
 */
#include "tlymmn/tabs/wndostreltabpg.h"

#include <wx/control.h>
#include <wx/dcbuffer.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/tooltip.h>
#include <wx/window.h>

#include <algorithm>

#include "qvcom/base/qvimageinfo.h"
#include "qvcomu/helpers/qvwxstr.h"
#include "tlymcom/options/inheritformat.h"
#include "tlymcom/options/ostreloption.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/tabs/titlelayout.h"
#include "tlymmn/tree/treectrlostrel.h"
#include "tlymmn/tree/treectrlostrelws.h"
#include "tlymmn/workspace/workspaceui.h"
#include "tlymmn/workspace/node.h"

namespace {
// The login-ID image of the title.
constexpr uint32_t kLoginIDImage = 15915;
constexpr const char* kReadOnlyTip = "ReadOnly";
constexpr const char* kServerTip = "Server";
constexpr const char* kLoginIDTip = "Login ID";
constexpr const char* kViewNA = "View is not available";

// Each tab becomes four blanks wherever it stands, so "a\tb" turns into "a    b". Null counts as
// empty text.
std::string TabsToBlanks(const char* text) {
  std::string out;
  for (const char* p = text ? text : ""; *p; ++p) {
    if (*p == '\t')
      out += "    ";
    else
      out += *p;
  }
  return out;
}

int TextCx(wxDC& dc, const std::string& text) { return text.empty() ? 0 : dc.GetTextExtent(QVWx(text)).x; }
}  // namespace

void IOstrelTabpg::UpdateDisplay() {
  wxWindow* wnd = GetWnd();
  if (!wnd) return;
  wnd->Refresh();
  wnd->Update();
}

CWndOstrelTabpg::CWndOstrelTabpg(wxWindow* parent) : m_pParentWnd(parent) {
  Bind(wxEVT_PAINT, &CWndOstrelTabpg::OnPaintTitle, this);
  Bind(wxEVT_ERASE_BACKGROUND, &CWndOstrelTabpg::OnEraseTitle, this);
  Bind(wxEVT_MOTION, &CWndOstrelTabpg::OnMotionTitle, this);
  Bind(wxEVT_SHOW, &CWndOstrelTabpg::OnShowPage, this);
  Bind(wxEVT_CONTEXT_MENU, &CWndOstrelTabpg::OnContextMenuPage, this);
}

CWndOstrelTabpg::~CWndOstrelTabpg() {
  m_mapTitle[0].clear();
  m_mapTitle[1].clear();
}

// Makes the window once. A second call returns false just as a failure does, so callers test
// IsCreated first.
bool CWndOstrelTabpg::CreateOnDemand(wxWindow* parent, const wxRect& rect) {
  if (!parent || IsCreated()) return false;
  // Must precede Create, since OnPaintTitle draws through a wxAutoBufferedPaintDC.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  return Create(parent, GetCreateOnDemandID(), rect.GetPosition(), rect.GetSize(),
                wxTAB_TRAVERSAL | wxCLIP_CHILDREN | wxWANTS_CHARS, wxString("MXQVWnd"));
}

// Appends to the text passed in and does not clear it. The label "SQL" and the name "Orders" add
// "SQL - Orders"; with no node, or with a comparison root, the text stays as it was.
const std::string& CWndOstrelTabpg::GetTitle(std::string& title) const {
  NODE* node = GetNode();
  if (!node || node->IsCmpRoot()) return title;
  if (const char* caption = GetSyncID().GetLabel(); caption && *caption) title += caption;
  std::string name;
  // The qualified call runs the base class's GetName even where a subclass overrides it.
  IOstrelTabpg::GetName(name);
  if (!name.empty()) title += " - " + name;
  return title;
}

void CWndOstrelTabpg::GetTitleInfo(tagTitleInfo& info) { info.clear(); }

int32_t CWndOstrelTabpg::GetImageID() const {
  NODE* node = GetNode();
  return node ? int32_t(node->GetImageID()) : -1;
}

// 0 means no title, 1 a title at the top and 2 one at the bottom, the values that OnTitleAtTop and
// OnTitleAtBottom store.
int CWndOstrelTabpg::GetTitleMode() const {
  return COstrelOption::Get().GetShowTitle(GetSyncID());
}

// Repaints just the title's rectangle, at once. This is enough for changes of look; a title that
// moves needs RecalcView and a full repaint.
void CWndOstrelTabpg::RefreshTitle() {
  if (!IsCreated() || !AllowShowTitle() || GetTitleMode() == 0 || !IsShownOnScreen()) return;
  tagTitleInfo info;
  GetTitleInfo(info);
  // m_rect holds left, top, right and bottom, while wxRect wants a width and a height: 0, 4, 300,
  // 28 becomes 300 wide and 24 high.
  const wxRect rc(info.m_rect[0], info.m_rect[1], info.m_rect[2] - info.m_rect[0], info.m_rect[3] - info.m_rect[1]);
  if (rc.IsEmpty()) return;
  RefreshRect(rc);
  Update();
}

void CWndOstrelTabpg::RemoveLog(CQVLog* log) {
  // The task-log pane is the lower tab control's; the page only forgets it.
  if (GetWndLogTask() && log) SetWndLogTask(nullptr);
}

void CWndOstrelTabpg::RemoveWndLogTask() { SetWndLogTask(nullptr); }

void CWndOstrelTabpg::UpdateDisplay() {
  if (!IsCreated()) return;
  Refresh();
  Update();
}

bool CWndOstrelTabpg::IsPointInTitle(const wxPoint& screenPoint) {
  if (!AllowShowTitle() || !IsCreated()) return false;
  tagTitleInfo info;
  GetTitleInfo(info);
  wxRect rc(info.m_rect[0], info.m_rect[1], info.m_rect[2] - info.m_rect[0], info.m_rect[3] - info.m_rect[1]);
  // The title rectangle is in client coordinates, so it is moved to the screen before the test.
  rc.SetPosition(ClientToScreen(rc.GetPosition()));
  return rc.Contains(screenPoint);
}

// A type out of range is ignored here and gives null in GetWndPropertyGrid, so neither can reach
// past the array.
void CWndOstrelTabpg::SetWndPropertyGrid(uint32_t type, CWndOstrelPropertyGrid* grid) {
  if (type < PROPERTY_GRID_COUNT) m_pPropertyGrid[type] = grid;
}

CWndOstrelPropertyGrid* CWndOstrelTabpg::GetWndPropertyGrid(uint32_t type) const {
  return type < PROPERTY_GRID_COUNT ? m_pPropertyGrid[type] : nullptr;
}

// The taller of text line and image, plus 8 scaled pixels. With both at 24 and a scale of 1.5 this
// is 24 + 12 = 36.
int CWndOstrelTabpg::GetTitleCy(const CQVDpiInfo& dpi) {
  const int cell = CQVFontPool::Get().GetDefaultFontCellHeight(this);
  return std::max(cell, dpi.getImageCy()) + int(8 * dpi.getScaleFactor());
}

void CWndOstrelTabpg::AddTitleItemInfo(unsigned side, uint64_t id, const wxRect& rect, const char* text,
                                       bool alwaysShow) {
  tagTitleItem item;
  item.m_nID = id;
  item.m_rect = rect;
  item.m_strText = TabsToBlanks(text);
  item.m_bAlwaysShow = alwaysShow;
  // The mask keeps side at 0 or 1, the two maps there are. An id already present is replaced.
  m_mapTitle[side & 1][id] = std::move(item);
}

void CWndOstrelTabpg::DrawTitle(wxDC& dc, const tagTitleInfo& info, unsigned side) {
  side &= 1;
  // Emptied before the rectangle is tested, so a title that is no longer drawn leaves no areas
  // behind that still answer to the pointer.
  m_mapTitle[side].clear();
  const wxRect rc(info.m_rect[0], info.m_rect[1], info.m_rect[2] - info.m_rect[0], info.m_rect[3] - info.m_rect[1]);
  if (rc.IsEmpty()) return;
  const COstrelOption& opt = COstrelOption::Get();
  const CQVDpiInfo dpi(this);
  const wxColour text = wxSystemSettings::GetColour(opt.GetTitleGrayText() ? wxSYS_COLOUR_GRAYTEXT : wxSYS_COLOUR_WINDOWTEXT);
  const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
  dc.SetBrush(wxBrush(face));
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.DrawRectangle(rc);
  // The font has to be selected before the texts are measured below, or the layout would be worked
  // out for other widths.
  if (const wxFont* font = GetFont(); font && font->IsOk()) dc.SetFont(*font);
  CQVDisplayUnit unit(&dc, GetFont());

  const std::string first = TabsToBlanks(info.m_strDataSource.c_str());
  const std::string second = TabsToBlanks(info.m_strLoginID.c_str());
  const std::string third = TabsToBlanks(info.m_strItem.c_str());
  tagTitleLayoutIn in;
  in.left = rc.GetLeft();
  in.top = rc.GetTop();
  // GetRight and GetBottom name the last pixel inside; the layout takes edges just past it, hence
  // the + 1 here and in the next line.
  in.right = rc.GetRight() + 1;
  in.bottom = rc.GetBottom() + 1;
  in.f = dpi.getScaleFactor();
  in.t = dpi.getTextScaleFactor();
  in.imgCx = dpi.getImageCx();
  in.imgCy = dpi.getImageCy();
  in.stCx = dpi.getStateImageCx();
  in.maxFirst = unit.toPixels(20);
  in.blankCx = dc.GetTextExtent(" ").x;
  // An image number of -1 means there is none.
  in.hasState = info.m_nStateImage != -1;
  // The state image counts as read-only when its number equals the one GetStateImageID gives for
  // that state. The layout can then return a box for it.
  in.stateReadOnly = in.hasState && uint32_t(info.m_nStateImage) == GetStateImageID(true, side, 0);
  in.showDbms = opt.GetShowTitleDBMSIcon() && info.m_nDBMSImage != -1;
  in.loginOption = opt.GetShowTitleLoginIDIcon();
  in.noItemIcon = (info.m_nFlag & 1) != 0;
  in.itemImageCx = info.m_image.getImageCx(dpi);
  in.showItemIcon = opt.GetTitleItemIcon() && info.m_image.hasImage();
  in.w1 = TextCx(dc, first);
  in.w2 = TextCx(dc, second);
  in.w3 = TextCx(dc, third);
  const tagTitleLayout lay = CalcTitleLayout(in, side);

  dc.SetTextForeground(text);
  dc.SetTextBackground(face);
  if (in.hasState) drawStateImage(dc, uint32_t(info.m_nStateImage), wxPoint(in.left, lay.imgTop));
  auto box = [](const tagTitleBox& b) { return wxRect(b.left, b.top, b.right - b.left, b.bottom - b.top); };
  // Texts sit on the box's bottom, cut with an ellipsis where they do not fit.
  auto drawText = [&](const std::string& s, const tagTitleBox& b, wxEllipsizeMode mode) {
    const wxRect r = box(b);
    const wxString cut = wxControl::Ellipsize(QVWx(s), dc, mode, r.width);
    const wxSize ext = dc.GetTextExtent(cut);
    // Places the text by its own height, measured after cutting, so its lower edge meets the
    // box's.
    dc.DrawText(cut, r.x, r.GetBottom() + 1 - ext.y);
  };
  for (const tagTitleBox& b : lay.boxes) {
    // Ids in the layout carry the side as an offset. Taking it off lets both sides share these
    // cases, while the full id is what gets recorded.
    switch (b.id - side) {
      case TI_READONLY:
        // Nothing is drawn for this box: the state image is already on the title, and the box just
        // gives it a tip.
        AddTitleItemInfo(side, b.id, box(b), kReadOnlyTip, true);
        break;
      case TI_DBMS: {
        drawImage(dc, uint32_t(info.m_nDBMSImage), wxPoint(b.left, b.top), false);
        // The server word stands in when no DBMS tip is given. A second tip text goes on a line of
        // its own.
        std::string tip = info.m_strDBMSTooltip.empty() ? kServerTip : info.m_strDBMSTooltip;
        if (!info.m_strDBMSTooltip2.empty()) tip += "\n" + info.m_strDBMSTooltip2;
        AddTitleItemInfo(side, b.id, box(b), tip.c_str(), true);
        break;
      }
      case TI_TEXT1:
        drawText(first, b, wxELLIPSIZE_MIDDLE);
        // The full text is recorded and not the cut one, so that GetTitleToolTip can compare its
        // width with the box.
        AddTitleItemInfo(side, b.id, box(b), first.c_str(), false);
        break;
      case TI_LOGINID:
        drawImage(dc, kLoginIDImage, wxPoint(b.left, b.top), false);
        AddTitleItemInfo(side, b.id, box(b), kLoginIDTip, true);
        break;
      case TI_TEXT2:
        drawText(second, b, wxELLIPSIZE_END);
        AddTitleItemInfo(side, b.id, box(b), second.c_str(), false);
        break;
      case TI_ITEMICON:
        drawImage(dc, info.m_image, box(b));
        // Recorded without text, because GetTitleToolTip asks the node for this tip when it is
        // needed.
        AddTitleItemInfo(side, b.id, box(b), "", true);
        break;
      case TI_TEXT3:
        drawText(third, b, wxELLIPSIZE_MIDDLE);
        AddTitleItemInfo(side, b.id, box(b), third.c_str(), false);
        break;
    }
  }
}

// Side 0 is searched first and the first hit wins. The pointer leads into m_mapTitle and is good
// until that side is drawn again. On a miss side is left unchanged.
const CWndOstrelTabpg::tagTitleItem* CWndOstrelTabpg::HitTestTitle(const wxPoint& point, unsigned* side) const {
  for (unsigned s = 0; s < 2; ++s)
    for (const auto& [id, item] : m_mapTitle[s])
      if (item.m_rect.Contains(point)) {
        if (side) *side = s;
        return &item;
      }
  return nullptr;
}

std::string CWndOstrelTabpg::GetTitleToolTip(const wxPoint& point) const {
  unsigned side = 0;
  const tagTitleItem* item = HitTestTitle(point, &side);
  if (!item) return {};
  if (item->m_bAlwaysShow) {
    // Ids are stored with the side added, so the side found is added here as well. Without a node
    // the tip is empty.
    if (item->m_nID == TI_ITEMICON + side) {
      std::string desc;
      if (NODE* node = GetNode()) node->GetTypeDescription(int(side), desc);
      return desc;
    }
    return item->m_strText;
  }
  // A text shows as a tip only when it was cut off.
  wxWindow* self = const_cast<CWndOstrelTabpg*>(this);
  wxClientDC dc(self);
  // Uses the font DrawTitle used; with another one the width could not be compared with the
  // recorded box.
  if (const wxFont* font = const_cast<CWndOstrelTabpg*>(this)->GetFont(); font && font->IsOk()) dc.SetFont(*font);
  return dc.GetTextExtent(QVWx(item->m_strText)).x > item->m_rect.width ? item->m_strText : std::string();
}

bool CWndOstrelTabpg::AllowAddToTree(const NODE* treeNode) const { return AllowAddNodeToTree(GetNode(), treeNode); }

// Refuses a missing node, a node onto itself, a virtual or ignored target and a target with
// another GetFcd. The last test refuses a target for which IsParentNode already holds.
bool CWndOstrelTabpg::AllowAddNodeToTree(const NODE* own, const NODE* treeNode) {
  if (!own || !treeNode || own == treeNode) return false;
  if (treeNode->IsVirtual() || treeNode->IsObjectIgnore(0)) return false;
  if (own->GetFcd() != treeNode->GetFcd()) return false;
  return !own->IsParentNode(treeNode);
}

void CWndOstrelTabpg::RestoreOption(const char* key, uint32_t& value, uint32_t dflt) const {
  // The key is stored under the page's sync id, so pages with different ids keep separate values.
  // The casts lose nothing: 0xFFFFFFFF is saved as -1 and comes back as 0xFFFFFFFF.
  value = uint32_t(COstrelOption::Get().Int(GetSyncID().GetCD(), key, int32_t(dflt)));
}

void CWndOstrelTabpg::RestoreOption(const char* key, bool& value, bool dflt) const {
  value = COstrelOption::Get().RestoreSwitch(GetSyncID().GetCD(), key, dflt);
}

void CWndOstrelTabpg::SaveOption(const char* key, uint32_t value) {
  COstrelOption::Get().SaveInt(GetSyncID().GetCD(), key, int32_t(value));
}

void CWndOstrelTabpg::SaveOption(const char* key, bool value) {
  COstrelOption::Get().SaveSwitch(GetSyncID().GetCD(), key, value);
}

void CWndOstrelTabpg::OnTitleAtTop() {
  COstrelOption::Get().SetShowTitle(GetSyncID(), 1);
  // The layout comes before the repaint because the title's rectangle moves. The whole page is
  // painted, since the title's old place has to be redrawn too.
  RecalcView();
  UpdateDisplay();
}

void CWndOstrelTabpg::OnTitleAtBottom() {
  COstrelOption::Get().SetShowTitle(GetSyncID(), 2);
  RecalcView();
  UpdateDisplay();
}

void CWndOstrelTabpg::OnTitleTopFlat() {
  // A setting of the application object. Without that object nothing is toggled, but the page is
  // still repainted.
  if (COstrelAppFcd* app = COstrelAppFcd::Get()) app->SetTitleTopFlat(!app->GetTitleTopFlat());
  UpdateDisplay();
}

void CWndOstrelTabpg::OnTitleGrayText() {
  COstrelOption& opt = COstrelOption::Get();
  opt.SetTitleGrayText(!opt.GetTitleGrayText());
  RefreshTitle();
}

void CWndOstrelTabpg::OnShowTitleDBMSIcon() {
  COstrelOption& opt = COstrelOption::Get();
  opt.SetShowTitleDBMSIcon(!opt.GetShowTitleDBMSIcon());
  // Showing or hiding an icon shifts the boxes after it. No separate layout call is needed,
  // because DrawTitle works the boxes out anew on each paint.
  RefreshTitle();
}

void CWndOstrelTabpg::OnShowTitleLoginIDIcon() {
  COstrelOption& opt = COstrelOption::Get();
  opt.SetShowTitleLoginIDIcon(!opt.GetShowTitleLoginIDIcon());
  RefreshTitle();
}

void CWndOstrelTabpg::OnTitleItemIcon() {
  COstrelOption& opt = COstrelOption::Get();
  opt.SetTitleItemIcon(!opt.GetTitleItemIcon());
  RefreshTitle();
}

namespace {
// Null when there is no application object, no tree or no selection; AllowAddNodeToTree refuses
// all three cases alike.
NODE* TabpgTreeSelection() {
  COstrelAppFcd* app = COstrelAppFcd::Get();
  IOstrelTree* tree = app ? app->GetTree() : nullptr;
  return tree ? tree->GetSelected() : nullptr;
}
}  // namespace

bool CWndOstrelTabpg::OnUpdateAddToTree(const NODE* node) const {
  // A null node stands for the page's own.
  return AllowAddNodeToTree(node ? node : GetNode(), TabpgTreeSelection());
}

void CWndOstrelTabpg::OnAddToTree(NODE* node) {
  if (!node) node = GetNode();
  // Checked again here, so a call that did not come through an enabled menu item still cannot add
  // a refused node.
  if (!OnUpdateAddToTree(node)) return;
  COstrelAppFcd* app = COstrelAppFcd::Get();
  // The workspace tree is the window's tree control, or holds it.
  IOstrelTree* tree = app ? app->GetTree() : nullptr;
  CTreeCtrlOstrel* ctrl = dynamic_cast<CTreeCtrlOstrel*>(tree);
  // If the first cast succeeded it is kept. With neither kind of tree ctrl stays null and nothing
  // is added.
  if (auto* ws = dynamic_cast<CTreeCtrlOstrelWs*>(tree); !ctrl && ws) ctrl = &ws->GetCtrl();
  if (ctrl) ctrl->AddToTree(node);
}

// True means the id is one of the page's own, even if the command then changed nothing. False
// leaves it to the caller.
bool CWndOstrelTabpg::OnTitleCommand(int id) {
  switch (id) {
    case ID_TITLE_TOP: OnTitleAtTop(); return true;
    case ID_TITLE_BOTTOM: OnTitleAtBottom(); return true;
    case ID_TITLE_TOP_FLAT: OnTitleTopFlat(); return true;
    case ID_TITLE_GRAY_TEXT: OnTitleGrayText(); return true;
    case ID_TITLE_DBMS_ICON: OnShowTitleDBMSIcon(); return true;
    case ID_TITLE_LOGINID_ICON: OnShowTitleLoginIDIcon(); return true;
    case ID_TITLE_ITEM_ICON: OnTitleItemIcon(); return true;
    case ID_ADD_TO_TREE: OnAddToTree(); return true;
    default: return false;
  }
}

bool CWndOstrelTabpg::OnUpdateTitleCommand(int id, bool& enabled, bool& checked) const {
  const COstrelOption& opt = COstrelOption::Get();
  // A page that allows no title counts as mode 0, which disables the look commands below whatever
  // the stored option says.
  const int mode = AllowShowTitle() ? GetTitleMode() : 0;
  switch (id) {
    case ID_TITLE_TOP:
    case ID_TITLE_BOTTOM:
      enabled = AllowShowTitle();
      // The two positions exclude each other: in mode 2 Bottom is checked and Top is not, and in
      // mode 0 neither is.
      checked = mode == (id == ID_TITLE_TOP ? 1 : 2);
      return true;
    case ID_TITLE_TOP_FLAT: {
      COstrelAppFcd* app = COstrelAppFcd::Get();
      // The flat look applies to a title at the top, so the command is off in modes 0 and 2.
      enabled = mode == 1;
      checked = app && app->GetTitleTopFlat();
      return true;
    }
    case ID_TITLE_GRAY_TEXT:
      checked = opt.GetTitleGrayText();
      break;
    case ID_TITLE_DBMS_ICON:
      checked = opt.GetShowTitleDBMSIcon();
      break;
    case ID_TITLE_LOGINID_ICON:
      checked = opt.GetShowTitleLoginIDIcon();
      break;
    case ID_TITLE_ITEM_ICON:
      checked = opt.GetTitleItemIcon();
      break;
    case ID_ADD_TO_TREE:
      enabled = OnUpdateAddToTree();
      checked = false;
      return true;
    default:
      return false;
  }
  // Reached by the commands that break out of the switch: they change a title's look and need one
  // to be shown.
  enabled = mode != 0;
  return true;
}

// Finds a place for a menu opened by key. The pointer is used if it is over the page, else the
// middle of the page without the title's height: at y 100, 424 high and with a title of 24, that
// is 100 + 400 / 2 = 300.
wxPoint CWndOstrelTabpg::GetKeyboardMenuPoint(const wxPoint& cursorScreen) {
  const wxRect wnd = GetScreenRect();
  if (wnd.Contains(cursorScreen)) return cursorScreen;
  const int titleCy = IsTitleShown() ? GetTitleCy(CQVDpiInfo(this)) : 0;
  return wxPoint(wnd.x + wnd.width / 2, wnd.y + (wnd.height - titleCy) / 2);
}

int CWndOstrelTabpg::PopupMenu(const wxPoint& screenPoint) {
  // -1 tells OnContextMenuPage to pass the event on; 0 means a menu was shown, even if nothing was
  // chosen.
  if (GetMenuID() == 0) return -1;
  // The page's menu resource: the title submenu alone when the click is on the title.
  wxMenu menu;
  wxMenu* titles = new wxMenu;
  titles->AppendRadioItem(ID_TITLE_TOP, "Top");
  titles->AppendRadioItem(ID_TITLE_BOTTOM, "Bottom");
  titles->AppendCheckItem(ID_TITLE_GRAY_TEXT, "Gray Text");
  titles->AppendCheckItem(ID_TITLE_DBMS_ICON, "DBMS Icon");
  titles->AppendCheckItem(ID_TITLE_LOGINID_ICON, "Login ID Icon");
  titles->AppendCheckItem(ID_TITLE_ITEM_ICON, "Item Icon");
  // States are set before the menu opens, through the same method that judges the commands
  // elsewhere.
  for (wxMenuItem* item : titles->GetMenuItems()) {
    bool enabled = false, checked = false;
    if (OnUpdateTitleCommand(item->GetId(), enabled, checked)) {
      item->Enable(enabled);
      if (item->IsCheckable()) item->Check(checked);
    }
  }
  wxMenu* shown = titles;
  if (!IsPointInTitle(screenPoint)) {
    // From here on menu owns titles and deletes it, which is why the delete at the end is for the
    // other case.
    menu.AppendSubMenu(titles, "Titles");
    shown = &menu;
  }
  OnPrePopupMenu(shown, screenPoint);
  // Returns the chosen id instead of sending a command event, so the choice is carried out by the
  // call that follows. The position has to be in client coordinates.
  const int id = GetPopupMenuSelectionFromUser(*shown, ScreenToClient(screenPoint));
  if (id != wxID_NONE) OnTitleCommand(id);
  if (shown == titles) delete titles;
  return 0;
}

void CWndOstrelTabpg::OnPaintTitle(wxPaintEvent& event) {
  // With neither a title nor the notice to draw, the event goes on to the default handling.
  if (!IsTitleShown() && !IsDrawDetailNA()) {
    event.Skip();
    return;
  }
  wxAutoBufferedPaintDC dc(this);
  const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
  dc.SetBackground(wxBrush(face));
  dc.Clear();
  tagTitleInfo info;
  GetTitleInfo(info);
  DrawTitle(dc, info, 0);
  if (IsDrawDetailNA()) {
    wxRect rc;
    GetDetailNARect(GetClientRect(), rc);
    dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
    if (const wxFont* font = GetFont(); font && font->IsOk()) dc.SetFont(*font);
    dc.DrawLabel(kViewNA, rc, wxALIGN_CENTER);
  }
}

void CWndOstrelTabpg::OnEraseTitle(wxEraseEvent& event) {
  // Leaving the event unskipped stops the default erase. OnPaintTitle clears the whole area
  // itself, and erasing first would flicker.
  if (IsTitleShown() || IsDrawDetailNA()) return;
  event.Skip();
}

void CWndOstrelTabpg::OnMotionTitle(wxMouseEvent& event) {
  event.Skip();
  const std::string tip = GetTitleToolTip(event.GetPosition());
  // Compared with the last tip, so moving within one box does not set the same tip again and
  // again.
  if (tip == m_strShownTip) return;
  m_strShownTip = tip;
  if (tip.empty())
    UnsetToolTip();
  else
    SetToolTip(QVWx(tip));
}

void CWndOstrelTabpg::OnShowPage(wxShowEvent& event) {
  event.Skip();
  // The title option is shared and may have changed while the page was hidden, so the layout is
  // brought up to date on showing.
  if (event.IsShown() && AllowShowTitle() && GetTitleMode() != m_nShowTitle) RecalcView();
}

void CWndOstrelTabpg::OnContextMenuPage(wxContextMenuEvent& event) {
  wxPoint at = event.GetPosition();
  // A menu asked for by key carries no position, so one is worked out from the pointer or the
  // page.
  if (at == wxDefaultPosition) at = GetKeyboardMenuPoint(wxGetMousePosition());
  if (PopupMenu(at) < 0) event.Skip();
}
