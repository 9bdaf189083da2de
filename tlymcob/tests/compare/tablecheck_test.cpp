// A table's check constraints, triggers and privileges compared between two
// products (PostgreSQL with MariaDB, PostgreSQL with PostgreSQL in two
// databases, SQLite with PostgreSQL) on tables the tests build with known
// differences: each case names the object, what each side holds and how the
// pair must come out. Object names carry quotes and ";".
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "qvcom/base/qvimageinfo.h"
#include "qvcom/values/qvgettext.h"
#include "tlymcob/compare/ostrelcmptablecheck.h"
#include "tlymcob/retrieve/dostrelcmptablecheck.h"
#include "tlymcob/tests/compare/tablexmlhelp.h"
#include "tlymcob/tests/compare/twosidefixture.h"
#include "tlymcom/datasource/ostreltr.h"
#include "tlymcom/pool/ostreldspoollist.h"

namespace cobtest {
namespace {

using tlytest::ServerKind;

// How a pair comes out: on side 0 only, on side 1 only, the same, different.
enum class Pair { Only0, Only1, Same, Dif, Missing };

const char* PairText(Pair p) {
  switch (p) {
    case Pair::Only0: return "only on side 0";
    case Pair::Only1: return "only on side 1";
    case Pair::Same: return "same";
    case Pair::Dif: return "different";
    default: return "missing";
  }
}

// The parameter is the product paired with PostgreSQL: MariaDB gives
// (PostgreSQL, MariaDB), PostgreSQL two PostgreSQL databases, SQLite
// (SQLite, PostgreSQL). The repository is PostgreSQL's.
class TableObjTest : public TwoSideTest {
 protected:
  const char* TagPrefix() const override { return "to"; }

  // A table (k, v) with the checks given as name and clause.
  void Table(int s, const std::string& table, const std::vector<std::pair<std::string, std::string>>& checks = {}) {
    std::string sql = "create table " + QQ(s, table) + " (k integer, v integer";
    for (const auto& [name, clause] : checks) sql += ", constraint " + Quoted(s, name) + " check (" + clause + ")";
    Make(s, sql + ")", "drop table " + Quoted(s, table));
  }
  // A row trigger before or after insert whose body is number `body`.
  void Trigger(int s, const std::string& table, const std::string& name, bool after, int body) {
    const char* when = after ? "after" : "before";
    const std::string b = std::to_string(body);
    switch (m_kind[s]) {
      case ServerKind::SQLite:
        Make(s, "create trigger " + Quoted(s, name) + " " + when + " insert on " + QQ(s, table) + " begin select " +
                    b + "; end");
        break;
      case ServerKind::PostgreSQL:
        Make(s, "create or replace function " + m_schema[s] + ".tf" + b +
                    "() returns trigger language plpgsql as 'begin return new; end'");
        Make(s, "create trigger " + Quoted(s, name) + " " + when + " insert on " + QQ(s, table) +
                    " for each row execute function " + m_schema[s] + ".tf" + b + "()");
        break;
      case ServerKind::MariaDB:
        Make(s, "create trigger " + Quoted(s, name) + " " + when + " insert on " + QQ(s, table) +
                    " for each row set @tly_x = " + b);
        break;
    }
  }
  // A grantee of the side's server, made for the test.
  std::string Grantee(int s, const std::string& name) {
    if (m_kind[s] == ServerKind::PostgreSQL) {
      // The driver lists the grants of login roles only. Both PostgreSQL
      // sides are databases of one server: one role serves both.
      if (!m_side[s].Exec("create role " + name + " login").operator bool()) return name;
      m_roleDrops[s].push_back("drop role " + name);
    } else if (m_kind[s] == ServerKind::MariaDB) {
      Make(s, "create user '" + name + "'@'%'");
      m_roleDrops[s].push_back("drop user '" + name + "'@'%'");
    }
    return name;
  }
  std::string GranteeSQL(int s, const std::string& name) const {
    return m_kind[s] == ServerKind::MariaDB ? "'" + name + "'@'%'" : name;
  }

