// The list pool's caches of what a data source tells once, on every product:
// column descriptions of catalogue result sets, the driver's type
// information, conversion and parameter-bind-offset support, reading columns
// in any order, and object subtypes with their two presets; each answer is
// checked against the driver asked directly, and the first fills are raced
// from several threads.
#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>

#include <atomic>
#include <functional>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "tlymcom/pool/ostreldspoolrepository.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "testsupport/listpoolfixture.h"
#include "tlymcom/tests/pool/pooltest.h"
#include "tlymcom/vocab/objecttype.h"
#include "tlymcom/vocab/rstype.h"

using tlytest::HubCapture;
using tlytest::ServerKind;

namespace {

class ListPoolCacheTest : public pooltest::ListPoolFixture {
 protected:
  // An SQLGetInfo answer of the compared data source, asked directly.
  template <class V>
  V Info(SQLUSMALLINT type) {
    tlytest::OdbcConn db;
    EXPECT_TRUE(db.Connect(m_listConn));
    V value{};
    EXPECT_TRUE(QVSqlOk(SQLGetInfo(db.Handle(), type, &value, sizeof value, nullptr)));
    return value;
  }
  static void AddColumn(CQVSQLColumns& cols, const char* name, const char* def) {
    uint64_t id = 0;
    auto* r = cols.AddRow(id);
    ASSERT_NE(r, nullptr);
    std::snprintf(r->column_name, sizeof r->column_name, "%s", name);
    r->column_name_ind = static_cast<int64_t>(std::strlen(name));
    if (def) {
      size_t n = std::strlen(def);
      auto* p = static_cast<char*>(cols.DynAlloc(n + 1));
      ASSERT_NE(p, nullptr);
      std::memcpy(p, def, n + 1);
      r->column_def = p;
      r->column_def_ind = static_cast<int64_t>(n);
    }
  }
  std::string DbmsCode() {
    std::string code = m_pool->GetDs()->GetDBMSType().GetCD();
    return code.substr(0, code.find_last_not_of(' ') + 1);
  }
};

TEST_P(ListPoolCacheTest, ResultSetDescriptionsAreCopiedKeptFirstAndNamedUnlessFailed) {
  const SQLRSTYPE& kind = SQLRSTYPE::SQLTables;
  long code = 99;
  CQVSQLColumns out;
  EXPECT_EQ(m_pool->GetResultSetInfo(out, kind, false, code), 0);
  EXPECT_EQ(code, 99);
  {
    // The cache holds copies: the source goes before the cache is read.
    CQVSQLColumns src;
    AddColumn(src, "TABLE_CAT", "a default long enough to be its own buffer");
    AddColumn(src, "TABLE_SCHEM", nullptr);
    m_pool->SetResultSetInfo(src, kind, false, 0);
    CQVSQLColumns other;
    AddColumn(other, "OTHER", nullptr);
    m_pool->SetResultSetInfo(other, kind, false, 5);  // the first entry stays
    m_pool->SetResultSetInfo(other, kind, true, 0x1001);
    m_pool->SetResultSetInfo(other, SQLRSTYPE::SQLProcedures, false, -1);
  }
  ASSERT_EQ(m_pool->GetResultSetInfo(out, kind, false, code), 1);
  EXPECT_EQ(code, 0);
  ASSERT_EQ(out.GetBaseCount(), 2u);
  EXPECT_STREQ(out.GetRow(0)->column_name, "TABLE_CAT");
  EXPECT_STREQ(out.GetRow(0)->column_def, "a default long enough to be its own buffer");
  // Appended, not replaced.
  ASSERT_EQ(m_pool->GetResultSetInfo(out, kind, false, code), 1);
  EXPECT_EQ(out.GetBaseCount(), 4u);

  struct Case {
    unsigned n;
    const SQLRSTYPE* kind;
    bool flag;
    const char* name;
  };
  const Case cases[] = {
      {0, &kind, false, "TABLE_CAT"},
      {1, &kind, false, "TABLE_SCHEM"},
      {2, &kind, false, ""},                       // no such column
      {0, &kind, true, ""},                        // canceled (0x1000)
      {0, &SQLRSTYPE::SQLProcedures, false, ""},   // failed
      {0, &SQLRSTYPE::SQLStatistics, false, ""},   // not cached
  };
  for (const Case& c : cases) {
    std::string name = "junk";
    EXPECT_STREQ(m_pool->GetResultSetColumnNameN(c.n, *c.kind, c.flag, name), c.name) << c.n << " " << c.flag;
    EXPECT_EQ(name, c.name);
  }
  std::string name;
  EXPECT_STREQ(m_pool->GetResultSetSecondColumnName(kind, false, name), "TABLE_SCHEM");
  m_pool->ClearRsInfoMap();
  EXPECT_EQ(m_pool->GetResultSetInfo(out, kind, false, code), 0);
}

TEST_P(ListPoolCacheTest, TypeInformationIsTheDriversAndUnlistedTypesAreNoData) {
  const TQVSQLGetTypeInfo::tagBUF* row = nullptr;
  ASSERT_EQ(m_pool->SQLGetTypeInfo(&row, SQL_INTEGER), 0);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->data_type, SQL_INTEGER);
  EXPECT_STREQ(m_pool->GetSQLDataTypeName(SQL_INTEGER), row->type_name);
  EXPECT_TRUE(m_pool->IsValidDataType(SQL_VARCHAR));
  // A type no driver lists.
  EXPECT_EQ(m_pool->SQLGetTypeInfo(&row, 12345), SQL_NO_DATA);
  EXPECT_EQ(row, nullptr);
  EXPECT_EQ(m_pool->GetSQLDataTypeName(12345), nullptr);
  EXPECT_FALSE(m_pool->IsValidDataType(12345));

