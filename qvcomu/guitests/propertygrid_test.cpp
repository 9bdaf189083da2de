// The property grid: ids, showing, hiding and enabling, the layout and the
// label column, what the profile keeps, the mouse, editing in hosted combo
// boxes, call-back texts, tooltips, a running job's refresh and the messages
// the grid answers.
#include <gtest/gtest.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/vlbox.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/profile.h"
#include "qvcom/ui/qvdpi.h"
#include "qvcomu/controls/qvwndpropertygrid.h"
#include "qvcomu/helpers/qvoptionevent.h"
#include "testsupport/gridink.h"
#include "testsupport/uitest.h"

namespace {

// The answer where no id can be given: an insert into an unknown category returns it, and the
// invalid item carries it as its own id.
constexpr uint32_t NONE = CQVWndPropertyGrid::NONE;

// A job the test switches on and off by hand. The grid reads the state through the interface, so
// changing the member is enough.
class Job : public IQVWndActive {
 public:
  bool IsActive() const override { return m_bActive; }
  bool m_bActive = false;
};

// A grid with a whole-number value: a typed text that is no number is refused
// and the stored value stays.
class TestGrid : public CQVWndPropertyGrid {
 public:
  // Key and type together name the profile section, as in "DragKey\Type". With an empty type the
  // grid reads and writes nothing there.
  TestGrid(std::string key, std::string type) : m_strKey(std::move(key)), m_strType(std::move(type)) {}
  // The returned pointer points into the caller's string, so it is good as long as that string
  // lives and is not changed.
  const char* GetClassKey(std::string& out) const override { return (out = m_strKey).c_str(); }
  const char* GetClassType(std::string& out) const override { return (out = m_strType).c_str(); }
  void UpdateInfo() override { ++m_nUpdates; }
  // The base class is asked first so that the background colour stays its choice; the text is then
  // replaced. An empty text means that an empty grid draws no message.
  void GetNAMessage(std::string& text, wxColour& background) const override {
    CQVWndPropertyGrid::GetNAMessage(text, background);
    text = m_strNA;
  }
  const IQVWndActive* GetTimerSubject() const override { return m_pJob; }
  // Answers 0 to accept the text and -1 to refuse it. A refused text sets the error and leaves the
  // value and the list of commits alone, so the tests can tell a second commit from a refusal.
  long OnEditEnd(wxWindow* combo, int key) override {
    const std::string text = static_cast<CQVComboBox*>(combo)->GetValue().utf8_string();
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // The whole text has to be used up: for "1x" the number ends at the "x", so it is refused. The
    // empty text needs its own test, because there the end is reached at once with the value 0.
    if (text.empty() || *end != 0) {
      m_strError = "\"" + text + "\" is not a whole number.";
      return -1;
    }
    m_nValue = value;
    m_vCommits.push_back(text);
    return 0;
  }
  using CQVWndPropertyGrid::MapEditEnd;

  std::string m_strKey, m_strType, m_strNA;
  const IQVWndActive* m_pJob = nullptr;
  int m_nUpdates = 0;
  long m_nValue = 0;
  // Accepted texts in order. A text committed twice, say by Enter and again on leaving the box,
  // would show up here as a second entry.
  std::vector<std::string> m_vCommits;
  std::string m_strError;
};

class PropertyGridTest : public ::testing::Test {
 protected:
  void SetUp() override { m_frame = std::make_unique<uitest::Frame>(wxSize(320, 400)); }
  void TearDown() override {
    m_frame.reset();
    // The provider applies to the whole program, so it is emptied here to keep one test's DPI out
    // of the next.
    CQVDpiInfo::SetDpiProvider({});
  }
  TestGrid* Make(const std::string& key = "GridTest", const std::string& type = "Type",
                 const wxSize& size = wxSize(300, 380)) {
    auto* grid = new TestGrid(key, type);
    // A check that goes on after a failure, since the fatal form cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(grid->Create(m_frame->panel(), wxID_ANY, wxPoint(0, 0), size));
    return grid;
  }
  static wxTextCtrl* Edit(wxWindow* parent, const char* text = "") { return new wxTextCtrl(parent, wxID_ANY, text); }
  static CQVComboBox* Combo(wxWindow* parent, long style = 0) {
    auto* combo = new CQVComboBox;
    combo->Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, style);
    return combo;
  }
  // Labels in the order the items are kept, which is their order in the grid and not the order of
  // their ids. The category must exist, because its pointer is used unchecked.
  static std::vector<std::string> Labels(const TestGrid* grid, uint32_t cat) {
    std::vector<std::string> out;
    for (const auto& item : grid->GetCategory(cat)->m_vItems) out.push_back(item.m_label.m_strText);
    return out;
  }
  std::unique_ptr<uitest::Frame> m_frame;
};

// Value windows follow their rows as rows above them are hidden and shown,
// also while the grid itself is hidden and while it is scrolled: on the
// display each value lies on its label's row, and nothing is drawn below
// the last row.
TEST_F(PropertyGridTest, EachValueIsDrawnOnItsLabelsRowAsRowsAreHiddenAndShown) {
  TestGrid* grid = Make("Rows", "Type", wxSize(300, 300));
  const uint32_t top = grid->AddCategory("Top", ImageInfo(), catOptionDflt);
  const uint32_t below = grid->AddCategory("Below", ImageInfo(), catOptionDflt);
  std::vector<std::pair<uint32_t, uint32_t>> rows;
  for (int i = 0; i < 12; ++i) {
    const uint32_t cat = i < 6 ? top : below;
    // The window is made without a text and gets it after the insert, so its place must also hold
    // when its content changes later.
    auto* value = new wxStaticText(grid, wxID_ANY, "");
    // Every third row starts hidden.
    const uint32_t flags = i % 3 == 1 ? 0 : CQVWndPropertyGrid::IIF_SHOW;
    rows.emplace_back(cat, grid->InsertItem(cat, ("r" + std::to_string(i)).c_str(), *value, flags));
    value->SetLabel("r" + std::to_string(i));
  }
  auto show = [&](int i, bool on) { grid->ShowItem(rows[i].first, rows[i].second, on); };
  // Rows 1, 4, 7 and 10 start hidden, which leaves eight shown. Asking for at least 7 keeps the
  // check from passing on a grid where hardly a value was found.
  EXPECT_GE(uitest::ExpectGridValuesOnTheirRows(grid, "as made"), 7);
  show(0, false);
  show(3, false);
  uitest::ExpectGridValuesOnTheirRows(grid, "two rows above the second category hidden");
  show(1, true);
  show(7, true);
  uitest::ExpectGridValuesOnTheirRows(grid, "hidden rows shown");
  // Changed while the grid is hidden, then shown again.
  grid->Hide();
  show(2, false);
  show(4, true);
  // The rows changed just before are in this category too, so their new states have to be kept
  // while neither the grid nor the category is on the display.
  grid->ShowCategory(top, false);
  grid->Show();
  uitest::ExpectGridValuesOnTheirRows(grid, "the first category hidden while the grid was");
  grid->ShowCategory(top, true);
  uitest::ExpectGridValuesOnTheirRows(grid, "the first category back");
  // Scrolled by a row, then rows above the view and in it are hidden.
  grid->SetSize(300, 150);
  // The new size may arrive with a later event. Scrolling has to wait for it, as the rows must be
  // taller than the view for the grid to scroll.
  ASSERT_TRUE(PumpUntil([&] { return grid->GetClientSize().y <= 150; }, uitest::kWait));
  grid->Scroll(0, 1);
  uitest::ExpectGridValuesOnTheirRows(grid, "scrolled");
  show(5, false);
  show(8, false);
  uitest::ExpectGridValuesOnTheirRows(grid, "rows hidden while scrolled");
}

