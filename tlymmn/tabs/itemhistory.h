// The back-and-forward history of what a window showed: the items of the
// main tab control, the views of a tab page with item toolbars, the message
// sets of a message pane. It is a ring of a fixed number of slots with three
// positions: top (the newest item), bottom (the oldest) and current (the item
// shown now, between them). Slot indexes wrap; -1 (kNone) means none.
//
// The owner derives from it and answers four hooks: whether an item can be
// shown, showing it, and being told before and after the current position
// moves. While the owner shows an item for the history, its own additions
// (a window adds what it shows) are ignored.
//
// T is a value type with a default (empty) state: `IsEmpty()` tells a free
// slot, `==` tells the same item and `GetMenuText(std::string&)` gives the
// text of its menu entry (false: no entry).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

template <class T>
class CQVItemHistory {
 public:
  static constexpr uint32_t kNone = 0xFFFFFFFFu;
  // Option flags: keep the forward items when an item is added; remove
  // other occurrences of an added item.
  static constexpr uint32_t KEEP_FORWARD = 0x1;
  static constexpr uint32_t NO_DUPLICATE = 0x2;
  // HistoryAddItem flag: add without making the item current.
  static constexpr unsigned long ADD_NOT_CURRENT = 0x1;

  CQVItemHistory(uint32_t capacity, uint32_t firstMenuId, uint32_t lastMenuId, uint32_t flags)
      : m_nCapacity(capacity ? capacity : 1),
        m_nIDGoToBase(firstMenuId),
        m_nIDGoToLast(lastMenuId),
        m_nFlags(flags),
        m_bTruncateOnAdd(!(flags & KEEP_FORWARD)),
        m_bNoDuplicate((flags & NO_DUPLICATE) != 0),
        m_vItems(m_nCapacity) {}
  CQVItemHistory(const CQVItemHistory&) = default;
  CQVItemHistory& operator=(const CQVItemHistory&) = default;
  virtual ~CQVItemHistory() { HistoryClear(); }

  // ---- the owner's hooks
  virtual bool HistoryAllowGoTo(const T& item) const = 0;
  virtual void HistorySelectItem(T& item) = 0;
  virtual bool HistorySelectionChanging(unsigned index) = 0;
  virtual void HistorySelectionChanged(unsigned oldIndex) = 0;

  // ---- adding and moving
  void HistoryAddItem(const T& item, unsigned long flags) {
    if (m_bSuspendAdd || item.IsEmpty()) return;
    if (m_nTop == kNone) {
      m_nTop = m_nBottom = m_nCurrent = 0;
      m_vItems[0] = item;
      return;
    }
    if (m_bTruncateOnAdd && m_nCurrent != m_nTop) HistoryTruncate();
    if (m_vItems[m_nTop] == item) return;
    if (m_bNoDuplicate) {
      HistoryRemoveItem(item);
      if (m_nTop == kNone) {
        HistoryAddItem(item, flags);
        return;
      }
    }
    HistoryIncrementIndex(m_nTop);
    if (m_nTop == m_nBottom) {
      if (m_nCurrent == m_nBottom) m_nCurrent = HistoryGetNextIndex(m_nBottom);
      HistoryClearItem(m_nBottom, true);
      HistoryIncrementIndex(m_nBottom);
    }
    m_vItems[m_nTop] = item;
    if (!(flags & ADD_NOT_CURRENT)) m_nCurrent = m_nTop;
  }

  void HistoryGoBack() {
    if (m_nCurrent == kNone || m_nCurrent == m_nBottom) return;
    m_nLastMove = -1;
    HistorySetCurrentFromIndex(HistoryGetPrevIndex(m_nCurrent));
  }
  void HistoryGoForward() {
    if (m_nCurrent == kNone || m_nCurrent == m_nTop) return;
    m_nLastMove = 1;
    HistorySetCurrentFromIndex(HistoryGetNextIndex(m_nCurrent));
  }
  void HistoryGoTop() { HistorySetCurrentFromIndex(m_nTop); }
  // Toggles to the item shown before the current one.
  void HistoryGoPrevious() {
    if (!HistoryHasMoreThanOneItem()) return;
    if (HistoryIsAtTop()) HistoryGoBack();
    else if (HistoryIsAtBottom()) HistoryGoForward();
    else if (m_nLastMove < 0) HistoryGoForward();
    else if (m_nLastMove > 0) HistoryGoBack();
  }
  bool HistoryAllowGoBack() const {
    return m_nCurrent != kNone && m_nCurrent != m_nBottom && HistoryAllowGoTo(m_vItems[HistoryGetPrevIndex(m_nCurrent)]);
  }
  bool HistoryAllowGoForward() const {
    return m_nCurrent != kNone && m_nCurrent != m_nTop && HistoryAllowGoTo(m_vItems[HistoryGetNextIndex(m_nCurrent)]);
  }
  // The item n steps back from the top (the n-th menu entry).
  void HistorySetCurrent(unsigned n) { HistorySetCurrentFromIndex(HistoryGetIndex(n)); }
  bool HistoryAllowSetCurrent(unsigned n) const {
    const uint32_t index = HistoryGetIndex(n);
    return index != kNone && index != m_nCurrent && !m_vItems[index].IsEmpty() && HistoryAllowGoTo(m_vItems[index]);
  }
  bool HistoryIsCurrent(unsigned n) const {
    const uint32_t index = HistoryGetIndex(n);
    return index != kNone && index == m_nCurrent;
  }

