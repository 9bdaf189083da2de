/*
 * Extends the toolkit's owner-drawn combo box with a look for each item, busy pictures, grouped
 * numbers and a report to the parent when editing ends. Looks and busy states are kept in maps
 * keyed by an item's data pointer, not its index, so they survive insertions, and items with equal
 * data share them. List items go through DrawItem, which settles the colours, and
 * DrawItemContents, which also measures; PaintFace draws the closed box when default painting is
 * off. A box with an edit part has m_pEdit set after Create, and a plain drop-down list leaves it
 * null, which is why so many methods test it. Heights start from the parent's answer to an event
 * and are worked out again when the DPI or the theme changes.
 */
#include "qvcomu/controls/qvcombobox.h"

#include <wx/dcbuffer.h>
#include <wx/menu.h>
#include <wx/renderer.h>
#include <wx/settings.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdlib>

#include "qvcom/base/qvcounter.h"
#include "qvcom/base/qvformat.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/ui/qvdpi.h"
#include "qvcom/ui/qvwndhelp.h"
#include "qvcomu/helpers/qvresource.h"
#include "qvcomu/helpers/qvsysmetric.h"
#include "qvcomu/helpers/qvuimenu.h"
#include "qvcomu/helpers/qvuiwnd.h"
#include "qvcomu/helpers/qvwxstr.h"

namespace {

// A text of blanks alone gives an empty string; " 42\n" gives "42".
std::string Trim(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t\r\n\v\f");
  if (b == std::string::npos) return std::string();
  const size_t e = s.find_last_not_of(" \t\r\n\v\f");
  return s.substr(b, e - b + 1);
}

// An item text drawn on one line: line breaks do not break it.
wxString OneLine(const std::string& text) {
  wxString s = QVWx(text);
  s.Replace("\r", "");
  s.Replace("\n", " ");
  return s;
}

// The number is stored in the pointer itself and must not be dereferenced. 0 becomes the null
// pointer, which is also what GetItemDataPtr answers for an item without data.
void* AsData(long value) { return reinterpret_cast<void*>(static_cast<intptr_t>(value)); }

}  // namespace

const FONTTYPE& CQVComboBox::m_ftOverRide = FONTTYPE::Bold;

// ---------------------------------------------------------------------------
// The list: as the toolkit's, but as wide as the box unless the box widens it
// to its widest item.

class CQVComboBox::ListPopup : public wxVListBoxComboPopup {
 public:
  explicit ListPopup(CQVComboBox* combo) : m_pCombo(combo) {}

  wxSize GetAdjustedSize(int minWidth, int prefHeight, int maxHeight) override {
    const wxSize size = wxVListBoxComboPopup::GetAdjustedSize(minWidth, prefHeight, maxHeight);
    if (!m_pCombo->IsAdjustDroppedWidth()) return wxSize(minWidth, size.y);
    int width = m_pCombo->MeasureWidestItem();
    // A list that scrolls needs room for its scroll bar.
    const int count = int(GetCount());
    // The 2 is the same allowance that SetDroppedHeight adds. Ten items of 20 need 200; a list 152
    // high has 150 for them, so it scrolls and gets the extra width. One item's height serves for
    // all because GetItemHeight gives each the same.
    if (count > 0 && size.y - 2 < m_pCombo->GetItemHeight(0) * count)
      width += QVGetSystemMetric(QVMetric::VScrollCx, m_pCombo);
    return wxSize(std::max(minWidth, std::max(width, 1)), size.y);
  }

 private:
  CQVComboBox* m_pCombo;
};

// ---------------------------------------------------------------------------

CQVCBEdit::CQVCBEdit(CQVComboBox* combo, wxTextCtrl* edit) : m_pCombo(combo), m_pEdit(edit) {}

// ChangeValue sends no wxEVT_TEXT and marks the text as unmodified. So a text set by the program
// does not run OnEditChange, and AcceptText does not take it for something the user typed.
void CQVCBEdit::SetText(const wxString& text) { m_pEdit->ChangeValue(text); }

void CQVCBEdit::UpdateDisabledLook() {
  if (m_pEdit->IsEnabled()) {
    m_pEdit->SetBackgroundColour(wxNullColour);
    return;
  }
  m_pEdit->SetBackgroundColour(m_pCombo->GetDisabledBkColor());
  m_pEdit->SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
  tagPenAttr attr;
  const int sel = m_pCombo->GetSelection();
  if (sel >= 0 && m_pCombo->GetPenAttr(sel, true, true, attr)) {
    // Override comes before italic, the same order as in FontFor.
    const FONTTYPE* type = attr.m_bOverride ? &CQVComboBox::m_ftOverRide
                           : attr.m_bItalic ? &FONTTYPE::Italic
                                            : nullptr;
    if (type) {
      if (const wxFont* f = CQVFontPool::Get().GetFont(m_pCombo, *type)) m_pEdit->SetFont(*f);
    }
  }
  m_pEdit->Refresh();
}

// ---------------------------------------------------------------------------

CQVComboBox::CQVComboBox() : m_timer(this, TIMER_ACTIVE) {
  // Handlers bound here run before the toolkit's own event table, which sees an event only if it
  // is skipped. OnPaint uses this to choose who paints, and the mouse and focus handlers skip so
  // that the toolkit's handling goes on.
  Bind(wxEVT_PAINT, &CQVComboBox::OnPaint, this);
  Bind(wxEVT_TIMER, &CQVComboBox::OnTimer, this, TIMER_ACTIVE);
  Bind(wxEVT_CONTEXT_MENU, &CQVComboBox::OnContextMenu, this);
  for (const auto& t : {wxEVT_LEFT_DOWN, wxEVT_LEFT_DCLICK, wxEVT_LEFT_UP, wxEVT_MOTION, wxEVT_ENTER_WINDOW,
                        wxEVT_LEAVE_WINDOW})
    Bind(t, &CQVComboBox::OnMouse, this);
  Bind(wxEVT_DPI_CHANGED, &CQVComboBox::OnDpiChanged, this);
  Bind(wxEVT_SYS_COLOUR_CHANGED, &CQVComboBox::OnThemeChanged, this);
  Bind(wxEVT_COMBOBOX, &CQVComboBox::OnSelChange, this);
  Bind(wxEVT_SET_FOCUS, &CQVComboBox::OnCbnSetfocus, this);
  Bind(wxEVT_KILL_FOCUS, &CQVComboBox::OnCbnKillfocus, this);
  Bind(QVEVT_CB_CLOSE_EDIT, &CQVComboBox::OnCloseEdit, this);
}

