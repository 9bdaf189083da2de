#include "qvcomu/dialogs/qvdialogprompt.h"

#include "platform/msgbox.h"
#include "platform/profile.h"
#include "qvcomu/helpers/qvwndscale.h"

CQVDialogPrompt::CQVDialogPrompt(const char* title, const char* message, uint32_t helpId, const char* classKey,
                                 const char* section, const char* entry, wxWindow* parent)
    : CQVDialogResize(IDD_PROMPT, parent, DRF_NO_APPLY),
      m_strTitle(title ? title : ""),
      m_strMessage(message ? message : ""),
      m_nHelpID(helpId),
      m_strClassKey(classKey ? classKey : ""),
      m_strSection(section ? section : ""),
      m_strEntry(entry ? entry : "") {
  SetTitle("Dialog");
  SetClientSize(ConvertDialogToPixels(wxSize(202, 101)));
  const wxSize button = ConvertDialogToPixels(wxSize(50, 14));
  auto* ok = new wxButton(this, wxID_OK, "OK", ConvertDialogToPixels(wxPoint(86, 81)), button);
  new wxButton(this, wxID_CANCEL, "Cancel", ConvertDialogToPixels(wxPoint(143, 81)), button);
  m_pMessage = new wxStaticText(this, IDC_MESSAGE, wxString(), ConvertDialogToPixels(wxPoint(9, 16)),
                                ConvertDialogToPixels(wxSize(184, 46)), wxST_NO_AUTORESIZE);
  m_pDontShow = new wxCheckBox(this, IDC_DONT_SHOW, "&Don't show again", ConvertDialogToPixels(wxPoint(15, 65)),
                               ConvertDialogToPixels(wxSize(176, 10)));
  ok->SetDefault();
  m_pDontShow->Bind(wxEVT_CHECKBOX, &CQVDialogPrompt::OnDontShowClicked, this);
  Bind(wxEVT_HELP, [this](wxHelpEvent&) {
    if (m_nHelpID) plt::ShowHelp(m_nHelpID);
  });
}

const char* CQVDialogPrompt::GetTitle(std::string& out) const {
  out = m_strTitle;
  return out.c_str();
}

const char* CQVDialogPrompt::GetClassKey(std::string& out) const {
  out = m_strClassKey;
  return out.c_str();
}

bool CQVDialogPrompt::OnInitDialog() {
  CQVDialogResize::OnInitDialog();
  m_pMessage->SetLabel(wxString::FromUTF8(m_strMessage));
  m_pDontShow->SetValue(plt::AppProfile().GetInt(m_strSection, m_strEntry, 1) != 1);
  RecalcView();
  return true;
}

void CQVDialogPrompt::OnDontShowClicked(wxCommandEvent& event) {
  plt::AppProfile().WriteInt(m_strSection, m_strEntry, event.IsChecked() ? 0 : 1);
}

void CQVDialogPrompt::RecalcView(int cx, int cy) {
  CQVDialogResize::RecalcView(cx, cy);
  if (!m_pOK) return;
  const int c = QVWndScaleText(this, 6), d = QVWndScaleText(this, 8), h = m_pOK->GetSize().y;
  const int width = std::max(0, cx - 4 * c);
  m_pMessage->SetSize(2 * c, 2 * d, width, std::max(0, cy - d - 2 * h - 2 * d));
  // The message wraps at the width it has now.
  m_pMessage->SetLabel(wxString::FromUTF8(m_strMessage));
  if (width > 0) m_pMessage->Wrap(width);
  m_pDontShow->SetSize(4 * c, cy - d - 2 * h, std::max(0, cx - 6 * c), h);
  m_pMessage->Refresh();
  m_pMessage->Update();
}