  // Replaces the history entries of a popup menu: from the entry of the first
  // menu id on, entries of the history's ids go (the placeholder and an
  // earlier call's), then one entry per item follows, newest first. With an
  // empty history the placeholder stays. MENU is the toolkit's menu.
  template <class MENU>
  void HistoryInsertMenu(MENU* menu) {
    if (!menu || m_nIDGoToBase == kNone || !HistoryHasItem()) return;
    size_t pos = 0;
    if (!menu->FindChildItem(int(m_nIDGoToBase), &pos)) return;
    while (pos < menu->GetMenuItemCount()) {
      auto* entry = menu->FindItemByPosition(pos);
      const int id = entry->GetId();
      if (id < int(m_nIDGoToBase) || id > int(m_nIDGoToLast)) break;
      menu->Destroy(entry);
    }
    std::vector<T> items;
    HistoryGetItems(items);
    for (size_t i = 0; i < items.size(); ++i) {
      const uint32_t id = m_nIDGoToBase + uint32_t(i);
      if (id > m_nIDGoToLast) break;
      std::string text;
      if (!items[i].GetMenuText(text)) continue;
      using Text = decltype(menu->GetLabelText(0));
      auto* entry = menu->InsertRadioItem(pos++, int(id), Text::FromUTF8(text));
      entry->Check(HistoryIsCurrent(unsigned(i)));
    }
  }

  // The items from the top down to the bottom, newest first; their count.
  size_t HistoryGetItems(std::vector<T>& out) const {
    out.clear();
    if (m_nTop == kNone) return 0;
    for (uint32_t i = m_nTop;; i = HistoryGetPrevIndex(i)) {
      if (!m_vItems[i].IsEmpty()) out.push_back(m_vItems[i]);
      if (i == m_nBottom) break;
    }
    return out.size();
  }

  // ---- removing
  void HistoryRemoveItem(const T& item) {
    while (RemoveOne(item)) {
    }
  }
  void HistoryRemoveItem(const std::vector<T>& items) {
    for (const T& item : items) HistoryRemoveItem(item);
  }
  void HistoryRemoveItem(unsigned index) {
    if (index >= m_nCapacity || m_vItems[index].IsEmpty()) return;
    const T item = m_vItems[index];
    HistoryRemoveItem(item);
  }
  void HistoryClear() {
    m_nTop = m_nBottom = m_nCurrent = kNone;
    m_nLastMove = 0;
    for (uint32_t i = 0; i < m_nCapacity; ++i) HistoryClearItem(i, true);
  }

  // ---- state
  bool HistoryHasItem() const { return m_nTop != kNone; }
  bool HistoryHasMoreThanOneItem() const { return m_nTop != kNone && m_nTop != m_nBottom; }
  bool HistoryIsAtTop() const { return m_nCurrent != kNone && m_nCurrent == m_nTop; }
  bool HistoryIsAtBottom() const { return m_nCurrent != kNone && m_nCurrent == m_nBottom; }
  bool HistoryIsFull() const { return m_nTop != kNone && HistoryGetNextIndex(m_nTop) == m_nBottom; }
  bool HistoryIsTruncateOnAdd() const { return m_bTruncateOnAdd; }
  bool HistoryNoDuplicate() const { return m_bNoDuplicate; }
  bool HistoryGetSuspendAdd() const { return m_bSuspendAdd; }
  void HistorySetSuspendAdd(bool suspend) { m_bSuspendAdd = suspend; }
  uint32_t HistoryGetIDGoToBase() const { return m_nIDGoToBase; }
  uint32_t HistoryGetIDGoToLast() const { return m_nIDGoToLast; }
  uint32_t HistoryGetCapacity() const { return m_nCapacity; }
  uint32_t HistoryGetFlags() const { return m_nFlags; }
  uint32_t HistoryGetCurrentIndex() const { return m_nCurrent; }

 protected:
  // The slot of the n-th item back from the top; kNone when there is none.
  uint32_t HistoryGetIndex(unsigned n) const {
    if (n >= m_nCapacity || m_nTop == kNone) return kNone;
    if (m_nTop >= m_nBottom) return n <= m_nTop - m_nBottom ? m_nTop - n : kNone;
    if (n <= m_nTop) return m_nTop - n;
    const uint32_t index = m_nTop + m_nCapacity - n;
    return index >= m_nBottom ? index : kNone;
  }
  T& HistoryGetItem(unsigned index) { return m_vItems[index]; }
  const T& HistoryGetItem(unsigned index) const { return m_vItems[index]; }
  T& HistoryGetCurItem() { return m_nCurrent == kNone ? m_spare : m_vItems[m_nCurrent]; }
  uint32_t HistoryGetTopIndex() const { return m_nTop; }
  uint32_t HistoryGetBottomIndex() const { return m_nBottom; }

