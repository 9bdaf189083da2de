/*
 * Checks how data source entries are kept in the application profile: one numbered section per
 * entry under DataSources64, with LastIndex and the repository and embedded markers beside them.
 * Tests write through a setup object and then look at the raw profile values or at a second setup
 * object, so that state held by the first cannot stand in for a value that was not written.
 * Numbers freed by deletion are given out again, which is why markers must go together with the
 * entry they point to. The last tests cover the embedded database file, failing writes and failing
 * connections.
 */
#include "tlymcom/datasource/ostreldssetup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/dataprotect.h"
#include "qvcom/dialect/qvdbmstype.h"
#include "tlymcom/datasource/ostrelcrypt.h"
#include "tlymcom/datasource/ostreltr.h"
#include "testsupport/dsfixture.h"

using tlytest::HubCapture;
using dstest::DsTest;
namespace fs = std::filesystem;

namespace {

class DsSetupTest : public DsTest {
 protected:
  // Carries no login, so adding such an entry seals nothing.
  tagDataSourceEntry Named(const std::string& name) {
    tagDataSourceEntry e;
    e.m_strName = name;
    e.m_strDSN = name + "_dsn";
    return e;
  }
  // The default of -99 tells a missing value from -1, which the setup uses for "none".
  int32_t Stored(const char* key) {
    return plt::AppProfile().GetInt(COstrelDsSetup::REG_SEC_DATASOURCES, key, -99);
  }
};

TEST_F(DsSetupTest, EntryRoundTripsWithItsKeysAndDefaults) {
  auto setup = NewSetup();
  tagDataSourceEntry e;
  e.m_strName = "Sales";
  e.m_strDSN = "sales_dsn";
  e.m_strUser = "scott";
  e.m_strPassword = "ti ger;}";
  e.m_strParams = "Port=5433;Database={a;b}";
  e.m_bReadOnly = true;
  // The switches and numbers set here differ from the defaults checked further down, so a key that
  // was not written or not read would show up in the comparison.
  e.m_bCloseUnusedConnection = false;
  e.m_nCloseUnusedMinute = 0;
  e.m_bLimitConnections = true;
  e.m_nMaxConnections = 4;
  e.m_bAllowMultActiveStmts = true;
  e.m_nTxnIsolation = 2;
  uint32_t n = setup.AddEntry(e);
  ASSERT_EQ(n, 0u);
  // AddEntry writes the number into the caller's entry. The comparison with the entry read back
  // relies on it, since IsEqualExceptCredentials also compares m_nEntry.
  EXPECT_EQ(e.m_nEntry, 0u);

  auto& p = plt::AppProfile();
  const std::string s = "DataSources64\\0";
  EXPECT_EQ(p.GetString(s, "DSN", "?"), "sales_dsn");
  EXPECT_EQ(p.GetString(s, "Name", "?"), "Sales");
  EXPECT_EQ(p.GetString(s, "DBName", "?"), "");
  EXPECT_EQ(p.GetString(s, "Params", "?"), "Port=5433;Database={a;b}");
  // The default of 9 is none of the expected values, so a missing key cannot pass as a stored one.
  EXPECT_EQ(p.GetInt(s, "ReadOnly", 9), 1);
  EXPECT_EQ(p.GetInt(s, "CloseUnusedConnection", 9), 0);
  EXPECT_EQ(p.GetInt(s, "CloseUnusedMinute", 9), 0);
  EXPECT_EQ(p.GetInt(s, "LimitConnections", 9), 1);
  EXPECT_EQ(p.GetInt(s, "MaxConnections", 9), 4);
  EXPECT_EQ(p.GetInt(s, "AllowMultActiveStmts", 9), 1);
  EXPECT_EQ(p.GetInt(s, "TxnIsolation", 9), 2);
  std::vector<uint8_t> blob;
  ASSERT_TRUE(p.GetBinary(s, "LogInfo", blob));
  EXPECT_GT(blob.size(), 1u);
  // The user name must not be readable in the stored bytes.
  EXPECT_EQ(std::string(blob.begin(), blob.end()).find("scott"), std::string::npos);
  EXPECT_EQ(Stored("LastIndex"), 0);

  tagDataSourceEntry r;
  ASSERT_EQ(NewSetup().GetEntry(n, r), 0);
  EXPECT_TRUE(e.IsEqualExceptCredentials(r));
  std::string user, password;
  ASSERT_EQ(r.GetLogInfo(user, password), 1);
  EXPECT_EQ(user, "scott");
  // The space, ";" and "}" come back as typed: bracing belongs to the connect string and not to
  // the stored login.
  EXPECT_EQ(password, "ti ger;}");

  // A section with only a name reads the documented defaults.
  p.WriteString("DataSources64\\5", "Name", "Bare");
  // The single zero byte means "no login". It has to be there, because a section without LogInfo
  // cannot be read at all.
  p.WriteBinary("DataSources64\\5", "LogInfo", {0});
  tagDataSourceEntry bare;
  // Number 5 lies beyond the last index of 0, yet it can be read when asked for directly.
  ASSERT_EQ(setup.GetEntry(5, bare), 0);
  EXPECT_FALSE(bare.m_bReadOnly);
  EXPECT_TRUE(bare.m_bCloseUnusedConnection);
  EXPECT_EQ(bare.m_nCloseUnusedMinute, static_cast<uint32_t>(-1));
  EXPECT_FALSE(bare.m_bLimitConnections);
  EXPECT_EQ(bare.m_nMaxConnections, static_cast<uint32_t>(-1));
  EXPECT_FALSE(bare.m_bAllowMultActiveStmts);
  EXPECT_EQ(bare.m_nTxnIsolation, -1);
  // This setting is separate from m_bAllowMultActiveStmts: support is assumed until it is stored
  // as missing, while allowing it is off by default.
  EXPECT_TRUE(setup.IsMultActiveStmtsSupported(5));
  setup.SetMultActiveStmtsSupported(5, false);
  EXPECT_FALSE(setup.IsMultActiveStmtsSupported(5));
  // Switches count only when stored as 1.
  p.WriteInt("DataSources64\\5", "ReadOnly", 2);
  EXPECT_FALSE(setup.IsReadOnly(5));
}

TEST_F(DsSetupTest, NumbersReuseHoles) {
  auto setup = NewSetup();
  auto a = Named("a"), b = Named("b"), c = Named("c");
  EXPECT_EQ(setup.AddEntry(a), 0u);
  EXPECT_EQ(Stored("LastIndex"), 0);
  EXPECT_EQ(setup.AddEntry(b), 1u);
  // Number 1 is still in use, so deleting 0 leaves the last index at 1 and opens a hole.
  EXPECT_EQ(setup.DeleteEntry(0), 0);
  EXPECT_EQ(Stored("LastIndex"), 1);
  EXPECT_EQ(setup.AddEntry(c), 0u);  // the hole
  EXPECT_EQ(Stored("LastIndex"), 1);
  EXPECT_EQ(setup.DeleteEntry(1), 0);  // the highest: the last index goes down
  EXPECT_EQ(Stored("LastIndex"), 0);
  EXPECT_EQ(setup.GetLastIndex(), 0);
  // A section whose name was never written is free too.
  plt::AppProfile().WriteString("DataSources64\\1", "DSN", "half");
  plt::AppProfile().WriteInt("DataSources64", "LastIndex", 1);
  // Number 0 belongs to "c" and section 1 has a DSN but no name, so 1 is given out. Were the
  // half-written section taken as used, the result would be 2.
  EXPECT_EQ(NewSetup().AddEntry(b), 1u);
}

// Entries added at once from several threads each get a number of their own
// and are all there afterwards.
TEST_F(DsSetupTest, EntriesAddedAtOnceGetNumbersOfTheirOwn) {
  auto setup = NewSetup();
  constexpr int kThreads = 8;
  std::vector<uint32_t> numbers(kThreads, 0);
  {
    std::vector<std::thread> threads;
    // Each thread gets its own copy of i, because the loop changes the variable while threads are
    // running. They share the setup object, and each writes to its own element of numbers, so the
    // vector needs no lock.
    for (int i = 0; i < kThreads; ++i)
      threads.emplace_back([&, i] {
        auto e = Named("t" + std::to_string(i));
        // With a login in each entry, sealing also runs in several threads at once; the logins are
        // unsealed below to show that none was mixed up.
        e.m_strUser = "user" + std::to_string(i);
        e.m_strPassword = "pw";
        numbers[i] = setup.AddEntry(e);
      });
    for (auto& t : threads) t.join();
  }
  // A set drops duplicates, so eight elements mean eight different numbers.
  EXPECT_EQ(std::set<uint32_t>(numbers.begin(), numbers.end()).size(), size_t(kThreads));
  auto again = NewSetup();
  for (int i = 0; i < kThreads; ++i) {
    SCOPED_TRACE(i);
    ASSERT_NE(numbers[i], static_cast<uint32_t>(-1));
    tagDataSourceEntry r;
    ASSERT_EQ(again.GetEntry(numbers[i], r), 0);
    EXPECT_EQ(r.m_strName, "t" + std::to_string(i));
    std::string user, password;
    ASSERT_EQ(r.GetLogInfo(user, password), 1);
    EXPECT_EQ(user, "user" + std::to_string(i));
  }
}

// A TAB or a zero byte would cut the stored login short: such a login is
// refused with a message, and nothing is written.
TEST_F(DsSetupTest, ALoginTheStoredFormCannotHoldIsRefused) {
  auto setup = NewSetup();
  struct Case {
    std::string user, password;
    const char* part;
  };
  const Case cases[] = {{"a\tb", "pw", "user name"},
                        {"user", "p\tw", "password"},
                        {"user", "pw\t", "password"},
                        {std::string("us\0er", 5), "pw", "user name"},
                        {"user", std::string("p\0w", 3), "password"}};
  auto stored = Named("kept");
  stored.m_strUser = "user";
  stored.m_strPassword = "pw";
  // This entry gives UpdateEntry a real target: a refused update must leave its name and login as
  // they were.
  const uint32_t kept = setup.AddEntry(stored);
  ASSERT_NE(kept, static_cast<uint32_t>(-1));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.part);
    auto e = Named("tab");
    e.m_strUser = c.user;
    e.m_strPassword = c.password;
    HubCapture cap;
    EXPECT_EQ(setup.AddEntry(e), static_cast<uint32_t>(-1));
    EXPECT_EQ(setup.UpdateEntry(kept, e), -1);
    EXPECT_TRUE(cap->Has(std::string("The ") + c.part + " of data source tab contains a tab")) << cap->Dump();
  }
  // A refused add must not move the last index either.
  EXPECT_EQ(setup.GetLastIndex(), static_cast<int32_t>(kept));
  tagDataSourceEntry r;
  ASSERT_EQ(setup.GetEntry(kept, r), 0);
  EXPECT_EQ(r.m_strName, "kept");
  std::string user, password;
  ASSERT_EQ(r.GetLogInfo(user, password), 1);
  EXPECT_EQ(user, "user");
  EXPECT_EQ(password, "pw");
}

