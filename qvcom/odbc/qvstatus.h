// Status values shown while long ODBC work runs: the common base of every
// status class and the connection's own statuses.
#pragma once

#include <cstdint>

class STATUS_ANC {
 public:
  STATUS_ANC(const STATUS_ANC&) = delete;
  STATUS_ANC& operator=(const STATUS_ANC&) = delete;
  virtual ~STATUS_ANC() = default;

  virtual uint32_t GetID() const = 0;
  const char* GetCaption() const { return m_szLabel; }
  // A transient status: a status stack drops it before the next push or pop.
  bool IsAutoPop() const { return m_bAutoPop; }
  // Progress for this status runs as a marquee (no known end).
  bool IsMarquee() const { return m_bMarquee; }
  operator uint32_t() const { return GetID(); }

 protected:
  static constexpr uint32_t AutoPop = 0x1;
  static constexpr uint32_t Marquee = 0x2;
  constexpr STATUS_ANC(const char* label, uint32_t flags)
      : m_szLabel(label), m_bAutoPop(flags & AutoPop), m_bMarquee(flags & Marquee) {}

 private:
  const char* m_szLabel;
  bool m_bAutoPop;
  bool m_bMarquee;
};

// Statuses of a status class T: dense ids from 0, compared by id.
template <class T>
class CQVStatusT : public STATUS_ANC {
 public:
  uint32_t GetID() const override { return m_nID; }
  bool Is(const T& o) const { return m_nID == o.m_nID; }
  bool IsNot(const T& o) const { return m_nID != o.m_nID; }
  // Friends of both operands alike: a member taking T would make C++20's
  // reversed candidate as good a match as the written one.
  friend bool operator==(const T& a, const T& b) { return a.m_nID == b.m_nID; }
  friend bool operator!=(const T& a, const T& b) { return a.m_nID != b.m_nID; }
  static uint32_t GetCount() { return Counter(); }

 protected:
  CQVStatusT(const char* label, uint32_t flags) : STATUS_ANC(label, flags), m_nID(Counter()++) {}
  static uint32_t& Counter() {
    static uint32_t m_cID = 0;
    return m_cID;
  }
  uint32_t m_nID;
};

// The statuses of a connection.
class TR_STATUS : public CQVStatusT<TR_STATUS> {
 public:
  static const TR_STATUS None;
  static const TR_STATUS BUSY;
  static const TR_STATUS CONNECTING;
  static const TR_STATUS TESTING_CONNECTION;
  static const TR_STATUS CONNECT_FAILED;
  static const TR_STATUS ERR;
  static const TR_STATUS CANCEL_FAILED;
  static const TR_STATUS EXECUTING;
  static const TR_STATUS CANCELING_EXECUTION;
  static const TR_STATUS EXECUTION_CANCELED;
  static const TR_STATUS FETCHING;
  static const TR_STATUS FETCH_CANCELED;
  static const TR_STATUS SUCCESS;

  // The connection and statement layers return 100 for a canceled operation.
  static const TR_STATUS& GetFromSQLReturn(int16_t rc);

 private:
  using CQVStatusT::CQVStatusT;
};
