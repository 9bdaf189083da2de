/*
 * Varies a shared combo box by overriding its item, drawing, key and resize steps. The data
 * pointer of an item links its list row to what is kept beside it: an image in a map, a record
 * number or a hatch style number. The drawing overrides serve two kinds of call told apart by
 * DIC_MEASURE, one asking for a size and one painting. The in-place editors let the base lay the
 * box out first and then move the text field with PlaceEdit, so that order has to stay.
 */
#include "qvcomu/controls/qvcomboboxvariants.h"

#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/settings.h>
#include <wx/textctrl.h>

#include <algorithm>

#include "qvcom/ui/qvwndhelp.h"
#include "qvcomu/helpers/qvhatch.h"
#include "qvcomu/helpers/qvsysmetric.h"
#include "qvcomu/helpers/qvwxstr.h"

namespace {

// Places the edit part of an in-place box: centred in the height the parent
// wants, as wide as the box less what `narrow` takes.
void PlaceEdit(CQVComboBox* combo, int narrow) {
  wxTextCtrl* edit = combo->GetTextCtrl();
  if (!edit) return;
  const int ex = QVGetSystemMetric(QVMetric::EdgeCx, combo), ey = QVGetSystemMetric(QVMetric::EdgeCy, combo);
  const int h = edit->GetSize().y;
  int desired = combo->GetDesiredHeight();
  // Without a height from the parent the box's own serves, less three edges. With ey 2, a box 26
  // high and an edit 16 high, desired is 20 and y becomes 2 + 2 + 3 = 7, within the limit of 10.
  // The inner max below keeps that limit from going under 0, as std::clamp needs low <= high.
  if (desired <= 0) desired = combo->GetSize().y - 3 * ey;
  // Kept inside the box whatever height the parent wants.
  const int y = std::clamp(ey + (desired - h) / 2 + (3 * ey) / 2, 0, std::max(0, combo->GetSize().y - h));
  edit->SetSize(ex, y, std::max(1, combo->GetSize().x - narrow), h);
}

}  // namespace

// --- images -------------------------------------------------------------------

int CQVComboBoxEx::InsertString(int index, const char* text, void* data, const ImageInfo& image) {
  const int at = Insert(index, text, data, nullptr);
  if (at >= 0 && image.hasImage()) SetImageID(at, image.getImageID());
  return at;
}

bool CQVComboBoxEx::SetImageID(int index, uint32_t imageId) {
  if (index < 0 || index >= int(GetCount())) return false;
  // Keyed by the data pointer, not the index, so the image follows its item when indexes shift.
  // Items with equal data share one entry.
  m_mapImage[GetItemDataPtr(index)] = imageId;
  return true;
}

int CQVComboBoxEx::GetImageInfo(int index, ImageInfo& info) const {
  info.clear();
  if (index < 0 || index >= int(GetCount())) return 0;
  auto it = m_mapImage.find(GetItemDataPtr(index));
  if (it != m_mapImage.end()) info.set(it->second, 0);
  return 1;
}

int CQVComboBoxEx::DeleteString(int index) {
  if (index < 0 || index >= int(GetCount())) return -1;
  // Read before the deletion: afterwards the index names the next item or none, and the attributes
  // and image could no longer be found.
  void* data = GetItemDataPtr(index);
  Delete(unsigned(index));
  ClearPenAttr(data);
  m_mapImage.erase(data);
  int remembered = GetIndex();
  // When item 2 goes, a remembered 4 becomes 3 and a remembered 2 becomes 1; when item 0 goes, a
  // remembered 0 becomes -1. An index before the deleted item stays as it is.
  if (remembered >= 0 && remembered >= index) {
    --remembered;
    if (remembered >= int(GetCount())) remembered = -1;
    SetIndex(remembered);
  }
  return int(GetCount());
}

