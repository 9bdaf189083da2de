// The application's settings profile: an INI-style file per profile name under
// the user's configuration folder, with the section and value names that the
// registry profile of the original platform uses ("Option\Display", ...).
// Values are typed: integers, texts and binary blobs. A machine-wide file of
// the same format under /etc/tallymatch/ can be read but never written.
#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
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
  // A profile name becomes a file name: path separators, control bytes and a
  // leading dot are replaced so that no name reaches outside the folder.
  static std::string FileNameOf(const std::string& name);

  const std::string& GetName() const { return m_name; }
  Scope GetScope() const { return m_scope; }
  std::filesystem::path GetPath() const;

  int32_t GetInt(const std::string& section, const std::string& key, int32_t def) const;
  std::string GetString(const std::string& section, const std::string& key, const std::string& def) const;
  bool GetBinary(const std::string& section, const std::string& key, std::vector<uint8_t>& out) const;
  bool HasValue(const std::string& section, const std::string& key) const;
  std::vector<std::string> GetSections() const;
  std::vector<std::string> GetKeys(const std::string& section) const;

  // Writes return false (and change nothing) for the machine profile, for
  // names the file cannot hold, and when the file cannot be replaced.
  bool WriteInt(const std::string& section, const std::string& key, int32_t value);
  bool WriteString(const std::string& section, const std::string& key, const std::string& value);
  bool WriteBinary(const std::string& section, const std::string& key, const std::vector<uint8_t>& value);
  bool DeleteValue(const std::string& section, const std::string& key);
  bool DeleteSection(const std::string& section);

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

  Doc Load() const;
  std::optional<std::string> FindRaw(const std::string& section, const std::string& key) const;
  bool Update(const std::string& section, const std::string& key, const std::optional<std::string>& raw);
  bool Save(const Doc& doc) const;

  std::string m_name;
  Scope m_scope;
  mutable std::mutex m_lock;
};

// The profile every library reads and writes: chosen by name at start-up
// (the command line's -p), "Tallymatch" until then.
void SetAppProfileName(const std::string& name);
std::string GetAppProfileName();
Profile& AppProfile();
// The machine-wide profile of the same name.
Profile& MachineProfile();

}  // namespace plt