// Scrolled, every child window moves with the rows: a hidden one too (it
// shows at its place later), and one that comes to stand at -1, a place
// like any other; each hosted value stays on its row.
TEST_F(PropertyGridTest, ChildWindowsMoveWithTheScrollHiddenOnesToo) {
  TestGrid* grid = Make("Scroll", "Type", wxSize(300, 120));
  const uint32_t cat = grid->AddCategory("Rows", ImageInfo(), catOptionDflt);
  std::vector<uint32_t> ids;
  std::vector<wxStaticText*> values;
  for (int i = 0; i < 10; ++i) {
    values.push_back(new wxStaticText(grid, wxID_ANY, "v" + std::to_string(i)));
    ids.push_back(grid->InsertItem(cat, ("r" + std::to_string(i)).c_str(), *values.back(),
                                   i == 4 ? 0 : CQVWndPropertyGrid::IIF_SHOW));
  }
  const int step = grid->GetDim().m_nItemHeight;  // one scroll unit
  ASSERT_GT(step, 1);
  // Placed one pixel short of a scroll unit, so that scrolling by one unit puts it at y = -1. The
  // toolkit commonly reads -1 as "leave this coordinate as it is", and a plain move would then
  // leave the window behind.
  auto* edge = new wxWindow(grid, wxID_ANY, wxPoint(0, step - 1), wxSize(8, 8));
  auto* hidden = new wxWindow(grid, wxID_ANY, wxPoint(0, 3 * step), wxSize(8, 8));
  hidden->Hide();
  ASSERT_TRUE(PumpUntil([&] { return grid->IsShownOnScreen(); }, uitest::kWait));
  // The item's rectangle is kept in coordinates of the whole content. It has to be converted by
  // the scroll position before it can be compared with a child window's place.
  auto onItsRow = [&](int i) {
    return grid->CalcScrolledPosition(grid->GetItem(cat, ids[i]).m_value.m_rect.GetPosition());
  };
  // Down by one and by two units, then back up, ending unscrolled: an error that adds up from step
  // to step would still show at 0.
  for (int pos : {1, 3, 2, 0}) {
    SCOPED_TRACE(pos);
    grid->Scroll(0, pos);
    ASSERT_EQ(grid->GetViewStart().y, pos);
    EXPECT_EQ(edge->GetPosition().y, step - 1 - pos * step);
    // The window started three units down, so it stands at 2 units for position 1 and at 0 for
    // position 3, although it is hidden all the while.
    EXPECT_EQ(hidden->GetPosition().y, (3 - pos) * step);
    for (int i = 0; i < 10; ++i)
      if (grid->IsShowItem(cat, ids[i])) EXPECT_EQ(values[i]->GetPosition(), onItsRow(i)) << i;
  }
  grid->Scroll(0, 1);
  grid->ShowItem(cat, ids[4], true);
  // The value was hidden during the scrolling, so its place must be worked out with the present
  // scroll position when its row appears.
  EXPECT_EQ(values[4]->GetPosition(), onItsRow(4)) << "a row shown while scrolled";
  uitest::ExpectGridValuesOnTheirRows(grid, "a row shown while scrolled");
}

TEST_F(PropertyGridTest, DeletedIdsAreReusedLastInFirstOut) {
  TestGrid* grid = Make();
  const uint32_t cat = grid->AddCategory("General", ImageInfo(), catOptionDflt);
  EXPECT_EQ(cat, 0u);
  EXPECT_EQ(grid->AddCategory("Second", ImageInfo(), catOptionDflt), 1u);
  // The four items get the ids 0 to 3 in this order, and the numbers below build on that.
  for (const char* label : {"a", "b", "c", "d"}) grid->InsertItem(cat, label, "value");
  grid->DeleteItem(cat, 1, 1);
  grid->DeleteItem(cat, 2, 1);
  EXPECT_EQ(&grid->GetItem(cat, 1), &CQVWndPropertyGrid::INVALID_ITEM);
  // Id 1 was freed first and id 2 after it, so "e" gets 2 and "f" gets 1. With no freed id left,
  // "g" gets the next new one, 4. The places in the list do not follow: all three are added at the
  // end.
  EXPECT_EQ(grid->InsertItem(cat, "e", "value"), 2u) << "the later-deleted id first";
  EXPECT_EQ(grid->InsertItem(cat, "f", "value"), 1u);
  EXPECT_EQ(grid->InsertItem(cat, "g", "value"), 4u);
  EXPECT_EQ(Labels(grid, cat), (std::vector<std::string>{"a", "d", "e", "f", "g"}));

  // Inserting before an item moves the positions, never the ids.
  EXPECT_EQ(grid->InsertItem(cat, "x", "value", CQVWndPropertyGrid::IIF_SHOW, CQVWndPropertyGrid::FORMAT_DEFAULT, 3),
            5u);
  // The 3 passed to the insert is the id of "d" and not a position, so "x" stands directly before
  // "d", second in the list.
  EXPECT_EQ(Labels(grid, cat), (std::vector<std::string>{"a", "x", "d", "e", "f", "g"}));
  for (auto [id, label] : std::vector<std::pair<uint32_t, const char*>>{
           {0, "a"}, {5, "x"}, {3, "d"}, {2, "e"}, {1, "f"}, {4, "g"}})
    EXPECT_EQ(grid->GetItem(cat, id).m_label.m_strText, label) << id;

  // By position: the second and third go.
  grid->DeleteItem(cat, 1, 2, CQVWndPropertyGrid::DIF_POSITION);
  // Positions 1 and 2 were "x" with id 5 and "d" with id 3. They are freed in that order, so the
  // next insert gets 3.
  EXPECT_EQ(Labels(grid, cat), (std::vector<std::string>{"a", "e", "f", "g"}));
  EXPECT_EQ(grid->InsertItem(cat, "y", "value"), 3u);
  // All of them: an emptied category is hidden, unless asked to stay.
  grid->DeleteItem(cat);
  EXPECT_TRUE(Labels(grid, cat).empty());
  EXPECT_FALSE(grid->GetCategory(cat)->m_bShow);
  grid->InsertItem(1, "z", "value");
  // The count is larger than the number of items in the category and must do no harm. The flag
  // keeps the category shown.
  grid->DeleteItem(1, NONE, 5, CQVWndPropertyGrid::DIF_KEEP_CATEGORY);
  EXPECT_TRUE(grid->GetCategory(1)->m_bShow);
}

