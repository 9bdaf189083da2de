// A driver's connect must not touch the process's locale: PostgreSQL's driver,
// left to itself, sets the character type to the environment's on every
// connect, which both undoes the UTF-8 character type the process chose (the
// codeset unixODBC converts 8-bit drivers' text with) and frees the locale name
// another thread's connect may be reading at that moment.
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <thread>
#include <vector>

#include "qvcom/odbc/qvtr.h"
#include "testsupport/logcapture.h"
#include "testsupport/odbcconn.h"
#include "testsupport/tlytest.h"

namespace {

// Sets the character type to a UTF-8 locale other than the environment's for
// the life of the object, and puts back what was there.
class ForeignCharType {
 public:
  ForeignCharType() {
    m_saved = std::setlocale(LC_CTYPE, nullptr);
    const char* env = std::setlocale(LC_CTYPE, "");
    const std::string fromEnv = env ? env : "";
    for (const char* name : {"de_DE.UTF-8", "C.UTF-8", "C.utf8"}) {
      if (fromEnv == name) continue;
      if (const char* set = std::setlocale(LC_CTYPE, name)) {
        m_name = set;
        break;
      }
    }
    if (m_name.empty()) std::setlocale(LC_CTYPE, m_saved.c_str());
  }
  ~ForeignCharType() { std::setlocale(LC_CTYPE, m_saved.c_str()); }
  const std::string& Name() const { return m_name; }

 private:
  std::string m_saved;
  std::string m_name;
};

class DriverLocaleTest : public ::testing::TestWithParam<tlytest::ServerKind> {};

TEST_P(DriverLocaleTest, ConnectsLeaveTheProcessCharacterTypeAlone) {
  tlytest::TestServer server(GetParam());
  TLY_REQUIRE_SERVER(server);
  tlytest::HubCapture log;
  ForeignCharType ctype;
  ASSERT_FALSE(ctype.Name().empty()) << "no UTF-8 locale besides the environment's (scripts/install-deps.sh makes de_DE.UTF-8)";

  {
    CQVTr tr;
    ASSERT_EQ(tr.Connect(server.ConnString().c_str()), 0) << log->Dump();
    EXPECT_EQ(std::setlocale(LC_CTYPE, nullptr), ctype.Name()) << "after a connect of the program's own";
    tr.Disconnect();
  }
  {
    tlytest::OdbcConn plain;
    ASSERT_TRUE(plain.Connect(server.ConnString()));
    EXPECT_EQ(std::setlocale(LC_CTYPE, nullptr), ctype.Name()) << "after a plain ODBC connect";
  }

  // Many connects at once, as when every side of several comparisons opens:
  // none may free what another is reading (the sanitizer sees it if one does).
  std::vector<std::thread> threads;
  std::vector<int> results(8, -1);
  for (size_t i = 0; i < results.size(); ++i) {
    threads.emplace_back([&, i] {
      CQVTr tr;
      results[i] = tr.Connect(server.ConnString().c_str());
      tr.Disconnect();
    });
  }
  for (auto& t : threads) t.join();
  for (int rc : results) EXPECT_EQ(rc, 0) << log->Dump();
  EXPECT_EQ(std::setlocale(LC_CTYPE, nullptr), ctype.Name()) << "after connects from several threads";
}

INSTANTIATE_TEST_SUITE_P(Servers, DriverLocaleTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);

}  // namespace
