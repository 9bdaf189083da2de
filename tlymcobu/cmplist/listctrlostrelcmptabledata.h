// The side list of a table's rows in the table's data page. Besides the rows
// a data comparison shows, it queues rows towards the other side (Sync Left
// and Right, a drop of rows dragged from the other list), takes a pending
// synchronisation back (a drag of such a row onto the other list), queues
// deletes of rows this side holds alone, and scripts the whole table of its
// side through the Script As submenu. Whatever writes to a side is checked
// again, when it runs, against that side being read-only or closed to updates.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tlymcobu/cmplist/listctrlostrelcmpschobj.h"

class CDOstrelCmpTableData;
class COstrelCmpTableData;
class COstrelSvcCmpRowSelectData;
class SCRIPTAS_TYPE;
class wxDC;

// The header of the program's row lists.
class CHeaderCtrlTlymatch : public CHeaderCtrlCmpSchObjBase {
 public:
  using CHeaderCtrlCmpSchObjBase::CHeaderCtrlCmpSchObjBase;
};

class CListCtrlOstrelCmpTableData : public CListCtrlOstrelCmpSchObjBase {
 public:
  static constexpr int ID_CREATE = 1970, ID_DROP = 1972, ID_RENAME = 1973, ID_REORG = 1987, ID_RECONSTRUCT = 1988,
                       ID_RESEED = 2124, ID_RESEED_IF = 2125, ID_SELECT_IDENTITY = 2127, ID_DELETE_ROWS = 1983,
                       ID_TRUNCATE = 1984, ID_XML = 2000;
  // ScriptTableAs flag: the side's product describes a side effect of
  // selecting identity information; the reseed kinds are left out.
  static constexpr uint32_t SCRIPT_IDENTITY = 2;

  // The owning view is the table's data page.
  CListCtrlOstrelCmpTableData(CWndOstrelCmpDBObj* view, CDOstrelCmpTableData* store, uint32_t side);
  ~CListCtrlOstrelCmpTableData() override;
  CDOstrelCmpTableData* GetDoTableData() const { return m_pDoTableData; }
  COstrelCmpTableData* GetCmpTableData() const;
  // Made with the list, shown once the list's window takes it.
  CHeaderCtrlTlymatch* GetHeader() const { return m_pHeader; }
  COstrelSvcCmpRowSelectData* GetRowSelectData() const { return m_pRowSelect.get(); }
  // The kind of the side's table (table, view, ...), table-or-view while unknown.
  const OBJECTTYPE& GetObjectType() const;

  bool OnCreate() override;
  int32_t GetMenuResourceID() override;
  bool IsRowSelectionAllowed() override;
  // The data comparison's entries, the Script As submenu, then the
  // synchronize and refresh entries.
  void OnPrePopupMenu(wxMenu* menu) override;

  // ---- delete ----------------------------------------------------------------------------------
  // Queues the delete of each selected row on this side, ascending; each
  // row queued is deselected. Nothing when the rule of the command does not
  // hold now.
  void OnEditDelete() override;
  void OnUpdateEditDelete(wxUpdateUIEvent& e) override;
  // The rule of Delete for these rows: a comparison and rows new on this
  // side alone (none synchronized), deletes switched on, updates allowed on
  // this side and its update key available.
  bool CanDeleteItems(const std::vector<int32_t>& rows) const;

  // ---- script as -------------------------------------------------------------------------------
  const char* GetScriptAsItemName() override;
  size_t GetScriptAsMenuItems(std::vector<tagScriptAsMenuItem>& items) override;
  bool IsScriptAsTextSelection() override { return false; }
  int32_t GetScriptAsItemCount() override { return 1; }
  // The table of this side may be scripted now: its side is set, the
  // comparison is bound and idle, no script of it runs.
  bool CanScriptTable() const;
  // Scripts the whole table of this side on the table's worker; its end
  // opens the script window. 0 started, 1 a script of the side still runs,
  // -1 nothing started (no workspace or table facade, or no worker).
  int32_t ScriptTableAs(const SCRIPTAS_TYPE& type, uint32_t flags);
  // SCRIPT_IDENTITY when the repository describes a side effect of
  // selecting identity information for this side's product, else 0.
  uint32_t GetIdentityFlags() const;
  // The side's effective identity column (empty: none).
  std::string GetIdentityColumn() const;
  // The state of an identity command (2124, 2125, 2127).
  void OnUpdateScriptIdentity(int id, wxUpdateUIEvent& e);

  // ---- drag and drop between the two lists ------------------------------------------------------
  // Takes this side's pending synchronisation of the row back; 1 when it was queued.
  int32_t UnSyncItem(int32_t row) override;
  bool AllowDrop(bool copy) override;
  bool IsDragCopy() override;
  int32_t OnDrop(bool copy) override;
  // Starts a left drag from the row, as pressing it and moving the mouse
  // does; false when there is nothing to drag.
  bool BeginDragAt(int32_t row);
  // The paired list the drag data came from (null for any other drag).
  CListCtrlOstrelCmpTableData* GetDropSource() const;
  // The row an undo drag carries is drawn drop-highlighted until the drag ends (-1: none).
  int32_t GetDropHiliteRow() const { return m_nDropHilite; }
  void OnEndDrag(uint32_t flags) override;

 protected:
  // A drag that starts on a row with a pending update carries that row
  // alone (an undo drag); any other carries the selected rows.
  bool SetDragData(DragData& data) override;
  // A drag may start on a row whose synchronisation is pending, though such
  // a row is never selected.
  void OnLvnBeginDrag() override;
  void DrawItem(wxDC& dc, int32_t row, const wxRect& rc) override;

 private:
  void BindScriptAsCommands();
  CDOstrelCmpTableData* m_pDoTableData;
  CHeaderCtrlTlymatch* m_pHeader;
  std::unique_ptr<COstrelSvcCmpRowSelectData> m_pRowSelect;
  int32_t m_nDropHilite = -1;
  int32_t m_nDragStartRow = -1;  // the row a drag begins on, while it begins
};
