#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "testsupport/logcapture.h"
#include "tlymcom/app/ostrelcmdline.h"

using tlytest::HubCapture;

namespace {
struct Parsed {
  std::unique_ptr<COstrelCmdLine, void (*)(COstrelCmdLine*)> cl;
  std::vector<std::string> warnings, errors;
};

// Parses through the process-wide instance, as the executable does.
Parsed Parse(const char* text) {
  HubCapture cap;
  new COstrelCmdLine(text);
  Parsed p{{COstrelCmdLine::Get(), [](COstrelCmdLine*) { COstrelCmdLine::DestroyInstance(); }}, {}, {}};
  for (const auto& item : cap->Items()) {
    if (item.level->Is(LOGTYPE::WARNING)) p.warnings.push_back(item.text);
    if (item.level->Is(LOGTYPE::ERR)) p.errors.push_back(item.text);
  }
  return p;
}

using V = std::vector<std::string>;
std::vector<V> Commands(const COstrelCmdLine& cl) {
  std::vector<V> out;
  for (uint32_t i = 0; i < cl.GetRunCmdCount(); ++i) {
    const tagRunCmd& c = cl.GetRunCmd(i);
    V v{c.m_strDsName[0], c.m_strDsName[1]};
    v.insert(v.end(), c.m_vTask.begin(), c.m_vTask.end());
    out.push_back(v);
  }
  return out;
}
}  // namespace

