// A plain text list as a display's side list: a display that shows text
// rows (a listing, a picture of a layout) lays them out as it lays out the
// comparison lists, without their scrolling partner or filters.
#pragma once

#include <cstdint>

#include "tlymcmpu/display/displaylistostrelcmp.h"
#include "tlymmn/listctrl/listctrlostreltext.h"

class CDisplayListText : public IOstrelCmpDisplayList {
 public:
  explicit CDisplayListText(CListCtrlOstrelText* list, short columns = 2) : m_nColumns(columns), m_pList(list) {}
  wxWindow* GetListWnd() override { return m_pList; }
  int64_t GetItemCount() const override { return m_pList->GetItemCount(); }
  void SetItemCountEx(int64_t count, uint32_t flags) override { m_pList->SetItemCountEx(int32_t(count), flags); }
  int GetScrollPosH() const override { return 0; }
  int64_t GetTopIndex() const override { return m_pList->GetTopIndex(); }
  void ScrollTo(int, int64_t top) override { m_pList->EnsureVisible(int32_t(top)); }
  void SetRedraw(bool) override {}
  void UpdateDisplay(uint32_t) override { m_pList->Refresh(); }
  short GetColumnCount() const override { return m_nColumns; }
  void SetColumnCount(short columns) { m_nColumns = columns; }

 private:
  short m_nColumns;
  CListCtrlOstrelText* m_pList;
};