  // Each type keeps the first row the driver lists for it.
  CQVTr tr;
  ASSERT_LE(static_cast<uint16_t>(tr.Connect(m_listConn.c_str())), 1);
  CQVSQLGetTypeInfo direct(&tr);
  uint64_t rows = 0;
  ASSERT_LE(direct.Retrieve(SQL_ALL_TYPES, rows), 1);
  for (int16_t type : {SQL_INTEGER, SQL_VARCHAR, SQL_DOUBLE, SQL_TYPE_TIMESTAMP}) {
    const auto* first = direct.FindType(type);
    if (!first) {
      EXPECT_FALSE(m_pool->IsValidDataType(type)) << type;
      continue;
    }
    EXPECT_STREQ(m_pool->GetSQLDataTypeName(type), first->type_name) << type;
  }
  direct.ClearTransObject();
}

// A list that cannot be read is not remembered: the next call reads again.
TEST_P(ListPoolCacheTest, TypeInformationThatCouldNotBeReadIsTriedAgain) {
  COstrelDsPoolList pool;
  const TQVSQLGetTypeInfo::tagBUF* row = nullptr;
  EXPECT_EQ(pool.SQLGetTypeInfo(&row, SQL_INTEGER), -1);
  EXPECT_FALSE(pool.IsValidDataType(SQL_INTEGER));
  tagDataSourceEntry e;
  e.m_strName = "Later";
  e.m_strParams = dstest::ServerParams(m_listConn, &e.m_strUser, &e.m_strPassword);
  e.m_nEntry = 40;
  CQVTr::Natives natives;
  ASSERT_EQ(pool.Connect(natives, e, nullptr), 0);
  EXPECT_EQ(pool.SQLGetTypeInfo(&row, SQL_INTEGER), 0);
  EXPECT_TRUE(pool.IsValidDataType(SQL_INTEGER));
}

TEST_P(ListPoolCacheTest, ConversionSupportIsTheDriversAnswer) {
  const auto functions = Info<SQLUINTEGER>(SQL_CONVERT_FUNCTIONS);
  const bool convert = (functions & SQL_FN_CVT_CONVERT) != 0;
  EXPECT_EQ(m_pool->IsConvertSupported(), convert);
  struct Case {
    int16_t from, to;
    SQLUSMALLINT info;
    SQLUINTEGER bit;
  };
  const Case cases[] = {
      {SQL_INTEGER, SQL_VARCHAR, SQL_CONVERT_INTEGER, SQL_CVT_VARCHAR},
      {SQL_INTEGER, SQL_DOUBLE, SQL_CONVERT_INTEGER, SQL_CVT_DOUBLE},
      {SQL_VARCHAR, SQL_INTEGER, SQL_CONVERT_VARCHAR, SQL_CVT_INTEGER},
      {SQL_TYPE_TIMESTAMP, SQL_CHAR, SQL_CONVERT_TIMESTAMP, SQL_CVT_CHAR},
  };
  for (const Case& c : cases) {
    const bool expected = convert && (Info<SQLUINTEGER>(c.info) & c.bit) != 0;
    EXPECT_EQ(m_pool->IsConvertSupported(c.from, c.to), expected) << c.from << " to " << c.to;
    // Answered from the cache the second time, the same.
    EXPECT_EQ(m_pool->IsConvertSupported(c.from, c.to), expected);
  }
  // A type without a conversion code is never convertible.
  EXPECT_FALSE(m_pool->IsConvertSupported(12345, SQL_VARCHAR));
}

