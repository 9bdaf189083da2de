// Procedure pairs compared through their facade: the text (the facade's main
// comparison) and the columns, on sides built with known differences.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "qvcom/base/qvimageinfo.h"
#include "qvcom/dialect/qvsqltypes.h"
#include "tlymcmp/settings/ostrelcmpsettings.h"
#include "tlymcob/compare/ostrelcmpproc.h"
#include "tlymcob/compare/ostrelcmpprocls.h"
#include "tlymcob/retrieve/dostrelcmpprocls.h"
#include "tlymcob/retrieve/dostrelcmpproc.h"
#include "tlymcob/facade/datafcdkinds.h"
#include "tlymcob/tests/compare/lsfolderhelp.h"
#include "tlymcob/tests/compare/procseqfixture.h"
#include "tlymcob/tests/compare/recordingtree.h"
#include "tlymcom/pool/ostreldspoolrepository.h"
#include "tlymcmp/engine/cmpretrieve.h"
#include "qvcom/runtime/qvthread.h"
#include "testsupport/msgwait.h"
#include "testsupport/skip.h"

using namespace std::chrono_literals;

namespace cobtest {
namespace {

class ProcTest : public ProcSeqTest {
 protected:
  // A procedure facade over the node, bound, with text and columns retrieved.
  COstrelCmpProcFcd* Open(NODE* node) {
    auto* fcd = Keep(new COstrelCmpProcFcd(SYNCID::CMPPROC_FCD, COstrelAppFcd::Get()));
    EXPECT_EQ(fcd->Set(node, 0), 0) << HubText();
    EXPECT_EQ(fcd->GetCmpProcText()->Retrieve(node, 0), 0) << HubText();
    EXPECT_EQ(fcd->GetCmpProcColT()->Retrieve(node, 0), 0) << HubText();
    return fcd;
  }
  // The facade of the list of the run's procedures and functions, bound
  // and compared; null (the failure recorded) when it cannot be had.
  COstrelCmpProcLsFcd* OpenList() {
    NODE* node = Node(m_tag + "%", RSTYPE::PROCLS, "PROCLS");
    auto* fcd = Keep(new COstrelCmpProcLsFcd(COstrelAppFcd::Get(), node));
    if (fcd->Set(node, 0) == 0 && fcd->GetCmpProcLs()->Retrieve(node, 0) == 0) return fcd;
    ADD_FAILURE() << HubText();
    return nullptr;
  }
  // Nodes added one at a time for the two objects of a listed function and
  // procedure; their type column a character one or a number.
  void CheckNodesAddedForListedProcedures(bool charType);
  // The "data type" cells of a function's columns on each side (want: by
  // PostgreSQL and MariaDB), return value first.
  void CheckDataTypeCells(const std::vector<std::string> (&want)[2]);
  // Changes the repository's procedure SQL of PostgreSQL for this test.
  void SetPgObjectSQL(const std::string& set, const char* kind) {
    Exec("update ostrel_dbms_object set " + set + " where dbms_cd = 'PG' and object_type_cd = '" + kind +
         "' and sql_type_cd = 'RS'");
    COstrelComFcd::Get()->GetRepositoryPool()->OnRepositoryConnect(nullptr);
  }
};



PairState TextPair(COstrelCmpProcText* cmp) {
  EXPECT_EQ(cmp->GetItemCountBase(), 1u);
  return PairStateOf(cmp, 0);
}

struct FnCase {
  std::string name;
  std::string value[2];
  std::string returns[2];
  PairState text[3];   // by pairing: two PostgreSQL databases, with MariaDB, SQLite with PostgreSQL
  int colDifs;    // different column rows between two PostgreSQL databases
};

TEST_P(ProcTest, TextAndColumnsShowTheBuiltDifferences) {
  const std::vector<FnCase> cases = {
      {"f_same", {"17", "17"}, {"integer", "integer"}, {PairState::Same, PairState::Dif, PairState::Only1}, 0},
      // One character of the body.
      {"f_body", {"17", "18"}, {"integer", "integer"}, {PairState::Dif, PairState::Dif, PairState::Only1}, 0},
      {"f_ret", {"17", "17"}, {"integer", "bigint"}, {PairState::Dif, PairState::Dif, PairState::Only1}, 1},
      {"f q'uo\"te;x", {"1", "1"}, {"integer", "integer"}, {PairState::Same, PairState::Dif, PairState::Only1}, 0},
  };
  for (const FnCase& c : cases) {
    SCOPED_TRACE(c.name);
    // MariaDB's objects share one database with other runs: named per run.
    const std::string name = m_tag + c.name;
    std::string sig[2];
    for (int s : {0, 1}) sig[s] = Function(s, name, c.value[s], c.returns[s]);
    COstrelCmpProcFcd* fcd = Open(Node(name, RSTYPE::PROC, "PROC", sig));
    COstrelCmpProcText* text = fcd->GetCmpProcText();
    EXPECT_EQ(fcd->GetCmpMain(), text);
    EXPECT_EQ(TextPair(text), c.text[Pairing()]) << HubText();
    for (int s : {0, 1}) {
      CDOstrelCmpProcText* d = text->GetDoCmpProcText(s);
      if (IsSQLite(s)) {
        EXPECT_EQ(d->GetPaneText(), "\n-- Procedure/Function text not supported for DBMS");
        EXPECT_EQ(d->GetBaseCount(), 0u);
        continue;
      }
      // One row: the text and the subtype, nothing that could be a key.
      EXPECT_GE(d->GetColNumProcedureText(), 0) << s;
      EXPECT_NE(d->GetPaneText().find(c.value[s]), std::string::npos) << d->GetPaneText();
      EXPECT_EQ(d->GetDataObjectCol("procedure_name", false), -1);
      EXPECT_EQ(Column(d, "procedure_type"), std::vector<std::string>{"Function"});
    }
    COstrelCmpProcCol* cols = fcd->GetCmpProcColT();
    for (int s : {0, 1}) {
      if (IsSQLite(s)) continue;
      CDOstrelCmpProcCol* d = cols->GetDoCmpProcCol(s);
      EXPECT_EQ(Column(d, "id"), (std::vector<std::string>{"0", "1"})) << s;
      EXPECT_EQ(Column(d, "column_type"), (std::vector<std::string>{"Return Value", "Input"})) << s;
      EXPECT_EQ(d->GetDataObjectCol("procedure", false), -1) << "one procedure: no identity columns";
    }
    if (Pairing() == 0) {
      EXPECT_EQ(cols->GetItemCountBase(), 2u);
      EXPECT_EQ(cols->GetRowSameDifCount(0), c.colDifs) << "different";
      EXPECT_EQ(cols->GetRowSameDifCount(1), 2 - c.colDifs) << "same";
    }
  }
  // The facade of one procedure names no listed objects.
  auto* fcd = Keep(new COstrelCmpProcFcd(SYNCID::CMPPROC_FCD, COstrelAppFcd::Get()));
  char buf[16] = "x";
  SQLLEN ind = 0;
  fcd->GetObjectNameFromID(0, 0, buf, sizeof buf, ind);
  EXPECT_EQ(ind, SQL_NULL_DATA);
  EXPECT_FALSE(fcd->IsMany());
  EXPECT_EQ(fcd->GetCmpProcMain(), nullptr);
  EXPECT_STREQ(fcd->GetDoCmpProcFcd(0)->GetSQLTableName(), "N/A");
}

// The column settings of a text comparison offer no key to change and no
// column to hide; those of the columns comparison do.
TEST_P(ProcTest, TextSettingsOfferNoKeyChangeAndNoHiding) {
  std::string sig[2];
  for (int s : {0, 1}) sig[s] = Function(s, m_tag + "f_keys", "1");
  COstrelCmpProcFcd* fcd = Open(Node(m_tag + "f_keys", RSTYPE::PROC, "PROC", sig));
  COstrelCmpProcText* text = fcd->GetCmpProcText();
  COstrelCmpProcCol* cols = fcd->GetCmpProcColT();
  EXPECT_FALSE(text->GetSettingsSubject().AllowCpKeyChange());
  EXPECT_FALSE(text->GetSettingsSubject().AllowCpSetHide());
  EXPECT_TRUE(cols->GetSettingsSubject().AllowCpKeyChange());
  EXPECT_TRUE(cols->GetSettingsSubject().AllowCpSetHide());
  if (IsSQLite(0)) return;
  bool en = true;
  text->GetSettingsCmp()->OnUpdateCpClearKey(0, en);
  EXPECT_FALSE(en);
  cols->GetSettingsCmp()->OnUpdateCpClearKey(0, en);
  EXPECT_TRUE(en) << "the columns are keyed on their position";
}

// A product that returns a procedure's text in parts: the parts of one
// procedure are joined in their order into one value, so a change of one
// character in any part shows as one different text.
TEST_P(ProcTest, TextInPartsIsJoinedInOrder) {
  if (Pairing() != 0) TLY_SKIP_NOT_FOR_PRODUCT() << "the parts are PostgreSQL's repository SQL";
  SetPgObjectSQL(
      "object_sql = 'select cast(p.proname as varchar(128)) as procedure_name, 2 as procedure_type, "
      "cast(p.proname as varchar(128)) as text_key, v.n as part_no, "
      "substr(p.prosrc, v.n * 4 - 3, 4) as procedure_text "
      "from pg_catalog.pg_proc p join pg_catalog.pg_namespace s on s.oid = p.pronamespace "
      "cross join generate_series(1, 5) as v(n) "
      "where s.nspname = :procedure_schem and p.proname = :procedure_name order by 3, 4'",
      "PROC");
  Exec("delete from ostrel_dbms_column where dbms_cd = 'PG' and object_type_cd = 'PROC' and column_name = "
       "'procedure_text'");
  Exec("insert into ostrel_dbms_column (dbms_cd, object_type_cd, sql_type_cd, column_name, part_ind) values ('PG', "
       "'PROC', 'RS', 'procedure_text', 1)");
  Exec("delete from ostrel_dbms_sql_key where dbms_cd = 'PG' and object_type_cd = 'PROC'");
  Exec("insert into ostrel_dbms_sql_key (dbms_cd, object_type_cd, sql_type_cd, key_col) values ('PG', 'PROC', "
       "'RS', 'text_key')");
  COstrelComFcd::Get()->GetRepositoryPool()->OnRepositoryConnect(nullptr);
  struct Case {
    std::string name, value[2];
    PairState pair;
  };
  for (const Case& c : {Case{"g_same", {"1234567890", "1234567890"}, PairState::Same},
                        Case{"g_part3", {"1234567890", "1234567899"}, PairState::Dif}}) {
    SCOPED_TRACE(c.name);
    std::string sig[2];
    for (int s : {0, 1}) sig[s] = Function(s, c.name, c.value[s]);
    COstrelCmpProcFcd* fcd = Open(Node(c.name, RSTYPE::PROC, "PROC", sig));
    COstrelCmpProcText* text = fcd->GetCmpProcText();
    for (int s : {0, 1}) {
      CDOstrelCmpProcText* d = text->GetDoCmpProcText(s);
      EXPECT_EQ(d->GetBaseCount(), 1u) << "one row per procedure";
      EXPECT_EQ(d->GetPaneText(), "select " + c.value[s]) << HubText();
      EXPECT_EQ(d->GetDataObjectCol("part_no", false), -1) << "neither text, key nor subtype";
    }
    EXPECT_EQ(TextPair(text), c.pair);
  }
}

// Without the repository's column SQL the columns come from the driver's
// catalogue, reshaped: the column, its kind and its declared type first, the
// position ("id") the only key, the identity columns gone.
TEST_P(ProcTest, CatalogueColumnsAreKeyedOnTheirPosition) {
  if (Pairing() != 0) TLY_SKIP_NOT_FOR_PRODUCT() << "PostgreSQL's driver answers the catalogue call";
  Exec("delete from ostrel_dbms_object where dbms_cd = 'PG' and object_type_cd = 'PCOL'");
  COstrelComFcd::Get()->GetRepositoryPool()->OnRepositoryConnect(nullptr);
  std::string sig[2];
  for (int s : {0, 1}) sig[s] = Function(s, "f_cat", "1", s ? "bigint" : "integer");
  COstrelCmpProcFcd* fcd = Open(Node("f_cat", RSTYPE::PROC, "PROC", sig));
  COstrelCmpProcCol* cols = fcd->GetCmpProcColT();
  for (int s : {0, 1}) {
    SCOPED_TRACE(s);
    CDOstrelCmpProcCol* d = cols->GetDoCmpProcCol(s);
    CQVSQLColumns info;
    ASSERT_EQ(d->GetResultSetInfo(info), 0) << HubText();
    // The driver names its columns in upper case: the renamed ones follow
    // it, the three shown first keep their own case.
    std::vector<std::string> keys;
    std::map<std::string, int32_t> positions;
    for (uint64_t i = 0; i < info.GetRowCount(); ++i) {
      const tagQVSQLColumnsRow* r = info.GetRow(i);
      positions[r->column_name] = r->ordinal_position;
      if (r->rs_key_seq_ind != SQL_NULL_DATA && r->rs_key_seq > 0) keys.push_back(r->column_name);
    }
    EXPECT_EQ(keys, std::vector<std::string>{"ID"});
    EXPECT_EQ(positions["column"], 1);
    EXPECT_EQ(positions["column_type"], 2);
    EXPECT_EQ(positions["data type"], 3);
    for (const char* renamed : {"SQL_DATA_TYPE", "SIZE", "DEC", "SCALE", "NULLABLE"})
      EXPECT_EQ(positions.count(renamed), 1u) << renamed;
    for (const char* gone : {"procedure", "PROCEDURE_NAME", "procedure_name", "REMARKS", "remarks", "IS_NULLABLE"})
      EXPECT_EQ(d->GetDataObjectCol(gone, false), -1) << gone;
    EXPECT_GE(d->GetColNum_data_type(), 0);
    EXPECT_GE(d->GetColNum_nullable(), 0);
    EXPECT_EQ(Column(d, "column_type"), (std::vector<std::string>{"Return Value", "Input"}));
    EXPECT_EQ(Column(d, "data type")[1], "int4") << "the driver's type name";
    ImageInfo image;
    EXPECT_EQ(d->GetRowImageInfo(static_cast<int64_t>(d->GetRowID(0)), image), 1);
    EXPECT_EQ(image.getImageID(), CDOstrelCmpProcCol::IMAGE_RETURN);
    EXPECT_EQ(d->GetRowImageInfo(static_cast<int64_t>(d->GetRowID(1)), image), 1);
    EXPECT_EQ(image.getImageID(), CDOstrelCmpProcCol::IMAGE_COLUMN);
    EXPECT_EQ(image.getImageID2(), CDOstrelCmpProcCol::IMAGE_INPUT);
  }
  EXPECT_EQ(cols->GetItemCountBase(), 2u);
  EXPECT_EQ(cols->GetRowSameDifCount(0), 1) << "the return value";
}

// A list of procedures and functions pairs them on name and signature,
// tells the two kinds apart, and keeps one-sided ones as rows of their side.
TEST_P(ProcTest, ListPairsOnNameAndSignature) {
  struct Case {
    std::string name;
    bool on[2];
    bool procedure;
    std::string value[2];
    PairState expect[3];  // by pairing
  };
  // PostgreSQL and MariaDB pair the same procedure; their texts differ.
  const std::vector<Case> cases = {
      {"f_same", {true, true}, false, {"1", "1"}, {PairState::Same, PairState::Dif, PairState::Only1}},
      {"f_body", {true, true}, false, {"1", "2"}, {PairState::Dif, PairState::Dif, PairState::Only1}},
      {"f_only0", {true, false}, false, {"1", ""}, {PairState::Only0, PairState::Only0, PairState::Only1}},
      {"p_same", {true, true}, true, {"1", "1"}, {PairState::Same, PairState::Dif, PairState::Only1}},
  };
  for (const Case& c : cases)
    for (int s : {0, 1})
      if (c.on[s]) (c.procedure ? Procedure(s, m_tag + c.name, c.value[s]) : Function(s, m_tag + c.name, c.value[s]));
  COstrelCmpProcLsFcd* fcd = OpenList();
  ASSERT_NE(fcd, nullptr);
  COstrelCmpProcLs* ls = fcd->GetCmpProcLs();
  EXPECT_TRUE(fcd->IsMany());
  struct Got {
    PairState pair;
    std::string subtype, shown;
  };
  std::multimap<std::string, Got> got;
  for (uint64_t id = 0; id < ls->GetItemCountBase(); ++id) {
    const int s = ls->IsMissingItemID(0, id) ? 1 : 0;
    char name[128], subtype[16];
    SQLLEN ind = 0, subInd = 0;
    fcd->GetObjectNameFromID(s, id, name, sizeof name, ind);
    ASSERT_NE(ind, SQL_NULL_DATA);
    fcd->GetObjectSubtypeFromID(s, id, subtype, sizeof subtype, subInd);
    CDOstrelCmpProcLs* d = ls->GetDoCmpProcLs(s);
    got.emplace(name, Got{PairStateOf(ls, id), subInd == SQL_NULL_DATA ? "NULL" : subtype,
                          Text(d, ls->GetRowIDFromItemID(s, id), d->GetColNumProcedureType())});
  }
  size_t rows = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One row where both sides have it, else one per side that has it.
    const bool have0 = c.on[0] && !IsSQLite(0), have1 = c.on[1] && !IsSQLite(1);
    const size_t want = have0 && have1 ? 1 : size_t{have0} + size_t{have1};
    rows += want;
    auto [from, to] = got.equal_range(m_tag + c.name);
    ASSERT_EQ(static_cast<size_t>(std::distance(from, to)), want);
    if (!want) continue;
    bool expected = false;
    for (auto it = from; it != to; ++it) {
      expected |= it->second.pair == c.expect[Pairing()];
      EXPECT_EQ(it->second.subtype, c.procedure ? "1" : "2");
      EXPECT_EQ(it->second.shown, c.procedure ? "Procedure" : "Function");
    }
    EXPECT_TRUE(expected);
  }
  EXPECT_EQ(got.size(), rows);
  // In the tree each object is a node, one of one side only below that
  // side's folder, and each side's subtype is its procedure type.
  int item = 0, folderItems[2] = {0, 0};
  NODE folders[2];
  NODE* const shown[2] = {&folders[0], &folders[1]};
  for (int s : {0, 1}) folders[s].SetHandleItem(&folderItems[s]);
  ProcSeqTree tree;
  ls->PopulateTree(tree, &item, shown, nullptr);
  ASSERT_EQ(tree.m_nodes.size(), rows);
  for (NODE* n : tree.m_nodes) {
    const int s = n->IsMissingSide(0) ? 1 : 0;
    const std::string name = n->GetSchemObject(s).m_strName;
    SCOPED_TRACE(name);
    EXPECT_EQ(&n->GetRsType(s), &RSTYPE::PROC);
    EXPECT_EQ(n->GetSubtype(s), name.find("p_") != std::string::npos ? "1" : "2");
    void* place = n->IsMissingSide(1) ? &folderItems[0] : n->IsMissingSide(0) ? &folderItems[1] : &item;
    EXPECT_EQ(tree.m_parent[n], place);
  }
  // The column comparison of the list runs over the list's items.
  EXPECT_TRUE(fcd->GetCmpProcColT()->IsMany());
}

// A node added to the tree for one listed procedure, as a drop on the tree
// adds it: each side's subtype is its procedure type read as a number (or
// as the text of a character column), the names and signature without the
// blanks a fixed-length column pads them with, and the kind a procedure's.
void ProcTest::CheckNodesAddedForListedProcedures(bool charType) {
  const std::string fn = m_tag + "f_node", proc = m_tag + "p_node";
  for (int s : {0, 1}) {
    Function(s, fn, "1");
    Procedure(s, proc, "1");
  }
  COstrelCmpProcLsFcd* fcd = OpenList();
  ASSERT_NE(fcd, nullptr);
  COstrelCmpProcLs* ls = fcd->GetCmpProcLs();
  ASSERT_EQ(ls->GetItemCountBase(), 2u) << HubText();
  for (int s : {0, 1}) {
    const CDOstrelCmpProcLs* d = ls->GetDoCmpProcLs(s);
    EXPECT_EQ(IsChar(d->GetResultSetDataType(d->GetColNumProcedureType())), charType) << s;
  }
  for (uint64_t id = 0; id < 2; ++id) {
    const int64_t rows[2] = {ls->GetRowIDFromItemID(0, id), ls->GetRowIDFromItemID(1, id)};
    ASSERT_GE(rows[0], 0);
    ASSERT_GE(rows[1], 0);
    ProcSeqTree tree;
    int parent = 0;
    NODE* n = ls->AddToTree(tree, &parent, nullptr, rows, true, nullptr);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(tree.m_parent[n], &parent);
    EXPECT_TRUE(n->IsVirtual());
    const bool isProc = n->GetSchemObject(0).m_strName == proc;
    for (int s : {0, 1}) {
      SCOPED_TRACE(s);
      EXPECT_EQ(n->GetSchemObject(s).m_strName, isProc ? proc : fn);
      EXPECT_EQ(n->GetSchemObject(s).m_strSignature, "integer");
      EXPECT_EQ(n->GetSubtype(s), isProc ? "1" : "2");
      EXPECT_EQ(&n->GetRsType(s), &RSTYPE::PROC);
    }
  }
}

TEST_P(ProcTest, ANodeAddedForAListedProcedureCarriesItsNumericType) {
  if (IsSQLite(0)) TLY_SKIP_NOT_FOR_PRODUCT() << "SQLite has no procedures";
  CheckNodesAddedForListedProcedures(false);
}

TEST_P(ProcTest, ANodeAddedForAListedProcedureCarriesItsTypeAndNamesTrimmed) {
  if (Pairing() != 0) TLY_SKIP_NOT_FOR_PRODUCT() << "PostgreSQL's list SQL, changed";
  // Name and type as fixed-length text, padded with blanks.
  SetPgObjectSQL("object_sql = replace(replace(object_sql, "
                 "'cast(p.proname as varchar(128)) as procedure_name', "
                 "'cast(p.proname as char(128)) as procedure_name'), "
                 "'case p.prokind when ''p'' then 1 else 2 end as procedure_type', "
                 "'cast(case p.prokind when ''p'' then ''1'' else ''2'' end as char(4)) as procedure_type')",
                 "PROC");
  CheckNodesAddedForListedProcedures(true);
}

// Without the repository's list SQL the list comes from the driver's
// catalogue: the name its only key, the catalogue's letter case for the
// catalog and schema columns, and its procedure type shown through the
// ODBC words (a value the words do not know as it is), which is also the
// objects' subtype.
TEST_P(ProcTest, CatalogueListIsKeyedOnTheNameAndTellsTheTypes) {
  if (Pairing() != 0) TLY_SKIP_NOT_FOR_PRODUCT() << "PostgreSQL's driver answers the catalogue call on both sides";
  Exec("delete from ostrel_dbms_object where dbms_cd = 'PG' and object_type_cd = 'PROC'");
  COstrelComFcd::Get()->GetRepositoryPool()->OnRepositoryConnect(nullptr);
  for (int s : {0, 1}) {
    Function(s, m_tag + "f_cat", "1");
    Procedure(s, m_tag + "p_cat", "1");
  }
  Function(0, m_tag + "f_only0", "1");
  COstrelCmpProcLsFcd* fcd = OpenList();
  ASSERT_NE(fcd, nullptr);
  COstrelCmpProcLs* ls = fcd->GetCmpProcLs();
  std::map<std::string, PairState> pairs;
  for (uint64_t id = 0; id < ls->GetItemCountBase(); ++id) {
    const int s = ls->IsMissingItemID(0, id) ? 1 : 0;
    char name[128];
    SQLLEN ind = 0;
    fcd->GetObjectNameFromID(s, id, name, sizeof name, ind);
    pairs[name] = PairStateOf(ls, id);
  }
  EXPECT_EQ(pairs, (std::map<std::string, PairState>{{m_tag + "f_cat", PairState::Same},
                                                       {m_tag + "f_only0", PairState::Only0},
                                                       {m_tag + "p_cat", PairState::Same}}));
  for (int s : {0, 1}) {
    SCOPED_TRACE(s);
    CDOstrelCmpProcLs* d = ls->GetDoCmpProcLs(s);
    CQVSQLColumns info;
    ASSERT_EQ(d->GetResultSetInfo(info), 0) << HubText();
    std::vector<std::string> names, keys;
    for (uint64_t i = 0; i < info.GetRowCount(); ++i) {
      const tagQVSQLColumnsRow* r = info.GetRow(i);
      names.push_back(r->column_name);
      if (r->rs_key_seq_ind != SQL_NULL_DATA && r->rs_key_seq > 0) keys.push_back(r->column_name);
    }
    EXPECT_EQ(keys, std::vector<std::string>{"procedure_name"});
    // psqlODBC names its columns in lower case (procedure_cat): the terms
    // put in their place follow it; the two names of the kind keep theirs.
    CQVTr* tr = m_fcd->GetDsPoolList(s)->GetDs();
    auto lower = [](std::string t) {
      for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      return t;
    };
    std::vector<std::string> want;
    if (tr->IsObjectCatSupported()) want.push_back(lower(tr->GetCatalogTerm()));
    if (tr->IsSchemaNameSupported()) want.push_back(lower(tr->GetSchemaTerm()));
    want.push_back("procedure_name");
    want.push_back("type");
    EXPECT_EQ(names, want);
    EXPECT_EQ(d->GetColNumObjectSubtype(), d->GetColNumProcedureType());
    for (uint64_t id = 0; id < ls->GetItemCountBase(); ++id) {
      const int64_t row = ls->GetRowIDFromItemID(s, id);
      if (row < 0) continue;
      const std::string name = Text(d, row, d->GetColNumObjectName());
      SCOPED_TRACE(name);
      // A function is one to every driver; what a procedure is, the driver
      // says (psqlODBC calls everything a function).
      SQLLEN ind = SQL_NULL_DATA;
      const int16_t type = d->GetItemShortFromID(row, d->GetColNumProcedureType(), ind);
      ASSERT_NE(ind, SQL_NULL_DATA);
      if (name.find("f_") != std::string::npos) {
        EXPECT_EQ(type, SQL_PT_FUNCTION);
      }
      EXPECT_EQ(Text(d, row, d->GetColNumProcedureType()), type == SQL_PT_PROCEDURE ? "Procedure" : "Function");
      EXPECT_EQ(ls->GetProcedureType(s, id), std::to_string(type));
    }
  }
  // A type outside the ODBC words shows as fetched.
  CDOstrelCmpProcLs* d = ls->GetDoCmpProcLs(0);
  const auto row = static_cast<int64_t>(d->GetRowID(0));
  ASSERT_EQ(d->SetItemInteger(d->GetRowFromIDChecked(row), d->GetColNumProcedureType(), 7, sizeof(int32_t)), 0);
  EXPECT_EQ(Text(d, row, d->GetColNumProcedureType()), "7");
  d->SetItemInteger(d->GetRowFromIDChecked(row), d->GetColNumProcedureType(), 0, sizeof(int32_t));
  EXPECT_EQ(Text(d, row, d->GetColNumProcedureType()), "Unknown");
}

// The column comparison of a list reads the columns of every listed
// procedure into one store per side, keyed on the procedure and "id": a
// parameter renamed on one side is one different row of that procedure.
// The sides are two databases: the catalog names where a row was read and
// is left out of the comparison, as the list leaves it out.
TEST_P(ProcTest, ListColumnsCoverEveryListedProcedure) {
  if (Pairing() != 0) TLY_SKIP_NOT_FOR_PRODUCT() << "two PostgreSQL databases";
  const std::string same = m_tag + "f_same", renamed = m_tag + "f_renamed";
  for (int s : {0, 1}) {
    Function(s, same, "1");
    Make(s, "create function " + QQ(s, renamed) + "(" + (s ? "y" : "x") +
                " integer, z text) returns integer language sql as 'select 1'");
  }
  COstrelCmpProcLsFcd* fcd = OpenList();
  ASSERT_NE(fcd, nullptr);
  NODE* node = fcd->GetNode();
  COstrelCmpProcLs* ls = fcd->GetCmpProcLs();
  ASSERT_EQ(ls->GetItemCountBase(), 2u) << HubText();
  // The tree's nodes keep the list's facade: a node is stored when its
  // columns are first read.
  int item = 0;
  RecordingTree tree(true);
  NODE folders[2];
  NODE* const shown[2] = {&folders[0], &folders[1]};
  ls->PopulateTree(tree, &item, shown, nullptr);
  ASSERT_EQ(tree.m_nodes.size(), 2u);
  COstrelCmpProcCol* cols = fcd->GetCmpProcColT();
  ASSERT_TRUE(cols->IsMany());
  ASSERT_EQ(cols->Retrieve(node, 0), 0) << HubText();
  std::multimap<std::string, std::string> rows[2];
  for (int s : {0, 1}) {
    CDOstrelCmpProcCol* d = cols->GetDoCmpProcCol(s);
    for (uint64_t i = 0; i < d->GetBaseCount(); ++i) {
      const auto id = static_cast<int64_t>(d->GetRowID(i));
      rows[s].emplace(Text(d, id, d->GetColNumObjectName()),
                      Text(d, id, d->GetDataObjectCol("id", false)) + ":" + Text(d, id, d->GetColNum_column_name()));
    }
  }
  using Rows = std::multimap<std::string, std::string>;
  EXPECT_EQ(rows[0], (Rows{{same, "0:"}, {same, "1:x"}, {renamed, "0:"}, {renamed, "1:x"}, {renamed, "2:z"}}))
      << HubText();
  EXPECT_EQ(rows[1], (Rows{{same, "0:"}, {same, "1:x"}, {renamed, "0:"}, {renamed, "1:y"}, {renamed, "2:z"}}));
  EXPECT_EQ(cols->GetItemCountBase(), 5u);
  EXPECT_EQ(cols->GetRowSameDifCount(0), 1) << "the renamed parameter";
  EXPECT_EQ(cols->GetRowSameDifCount(1), 4);
  auto catalog = [&](int s) {
    CDOstrelCmpProcCol* d = cols->GetDoCmpProcCol(s);
    return Text(d, static_cast<int64_t>(d->GetRowID(0)), d->GetColNumObjectCat());
  };
  EXPECT_NE(catalog(0), catalog(1)) << "two databases";
}

// What a user means by the same procedure on two products: the same name
// and the same parameters, whatever each product calls their types. The
// parameters' names are not part of it (a renamed one shows among the
// columns); another type, count or order of parameters is another procedure.
TEST_P(ProcTest, ListPairsTheSameProcedureAcrossProducts) {
  if (IsSQLite(0)) TLY_SKIP_NOT_FOR_PRODUCT() << "SQLite has no procedures";
  struct Case {
    std::string name;
    std::string params[3];  // side 0's; side 1's on PostgreSQL, on MariaDB
    bool procedure;
    bool paired;
  };
  const std::vector<Case> cases = {
      {"none", {"", "", ""}, false, true},
      {"int", {"x integer", "x int4", "x int"}, false, true},
      {"renamed", {"x integer", "y integer", "y int"}, false, true},
      {"numbers",
       {"a bigint, b numeric(10,2), c real, d double precision", "a int8, b decimal(10,2), c float4, d float8",
        "a bigint, b decimal(10,2), c float, d double"},
       false, true},
      {"texts",
       {"a varchar(20), b char(3), c text", "a character varying(20), b character(3), c text",
        "a varchar(20), b char(3), c longtext"},
       false, true},
      {"times", {"a date, b timestamp, c time", "a date, b timestamp, c time", "a date, b datetime, c time"}, false,
       true},
      {"bytes", {"a bytea", "a bytea", "a blob"}, false, true},
      {"out", {"in x integer, out y integer", "in x integer, out y integer", "in x int, out y int"}, true, true},
      {"other_type", {"x integer", "x bigint", "x bigint"}, false, false},
      {"other_order", {"a integer, b text", "b text, a integer", "b text, a int"}, false, false},
      {"one_more", {"a integer", "a integer, b integer", "a int, b int"}, false, false},
      {"q'uo\"te;x", {"x integer", "x integer", "x int"}, false, true},
  };
  for (const Case& c : cases)
    for (int s : {0, 1}) {
      const std::string name = Quoted(s, m_tag + c.name), params = c.params[IsMariaDB(s) ? 2 : s];
      if (IsPG(s))
        Make(s, std::string(c.procedure ? "create procedure " : "create function ") + QQ(s, m_tag + c.name) + "(" +
                    params + (c.procedure ? ") language sql as 'select 1'" : ") returns integer language sql as 'select 1'"));
      else
        Make(s, std::string(c.procedure ? "create procedure " : "create function ") + name + "(" + params +
                    (c.procedure ? ") select 1" : ") returns int deterministic return 1"),
             std::string(c.procedure ? "drop procedure " : "drop function ") + name);
    }
  COstrelCmpProcLsFcd* fcd = OpenList();
  ASSERT_NE(fcd, nullptr);
  COstrelCmpProcLs* ls = fcd->GetCmpProcLs();
  std::map<std::string, std::vector<PairState>> got;
  std::map<std::string, std::string> sigs[2];
  for (uint64_t id = 0; id < ls->GetItemCountBase(); ++id)
    for (int s : {0, 1}) {
      if (ls->IsMissingItemID(s, id)) continue;
      char name[257], sig[513];
      SQLLEN ind = 0, sigInd = 0;
      fcd->GetObjectNameFromID(s, id, name, sizeof name, ind);
      fcd->GetObjectSigFromID(s, id, sig, sizeof sig, sigInd);
      const std::string key = std::string(name).substr(m_tag.size());
      sigs[s][key] = sigInd == SQL_NULL_DATA ? "NULL" : sig;
      if (s == 0 || ls->IsMissingItemID(0, id)) got[key].push_back(PairStateOf(ls, id));
    }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + ": " + sigs[0][c.name] + " / " + sigs[1][c.name]);
    std::vector<PairState> states = got[c.name];
    std::sort(states.begin(), states.end());
    if (c.paired) {
      ASSERT_EQ(states.size(), 1u);
      EXPECT_NE(states[0], PairState::Only0);
      EXPECT_NE(states[0], PairState::Only1);
      EXPECT_EQ(sigs[0][c.name], sigs[1][c.name]);
    } else {
      EXPECT_EQ(states, (std::vector<PairState>{PairState::Only0, PairState::Only1}));
    }
  }
  EXPECT_EQ(sigs[0]["none"], "NULL") << "no parameters: no signature";
  EXPECT_EQ(sigs[0]["numbers"], "bigint, numeric, real, double");
  EXPECT_EQ(sigs[1]["out"], "integer, integer");
}