TEST_F(DsSetupTest, EntryWithoutLoginStoresOneUnsealedByte) {
  auto setup = NewSetup();
  auto e = Named("nologin");
  uint32_t n = setup.AddEntry(e);
  std::vector<uint8_t> blob;
  ASSERT_TRUE(plt::AppProfile().GetBinary("DataSources64\\" + std::to_string(n), "LogInfo", blob));
  EXPECT_EQ(blob, std::vector<uint8_t>{0});
  // Nothing was sealed: no key and no entropy were made.
  EXPECT_FALSE(fs::exists(plt::DataProtectKeyFile()));
  tagDataSourceEntry r;
  ASSERT_EQ(setup.GetEntry(n, r), 0);
  std::string cs;
  // With no login stored, the connect string has neither UID nor PWD.
  EXPECT_STREQ(r.GetConnectString(cs), "DSN=nologin_dsn");

  // A section without LogInfo cannot be read.
  plt::AppProfile().DeleteValue("DataSources64\\" + std::to_string(n), "LogInfo");
  HubCapture cap;
  // A missing LogInfo is an error with one message, unlike the stored zero byte, which is a valid
  // empty login.
  EXPECT_EQ(setup.GetEntry(n, r), -1);
  ASSERT_EQ(cap->Items().size(), 1u);
  EXPECT_EQ(cap->Items()[0].caption, "Get Loginfo");
}