TEST_P(ListPoolCacheTest, BindOffsetsAndAnyOrderColumnsFollowTheDriverAndStatementLayer) {
  HubCapture cap;
  // Every product serves parameter bind offsets: the driver applies them or
  // the statement layer does (the SQLite driver does not).
  EXPECT_TRUE(m_pool->IsParamBindOffsetSupported(false)) << cap->Dump();
  EXPECT_TRUE(m_pool->IsParamBindOffsetSupported(true)) << cap->Dump();
  EXPECT_EQ(cap->Has("driver does not support parameter bind offsets"), GetParam() == ServerKind::SQLite)
      << cap->Dump();
  // Asked once per mode.
  cap->Clear();
  EXPECT_TRUE(m_pool->IsParamBindOffsetSupported(false));
  EXPECT_EQ(cap->Count(), 0u) << cap->Dump();
  const auto extensions = Info<SQLUINTEGER>(SQL_GETDATA_EXTENSIONS);
  EXPECT_EQ(m_pool->GetGDAnyColumn(), (extensions & SQL_GD_ANY_COLUMN) != 0);
  COstrelDsPoolList unconnected;
  EXPECT_FALSE(unconnected.IsParamBindOffsetSupported(false));
  EXPECT_FALSE(unconnected.GetGDAnyColumn());
}

TEST_P(ListPoolCacheTest, ProcedureSubtypesArePresetUntilTheRepositoryDefinesThem) {
  const OBJECTTYPE& proc = OBJECTTYPE::PROCEDURE;
  // A repository without the procedure rows that ship for this product.
  const std::string dbms = DbmsCode();
  for (const char* table : {"ostrel_dbms_column_code", "ostrel_dbms_sql_key", "ostrel_dbms_object"})
    Exec(std::string("delete from ") + table + " where dbms_cd = " + Q(dbms) + " and object_type_cd = 'PROC'");
  struct Case {
    const char* subtype;
    const char* description;
    uint32_t image, small;
  };
  const uint32_t none = static_cast<uint32_t>(-1);
  const Case presets[] = {{"2", "Function", 15705, 15720},
                          {" 2  ", "Function", 15705, 15720},
                          {"1", "Procedure/Function", 15660, 15675},
                          {"9", "", none, none},
                          {"", "", none, none}};
  for (const Case& c : presets) {
    std::string text = "junk";
    EXPECT_STREQ(m_pool->GetSubtypeDescription(proc, c.subtype, text), c.description) << c.subtype;
    EXPECT_EQ(m_pool->GetSubtypeImageID(proc, c.subtype, false), c.image) << c.subtype;
    EXPECT_EQ(m_pool->GetSubtypeImageID(proc, c.subtype, true), c.small) << c.subtype;
  }
  // Other kinds have no presets.
  EXPECT_EQ(m_pool->GetSubtypeImageID(OBJECTTYPE::TABLE, "2", false), none);

  // The repository's codes for its subtype column replace the preset with
  // the same code and add their own; images come by resource name.
  Exec("insert into ostrel_dbms_object (dbms_cd, object_type_cd, sql_type_cd, object_sql, object_sql_subtype_col) "
       "values (" + Q(dbms) + ", 'PROC', 'RS', 'select procedures', 'KIND')");
  Exec("insert into ostrel_dbms_column_code (dbms_cd, object_type_cd, sql_type_cd, column_name, code, description, "
       "image_id, image_id_small) values (" + Q(dbms) + ", 'PROC', 'RS', 'KIND', ' 2 ', 'Stored function', "
       "'IDB_PROC', NULL)");
  Exec("insert into ostrel_dbms_column_code (dbms_cd, object_type_cd, sql_type_cd, column_name, code, description, "
       "image_id, image_id_small) values (" + Q(dbms) + ", 'PROC', 'RS', 'KIND', 'A', 'Aggregate', "
       "'NO_SUCH_IMAGE', 'IDB_FUNCTION_SMALL')");
  // Loaded once per pool: this pool keeps its answers.
  EXPECT_EQ(m_pool->GetSubtypeImageID(proc, "2", false), 15705u);
  COstrelComFcd::Get()->ReleaseDsPoolList(m_pool);
  m_pool = nullptr;
  ASSERT_EQ(ConnectRepository(), 0);
  m_pool = COstrelComFcd::Get()->AcquireDsPoolList(m_nEntry, nullptr);
  ASSERT_NE(m_pool, nullptr);
  const Case defined[] = {{"2", "Stored function", 15660, none},
                          {"1", "Procedure/Function", 15660, 15675},
                          {"A", "Aggregate", none, 15720},
                          {"a", "", none, none}};
  for (const Case& c : defined) {
    std::string text;
    EXPECT_STREQ(m_pool->GetSubtypeDescription(proc, c.subtype, text), c.description) << c.subtype;
    EXPECT_EQ(m_pool->GetSubtypeImageID(proc, c.subtype, false), c.image) << c.subtype;
    EXPECT_EQ(m_pool->GetSubtypeImageID(proc, c.subtype, true), c.small) << c.subtype;
  }
}