CQVComboBox::~CQVComboBox() {
  m_timer.Stop();
  // A list still dropped is put away now: the toolkit puts it away only
  // once the box is half gone, and the list then measures its items through
  // what is left of it.
  if (IsPopupShown()) Dismiss();
}

bool CQVComboBox::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style) {
  // The height given is the height of the box with its list dropped. The
  // edit part's focus changes reach the box as its own.
  if (!wxOwnerDrawnComboBox::Create(parent, id, wxString(), pos, wxSize(size.x, -1), 0, nullptr, style))
    return false;
  RecalcImageMetrics();
  // Null for a read-only style: m_pEdit then stays empty. The key handlers are bound to the edit
  // part itself because key events do not travel up to the parent window.
  if (wxTextCtrl* text = GetTextCtrl()) {
    m_pEdit = std::make_unique<CQVCBEdit>(this, text);
    if (const wxFont* f = CQVFontPool::Get().GetFont(this, FONTTYPE::Normal)) text->SetFont(*f);
    text->Bind(wxEVT_TEXT, &CQVComboBox::OnEditChange, this);
    text->Bind(wxEVT_KEY_DOWN, &CQVComboBox::OnEditKeyDown, this);
    text->Bind(wxEVT_CHAR_HOOK, &CQVComboBox::OnEditCharHook, this);
    text->Bind(wxEVT_CONTEXT_MENU, &CQVComboBox::OnContextMenu, this);
    // SetReadOnlyEdit may have been called before there was a window; it then just stored the
    // flag, which takes effect here.
    if (m_bReadOnlyEdit) text->SetEditable(false);
  }
  AdjustItemHeight();
  // A height that leaves no room for a few items is the height of the box
  // alone (dialog layouts often give only that): the list then takes the
  // toolkit's height for its items, as a list that drops must be readable.
  if (size.y > 0) {
    // Read after AdjustItemHeight, which gives the box its final height. With a box of 24 and a
    // minimum of 3 * 20, a height of 200 leaves 176 and is used, while 60 leaves 36 and is
    // ignored.
    const int list = size.y - GetSize().y;
    if (list >= 3 * std::max(1, GetCharHeight() + FromDIP(4))) SetPopupMaxHeight(list);
  }
  return true;
}

bool CQVComboBox::AcceptsFocusFromKeyboard() const {
  return m_bTabStop && wxOwnerDrawnComboBox::AcceptsFocusFromKeyboard();
}

// An invalid font turns the box back to the pool's normal font. The own font serves the list and
// the closed face, not the edit part (see FontFor).
bool CQVComboBox::SetFont(const wxFont& font) {
  m_bOwnFont = font.IsOk();
  return wxOwnerDrawnComboBox::SetFont(font);
}

bool CQVComboBox::Enable(bool enable) {
  const bool changed = wxOwnerDrawnComboBox::Enable(enable);
  if (m_pEdit) m_pEdit->UpdateDisabledLook();
  return changed;
}

// The toolkit passes null when it wants its default list, so this is where the box's own list
// comes in. The toolkit owns the popup and deletes it.
void CQVComboBox::DoSetPopupControl(wxComboPopup* popup) {
  wxOwnerDrawnComboBox::DoSetPopupControl(popup ? popup : new ListPopup(this));
}

// The fractions are cut off: a scale of 1.25 gives a margin of 3 (from 3.75) and a gap of 10.
void CQVComboBox::RecalcImageMetrics() {
  const double i = QVImageScale(this);
  m_nImageMargin = int(3 * i);
  m_nImageGap = int(8 * i);
}

// --- items ------------------------------------------------------------------

int CQVComboBox::Insert(int index, const char* text, void* data, const tagPenAttr* attr) {
  // An index of -1 appends, and one equal to the count adds at the end too; anything beyond is
  // refused with -1.
  const int count = int(GetCount());
  if (index > count || index < -1) return -1;
  // A box without strings stores an empty text, and the text passed in is dropped; GetItemText
  // then gets it from the callback or from the data.
  const wxString s = m_bHasStrings ? QVWx(text ? text : "") : wxString();
  const int at = index < 0 ? wxOwnerDrawnComboBox::Append(s, data) : wxOwnerDrawnComboBox::Insert(s, index, data);
  if (at < 0) return at;
  if (attr) SetPenAttr(data, *attr);
  return at;
}

int CQVComboBox::InsertNum(int index, long value) {
  return Insert(index, std::to_string(value).c_str(), AsData(value), nullptr);
}

int CQVComboBox::InsertGroupDigits(int index, long value, const tagPenAttr* attr) {
  std::string text;
  GroupDigits(text, int64_t(value));
  return Insert(index, text.c_str(), AsData(value), attr);
}

// The first match wins, and a negative start counts as 0. The search is linear, which matters to
// callers that run it per item.
int CQVComboBox::FindItemDataPtr(void* data, int start) const {
  const int count = int(GetCount());
  for (int i = std::max(0, start); i < count; ++i)
    if (GetItemDataPtr(i) == data) return i;
  return -1;
}

// The type test comes first because the toolkit asserts when untyped data is asked of a box that
// holds none.
void* CQVComboBox::GetItemDataPtr(int index) const {
  if (index < 0 || index >= int(GetCount()) || !HasClientUntypedData()) return nullptr;
  return GetClientData(unsigned(index));
}

