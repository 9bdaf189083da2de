#include "tlymmn/about/aboutdlg.h"

#include <wx/hyperlink.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>

#include "qvcom/base/qvdatetime.h"
#include "qvcom/ui/qvthemeimage.h"
#include "qvcom/ui/qvwndhelp.h"

std::string CAboutDlg::GetTitleLine(const tagAppVersion& v) {
  return std::string(APP_TITLE) + " " + std::to_string(v.m_nMajor) + "." + std::to_string(v.m_nMinor) + "." +
         std::to_string(v.m_nBuild);
}

std::string CAboutDlg::GetBuildLine(const tagAppVersion& v, const std::tm& buildDate) {
  std::tm tm = buildDate;
  tm.tm_isdst = -1;
  CQVDateTime date(std::mktime(&tm));
  // Narrow text is always UTF-8 here, so no code page follows the date.
  return "Build " + std::to_string(v.m_nRevision) + " on " + date.GetText('x');
}

CAboutDlg::CAboutDlg(wxWindow* parent, const tagAppVersion& version, const std::tm& buildDate)
    : wxDialog(parent, IDD, "About Tallymatch") {
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  const wxSize icon = ConvertDialogToPixels(wxSize(20, 20));
  // The program's own picture where its resources carry one, else the
  // theme's picture of synchronising.
  wxImage image;
  if (!QVLoadImageResource(IDI_APP, image) || QVIsBlankImage(image))
    image = QVThemeImage({"emblem-synchronizing", "view-refresh"}, icon.y, icon.y);
  if (image.IsOk()) {
    if (image.GetWidth() != icon.x || image.GetHeight() != icon.y) image.Rescale(icon.x, icon.y, wxIMAGE_QUALITY_HIGH);
    row->Add(new wxStaticBitmap(this, IDI_APP, wxBitmap(image)), 0, wxALL, 8);
  }
  if (row->IsEmpty()) row->AddSpacer(icon.x + 16);
  auto* lines = new wxBoxSizer(wxVERTICAL);
  const wxSize edit = ConvertDialogToPixels(wxSize(120, 10));
  const long style = wxTE_READONLY | wxTE_CENTRE | wxBORDER_NONE;
  m_pTitle = new wxTextCtrl(this, IDC_TITLE, wxString::FromUTF8(GetTitleLine(version)), wxDefaultPosition, edit, style);
  m_pBuild = new wxTextCtrl(this, IDC_BUILD, wxString::FromUTF8(GetBuildLine(version, buildDate)), wxDefaultPosition,
                            edit, style);
  lines->Add(m_pTitle, 0, wxEXPAND | wxTOP, 4);
  lines->Add(m_pBuild, 0, wxEXPAND);
  row->Add(lines, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
  top->Add(row, 0, wxEXPAND);
  m_pLink = new wxHyperlinkCtrl(this, IDC_LINK, MAKER_URL, MAKER_URL, wxDefaultPosition,
                                ConvertDialogToPixels(wxSize(199, 10)));
  top->Add(m_pLink, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 8);
  top->Add(CreateButtonSizer(wxOK), 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 8);
  SetSizerAndFit(top);
  // Focus goes to the first control, as a dialog's initialisation gives it.
  m_pTitle->SetFocus();
  CentreOnParent();
}