  void HistorySetCurrentFromIndex(unsigned index) {
    if (index == kNone || index >= m_nCapacity || index == m_nCurrent || m_vItems[index].IsEmpty()) return;
    if (!HistorySelectionChanging(index)) return;
    const bool suspend = m_bSuspendAdd;
    m_bSuspendAdd = true;
    HistorySelectItem(m_vItems[index]);
    m_bSuspendAdd = suspend;
    const uint32_t old = m_nCurrent;
    m_nCurrent = index;
    HistorySelectionChanged(old);
  }
  // Drops the items after the current one.
  void HistoryTruncate() {
    if (m_nCurrent == kNone || m_nTop == kNone || m_nCurrent == m_nTop) return;
    for (uint32_t i = m_nTop; i != m_nCurrent; i = HistoryGetPrevIndex(i)) HistoryClearItem(i, true);
    m_nTop = m_nCurrent;
  }
  // Empties a slot. The items are values, so a slot whose item moved on
  // (release false) is emptied the same way.
  void HistoryClearItem(unsigned index, bool release) {
    (void)release;
    if (index < m_vItems.size()) m_vItems[index] = T{};
  }

  void HistoryIncrementIndex(uint32_t& index) const { index = HistoryGetNextIndex(index); }
  void HistoryDecrementIndex(uint32_t& index) const { index = HistoryGetPrevIndex(index); }
  uint32_t HistoryGetNextIndex(uint32_t index) const { return index + 1 >= m_nCapacity ? 0 : index + 1; }
  uint32_t HistoryGetPrevIndex(uint32_t index) const { return index == 0 ? m_nCapacity - 1 : index - 1; }

 private:
  // Removes one occurrence; false when there was none.
  bool RemoveOne(const T& item) {
    if (m_nTop == kNone) return false;
    if (m_nTop == m_nBottom) {
      if (!(m_vItems[m_nTop] == item)) return false;
      HistoryClearItem(m_nTop, true);
      m_nTop = m_nBottom = m_nCurrent = kNone;
      return true;
    }
    if (m_vItems[m_nTop] == item) {
      if (m_nCurrent == m_nTop) HistoryDecrementIndex(m_nCurrent);
      HistoryClearItem(m_nTop, true);
      HistoryDecrementIndex(m_nTop);
      return true;
    }
    if (m_vItems[m_nBottom] == item) {
      if (m_nCurrent == m_nBottom) HistoryIncrementIndex(m_nCurrent);
      HistoryClearItem(m_nBottom, true);
      HistoryIncrementIndex(m_nBottom);
      return true;
    }
    const bool wraps = m_nTop < m_nBottom;
    // The stretch that does not wrap: the later items move down to the top.
    const uint32_t low = wraps ? 0 : m_nBottom + 1;
    for (uint32_t i = low; i < m_nTop; ++i) {
      if (!(m_vItems[i] == item)) continue;
      const bool moved = m_nCurrent != kNone && m_nCurrent >= i && m_nCurrent <= m_nTop &&
                         (!wraps || m_nCurrent < m_nBottom);
      for (uint32_t j = i; j < m_nTop; ++j) m_vItems[j] = m_vItems[j + 1];
      HistoryClearItem(m_nTop, false);
      HistoryDecrementIndex(m_nTop);
      if (moved && m_nCurrent != 0) --m_nCurrent;
      else if (moved) m_nCurrent = m_nCapacity - 1;
      return true;
    }
    if (!wraps) return false;
    // The wrapped upper part: the earlier items from the bottom move up.
    for (uint32_t i = m_nBottom + 1; i < m_nCapacity; ++i) {
      if (!(m_vItems[i] == item)) continue;
      const bool moved = m_nCurrent != kNone && m_nCurrent >= m_nBottom && m_nCurrent <= i;
      for (uint32_t j = i; j > m_nBottom; --j) m_vItems[j] = m_vItems[j - 1];
      HistoryClearItem(m_nBottom, false);
      HistoryIncrementIndex(m_nBottom);
      if (moved) HistoryIncrementIndex(m_nCurrent);
      return true;
    }
    return false;
  }

  uint32_t m_nCapacity;
  uint32_t m_nIDGoToBase;
  uint32_t m_nIDGoToLast;
  uint32_t m_nFlags;
  bool m_bTruncateOnAdd;
  bool m_bNoDuplicate;
  T m_spare{};
  bool m_bSuspendAdd = false;
  uint32_t m_nTop = kNone;
  uint32_t m_nBottom = kNone;
  uint32_t m_nCurrent = kNone;
  std::vector<T> m_vItems;
  int32_t m_nLastMove = 0;
};
