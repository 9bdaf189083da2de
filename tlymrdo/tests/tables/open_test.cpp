// Remembered tabs (open items) and their row filters on repositories of
// every product: saved as the workspace saves them, read per bookmark and per
// comparison document, deleted per bookmark, and named in failure messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tlymrdo/tables/ostrelopen.h"
#include "testsupport/repofixture.h"

using rdotest::RepositoryTest;
using rdotest::Trim;
using Item = CDOstrelOpen::tagBUF;

namespace {

// Gives the tests bookmark nodes, saved tabs with one filter pair each, and a short text form of
// the keys. The helpers do not commit, so a test decides itself whether its rows last or go with a
// rollback.
class OpenTest : public RepositoryTest {
 protected:
  // Bookmark nodes of two documents, as the workspace tree holds them.
  void AddBookmark(int32_t node, int32_t cmpOid) {
    // A failed ASSERT in a helper leaves only the helper. The test goes on and fails later for
    // want of the node.
    ASSERT_TRUE(Exec("insert into ostrel_node (node_no, cmp_oid, node_name, node_type_cd) values (" +
                     std::to_string(node) + ", " + std::to_string(cmpOid) + ", 'Last Open Bookmark', 'BOOKMARK')"));
  }
  // Writes items (bookmark, item) showing node 100 + item, each with one row
  // filter pair (item, item + 1).
  void SaveItems(std::initializer_list<std::pair<int32_t, int32_t>> keys) {
    // Tabs and filters are separate tables with the same key of bookmark and item. Nothing here
    // checks that the bookmark exists as a node, which lets a test save tabs for a missing one.
    CDOstrelOpen open(m_tr.get());
    CDOstrelOpenRowFilter filters;
    filters.SetTransObject(m_tr.get());
    for (auto [bookmark, item] : keys) {
      ASSERT_NE(open.AddItem(bookmark, item, "SETTINGS", "CONTENTS", false, 100 + item, nullptr, -1), nullptr);
      ASSERT_NE(filters.AddColPair(bookmark, item, static_cast<int16_t>(item), static_cast<int16_t>(item + 1)),
                nullptr);
    }
    int64_t affected = 0;
    ASSERT_EQ(open.Update(affected), 0) << AllMessages();
    ASSERT_EQ(filters.Update(affected), 0) << AllMessages();
    // One execution of the insert per tab. The count starts from nothing because the object is new
    // in each call.
    EXPECT_EQ(open.GetStmtExecuteCount(CDOstrelOpen::InsertID), keys.size());
    open.ClearTransObject();
    filters.ClearTransObject();
  }
  // The held rows' keys as "bookmark/item".
  template <class Table>
  static std::vector<std::string> Keys(const Table& t) {
    // Works for both tables because their rows share the names bookmark_no and item_no.
    std::vector<std::string> out;
    for (uint64_t i = 0; i < t.RowCount(); ++i)
      out.push_back(std::to_string(t.GetRow(i)->bookmark_no) + "/" + std::to_string(t.GetRow(i)->item_no));
    return out;
  }
};

using List = std::vector<std::string>;

}  // namespace

