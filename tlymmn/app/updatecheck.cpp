// The update check: one small text file read over HTTPS (certificates always
// verified) names the newest release and its download page.
#include "tlymmn/app/updatecheck.h"

#include <curl/curl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cstring>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "platform/profile.h"
#include "qvcom/base/qvformat.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/report/qvmsgtype.h"
#include "qvcom/runtime/qvappsite.h"
#include "tlymcom/app/ostrelcmdline.h"
#include "tlymmn/app/ostrelappfcd.h"

// Asks a server which release is newest and, when it is newer than the running one, offers to open
// its download page. CheckForUpdate drives one run: it copies the shared settings, tests for a
// network, fetches the file into a bounded buffer, then checks status, size, layout, version and
// address in that order before it compares versions. Failures on the way leave a message in the
// message hub and end the run with a negative code. TakeAutoCheckTurn is separate: it decides from
// the profile whether an automatic check is due, and starts none itself.
extern char** environ;

namespace {
const char* const CAPTION = "Check for Update";
const char* const ROUTINE = "CheckForUpdate";
// The file is read in one piece of at most this many bytes; a file that
// fills it is too large.
constexpr size_t READ_BUFFER = 512;
// Exclusive limit on the canonical request address: 255 bytes pass, 256 are refused.
constexpr size_t MAX_URL = 256;

// Guards the creation and replacement of g_settings, not the fields. GetSettings hands out a
// reference that outlives the lock, and ResetSettings destroys the object behind it, so a
// reference must not be kept across a reset.
std::mutex g_lockSettings;
std::unique_ptr<COstrelUpdateCheck::Settings> g_settings;

// Owns one curl URL handle for a scope. The handle is null when curl could not allocate it, so
// users test h first. A copy would free the same handle twice.
struct CurlUrl {
  CURLU* h = curl_url();
  ~CurlUrl() { curl_url_cleanup(h); }
};

// The part as a string, empty when absent.
std::string UrlPart(CURLU* h, CURLUPart part) {
  char* text = nullptr;
  if (curl_url_get(h, part, &text, 0) != CURLUE_OK || !text) return {};
  std::string out = text;
  // curl allocated the text, so curl must free it; the string already holds its own copy.
  curl_free(text);
  return out;
}

// curl's write callback, which may run many times for one body. With 500 bytes held and 20
// arriving, room is 12: 12 are appended and 0 is returned, which curl reports as
// CURLE_WRITE_ERROR. If exactly 12 arrive, the transfer goes on with a full buffer. Either way the
// body ends at 512 bytes, which CheckForUpdate recognises as too large. The size never passes
// READ_BUFFER, so the subtraction cannot wrap.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* body = static_cast<std::string*>(user);
  size_t n = size * count;
  size_t room = READ_BUFFER - body->size();
  body->append(data, n < room ? n : room);
  // A full buffer ends the transfer: one read, no more.
  return n <= room ? n : 0;
}

// Stores curl's own text followed by the failing step, and returns -1 so that callers can report
// and return in one statement.
int32_t ReportCurl(CURLcode rc, const char* context) {
  std::string text = std::string(curl_easy_strerror(rc)) + " " + context;
  CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text.c_str(), CAPTION, 0, ROUTINE);
  return -1;
}

// True when nobody should be asked a question; the check then only logs that an update exists.
bool IsCommandLineOrNoPrompt() {
  COstrelCmdLine* cmd = COstrelCmdLine::Get();
  if (cmd && (cmd->IsNoPrompt() || cmd->IsRunCmd())) return true;
  return COstrelAppFcd::Exists() && COstrelAppFcd::Get()->IsCommandLineRun();
}
}  // namespace

COstrelUpdateCheck::Settings& COstrelUpdateCheck::GetSettings() {
  std::lock_guard g(g_lockSettings);
  if (!g_settings) g_settings = std::make_unique<Settings>();
  return *g_settings;
}

void COstrelUpdateCheck::ResetSettings() {
  std::lock_guard g(g_lockSettings);
  g_settings = std::make_unique<Settings>();
}

std::string COstrelUpdateCheck::GetFileName() {
  // Narrow text is UTF-8 throughout this program: never the "_acp" file.
  const std::string name = "/tlymatch_update";
  return name + "_x64" + ".txt";
}

