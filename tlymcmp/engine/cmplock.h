// The critical sections of a comparison, each with its rank. A thread may
// take a lock again that it holds, and may take a lock of a higher rank than
// every lock it holds; taking one of a lower rank is an ordering fault that
// debug builds report (release builds do not check). The one order is:
//   clear (1), compare (2), results and filter (3), column-recompare map (4),
//   unique-difference map (5), difference columns (6), main thread (7),
//   right-trim capture side 0 (8) and side 1 (9), timestamp capture (10),
//   comparison row (11), update properties (12), script generation (13).
// The property locks (11 to 13) are thus innermost.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>

class CCmpLock {
 public:
  enum Rank : uint8_t {
    Clear = 1,
    Compare = 2,
    Results = 3,
    RecompareMap = 4,
    UniqueDifMap = 5,
    DifColumns = 6,
    Main = 7,
    CaptureRTrim0 = 8,
    CaptureRTrim1 = 9,
    CaptureTsPrec = 10,
    CmprsnRow = 11,
    UpdProps = 12,
    GenScript = 13,
  };
  // Called with the rank held and the rank wanted when the order is broken;
  // the default stops a debug build. Tests replace it.
  using Handler = std::function<void(int held, int wanted)>;
  static void SetOrderHandler(Handler h);
  // Whether this build checks the order.
  static bool IsOrderChecked();

  explicit CCmpLock(Rank rank) : m_nRank(rank) {}
  CCmpLock(const CCmpLock&) = delete;
  CCmpLock& operator=(const CCmpLock&) = delete;

  void lock();
  bool try_lock();
  void unlock();
  Rank GetRank() const { return m_nRank; }

 private:
  void Entered();
  std::recursive_mutex m_lock;
  Rank m_nRank;
};