bool CQVComboBoxEx::UpdateString(int index, const char* text) {
  if (index < 0) return false;
  if (!HasStrings()) {
    Refresh();
    return true;
  }
  if (index >= int(GetCount())) return false;
  void* data = GetItemDataPtr(index);
  const bool selected = GetSelection() == index;
  // The item keeps its place, its data and its image; the remembered index
  // is the same item's before and after.
  const int remembered = GetIndex();
  auto image = m_mapImage.find(data);
  const bool hasImage = image != m_mapImage.end();
  const uint32_t imageId = hasImage ? image->second : 0;
  // The text is replaced by a delete and an insert at the same place. DeleteString drops the image
  // and lowers the remembered index, which is why both were saved above: a remembered 3 would
  // otherwise end as 2 after updating item 3.
  DeleteString(index);
  Insert(index, text, data, nullptr);
  if (hasImage) m_mapImage[data] = imageId;
  SetIndex(remembered);
  if (selected) SetCurSel(index);
  return true;
}

void CQVComboBoxEx::ResetContent() {
  CQVComboBox::ResetContent();
  // A stale entry would give its old image to a new item that has the same data pointer.
  m_mapImage.clear();
}

// --- descriptions -------------------------------------------------------------

void CQVComboBoxDescription::SetData(const std::vector<tagItemDescription>& records) {
  m_vItems = records;
  ResetContent();
  for (size_t i = 0; i < m_vItems.size(); ++i)
    Insert(-1, "", reinterpret_cast<void*>(static_cast<intptr_t>(i)), nullptr);
}

int CQVComboBoxDescription::FindItem(const char* name) const {
  const std::string n = name ? name : "";
  for (size_t i = 0; i < m_vItems.size(); ++i)
    if (m_vItems[i].m_strName == n) return int(i);
  return -1;
}

void CQVComboBoxDescription::DrawItemContents(wxDC& dc, int index, wxRect& rect, const tagPenAttr& attr,
                                              const std::string&, void*, uint32_t flags) {
  const bool measure = (flags & DIC_MEASURE) != 0;
  // An index outside the records, such as -1, measures as empty and paints nothing. The same holds
  // for a record with an empty name, even when it has a description.
  if (index < 0 || size_t(index) >= m_vItems.size()) {
    if (measure) rect = wxRect();
    return;
  }
  const tagItemDescription& item = m_vItems[size_t(index)];
  if (item.m_strName.empty()) {
    if (measure) rect = wxRect();
    return;
  }
  const int inset = QVGetSystemMetric(QVMetric::EdgeCx, this) + int(2 * QVTextScale(this));
  // The font comes from default attributes, not from attr, and is set before measuring so that the
  // widths match what is painted.
  const wxFont* font = FontFor(tagPenAttr(), false);
  if (font) dc.SetFont(*font);
  const wxString name = QVWx(item.m_strName);
  // The two leading spaces belong to the description, so its measured width includes the gap.
  const wxString desc = item.m_strDescription.empty() ? wxString() : "  " + QVWx(item.m_strDescription);
  const wxSize nameSize = dc.GetTextExtent(name);
  const wxSize descSize = desc.empty() ? wxSize() : dc.GetTextExtent(desc);
  if (measure) {
    rect = wxRect(0, 0, 2 * inset + nameSize.x + descSize.x, 0);
    return;
  }
  wxRect r = rect;
  r.Deflate(inset, 0);
  if (r.width <= 0) return;
  wxDCClipper clip(dc, r);
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  dc.SetTextForeground(QVColour(attr.m_clrText));
  // At the top of the row, as the name's text is laid out.
  dc.DrawText(name, r.x, r.y);
  if (!desc.empty()) {
    dc.SetTextForeground(wxSystemSettings::GetColour((flags & DIC_SELECTED) ? wxSYS_COLOUR_HIGHLIGHTTEXT
                                                                             : wxSYS_COLOUR_GRAYTEXT));
    dc.DrawText(desc, r.x + nameSize.x, r.y);
  }
}

// --- in-place editor of a list ----------------------------------------------------

CQVComboBoxEdit::CQVComboBoxEdit(wxWindow* owner) : m_pOwner(owner) { SetAlwaysDrawArrow(false); }

bool CQVComboBoxEdit::PreTranslateKey(wxKeyEvent& event) {
  // The list that hosts the box decides what these keys do.
  switch (event.GetKeyCode()) {
    case WXK_TAB:
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
    case WXK_ESCAPE:
      return false;
    default:
      return CQVComboBox::PreTranslateKey(event);
  }
}