TEST_F(PropertyGridTest, BadIdsAreIgnoredOrAnswerAsNothing) {
  TestGrid* grid = Make();
  const uint32_t cat = grid->AddCategory("General", ImageInfo(), catOptionDflt);
  const uint32_t item = grid->InsertItem(cat, "a", "1");
  // Id 0 is freed here and handed to "kept" on the next line, so a good item now lives under an id
  // that was once deleted.
  grid->DeleteItem(cat, item, 1, CQVWndPropertyGrid::DIF_KEEP_CATEGORY);
  const uint32_t kept = grid->InsertItem(cat, "kept", "1");  // reuses the id
  const uint32_t gone = 7;
  struct Case {
    uint32_t cat, item;
  };
  // Four kinds of bad address: an id that was not given out in a good category, a good id in an
  // unknown category, both unknown, and NONE itself.
  for (const Case& c : {Case{cat, gone}, Case{9, kept}, Case{9, 0}, Case{cat, NONE}}) {
    SCOPED_TRACE(testing::Message() << c.cat << "/" << c.item);
    EXPECT_EQ(&grid->GetItem(c.cat, c.item), &CQVWndPropertyGrid::INVALID_ITEM);
    // The invalid item is one shared object. Checking its id again in later rounds also shows that
    // renaming and setting values in the rounds before did not write into it.
    EXPECT_EQ(grid->GetItem(c.cat, c.item).m_nID, NONE);
    EXPECT_EQ(grid->RenameItem(c.cat, c.item, "new"), -1);
    grid->SetVal(c.cat, c.item, "new");
    grid->RefreshLabel(c.cat, c.item);
    // 0 means that nothing changed, the same answer as for an item that is already in the state
    // asked for.
    EXPECT_EQ(grid->ShowItem(c.cat, c.item, false), 0);
    EXPECT_FALSE(grid->IsShowItem(c.cat, c.item));
    grid->EnableItem(c.cat, c.item, false);
    EXPECT_FALSE(grid->IsItemEnabled(c.cat, c.item));
  }
  EXPECT_EQ(grid->RenameCategory(9, "x"), -1);
  EXPECT_FALSE(grid->ToggleExpand(9));
  EXPECT_FALSE(grid->SomeItemShow(9, true));
  EXPECT_EQ(grid->GetCategory(9), nullptr);
  // A failed insert answers NONE, which can be passed on to the other calls, as they ignore it.
  EXPECT_EQ(grid->InsertItem(9, "x", "y"), NONE);
  grid->ShowCategory(9, false);
  grid->EnableCategory(9, false);
  grid->DeleteItem(9);
  // The good item is untouched.
  EXPECT_EQ(grid->GetItem(cat, kept).m_label.m_strText, "kept");
  EXPECT_EQ(grid->GetItem(cat, kept).m_value.m_strText, "1");
  EXPECT_TRUE(grid->IsShowItem(cat, kept));
  EXPECT_TRUE(grid->IsItemEnabled(cat, kept));
}

TEST_F(PropertyGridTest, ShowingAndHidingFollowTheItemsAndTheCategory) {
  TestGrid* grid = Make();
  const uint32_t cat = grid->AddCategory("General", ImageInfo(), catOptionDflt);
  wxTextCtrl* ea = Edit(grid);
  wxTextCtrl* eb = Edit(grid);
  const uint32_t a = grid->InsertItem(cat, "a", ea);
  const uint32_t b = grid->InsertItem(cat, "b", eb, 0);  // hidden
  EXPECT_TRUE(ea->IsShown());
  EXPECT_FALSE(eb->IsShown());
  EXPECT_TRUE(grid->OneItemShow(cat));

  // The answer is 1 when the item's visibility changed and 0 when it did not. Item "b" is hidden
  // from the start, so hiding "a" leaves nothing to show in the category.
  EXPECT_EQ(grid->ShowItem(cat, a, false), 1);
  EXPECT_FALSE(grid->GetCategory(cat)->m_bShow) << "hiding the only shown item hides the category";
  EXPECT_FALSE(ea->IsShown());
  EXPECT_EQ(grid->ShowItem(cat, a, false), 0) << "no change";
  EXPECT_EQ(grid->ShowItemEx(cat, b, true), 0) << "a hidden category stays hidden with flag 1";
  EXPECT_FALSE(grid->GetCategory(cat)->m_bShow);
  // An item counts as shown when both it and its category are. Here the item's own flag is set, as
  // the next check shows, but the hidden category decides.
  EXPECT_FALSE(grid->IsShowItem(cat, b));
  EXPECT_TRUE(grid->GetItem(cat, b).m_bShow);
  EXPECT_EQ(grid->ShowItem(cat, a, true), 1);
  EXPECT_TRUE(grid->GetCategory(cat)->m_bShow) << "showing an item shows its category";
  EXPECT_TRUE(ea->IsShown());

  grid->ShowCategory(cat, false);
  EXPECT_FALSE(ea->IsShown());
  EXPECT_FALSE(grid->IsShowItem(cat, a));
  grid->ShowCategory(cat, true);
  EXPECT_TRUE(ea->IsShown());
  // Showing a category none of whose items is shown, with flag 1: hidden.
  grid->ShowItem(cat, a, false);
  // Both items are hidden now, so the next call can tell the two ways apart: following the items
  // the category stays hidden, and without the flag it is shown even with nothing in it.
  grid->ShowItemEx(cat, b, false);
  grid->ShowCategory(cat, true, CQVWndPropertyGrid::SIF_FOLLOW_ITEMS);
  EXPECT_FALSE(grid->GetCategory(cat)->m_bShow);
  grid->ShowCategory(cat, true);
  EXPECT_TRUE(grid->GetCategory(cat)->m_bShow);

  // Folding hides the windows, unfolding shows them.
  grid->ShowItem(cat, a, true);
  // The answer is the new state: false for folded, true for expanded. An empty category therefore
  // answers true, as it stays expanded.
  EXPECT_FALSE(grid->ToggleExpand(cat));
  EXPECT_FALSE(ea->IsShown());
  EXPECT_TRUE(grid->ToggleExpand(cat));
  EXPECT_TRUE(ea->IsShown());
  // A category without items cannot be folded.
  const uint32_t empty = grid->AddCategory("Empty", ImageInfo(), catOptionDflt);
  EXPECT_TRUE(grid->ToggleExpand(empty));
  EXPECT_TRUE(grid->GetCategory(empty)->m_bExpanded);
  // A category that starts hidden keeps its items' windows hidden.
  const uint32_t hidden = grid->AddCategory("Hidden", ImageInfo(), catOptionHide);
  wxTextCtrl* eh = Edit(grid);
  grid->InsertItem(hidden, "h", eh);
  // The window was made visible; inserting it has to hide it, although the item itself is inserted
  // as shown.
  EXPECT_FALSE(eh->IsShown());
}

