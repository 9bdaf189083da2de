// The actions of the repository wizard: each has an id (its place in the
// definition order), a code, a verb for labels and a short description.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class REPWIZ_ACTION {
 public:
  static const REPWIZ_ACTION NONE;
  static const REPWIZ_ACTION CREATE;
  static const REPWIZ_ACTION UPDATE;
  static const REPWIZ_ACTION MODIFY;
  static const REPWIZ_ACTION DROP;
  static const REPWIZ_ACTION BackUp;
  static const REPWIZ_ACTION Restore;

  REPWIZ_ACTION(const REPWIZ_ACTION&) = delete;
  REPWIZ_ACTION& operator=(const REPWIZ_ACTION&) = delete;

  uint32_t GetID() const { return m_nID; }
  const char* GetCD() const { return m_szCD; }
  const char* GetVerb() const { return m_szVerb; }
  const char* GetShortDescription() const { return m_szShortDescription; }
  bool Is(const REPWIZ_ACTION& o) const { return m_nID == o.m_nID; }
  bool IsNot(const REPWIZ_ACTION& o) const { return m_nID != o.m_nID; }

  // NONE when the id or the code (trailing blanks ignored) is unknown.
  static const REPWIZ_ACTION& GetFromID(uint32_t id);
  static const REPWIZ_ACTION& GetFromCD(const char* code);

 private:
  REPWIZ_ACTION(const char* code, const char* verb, const char* description);
  static std::vector<const REPWIZ_ACTION*>& Actions();
  static std::map<std::string, const REPWIZ_ACTION*>& Codes();

  uint32_t m_nID;
  const char* m_szCD;
  const char* m_szVerb;
  const char* m_szShortDescription;

 public:
  // The actions by id.
  static inline const std::vector<const REPWIZ_ACTION*>& m_vRepWizAction = Actions();
};