std::string CQVComboBox::GetItemText(int index) const {
  if (index < 0 || index >= int(GetCount())) return std::string();
  if (m_bHasStrings) return QVUtf8(GetString(unsigned(index)));
  if (m_fnGetText) return m_fnGetText(index);
  // With neither strings nor a callback the data must point to a zero-terminated text. A box
  // without strings whose data are numbers, as InsertNum stores them, therefore needs m_fnGetText.
  const char* text = static_cast<const char*>(GetItemDataPtr(index));
  return text ? text : "";
}

// Selects the item whose data is the value, or inserts one if SIFD_INSERT allows it, or else shows
// the number with nothing selected and returns -1. The parameter inserted is the new item's index,
// and stays -1 when the item was there already.
int CQVComboBox::SetItemFromDataGroupDigits(long value, int& inserted, const tagPenAttr* attr, uint32_t flags) {
  inserted = -1;
  const int found = FindItemDataPtr(AsData(value), 0);
  if (found >= 0) {
    SetCurSel(found);
    return found;
  }
  if (flags & SIFD_INSERT) {
    const int at = InsertGroupDigits((flags & SIFD_TOP) ? 0 : -1, value, attr);
    if (at < 0) return at;
    SetCurSel(at);
    inserted = at;
    return at;
  }
  // Has to come before ShowText, since clearing the selection also empties the edit part.
  SetCurSel(-1);
  std::string text;
  // A negative value shows an empty text. With a comma as separator 12345 shows as "12,345" and a
  // line break, which CheckGroupDigit trims off when it reads the field back.
  if (value >= 0) GroupDigits(text, int64_t(value)) += "\n";
  ShowText(QVWx(text));
  return found;
}

int CQVComboBox::SetItemFromDataGroupDigits(long value, uint32_t flags) {
  int inserted = -1;
  return SetItemFromDataGroupDigits(value, inserted, nullptr, flags);
}

// The maps go together with the items: a later item whose data has the same pointer value would
// otherwise inherit an old look or busy state.
void CQVComboBox::ResetContent() {
  Clear();
  m_nIndex = -1;
  m_mapPenAttr.clear();
  m_mapActive.clear();
}

// Selects without sending an event; SetCurSelAndNotify is the form that tells the parent. Any
// index out of range clears the selection and the edit text and returns -1.
int CQVComboBox::SetCurSel(int index) {
  int result = -1;
  if (index >= 0 && index < int(GetCount())) {
    Select(index);
    result = index;
  } else {
    // Out of range, or -1: nothing is selected.
    Select(wxNOT_FOUND);
    if (m_pEdit) m_pEdit->SetText(wxString());
  }
  m_nIndex = result;
  // Runs after Select, because it reads the look of the item now selected.
  if (IsEditable()) UpdateEditPenAttr();
  Refresh();
  return result;
}

int CQVComboBox::SetCurSelAndNotify(int index) {
  if (!GetHandle()) return -1;
  const int result = SetCurSel(index);
  if (result < 0) return -1;
  wxCommandEvent event(wxEVT_COMBOBOX, GetId());
  event.SetEventObject(this);
  event.SetInt(result);
  event.SetString(GetString(unsigned(result)));
  // Processed at once: the box's own OnSelChange runs first, then the parent, both before this
  // method returns.
  ProcessWindowEvent(event);
  return index;
}

// --- attributes -------------------------------------------------------------

void CQVComboBox::SetPenAttr(void* data, const tagPenAttr& attr) { m_mapPenAttr.emplace(data, attr); }

// SetPenAttr keeps an entry that is already there, so a new look for the same data takes effect
// only after the old one is cleared here.
void CQVComboBox::ClearPenAttr(void* data) { m_mapPenAttr.erase(data); }

void CQVComboBox::ClearPenAttr() { m_mapPenAttr.clear(); }

bool CQVComboBox::FindPenAttr(void* data, tagPenAttr& attr) const {
  auto it = m_mapPenAttr.find(data);
  if (it == m_mapPenAttr.end()) return false;
  attr = it->second;
  return true;
}

// When the item has no look of its own, attr is left as the caller filled it, so callers put their
// defaults in first. Only the text colour and the two font flags are taken over; the background
// colours remain the caller's, which keeps the highlight behind a coloured item.
int CQVComboBox::GetPenAttr(int index, bool selected, bool, tagPenAttr& attr) const {
  tagPenAttr stored;
  if (index < 0 || !FindPenAttr(GetItemDataPtr(index), stored)) return 0;
  attr.m_clrText = stored.m_clrText;
  // A plain text colour follows the highlight like the other items' text.
  if (selected && stored.m_clrText == QVGetSysColorRef(wxSYS_COLOUR_WINDOWTEXT)) attr.m_clrText = QVGetSysColorRef(wxSYS_COLOUR_HIGHLIGHTTEXT);
  attr.m_bOverride = stored.m_bOverride;
  attr.m_bItalic = stored.m_bItalic;
  return 1;
}

// The item's own flags win over the font set with SetFont, and the edit part ignores that font.
// The pool's answer may be null, so callers test it before use.
const wxFont* CQVComboBox::FontFor(const tagPenAttr& attr, bool edit) const {
  wxWindow* self = const_cast<CQVComboBox*>(this);
  if (attr.m_bOverride) return CQVFontPool::Get().GetFont(self, m_ftOverRide);
  if (attr.m_bItalic) return CQVFontPool::Get().GetFont(self, FONTTYPE::Italic);
  if (!edit && m_bOwnFont) return &m_font;
  return CQVFontPool::Get().GetFont(self, FONTTYPE::Normal);
}

void CQVComboBox::ApplyEditAttr(const tagPenAttr& attr) {
  if (!m_pEdit) return;
  wxTextCtrl* text = m_pEdit->GetWnd();
  if (const wxFont* f = FontFor(attr, true)) text->SetFont(*f);
  text->SetForegroundColour(QVColour(attr.m_clrText));
  text->Refresh();
}

