// Editor panes on the test display: the whole text is the pane's one cell,
// Save As is offered only when there is text, and hidden lines are saved or
// left out as the pane says; the item detail is made read-only SQL and shows
// what its item pane answers.
#include <gtest/gtest.h>
#include <wx/frame.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "guiapp.h"
#include "qvcom/base/qvsqlsyntax.h"
#include "qvcom/values/qvgettext.h"
#include "tlymmn/tabs/wndeditostrel.h"

namespace editpanetest {

// A pane that leaves hidden lines out of what it saves.
class VisibleOnly : public CWndEditOstrelPreview {
 public:
  // The save asks this virtual for its choice of lines, so the one override is enough to turn a
  // save of every line into a save of the shown ones.
  bool GetSaveHidden() const override { return false; }
};

// Binary mode keeps the line ends exactly as they are on disk, so a comparison sees what the pane
// really wrote. A file that can't be opened gives an empty string, not an error.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class EditPaneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_frame = new wxFrame(nullptr, wxID_ANY, "edit", wxPoint(60, 60), wxSize(500, 300));
    m_frame->Show();
    // The process id keeps test runs going on side by side out of each other's folder. Tests
    // within one process share the path, so TearDown removes it.
    m_dir = std::filesystem::temp_directory_path() / ("tlyedit" + std::to_string(::getpid()));
    std::filesystem::create_directories(m_dir);
  }
  void TearDown() override {
    // The children go now: they point at the fixture's objects.
    m_frame->DestroyChildren();
    // Destroy on a top-level window only queues the deletion; the pump after it lets pending work
    // run before the next test.
    m_frame->Destroy();
    PumpOnce();
    std::filesystem::remove_all(m_dir);
  }
  // The pane becomes a child of m_frame, which deletes it, so callers must not. A failed Create is
  // reported but the pointer is still returned.
  template <class P>
  P* Make() {
    auto* p = new P;
    EXPECT_TRUE(p->Create("pane", 0x50010000, wxRect(0, 0, 400, 200), m_frame, wxID_ANY));
    return p;
  }
  wxFrame* m_frame = nullptr;
  std::filesystem::path m_dir;
};

TEST_F(EditPaneTest, AnEmptyPaneOffersNoSaveAsAndTheWholeTextIsEveryCell) {
  auto* pane = Make<CWndEditOstrelPreview>();
  EXPECT_FALSE(pane->AllowSaveAs(0, 0));
  EXPECT_FALSE(pane->OnUpdateFileSaveAs());
  EXPECT_EQ(pane->OnFileSaveAs((m_dir / "none.txt").string()), -1);
  EXPECT_FALSE(std::filesystem::exists(m_dir / "none.txt"));

  pane->SetTextA("select 1;\nselect 'é';");
  EXPECT_TRUE(pane->OnUpdateFileSaveAs());
  // Row and column play no part: a cell far outside and even -1, -1 give the same full text.
  for (auto [row, col] : {std::pair{0, 0}, std::pair{5, 3}, std::pair{-1, -1}}) {
    GETTEXT text;
    pane->GetDisplayText(row, col, text, 0);
    EXPECT_EQ(text.GetText(), "select 1;\nselect 'é';");
  }
  std::string name = "x";
  EXPECT_STREQ(static_cast<IPaneOstrel*>(pane)->GetSaveAsFileName(3, 4, name, 0), "") << "the preview has no file name";
  EXPECT_EQ(pane->GetSubItemResultSetCol(0), -1);
  pane->SetLexer(LEXER::SQL);
  std::string ext;
  // The extension follows the lexer, which is why SetLexer comes first.
  EXPECT_EQ(std::string(pane->GetSubItemDfltExt(0, ext)), LEXER::SQL.GetSaveAsDfltExt());
}