TEST(OstrelCmdLine, TableOfCommandLines) {
  struct Case {
    const char* text;
    bool minimized, mirror, run, valid;
    const char* profile;
    bool dflt;
    std::vector<V> commands;
    const char* tooltip;
    V warnings;
    V errors;
  } cases[] = {
      {"", false, false, false, false, "Tallymatch", true, {}, "", {}, {}},
      {"-m -mirror", true, true, false, false, "Tallymatch", true, {}, "", {}, {}},
      // -p without its name stops the start: the default profile is not meant.
      {"-p", false, false, false, false, "Tallymatch", true, {}, "", {}, {"The option -p needs a profile name"}},
      {"-p -m", true, false, false, false, "Tallymatch", true, {}, "", {}, {"The option -p needs a profile name"}},
      // Profiles are files, whose names differ by case: another spelling is another profile.
      {"-p TALLYMATCH", false, false, false, false, "TALLYMATCH", false, {}, "", {}, {}},
      {"-p Work", false, false, false, false, "Work", false, {}, "", {}, {}},
      {"-P x", false, false, false, false, "Tallymatch", true, {}, "",
       {"Unknown command line option 'P'", "Unknown command line argument 'x'"}, {}},
      {"abc -m", true, false, false, false, "Tallymatch", true, {}, "", {"Unknown command line argument 'abc'"}, {}},
      {"-r A B", false, false, true, false, "Tallymatch", true, {}, "", {}, {"Missing run argument(s):\r\n-r A B"}},
      {"-r A B t1 t2 -m", true, false, true, true, "Tallymatch", true, {{"A", "B", "t1", "t2"}}, "-r A B t1 t2", {}, {}},
      {"-r A B t1 -r C D", false, false, true, false, "Tallymatch", true, {{"A", "B", "t1"}}, "-r A B t1", {},
       {"Missing run argument(s):\r\n-r A B t1 -r C D"}},
      {"-r A B -r C D t", false, false, true, true, "Tallymatch", true, {{"C", "D", "t"}}, "-r C D t", {}, {}},
      {"-r A B t -r C D u", false, false, true, true, "Tallymatch", true, {{"A", "B", "t"}, {"C", "D", "u"}},
       "-r A B t\r\n-r C D u", {}, {}},
      {"-r \"Sales DB\" B \"night run\"", false, false, true, true, "Tallymatch", true,
       {{"Sales DB", "B", "night run"}}, "-r \"Sales DB\" B \"night run\"", {}, {}},
      // An empty name written as "" is a name: run commands may hold one.
      {"-r A \"\" t", false, false, true, true, "Tallymatch", true, {{"A", "", "t"}}, "-r A \"\" t", {}, {}},
      // Profile names that would reach outside the profile folder are refused.
      {"-p ../evil", false, false, false, false, "Tallymatch", true, {}, "", {},
       {"Invalid profile name '../evil': a profile name may not be empty nor hold path separators, \"..\" or "
        "control characters"}},
      {"-p \"\"", false, false, false, false, "Tallymatch", true, {}, "", {}, {""}},
      {"-p a/b -m", true, false, false, false, "Tallymatch", true, {}, "", {}, {""}},
      {"-p \"a\\b\"", false, false, false, false, "Tallymatch", true, {}, "", {}, {""}},
      {"-p \"a\tb\"", false, false, false, false, "Tallymatch", true, {}, "", {}, {""}},
      {"-p \"\xC3\x28\"", false, false, false, false, "Tallymatch", true, {}, "", {}, {""}},
      {"-p \"x;rm -rf\"", false, false, false, false, "x;rm -rf", false, {}, "", {}, {}},
      {"-p \xC3\xA9t\xC3\xA9", false, false, false, false, "\xC3\xA9t\xC3\xA9", false, {}, "", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Parsed p = Parse(c.text);
    const COstrelCmdLine& cl = *p.cl;
    EXPECT_EQ(cl.IsStartMinimized(), c.minimized);
    EXPECT_EQ(cl.IsMirrorUI(), c.mirror);
    EXPECT_EQ(cl.IsRunCmd(), c.run);
    EXPECT_EQ(cl.IsValidRunArguments(), c.valid);
    EXPECT_EQ(cl.IsNoPrompt(), c.minimized || c.run);
    EXPECT_EQ(cl.GetProfileName(), c.profile);
    EXPECT_EQ(cl.IsDefaultProfile(), c.dflt);
    // Every refused profile name is an error, and the program must not start.
    EXPECT_EQ(cl.IsValidProfile(), c.errors.empty() || c.run) << c.text;
    EXPECT_EQ(Commands(cl), c.commands);
    EXPECT_EQ(cl.GetRunCmdTooltip(), c.tooltip);
    EXPECT_EQ(p.warnings, c.warnings);
    ASSERT_EQ(p.errors.size(), c.errors.size());
    for (size_t i = 0; i < c.errors.size(); ++i) {
      if (!c.errors[i].empty()) {
        EXPECT_EQ(p.errors[i], c.errors[i]);
      }
    }
  }
}

TEST(OstrelCmdLine, InstanceIsTheLastConstructed) {
  EXPECT_EQ(COstrelCmdLine::Get(), nullptr);
  Parsed p = Parse("-m");
  EXPECT_EQ(COstrelCmdLine::Get(), p.cl.get());
  p.cl.reset();
  EXPECT_EQ(COstrelCmdLine::Get(), nullptr);
  COstrelCmdLine::DestroyInstance();  // nothing left: harmless
}

// The arguments a POSIX shell makes of a line, as the program receives them.
std::vector<std::string> ShellWords(const std::string& line) {
  std::string cmd = "printf '%s\\0' " + line;
  std::vector<std::string> out;
  FILE* f = ::popen(cmd.c_str(), "r");
  if (!f) return out;
  std::string all;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) all.append(buf, n);
  ::pclose(f);
  for (size_t b = 0, e; (e = all.find('\0', b)) != std::string::npos; b = e + 1) out.push_back(all.substr(b, e - b));
  return out;
}