TEST_P(OpenTest, SavedTabsComeBackInItemOrderWithTheirKindsOfNode) {
  CDOstrelOpen open(m_tr.get());
  // Saved out of order: the retrieve orders by item.
  ASSERT_NE(open.AddItem(50, 2, "SETTINGS", nullptr, false, -1, "Orders", 31), nullptr);
  // The browser tab shows no node: -1 and nullptr must come back as NULL indicators, not as
  // values.
  ASSERT_NE(open.AddItem(50, 0, "DETAIL", nullptr, true, -1, nullptr, -1), nullptr);
  Item* node = open.AddItem(50, 1, "PROPS", "ITEMS", false, 31, nullptr, -1);
  ASSERT_NE(node, nullptr);
  CDOstrelOpen::SetRowFilterMask(node, 0x1f);
  CDOstrelOpen::SetColFilterMask(node, 0xabcd);
  int64_t affected = 0;
  ASSERT_EQ(open.Update(affected), 0) << AllMessages();
  ASSERT_EQ(m_tr->Commit(), 0);

  // A second object reads the rows, so what is checked comes from the table and not from the rows
  // still held by the first.
  CDOstrelOpen back;
  back.SetTransObject(m_tr.get());
  uint64_t n = 0;
  ASSERT_EQ(back.Retrieve(50, n), 0) << AllMessages();
  ASSERT_EQ(n, 3u);
  const Item* browser = back.GetRow(0);
  EXPECT_EQ(browser->item_no, 0);
  EXPECT_EQ(browser->browser_ind, 1);
  EXPECT_EQ(Trim(browser->view_cd), "DETAIL");
  EXPECT_EQ(browser->ind_main_view_cd, SQL_NULL_DATA);
  EXPECT_EQ(browser->ind_node_no, SQL_NULL_DATA);
  EXPECT_EQ(browser->ind_virtual_node_name, SQL_NULL_DATA);
  EXPECT_EQ(browser->ind_virtual_node_parent_no, SQL_NULL_DATA);
  EXPECT_EQ(browser->retrieve_ind, 0);
  // No mask was set for this tab, and the column still holds the text 0 instead of NULL.
  EXPECT_EQ(Trim(browser->row_filter_mask), "0");
  EXPECT_EQ(Trim(browser->col_filter_mask), "0");

  const Item* shown = back.GetRow(1);
  EXPECT_EQ(shown->browser_ind, 0);
  EXPECT_EQ(shown->node_no, 31);
  EXPECT_EQ(Trim(shown->main_view_cd), "ITEMS");
  EXPECT_EQ(Trim(shown->row_filter_mask), "1f");
  EXPECT_EQ(Trim(shown->col_filter_mask), "abcd");
  EXPECT_EQ(CDOstrelOpen::GetRowFilterMask(shown), 0x1fu);
  EXPECT_EQ(CDOstrelOpen::GetColFilterMask(shown), 0xabcd);

  // A virtual node is known by its name and its parent's number, 31 here, while node_no stays
  // NULL.
  const Item* virt = back.GetRow(2);
  EXPECT_EQ(virt->ind_node_no, SQL_NULL_DATA);
  EXPECT_STREQ(virt->virtual_node_name, "Orders");
  EXPECT_EQ(virt->virtual_node_parent_no, 31);
  EXPECT_NE(virt->audit.ind_ctrl_ins_dtm, SQL_NULL_DATA);
  EXPECT_EQ(Trim(virt->audit.ctrl_usr_id), ServerUser());
  EXPECT_TRUE(Errors().empty()) << AllMessages();
  open.ClearTransObject();
  back.ClearTransObject();
}

TEST_P(OpenTest, MasksAreStoredAsLowerCaseHexWithoutLeadingZeros) {
  struct Case {
    uint32_t row;
    uint16_t col;
    const char* rowText;
    const char* colText;
  };
  // The cases take both masks to the ends of their types: 32 bits fill eight hex digits and 16
  // bits fill four. The mixed-case literals show that letters are stored in lower case.
  const Case cases[] = {{0, 0, "0", "0"}, {0x1f, 0x1, "1f", "1"}, {0x80000000u, 0x8000, "80000000", "8000"},
                        {0xffffffffu, 0xffff, "ffffffff", "ffff"}, {0xABCDEF, 0xBEEF, "abcdef", "beef"}};
  CDOstrelOpen open(m_tr.get());
  int32_t item = 0;
  for (const Case& c : cases) {
    Item* r = open.AddItem(60, item++, "SETTINGS", nullptr, false, 1, nullptr, -1);
    ASSERT_NE(r, nullptr);
    CDOstrelOpen::SetRowFilterMask(r, c.row);
    CDOstrelOpen::SetColFilterMask(r, c.col);
  }
  int64_t affected = 0;
  ASSERT_EQ(open.Update(affected), 0) << AllMessages();
  ASSERT_EQ(m_tr->Commit(), 0);
  // Reads the stored text by plain SQL, so a fault shared by the setter and the getter could not
  // hide. Ordering by item_no lines the rows up with the cases, whose items count from 0.
  auto stored = Query("select row_filter_mask, col_filter_mask from ostrel_open where bookmark_no = 60 order by item_no");
  ASSERT_EQ(stored.rows.size(), std::size(cases));
  uint64_t n = 0;
  ASSERT_EQ(open.Retrieve(60, n), 0);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].rowText);
    EXPECT_EQ(Cell(stored.rows[i][0]), cases[i].rowText);
    EXPECT_EQ(Cell(stored.rows[i][1]), cases[i].colText);
    EXPECT_EQ(CDOstrelOpen::GetRowFilterMask(open.GetRow(i)), cases[i].row);
    EXPECT_EQ(CDOstrelOpen::GetColFilterMask(open.GetRow(i)), cases[i].col);
  }
  // What is no mask reads as none.
  Item junk{};
  // A valid mask is set first and its text then overwritten, so the 0 below comes from text that
  // is not hex.
  CDOstrelOpen::SetRowFilterMask(&junk, 5);
  std::strcpy(junk.row_filter_mask, "zz");
  EXPECT_EQ(CDOstrelOpen::GetRowFilterMask(&junk), 0u);
  junk.ind_col_filter_mask = SQL_NULL_DATA;
  EXPECT_EQ(CDOstrelOpen::GetColFilterMask(&junk), 0u);
  open.ClearTransObject();
}