TEST_F(EditPaneTest, HiddenLinesAreSavedUnlessThePaneLeavesThemOut) {
  const std::string text = "one\ntwo\nthree\nfour";
  struct Case {
    const char* what;
    bool visibleOnly;
    std::string saved;
  };
  const Case cases[] = {
      {"a preview saves every line", false, text},
      {"a pane that saves only what shows", true, "one\nfour"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CWndEditOstrel* pane = c.visibleOnly ? static_cast<CWndEditOstrel*>(Make<VisibleOnly>())
                                         : static_cast<CWndEditOstrel*>(Make<CWndEditOstrelPreview>());
    pane->SetTextA(text.c_str());
    // Lines count from zero and both ends are included: 1 to 2 hides "two" and "three", leaving
    // "one\nfour".
    pane->HideLines(1, 2);
    // Each case writes its own file, so neither can pass on what the other left behind.
    const std::string file = (m_dir / (std::string(c.visibleOnly ? "v" : "a") + ".txt")).string();
    ASSERT_EQ(pane->OnFileSaveAs(file), 0);
    EXPECT_EQ(ReadFile(file), c.saved);
  }
}

// Answers the detail pane with fixed texts and logs each SetText as text, mode and, for no item,
// "/none", so one vector shows both the calls and their order.
class ItemHost : public IOstrelItemEditHost {
 public:
  explicit ItemHost(wxWindow* wnd) : m_pWnd(wnd) {}
  wxWindow* GetItemWnd() override { return m_pWnd; }
  void GetItemInfo(int64_t rowID, tagItemInfo& info) override {
    info.m_strName = "q" + std::to_string(rowID);
    info.m_strText = "select " + std::to_string(rowID);
  }
  void GetNewItemInfo(tagItemInfo& info) override { info.m_strText = "new"; }
  // The assignment yields the caller's own string, so the returned reference lives as long as that
  // string does.
  const std::string& GetNoItemInfo(std::string& text) override { return text = "-- no item"; }
  const std::string& GetNewItemName(std::string& name) override { return name = "Query 1"; }
  const std::string& GetSaveAsFileName(std::string& name) override { return name = "query.sql"; }
  void SetText(const tagItemInfo& info, uint32_t mode, bool noItem) override {
    m_vShown.push_back(info.m_strText + "/" + std::to_string(mode) + (noItem ? "/none" : ""));
  }
  wxWindow* m_pWnd;
  std::vector<std::string> m_vShown;
};

TEST_F(EditPaneTest, TheItemDetailIsReadOnlySqlAndShowsWhatItsItemPaneAnswers) {
  ItemHost host(m_frame);
  auto* detail = new CWndEditOstrelItem(1, &host);
  ASSERT_TRUE(detail->CreateDetail());
  EXPECT_EQ(detail->GetId(), CWndEditOstrelItem::ID_DETAIL);
  EXPECT_TRUE(detail->IsReadOnly());
  EXPECT_TRUE(detail->GetLexer() == LEXER::SQL);
  detail->OnSetCurItem(7);
  detail->OnSetCurItem(-1);
  detail->OnFileNew();
  detail->OnResetItem();
  // Row 7 gives "select 7" in mode 0. Row -1 is still looked up through GetItemInfo but is flagged
  // as no item. New uses mode 2, and reset shows the no-item text in mode 1.
  const std::vector<std::string> shown = {"select 7/0", "select -1/0/none", "new/2", "-- no item/1/none"};
  EXPECT_EQ(host.m_vShown, shown);
  std::string name;
  EXPECT_STREQ(static_cast<IPaneOstrel*>(detail)->GetSaveAsFileName(0, 0, name, 0), "query.sql");
  EXPECT_EQ(detail->GetNewItemName(name), "Query 1");

  ItemHost orphan(nullptr);
  // This one can live on the stack: with a null item window CreateDetail fails, so no parent
  // window comes to own it.
  CWndEditOstrelItem failed(2, &orphan);
  EXPECT_FALSE(failed.CreateDetail()) << "no item window to live in";
}

}  // namespace editpanetest