// Every cache filled for the first time by several threads at once: each
// thread sees the same whole answers (and the sanitizers see no race).
TEST_P(ListPoolCacheTest, FirstFillsFromSeveralThreadsAgree) {
  struct Answers {
    std::string typeName, keywords, subtype, column;
    bool convert = false, offsets = false, function = false, ignored = false;
    size_t schemas = 0, tableTypes = 0;
    bool operator==(const Answers&) const = default;
  };
  constexpr int kThreads = 6;
  std::vector<Answers> answers(kThreads);
  std::atomic<int> ready{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      ++ready;
      while (ready < kThreads) std::this_thread::yield();
      Answers& a = answers[i];
      for (int round = 0; round < 3; ++round) {
        const char* t = m_pool->GetSQLDataTypeName(SQL_INTEGER);
        a.typeName = t ? t : "<none>";
        a.convert = m_pool->IsConvertSupported(SQL_INTEGER, SQL_VARCHAR);
        a.offsets = m_pool->IsParamBindOffsetSupported(i % 2 == 0);
        a.function = m_pool->IsFunctionSupported(SQL_API_SQLTABLES);
        a.keywords = m_pool->GetKeyWords();
        m_pool->GetSubtypeDescription(OBJECTTYPE::PROCEDURE, "2", a.subtype);
        CQVSQLColumns cols;
        AddColumn(cols, ("C" + std::to_string(i)).c_str(), "default");
        m_pool->SetResultSetInfo(cols, SQLRSTYPE::TableColumns, false, 0);
        m_pool->GetResultSetFirstColumnName(SQLRSTYPE::TableColumns, false, a.column);
        m_pool->UpdateObjectIgnore({"", "s", "t" + std::to_string(i)}, true);
        a.ignored = m_pool->IsObjectIgnore({"", "s", "shared"});
        a.schemas = m_pool->GetSchemas().size();
        a.tableTypes = m_pool->GetTableTypes().size();
      }
    });
  }
  for (auto& t : threads) t.join();
  for (int i = 1; i < kThreads; ++i) {
    EXPECT_EQ(answers[i].typeName, answers[0].typeName);
    EXPECT_EQ(answers[i].keywords, answers[0].keywords);
    EXPECT_EQ(answers[i].column, answers[0].column);
    EXPECT_TRUE(answers[i] == answers[0]) << i;
  }
  EXPECT_NE(answers[0].typeName, "<none>");
  EXPECT_EQ(answers[0].subtype, "Function");
  EXPECT_TRUE(answers[0].offsets);
  for (int i = 0; i < kThreads; ++i) EXPECT_TRUE(m_pool->IsObjectIgnore({"", "s", "t" + std::to_string(i)}));
}