// The first three parts end at a dot and the fourth takes the rest, so "1.2.3" fails for want of a
// dot and "1.2.3.4.5" fails because "4.5" is not all digits. A trailing line break fails too. The
// output is written only on success.
bool COstrelUpdateCheck::ParseVersion(const std::string& text, tagAppVersion& out) {
  uint32_t parts[4];
  size_t start = 0;
  for (int i = 0; i < 4; ++i) {
    size_t end = i < 3 ? text.find('.', start) : text.size();
    if (end == std::string::npos) return false;
    std::string_view part(text.data() + start, end - start);
    if (part.empty()) return false;
    uint64_t v = 0;
    for (char c : part) {
      if (!std::isdigit(static_cast<unsigned char>(c))) return false;
      v = v * 10 + uint64_t(c - '0');
      // Tested after each digit, so v stays within 32 bits before the next multiplication and the
      // 64-bit sum cannot overflow. 4294967295 passes, 4294967296 does not.
      if (v > UINT32_MAX) return false;
    }
    parts[i] = static_cast<uint32_t>(v);
    start = end + 1;
  }
  out = {parts[0], parts[1], parts[2], parts[3]};
  return true;
}

bool COstrelUpdateCheck::CheckDownloadUrl(const std::string& address, std::string& canonical) {
  // The parser forgives an empty authority ("https:///x" names host "x"):
  // an address must name its host itself.
  size_t sep = address.find("://");
  if (sep == std::string::npos || sep + 3 >= address.size() || address[sep + 3] == '/' || address[sep + 3] == '\\')
    return false;
  CurlUrl url;
  if (!url.h || curl_url_set(url.h, CURLUPART_URL, address.c_str(), 0) != CURLUE_OK) return false;
  std::string scheme = UrlPart(url.h, CURLUPART_SCHEME);
  for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (scheme != "https" || UrlPart(url.h, CURLUPART_HOST).empty()) return false;
  canonical = UrlPart(url.h, CURLUPART_URL);
  return !canonical.empty();
}

bool COstrelUpdateCheck::IsNewer(const tagAppVersion& found, const tagAppVersion& running) {
  const uint32_t a[4] = {found.m_nMajor, found.m_nMinor, found.m_nBuild, found.m_nRevision};
  const uint32_t b[4] = {running.m_nMajor, running.m_nMinor, running.m_nBuild, running.m_nRevision};
  for (int i = 0; i < 4; ++i)
    if (a[i] != b[i]) return a[i] > b[i];
  return false;
}

bool COstrelUpdateCheck::IsConnectedToInternet() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool up = false;
  // Stops at the first interface that is up, running and not loopback. Entries without an address
  // are skipped, as getifaddrs may list them. This shows a link, not that the server can be
  // reached.
  for (ifaddrs* a = list; a && !up; a = a->ifa_next)
    up = a->ifa_addr && (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING) && !(a->ifa_flags & IFF_LOOPBACK);
  freeifaddrs(list);
  return up;
}

