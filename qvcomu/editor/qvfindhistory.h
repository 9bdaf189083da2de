// The texts last searched for (or replaced with), most recent first, kept in
// a profile section: each under the value name "<prefix> <index>", index 0
// the most recent. The find dialog keeps two: "FindText" with the prefix
// "Find" and "FindReplace" with the prefix "Replace", 16 texts each.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class CQVFindHistory {
 public:
  static constexpr size_t MAX_ITEMS = 16;
  static constexpr const char* FIND_SECTION = "FindText";
  static constexpr const char* FIND_PREFIX = "Find";
  static constexpr const char* REPLACE_SECTION = "FindReplace";
  static constexpr const char* REPLACE_PREFIX = "Replace";

  CQVFindHistory(std::string section, std::string prefix, size_t maxItems = MAX_ITEMS);

  // Reads the values of indexes 0 to max - 1; empty ones are left out.
  void Load();
  // Puts the text first (an equal item elsewhere goes; nothing changes when
  // it is first already), keeps the most recent max items and rewrites the
  // whole section. False when the profile could not be written.
  bool Add(const std::string& text);

  const std::vector<std::string>& GetItems() const { return m_items; }
  const std::string& GetSection() const { return m_strSection; }
  std::string GetValueName(size_t index) const;

 private:
  bool Save() const;

  std::string m_strSection;
  std::string m_strPrefix;
  size_t m_nMax;
  std::vector<std::string> m_items;
};
