// The side lists every schema-object comparison shares: the base with the
// side's retrieval data object and the Script As submenu, the lists whose
// rows are tree nodes (Open, Explore, Ignore Object), the metadata lists
// whose rows belong to objects (Open, Explore, Add To Tree, copy and drag of
// those objects' nodes) and the object lists (context menu 644, copy and
// drag of node pairs). Each concrete list of a kind (table columns, keys,
// procedures, folders, ...) derives from one of these.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tlymcmpu/cmplist/headerctrlcmp.h"
#include "tlymcmpu/cmplist/listctrlostrelcmpkinds.h"
#include "tlymcobu/cmplist/paneostrelcmpschobj.h"

class CDOstrelCmpSchObjBase;
class CDOstrelCmpSchObjMetaData;
class COstrelCmpSchObjBase;
class COstrelSvcCmpRowSelect;
class NODE;
class OBJECTTYPE;
class SQLTYPE;
class wxMenu;
class wxUpdateUIEvent;

// One entry of the Script As submenu: a script of an object kind and SQL
// kind under a command, or a separator (command -1). The XML entry has no
// object kind and is always offered.
struct tagScriptAsMenuItem {
  const OBJECTTYPE* m_pObjectType;
  const SQLTYPE* m_pSQLType;
  int32_t m_nID = -1;
  std::string m_strText;
  bool m_bSeparator = false;

  tagScriptAsMenuItem();
  tagScriptAsMenuItem(const OBJECTTYPE& object, const SQLTYPE& sql, int32_t id, std::string text);
  static tagScriptAsMenuItem Separator();
};


class CListCtrlOstrelCmpSchObjBase : public CListCtrlOstrelCmpDBObj, public IPaneOstrelCmpSchObjBase {
 public:
  static constexpr int ID_CUT = 57635, ID_COPY = 57634;
  static constexpr uint32_t STR_SCRIPT_AS = 342, STR_SCRIPT_SELECTION_AS = 464;

  CListCtrlOstrelCmpSchObjBase(CWndOstrelCmpDBObj* view, CDOstrelCmpSchObjBase* store, uint32_t side);
  CDOstrelCmpSchObjBase* GetDoCmpSchObjBase() const override { return m_pDoSchObj; }
  unsigned GetPaneSide() const override { return GetID() & 1; }
  COstrelCmpBase* GetPaneCmp() const override;
  NODE* GetPaneNode() const override;
  // The title of a schema-object side (the pane interface's).
  void GetTitleInfo(tagTitleInfo& info) override { IPaneOstrelCmpSchObjBase::GetTitleInfo(info); }
  CWndOstrelCmpDBObj* GetWndOwner() const { return m_pWndOwner; }
  // The view's comparison as a schema-object comparison (null otherwise).
  COstrelCmpSchObjBase* GetCmpSchObjBase() const;

  // ---- script as ---------------------------------------------------------------------------
  virtual const char* GetScriptAsItemName();
  // Fills the entries of the submenu; their count. Lists that script
  // nothing give none.
  virtual size_t GetScriptAsMenuItems(std::vector<tagScriptAsMenuItem>& items) = 0;
  // A request covers the text-selected rows rather than the selected rows.
  virtual bool IsScriptAsTextSelection() = 0;
  virtual int32_t GetScriptAsItemCount() = 0;
  // Whether the repository holds a script of the entry's kinds for this
  // side's data source (the XML entry always); false without the pool.
  virtual bool HasScriptAs(const tagScriptAsMenuItem& item);
  // The submenu at the Cut item, else at the Copy item, with a separator
  // after it: the submenu, or null when the list offers no entries or the
  // menu has neither item. Separators never come first, last or twice.
  wxMenu* InsertScriptAsMenu(wxMenu* menu);

  bool IsRowSelectionAllowed() override { return false; }
  void OnPrePopupMenu(wxMenu* menu) override;

 protected:
  // The header each concrete list fills.
  CHeaderCtrlCmpBase* m_pHeaderSchObj = nullptr;

 private:
  CDOstrelCmpSchObjBase* m_pDoSchObj;
  CWndOstrelCmpDBObj* m_pWndOwner;
};

// Rows that are tree nodes: Open, Explore and Ignore Object on them.
class CListCtrlOstrelCmpSchObjNode : public CListCtrlOstrelCmpSchObjBase {
 public:
  static constexpr int ID_OPEN = 57601, ID_EXPLORE = 1545, ID_IGNORE_OBJECT = 1916;

  CListCtrlOstrelCmpSchObjNode(CWndOstrelCmpDBObj* view, CDOstrelCmpSchObjBase* store, uint32_t side);
  bool IsRowSelectionAllowed() override;
  // A row whose node is ignored always tells so in its tip.
  bool IsDisplayToolTip(const GETTEXT& text, int32_t row, int32_t col) override;

  // The tree nodes of the selected rows opened (double click, Open).
  void OnOpen();
  void OnUpdateOpen(wxUpdateUIEvent& e);
  void OnExplore();
  void OnUpdateExplore(wxUpdateUIEvent& e);
  // Ignores (or unignores, as the reference node stands) the selected
  // rows' schema objects; the reference is the selection mark's node when
  // it is selected and a schema object, else the first node.
  void OnIgnoreObject();
  void OnUpdateIgnoreObject(wxUpdateUIEvent& e);
  // The nodes Ignore Object takes and its reference node (null when none).
  NODE* GetIgnoreNodes(std::vector<NODE*>& nodes);
  // The text Ignore Object shows for the nodes.
  static const char* GetIgnoreText(size_t count, bool referenceIgnored);

