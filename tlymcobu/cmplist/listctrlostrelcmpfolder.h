// The lists whose rows are compared items of kind Item (objects or sub-folders
// backed by tree nodes): the item-level Script As commands every such list
// shares, and the side list of a folder comparison, whose rows are cut,
// pasted, deleted, sorted and dragged like the tree's own nodes.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "tlymcobu/cmplist/listctrlostrelcmpschobj.h"

class CDOstrelCmpFolder;
class COstrelDsPoolRepository;
class CQVTr;
class COstrelCmpFolder;
class SCRIPTAS_TYPE;
class wxUpdateUIEvent;

// Which list base the item mix-in stands on: a folder's rows are tree nodes;
// a list's rows are objects of a list comparison.
struct FolderItemTableType {};
struct LsItemTableType {};

// The item-level script-as rules, apart from the template.
namespace itemtable {
// The repository's pool (null without one) and the connection of the list's side.
COstrelDsPoolRepository* Pool();
CQVTr* SideTr(CListCtrlOstrelCmpSchObjBase& list);
// The entries of the submenu, in order.
std::vector<tagScriptAsMenuItem> MenuItems();
// The kinds the engine is not to offer for a request's flag word.
std::set<uint32_t> ExcludedKinds(uint32_t flags);
// The flag word of Create, Select Identity Info and XML: 2 when the
// repository records a side effect of identity information for the side's
// data source.
uint32_t IdentityFlags(CListCtrlOstrelCmpSchObjBase& list);
bool IsTextSelection(CListCtrlOstrelCmpSchObjBase& list);
int32_t ItemCount(CListCtrlOstrelCmpSchObjBase& list);
// Starts the request on the side's script-as worker: 0 started, non-zero not.
int32_t ScriptAs(CListCtrlOstrelCmpSchObjBase& list, const SCRIPTAS_TYPE& type, uint32_t flags);
void UpdateScriptAs(CListCtrlOstrelCmpSchObjBase& list, const SCRIPTAS_TYPE& type, wxUpdateUIEvent& e);
void UpdateIdentity(CListCtrlOstrelCmpSchObjBase& list, int id, wxUpdateUIEvent& e);
}  // namespace itemtable

template <class T>
using ItemTableBase =
    std::conditional_t<std::is_same_v<T, LsItemTableType>, CListCtrlOstrelCmpSchObjLs, CListCtrlOstrelCmpSchObjNode>;

template <class T>
class MXCListCtrlOstrelCmpItemTable : public ItemTableBase<T> {
 public:
  using Base = ItemTableBase<T>;
  static constexpr int ID_CREATE = 1970, ID_DROP = 1972, ID_RENAME = 1973, ID_REORG = 1987, ID_RECONSTRUCT = 1988,
                       ID_RESEED = 2124, ID_RESEED_IF = 2125, ID_SELECT_IDENTITY = 2127, ID_DELETE_ROWS = 1983,
                       ID_TRUNCATE = 1984, ID_XML = 2000;
  using Base::Base;

  size_t GetScriptAsMenuItems(std::vector<tagScriptAsMenuItem>& items) override {
    items = itemtable::MenuItems();
    return items.size();
  }
  bool IsScriptAsTextSelection() override { return itemtable::IsTextSelection(*this); }
  int32_t GetScriptAsItemCount() override { return itemtable::ItemCount(*this); }
  virtual int32_t OnScriptAs(const SCRIPTAS_TYPE& type, uint32_t flags) { return itemtable::ScriptAs(*this, type, flags); }
  virtual void OnUpdateScriptAs(const SCRIPTAS_TYPE& type, wxUpdateUIEvent& e) {
    itemtable::UpdateScriptAs(*this, type, e);
  }
  bool OnCreate() override {
    if (!Base::OnCreate()) return false;
    BindScriptAs();
    return true;
  }

 private:
  void BindScriptAs();
};

class CListCtrlOstrelCmpFolder;

class CHeaderCtrlCmpFolder : public CHeaderCtrlCmpSchObjBase {
 public:
  explicit CHeaderCtrlCmpFolder(CListCtrlOstrelCmpFolder* list);
  CListCtrlOstrelCmpFolder* GetList() const { return m_pList; }

 private:
  CListCtrlOstrelCmpFolder* m_pList;
};

class CListCtrlOstrelCmpFolder : public MXCListCtrlOstrelCmpItemTable<FolderItemTableType> {
 public:
  static constexpr int32_t MENU_FOLDER = 1202;
  static constexpr int ID_CUT = 57635, ID_PASTE = 57637, ID_ADD_TO_TREE = 144, ID_SORT = 1709;
  static constexpr uint32_t STR_DELETE = 79, STR_DEL = 80, STR_SORT = 83, STR_DELETE_ITEM = 281,
                            STR_DELETE_ITEMS = 282, STR_ASK_ONE = 6146, STR_ASK_MANY = 6147;
  static constexpr uint32_t IMAGE_ROOT_OPEN = 15495;

  // The folder view is the list's owner: any view of the folder comparison.
  CListCtrlOstrelCmpFolder(CWndOstrelCmpDBObj* view, CDOstrelCmpFolder* store, uint32_t side);
  ~CListCtrlOstrelCmpFolder() override;
  CDOstrelCmpFolder* GetDoCmpFolder() const { return m_pDoFolder; }
  CHeaderCtrlCmpFolder* GetHeader() const { return m_pHeader; }

  bool OnCreate() override;
  int32_t GetMenuResourceID() override;
  int32_t GetMenuDefaultItemID() override { return ID_OPEN; }
  bool IsSmallItemImage(int32_t row, uint32_t flags) override;
  bool AllowCopy() override;
  using MXCListCtrlOstrelCmpItemTable::AllowCopy;
  void OnEditCopy() override;
  void OnEditDelete() override;
  void OnUpdateEditDelete(wxUpdateUIEvent& e) override;
  void GetTitleInfo(tagTitleInfo& info) override;

  // The commands on the rows' nodes.
  void OnEditCut();
  void OnEditPaste();
  bool OnUpdateEditPaste();
  void OnAddToTree();
  bool OnUpdateAddToTree();
  void OnSort();
  // Enabled state; the text goes to `text`.
  bool OnUpdateSort(std::string& text);

  // The tree nodes of the selected rows (rows without one skipped).
  size_t GetSelectedNodes(std::vector<NODE*>& nodes);
  // Rows are selected, and each selected row's node may be deleted.
  bool IsSelectionDeletable();
  // The question Delete asks (caption and text) for the nodes.
  static void GetDeleteQuestion(const std::vector<NODE*>& nodes, std::string& caption, std::string& text);
  // The tree's selected node may take the rows' nodes.
  virtual bool IsAddToTreeTarget();

 protected:
  bool SetDragData(DragData& data) override;

 private:
  CDOstrelCmpFolder* m_pDoFolder;
  // A child window of the list, made with the list's window.
  CHeaderCtrlCmpFolder* m_pHeader = nullptr;
  std::unique_ptr<COstrelSvcCmpRowSelect> m_pRowSelectFolder;
};
