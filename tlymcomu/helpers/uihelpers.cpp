#include "tlymcomu/helpers/uihelpers.h"

#include <sys/stat.h>
#include <unistd.h>

#include <wx/menu.h>
#include <wx/window.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <strings.h>
#include <vector>

#include "qvcomu/helpers/qvresource.h"
#include "qvcomu/helpers/qvuimenu.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t kNameMax = 255;

std::vector<fs::path> SplitDirs(const char* env, const char* dflt) {
  const char* v = std::getenv(env);
  std::string s = v && *v ? v : dflt;
  std::vector<fs::path> out;
  size_t start = 0;
  while (start <= s.size()) {
    const size_t end = s.find(':', start);
    const std::string part = s.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!part.empty() && part[0] == '/') out.emplace_back(part);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return out;
}

fs::path HomeDir(const char* env, const char* underHome) {
  const char* v = std::getenv(env);
  if (v && *v == '/') return v;
  const char* home = std::getenv("HOME");
  return home && *home ? fs::path(home) / underHome : fs::path();
}

// Data folders, the user's first.
std::vector<fs::path> DataDirs() {
  std::vector<fs::path> dirs;
  const fs::path home = HomeDir("XDG_DATA_HOME", ".local/share");
  if (!home.empty()) dirs.push_back(home);
  for (auto& d : SplitDirs("XDG_DATA_DIRS", "/usr/local/share:/usr/share")) dirs.push_back(d);
  return dirs;
}

bool IsProgramFile(const fs::path& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(p.c_str(), X_OK) == 0;
}

// The program's file: the path itself, or the name found on PATH.
fs::path ResolveProgram(const std::string& program) {
  if (program.empty()) return {};
  if (program.find('/') != std::string::npos) {
    std::error_code ec;
    const fs::path p = fs::weakly_canonical(program, ec);
    return !ec && IsProgramFile(p) ? p : fs::path();
  }
  for (auto& dir : SplitDirs("PATH", "/usr/local/bin:/usr/bin:/bin")) {
    const fs::path p = dir / program;
    std::error_code ec;
    if (IsProgramFile(p)) return fs::weakly_canonical(p, ec);
  }
  return {};
}

// The keys of a section of a desktop-style file ("[Desktop Entry]").
std::vector<std::pair<std::string, std::string>> ReadSection(const fs::path& file, const char* section) {
  std::vector<std::pair<std::string, std::string>> out;
  std::ifstream in(file);
  std::string line;
  bool inside = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '[') {
      inside = line == std::string("[") + section + "]";
      continue;
    }
    const size_t eq = line.find('=');
    if (!inside || eq == std::string::npos) continue;
    std::string key = line.substr(0, eq), value = line.substr(eq + 1);
    while (!key.empty() && key.back() == ' ') key.pop_back();
    value.erase(0, value.find_first_not_of(' '));
    out.emplace_back(key, value);
  }
  return out;
}

std::string Value(const std::vector<std::pair<std::string, std::string>>& keys, const char* key) {
  for (auto& [k, v] : keys)
    if (k == key) return v;
  return {};
}

// The program an Exec line starts: its first word, without quotes.
std::string ExecProgram(const std::string& exec) {
  std::string word;
  size_t i = exec.find_first_not_of(' ');
  if (i == std::string::npos) return word;
  if (exec[i] == '"') {
    const size_t end = exec.find('"', i + 1);
    return exec.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
  }
  const size_t end = exec.find(' ', i);
  return exec.substr(i, end == std::string::npos ? std::string::npos : end - i);
}

// Cut at a character boundary to fit the name buffer.
std::string Fit(std::string s) {
  if (s.size() <= kNameMax) return s;
  size_t n = kNameMax;
  while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
  s.resize(n);
  return s;
}

// The Name of the desktop entry that runs the program, else empty.
std::string DesktopNameOfProgram(const fs::path& program) {
  for (const fs::path& dir : DataDirs()) {
    std::error_code ec;
    for (fs::directory_iterator it(dir / "applications", ec), end; !ec && it != end; it.increment(ec)) {
      if (it->path().extension() != ".desktop") continue;
      const auto keys = ReadSection(it->path(), "Desktop Entry");
      std::string exec = Value(keys, "TryExec");
      if (exec.empty()) exec = ExecProgram(Value(keys, "Exec"));
      const std::string name = Value(keys, "Name");
      if (!name.empty() && !exec.empty() && ResolveProgram(exec) == program) return name;
    }
  }
  return {};
}

// The MIME type of files with the extension (".txt"): the glob of the
// highest weight in the shared MIME database.
std::string MimeTypeOf(const std::string& dotExt) {
  std::string lower = dotExt;
  for (char& c : lower) c = char(tolower(static_cast<unsigned char>(c)));
  std::string best;
  int bestWeight = -1;
  for (const fs::path& dir : DataDirs()) {
    std::ifstream in(dir / "mime" / "globs2");
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#') continue;
      const size_t a = line.find(':'), b = a == std::string::npos ? a : line.find(':', a + 1);
      if (b == std::string::npos) continue;
      std::string glob = line.substr(b + 1);
      const size_t flags = glob.find(':');
      if (flags != std::string::npos) glob.resize(flags);
      if (glob != "*" + lower && glob != "*" + dotExt) continue;
      const int weight = std::atoi(line.substr(0, a).c_str());
      if (weight > bestWeight) {
        bestWeight = weight;
        best = line.substr(a + 1, b - a - 1);
      }
    }
    if (!best.empty()) break;  // the user's database first
  }
  return best;
}

