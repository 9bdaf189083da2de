/*
 * Shows and stores the display and HTML output options on three pages that work on shared option
 * objects. The general and HTML pages hold edits back until OnApply and use click flags, the
 * modified state of a field or a comparison with the stored value to write only what is needed.
 * The general page then tells the main window that the display scheme may have changed. The
 * counter page instead stores each choice as it is made and tells the main window's descendants,
 * which leaves its own apply with nothing to do.
 */
#include "tlymcomu/options/optionpagesdisplay.h"

#include <wx/checkbox.h>
#include <wx/textctrl.h>

#include "qvcom/base/qvcounter.h"
#include "qvcomu/controls/qvcomboboxvariants.h"
#include "qvcomu/helpers/qvoptionevent.h"
#include "tlymcom/options/ostreloption.h"
#include "tlymcomu/options/optionevents.h"

// ---------------------------------------------------------------------------
// Display > General

CDialogOstrelOptionDisplayGeneral::CDialogOstrelOptionDisplayGeneral()
    : CDialogOstrelOptionPage(IDD, OPTIONID::DisplayGeneral),
      m_switches{{{IDC_GRID_HORIZONTAL, &COstrelOption::GetGridLineHorizontal, &COstrelOption::SetGridLineHorizontal,
                   nullptr, false},
                  {IDC_GRID_VERTICAL, &COstrelOption::GetGridLineVertical, &COstrelOption::SetGridLineVertical,
                   nullptr, false},
                  {IDC_SCHEM_DIF, &COstrelOption::GetSchemCmpObjSchemDif, &COstrelOption::SetSchemCmpObjSchemDif,
                   nullptr, false},
                  {IDC_SCHEM_SAME, &COstrelOption::GetSchemCmpObjSchemSame, &COstrelOption::SetSchemCmpObjSchemSame,
                   nullptr, false},
                  {IDC_SCHEM_NEW, &COstrelOption::GetSchemCmpObjNew, &COstrelOption::SetSchemCmpObjNew, nullptr,
                   false}}} {}

void CDialogOstrelOptionDisplayGeneral::BuildControls() {
  Group("Hatch Style", 7, 7, 257, 46);
  Label("Missing &Column:", 15, 19, 80);
  m_pHatchCol = new CQVComboBoxHatchStyle();
  // Only the width comes from the layout, 100 dialog units turned into pixels; -1 leaves the
  // height to the control.
  m_pHatchCol->Create(this, IDC_HATCH_MISSING_COL, ConvertDialogToPixels(wxPoint(100, 18)),
                      wxSize(ConvertDialogToPixels(wxSize(100, 0)).x, -1));
  Label("Missing &Row:", 15, 35, 80);
  m_pHatchRow = new CQVComboBoxHatchStyle();
  m_pHatchRow->Create(this, IDC_HATCH_MISSING_ROW, ConvertDialogToPixels(wxPoint(100, 34)),
                      wxSize(ConvertDialogToPixels(wxSize(100, 0)).x, -1));
  Group("Grid Lines", 7, 58, 257, 28);
  // The labels and positions run parallel to m_switches: index 0 is the horizontal grid line,
  // index 4 the schema box for new objects. A switch added to the array needs an entry at the same
  // index in both tables.
  const char* labels[5] = {"&Horizontal", "&Vertical", "&Different Schemas", "&Same Schema", "&New Object"};
  const wxPoint at[5] = {{15, 70}, {100, 70}, {15, 103}, {15, 117}, {15, 131}};
  Group("Include Schema in Comparison Object Name", 7, 91, 257, 56);
  for (size_t i = 0; i < m_switches.size(); ++i) {
    tagSwitch& s = m_switches[i];
    s.m_pCheck = Check(s.m_nID, labels[i], at[i].x, at[i].y, 150);
    // The handler keeps a reference to the array element, which holds because the std::array is
    // part of the page and its elements never move. SetValue sends no wxEVT_CHECKBOX, so only a
    // user's click sets the mark.
    s.m_pCheck->Bind(wxEVT_CHECKBOX, [&s](wxCommandEvent&) { s.m_bChanged = true; });
  }
}

