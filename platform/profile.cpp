/*
 * Stores settings as text files of sections and key=value lines, one file per profile name, in a
 * per-user or a machine-wide folder. Reads share a parsed document that is reused while the file's
 * stat data and this process's write count stay the same; the typed getters decode the raw text by
 * its tag. Writes are accepted for user profiles alone: the file is loaded afresh under a lock
 * file, changed in memory and replaced as a whole. Problems travel as text and are reported once
 * the profile's mutex is released.
 */
#include "platform/profile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <sstream>
#include <unordered_map>

namespace fs = std::filesystem;

namespace plt {
namespace {

std::mutex g_dirLock;
fs::path g_machineDir = "/etc/tallymatch";
std::mutex g_reporterLock;
ProfileReporter g_reporter = nullptr;

// The reporter is copied under the lock and called outside it, so it may install another reporter
// or use a profile. With none set the text is dropped.
void Report(const std::string& text) {
  ProfileReporter r;
  {
    std::lock_guard g(g_reporterLock);
    r = g_reporter;
  }
  if (r) r(text);
}

// Line feeds are not stripped: Load has already split on them, and the validators look for them
// separately.
std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// Searching backwards from position 0 tests that one place, so a mismatch does not scan the rest
// of the text.
bool StartsWith(const std::string& s, const char* p) { return s.rfind(p, 0) == 0; }

// The caller's digit table sets the letter case: byte 0x1F ends in "1f" from Escape and "1F" from
// FileStemOf. The unsigned parameter keeps c >> 4 within 0 to 15 for bytes above 0x7F.
void AppendHex(std::string& out, const char* prefix, unsigned char c, const char* digits) {
  out += prefix;
  out += digits[c >> 4];
  out += digits[c & 15];
}

// Texts are stored on one line: backslash, control bytes and the line breaks
// are escaped; everything else (UTF-8 included) is kept as it is.
std::string Escape(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  static const char hex[] = "0123456789abcdef";
  // Read as unsigned, UTF-8 bytes are 0x80 or more and miss the c < 0x20 test; as negative signed
  // values they would all be escaped.
  for (unsigned char c : s) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          // Two digits are written even for small bytes, so byte 1 followed by the text "2"
          // becomes \x012 and is read back as the same two characters.
          AppendHex(out, "\\x", c, hex);
        } else {
          out += char(c);
        }
    }
  }
  return out;
}

int HexVal(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reverses Escape, and tolerates hand-written text: an unknown escape such as \q, or a lone
// backslash at the end, is kept as it stands. Pairs are consumed from the left, so an escaped
// backslash followed by n yields a backslash and an n, not a line break.
std::string Unescape(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c != '\\' || i + 1 >= s.size()) {
      out += c;
      continue;
    }
    char n = s[++i];
    switch (n) {
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case '\\': out += '\\'; break;
      case 'x':
        // Here i is at the 'x', and both digits must exist and be valid before they are used. For
        // \x41, i is 1 and the size 4, so 3 < 4 holds and the byte is 4 * 16 + 1 = 65. Otherwise
        // the two characters \x are kept and the rest is read as plain text.
        if (i + 2 < s.size() && HexVal(s[i + 1]) >= 0 && HexVal(s[i + 2]) >= 0) {
          out += char(HexVal(s[i + 1]) * 16 + HexVal(s[i + 2]));
          i += 2;
        } else {
          out += "\\x";
        }
        break;
      default: out += '\\'; out += n;
    }
  }
  return out;
}

// Guards the header line Save writes: a line break would split it, and a NUL byte would make Load
// call the file damaged.
bool ValidSection(const std::string& s) {
  if (s.empty() || Trim(s) != s) return false;
  for (char c : s)
    if (c == ']' || c == '\n' || c == '\r' || c == '\0') return false;
  return true;
}

