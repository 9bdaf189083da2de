// The pages of a folder's and a database root's window that show their
// lists: the folder view (the folder's items side by side, as the tree holds
// them), the base of the views of objects that belong to a database as a
// whole, and the data-type view of a database root.
#pragma once

#include <vector>

#include "tlymcobu/view/wndostrelcmpschobj.h"

class COstrelCmpDatatype;
class COstrelCmpFolder;
class COstrelCmpSysObj;
class CListCtrlOstrelCmpFolder;
class CListCtrlOstrelTlymatchtype;
class NODE;

class CWndOstrelCmpFolder : public CWndOstrelCmpSchObjBase {
 public:
  static constexpr int ID_LIST0 = 1172, ID_ADD_TO_TREE = 144;

  CWndOstrelCmpFolder(COstrelCmpFolder* cmp, COstrelCmpObjAncFcd* top);
  ~CWndOstrelCmpFolder() override;
  COstrelCmpFolder* GetCmpFolder() const { return m_pCmpFolder; }
  CListCtrlOstrelCmpFolder* GetListFolder(int side) const;
  const MAIN_VIEW& GetMainView() const override;
  bool IsRetrieveOnDemand() const override { return true; }

  // The folder grid and the update grid; the update and advanced grids are
  // the comparison tree's too while they live.
  bool CreateGrids() override;
  CWndOstrelPropertyGridCmpMain* CreateMainGrid(CWndOstrelPropertyPane* pane) override;
  CWndOstrelPropertyGrid* CreateAdvancedGrid(CWndOstrelProperty* page) override;

  // Add To Tree: the nodes of one side's selected rows (side 0's unless it
  // has none) below the tree's selected node. Enabled where the tree's node
  // takes them, when one side has a selection, or both have the same nodes.
  void OnAddToTree();
  bool OnUpdateAddToTree() const;
  bool OnCmd(int id) override;
  bool OnUpdateCmd(int id) const override;
  void OnDetach() override;
  void DestroyWindow() override;

 protected:
  CListCtrlOstrelCmpDyn* NewList(int side) override;
  CHeaderCtrlCmpBase* NewHeader(CListCtrlOstrelCmpDyn& list) override;
  int GetPaneID(int side) const override { return ID_LIST0 + (side & 1); }

 private:
  // The comparison tree's page of the owning window (null outside one).
  class CWndOstrelCmpTree* GetWndTreeOfTop() const;
  // The comparison tree forgets the grids that are about to go.
  void ReleaseTreeGrids();
  void SelectedNodes(int side, std::vector<NODE*>& nodes) const;
  COstrelCmpFolder* m_pCmpFolder;
};

// Objects of a database as a whole: the view keeps its comparison and
// retrieves once it shows; it has no commands of its own.
class CWndOstrelCmpSysObj : public CWndOstrelCmpDBObj {
 public:
  CWndOstrelCmpSysObj(COstrelCmpSysObj* cmp, COstrelCmpObjAncFcd* top);
  COstrelCmpSysObj* GetCmpSysObj() const { return m_pCmpSysObj; }
  bool IsRetrieveOnDemand() const override { return true; }

 private:
  COstrelCmpSysObj* m_pCmpSysObj;
};

class CWndOstrelTlymatchtype : public CWndOstrelCmpSysObj {
 public:
  static constexpr int ID_LIST0 = 1310;

  CWndOstrelTlymatchtype(COstrelCmpDatatype* cmp, COstrelCmpObjAncFcd* top);
  COstrelCmpDatatype* GetCmpDatatype() const { return m_pCmpDatatype; }
  CListCtrlOstrelTlymatchtype* GetListDatatype(int side) const;
  const MAIN_VIEW& GetMainView() const override;
  // The data-type grid alone.
  bool CreateGrids() override;
  CWndOstrelPropertyGridCmpMain* CreateMainGrid(CWndOstrelPropertyPane* pane) override;
  CWndOstrelPropertyGrid* GetWndGridCmpUpd() const override { return nullptr; }
  void OnPostRetrieve(NODE* node) override;
  void OnIdleUpdateCmdUI() override;

 protected:
  CListCtrlOstrelCmpDyn* NewList(int side) override;
  CHeaderCtrlCmpBase* NewHeader(CListCtrlOstrelCmpDyn& list) override;
  int GetPaneID(int side) const override { return ID_LIST0 + (side & 1); }

 private:
  COstrelCmpDatatype* m_pCmpDatatype;
};
