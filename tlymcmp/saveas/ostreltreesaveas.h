// A comparison tree as the owner of save-as runs. The writers need of a tree
// only what IOstrelSaveAsTree asks: a cell's text (or none for NULL), a
// column's label and SQL type, and a log. The items are whatever IDs the tree
// hands out for its nodes; the side is ignored (a tree row shows both).
#pragma once

#include <cstdint>
#include <string>

#include "tlymcmp/saveas/iostrelsaveashtml.h"
#include "tlymcmp/saveas/iostrelsaveasjson.h"
#include "tlymcmp/saveas/iostrelsaveastext.h"
#include "tlymcmp/saveas/iostrelsaveasxml.h"

class IOstrelSaveAsTree {
 public:
  virtual ~IOstrelSaveAsTree() = default;
  // The text of a cell into `text`; false for a cell that holds nothing (NULL).
  virtual bool GetTreeItemText(uint64_t item, uint32_t column, std::string& text) = 0;
  virtual std::string GetTreeColLabel(uint32_t column) = 0;
  // SQL type of a column's values: SQL_VARCHAR for text, SQL_BIGINT for
  // counts, and so on; numbers are written as numbers in JSON.
  virtual int16_t GetTreeColDataType(uint32_t column) = 0;
  virtual CQVLog* GetTreeLog() { return nullptr; }
  // For the HTML report: the items in view order, the column count, the
  // node's display name and path, and the comparison kind's caption.
  virtual uint64_t GetTreeItemCount() { return 0; }
  virtual uint32_t GetTreeColCount() { return 0; }
  virtual std::string GetTreeName() { return {}; }
  virtual std::string GetTreePath() { return {}; }
  virtual std::string GetTreeKindLabel() { return {}; }
};

class COstrelTreeSaveAs : public IOstrelSaveAsText,
                          public IOstrelSaveAsJSON,
                          public IOstrelSaveAsXML,
                          public IOstrelSaveAsHTML {
 public:
  explicit COstrelTreeSaveAs(IOstrelSaveAsTree& tree) : m_tree(tree) {}
  ~COstrelTreeSaveAs() override { StopSaveAsWait(true); }

  CQVLog* GetSaveAsLog() override { return m_tree.GetTreeLog(); }
  int16_t SaveAsGetColDataType(uint32_t, uint32_t column) override { return m_tree.GetTreeColDataType(column); }
  const char* GetSaveAsItemText(uint32_t, uint64_t item, uint32_t column, GETTEXT& gt) override {
    if (!m_tree.GetTreeItemText(item, column, m_strCell)) return gt.ResetToNull();
    tagBoundColAttr attr;
    attr.m_nSQLType = m_tree.GetTreeColDataType(column);
    gt.SetIND(static_cast<SQLLEN>(m_strCell.size()));
    return gt.GetTextSQL_C_CHAR(m_strCell.data(), static_cast<SQLLEN>(m_strCell.size()), attr, nullptr);
  }
  const char* GetSaveAsItemColLabel(std::string& text, uint32_t, uint32_t column) override {
    text = m_tree.GetTreeColLabel(column);
    return text.c_str();
  }

  // ---- HTML report ----
  void SaveAsHTMLGetDfltFileName(std::string& text) override;
  using IOstrelSaveAsHTML::SaveAsHTMLGetTitle;
  void SaveAsHTMLGetTitle(std::string& text) override;
  void SaveAsHTMLGetItemInfo(std::string& name, std::string& kind, std::string& info, std::string& path,
                             ImageInfo& image) override;
  int32_t SaveAsHTMLDataSource(std::ostream&, tagSaveAsHTML&) override { return 1; }
  int32_t SaveAsHTMLProperties(std::ostream& os, tagSaveAsHTML& p) override;
  int32_t SaveAsHTMLSQL(std::ostream&, tagSaveAsHTML&) override { return 1; }
  int32_t SaveAsHTMLDetail(std::ostream& os, tagSaveAsHTML& p) override;

 private:
  int32_t SaveAsHTMLDetailPage(std::ostream& os, tagSaveAsHTML& p, uint64_t first, uint64_t end, uint32_t page,
                               uint32_t pages);
  IOstrelSaveAsTree& m_tree;
  std::string m_strCell;
};
