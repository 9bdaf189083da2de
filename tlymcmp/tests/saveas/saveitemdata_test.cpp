// Saving one column of each selected result into files named from the key,
// over a real PostgreSQL-against-MariaDB comparison; and the literal
// delimiters the drivers' type information gives the SQL writers.
#include <filesystem>

#include "platform/msgbox.h"
#include "platform/msgqueue.h"
#include "qvcom/base/qvprompt.h"
#include "qvcom/runtime/qvappsite.h"
#include "tlymcmp/saveas/iostrelsaveitemdata.h"
#include "tlymcmp/tests/saveas/saveasfixture.h"
#include "tlymcmp/tests/saveas/saveashtmlcheck.h"

using namespace saveastest;

namespace {

// Serves both as inserted value and as expected file content, so a value cut off at a buffer's end
// would show as a difference.
const std::string kBig = [] {
  std::string s;
  for (int i = 0; i < 3000; ++i) s += "\xC3\xA9";  // 6,000 bytes, beyond one 2,049-byte buffer
  return s;
}();

// A run without prompts: questions take their default answer and go to the log.
class ItemDataNoPrompt : public IQVPrompt {
 public:
  // Installs itself for the lifetime of the object, and the destructor puts the previous prompt
  // back. Nested objects must therefore end in reverse order, as local variables do.
  ItemDataNoPrompt() : m_pPrev(CQVAppSite::GetAppPrompt()) { CQVAppSite::SetAppPrompt(this); }
  ~ItemDataNoPrompt() override { CQVAppSite::SetAppPrompt(m_pPrev); }
  bool IsNoPrompt() const override { return true; }