void CQVComboBox::UpdateEditPenAttr() {
  if (!m_pEdit) return;
  // Three sources in turn: the selected item's look, then, with nothing selected, the callback's
  // answer for the trimmed text, and otherwise m_penEdit.
  tagPenAttr attr = m_penEdit;
  const int sel = GetSelection();
  bool found = sel >= 0 && GetPenAttr(sel, HasFocus(), true, attr);
  if (!found && sel < 0 && m_fnEditPenAttr) {
    // The callback fills a copy, so whatever it wrote before refusing is dropped.
    tagPenAttr filled = m_penEdit;
    if (m_fnEditPenAttr(Trim(QVUtf8(m_pEdit->GetWnd()->GetValue())).c_str(), filled)) {
      attr = filled;
      found = true;
    }
  }
  // Without a face of its own the toolkit keeps the edit part's font.
  if (m_bDefaultPaint && !found) return;
  ApplyEditAttr(attr);
}

void CQVComboBox::SetEditText(const char* text) {
  if (!m_pEdit) return;
  if (const wxFont* f = FontFor(m_penEdit, true)) m_pEdit->GetWnd()->SetFont(*f);
  m_pEdit->SetText(QVWx(text ? text : ""));
}

int CQVComboBox::GetTextExtent(const char* text, wxSize& size, const wxFont* font) const {
  int w = 0, h = 0;
  const wxFont* use = font ? font : FontFor(tagPenAttr(), false);
  wxWindow::GetTextExtent(QVWx(text ? text : ""), &w, &h, nullptr, nullptr, use && use->IsOk() ? use : nullptr);
  size = wxSize(w, h);
  return 1;
}

// --- active items -----------------------------------------------------------

void CQVComboBox::AddActive(void* data) { m_mapActive.emplace(data, tagActive{}); }

void CQVComboBox::RemoveActive(void* data) { m_mapActive.erase(data); }

bool CQVComboBox::IsActive(int index) const {
  return index >= 0 && index < int(GetCount()) && m_mapActive.count(GetItemDataPtr(index)) > 0;
}

// Each call moves the item on by one frame, so it is meant to be called once per drawing. Eight
// pictures repeat: frame 9 shows picture 1. The test above keeps the map lookup from adding an
// entry.
int CQVComboBox::GetActiveImageID(int index) {
  if (!IsActive(index)) return -1;
  tagActive& a = m_mapActive[GetItemDataPtr(index)];
  return int(m_nImageIDBusy[a.m_nFrame++ % 8]);
}

uint64_t CQVComboBox::GetActiveFrames(void* data) const {
  auto it = m_mapActive.find(data);
  return it == m_mapActive.end() ? 0 : it->second.m_nFrame;
}

// The timer fires once and is started again by DrawItem when it draws a busy item. The repaint
// asked for here thus keeps the picture turning, and the ticks end by themselves once no busy item
// is drawn.
void CQVComboBox::OnTimer(wxTimerEvent&) {
  m_timer.Stop();
  if (IsPopupShown()) {
    wxVListBox* list = GetVListBoxComboPopup();
    // Entries may outlive or precede their items, and one never drawn in the list has an empty
    // rectangle; both are passed over.
    for (const auto& [data, active] : m_mapActive)
      if (FindItemDataPtr(data, 0) >= 0 && !active.m_rect.IsEmpty()) list->RefreshRect(active.m_rect);
    list->Update();
  }
  Refresh();
  Update();
}

// --- switches ---------------------------------------------------------------

void CQVComboBox::SetDefaultPaint(bool on) {
  m_bDefaultPaint = on;
  Refresh();
}

// Before the window exists the flag is just stored for Create. Afterwards a box without an edit
// part answers false and keeps the old flag.
bool CQVComboBox::SetReadOnlyEdit(bool readOnly) {
  if (readOnly == m_bReadOnlyEdit) return true;
  if (GetHandle()) {
    wxTextCtrl* text = GetTextCtrl();
    if (!text) return false;
    text->SetEditable(!readOnly);
  }
  m_bReadOnlyEdit = readOnly;
  return true;
}

// --- heights ----------------------------------------------------------------

int CQVComboBox::GetDefaultHeight(const wxWindow* wnd) const {
  // The edges and borders plus the taller of a line of text and the image with its 2 spare pixels.
  // With edges of 2, borders of 1, a scale of 1 and a text cell of 15 this is 6 + 2 + 18 = 26.
  wxWindow* w = const_cast<wxWindow*>(wnd ? wnd : this);
  const int cell = int(CQVFontPool::Get().GetDefaultFontCellHeight(w) / CQVDpiInfo::getToolkitScale(w));
  const double i = QVImageScale(w);
  const int image = IsImageApplicable() ? int(16 * i) + int(2 * i) : 0;
  return 3 * QVGetSystemMetric(QVMetric::EdgeCy, w) + 2 * QVGetSystemMetric(QVMetric::BorderCy, w) +
         std::max(cell, image);
}

// An index of 0 or more means a list item, all of the same height; -1 means the selection field,
// where the parent may ask for a height. The three edges taken off here are added back by
// AdjustItemHeight: a desired 30 with edges of 2 gives a field of 24 and a box of 30 again.
int CQVComboBox::GetItemHeight(int index) const {
  if (index >= 0) return GetDefaultHeight(this);
  const int desired = const_cast<CQVComboBox*>(this)->GetDesiredHeight();
  return desired > 0 ? desired - 3 * QVGetSystemMetric(QVMetric::EdgeCy, this) : GetDefaultHeight(this);
}

void CQVComboBox::SetDefaultHeight() { AdjustItemHeight(); }