bool CDialogOstrelOptionDisplayGeneral::OnInitDialog() {
  COstrelOption& opt = COstrelOption::Get();
  for (auto* combo : {m_pHatchCol, m_pHatchRow}) combo->SetDefaultHeight();
  // A negative stored style selects nothing here; while the box has no selection, OnApply leaves
  // that option alone.
  if (opt.GetHatchStyleMissingCol() >= 0) m_pHatchCol->SetHatchStyle(opt.GetHatchStyleMissingCol());
  if (opt.GetHatchStyleMissingRow() >= 0) m_pHatchRow->SetHatchStyle(opt.GetHatchStyleMissingRow());
  for (tagSwitch& s : m_switches) {
    // Calls this switch's reader through its member pointer, for example GetGridLineVertical for
    // IDC_GRID_VERTICAL.
    s.m_pCheck->SetValue((opt.*s.m_get)());
    s.m_bChanged = false;
  }
  return true;
}

intptr_t CDialogOstrelOptionDisplayGeneral::OnApply() {
  COstrelOption& opt = COstrelOption::Get();
  if (m_pHatchCol->GetSelection() != wxNOT_FOUND) {
    const int style = m_pHatchCol->GetHatchStyle();
    // The choice is compared with the stored style, so applying an unchanged box writes nothing.
    if (style != opt.GetHatchStyleMissingCol()) opt.SetHatchStylePlaceHolderCol(style);
  }
  if (m_pHatchRow->GetSelection() != wxNOT_FOUND) {
    const int style = m_pHatchRow->GetHatchStyle();
    if (style != opt.GetHatchStyleMissingRow()) opt.SetHatchStyleMissingRow(style);
  }
  for (tagSwitch& s : m_switches) {
    // Writes the state the box shows now, so a box clicked twice is stored with the value it
    // started from. Clearing the mark keeps the next Apply from writing it again.
    if (s.m_bChanged) (opt.*s.m_set)(s.m_pCheck->GetValue());
    s.m_bChanged = false;
  }
  // Sent on every apply, even when nothing was changed, and only after all the writes, so that a
  // handler reading the options finds the new values.
  COptionChangedEvent scheme(TLYEVT_DISPLAY_SCHEME);
  SendToMainWnd(scheme);
  return 0;
}

// ---------------------------------------------------------------------------
// Display > Counter & Property

CDialogOstrelOptionDisplayCounter::CDialogOstrelOptionDisplayCounter()
    : CDialogOstrelOptionPage(IDD, OPTIONID::DisplayCounter) {}

void CDialogOstrelOptionDisplayCounter::BuildControls() {
  Group("Counter", 7, 7, 257, 46);
  Label("&Zero Display", 15, 19, 80);
  m_pZeroDisplay = new CQVComboBox();
  m_pZeroDisplay->Create(this, IDC_ZERO_DISPLAY, ConvertDialogToPixels(wxPoint(100, 18)),
                         wxSize(ConvertDialogToPixels(wxSize(60, 0)).x, -1), wxCB_READONLY);
  m_pThousandSep = Check(IDC_THOUSAND_SEP, "&Thousand Separator", 15, 36, 150);
  Group("Property", 7, 58, 257, 30);
  Label("&Inherited Value", 15, 70, 80);
  m_pInheritFormat = new CQVComboBox();
  m_pInheritFormat->Create(this, IDC_INHERIT_FORMAT, ConvertDialogToPixels(wxPoint(100, 69)),
                           wxSize(ConvertDialogToPixels(wxSize(120, 0)).x, -1), wxCB_READONLY);
  m_pZeroDisplay->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { OnZeroDisplayChanged(); });
  m_pThousandSep->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnThousandSepClicked(); });
  m_pInheritFormat->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { OnInheritFormatChanged(); });
}