TEST_F(PropertyGridTest, EnablingFollowsTheCategoryUnlessTheItemKeepsItsOwn) {
  TestGrid* grid = Make();
  const uint32_t cat = grid->AddCategory("General", ImageInfo(), catOptionDflt);
  wxTextCtrl* plain = Edit(grid);
  wxTextCtrl* keeps = Edit(grid);
  wxTextCtrl* off = Edit(grid);
  const uint32_t p = grid->InsertItem(cat, "plain", plain);
  // The flag protects the window from its category's changes. It does not change the answer of
  // IsItemEnabled, which asks the category too, so the two differ below.
  const uint32_t k = grid->InsertItem(cat, "keeps", keeps, CQVWndPropertyGrid::IIF_SHOW | CQVWndPropertyGrid::IIF_KEEP_ENABLED);
  const uint32_t o = grid->InsertItem(cat, "off", off, CQVWndPropertyGrid::IIF_SHOW | CQVWndPropertyGrid::IIF_DISABLED);
  EXPECT_FALSE(off->IsEnabled());
  EXPECT_FALSE(grid->IsItemEnabled(cat, o));

  grid->EnableCategory(cat, false);
  EXPECT_FALSE(plain->IsEnabled());
  EXPECT_TRUE(keeps->IsEnabled());
  EXPECT_FALSE(grid->IsItemEnabled(cat, p));
  EXPECT_FALSE(grid->IsItemEnabled(cat, k)) << "the category is disabled";
  // An item inserted into a disabled category is disabled with it.
  wxTextCtrl* late = Edit(grid);
  grid->InsertItem(cat, "late", late);
  // The item's own state is enabled and the window is off because of the category alone, so it
  // comes back when the category is enabled again.
  EXPECT_FALSE(late->IsEnabled());
  // Enabling an item does not ask its category.
  grid->EnableItem(cat, o, true);
  // The category is still disabled at this point: the call acts on the window directly.
  EXPECT_TRUE(off->IsEnabled());
  grid->EnableCategory(cat, true);
  EXPECT_TRUE(plain->IsEnabled());
  EXPECT_TRUE(late->IsEnabled());
  // The item's own state is set while the category is enabled, and the category then goes off and
  // on. If both shared one flag, the last step would switch the item on again.
  grid->EnableItem(cat, p, false);
  grid->EnableCategory(cat, false);
  grid->EnableCategory(cat, true);
  EXPECT_FALSE(plain->IsEnabled()) << "a disabled item stays disabled when its category comes back";
}

TEST_F(PropertyGridTest, RowsAndHostedWindowsAreLaidOut) {
  TestGrid* grid = Make("LayoutKey", "Type", wxSize(300, 380));
  const auto& dim = grid->GetDim();
  EXPECT_EQ(dim.m_nLeftMargin, 14);
  EXPECT_EQ(dim.m_nMinLabelWidth, 8);
  EXPECT_EQ(dim.m_nColumnGap, 1);
  EXPECT_EQ(grid->GetLabelWidth(), 100);
  EXPECT_GE(grid->GetItemHeight(), 20) << "at least an image and its margin";
  // An empty grid has no height, not even that of one row.
  EXPECT_EQ(grid->GetCalculatedHeight(0), 0);
  // The gap between columns is used between rows as well, so one row down means h + gap in the
  // sums below.
  const int h = grid->GetItemHeight(), gap = 1;
  const uint32_t cat = grid->AddCategory("General", ImageInfo(), catOptionDflt);
  grid->InsertItem(cat, "text", "value");
  wxTextCtrl* one = Edit(grid);
  wxTextCtrl* two = Edit(grid);
  wxTextCtrl* three = Edit(grid);
  const uint32_t triple = grid->InsertItem(cat, "three", *one, *two, *three);
  const int client = grid->GetClientSize().x;
  const auto& item = grid->GetItem(cat, triple);
  // Two rows lie above: the category's title and the "text" item.
  const int y = 2 * (h + gap);
  EXPECT_EQ(item.m_label.m_rect, wxRect(14, y, 100, h));
  const wxRect value(14 + 100 + 1, y, client - 14 - 1 - 100, h);
  EXPECT_EQ(item.m_value.m_rect, value);
  // The three windows share what is left after two gaps. A value column 185 wide gives (185 - 2) /
  // 3 = 61 for each window; pixels that do not divide evenly stay unused on the right.
  const int w = (value.width - 2 * gap) / 3;
  EXPECT_EQ(one->GetRect(), wxRect(value.x, y, w, h));
  EXPECT_EQ(two->GetRect(), wxRect(value.x + w + gap, y, w, h));
  EXPECT_EQ(three->GetRect(), wxRect(value.x + 2 * (w + gap), y, w, h));
  EXPECT_EQ(grid->GetCalculatedHeight(0), y + h);
  // The argument asks for room for that many more rows, each with its gap.
  EXPECT_EQ(grid->GetCalculatedHeight(2), y + h + 2 * (h + gap));
  grid->ToggleExpand(cat);
  EXPECT_EQ(grid->GetCalculatedHeight(0), h + h) << "a folded category: its row and one more";
  grid->ToggleExpand(cat);

  // The label width is taken only when the value column keeps its minimum.
  struct Case {
    int width;
    int expected;
  };
  // What is left for the label after the left margin, the column gap and the least width of the
  // value column, 14. A client width of 300 gives 271.
  const int widest = client - 14 - 1 - 14;
  // The order matters, since a refused width leaves the one before: 7 is below the least label
  // width of 8 and one more than the widest is too much, so 150 stays both times. Both limits
  // themselves are accepted.
  for (const Case& c : {Case{150, 150}, Case{7, 150}, Case{widest + 1, 150}, Case{widest, widest}, Case{8, 8}}) {
    grid->SetLabelWidth(c.width);
    EXPECT_EQ(grid->GetLabelWidth(), c.expected) << c.width;
  }
  grid->SetLabelWidth(100);
  // A narrow window shrinks the label column instead.
  grid->SetSize(wxSize(90, 380));
  ASSERT_TRUE(PumpUntil([&] { return grid->GetClientSize().x < 90 + 1; }, uitest::kWait));
  PumpOnce();
  const int narrow = grid->GetClientSize().x;
  // At a client width of 90 this gives 61. The value column keeps its least width and the label
  // gives way, though 100 was set before.
  EXPECT_EQ(grid->GetLabelWidth(), narrow - 14 - 1 - 14);
  EXPECT_EQ(grid->GetItem(cat, triple).m_value.m_rect.width, 14);
}

