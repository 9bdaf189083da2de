/*
 * Checks profiles kept as ini files of typed values, in the user's config folder or in a read-only
 * machine folder. The fixture sends XDG_CONFIG_HOME into a temporary folder and puts the old
 * setting back afterwards. Tests write through a Profile, then read back through the same or
 * another object, or compare the raw text of the file; where it matters whether the file was
 * replaced, they compare inode numbers. A reporter function set for the length of a scope gathers
 * what the profiles say about damaged files, numbers out of range and failed writes.
 */
#include "platform/profile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

#include "testsupport/tempfiles.h"

namespace fs = std::filesystem;

namespace {

class ProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // Copied at once, because the setenv below may invalidate the pointer getenv returned. The
    // flag next to it tells an unset variable from an empty one, so that TearDown can restore
    // either.
    m_oldXdg = old ? old : "";
    m_hadXdg = old != nullptr;
    ::setenv("XDG_CONFIG_HOME", m_dir.c_str(), 1);
  }
  void TearDown() override {
    if (m_hadXdg) ::setenv("XDG_CONFIG_HOME", m_oldXdg.c_str(), 1);
    else ::unsetenv("XDG_CONFIG_HOME");
    // The machine folder is a static setting shared by all profiles, so a test that moved it must
    // not pass it on to the next.
    plt::Profile::SetMachineDir("/etc/tallymatch");
  }
  std::string ReadFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  tlytest::TempDir m_tmp;  // removed with everything in it after the test
  // Must stay below m_tmp: members are initialized in the order of their declaration, and this one
  // reads m_tmp's path.
  const fs::path m_dir{m_tmp.Path()};
  std::string m_oldXdg;
  bool m_hadXdg = false;
};

TEST_F(ProfileTest, TypedValuesRoundTripThroughTheFile) {
  plt::Profile p("Tallymatch");
  EXPECT_EQ(p.GetPath(), m_dir / "tallymatch" / "Tallymatch.ini");
  // Nothing has been written yet, so the default of 7 comes back.
  EXPECT_EQ(p.GetInt("Option\\Display", "CounterThousandSep", 7), 7);
  EXPECT_TRUE(p.WriteInt("Option\\Display", "CounterThousandSep", 0));
  EXPECT_TRUE(p.WriteString("Option\\Display", "ZeroDisplay", "EM"));
  // Holds what a format of trimmed lines would lose without escaping: blanks at both ends, a
  // backslash, a line break, a tab, a control byte and UTF-8 text.
  std::string odd = " lead\\and\nline\ttab\x01 \xE2\x80\x94 ";
  EXPECT_TRUE(p.WriteString("Other", "Odd", odd));
  EXPECT_TRUE(p.WriteBinary("Crypt", "Key", {0x00, 0xAB, 0xFF}));
  EXPECT_TRUE(p.WriteInt("Other", "Neg", -5));

  plt::Profile q("Tallymatch");  // a second reader sees what was written
  EXPECT_EQ(q.GetInt("Option\\Display", "CounterThousandSep", 1), 0);
  EXPECT_EQ(q.GetString("Option\\Display", "ZeroDisplay", "DASH"), "EM");
  EXPECT_EQ(q.GetString("Other", "Odd", ""), odd);
  EXPECT_EQ(q.GetInt("Other", "Neg", 0), -5);
  std::vector<uint8_t> bin;
  EXPECT_TRUE(q.GetBinary("Crypt", "Key", bin));
  EXPECT_EQ(bin, (std::vector<uint8_t>{0x00, 0xAB, 0xFF}));
  // A value read as the wrong type gives the default.
  EXPECT_EQ(q.GetInt("Option\\Display", "ZeroDisplay", 42), 42);
  // Neg was stored as an int, and reading it as text does not convert it to "-5".
  EXPECT_EQ(q.GetString("Other", "Neg", "d"), "d");
  EXPECT_FALSE(q.GetBinary("Other", "Neg", bin));

  std::string text = ReadFile(p.GetPath());
  // The type stands in front of each value, and keys keep the order in which they were first
  // written.
  EXPECT_NE(text.find("[Option\\Display]\nCounterThousandSep=int:0\nZeroDisplay=str:EM\n"), std::string::npos)
      << text;
  EXPECT_EQ(fs::status(p.GetPath()).permissions() & fs::perms::others_read, fs::perms::none);
}