bool CDialogOstrelOptionDisplayCounter::OnInitDialog() {
  const ZERO_DISPLAY& zero = CQVCounterOptions::GetZeroDisplay();
  for (const ZERO_DISPLAY* zd : ZERO_DISPLAY::GetValues()) {
    // The item carries its code string as item data, from which the selection handler finds the
    // value again. The index AddItem returns is used for the selection, so no assumption is made
    // about where the box puts the item.
    const int i = m_pZeroDisplay->AddItem(zd->GetText(), const_cast<char*>(zd->GetCD()));
    if (zd->Is(zero)) m_pZeroDisplay->SetCurSel(i);
  }
  m_pThousandSep->SetValue(CQVCounterOptions::GetCounterThousandSep());
  const INHERIT_FORMAT& current = COstrelOption::Get().GetInheritFormat();
  for (const INHERIT_FORMAT* f : INHERIT_FORMAT::GetValues()) {
    std::string text;
    // Each format is listed by applying it to the sample word "value", so the user sees its
    // effect. The code string again goes along as item data.
    const int i = m_pInheritFormat->AddItem(f->Format(text, "value"), const_cast<char*>(f->GetCD()));
    if (f->Is(current)) m_pInheritFormat->SetCurSel(i);
  }
  return true;
}

// Stores the choice at once. The setter's result decides whether the windows are told: on false no
// event goes out.
void CDialogOstrelOptionDisplayCounter::OnZeroDisplayChanged() {
  const int i = m_pZeroDisplay->GetSelection();
  if (i == wxNOT_FOUND) return;
  const auto* cd = static_cast<const char*>(m_pZeroDisplay->GetItemDataPtr(i));
  if (CQVCounterOptions::SetZeroDisplay(ZERO_DISPLAY::GetFromCD(cd)))
    SendToMainWndDescendants(COptionChangedEvent(TLYEVT_COUNTER_DISPLAY));
}

// The box already holds its new state when the click event arrives, so GetValue is what has to be
// stored.
void CDialogOstrelOptionDisplayCounter::OnThousandSepClicked() {
  if (CQVCounterOptions::SetCounterThousandSep(m_pThousandSep->GetValue()))
    SendToMainWndDescendants(COptionChangedEvent(TLYEVT_COUNTER_DISPLAY));
}

// Works like the zero display, but is announced with an event of its own, so that receivers can
// tell a new inherit format from a change of the counters.
void CDialogOstrelOptionDisplayCounter::OnInheritFormatChanged() {
  const int i = m_pInheritFormat->GetSelection();
  if (i == wxNOT_FOUND) return;
  const auto* cd = static_cast<const char*>(m_pInheritFormat->GetItemDataPtr(i));
  if (COstrelOption::Get().SetInheritFormat(INHERIT_FORMAT::GetFromCD(cd)))
    SendToMainWndDescendants(CQVInheritFormatEvent());
}

// ---------------------------------------------------------------------------
// Save As > HTML

CDialogOstrelOptionSaveAsHTML::CDialogOstrelOptionSaveAsHTML()
    : CDialogOstrelOptionPage(IDD, OPTIONID::SaveAsHTML) {}

void CDialogOstrelOptionSaveAsHTML::BuildControls() {
  Group("Lines", 7, 7, 257, 28);
  // The two line boxes have a third state that the user can reach by clicking as well; OnApply
  // stores it as 2.
  m_pLine[0] = Check(IDC_LINE_HORZ, "&Horizontal", 15, 19, 80, true);
  m_pLine[1] = Check(IDC_LINE_VERT, "&Vertical", 100, 19, 80, true);
  Group("Detail", 7, 40, 257, 62);
  m_pSparseData = Check(IDC_SPARSE_DATA, "&Sparse data", 15, 52, 150);
  Label("&Maximum characters per item", 15, 67, 120);
  // With six digits at most, a typed number ends at 999999 and cannot collide with 0xFFFFFFFF,
  // which stands for an empty field.
  m_pMaxCharPerItem = NumberEdit(IDC_MAX_CHAR_PER_ITEM, 140, 67, 40, 6);
  Label("&Rows per page", 15, 83, 120);
  m_pRowsPerPage = NumberEdit(IDC_ROWS_PER_PAGE, 140, 83, 40, 6);
  for (size_t i = 0; i < m_pLine.size(); ++i)
    m_pLine[i]->Bind(wxEVT_CHECKBOX, [this, i](wxCommandEvent&) { m_bLineChanged[i] = true; });
  m_pSparseData->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { m_bSparseDataChanged = true; });
  m_pMaxCharPerItem->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
    // Focus events have to be skipped so that the control's own focus handling still runs.
    e.Skip();
    CorrectZero(m_pMaxCharPerItem, COstrelOption::DFLT_SAVE_AS_HTML_MAX_CHAR_PER_ITEM);
  });
  m_pRowsPerPage->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
    e.Skip();
    CorrectZero(m_pRowsPerPage, COstrelOption::DFLT_SAVE_AS_HTML_ROW_PER_PAGE_DETAIL);
  });
}