  // The comparison's node of one table (or a table list) on both sides.
  NODE* TableNode(const std::string& table, const RSTYPE& type = RSTYPE::TBLVIEW, const char* rsType = "TBLVIEW") {
    const tagSchemObject objects[2] = {tagSchemObject(m_catalog[0], m_schema[0], table),
                                       tagSchemObject(m_catalog[1], m_schema[1], table)};
    return PairNode(m_fcd, objects, type, type, rsType);
  }
  // A comparison of the kind over one table, bound and retrieved.
  template <class C>
  C* Compare(NODE* node) {
    auto* fcd = Keep(new TestFcd);
    auto* cmp = fcd->Add(new C(fcd, COstrelAppFcd::Get()));
    EXPECT_EQ(fcd->Set(node, 0), 0) << HubText();
    EXPECT_EQ(cmp->Retrieve(node, 0), 0) << HubText();
    return cmp;
  }
  // The text of a row's column on a side (value maps applied).
  static std::string Text(CDOstrelCmpSchObjBase* d, int64_t rowID, int64_t col) {
    if (rowID < 0 || col < 0) return {};
    GETTEXT gt(1024, GETTEXT::USE_VALUE_MAP);
    const char* t = d->GetItemTextFromRowID(rowID, col, gt, nullptr);
    return t ? t : "";
  }
  // Every item of the comparison by the texts of the key columns on the
  // side that has it, joined by "|".
  static std::map<std::string, Pair> Pairs(COstrelCmpTableMetaData* cmp, const std::vector<int64_t> keyCols[2]) {
    std::map<std::string, Pair> out;
    for (uint64_t id = 0; id < cmp->GetItemCountBase(); ++id) {
      const int s = cmp->IsMissingItemID(0, id) ? 1 : 0;
      CDOstrelCmpSchObjMetaData* d = cmp->GetDoCmpSchObjMD(s);
      const int64_t row = cmp->GetRowIDFromItemID(s, id);
      std::string key;
      for (int64_t c : keyCols[s]) key += (key.empty() ? "" : "|") + Text(d, row, c);
      out[key] = cmp->IsMissingItemID(1, id) ? Pair::Only0
                 : cmp->IsMissingItemID(0, id) ? Pair::Only1
                 : cmp->IsItemIDDif(id)        ? Pair::Dif
                                               : Pair::Same;
    }
    return out;
  }
};

// Tables whose names would change SQL written into it.
std::vector<std::string> TableNames(const std::string& tag) { return {tag + "_plain", tag + "_q\"u'o;te"}; }

// ---- the mend: the own kinds are offered where the repository has their SQL ------------------------

TEST_P(TableObjTest, ChecksAndTriggersAreSupportedWhereTheRepositoryHasTheirSQL) {
  for (int s : {0, 1}) {
    SCOPED_TRACE(s);
    COstrelDsPoolList* pool = m_fcd->GetDsPoolList(s);
    ASSERT_NE(pool, nullptr);
    EXPECT_TRUE(pool->IsFunctionSupported(COstrelTr::FUNC_TABLE_CHECK_CONSTRAINT));
    EXPECT_TRUE(pool->IsFunctionSupported(COstrelTr::FUNC_TRIGGER));
    EXPECT_TRUE(pool->IsFunctionSupported(SQLRSTYPE::SQLTableprivileges.GetFunctionID()));
  }
  // And so a table's checks are described and compared, not passed over.
  const std::string table = m_tag + "_m";
  for (int s : {0, 1}) Table(s, table, {{"ck_m", "v > 0"}});
  auto* cmp = Compare<COstrelCmpTableCheck>(TableNode(table));
  for (int s : {0, 1}) {
    EXPECT_GE(cmp->GetDoCheck(s)->GetColNumConstraintName(), 0) << s;
    EXPECT_EQ(cmp->GetRowCount(s), 1u) << s;
  }
}

// ---- checks ---------------------------------------------------------------------------------------

struct CheckCase {
  std::string name;
  std::string clause[2];  // empty: none on that side
  // By pairing: two PostgreSQL databases, PostgreSQL with MariaDB, SQLite
  // with PostgreSQL. Each product writes a check's text its own way.
  Pair expect[3];
};

TEST_P(TableObjTest, ChecksPairByNameAndShowTheBuiltDifferences) {
  const std::vector<CheckCase> cases = {
      {"ck_same", {"v > 0", "v > 0"}, {Pair::Same, Pair::Dif, Pair::Dif}},
      {"ck_only0", {"k < 100", ""}, {Pair::Only0, Pair::Only0, Pair::Only0}},
      {"ck_only1", {"", "k > -1"}, {Pair::Only1, Pair::Only1, Pair::Only1}},
      {"ck_text", {"v < 10", "v < 20"}, {Pair::Dif, Pair::Dif, Pair::Dif}},
      {"ck q'uo\"te;x", {"k <> 7", "k <> 7"}, {Pair::Same, Pair::Dif, Pair::Dif}},
  };
  for (const std::string& table : TableNames(m_tag)) {
    SCOPED_TRACE(table);
    for (int s : {0, 1}) {
      std::vector<std::pair<std::string, std::string>> checks;
      for (const CheckCase& c : cases)
        if (!c.clause[s].empty()) checks.emplace_back(c.name, c.clause[s]);
      Table(s, table, checks);
    }
    auto* cmp = Compare<COstrelCmpTableCheck>(TableNode(table));
    std::vector<int64_t> keys[2];
    for (int s : {0, 1}) {
      CDOstrelCmpTableCheck* d = cmp->GetDoCheck(s);
      ASSERT_GE(d->GetColNumConstraintName(), 0) << s;
      EXPECT_EQ(d->GetDataObjectCol("table_name", false), -1) << "one table: the identity columns are dropped";
      EXPECT_EQ(d->GetColNumStatus(), -1) << "no product can disable a check";
      keys[s] = {d->GetColNumConstraintName()};
    }
    const auto pairs = Pairs(cmp, keys);
    std::string seen;
    for (const auto& [key, pair] : pairs) seen += key + " (" + PairText(pair) + ")\n";
    EXPECT_EQ(pairs.size(), cases.size()) << seen;
    for (const CheckCase& c : cases) {
      SCOPED_TRACE(c.name);
      auto it = pairs.find(c.name);
      const Pair got = it == pairs.end() ? Pair::Missing : it->second;
      EXPECT_STREQ(PairText(got), PairText(c.expect[Pairing()]));
    }
  }
}

// A check whose text is longer than a cell's first rendering buffer, with
// markup the document escapes: written whole, as the comparison shows it.
TEST_P(TableObjTest, LongCheckTextsAreWrittenWhole) {
  std::string clause;
  for (int i = 1000; i < 1040; ++i) clause += (clause.empty() ? "" : " and ") + std::string("v <> ") + std::to_string(i);
  ASSERT_GT(clause.size(), 500u);
  const std::string table = m_tag + "_long";
  for (int s : {0, 1}) Table(s, table, {{"ck_long", clause}});
  auto* cmp = Compare<COstrelCmpTableCheck>(TableNode(table));
  for (int s : {0, 1}) {
    SCOPED_TRACE(s);
    CDOstrelCmpTableCheck* d = cmp->GetDoCheck(s);
    ASSERT_EQ(d->GetBaseCount(), 1u) << HubText();
    const int64_t col = d->GetDataObjectCol("check_clause", true);
    ASSERT_GE(col, 0);
    const std::string shown = Text(d, static_cast<int64_t>(d->GetRowID(0)), col);
    ASSERT_NE(shown.find("1039"), std::string::npos) << shown;
    int32_t rc = -1;
    bool scripted = false;
    const std::string xml = ScriptAllRows(d, 1, rc, scripted);
    EXPECT_EQ(rc, 0) << HubText();
    EXPECT_TRUE(scripted);
    std::vector<std::string> texts;
    ASSERT_TRUE(ParseXML(xml, "check_clause", &texts));
    ASSERT_EQ(texts.size(), 1u) << xml;
    EXPECT_EQ(texts[0], shown.substr(0, shown.find_last_not_of(' ') + 1));
  }
}

// ---- triggers -------------------------------------------------------------------------------------

struct TriggerCase {
  std::string name;
  bool on[2];
  bool after[2];
  int body[2];
  bool disabled[2];  // on PostgreSQL sides only: no other product disables a trigger
  // By pairing, as for checks. Only columns both products give are compared:
  // the timing, event and orientation. PostgreSQL's body is a function,
  // MariaDB's a statement, SQLite's inside its definition text.
  Pair expect[3];
};

TEST_P(TableObjTest, TriggersPairByNameAndShowTimingBodyAndStatus) {
  const std::vector<TriggerCase> cases = {
      {"tr_same", {true, true}, {false, false}, {1, 1}, {false, false}, {Pair::Same, Pair::Same, Pair::Same}},
      {"tr_only0", {true, false}, {false, false}, {1, 1}, {false, false}, {Pair::Only0, Pair::Only0, Pair::Only0}},
      {"tr_timing", {true, true}, {false, true}, {1, 1}, {false, false}, {Pair::Dif, Pair::Dif, Pair::Dif}},
      {"tr_body", {true, true}, {false, false}, {1, 2}, {false, false}, {Pair::Dif, Pair::Same, Pair::Same}},
      {"tr_off", {true, true}, {false, false}, {1, 1}, {true, false}, {Pair::Dif, Pair::Same, Pair::Same}},
      {"tr q'uo\"te;x", {true, true}, {true, true}, {2, 2}, {false, false}, {Pair::Same, Pair::Same, Pair::Same}},
  };
  const std::string table = TableNames(m_tag)[1];
  for (int s : {0, 1}) {
    Table(s, table);
    for (const TriggerCase& c : cases) {
      if (!c.on[s]) continue;
      Trigger(s, table, c.name, c.after[s], c.body[s]);
      // The disabled trigger sits on whichever side is PostgreSQL's first.
      const bool disable = c.disabled[0] && s == (IsPG(0) ? 0 : 1);
      if (disable) Make(s, "alter table " + QQ(s, table) + " disable trigger " + Quoted(s, c.name));
    }
  }
  auto* cmp = Compare<COstrelCmpTableTrigger>(TableNode(table));
  std::vector<int64_t> keys[2];
  for (int s : {0, 1}) {
    CDOstrelCmpTableTrigger* d = cmp->GetDoTrigger(s);
    ASSERT_GE(d->GetColNumTriggerName(), 0) << s;
    keys[s] = {d->GetColNumTriggerName()};
    EXPECT_EQ(d->GetColNumStatus() >= 0, IsPG(s)) << "only PostgreSQL reports a status";
  }
  const auto pairs = Pairs(cmp, keys);
  EXPECT_EQ(pairs.size(), cases.size()) << HubText();
  for (const TriggerCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto it = pairs.find(c.name);
    EXPECT_STREQ(PairText(it == pairs.end() ? Pair::Missing : it->second), PairText(c.expect[Pairing()]));
  }
  // The status shows as a word, and a disabled trigger's image is drawn disabled.
  const int pg = IsPG(0) ? 0 : 1;
  CDOstrelCmpTableTrigger* d = cmp->GetDoTrigger(pg);
  for (uint64_t i = 0; i < d->GetBaseCount(); ++i) {
    const int64_t row = static_cast<int64_t>(d->GetRowID(i));
    const std::string name = Text(d, row, d->GetColNumTriggerName());
    const bool off = name == "tr_off";
    SCOPED_TRACE(name);
    EXPECT_EQ(Text(d, row, d->GetColNumStatus()), off ? "disabled" : "enabled");
    EXPECT_EQ(d->IsDisabled(row), off);
    ImageInfo image;
    EXPECT_EQ(d->GetRowImageInfo(row, image), 1);
    EXPECT_EQ(image.getImageID(), OBJECTTYPE::TRIGGER.GetImageID(false));
    EXPECT_EQ(image.getImageID2() == ImageInfo::DisabledOverlay, off);
  }
}

// ---- privileges -----------------------------------------------------------------------------------

struct PrivCase {
  int grantee;             // 1 or 2: the test's two grantees
  std::string permission;  // as the catalogue names it
  bool on[2];
  bool grantable[2];
  Pair same;  // cross-product grantees never pair: each product names them its own way
};

TEST_P(TableObjTest, PrivilegesPairOnGranteeAndPermission) {
  const std::vector<PrivCase> cases = {
      {1, "SELECT", {true, true}, {false, false}, Pair::Same},
      {1, "UPDATE", {true, false}, {false, false}, Pair::Only0},
      {2, "INSERT", {true, false}, {false, false}, Pair::Only0},
      {2, "DELETE", {false, true}, {false, false}, Pair::Only1},
      // The grant option makes the same grant differ (psqlODBC's own
      // answer, which PostgreSQL sides no longer read, could not tell).
      {2, "SELECT", {true, true}, {true, false}, Pair::Dif},
  };
  const std::string table = TableNames(m_tag)[1];
  const std::string names[3] = {"", m_tag + "_g1", m_tag + "_g2"};
  bool sqlite[2];
  for (int s : {0, 1}) {
    sqlite[s] = m_kind[s] == ServerKind::SQLite;
    Table(s, table);
    if (sqlite[s]) continue;
    // Two PostgreSQL sides share their server's roles: made once.
    if (s == 0 || !SameProduct())
      for (int g : {1, 2}) Grantee(s, names[g]);
    for (const PrivCase& c : cases)
      if (c.on[s])
        Make(s, "grant " + c.permission + " on " + QQ(s, table) + " to " + GranteeSQL(s, names[c.grantee]) +
                    (c.grantable[s] ? " with grant option" : ""));
  }
  auto* cmp = Compare<COstrelCmpTablePriv>(TableNode(table));
  std::vector<int64_t> keys[2];
  for (int s : {0, 1}) {
    CDOstrelCmpTablePriv* d = cmp->GetDoPriv(s);
    ASSERT_GE(d->GetColNumGrantee(), 0) << s;
    ASSERT_GE(d->GetColNumPrivilege(), 0) << s;
    EXPECT_GE(d->GetColNumGrantor(), 0) << s;
    EXPECT_GE(d->GetColNumIsGrantable(), 0) << s;
    EXPECT_EQ(d->GetDataObjectCol("table_name", false), -1) << "one table: no identity columns";
    keys[s] = {d->GetColNumGrantee(), d->GetColNumPrivilege()};
  }
  const auto pairs = Pairs(cmp, keys);
  std::string seen;
  for (const auto& [key, pair] : pairs) seen += key + " (" + PairText(pair) + ")\n";
  for (const PrivCase& c : cases) {
    SCOPED_TRACE(names[c.grantee] + " " + c.permission);
    // Each product writes a grantee its own way: find the row by name.
    std::vector<Pair> found;
    for (const auto& [key, pair] : pairs)
      if (key.find(names[c.grantee]) != std::string::npos && key.substr(key.rfind('|') + 1) == c.permission)
        found.push_back(pair);
    // Between products a grant on both sides is two one-sided rows.
    const Pair got = found.empty() ? Pair::Missing : found.size() == 2 ? Pair::Dif : found[0];
    if (found.size() == 2) {
      EXPECT_NE(found[0], found[1]);
    }
    Pair want = c.same;
    if (!SameProduct()) {
      const bool has[2] = {c.on[0] && !sqlite[0], c.on[1] && !sqlite[1]};
      want = has[0] && has[1] ? Pair::Dif : has[0] ? Pair::Only0 : has[1] ? Pair::Only1 : Pair::Missing;
    }
    EXPECT_STREQ(PairText(got), PairText(want)) << seen << HubText();
  }
  for (int s : {0, 1}) {
    CDOstrelCmpTablePriv* d = cmp->GetDoPriv(s);
    if (d->GetBaseCount() == 0) continue;
    ImageInfo image;
    EXPECT_EQ(d->GetRowImageInfo(static_cast<int64_t>(d->GetRowID(0)), image), 1);
    EXPECT_EQ(image.getImageID(), CDOstrelCmpTablePriv::IMAGE_PRIV);
  }
}

// ---- many tables ----------------------------------------------------------------------------------

// The checks, triggers and privileges of every table of a list in one
// comparison: the table is part of each key, so one name on two tables is
// two rows.
TEST_P(TableObjTest, ATableListKeysEveryObjectByItsTableFirst) {
  const std::string a = m_tag + "_a", b = m_tag + "_b";
  for (int s : {0, 1}) {
    Table(s, a, {{"ck_x", "v > 0"}});
    Table(s, b, {{"ck_x", s == 0 ? "v > 1" : "v > 2"}});
    // Trigger names are the schema's on SQLite and MariaDB: one per table.
    Trigger(s, a, a + "_tr", false, 1);
    Trigger(s, b, b + "_tr", false, 1);
    if (m_kind[s] == ServerKind::SQLite) continue;
    // Grants the list compares on every side that has them (MariaDB lists
    // table grants only).
    if (s == 0 || !SameProduct()) Grantee(s, m_tag + "_g");
    for (const std::string& t : {a, b}) Make(s, "grant select on " + QQ(s, t) + " to " + GranteeSQL(s, m_tag + "_g"));
  }
  NODE* list = TableNode(m_tag + "%", RSTYPE::TABLELS, "TABLELS");
  auto* fcd = Keep(new TestFcd(SYNCID::CMPTABLELS_FCD));
  auto* ls = fcd->Own(new TestTableLs(fcd));
  fcd->SetList(ls);
  ASSERT_EQ(fcd->Set(list, 0), 0) << HubText();
  ASSERT_EQ(ls->Set(list, 0), 0) << HubText();
  ASSERT_EQ(ls->Retrieve(list, 0), 0) << HubText();
  ASSERT_EQ(ls->GetItemCountBase(), 2u) << HubText();
  ls->GiveNodes([&](uint64_t id) {
    char buf[257];
    SQLLEN ind = SQL_NULL_DATA;
    fcd->GetObjectNameFromID(0, id, buf, sizeof buf, ind);
    return TableNode(ind == SQL_NULL_DATA ? std::string() : std::string(buf));
  });
  auto many = [&](auto* cmp) {
    EXPECT_TRUE(cmp->IsMany());
    EXPECT_EQ(cmp->Set(list, 0), 0) << HubText();
    EXPECT_EQ(cmp->Retrieve(list, 0), 0) << HubText();
    return cmp;
  };
  // Checks: (a, ck_x) and (b, ck_x); b's clause differs.
  auto* checks = many(fcd->Own(new COstrelCmpTableCheck(fcd, COstrelAppFcd::Get())));
  std::vector<int64_t> keys[2];
  for (int s : {0, 1}) {
    CDOstrelCmpTableCheck* d = checks->GetDoCheck(s);
    ASSERT_GE(d->GetColNumObjectName(), 0) << "the table column takes the table term";
    ASSERT_GE(d->GetColNumConstraintName(), 0);
    keys[s] = {d->GetColNumObjectName(), d->GetColNumConstraintName()};
  }
  // Every row keeps its side's catalog, which is shown but not compared:
  // two databases of other names are no difference. Products write a
  // clause each their own way.
  auto pairs = Pairs(checks, keys);
  ASSERT_EQ(pairs.size(), 2u);
  EXPECT_STREQ(PairText(pairs[a + "|ck_x"]), PairText(SameProduct() ? Pair::Same : Pair::Dif));
  EXPECT_STREQ(PairText(pairs[b + "|ck_x"]), PairText(Pair::Dif));
  // Triggers: one per table; between products only their shared columns count.
  auto* triggers = many(fcd->Own(new COstrelCmpTableTrigger(fcd, COstrelAppFcd::Get())));
  for (int s : {0, 1})
    keys[s] = {triggers->GetDoTrigger(s)->GetColNumObjectName(), triggers->GetDoTrigger(s)->GetColNumTriggerName()};
  pairs = Pairs(triggers, keys);
  ASSERT_EQ(pairs.size(), 2u);
  for (const std::string& t : {a, b})
    EXPECT_STREQ(PairText(pairs[t + "|" + t + "_tr"]), PairText(Pair::Same)) << t;
  // Privileges: the permission first, the table before grantee and grantor.
  auto* privs = many(fcd->Own(new COstrelCmpTablePriv(fcd, COstrelAppFcd::Get())));
  for (int s : {0, 1}) {
    SCOPED_TRACE(s);
    CDOstrelCmpTablePriv* d = privs->GetDoPriv(s);
    const int64_t table = d->GetColNumObjectName();
    ASSERT_GE(table, 0);
    EXPECT_EQ(d->GetColNumPrivilege(), 0);
    EXPECT_LT(table, d->GetColNumGrantee());
    EXPECT_LT(d->GetColNumGrantee(), d->GetColNumIsGrantable());
    EXPECT_LT(d->GetColNumIsGrantable(), d->GetColNumGrantor());
    std::map<std::string, int> perTable;
    for (uint64_t i = 0; i < d->GetBaseCount(); ++i) ++perTable[Text(d, static_cast<int64_t>(d->GetRowID(i)), table)];
    EXPECT_GT(perTable[a], 0);
    EXPECT_EQ(perTable[a], perTable[b]) << "both tables have the same grants";
  }
  // Checks and triggers as the tables' XML: the same bytes with one helper
  // or several, each table once with its object under the kind's tags.
  struct XmlCase {
    CDOstrelCmpTableMetaData* d;
    const char* singular;
    const char* name;
    std::vector<std::string> names;
  };
  for (int s : {0, 1}) {
    SCOPED_TRACE(s);
    for (const XmlCase& c : {XmlCase{checks->GetDoCheck(s), "check_constraint", "constraint_name", {"ck_x", "ck_x"}},
                             XmlCase{triggers->GetDoTrigger(s), "trigger", "trigger_name", {a + "_tr", b + "_tr"}}}) {
      SCOPED_TRACE(c.singular);
      int32_t rc1 = -1, rcN = -1;
      bool ok1 = false, okN = false;
      const std::string one = ScriptAllRows(c.d, 1, rc1, ok1), several = ScriptAllRows(c.d, 3, rcN, okN);
      EXPECT_EQ(rc1, 0) << HubText();
      EXPECT_EQ(rcN, 0) << HubText();
      EXPECT_TRUE(ok1 && okN);
      EXPECT_EQ(one, several);
      std::vector<std::string> tables, objects, names, plural;
      ASSERT_TRUE(ParseXML(one, "table_name", &tables));
      EXPECT_EQ(tables, (std::vector<std::string>{a, b})) << one;
      ASSERT_TRUE(ParseXML(one, c.singular, &objects));
      EXPECT_EQ(objects.size(), 2u) << one;
      ASSERT_TRUE(ParseXML(one, (std::string(c.singular) + "s").c_str(), &plural));
      EXPECT_EQ(plural.size(), 2u) << one;
      ASSERT_TRUE(ParseXML(one, c.name, &names));
      EXPECT_EQ(names, c.names) << one;
      // The table column of the rows is the wrapper's, not written again per row.
      std::vector<std::string> wrappers;
      ASSERT_TRUE(ParseXML(one, "table", &wrappers));
      EXPECT_EQ(wrappers.size(), 2u) << one;
    }
  }
}

// A repository without SQL for a product's checks: the kind is not offered
// there, and its retrieve says the kind is not implemented instead of sending
// anything to the server; that side stays empty.
TEST_P(TableObjTest, WithoutRepositorySQLForAProductItsChecksAreNotImplemented) {
  const char* dbms = m_kind[0] == ServerKind::SQLite ? "SQLITE" : "PG";
  Exec(std::string("delete from ostrel_dbms_object where dbms_cd = '") + dbms + "' and object_type_cd = 'CKT'");
  COstrelComFcd::Get()->GetRepositoryPool()->OnRepositoryConnect(nullptr);
  // The pools answered before: a new comparison root asks again.
  m_fcd = NewFcd();
  const std::string table = m_tag + "_n";
  for (int s : {0, 1}) Table(s, table, {{"ck_n", "v > 0"}});
  EXPECT_FALSE(m_fcd->GetDsPoolList(0)->IsFunctionSupported(COstrelTr::FUNC_TABLE_CHECK_CONSTRAINT));
  NODE* node = TableNode(table);
  auto* fcd = Keep(new TestFcd);
  auto* cmp = fcd->Add(new COstrelCmpTableCheck(fcd, COstrelAppFcd::Get()));
  EXPECT_EQ(fcd->Set(node, 0), 0) << HubText();
  m_hub->Clear();
  EXPECT_LT(cmp->Retrieve(node, 0), 0);
  EXPECT_TRUE(m_hub->HasMsg("Table Check Constraints is not implemented")) << HubText();
  EXPECT_EQ(HubText().find("syntax"), std::string::npos) << HubText();
  EXPECT_EQ(cmp->GetRowCount(0), 0u);
}

// A product's trigger SQL that answers in upper case is compared under
// lower-case column names, and its status column still shows words.
TEST_P(TableObjTest, UpperCaseColumnsOfTheRepositorySQLAreComparedInLowerCase) {
  Exec("update ostrel_dbms_object set object_sql = replace(replace(object_sql, 'as trigger_name', "
       "'as \"TRIGGER_NAME\"'), 'as status', 'as \"STATUS\"') where dbms_cd = 'PG' and object_type_cd = 'TRIGGER'");
  ASSERT_EQ(Count("ostrel_dbms_object where dbms_cd = 'PG' and object_type_cd = 'TRIGGER' and object_sql like "
                  "'%\"TRIGGER_NAME\"%\"STATUS\"%'"),
            1);
  COstrelComFcd::Get()->GetRepositoryPool()->OnRepositoryConnect(nullptr);
  const std::string table = m_tag + "_u";
  for (int s : {0, 1}) {
    Table(s, table);
    Trigger(s, table, table + "_tr", false, 1);
  }
  auto* cmp = Compare<COstrelCmpTableTrigger>(TableNode(table));
  for (int s : {0, 1}) {
    SCOPED_TRACE(s);
    CDOstrelCmpTableTrigger* d = cmp->GetDoTrigger(s);
    EXPECT_EQ(d->GetDataObjectCol("trigger_name", true), d->GetColNumTriggerName());
    ASSERT_GE(d->GetColNumTriggerName(), 0);
    ASSERT_EQ(d->GetBaseCount(), 1u);
    const int64_t row = static_cast<int64_t>(d->GetRowID(0));
    EXPECT_EQ(Text(d, row, d->GetColNumTriggerName()), table + "_tr");
    if (IsPG(s)) {
      EXPECT_EQ(d->GetDataObjectCol("status", true), d->GetColNumStatus());
      EXPECT_EQ(Text(d, row, d->GetColNumStatus()), "enabled");
    }
  }
  EXPECT_EQ(cmp->GetItemCountBase(), 1u) << "paired by name";
}

// The table's name is a pattern to SQLTablePrivileges: its "_" must match
// only itself, or a neighbour's grants would be taken for the table's own.
TEST_P(TableObjTest, PrivilegesOfATableWhoseNameIsAPatternAreItsOwn) {
  const std::string table = m_tag + "_p_1", neighbour = m_tag + "_pX1", g = m_tag + "_pg";
  for (int s : {0, 1}) {
    Table(s, table);
    Table(s, neighbour);
    if (m_kind[s] == ServerKind::SQLite) continue;
    if (s == 0 || !SameProduct()) Grantee(s, g);
    Make(s, "grant select on " + QQ(s, neighbour) + " to " + GranteeSQL(s, g));
  }
  auto* cmp = Compare<COstrelCmpTablePriv>(TableNode(table));
  for (int s : {0, 1}) {
    CDOstrelCmpTablePriv* d = cmp->GetDoPriv(s);
    for (uint64_t i = 0; i < d->GetBaseCount(); ++i)
      EXPECT_EQ(Text(d, static_cast<int64_t>(d->GetRowID(i)), d->GetColNumGrantee()).find(g), std::string::npos)
          << "side " << s << ": the neighbour's grant";
  }
}

INSTANTIATE_TEST_SUITE_P(PairedWithPostgreSQL, TableObjTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);

// SQLite keeps a trigger as its definition only: the timing and the event are
// read from the words after the name as written, whatever the name holds.
class SQLiteTriggerTest : public TableObjTest {};

TEST_P(SQLiteTriggerTest, TimingAndEventComeFromTheDefinition) {
  struct Case {
    std::string name, header, timing, event;
  };
  const std::string t = m_tag + "_s", v = m_tag + "_sv";
  Table(0, t);
  Make(0, "create view " + Quoted(0, v) + " as select * from " + Quoted(0, t), "drop view " + Quoted(0, v));
  const std::vector<Case> cases = {
      {"s q\"u'o;te", "after insert on " + Quoted(0, t), "AFTER", "INSERT"},
      {"s_default", "delete on " + Quoted(0, t), "BEFORE", "DELETE"},
      {"s_cols", "Before\n Update Of k on " + Quoted(0, t), "BEFORE", "UPDATE"},
      {"s_view", "instead  of update on " + Quoted(0, v), "INSTEAD OF", "UPDATE"},
      {"before", "after delete on " + Quoted(0, t), "AFTER", "DELETE"},
  };
  for (const Case& c : cases)
    Make(0, "create trigger if not exists " + Quoted(0, c.name) + " " + c.header + " begin select 1; end");
  Make(0, "create trigger [s br] after update on " + Quoted(0, t) + " begin select 1; end");
  std::map<std::string, std::string> got;
  for (const std::string& table : {t, v}) {
    auto* cmp = Compare<COstrelCmpTableTrigger>(TableNode(table));
    CDOstrelCmpTableTrigger* d = cmp->GetDoTrigger(0);
    const int64_t timing = d->GetDataObjectCol("action_timing", true);
    const int64_t event = d->GetDataObjectCol("event_manipulation", true);
    const int64_t orientation = d->GetDataObjectCol("action_orientation", true);
    ASSERT_GE(timing, 0);
    ASSERT_GE(event, 0);
    ASSERT_GE(orientation, 0);
    for (uint64_t i = 0; i < d->GetBaseCount(); ++i) {
      const int64_t row = static_cast<int64_t>(d->GetRowID(i));
      got[Text(d, row, d->GetColNumTriggerName())] =
          Text(d, row, timing) + " " + Text(d, row, event) + " " + Text(d, row, orientation);
    }
  }
  for (const Case& c : cases) EXPECT_EQ(got[c.name], c.timing + " " + c.event + " ROW") << c.name;
  EXPECT_EQ(got["s br"], "AFTER UPDATE ROW");
}

INSTANTIATE_TEST_SUITE_P(SQLiteSide, SQLiteTriggerTest, ::testing::Values(ServerKind::SQLite),
                         tlytest::ServerParamName);

}  // namespace
}  // namespace cobtest
