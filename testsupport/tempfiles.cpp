/*
 * Gives tests scratch space that cleans up after itself. A TempDir makes its folder on
 * construction, joins file names onto that path and deletes the tree on destruction; a TempSqlite
 * owns a TempDir and puts an empty file in it. UniqueName stands apart and relies on two
 * process-wide statics, a random value and a counter.
 */
#include "testsupport/tempfiles.h"

#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#ifndef TLY_SOURCE_DIR
#error "TLY_SOURCE_DIR must name the source tree (set by the tlytest library)"
#endif

namespace tlytest {

const std::string& SourceDir() {
  static const std::string dir = TLY_SOURCE_DIR;
  return dir;
}

TempDir::TempDir() {
  std::error_code ec;
  std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  if (ec) base = "/tmp";
  std::string templ = (base / "tlytest-XXXXXX").string();
  // mkdtemp replaces the six X's in place, so it needs a writable, NUL-terminated copy.
  std::vector<char> buf(templ.begin(), templ.end());
  buf.push_back('\0');
  if (::mkdtemp(buf.data()) == nullptr) {
    // A test without its scratch folder cannot mean anything; stop it loudly.
    std::perror("tlytest: mkdtemp");
    std::abort();
  }
  m_path = buf.data();
}

TempDir::~TempDir() {
  // With an error_code a failed removal is reported in ec instead of thrown out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(m_path, ec);
}

std::string TempDir::File(const std::string& name) const { return m_path + "/" + name; }

std::string TempDir::Write(const std::string& name, const std::string& bytes) const {
  const std::string path = File(name);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path;
}

std::string TempDir::Read(const std::string& name) const {
  std::ifstream in(File(name), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// m_dir is declared before m_path, so the folder exists when File() joins the name to it.
TempSqlite::TempSqlite() : m_path(m_dir.File("test.db")) {
  std::ofstream create(m_path);
}

std::string TempSqlite::ConnString() const { return "Driver=SQLite3;Database=" + m_path; }

std::string UniqueName(const std::string& prefix) {
  // The random part tells processes apart (ctest runs each test in its own), the
  // counter tells names within one process apart.
  static const unsigned long long s_process = [] {
    std::random_device rd;
    return (static_cast<unsigned long long>(rd()) << 20) ^ static_cast<unsigned long long>(::getpid());
  }();
  static std::atomic<unsigned> s_counter{0};

  std::string clean;
  for (char c : prefix) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (std::isalnum(u) && u < 0x80) {
      clean += static_cast<char>(std::tolower(u));
    } else {
      clean += '_';
    }
  }
  // A name must start with a letter: "" becomes "t" and "9lives" becomes "t9lives".
  if (clean.empty() || !std::isalpha(static_cast<unsigned char>(clean[0]))) clean.insert(0, "t");
  char suffix[40];
  // The mask leaves 40 bits, so the hex part is exactly ten digits. With a one-digit counter the
  // suffix takes 13 characters, which leaves 27 for the prefix.
  std::snprintf(suffix, sizeof suffix, "_%010llx_%u", s_process & 0xFFFFFFFFFFULL, ++s_counter);
  const size_t room = 40 - std::string(suffix).size();
  if (clean.size() > room) clean.resize(room);
  return clean + suffix;
}

}  // namespace tlytest
