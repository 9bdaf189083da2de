// The application's settings profile: an INI-style file per profile name under
// the user's configuration folder, with the section and value names that the
// registry profile of the original platform uses ("Option\Display", ...).
// Values are typed: integers, texts and binary blobs. A machine-wide file of
// the same format under /etc/tallymatch/ can be read but never written.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace plt {

class Profile {
 public:
  enum class Scope { User, Machine };

  explicit Profile(std::string name, Scope scope = Scope::User);
  Profile(const Profile&) = delete;
  Profile& operator=(const Profile&) = delete;

  // $XDG_CONFIG_HOME/tallymatch, or ~/.config/tallymatch without it.
  static std::filesystem::path UserDir();
  // /etc/tallymatch unless a test points it elsewhere.
  static std::filesystem::path MachineDir();
  static void SetMachineDir(const std::filesystem::path& dir);
  // A profile name becomes a file name, one to one: path separators, control
  // bytes, '%' and a leading dot are written as %XX, so that no name reaches
  // outside the folder and no two names share a file.
  static std::string FileNameOf(const std::string& name);
  // The same without the ".ini", for files of the profile's own; the
  // characters of `alsoEscaped` are written as %XX too.
  static std::string FileStemOf(const std::string& name, const char* alsoEscaped = "");

  const std::string& GetName() const { return m_name; }
  Scope GetScope() const { return m_scope; }
  std::filesystem::path GetPath() const;

  int32_t GetInt(const std::string& section, const std::string& key, int32_t def) const;
  std::string GetString(const std::string& section, const std::string& key, const std::string& def) const;
  bool GetBinary(const std::string& section, const std::string& key, std::vector<uint8_t>& out) const;
  bool HasValue(const std::string& section, const std::string& key) const;
  std::vector<std::string> GetSections() const;
  std::vector<std::string> GetKeys(const std::string& section) const;

  // Reads of a file that cannot be read or is damaged give what could be
  // read (defaults for the rest) and report the problem once; a number out
  // of the 32-bit range gives the default and is reported.
  // Writes return false (and change nothing) for the machine profile, for
  // names the file cannot hold, when the file cannot be read or is damaged,
  // and when it cannot be replaced; each of the last three is reported.
  bool WriteInt(const std::string& section, const std::string& key, int32_t value);
  bool WriteString(const std::string& section, const std::string& key, const std::string& value);
  bool WriteBinary(const std::string& section, const std::string& key, const std::vector<uint8_t>& value);
  bool DeleteValue(const std::string& section, const std::string& key);
  bool DeleteSection(const std::string& section);

  // One value of a write of several at once, typed as the single writes type it.
  struct Value {
    std::string key;
    std::string raw;
    static Value Int(std::string key, int32_t value);
    static Value String(std::string key, const std::string& value);
    static Value Binary(std::string key, const std::vector<uint8_t>& value);
  };
  // Writes the values into one section with one replacement of the file:
  // all of them or, where one cannot be (a name the file cannot hold, or as
  // a single write fails), none. Of a key given twice the last value counts.
  bool WriteValues(const std::string& section, const std::vector<Value>& values);

 private:
  struct Entry {
    std::string key;
    std::string raw;  // the stored form after '=': "int:..", "str:..", "hex:.." or untyped text
  };
  struct Section {
    std::string name;
    std::vector<Entry> entries;
  };
  using Doc = std::vector<Section>;

  Doc Load(std::string& problem) const;
  // The file as last read, shared with the cache until it changes.
  std::shared_ptr<const Doc> LoadForRead() const;
  std::optional<std::string> FindRaw(const std::string& section, const std::string& key) const;
  bool Update(const std::string& section, const std::string& key, const std::optional<std::string>& raw);
  // A key and its new stored form; none removes the key.
  using Change = std::pair<std::string, std::optional<std::string>>;
  // Changes already checked, made under the lock, a problem reported after it.
  bool Apply(const std::string& section, const std::vector<Change>& changes);
  // Under the lock; `report` gets what the caller reports once it is left.
  // An empty key with no value removes the whole section.
  bool UpdateLocked(const std::string& section, const std::vector<Change>& changes, std::string& report);
  bool Save(const Doc& doc, std::string& report) const;

  std::string m_name;
  Scope m_scope;
  mutable std::mutex m_lock;
  mutable std::string m_lastProblem;  // the read problem last reported
  // The file as last read for reading, kept while the file stays the same
  // one (a write replaces it by a new file): windows read values on every
  // idle pass, and each read would read and parse the whole file again.
  struct ReadCache {
    bool valid = false;
    uint64_t writes = 0;  // the process's count of profile writes then
    std::string path;
    bool missing = false;
    uint64_t dev = 0, ino = 0, size = 0;
    int64_t mtimeNs = 0;
    std::shared_ptr<const Doc> doc;
    std::string problem;
  };
  mutable ReadCache m_readCache;
};

// Where the profiles report what they cannot read or write (the message hub
// installs itself); without one the problems are only seen in the results.
using ProfileReporter = void (*)(const std::string& text);
void SetProfileReporter(ProfileReporter reporter);

// The profile every library reads and writes: chosen by name at start-up
// (the command line's -p), "Tallymatch" until then.
void SetAppProfileName(const std::string& name);
std::string GetAppProfileName();
Profile& AppProfile();
// The machine-wide profile of the same name.
Profile& MachineProfile();

}  // namespace plt