void CQVComboBoxEdit::OnResize() {
  CQVComboBox::OnResize();
  wxTextCtrl* edit = GetTextCtrl();
  if (!edit) return;
  // The arrow shows only with the focus, so a scroll bar's width is kept free for it then and
  // nothing is taken off otherwise.
  PlaceEdit(this, edit->HasFocus() ? QVGetSystemMetric(QVMetric::VScrollCx, this) : 0);
}

// --- in-place editor of the property grid ---------------------------------------

CQVComboBoxGrid::CQVComboBoxGrid() {
  SetAlwaysDrawArrow(false);
  SetDefaultPaint(false);
  Bind(wxEVT_MOUSEWHEEL, &CQVComboBoxGrid::OnMouseWheel, this);
}

wxColour CQVComboBoxGrid::GetDisabledBkColor() const { return wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW); }

int CQVComboBoxGrid::GetPenAttr(int index, bool selected, bool selectionField, tagPenAttr& attr) const {
  const int found = CQVComboBox::GetPenAttr(index, selected, selectionField, attr);
  if (selected && selectionField) {
    // The grid shows its value on its own background, not highlighted.
    attr.m_clrBk = QVColorRef(IsEnabled() ? wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW) : GetDisabledBkColor());
    // The base may have picked a text colour meant for a highlight. White text on a white window
    // would vanish, so the normal window text colour replaces it.
    if (attr.m_clrBk == attr.m_clrText) attr.m_clrText = QVGetSysColorRef(wxSYS_COLOUR_WINDOWTEXT);
  }
  return found;
}

void CQVComboBoxGrid::OnMouseWheel(wxMouseEvent& event) {
  wxTextCtrl* edit = GetTextCtrl();
  if (HasFocus() || (edit && edit->HasFocus()) || !GetParent()) {
    event.Skip();
    return;
  }
  GetParent()->GetEventHandler()->ProcessEvent(event);
}

void CQVComboBoxGrid::OnResize() {
  CQVComboBox::OnResize();
  const wxSize size = GetSize();
  wxTextCtrl* edit = GetTextCtrl();
  // The size is remembered only past this test, so one seen before the edit exists does not block
  // the placement later.
  if (size == m_szLast || !IsEditable() || !edit) return;
  m_szLast = size;
  const int ex = QVGetSystemMetric(QVMetric::EdgeCx, this);
  PlaceEdit(this, ex + (edit->HasFocus() ? QVGetSystemMetric(QVMetric::VScrollCx, this) + ex : 0));
}

// --- hatch styles -------------------------------------------------------------------

bool CQVComboBoxHatchStyle::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                   long style) {
  if (!CQVComboBox::Create(parent, id, pos, size, style)) return false;
  Insert(0, "", reinterpret_cast<void*>(intptr_t(NO_STYLE)), nullptr);
  // Each insert at 0 pushes the earlier items down, so style s ends at index QV_HATCH_STYLE_COUNT
  // - 1 - s and the empty choice comes last. The data pointer carries the number itself, not an
  // address.
  for (int s = 0; s < QV_HATCH_STYLE_COUNT; ++s) Insert(0, "", reinterpret_cast<void*>(intptr_t(s)), nullptr);
  return true;
}

void CQVComboBoxHatchStyle::DrawItemContents(wxDC& dc, int, wxRect& rect, const tagPenAttr&, const std::string&,
                                             void* data, uint32_t flags) {
  if (flags & DIC_MEASURE) return;
  const int style = int(reinterpret_cast<intptr_t>(data));
  const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
  if (style == NO_STYLE) {
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(window));
    dc.DrawRectangle(rect);
    return;
  }
  wxRect sample = rect;
  sample.Deflate(0, 1);
  QVFillHatch(dc, sample, style, wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE), window);
}

int CQVComboBoxHatchStyle::GetHatchStyle() const {
  const int sel = GetSelection();
  return sel < 0 ? NO_STYLE : int(GetItemData(sel));
}

bool CQVComboBoxHatchStyle::SetHatchStyle(int style) {
  // Looked up by data, because an item's position differs from its style number. NO_STYLE finds
  // the empty choice; an unknown style leaves the selection alone.
  const int at = FindItemDataPtr(reinterpret_cast<void*>(intptr_t(style)), 0);
  if (at < 0) return false;
  SetCurSel(at);
  return true;
}
