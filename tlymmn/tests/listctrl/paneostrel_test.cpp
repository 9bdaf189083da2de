// Cell files of a pane over a data object of a real table, on every server:
// what the file holds, what it is called and where, and the question before
// opening many rows.
#include "tlymmn/listctrl/paneostrel.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/msgbox.h"
#include "qvcom/dataobject/qvutil.h"
#include "qvcom/report/qvmsgtype.h"
#include "qvcom/values/qvgettext.h"
#include "testsupport/logcapture.h"
#include "testsupport/odbcconn.h"
#include "testsupport/tlytest.h"
#include "testsupport/doubles/doselect.h"

using tlytest::ServerKind;

namespace paneostrel_test {

using tlytest::CDOSelect;

// A pane that shows the data object's columns as they are, labelled as the
// test says.
class DoPane : public IPaneOstrel {
 public:
  // Only a reference is kept, so the data object must outlive the pane. TearDown therefore resets
  // the pane first.
  explicit DoPane(CDOSelect& d) : m_do(d) {}
  const char* GetDisplayText(int32_t row, int32_t col, GETTEXT& gt, uint32_t) override {
    return m_do.GetItemText(row, col, gt);
  }
  int32_t GetSubItemResultSetCol(int32_t col) override { return col; }
  const tagBoundColAttr* GetResultSetBCA(uint32_t col) override {
    const auto* rs = m_do.GetResultSetCol(int64_t(col));
    return rs ? rs->m_pBCA : nullptr;
  }
  const char* GetSaveAsFileName(std::string& name) override { return (name = "pane").c_str(); }
  using IPaneOstrel::GetSaveAsFileName;
  const char* GetSubItemLabel(int32_t col, std::string& label) override {
    label = col < int32_t(m_labels.size()) ? m_labels[size_t(col)] : std::string();
    return label.c_str();
  }
  // While m_strExt is empty the base class chooses the extension from the column, and that choice
  // is what the file name checks rely on.
  const char* GetSubItemDfltExt(int32_t col, std::string& ext) override {
    if (!m_strExt.empty()) return (ext = m_strExt).c_str();
    return IPaneOstrel::GetSubItemDfltExt(col, ext);
  }
  // With the twelve rows of the table, rows 40, 41 and -1 are refused here, which is how a test
  // mixes rows that may be opened with rows that may not.
  bool AllowSaveAs(int32_t row, int32_t col) override { return row >= 0 && row < int32_t(m_do.m_nRows) && col >= 0; }
  // Records the path instead of starting a program. The 0 returned makes the row count as opened
  // in the totals the tests compare.
  int32_t OpenFile(const std::string& path) override {
    m_opened.push_back(path);
    return 0;
  }

  CDOSelect& m_do;
  std::vector<std::string> m_labels = {"id", "doc", "note"};
  std::vector<std::string> m_opened;
  std::string m_strExt;
};

// Binary mode keeps line ends and the leading mark as they lie in the file, so the comparison is
// byte for byte.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The length is given because the first byte is zero; built from the pointer alone, the string
// would be empty. The hex text in SetUp spells the same nine bytes, so the two must change
// together.
const std::string kBytes("\x00\x01\xFF\xEF\xBB\xBF\r\n\x7F", 9);
const std::string kBom = "\xEF\xBB\xBF";

class PaneCellFileTest : public ::testing::TestWithParam<ServerKind> {
 protected:
  void SetUp() override {
    // Names are checked as made: no file of an earlier test in the folder.
    for (const auto& e : std::filesystem::directory_iterator(IPaneOstrel::GetCellFileFolder()))
      std::filesystem::remove(e.path());
    QVUseDataObjectProber();
    m_server = std::make_unique<tlytest::TestServer>(GetParam());
    TLY_REQUIRE_SERVER(*m_server);
    // Two connections are used: this one creates, fills and drops the table, while m_tr serves the
    // data object that the pane reads.
    ASSERT_TRUE(m_plain.Connect(m_server->ConnString()));
    m_table = tlytest::UniqueName("cellf");
    const char* bin = GetParam() == ServerKind::PostgreSQL ? "bytea" : GetParam() == ServerKind::SQLite ? "blob"
                                                                                                      : "longblob";
    ASSERT_TRUE(m_plain.Exec("create table " + m_table + " (id integer, doc " + bin + ", note varchar(40))"));
    const std::string hex = "0001FFEFBBBF0D0A7F";
    // PostgreSQL takes the bytes as a quoted hex string with a cast, the other servers as an
    // X'...' literal. The doubled backslash reaches the server as one.
    const std::string lit = GetParam() == ServerKind::PostgreSQL ? "'\\x" + hex + "'::bytea" : "X'" + hex + "'";
    for (int i = 0; i < 12; ++i)
      ASSERT_TRUE(m_plain.Exec("insert into " + m_table + " values (" + std::to_string(i) + ", " + lit +
                               ", 'Zoë 東京 " + std::to_string(i) + "')"));
    std::string conn = m_server->ConnString();
    ASSERT_EQ(m_tr.Connect(conn.c_str()), 0);
    m_do = std::make_unique<CDOSelect>(&m_tr, "select id, doc, note from " + m_table + " order by id");
    // Only the low 16 bits of the result are looked at, and 0 and 1 both pass.
    ASSERT_LE(uint16_t(m_do->Retrieve()), 1u);
    ASSERT_EQ(m_do->m_nRows, 12u);
    m_pane = std::make_unique<DoPane>(*m_do);
  }
  // The handler goes first because it may hold references to locals of a test that has ended. The
  // read transaction is ended before the drop, which runs on the other connection and could
  // otherwise wait for a lock on the table. SetUp may have stopped half way, hence the checks for
  // a connection.
  void TearDown() override {
    plt::SetMessageBoxHandler(nullptr);
    m_pane.reset();
    m_do.reset();
    if (m_tr.IsConnected()) {
      m_tr.Rollback();
      m_tr.Disconnect();
    }
    if (m_plain.Connected()) m_plain.Exec("drop table " + m_table);
  }

