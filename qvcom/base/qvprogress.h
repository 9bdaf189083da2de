// Done and total counters with nested frames, from which views compute a
// percentage. All ones is the unset value of either counter; done unset with
// total 0 means "not applicable".
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>

class IQVProgress {
 public:
  static constexpr uint64_t Unset = ~uint64_t(0);

  struct tagFrame {
    std::atomic<uint64_t> m_nDone{Unset};
    std::atomic<uint64_t> m_nTotal{Unset};
    tagFrame(uint64_t done, uint64_t total) : m_nDone(done), m_nTotal(total) {}
    tagFrame(const tagFrame& o) : m_nDone(o.m_nDone.load()), m_nTotal(o.m_nTotal.load()) {}
    tagFrame& operator=(const tagFrame& o) {
      m_nDone = o.m_nDone.load();
      m_nTotal = o.m_nTotal.load();
      return *this;
    }
  };

  IQVProgress() = default;
  IQVProgress(const IQVProgress& o);
  IQVProgress& operator=(const IQVProgress& o);
  virtual ~IQVProgress() = default;

  virtual void GetProgressInfo(uint64_t& done, uint64_t& total) const;
  // -2 when total is 0, -1 when either counter is unset, else done / total * 100
  // truncated (above 100 when done passed total).
  virtual int32_t GetPercentDone() const;
  virtual void Clear();
  virtual void DecrementDoneCount();
  virtual void IncrementDoneCount(uint64_t count);
  virtual void IncrementDoneCount();
  virtual void IncrementTotalCount();

  uint64_t GetDoneCount() const { return m_nDone; }
  uint64_t GetTotalCount() const { return m_nTotal; }
  void ClearTotalCount();
  void SetDoneCount(uint64_t count);
  void SetTotalCount(uint64_t count);
  void SetProgressNA();
  // Opens an inner frame; note the order, total first.
  void PushProgressInfo(uint64_t total, uint64_t done);
  void PopProgressInfo();
  void PopPushProgressInfo(uint64_t total, uint64_t done);
  size_t GetFrameCount() const { return m_frames.size(); }

 protected:
  // Every change of a counter ends here; views refresh from it.
  virtual void OnProgressChange() {}
  // The base steps without the notification, for classes that pass counts on.
  bool AddDone(uint64_t count);

  std::atomic<uint64_t> m_nDone{Unset};
  std::atomic<uint64_t> m_nTotal{Unset};
  std::deque<tagFrame> m_frames;
};