// A list node's virtual folders, opened through the application as the tree
// opens them: each holds its side's procedures and functions that the other
// side lacks, named and typed by its facade as the list names them; the
// folder opened first has the list compared.
TEST_P(ProcTest, VirtualFoldersHoldTheProceduresOfTheirSideAlone) {
  COstrelDataFcdKinds::Register();
  struct Unregister {
    ~Unregister() { COstrelDataFcdKinds::Unregister(); }
  } unregister;
  for (int s : {0, 1}) Function(s, m_tag + "f_both", "1");
  Function(0, m_tag + "f_only0", "1");
  Procedure(0, m_tag + "p_only0", "1");
  Procedure(1, m_tag + "p_only1", "1");
  NODE* list = Node(m_tag + "%", RSTYPE::PROCLS, "PROCLS");
  auto* main = OpenShared<COstrelCmpProcLsFcd>(SYNCID::CMPPROCLS_FCD, list);
  ASSERT_NE(main, nullptr);
  ASSERT_EQ(main->Set(list, 0), 0) << HubText();
  COstrelCmpProcLsFcd* folders[2] = {nullptr, nullptr};
  NODE* nodes[2] = {nullptr, nullptr};
  for (int s : {0, 1}) {
    nodes[s] = VirtualFolderNode(list, s);
    folders[s] = OpenShared<COstrelCmpProcLsFcd>(SYNCID::CMPPROCLS_FCD, nodes[s]);
    ASSERT_NE(folders[s], nullptr);
    EXPECT_NE(folders[s], main);
    EXPECT_EQ(folders[s]->GetCmpLsSource(), main->GetCmpProcLs());
    ASSERT_EQ(folders[s]->Set(nodes[s], 0), 0) << HubText();
  }
  EXPECT_NE(folders[0], folders[1]);
  ASSERT_EQ(folders[1]->GetCmpProcLs()->Retrieve(nodes[1], 0), 0) << HubText();
  EXPECT_TRUE(main->GetCmpProcLs()->IsRetrieved());
  // SQLite lists no procedures: everything of the other side is its own.
  std::vector<std::string> want[2];
  if (!IsSQLite(0)) {
    want[0] = {m_tag + "f_only0", m_tag + "p_only0"};
    want[1] = {m_tag + "p_only1"};
  } else {
    want[1] = {m_tag + "f_both", m_tag + "p_only1"};
  }
  for (int s : {0, 1}) {
    SCOPED_TRACE(s);
    COstrelCmpProcLs* ls = folders[s]->GetCmpProcLs();
    EXPECT_EQ(ListNames(ls, s), want[s]);
    for (uint64_t id = 0; id < ls->GetItemCountBase(); ++id) {
      char name[128], subtype[16];
      SQLLEN ind = 0, subInd = 0;
      folders[s]->GetObjectNameFromID(s, id, name, sizeof name, ind);
      ASSERT_NE(ind, SQL_NULL_DATA);
      folders[s]->GetObjectSubtypeFromID(s, id, subtype, sizeof subtype, subInd);
      ASSERT_NE(subInd, SQL_NULL_DATA);
      EXPECT_STREQ(subtype, std::string(name).find("p_") != std::string::npos ? "1" : "2") << name;
      folders[s]->GetObjectNameFromID(s ^ 1, id, name, sizeof name, ind);
      EXPECT_EQ(ind, SQL_NULL_DATA);
    }
    // Its columns run over the folder's procedures.
    EXPECT_TRUE(folders[s]->GetCmpProcColT()->IsMany());
    EXPECT_STREQ(folders[s]->GetDoCmpProcLsFcd(s)->GetSQLTableName(), "N/A");
  }
  for (COstrelCmpProcLsFcd* f : folders) {
    f->Set(nullptr, 0);
    CloseShared(f);
  }
  EXPECT_EQ(main->GetCmpProcLs()->GetNewList(0), nullptr);
  EXPECT_EQ(main->GetCmpProcLs()->GetNewList(1), nullptr);
  main->Set(nullptr, 0);
  CloseShared(main);
}

