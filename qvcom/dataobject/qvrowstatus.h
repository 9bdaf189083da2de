// The fixed vocabulary of data objects: the status of a row and its moves when
// the row is modified, the two buffers, the two special rows and the direction
// of a foreign key. Every value is one static object, compared by id or value.
#pragma once

#include <cstdint>
#include <vector>

class ROW_STATUS {
 public:
  static const ROW_STATUS& New;
  static const ROW_STATUS& NewModified;
  static const ROW_STATUS& NotModified;
  static const ROW_STATUS& DataModified;
  static const ROW_STATUS& Delete;

  ROW_STATUS(const ROW_STATUS&) = delete;
  ROW_STATUS& operator=(const ROW_STATUS&) = delete;

  uint8_t Val() const { return m_nVal; }
  uint8_t GetCD() const { return m_nVal; }
  const char* GetLabel() const { return m_szLabel; }
  // The row has a change to write.
  bool IsPendingUpdate() const { return m_bModified; }
  bool operator==(const ROW_STATUS& o) const { return m_nVal == o.m_nVal; }
  bool operator!=(const ROW_STATUS& o) const { return m_nVal != o.m_nVal; }

  // A byte outside 0 to 4 reads as New: a row header is raw memory.
  static const ROW_STATUS& GetFromVal(const uint8_t& val);
  // The status a row of status `val` takes when its modified flag is set or cleared.
  static const ROW_STATUS& Map(uint8_t val, bool modified);

  static constexpr int Count = 5;
  static const ROW_STATUS* m_pARowStatus[Count];
  static const ROW_STATUS* m_pATransition[Count * 2];

 private:
  ROW_STATUS(uint8_t val, const char* label, bool modified);
  friend struct RowStatusValues;
  uint8_t m_nVal;
  const char* m_szLabel;
  bool m_bModified;
};

// The two buffers of a data object.
class DO_BUFFER {
 public:
  static const DO_BUFFER& PRIMARY;
  static const DO_BUFFER& DELETE;

  DO_BUFFER(const DO_BUFFER&) = delete;
  DO_BUFFER& operator=(const DO_BUFFER&) = delete;
  uint32_t GetID() const { return m_nID; }
  operator uint32_t() const { return m_nID; }
  const char* GetLabel() const { return m_szLabel; }
  bool operator==(const DO_BUFFER& o) const { return m_nID == o.m_nID; }
  bool operator!=(const DO_BUFFER& o) const { return m_nID != o.m_nID; }
  static std::vector<const DO_BUFFER*> GetValues() { return m_vValue; }

  static std::vector<const DO_BUFFER*> m_vValue;

 private:
  explicit DO_BUFFER(const char* label);
  friend struct RowStatusValues;
  static uint32_t m_cID;
  uint32_t m_nID;
  const char* m_szLabel;
};

// The two special rows of a data object: the one every binding points at, and
// the one copied into every new row.
class DO_ROW {
 public:
  static const DO_ROW& Bind;
  static const DO_ROW& Init;

  DO_ROW(const DO_ROW&) = delete;
  DO_ROW& operator=(const DO_ROW&) = delete;
  uint32_t GetID() const { return m_nID; }
  operator uint32_t() const { return m_nID; }
  const char* GetLabel() const { return m_szLabel; }
  bool operator==(const DO_ROW& o) const { return m_nID == o.m_nID; }
  bool operator!=(const DO_ROW& o) const { return m_nID != o.m_nID; }
  static const std::vector<const DO_ROW*>& GetValues() { return m_vValue; }
  // Bind for an id out of range.
  static const DO_ROW& GetFromID(uint32_t id);

  static std::vector<const DO_ROW*> m_vValue;

 private:
  explicit DO_ROW(const char* label);
  friend struct RowStatusValues;
  static uint32_t m_cID;
  uint32_t m_nID;
  const char* m_szLabel;
};

// The direction in which a table takes part in a foreign key.
class FKTYPE {
 public:
  static const FKTYPE& In;
  static const FKTYPE& Out;

  FKTYPE(const FKTYPE& o) = default;
  FKTYPE& operator=(const FKTYPE& o) = default;
  uint32_t GetID() const { return m_nID; }
  operator uint32_t() const { return m_nID; }
  bool Is(const FKTYPE& o) const { return m_nID == o.m_nID; }
  bool IsNot(const FKTYPE& o) const { return m_nID != o.m_nID; }
  bool operator==(const FKTYPE& o) const { return m_nID == o.m_nID; }
  bool operator!=(const FKTYPE& o) const { return m_nID != o.m_nID; }
  static const FKTYPE& GetOther(const FKTYPE& dir) { return dir == In ? Out : In; }

 private:
  FKTYPE();
  friend struct RowStatusValues;
  static uint32_t m_cID;
  uint32_t m_nID;
};
