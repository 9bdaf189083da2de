// What a link may open: web and mail addresses, documents and folders; never
// a program, whatever it is called or however it is reached.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "qvcomu/helpers/qvshellopen.h"
#include "testsupport/tempfiles.h"

namespace {

class ShellOpenTest : public ::testing::Test {
 protected:
  // Writes a file into the test's directory and returns its path. The mode is set by chmod
  // afterwards, so the umask has no say in the execute bits the tests depend on.
  std::string File(const std::string& name, const std::string& bytes, mode_t mode = 0644) {
    std::string path = m_dir.Write(name, bytes);
    ::chmod(path.c_str(), mode);
    return path;
  }
  // Resolves links and dot segments, as the expected paths need when the temporary directory
  // itself lies behind a link. It throws for a path that does not exist, so the file must be made
  // first.
  std::string Canonical(const std::string& path) { return std::filesystem::canonical(path).string(); }
  tlytest::TempDir m_dir;
};

// Addresses must come back byte for byte: the upper-case scheme is recognized but not lowered, and
// blanks, quotes and shell characters are neither escaped nor removed.
TEST_F(ShellOpenTest, AddressesAreOpenedAsWritten) {
  const char* addresses[] = {
      "https://www.example.com",
      "HTTP://Example.com/a b;c'$(touch x)\"`id`",
      "ftp://files.example.com/pub",
      "mailto:someone@example.com?subject=Hi%20there",
  };
  for (const char* a : addresses) {
    tagQVOpenTarget t = QVClassifyOpenTarget(a);
    EXPECT_EQ(t.m_kind, QVOpenKind::Address) << a << ": " << t.m_strReason;
    EXPECT_EQ(t.m_strArg, a);
  }
}

TEST_F(ShellOpenTest, DocumentsAndFoldersAreOpenedByTheirFullPath) {
  const std::string doc = File("report.html", "<html></html>");
  // Blanks, quotes and a command substitution are legal in a file name, and must neither change
  // the path nor cause a refusal.
  const std::string odd = File("a b;$(id)'\"-x.csv", "1,2\n");
  std::filesystem::create_directory(m_dir.File("sub dir"));
  const std::string link = m_dir.File("link-to-report");
  std::filesystem::create_symlink(doc, link);
  struct Case {
    std::string target;
    QVOpenKind kind;
    std::string arg;
  };
  // A dot segment and a symbolic link both end at the real file. The file URLs cover an empty
  // host, localhost with %20 decoded to a blank, and a path directly after the scheme.
  const Case cases[] = {
      {doc, QVOpenKind::Document, Canonical(doc)},
      {odd, QVOpenKind::Document, Canonical(odd)},
      {m_dir.File("sub dir"), QVOpenKind::Folder, Canonical(m_dir.File("sub dir"))},
      {m_dir.File("sub dir") + "/../report.html", QVOpenKind::Document, Canonical(doc)},
      {link, QVOpenKind::Document, Canonical(doc)},
      {"file://" + doc, QVOpenKind::Document, Canonical(doc)},
      {"file://localhost" + m_dir.File("sub%20dir"), QVOpenKind::Folder, Canonical(m_dir.File("sub dir"))},
      {"file:" + doc, QVOpenKind::Document, Canonical(doc)},
  };
  for (const Case& c : cases) {
    tagQVOpenTarget t = QVClassifyOpenTarget(c.target);
    EXPECT_EQ(t.m_kind, c.kind) << c.target << ": " << t.m_strReason;
    EXPECT_EQ(t.m_strArg, c.arg) << c.target;
  }
}

TEST_F(ShellOpenTest, ProgramsAreNeverOpened) {
  const std::string exe = File("tool", "plain text", 0755);
  // Mode 0654 gives execute permission to the group alone, so a check of the owner's bit would
  // miss this file.
  const std::string groupExe = File("tool2.txt", "plain text", 0654);
  // This file and the next three have no execute bit and no telling extension; their first bytes
  // must give them away.
  const std::string script = File("notes.txt", "#!/bin/sh\necho hi\n");
  // The literal is split because E is a hexadecimal digit and would otherwise be read as part of
  // the \x7f escape.
  const std::string elf = File("data.bin", std::string("\x7f" "ELF\x02\x01\x01", 7));
  const std::string dos = File("readme", "MZ\x90\x00");
  const std::string launcher = File("open-me", "[Desktop Entry]\nExec=xterm\n");
  // The name looks like a text file, so the verdict has to come from the link's target.
  const std::string linkToExe = m_dir.File("harmless.txt");
  std::filesystem::create_symlink(exe, linkToExe);
  std::vector<std::string> targets = {exe, groupExe, script, elf, dos, launcher, linkToExe, "file://" + exe,
                                      "/bin/sh", "file:///usr/bin/env"};
  // Here the extension is the sole sign, since the content is plain text and the mode 0644;
  // setup.EXE checks that case does not matter.
  for (const char* name : {"setup.EXE", "run.desktop", "a.sh", "b.py", "c.jar", "d.bat", "e.msi", "f.AppImage"})
    targets.push_back(File(name, "just text"));
  for (const std::string& target : targets) {
    tagQVOpenTarget t = QVClassifyOpenTarget(target);
    EXPECT_EQ(t.m_kind, QVOpenKind::Refused) << target;
    EXPECT_NE(t.m_strReason.find("is a program"), std::string::npos) << target << ": " << t.m_strReason;
    // A refused target leaves no argument behind that a caller could pass on by mistake.
    EXPECT_TRUE(t.m_strArg.empty());
  }
}

TEST_F(ShellOpenTest, EverythingElseIsRefusedWithAReason) {
  struct Case {
    std::string target;
    const char* reason;
  };
  const Case cases[] = {
      {"", "has no target"},
      {"https://example.com/\nrm -rf /", "control characters"},
      {"https://example.com/\x1b[2J", "control characters"},
      {"javascript:alert(1)", "not a web or mail address"},
      {"smb://server/share", "not a web or mail address"},
      {"steam://run/1", "not a web or mail address"},
      {"https:", "not a web or mail address"},
      {"https:/example.com", "not a web or mail address"},
      {"https:///etc/passwd", "not a web or mail address"},
      {"mailto:", "not a web or mail address"},
      {"www.example.com", "not an address, a document or a folder"},
      {"report.html", "not an address, a document or a folder"},
      {"~/report.html", "not an address, a document or a folder"},
      {"--help", "not an address, a document or a folder"},
      {"-e", "not an address, a document or a folder"},
      {"C:\\Windows\\notepad.exe", "not an address, a document or a folder"},
      {"/no/such/file.txt", "does not exist"},
      {"/no/such/\xff\xfe.txt", "does not exist"},
      {"/dev/null", "not a document or a folder"},
      {"file://otherhost/etc/hosts", "not a file of this computer"},
      {"file://" + m_dir.File("x%00y"), "not a file of this computer"},
      {"file://" + m_dir.File("x%zz"), "not a file of this computer"},
      {"file:relative/path", "not a file of this computer"},
  };
  for (const Case& c : cases) {
    tagQVOpenTarget t = QVClassifyOpenTarget(c.target);
    EXPECT_EQ(t.m_kind, QVOpenKind::Refused) << c.target;
    EXPECT_NE(t.m_strReason.find(c.reason), std::string::npos) << c.target << ": " << t.m_strReason;
  }
}

}  // namespace
