// A comparison tree saved or copied: text, CSV, JSON and XML of the items
// view (the visible items in the view's order, the view's columns) and the
// tree's HTML report (its counters, statuses and properties on the index page,
// every item that passes the tree's filter on the detail pages, in the tree's
// sort, with the cells' colours and pictures).
//
// Items handed to the text-like writers are row ids of the tree's item store
// and columns are item-store column numbers; GetViewItems and GetViewColumns
// give those of the view as it is now.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tlymcmp/saveas/ostreltreesaveas.h"

class COstrelCmpTree;
class CQVTr;

class COstrelCmpTreeSaveAs : public IOstrelSaveAsTree, public COstrelTreeSaveAs {
 public:
  // Told to the tree's window when a save-as thread begins and ends (the end
  // carries the result in lParam); wParam is the side.
  static constexpr uint32_t WM_SAVEAS_BEGIN = 34188;
  static constexpr uint32_t WM_SAVEAS_END = 34189;

  explicit COstrelCmpTreeSaveAs(COstrelCmpTree& tree, CQVLog* log = nullptr);
  ~COstrelCmpTreeSaveAs() override;

  // The visible items in the view's order (row ids).
  std::vector<uint64_t> GetViewItems();
  // The view's columns in its order, as item-store column numbers.
  std::vector<uint32_t> GetViewColumns();

  void OnSaveAsThreadBegin(uint32_t side) override;
  void OnSaveAsThreadEnd(int32_t result, uint32_t side) override;

  // ---- the tree as the writers see it ----
  bool GetTreeItemText(uint64_t item, uint32_t column, std::string& text) override;
  std::string GetTreeColLabel(uint32_t column) override;
  int16_t GetTreeColDataType(uint32_t column) override;
  CQVLog* GetTreeLog() override { return m_pLog; }
  std::string GetTreeName() override;
  std::string GetTreePath() override;
  std::string GetTreeKindLabel() override;

  // ---- HTML report ----
  void SaveAsHTMLGetItemInfo(std::string& name, std::string& kind, std::string& info, std::string& path,
                             ImageInfo& image) override;
  int32_t SaveAsHTMLDataSource(std::ostream& os, tagSaveAsHTML& p) override;
  int32_t SaveAsHTMLProperties(std::ostream& os, tagSaveAsHTML& p) override;
  int32_t SaveAsHTMLDetail(std::ostream& os, tagSaveAsHTML& p) override;

 private:
  struct tagCounterPair {
    uint64_t count;
    const COUNTER_TYPE_OBJ* kind;
  };
  // One counter row of the properties block: the label and its counts.
  void SaveAsHTMLWriteCounterObj(std::ostream& os, tagSaveAsHTML& p, const std::string& label,
                                 const std::vector<tagCounterPair>& pairs, uint32_t filter);
  void SaveAsHTMLWriteStatusRows(std::ostream& os, tagSaveAsHTML& p, uint32_t filter);
  void SaveAsHTMLWriteComparisons(std::ostream& os);
  int32_t SaveAsHTMLDetailPage(std::ostream& os, tagSaveAsHTML& p, const std::vector<int64_t>& items,
                               uint64_t first, uint64_t end, uint32_t page, uint32_t pages);

  COstrelCmpTree& m_cmpTree;
  CQVLog* m_pLog;
};

// The tree's HTML report at `path` (index page, its pages, style sheet and
// pictures beside it) on this thread: 0, 4096 canceled, -1 failed, -2 the
// pictures could not be placed.
int32_t SaveCmpTreeAsHTML(COstrelCmpTree& tree, const tagSaveAsHTML& options, const std::string& path,
                          CQVLog* log = nullptr);
// The items view as Text, Text with headers, CSV, JSON or XML at `path` on
// this thread: 0, 4096 canceled, -1 failed.
int32_t SaveCmpTreeAs(COstrelCmpTree& tree, const SAVEAS_FORMAT& format, const std::string& path,
                      const ENCODING& encoding = ENCODING::UTF8, CQVLog* log = nullptr);