void CQVComboBox::AdjustItemHeight() {
  // The box is its selection field and the edges around it.
  const int height = GetItemHeight(-1) + 3 * QVGetSystemMetric(QVMetric::EdgeCy, this);
  SetMinSize(wxSize(GetMinSize().x, height));
  // With wxSIZE_USE_EXISTING each -1 keeps the present value, so only the height changes.
  SetSize(-1, -1, -1, height, wxSIZE_USE_EXISTING);
  // The list window is made when the box first drops down; until then there
  // is nothing to re-measure.
  wxVListBox* list = GetVListBoxComboPopup();
  if (list && list->GetHandle()) {
    list->SetItemCount(list->GetItemCount());
    list->RefreshAll();
  }
  // The number of rows is remembered, not the pixels, so that the dropped list follows a new item
  // height.
  if (m_nDroppedRows > 0) SetDroppedHeight(m_nDroppedRows);
}

void CQVComboBox::SetDroppedHeight(int rows) {
  m_nDroppedRows = rows;
  // Eight rows of 26 give 210; the 2 is taken off again in ListPopup::GetAdjustedSize.
  SetPopupMaxHeight(rows * GetItemHeight(0) + 2);
}

// The parent answers inside the call by writing into the event. GetItemHeight takes 0 or less,
// including the -1 of a box without a parent, as no wish.
int CQVComboBox::GetDesiredHeight() {
  wxWindow* parent = GetParent();
  if (!parent) return -1;
  CQVDesiredHeightEvent event(this);
  QVSendToParent(parent, event);
  return event.GetHeight();
}

wxCoord CQVComboBox::OnMeasureItem(size_t) const { return GetItemHeight(0); }

wxCoord CQVComboBox::OnMeasureItemWidth(size_t item) const {
  auto* self = const_cast<CQVComboBox*>(this);
  wxClientDC dc(self);
  wxRect rect;
  // The drawing code measures too, so the room for images and the joining of lines agree with what
  // is drawn. The width comes back in rect.
  self->DrawItemContents(dc, int(item), rect, tagPenAttr(), GetItemText(int(item)), GetItemDataPtr(int(item)),
                         DIC_MEASURE);
  return rect.width;
}

// Nothing is cached: each call measures every item, and a list that widens itself asks for this
// whenever its size is worked out.
int CQVComboBox::MeasureWidestItem() const {
  int widest = 0;
  for (unsigned i = 0; i < GetCount(); ++i) widest = std::max(widest, int(OnMeasureItemWidth(i)));
  return widest;
}

// --- number entry -------------------------------------------------------------

void CQVComboBox::ShowMessage(const std::string& text) const {
  const std::string title = CQVMsg::GetAppTitle();
  CQVMsg::DisplayMessage(MSGTYPE::ERR, text.c_str(), title.c_str(), 0, "CheckGroupDigit", 0,
                         static_cast<void*>(const_cast<CQVComboBox*>(this)), 0);
}

bool CQVComboBox::CheckGroupDigit(long& value, const char*, const char* invalidCharsText,
                                  const char* notANumberText, const char* zeroText, uint32_t flags) {
  // Stands for "no number", also when an empty optional field returns true. A null message text
  // makes its check fail silently, except zeroText: without it a 0 is accepted.
  value = -1;
  const std::string raw = QVUtf8(GetValue());
  const std::string text = Trim(raw);
  // The characters a grouped number is made of, in the counter locale.
  std::string valid;
  // This number holds all ten digits and is long enough to be grouped, so its text, such as
  // "1,234,567,890", contains each character allowed.
  GroupDigits(valid, int64_t(1234567890));
  const char sep = CQVCounterOptions::GetCounterPunct().sep;

  if (text.empty()) {
    if (flags & CGD_REQUIRED) {
      if (notANumberText) ShowMessage(notANumberText);
      return false;
    }
    // An item with the data -1 stands for the empty choice and is selected for an empty text;
    // without one, a field of mere blanks is emptied.
    const int none = FindItemDataPtr(AsData(-1), 0);
    if (none >= 0) {
      if (GetSelection() != none) SetCurSel(none);
    } else if (!raw.empty()) {
      ShowText(wxString());
    }
    return true;
  }

  size_t run = 0;
  while (run < text.size() && valid.find(text[run]) == std::string::npos) ++run;
  // The message quotes the leading run that does not belong: "abc" for "abc12". A minus sign is
  // not in the set, so "-5" is refused with "-".
  if (run > 0) {
    if (invalidCharsText) ShowMessage(QVFormatMessage(invalidCharsText, {text.substr(0, run)}));
    return false;
  }
  // "12,345" becomes "12345". A text made of separators alone leaves nothing and counts as not a
  // number.
  std::string digits;
  for (char c : text)
    if (!(sep != 0 && c == sep)) digits += c;
  if (digits.empty()) {
    if (notANumberText) ShowMessage(notANumberText);
    return false;
  }
  value = std::strtol(digits.c_str(), nullptr, 10);
  if (zeroText && value == 0) {
    ShowMessage(zeroText);
    return false;
  }
  // Only an optional field is tidied: the matching item is selected, or the number is shown
  // grouped anew. A required one keeps what was typed.
  if (!(flags & CGD_REQUIRED)) {
    const int found = FindItemDataPtr(AsData(value), 0);
    if (found >= 0) {
      if (GetSelection() != found) SetCurSel(found);
    } else {
      std::string grouped;
      GroupDigits(grouped, int64_t(value));
      ShowText(QVWx(grouped));
    }
  }
  return true;
}

// The narrower forms keep the long form's answer, cut to their width.
template <class N>
bool CQVComboBox::CheckGroupDigitAs(N& value, const char* caption, const char* invalidCharsText,
                                    const char* notANumberText, const char* zeroText, uint32_t flags) {
  long v = 0;
  const bool ok = CheckGroupDigit(v, caption, invalidCharsText, notANumberText, zeroText, flags);
  // The -1 for "no number" reaches a uint32_t caller as 4294967295.
  value = static_cast<N>(v);
  return ok;
}

