/*
 * Turns the command ids of a toolbar resource, where 0 stands for a separator, into wxAui tools
 * and paints them with an art provider of its own. Loading builds the tools first, then cuts their
 * images from a bitmap strip, then sets texts and sizes; the layout comes last because it measures
 * each tool through the art, which reads the sizes back from the bar. What a button shows travels
 * in its item's user data from loading to measuring, painting and updating. In idle time the
 * command handlers are asked for the buttons' states. The two subclasses replace a placeholder
 * command with a control made in Create.
 */
#include "qvcomu/controls/qvtoolbar.h"

#include <wx/dcclient.h>
#include <wx/menu.h>
#include <wx/renderer.h>
#include <wx/settings.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/resource.h"
#include "qvcom/ui/qvdpi.h"
#include "qvcom/ui/qvthemeimage.h"
#include "qvcom/ui/qvwinapp.h"
#include "qvcom/ui/qvwndhelp.h"
#include "qvcomu/helpers/qvownresources.h"
#include "qvcomu/helpers/qvresource.h"
#include "qvcomu/helpers/qvsysmetric.h"
#include "qvcomu/helpers/qvuievent.h"
#include "qvcomu/helpers/qvuimenu.h"
#include "qvcomu/helpers/qvuiwnd.h"
#include "qvcomu/helpers/qvwxstr.h"

namespace {

// What a button shows, kept in its item's user data.
constexpr long ITEM_TEXT = 0x1;
// Set only together with ITEM_TEXT; user data 0 means the image alone.
constexpr long ITEM_NO_IMAGE = 0x2;

// A button rather than a separator, a spacer or a hosted window.
bool IsButton(const wxAuiToolBarItem* item) {
  // Relies on the toolkit's numbering: wxITEM_SEPARATOR is -1, and the toolbar's kinds for
  // controls, labels and spacers lie above wxITEM_DROPDOWN. A null item is no button, so the
  // result of FindTool can be passed straight in.
  return item && item->GetKind() >= wxITEM_NORMAL && item->GetKind() <= wxITEM_DROPDOWN;
}

// A bitmap resource of the toolbar's own: never a picture of the icon
// theme that happens to be named by a neighbouring id.
bool LoadStrip(uint32_t id, wxImage& img) { return plt::FindResource(id) && QVLoadImageResource(id, img); }

// The tooltip of a command: the second line of its string.
wxString ToolTip(uint32_t cmdId) {
  std::string text;
  if (!QVLoadString(cmdId, text)) return wxString();
  const size_t nl = text.find('\n');
  // "Open a file\nOpen" gives "Open"; a string without a line break is used whole.
  return QVWx(nl == std::string::npos ? text : text.substr(nl + 1));
}

// Buttons drawn with the system's push-button face when hovered, pressed or
// checked, their image and text laid out as the toolbar measured them.
class CQVToolBarArt : public wxAuiGenericToolBarArt {
 public:
  // A plain back pointer that owns nothing; a clone goes on measuring and painting by the same
  // bar.
  explicit CQVToolBarArt(CQVToolBar* bar) : m_pBar(bar) {}
  wxAuiToolBarArt* Clone() override { return new CQVToolBarArt(*this); }

  void DrawBackground(wxDC& dc, wxWindow*, const wxRect& rect) override { Fill(dc, rect); }
  void DrawPlainBackground(wxDC& dc, wxWindow*, const wxRect& rect) override { Fill(dc, rect); }

  void DrawSeparator(wxDC& dc, wxWindow* wnd, const wxRect& rect) override {
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
    const int x = rect.x + rect.width / 2, inset = QVScaleText(wnd, 3);
    dc.DrawLine(x, rect.y + inset, x, rect.GetBottom() - inset);
  }

