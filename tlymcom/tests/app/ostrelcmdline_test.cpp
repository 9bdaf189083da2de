#include <gtest/gtest.h>

#include "qvcom/tests/capturelog.h"
#include "tlymcom/app/ostrelcmdline.h"

using apptest::HubCapture;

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
      {"-p", false, false, false, false, "Tallymatch", true, {}, "", {}, {}},
      {"-p -m", true, false, false, false, "Tallymatch", true, {}, "", {}, {}},
      {"-p TALLYMATCH", false, false, false, false, "TALLYMATCH", true, {}, "", {}, {}},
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
      {"-r A \"\" t", false, false, true, false, "Tallymatch", true, {}, "",
       {"Unknown command line argument ''", "Unknown command line argument 't'"},
       {"Missing run argument(s):\r\n-r A \"\" t"}},
      // Profile names that would reach outside the profile folder are refused.
      {"-p ../evil", false, false, false, false, "Tallymatch", true, {}, "", {},
       {"Invalid profile name '../evil': a profile name may not hold path separators, \"..\" or control "
        "characters. The profile 'Tallymatch' is used."}},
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

TEST(OstrelCmdLine, RunCommandParsesBackToTheSameRun) {
  struct Case {
    const char* profileArgs;
    std::string names[2];
    std::string task;
    const char* expected;  // null: only the round trip is checked
  } cases[] = {
      {"", {"A", "B"}, "t", "-r A B t"},
      {"-p Work", {"A", "B"}, "t", "-r A B t -p Work "},
      {"", {"Sales DB", "B"}, "night run", "-r \"Sales DB\" B \"night run\""},
      {"", {"say \"hi\"", "x\"y"}, "q\"", "-r \"say \"\"hi\"\"\" \"x\"\"y\" \"q\"\"\""},
      {"", {"-dash", "'quote"}, "c:\\tmp", nullptr},
      {"", {"semi;colon", "ünïcode"}, "a|b<c>", nullptr},
      {"-p \"My Profile\"", {"A", "B"}, "t", "-r A B t -p \"My Profile\" "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.task);
    std::string line;
    {
      Parsed p = Parse(c.profileArgs);
      p.cl->GetRunCommand(line, c.names, c.task);
    }
    if (c.expected) {
      EXPECT_EQ(line, c.expected);
    }
    Parsed back = Parse(line.c_str());
    EXPECT_TRUE(back.warnings.empty());
    EXPECT_TRUE(back.errors.empty());
    ASSERT_EQ(back.cl->GetRunCmdCount(), 1u);
    const tagRunCmd& cmd = back.cl->GetRunCmd(0);
    EXPECT_EQ(cmd.m_strDsName[0], c.names[0]);
    EXPECT_EQ(cmd.m_strDsName[1], c.names[1]);
    EXPECT_EQ(cmd.m_vTask, V{c.task});
  }
}