// Refuses keys that Load would read as something else. A leading '[', ';' or '#' would turn the
// line into a header or a comment, and Load splits at the first '=', so key "a=b" with value 1
// would come back as key "a" with value "b=1".
bool ValidKey(const std::string& k) {
  if (k.empty() || Trim(k) != k || k[0] == '[' || k[0] == ';' || k[0] == '#') return false;
  for (char c : k)
    if (c == '=' || c == '\n' || c == '\r' || c == '\0') return false;
  return true;
}

// Base 0 lets the prefix choose the radix: "10" is 10, "0x10" is 16 and "010" is 8. The whole text
// must be a number, so "12abc" gives nothing. errno is cleared first because strtoll sets it on
// overflow but does not reset it on success.
std::optional<int64_t> ParseInt(const std::string& s) {
  std::string t = Trim(s);
  if (t.empty()) return std::nullopt;
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(t.c_str(), &end, 0);
  if (errno != 0 || !end || *end != '\0') return std::nullopt;
  return v;
}

// Keeps the cross-process read-modify-write of one profile file exclusive.
class FileLock {
 public:
  // The lock is taken on a separate file beside the profile, because Save renames a new file over
  // the profile: a lock on the old file would not hold back a process that opens the new one. The
  // lock file is left in place afterwards.
  explicit FileLock(const fs::path& path) {
    m_fd = ::open((path.string() + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_fd >= 0) ::flock(m_fd, LOCK_EX);
  }
  ~FileLock() {
    if (m_fd >= 0) {
      ::flock(m_fd, LOCK_UN);
      ::close(m_fd);
    }
  }

 private:
  int m_fd = -1;
};

}  // namespace

// No file is touched here; the path is worked out at each read or write.
Profile::Profile(std::string name, Scope scope) : m_name(std::move(name)), m_scope(scope) {}

// A relative XDG_CONFIG_HOME is ignored, and an unset or empty HOME falls back to /tmp. With
// HOME=/home/u and no XDG_CONFIG_HOME the result is /home/u/.config/tallymatch.
fs::path Profile::UserDir() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && *xdg == '/') return fs::path(xdg) / "tallymatch";
  const char* home = std::getenv("HOME");
  return fs::path(home && *home ? home : "/tmp") / ".config" / "tallymatch";
}

fs::path Profile::MachineDir() {
  std::lock_guard g(g_dirLock);
  return g_machineDir;
}

// Also moves machine profiles that already exist: GetPath asks for the folder each time, and the
// read cache compares the path.
void Profile::SetMachineDir(const fs::path& dir) {
  std::lock_guard g(g_dirLock);
  g_machineDir = dir;
}

// Examples: "a/b" becomes "a%2Fb", "100%" becomes "100%25" and ".x" becomes "%2Ex". A dot is
// escaped only in first place, which rules out hidden files and the name "..". Callers can name
// further characters to escape in `alsoEscaped`, or pass null for none.
std::string Profile::FileStemOf(const std::string& name, const char* alsoEscaped) {
  if (name.empty()) return "Tallymatch";
  // Percent-escapes keep the mapping one to one ('%' is always escaped, so
  // no escape can be mistaken for a name's own text): "a/b" and "a_b", ".x"
  // and "_x" stay apart, whatever else is escaped the same way.
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  for (size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == '%' || (i == 0 && c == '.') ||
        (alsoEscaped && std::strchr(alsoEscaped, c)))
      AppendHex(out, "%", c, hex);
    else
      out += char(c);
  }
  return out;
}

std::string Profile::FileNameOf(const std::string& name) { return FileStemOf(name) + ".ini"; }

fs::path Profile::GetPath() const {
  return (m_scope == Scope::User ? UserDir() : MachineDir()) / FileNameOf(m_name);
}

void SetProfileReporter(ProfileReporter reporter) {
  std::lock_guard g(g_reporterLock);
  g_reporter = reporter;
}

