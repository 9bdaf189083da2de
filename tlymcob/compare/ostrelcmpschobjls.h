// The comparison of two lists of schema objects of one kind (tables and
// views, procedures, sequences): each side's list data object fetches the
// objects that match the side's patterns and subtype filter, and the engine
// pairs them by name and signature. The filters of both sides are stored in
// one transaction before every retrieve.
#pragma once

#include <cstdint>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "tlymcob/compare/ostrelcmpschobjbase.h"
#include "tlymcob/compare/ostrelcmpschobjfcd.h"
#include "tlymmn/workspace/treecontent.h"

class CDOstrelCmpSchObjLs;
class COstrelCmpSchObjLsFcd;

class COstrelCmpSchObjLs : public COstrelCmpSchObjBase, public IOstrelTreeVirtualContent {
 public:
  COstrelCmpSchObjLs(COstrelCmpSchObjFcd* fcd, const SYNCID& kind, COstrel* owner);
  ~COstrelCmpSchObjLs() override;

  void SetDo(int side, CDOstrelCmpSchObjLs* store);
  CDOstrelCmpSchObjLs* GetDoCmpSchObjLs(int side) const;
  using COstrelCmpSchObjBase::GetDo;
  using COstrelCmpSchObjBase::SetDo;
  // The list facade whose list this is; null under any other facade.
  COstrelCmpSchObjLsFcd* GetCmpSchObjLsFcd() const;

  // The main list whose rows this list shows; none for a main list.
  virtual COstrelCmpSchObjLs* GetCmpLsSource() const { return nullptr; }
  // -1 for a main list; a list of the objects new on one side answers its side.
  virtual int32_t GetVirtualID() const { return -1; }
  bool IsMain() const { return GetVirtualID() == -1; }
  bool IsVirtualNew() const { return !IsMain(); }

  bool AllowExcludeFromSelect() const override { return false; }
  bool IsSharedSettingsApplicable() const override { return true; }
  bool GetSharedSettingsDflt() const override { return true; }
  bool IsObjectFilterApplicable() const override { return true; }
  // A list can be fetched again whenever it is not busy.
  bool AllowRetrieve() const override { return !IsActive(); }
  // Bound to the node's result sets, and both sides have one.
  bool IsEffectivelySet(const NODE* node) const override;
  // A facade's stop that spares what the scheduler runs leaves a running
  // comparison of the list alone; any other stop stops it.
  void StopThreads(uint32_t flags) override;
  using COstrelCmpSchObjBase::StopThreads;
  // A list's data is its facade's: a list facade resets the list with the
  // comparisons that run over it.
  void ResetData(uint32_t flags) override;
  using COstrelCmpSchObjBase::ResetData;
  // The list's own reset, as its facade makes it: the lists of its virtual
  // folders first (their results point into its rows), then its own data.
  void ResetDataOwn(uint32_t flags);
  // The patterns of each side; without a workspace facade nothing (1).
  int32_t SaveAsHTMLObjectFilter(std::ostream& os, tagSaveAsHTML& report) override;

  // Both sides' subtype filters in one repository transaction: a side that
  // fails rolls both back; the rows a committed side wrote are marked saved.
  void SaveFilter() override;
  // The filters are stored before each retrieve.
  void OnPreRetrieve() override;

  // ---- the list's objects in the workspace tree
  int64_t GetRowNewCount(int side) const override { return COstrelCmpSchObjBase::GetRowNewCount(side); }
  // One virtual node per compared object, in the comparison's order, below
  // the item or, for an object of one side alone, below that side's folder
  // when there is one; each result then holds its node.
  void PopulateTree(IOstrelTreeObjectSink& tree, void* item, NODE* const folders[2], NodeSet* set) override;
  // The virtual node of one compared object (not inserted).
  bool MakeObjectNode(uint64_t itemID, NODE& node) const;
  // The kind's insertion of one compared object (rows: each side's row id,
  // -1 where missing) below the parent after `after` (null: last): the
  // tree's node, null when nothing was inserted.
  virtual NODE* AddToTree(IOstrelTreeObjectSink& tree, void* parent, void* after, const int64_t rows[2], bool virt,
                          NodeSet* set);
  // One result as a tree item below the parent: the result and each side's
  // row then hold the node.
  NODE* AddToTree(IOstrelTreeObjectSink& tree, void* parent, uint64_t itemID, bool virt, NodeSet* set);
  // The item ids in the list's current order: the view's when nothing is
  // filtered out, else every result sorted by the current sort. False when
  // that sort could not be made (the ids are then in result order).
  bool GetSortedItemIDs(std::vector<uint64_t>& ids, const char* source) const;
  // The result nodes of all items in the current order: 0, or -1 (none).
  int32_t GetSortedBaseNodes(std::vector<NODE*>& nodes) const;

