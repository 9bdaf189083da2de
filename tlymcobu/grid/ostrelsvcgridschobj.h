// The sections a schema-object view adds to its property grid: the rows that
// name the compared object of each side (catalog, schema, name, type), and
// the pattern filters of an object-list comparison per side (catalog, schema,
// name pattern and, for tables, one Yes/blank choice per table type).
//
// A filter's combo boxes are children of the grid window; the section frees
// them when it goes, unless the window took them with it first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "qvcomu/controls/qvcomboboxvariants.h"
#include "qvcomu/controls/qvwndpropertygrid.h"
#include <wx/weakref.h>
#include "tlymcmpu/grid/ostrelsvcgridcmp.h"
#include "tlymmn/tabs/ostrelsvcgrid.h"

class CDOstrelCmpSchObjBase;
class CDOstrelCmpSchObjLs;
class CDOstrelCmpTableLs;
class COstrelCmpBase;
class COstrelDsPoolList;
class CQVTr;
class CWndOstrelCmpBase;

// The compared object's rows: one category per side, given by the grid.
class COstrelSvcGridSchObj : public COstrelSvcGrid {
 public:
  COstrelSvcGridSchObj(COstrelCmpBase* cmp, CWndOstrelCmpBase* view, CQVWndPropertyGrid* grid);

  void SetCategory(int side, uint32_t category) { m_nCat[side & 1] = category; }
  uint32_t GetCategory(int side) const { return m_nCat[side & 1]; }
  // Rebuilds both sides' rows from the view's data sources and data objects.
  void UpdateInfo() override;

  // What a side shows: the labels of its rows in order, and a row's value.
  std::vector<std::string> GetLabels(int side) const;
  std::string GetValue(int side, const std::string& label) const;

  static constexpr uint32_t NONE = CQVWndPropertyGrid::NONE;

 private:
  void RebuildSide(int side);
  void FillSide(int side);
  CDOstrelCmpSchObjBase* GetDo(int side) const;

  COstrelCmpBase* m_pCmp;
  CWndOstrelCmpBase* m_pWnd;
  uint32_t m_nCat[2] = {NONE, NONE};
  uint32_t m_nItemCat[2] = {NONE, NONE};
  uint32_t m_nItemSchem[2] = {NONE, NONE};
  uint32_t m_nItemName[2] = {NONE, NONE};
  uint32_t m_nItemType[2] = {NONE, NONE};
};

// The object-pattern filter of one side of an object-list comparison.
class COstrelSvcGridSchObjLsFilter : public COstrelSvcGridCmp {
 public:
  static constexpr int ID_CATALOG0 = 111, ID_SCHEMA0 = 113, ID_NAME0 = 115;
  static constexpr unsigned NAME_LIMIT = 256;
  static constexpr uint32_t IMAGE_SIDE0 = 15945, IMAGE_SIDE1 = 15960;

  COstrelSvcGridSchObjLsFilter(CQVWndPropertyGrid* grid, CWndOstrelCmpBase* view, int side);
  ~COstrelSvcGridSchObjLsFilter() override;
  COstrelSvcGridSchObjLsFilter(const COstrelSvcGridSchObjLsFilter&) = delete;
  COstrelSvcGridSchObjLsFilter& operator=(const COstrelSvcGridSchObjLsFilter&) = delete;

  int GetSide() const { return m_nSide; }
  uint32_t GetCategory() const { return m_nCat; }
  // Builds the rows and shows the stored pattern, when the comparison has a workspace.
  void UpdateInfo() override;

  virtual const char* GetNameLabel() const { return "Name"; }
  // Selects the stored pattern's values in the combo boxes.
  virtual void RefreshFilter();
  // Makes (once) and fills the combo boxes, and (again) the category's rows.
  virtual void CreateFilter();

  // The user's choices, stored in the side's object pattern.
  void OnCatalogChange();
  void OnSchemaChange();
  void OnNameChange();
  // End of typing in the schema or name box: 0 for one of them, -1 for any other window.
  long OnEditEnd(wxWindow* control);
  // A typed name pattern the filter accepts (not over the text limit).
  bool IsAcceptable(wxWindow* control) const;