// Reads the whole file. A missing file is an empty profile; a file that
// cannot be read, or holds a line that is none of a section, a value, a
// comment or a blank, sets `problem`: what could be read is returned, and
// no write may replace the file (it would lose the rest).
Profile::Doc Profile::Load(std::string& problem) const {
  problem.clear();
  Doc doc;
  const fs::path path = GetPath();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) problem = "The profile file " + path.string() + " cannot be read: " + std::strerror(errno);
    return doc;
  }
  std::string data;
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // The message is built before close, which may change errno.
      problem = "The profile file " + path.string() + " cannot be read: " + std::strerror(errno);
      ::close(fd);
      return doc;
    }
    if (n == 0) break;
    data.append(buf, size_t(n));
  }
  ::close(fd);

  // Sections and keys are found through indexes, so that reading stays
  // linear however many values a section holds.
  std::unordered_map<std::string, size_t> sectionAt;
  // Runs parallel to doc: keyAt[i] maps the key names of doc[i] to positions in its entries.
  // Positions stay right when the vectors grow, where pointers would not.
  std::vector<std::unordered_map<std::string, size_t>> keyAt;
  Section* cur = nullptr;
  std::unordered_map<std::string, size_t>* curKeys = nullptr;
  size_t lineNo = 0;
  // Keeps the first damage alone, with its line number, while parsing goes on to collect what else
  // can be read.
  auto damaged = [&](const char* why) {
    if (problem.empty())
      problem = "The profile file " + path.string() + " is damaged: line " + std::to_string(lineNo) + " " + why;
  };
  for (size_t pos = 0; pos < data.size();) {
    size_t nl = data.find('\n', pos);
    // A last line without a line feed ends at the end of the data; pos then passes the size and
    // the loop stops.
    if (nl == std::string::npos) nl = data.size();
    std::string line = data.substr(pos, nl - pos);
    pos = nl + 1;
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find('\0') != std::string::npos) {
      damaged("holds a NUL byte");
      continue;
    }
    std::string t = Trim(line);
    if (t.empty() || t[0] == ';' || t[0] == '#') continue;
    if (t[0] == '[') {
      // The size test refuses "[]", which has no name.
      if (t.back() != ']' || t.size() < 3) {
        damaged("is not a section header");
        // Without this, values below a bad header would be credited to the section before it.
        cur = nullptr;
        continue;
      }
      std::string name = t.substr(1, t.size() - 2);
      // emplace leaves an existing index alone, so a repeated header continues the first section:
      // [a] x=1, [b], [a] y=2 yields one section a with x and y.
      auto [it, added] = sectionAt.emplace(name, doc.size());
      if (added) {
        doc.push_back({name, {}});
        keyAt.emplace_back();
      }
      // Looked up again after every header, since the push_back above may have moved the sections
      // and their key maps.
      cur = &doc[it->second];
      curKeys = &keyAt[it->second];
      continue;
    }
    size_t eq = t.find('=');
    if (eq == std::string::npos) {
      damaged("is neither a section, a value nor a comment");
      continue;
    }
    if (!cur) {
      damaged("holds a value outside any section");
      continue;
    }
    std::string key = Trim(t.substr(0, eq));
    if (key.empty()) {
      damaged("holds a value without a name");
      continue;
    }
    // Cut from the untrimmed line, so that blanks at the end of a value survive: Escape does not
    // encode them. Leading blanks of a written text are shielded by its "str:" tag.
    std::string raw = line.substr(line.find('=') + 1);
    // Leading blanks after '=' are layout, not value.
    size_t b = raw.find_first_not_of(' ');
    raw = b == std::string::npos ? std::string() : raw.substr(b);
    // The size before the push is the very position the new entry will get.
    auto [it, added] = curKeys->emplace(key, cur->entries.size());
    if (added)
      cur->entries.push_back({key, raw});
    else
      cur->entries[it->second].raw = raw;  // the last of repeated keys counts
  }
  return doc;
}