TEST_F(ProfileTest, OverwriteDeleteAndHandWrittenValues) {
  plt::Profile p("Work Profile");
  ASSERT_TRUE(p.WriteInt("EventLog\\Limit", "WARN", 3));
  ASSERT_TRUE(p.WriteInt("EventLog\\Limit", "WARN", 4));
  ASSERT_TRUE(p.WriteInt("EventLog\\Limit", "ERR", 5));
  // The second write of WARN changed its value in place: the key is listed once and still comes
  // before ERR.
  EXPECT_EQ(p.GetKeys("EventLog\\Limit"), (std::vector<std::string>{"WARN", "ERR"}));
  EXPECT_EQ(p.GetInt("EventLog\\Limit", "WARN", 20), 4);
  EXPECT_TRUE(p.DeleteValue("EventLog\\Limit", "WARN"));
  EXPECT_FALSE(p.HasValue("EventLog\\Limit", "WARN"));
  EXPECT_TRUE(p.DeleteSection("EventLog\\Limit"));
  EXPECT_TRUE(p.GetSections().empty());

  // A file edited by hand: comments, blanks and untyped values.
  {
    std::ofstream out(p.GetPath());
    // Blanks around the name and the value, a carriage return at the line's end and a hexadecimal
    // number must all be accepted; 0x10 reads as 16.
    out << "; settings\n[Option\\Display]\n  CounterThousandSep = 0x10\r\nZeroDisplay= EN\n";
  }
  // The same object that wrote the file earlier sees the edit, so it may not answer from values it
  // remembers without noticing that the file changed.
  EXPECT_EQ(p.GetInt("Option\\Display", "CounterThousandSep", 1), 16);
  EXPECT_EQ(p.GetString("Option\\Display", "ZeroDisplay", ""), "EN");
}

TEST_F(ProfileTest, AValueWrittenAsItStandsLeavesTheFileAsItIs) {
  plt::Profile p("Same");
  fs::create_directories(p.GetPath().parent_path());
  const std::string text = "; kept by hand\n[S]\nK=int:3\nT=str:x\n";
  {
    std::ofstream out(p.GetPath(), std::ios::binary);
    out << text;
  }
  // A write that changes something puts a new file in the old one's place, which gives the path
  // another inode number; an unchanged number means no replacement. A missing file gives 0.
  auto inode = [&] {
    struct stat st {};
    return ::stat(p.GetPath().c_str(), &st) == 0 ? st.st_ino : 0;
  };
  const auto before = inode();
  EXPECT_TRUE(p.WriteInt("S", "K", 3));
  EXPECT_TRUE(p.WriteString("S", "T", "x"));
  EXPECT_EQ(inode(), before);
  EXPECT_EQ(ReadFile(p.GetPath()), text);
  // A new value, or a new key, is written.
  EXPECT_TRUE(p.WriteInt("S", "K", 4));
  EXPECT_EQ(p.GetInt("S", "K", 0), 4);
  EXPECT_TRUE(p.WriteInt("S", "New", 3));
  // A new key goes after the existing ones of its section.
  EXPECT_EQ(p.GetKeys("S"), (std::vector<std::string>{"K", "T", "New"}));
}