TEST(OstrelCmdLine, RunCommandIsSafeInAShellAndParsesBack) {
  // The line is offered to paste into a shell: nothing in a name may run
  // there, split the line or get lost, and the program must read back the
  // same run from the arguments the shell gives it.
  auto dir = std::filesystem::temp_directory_path() / ("tly-runcmd-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string mark = (dir / "ran").string();
  struct Case {
    const char* profileArgs;
    std::string names[2];
    std::string task;
    const char* expected;  // null: only the round trip is checked
  } cases[] = {
      {"", {"A", "B"}, "t", "-r A B t"},
      {"-p Work", {"A", "B"}, "t", "-r A B t -p Work "},
      {"", {"Sales DB", "B"}, "night run", "-r 'Sales DB' B 'night run'"},
      {"", {"say \"hi\"", "it's"}, "q\"'", nullptr},
      {"", {"`touch " + mark + "`", "$(touch " + mark + ")"}, "${HOME}$PATH", nullptr},
      {"", {"a;touch " + mark, "a&b|c"}, "#x", nullptr},
      {"", {"", "B"}, "", nullptr},
      {"", {"\xC3\xBCn\xC3\xAF" "code", "*"}, "~root", nullptr},
      {"", {"tab\there", "new\nline"}, "c:\\tmp\\", nullptr},
      {"", {"-dash", "'quote"}, "\"", nullptr},
      {"-p \"My Profile\"", {"A", "B"}, "t", "-r A B t -p 'My Profile' "},
      {"-p \"it's $(x)\"", {"A", "B"}, "t", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.names[0] + " | " + c.names[1] + " | " + c.task);
    std::string line, profile;
    {
      Parsed p = Parse(c.profileArgs);
      p.cl->GetRunCommand(line, c.names, c.task);
      profile = p.cl->GetProfileName();
    }
    if (c.expected) {
      EXPECT_EQ(line, c.expected);
    }
    std::vector<std::string> words = ShellWords(line);
    EXPECT_FALSE(std::filesystem::exists(mark)) << line;
    std::string text = COstrelCmdLine::JoinArguments(words);
    Parsed back = Parse(text.c_str());
    EXPECT_TRUE(back.warnings.empty()) << text;
    EXPECT_TRUE(back.errors.empty()) << text;
    EXPECT_EQ(back.cl->GetProfileName(), profile);
    ASSERT_EQ(back.cl->GetRunCmdCount(), 1u) << text;
    const tagRunCmd& cmd = back.cl->GetRunCmd(0);
    EXPECT_EQ(cmd.m_strDsName[0], c.names[0]);
    EXPECT_EQ(cmd.m_strDsName[1], c.names[1]);
    EXPECT_EQ(cmd.m_vTask, V{c.task});
  }
  std::filesystem::remove_all(dir);
}

TEST(OstrelCmdLine, JoinedArgumentsGiveTheSameTokens) {
  // Our options stay options; every other argument comes back whole, an
  // empty one and one that begins with a dash too.
  std::string text = COstrelCmdLine::JoinArguments({"-m", "-r", "a b", "", "x\"y", "-z", "'q", "-mirror"});
  Parsed p = Parse(text.c_str());
  EXPECT_TRUE(p.cl->IsStartMinimized());
  EXPECT_TRUE(p.cl->IsMirrorUI());
  EXPECT_EQ(Commands(*p.cl), (std::vector<V>{{"a b", "", "x\"y", "-z", "'q"}}));
  EXPECT_TRUE(p.warnings.empty());
}

// A batch whose -p lacks its name is refused, not run under the default
// profile: the run arguments are complete, the profile is not.
TEST(OstrelCmdLine, ABatchWithoutItsProfileNameIsRefused) {
  Parsed p = Parse("-p -r A B t");
  EXPECT_FALSE(p.cl->IsValidProfile());
  EXPECT_TRUE(p.cl->IsValidRunArguments());
  EXPECT_EQ(p.errors, V{"The option -p needs a profile name"});
}

// Names as log lines show them: a line break cannot start a line of its own.
TEST(OstrelCmdLine, PrintableEscapesControlCharacters) {
  EXPECT_EQ(COstrelCmdLine::Printable("Com\npare"), "Com\\npare");
  EXPECT_EQ(COstrelCmdLine::Printable("a\r\tb\x01\x7f"), "a\\r\\tb\\x01\\x7f");
  EXPECT_EQ(COstrelCmdLine::Printable("\xC3\xA9t\xC3\xA9 'x'"), "\xC3\xA9t\xC3\xA9 'x'");
}
