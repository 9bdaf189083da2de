// Scaffolding of the data-source tests: a private user config and data folder
// per test (so the sealing key, the profile and the embedded repository file
// are the test's own), a setup over that profile, and entries for the test
// servers.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/profile.h"
#include "qvcom/odbc/qvconnstr.h"
#include "testsupport/logcapture.h"
#include "testsupport/tlytest.h"
#include "tlymcom/datasource/datasourceentry.h"
#include "tlymcom/datasource/ostreldssetup.h"
#include "tlymcom/facade/ostrelcomfcd.h"

namespace dstest {

class TestSetup : public COstrelDsSetup {
 public:
  explicit TestSetup(plt::Profile& p) : COstrelDsSetup(p) {}
  using COstrelDsSetup::AddIndex;
};

class DsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/tlydsXXXXXX";
    m_dir = ::mkdtemp(tmpl);
    ::setenv("XDG_CONFIG_HOME", (m_dir / "config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (m_dir / "data").c_str(), 1);
    plt::SetAppProfileName("Tallymatch");
  }
  void TearDown() override {
    ::unsetenv("XDG_CONFIG_HOME");
    ::unsetenv("XDG_DATA_HOME");
    std::filesystem::remove_all(m_dir);
  }
  // A fresh setup over the application profile, as a new process would see it.
  TestSetup NewSetup() { return TestSetup(plt::AppProfile()); }

  std::filesystem::path m_dir;
};

// The attributes of a server's connection string other than the login: the
// entry's parameters.
inline std::string ServerParams(const std::string& cs, std::string* user = nullptr, std::string* password = nullptr) {
  std::string out, rest = cs;
  while (!rest.empty()) {
    size_t e = rest.find(';');
    std::string part = rest.substr(0, e);
    rest = e == std::string::npos ? "" : rest.substr(e + 1);
    std::string key = part.substr(0, part.find('='));
    std::string value = part.find('=') == std::string::npos ? "" : part.substr(part.find('=') + 1);
    for (auto& c : key) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    if (key == "uid") {
      if (user) *user = value;
    } else if (key == "pwd") {
      if (password) *password = value;
    } else if (!part.empty()) {
      out += (out.empty() ? "" : ";") + part;
    }
  }
  return out;
}

// An entry that reaches the server with the server's own login.
inline tagDataSourceEntry ServerEntry(const tlytest::TestServer& server, const char* name = "server") {
  tagDataSourceEntry e;
  e.m_strName = name;
  e.m_strParams = ServerParams(server.ConnString(), &e.m_strUser, &e.m_strPassword);
  return e;
}

// The common facade connected to the repository of a connection string;
// 0 when it is.
inline long ConnectFacadeRepository(const std::string& conn, uint32_t entry = 1) {
  tagDataSourceEntry e;
  e.m_nEntry = entry;
  e.m_strName = "Repo";
  e.m_strParams = ServerParams(conn, &e.m_strUser, &e.m_strPassword);
  int level = 0;
  return COstrelComFcd::Get()->ConnectToRepository(e, nullptr, level);
}

}  // namespace dstest
