// The Properties pane of the side tab control: one property grid at a time
// out of five kinds (main, updates, schedules, rows, advanced), chosen with
// its toolbar. The grids belong to the tab page shown in the main tabs,
// which hands them to the pane; a kind for which the page has no grid shows
// the pane's own placeholder, which says that the properties do not apply.
// Also here: the base of every grid of the pane, the placeholders, and the
// rows grid over a node's row sort.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "qvcomu/controls/qvwndpropertygrid.h"
#include "tlymcomu/types/itemtype.h"
#include "tlymcomu/types/toolbartype.h"
#include "tlymmn/tabs/itemtabpgtoolbar.h"
#include "tlymmn/tabs/ostrelsvcgrid.h"
#include "tlymmn/tabs/wndostreltabpg.h"

class CQVComboBoxGrid;
class CWndOstrelPropertyPane;
class NODE;

class CWndOstrelPropertyGrid : public CQVWndPropertyGrid, public IOstrelGridConst {
 public:
  explicit CWndOstrelPropertyGrid(CWndOstrelPropertyPane* pane) : m_pPane(pane) {}

  CWndOstrelPropertyPane* GetPane() const { return m_pPane; }
  virtual const PROPERTIES_TYPE& GetPropertiesType() const = 0;
  const PROPERTIES_TYPE& GetItemType() const { return GetPropertiesType(); }
  uint32_t GetItemTypeID() const { return uint32_t(GetPropertiesType()); }
  bool RequiresAttention() const { return false; }
  const char* GetClassKey(std::string& out) const override { return (out = "Properties").c_str(); }
  void UpdateInfo() override {}
  virtual void OnNodeChanged(const NODE* node) { (void)node; }
  // Blank on the button face for the main kind; otherwise "<Kind>
  // properties not applicable" on the window colour.
  void GetNAMessage(std::string& text, wxColour& background) const override;

  // Created as a child of the pane with the grid's control id.
  bool CreateOnDemand(wxWindow* parent, const wxRect& rect) override;
  bool Create(wxWindow* parent, const wxRect& rect) { return CreateOnDemand(parent, rect); }
  // Asks the pane to show this grid.
  void SetCurrent();

 private:
  CWndOstrelPropertyPane* m_pPane;
};

// A placeholder: no categories, only the text that the kind does not apply.
class CWndOstrelPropertyGridNA : public CWndOstrelPropertyGrid {
 public:
  CWndOstrelPropertyGridNA(CWndOstrelPropertyPane* pane, const PROPERTIES_TYPE& type, const char* classType, int id)
      : CWndOstrelPropertyGrid(pane), m_type(type), m_szClassType(classType), m_nID(id) {}
  const PROPERTIES_TYPE& GetPropertiesType() const override { return m_type; }
  const char* GetClassType(std::string& out) const override { return (out = m_szClassType).c_str(); }
  int GetCreateOnDemandID() const override { return m_nID; }

 private:
  const PROPERTIES_TYPE& m_type;
  const char* m_szClassType;
  int m_nID;
};

class CWndOstrelPropertyGridNAMain : public CWndOstrelPropertyGridNA {
 public:
  explicit CWndOstrelPropertyGridNAMain(CWndOstrelPropertyPane* p)
      : CWndOstrelPropertyGridNA(p, PROPERTIES_TYPE::MAIN, "MainNA", 640) {}
};
class CWndOstrelPropertyGridNARows : public CWndOstrelPropertyGridNA {
 public:
  explicit CWndOstrelPropertyGridNARows(CWndOstrelPropertyPane* p)
      : CWndOstrelPropertyGridNA(p, PROPERTIES_TYPE::ROWS, "RowsNA", 814) {}
};
class CWndOstrelPropertyGridNASchedules : public CWndOstrelPropertyGridNA {
 public:
  explicit CWndOstrelPropertyGridNASchedules(CWndOstrelPropertyPane* p)
      : CWndOstrelPropertyGridNA(p, PROPERTIES_TYPE::Schedules, "SchedulesNA", 1411) {}
};
class CWndOstrelPropertyGridNAUpd : public CWndOstrelPropertyGridNA {
 public:
  explicit CWndOstrelPropertyGridNAUpd(CWndOstrelPropertyPane* p)
      : CWndOstrelPropertyGridNA(p, PROPERTIES_TYPE::UPDATE, "UpdNA", 795) {}
};
class CWndOstrelPropertyGridNAAdvanced : public CWndOstrelPropertyGridNA {
 public:
  explicit CWndOstrelPropertyGridNAAdvanced(CWndOstrelPropertyPane* p)
      : CWndOstrelPropertyGridNA(p, PROPERTIES_TYPE::Advanced, "AdvNA", 1373) {}
};

