/*
 * Builds an options page as a hidden panel and gives derived pages the helpers to lay out and read
 * their controls. Create makes the window first, then its controls, then fills them, since each of
 * these needs the one before. Later an apply event reaches OnApply, whose result travels back to
 * the sender inside the event.
 */
#include "tlymcomu/options/optionpage.h"

#include <wx/checkbox.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include "tlymcom/options/optiongroup.h"
#include "tlymcomu/options/optionevents.h"

CDialogOstrelOptionPage::CDialogOstrelOptionPage(int templateId, const OPTIONID& id)
    : m_nTemplateID(templateId), m_id(id) {}

// BuildControls and OnInitDialog are called from here and not from the constructor, where the
// derived overrides could not be reached yet.
bool CDialogOstrelOptionPage::Create(wxWindow* parent) {
  if (!wxPanel::Create(parent, m_nTemplateID, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL)) return false;
  // Hidden until the dialog has placed it.
  Hide();
  SetSize(ConvertDialogToPixels(wxSize(PAGE_CX, PAGE_CY)));
  Bind(TLYEVT_OPTION_APPLY, [this](COptionApplyEvent& e) { e.SetResult(OnApply()); });
  BuildControls();
  return OnInitDialog();
}

wxStaticBox* CDialogOstrelOptionPage::Group(const char* label, int x, int y, int cx, int cy) {
  return new wxStaticBox(this, wxID_ANY, wxString::FromUTF8(label), ConvertDialogToPixels(wxPoint(x, y)),
                         ConvertDialogToPixels(wxSize(cx, cy)));
}

void CDialogOstrelOptionPage::Label(const char* text, int x, int y, int cx) {
  new wxStaticText(this, wxID_ANY, wxString::FromUTF8(text), ConvertDialogToPixels(wxPoint(x, y + 2)),
                   ConvertDialogToPixels(wxSize(cx, 8)));
}

wxTextCtrl* CDialogOstrelOptionPage::NumberEdit(int id, int x, int y, int cx, unsigned maxChars) {
  auto* edit = new wxTextCtrl(this, id, wxString(), ConvertDialogToPixels(wxPoint(x, y)),
                              wxSize(ConvertDialogToPixels(wxSize(cx, 0)).x, -1), 0,
                              wxTextValidator(wxFILTER_DIGITS));
  edit->SetMaxLength(maxChars);
  return edit;
}

wxCheckBox* CDialogOstrelOptionPage::Check(int id, const char* label, int x, int y, int cx, bool threeState) {
  return new wxCheckBox(this, id, wxString::FromUTF8(label), ConvertDialogToPixels(wxPoint(x, y)),
                        ConvertDialogToPixels(wxSize(cx, 10)), threeState ? wxCHK_3STATE | wxCHK_ALLOW_3RD_STATE_FOR_USER : 0);
}

std::string CDialogOstrelOptionPage::Trimmed(const wxTextCtrl* edit) {
  std::string s = edit->GetValue().utf8_string();
  const char* blanks = " \t\r\n";
  // An all-blank text gives npos here and is erased whole; the next search gives npos too, and
  // npos + 1 wraps to 0, a valid position in the empty string.
  s.erase(0, s.find_first_not_of(blanks));
  s.erase(s.find_last_not_of(blanks) + 1);
  return s;
}

uint32_t CDialogOstrelOptionPage::ToNumber(const std::string& text) {
  uint64_t n = 0;
  // Reads "12a3" as 12. The limit is checked after each digit, so the 64-bit sum cannot overflow.
  for (char c : text) {
    if (c < '0' || c > '9') break;
    n = n * 10 + uint64_t(c - '0');
    // A number too large for the option stays at its largest value.
    if (n > 0xFFFFFFFFu) return 0xFFFFFFFFu;
  }
  return uint32_t(n);
}

void CDialogOstrelOptionPage::SetModifiedText(wxTextCtrl* edit, const std::string& text) {
  edit->ChangeValue(wxString::FromUTF8(text));
  // ChangeValue clears the modified state, so the mark must come after it, or an OnApply that
  // tests IsModified would skip the field.
  edit->MarkDirty();
}