// Reads the file under the lock; a problem is reported once, not at every
// read that meets it again, and after the lock is left (a reporter may well
// read a profile itself).
static std::atomic<uint64_t> g_profileWrites{0};

// The document is immutable and shared, so whoever holds the pointer can go on reading it while
// another thread puts a newer one in the cache.
std::shared_ptr<const Profile::Doc> Profile::LoadForRead() const {
  std::string problem, report;
  std::shared_ptr<const Doc> doc;
  {
    std::lock_guard g(m_lock);
    const std::string path = GetPath().string();
    struct stat st {};
    // The stat comes before Load on purpose. If the file is replaced in between, newer content is
    // cached under the older stamp and the next read loads again; the other order could pin old
    // content to a new stamp.
    const int rc = ::stat(path.c_str(), &st);
    const bool missing = rc != 0 && errno == ENOENT;
    ReadCache& c = m_readCache;
    // Any other stat failure leaves the cache marked invalid, so the next read tries the file
    // again.
    const bool known = rc == 0 || missing;
    const uint64_t writes = g_profileWrites.load();
    const int64_t mtimeNs = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    // For a missing file st is still zeroed, so its fields are compared only when the file exists.
    // Device and inode reveal a file renamed into place even if its size and time match the old
    // one.
    if (known && c.valid && c.writes == writes && c.path == path && c.missing == missing &&
        (missing || (c.dev == uint64_t(st.st_dev) && c.ino == uint64_t(st.st_ino) &&
                     c.size == uint64_t(st.st_size) && c.mtimeNs == mtimeNs))) {
      doc = c.doc;
      problem = c.problem;
    } else {
      doc = std::make_shared<const Doc>(Load(problem));
      c.valid = known;
      c.writes = writes;
      c.path = path;
      c.missing = missing;
      c.dev = uint64_t(st.st_dev);
      c.ino = uint64_t(st.st_ino);
      c.size = uint64_t(st.st_size);
      c.mtimeNs = mtimeNs;
      c.doc = doc;
      c.problem = problem;
    }
    // A clean load stores an empty text here, so the same damage is reported again if it returns
    // after a repair.
    if (problem != m_lastProblem) {
      m_lastProblem = problem;
      report = problem;
    }
  }
  if (!report.empty()) Report(report);
  return doc;
}

// Returns a copy of the text, tag included. Load has merged repeated sections and keys, so the
// first match is the only one; names are compared with case.
std::optional<std::string> Profile::FindRaw(const std::string& section, const std::string& key) const {
  const std::shared_ptr<const Doc> doc = LoadForRead();
  for (const auto& s : *doc)
    if (s.name == section)
      for (const auto& e : s.entries)
        if (e.key == key) return e.raw;
  return std::nullopt;
}

// Takes a tagged or a hand-written number: "int:5" gives 5 and a bare 0x10 gives 16, while "str:5"
// gives the default because it was stored as text.
int32_t Profile::GetInt(const std::string& section, const std::string& key, int32_t def) const {
  auto raw = FindRaw(section, key);
  if (!raw) return def;
  std::string v = *raw;
  if (StartsWith(v, "int:")) v = v.substr(4);
  else if (StartsWith(v, "str:") || StartsWith(v, "hex:")) return def;
  auto n = ParseInt(v);
  if (!n) return def;
  // A number the value cannot hold is refused rather than wrapped.
  if (*n < INT32_MIN || *n > INT32_MAX) {
    Report("The profile value [" + section + "] " + key + " = " + Trim(v) + " in " + GetPath().string() +
           " is out of range: the default " + std::to_string(def) + " is used");
    return def;
  }
  return int32_t(*n);
}

// The tag is removed once, so a text that itself starts with "int:" is stored as "str:int:..." and
// comes back whole. A value stored as a number or as binary gives the default.
std::string Profile::GetString(const std::string& section, const std::string& key, const std::string& def) const {
  auto raw = FindRaw(section, key);
  if (!raw) return def;
  if (StartsWith(*raw, "str:")) return Unescape(raw->substr(4));
  if (StartsWith(*raw, "int:") || StartsWith(*raw, "hex:")) return def;
  return Unescape(*raw);  // an untyped, hand-written value
}