// A list node's folder follows its list's comparisons wherever they run: a
// comparison on the list's own thread that comes to its end gives the folder
// the objects of its side as they are now; a recompare on another key gives
// it the objects that key leaves unpaired; a comparison stopped before it
// compared leaves the folder as its list is, never filled from a half-made
// comparison.
TEST_P(ProcTest, AFolderFollowsItsListsComparisonsOnTheirThreads) {
  if (IsSQLite(0)) TLY_SKIP_NOT_FOR_PRODUCT() << "objects on both sides";
  for (int s : {0, 1}) Function(s, m_tag + "f_both", "1");
  Function(0, m_tag + "f_only0", "1");
  // Named alike, with another parameter type on side 1: two objects while
  // the signature is part of the key.
  const std::string sig = m_tag + "f_sig";
  Function(0, sig, "1");
  if (IsPG(1))
    Make(1, "create function " + QQ(1, sig) + "(x bigint) returns integer language sql as 'select 1'");
  else
    Make(1, "create function " + Quoted(1, sig) + "(x bigint) returns int deterministic return 1",
         "drop function " + Quoted(1, sig));
  NODE* list = Node(m_tag + "%", RSTYPE::PROCLS, "PROCLS");
  COstrelCmpProcLsFcd *main = nullptr, *folder = nullptr;
  NODE* node = nullptr;
  ASSERT_TRUE(OpenListAndFolder(SYNCID::CMPPROCLS_FCD, list, 0, main, folder, node));
  COstrelCmpProcLs* ls = main->GetCmpProcLs();
  COstrelCmpProcLs* own = folder->GetCmpProcLs();
  ASSERT_EQ(own->Retrieve(node, 0), 0) << HubText();
  EXPECT_EQ(ListNames(own, 0), (std::vector<std::string>{m_tag + "f_only0", sig}));
  // The list's comparison on its own thread, waited for: its result.
  auto run = [&](bool stop) {
    CQVThread* thread = nullptr;
    if (ls->Retrieve(list, nullptr, &thread, stop ? 0 : RETRIEVE::Start) != 0 || !thread) return -9999;
    if (stop) {
      thread->SignalStop();
      thread->Resume();
    }
    thread->MsgWaitForSingleObject();
    return static_cast<int>(thread->GetExitCode());
  };
  Function(0, m_tag + "f_new0", "1");
  ASSERT_EQ(run(false), 0) << HubText();
  EXPECT_EQ(ListNames(own, 0), (std::vector<std::string>{m_tag + "f_new0", m_tag + "f_only0", sig}));

  // The signature left out of the key: the list compares its rows again,
  // and the function with the other parameter type pairs.
  COstrelCmpSettings* settings = ls->GetSettingsCmp();
  ASSERT_NE(settings, nullptr);
  const int64_t item = settings->GetItemIDFromColumnName(0, "procedure_sig");
  ASSERT_GE(item, 0);
  uint32_t flags = 0;
  const int32_t keyed = settings->OnCpKey(0, {static_cast<uint64_t>(item)}, false, flags);
  ASSERT_GE(keyed, 0) << HubText();
  if (keyed == 1) {
    ASSERT_EQ(ls->Recompare(), 0);
  }
  // Its thread is the list's own: the list tells when it is no longer busy.
  const auto until = std::chrono::steady_clock::now() + 60s;
  while (ls->IsMainRunning() && std::chrono::steady_clock::now() < until)
    tlytest::ServeQueueUntil([&] { return !ls->IsMainRunning(); }, 20ms);
  ASSERT_FALSE(ls->IsMainRunning());
  EXPECT_EQ(ls->GetItemCountBase(), 4u) << "f_both, f_only0, f_new0 and f_sig";
  EXPECT_TRUE(own->IsRetrieved());
  EXPECT_EQ(ListNames(own, 0), (std::vector<std::string>{m_tag + "f_new0", m_tag + "f_only0"}));

  // Stopped before it compared: the list keeps what it had, and so does
  // the folder; the object made meanwhile is in neither.
  Function(0, m_tag + "f_newer0", "1");
  EXPECT_EQ(run(true), static_cast<int>(CQVThread::ResultCanceled)) << HubText();
  EXPECT_TRUE(ls->IsRetrieved());
  EXPECT_EQ(ls->GetItemCountBase(), 4u);
  EXPECT_EQ(ListNames(own, 0), (std::vector<std::string>{m_tag + "f_new0", m_tag + "f_only0"}));
  // A reset of the list's facade empties the folder too: its results point
  // into the list's rows.
  main->ResetData(COstrelCmpProcLs::RESET_FREE);
  EXPECT_EQ(ls->GetItemCountBase(), 0u);
  EXPECT_EQ(own->GetItemCountBase(), 0u);
  CloseListAndFolder(main, folder);
}