TEST_F(DsSetupTest, NamesAndTheList) {
  auto setup = NewSetup();
  for (const char* name : {"beta", "Alpha", "gamma"}) {
    auto e = Named(name);
    setup.AddEntry(e);
  }
  plt::AppProfile().WriteString("DataSources64\\7", "Name", "outside");  // beyond the last index
  // Names are compared without regard to case, and the second argument is the number to leave out,
  // so an entry may keep its own name. With -1 none is left out.
  EXPECT_FALSE(setup.ExistsDsName("ALPHA", 1));  // its own entry
  EXPECT_TRUE(setup.ExistsDsName("ALPHA", 0));
  // The search stops at the last index, which is 2 here, so section 7 is not seen.
  EXPECT_FALSE(setup.ExistsDsName("outside", -1));
  EXPECT_EQ(setup.UpdateEntryName(0, "Delta"), 0);
  std::vector<DsItem> items;
  EXPECT_EQ(setup.GetDataSources(items), 3u);
  ASSERT_EQ(items.size(), 3u);
  // The list is sorted by name, while each item keeps its entry number: Alpha comes first but is
  // still number 1, and the renamed entry 0 comes second.
  EXPECT_EQ(items[0].GetText(), "Alpha");
  EXPECT_EQ(items[1].GetText(), "Delta");
  EXPECT_EQ(items[2].GetText(), "gamma");
  EXPECT_EQ(items[0].GetNumber(), 1);
}