TEST_P(OpenTest, ADocumentReadsItsOwnBookmarksInOrderAndSkipsOrphanFilters) {
  AddBookmark(20, 1);
  AddBookmark(10, 1);
  AddBookmark(30, 2);  // another document
  // 40 is no node at all.
  SaveItems({{20, 1}, {10, 2}, {20, 0}, {30, 0}, {40, 0}, {10, 0}});
  // A filter whose item is gone.
  ASSERT_TRUE(Exec("delete from ostrel_open where bookmark_no = 20 and item_no = 1"));
  ASSERT_EQ(m_tr->Commit(), 0);

  CDOstrelOpen open(m_tr.get());
  CDOstrelOpenRowFilter filters;
  filters.SetTransObject(m_tr.get());
  uint64_t n = 0;
  ASSERT_EQ(open.RetrieveCmpOid(1, n), 0) << AllMessages();
  EXPECT_EQ(n, 3u);
  EXPECT_EQ(Keys(open), (List{"10/0", "10/2", "20/0"}));
  // Row 1 is 10/2, and SaveItems gave item 2 the node 100 + 2.
  EXPECT_EQ(open.GetRow(1)->node_no, 102);
  ASSERT_EQ(filters.RetrieveCmpOid(1, n), 0) << AllMessages();
  // The filter of 20/1 is still stored, but reading by document leaves it out because its tab is
  // gone.
  EXPECT_EQ(Keys(filters), (List{"10/0", "10/2", "20/0"}));
  EXPECT_EQ(filters.GetRow(1)->col_no_1, 2);
  EXPECT_EQ(filters.GetRow(1)->col_no_2, 3);
  // By bookmark, the orphan filter is read all the same.
  ASSERT_EQ(filters.Retrieve(20, n), 0);
  // These are 20/0 and the orphan 20/1.
  EXPECT_EQ(n, 2u);
  // A document or bookmark without rows.
  for (auto* count : {&n}) {
    // The count still holds 2 from the read before, so the 0 must be written by the call even when
    // it finds nothing.
    EXPECT_EQ(open.RetrieveCmpOid(3, *count), SQL_NO_DATA);
    EXPECT_EQ(*count, 0u);
    EXPECT_EQ(open.Retrieve(99, *count), SQL_NO_DATA);
    EXPECT_EQ(filters.Retrieve(99, *count), SQL_NO_DATA);
    EXPECT_EQ(*count, 0u);
  }
  EXPECT_TRUE(Errors().empty()) << AllMessages();
  open.ClearTransObject();
  filters.ClearTransObject();
}