 private:
  IQVPrompt* m_pPrev;
};

class SaveItemDataTest : public PgMariaCmpTest {
 protected:
  void SetUp() override {
    std::vector<std::string> values[2];
    // Row 2 has null in both value columns. The two rows with k = 3 have different names, yet
    // "a/b" and "a:b" both turn into "3_a_b" as file names, which gives the tests one duplicate.
    values[0] = {"(1, 'Alpha', 'hello \xC3\xA9', '\\x00ff01')", "(2, 'BETA', null, null)",
                 "(3, 'a/b', 'x1', '\\x01')", "(3, 'a:b', 'x2', '\\x02')", "(5, 'Big', '" + kBig + "', '\\x05')"};
    values[1] = {"(1, 'Alpha', 'other', X'00')"};
    // Makes nm the second key column. Without it the two rows with k = 3 would share a key, and
    // the file names would have no name part.
    twoside::ColSet second;
    second.cp.m_nKeySeq = 2;
    ASSERT_TRUE(Make("k integer, nm varchar(20), doc text, bin bytea",
                     "k integer, nm varchar(20), doc longtext character set utf8mb4, bin longblob", values,
                     {{"nm", second}}));
    ASSERT_EQ(m_cmp->GetItemCount(), 5u);
    // The saves take item IDs, not positions. m_items[1] is the row with the nulls.
    for (uint64_t i = 0; i < 5; ++i) m_items.push_back(m_cmp->GetItemID(i));
  }
  std::vector<std::string> Files() const {
    std::vector<std::string> v;
    for (const auto& e : std::filesystem::directory_iterator(m_dir.Path())) v.push_back(e.path().filename().string());
    std::sort(v.begin(), v.end());
    return v;
  }
  // Runs on the calling thread. The options are taken by reference because the run leaves its
  // counts in them for the test to read.
  int32_t Save(SAVEITEMDATA& o) {
    o.SetOutputFolder(m_dir.Path());
    return m_owner->SaveItemDataRun(o);
  }
  tlytest::TempDir m_dir;
  std::vector<uint64_t> m_items;
};

TEST_F(SaveItemDataTest, TextValuesGoToKeyNamedFilesWithTheMarkAndCountsFollowDuplicatesAndOldFiles) {
  tlytest::HubCapture hub;
  ItemDataNoPrompt noPrompt;
  m_dir.Write("1_alpha.txt", "old");
  // Column 2 is doc, counting from 0. Of the five items one is null, so four values go to three
  // file names.
  SAVEITEMDATA o(m_items, 2, "document");
  ASSERT_EQ(Save(o), 0);
  EXPECT_EQ(Files(), (std::vector<std::string>{"1_alpha.txt", "3_a_b.txt", "5_big.txt"}));
  const std::string bom = "\xEF\xBB\xBF";
  EXPECT_EQ(m_dir.Read("1_alpha.txt"), bom + "hello \xC3\xA9");
  EXPECT_EQ(m_dir.Read("3_a_b.txt"), bom + "x2");  // the later row wins
  EXPECT_EQ(m_dir.Read("5_big.txt"), bom + kBig);  // whole
  EXPECT_EQ(o.m_nSucceeded, 4u);
  EXPECT_EQ(o.m_nFailed, 0u);
  // The two counts overlap: 1_alpha.txt is among the three created files although it was there
  // before, and it is also counted as overwritten. So 3 and 2 do not add up to the 4 values saved.
  EXPECT_EQ(o.m_nCreated, 3u);
  EXPECT_EQ(o.m_nOverwritten, 2u);  // the old file, and the duplicate's second write
  const std::string asked = hub->Dump();
  EXPECT_NE(asked.find("1 duplicate file name(s) will be created. Do you want to continue?"), std::string::npos)
      << asked;
  EXPECT_NE(asked.find("1 existing file(s) will be overwritten. Do you want to continue?"), std::string::npos);
  const std::string log = m_log.Dump();
  EXPECT_NE(log.find("4 succeeded, 0 failed, 3 file(s) created, 2 file(s) overwritten"), std::string::npos) << log;
  EXPECT_NE(log.find("Saved selected document items to "), std::string::npos);
}

// The questions of a run belong to the comparison's window: the user sees
// them over the view that saves, and a declined question writes nothing.
TEST_F(SaveItemDataTest, QuestionsAreAskedOverTheComparisonsWindow) {
  struct Window : plt::Window {} window;
  std::vector<void*> owners;
  // Answers yes to the first question and no to later ones, and notes the window each was asked
  // over. It captures a local by reference, so it must be removed before the test ends.
  plt::SetMessageBoxHandler([&](const plt::MessageBoxParams& box) {
    owners.push_back(box.owner);
    return owners.size() == 1 ? qvmb::IDYES : qvmb::IDNO;
  });
  m_cmp->SetNotifyWindow(&window);
  m_dir.Write("1_alpha.txt", "old");
  SAVEITEMDATA o(m_items, 2, "document");
  // The result is kept rather than asserted here: a failing ASSERT would return at once and leave
  // the window and the handler in place, both of which refer to this test's locals.
  const int32_t rc = Save(o);
  m_cmp->ClearNotifyWindow();
  plt::SetMessageBoxHandler(nullptr);
  EXPECT_EQ(rc, IOstrelSaveAs::STATUS_CANCELED);
  EXPECT_EQ(owners, (std::vector<void*>{&window, &window}));  // duplicates, then the old file: declined
  // The first question had already been answered with yes, so this shows that nothing is written
  // until the last one is accepted too.
  EXPECT_EQ(m_dir.Read("1_alpha.txt"), "old");
  EXPECT_EQ(o.m_nSucceeded, 0u);
}

TEST_F(SaveItemDataTest, BinaryValuesAreWrittenRawWithoutMarkOrExtension) {
  SAVEITEMDATA o(m_items, 3, "picture");
  ASSERT_EQ(Save(o), 0);
  EXPECT_EQ(Files(), (std::vector<std::string>{"1_alpha", "3_a_b", "5_big"}));
  // The length is given because the value starts with a NUL byte, at which a plain literal would
  // end.
  EXPECT_EQ(m_dir.Read("1_alpha"), std::string("\x00\xFF\x01", 3));
  EXPECT_EQ(m_dir.Read("3_a_b"), std::string("\x02", 1));
  EXPECT_EQ(o.m_nSucceeded, 4u);
}

TEST_F(SaveItemDataTest, OnlyNullsWriteNothingAndTheSaveAsThreadWritesTheRest) {
  SAVEITEMDATA nulls({m_items[1]}, 2, "document");
  ASSERT_EQ(Save(nulls), 0);
  EXPECT_EQ(Files(), std::vector<std::string>{});
  // With no value to write, the run succeeds without logging its summary of counts.
  EXPECT_EQ(m_log.Dump().find("succeeded"), std::string::npos);

  SAVEITEMDATA o(m_items, 2, "document");
  o.SetOutputFolder(m_dir.Path());
  // The duplicate name raises a question on the worker thread, so this object has to live until
  // StopSaveAsWait has returned.
  ItemDataNoPrompt noPrompt;
  ASSERT_EQ(m_owner->SaveItemDataThread(o), 0);
  // Files and log are complete only after this wait. The folder was empty this time, so the one
  // overwrite in the summary is the duplicate's second write.
  m_owner->StopSaveAsWait(false);
  EXPECT_EQ(m_dir.Read("1_alpha.txt"), "\xEF\xBB\xBFhello \xC3\xA9");
  EXPECT_NE(m_log.Dump().find("4 succeeded, 0 failed, 3 file(s) created, 1 file(s) overwritten"), std::string::npos)
      << m_log.Dump();
}

TEST(SaveItemDataNameTest, NamesFromDataStayOneFileInTheFolder) {
  struct NameCase {
    std::string in, out;
  };
  // A name made up only of dots is replaced, while dots inside a longer name stay; separators
  // become "_", so the path example ends up as one plain name. A leading dash is replaced as well.
  // 255 characters pass, but 256 give "_" rather than a shortened name.
  const NameCase cases[] = {
      {"1_alpha", "1_alpha"},
      {"..", "_"},
      {".", "_"},
      {"", "_"},
      {"../../etc/passwd", ".._.._etc_passwd"},
      {"a\\b:c*d?e\"f<g>h|i", "a_b_c_d_e_f_g_h_i"},
      {"-rf", "_rf"},
      {std::string("a\x01\nb\x7F", 5), "a__b_"},
      {std::string(255, 'x'), std::string(255, 'x')},
      {std::string(256, 'x'), "_"},
      {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
  };
  for (const NameCase& c : cases) EXPECT_EQ(IOstrelSaveItemData::SafeFileName(c.in), c.out) << c.in;
}

TEST_F(SaveItemDataTest, LiteralDelimitersComeFromEachDriversTypeInformation) {
  // The starting text reveals a call that returns 0 without setting its outputs. The integer call
  // also has to clear the quotes that the varchar call left in the same strings.
  std::string prefix = "unchanged", suffix = "unchanged";
  for (uint32_t side : {0u, 1u}) {
    SCOPED_TRACE(side);
    ASSERT_EQ(m_owner->SaveAsSQLGetLiteralsDelimiter(prefix, suffix, side, 1), 0);  // varchar
    EXPECT_EQ(prefix, "'");
    EXPECT_EQ(suffix, "'");
    ASSERT_EQ(m_owner->SaveAsSQLGetLiteralsDelimiter(prefix, suffix, side, 0), 0);  // integer
    EXPECT_EQ(prefix, "");
    EXPECT_EQ(suffix, "");
  }
}

// An owner whose values are held in the test: item i is value i, bound
// with the given C type (wide values as UTF-16LE bytes).
class HeldItemDataOwner : public IOstrelSaveItemData {
 public:
  // One attribute record answers for every side and column, so the C type and SQL type given here
  // apply to whatever the save asks about.
  HeldItemDataOwner(int16_t cType, int16_t sqlType, std::vector<tagItemData> values)
      : m_values(std::move(values)) {
    m_bca.m_nCType = cType;
    m_bca.m_nSQLType = sqlType;
  }
  CQVLog* GetSaveAsLog() override { return nullptr; }
  int16_t SaveAsGetColDataType(uint32_t, uint32_t) override { return m_bca.m_nSQLType; }
  void SaveItemDataGetFileNameFromID(uint32_t, uint64_t item, uint32_t, std::string& name, uint32_t) override {
    name = "item" + std::to_string(item);
  }
  // The extension follows the same binary test as the save itself: none for binary values, "txt"
  // otherwise.
  void SaveItemDataGetFileDfltExt(uint32_t side, uint32_t column, std::string& ext) override {
    ext = IsForceBinary(side, column) ? "" : "txt";
  }
  void SaveItemDataGetData(uint32_t, uint64_t item, uint32_t, tagItemData& out) override { out = m_values.at(item); }
  // Points into this object, so the result is valid only as long as the owner lives.
  const tagBoundColAttr* SaveItemDataGetResultSetBCA(uint32_t, uint32_t) override { return &m_bca; }

 private:
  std::vector<tagItemData> m_values;
  tagBoundColAttr m_bca;
};

// Builds a non-null value from raw bytes. The wide flag converts nothing; it only states that the
// bytes already are UTF-16LE.
tagItemData HeldValue(std::string bytes, bool wide) {
  tagItemData d;
  d.m_bNull = false;
  d.m_bRaw = true;
  d.m_bWide = wide;
  d.m_bytes = std::move(bytes);
  return d;
}

TEST(SaveItemDataMarkTest, EachKindOfValueCarriesTheMarkOfItsEncoding) {
  // "h\u00e9" as UTF-16LE, and a character U+1F600 as a surrogate pair.
  const std::string wide("h\0\xE9\0=\xD8\0\xDE", 8);
  struct MarkCase {
    int16_t cType, sqlType;
    tagItemData value;
    const char* file;
    std::string bytes;
  };
  // Wide text gets FF FE and narrow text EF BB BF in front. The binary value itself begins with FF
  // FE, and its file must hold exactly those three bytes, with no mark added and no extension.
  const MarkCase cases[] = {
      {SQL_C_WCHAR, SQL_WVARCHAR, HeldValue(wide, true), "item0.txt", "\xFF\xFE" + wide},
      {SQL_C_CHAR, SQL_VARCHAR, HeldValue("h\xC3\xA9", false), "item0.txt", "\xEF\xBB\xBFh\xC3\xA9"},
      {SQL_C_BINARY, SQL_VARBINARY, HeldValue(std::string("\xFF\xFE\0", 3), false), "item0",
       std::string("\xFF\xFE\0", 3)},
  };
  for (const MarkCase& c : cases) {
    SCOPED_TRACE(c.file + std::to_string(c.cType));
    // A new folder for each case, so every save creates exactly one file and finds no older one to
    // ask about.
    tlytest::TempDir dir;
    HeldItemDataOwner owner(c.cType, c.sqlType, {c.value});
    SAVEITEMDATA o({0}, 0, "document");
    o.SetOutputFolder(dir.Path());
    ASSERT_EQ(owner.SaveItemData(o), 0);
    EXPECT_EQ(dir.Read(c.file), c.bytes);
    EXPECT_EQ(o.m_nCreated, 1u);
  }
}

}  // namespace