TEST_F(DsSetupTest, RepositoryEntry) {
  auto setup = NewSetup();
  auto e = Named("rep");
  uint32_t n = setup.AddEntry(e);
  EXPECT_EQ(setup.GetRepositry(), -1);
  tagDataSourceEntry r;
  EXPECT_EQ(setup.GetRepositry(r), -1);
  EXPECT_EQ(setup.SetRepository(n), 0);
  EXPECT_EQ(Stored("Repository145"), int32_t(n));
  // Setting it again writes nothing.
  plt::AppProfile().WriteInt("DataSources64", "Repository145", 42);
  // The setup already has n as its repository, so the call succeeds without writing and the 42
  // placed in the profile stays.
  EXPECT_EQ(setup.SetRepository(n), 0);
  EXPECT_EQ(Stored("Repository145"), 42);
  plt::AppProfile().WriteInt("DataSources64", "Repository145", int32_t(n));
  EXPECT_EQ(NewSetup().GetRepositry(), int32_t(n));
  EXPECT_EQ(setup.GetRepositry(r), 0);
  EXPECT_EQ(r.m_strName, "rep");
  plt::AppProfile().WriteInt("DataSources64", "Repository131", 3);
  // The number asked for is part of the key, so 131 reads Repository131; 130 has no key and gives
  // -1.
  EXPECT_EQ(setup.GetRepositoryID(131), 3);
  EXPECT_EQ(setup.GetRepositoryID(130), -1);

  EXPECT_EQ(setup.DeleteEntry(n), 0);
  // Were the marker left behind, the next entry to receive this number would be taken for the
  // repository.
  EXPECT_EQ(setup.GetRepositry(), -1);
  EXPECT_FALSE(plt::AppProfile().HasValue("DataSources64", "Repository145"));
}

