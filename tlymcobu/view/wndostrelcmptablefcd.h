// The windows of a table comparison and of a table-list comparison: the
// schema-object window with nine pages, the table's data (or the list of
// tables) first, then its columns, primary key, imported and exported
// foreign keys, indexes, privileges, check constraints and triggers. The
// first page's window is made with the window; the others' when first shown.
#pragma once

#include <array>

#include "tlymcobu/view/wndostrelcmpschobjfcd.h"

class COstrelCmpTableFcd;
class COstrelCmpTableLsFcd;
class IOstrelCmpTableFcd;
class COstrelCmpTableParts;
class CWndOstrelCmpTableMetaData;

// What both windows share: the eight metadata pages over the facade's
// table comparisons, made, registered and destroyed in page order.
class CWndOstrelCmpTableFcdBase : public CWndOstrelCmpSchObjFcd {
 public:
  static constexpr size_t METADATA_PAGES = 8;
  CWndOstrelCmpTableFcdBase(COstrelCmpSchObjFcd* fcd, IOstrelCmpTableFcd* table, COstrelCmpTableParts* parts);
  ~CWndOstrelCmpTableFcdBase() override;
  // Page 2 to 9 (index 0 to 7): columns, primary key, imported and exported
  // foreign keys, indexes, privileges, checks, triggers; null before made.
  CWndOstrelCmpTableMetaData* GetMetaDataPage(size_t index) const {
    return index < METADATA_PAGES ? m_pPages[index] : nullptr;
  }
  // The page of the view; null when the window has none.
  CWndOstrelBase* GetPage(const MAIN_VIEW& view) const;
  void DestroyWindow() override;

 protected:
  void OnInitWnd() override;
  // Sets the nine page pointers to none.
  void Init();

 private:
  IOstrelCmpTableFcd* m_pTable;
  COstrelCmpTableParts* m_pParts;
  std::array<CWndOstrelCmpTableMetaData*, METADATA_PAGES> m_pPages{};
};

class CWndOstrelCmpTableFcd : public CWndOstrelCmpTableFcdBase {
 public:
  // The table's data page unless another maker is set (null: the data view
  // the table kind opens on its own).
  static void SetTableDataPageMaker(DataPageMaker maker);
  static DataPageMaker GetTableDataPageMaker();

  explicit CWndOstrelCmpTableFcd(COstrelCmpTableFcd* fcd);
  COstrelCmpTableFcd* GetCmpTableFcd() const { return m_pTableFcd; }

 private:
  COstrelCmpTableFcd* m_pTableFcd;
};

class CWndOstrelCmpTableLsFcd : public CWndOstrelCmpTableFcdBase {
 public:
  explicit CWndOstrelCmpTableLsFcd(COstrelCmpTableLsFcd* fcd);
  COstrelCmpTableLsFcd* GetCmpTableLsFcd() const { return m_pTableLsFcd; }

 private:
  COstrelCmpTableLsFcd* m_pTableLsFcd;
};