// `out` is emptied first and filled only once the whole text has decoded, so a failure leaves it
// empty, not half filled. "hex:0aff" gives the bytes 10 and 255; "hex:" alone is a valid empty
// value and returns true.
bool Profile::GetBinary(const std::string& section, const std::string& key, std::vector<uint8_t>& out) const {
  out.clear();
  auto raw = FindRaw(section, key);
  if (!raw || !StartsWith(*raw, "hex:")) return false;
  std::string h = Trim(raw->substr(4));
  if (h.size() % 2) return false;
  std::vector<uint8_t> v;
  for (size_t i = 0; i < h.size(); i += 2) {
    int hi = HexVal(h[i]), lo = HexVal(h[i + 1]);
    if (hi < 0 || lo < 0) return false;
    v.push_back(uint8_t(hi * 16 + lo));
  }
  out.swap(v);
  return true;
}

bool Profile::HasValue(const std::string& section, const std::string& key) const {
  return FindRaw(section, key).has_value();
}

// Names come in the order of their first appearance in the file, each once.
std::vector<std::string> Profile::GetSections() const {
  std::vector<std::string> out;
  for (const auto& s : *LoadForRead()) out.push_back(s.name);
  return out;
}

std::vector<std::string> Profile::GetKeys(const std::string& section) const {
  std::vector<std::string> out;
  for (const auto& s : *LoadForRead())
    if (s.name == section)
      for (const auto& e : s.entries) out.push_back(e.key);
  return out;
}

// Goes through Value for the raw text, so single writes and WriteValues share one encoding.
bool Profile::WriteInt(const std::string& section, const std::string& key, int32_t value) {
  return Update(section, key, Value::Int(key, value).raw);
}

bool Profile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
  return Update(section, key, Value::String(key, value).raw);
}

bool Profile::WriteBinary(const std::string& section, const std::string& key, const std::vector<uint8_t>& value) {
  return Update(section, key, Value::Binary(key, value).raw);
}

Profile::Value Profile::Value::Int(std::string key, int32_t value) {
  return {std::move(key), "int:" + std::to_string(value)};
}

Profile::Value Profile::Value::String(std::string key, const std::string& value) {
  return {std::move(key), "str:" + Escape(value)};
}

Profile::Value Profile::Value::Binary(std::string key, const std::vector<uint8_t>& value) {
  static const char hex[] = "0123456789abcdef";
  std::string raw = "hex:";
  // Four characters for the tag and two for each byte: 5 bytes take 14.
  raw.reserve(4 + 2 * value.size());
  for (uint8_t b : value) {
    raw += hex[b >> 4];
    raw += hex[b & 15];
  }
  return {std::move(key), std::move(raw)};
}

// Every key is checked before Apply, so one bad key leaves the file untouched. All the values
// share one load and at most one save; if a key is repeated, the last value stands.
bool Profile::WriteValues(const std::string& section, const std::vector<Value>& values) {
  if (m_scope != Scope::User || !ValidSection(section)) return false;
  std::vector<Change> changes;
  changes.reserve(values.size());
  for (const Value& v : values) {
    if (!ValidKey(v.key)) return false;
    changes.emplace_back(v.key, v.raw);
  }
  if (changes.empty()) return true;
  return Apply(section, changes);
}

// No value stands for removal. Deleting something that is not there succeeds without writing the
// file.
bool Profile::DeleteValue(const std::string& section, const std::string& key) {
  return Update(section, key, std::nullopt);
}

bool Profile::DeleteSection(const std::string& section) { return Update(section, std::string(), std::nullopt); }