bool CQVComboBox::CheckGroupDigit(int16_t& value, const char* caption, const char* invalidCharsText,
                                  const char* notANumberText, const char* zeroText, uint32_t flags) {
  return CheckGroupDigitAs(value, caption, invalidCharsText, notANumberText, zeroText, flags);
}

bool CQVComboBox::CheckGroupDigit(uint32_t& value, const char* caption, const char* invalidCharsText,
                                  const char* notANumberText, const char* zeroText, uint32_t flags) {
  return CheckGroupDigitAs(value, caption, invalidCharsText, notANumberText, zeroText, flags);
}

void CQVComboBox::ShowText(const wxString& text) {
  if (m_pEdit) m_pEdit->SetText(text);
  else wxOwnerDrawnComboBox::SetText(text);
  Refresh();
}

// The parent's answer comes back in the event; a negative one refuses the text. While its handler
// runs, m_bNotifying keeps a focus change, such as one caused by a message box, from reporting the
// end of editing a second time.
int CQVComboBox::NotifyParentEditEnd(int key) {
  CQVComboEditEndEvent event(this, key);
  m_bNotifying = true;
  QVSendToParent(GetParent(), event);
  m_bNotifying = false;
  return event.GetResult();
}

// Reports only what the user changed; 0 also stands for nothing to report.
int CQVComboBox::AcceptText() {
  if (!IsEditable() || !m_pEdit || !m_pEdit->GetWnd()->IsModified()) return 0;
  return NotifyParentEditEnd(0);
}

void CQVComboBox::OnCloseEdit(CQVCloseEditEvent& event) { event.SetResult(NotifyParentEditEnd(0)); }

// --- keys, focus, mouse -------------------------------------------------------

bool CQVComboBox::PreTranslateKey(wxKeyEvent& event) {
  // True means the key is used up and OnEditKeyDown does not pass it on.
  if (!IsEditable()) return false;
  switch (event.GetKeyCode()) {
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
      // Enter is used up whatever the parent answers, but the text is selected only if it was not
      // refused.
      if (NotifyParentEditEnd(WXK_RETURN) >= 0 && m_pEdit) m_pEdit->GetWnd()->SelectAll();
      return true;
    case WXK_TAB:
      // Tab is held back only on a refusal, so the focus stays in the field; otherwise it goes on
      // and moves the focus.
      return NotifyParentEditEnd(WXK_TAB) < 0;
    default:
      return false;
  }
}

void CQVComboBox::OnEditKeyDown(wxKeyEvent& event) {
  if (!PreTranslateKey(event)) event.Skip();
}

void CQVComboBox::OnEditCharHook(wxKeyEvent& event) {
  // Before any window's accelerators see the key: the edit part takes
  // Delete and Insert itself.
  if (!QVEditKeyAtOnce(GetTextCtrl(), event)) event.Skip();
}

void CQVComboBox::OnCbnSetfocus(wxFocusEvent& event) {
  event.Skip();
  // The self-drawn face may show its arrow only while it has the focus, so it is laid out and
  // painted again here and when the focus goes.
  if (!m_bDefaultPaint && IsEditable()) {
    SendSizeEvent();
    Refresh();
  }
}

void CQVComboBox::OnCbnKillfocus(wxFocusEvent& event) {
  event.Skip();
  // Focus moving between the box's own parts is no loss of focus.
  wxWindow* to = event.GetWindow();
  // A null window, as when the focus leaves the program, counts as a real loss and goes on to
  // AcceptText.
  if (to && (to == this || to == GetTextCtrl() || IsDescendant(to))) return;
  if (!m_bNotifying) AcceptText();
  if (!m_bDefaultPaint && IsEditable()) {
    SendSizeEvent();
    Refresh();
  }
}

// The toolkit still gets each event and drops the list; the flags kept here serve the self-drawn
// arrow, which is why default painting needs no refresh.
void CQVComboBox::OnMouse(wxMouseEvent& event) {
  event.Skip();
  const wxEventType t = event.GetEventType();
  if (t == wxEVT_LEFT_DOWN || t == wxEVT_LEFT_DCLICK) {
    wxRect client, selection, button;
    GetRectangleInfo(client, selection, button, true);
    // A plain drop-down list is pressed anywhere, a box with an edit part only on its button.
    if (IsDropDownList() || button.Contains(event.GetPosition())) m_bPressed = true;
  } else if (t == wxEVT_LEFT_UP) {
    m_bPressed = false;
  } else if (t == wxEVT_MOTION || t == wxEVT_ENTER_WINDOW) {
    m_bTracking = true;
    if (!m_bHot) {
      m_bHot = true;
      if (!m_bDefaultPaint) Refresh();
    }
  } else if (t == wxEVT_LEAVE_WINDOW) {
    m_bTracking = false;
    m_bPressed = false;
    if (m_bHot) {
      m_bHot = false;
      if (!m_bDefaultPaint) Refresh();
    }
  }
}

void CQVComboBox::OnContextMenu(wxContextMenuEvent& event) {
  if (QVTrackPopupMenu(this, GetMenuID(), QVContextMenuPoint(this, event.GetPosition())) < 0) event.Skip();
}

void CQVComboBox::OnDpiChanged(wxDPIChangedEvent& event) {
  event.Skip();
  // The image metrics, the edit font from the pool and the heights all depend on the DPI, so each
  // is fetched again.
  RecalcImageMetrics();
  UpdateEditPenAttr();
  AdjustItemHeight();
}

void CQVComboBox::OnThemeChanged(wxSysColourChangedEvent& event) {
  event.Skip();
  UpdateEditPenAttr();
  AdjustItemHeight();
}

void CQVComboBox::OnSelChange(wxCommandEvent& event) {
  event.Skip();
  if (IsEditable()) UpdateEditPenAttr();
}

