#include "platform/profile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "testsupport/tempfiles.h"

namespace fs = std::filesystem;

namespace {

class ProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    m_oldXdg = old ? old : "";
    m_hadXdg = old != nullptr;
    ::setenv("XDG_CONFIG_HOME", m_dir.c_str(), 1);
  }
  void TearDown() override {
    if (m_hadXdg) ::setenv("XDG_CONFIG_HOME", m_oldXdg.c_str(), 1);
    else ::unsetenv("XDG_CONFIG_HOME");
    plt::Profile::SetMachineDir("/etc/tallymatch");
  }
  std::string ReadFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  tlytest::TempDir m_tmp;  // removed with everything in it after the test
  const fs::path m_dir{m_tmp.Path()};
  std::string m_oldXdg;
  bool m_hadXdg = false;
};

TEST_F(ProfileTest, TypedValuesRoundTripThroughTheFile) {
  plt::Profile p("Tallymatch");
  EXPECT_EQ(p.GetPath(), m_dir / "tallymatch" / "Tallymatch.ini");
  EXPECT_EQ(p.GetInt("Option\\Display", "CounterThousandSep", 7), 7);
  EXPECT_TRUE(p.WriteInt("Option\\Display", "CounterThousandSep", 0));
  EXPECT_TRUE(p.WriteString("Option\\Display", "ZeroDisplay", "EM"));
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
  EXPECT_EQ(q.GetString("Other", "Neg", "d"), "d");
  EXPECT_FALSE(q.GetBinary("Other", "Neg", bin));

  std::string text = ReadFile(p.GetPath());
  EXPECT_NE(text.find("[Option\\Display]\nCounterThousandSep=int:0\nZeroDisplay=str:EM\n"), std::string::npos)
      << text;
  EXPECT_EQ(fs::status(p.GetPath()).permissions() & fs::perms::others_read, fs::perms::none);
}

TEST_F(ProfileTest, OverwriteDeleteAndHandWrittenValues) {
  plt::Profile p("Work Profile");
  ASSERT_TRUE(p.WriteInt("EventLog\\Limit", "WARN", 3));
  ASSERT_TRUE(p.WriteInt("EventLog\\Limit", "WARN", 4));
  ASSERT_TRUE(p.WriteInt("EventLog\\Limit", "ERR", 5));
  EXPECT_EQ(p.GetKeys("EventLog\\Limit"), (std::vector<std::string>{"WARN", "ERR"}));
  EXPECT_EQ(p.GetInt("EventLog\\Limit", "WARN", 20), 4);
  EXPECT_TRUE(p.DeleteValue("EventLog\\Limit", "WARN"));
  EXPECT_FALSE(p.HasValue("EventLog\\Limit", "WARN"));
  EXPECT_TRUE(p.DeleteSection("EventLog\\Limit"));
  EXPECT_TRUE(p.GetSections().empty());

  // A file edited by hand: comments, blanks and untyped values.
  {
    std::ofstream out(p.GetPath());
    out << "; settings\n[Option\\Display]\n  CounterThousandSep = 0x10\r\nZeroDisplay= EN\n";
  }
  EXPECT_EQ(p.GetInt("Option\\Display", "CounterThousandSep", 1), 16);
  EXPECT_EQ(p.GetString("Option\\Display", "ZeroDisplay", ""), "EN");
}

TEST_F(ProfileTest, NamesCannotEscapeTheFolderOrBreakTheFormat) {
  EXPECT_EQ(plt::Profile::FileNameOf("../../etc/passwd"), "_._.._etc_passwd.ini");
  EXPECT_EQ(plt::Profile::FileNameOf(""), "Tallymatch.ini");
  plt::Profile p("../evil");
  EXPECT_EQ(p.GetPath().parent_path(), m_dir / "tallymatch");
  EXPECT_FALSE(p.WriteInt("Bad]Section", "k", 1));
  EXPECT_FALSE(p.WriteInt("S", "a=b", 1));
  EXPECT_FALSE(p.WriteInt("S", "line\nbreak", 1));
  EXPECT_FALSE(p.WriteInt("", "k", 1));
}

TEST_F(ProfileTest, MachineProfileIsReadOnly) {
  fs::path etc = m_dir / "etc";
  fs::create_directories(etc);
  plt::Profile::SetMachineDir(etc);
  {
    std::ofstream out(etc / "Tallymatch.ini");
    out << "[Scheduling]\nEnabled=int:1\n";
  }
  plt::Profile m("Tallymatch", plt::Profile::Scope::Machine);
  EXPECT_EQ(m.GetInt("Scheduling", "Enabled", 0), 1);
  EXPECT_FALSE(m.WriteInt("Scheduling", "Enabled", 0));
  EXPECT_EQ(m.GetInt("Scheduling", "Enabled", 0), 1);
}

TEST_F(ProfileTest, ConcurrentWritersLoseNoValue) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t] {
      plt::Profile p("Tallymatch");  // separate objects, as separate processes would be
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
  plt::SetAppProfileName("");
  EXPECT_EQ(plt::GetAppProfileName(), "Tallymatch");
  EXPECT_EQ(plt::AppProfile().GetInt("S", "K", 0), 0);
}

}  // namespace
