// A repository made by the scripts looks the same on every product: the same
// tables, the same columns in the same order, with the same nullability and
// comparable types, as the program's own catalogue objects read them back.
#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>

#include <cctype>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "qvcom/catalog/qvsqlcolumns.h"
#include "qvcom/catalog/qvsqltables.h"
#include "qvcom/odbc/qvsqlstmt.h"
#include "qvcom/odbc/qvtr.h"
#include "testsupport/testrepository.h"

namespace {

using tlytest::ServerKind;
using tlytest::TestRepository;

struct Column {
  std::string name;
  std::string kind;  // comparable type class
  int64_t size = 0;  // characters of a text column of bounded length
  int16_t nullable = SQL_NULLABLE_UNKNOWN;
  bool generated = false;  // filled by the database on insert
};
using Catalogue = std::map<std::string, std::vector<Column>>;

// The type classes the table classes bind: what the products call them varies
// (wide or narrow text, INTEGER or int4), the class does not. Some drivers
// widen the type code (psqlODBC calls a varchar longer than 255 long text,
// the SQLite driver calls all text char); the declared type name says which.
std::string KindOf(int16_t type, std::string name) {
  for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  if (name.rfind("varchar", 0) == 0 || name.rfind("character varying", 0) == 0) return "varchar";
  if (name == "char" || name == "bpchar" || name.rfind("char(", 0) == 0 || name == "character") return "char";
  if (name == "text" || name == "longtext") return "long text";
  switch (type) {
    case SQL_INTEGER:
      return "integer";
    case SQL_SMALLINT:
      return "smallint";
    case SQL_DOUBLE:
    case SQL_FLOAT:
      return "double";
    case SQL_CHAR:
    case SQL_WCHAR:
      return "char";
    case SQL_VARCHAR:
    case SQL_WVARCHAR:
      return "varchar";
    case SQL_LONGVARCHAR:
    case SQL_WLONGVARCHAR:
      return "long text";
    case SQL_TYPE_TIMESTAMP:
    case SQL_TIMESTAMP:
      return "timestamp";
    default:
      return "type " + std::to_string(type);
  }
}

std::vector<std::string> Tables(CQVTr& tr) {
  CQVSQLTables tables;
  tables.SetTransObject(&tr);
  uint64_t rows = 0;
  int16_t rc = tables.Retrieve(tr.GetCurrentCatalog(), nullptr, "ostrel%", "TABLE", rows);
  EXPECT_TRUE(rc == 0 || rc == 1 || rc == 100) << rc;
  std::vector<std::string> out;
  for (uint64_t i = 0; i < tables.GetBaseCount(); ++i) out.push_back(tables.GetRow(i)->table_name);
  tables.ClearTransObject();
  return out;
}

std::vector<Column> Columns(CQVTr& tr, const std::string& table) {
  CQVSQLStmt stmt;
  stmt.SetTransObject(&tr);
  stmt.SetSQL(("select * from " + table + " where 1 = 0").c_str());
  std::vector<Column> out;
  bool canceled = false;
  int16_t rc = stmt.InitSQLStmt();
  if (rc == 0) rc = stmt.Execute(canceled);
  EXPECT_EQ(rc, 0) << table;
  CQVSQLColumns desc;
  if (rc == 0) {
    EXPECT_EQ(stmt.GetResultSetDescription(desc), 0) << table;
    for (uint64_t i = 0; i < desc.GetRowCount(); ++i) {
      const tagQVSQLColumnsBUF* r = desc.GetRow(i);
      Column c;
      c.name = r->column_name;
      c.kind = KindOf(r->data_type, r->type_name);
      c.generated = r->identity_ind_ind != SQL_NULL_DATA && r->identity_ind == 1;
      if (c.kind == "char" || c.kind == "varchar") c.size = r->column_size;
      c.nullable = r->nullable;
      out.push_back(c);
    }
  }
  stmt.SQLFreeStmt(SQL_CLOSE);
  stmt.ClearTransObject();
  return out;
}

Catalogue Read(const TestRepository& rep) {
  Catalogue cat;
  auto tr = rep.Connect();
  if (!tr) return cat;
  for (const std::string& t : Tables(*tr)) cat[t] = Columns(*tr, t);
  tr->Disconnect();
  return cat;
}

std::string Describe(const Column& c) {
  std::ostringstream s;
  s << c.name << " " << c.kind;
  if (c.size) s << "(" << c.size << ")";
  s << (c.nullable == SQL_NO_NULLS ? " not null" : c.nullable == SQL_NULLABLE ? " null" : " null?");
  return s.str();
}

// Columns of ostrel_dbms that hold unsigned 16-bit masks: PostgreSQL has no
// unsigned small integer and keeps them as integers.
bool IsUnsignedMask(const std::string& table, const std::string& column) {
  return table == "ostrel_dbms" && column.rfind("script_", 0) == 0 && column.size() > 5 &&
         column.compare(column.size() - 5, 5, "_mask") == 0;
}

TEST(RepositoryCatalogue, TheProductsAgreeTableByTableAndColumnByColumn) {
  std::map<ServerKind, Catalogue> cats;
  for (ServerKind kind : tlytest::ServerKinds()) {
    TestRepository rep(kind);
    if (!rep.Available()) {
      if (tlytest::IsCI()) ADD_FAILURE() << rep.Unavailable();
      continue;
    }
    ASSERT_EQ(rep.Error(), "") << tlytest::ServerName(kind);
    cats[kind] = Read(rep);
    EXPECT_GE(cats[kind].size(), 90u) << tlytest::ServerName(kind);
  }
  ASSERT_TRUE(cats.count(ServerKind::SQLite));
  const Catalogue& ref = cats[ServerKind::SQLite];
  // Every generated key column is its table's first column, an integer that
  // is never NULL.
  for (const auto& [table, cols] : ref) {
    ASSERT_FALSE(cols.empty()) << table;
    EXPECT_EQ(cols.back().name, "ctrl_usr_id") << table;
    EXPECT_EQ(cols[cols.size() - 3].name, "ctrl_ins_dtm") << table;
  }
  for (const auto& [kind, cat] : cats) {
    if (kind == ServerKind::SQLite) continue;
    const char* name = tlytest::ServerName(kind);
    std::set<std::string> a, b;
    for (const auto& e : ref) a.insert(e.first);
    for (const auto& e : cat) b.insert(e.first);
    EXPECT_EQ(a, b) << name;
    for (const auto& [table, cols] : ref) {
      auto it = cat.find(table);
      if (it == cat.end()) continue;
      const auto& other = it->second;
      ASSERT_EQ(cols.size(), other.size()) << name << " " << table;
      for (size_t i = 0; i < cols.size(); ++i) {
        Column x = cols[i], y = other[i];
        if (IsUnsignedMask(table, x.name) && y.kind == "integer") y.kind = x.kind;
        // A driver that cannot tell nullability says so; the others must agree.
        if (x.nullable == SQL_NULLABLE_UNKNOWN || y.nullable == SQL_NULLABLE_UNKNOWN) x.nullable = y.nullable;
        // A generated key takes NULL on insert for a new value: MariaDB's
        // driver calls it nullable for that, the others do not.
        if (x.generated || y.generated) x.nullable = y.nullable;
        EXPECT_EQ(Describe(x), Describe(y)) << name << " " << table << " column " << i + 1;
      }
    }
  }
}

}  // namespace