// The boxes of a grid's sort rows: a column box and a direction box per
// row, made once per column-box id (children of the grid) and kept while
// released, so that a row shown again takes its boxes back.
class COstrelSortRowBoxes {
 public:
  // One row's boxes.
  struct tagSortColumn {
    CQVComboBoxGrid* m_pCol = nullptr;
    CQVComboBoxGrid* m_pDir = nullptr;
  };
  // Fills a row's column box with the columns it offers.
  using InitColumns = std::function<void(CQVComboBoxGrid&)>;

  // The boxes of the row whose column box has the id: the ones made for it
  // before, else two new ones (the direction box holding "Asc" and "Desc");
  // the direction set to "Asc" and the column box filled. 1.
  int AcquireSortCol(CQVWndPropertyGrid* grid, int colID, const InitColumns& init, tagSortColumn& out);
  // A row's boxes, or every row's, hidden and kept for the next rows.
  void ReleaseSortCol(const tagSortColumn& pair);
  void ReleaseSortCol();
  // Destroys every row's boxes.
  void CleanSortCol();
  // Places a row in the keyboard order after `after` (first of all when
  // null): the column box, then its direction box. Nothing moves on screen.
  static void SetTabOrder(const tagSortColumn& pair, wxWindow* after);
  // Empties the category and shows one item per row, each column box filled
  // by `init` (the rows' columns when empty) and set to the row's column;
  // the keyboard goes from `previous` through the rows in order.
  void Show(CQVWndPropertyGrid* grid, uint32_t category, const COstrelSortRows& rows, wxWindow* previous,
            const InitColumns& init = {});
  // The boxes of row n (null past the last row).
  CQVComboBoxGrid* GetColumnBox(const COstrelSortRows& rows, size_t row) const;
  CQVComboBoxGrid* GetDirectionBox(const COstrelSortRows& rows, size_t row) const;

 private:
  std::map<int, tagSortColumn> m_mapBoxes;
};

// The rows grid a tab page makes for its node's row sort: a "Sort"
// category of sort-by rows, each a column box and a direction box; every
// change is stored as the node's sort. Without a node sort it does nothing.
class CWndOstrelPropertyGridRows : public CWndOstrelPropertyGrid {
 public:
  static constexpr uint32_t IMAGE_SORT = 16710;
  static constexpr int ID_DELETE = 723;
  static constexpr int ID_INSERT = 1329;

  // `classType`: the code of the page's comparison kind (empty without one).
  CWndOstrelPropertyGridRows(CWndOstrelPropertyPane* pane, IOstrelNodeSort* sort, std::string classType = {});
  ~CWndOstrelPropertyGridRows() override;
  const PROPERTIES_TYPE& GetPropertiesType() const override { return PROPERTIES_TYPE::ROWS; }
  const char* GetClassType(std::string& out) const override { return (out = m_strClassType).c_str(); }
  int GetCreateOnDemandID() const override { return 814; }
  void OnInitWnd() override;
  void OnNodeChanged(const NODE* node) override;
  // The category shows while sorting applies to the owner and is enabled
  // while the owner can sort now.
  void OnIdleUpdateUI(uint32_t flags) override;
  // The sort was changed elsewhere: the rows show it again.
  void OnRowSortChanged();
  // The columns the rows may choose, in the owner's order.
  void SetSortableColumns(std::vector<std::string> columns);

