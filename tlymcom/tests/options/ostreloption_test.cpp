/*
 * Checks how options are read from and written to a profile: their defaults, limits, stored text
 * forms and the keys that several views share. Most tests lay an option object over a named
 * profile in a temporary configuration folder, then compare the getters with the profile's raw
 * values. Where a write must last, a second option object built on the same profile reads it back.
 * Environment variables, the application profile name and the login time-out belong to the whole
 * process, so the tests that change them reset them at their end. The last two tests need no
 * profile and check line counts and text formats alone.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "qvcom/odbc/qvtr.h"
#include "testsupport/logcapture.h"
#include "tlymcom/app/ostrelcmdline.h"
#include "tlymcom/options/ostreloption.h"

using tlytest::HubCapture;

namespace {
// Lets a test build options over a profile of its own choosing instead of the application's.
class TestOption : public COstrelOption {
 public:
  explicit TestOption(plt::Profile& p) : COstrelOption(p) {}
};

// Points XDG_CONFIG_HOME at a new folder for every test, so profiles kept below it start empty and
// disappear with the folder.
class OptionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so the template must be a writable array and not
    // a string literal.
    char tmpl[] = "/tmp/tlyoptXXXXXX";
    m_dir = ::mkdtemp(tmpl);
    ::setenv("XDG_CONFIG_HOME", m_dir.c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("XDG_CONFIG_HOME");
    std::filesystem::remove_all(m_dir);
  }
  std::filesystem::path m_dir;
};
}  // namespace

TEST_F(OptionTest, DefaultsOfAnEmptyProfile) {
  plt::Profile profile("Empty");
  TestOption o(profile);
  EXPECT_TRUE(o.IsShowNull());
  EXPECT_EQ(o.GetMsgPaneMaxSizeK(), 5000u);
  // The size is kept in KB and returned in bytes: 5000 becomes 5,120,000.
  EXPECT_EQ(o.GetMsgPaneMaxSize(), 5000u * 1024u);
  EXPECT_EQ(o.GetHatchStyleMissingCol(), 16);
  EXPECT_EQ(o.GetHatchStyleMissingRow(), 52);
  EXPECT_FALSE(o.GetGridLineHorizontal());
  EXPECT_TRUE(o.GetGridLineVertical());
  EXPECT_TRUE(o.GetTitleGrayText() && o.GetShowTitleDBMSIcon() && o.GetShowTitleLoginIDIcon() &&
              o.GetTitleItemIcon() && o.GetMsgTBCounterLabel());
  EXPECT_TRUE(o.GetSchemCmpObjSchemDif());
  EXPECT_FALSE(o.GetSchemCmpObjSchemSame());
  EXPECT_TRUE(o.GetSchemCmpObjNew());
  // Formats are shared objects, so they are compared by address and not by content.
  EXPECT_EQ(&o.GetInheritFormat(), &INHERIT_FORMAT::Long);
  EXPECT_TRUE(o.GetSaveAsHTMLSparseDataDetail());
  EXPECT_EQ(o.GetSaveAsHTMLMaxCharPerItem(), 1024u);
  EXPECT_EQ(o.GetSaveAsHTMLRowPerPage(), 20u);
  EXPECT_TRUE(o.GetSaveAsHTMLLineHorizontal());
  EXPECT_EQ(o.GetMRUReopenLastClosedDBMSSize(), 10u);
  EXPECT_EQ(o.GetColor().GetNewTextColor(), QVRGB(128, 0, 0));
}

TEST_F(OptionTest, StoredValuesAsTheyRead) {
  plt::Profile profile("Stored");
  const std::string display = "Options\\Display\\HatchStyle";
  const std::string detail = "Options\\SaveAsHTML\\Detail";
  // Everything is written before the option object is built, so the test holds whether a value is
  // read at construction or on request.
  profile.WriteInt("Options", "ShowNull", 2);
  profile.WriteInt("Options", "TitleGrayText", 0);
  profile.WriteInt(display, "GridLineHorizontal", 1);
  profile.WriteInt(display, "MissingRow", -1);
  // The two zeros below are treated differently: a stored MaxCharPerPage of 0 reads as the default
  // 1024, while a stored RowsPerPage of 0 stays 0.
  profile.WriteInt(detail, "MaxCharPerPage", 0);
  profile.WriteInt(detail, "RowsPerPage", 0);
  profile.WriteInt("Options\\SaveAsHTML", "LineHorz", 2);
  // 0 is a plain no: the vertical grid line is on by default, yet this must read as false.
  profile.WriteInt("Options\\SaveAsHTML", "LineVert", 0);
  profile.WriteInt("Options\\Environment", "MsgPaneMaxSize", -1);
  profile.WriteString("Options\\Display\\Misc", "IhFormat", "IHFSHORT  ");
  TestOption o(profile);
  EXPECT_FALSE(o.IsShowNull());  // only 1 is true
  EXPECT_FALSE(o.GetTitleGrayText());
  EXPECT_TRUE(o.GetGridLineHorizontal());
  EXPECT_FALSE(o.IsHatchMissingRow());
  EXPECT_EQ(o.GetSaveAsHTMLMaxCharPerItem(), 1024u);
  EXPECT_EQ(o.GetSaveAsHTMLRowPerPage(), 0u);
  EXPECT_TRUE(o.GetSaveAsHTMLLineHorizontal());  // 2 follows the grid line
  EXPECT_FALSE(o.GetSaveAsHTMLLineVertical());
  // A stored -1 becomes the largest 32-bit value as it stands; it is not multiplied by 1024 like
  // an ordinary size.
  EXPECT_EQ(o.GetMsgPaneMaxSize(), 4294967295u);
  EXPECT_EQ(&o.GetInheritFormat(), &INHERIT_FORMAT::Short);

  // Recent-item lists hold at most 16.
  struct Case {
    // The stored value is signed and the size unsigned, so -1 must end at the limit of 16, just as
    // 40 does. 0 is kept and not replaced by a default.
    int32_t stored;
    uint32_t size;
  } mru[] = {{40, 16}, {-1, 16}, {16, 16}, {3, 3}, {0, 0}};
  for (const auto& c : mru) {
    // The option object already exists when these values change, so both getters must read the
    // profile on each call.
    profile.WriteInt("Options\\Environment", "SizeMRUDBMSCmpClosed", c.stored);
    profile.WriteInt("Options\\Environment", "SizeMRUCrtdFile", c.stored);
    EXPECT_EQ(o.GetMRUReopenLastClosedDBMSSize(), c.size) << c.stored;
    EXPECT_EQ(o.GetMRUSize(OPTIONGROUP_Environment::SIZE_MRU_CREATED_FILE), c.size) << c.stored;
  }
}

TEST_F(OptionTest, MessagePaneSizeDoesNotWrap) {
  plt::Profile profile("Pane");
  TestOption o(profile);
  o.SetMsgPaneMaxSizeK(8u * 1024u * 1024u);  // 8 GiB in KB: 32 bits would wrap to 0
  EXPECT_EQ(o.GetMsgPaneMaxSize(), 8ull * 1024 * 1024 * 1024);
  // A second object on the same profile shows that the size was stored and not just kept in the
  // first object.
  TestOption again(profile);
  EXPECT_EQ(again.GetMsgPaneMaxSizeK(), 8u * 1024u * 1024u);
}

// The login time-out of connects: what the profile holds, with the default
// for what cannot be a number of seconds; applied to the process's connects.
TEST_F(OptionTest, LoginTimeoutAsStoredAndAppliedToConnects) {
  plt::Profile profile("Login");
  TestOption o(profile);
  EXPECT_EQ(o.GetLoginTimeout(), CQVTr::kLoginTimeoutDflt);
  // 0 is a valid setting and must not be confused with a missing one; only a negative number or
  // text that is no number gives the default.
  struct Case {
    const char* stored;  // null: an integer below
    int32_t value;
    uint32_t read;
  } cases[] = {
      {nullptr, 5, 5},
      {nullptr, 0, 0},  // no time-out: the driver's own wait
      {nullptr, -1, CQVTr::kLoginTimeoutDflt},
      {nullptr, 86400, 86400},
      {"ten", 0, CQVTr::kLoginTimeoutDflt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : std::to_string(c.value));
    if (c.stored) ASSERT_TRUE(profile.WriteString(RS_OPTION, RK_LOGIN_TIMEOUT, c.stored));
    else ASSERT_TRUE(profile.WriteInt(RS_OPTION, RK_LOGIN_TIMEOUT, c.value));
    EXPECT_EQ(o.GetLoginTimeout(), c.read);
  }
  // SetLoginTimeout changes both the profile and the process-wide value in CQVTr. The old value is
  // put back so later connects in this process are not cut to 7 seconds.
  const uint32_t before = CQVTr::GetLoginTimeout();
  o.SetLoginTimeout(7);
  EXPECT_EQ(profile.GetInt(RS_OPTION, RK_LOGIN_TIMEOUT, -1), 7);
  EXPECT_EQ(CQVTr::GetLoginTimeout(), 7u);
  CQVTr::SetLoginTimeout(before);
}

TEST_F(OptionTest, SettersWriteTheProfile) {
  plt::Profile profile("Setters");
  {
    TestOption o(profile);
    o.SetShowNull(false);
    o.SetTitleItemIcon(false);
    o.SetGridLineHorizontal(true);
    // Both setters replace 0 by the default before storing, so the profile holds 20 and 1024
    // below. This differs from a 0 written straight into the profile, which the rows getter
    // returns unchanged.
    o.SetSaveAsHTMLRowPerPageDetail(0);
    o.SetSaveAsHTMLMaxCharPerItem(0);
    o.SetSchemCmpObjSchemSame(true);
    // The result tells whether anything changed: setting the format already in force returns
    // false.
    EXPECT_TRUE(o.SetInheritFormat(INHERIT_FORMAT::Minimal));
    EXPECT_FALSE(o.SetInheritFormat(INHERIT_FORMAT::Minimal));
    o.SaveOption(OPTIONGROUP::Prompt, OPTIONGROUP_Prompt::LOAD_SQL_SCRIPT[1], true);
    o.SaveOption(RE_SAVEAS_PATH, std::string("/home/x/out"));
  }
  // The fallback -5 is a value no setter here stores, so a missing key could not pass for a stored
  // default.
  EXPECT_EQ(profile.GetInt("Options\\SaveAsHTML\\Detail", "RowsPerPage", -5), 20);
  EXPECT_EQ(profile.GetInt("Options\\SaveAsHTML\\Detail", "MaxCharPerPage", -5), 1024);
  EXPECT_EQ(profile.GetString("Options\\Display\\Misc", "IhFormat", ""), "IHFMIN");
  TestOption o(profile);
  EXPECT_FALSE(o.IsShowNull());
  EXPECT_FALSE(o.GetTitleItemIcon());
  EXPECT_TRUE(o.GetGridLineHorizontal());
  EXPECT_TRUE(o.GetSchemCmpObjSchemSame());
  EXPECT_EQ(o.GetSaveAsHTMLRowPerPage(), 20u);
  EXPECT_EQ(&o.GetInheritFormat(), &INHERIT_FORMAT::Minimal);
  EXPECT_TRUE(o.RestoreOption(OPTIONGROUP::Prompt, OPTIONGROUP_Prompt::LOAD_SQL_SCRIPT[1], false));
  EXPECT_EQ(o.RestoreOption(RE_SAVEAS_PATH, std::string()), "/home/x/out");
  // The same call with the same fallback returned true a moment ago, so false now proves that the
  // stored value is gone.
  o.ClearOption(OPTIONGROUP::Prompt, OPTIONGROUP_Prompt::LOAD_SQL_SCRIPT[1]);
  EXPECT_FALSE(o.RestoreOption(OPTIONGROUP::Prompt, OPTIONGROUP_Prompt::LOAD_SQL_SCRIPT[1], false));
  EXPECT_EQ(COstrelOption::GetSection(OPTIONGROUP::DisplayObjNameSchem), "Options\\Display\\Name\\CmpObjSchem");
}

TEST_F(OptionTest, PerViewOptionsAndTitles) {
  plt::Profile profile("Views");
  TestOption o(profile);
  EXPECT_TRUE(o.GetLineWrap(SYNCID_ANC::MSG));
  EXPECT_TRUE(o.GetLineWrap(SYNCID_ANC::DUAL_WCL));
  EXPECT_FALSE(o.GetLineWrap(SYNCID_ANC::SQL));
  EXPECT_FALSE(o.GetLineNumbers(SYNCID_ANC::SQL));
  EXPECT_FALSE(o.GetViewWhiteSpace(SYNCID_ANC::MSG));       // own white-space code
  EXPECT_TRUE(o.GetViewWhiteSpace(SYNCID_ANC::SETTINGS));   // shares "GLOBALWS"
  EXPECT_FALSE(o.GetViewLineEnds(SYNCID_ANC::MSG));
  EXPECT_TRUE(o.GetViewLineEnds(SYNCID_ANC::SETTINGS));
  EXPECT_STREQ(o.GetViewLineEndsCD(SYNCID_ANC::RUNS), "GLOBALWS");
  o.SetLineWrap(SYNCID_ANC::SQL, true);
  // RUNS and SETTINGS share one code, so this write lands under "GLOBALWS" and changes both views.
  o.SetViewWhiteSpace(SYNCID_ANC::RUNS, false);
  EXPECT_EQ(profile.GetInt("LineWrap", "SQL", -1), 1);
  EXPECT_EQ(profile.GetInt("ViewWhiteSpace", "GLOBALWS", -1), 0);

  // Title modes: text views share "TEXT", others "GLOBAL"; choosing the mode
  // in force turns titles off.
  EXPECT_EQ(o.GetShowTitle(SYNCID_ANC::SQL), 1);
  // SQL and MSG share "TEXT", whose mode is 1 by default. Setting 1 through MSG therefore turns
  // titles off for SQL as well; setting 2 through SQL then differs from the mode in force and is
  // stored as 2. RUNS uses "GLOBAL" and stays at 1.
  o.SetShowTitle(SYNCID_ANC::MSG, 1);
  EXPECT_EQ(o.GetShowTitle(SYNCID_ANC::SQL), 0);
  EXPECT_EQ(profile.GetInt("ShowTitle", "TEXT", -1), 0);
  o.SetShowTitle(SYNCID_ANC::SQL, 2);
  EXPECT_EQ(profile.GetInt("ShowTitle", "TEXT", -1), 2);
  EXPECT_EQ(o.GetShowTitle(SYNCID_ANC::RUNS), 1);
  EXPECT_FALSE(o.GetTitleSideBySide(SYNCID_ANC::SETTINGS));
  o.SetTitleSideBySide(SYNCID_ANC::SETTINGS, true);
  EXPECT_EQ(profile.GetInt("TitleSideBySide", "GLOBAL", -1), 1);

  TestOption fresh(profile);
  EXPECT_TRUE(fresh.GetLineWrap(SYNCID_ANC::SQL));
  EXPECT_EQ(fresh.GetShowTitle(SYNCID_ANC::MSG), 2);
  EXPECT_TRUE(fresh.GetTitleSideBySide(SYNCID_ANC::RUNS));
}

TEST_F(OptionTest, TheProfileNamedOnTheCommandLine) {
  HubCapture cap;
  // The pointer is not kept: the constructor makes the object the instance that Get() returns, and
  // DestroyInstance ends it.
  new COstrelCmdLine("-p Night");
  plt::SetAppProfileName(COstrelCmdLine::Get()->GetProfileName());
  {
    // This profile object is gone before the application profile is asked for, so the value has to
    // arrive through the stored profile.
    plt::Profile night("Night");
    night.WriteInt("Options", "ShowNull", 0);
  }
  plt::Profile& app = plt::AppProfile();
  EXPECT_EQ(app.GetName(), "Night");
  TestOption o(app);
  EXPECT_FALSE(o.IsShowNull());
  COstrelCmdLine::DestroyInstance();
  plt::SetAppProfileName("");
}

TEST_F(OptionTest, PrivateTempFolder) {
  HubCapture cap;
  plt::Profile profile("Temp");
  TestOption o(profile);
  const char* oldTemp = std::getenv("TEMP");
  const char* oldTmp = std::getenv("TMP");
  // The values are copied because setenv may invalidate what getenv returned. The old pointers
  // serve afterwards only to tell whether a variable was set.
  std::string saveTemp = oldTemp ? oldTemp : "", saveTmp = oldTmp ? oldTmp : "";

  std::string out;
  ::setenv("TEMP", m_dir.c_str(), 1);
  ASSERT_NE(o.GetTempPathA(out), nullptr);
  struct stat st {};
  // lstat describes the path itself, so a link to a folder would fail the directory check where
  // stat would follow it.
  ASSERT_EQ(::lstat(out.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(st.st_uid, ::geteuid());
  // Asked again, the same folder.
  std::string again;
  EXPECT_STREQ(o.GetTempPathA(again), out.c_str());

  // A folder open to others, or a link planted in its place, is refused.
  ::chmod(out.c_str(), 0777);
  // An existing folder with the wrong mode gives null; its permissions are not quietly corrected.
  EXPECT_EQ(o.GetTempPathA(again), nullptr);
  // The folder has to go first, as a link cannot be created over an existing name.
  std::filesystem::remove(out);
  std::filesystem::create_directory_symlink(m_dir, out);
  EXPECT_EQ(o.GetTempPathA(again), nullptr);
  // remove deletes the link itself and leaves m_dir, its target, in place.
  std::filesystem::remove(out);

  // Missing, empty, not a folder.
  ::setenv("TEMP", "   ", 1);
  EXPECT_EQ(o.GetTempPathA(again), nullptr);
  ::setenv("TEMP", (m_dir / "nope").c_str(), 1);
  EXPECT_EQ(o.GetTempPathA(again), nullptr);
  ::unsetenv("TEMP");
  ::unsetenv("TMP");
  // Only variables that were set before are restored; the others stay unset.
  if (oldTemp) ::setenv("TEMP", saveTemp.c_str(), 1);
  if (oldTmp) ::setenv("TMP", saveTmp.c_str(), 1);
}

TEST_F(OptionTest, PrivateTempFolderWithoutTempOrTmp) {
  // Most Linux machines set neither TEMP nor TMP: TMPDIR is used, then /tmp.
  struct Env {
    const char* name;
    std::string value;
    bool had;
  } env[] = {{"TEMP", "", false}, {"TMP", "", false}, {"TMPDIR", "", false}};
  for (auto& e : env) {
    const char* v = std::getenv(e.name);
    // Kept apart from the value, because a variable set to an empty string is not the same as an
    // unset one.
    e.had = v != nullptr;
    e.value = v ? v : "";
  }
  plt::Profile profile("Temp");
  TestOption o(profile);
  // The effective user id ends the folder name, "-1000" for user 1000, so users sharing /tmp get
  // separate folders.
  const std::string own = "/Tallymatch-" + std::to_string(::geteuid());
  // The cases fix the order of search: TMP wins over TMPDIR, and /tmp comes last. A trailing slash
  // on TMPDIR must not be doubled in the result.
  struct Case {
    const char* temp;
    const char* tmp;
    std::string tmpdir;  // empty: unset
    std::string expected;
  } cases[] = {
      {nullptr, nullptr, m_dir.string(), m_dir.string() + own},
      {nullptr, nullptr, m_dir.string() + "/", m_dir.string() + own},
      {nullptr, nullptr, "", "/tmp" + own},
      {nullptr, m_dir.c_str(), "/nowhere", m_dir.string() + own},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tmpdir);
    HubCapture cap;
    c.temp ? ::setenv("TEMP", c.temp, 1) : ::unsetenv("TEMP");
    c.tmp ? ::setenv("TMP", c.tmp, 1) : ::unsetenv("TMP");
    c.tmpdir.empty() ? ::unsetenv("TMPDIR") : ::setenv("TMPDIR", c.tmpdir.c_str(), 1);
    std::string out;
    EXPECT_STREQ(o.GetTempPathA(out), c.expected.c_str());
    // Falling back from one variable to the next is normal and must not be logged as an error.
    for (auto& item : cap->Items()) EXPECT_FALSE(item.level->Is(LOGTYPE::ERR)) << item.text;
  }
  for (auto& e : env) e.had ? ::setenv(e.name, e.value.c_str(), 1) : ::unsetenv(e.name);
}

TEST(OptionTooltip, LineCountIsEvenAndBounded) {
  // In the long form the count is height over cell, made even and held between 10 and 50: 700/20
  // is 35 and gives 34, 1000/16 is 62 and gives 50, 100/16 is 6 and gives 10. The short form
  // allows fewer lines at the same height, 16 in place of 50. A cell height of 0 gives 10 and must
  // not cause a division by zero.
  struct Case {
    uint32_t height, cell;
    bool longForm;
    uint32_t lines;
  } cases[] = {
      {1000, 16, true, 50}, {1000, 16, false, 16}, {300, 16, true, 18}, {100, 16, true, 10},
      {0, 16, true, 10},    {1000, 0, false, 10},  {4000, 1, false, 50}, {700, 20, true, 34},
  };
  for (const auto& c : cases) {
    uint32_t n = COstrelOption::TooltipMaxLineCount(c.height, c.cell, c.longForm);
    EXPECT_EQ(n, c.lines) << c.height << "/" << c.cell;
    EXPECT_EQ(n % 2, 0u);
  }
}

TEST(InheritFormat, FormatsTitlesAndHtml) {
  std::string out;
  EXPECT_STREQ(INHERIT_FORMAT::Minimal.Format(out, "v"), "v");
  EXPECT_STREQ(INHERIT_FORMAT::Short.Format(out, "v"), "(v)");
  EXPECT_STREQ(INHERIT_FORMAT::Long.Format(out, "v"), "Inherit (v)");
  // Codes match without their trailing blanks, and an unknown code falls back to Long, which is
  // also the default of an empty profile.
  EXPECT_EQ(&INHERIT_FORMAT::GetFromCD("IHFSHORT   "), &INHERIT_FORMAT::Short);
  EXPECT_EQ(&INHERIT_FORMAT::GetFromCD("nope"), &INHERIT_FORMAT::Long);
  EXPECT_EQ(&INHERIT_FORMAT::GetFromID(3), &INHERIT_FORMAT::Long);
  EXPECT_EQ(&INHERIT_FORMAT::GetFromID(0), &INHERIT_FORMAT::Minimal);
  EXPECT_EQ(INHERIT_FORMAT::GetValues().size(), 3u);

  tagTitleInfo t;
  EXPECT_EQ(t.m_nStateImage, -1);
  EXPECT_STREQ(t.GetDisplayString(out), "");
  t.m_strDataSource = "A";
  t.m_strItem = "B";
  // Empty parts are skipped together with their separator, so a missing login leaves a single
  // space between source and item.
  EXPECT_STREQ(t.GetDisplayString(out), "A B");
  t.m_strLoginID = "sa";
  EXPECT_STREQ(t.GetDisplayString(out), "A sa B");
  t.clear();
  EXPECT_TRUE(t.m_strItem.empty());
}