// Readers walk the catalog, schema and table-type lists while other threads
// refresh and refill them, the data source gaining a schema (or a database)
// each time: every reader's list stays whole and unchanged while it walks it.
TEST_P(ListPoolCacheTest, ListsReadWhileRefilledStayWholeForTheirReader) {
  // What the data source gains between refills, and how it loses it again.
  std::function<std::string(const std::string&)> make, drop;
  if (GetParam() == ServerKind::PostgreSQL) {
    make = [](const std::string& n) { return "create schema " + n; };
    drop = [](const std::string& n) { return "drop schema if exists " + n; };
  } else if (GetParam() == ServerKind::MariaDB) {
    make = [](const std::string& n) { return "create database " + n; };
    drop = [](const std::string& n) { return "drop database if exists " + n; };
  }
  tlytest::OdbcConn db;
  ASSERT_TRUE(db.Connect(m_listConn));
  const std::string prefix = tlytest::UniqueName("tly_lists_");
  constexpr int kRefills = 15;
  constexpr int kReaders = 3;
  std::atomic<bool> refilling{true};
  std::atomic<int> torn{0};
  std::vector<std::thread> threads;
  threads.emplace_back([&] {
    for (int i = 0; i < kRefills; ++i) {
      if (make) {
        EXPECT_TRUE(db.Exec(make(prefix + "_" + std::to_string(i))));
      }
      m_pool->RefreshSchemas();
      m_pool->RefreshCatalogs();
      m_pool->GetSchemas();
      m_pool->GetCatalogs();
    }
    refilling = false;
  });
  // Each walk of a list reads every name; a list changed under its reader
  // gives walks that differ.
  auto walks = [](const auto& list) {
    std::vector<std::string> first, again;
    for (const auto& item : list) first.push_back(item.c_str());
    for (int pass = 0; pass < 3; ++pass) {
      again.clear();
      for (const auto& item : list) again.push_back(item.c_str());
      if (again != first) return false;
    }
    return true;
  };
  for (int r = 0; r < kReaders; ++r) {
    threads.emplace_back([&] {
      while (refilling) {
        const auto& schemas = m_pool->GetSchemas();
        const auto& catalogs = m_pool->GetCatalogs();
        const auto& types = m_pool->GetTableTypes();
        if (!walks(schemas) || !walks(catalogs) || !walks(types)) ++torn;
        m_pool->GetUserSchema();
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(torn.load(), 0);
  if (drop)
    for (int i = 0; i < kRefills; ++i) db.Exec(drop(prefix + "_" + std::to_string(i)));
}

// A thread holding the only connection whole asks for something not cached
// yet while another thread is already waiting for a connection to fill that
// cache.
TEST_P(ListPoolCacheTest, AFillWaitingForAConnectionDoesNotHoldTheCacheAgainstItsHolder) {
  struct Case {
    const char* name;
    std::function<void(COstrelDsPoolList&)> ask;
  };
  const std::vector<Case> cases = {
      {"type information", [](COstrelDsPoolList& p) { p.IsValidDataType(SQL_INTEGER); }},
      {"conversion functions", [](COstrelDsPoolList& p) { p.IsConvertSupported(); }},
      {"conversions", [](COstrelDsPoolList& p) { p.IsConvertSupported(SQL_INTEGER, SQL_VARCHAR); }},
      {"bind offsets", [](COstrelDsPoolList& p) { p.IsParamBindOffsetSupported(true); }},
      {"functions", [](COstrelDsPoolList& p) { p.IsFunctionSupported(SQL_API_SQLTABLES); }},
      {"keywords", [](COstrelDsPoolList& p) { p.GetKeyWords(); }},
      {"schemas", [](COstrelDsPoolList& p) { p.GetSchemas(); }},
      {"catalogs", [](COstrelDsPoolList& p) { p.GetCatalogs(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    COstrelDsPoolList pool;
    tagDataSourceEntry e;
    e.m_strName = "One connection";
    e.m_strParams = dstest::ServerParams(m_listConn, &e.m_strUser, &e.m_strPassword);
    e.m_nEntry = 41;
    e.m_bLimitConnections = true;
    e.m_nMaxConnections = 1;
    CQVTr::Natives natives;
    ASSERT_EQ(pool.Connect(natives, e, nullptr), 0);

    pooltest::ExpectHolderAndWaiterBothEnd(pool, [&] { c.ask(pool); });
  }
}

// Subtypes are read from the repository: a thread holding the repository's
// only connection whole and a thread waiting for it both ask for them.
TEST_P(ListPoolCacheTest, SubtypesReadWhileTheRepositoryIsHeldDoNotHoldTheCacheAgainstItsHolder) {
  ASSERT_EQ(ConnectRepository(1), 0);
  pooltest::ExpectHolderAndWaiterBothEnd(*COstrelComFcd::Get()->GetRepositoryPool(),
                                         [&] { m_pool->GetSubtypeImageID(OBJECTTYPE::PROCEDURE, "2", false); });
  EXPECT_EQ(m_pool->GetSubtypeImageID(OBJECTTYPE::PROCEDURE, "2", false), 15705u);
}

INSTANTIATE_TEST_SUITE_P(Servers, ListPoolCacheTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);

}  // namespace