void CQVComboBox::OnEditChange(wxCommandEvent& event) {
  event.Skip();
  if (!m_pEdit) return;
  // The typed text, when it is an item's, takes that item's look.
  const int found = FindString(m_pEdit->GetWnd()->GetValue(), true);
  tagPenAttr attr = m_penEdit;
  // The match is case-sensitive. The item's look is asked for as not selected, so its plain text
  // colour is not swapped for the highlight colour while the user types.
  if (found >= 0 && GetPenAttr(found, false, true, attr)) {
    ApplyEditAttr(attr);
    return;
  }
  UpdateEditPenAttr();
}

// --- drawing ----------------------------------------------------------------

int CQVComboBox::GetImageInfo(int, ImageInfo& info) const {
  info.clear();
  return 1;
}

wxColour CQVComboBox::GetDisabledBkColor() const { return wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE); }

bool CQVComboBox::IsDrawArrow() const {
  if (m_bAlwaysDrawArrow) return true;
  if (IsDropDownList()) return HasFocus();
  return GetTextCtrl() && GetTextCtrl()->HasFocus();
}

// Gives the parts for painting and for the press test in OnMouse. With an edit part the selection
// is simply that control's rectangle, and withButton changes nothing.
void CQVComboBox::GetRectangleInfo(wxRect& client, wxRect& selection, wxRect& button, bool withButton) const {
  client = GetClientRect();
  const int scroll = QVGetSystemMetric(QVMetric::VScrollCx, this);
  if (IsDropDownList()) {
    const int ex = QVGetSystemMetric(QVMetric::EdgeCx, this), ey = QVGetSystemMetric(QVMetric::EdgeCy, this);
    if (IsDeflateSelectionRect()) {
      selection = client;
      selection.Deflate(ex, ey);
      // GetRight is the last column inside, hence the + 1. For a client 200 wide, edges of 2 and a
      // button of 17, the selection starts at 2, the button covers 181 to 197, and the selection
      // cut by 17 ends at 180, right before it.
      button = wxRect(selection.GetRight() + 1 - scroll, selection.y, scroll, selection.height);
      if (withButton) selection.width -= scroll;
    } else {
      const int focus = CQVDpiInfo(this).getFocusWidth();
      selection = client;
      selection.Deflate(focus, 0);
      button = wxRect(client.GetRight() + 1 - scroll, client.y, scroll, client.height);
      // Here the button touches the client's right edge and an edge's width stays free before it:
      // with a width of 200, a button of 17, a focus width of 1 and edges of 2, the button starts
      // at 183 and the selection runs from 1 to 180.
      if (withButton) selection.width = std::max(0, button.x - ex - selection.x);
    }
    return;
  }
  selection = GetTextCtrl() ? GetTextCtrl()->GetRect() : client;
  button = wxRect(client.GetRight() + 1 - scroll, client.y, scroll, client.height);
}

void CQVComboBox::OnDrawBackground(wxDC&, const wxRect&, int, int) const {
  // DrawItem fills what it draws.
}

void CQVComboBox::OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const {
  // The toolkit's callback is const, but drawing a busy item changes its frame and rectangle and
  // may start the timer.
  const_cast<CQVComboBox*>(this)->DrawItem(dc, rect, item, flags);
}

void CQVComboBox::DrawItem(wxDC& dc, const wxRect& itemRect, int item, int flags) {
  // A closed box with nothing selected is drawn with a negative item.
  if (item < 0) return;
  const bool enabled = IsEnabled();
  const bool field = (flags & wxODCB_PAINTING_CONTROL) != 0;
  bool selected = (flags & wxODCB_PAINTING_SELECTED) != 0;
  tagPenAttr attr;
  attr.m_clrText = QVGetSysColorRef(enabled ? wxSYS_COLOUR_WINDOWTEXT : wxSYS_COLOUR_GRAYTEXT);
  attr.m_clrBk = attr.m_clrBk2 = enabled ? QVGetSysColorRef(wxSYS_COLOUR_WINDOW) : QVColorRef(GetDisabledBkColor());
  wxRect rect = itemRect;
  if (field) {
    if (IsDropDownList()) {
      const int focus = CQVDpiInfo(this).getFocusWidth();
      rect.x += focus;
      rect.width -= focus;
    }
    // A field that is no tab stop is not shown highlighted.
    selected = selected && m_bTabStop;
  }
  if (selected && enabled) {
    attr.m_clrText = QVGetSysColorRef(wxSYS_COLOUR_HIGHLIGHTTEXT);
    attr.m_clrBk = QVGetSysColorRef(wxSYS_COLOUR_HIGHLIGHT);
  }
  // After the highlight colours are set, so that an item's own text colour replaces them while the
  // highlight background stays.
  GetPenAttr(item, selected, field, attr);
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(enabled ? QVColour(attr.m_clrBk) : GetDisabledBkColor()));
  dc.DrawRectangle(rect);
  void* data = GetItemDataPtr(item);
  DrawItemContents(dc, item, rect, attr, GetItemText(item), data, selected ? DIC_SELECTED : 0);
  auto active = m_mapActive.find(data);
  if (active != m_mapActive.end()) {
    // Only a rectangle in the list is kept, because OnTimer refreshes it in the list window; the
    // field's coordinates belong to the box.
    if (!field) active->second.m_rect = itemRect;
    // One timer serves all busy items; starting it again while it runs would put off its tick.
    if (!m_timer.IsRunning()) m_timer.StartOnce(ACTIVE_PERIOD_MS);
  }
}