  // Measures one tool for the layout. DrawFace places image and text by the same padding, gap and
  // image size, so a change to one needs the same change in the other.
  wxSize GetToolSize(wxDC& dc, wxWindow* wnd, const wxAuiToolBarItem& item) override {
    const wxSize button = m_pBar->GetButtonSize();
    const long show = item.GetUserData();
    int w = button.x, h = button.y;
    if (show & ITEM_TEXT) {
      // Sized to its text (and image).
      dc.SetFont(wnd->GetFont());
      const wxSize text = dc.GetTextExtent(item.GetLabel());
      const wxSize pad = m_pBar->GetPadding();
      // With padding 8, text 30, image 16 and gap 4 the width is 58, or 38 without the image. The
      // padding counts once, half of it on each side.
      w = pad.x + text.x + ((show & ITEM_NO_IMAGE) ? 0 : m_pBar->GetImageSize().x + Gap(wnd));
      h = std::max(h, text.y + pad.y);
    }
    // DrawDropDownButton takes the same width off again, and Create gives it to the toolkit as the
    // drop-down size; the three must agree, or the arrow drawn and the part that opens the menu
    // drift apart.
    if (item.HasDropDown()) w += DropDownWidth(wnd);
    return wxSize(w, h);
  }

  void DrawButton(wxDC& dc, wxWindow* wnd, const wxAuiToolBarItem& item, const wxRect& rect) override {
    DrawFace(dc, wnd, item, rect, rect);
  }

  void DrawDropDownButton(wxDC& dc, wxWindow* wnd, const wxAuiToolBarItem& item, const wxRect& rect) override {
    const int arrow = DropDownWidth(wnd);
    wxRect face = rect;
    face.width -= arrow;
    // The push-button face spans the arrow too, while image and text stay in the part left of it.
    DrawFace(dc, wnd, item, rect, face);
    // GetRight is the last pixel inside, hence the + 1: a button at 10, 40 wide with a 14 wide
    // arrow, has its content at 10 to 35 and its arrow at 36 to 49.
    const wxRect arrowRect(face.GetRight() + 1, rect.y, arrow, rect.height);
    const int state = (item.GetState() & wxAUI_BUTTON_STATE_DISABLED) ? int(wxCONTROL_DISABLED) : 0;
    wxRendererNative::Get().DrawDropArrow(wnd, dc, arrowRect, state);
  }

  static int DropDownWidth(const wxWindow* wnd) { return QVScaleText(wnd, 14); }

 private:
  static void Fill(wxDC& dc, const wxRect& rect) {
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.DrawRectangle(rect);
  }
  static int Gap(const wxWindow* wnd) { return QVScaleText(wnd, 4); }

  // The face over the whole button, the image and text inside `content`.
  void DrawFace(wxDC& dc, wxWindow* wnd, const wxAuiToolBarItem& item, const wxRect& rect, const wxRect& content) {
    const int state = item.GetState();
    const bool disabled = (state & wxAUI_BUTTON_STATE_DISABLED) != 0;
    // -1 leaves the button flat. Pressed or checked wins over hover, and a disabled button gets no
    // face even when it is checked.
    int face = -1;
    if (state & (wxAUI_BUTTON_STATE_PRESSED | wxAUI_BUTTON_STATE_CHECKED)) face = wxCONTROL_PRESSED;
    else if (state & wxAUI_BUTTON_STATE_HOVER) face = wxCONTROL_CURRENT;
    if (face >= 0 && !disabled) wxRendererNative::Get().DrawPushButton(wnd, dc, rect, face);

    const long show = item.GetUserData();
    const wxSize pad = m_pBar->GetPadding();
    int x = content.x + pad.x / 2;
    if (!(show & ITEM_NO_IMAGE)) {
      const wxBitmap bmp = CQVToolBar::GetItemBitmap(item, wnd, disabled);
      const wxSize image = m_pBar->GetImageSize();
      // Alone, the image is centred; beside a text it leads.
      const int ix = (show & ITEM_TEXT) ? x : content.x + (content.width - image.x) / 2;
      if (bmp.IsOk()) dc.DrawBitmap(bmp, ix, content.y + (content.height - image.y) / 2, true);
      // Moves on even when there was no valid bitmap to draw, so the text stays where GetToolSize
      // made room for it.
      x = ix + image.x + Gap(wnd);
    }
    if (show & ITEM_TEXT) {
      dc.SetFont(wnd->GetFont());
      dc.SetTextForeground(wxSystemSettings::GetColour(disabled ? wxSYS_COLOUR_GRAYTEXT : wxSYS_COLOUR_BTNTEXT));
      const wxSize text = dc.GetTextExtent(item.GetLabel());
      dc.DrawText(item.GetLabel(), x, content.y + (content.height - text.y) / 2);
    }
  }

  CQVToolBar* m_pBar;
};

}  // namespace

