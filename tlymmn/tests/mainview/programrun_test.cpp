// Which settings name a program that may be started, and the refusal of the
// others with a message.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "qvcom/report/qvmsg.h"
#include "testsupport/doubles/apptest.h"
#include "tlymmn/mainview/programrun.h"

namespace {

namespace fs = std::filesystem;

class ProgramRunTest : public mmntest::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    m_dir = fs::path(m_configDir) / "progs";
    fs::create_directories(m_dir);
    m_exe = Write("tool.sh", "#!/bin/sh\nexit 0\n", 0755);
    m_plain = Write("notes.txt", "text\n", 0644);
  }
  std::string Write(const char* name, const char* text, mode_t mode) {
    const fs::path p = m_dir / name;
    std::ofstream(p) << text;
    ::chmod(p.c_str(), mode);
    return p.string();
  }
  fs::path m_dir;
  std::string m_exe, m_plain;
};

TEST_F(ProgramRunTest, OnlyAnExecutableFileIsAProgram) {
  std::string reason;
  EXPECT_EQ(ResolveProgram(m_exe, reason), m_exe);
  EXPECT_TRUE(reason.empty());
  // A bare name is looked up on PATH.
  EXPECT_EQ(ResolveProgram("sh", reason).empty(), false) << reason;

  const std::string refused[] = {
      "",
      m_plain,                        // not executable
      m_dir.string(),                 // a folder
      (m_dir / "missing").string(),   // no such file
      "progs/tool.sh",                // relative with a folder part
      "./tool.sh",
      "sh; rm -rf /tmp/x",            // a command line, not a program
      "sh\nrm",                       // control characters
      m_exe + "\n",
      "no-such-program-anywhere",
  };
  for (const std::string& setting : refused) {
    reason.clear();
    EXPECT_TRUE(ResolveProgram(setting, reason).empty()) << setting;
    EXPECT_FALSE(reason.empty()) << setting;
  }
}

TEST_F(ProgramRunTest, ARefusedProgramIsReportedAndNotStarted) {
  mmntest::BoxRecorder boxes;
  EXPECT_EQ(::RunProgram(m_plain, std::vector<std::string>{"/tmp/x"}, "Diff App"), -1);
  CQVMsg::Get().ProcessLastMessage("test", nullptr);
  ASSERT_EQ(boxes.m_vBoxes.size(), 1u);
  EXPECT_EQ(boxes.m_vBoxes[0], "Diff App: '" + m_plain + "' is not an executable program file.");
}

}  // namespace