bool CDialogOstrelOptionSaveAsHTML::OnInitDialog() {
  COstrelOption& opt = COstrelOption::Get();
  for (size_t i = 0; i < m_pLine.size(); ++i) {
    const int32_t state = opt.RestoreOption(OPTIONGROUP::SaveAsHTML, OPTIONGROUP_SaveAsHTML::LINE[i],
                                            OPTIONGROUP_SaveAsHTML::LINE_DFLT[i]);
    // 0 is unchecked, 2 is undetermined and any other number, 1 included, is checked. OnApply must
    // keep to the same numbers when it writes.
    m_pLine[i]->Set3StateValue(state == 0 ? wxCHK_UNCHECKED : state == 2 ? wxCHK_UNDETERMINED : wxCHK_CHECKED);
    m_bLineChanged[i] = false;
  }
  m_pSparseData->SetValue(opt.GetSaveAsHTMLSparseDataDetail());
  ShowNumber(m_pMaxCharPerItem, opt.GetSaveAsHTMLMaxCharPerItem());
  ShowNumber(m_pRowsPerPage, opt.GetSaveAsHTMLRowPerPage());
  m_bSparseDataChanged = false;
  return true;
}

// The largest number shows as an empty field, 500 as "500". ChangeValue also leaves the field
// unmodified, so a value merely shown is not taken for an edit.
void CDialogOstrelOptionSaveAsHTML::ShowNumber(wxTextCtrl* edit, uint32_t value) {
  edit->ChangeValue(value == 0xFFFFFFFFu ? std::string() : std::to_string(value));
}

// Text such as "000" is replaced by the default, while an empty field stays, since OnApply gives
// it a meaning of its own. The replacement is marked as modified so that it gets stored.
void CDialogOstrelOptionSaveAsHTML::CorrectZero(wxTextCtrl* edit, uint32_t dflt) {
  const std::string text = Trimmed(edit);
  if (!text.empty() && ToNumber(text) == 0) SetModifiedText(edit, std::to_string(dflt));
}

intptr_t CDialogOstrelOptionSaveAsHTML::OnApply() {
  COstrelOption& opt = COstrelOption::Get();
  for (size_t i = 0; i < m_pLine.size(); ++i) {
    // A box that was not clicked is skipped, so a default that is only on show is not written as
    // if the user had chosen it.
    if (!m_bLineChanged[i]) continue;
    const wxCheckBoxState state = m_pLine[i]->Get3StateValue();
    opt.SaveOption(OPTIONGROUP::SaveAsHTML, OPTIONGROUP_SaveAsHTML::LINE[i],
                   int32_t(state == wxCHK_UNCHECKED ? 0 : state == wxCHK_CHECKED ? 1 : 2));
    m_bLineChanged[i] = false;
  }
  if (m_bSparseDataChanged) {
    opt.SetSaveAsHTMLSparseDataDetail(m_pSparseData->GetValue());
    m_bSparseDataChanged = false;
  }
  if (m_pMaxCharPerItem->IsModified()) {
    const std::string text = Trimmed(m_pMaxCharPerItem);
    // An empty field is stored as 0xFFFFFFFF, the reverse of what ShowNumber does.
    opt.SetSaveAsHTMLMaxCharPerItem(text.empty() ? 0xFFFFFFFFu : ToNumber(text));
    // Reading the option back shows the value the options now report, and clears the modified
    // state so that the next Apply skips this field.
    ShowNumber(m_pMaxCharPerItem, opt.GetSaveAsHTMLMaxCharPerItem());
  }
  if (m_pRowsPerPage->IsModified()) {
    const std::string text = Trimmed(m_pRowsPerPage);
    opt.SetSaveAsHTMLRowPerPageDetail(text.empty() ? 0xFFFFFFFFu : ToNumber(text));
    ShowNumber(m_pRowsPerPage, opt.GetSaveAsHTMLRowPerPage());
  }
  return 0;
}