TEST_F(PropertyGridTest, TheLabelWidthIsKeptAt96DpiAndTheExpandedStatePerCategory) {
  const std::string section = "WidthKey\\Type";
  plt::AppProfile().WriteInt(section, "LabelWidth", 120);
  int dpi = 192;
  CQVDpiInfo::SetDpiProvider([&](const wxWindow*) { return dpi; });
  TestGrid* at192 = Make("WidthKey");
  // The stored 120 is a width at 96 DPI, so at twice that it is 240 pixels. Going the other way,
  // 300 pixels are stored as 150.
  EXPECT_EQ(at192->GetLabelWidth(), 240);
  at192->OnLabelWidthChanged(300);
  EXPECT_EQ(plt::AppProfile().GetInt(section, "LabelWidth", -1), 150) << "stored at 96 DPI";
  // Puts 120 back into the profile, which the next grid reads at 96 DPI without scaling.
  at192->OnLabelWidthChanged(240);
  at192->Destroy();
  dpi = 96;
  TestGrid* at96 = Make("WidthKey");
  EXPECT_EQ(at96->GetLabelWidth(), 120);
  at96->Destroy();
  // A stored width that is not positive is no width at all, and the default is used in its place.
  for (int stored : {0, -1}) {
    plt::AppProfile().WriteInt(section, "LabelWidth", stored);
    TestGrid* dflt = Make("WidthKey");
    EXPECT_EQ(dflt->GetLabelWidth(), 100) << stored;
    dflt->Destroy();
  }
  // Without a key nothing is read or written.
  TestGrid* nokey = Make("WidthKey", "");
  nokey->OnLabelWidthChanged(77);
  // The -1 is what the loop's last round wrote. Neither 77 nor the default -5 may come back, which
  // shows that the entry is there and was left alone.
  EXPECT_EQ(plt::AppProfile().GetInt(section, "LabelWidth", -5), -1);

  // "Expand" is kept per named category.
  const uint32_t named = nokey->AddCategory("n", "Named", ImageInfo(), catOptionDflt);
  nokey->InsertItem(named, "a", "1");
  nokey->ToggleExpand(named);
  nokey->Destroy();
  plt::AppProfile().WriteInt("ExpandKey\\Type\\columns", "Expand", 1);
  TestGrid* grid = Make("ExpandKey");
  // The first text is the category's name and becomes the last part of its profile section; the
  // second is the title shown. The category below has just a title, so its state has no place to
  // be kept.
  const uint32_t cat = grid->AddCategory("columns", "Columns", ImageInfo(), catOptionDflt);
  const uint32_t other = grid->AddCategory("Unnamed", ImageInfo(), catOptionDflt);
  grid->InsertItem(cat, "a", "1");
  grid->InsertItem(other, "b", "2");
  grid->ToggleExpand(cat);
  grid->ToggleExpand(other);
  EXPECT_EQ(plt::AppProfile().GetInt("ExpandKey\\Type\\columns", "Expand", -1), 0);
  grid->Destroy();
  TestGrid* again = Make("ExpandKey");
  EXPECT_FALSE(again->GetCategory(again->AddCategory("columns", "Columns", ImageInfo(), catOptionDflt))->m_bExpanded);
  // This category was folded in the grid before as well, but without a name nothing was stored, so
  // it starts expanded again.
  EXPECT_TRUE(again->GetCategory(again->AddCategory("Unnamed", ImageInfo(), catOptionDflt))->m_bExpanded);
}

TEST_F(PropertyGridTest, ADpiChangeScalesTheLayoutAndMovesTheHostedWindows) {
  int dpi = 96;
  CQVDpiInfo::SetDpiProvider([&](const wxWindow*) { return dpi; });
  TestGrid* grid = Make("DpiChangeKey");
  const uint32_t cat = grid->AddCategory("General", ImageInfo(), catOptionDflt);
  wxTextCtrl* edit = Edit(grid);
  const uint32_t item = grid->InsertItem(cat, "a", edit);
  EXPECT_EQ(edit->GetPosition().x, 14 + 100 + 1);
  dpi = 192;
  // Changing the provider's answer tells nobody. The grid learns of the new DPI through this
  // event, which is sent to it by hand.
  wxDPIChangedEvent change(wxSize(96, 96), wxSize(192, 192));
  change.SetEventObject(grid);
  grid->GetEventHandler()->ProcessEvent(change);
  const auto& dim = grid->GetDim();
  EXPECT_EQ(dim.m_nLeftMargin, 28);
  EXPECT_EQ(dim.m_nColumnGap, 2);
  EXPECT_EQ(dim.m_nBoxWidth, 18);
  const int client = grid->GetClientSize().x;
  // The label column doubles to 200 unless that would leave the value column less than its scaled
  // least width of 28. With a client width of 300 there is room for 242, so 200 stands.
  const int label = std::min(200, client - 28 - 2 - 28);
  EXPECT_EQ(grid->GetLabelWidth(), label);
  const wxRect value = grid->GetItem(cat, item).m_value.m_rect;
  EXPECT_EQ(value.x, 28 + label + 2);
  EXPECT_EQ(edit->GetRect(), wxRect(value.x, value.y, value.width, value.height));
}

