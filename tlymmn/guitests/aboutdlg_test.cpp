// The About box on a real (or virtual) display: its lines, the build date in
// the user's locale and the maker's link.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <wx/hyperlink.h>
#include <wx/textctrl.h>

#include <optional>
#include <string>

#include "guiapp.h"
#include "tlymmn/about/aboutdlg.h"

namespace {

// Sets one environment variable for a scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : m_name(name) {
    if (const char* old = getenv(name)) m_old = old;
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~ScopedEnv() {
    if (m_old) setenv(m_name, m_old->c_str(), 1);
    else unsetenv(m_name);
  }

 private:
  const char* m_name;
  std::optional<std::string> m_old;
};

std::tm Date(int year, int month, int day) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  return tm;
}

TEST(AboutDlg, ShowsTitleVersionBuildAndLink) {
  ScopedEnv all("LC_ALL", nullptr);
  ScopedEnv time("LC_TIME", "C");
  CAboutDlg dlg(nullptr, {3, 14, 15, 926}, Date(2026, 3, 7));
  EXPECT_EQ(dlg.GetTitle(), "About Tallymatch");
  EXPECT_EQ(dlg.GetId(), CAboutDlg::IDD);
  auto* title = dynamic_cast<wxTextCtrl*>(dlg.FindWindow(CAboutDlg::IDC_TITLE));
  auto* build = dynamic_cast<wxTextCtrl*>(dlg.FindWindow(CAboutDlg::IDC_BUILD));
  auto* link = dynamic_cast<wxHyperlinkCtrl*>(dlg.FindWindow(CAboutDlg::IDC_LINK));
  ASSERT_TRUE(title && build && link);
  EXPECT_EQ(title->GetValue().utf8_string(), "Tallymatch 3.14.15");
  // Narrow text is UTF-8: the line ends with the date, no code page follows.
  EXPECT_EQ(build->GetValue().utf8_string(), "Build 926 on 03/07/26");
  EXPECT_FALSE(title->IsEditable());
  EXPECT_FALSE(build->IsEditable());
  EXPECT_EQ(link->GetURL().utf8_string(), CAboutDlg::MAKER_URL);
  EXPECT_EQ(link->GetLabel().utf8_string(), CAboutDlg::MAKER_URL);
  dlg.Show();
  EXPECT_TRUE(PumpUntil([&] { return dlg.IsShownOnScreen(); }, 5000));
  dlg.Hide();
}

TEST(AboutDlg, TheBuildDateFollowsTheUsersLocale) {
  ScopedEnv all("LC_ALL", nullptr);
  const tagAppVersion v{1, 0, 0, 7};
  const std::tm date = Date(2026, 12, 16);
  {
    ScopedEnv time("LC_TIME", "de_DE.UTF-8");
    EXPECT_EQ(CAboutDlg::GetBuildLine(v, date), "Build 7 on 16.12.2026");
  }
  {
    ScopedEnv time("LC_TIME", "C");
    EXPECT_EQ(CAboutDlg::GetBuildLine(v, date), "Build 7 on 12/16/26");
  }
  // The running program's own version and build date by default.
  CAboutDlg dlg(nullptr);
  tagAppVersion running = GetAppVersion();
  EXPECT_EQ(dlg.GetTitleCtrl()->GetValue().utf8_string(), CAboutDlg::GetTitleLine(running));
  EXPECT_EQ(dlg.GetBuildCtrl()->GetValue().utf8_string(), CAboutDlg::GetBuildLine(running, GetAppBuildDate()));
  EXPECT_GT(GetAppBuildDate().tm_year, 120);
}

}  // namespace
