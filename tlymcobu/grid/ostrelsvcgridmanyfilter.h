// The "Many" section of a metadata grid whose comparison covers every item
// of a list: four Yes/No choices that say which items take part, those
// found only on side 0, only on side 1, the different ones and the same
// ones. The choices are the indicators stored with the comparison; the row
// labels carry the list's counts.
#pragma once

#include <cstdint>
#include <string>

#include "qvcomu/controls/qvcomboboxvariants.h"
#include "qvcomu/controls/qvwndpropertygrid.h"
#include <wx/weakref.h>
#include "tlymmn/tabs/ostrelsvcgrid.h"

class COstrelCmpBase;
class COstrelCmpSchObjMetaData;
class CWndOstrelCmpBase;

class COstrelSvcGridManyFilter : public COstrelSvcGrid {
 public:
  static constexpr int ID_NEW0 = 1143, ID_NEW1 = 1144, ID_DIF = 1145, ID_SAME = 1146;
  static constexpr uint32_t IMAGE = 15930;
  static constexpr int INDEX_YES = 0, INDEX_NO = 1;

  COstrelSvcGridManyFilter(CWndOstrelCmpBase* view, CQVWndPropertyGrid* grid);
  ~COstrelSvcGridManyFilter() override;
  COstrelSvcGridManyFilter(const COstrelSvcGridManyFilter&) = delete;
  COstrelSvcGridManyFilter& operator=(const COstrelSvcGridManyFilter&) = delete;

  // The category, the four boxes and the three rows; false when a box cannot be made.
  bool Create();
  // The labels, worked out each time they are drawn.
  std::string GetNewLabel() const;
  std::string GetDifLabel() const { return SameDifLabel(0); }
  std::string GetSameLabel() const { return SameDifLabel(1); }
  // The category named after the comparison's node ("-" without one), and
  // every box showing the stored indicator.
  void OnCmprnsOidChange();
  void ShowStored();
  void EnableRows(bool enable);

  // 1143/1144: the New box of a side; 1145/1146: Different, Same.
  CQVComboBoxGrid* GetBox(int id) const;
  CQVComboBoxGrid* GetNewBox(int side) const { return side & 1 ? m_pNew[1].get() : m_pNew[0].get(); }
  CQVComboBoxGrid* GetSameDifBox(int kind) const { return kind ? m_pSame.get() : m_pDif.get(); }
  uint32_t GetCategory() const { return m_nCat; }
  uint32_t GetNewItem() const { return m_nItemNew; }
  uint32_t GetDifItem() const { return m_nItemDif; }
  uint32_t GetSameItem() const { return m_nItemSame; }
  COstrelCmpSchObjMetaData* GetCmp() const;

 private:
  std::string SameDifLabel(int kind) const;
  COstrelCmpBase* GetCmpLs() const;
  CQVComboBoxGrid* MakeBox(int id);

  std::string m_strText;
  wxWeakRef<CQVComboBoxGrid> m_pNew[2];
  wxWeakRef<CQVComboBoxGrid> m_pDif;
  wxWeakRef<CQVComboBoxGrid> m_pSame;
  uint32_t m_nCat = CQVWndPropertyGrid::NONE;
  uint32_t m_nItemNew = CQVWndPropertyGrid::NONE;
  uint32_t m_nItemDif = CQVWndPropertyGrid::NONE;
  uint32_t m_nItemSame = CQVWndPropertyGrid::NONE;
  CWndOstrelCmpBase* m_pWnd;
};
