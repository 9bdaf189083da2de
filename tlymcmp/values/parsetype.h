// How character values of a column are read before they are compared: as
// they stand, as SQL token streams, or as word streams.
#pragma once

#include <cstdint>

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
  bool Is(const PARSETYPE& o) const { return this == &o; }
  // The parse type of a stored code (trailing blanks ignored, case
  // significant); NONE for a code that names none.
  static const PARSETYPE& GetFromCD(const char* code);

 private:
  PARSETYPE(uint32_t id, const char* cd, const char* label, uint32_t command)
      : m_nID(id), m_szCD(cd), m_szLabel(label), m_nCommandID(command) {}
  uint32_t m_nID;
  const char* m_szCD;
  const char* m_szLabel;
  uint32_t m_nCommandID;
};