  CQVComboBoxGrid* GetCatalogBox() const { return m_pCat; }
  CQVComboBoxGrid* GetSchemaBox() const { return m_pSchem; }
  CQVComboBoxGrid* GetNameBox() const { return m_pName; }
  uint32_t GetCatalogItem() const { return m_nItemCat; }
  uint32_t GetSchemaItem() const { return m_nItemSchem; }
  uint32_t GetNameItem() const { return m_nItemName; }

  // The catalogue lists come from the side's pool list; kept apart so that
  // a list kind can say which entries it offers.
  virtual std::vector<std::string> GetCatalogNames(COstrelDsPoolList& pool) const;
  virtual std::vector<std::string> GetSchemaNames(COstrelDsPoolList& pool) const;

 protected:
  // The side's list data object, pool list and data source (null without them).
  CDOstrelCmpSchObjLs* GetDoLs() const;
  COstrelDsPoolList* GetPool() const;
  CQVTr* GetTr() const;
  static bool UsesCatalog(const CQVTr* tr);
  static bool UsesSchema(const CQVTr* tr);
  // After a change: the side's title, and the update grid's name rows.
  void OnFilterChanged();
  // Selects the item that begins with the value, "(All)" for an empty one;
  // a value the list lacks is added, selected and reported.
  void SelectStored(CQVComboBoxGrid* box, const std::string& value, bool catalog);
  CQVComboBoxGrid* MakeBox(int id, bool editable);

  int m_nSide;
  uint32_t m_nCat = CQVWndPropertyGrid::NONE;
  uint32_t m_nItemCat = CQVWndPropertyGrid::NONE;
  uint32_t m_nItemSchem = CQVWndPropertyGrid::NONE;
  uint32_t m_nItemName = CQVWndPropertyGrid::NONE;
  wxWeakRef<CQVComboBoxGrid> m_pCat;
  wxWeakRef<CQVComboBoxGrid> m_pSchem;
  wxWeakRef<CQVComboBoxGrid> m_pName;
};

// The table-list filter: the base's, and one row per table type of the side.
//
// The first twenty types of side 0 take ids 120 on and of side 1 ids 140 on;
// types beyond that take ids of their side's own high range, so that no id
// of one side ever reaches the other side's filter.
class COstrelSvcGridTableLsFilter : public COstrelSvcGridSchObjLsFilter {
 public:
  static constexpr int ID_TYPE0 = 120, ID_TYPE1 = 140;
  static constexpr int TYPES_IN_RANGE = 20;
  static constexpr int ID_TYPE_HIGH0 = 12000, ID_TYPE_HIGH1 = 14000, TYPES_HIGH = 2000;
  static constexpr size_t TYPE_NAME_MAX = 60;

  struct tagTableType {
    wxWeakRef<CQVComboBoxGrid> m_pCombo;
    std::string m_strType;
    int m_nID = -1;
    uint32_t m_nItem = CQVWndPropertyGrid::NONE;
  };

  using COstrelSvcGridSchObjLsFilter::COstrelSvcGridSchObjLsFilter;
  ~COstrelSvcGridTableLsFilter() override;

  void CreateFilter() override;
  void RefreshFilter() override;
  // A type box's choice: stored as the side's selection of that type. False
  // when the id is none of this side's boxes.
  bool OnTableTypeChange(int id);
  bool IsTableTypeID(int id) const { return FindType(id) != nullptr; }
  // The control id of a side's i-th type box (-1 past the last one).
  static int TableTypeID(int side, size_t index);
  const std::vector<tagTableType>& GetTableTypes() const { return m_vTypes; }

  // The side's table types in the pool list's order, each cut to 60 characters.
  virtual std::vector<std::string> GetTableTypeNames(COstrelDsPoolList& pool) const;

 private:
  CDOstrelCmpTableLs* GetDoTableLs() const;
  const tagTableType* FindType(int id) const;
  void DestroyTypes();

  std::vector<tagTableType> m_vTypes;
};