// An empty key with no value removes the whole section.
bool Profile::Update(const std::string& section, const std::string& key, const std::optional<std::string>& raw) {
  if (m_scope != Scope::User || !ValidSection(section)) return false;
  // An empty key passes only without a value; together with a value it reaches ValidKey, which
  // refuses it.
  if (!(key.empty() && !raw) && !ValidKey(key)) return false;
  return Apply(section, {Change(key, raw)});
}

bool Profile::Apply(const std::string& section, const std::vector<Change>& changes) {
  std::string report;
  bool ok;
  {
    // Keeps out other threads using this Profile object; other objects and processes on the same
    // file are held back by FileLock.
    std::lock_guard g(m_lock);
    ok = UpdateLocked(section, changes, report);
  }
  // Outside the lock: a reporter may read a profile itself.
  if (!report.empty()) Report(report);
  return ok;
}

// The caller holds m_lock, which is why this calls Load directly: LoadForRead would take the same
// mutex again. True means the file now holds the changes or already did.
bool Profile::UpdateLocked(const std::string& section, const std::vector<Change>& changes, std::string& report) {
  fs::path path = GetPath();
  std::error_code ec;
  // Must come before the file lock, whose own file lives in this folder.
  fs::create_directories(path.parent_path(), ec);
  if (ec) {
    report = "Cannot create the profile folder " + path.parent_path().string() + ": " + ec.message();
    return false;
  }
  // Held from the load to the end of the save. Otherwise two processes could both start from the
  // old file, and the later rename would drop the other's change.
  FileLock flock(path);
  std::string problem;
  Doc doc = Load(problem);
  if (!problem.empty()) {
    // Writing what could be read would drop the rest: the file stays.
    m_lastProblem = problem;
    std::string keys;
    for (const Change& c : changes) keys += (keys.empty() ? "" : ", ") + c.first;
    report = problem + ". The change of [" + section + "] " + keys + " is not saved; the file is left as it is";
    return false;
  }
  // Searched anew for each change, because erasing or adding a section can move the others and
  // leave an earlier pointer dangling.
  auto find = [&]() -> Section* {
    for (auto& s : doc)
      if (s.name == section) return &s;
    return nullptr;
  };
  bool changed = false;
  for (const Change& change : changes) {
    const std::string& key = change.first;
    const std::optional<std::string>& raw = change.second;
    Section* cur = find();
    if (key.empty()) {
      if (!cur) continue;
      // The pointer's distance from the start of the vector is its index: 2 for the third section.
      doc.erase(doc.begin() + (cur - doc.data()));
      changed = true;
      continue;
    }
    if (!raw) {
      if (!cur) continue;
      auto& v = cur->entries;
      const size_t before = v.size();
      std::erase_if(v, [&](const Entry& e) { return e.key == key; });
      changed = changed || v.size() != before;
      continue;
    }
    if (!cur) {
      doc.push_back({section, {}});
      cur = &doc.back();
    }
    bool found = false;
    for (auto& e : cur->entries)
      if (e.key == key) {
        // Compared before the assignment below, which would otherwise hide the difference.
        changed = changed || e.raw != *raw;
        e.raw = *raw;
        found = true;
      }
    if (!found) {
      cur->entries.push_back({key, *raw});
      changed = true;
    }
  }
  // Values written as they stand leave the file as it is.
  if (!changed) return true;
  return Save(doc, report);
}