void CQVComboBox::DrawItemContents(wxDC& dc, int index, wxRect& rect, const tagPenAttr& attr,
                                   const std::string& text, void*, uint32_t flags) {
  const bool measure = (flags & DIC_MEASURE) != 0;
  const bool images = IsImageApplicable();
  const CQVDpiInfo dpi(this);
  const int imageCx = images ? int(dpi.getImageCx() / CQVDpiInfo::getToolkitScale(this)) : 0;
  const int imageCy = images ? int(dpi.getImageCy() / CQVDpiInfo::getToolkitScale(this)) : 0;
  // With a margin of 3, an image 16 wide and a gap of 8 the text starts 27 in. The room is kept
  // for each item once the box uses images, so the texts line up even where an item has none.
  const int lead = images ? m_nImageMargin + imageCx + m_nImageGap : 0;
  wxRect r = rect;
  if (!measure) r.Deflate(QVGetSystemMetric(QVMetric::EdgeCx, this), 0);
  int width = 0;
  if (!text.empty()) {
    const wxFont* font = FontFor(attr, false);
    if (font) dc.SetFont(*font);
    const wxString line = OneLine(text);
    wxCoord w = 0, h = 0;
    dc.GetTextExtent(line, &w, &h);
    width = w;
    if (!measure) {
      wxRect textRect = r;
      textRect.x += lead;
      textRect.width -= lead;
      if (textRect.width > 0) {
        wxDCClipper clip(dc, textRect);
        dc.SetTextForeground(QVColour(attr.m_clrText));
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        // Centred in the row: a text 15 high in a row of 26 starts 5 down.
        dc.DrawText(line, textRect.x, textRect.y + (textRect.height - h) / 2);
      }
    }
  }
  if (measure) {
    // When measuring, rect is a result: its width is the text plus the lead, and the height is
    // left at 0. Returning here also leaves the busy frames alone.
    rect = wxRect(0, 0, width + lead, 0);
    return;
  }
  if (!images) return;
  int offset = (r.height - imageCy) / 2;
  // An image taller than the row starts at its top instead of above it.
  if (offset < 1) offset = 0;
  const wxRect imageRect(r.x + m_nImageMargin, r.y + offset, imageCx, imageCy);
  ImageInfo info;
  GetImageInfo(index, info);
  drawImage(dc, info, imageRect);
  // Asked for once per drawing, since the call moves the animation on; the busy picture goes over
  // the item's own.
  const int busy = GetActiveImageID(index);
  if (busy != -1) drawImage(dc, uint32_t(busy), imageRect.GetTopLeft(), false);
}

void CQVComboBox::OnPaint(wxPaintEvent& event) {
  if (m_bDefaultPaint) {
    // Skipped before any paint DC is made, so that the toolkit paints the whole box itself.
    event.Skip();
    return;
  }
  wxBufferedPaintDC dc(this);
  PaintFace(dc);
}

void CQVComboBox::PaintFace(wxDC& dc) {
  const bool enabled = IsEnabled();
  wxRect client, selection, button;
  GetRectangleInfo(client, selection, button, true);
  const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
  dc.SetPen(*wxTRANSPARENT_PEN);
  if (IsDropDownList()) {
    const bool focused = HasFocus();
    tagPenAttr attr;
    attr.m_clrText = QVGetSysColorRef(wxSYS_COLOUR_WINDOWTEXT);
    attr.m_clrBk = QVGetSysColorRef(wxSYS_COLOUR_WINDOW);
    if (focused) {
      attr.m_clrText = QVGetSysColorRef(wxSYS_COLOUR_HIGHLIGHTTEXT);
      attr.m_clrBk = QVGetSysColorRef(wxSYS_COLOUR_HIGHLIGHT);
      if (IsDeflateSelectionRect()) {
        CQVDpiInfo dpi(this);
        // The highlight is drawn smaller by the focus frame, which leaves a rim of the window
        // colour around it.
        selection.Deflate(dpi.getFocusWidth(), dpi.getFocusHeight());
      }
    }
    GetPenAttr(GetSelection(), focused, true, attr);
    // Set last, so that a disabled box is grey even where the selected item has a colour of its
    // own.
    if (!enabled) {
      attr.m_clrText = QVGetSysColorRef(wxSYS_COLOUR_GRAYTEXT);
      attr.m_clrBk = QVColorRef(GetDisabledBkColor());
    }
    dc.SetBrush(wxBrush(enabled ? window : GetDisabledBkColor()));
    dc.DrawRectangle(client);
    dc.SetBrush(wxBrush(QVColour(attr.m_clrBk)));
    dc.DrawRectangle(IsClientSolidFill() ? client : selection);
    const int sel = GetSelection();
    // A box without strings asks its callback, which is called with -1 when nothing is selected.
    const std::string text = (m_bHasStrings || !m_fnGetText) ? QVUtf8(GetValue()) : m_fnGetText(sel);
    if (!text.empty()) {
      if (const wxFont* font = FontFor(attr, false)) dc.SetFont(*font);
      const wxString line = OneLine(text);
      wxCoord w = 0, h = 0;
      dc.GetTextExtent(line, &w, &h);
      wxRect textRect = selection;
      const int edge = QVGetSystemMetric(QVMetric::EdgeCx, this);
      textRect.x += edge;
      textRect.width -= edge;
      wxDCClipper clip(dc, textRect);
      dc.SetTextForeground(QVColour(attr.m_clrText));
      dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
      dc.DrawText(line, textRect.x, textRect.y + (textRect.height - h) / 2);
    }
  } else {
    if (!GetTextCtrl()) return;
    // The edit part paints itself; only the ground around it is filled here.
    dc.SetBrush(wxBrush(GetTextCtrl()->IsEnabled() ? window : GetDisabledBkColor()));
    dc.DrawRectangle(client);
  }
  if (!IsDrawArrow()) return;
  const int one = std::max(1, QVScaleText(this, 1));
  wxRect arrow = button;
  arrow.Deflate(one, one);
  int state = 0;
  // The first match wins: a disabled arrow looks neither pressed nor hot.
  if (!enabled) state = wxCONTROL_DISABLED;
  else if (m_bPressed) state = wxCONTROL_PRESSED;
  else if (m_bHot) state = wxCONTROL_CURRENT;
  wxRendererNative::Get().DrawComboBoxDropButton(this, dc, arrow, state);
}