// The "data type" cell of a procedure's column shows the type as the side's
// product writes it, also once the retrieve's connection went back: a bare
// name with its size and scale, a name that carries them already as it is.
void ProcTest::CheckDataTypeCells(const std::vector<std::string> (&want)[2]) {
  const std::string name = m_tag + "f_dt";
  for (int s : {0, 1}) {
    if (IsPG(s))
      Make(s, "create function " + QQ(s, name) +
                  "(a varchar(20), b numeric(10,2), c integer) returns varchar(30) language sql as 'select a'");
    else
      Make(s, "create function " + Quoted(s, name) +
                  "(a varchar(20), b numeric(10,2), c int) returns varchar(30) deterministic return a",
           "drop function " + Quoted(s, name));
  }
  const std::string sig[2] = {"varchar, numeric, integer", "varchar, numeric, integer"};
  COstrelCmpProcFcd* fcd = Open(Node(name, RSTYPE::PROC, "PROC", sig));
  for (int s : {0, 1}) {
    CDOstrelCmpProcCol* d = fcd->GetCmpProcColT()->GetDoCmpProcCol(s);
    EXPECT_EQ(d->GetTransObject(), nullptr) << "the retrieve gave its connection back";
    EXPECT_EQ(Column(d, "data type"), want[IsMariaDB(s) ? 1 : 0]) << s;
  }
}

