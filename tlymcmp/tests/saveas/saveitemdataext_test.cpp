// The extension of files saved from a column's values: the column's own
// setting where its settings row names one, else the default ("txt" for
// text; none for binary data, SQLite's blobs included).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tlymcmp/saveas/ostrelcmpsaveas.h"
#include "tlymcmp/tests/engine/datacmp.h"

namespace {

// Compares a small SQLite table with itself and checks under which names, and with which bytes,
// COstrelCmpSaveAs saves a column's values. The columns are described first with k as the key, a
// test may then change settings rows on both sides, and Retrieve follows, because SAVEITEMDATA is
// given the ids of retrieved items. Each table holds two rows, so each run saves two files, named
// after the key values 1 and 2.
class SaveItemDataExtTest : public datacmp::DataCmpTest {
 protected:
  // The extension must fit row.ext with its terminator: ext_ind takes the length of the argument,
  // not of what snprintf stored.
  static void SetExt(datacmp::SettingsRow& row, const char* ext) {
    std::snprintf(row.ext, sizeof row.ext, "%s", ext);
    row.ext_ind = static_cast<int64_t>(std::strlen(ext));
  }
};

TEST_F(SaveItemDataExtTest, TheSettingsRowsExtensionWinsOverTheDefault) {
  ASSERT_TRUE(OpenSqlite());
  ASSERT_TRUE(m_db[0].Exec("create table ie_t (k integer primary key, doc text, pic blob, note text, blank text)"));
  ASSERT_TRUE(m_db[0].Exec("insert into ie_t values (1, 'a', x'01', 'n', 'b'), (2, 'b', x'03', 'm', 'c')"));
  const std::string select = "select k, doc, pic, note, blank from ie_t";
  for (int s : {0, 1}) {
    ASSERT_TRUE(Describe(s, select, "ie_t", {{"k", 1}}));
    SetExt(Row(s, "doc"), "xml");
    SetExt(Row(s, "pic"), "png");
    // Blanks alone do not count as an extension, so the cases below expect "txt" for this column,
    // as for note, which has no setting.
    SetExt(Row(s, "blank"), "   ");
  }
  ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
  ASSERT_EQ(m_cmp->GetItemCount(), 2u);
  COstrelCmpSaveAs<TDOstrelCmpDyn> owner(*m_cmp);
  struct Case {
    const char* column;
    const char* ext;
  } cases[] = {{"k", "txt"}, {"doc", "xml"}, {"pic", "png"}, {"note", "txt"}, {"blank", "txt"}};
  for (const Case& c : cases) {
    const int64_t col = m_cmp->GetResultSetCol(0, c.column);
    ASSERT_GE(col, 0) << c.column;
    // The start value is no valid answer, so a call that leaves ext untouched fails the
    // comparison.
    std::string ext = "?";
    owner.SaveItemDataGetFileDfltExt(0, uint32_t(col), ext);
    const tagBoundColAttr* bca = owner.SaveItemDataGetResultSetBCA(0, uint32_t(col));
    EXPECT_EQ(ext, c.ext) << c.column << " of SQL type " << (bca ? bca->m_nSQLType : 0);
  }
  // A run names its files with the column's extension.
  tlytest::TempDir dir;
  std::vector<uint64_t> items = {m_cmp->GetItemID(0), m_cmp->GetItemID(1)};
  SAVEITEMDATA o(items, uint32_t(m_cmp->GetResultSetCol(0, "doc")), "doc");
  o.SetOutputFolder(dir.Path());
  ASSERT_EQ(owner.SaveItemDataRun(o), 0);
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(dir.Path())) files.push_back(e.path().filename().string());
  // A directory iterator gives its entries in no fixed order.
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"1.xml", "2.xml"}));
}

// A SQLite blob is saved as its bytes, under a name without the text
// extension, whatever its bytes look like.
TEST_F(SaveItemDataExtTest, SqliteBlobsAreSavedAsTheirBytes) {
  ASSERT_TRUE(OpenSqlite());
  ASSERT_TRUE(m_db[0].Exec("create table ib_t (k integer primary key, pic blob)"));
  std::string hex, bytes;
  for (int b = 0; b < 256; ++b) {
    char h[3];
    std::snprintf(h, sizeof h, "%02X", b);
    hex += h;
    bytes += static_cast<char>(b);
  }
  // Row 1 holds each byte value once, zero and line ends included. Row 2 holds five bytes that
  // read as the text X'00', so a blob that looks like a hex literal must come back as those five
  // characters, not as one zero byte.
  ASSERT_TRUE(m_db[0].Exec("insert into ib_t values (1, X'" + hex + "'), (2, X'5827303027')"));
  for (int s : {0, 1}) ASSERT_TRUE(Describe(s, "select k, pic from ib_t", "ib_t", {{"k", 1}}));
  ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
  ASSERT_EQ(m_cmp->GetItemCount(), 2u);
  COstrelCmpSaveAs<TDOstrelCmpDyn> owner(*m_cmp);
  tlytest::TempDir dir;
  std::vector<uint64_t> items = {m_cmp->GetItemID(0), m_cmp->GetItemID(1)};
  SAVEITEMDATA o(items, uint32_t(m_cmp->GetResultSetCol(0, "pic")), "pic");
  o.SetOutputFolder(dir.Path());
  ASSERT_EQ(owner.SaveItemDataRun(o), 0);
  // Binary mode keeps line-end bytes as they are. A file that is not there reads as an empty
  // string, which fails both comparisons below.
  auto read = [&](const std::string& name) {
    std::ifstream in(dir.Path() + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  EXPECT_EQ(read("1"), bytes);
  EXPECT_EQ(read("2"), "X'00'");
  EXPECT_FALSE(std::filesystem::exists(dir.Path() + "/1.txt"));
}

}  // namespace