// Several values of a section go into the file in one replacement: all of
// them, or none when one of them cannot be written.
TEST_F(ProfileTest, ValuesWrittenTogetherReplaceTheFileOnceOrNotAtAll) {
  using V = plt::Profile::Value;
  plt::Profile p("Together");
  ASSERT_TRUE(p.WriteInt("S", "Kept", 1));
  auto inode = [&] {
    struct stat st {};
    return ::stat(p.GetPath().c_str(), &st) == 0 ? st.st_ino : 0;
  };
  const std::string before = ReadFile(p.GetPath());
  const auto first = inode();
  // A key the file cannot hold, or a section it cannot: nothing is written.
  for (const auto& [section, key] : std::vector<std::pair<std::string, std::string>>{
           {"S", "a=b"}, {"S", "line\nbreak"}, {"S", ""}, {"Bad]Section", "k"}, {"", "k"}}) {
    // The bad entry stands between two good ones, so a writer that stored values one by one would
    // leave "One" behind in the file.
    EXPECT_FALSE(p.WriteValues(section, {V::Int("One", 1), V::String(key, "x"), V::Int("Two", 2)})) << key;
    EXPECT_EQ(ReadFile(p.GetPath()), before) << key;
    EXPECT_EQ(inode(), first) << key;
  }
  // An empty list counts as success and does not replace the file.
  EXPECT_TRUE(p.WriteValues("S", {}));
  EXPECT_EQ(inode(), first);
  // Name is given twice: the last value wins, but the key keeps the place of its first mention,
  // between Kept and Blob.
  ASSERT_TRUE(p.WriteValues("S", {V::Int("Kept", 1), V::String("Name", "a;b 'c'"), V::Binary("Blob", {0, 0xFF}),
                                  V::Int("Name2", -3), V::String("Name", "last")}));
  EXPECT_NE(inode(), first);
  EXPECT_EQ(p.GetKeys("S"), (std::vector<std::string>{"Kept", "Name", "Blob", "Name2"}));
  EXPECT_EQ(p.GetString("S", "Name", ""), "last");
  std::vector<uint8_t> bin;
  EXPECT_TRUE(p.GetBinary("S", "Blob", bin));
  EXPECT_EQ(bin, (std::vector<uint8_t>{0, 0xFF}));
  EXPECT_EQ(p.GetInt("S", "Name2", 0), -3);
  // The same values again leave the file as it is.
  const auto second = inode();
  // Names two of the four keys. The others stay untouched, and as both values match what is
  // stored, there is nothing to write.
  EXPECT_TRUE(p.WriteValues("S", {V::Int("Kept", 1), V::Int("Name2", -3)}));
  EXPECT_EQ(inode(), second);
  // The machine profile takes none.
  plt::Profile::SetMachineDir(m_dir / "machine");
  plt::Profile machine("Together", plt::Profile::Scope::Machine);
  // Refused although no machine file exists yet: the scope decides, not the state of the file.
  EXPECT_FALSE(machine.WriteValues("S", {V::Int("K", 1)}));
}

TEST_F(ProfileTest, NamesCannotEscapeTheFolderOrBreakTheFormat) {
  // Each slash becomes %2F and a leading dot %2E, while dots further in stay, so the whole name is
  // one plain file name inside the profile folder.
  EXPECT_EQ(plt::Profile::FileNameOf("../../etc/passwd"), "%2E.%2F..%2Fetc%2Fpasswd.ini");
  EXPECT_EQ(plt::Profile::FileNameOf(""), "Tallymatch.ini");
  plt::Profile p("../evil");
  EXPECT_EQ(p.GetPath().parent_path(), m_dir / "tallymatch");
  // Each of these names would read back as something else: a bracket ends the section header
  // early, an equals sign ends the key, and a line break starts another line.
  EXPECT_FALSE(p.WriteInt("Bad]Section", "k", 1));
  EXPECT_FALSE(p.WriteInt("S", "a=b", 1));
  EXPECT_FALSE(p.WriteInt("S", "line\nbreak", 1));
  EXPECT_FALSE(p.WriteInt("", "k", 1));
}

