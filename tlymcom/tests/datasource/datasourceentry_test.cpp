/*
 * Checks how a data source entry builds its connect string and how its login is split, compared,
 * copied and unsealed. The plain tests fill entries in memory with LoginEntry and read the result
 * through ConnectString, where an empty string means the entry was refused. The sealed login tests
 * need a setup object and the application profile, because the sealed bytes come from storing an
 * entry and reading it back. They also change the profile name, which decides whether a sealed
 * login opens, and set it back before they end.
 */
#include "tlymcom/datasource/datasourceentry.h"

#include <gtest/gtest.h>

#include "tlymcom/datasource/ostrelcrypt.h"
#include "testsupport/dsfixture.h"

using tlytest::HubCapture;
using dstest::DsTest;

namespace {

// Leaves m_strDBName unset, so the entry is not an embedded one until a test fills that field in.
tagDataSourceEntry LoginEntry(const std::string& dsn, const std::string& user, const std::string& password,
                         const std::string& params = "") {
  tagDataSourceEntry e;
  e.m_strName = "e";
  e.m_strDSN = dsn;
  e.m_strUser = user;
  e.m_strPassword = password;
  e.m_strParams = params;
  return e;
}

// Drops the call's return value: a refused entry shows up here as an empty string.
std::string ConnectString(const tagDataSourceEntry& e) {
  std::string out;
  e.GetConnectString(out);
  return out;
}

TEST(DataSourceEntry, DefaultsAndEffectiveValues) {
  tagDataSourceEntry e;
  EXPECT_FALSE(e.IsValid());
  EXPECT_FALSE(e.IsEmbedded());
  EXPECT_TRUE(e.m_bCloseUnusedConnection);
  // An unset minute is held as static_cast<uint32_t>(-1), and the effective getter turns that into
  // 10.
  EXPECT_EQ(e.GetEffectiveCloseUnusedMinute(), 10u);
  EXPECT_EQ(e.GetEffectiveLimitConnectionsMax(), 10u);
  EXPECT_EQ(e.GetMaxConnections(), static_cast<uint32_t>(-1));
  e.m_nMaxConnections = 5;
  EXPECT_EQ(e.GetMaxConnections(), static_cast<uint32_t>(-1));  // only while limited
  e.m_bLimitConnections = true;
  EXPECT_EQ(e.GetMaxConnections(), 5u);
  // Zero is a value of its own and must not be replaced by the default of 10.
  e.m_nCloseUnusedMinute = 0;
  EXPECT_EQ(e.GetEffectiveCloseUnusedMinute(), 0u);
  EXPECT_EQ(e.m_nTxnIsolation, -1);
}

TEST(DataSourceEntry, ConnectStringsOfPlainEntries) {
  struct Case {
    tagDataSourceEntry entry;
    const char* expected;
  };
  // A missing DSN or user is left out together with its name, while password and parameters bring
  // their own leading ";". So a lone user gives "UID=scott", but a lone password gives
  // ";PWD=secret". The parameters are appended as they stand.
  const Case cases[] = {
      {LoginEntry("ds", "scott", "tiger"), "DSN=ds;UID=scott;PWD=tiger"},
      {LoginEntry("", "", "secret"), ";PWD=secret"},  // the separator is kept
      {LoginEntry("ds", "", ""), "DSN=ds"},
      {LoginEntry("", "scott", ""), "UID=scott"},
      {LoginEntry("ds", "scott", "tiger", "Port=5432;Database=x"), "DSN=ds;UID=scott;PWD=tiger;Port=5432;Database=x"},
      {LoginEntry("", "", "", "Driver=SQLite3;Database=/tmp/a.db"), ";Driver=SQLite3;Database=/tmp/a.db"},
  };
  for (const auto& c : cases) EXPECT_EQ(ConnectString(c.entry), c.expected);
}

TEST(DataSourceEntry, OutsideValuesCannotAddAttributes) {
  // Each value that could end or open an attribute is one braced value; a
  // plain one is left as it is, since some drivers read braces only where
  // they expect them.
  struct Case {
    std::string dsn, user, password;
    const char* expected;
  };
  // A ";", a brace or a space at the edge makes a value braced; "=" alone does not. Inside the
  // braces each "}" is doubled and "{" is left alone, so "}" becomes "{" + "}}" + "}" = "{}}}".
  // Bytes outside ASCII pass through unchanged, even the lone \xFF that is not valid UTF-8.
  const Case cases[] = {
      {"ds", "u", "a;b=c}d{e", "DSN=ds;UID=u;PWD={a;b=c}}d{e}"},
      {"ds", "u", "x;Database=other", "DSN=ds;UID=u;PWD={x;Database=other}"},
      {"ds", "u", "}", "DSN=ds;UID=u;PWD={}}}"},
      {"ds", "u", "{braced}", "DSN=ds;UID=u;PWD={{braced}}}"},
      {"ds", "u", " edge ", "DSN=ds;UID=u;PWD={ edge }"},
      {"ds", "u", "a=b", "DSN=ds;UID=u;PWD=a=b"},
      {"ds", "u;PWD=x", "p", "DSN=ds;UID={u;PWD=x};PWD=p"},
      {"d;DRIVER=evil", "u", "p", "DSN={d;DRIVER=evil};UID=u;PWD=p"},
      {"ds", "\xC3\xA9l\xC3\xA8ve", "\xE2\x82\xAC\xFF", "DSN=ds;UID=\xC3\xA9l\xC3\xA8ve;PWD=\xE2\x82\xAC\xFF"},
  };
  for (const auto& c : cases) {
    std::string cs = ConnectString(LoginEntry(c.dsn, c.user, c.password));
    EXPECT_EQ(cs, c.expected) << c.password;
    std::string value;
    // Reading the value back shows that the bracing undoes cleanly: the parser must return the
    // very password that went in, not just some well-formed attribute.
    ASSERT_TRUE(qvconnstr::FindAttr(cs, "PWD", value));
    EXPECT_EQ(value, c.password);
    ASSERT_TRUE(qvconnstr::FindAttr(cs, "UID", value));
    EXPECT_EQ(value, c.user);
    // The second case carries "Database=other" in its password and the eighth "DRIVER=evil" in its
    // DSN; neither may surface as an attribute.
    EXPECT_FALSE(qvconnstr::FindAttr(cs, "Database", value)) << cs;
    EXPECT_FALSE(qvconnstr::FindAttr(cs, "DRIVER", value)) << cs;
  }
}

// The SQLite driver reads no braces: a braced login would still end at its
// first ";" there and add the rest as attributes, so such a login is refused.
TEST(DataSourceEntry, SQLiteDriverRefusesLoginsItCannotTakeWhole) {
  struct Case {
    std::string user, password;
    bool refused;
  };
  // The refused logins are those that would need braces. An empty login is accepted, since the
  // string then starts with the separator and goes straight on to the parameters.
  const Case cases[] = {
      {"u", "p", false},
      {"", "", false},
      {"u;Database=/tmp/other.db", "p", true},
      {"u", "p;Database=/tmp/other.db", true},
      {"u", "{p}", true},
      {"u}", "p", true},
      {"u", " p", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.user + " / " + c.password);
    std::string cs = ConnectString(LoginEntry("", c.user, c.password, "Driver=SQLite3;Database=/tmp/x.db"));
    EXPECT_EQ(cs.empty(), c.refused) << cs;
    std::string value;
    if (!c.refused) {
      // An accepted login must leave the Database attribute of the parameters as the one the
      // parser finds.
      ASSERT_TRUE(qvconnstr::FindAttr(cs, "Database", value));
      EXPECT_EQ(value, "/tmp/x.db");
    }
  }
}

TEST(DataSourceEntry, EmbeddedEntryReachesTheSQLiteFile) {
  tagDataSourceEntry e = LoginEntry("", "SYSDBA", "");
  e.m_strDBName = "/tmp/rep dir/r.db";
  EXPECT_TRUE(e.IsEmbedded());
  // The user SYSDBA does not appear: an embedded entry is reached by its file name. The space
  // inside the path needs no braces, unlike the leading space refused below. The entry's own
  // parameters come after the fixed options.
  EXPECT_EQ(ConnectString(e), "DRIVER=SQLite3;DATABASE=/tmp/rep dir/r.db;FKSupport=1;JournalMode=WAL;NoCreat=1");
  e.m_strParams = "Timeout=5000";
  EXPECT_EQ(ConnectString(e),
            "DRIVER=SQLite3;DATABASE=/tmp/rep dir/r.db;FKSupport=1;JournalMode=WAL;NoCreat=1;Timeout=5000");

  // The driver reads no braces: a file name that would need them is refused.
  HubCapture cap;
  for (const char* bad : {"/tmp/a;NoCreat=0.db", "/tmp/{a}.db", " /tmp/a.db"}) {
    e.m_strDBName = bad;
    EXPECT_EQ(ConnectString(e), "") << bad;
  }
  // One error for each of the three refused names.
  EXPECT_EQ(cap->Count(LOGTYPE::ERR), 3u);
}

TEST(DataSourceEntry, LoginTextSplits) {
  struct Case {
    std::string text, user, password;
  };
  // The text is the user, a TAB and the password. A second TAB or a zero byte ends the password,
  // so "scott\ttiger\tmore" gives "tiger". The case with the zero byte passes its length of 10,
  // because a plain literal would stop at that byte.
  const Case cases[] = {
      {"scott\ttiger", "scott", "tiger"},
      {"scott\ttiger\tmore", "scott", "tiger"},
      {"scott", "scott", ""},
      {"\tsecret", "", "secret"},
      {"\tsecret\tx", "", "secret"},
      {"", "", ""},
      {std::string("u\tp\0hidden", 10), "u", "p"},
      {"u\t", "u", ""},
  };
  tagDataSourceEntry e;
  for (const auto& c : cases) {
    // Starting from "x" and "y" shows that both outputs are overwritten: "scott" must give an
    // empty password, not leave "y" behind.
    std::string user = "x", password = "y";
    e.GetLogInfo(c.text, user, password);
    EXPECT_EQ(user, c.user) << c.text;
    EXPECT_EQ(password, c.password) << c.text;
  }
  std::string text;
  EXPECT_STREQ(LoginEntry("", "u", "p").GetLogInfo(text), "u\tp");
  EXPECT_STREQ(LoginEntry("", "", "p").GetLogInfo(text), "\tp");
  EXPECT_STREQ(LoginEntry("", "", "").GetLogInfo(text), "");
}

TEST(DataSourceEntry, EqualExceptCredentials) {
  tagDataSourceEntry stored = LoginEntry("ds", "u", "p");
  stored.m_nEntry = 3;
  // Holds stored by reference and copies it on each call, so changes made to stored further down
  // reach both sides. The comparison is called on stored with the edited copy as argument, and
  // that direction matters for the minute.
  auto edited = [&](auto change) {
    tagDataSourceEntry e = stored;
    change(e);
    return stored.IsEqualExceptCredentials(e);
  };
  EXPECT_TRUE(edited([](auto& e) { e.m_strPassword = "other"; }));
  EXPECT_TRUE(edited([](auto& e) { e.m_strUser = "other"; }));
  EXPECT_TRUE(edited([](auto& e) { e.m_LogInfo = {1, 2, 3}; }));
  EXPECT_TRUE(edited([](auto& e) { e.m_nCloseUnusedMinute = 10; }));  // stored -1 reads as 10
  EXPECT_TRUE(edited([](auto& e) { e.m_nMaxConnections = 7; }));      // not limited: ignored
  EXPECT_FALSE(edited([](auto& e) { e.m_nCloseUnusedMinute = 11; }));
  EXPECT_FALSE(edited([](auto& e) { e.m_strDSN = "DS"; }));  // case matters
  EXPECT_FALSE(edited([](auto& e) { e.m_strParams = "x=1"; }));
  EXPECT_FALSE(edited([](auto& e) { e.m_nTxnIsolation = 2; }));
  EXPECT_FALSE(edited([](auto& e) { e.m_bReadOnly = true; }));
  EXPECT_FALSE(edited([](auto& e) { e.m_nEntry = 4; }));

  // Two unset minutes are equal, as the credential edits above show, and an unset one on the
  // stored side also matches 10. An unset one on the edited side is not translated, so here 10
  // meets 4294967295.
  stored.m_nCloseUnusedMinute = 10;  // one-sided: stored 10 against edited -1 differs
  EXPECT_FALSE(edited([](auto& e) { e.m_nCloseUnusedMinute = static_cast<uint32_t>(-1); }));
  stored.m_bLimitConnections = true;
  stored.m_nMaxConnections = static_cast<uint32_t>(-1);
  EXPECT_FALSE(edited([](auto& e) { e.m_nMaxConnections = 10; }));  // raw values when limited
}

TEST(DataSourceEntry, CopyOwnsItsSealedLogin) {
  tagDataSourceEntry a = LoginEntry("ds", "u", "p");
  a.m_LogInfo = {9, 8, 7};
  tagDataSourceEntry b(a);
  a.Clear();
  EXPECT_EQ(b.m_LogInfo, (std::vector<uint8_t>{9, 8, 7}));
  EXPECT_EQ(b.m_strPassword, "p");
  EXPECT_TRUE(a.m_LogInfo.empty());
  EXPECT_TRUE(a.m_strPassword.empty());
  const auto& itself = b;
  // Source and target are the same object here, so an assignment that cleared its target first
  // would lose the fields.
  b = itself;
  EXPECT_EQ(b.m_strDSN, "ds");
}

class SealedLoginTest : public DsTest {};

TEST_F(SealedLoginTest, DamagedLoginGivesNoConnectStringAndTwoMessages) {
  auto setup = NewSetup();
  tagDataSourceEntry e = LoginEntry("ds", "scott", "tiger");
  e.m_strName = "Sales";
  uint32_t n = setup.AddEntry(e);
  ASSERT_NE(n, static_cast<uint32_t>(-1));

  tagDataSourceEntry read;
  ASSERT_EQ(setup.GetEntry(n, read), 0);
  EXPECT_TRUE(read.m_strUser.empty());  // only the sealed form is stored
  // The login is unsealed while the connect string is built; the user and password fields of the
  // entry were empty before.
  EXPECT_EQ(ConnectString(read), "DSN=ds;UID=scott;PWD=tiger");

  struct Damage {
    const char* what;
    std::function<void(tagDataSourceEntry&)> apply;
  };
  const Damage damages[] = {
      {"flipped byte", [](auto& x) { x.m_LogInfo[x.m_LogInfo.size() / 2] ^= 0x40; }},
      {"truncated", [](auto& x) { x.m_LogInfo.resize(x.m_LogInfo.size() - 3); }},
      {"other version", [](auto& x) { x.m_LogInfo[0] = 2; }},
      {"two bytes", [](auto& x) { x.m_LogInfo = {1, 0}; }},
  };
  for (const auto& d : damages) {
    // Each damage is applied to a fresh copy, so the cases do not add up.
    tagDataSourceEntry bad = read;
    d.apply(bad);
    HubCapture cap;
    std::string user = "x", password = "y";
    // A failed unseal returns 0 and empties both outputs rather than leaving the caller's old
    // values.
    EXPECT_EQ(bad.GetLogInfo(user, password), 0) << d.what;
    EXPECT_TRUE(user.empty() && password.empty());
    EXPECT_EQ(ConnectString(bad), "") << d.what;
    // Two messages per attempt, in this order.
    std::vector<tlytest::LogRecord> items;
    for (const auto& i : cap->Items())
      if (!i.caption.empty()) items.push_back(i);
    // There were two attempts, GetLogInfo and the one inside ConnectString, with two messages
    // each. Records without a caption were left out above.
    ASSERT_EQ(items.size(), 4u) << d.what;
    for (size_t k = 0; k < 4; k += 2) {
      EXPECT_EQ(items[k].caption, "Unprotect Data");
      EXPECT_EQ(items[k + 1].caption, "Decrypt Login Info");
      EXPECT_EQ(items[k + 1].text, "Failed to decrypt Sales data source login info");
      EXPECT_EQ(items[k + 1].routine, "GetLogInfo");
    }
  }

  // A login sealed for another profile does not open in this one.
  plt::SetAppProfileName("Other");
  {
    HubCapture cap;
    EXPECT_EQ(ConnectString(read), "");
    EXPECT_EQ(cap->Count(LOGTYPE::ERR), 2u);
  }
  plt::SetAppProfileName("Tallymatch");
  // The same bytes open again under the first profile name, so the failed attempt did not alter
  // the entry.
  EXPECT_EQ(ConnectString(read), "DSN=ds;UID=scott;PWD=tiger");
}

TEST_F(SealedLoginTest, EntropyIsMadeOncePerProfile) {
  auto& profile = plt::AppProfile();
  // With false the entropy is looked up but not made, so a new profile gives an empty result. With
  // true it is made when missing, and the next call must return the same bytes, or logins sealed
  // earlier would no longer open.
  EXPECT_TRUE(COstrelCrypt::GetLogInfoEntropy(profile, false).empty());
  auto made = COstrelCrypt::GetLogInfoEntropy(profile, true);
  ASSERT_EQ(made.size(), COstrelCrypt::ENTROPY_SIZE);
  for (int i = 0; i < 7; ++i) EXPECT_TRUE(made[i] >= 'a' && made[i] <= 'z');
  EXPECT_EQ(COstrelCrypt::GetLogInfoEntropy(profile, true), made);
  plt::SetAppProfileName("Second");
  EXPECT_NE(COstrelCrypt::GetLogInfoEntropy(plt::AppProfile(), true), made);
  plt::SetAppProfileName("Tallymatch");
}

}  // namespace
