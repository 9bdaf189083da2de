// How character values of a column are read before they are compared: as
// they stand, as SQL token streams, or as word streams.
#pragma once

#include <cstdint>
#include <vector>

class PARSETYPE {
 public:
  static const PARSETYPE NONE;
  static const PARSETYPE SQL;
  static const PARSETYPE Text;

  PARSETYPE(const PARSETYPE&) = delete;
  PARSETYPE& operator=(const PARSETYPE&) = delete;

  uint32_t GetID() const { return m_nID; }
  const char* GetCD() const { return m_szCD; }
  const char* GetLabel() const { return m_szLabel; }
  uint32_t GetCommandID() const { return m_nCommandID; }
  bool Is(const PARSETYPE& o) const { return m_nID == o.m_nID; }
  bool IsNot(const PARSETYPE& o) const { return !Is(o); }
  bool operator==(const PARSETYPE& o) const { return Is(o); }
  bool operator!=(const PARSETYPE& o) const { return !Is(o); }
  // The text without its trailing spaces is exactly this code.
  bool IsCD(const char* code) const;
  // The parse type of a stored code (trailing spaces ignored, case
  // significant); NONE for a code that names none.
  static const PARSETYPE& GetFromCD(const char* code);
  // Every value, in the order they were made.
  static const std::vector<const PARSETYPE*>& GetValues();

 private:
  PARSETYPE(uint32_t id, const char* cd, const char* label, uint32_t command)
      : m_nID(id), m_szCD(cd), m_szLabel(label), m_nCommandID(command) {}
  uint32_t m_nID;
  const char* m_szCD;
  const char* m_szLabel;
  uint32_t m_nCommandID;
};