// Written beside the target and renamed over it, so a reader sees either the
// old or the new file, never a half-written one. A profile that is a
// symbolic link is written through: the file it leads to is replaced, the
// link stays.
bool Profile::Save(const Doc& doc, std::string& report) const {
  // Every profile read after a write of this process reads the file again,
  // whatever the file system's clock makes of two writes close together.
  struct CountWrite {
    // A destructor covers every return, failed ones included, and runs after the rename. Counted
    // earlier, a reader could cache the old file under the new count.
    ~CountWrite() { ++g_profileWrites; }
  } counted;
  fs::path path = GetPath();
  std::error_code ec;
  // Follows one link per turn, so a chain of two takes two turns, and the limit ends a circular
  // chain. A link whose target does not exist yet ends the loop too, and the file is created at
  // that target.
  for (int hops = 0; fs::is_symlink(fs::symlink_status(path, ec)); ++hops) {
    fs::path next = fs::read_symlink(path, ec);
    if (ec || hops >= 40) {
      report = "Cannot write the profile file " + GetPath().string() + ": its link cannot be followed" +
             (ec ? ": " + ec.message() : std::string());
      return false;
    }
    // A relative target counts from the link's own folder: ../b/p.ini read in /a becomes
    // /a/../b/p.ini.
    path = next.is_absolute() ? next : path.parent_path() / next;
  }
  // The text is built from the document alone, with one blank line between sections. Load skips
  // comments, so they are not part of what is written.
  std::ostringstream os;
  bool first = true;
  for (const auto& s : doc) {
    if (!first) os << '\n';
    first = false;
    os << '[' << s.name << "]\n";
    for (const auto& e : s.entries) os << e.key << '=' << e.raw << '\n';
  }
  std::string data = os.str();
  std::random_device rd;
  fs::path tmp = path;
  // Staying in the target's folder keeps the rename within one file system, where it is atomic.
  // The process id and a random number keep writers' names apart, and O_EXCL refuses a name
  // already taken.
  tmp += ".tmp." + std::to_string(::getpid()) + "." + std::to_string(rd());
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    report = "Cannot write the profile file " + path.string() + ": " + std::strerror(errno);
    return false;
  }
  size_t off = 0;
  int err = 0;
  // write may accept only part: if 60 of 100 bytes are taken, the next turn starts at byte 60.
  while (off < data.size()) {
    ssize_t n = ::write(fd, data.data() + off, data.size() - off);
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      break;
    }
    off += size_t(n);
  }
  // Flushed before the rename; otherwise a crash could leave the profile's name on a file whose
  // data had not reached the disk.
  if (!err && ::fsync(fd) != 0) err = errno;
  // A failing close counts as a failed write, but err keeps the first error, the one that explains
  // the rest.
  if (::close(fd) != 0 && !err) err = errno;
  if (!err && std::rename(tmp.c_str(), path.c_str()) != 0) err = errno;
  if (err) {
    ::unlink(tmp.c_str());
    report = "Cannot write the profile file " + path.string() + ": " + std::strerror(err);
    return false;
  }
  return true;
}

namespace {
// Guards the name, both current profiles and the retired list.
std::mutex g_appLock;
std::string g_appName = "Tallymatch";
std::unique_ptr<Profile> g_app;
std::unique_ptr<Profile> g_machine;
// Profiles handed out before a rename stay alive: callers may hold references.
std::vector<std::unique_ptr<Profile>> g_retired;
}  // namespace

// Moving a pointer out leaves it null, which makes the next AppProfile or MachineProfile call
// build a profile with the new name. A reference obtained earlier goes on using the old name's
// file.
void SetAppProfileName(const std::string& name) {
  std::lock_guard g(g_appLock);
  g_appName = name.empty() ? "Tallymatch" : name;
  if (g_app) g_retired.push_back(std::move(g_app));
  if (g_machine) g_retired.push_back(std::move(g_machine));
}

std::string GetAppProfileName() {
  std::lock_guard g(g_appLock);
  return g_appName;
}

// Created on first use. The lock covers the creation alone; the profile guards its own state once
// the reference is returned.
Profile& AppProfile() {
  std::lock_guard g(g_appLock);
  if (!g_app) g_app = std::make_unique<Profile>(g_appName, Profile::Scope::User);
  return *g_app;
}

// Its scope makes it read-only: WriteValues and Update return false for it.
Profile& MachineProfile() {
  std::lock_guard g(g_appLock);
  if (!g_machine) g_machine = std::make_unique<Profile>(g_appName, Profile::Scope::Machine);
  return *g_machine;
}

}  // namespace plt
