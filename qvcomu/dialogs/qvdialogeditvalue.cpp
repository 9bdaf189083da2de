/*
 * Builds a one-value prompt in two stages: the constructor creates and places the controls, and
 * OnInitDialog fills in the caption, label, limit, suggestions and starting value when the dialog
 * is first shown. The OK button and Enter in the combo box both end in OnOK, which stores the
 * trimmed entry and closes the dialog if validation passes.
 */
#include "qvcomu/dialogs/qvdialogeditvalue.h"

#include <wx/button.h>
#include <wx/textctrl.h>

#include "platform/msgbox.h"
#include "qvcomu/helpers/qvresource.h"

namespace {
bool EditValueIsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// For " a b " begin stops at 1 and end at 4, which gives "a b"; inner blanks stay. Text of blanks
// alone brings begin up to end and gives an empty string.
std::string EditValueTrim(const std::string& text) {
  size_t begin = 0, end = text.size();
  while (begin < end && EditValueIsBlank(text[begin])) ++begin;
  while (end > begin && EditValueIsBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}
}  // namespace

CQVDialogEditValue::CQVDialogEditValue(wxWindow* parent, const char* caption, uint32_t labelId, uint32_t helpId,
                                       const char* value, const std::vector<std::string>& suggestions)
    : CQVDialog(IDD_EDIT_VALUE, parent),
      m_strCaption(caption ? caption : ""),
      m_nLabelID(labelId),
      m_nHelpID(helpId),
      m_strInitial(value ? value : ""),
      m_vSuggestions(suggestions) {
  SetTitle("Dialog");
  SetClientSize(ConvertDialogToPixels(wxSize(164, 101)));
  m_pLabel = new wxStaticText(this, IDC_LABEL, wxString(), ConvertDialogToPixels(wxPoint(20, 25)));
  m_pCombo = new CQVComboBox;
  m_pCombo->Create(this, IDC_VALUE, ConvertDialogToPixels(wxPoint(20, 37)),
                   wxSize(ConvertDialogToPixels(wxSize(124, 0)).x, -1), wxCB_SORT);
  const wxSize button = ConvertDialogToPixels(wxSize(50, 14));
  auto* ok = new wxButton(this, wxID_OK, "OK", ConvertDialogToPixels(wxPoint(53, 80)), button);
  new wxButton(this, wxID_CANCEL, "Cancel", ConvertDialogToPixels(wxPoint(107, 80)), button);
  ok->SetDefault();
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
  // The combo box keeps Enter for itself: here it means OK.
  Bind(QVEVT_CB_EDIT_END, [this](CQVComboEditEndEvent& event) {
    // Deferred, so the dialog does not close while the combo box is still handling its own event.
    if (event.GetKey() == WXK_RETURN) CallAfter([this] { OnOK(); });
  });
  Bind(wxEVT_HELP, [this](wxHelpEvent&) {
    if (m_nHelpID) plt::ShowHelp(m_nHelpID);
  });
}

bool CQVDialogEditValue::OnInitDialog() {
  CQVDialog::OnInitDialog();
  SetTitle(wxString::FromUTF8(m_strCaption));
  std::string label;
  QVLoadString(m_nLabelID, label);
  m_pLabel->SetLabel(wxString::FromUTF8(label + ":"));
  m_pCombo->SetDefaultPaint(true);
  // A limit of 0 or less leaves the length unrestricted, just as -1 does.
  if (m_nLimit > 0)
    if (wxTextCtrl* text = m_pCombo->GetTextCtrl()) text->SetMaxLength(m_nLimit);
  for (const std::string& suggestion : m_vSuggestions) m_pCombo->Append(wxString::FromUTF8(suggestion));
  if (!m_strInitial.empty()) m_pCombo->SetValue(wxString::FromUTF8(m_strInitial));
  m_pCombo->SetFocus();
  return true;
}

void CQVDialogEditValue::OnOK() {
  // Stored before validation, so a Validate override can read the entry through GetValue. A
  // refused entry therefore stays in m_strResult until the next OK.
  m_strResult = EditValueTrim(m_pCombo->GetValue().utf8_string());
  if (Validate() && TransferDataFromWindow()) EndDialog(wxID_OK);
}