TEST_F(PropertyGridTest, TheMouseDragsTheDividerAndFoldsCategories) {
  TestGrid* grid = Make("DragKey");
  const uint32_t cat = grid->AddCategory("General", ImageInfo(), catOptionDflt);
  grid->InsertItem(cat, "a", Edit(grid));
  grid->Refresh();
  grid->Update();
  // Below the rows: the divider is dragged where no hosted window lies.
  const int y = 200;
  const int divider = 14 + 100;
  const int client = grid->GetClientSize().x;
  struct Case {
    const char* name;
    int to;
    int expected;
  };
  // Each drag starts where the one before left the divider. The new width is the pointer's place
  // less the margin: 114 + 40 - 14 = 140. Dropping at 18 would give 4, below the least width, and
  // dropping near the right edge would leave the value column too narrow, so both keep 140.
  const Case cases[] = {
      {"to the right", divider + 40, 140},
      {"too far left: unchanged", 14 + 4, 140},
      {"too far right: unchanged", client - 5, 140},
      {"back left", divider - 20, 80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int from = 14 + grid->GetLabelWidth();
    // The press is three pixels beside the divider, which still takes hold of it. That offset does
    // not enter the result: the width follows the place of the release.
    uitest::MouseTo(grid, wxPoint(from + 3, y));
    uitest::MouseDown();
    ASSERT_TRUE(PumpUntil([&] { return grid->IsDividerDrag(); }, uitest::kWait));
    uitest::MouseTo(grid, wxPoint(c.to, y));
    uitest::MouseUp();
    ASSERT_TRUE(PumpUntil([&] { return !grid->IsDividerDrag(); }, uitest::kWait));
    EXPECT_EQ(grid->GetLabelWidth(), c.expected);
    // The profile must agree with the column after refused drags too, so a width that was not
    // taken must not be stored.
    EXPECT_EQ(plt::AppProfile().GetInt("DragKey\\Type", "LabelWidth", -1), c.expected);
  }
  // A click on the title row folds; a double click folds and unfolds.
  uitest::MouseTo(grid, wxPoint(200, grid->GetItemHeight() / 2));
  wxUIActionSimulator sim;
  sim.MouseClick();
  EXPECT_TRUE(PumpUntil([&] { return !grid->GetCategory(cat)->m_bExpanded; }, uitest::kWait));
  uitest::MouseAway();
  // The press and the double click each toggle.
  for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_DCLICK}) {
    // Made by hand so that press and double click arrive exactly once and in this order, without
    // depending on the system's double-click time.
    wxMouseEvent press(type);
    press.SetPosition(wxPoint(200, grid->GetItemHeight() / 2));
    press.SetEventObject(grid);
    grid->GetEventHandler()->ProcessEvent(press);
  }
  EXPECT_FALSE(grid->GetCategory(cat)->m_bExpanded) << "folded, unfolded and folded again";
  // Below the title rows nothing folds.
  wxMouseEvent below(wxEVT_LEFT_DOWN);
  below.SetPosition(wxPoint(200, 300));
  grid->GetEventHandler()->ProcessEvent(below);
  EXPECT_FALSE(grid->GetCategory(cat)->m_bExpanded);
}

TEST_F(PropertyGridTest, AValueIsCommittedOnceByKeyboardAndMouseAndEscapeRestoresIt) {
  TestGrid* grid = Make();
  // Connects the boxes' end-of-edit events with OnEditEnd; the commits checked below all depend on
  // it.
  grid->MapEditEnd();
  const uint32_t cat = grid->AddCategory("General", ImageInfo(), catOptionDflt);
  CQVComboBox* combo = Combo(grid);
  for (const char* s : {"10", "20", "30"}) combo->Append(s);
  wxTextCtrl* other = Edit(grid);
  const uint32_t item = grid->InsertItem(cat, "Rows", combo);
  grid->InsertItem(cat, "Other", other);
  grid->SetVal(cat, item, "5");
  EXPECT_EQ(combo->GetSize().y, grid->GetItemHeight()) << "hosted boxes take the row height";
  // Keys go to the window under the pointer on a display without a window
  // manager.
  uitest::MouseTo(grid, wxPoint(150, 300));

  combo->SetFocus();
  ASSERT_TRUE(PumpUntil([&] { return combo->GetTextCtrl()->HasFocus(); }, uitest::kWait));
  wxUIActionSimulator sim;
  // The box holds "5" from SetVal. Typing replaces the selected text, otherwise the digits would
  // be added to it.
  combo->GetTextCtrl()->SelectAll();
  sim.Text("12");
  // Keys arrive as events, one after another. Enter must not be sent before the whole text is in
  // the box, or a part of it would be committed.
  ASSERT_TRUE(PumpUntil([&] { return combo->GetValue() == "12"; }, uitest::kWait));
  sim.Char(WXK_RETURN);
  ASSERT_TRUE(PumpUntil([&] { return !grid->m_vCommits.empty(); }, uitest::kWait));
  // Leaving the box is a second occasion to commit. The text was accepted on Enter already, so the
  // list must still hold one entry.
  other->SetFocus();
  ASSERT_TRUE(PumpUntil([&] { return other->HasFocus(); }, uitest::kWait));
  EXPECT_EQ(grid->m_vCommits, (std::vector<std::string>{"12"})) << "Enter and leaving commit once";
  EXPECT_EQ(grid->m_nValue, 12);

  // Not a number: refused with the message, the value stays, Escape brings
  // back the last accepted text.
  combo->SetFocus();
  ASSERT_TRUE(PumpUntil([&] { return combo->GetTextCtrl()->HasFocus(); }, uitest::kWait));
  combo->GetTextCtrl()->SelectAll();
  sim.Text("1x");
  ASSERT_TRUE(PumpUntil([&] { return combo->GetValue() == "1x"; }, uitest::kWait));
  sim.Char(WXK_RETURN);
  ASSERT_TRUE(PumpUntil([&] { return !grid->m_strError.empty(); }, uitest::kWait));
  EXPECT_EQ(grid->m_strError, "\"1x\" is not a whole number.");
  EXPECT_EQ(grid->m_nValue, 12);
  sim.Char(WXK_ESCAPE);
  // Back to "12", the text accepted last, and not to the "5" from the beginning.
  ASSERT_TRUE(PumpUntil([&] { return combo->GetValue() == "12"; }, uitest::kWait));
  other->SetFocus();
  ASSERT_TRUE(PumpUntil([&] { return other->HasFocus(); }, uitest::kWait));
  EXPECT_EQ(grid->m_vCommits.size(), 1u) << "a restored text is no edit";

  // By mouse: a choice from the list is the grid's to take, once.
  int chosen = 0;
  combo->Bind(wxEVT_COMBOBOX, [&](wxCommandEvent& e) {
    ++chosen;
    // Choices go into the same list as typed values, so a second commit of the choice on leaving
    // the box would appear there as a third entry.
    grid->m_vCommits.push_back(combo->GetValue().utf8_string());
    e.Skip();
  });
  combo->SetFocus();
  ASSERT_TRUE(PumpUntil([&] { return combo->GetTextCtrl()->HasFocus(); }, uitest::kWait));
  combo->Popup();
  ASSERT_TRUE(PumpUntil([&] { return combo->IsPopupShown(); }, uitest::kWait));
  // The list's own choice: the third item.
  combo->Dismiss();
  // Selecting from code sends no event, so the one that a user's choice would cause is built and
  // sent after it.
  combo->SetSelection(2);
  wxCommandEvent pick(wxEVT_COMBOBOX, combo->GetId());
  pick.SetEventObject(combo);
  pick.SetInt(2);
  combo->GetEventHandler()->ProcessEvent(pick);
  ASSERT_EQ(chosen, 1);
  other->SetFocus();
  ASSERT_TRUE(PumpUntil([&] { return other->HasFocus(); }, uitest::kWait));
  EXPECT_EQ(grid->m_vCommits, (std::vector<std::string>{"12", "30"}));
  uitest::MouseAway();
}