TEST_P(ProcTest, DataTypeCellsShowTheTypeAsTheProductWritesIt) {
  if (IsSQLite(0)) TLY_SKIP_NOT_FOR_PRODUCT() << "SQLite has no procedures";
  // PostgreSQL keeps no length of a parameter; MariaDB's SQL gives the
  // declared type whole.
  CheckDataTypeCells({{"character varying", "character varying", "numeric", "integer"},
                      {"varchar(30)", "varchar(20)", "decimal(10,2)", "int(11)"}});
}

TEST_P(ProcTest, DataTypeCellsOfTheCatalogueAreDecorated) {
  if (IsSQLite(0)) TLY_SKIP_NOT_FOR_PRODUCT() << "SQLite has no procedures";
  Exec("delete from ostrel_dbms_object where object_type_cd = 'PCOL'");
  COstrelComFcd::Get()->GetRepositoryPool()->OnRepositoryConnect(nullptr);
  // psqlODBC gives a parameter without length its defaults.
  CheckDataTypeCells({{"varchar(255)", "varchar(255)", "numeric(28,6)", "int4"},
                      {"varchar(30)", "varchar(20)", "decimal(10,2)", "int"}});
}

using NotingProcFcd = NotingFcd<COstrelCmpProcFcd>;

// The facade binds itself, then the columns and the text; the text bound
// on its own binds the facade first; a facade that fails or stops leaves
// both comparisons as they were, and answers so.
TEST_P(ProcTest, BindingTheFacadeOrItsTextBindsTheFacadeFirst) {
  if (Pairing() != 0) TLY_SKIP_NOT_FOR_PRODUCT() << "the order does not depend on the products";
  std::string sig[2];
  for (int s : {0, 1}) sig[s] = Function(s, m_tag + "f_a", "1");
  for (int s : {0, 1}) Function(s, m_tag + "f_b", "2");
  NODE* a = Node(m_tag + "f_a", RSTYPE::PROC, "PROC", sig);
  NODE* b = Node(m_tag + "f_b", RSTYPE::PROC, "PROC", sig);
  auto* fcd = Keep(new NotingProcFcd(SYNCID::CMPPROC_FCD, COstrelAppFcd::Get()));
  COstrelCmpProcText* text = fcd->GetCmpProcText();
  COstrelCmpProcCol* cols = fcd->GetCmpProcColT();
  ASSERT_EQ(fcd->Set(a, 0), 0) << HubText();
  EXPECT_EQ(text->GetNode(), a);
  EXPECT_EQ(cols->GetNode(), a);
  ASSERT_EQ(text->Set(b, 0), 0) << HubText();
  EXPECT_EQ(fcd->GetNode(), b);
  EXPECT_EQ(text->GetNode(), b);
  EXPECT_EQ(cols->GetNode(), a) << "the text binds the facade, not the columns";
  EXPECT_EQ(fcd->m_cmpNodeThen, (std::vector<NODE*>{nullptr, a})) << "the facade before the text";
  ASSERT_EQ(fcd->Set(b, 0), 0) << HubText();
  struct Case {
    int32_t facade;
    NODE* bound;
  };
  for (const Case& c : {Case{-1, b}, Case{0x1001, b}, Case{1, a}}) {
    SCOPED_TRACE(c.facade);
    fcd->m_answer = c.facade;
    EXPECT_EQ(fcd->Set(a, 0), c.facade);
    EXPECT_EQ(text->GetNode(), c.bound);
    EXPECT_EQ(cols->GetNode(), c.bound);
  }
  fcd->m_answer = 0;
  EXPECT_EQ(fcd->Set(nullptr, 0), 0);
  EXPECT_EQ(text->GetNode(), nullptr);
  EXPECT_EQ(cols->GetNode(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Pairs, ProcTest,
                         ::testing::Values(ServerKind::PostgreSQL, ServerKind::MariaDB, ServerKind::SQLite),
                         tlytest::ServerParamName);

}  // namespace
}  // namespace cobtest