TEST_F(DsSetupTest, EmbeddedEntryIsMadeOnceAndOpens) {
  auto setup = NewSetup();
  bool created = false;
  // The flag tells whether the database file was made, not whether an entry was added; the
  // deletion test below shows the two coming apart.
  uint32_t n = setup.AddEmbeddedEntry(created);
  ASSERT_NE(n, static_cast<uint32_t>(-1));
  EXPECT_TRUE(created);
  const fs::path file = m_dir / "data" / "tallymatch" / "tallymatch.db";
  EXPECT_TRUE(fs::exists(file));
  EXPECT_EQ(Stored("EmbeddedRepository"), int32_t(n));
  EXPECT_TRUE(setup.IsEmbedded(n));
  EXPECT_EQ(setup.ValidateEmbeddedDriver(), 1);

  EXPECT_EQ(setup.AddEmbeddedEntry(created), n);
  EXPECT_FALSE(created);
  auto again = NewSetup();
  // A new setup object finds the entry through the marker in the profile.
  EXPECT_EQ(again.AddEmbeddedEntry(created), n);
  EXPECT_FALSE(created);
  std::vector<DsItem> items;
  EXPECT_EQ(setup.GetDataSources(items), 1u);

  tagDataSourceEntry e;
  ASSERT_EQ(setup.GetEntry(n, e), 0);
  EXPECT_EQ(e.m_strName, "<Embedded Repository>");
  EXPECT_EQ(e.m_strDBName, file.string());
  EXPECT_TRUE(e.IsEmbedded());
  COstrelTr tr;
  CQVTr::Natives natives;
  ASSERT_EQ(tr.ConnectEntry(natives, e, nullptr), 0);
  EXPECT_TRUE(tr.IsDBMSType(DBMSTYPE::SQLite));
  EXPECT_EQ(tr.GetRepositoryLevel(), 0);  // no repository tables yet
  // Closed before the file is removed, and so that tr can be used for the second connect.
  tr.Disconnect();

  // The file gone, opening fails instead of making an empty database.
  fs::remove(file);
  {
    HubCapture cap;
    int16_t rc = tr.ConnectEntry(natives, e, nullptr);
    // 0 and 1 are the two ODBC success codes, so either would mean that a database was opened.
    EXPECT_TRUE(rc != 0 && rc != 1) << rc;
  }
  EXPECT_FALSE(fs::exists(file));
}

TEST_F(DsSetupTest, EmbeddedFileOfANamedProfile) {
  plt::SetAppProfileName("My Team;{x}");
  auto setup = NewSetup();
  bool created = false;
  uint32_t n = setup.AddEmbeddedEntry(created);
  ASSERT_NE(n, static_cast<uint32_t>(-1));
  // A space becomes %20, ";" %3B, "{" %7B and "}" %7D. The file name then needs no braces in the
  // connect string, which the SQLite driver could not read.
  EXPECT_TRUE(fs::exists(m_dir / "data" / "tallymatch" / "My%20Team%3B%7Bx%7D.db"));
  plt::SetAppProfileName("Tallymatch");
}

TEST(EmbeddedDBFileName, OneFilePerProfileNameAndNoneTheDefaults) {
  // Names that look alike must not share a repository on a file system
  // where case matters.
  const char* names[] = {"Tallymatch", "TALLYMATCH", "tallymatch", "a b", "a_b", "a;b", "a%20b", "a%3Bb",
                         ".x", "_x", "%2Ex", "{x}", "_x_", " x", "x ", "\xC3\xA9t\xC3\xA9"};
  // Collects the names given out so far. "a b" and "a%20b" would both end as "a%20b" if the
  // percent sign were not escaped as well, and "tallymatch" must not get the file that belongs to
  // "Tallymatch".
  std::set<std::string> files;
  for (const char* n : names) {
    std::string f = COstrelDsSetup::GetEmbeddedDBFileName(n);
    EXPECT_TRUE(files.insert(f).second) << n << " -> " << f;
    // The name goes into the embedded entry's connect string, where a value that needs braces is
    // refused.
    EXPECT_TRUE(CQVTr::IsPlainConnectValue(f)) << n << " -> " << f;
    EXPECT_EQ(f.find('/'), std::string::npos) << n;
    EXPECT_NE(f[0], '.') << n;
  }
  EXPECT_EQ(COstrelDsSetup::GetEmbeddedDBFileName("Tallymatch"), "tallymatch.db");
  EXPECT_EQ(COstrelDsSetup::GetEmbeddedDBFileName("Work"), "Work.db");
}