TEST_F(PropertyGridTest, AcceptTextCommitsOnlyTheGridsOwnBoxes) {
  TestGrid* grid = Make();
  grid->MapEditEnd();
  const uint32_t cat = grid->AddCategory("General", ImageInfo(), catOptionDflt);
  CQVComboBox* mine = Combo(grid);
  grid->InsertItem(cat, "Mine", mine);
  CQVComboBox* foreign = Combo(m_frame->panel());
  // The grid reaches down to 380, so this box lies below it, as a neighbour in the same panel and
  // not one of the grid's children.
  foreign->Move(0, 385);
  int foreignEnds = 0;
  m_frame->panel()->Bind(QVEVT_CB_EDIT_END, [&](CQVComboEditEndEvent&) { ++foreignEnds; });

  foreign->SetFocus();
  ASSERT_TRUE(PumpUntil([&] { return foreign->GetTextCtrl()->HasFocus(); }, uitest::kWait));
  foreign->GetTextCtrl()->SetValue("7");
  // Setting a text from code leaves the control unmodified. Marking it makes it look typed, so
  // that the box has an edit that could be committed.
  foreign->GetTextCtrl()->MarkDirty();
  // The focus is in a box with an open edit, but the box is not hosted by this grid: nothing is
  // committed, and 0 says that nothing was refused either.
  EXPECT_EQ(grid->AcceptText(), 0);
  EXPECT_EQ(foreignEnds, 0);
  EXPECT_TRUE(grid->m_vCommits.empty());

  mine->SetFocus();
  ASSERT_TRUE(PumpUntil([&] { return mine->GetTextCtrl()->HasFocus(); }, uitest::kWait));
  EXPECT_EQ(grid->AcceptText(), 0) << "nothing typed";
  mine->GetTextCtrl()->SetValue("nine");
  mine->GetTextCtrl()->MarkDirty();
  // The -1 is the answer of OnEditEnd for "nine", passed on to the caller.
  EXPECT_EQ(grid->AcceptText(), -1);
  mine->GetTextCtrl()->SetValue("9");
  mine->GetTextCtrl()->MarkDirty();
  // This way of saving commits the open edit as well, so the AcceptText after it finds nothing
  // left to do.
  EXPECT_EQ(grid->SaveSilentUpdates(), 0);
  EXPECT_EQ(grid->m_vCommits, (std::vector<std::string>{"9"}));
  EXPECT_EQ(grid->AcceptText(), 0) << "committed already";
}

TEST_F(PropertyGridTest, CallBacksDriveTheTextsAndOnlyChangesAreRedrawn) {
  TestGrid* grid = Make();
  int rows = 5;
  std::string title = "Counters";
  // The call-back reads the local variable each time it is asked, so changing that variable is all
  // it takes to give the category a new title.
  const uint32_t cat = grid->AddCategory([&](std::string& out) { return (out = title).c_str(); }, 0u, catOptionDflt);
  const uint32_t item = grid->InsertItem(cat, "Rows", [&](std::string& out) {
    return (out = std::to_string(rows)).c_str();
  });
  EXPECT_EQ(grid->GetItem(cat, item).m_value.m_strText, "5");
  grid->OnIdleUpdateUI(0);
  EXPECT_EQ(grid->GetCallBackRedraws(), 0) << "the same text: no redraw";
  rows = 6;
  title = "Counters (running)";
  grid->OnIdleUpdateUI(0);
  EXPECT_EQ(grid->GetItem(cat, item).m_value.m_strText, "6");
  EXPECT_EQ(grid->GetCategory(cat)->m_strTitle, "Counters (running)");
  // The value and the title both changed in this pass, and the count still rises by just one.
  EXPECT_EQ(grid->GetCallBackRedraws(), 1);
  // The idle pass of a shown grid asks them too.
  rows = 7;
  ASSERT_TRUE(PumpUntil([&] {
    // The idle pass is started by hand, so the wait does not depend on the event loop becoming
    // idle by itself.
    wxTheApp->ProcessIdle();
    return grid->GetItem(cat, item).m_value.m_strText == "7";
  }, uitest::kWait));
  // A call-back value keeps its call-back.
  grid->SetVal(cat, item, "fixed");
  // Setting a fixed text must not turn the cell into a plain one, or the value would stop
  // following its source.
  EXPECT_EQ(grid->GetItem(cat, item).m_value.GetType(), CELLTYPE::TextCallBack);
  EXPECT_EQ(grid->RenameItem(cat, item, "Rows read"), 0);
  EXPECT_EQ(grid->GetItem(cat, item).m_label.m_strText, "Rows read");
}

TEST_F(PropertyGridTest, ARunningJobIsRefreshedUntilItEnds) {
  TestGrid* grid = Make();
  const uint32_t cat = grid->AddCategory("Job", ImageInfo(), catOptionDflt);
  grid->InsertItem(cat, "Rows", "0");
  // Capturing makes the grid draw itself, and the timer is looked at after a drawing. That is why
  // a capture follows every change of the job up to the start of the timer.
  uitest::Capture(grid);
  EXPECT_FALSE(grid->IsJobTimerRunning()) << "no job: no timer";
  Job job;
  grid->m_pJob = &job;
  uitest::Capture(grid);
  EXPECT_FALSE(grid->IsJobTimerRunning()) << "the job is not active";
  job.m_bActive = true;
  uitest::Capture(grid);
  EXPECT_TRUE(grid->IsJobTimerRunning());
  const int before = grid->m_nUpdates;
  ASSERT_TRUE(PumpUntil([&] { return grid->m_nUpdates >= before + 2; }, uitest::kWait)) << "about four a second";
  job.m_bActive = false;
  const int last = grid->m_nUpdates;
  ASSERT_TRUE(PumpUntil([&] { return !grid->IsJobTimerRunning(); }, uitest::kWait));
  // One more update is allowed, for the tick that notices the end of the job.
  EXPECT_LE(grid->m_nUpdates, last + 1);
}

