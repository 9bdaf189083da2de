// The desktop's application names: by program (its desktop entry, else its
// file name) and by the extension of the files it opens, on a desktop
// database of the test's own.
#include "tlymcomu/helpers/uihelpers.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace {

// Each test gets a throw-away directory tree, with the XDG variables and PATH pointed into it, and
// fills it with programs, desktop entries and MIME tables before asking GetFriendlyAppName or
// IsShellExecuteExt about them. SetUp keeps the old environment in m_saved and TearDown puts it
// back, so Program and Desktop, which build on m_dir, work only between the two. Every lookup
// starts from a stale output string, which shows that a failed one empties it.
class AppNameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's in place, so the template has to be a writable
    // array and not a pointer to a literal.
    char tmpl[] = "/tmp/tlyappXXXXXX";
    m_dir = ::mkdtemp(tmpl);
    for (const char* v : {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "PATH"}) {
      const char* old = std::getenv(v);
      // The value is copied because a later setenv may invalidate what getenv returned. An unset
      // variable is kept as nullopt, apart from one set to an empty text, so that TearDown can
      // unset it again.
      m_saved[v] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    // Only the test's own desktop database is seen.
    ::setenv("XDG_DATA_HOME", (m_dir / "data").c_str(), 1);
    ::setenv("XDG_DATA_DIRS", (m_dir / "system").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (m_dir / "config").c_str(), 1);
    ::setenv("XDG_CONFIG_DIRS", (m_dir / "xdg").c_str(), 1);
    ::setenv("PATH", (m_dir / "bin").c_str(), 1);
    fs::create_directories(m_dir / "data/applications");
    fs::create_directories(m_dir / "data/mime");
    fs::create_directories(m_dir / "system/applications");
    fs::create_directories(m_dir / "config");
    fs::create_directories(m_dir / "bin");
  }
  void TearDown() override {
    for (auto& [k, v] : m_saved) {
      if (v) ::setenv(k.c_str(), v->c_str(), 1);
      else ::unsetenv(k.c_str());
    }
    fs::remove_all(m_dir);
  }
  // Creates a small script in bin, the one directory on PATH, and returns its full path. The mode
  // is set explicitly because a file made by ofstream has no execute bit; with executable false it
  // stays 0644 and must not count as a program.
  fs::path Program(const std::string& name, bool executable = true) {
    const fs::path p = m_dir / "bin" / name;
    Write(p, "#!/bin/sh\n");
    ::chmod(p.c_str(), executable ? 0755 : 0644);
    return p;
  }
  // Creates the parent directories first, so a caller can name a path below any directory. The
  // temporary stream is closed at the end of its statement, so the text is on disk when this
  // returns.
  static void Write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
  }
  // Writes a desktop entry into the user's tree ("data") or the system's ("system"). The Name[de]
  // line follows the plain Name, so a reader that mistakes it for the name returns "Anders" and
  // fails the test.
  void Desktop(const std::string& id, const std::string& name, const std::string& exec, const char* dir = "data") {
    Write(m_dir / dir / "applications" / id, "[Desktop Entry]\nType=Application\nName=" + name +
                                                  "\nName[de]=Anders\nExec=" + exec + "\n");
  }

  fs::path m_dir;
  std::map<std::string, std::optional<std::string>> m_saved;
};

TEST_F(AppNameTest, FriendlyNameOfAProgram) {
  const fs::path differ = Program("differ");
  Program("plain");
  Program("notrun", false);
  // The quoted path and the %F field code mean the Exec line must be parsed to its program before
  // it can equal the path asked for.
  Desktop("differ.desktop", "Differ Pro", "\"" + differ.string() + "\" %F");
  Desktop("other.desktop", "Other", "/usr/bin/other-thing %U");
  // A directory normally carries execute bits too, so a check of the permission alone would take
  // this one for a program.
  fs::create_directories(m_dir / "bin" / "folder");
  struct Case {
    std::string path;
    const char* name;  // null: no application
  } cases[] = {
      {differ.string(), "Differ Pro"},
      {"differ", "Differ Pro"},                        // looked up on PATH
      {(m_dir / "bin/../bin/differ").string(), "Differ Pro"},
      {(m_dir / "bin/plain").string(), "plain"},       // no desktop entry: its file name
      {(m_dir / "bin/notrun").string(), nullptr},      // not a program
      {(m_dir / "bin/folder").string(), nullptr},
      {(m_dir / "bin/missing").string(), nullptr},
      {"missing", nullptr},
      {"", nullptr},
      {"relative/differ", nullptr},
      {"differ; rm -rf /", nullptr},
  };
  for (const Case& c : cases) {
    std::string out = "stale";
    const char* r = GetFriendlyAppName(c.path.c_str(), out);
    if (c.name) {
      ASSERT_NE(r, nullptr) << c.path;
      EXPECT_EQ(out, c.name) << c.path;
      // The result points into out itself, so it is valid only while out lives unchanged.
      EXPECT_EQ(r, out.c_str());
    } else {
      EXPECT_EQ(r, nullptr) << c.path;
      EXPECT_EQ(out, "") << c.path;
    }
  }
  std::string out = "stale";
  EXPECT_EQ(GetFriendlyAppName(nullptr, out), nullptr);
  EXPECT_EQ(out, "");
}