  // ---- background population of a virtual node
  // Flag bit 0x1 closes the comparison when done, 0x2 shows the node as
  // refreshing while it is retrieved.
  static constexpr uint32_t POPULATE_CLOSE = 0x1;
  static constexpr uint32_t POPULATE_SHOW_REFRESHING = 0x2;
  // Starts the population on a thread of its own: 0 started, 1 not started
  // because the comparison runs, -1 failed (reported).
  int32_t PopulateVirtualStart(NODE* node, uint32_t flags);
  void PopulateVirtual(NODE* node, uint32_t flags) override { PopulateVirtualStart(node, flags); }
  // Retrieves the list for the node and waits for it: 0, or the failure
  // (negative) or the stop (bit 0x1000) of the retrieve.
  int32_t PopulateVirtualEx(NODE* node, uint32_t flags);
  static uint32_t PopulateVirtualProc(void* param);

  // ---- the lists of a main list's virtual folders
  // The list of the objects new on `side` that this main list fetches again
  // after each of its comparisons and resets with itself (null: none).
  void SetNewList(int side, COstrelCmpSchObjLs* ls);
  // Takes the side's registration back while it still names ls.
  void ClearNewList(int side, const COstrelCmpSchObjLs* ls);
  COstrelCmpSchObjLs* GetNewList(int side) const;

 protected:
  // Each registered list reset with the flags (less bit 2, its threads
  // stopped first): its results point into this list's rows.
  void ResetNewLists(uint32_t flags);
  // Each registered list compared again for its own node, waiting for it;
  // `reset` empties it first, so that it does not keep what it has.
  void RetrieveNewLists(bool reset);
  // The comparing step of a list of the objects new on `side`: a copy of
  // every result of the source whose object the other side lacks, counted
  // as new on `side`, shown when it passes this list's row filter. 0, or
  // CMP_STOPPED.
  int32_t TallymatchNew(const COstrelCmpSchObjLs& source, int side);

  // The filter table of one side at the indentation level: catalog and
  // schema patterns ("(All)" when empty) where the side uses them, the name
  // pattern; the table stays open unless `close`.
  void WriteObjectFilterRows(std::ostream& os, int side, int level, bool close = true);
  // One row of it: the label as HTML, the value escaped.
  static void WriteObjectFilterRow(std::ostream& os, int level, const std::string& labelHTML, const std::string& value);

 private:
  CDOstrelCmpSchObjLs* m_pDoLs[2] = {nullptr, nullptr};
  // Held while a registered list is reset or compared, so that it cannot go meanwhile.
  mutable std::mutex m_lockNew;
  COstrelCmpSchObjLs* m_pNew[2] = {nullptr, nullptr};
};

// The facade of a list node: its main list comparison and the comparisons
// that run over every object of the list.
class COstrelCmpSchObjLsFcd : public COstrelCmpSchObjFcd {
 public:
  using COstrelCmpSchObjFcd::COstrelCmpSchObjFcd;
  virtual COstrelCmpSchObjLs* GetCmpSchObjLs() const = 0;
  // The side's data source, the node's name and the side's name pattern
  // (when one is set), then the kind of a comparison other than the list;
  // null (empty text) without a comparison, node, facade or data source.
  const char* GetSaveAsFileName(std::string& text, int side, const COstrelCmpBase* cmp) override;
};