TEST_F(PropertyGridTest, ClippedTextsShowInFullAsTooltips) {
  TestGrid* grid = Make();
  const uint32_t cat = grid->AddCategory("General", ImageInfo(), catOptionDflt);
  const std::string longLabel = "Rows compared on both sides";
  const uint32_t item = grid->InsertItem(cat, longLabel.c_str(), "12");
  wxTextCtrl* edit = Edit(grid, "a value far too long to be seen whole in this narrow box");
  grid->InsertItem(cat, "short", edit);
  wxTextCtrl* fits = Edit(grid, "ok");
  grid->InsertItem(cat, "fits", fits);
  // The grid is drawn before the tips are asked for, here and after the later width changes, so
  // that the answers belong to the present layout.
  uitest::Capture(grid);
  const wxRect label = grid->GetItem(cat, item).m_label.m_rect;
  const wxPoint at(label.x + 5, label.y + label.height / 2);
  auto tool = grid->OnToolHitTest(at);
  ASSERT_NE(tool.m_nID, NONE);
  // The tool's number is put together from the category in the lowest byte, the kind of rectangle
  // in the next and the item from bit 16 up. Both ids are 0 here, so the kind alone makes the
  // number.
  EXPECT_EQ(tool.m_nID, 0u | (RECTTYPE::Label.GetID() << 8) | (0u << 16));
  std::string text;
  EXPECT_TRUE(grid->OnTTNeedText(tool.m_nID, text));
  EXPECT_EQ(text, longLabel);
  // The same label in a wider column fits: no tip.
  grid->SetLabelWidth(grid->GetClientSize().x - 14 - 1 - 14);
  uitest::Capture(grid);
  tool = grid->OnToolHitTest(at);
  // A refusal also empties the text, so the tip from the call before cannot stay behind.
  EXPECT_FALSE(grid->OnTTNeedText(tool.m_nID, text));
  EXPECT_TRUE(text.empty());
  // The value "12" is clipped in the narrowest value column, not in a wider one.
  wxRect value = grid->GetItem(cat, item).m_value.m_rect;
  tool = grid->OnToolHitTest(wxPoint(value.x + 5, value.y + 3));
  // The label column was just made as wide as it can be, which leaves the value 14 pixels, too few
  // even for "12".
  EXPECT_TRUE(grid->OnTTNeedText(tool.m_nID, text));
  EXPECT_EQ(text, "12");
  grid->SetLabelWidth(200);
  uitest::Capture(grid);
  value = grid->GetItem(cat, item).m_value.m_rect;
  tool = grid->OnToolHitTest(wxPoint(value.x + 5, value.y + 3));
  EXPECT_EQ(tool.m_nID, 0u | (RECTTYPE::Val.GetID() << 8));
  EXPECT_FALSE(grid->OnTTNeedText(tool.m_nID, text));
  // So does the category title.
  tool = grid->OnToolHitTest(wxPoint(30, grid->GetItemHeight() / 2));
  // For the title just the byte with the kind is compared, as a title has no item.
  EXPECT_EQ(tool.m_nID & 0xFF00, RECTTYPE::Cat.GetID() << 8);
  EXPECT_FALSE(grid->OnTTNeedText(tool.m_nID, text));
  // Nothing drawn under the point: no tool.
  EXPECT_EQ(grid->OnToolHitTest(wxPoint(3, 300)).m_nID, NONE);
  // Hosted windows.
  EXPECT_TRUE(grid->OnTTNeedText(edit, text));
  EXPECT_EQ(text, "a value far too long to be seen whole in this narrow box");
  EXPECT_FALSE(grid->OnTTNeedText(fits, text));
  // The text would be clipped, but the window was not inserted as a value. Being a child of the
  // grid is not enough to get a tip.
  EXPECT_FALSE(grid->OnTTNeedText(Edit(grid, "not hosted, and long enough to be clipped anywhere"), text));
}

TEST_F(PropertyGridTest, OptionChangesRefreshAndAnEmptyGridShowsItsMessage) {
  TestGrid* grid = Make();
  const int before = grid->m_nUpdates;
  // The event goes to the frame's descendants, so the grid must hear it from there and update its
  // contents exactly once.
  QVSendToDescendants(m_frame->frame(), CQVInheritFormatEvent());
  EXPECT_EQ(grid->m_nUpdates, before + 1);

  auto greyPixels = [&] {
    const wxImage img = uitest::Capture(grid);
    const wxColour grey = wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT);
    int n = 0;
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < img.GetWidth(); ++x) {
        const wxColour c = uitest::Pixel(img, x, y);
        // Each colour part may differ by less than 40, because smoothed letters are seldom drawn
        // in the exact colour. Looking at the top 60 rows is enough to meet the message.
        if (std::abs(c.Red() - grey.Red()) < 40 && std::abs(c.Green() - grey.Green()) < 40 &&
            std::abs(c.Blue() - grey.Blue()) < 40)
          ++n;
      }
    return n;
  };
  EXPECT_EQ(greyPixels(), 0) << "no message: nothing drawn";
  grid->m_strNA = "No comparison is selected.";
  EXPECT_GT(greyPixels(), 20);
  const uint32_t cat = grid->AddCategory("General", ImageInfo(), catOptionDflt);
  grid->InsertItem(cat, "a", Edit(grid));
  const wxImage withMessage = uitest::Capture(grid);
  // The grid and its category stay the same and the message alone goes away, so the two pictures
  // may differ only if the message was drawn.
  grid->m_strNA.clear();
  const wxImage without = uitest::Capture(grid);
  // The comparison below reads both buffers to the length of the second, three bytes a pixel, so
  // the sizes must agree first.
  ASSERT_EQ(withMessage.GetSize(), without.GetSize());
  EXPECT_EQ(0, memcmp(withMessage.GetData(), without.GetData(), size_t(without.GetWidth()) * without.GetHeight() * 3))
      << "a shown category replaces the message";
}

TEST_F(PropertyGridTest, TheFocusMovesOnWhenItsItemIsDeleted) {
  TestGrid* grid = Make();
  const uint32_t cat = grid->AddCategory("General", ImageInfo(), catOptionDflt);
  wxTextCtrl* a = Edit(grid);
  wxTextCtrl* b1 = Edit(grid);
  wxTextCtrl* b2 = Edit(grid);
  wxTextCtrl* c = Edit(grid);
  const uint32_t ia = grid->InsertItem(cat, "a", a);
  // This row and the next must be passed over when the focus moves on: the first is not shown, the
  // second has no window that could take the focus.
  grid->InsertItem(cat, "hidden", Edit(grid), 0);
  grid->InsertItem(cat, "info", "no window");
  grid->InsertItem(cat, "b", *b1, *b2);
  grid->InsertItem(cat, "c", c);
  a->SetFocus();
  ASSERT_TRUE(PumpUntil([&] { return a->HasFocus(); }, uitest::kWait));
  grid->DeleteItem(cat, ia, 1);
  // Deleting the item hides its window and takes it off the grid's list but does not destroy it,
  // so the pointer can still be used here.
  EXPECT_FALSE(a->IsShown());
  EXPECT_EQ(grid->GetHostedWindows().count(a), 0u);
  EXPECT_TRUE(PumpUntil([&] { return b2->HasFocus(); }, uitest::kWait)) << "the next shown item's last value window";
  // A window the owner destroys is forgotten.
  c->Destroy();
  PumpOnce();
  // The pointer serves as a key to look up and is not followed, since the window is gone.
  EXPECT_EQ(grid->GetHostedWindows().count(c), 0u);
  grid->Refresh();
  // Draws at once, with the item of the destroyed window still in the category; the grid must get
  // through this without using the lost window.
  grid->Update();
}

}  // namespace