TEST_F(ProfileTest, MachineProfileIsReadOnly) {
  fs::path etc = m_dir / "etc";
  fs::create_directories(etc);
  // Set before the machine profile below is made, so that it reads this folder and not the one in
  // /etc.
  plt::Profile::SetMachineDir(etc);
  {
    std::ofstream out(etc / "Tallymatch.ini");
    out << "[Scheduling]\nEnabled=int:1\n";
  }
  plt::Profile m("Tallymatch", plt::Profile::Scope::Machine);
  EXPECT_EQ(m.GetInt("Scheduling", "Enabled", 0), 1);
  EXPECT_FALSE(m.WriteInt("Scheduling", "Enabled", 0));
  // Read once more to show that the refused write did not change the value seen by this object
  // either.
  EXPECT_EQ(m.GetInt("Scheduling", "Enabled", 0), 1);
}

TEST_F(ProfileTest, ConcurrentWritersLoseNoValue) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t] {
      plt::Profile p("Tallymatch");  // separate objects, as separate processes would be
      // Each key is written once by one thread, 4 x 20 = 80 in all. A write replaces the whole
      // file, so two writers starting from the same old text would lose one of the values.
      for (int i = 0; i < 20; ++i) p.WriteInt("S", "k" + std::to_string(t) + "_" + std::to_string(i), i);
    });
  for (auto& th : threads) th.join();
  plt::Profile p("Tallymatch");
  EXPECT_EQ(p.GetKeys("S").size(), 80u);
  for (const auto& e : fs::directory_iterator(m_dir / "tallymatch"))
    EXPECT_EQ(e.path().string().find(".tmp."), std::string::npos) << e.path();
}

TEST_F(ProfileTest, AppProfileFollowsTheChosenName) {
  plt::SetAppProfileName("Second");
  EXPECT_EQ(plt::GetAppProfileName(), "Second");
  EXPECT_TRUE(plt::AppProfile().WriteInt("S", "K", 9));
  EXPECT_TRUE(fs::exists(m_dir / "tallymatch" / "Second.ini"));
  // An empty name brings back the default. It also cleans up, because the chosen name holds for
  // the whole process and would reach later tests.
  plt::SetAppProfileName("");
  EXPECT_EQ(plt::GetAppProfileName(), "Tallymatch");
  // The 9 went into Second.ini, so the default profile does not have it.
  EXPECT_EQ(plt::AppProfile().GetInt("S", "K", 0), 0);
}

// Global because Collect is a plain function with no object to keep its results in.
std::vector<std::string> g_reports;
void Collect(const std::string& text) { g_reports.push_back(text); }

// Collects what the profiles report while it lives.
struct Reports {
  // Empties the list first, so that counts start at zero in each scope. Two of these must not be
  // alive at once: they share the one list and the one reporter.
  Reports() {
    g_reports.clear();
    plt::SetProfileReporter(&Collect);
  }
  ~Reports() { plt::SetProfileReporter(nullptr); }
  const std::vector<std::string>& operator*() const { return g_reports; }
};

TEST_F(ProfileTest, EveryNameHasAFileOfItsOwn) {
  // On a case-sensitive file system no two names may share a file.
  const std::vector<std::string> names = {"Tallymatch", "TALLYMATCH", "tallymatch", "a b", "a_b", "a;b",
                                          "a/b", "a\\b", ".x", "_x", "%2Ex", "a%b", "a%25b", "x\ty",
                                          "x%09y", "\xC3\xA9t\xC3\xA9"};
  // Several names are chosen to look like another's escaped form. ".x" needs its dot escaped to
  // %2E, so the name "%2Ex" must have its own percent sign escaped too, or both would share a
  // file; the tab and "x%09y" are such a pair as well.
  std::set<std::string> files;
  for (const auto& n : names) {
    std::string f = plt::Profile::FileNameOf(n);
    EXPECT_TRUE(files.insert(f).second) << n << " -> " << f;
    EXPECT_EQ(f.find('/'), std::string::npos) << n;
    EXPECT_NE(f[0], '.') << n;
    plt::Profile p(n);
    EXPECT_EQ(p.GetPath().parent_path(), m_dir / "tallymatch") << n;
  }
  EXPECT_EQ(plt::Profile::FileNameOf("My Team"), "My Team.ini");  // plain names keep their files
  // Written and read back, each name sees its own values only.
  for (size_t i = 0; i < names.size(); ++i) ASSERT_TRUE(plt::Profile(names[i]).WriteInt("S", "K", int(i)));
  // A separate loop, run after every name has been written: if two shared a file, the later number
  // would show up under the earlier name.
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(plt::Profile(names[i]).GetInt("S", "K", -1), int(i));
}

