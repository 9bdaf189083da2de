// The text selection without a window: a small grid of texts whose owner
// says which rows and columns may take part.
#include "tlymmn/listctrl/ostreltextsel.h"

#include <gtest/gtest.h>

#include <map>

#include "qvcom/report/qvmsg.h"
#include "qvcom/values/qvgettext.h"
#include "testsupport/logcapture.h"

namespace textsel_test {

using Rows = std::vector<int32_t>;

// Stands in for the list that owns the texts. The selection logic under test sits in the base
// class, which asks back through these overrides for counts, permissions and texts. The data
// members are public so that a test can change the list between two calls, and read afterwards
// what reached the clipboard.
class Grid : public IOstrelTextSel {
 public:
  Grid(int rows, int cols) : m_nRows(rows), m_nCols(cols) {}
  using IOstrelTextSel::GetSelectedText;
  // A cell without an entry in m_texts gets a text made from its position, so (2, 1) answers
  // "r2c1". The length handed on counts bytes, not characters, which matters for the UTF-8 texts.
  const char* GetSelectedText(int32_t row, int32_t col, GETTEXT& gt) override {
    auto it = m_texts.find({row, col});
    const std::string t = it != m_texts.end() ? it->second : "r" + std::to_string(row) + "c" + std::to_string(col);
    return gt.SetBuf(t.c_str(), SQLLEN(t.size()));
  }
  int32_t GetSelectTextItemCount() override { return m_nRows; }
  int32_t GetSelectTextSubItemCount() override { return m_nCols; }
  int32_t GetSelectTextAllItemCount() override { return m_nRows; }
  int32_t GetSelectTextAllSubItemCount() override { return m_nCols; }
  // The pointer points into the caller's string, so it holds only until that string changes or
  // ends.
  const char* GetSelectTextSaveAsFileName(std::string& name) override { return (name = "grid").c_str(); }
  const char* GetSelectTextSubItemLabel(int32_t col, std::string& label) override {
    return (label = "col" + std::to_string(col)).c_str();
  }
  bool HasRowSelection() override { return !m_rowSel.empty(); }
  bool IsRowSelected(int32_t row) override { return m_rowSel.count(row) != 0; }
  // The range check reads m_nRows at each call, so setting m_nRows to 0 makes every row
  // unselectable without touching m_noRows. Negative indexes are refused here as well.
  bool IsSelectTextItem(int32_t row) override { return row >= 0 && row < m_nRows && !m_noRows.count(row); }
  bool IsSelectTextSubItem(int32_t col) override { return col >= 0 && col < m_nCols && !m_noCols.count(col); }
  int32_t SaveSelectedTextAs(const Rows&, const Rows&, const char*, const SAVEAS_FORMAT&, uint32_t) override {
    return 0;
  }
  void* GetSelectTextWnd() override { return nullptr; }
  void OnSelectText() override { ++m_nSelectText; }
  // The text is stored before the result code is returned, so a test that sets m_nClipRc to -1
  // still finds the attempted text in m_clip.
  int32_t PutSelectedTextOnClipboard(const std::u16string& text) override {
    m_clip = text;
    return m_nClipRc;
  }