TEST_F(AppNameTest, FriendlyNamesAreCutToTheBufferOnACharacterBoundary) {
  const fs::path longer = Program("longer"), wide = Program("wide");
  Desktop("longer.desktop", std::string(300, 'n'), longer.string());
  // 254 bytes, then a 3-byte character that does not fit whole.
  Desktop("wide.desktop", std::string(254, 'w') + "\u20ac", "env " + wide.string());
  // Both wide entries carry the same name, so the result is the same whichever is matched: 254 + 3
  // = 257 bytes exceed the limit of 255, and the whole last character goes, leaving 254.
  Desktop("wide2.desktop", std::string(254, 'w') + "\u20ac", wide.string());
  std::string out;
  ASSERT_NE(GetFriendlyAppName(longer.c_str(), out), nullptr);
  EXPECT_EQ(out, std::string(255, 'n'));
  ASSERT_NE(GetFriendlyAppName(wide.c_str(), out), nullptr);
  EXPECT_EQ(out, std::string(254, 'w'));
}

TEST_F(AppNameTest, ApplicationOfAnExtension) {
  // Each line is weight:type:pattern. For log the type of weight 50 must win over the one of
  // weight 10, which has no application. The cmakelists.txt line is a whole file name, not a
  // pattern for txt, and *.none has a type that no application opens.
  Write(m_dir / "data/mime/globs2",
        "# comment\n50:text/plain:*.txt\n50:text/x-log:*.log\n10:text/x-weak:*.log\n"
        "50:application/x-cached:*.cached\n50:application/x-none:*.none\n40:text/x-cmake:cmakelists.txt\n");
  Desktop("editor.desktop", "Text Editor", "editor %F");
  Desktop("viewer.desktop", "Log Viewer", "viewer %F", "system");
  Desktop("cachedapp.desktop", "Cached App", "cachedapp %F", "system");
  // The first default for text/plain names an entry that does not exist, so the lookup must go on
  // to editor.desktop.
  Write(m_dir / "config/mimeapps.list",
        "[Added Associations]\ntext/x-log=viewer.desktop;\n"
        "[Default Applications]\ntext/plain=gone.desktop;editor.desktop;\n");
  Write(m_dir / "system/applications/mimeinfo.cache", "[MIME Cache]\napplication/x-cached=cachedapp.desktop;\n");
  struct Case {
    const char* ext;
    const char* name;  // empty: none
  } cases[] = {
      {"txt", "Text Editor"}, {".txt", "Text Editor"}, {"TXT", "Text Editor"}, {"log", "Log Viewer"},
      {"cached", "Cached App"}, {"none", ""}, {"zzqq", ""}, {"", ""}, {".", ""}, {"../txt", ""},
      {"txt;rm", ""}, {"..txt", ""},
  };
  for (const Case& c : cases) {
    std::string out = "stale";
    // An empty expected name means the call must return false. One leading dot and upper case are
    // accepted, while "..txt" or a path such as "../txt" finds nothing.
    EXPECT_EQ(IsShellExecuteExt(c.ext, out), *c.name != 0) << c.ext;
    EXPECT_EQ(out, c.name) << c.ext;
  }
  std::string out = "stale";
  EXPECT_FALSE(IsShellExecuteExt(nullptr, out));
  EXPECT_EQ(out, "");
}

}  // namespace