TEST_P(OpenTest, DeletingABookmarkTakesOnlyItsRowsAndAnEmptyOneIsNoError) {
  SaveItems({{70, 0}, {70, 1}, {71, 0}});
  CDOstrelOpen open(m_tr.get());
  CDOstrelOpenRowFilter filters;
  filters.SetTransObject(m_tr.get());
  // Filters first, as the workspace saves its tabs.
  EXPECT_EQ(filters.Delete(70), 0);
  EXPECT_EQ(open.Delete(70), 0);
  // The second round finds no rows and still gives 0, where a retrieve without rows gives
  // SQL_NO_DATA. A caller can clear a bookmark without asking first whether it has tabs.
  EXPECT_EQ(filters.Delete(70), 0);
  EXPECT_EQ(open.Delete(70), 0);
  ASSERT_EQ(m_tr->Commit(), 0);
  // The union keeps duplicates on purpose: 71/0 is left once in each table, and a plain union
  // would merge the two into one row.
  auto left = Query("select bookmark_no, item_no from ostrel_open union all "
                    "select bookmark_no, item_no from ostrel_open_row_filter");
  ASSERT_EQ(left.rows.size(), 2u);
  for (const auto& row : left.rows) EXPECT_EQ(Cell(row[0]) + "/" + Cell(row[1]), "71/0");
  EXPECT_TRUE(Errors().empty()) << AllMessages();
  open.ClearTransObject();
  filters.ClearTransObject();
}

TEST_P(OpenTest, AFailedWriteNamesTheBookmarkOrNull) {
  // This row is not committed. The clash below happens inside the same transaction, and the
  // rollback after it removes this row too.
  SaveItems({{80, 0}});
  CDOstrelOpen open(m_tr.get());
  int64_t affected = 0;
  // The same item again breaks the key; an item without a bookmark breaks NOT NULL.
  ASSERT_NE(open.AddItem(80, 0, "SETTINGS", nullptr, false, 1, nullptr, -1), nullptr);
  EXPECT_EQ(open.Update(affected), -1);
  // PostgreSQL refuses further statements in a transaction after an error, so the second failure
  // needs a new one to be a failure of its own.
  m_tr->Rollback();
  // Drops the row that failed, so the next Update holds only the tab without a bookmark.
  open.ResetRows();
  // A bookmark of -1 is written as NULL, and the message then says NULL instead of a number.
  ASSERT_NE(open.AddItem(-1, 0, "SETTINGS", nullptr, false, 1, nullptr, -1), nullptr);
  EXPECT_EQ(open.Update(affected), -1);
  m_tr->Rollback();
  auto errors = Errors();
  auto has = [&](const std::string& s) {
    // Looks for a part of each message, as more text may stand around the table and the key.
    for (const auto& e : errors)
      if (e.find(s) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(has("Error inserting into ostrel_open\nbookmark_no: 80")) << AllMessages();
  EXPECT_TRUE(has("Error inserting into ostrel_open\nbookmark_no: NULL")) << AllMessages();
  open.ClearTransObject();
}

TEST_P(OpenTest, VirtualNodeNamesAreStoredAsDataAndCutToTheColumn) {
  struct Case {
    std::string name;
    std::string stored;  // empty: the same as name
  };
  // Four names carry quotes, brackets or SQL and must come back unchanged. The last has 300
  // characters and is cut to 256.
  const Case cases[] = {{"it's", ""},  {"x'; delete from ostrel_open; --", ""}, {"\"Orders\"", ""},
                        {"[dbo].[T]", ""}, {std::string(300, 'v'), std::string(256, 'v')}};
  CDOstrelOpen open(m_tr.get());
  int32_t item = 0;
  for (const Case& c : cases) ASSERT_NE(open.AddItem(90, item++, "SETTINGS", nullptr, false, -1, c.name.c_str(), 4), nullptr);
  int64_t affected = 0;
  ASSERT_EQ(open.Update(affected), 0) << AllMessages();
  ASSERT_EQ(m_tr->Commit(), 0);
  uint64_t n = 0;
  ASSERT_EQ(open.Retrieve(90, n), 0);
  // All rows are still there, so the delete inside the second name was stored as text and not run.
  ASSERT_EQ(n, std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(open.GetRow(i)->virtual_node_name, cases[i].stored.empty() ? cases[i].name : cases[i].stored);
  // Exactly one warning: the long name gives it, and the four that fit give none.
  EXPECT_EQ(Messages(MSGTYPE::WARNING), (List{"String truncated"})) << AllMessages();
  open.ClearTransObject();
}

RDO_INSTANTIATE(OpenTest);