bool COstrelUpdateCheck::OpenInBrowser(const std::string& url) {
  // The address is one argument of the desktop's opener; no shell reads it.
  std::string program = "xdg-open";
  char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid;
  if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
  int status = 0;
  // Blocks until the opener exits, which also reaps the child. Death by a signal or a nonzero exit
  // status counts as failure.
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Returns 1 when the download page was opened, 0 when up to date, RC_CANCEL when an update exists
// but no page was opened, -3 without a network and -1 for other failures. The -1 paths only store
// their message; the -3 path also processes it.
int32_t COstrelAppFcd::CheckForUpdate() {
  // A copy, so a later reset or change of the shared settings does not affect a run under way.
  COstrelUpdateCheck::Settings settings = COstrelUpdateCheck::GetSettings();
  CQVMsg& hub = CQVMsg::Get();
  hub.LogStatus("Checking for application update...");
  int32_t result = -1;
  auto connected = settings.m_fnIsConnected ? settings.m_fnIsConnected : &COstrelUpdateCheck::IsConnectedToInternet;
  if (!connected()) {
    result = -3;
  } else {
    static std::once_flag curlInit;
    std::call_once(curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    std::string address;
    CurlUrl url;
    std::string request = settings.m_strBase + COstrelUpdateCheck::GetFileName();
    if (!url.h || curl_url_set(url.h, CURLUPART_URL, request.c_str(), 0) != CURLUE_OK ||
        (address = UrlPart(url.h, CURLUPART_URL)).empty() || address.size() >= MAX_URL) {
      hub.SetLastMessage(MSGTYPE::ERR, (request + " Canonicalize URL").c_str(), CAPTION, 0, ROUTINE);
      return -1;
    }
    std::unique_ptr<CURL, void (*)(CURL*)> h(curl_easy_init(), curl_easy_cleanup);
    if (!h) return ReportCurl(CURLE_FAILED_INIT, "InternetOpen");
    std::string body;
    curl_slist* headers = curl_slist_append(nullptr, "Cache-Control: no-cache");
    headers = curl_slist_append(headers, "Pragma: no-cache");
    std::unique_ptr<curl_slist, void (*)(curl_slist*)> headerGuard(headers, curl_slist_free_all);
    curl_easy_setopt(h.get(), CURLOPT_URL, address.c_str());
    // Redirects are not followed, curl's default, so a 3xx answer reaches the status test below
    // and is refused.
    curl_easy_setopt(h.get(), CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(h.get(), CURLOPT_USERAGENT, "Tallymatch Check for Update");
    curl_easy_setopt(h.get(), CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h.get(), CURLOPT_SSL_VERIFYHOST, 2L);
    if (!settings.m_strCAFile.empty()) curl_easy_setopt(h.get(), CURLOPT_CAINFO, settings.m_strCAFile.c_str());
    curl_easy_setopt(h.get(), CURLOPT_HTTPHEADER, headers);
    // Keeps curl from using signals for its timeouts, which matters in a program with several
    // threads.
    curl_easy_setopt(h.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h.get(), CURLOPT_CONNECTTIMEOUT, settings.m_nTimeoutSeconds);
    curl_easy_setopt(h.get(), CURLOPT_TIMEOUT, settings.m_nTimeoutSeconds);
    curl_easy_setopt(h.get(), CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(h.get(), CURLOPT_WRITEDATA, &body);
    CURLcode rc = curl_easy_perform(h.get());
    long status = 0;
    curl_easy_getinfo(h.get(), CURLINFO_RESPONSE_CODE, &status);
    // The status must be read before the handle goes. The header list is freed later, at the end
    // of the block, since curl keeps only a pointer to it.
    h.reset();
    if (rc == CURLE_OPERATION_TIMEDOUT) {
      hub.SetLastMessage(MSGTYPE::ERR,
                         QVFormatMessage("The update server did not answer within %1!d! seconds",
                                         {settings.m_nTimeoutSeconds}),
                         CAPTION, 0, ROUTINE);
      return -1;
    }
    // A write error with a full buffer is OnBody's own stop, not a transport failure. It passes
    // here so that the status is judged first: a long 404 page is reported as not found, not as
    // too large.
    if (rc != CURLE_OK && !(rc == CURLE_WRITE_ERROR && body.size() == READ_BUFFER))
      return ReportCurl(rc, rc == CURLE_WRITE_ERROR || rc == CURLE_RECV_ERROR ? "InternetReadFile" : "InternetOpenUrl");
    // Only the file itself is an answer: an error page may hold anything,
    // a version line included.
    if (status == 404) {
      hub.SetLastMessage(MSGTYPE::WARNING, "Tallymatch updates file was not found on the server", "404 File Not Found",
                         0, ROUTINE);
      return -1;
    }
    if (status != 200) {
      hub.SetLastMessage(MSGTYPE::ERR,
                         QVFormatMessage("The update server answered with HTTP status %1!d!, not with the updates "
                                         "file",
                                         {status}),
                         CAPTION, 0, ROUTINE);
      return -1;
    }
    std::string lower = body;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Catches a missing file that was answered with status 200: an empty body, markup, or "not
    // found" in any letter case.
    if (body.empty() || body[0] == '<' || lower.find("not found") != std::string::npos) {
      hub.SetLastMessage(MSGTYPE::WARNING, "Tallymatch updates file was not found on the server", "404 File Not Found",
                         0, ROUTINE);
      return -1;
    }
    if (body.size() >= READ_BUFFER) {
      hub.SetLastMessage(MSGTYPE::ERR, "Tallymatch updates file is larger than read buffer", "Read Buffer Too Small",
                         0, ROUTINE);
      return -1;
    }
    // The layout is version, tab, address. Without a tab both strings stay empty and the emptiness
    // test below reports it.
    size_t tab = body.find('\t');
    std::string version = tab == std::string::npos ? std::string() : body.substr(0, tab);
    std::string download = tab == std::string::npos ? std::string() : body.substr(tab + 1);
    // The address ends with the file's line.
    while (!download.empty() && (download.back() == '\n' || download.back() == '\r' || download.back() == ' '))
      download.pop_back();
    if (version.empty() || download.empty()) {
      hub.SetLastMessage(MSGTYPE::WARNING, "Failed to read updates info. Please try later.", "Invalid version info", 0,
                         ROUTINE);
      return -1;
    }
    tagAppVersion found;
    if (!COstrelUpdateCheck::ParseVersion(version, found)) {
      hub.SetLastMessage(MSGTYPE::ERR, "Version info string found on server is unknown/invalid", CAPTION, 0, ROUTINE);
      return -1;
    }
    // Only a web page is ever opened, and only an https one.
    std::string page;
    if (!COstrelUpdateCheck::CheckDownloadUrl(download, page)) {
      hub.SetLastMessage(MSGTYPE::ERR, "Download address found on server is not a valid https address", CAPTION, 0,
                         ROUTINE);
      return -1;
    }
    // Reached only after the address has passed, so a bad address is an error even when the
    // version is not newer.
    if (!COstrelUpdateCheck::IsNewer(found, settings.m_version)) {
      result = 0;
    } else {
      std::string text = "Application update is available.";
      if (IsCommandLineOrNoPrompt()) {
        hub.LogInformation(text.c_str());
        result = RC_CANCEL;
      } else {
        CQVAppSite::SetBusy(false, 0);
        text += "\nDo you want to download the new update?";
        int32_t answer = CQVMsg::DisplayMessage(MSGTYPE::INFORMATION, text.c_str(), CAPTION, qvmb::MB_YESNO, ROUTINE,
                                                nullptr);
        // Stands for a refusal and also for a page that failed to open; the latter leaves an error
        // message as well.
        result = RC_CANCEL;
        if (answer == qvmb::IDYES) {
          auto open = settings.m_fnOpenUrl ? settings.m_fnOpenUrl : &COstrelUpdateCheck::OpenInBrowser;
          if (open(page)) result = 1;
          else hub.SetLastMessage(MSGTYPE::ERR, "Failed to open the download page " + page, CAPTION, 0, ROUTINE);
        }
      }
    }
  }
  if (result == -3) {
    hub.SetLastMessage(MSGTYPE::WARNING, "Not connected to internet", CAPTION, 0, "operator ()");
    hub.ProcessLastMessage(CAPTION, nullptr);
  } else if (result == 0) {
    hub.LogInformation("Application is up to date.");
  }
  return result;
}

std::string COstrelUpdateCheck::GetLastCheckKey() {
  const tagAppVersion& v = GetSettings().m_version;
  return "LastCheck" + std::to_string(v.m_nMajor) + "." + std::to_string(v.m_nMinor) + "." +
         std::to_string(v.m_nBuild) + "." + std::to_string(v.m_nRevision);
}

bool COstrelUpdateCheck::TakeAutoCheckTurn(plt::Profile& profile, int64_t now) {
  if (profile.GetInt(PROFILE_SECTION, "Enable", 1) == 0) return false;
  const int32_t days = profile.GetInt(PROFILE_SECTION, "Frequency", 7);
  if (days == 0) {
    // Once this is written, raising the frequency alone does not bring the check back; "Enable"
    // must be set again.
    profile.WriteInt(PROFILE_SECTION, "Enable", 0);
    return false;
  }
  const std::string key = GetLastCheckKey();
  std::vector<uint8_t> stored;
  bool due = true;
  // The exact size is required before the copy into last; a value of another length leaves due
  // true.
  if (profile.GetBinary(PROFILE_SECTION, key, stored) && stored.size() == sizeof(int64_t)) {
    int64_t last = 0;
    std::memcpy(&last, stored.data(), sizeof last);
    // A negative frequency never waits.
    due = last > now || days < 0 || now - last >= static_cast<int64_t>(days) * 86400;
  }
  if (!due) return false;
  std::vector<uint8_t> value(sizeof now);
  std::memcpy(value.data(), &now, sizeof now);
  // The turn is used up here, so a check that then fails also waits for the next interval.
  profile.WriteBinary(PROFILE_SECTION, key, value);
  return true;
}