 private:
  void BindNodeCommands();
};

// Rows that belong to objects: the commands act on those objects' nodes.
class CListCtrlOstrelCmpSchObjMetaData : public CListCtrlOstrelCmpSchObjBase {
 public:
  static constexpr int ID_OPEN = 57601, ID_EXPLORE = 1545, ID_ADD_TO_TREE = 144, ID_RECOMPARE = 654, ID_START = 139;

  CListCtrlOstrelCmpSchObjMetaData(CWndOstrelCmpDBObj* view, CDOstrelCmpSchObjMetaData* store, uint32_t side);
  ~CListCtrlOstrelCmpSchObjMetaData() override;
  CDOstrelCmpSchObjMetaData* GetDoCmpSchObjMD() const;
  bool OnCreate() override;
  bool IsRowSelectionAllowed() override;
  int32_t GetMenuDefaultItemID() override { return ID_OPEN; }
  // The schema-object base's menu, then Explore and Open after Recompare
  // (or Start).
  void OnPrePopupMenu(wxMenu* menu) override;
  bool AllowCopy() override;
  using CListCtrlOstrelCmpSchObjBase::AllowCopy;
  void OnEditCopy() override;

  // The nodes of the objects the selection belongs to: under a facade of
  // many objects the selected rows' objects (the focus row's when none is
  // selected, unless it is missing here), else the comparison's own node;
  // unique, sorted by identity. `byName` orders them by name instead.
  size_t GetObjectNodes(std::vector<NODE*>& nodes, bool byName = false);
  // The node of the object that the comparison's item belongs to on this
  // side (many mode): the list item of the same catalog, schema and name.
  virtual NODE* GetItemObjectNode(uint64_t itemID);

  void OnOpen();
  void OnUpdateOpen(wxUpdateUIEvent& e);
  void OnExplore();
  void OnUpdateExplore(wxUpdateUIEvent& e);
  void OnAddToTree();
  void OnUpdateAddToTree(wxUpdateUIEvent& e);
  // The tree's selected node takes the selection's objects.
  bool IsAddToTreeApplicable();

 protected:
  bool SetDragData(DragData& data) override;

 private:
  void BindObjectCommands();
  std::unique_ptr<COstrelSvcCmpRowSelect> m_pRowSelectMD;
};

// What an object list asks of the object-list view that owns it.
class IOstrelCmpSchObjLsView {
 public:
  using RowPairs = std::vector<std::pair<int32_t, int32_t>>;
  virtual ~IOstrelCmpSchObjLsView() = default;
  // The view as the data view its lists belong to.
  virtual CWndOstrelCmpDBObj* GetWndCmpDBObjLs() = 0;
  // The selected rows of both lists as pairs (see the view).
  virtual size_t GetSelectedRowPairs(RowPairs& pairs) const = 0;
};

// The list of objects of an object-list comparison.
class CListCtrlOstrelCmpSchObjLs : public CListCtrlOstrelCmpSchObjNode {
 public:
  static constexpr int32_t MENU_LS = 644;
  static constexpr int ID_DELETE = 723;
  static constexpr uint32_t STR_CANT_DELETE_VIRTUAL = 370, STR_DEL = 80;

  CListCtrlOstrelCmpSchObjLs(IOstrelCmpSchObjLsView* view, CDOstrelCmpSchObjBase* store, uint32_t side);
  ~CListCtrlOstrelCmpSchObjLs() override;
  // The owning object-list view (a CWndOstrelCmpSchObjLs).
  IOstrelCmpSchObjLsView* GetWndCmpSchObjLs() const { return m_pWndLs; }
  bool OnCreate() override;
  int32_t GetMenuResourceID() override;
  int32_t GetMenuDefaultItemID() override { return ID_OPEN; }
  bool AllowCopy() override;
  using CListCtrlOstrelCmpSchObjNode::AllowCopy;
  void OnEditCopy() override;
  void OnUpdateEditDelete(wxUpdateUIEvent& e) override;
  // Whether the selected pairs of the two lists may go below the tree's
  // selected node (Add To Tree of the object-list view).
  bool IsAddHereApplicable();
  // The add-here rule on the selected-row counts of this and the other list.
  static bool IsAddHereCounts(size_t mine, size_t other);

 protected:
  bool SetDragData(DragData& data) override;

 private:
  IOstrelCmpSchObjLsView* m_pWndLs;
  std::unique_ptr<COstrelSvcCmpRowSelect> m_pRowSelectLs;
};

// The headers of the schema-object lists.
class CHeaderCtrlCmpSchObjBase : public CHeaderCtrlCmpDBObj {
 public:
  using CHeaderCtrlCmpDBObj::CHeaderCtrlCmpDBObj;
};

class CHeaderCtrlCmpSchObjMetaData : public CHeaderCtrlCmpSchObjBase {
 public:
  using CHeaderCtrlCmpSchObjBase::CHeaderCtrlCmpSchObjBase;
};

class CHeaderCtrlCmpSchObjLs : public CHeaderCtrlCmpSchObjBase {
 public:
  using CHeaderCtrlCmpSchObjBase::CHeaderCtrlCmpSchObjBase;
};