  int m_nRows, m_nCols;
  std::set<int32_t> m_noRows, m_noCols, m_rowSel;
  std::map<std::pair<int, int>, std::string> m_texts;
  std::u16string m_clip;
  int32_t m_nClipRc = 0;
  int m_nSelectText = 0;
};

// Begin and end come from two separate GetItems() calls, which works only while both refer to the
// same container.
Rows Items(const IOstrelTextSel::ItemSel& s) { return Rows(s.GetItems().begin(), s.GetItems().end()); }

// Each step is SelectItem(i, toggle) when toggle >= 0, else SetEnd(i).
struct ExtendCase {
  const char* name;
  std::vector<std::pair<int, int>> steps;  // {index, toggle or -1 for SetEnd}
  Rows expected;
  // -1 stands for no end: that is the state after a plain select or a toggle, and after an
  // extension that was undone.
  int32_t end;
};

TEST(ItemSelTest, ExtendGesturesFromTheAnchor) {
  // In "nearer gives back", 3 is the anchor, end 6 selects 3 to 6, and end 4 then releases 5 and
  // 6. In "extend keeps other toggled items", toggling 3 moves the anchor there from 9, so end 5
  // adds 4 and 5 while 9 stays selected.
  const ExtendCase cases[] = {
      {"extend down", {{3, 0}, {6, -1}}, {3, 4, 5, 6}, 6},
      {"extend up", {{3, 0}, {1, -1}}, {1, 2, 3}, 1},
      {"farther on the same side adds", {{3, 0}, {4, -1}, {6, -1}}, {3, 4, 5, 6}, 6},
      {"nearer gives back", {{3, 0}, {6, -1}, {4, -1}}, {3, 4}, 4},
      {"past the anchor drops the old side", {{3, 0}, {6, -1}, {1, -1}}, {1, 2, 3}, 1},
      {"to the anchor alone deselects it", {{3, 0}, {3, -1}}, {}, -1},
      {"back to the same end again undoes it", {{3, 0}, {5, -1}, {5, -1}}, {}, -1},
      {"extend keeps other toggled items", {{9, 0}, {3, 1}, {5, -1}}, {3, 4, 5, 9}, 5},
      {"toggle removes a selected item", {{3, 0}, {4, 1}, {3, 1}}, {4}, -1},
      {"plain select replaces", {{3, 0}, {4, 1}, {7, 0}}, {7}, -1},
      {"negative index is ignored", {{3, 0}, {-1, 0}, {-2, -1}}, {3}, -1},
  };
  for (const auto& c : cases) {
    IOstrelTextSel::ItemSel s;
    for (auto [i, t] : c.steps) {
      // The step {-1, 0} is thus SelectItem(-1, false), while {-2, -1} is SetEnd(-2), so the
      // negative-index case covers both calls.
      if (t >= 0) s.SelectItem(i, t == 1);
      else s.SetEnd(i);
    }
    EXPECT_EQ(Items(s), c.expected) << c.name;
    EXPECT_EQ(s.GetEnd(), c.end) << c.name;
  }
}

TEST(TextSelTest, ExcludingRowsAndColumnsFromAllRows) {
  Grid g(4, 3);
  g.SelectTextAll();
  EXPECT_TRUE(g.IsTextSelected(2, 1));
  // Ctrl on a row while everything is selected leaves that row out.
  g.SelectTextItem(2, true);
  // Leaving a row out does not end the all-rows selection; the row is only kept in its exclude
  // list.
  EXPECT_TRUE(g.GetAllSel().GetState());
  EXPECT_FALSE(g.IsTextSelected(2, 1));
  EXPECT_TRUE(g.IsTextSelected(1, 1));
  // Shift+Ctrl extends the exclusion from its anchor.
  g.SetSelectTextItemEnd(3, true);
  EXPECT_EQ(Items(g.GetAllSel().GetExcludeItemSel()), (Rows{2, 3}));
  Rows rows, cols;
  g.GetSelectedText(rows, cols);
  EXPECT_EQ(rows, (Rows{0, 1}));
  EXPECT_EQ(cols, (Rows{0, 1, 2}));
  // Excluding the last rows ends the all-rows selection.
  g.SelectTextItem(0, true);
  // Rows 2, 3 and 0 are already out, so row 1 is the last of the four. With nothing left to
  // select, the state itself goes off instead of staying on with a full exclude list.
  g.SelectTextItem(1, true);
  EXPECT_FALSE(g.GetAllSel().GetState());
  EXPECT_FALSE(g.HasTextSelection());

  g.SelectTextAll();
  g.SelectTextSubItem(1, true);
  g.GetSelectedText(rows, cols);
  // With all rows selected, the modifier on a column leaves that column out, as it does for a row:
  // 0, 1, 2 without 1.
  EXPECT_EQ(cols, (Rows{0, 2}));
  // Selecting rows without the modifier ends the all-rows part with its
  // column exclusions: rows and excluded columns never go together.
  g.SelectTextItem(1, false);
  EXPECT_FALSE(g.GetAllSel().GetState());
  EXPECT_EQ(g.GetAllSel().GetExcludeSubItemCount(), 0u);
  g.GetSelectedText(rows, cols);
  EXPECT_EQ(rows, (Rows{1}));
  EXPECT_EQ(cols, (Rows{0, 1, 2}));
}

TEST(TextSelTest, KindsOfSelectionAnswerTheirCells) {
  Grid g(6, 4);
  g.m_noRows = {2};
  g.m_noCols = {3};
  Rows rows, cols;

  g.SelectTextItem(2, false);  // an unselectable row is kept as given
  g.SelectTextItem(4, true);
  g.GetSelectedText(rows, cols);
  EXPECT_EQ(rows, (Rows{2, 4}));
  EXPECT_EQ(cols, (Rows{0, 1, 2}));
  // Row 2 is in the list that GetSelectedText gives, yet a single cell in it does not count as
  // selected. Code that walks the row list must not take each entry as selectable.
  EXPECT_FALSE(g.IsTextSelected(2, 0));
  EXPECT_TRUE(g.IsTextSelected(4, 0));

  g.SelectTextSubItem(1, false);
  g.GetSelectedText(rows, cols);
  // Selecting a column replaces the row selection. The rows are now worked out from the owner's
  // answers, so row 2 is missing here, unlike in the row selection above.
  EXPECT_EQ(rows, (Rows{0, 1, 3, 4, 5}));
  EXPECT_EQ(cols, (Rows{1}));
  EXPECT_TRUE(g.IsOnlySelectedTextSubItem(1));
  EXPECT_TRUE(g.HasTextSelectionOneSubItem());

  g.SetSelectTextCellAnchor(1, 1, true);
  g.SetSelectTextCellEnd(3, 3);
  EXPECT_FALSE(g.GetSubItemSel().HasSelection());
  g.GetSelectedText(rows, cols);
  // The rectangle spans rows 1 to 3 and columns 1 to 3. Row 2 and column 3 may not take part,
  // which leaves rows 1 and 3 and columns 1 and 2.
  EXPECT_EQ(rows, (Rows{1, 3}));
  EXPECT_EQ(cols, (Rows{1, 2}));
  EXPECT_TRUE(g.GetCellRange().Contains(2, 2));
  EXPECT_FALSE(g.IsTextSelected(2, 2));  // inside, but the row may not be selected
  // Moving the end along one axis keeps the other.
  EXPECT_EQ(g.ExtendSelectTextCellItem(5), 1);
  EXPECT_EQ(g.GetCellRange().GetLast().m_nRow, 5);
  // The result tells whether the end moved: 1 for the step to row 5, 0 for the same row again, and
  // 0 for a negative column.
  EXPECT_EQ(g.ExtendSelectTextCellItem(5), 0);
  EXPECT_EQ(g.ExtendSelectTextCellSubItem(-1), 0);
}

TEST(TextSelTest, RangeOverUnselectableRowsSelectsNothing) {
  Grid g(5, 3);
  g.m_noRows = {1, 2, 3};
  g.SetSelectTextCellAnchor(1, 0, true);
  g.SetSelectTextCellEnd(3, 2);
  EXPECT_FALSE(g.GetCellRange().IsValid());
  EXPECT_FALSE(g.HasTextSelection());
  Rows rows, cols;
  g.GetSelectedText(rows, cols);
  EXPECT_TRUE(rows.empty());
  // 1 means there was nothing to copy, which keeps it apart from 0 for a copy made and from -1 for
  // a clipboard that refused.
  EXPECT_EQ(g.CopySelectedTextToClipboard(), 1);
  // The same range reaching one selectable row is a range again.
  g.SetSelectTextCellEnd(4, 2);
  // The anchor (1, 0) outlived the invalid range, so moving the end alone is enough. Of rows 1 to
  // 4 only row 4 is selectable.
  EXPECT_TRUE(g.GetCellRange().IsValid());
  // A copy keeps anchor and end but no rectangle.
  Grid copy(5, 3);
  copy = g;
  EXPECT_EQ(copy.GetCellRange().GetEnd(), tagCell(4, 2));
  EXPECT_FALSE(copy.GetCellRange().IsValid());
}

TEST(TextSelTest, ValidationDropsWhatIsNoLongerSelectable) {
  Grid g(5, 3);
  g.SelectTextItem(1, false);
  g.SelectTextItem(3, true);
  // The selection is not told of this change. Row 3 stays selected until ValidateSelectText asks
  // the owner again.
  g.m_noRows = {3};
  g.ValidateSelectText();
  EXPECT_EQ(Items(g.GetItemSel()), (Rows{1}));

  g.SelectTextAll();
  g.SelectTextItem(4, true);
  g.m_noRows = {4};
  g.ValidateSelectText();
  // An exclusion is dropped too once its row cannot be selected anyway.
  EXPECT_FALSE(g.GetAllSel().IsExcludeItem(4));
  g.m_nRows = 0;
  g.ValidateSelectText();
  EXPECT_FALSE(g.GetAllSel().GetState());
}

TEST(TextSelCopyTest, CellsApartByTabsAndRowsByLineEndsNothingTrailing) {
  Grid g(3, 3);
  g.m_texts = {{{0, 0}, "a"}, {{0, 1}, "b"}, {{1, 0}, "c"}, {{1, 1}, "d"}, {{2, 2}, "Zoë 東京"}};
  g.SetSelectTextCellAnchor(0, 0, true);
  g.SetSelectTextCellEnd(1, 1);
  ASSERT_EQ(g.CopySelectedTextToClipboard(), 0);
  EXPECT_EQ(g.m_clip, u"a\tb\r\nc\td");

  // A range of one cell gives the bare text, with neither a tab nor a line end.
  g.SetSelectTextCellAnchor(2, 2, true);
  g.SetSelectTextCellEnd(2, 2);
  ASSERT_EQ(g.CopySelectedTextToClipboard(), 0);
  EXPECT_EQ(g.m_clip, u"Zoë 東京");

  // The capture has to exist before the failing copy, or the message would not be in its dump.
  tlytest::HubCapture hub;
  g.m_nClipRc = -1;
  EXPECT_EQ(g.CopySelectedTextToClipboard(), -1);
  EXPECT_NE(hub.Dump().find("Failed to set clipboard data"), std::string::npos) << hub.Dump();
}

TEST(TextSelCopyTest, TabsAndLineEndsInsideCellsAreReplacedWithANotice) {
  tlytest::HubCapture log;
  Grid g(1, 2);
  g.m_texts = {{{0, 0}, "x\ty"}, {{0, 1}, "l1\r\nl2"}};
  g.SelectTextItem(0, false);
  ASSERT_EQ(g.CopySelectedTextToClipboard(), 0);
  // "x", one replacement character and "y" take indexes 0 to 2, so the first real tab must be at
  // 3. A replacement of another length would move it.
  EXPECT_EQ(g.m_clip.find(u'\t'), 1u + 1u + 1u) << "only the separator is a real tab";
  // One row is copied, so no line end between rows is due and any '\r' would have come from the
  // cell.
  EXPECT_EQ(g.m_clip.find(u'\r'), std::u16string::npos);
  EXPECT_NE(log.Dump().find("Tab/line-end characters were found and replaced in copied text:"), std::string::npos)
      << log.Dump();
  // The notice names the columns concerned by their labels, here both of them.
  EXPECT_NE(log.Dump().find("col0"), std::string::npos);
  EXPECT_NE(log.Dump().find("col1"), std::string::npos);
}

TEST(TextSelCopyTest, LongCellsAreCopiedWhole) {
  Grid g(1, 1);
  g.m_texts = {{{0, 0}, std::string(20000, 'q') + "end"}};
  g.SelectTextAll();
  ASSERT_EQ(g.CopySelectedTextToClipboard(), 0);
  EXPECT_EQ(g.m_clip.size(), 20003u);
  // The tail is compared as well as the size, so a text of the right length with a wrong end would
  // fail.
  EXPECT_EQ(g.m_clip.substr(20000), u"end");
}

TEST(TextSelSaveTest, TitlesAndFormats) {
  EXPECT_EQ(IOstrelTextSel::GetSaveAsTitle(IOstrelTextSel::SAVE_TEXT), "Save Selected Text As");
  // SAVE_FILTERED is combined by bit with the kind of save and adds only the suffix to its title.
  EXPECT_EQ(IOstrelTextSel::GetSaveAsTitle(IOstrelTextSel::SAVE_ROWS | IOstrelTextSel::SAVE_FILTERED),
            "Save Rows As (Filtered)");
  EXPECT_EQ(IOstrelTextSel::GetSaveAsTitle(IOstrelTextSel::SAVE_ROWS), "Save Rows As");
  EXPECT_EQ(IOstrelTextSel::GetSaveAsTitle(IOstrelTextSel::SAVE_SELECTED_ROWS), "Save Selected Rows As");
  Grid g(1, 1);
  EXPECT_EQ(g.GetSaveAsFormats().size(), 5u);
}

}  // namespace textsel_test