// The Name of the desktop entry with the id, looked up in the data folders.
std::string DesktopNameOfId(const std::string& id) {
  if (id.empty() || id.find('/') != std::string::npos) return {};
  for (const fs::path& dir : DataDirs()) {
    const fs::path file = dir / "applications" / id;
    if (fs::exists(file)) return Value(ReadSection(file, "Desktop Entry"), "Name");
  }
  return {};
}

// The default application of the MIME type: the association lists in the
// desktop's order, then the cache of what each entry opens.
std::string DefaultAppName(const std::string& mime) {
  std::vector<fs::path> lists;
  const fs::path config = HomeDir("XDG_CONFIG_HOME", ".config");
  if (!config.empty()) lists.push_back(config / "mimeapps.list");
  for (auto& d : SplitDirs("XDG_CONFIG_DIRS", "/etc/xdg")) lists.push_back(d / "mimeapps.list");
  for (auto& d : DataDirs()) lists.push_back(d / "applications" / "mimeapps.list");
  std::vector<std::pair<fs::path, const char*>> sources;
  for (auto& l : lists) sources.emplace_back(l, "Default Applications");
  for (auto& l : lists) sources.emplace_back(l, "Added Associations");
  for (auto& d : DataDirs()) sources.emplace_back(d / "applications" / "defaults.list", "Default Applications");
  for (auto& d : DataDirs()) sources.emplace_back(d / "applications" / "mimeinfo.cache", "MIME Cache");
  for (auto& [file, section] : sources) {
    const std::string ids = Value(ReadSection(file, section), mime.c_str());
    size_t start = 0;
    while (start < ids.size()) {
      const size_t end = ids.find(';', start);
      const std::string name = DesktopNameOfId(ids.substr(start, end == std::string::npos ? end : end - start));
      if (!name.empty()) return name;
      if (end == std::string::npos) break;
      start = end + 1;
    }
  }
  return {};
}

// Asks the window about one item; true when someone answered.
bool UpdateItem(wxWindow* wnd, wxMenu* popup, wxMenuItem* item, int id, bool disableIfNoHandler) {
  wxUpdateUIEvent event(id);
  event.SetEventObject(popup);
  const bool handled = wnd->GetEventHandler()->ProcessEvent(event);
  if (handled) {
    if (event.GetSetEnabled()) item->Enable(event.GetEnabled());
    if (event.GetSetChecked() && item->IsCheckable()) item->Check(event.GetChecked());
    if (event.GetSetText()) item->SetItemLabel(event.GetText());
  } else if (disableIfNoHandler && id < 0xF000) {
    item->Enable(false);
  }
  return handled;
}

}  // namespace

const char* GetFriendlyAppName(const char* exePath, std::string& out) {
  out.clear();
  const fs::path program = ResolveProgram(exePath ? exePath : "");
  if (program.empty()) return nullptr;
  std::string name = DesktopNameOfProgram(program);
  if (name.empty()) name = program.filename().string();
  out = Fit(name);
  return out.c_str();
}

bool IsShellExecuteExt(const char* extension, std::string& out) {
  out.clear();
  if (!extension || !*extension) return false;
  const std::string ext = std::string(".") + (extension[0] == '.' ? extension + 1 : extension);
  const std::string mime = MimeTypeOf(ext);
  if (!mime.empty()) out = Fit(DefaultAppName(mime));
  return !out.empty();
}

void OnMyInitMenuPopup(wxWindow* wnd, wxMenu* popup, unsigned /*index*/, bool isSysMenu) {
  if (isSysMenu || !wnd || !popup) return;
  int count = int(popup->GetMenuItemCount());
  for (int i = 0; i < count; ++i) {
    wxMenuItem* item = popup->FindItemByPosition(size_t(i));
    const int id = item->GetId();
    if (item->IsSeparator() || id == 0) continue;
    int updatedId = id;
    if (wxMenu* sub = item->GetSubMenu()) {
      // An item that opens a submenu answers for its first command.
      updatedId = sub->GetMenuItemCount() ? sub->FindItemByPosition(0)->GetId() : 0;
      if (updatedId == 0 || updatedId == -1) continue;
      UpdateItem(wnd, popup, item, updatedId, false);
    } else {
      UpdateItem(wnd, popup, item, id, true);
    }
    const int now = int(popup->GetMenuItemCount());
    if (now < count) {
      // Items were removed: step back over them and past those of the same id.
      // Never before the first item.
      i = std::max(i - (count - now), -1);
      while (i + 1 < now && i + 1 >= 0 && popup->FindItemByPosition(size_t(i + 1))->GetId() == updatedId) ++i;
    }
    count = now;
  }
}

void SetText(wxUpdateUIEvent& cmdUI, uint32_t stringId) {
  std::string text;
  QVLoadString(stringId, text);
  const auto* menu = wxDynamicCast(cmdUI.GetEventObject(), wxMenu);
  if (!menu || IsPopupMenu(menu)) {
    const size_t tab = text.find('\t');
    if (tab != std::string::npos) text.resize(tab);
  }
  cmdUI.SetText(wxString::FromUTF8(text));
}