  std::unique_ptr<tlytest::TestServer> m_server;
  tlytest::OdbcConn m_plain;
  CQVTr m_tr;
  std::string m_table;
  std::unique_ptr<CDOSelect> m_do;
  std::unique_ptr<DoPane> m_pane;
};

TEST_P(PaneCellFileTest, BinaryCellsKeepTheirBytesTextCellsGetABomAndTxt) {
  ASSERT_TRUE(m_pane->IsForceBinary(1));
  ASSERT_FALSE(m_pane->IsForceBinary(2));
  std::string bin, text;
  ASSERT_EQ(m_pane->OpenItemData(3, 1, bin), 0);
  ASSERT_EQ(m_pane->OpenItemData(3, 2, text), 0);
  ASSERT_EQ(m_pane->m_opened, (std::vector<std::string>{bin, text}));

  EXPECT_EQ(std::filesystem::path(bin).filename().string(), "doc-4") << "no extension for binary data";
  EXPECT_EQ(ReadFile(bin), kBytes);
  // Row indexes start at 0 and the numbers in file names at 1, so row 3 gives "note-4.txt" while
  // its text ends in 3.
  EXPECT_EQ(std::filesystem::path(text).filename().string(), "note-4.txt");
  EXPECT_EQ(ReadFile(text), kBom + "Zoë 東京 3");
  // Both in the one private folder, owner-only and never executable.
  EXPECT_EQ(std::filesystem::path(bin).parent_path(), std::filesystem::path(IPaneOstrel::GetCellFileFolder()));
  struct stat st {};
  ASSERT_EQ(::stat(IPaneOstrel::GetCellFileFolder().c_str(), &st), 0);
  // The mask removes the file type bits that st_mode also holds and leaves the permissions.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(::stat(bin.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_P(PaneCellFileTest, EveryRowGetsAFileOfItsOwn) {
  // The overload for several rows returns how many were opened.
  EXPECT_EQ(m_pane->OpenItemData({0, 1, 2}, 2), 3);
  ASSERT_EQ(m_pane->m_opened.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ReadFile(m_pane->m_opened[size_t(i)]), kBom + "Zoë 東京 " + std::to_string(i));
  // Opening the same cell again never writes over the file already opened.
  std::string again;
  ASSERT_EQ(m_pane->OpenItemData(0, 2, again), 0);
  EXPECT_NE(again, m_pane->m_opened[0]);
}

TEST_P(PaneCellFileTest, ManyRowsAskFirst) {
  std::vector<std::string> boxes;
  int answer = qvmb::IDNO;
  // The handler captures answer by reference, so assigning IDYES further down changes its reply
  // without installing it again.
  plt::SetMessageBoxHandler([&](const plt::MessageBoxParams& box) {
    boxes.push_back(box.text);
    return answer;
  });
  const std::vector<int32_t> eleven = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  EXPECT_EQ(m_pane->OpenItemData(eleven, 2), 0);
  ASSERT_EQ(boxes, (std::vector<std::string>{"Are you sure you want open 11 items?"}));
  EXPECT_TRUE(m_pane->m_opened.empty());
  // Ten that may be opened, among rows that may not, open without asking.
  boxes.clear();
  // Thirteen rows are passed, but AllowSaveAs refuses 40, 41 and -1. The ten that remain are what
  // is held against the limit, so no question comes.
  std::vector<int32_t> ten = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 40, 41, -1};
  EXPECT_EQ(m_pane->OpenItemData(ten, 2), 10);
  EXPECT_TRUE(boxes.empty());
  answer = qvmb::IDYES;
  m_pane->m_opened.clear();
  EXPECT_EQ(m_pane->OpenItemData(eleven, 1), 11);
  // One question covers the whole call, not one for each row.
  EXPECT_EQ(boxes.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Servers, PaneCellFileTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);

// Without a server: labels from the database become one safe name.
class LabelPane : public IPaneOstrel {
 public:
  const char* GetDisplayText(int32_t, int32_t, GETTEXT& gt, uint32_t) override { return gt.SetBuf("v", 1); }
  const char* GetSaveAsFileName(std::string& name) override { return (name = "pane").c_str(); }
  using IPaneOstrel::GetSaveAsFileName;
  const char* GetSubItemLabel(int32_t, std::string& label) override { return (label = m_label).c_str(); }
  // Unlike DoPane, this never falls back to the base class, so an empty m_ext really means no
  // extension.
  const char* GetSubItemDfltExt(int32_t col, std::string& ext) override { return (ext = m_ext).c_str(); }
  std::string m_label, m_ext = "txt";
};

TEST(PaneCellFileNameTest, HostileLabelsStayInsideThePrivateFolder) {
  struct Case {
    std::string label, ext, name;
  };
  // "../x" first becomes ".._x" and then loses its leading dots, which gives "_x"; a label with
  // nothing left becomes "cell". The name part is held to 64 bytes: 63 letters and a two-byte "ü"
  // make 65, and cutting at 64 would split the "ü", so it goes whole. An extension that is not
  // accepted is left off and the file keeps its bare name.
  const Case cases[] = {
      {"../x", "txt", "_x-1.txt"},
      {"../../etc/passwd", "txt", "_.._etc_passwd-1.txt"},
      {"..", "txt", "cell-1.txt"},
      {"", "txt", "cell-1.txt"},
      {".bashrc", "txt", "bashrc-1.txt"},
      {"a/b\\c", "txt", "a_b_c-1.txt"},
      {"x\ny\t", "txt", "x_y_-1.txt"},
      {"n; rm -rf ~", "txt", "n_ rm -rf ~-1.txt"},
      {"Größe", "txt", "Größe-1.txt"},
      {"tool", "sh", "tool-1"},
      {"tool", "Desktop", "tool-1"},
      {"tool", ".exe", "tool-1"},
      {"odd", "t/x", "odd-1"},
      {"plain", ".csv", "plain-1.csv"},
      {std::string(100, 'z'), "txt", std::string(64, 'z') + "-1.txt"},
      {std::string(63, 'a') + "ü", "", std::string(63, 'a') + "-1"},
  };
  for (const auto& c : cases) {
    LabelPane p;
    p.m_label = c.label;
    p.m_ext = c.ext;
    std::string path;
    // This makes a name but no file, so "tool-1" is still free for each of the cases that expect
    // it.
    ASSERT_NE(p.GetTempFileNameA(0, 0, path), nullptr) << c.label;
    EXPECT_EQ(std::filesystem::path(path).parent_path(), std::filesystem::path(IPaneOstrel::GetCellFileFolder()))
        << c.label;
    EXPECT_EQ(std::filesystem::path(path).filename().string(), c.name) << c.label;
  }
}

TEST(PaneCellFileNameTest, NegativeCellsGiveNoNameAndNoFile) {
  LabelPane p;
  // Starts non-empty so that the check below proves a failed call clears the name.
  std::string path = "x";
  EXPECT_EQ(p.GetTempFileNameA(0, -1, path), nullptr);
  EXPECT_TRUE(path.empty());
  EXPECT_EQ(p.SaveItemData(-1, 0, path, false), -1);
  EXPECT_EQ(p.OpenItemData(0, -1, path), -1);
}

TEST(PaneCellFileNameTest, AnExistingFileOrLinkIsNeverWrittenThrough) {
  tlytest::HubCapture hub;
  LabelPane p;
  p.m_label = "victim";
  const std::string folder = IPaneOstrel::GetCellFileFolder();
  // The target lies beside the private folder, not in it, and the process id keeps parallel runs
  // apart.
  const std::string target = folder + "/../cellf-target-" + std::to_string(::getpid());
  { std::ofstream(target) << "keep"; }
  // A link planted where the next name would go is stepped around by the
  // name, and refused by the write itself.
  std::string predicted;
  ASSERT_NE(p.GetTempFileNameA(0, 0, predicted), nullptr);
  ASSERT_EQ(::symlink(target.c_str(), predicted.c_str()), 0);
  std::string path;
  // Here the method picks the name itself, finds the predicted one taken by the link and moves on
  // to another.
  ASSERT_EQ(p.SaveItemData(0, 0, path, false), 0);
  EXPECT_NE(path, predicted);
  GETTEXT gt(64, 0);
  gt.SetBuf("evil", 4);
  // With the path given by the caller there is no other name to move to, so the write has to fail.
  EXPECT_EQ(p.SaveItemData(0, 0, gt, predicted.c_str(), false), -1);
  EXPECT_EQ(p.SaveItemData(0, 0, gt, path.c_str(), false), -1) << "an existing file is not replaced";
  // The link still points at this file, so unchanged content shows that nothing was written
  // through it.
  EXPECT_EQ(ReadFile(target), "keep");
  EXPECT_EQ(ReadFile(path), kBom + "v");
  EXPECT_NE(hub.Dump().find("Create File"), std::string::npos) << hub.Dump();
  ::unlink(predicted.c_str());
  ::unlink(target.c_str());
}

}  // namespace paneostrel_test