// The id is kept from the start, so ReloadToolBar can also do the first load.
CQVToolBar::CQVToolBar(uint32_t resourceId) : m_nResID(resourceId) {
  Bind(wxEVT_CONTEXT_MENU, &CQVToolBar::OnContextMenu, this);
  Bind(wxEVT_IDLE, &CQVToolBar::OnIdleUpdate, this);
  Bind(wxEVT_SYS_COLOUR_CHANGED, [this](wxSysColourChangedEvent& e) {
    e.Skip();
    OnThemeChanged();
  });
}

int CQVToolBar::OnThemeChanged() {
  Refresh();
  return 0;
}

CQVToolBar::~CQVToolBar() {
  // The application must not keep a toolbar that is gone as its popup window.
  if (CQVWinApp* app = CQVWinApp::GetApp(); app && app->GetPopupWnd() == this) app->SetPopupWnd(nullptr);
}

bool CQVToolBar::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style) {
  if (!wxAuiToolBar::Create(parent, id, pos, size, style | wxAUI_TB_PLAIN_BACKGROUND)) return false;
  // The bar owns the art and deletes the one it replaces. This comes before the element sizes
  // below, because they are stored in the art.
  SetArtProvider(new CQVToolBarArt(this));
  // GetToolSize already counts the padding; packing or a border would come on top of it.
  SetToolPacking(0);
  SetToolBorderPadding(0);
  // One pixel after the last button: the toolkit neither draws nor clicks a
  // button that reaches the bar's far edge.
  SetMargins(0, 1, 0, 1);
  GetArtProvider()->SetElementSize(wxAUI_TBART_SEPARATOR_SIZE, QVScaleText(this, 8));
  GetArtProvider()->SetElementSize(wxAUI_TBART_DROPDOWN_SIZE, CQVToolBarArt::DropDownWidth(this));
  return true;
}

// The image index is not used here, as SetImages counts the buttons itself. The picture's size
// falls back to 16 as long as no load has set an image size.
void CQVToolBar::AddButton(uint32_t cmdId, int) {
  // The command's picture of the icon theme; a bitmap resource of the
  // toolbar, where there is one, replaces it afterwards.
  AddTool(int(cmdId), wxString(), QVCommandBundle(cmdId, m_szImage.x > 0 ? m_szImage.x : 16), ToolTip(cmdId));
}

int CQVToolBar::GetBitmapImageSide(uint32_t bitmapId) const {
  wxImage img;
  // The images are square, so the strip's height is the side of each; 0 when there is no such
  // bitmap.
  return LoadStrip(bitmapId, img) ? img.GetHeight() : 0;
}

void CQVToolBar::SetImages(const wxImage& strip, int side) {
  if (side <= 0) return;
  const double toolkit = CQVDpiInfo::getToolkitScale(this);
  QVToolBarDef def;
  QVLoadToolBar(m_nResID, def);
  int image = 0;
  for (uint32_t cmd : def) {
    if (cmd == 0) continue;
    // Counted before the button is looked up: a placeholder that became a control still uses up
    // its image, and the buttons after it keep their own.
    const int at = image++;
    wxAuiToolBarItem* item = FindTool(int(cmd));
    // A strip 96 wide with side 24 serves the indexes 0 to 3; index 4 would need 120, so that
    // button keeps the picture it already has.
    if (!IsButton(item) || (at + 1) * side > strip.GetWidth()) continue;
    wxImage part = strip.GetSubImage(wxRect(at * side, 0, side, std::min(side, strip.GetHeight())));
    // Pixels of the mask colour become transparent in the bitmap made from this part.
    part.SetMaskColour(QVGetRValue(QV_MASK_COLOR), QVGetGValue(QV_MASK_COLOR), QVGetBValue(QV_MASK_COLOR));
    // Images keep the DPI's own pixels.
    item->SetBitmap(wxBitmapBundle::FromBitmap(wxBitmap(part, -1, toolkit)));
  }
}

void CQVToolBar::LoadDpiBitmap(uint32_t resourceId) {
  const uint32_t id = CQVDpiInfo(this).getToolbarBitmapID(resourceId);
  wxImage img;
  // Without a bitmap for the DPI step, both the images and m_nBitmapID stay as the base bitmap
  // left them.
  if (!LoadStrip(id, img)) return;
  SetImages(img, img.GetHeight());
  m_nBitmapID = id;
}