TEST_F(ProfileTest, DamagedOrUnreadableFileIsReportedAndKept) {
  struct Case {
    const char* name;
    // A std::string because the NUL case gives its length: 4 bytes for the header line, 8 for K's
    // line and 9 for L's make 21. A C string would end at the NUL.
    std::string text;  // the file as found
    const char* told;  // part of the report
  } cases[] = {
      {"line without =", "[S]\nK=int:1\ngarbage here\nL=int:2\n", "line 3"},
      {"value before any section", "K=int:1\n[S]\nL=int:2\n", "line 1"},
      {"unclosed section", "[S]\nK=int:1\n[T\nL=int:2\n", "line 3"},
      {"NUL byte", std::string("[S]\nK=int:1\nL=int:\0\x01\n", 21), "line 3"},
      {"value without a name", "[S]\n=int:1\n", "line 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Reports r;
    plt::Profile p("Damaged");
    fs::create_directories(p.GetPath().parent_path());
    {
      std::ofstream out(p.GetPath(), std::ios::binary);
      out << c.text;
    }
    // What can be read is read, and the damage is told once.
    p.GetInt("S", "K", 0);
    // The second read meets the same damage in an unchanged file and must not report it again.
    p.GetInt("S", "K", 0);
    ASSERT_EQ((*r).size(), 1u);
    EXPECT_NE((*r)[0].find("is damaged"), std::string::npos) << (*r)[0];
    EXPECT_NE((*r)[0].find(c.told), std::string::npos) << (*r)[0];
    // A write would drop what could not be read: refused, told, file kept.
    EXPECT_FALSE(p.WriteInt("S", "New", 5));
    EXPECT_FALSE(p.DeleteSection("S"));
    // One report from reading, and one for each of the two refused changes.
    EXPECT_EQ((*r).size(), 3u);
    EXPECT_EQ(ReadFile(p.GetPath()), c.text);
  }
  {
    Reports r;
    plt::Profile p("Folder");
    fs::create_directories(p.GetPath());  // a folder where the file should be
    EXPECT_EQ(p.GetInt("S", "K", 7), 7);
    EXPECT_FALSE(p.WriteInt("S", "K", 1));
    // One report from the read, which fell back to its default, and one from the refused write.
    ASSERT_EQ((*r).size(), 2u);
    EXPECT_NE((*r)[0].find("cannot be read"), std::string::npos) << (*r)[0];
    EXPECT_TRUE(fs::is_directory(p.GetPath()));
  }
  if (::geteuid() != 0) {  // root reads any file
    Reports r;
    plt::Profile p("Closed");
    ASSERT_TRUE(p.WriteInt("S", "K", 1));
    fs::permissions(p.GetPath(), fs::perms::none);
    EXPECT_FALSE(p.WriteInt("S", "L", 2));
    // Access is given back before the comparison, since ReadFile returns empty text for a file it
    // cannot open.
    fs::permissions(p.GetPath(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ReadFile(p.GetPath()), "[S]\nK=int:1\n");
    EXPECT_FALSE((*r).empty());
  }
}

TEST_F(ProfileTest, SymlinkedProfileIsWrittenThrough) {
  fs::path shared = m_dir / "shared";
  fs::create_directories(shared);
  fs::create_directories(m_dir / "tallymatch");
  plt::Profile p("Linked");
  fs::create_symlink(shared / "real.ini", p.GetPath());  // dangling until the first write
  // The first write has to create the link's target, the second to replace it. Renaming a new file
  // onto the link's own path would turn the link into a plain file and leave the shared one stale.
  ASSERT_TRUE(p.WriteInt("S", "K", 1));
  ASSERT_TRUE(p.WriteInt("S", "L", 2));
  EXPECT_TRUE(fs::is_symlink(p.GetPath()));
  EXPECT_EQ(ReadFile(shared / "real.ini"), "[S]\nK=int:1\nL=int:2\n");
  EXPECT_EQ(p.GetInt("S", "L", 0), 2);
}

TEST_F(ProfileTest, NumbersOutOfRangeAreRefusedNotWrapped) {
  Reports r;
  plt::Profile p("Numbers");
  fs::create_directories(p.GetPath().parent_path());
  {
    std::ofstream out(p.GetPath());
    // A is the largest unsigned 32-bit number, B one below the smallest int, C exactly 2^32, and D
    // too large even for 64 bits. Cut to 32 bits, A would read as -1 and C as 0. E, F and G are
    // the limits themselves and must be accepted.
    out << "[S]\nA=int:4294967295\nB=int:-2147483649\nC=0x100000000\nD=99999999999999999999\n"
           "E=int:2147483647\nF=int:-2147483648\nG=0x7fffffff\n";
  }
  // Each refused key has a default of its own, so the result can only be that default and not a
  // wrapped value.
  EXPECT_EQ(p.GetInt("S", "A", 11), 11);
  EXPECT_EQ(p.GetInt("S", "B", 12), 12);
  EXPECT_EQ(p.GetInt("S", "C", 13), 13);
  EXPECT_EQ(p.GetInt("S", "D", 14), 14);
  EXPECT_EQ(p.GetInt("S", "E", 0), 2147483647);
  // Written as a subtraction because 2147483648 does not fit an int, which would give its negation
  // a wider type.
  EXPECT_EQ(p.GetInt("S", "F", 0), -2147483647 - 1);
  EXPECT_EQ(p.GetInt("S", "G", 0), 0x7fffffff);
  ASSERT_EQ((*r).size(), 3u);  // the fourth is no number at all for the parser
  EXPECT_NE((*r)[0].find("out of range"), std::string::npos) << (*r)[0];
}

TEST_F(ProfileTest, FailedWriteIsReported) {
  Reports r;
  plt::Profile p("Unwritable");
  // The profile folder is a file: nothing can be made in it.
  { std::ofstream out(m_dir / "tallymatch"); }
  // The folder cannot be created where a file of that name stands, so the write fails before there
  // is any profile file to open.
  EXPECT_FALSE(p.WriteInt("S", "K", 1));
  ASSERT_EQ((*r).size(), 1u);
  EXPECT_NE((*r)[0].find("profile folder"), std::string::npos) << (*r)[0];
}

TEST_F(ProfileTest, ManyKeysInOneSectionReadBack) {
  // Reading stays linear in the number of keys (measured by the benchmark).
  plt::Profile p("Big");
  fs::create_directories(p.GetPath().parent_path());
  {
    std::ofstream out(p.GetPath());
    out << "[S]\n";
    for (int i = 0; i < 16000; ++i) out << "k" << i << "=int:" << i << "\n";
    out << "k5=int:-5\n";  // a repeated key: the last counts
  }
  // The repeated k5 adds no entry: 16,001 lines give 16,000 keys.
  EXPECT_EQ(p.GetKeys("S").size(), 16000u);
  EXPECT_EQ(p.GetInt("S", "k15999", 0), 15999);
  EXPECT_EQ(p.GetInt("S", "k5", 0), -5);
}

}  // namespace
