// The application's About box: title and version, build number and date,
// and a link to the maker's web site.
#pragma once

#include <wx/dialog.h>

#include <ctime>
#include <string>

#include "tlymmn/app/appversion.h"

class wxHyperlinkCtrl;
class wxTextCtrl;

class CAboutDlg : public wxDialog {
 public:
  static constexpr int IDD = 100;
  static constexpr int IDC_TITLE = 1056;
  static constexpr int IDC_BUILD = 1050;
  static constexpr int IDC_LINK = 1051;
  static constexpr int IDI_APP = 900;
  static constexpr const char* APP_TITLE = "Tallymatch";
  static constexpr const char* MAKER_URL = "https://www.morvell.com";

  // The running program's version and build date unless others are given.
  explicit CAboutDlg(wxWindow* parent, const tagAppVersion& version = GetAppVersion(),
                     const std::tm& buildDate = GetAppBuildDate());

  // "Tallymatch 1.2.3": the title and the major, minor and build numbers.
  static std::string GetTitleLine(const tagAppVersion& version);
  // "Build <revision> on <the date in the user's locale>".
  static std::string GetBuildLine(const tagAppVersion& version, const std::tm& buildDate);

  int DoModal() { return ShowModal(); }
  wxTextCtrl* GetTitleCtrl() const { return m_pTitle; }
  wxTextCtrl* GetBuildCtrl() const { return m_pBuild; }
  wxHyperlinkCtrl* GetLinkCtrl() const { return m_pLink; }

 private:
  wxTextCtrl* m_pTitle = nullptr;
  wxTextCtrl* m_pBuild = nullptr;
  wxHyperlinkCtrl* m_pLink = nullptr;
};