int CQVToolBar::GetTextButtonInfo(std::vector<tagButtonInfo>& list) {
  list = m_vTextButtons;
  return int(list.size());
}

int CQVToolBar::LoadToolBar(uint32_t resourceId) {
  QVToolBarDef def;
  // Checked before Clear, so a failed load keeps the present buttons and the id that ReloadToolBar
  // uses.
  if (!QVLoadToolBar(resourceId, def)) return 0;
  m_nResID = resourceId;
  Clear();
  const CQVDpiInfo dpi(this);
  const double toolkit = CQVDpiInfo::getToolkitScale(this);
  // Device pixels to window pixels, rounded: at toolkit scale 2, 32 becomes 16 and 25 becomes 13.
  auto window = [toolkit](int device) { return int(std::lround(device / toolkit)); };
  // Needed before the loop below, since AddButton asks for pictures of this width.
  m_szImage = wxSize(window(dpi.getToolbarImageCx()), window(dpi.getToolbarImageCy()));
  int image = 0;
  for (uint32_t cmd : def) {
    if (cmd == 0) AddSeparator();
    else AddButton(cmd, image++);
  }
  // The base bitmap, then the DPI step's when there is one.
  m_nBitmapID = 0;
  wxImage base;
  if (LoadStrip(resourceId, base)) {
    SetImages(base, base.GetHeight());
    m_nBitmapID = resourceId;
  }
  LoadDpiBitmap(resourceId);

  std::vector<tagButtonInfo> texts;
  // Asked through the virtual method, so a subclass can list texts of its own. The flag must be
  // set before the horizontal padding is fetched below.
  m_bTextButtons = GetTextButtonInfo(texts) > 0;
  for (size_t i = 0; i < GetToolCount(); ++i)
    if (wxAuiToolBarItem* item = FindToolByIndex(int(i)); IsButton(item)) item->SetUserData(0);
  for (const tagButtonInfo& info : texts) {
    wxAuiToolBarItem* item = FindTool(int(info.m_nCmdID));
    // A listed command without a button here, such as a placeholder replaced by a control, is
    // passed over.
    if (!IsButton(item)) continue;
    item->SetLabel(QVWx(info.m_strText));
    // A button without a text keeps its picture: it never shows neither.
    const bool noImage = !info.m_bImage && !info.m_strText.empty();
    item->SetUserData(ITEM_TEXT | (noImage ? ITEM_NO_IMAGE : 0));
  }

  m_szPadding = wxSize(window(dpi.getToolbarImagePaddingCx(m_bTextButtons)), window(dpi.getToolbarImagePaddingCy()));
  // An image of 16 by 16 with padding 8 by 6 makes a button of 24 by 22.
  m_szButton = m_szImage + m_szPadding;
  SetToolBitmapSize(m_szImage);
  // Only now, with labels, user data and sizes all set: Realize measures each tool by them.
  Realize();
  Refresh();
  return 1;
}

// A virtual call, so a subclass's own LoadToolBar runs on a reload too.
int CQVToolBar::ReloadToolBar() { return LoadToolBar(m_nResID); }

void CQVToolBar::SetButtonSize(int imageSize, uint32_t flags) {
  // Image size 16 and vertical padding 6 give side 22; with flag 1 a button already 24 high gives
  // 24. The result lasts until the next load, which computes the button size anew.
  int side = imageSize + m_szPadding.y;
  if ((flags & 1) && m_szButton.y >= side) side = m_szButton.y;
  m_szButton = wxSize(side, side);
  Realize();
  Refresh();
}

bool CQVToolBar::SetButtonStyleDropDown(uint32_t cmdId) {
  if (!IsButton(FindTool(int(cmdId)))) return false;
  // Belongs to the present tool only: a load builds the tools again without drop-down parts, so
  // this has to be called again after it.
  SetToolDropDown(int(cmdId), true);
  Realize();
  return true;
}

void CQVToolBar::SetTextButtons(const std::vector<tagButtonInfo>& buttons) {
  // Kept in the bar, so the texts outlast later reloads.
  m_vTextButtons = buttons;
  ReloadToolBar();
}

