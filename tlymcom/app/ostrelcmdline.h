// The program's command line, parsed once at start-up: start-up mode, the
// settings profile, and the run commands of a command-line run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "qvcom/base/qvcmdline.h"

// One run command: a comparison root named by its two data sources, and the
// tasks (schedules) to run on it, in order.
struct tagRunCmd {
  std::string m_strDsName[2];
  std::vector<std::string> m_vTask;
  void Copy(const tagRunCmd& o) { *this = o; }
};

class COstrelCmdLine : public CQVCmdLine {
 public:
  static constexpr const char* DEFAULT_PROFILE = "Tallymatch";

  explicit COstrelCmdLine(const char* text);
  COstrelCmdLine(const COstrelCmdLine&) = delete;
  COstrelCmdLine& operator=(const COstrelCmdLine&) = delete;

  static COstrelCmdLine* Get() { return m_pInstance; }
  static void DestroyInstance();

  bool IsRunCmd() const { return m_bRunCmd; }
  bool IsValidRunArguments() const { return m_bRunArgsComplete && !m_vRunCmd.empty(); }
  uint32_t GetRunCmdCount() const { return static_cast<uint32_t>(m_vRunCmd.size()); }
  const tagRunCmd& GetRunCmd(uint32_t i) const { return m_vRunCmd[i]; }
  const std::string& GetRunCmdTooltip() const { return m_strRunCmdTooltip; }
  bool IsNoPrompt() const { return m_bStartMinimized || m_bRunCmd; }
  bool IsStartMinimized() const { return m_bStartMinimized; }
  bool IsMirrorUI() const { return m_bMirrorUI; }
  const std::string& GetProfileName() const { return m_strProfileName; }
  bool IsDefaultProfile() const { return m_bDefaultProfile; }
  // False when a -p name was refused (and reported): the program must not
  // start under another profile than the one asked for.
  bool IsValidProfile() const { return !m_bProfileRefused; }

  // The command line that runs `task` on the root of the two data sources,
  // each argument quoted for a POSIX shell: pasted after the program's name
  // nothing in a name runs or splits, and the program reads the same names
  // back (through JoinArguments).
  const char* GetRunCommand(std::string& out, const std::string names[2], const std::string& task) const;

  // The command-line text of the program's arguments as the system hands
  // them over (after the program's name): our options are written as
  // options, every other argument quoted so that it comes back whole, an
  // empty one and one that begins with a dash included.
  static std::string JoinArguments(const std::vector<std::string>& args);
  // One argument quoted for a POSIX shell (bare when it holds only
  // characters no shell reads specially).
  static std::string QuoteForShell(const std::string& text);
  // An argument as a log line shows it: line breaks and other control
  // characters escaped (\n, \r, \t, \xNN), so that a name cannot start a
  // line of its own in syslog or on the terminal.
  static std::string Printable(const std::string& text);

  // Quotes an argument so that the tokenizer gives it back unchanged: inner
  // double quotes are doubled, and a leading dash or quote is enclosed too.
  static std::string QuoteArgument(const std::string& text);
  // A profile name becomes a file name: no separators, no "..", no control
  // bytes, valid UTF-8.
  static bool IsValidProfileName(const std::string& name);
  // The same, reporting a refused name through the message hub.
  static bool CheckProfileName(const std::string& name);

 protected:
  ~COstrelCmdLine() override;

 private:
  void Parse();

  static COstrelCmdLine* m_pInstance;

  std::string m_strRunCmdTooltip;
  bool m_bStartMinimized = false;
  bool m_bDefaultProfile = true;
  bool m_bProfileRefused = false;
  bool m_bMirrorUI = false;
  std::string m_strProfileName = DEFAULT_PROFILE;
  bool m_bRunCmd = false;
  bool m_bRunArgsComplete = false;
  std::vector<tagRunCmd> m_vRunCmd;
};
