// What the update check needs besides the facade: where it asks, how it
// trusts the server, what counts as an internet connection and how a
// download page is shown. Each is a setting, so that the check can be
// pointed at a server of one's own.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "tlymmn/app/appversion.h"

namespace plt {
class Profile;
}

class COstrelUpdateCheck {
 public:
  struct Settings {
    // The maker's endpoint; the file's path is appended.
    std::string m_strBase = "https://www.morvell.com";
    // A file of trusted certificates; empty for the system's.
    std::string m_strCAFile;
    tagAppVersion m_version = GetAppVersion();
    // How long the whole request may take, connecting included: the check
    // runs on the user-interface thread.
    long m_nTimeoutSeconds = 10;
    // Whether a network other than the loopback is up.
    std::function<bool()> m_fnIsConnected;
    // Shows the download page in the user's browser; false on failure.
    std::function<bool(const std::string& url)> m_fnOpenUrl;
  };
  static Settings& GetSettings();
  static void ResetSettings();

  // "/tlymatch_update", "_acp" when narrow text is not UTF-8, "_x64", ".txt".
  static std::string GetFileName();
  // Four dot-separated parts of digits only, each within 32 bits.
  static bool ParseVersion(const std::string& text, tagAppVersion& out);
  // The address in its canonical form when it is an https address with a
  // host; false otherwise.
  static bool CheckDownloadUrl(const std::string& address, std::string& canonical);
  // Whether the version is newer than the running one.
  static bool IsNewer(const tagAppVersion& found, const tagAppVersion& running);

  // The automatic check at start-up, by the profile section
  // "CheckForUpdates": "Enable" (default 1), "Frequency" in days (default 7;
  // 0 switches the check off for good by writing "Enable" = 0) and the time
  // of the last check (8 bytes, seconds). Due when that time is missing or
  // damaged, lies in the future (a clock set back would otherwise hold the
  // check off for years), or lies at least Frequency whole days back; when
  // due, `now` is stored before anything is checked.
  static constexpr const char* PROFILE_SECTION = "CheckForUpdates";
  static std::string GetLastCheckKey();
  static bool TakeAutoCheckTurn(plt::Profile& profile, int64_t now);

  static bool IsConnectedToInternet();
  static bool OpenInBrowser(const std::string& url);
};
