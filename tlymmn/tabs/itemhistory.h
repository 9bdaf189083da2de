// A back-and-forward history of visited items: a ring of a fixed number of
// slots with a current position, shown as a menu of a command range. Adding
// an entry drops the entries after the current one (the ring forgets its
// oldest entry when full); an entry equal to another stays. Going to an
// entry asks the owner whether it may, then lets it select the entry, while
// additions are ignored.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>

template <class T>
class CQVItemHistory {
 public:
  CQVItemHistory(size_t slots, int firstCmd, int lastCmd, uint32_t options)
      : m_nSlots(slots), m_nFirstCmd(firstCmd), m_nLastCmd(lastCmd), m_nOptions(options) {}
  virtual ~CQVItemHistory() = default;

  virtual bool HistoryAllowGoTo(const T& entry) = 0;
  virtual void HistorySelectItem(const T& entry) = 0;
  virtual bool HistorySelectionChanging() { return true; }

  void HistoryAdd(const T& entry) {
    if (m_bSelecting) return;
    if (m_nCurrent >= 0) m_entries.erase(m_entries.begin() + m_nCurrent + 1, m_entries.end());
    m_entries.push_back(entry);
    while (m_entries.size() > m_nSlots) m_entries.pop_front();
    m_nCurrent = int(m_entries.size()) - 1;
  }
  // Removes every entry the test holds for; the current position keeps
  // pointing at the same entry, or at its neighbour when that went.
  void HistoryRemoveIf(const std::function<bool(const T&)>& test) {
    for (int i = int(m_entries.size()) - 1; i >= 0; --i) {
      if (!test(m_entries[size_t(i)])) continue;
      m_entries.erase(m_entries.begin() + i);
      if (m_nCurrent > i || m_nCurrent >= int(m_entries.size())) --m_nCurrent;
    }
    if (m_entries.empty()) m_nCurrent = -1;
  }
  void HistoryClear() {
    m_entries.clear();
    m_nCurrent = -1;
  }
  size_t HistoryGetCount() const { return m_entries.size(); }
  int HistoryGetCurrent() const { return m_nCurrent; }
  const std::deque<T>& HistoryGetEntries() const { return m_entries; }
  bool HistoryAllowBack() { return m_nCurrent > 0 && HistoryAllowGoTo(m_entries[size_t(m_nCurrent - 1)]); }
  bool HistoryAllowForward() {
    return m_nCurrent >= 0 && m_nCurrent + 1 < int(m_entries.size()) && HistoryAllowGoTo(m_entries[size_t(m_nCurrent + 1)]);
  }
  bool HistoryBack() { return HistoryAllowBack() && HistoryGoTo(m_nCurrent - 1); }
  bool HistoryForward() { return HistoryAllowForward() && HistoryGoTo(m_nCurrent + 1); }
  bool HistoryAllowGoToIndex(int index) {
    return index >= 0 && index < int(m_entries.size()) && HistoryAllowGoTo(m_entries[size_t(index)]);
  }
  bool HistoryGoTo(int index) {
    if (!HistoryAllowGoToIndex(index) || !HistorySelectionChanging()) return false;
    m_nCurrent = index;
    m_bSelecting = true;
    HistorySelectItem(m_entries[size_t(index)]);
    m_bSelecting = false;
    return true;
  }
  int HistoryFirstCmd() const { return m_nFirstCmd; }
  int HistoryLastCmd() const { return m_nLastCmd; }
  size_t HistorySlots() const { return m_nSlots; }
  uint32_t HistoryOptions() const { return m_nOptions; }

 private:
  size_t m_nSlots;
  int m_nFirstCmd;
  int m_nLastCmd;
  uint32_t m_nOptions;
  std::deque<T> m_entries;
  int m_nCurrent = -1;
  bool m_bSelecting = false;
};