TEST_F(DsSetupTest, DeletingTheEmbeddedEntryClearsItsMarker) {
  auto setup = NewSetup();
  bool created = false;
  uint32_t n = setup.AddEmbeddedEntry(created);
  auto other = Named("other");
  setup.AddEntry(other);
  EXPECT_EQ(setup.DeleteEntry(n), 0);
  EXPECT_FALSE(setup.IsEmbedded(n));
  EXPECT_FALSE(plt::AppProfile().HasValue("DataSources64", "EmbeddedRepository"));
  // The number goes to an ordinary entry, which is not taken for the embedded one.
  auto reuse = Named("reuse");
  // The deleted entry's number is the lowest free one, so it is used again at once; a marker left
  // behind would make this entry pass for the embedded one.
  EXPECT_EQ(setup.AddEntry(reuse), n);
  EXPECT_FALSE(NewSetup().IsEmbedded(n));
  // The database file stays: it holds the user's data.
  EXPECT_TRUE(fs::exists(m_dir / "data" / "tallymatch" / "tallymatch.db"));
  uint32_t again = setup.AddEmbeddedEntry(created);
  EXPECT_NE(again, n);
  // The entry is new, but the file was still there and is taken up again, so the flag is false.
  EXPECT_FALSE(created);
}

TEST_F(DsSetupTest, WritesThatFailAreReported) {
  auto setup = NewSetup();
  auto e = Named("a");
  ASSERT_EQ(setup.AddEntry(e), 0u);
  // The profile file cannot be replaced any more.
  const fs::path ini = plt::AppProfile().GetPath();
  fs::path aside = ini;
  aside += ".aside";
  fs::rename(ini, aside);
  // A directory now stands at the path of the profile file, so writing the file fails. The real
  // one was moved aside to be put back later.
  fs::create_directory(ini);
  HubCapture cap;
  EXPECT_EQ(setup.UpdateEntry(0, e), -1);
  EXPECT_EQ(setup.AddEntry(e), static_cast<uint32_t>(-1));
  EXPECT_EQ(setup.UpdateEntryName(0, "b"), -1);
  EXPECT_EQ(setup.DeleteEntry(0), -1);
  // At least one error for each of the four failed calls.
  EXPECT_GE(cap->Count(LOGTYPE::ERR), 4u);
  fs::remove(ini);
  fs::rename(aside, ini);
  tagDataSourceEntry r;
  ASSERT_EQ(setup.GetEntry(0, r), 0);
  // Neither the failed rename to "b" nor the failed delete may have reached the stored entry.
  EXPECT_EQ(r.m_strName, "a");
}

TEST_F(DsSetupTest, UnprotectGateSize) {
  // Derived so that the test can hand a size to the base constructor. Zero and negative sizes fall
  // back to 2, while 7 is taken as given.
  class Gate : public COstrelCrypt {
   public:
    explicit Gate(int32_t n) : COstrelCrypt(n) {}
  };
  EXPECT_EQ(Gate(0).GetUnprotectMax(), 2u);
  EXPECT_EQ(Gate(-5).GetUnprotectMax(), 2u);
  EXPECT_EQ(Gate(7).GetUnprotectMax(), 7u);
}

TEST_F(DsSetupTest, ConnectionFailuresOfTheRepositoryChecks) {
  auto setup = NewSetup();
  tagDataSourceEntry e;
  e.m_strName = "nowhere";
  // NoCreat=1 keeps the driver from making missing.db, so the connect fails instead of opening an
  // empty database.
  e.m_strParams = "Driver=SQLite3;Database=" + (m_dir / "missing.db").string() + ";NoCreat=1";
  HubCapture cap;
  EXPECT_EQ(setup.CheckRepository(e), -1);
  // A failed connection gives -2, which differs from the level 0 of a database that opens but has
  // no repository tables.
  EXPECT_EQ(setup.GetRepositoryLevel(e), -2);
}

}  // namespace