  COstrelSvcGridNodeSort* GetSvc() const { return m_pSvc.get(); }
  IOstrelNodeSort* GetNodeSort() const { return m_pSvc ? m_pSvc->GetNodeSort() : nullptr; }
  uint32_t GetSortCategory() const { return m_nCategory; }
  // The boxes of row n (null past the last row).
  CQVComboBoxGrid* GetColumnBox(size_t row) const;
  CQVComboBoxGrid* GetDirectionBox(size_t row) const;
  // Delete and Insert act on the row of the focused box; enabled as the rows allow.
  bool OnUpdateEditDelete() const;
  bool OnUpdateEditInsert() const;
  void OnEditDelete();
  void OnEditInsert();

 private:
  // The boxes and the category's items as the service's rows stand now.
  void ShowRows();
  int FocusedRow() const;
  void OnComboSelect(wxCommandEvent& event);

  std::unique_ptr<COstrelSvcGridNodeSort> m_pSvc;
  std::string m_strClassType;
  uint32_t m_nCategory = CQVWndPropertyGrid::NONE;
  COstrelSortRowBoxes m_boxes;
  bool m_bShowing = false;
};

// The family of the pane's pages.
struct TITEMTABPAGEProperties {
  using TABPG = CWndOstrelProperty;
  using PAGE = CWndOstrelPropertyGrid;
  using ITEMTYPE = PROPERTIES_TYPE;
  using TOOLBARTYPE = TOOLBARTYPE_PROPERTIES;
  static const PROPERTIES_TYPE& TypeOf(const PAGE* page) { return page->GetItemType(); }
  static const char* Label(const PROPERTIES_TYPE& type) { return type.GetDisplayName(); }
  static bool RequiresAttention(const PAGE*) { return false; }
};

class CWndOstrelPropertyPane : public CQVWndItemTabpgToolBar<TITEMTABPAGEProperties> {
 public:
  static constexpr uint32_t IMAGE = 15855;
  static constexpr int32_t MENU = 1371;

  CWndOstrelPropertyPane() = default;
  ~CWndOstrelPropertyPane() override;
  // Makes the pane with its five placeholders, the main one shown; null
  // when a window could not be made.
  static CWndOstrelPropertyPane* Make(wxWindow* parent);
  // The pane's toolbar (its five kinds in the order main, updates,
  // schedules, rows, advanced), their texts and pictures, when missing.
  static void RegisterResources();

  using wxPanel::Show;
  void Show(const PROPERTIES_TYPE& type) override { Select(type); }
  const std::string& GetName(std::string& name) const override { return name = "Properties"; }
  const SYNCID& GetSyncID() const override;
  int32_t GetImageID() const override { return int32_t(IMAGE); }
  int32_t GetMenuResourceID() const override { return MENU; }
  size_t GetToolbarTypes(ToolbarTypes& out) const override;
  const TOOLBARTYPE_PROPERTIES& GetDfltToolbarType() const override { return TOOLBARTYPE_PROPERTIES::Default; }
  // A tab page hands a grid over and takes it back (its kind's placeholder returns).
  int32_t SetPageGrid(CWndOstrelPropertyGrid* grid) { return SetItemTabpg(grid, 0); }
  void RemovePageGrid(CWndOstrelPropertyGrid* grid) { RemoveItemTabpg(grid); }
  CWndOstrelPropertyGrid* GetPlaceholder(const PROPERTIES_TYPE& type) const { return GetItemTabpgDflt(type); }

 private:
  bool CreatePane(wxWindow* parent);
  std::vector<CWndOstrelPropertyGrid*> m_vPlaceholders;
};