void CQVToolBar::SetDisplay(const TOOLBARDISPLAY& display, const std::vector<std::string>& texts) {
  // Stays empty for a display without text, which turns each button back to its image alone.
  std::vector<tagButtonInfo> buttons;
  if (display.HasText()) {
    QVToolBarDef def;
    QVLoadToolBar(m_nResID, def);
    size_t i = 0;
    for (uint32_t cmd : def) {
      // Separators use up no text: commands 10, 0, 11 with the texts "A" and "B" give 10 "A" and
      // 11 "B". Buttons beyond the last text show only their image.
      if (cmd == 0) continue;
      if (i >= texts.size()) break;
      buttons.push_back({cmd, texts[i++], display.HasImage()});
    }
  }
  SetTextButtons(buttons);
}

bool CQVToolBar::IsButtonText(uint32_t cmdId) const {
  const wxAuiToolBarItem* item = FindTool(int(cmdId));
  return IsButton(item) && (item->GetUserData() & ITEM_TEXT);
}

wxBitmap CQVToolBar::GetItemBitmap(const wxAuiToolBarItem& item, wxWindow* wnd, bool disabled) {
  const wxBitmap bmp = item.GetBitmapFor(wnd);
  if (!disabled) return bmp;
  // Greyed from the picture itself where no disabled picture was given: a
  // disabled button never turns into an empty slot.
  const wxBitmap given = item.GetDisabledBitmapFor(wnd);
  if (given.IsOk()) return given;
  // ConvertToDisabled needs a valid bitmap, so an invalid one is returned as it is.
  return bmp.IsOk() ? bmp.ConvertToDisabled() : bmp;
}

wxBitmap CQVToolBar::GetButtonBitmap(uint32_t cmdId, bool disabled) const {
  const wxAuiToolBarItem* item = FindTool(int(cmdId));
  if (!IsButton(item)) return wxBitmap();
  return GetItemBitmap(*item, const_cast<CQVToolBar*>(this), disabled);
}

bool CQVToolBar::IsButtonImage(uint32_t cmdId) const {
  const wxAuiToolBarItem* item = FindTool(int(cmdId));
  return IsButton(item) && !(item->GetUserData() & ITEM_NO_IMAGE);
}

void CQVToolBar::OnContextMenu(wxContextMenuEvent& event) {
  std::unique_ptr<wxMenu> menu = m_nMenuID == NO_MENU ? nullptr : QVLoadPopupMenu(m_nMenuID, 0);
  if (!menu) {
    // Without a menu of its own the bar lets the event travel on to its parent.
    event.Skip();
    return;
  }
  SetPopupMenu(menu.get(), true);
  // The main window routes the menu's commands here meanwhile.
  CQVWinApp* app = CQVWinApp::GetApp();
  if (app) app->SetPopupWnd(this);
  wxWindow* owner = QVGetMainWnd();
  if (!owner) owner = this;
  // PopupMenu returns only when the menu has closed, so the menu can be freed at the end of this
  // method. The point is converted for the owner, which is often another window than this bar.
  owner->PopupMenu(menu.get(), owner->ScreenToClient(QVContextMenuPoint(this, event.GetPosition())));
  QVNotifyPopupWnd(nullptr);
  // The menu's command came while it was open; the record goes with it.
  if (app && app->GetPopupWnd() == this) app->SetPopupWnd(nullptr);
}

void CQVToolBar::OnIdleUpdate(wxIdleEvent& event) {
  // The event ends here, so the toolkit's own idle handler for the toolbar does not run after this
  // one.
  event.Skip(false);
  if (IsShownOnScreen()) UpdateButtons();
}

void CQVToolBar::UpdateButtons() {
  // Each button's state from the owner's (else the parent chain's) handlers.
  wxEvtHandler* handler = m_pOwner ? m_pOwner->GetEventHandler() : GetEventHandler();
  bool changed = false;
  for (size_t i = 0; i < GetToolCount(); ++i) {
    wxAuiToolBarItem* item = FindToolByIndex(int(i));
    if (!IsButton(item) || item->GetId() == -1) continue;
    wxUpdateUIEvent update(item->GetId());
    update.SetEventObject(this);
    // A command that no handler answers keeps its state.
    if (!handler->ProcessEvent(update)) continue;
    const int before = item->GetState();
    // Only what the handler has set is applied, and only that one bit changes, so hover and
    // pressed survive an update.
    if (update.GetSetEnabled()) item->SetState(update.GetEnabled() ? before & ~wxAUI_BUTTON_STATE_DISABLED
                                                                   : before | wxAUI_BUTTON_STATE_DISABLED);
    if (update.GetSetChecked()) {
      // Read again, because the step above may have just changed the disabled bit.
      const int now = item->GetState();
      item->SetState(update.GetChecked() ? now | wxAUI_BUTTON_STATE_CHECKED : now & ~wxAUI_BUTTON_STATE_CHECKED);
    }
    if (update.GetSetText() && (item->GetUserData() & ITEM_TEXT)) item->SetLabel(update.GetText());
    changed = changed || item->GetState() != before;
  }
  // One repaint after the loop, since this runs in idle time again and again.
  if (changed) Refresh(false);
}

// --- search toolbar -----------------------------------------------------------

CQVToolbarSearch::CQVToolbarSearch() : CQVToolBar(IDR_QV_SEARCH_TOOLBAR) { QVRegisterOwnResources(); }

bool CQVToolbarSearch::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style) {
  if (!CQVToolBar::Create(parent, id, pos, size, style)) return false;
  m_pSearch = new CQVEditSearch;
  if (!m_pSearch->Create(this, ID_SEARCH_EDIT, wxDefaultPosition, size)) {
    m_pSearch = nullptr;
    return false;
  }
  m_pSearch->GetEdit()->SetMaxLength(MAX_TEXT);
  // Delete and Insert stay in the edit, whatever accelerators the window has.
  m_pSearch->GetEdit()->Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
    // A key the helper has dealt with stops here; the others go on to their normal handling.
    if (!QVEditKeyAtOnce(m_pSearch->GetEdit(), e)) e.Skip();
  });
  return true;
}

int CQVToolbarSearch::LoadToolBar(uint32_t) { return CQVToolBar::LoadToolBar(IDR_QV_SEARCH_TOOLBAR); }

void CQVToolbarSearch::AddButton(uint32_t cmdId, int image) {
  // Until Create has made the edit, the placeholder becomes an ordinary button.
  if (cmdId != uint32_t(ID_QV_SEARCH_PLACEHOLDER) || !m_pSearch) {
    CQVToolBar::AddButton(cmdId, image);
    return;
  }
  // The edit takes the placeholder's place, sized for a typical filter.
  wxRect r;
  m_pSearch->GetDefaultWndRectange(r, "NVARCHAR2(128) usr_id");
  // Set before AddControl, which takes the room for a control from its minimum size. A reload
  // comes through here again with the same edit.
  m_pSearch->SetMinSize(r.GetSize());
  m_pSearch->SetSize(r.GetSize());
  AddControl(m_pSearch);
}

// --- combo box toolbar -------------------------------------------------------------

CQVToolbarComboBox::CQVToolbarComboBox(uint32_t resourceId, int comboId, uint32_t placeholderCmd)
    : CQVToolBar(resourceId), m_nComboID(comboId), m_nPlaceholderCmd(placeholderCmd) {}

bool CQVToolbarComboBox::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                long style) {
  if (!CQVToolBar::Create(parent, id, pos, size, style)) return false;
  m_pCombo = new CQVComboBox;
  m_pCombo->SetAlwaysDrawArrow(true);
  m_pCombo->SetDefaultPaint(false);
  // GetComboWidth is pure virtual: it can be asked here, but not in the constructor, where the
  // subclass does not exist yet.
  if (!m_pCombo->Create(this, m_nComboID, wxDefaultPosition,
                        wxSize(GetComboWidth(), 8 * m_pCombo->GetDefaultHeight(this)), wxCB_READONLY)) {
    m_pCombo = nullptr;
    return false;
  }
  return true;
}

void CQVToolbarComboBox::AddButton(uint32_t cmdId, int image) {
  if (cmdId != m_nPlaceholderCmd || !m_pCombo) {
    CQVToolBar::AddButton(cmdId, image);
    return;
  }
  // The placeholder becomes room for the box: six edges before it, one after.
  const int edge = QVGetSystemMetric(QVMetric::EdgeCx, this);
  AddSpacer(6 * edge);
  m_pCombo->SetMinSize(wxSize(GetComboWidth(), -1));
  // The -1 leaves the box's height as it is.
  m_pCombo->SetSize(GetComboWidth(), -1);
  // The limit grows with the text: at scale 1.5 the list may be 300 high.
  m_pCombo->SetPopupMaxHeight(int(200 * QVTextScale(this)));
  AddControl(m_pCombo);
  AddSpacer(edge);
  m_pCombo->Show();
}
