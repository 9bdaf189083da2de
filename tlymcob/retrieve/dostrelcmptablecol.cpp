/*
 * Builds the column list of one table or many for one side of a comparison and scripts it as XML.
 * GetResultSetInfo composes the layout from fixed labels plus those the identity and
 * additional-info queries describe, and OnSetDataObject turns the labels into positions.
 * CopyColInfo then fills a row for each settings item that has a column on this side, joining in
 * defaults, identity type and type text. COstrelTableColFacts can read these for a whole schema at
 * once; a kind it lacks is taken from the single-table queries. Scripting needs the positions and
 * the row tags that filling leaves behind.
 */
#include "tlymcob/retrieve/dostrelcmptablecol.h"

#include <strings.h>

#include <cctype>
#include <cstring>
#include <map>

#include "qvcom/base/qvformat.h"
#include "qvcom/base/qvimageinfo.h"
#include "qvcom/dialect/qvdatatypename.h"
#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/dialect/qvidentifier.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/runtime/qvthread.h"
#include "qvcom/values/qvgettext.h"
#include "tlymcmp/settings/ostrelcmpsettings.h"
#include "tlymcob/compare/iostrelcmpkindfcd.h"
#include "tlymcob/compare/ostrelcmptablecol.h"
#include "tlymcob/retrieve/dostreltableidentsettings.h"
#include "tlymcob/retrieve/iostrelscriptasxml.h"
#include "tlymcob/retrieve/ostrelscriptasxmldoc.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymcom/pool/ostreldspoollist.h"
#include "tlymcom/pool/ostreldspoolrepository.h"
#include "tlymcom/vocab/combinenames.h"
#include "tlymcom/vocab/objecttype.h"
#include "tlymcom/vocab/rstype.h"
#include "tlymcom/vocab/sqltype.h"
#include "tlymmn/workspace/node.h"
#include "tlymmn/workspace/ostrelfcd.h"

// GetResultSetInfo adds columns under these labels and OnSetDataObject finds them again by the
// same text, so both must go on using the constants.
const char* const CDOstrelCmpTableCol::szCN_pk_seq = "PK";
const char* const CDOstrelCmpTableCol::szCN_column_name = "column";
const char* const CDOstrelCmpTableCol::szCN_type_name = "data type";
const char* const CDOstrelCmpTableCol::szCN_data_type = "sql data type";
const char* const CDOstrelCmpTableCol::szCN_column_size = "size";
const char* const CDOstrelCmpTableCol::szCN_decimal_digits = "scale";
const char* const CDOstrelCmpTableCol::szCN_identity_ind = "identity";
const char* const CDOstrelCmpTableCol::szCN_unsigned_ind = "unsigned";
const char* const CDOstrelCmpTableCol::szCN_nullable = "nullable";
const char* const CDOstrelCmpTableCol::szCN_column_def = "default";
const char* const CDOstrelCmpTableCol::szCN_ordinal_position = "id";
const char* const CDOstrelCmpTableCol::szCN_item_id = "item id";
const char* const CDOstrelCmpTableCol::szCN_table_id = "table id";

namespace {

bool IsNullInd(int64_t ind) { return ind == SQL_NULL_DATA; }

// The columns of the identity-type and additional-info queries that name the
// table or the column: the rows carry those already.
bool IsIdentityColumn(const char* name) {
  // Compared without case, because servers differ in the case they return for unquoted labels.
  for (const char* n : {"column_name", "table_cat", "table_schem", "table_name"})
    if (strcasecmp(name, n) == 0) return true;
  return false;
}

COstrelDsPoolRepository* Repository() {
  COstrelComFcd* com = COstrelComFcd::Get();
  return com ? com->GetRepositoryPool() : nullptr;
}

// A query whose parameters the description sets itself.
template <class Q>
struct Describable : Q {
  using Q::Q;
  using Q::SetParms;
};

// A default the server writes as an expression: a function call (as
// MariaDB writes current_timestamp()) or a parenthesised term. It is no
// literal, so it gets no quotes.
bool IsExpressionText(const std::string& text) {
  // The length test also keeps back() and front() off an empty text. Most literals end here, as
  // they have no closing parenthesis.
  if (text.size() < 2 || text.back() != ')') return false;
  if (text.front() == '(') return true;
  // Skips one name and the blanks after it, then wants "(". "current_timestamp()" passes; "see
  // note (a)" fails, since after "see" and a blank comes "n".
  size_t i = 0;
  while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_')) ++i;
  // No name at the start, as with a quote, or a leading digit, as in "3(x)", means this is no
  // function call.
  if (i == 0 || std::isdigit(static_cast<unsigned char>(text[0]))) return false;
  while (i < text.size() && text[i] == ' ') ++i;
  return i < text.size() && text[i] == '(';
}

std::string Lower(const char* s) {
  std::string t = s ? s : "";
  // The cast matters: tolower is undefined for negative values, which a plain char above 127 can
  // be.
  for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return t;
}

}  // namespace

// ---- the defaults reader ------------------------------------------------------------------------------

int CDOstrelTableColDefault::GetRetrieveDefaultsStmtID() const {
  COstrelDsPoolRepository* rep = Repository();
  CQVTr* tr = GetTransObject();
  // The id chosen here is the one SetStmtAttr tests. Both ask for the same object and SQL type, so
  // the repository branch is taken only where there is a text to fetch.
  return rep && tr && rep->HasObjectSQL(tr, OBJECTTYPE::ColDefault, SQLTYPE::RS) ? RetrieveDefaultsSQLID
                                                                                  : RetrieveDefaultsID;
}

int16_t CDOstrelTableColDefault::SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF* row) {
  if (id != RetrieveDefaultsSQLID) return CQVSQLColumns::SetStmtAttr(stmt, id, row);
  std::string sql;
  if (COstrelDsPoolRepository* rep = Repository())
    rep->GetObjectSQL(GetTransObject(), OBJECTTYPE::ColDefault, SQLTYPE::RS, sql);
  stmt.SetSQL(sql.c_str(), STMTTYPE::SELECT);
  // The repository's query is bound by position, not by name: it has to select the column's name
  // first and its default second.
  stmt.DefineResultSetCol(m_colColumnName, 1);
  stmt.DefineResultSetCol(m_colColumnDef, 2);
  SetRowBindOffset(stmt, 0);
  return 0;
}

// ---- the defaults of a whole schema ----------------------------------------------------------------

CDOstrelSchemaColDefault::CDOstrelSchemaColDefault() {
  // The hook is for the catalogue statement alone. The repository's query has its own id and is
  // set up in SetStmtAttr.
  SetExecute(RetrieveDefaultsID, [this](CQVSQLStmt& stmt, bool& canceled) { return ExecuteSchema(stmt, canceled); });
  // Every table's rows are kept; as for one table, only columns with a default.
  SetFetchRowFilter(RetrieveDefaultsID, [](const tagBUF* row, void*) {
    return row && row->column_def_ind != SQL_NULL_DATA && row->table_name_ind != SQL_NULL_DATA;
  });
}

int CDOstrelSchemaColDefault::GetRetrieveDefaultsStmtID() const {
  COstrelDsPoolRepository* rep = Repository();
  CQVTr* tr = GetTransObject();
  // Asks for SchemaColumn, the query over a schema's tables, where the reader of one table asks
  // for ColDefault.
  return rep && tr && rep->HasObjectSQL(tr, OBJECTTYPE::SchemaColumn, SQLTYPE::RS) ? RetrieveDefaultsSQLID
                                                                                     : RetrieveDefaultsID;
}

int16_t CDOstrelSchemaColDefault::SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF* row) {
  if (id != RetrieveDefaultsSQLID) return CQVSQLColumns::SetStmtAttr(stmt, id, row);
  std::string sql;
  if (COstrelDsPoolRepository* rep = Repository())
    rep->GetObjectSQL(GetTransObject(), OBJECTTYPE::SchemaColumn, SQLTYPE::RS, sql);
  stmt.SetSQL(sql.c_str(), STMTTYPE::SELECT);
  // Bound by position: catalogue, table, column, default. The schema is not among them, and
  // COstrelTableColFacts::Read keys the rows by the schema it asked for.
  stmt.DefineResultSetCol(m_colTableCat, 1);
  stmt.DefineResultSetCol(m_colTableName, 2);
  stmt.DefineResultSetCol(m_colColumnName, 3);
  stmt.DefineResultSetCol(m_colColumnDef, 4);
  SetRowBindOffset(stmt, 0);
  return 0;
}

int16_t CDOstrelSchemaColDefault::ExecuteSchema(CQVSQLStmt& stmt, bool& canceled) {
  // The schema, escaped as a search pattern, matches only itself; every
  // table of it is read.
  tagBUF* b = GetBindRow();
  const std::string cat = b->table_cat_ind == SQL_NULL_DATA ? std::string() : std::string(b->table_cat);
  const std::string schem = b->table_schem_ind == SQL_NULL_DATA ? std::string() : std::string(b->table_schem);
  return ExecuteExternSQL(stmt, canceled, cat.c_str(), schem.c_str(), nullptr, nullptr);
}

void CDOstrelSchemaIdentityType::SetSQLSelect(CQVSQLStmt& stmt) {
  std::string sql;
  if (COstrelDsPoolRepository* rep = Repository())
    rep->GetObjectSQL(GetTransObject(), OBJECTTYPE::SchemaColumn, SQLTYPE::IdentityType, sql);
  // Parameter markers are matched by position, so the order of m_vParms has to be that of the
  // markers in the query.
  for (auto& p : m_vParms) stmt.DefineParm(p->GetAttr());
  stmt.SetSQL(sql.c_str(), STMTTYPE::SELECT);
}

// ---- the facts of many tables ------------------------------------------------------------------------

std::string COstrelTableColFacts::Key(const std::string& cat, const std::string& schem, const std::string& name) {
  std::string key;
  key.reserve(cat.size() + schem.size() + name.size() + 2);
  // The zero byte keeps the parts apart: schema "ab" with table "c" and schema "a" with table "bc"
  // would otherwise give one key. An empty part still leaves its separator, hence the 2 in the
  // reserve.
  key.append(cat).append(1, '\0').append(schem).append(1, '\0').append(name);
  return key;
}

const COstrelTableColFacts::tagTable* COstrelTableColFacts::Find(const std::string& cat, const std::string& schem,
                                                                 const std::string& name) const {
  // The match is byte for byte, so names must be spelled as they were when the rows were added.
  // The pointer leads into the map and is good only as long as the entry is.
  const auto it = m_mapTables.find(Key(cat, schem, name));
  return it == m_mapTables.end() ? nullptr : &it->second;
}

bool COstrelTableColFacts::GetIdentity(const tagTable* table, std::string& column, int16_t& type) const {
  column.clear();
  type = 0;
  if (!table || table->m_vIdentity.empty()) return false;
  // Only the first identity row is reported, and it fits m_nIdentityType because AddRows takes the
  // type from that same row. When there is none, the outputs stay empty and 0.
  column = table->m_vIdentity.front().first;
  type = table->m_nIdentityType;
  return true;
}

std::vector<std::string> COstrelTableColFacts::GetPrimaryKey(const tagTable* table) const {
  std::vector<std::pair<int32_t, std::string>> seq;
  if (table) seq = table->m_vKeys;
  // Sorts a copy, so the facts stay unchanged. (2, "b"), (1, "a") gives "a", "b"; equal numbers
  // keep the order in which they were read, and a null table gives an empty list.
  std::stable_sort(seq.begin(), seq.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> out;
  for (auto& [n, column] : seq) out.push_back(std::move(column));
  return out;
}

void COstrelTableColFacts::AddRows(CDOstrelTableInfoBase& rows, int64_t columnCol, Kind kind, const std::string& cat,
                                   const std::string& schem) {
  const int64_t nameCol = rows.GetDataObjectCol("table_name", false);
  const int64_t seqCol = kind == Keys ? rows.GetDataObjectCol("key_seq", false) : -1;
  // Without a table name and a column name a row cannot be assigned to anything, so nothing is
  // added.
  if (nameCol < 0 || columnCol < 0) return;
  const auto cols = static_cast<int64_t>(rows.GetDataObjectColCount());
  for (uint64_t r = 0; r < rows.GetBaseCount(); ++r) {
    const auto rowID = static_cast<int64_t>(rows.GetRowID(r));
    SQLLEN ind = SQL_NULL_DATA;
    const char* name = rows.GetItemString(rowID, nameCol, &ind);
    if (ind == SQL_NULL_DATA || !name) continue;
    // The entry is made before the column is looked at, so a table whose column name is null can
    // still be found. The catalogue and schema in the key are the caller's, not the row's.
    tagTable& table = m_mapTables[Key(cat, schem, name)];
    const char* column = rows.GetItemString(rowID, columnCol, &ind);
    if (ind == SQL_NULL_DATA || !column) continue;
    if (kind == Keys) {
      SQLLEN seqInd = SQL_NULL_DATA;
      // seqInd starts as null, so a missing key_seq column and a null value both store 0, which
      // GetPrimaryKey sorts ahead of 1.
      const int32_t seq = seqCol >= 0 ? rows.GetItemLong(rows.GetRow(r), seqCol, &seqInd) : 0;
      table.m_vKeys.emplace_back(seqInd == SQL_NULL_DATA ? 0 : seq, column);
      continue;
    }
    // Has to come before the row is appended below, as the empty list is what marks the table's
    // first row. The cast is unchecked: pass Identity only with a store of that type.
    if (kind == Identity && table.m_vIdentity.empty())
      table.m_nIdentityType = static_cast<CDOstrelTableIdentityType&>(rows).GetIdentityType(r);
    Values values;
    for (int64_t c = 0; c < cols; ++c) {
      const char* label = rows.GetDataObjectColName(c);
      // The table's own columns name the table only: the rows of one table carry them already.
      if (!label || strcasecmp(label, "table_cat") == 0 || strcasecmp(label, "table_schem") == 0 ||
          strcasecmp(label, "table_name") == 0)
        continue;
      SQLLEN vind = SQL_NULL_DATA;
      const char* v = rows.GetItemString(rowID, c, &vind);
      // A null is kept as an empty optional and so stays distinct from an empty text; CopyColInfo
      // writes the one as null and the other as a value.
      values.emplace_back(label, vind == SQL_NULL_DATA || !v ? std::nullopt : std::optional<std::string>(v));
    }
    (kind == AddInfo ? table.m_vAddInfo : table.m_vIdentity).emplace_back(column, std::move(values));
  }
}

int32_t COstrelTableColFacts::Read(CQVTr& tr, const std::string& cat, const std::string& schem,
                                   const bool kinds[KindCount], CQVThread* thread) {
  // Returns 4096 when stopped and 0 otherwise, even if a kind could not be read. Such a kind is
  // noted in m_bFailed, and CopyColInfo turns to the queries of one table for it.
  COstrelDsPoolRepository* rep = Repository();
  // To ODBC an empty string asks for objects without a catalogue or schema, while null sets no
  // limit, so empty names are passed as null.
  const char* catText = cat.empty() ? nullptr : cat.c_str();
  const char* schemText = schem.empty() ? nullptr : schem.c_str();
  auto stopping = [thread] { return thread && thread->IsStopSignaled(); };
  auto fail = [&](Kind kind, const char* what) {
    CQVMsg::Get().LogWarning(QVFormatMessage("Failed to read the column %1!s! of the tables of %2!s!; they are read "
                                             "one table at a time",
                                             {what, schem.empty() ? cat : schem})
                                 .c_str());
    m_bFailed[kind] = true;
    // m_bHas is not kept per schema. Left set after an earlier success, it would make the tables
    // of this schema look as if they had nothing of the kind.
    m_bHas[kind] = false;
  };
  for (int k = 0; k < KindCount; ++k) {
    const Kind kind = static_cast<Kind>(k);
    // m_bFailed lasts from one call to the next, so a kind that failed for one schema is not tried
    // for the next one either.
    if (!kinds[k] || m_bFailed[k]) continue;
    if (stopping()) return 4096;
    bool canceled = false;
    if (kind == Defaults) {
      // A product whose defaults one table's query reads needs the schema's
      // query of them: the driver's text of a default may read otherwise.
      if (rep && rep->HasObjectSQL(&tr, OBJECTTYPE::ColDefault, SQLTYPE::RS) &&
          !rep->HasObjectSQL(&tr, OBJECTTYPE::SchemaColumn, SQLTYPE::RS)) {
        // Marked without a warning, since no read has failed: the product just has no query for a
        // whole schema.
        m_bFailed[k] = true;
        continue;
      }
      CDOstrelSchemaColDefault defaults;
      defaults.SetTransObject(&tr);
      uint64_t rows = 0;
      const int16_t rc = defaults.RetrieveSchema(catText, schemText, rows, canceled);
      // The connection is the caller's, so the reader gives it up before any of the returns below.
      defaults.ClearTransObject();
      if (canceled || stopping()) return 4096;
      // SQL_NO_DATA is no failure here: a schema without defaults counts as read.
      if (QVSqlFailed(rc) && rc != SQL_NO_DATA) {
        fail(kind, "defaults");
        continue;
      }
      for (uint64_t r = 0; r < defaults.GetRowCount(); ++r) {
        const tagQVSQLColumnsRow* d = defaults.GetRow(r);
        if (!d || IsNullInd(d->table_name_ind) || IsNullInd(d->column_name_ind)) continue;
        const char* raw = defaults.GetColumnDef(d);
        m_mapTables[Key(cat, schem, d->table_name)].m_vDefaults.emplace_back(
            d->column_name, raw ? std::optional<std::string>(raw) : std::nullopt);
      }
    } else {
      const SQLTYPE& type = kind == AddInfo    ? SQLTYPE::AdditionalInfo
                            : kind == Identity ? SQLTYPE::IdentityType
                                               : SQLTYPE::RS;
      // Primary keys are an object type of their own with the plain RS query. The other two kinds
      // are SQL types of SchemaColumn.
      const OBJECTTYPE& object = kind == Keys ? OBJECTTYPE::PKColumn : OBJECTTYPE::SchemaColumn;
      if (!rep || !rep->HasObjectSQL(&tr, object, type)) {
        m_bFailed[k] = true;
        continue;
      }
      int16_t rc = 0;
      if (kind == Identity) {
        // As one table's identity columns are read, in their layout.
        CDOstrelSchemaIdentityType rows;
        rows.SetTransObject(&tr);
        rc = rows.Retrieve(catText, schemText, nullptr);
        rows.ClearTransObject();
        // This Retrieve has no cancel argument, so the thread's stop signal takes its place. Rows
        // of a stopped read are not added.
        canceled = stopping();
        if (!canceled && !QVSqlFailed(rc)) AddRows(rows, rows.GetColNumColumnName(), kind, cat, schem);
      } else {
        CDOstrelTableAddInfo rows(object, type);
        rows.SetTransObject(&tr);
        rc = rows.Retrieve(catText, schemText, nullptr, canceled);
        rows.ClearTransObject();
        if (!canceled && !stopping() && !QVSqlFailed(rc)) AddRows(rows, rows.GetColNumColumnName(), kind, cat, schem);
      }
      if (canceled || stopping()) return 4096;
      if (QVSqlFailed(rc) && rc != SQL_NO_DATA) {
        fail(kind, kind == AddInfo ? "additional info" : kind == Identity ? "identity types" : "primary keys");
        continue;
      }
    }
    // Set even if no row came. A table without an entry then means it has nothing of this kind,
    // and CopyColInfo does not query it again.
    m_bHas[k] = true;
  }
  return 0;
}

// ---- the store ------------------------------------------------------------------------------------

CDOstrelCmpTableCol::CDOstrelCmpTableCol(COstrelCmpTableCol* cmp, uint32_t side)
    : CDOstrelCmpTableMetaData(cmp, side),
      m_pCmpCol(cmp),
      m_doAddInfo(OBJECTTYPE::TableColumn, SQLTYPE::AdditionalInfo) {}

CDOstrelCmpTableCol::~CDOstrelCmpTableCol() = default;

const OBJECTTYPE& CDOstrelCmpTableCol::GetObjectType() const { return OBJECTTYPE::TableColumn; }
const SQLRSTYPE& CDOstrelCmpTableCol::GetSQLRSType() const { return SQLRSTYPE::TableColumns; }

CDOstrelCmpSchObjMetaData* CDOstrelCmpTableCol::CreateTempDo() {
  return new CDOstrelCmpTableCol(m_pCmpCol, GetSide());
}

int32_t CDOstrelCmpTableCol::GetTableObjectSortSequence(int64_t rowID) const {
  SQLLEN ind = SQL_NULL_DATA;
  const int32_t v = GetItemLong(GetRowFromIDChecked(rowID), m_nColOrdinalPosition, &ind);
  // -1 puts a column of unknown position ahead of the others, as ODBC counts positions from 1.
  return ind == SQL_NULL_DATA ? -1 : v;
}

uint64_t CDOstrelCmpTableCol::GetRetrievedCount() const {
  return IsMany() ? m_nItemsDone.load() : GetBaseCount();
}

CDOstrelCmpSchObjBase* CDOstrelCmpTableCol::GetDoCmpTableMain() const {
  IOstrelCmpTableFcd* fcd = GetCmpTableFcd();
  // A dynamic_cast of null gives null, so a missing main comparison ends in a null result, as an
  // object of another type does.
  auto* main = fcd ? dynamic_cast<COstrelCmpSchObjBase*>(fcd->GetCmpTableMain()) : nullptr;
  return main ? main->GetDoCmpSchObjBase(GetSideIndex()) : nullptr;
}

// ---- describing --------------------------------------------------------------------------------------

int32_t CDOstrelCmpTableCol::GetResultSetInfo(CQVSQLColumns& columns) {
  columns.ResetRows(false);
  COstrelFcd* fcd = GetCmpDyn() ? GetCmpDyn()->GetFcd() : nullptr;
  if (!fcd || IsSetNA()) return 0;
  const int side = GetSideIndex();
  // No return may come between here and ReleaseConnection, or the connection would stay taken.
  CQVTr* tr = fcd->AcquireConnection(side, DSPOOL::Whole);
  if (!tr) return -1;
  const bool many = IsMany();
  int32_t ordinal = 1;
  int16_t key = 1;
  uint64_t id = 0;
  auto add = [&](const char* label, int16_t type, const char* typeName, int64_t size) {
    return AddResultSetInfoRow(columns, label, type, typeName, id, ordinal, 0, size);
  };
  auto unsignedCol = [](tagQVSQLColumnsRow* r) {
    if (r) r->desc_unsigned = 1, r->desc_unsigned_ind = sizeof(int16_t);
  };
  add(szCN_pk_seq, SQL_SMALLINT, SMALLINT, -1);
  add(szCN_column_name, SQL_VARCHAR, VARCHAR, 256);
  if (many) {
    // These labels come from the connection, not from the constants, so they can differ from one
    // product to another.
    if (tr->IsObjectCatSupported()) add(tr->GetCatalogTerm(), SQL_VARCHAR, VARCHAR, 520);
    if (tr->IsSchemaNameSupported()) add(tr->GetSchemaTerm(), SQL_VARCHAR, VARCHAR, 256);
    add(tr->GetTableTerm(), SQL_VARCHAR, VARCHAR, 256);
    tagQVSQLColumnsRow* t = add(szCN_table_id, SQL_INTEGER, INTEGER, -1);
    unsignedCol(t);
    AddDefaultHide(szCN_table_id);
    // Item ids start at 0 again for each table, so with many tables the table id has to be part of
    // the key.
    if (t) columns.AdjustKeySeq(t, key);
  }
  add(szCN_type_name, SQL_VARCHAR, VARCHAR, 256);
  add(szCN_data_type, SQL_SMALLINT, SMALLINT, -1);
  unsignedCol(add(szCN_column_size, SQL_SIZE_T_INT, SIZE_T_INT, -1));
  add(szCN_decimal_digits, SQL_SMALLINT, SMALLINT, -1);
  add(szCN_identity_ind, SQL_SMALLINT, SMALLINT, -1);
  add(szCN_unsigned_ind, SQL_SMALLINT, SMALLINT, -1);
  add(szCN_nullable, SQL_SMALLINT, SMALLINT, -1);
  add(szCN_column_def, SQL_LONGVARCHAR, TEXT, TEXT_SZ);
  add(szCN_ordinal_position, SQL_INTEGER, INTEGER, -1);
  tagQVSQLColumnsRow* item = add(szCN_item_id, SQL_SIZE_T_INT, SIZE_T_INT, -1);
  unsignedCol(item);
  AddDefaultHide(szCN_item_id);
  // An item id is the index of a settings item, which is asked for by side. The two columns of a
  // pair thus get the same key even if their names differ.
  if (item) columns.AdjustKeySeq(item, key);
  // Runs after the fixed columns are in place, because it leaves out any label it finds among
  // them.
  AdjustResultSetInfo(columns, tr);
  fcd->ReleaseConnection(side, tr, DSPOOL::Whole);
  columns.BuildMap(columns.m_colColumnName, 0);
  IgnoreCatalogColumns(columns);
  return 0;
}

template <class Q>
void CDOstrelCmpTableCol::DescribeQuery(CQVSQLColumns& out, Q& query, const SQLRSTYPE& kind, CQVTr* tr,
                                        bool logFailure) {
  COstrelDsPoolList* pool = GetDsPoolList();
  long code = 0;
  // With a description in the cache no parameters are set and the query is not described.
  if (pool && pool->GetResultSetInfo(out, kind, IsMany(), code)) return;
  query.SetTransObject(tr);
  const std::string cat = GetEffectiveObjectCat(tr), schem = GetEffectiveObjectSchem(tr),
                    name = GetEffectiveObjectName(tr);
  // The query gets the table's three names before it is described. If it does not take them, that
  // counts as an error, -1.
  const int32_t rc = query.SetParms({cat.c_str(), schem.c_str(), name.c_str()}) ? query.GetResultSetInfo(out) : -1;
  query.ClearTransObject();
  CQVThread* worker = CQVThread::GetWorkerThread();
  if (rc < 0 || (rc & 0x1000) || (worker && worker->IsStopSignaled())) {
    out.ResetRows(false);
    // Tells an error from a stop: both empty the description, but only an error is logged, and
    // only if the caller wants it.
    if (rc < 0 && logFailure) {
      std::string text;
      GetSQLSchObjName(text, 0);
      CQVMsg::Get().LogError(("Failed to get column additional info resultset for " + text).c_str());
    }
  }
  // Cached for both forms: the columns do not depend on how many tables are read.
  if (pool) {
    pool->SetResultSetInfo(out, kind, false, 0);
    pool->SetResultSetInfo(out, kind, true, 0);
  }
}

int32_t CDOstrelCmpTableCol::AdjustResultSetInfo(CQVSQLColumns& columns, CQVTr* tr) {
  // Describing can run again, and labels left from the last time would be looked up and copied
  // twice.
  m_vIdentityCols.clear();
  m_vAddInfoCols.clear();
  COstrelDsPoolRepository* rep = Repository();
  if (!rep || !tr) return 0;
  auto append = [&](const CQVSQLColumns& info, std::vector<std::string>& labels) {
    for (uint64_t i = 0; i < info.GetRowCount(); ++i) {
      const tagQVSQLColumnsRow* r = info.GetRow(i);
      if (!r || IsNullInd(r->column_name_ind) || IsIdentityColumn(r->column_name)) continue;
      // A label the layout has already stays the layout's.
      if (FindColumn(columns, r->column_name)) continue;
      // Only a label whose column was really added is remembered, since the lists are later used
      // to find positions and to copy values.
      if (AddResultSetInfoRow(columns, *r, 0)) labels.emplace_back(r->column_name);
    }
  };
  // Identity labels go in first. A label that both queries return is then already in the layout
  // when the additional info comes, and belongs to the identity list alone.
  if (rep->HasObjectSQL(tr, OBJECTTYPE::TABLE, SQLTYPE::IdentityType)) {
    CQVSQLColumns info;
    Describable<CDOstrelTableIdentityType> query;
    DescribeQuery(info, query, SQLRSTYPE::IdentityType, tr, false);
    // OnSetDataObject takes the first of these labels as the identity type and the script treats
    // the rest as details, so the query has to select the type first.
    append(info, m_vIdentityCols);
  }
  if (rep->HasObjectSQL(tr, m_doAddInfo.GetObjectType(), m_doAddInfo.GetSQLType())) {
    CQVSQLColumns info;
    Describable<CDOstrelTableAddInfo> query(m_doAddInfo.GetObjectType(), m_doAddInfo.GetSQLType());
    DescribeQuery(info, query, SQLRSTYPE::TableColumns, tr, true);
    append(info, m_vAddInfoCols);
  }
  return 0;
}

void CDOstrelCmpTableCol::OnResetDataObject() {
  CDOstrelCmpTableMetaData::OnResetDataObject();
  // A new position member has to join this list, or it would keep its old value after the layout
  // has changed.
  for (int64_t* c : {&m_nColPKSeq, &m_nColColumnName, &m_nColTypeName, &m_nColDataType, &m_nColColumnSize,
                     &m_nColDecimalDigits, &m_nColIdentityInd, &m_nColUnsignedInd, &m_nColNullable, &m_nColColumnDef,
                     &m_nColOrdinalPosition, &m_nColItemID, &m_nColTableID, &m_nColIdentityType, &m_nColAddInfo})
    *c = -1;
  m_doAddInfo.ResetRows(false);
}

void CDOstrelCmpTableCol::OnSetDataObject() {
  CDOstrelCmpTableMetaData::OnSetDataObject();
  auto col = [this](const char* name) { return GetResultSetCol(name, true); };
  m_nColPKSeq = col(szCN_pk_seq);
  m_nColColumnName = col(szCN_column_name);
  m_nColTypeName = col(szCN_type_name);
  m_nColDataType = col(szCN_data_type);
  m_nColColumnSize = col(szCN_column_size);
  m_nColDecimalDigits = col(szCN_decimal_digits);
  m_nColIdentityInd = col(szCN_identity_ind);
  m_nColUnsignedInd = col(szCN_unsigned_ind);
  m_nColNullable = col(szCN_nullable);
  m_nColColumnDef = col(szCN_column_def);
  m_nColOrdinalPosition = col(szCN_ordinal_position);
  m_nColItemID = col(szCN_item_id);
  m_nColTableID = col(szCN_table_id);
  m_nColIdentityType = m_vIdentityCols.empty() ? -1 : col(m_vIdentityCols.front().c_str());
  m_nColAddInfo = m_vAddInfoCols.empty() ? -1 : col(m_vAddInfoCols.front().c_str());
  std::map<std::string, std::string> types;
  PopulateSQLDataTypeMap(types);
  SetValueMap(m_nColDataType, types);
  SetValueMap(m_nColPKSeq, "", std::map<std::string, std::string>{});
  // The codes are ODBC's: SQL_NO_NULLS 0, SQL_NULLABLE 1, SQL_NULLABLE_UNKNOWN 2.
  SetValueMap(m_nColNullable,
              std::map<std::string, std::string>{{"0", "not null"}, {"1", "null"}, {"2", "unknown"}});
  SetValueMap(m_nColIdentityInd, std::map<std::string, std::string>{{"1", "identity"}});
  SetValueMap(m_nColUnsignedInd, "", std::map<std::string, std::string>{{"1", "unsigned"}});
  if (m_nColIdentityType >= 0) {
    std::map<std::string, std::string> kinds;
    // The map is keyed by text, hence to_string. The labels are in lower case here, as they are in
    // the script's identity_type_desc.
    for (const IDENTITY_TYPE* t : IDENTITY_TYPE::GetValues()) kinds[std::to_string(t->GetID())] = Lower(t->GetLabel());
    SetValueMap(m_nColIdentityType, kinds);
  }
}

void CDOstrelCmpTableCol::InitRow(RowT* row) {
  CDOstrelCmpTableMetaData::InitRow(row);
  // 0 stands for "no identity". CopyColInfo writes this cell only for a column with an identity
  // row, and FindIdentityColumn passes over the zeros.
  if (m_nColIdentityType >= 0) SetItemShort(row, m_nColIdentityType, 0, sizeof(int16_t));
}

int32_t CDOstrelCmpTableCol::GetRowImageInfo(int64_t rowID, ImageInfo& info) {
  info.clear();
  const RowT* row = GetRowFromIDChecked(rowID);
  if (!row) return 0;
  // The cell also takes the sequence of a unique index that serves as key, so such a column gets
  // the second image too.
  info.set(IsNull(row, m_nColPKSeq) ? 15360 : 15375, 0);
  return 1;
}

int32_t CDOstrelCmpTableCol::Retrieve(uint64_t& count) {
  count = 0;
  // Both sides are filled together, by whichever side is retrieved first.
  if (m_pCmpCol) {
    const int32_t rc = m_pCmpCol->FillRows();
    // The sign has to be tested as well: -1 has the 0x1000 bit set, so without it an error would
    // be taken for a stop.
    if (rc > 0 && (rc & 0x1000)) return RetrieveStopped();
    if (rc < 0) {
      PushStatus(DO_STATUS::ERR);
      return -1;
    }
  }
  count = GetBaseCount();
  if (IsSetNA()) return 0;
  return OnRetrieve(count, 0);
}

void CDOstrelCmpTableCol::SetCurrentObject(const char* cat, const char* schem, const char* name) {
  // Names the table that the next CopyColInfo works on. It reads these three back for its queries,
  // for the lookup in the facts and for the table's own columns, so set them before each table.
  SetObjectParm(PARM_CAT, cat);
  SetObjectParm(PARM_SCHEM, schem);
  SetObjectParm(PARM_NAME, name);
}

void CDOstrelCmpTableCol::SetItemBig(RowT* row, int64_t col, int64_t value, SQLLEN ind) {
  tagBoundColAttr* a = GetResultSetBCA(col);
  if (!row || !a) return;
  if (ind == SQL_NULL_DATA) {
    SetItemNull(row, col);
    return;
  }
  // Only a 64-bit integer column with a fixed buffer of at least eight bytes takes the value as it
  // is. Any other gets its decimal text, 256 as "256".
  if ((a->m_nCType == SQL_C_SBIGINT || a->m_nCType == SQL_C_UBIGINT) && !a->m_bDynBuf &&
      a->m_cbBufLen >= static_cast<int64_t>(sizeof value)) {
    // A bound address need not be aligned for int64_t, so the bytes are copied instead of
    // assigned.
    std::memcpy(GetValPtrDyn(row, *a), &value, sizeof value);
    *GetINDPtr(row, *a) = sizeof value;
    return;
  }
  SetItem(row, col, std::to_string(value));
}

// ---- filling --------------------------------------------------------------------------------------------

int32_t CDOstrelCmpTableCol::CopyColInfo(COstrelCmpSettings& settings, CDOstrelTableColDefault& defaults,
                                         CDOstrelTableAddInfo* addInfo, CDOstrelTableIdentityType* identity,
                                         std::atomic<uint64_t>* retrieved, int32_t tableSeq, NODE* node,
                                         CQVThread* thread, const COstrelTableColFacts* facts) {
  using F = COstrelTableColFacts;
  auto stopping = [thread] { return thread && thread->IsStopSignaled(); };
  const std::string cat = GetParmValue(PARM_CAT), schem = GetParmValue(PARM_SCHEM), name = GetParmValue(PARM_NAME);
  uint64_t rows = 0;
  bool canceled = false;
  // A kind the facts hold is not queried again. The defaults reader is needed all the same, as its
  // connection is used for the rows.
  if (!facts || !facts->Has(F::Defaults)) {
    defaults.RetrieveDefaults(cat.c_str(), schem.c_str(), name.c_str(), rows, canceled);
    if (canceled || stopping()) return 4096;
  }
  if (addInfo && (!facts || !facts->Has(F::AddInfo))) {
    addInfo->Retrieve(cat.c_str(), schem.c_str(), name.c_str(), canceled);
    if (canceled || stopping()) return 4096;
  }
  // If the facts are there but this is null, the schema read found nothing for the table; the
  // kinds it holds then count as empty.
  const F::tagTable* table = facts ? facts->Find(cat, schem, name) : nullptr;
  const uint64_t items = settings.GetItemCountBase();
  const int side = GetSideIndex();
  for (uint64_t i = 0; i < items; ++i) {
    if (stopping()) return 4096;
    // Items cover both sides. One without a column on this side gives no settings row and no row
    // here, so the ids can have gaps: 0, 2 when item 1 exists on the other side only.
    if (const SettingsRow* row = settings.GetRowFromItemID(side, i))
      CopyColInfo(*row, defaults, addInfo, identity, i, tableSeq, node, facts, table);
  }
  // Counts tables, not columns, and only when the table is complete: a stop returns before this.
  if (retrieved) ++*retrieved;
  return 0;
}

// Adds the row of one column. Most cells are written as their values are found, but the type text
// comes last, because the additional info read just before it can still put a character set or
// another type name into info.
int32_t CDOstrelCmpTableCol::CopyColInfo(const SettingsRow& s, CDOstrelTableColDefault& defaults,
                                         CDOstrelTableAddInfo* addInfo, CDOstrelTableIdentityType* identity,
                                         uint64_t item, int32_t tableSeq, NODE* node, const COstrelTableColFacts* facts,
                                         const COstrelTableColFacts::tagTable* table) {
  using F = COstrelTableColFacts;
  // Each kind is decided for itself: defaults may come from the facts while the identity types
  // come from the single-table store.
  const bool factDefaults = facts && facts->Has(F::Defaults), factAddInfo = facts && facts->Has(F::AddInfo),
             factIdentity = facts && facts->Has(F::Identity);
  // A column's row of a kind the facts hold: the first of its name.
  auto factRow = [](const auto& rows, const char* column, bool caseless) -> decltype(&rows.front()) {
    // Identity rows are matched without regard to case, defaults and additional info exactly. The
    // branches that read the single-table stores compare in the same way, so both sources should
    // give the same match.
    for (const auto& r : rows)
      if ((caseless ? strcasecmp(r.first.c_str(), column) : strcmp(r.first.c_str(), column)) == 0) return &r;
    return nullptr;
  };
  auto setValue = [this](RowT* row, int64_t to, const std::optional<std::string>& v) {
    if (!v)
      SetItemNull(row, to);
    else
      SetItem(row, to, *v);
  };
  uint64_t id = 0;
  RowT* row = AddRow(id, 0);
  if (!row) return -1;
  const char* column = IsNullInd(s.column_name_ind) ? "" : s.column_name;
  SetItem(row, m_nColColumnName, column);
  // The connection of the defaults reader comes first and the store's own is the substitute. Both
  // may be missing, which is why tr is tested further down.
  CQVTr* tr = defaults.GetTransObject() ? defaults.GetTransObject() : GetTrans();

  tagDataTypeNameInfo info;
  info.m_nDataTypeInd = s.data_type_ind;
  info.m_nDataType = s.data_type;
  info.m_nTypeNameInd = s.type_name_ind;
  info.m_pszTypeName = s.type_name;
  info.m_nColumnSizeInd = s.column_size_ind;
  info.m_nColumnSize = s.column_size;
  info.m_nDecimalDigitsInd = s.decimal_digits_ind;
  info.m_nDecimalDigits = s.decimal_digits;
  if (!IsNullInd(s.udt_type_name_ind)) info.SetDriverTypeName(s.udt_type_name);

  SetItemShort(row, m_nColIdentityInd, s.identity_ind, s.identity_ind_ind);
  // The identity-type row of this column, when the table has one.
  if (factIdentity) {
    // A column without an identity row is left alone and keeps the 0 that InitRow wrote.
    if (const auto* r = m_nColIdentityType >= 0 && table ? factRow(table->m_vIdentity, column, true) : nullptr)
      for (const std::string& label : m_vIdentityCols) {
        const int64_t to = GetResultSetCol(label.c_str(), true);
        if (to < 0) continue;
        for (const auto& [from, v] : r->second)
          if (strcasecmp(from.c_str(), label.c_str()) == 0) {
            setValue(row, to, v);
            break;
          }
      }
  } else if (identity && m_nColIdentityType >= 0 && identity->GetColNumColumnName() >= 0) {
    for (uint64_t r = 0; r < identity->GetBaseCount(); ++r) {
      const char* n = identity->GetColumnName(r);
      if (!n || strcasecmp(n, column) != 0) continue;
      std::string text;
      for (const std::string& label : m_vIdentityCols) {
        const int64_t from = identity->GetDataObjectCol(label.c_str(), false);
        const int64_t to = GetResultSetCol(label.c_str(), true);
        // A label is copied only if both the query's result and the layout have it.
        if (from < 0 || to < 0) continue;
        const int64_t rowID = static_cast<int64_t>(identity->GetRowID(r));
        SQLLEN ind = SQL_NULL_DATA;
        const char* v = identity->GetItemString(rowID, from, &ind);
        if (ind == SQL_NULL_DATA)
          SetItemNull(row, to);
        else
          SetItem(row, to, v);
      }
      // The first row with the column's name is used, as factRow does for the facts.
      break;
    }
  }
  SetItemShort(row, m_nColDataType, s.data_type, s.data_type_ind);
  SetItemBig(row, m_nColColumnSize, s.column_size, s.column_size_ind);
  SetItemShort(row, m_nColDecimalDigits, s.decimal_digits, s.decimal_digits_ind);
  // The side's own key: the primary key, else the unique index that keys it.
  if (!IsNullInd(s.pk_seq_ind))
    SetItemShort(row, m_nColPKSeq, s.pk_seq, s.pk_seq_ind);
  else
    SetItemShort(row, m_nColPKSeq, s.rs_key_seq, s.rs_key_seq_ind);
  SetItemShort(row, m_nColUnsignedInd, s.desc_unsigned, s.desc_unsigned_ind);
  SetItemShort(row, m_nColNullable, s.nullable, s.nullable_ind);
  SetItemInteger(row, m_nColOrdinalPosition, s.ordinal_position, s.ordinal_position_ind);

  // The default: trimmed; on the MySQL group the catalogue's bare text of a
  // quoted type gets the type's quotes, so it reads as the literal it is
  // (a keyword or an expression is no literal).
  SetItemNull(row, m_nColColumnDef);
  // With facts one pass is enough, since factRow finds the column itself. No table means no pass,
  // so table is not null inside the loop.
  const uint64_t defaultRows = factDefaults ? (table ? 1 : 0) : defaults.GetRowCount();
  for (uint64_t r = 0; r < defaultRows; ++r) {
    const char* raw = nullptr;
    if (factDefaults) {
      const auto* f = factRow(table->m_vDefaults, column, false);
      if (!f) break;
      raw = f->second ? f->second->c_str() : nullptr;
    } else {
      const tagQVSQLColumnsRow* d = defaults.GetRow(r);
      if (!d || IsNullInd(d->column_name_ind) || strcmp(d->column_name, column) != 0) continue;
      raw = defaults.GetColumnDef(d);
    }
    // The column was found but has no default: the cell stays null as set above, and the search
    // ends.
    if (!raw) break;
    std::string text = TrimText(raw);
    COstrelDsPoolRepository* rep = Repository();
    COstrelDsPoolList* pool = GetDsPoolList();
    const TQVSQLGetTypeInfo::tagBUF* type = nullptr;
    // With quote marks as prefix and suffix, abc becomes 'abc'. 'abc' already starts with the
    // prefix and stays, as does current_timestamp(), which is an expression; a type without a
    // prefix gets nothing. The quotes go round the untrimmed text, so blanks inside the value are
    // kept. The pointers are tested before they are used, so the order of the conditions counts.
    if (tr && tr->GetDBMSType().GetGroup().Is(DBMSGroup::MySQL) && rep &&
        rep->HasObjectSQL(tr, OBJECTTYPE::ColDefault, SQLTYPE::RS) && pool && !IsNullInd(s.data_type_ind) &&
        pool->SQLGetTypeInfo(&type, s.data_type) == 0 && type && type->ind_literal_prefix != SQL_NULL_DATA &&
        type->ind_literal_suffix != SQL_NULL_DATA && *type->literal_prefix && *type->literal_suffix &&
        raw[0] != type->literal_prefix[0] && !tr->IsKeyWord(raw) && !IsExpressionText(text))
      text = std::string(type->literal_prefix) + raw + type->literal_suffix;
    SetItem(row, m_nColColumnDef, text);
    break;
  }
  SetItemBig(row, m_nColItemID, static_cast<int64_t>(item), sizeof(int64_t));
  // A negative number means a single table, whose layout has none of these columns. With many
  // tables the catalogue and schema can still be absent, where the connection does not support
  // them, hence the tests of their positions.
  if (tableSeq >= 0) {
    if (GetColNumObjectCat() >= 0) SetItem(row, GetColNumObjectCat(), GetParmValue(PARM_CAT));
    if (GetColNumObjectSchem() >= 0) SetItem(row, GetColNumObjectSchem(), GetParmValue(PARM_SCHEM));
    if (GetColNumObjectName() >= 0) SetItem(row, GetColNumObjectName(), GetParmValue(PARM_NAME));
    SetItemInteger(row, m_nColTableID, tableSeq, sizeof(int32_t));
  }
  // Additional information of the column: the character set and a custom
  // type name feed the type text; every namesake column is shown.
  // The label and value of one of the column's additional-info values.
  auto addValue = [&](const char* label, const char* v, bool isNull) {
    if (strcasecmp(label, "character_set") == 0 && !isNull) {
      std::strncpy(info.m_szCharacterSet, v, sizeof info.m_szCharacterSet - 1);
      // strncpy writes no end mark when the text fills the buffer, so the last byte is set by
      // hand. The indicator then holds the length of what fitted.
      info.m_szCharacterSet[sizeof info.m_szCharacterSet - 1] = 0;
      info.m_nCharacterSetInd = static_cast<int64_t>(std::strlen(info.m_szCharacterSet));
    }
    // Either label replaces the type name taken from the settings row; if a row has both, the
    // later one counts. The value is also shown under its own label when the layout has it.
    if ((strcasecmp(label, "custom_type_name") == 0 || strcasecmp(label, "column_type") == 0) && !isNull)
      info.SetDriverTypeName(v);
    const int64_t to = GetResultSetCol(label, true);
    if (to < 0) return;
    if (isNull)
      SetItemNull(row, to);
    else
      SetItem(row, to, v);
  };
  if (factAddInfo) {
    // A null addInfo turns the additional info off even when the facts hold it.
    if (const auto* r = addInfo && !m_vAddInfoCols.empty() && table ? factRow(table->m_vAddInfo, column, false)
                                                                     : nullptr)
      for (const auto& [label, v] : r->second)
        if (strcasecmp(label.c_str(), "column_name") != 0) addValue(label.c_str(), v ? v->c_str() : "", !v);
  } else if (addInfo && !m_vAddInfoCols.empty() && addInfo->GetBaseCount() && addInfo->GetColNumColumnName() >= 0) {
    for (uint64_t r = 0; r < addInfo->GetBaseCount(); ++r) {
      const int64_t rowID = static_cast<int64_t>(addInfo->GetRowID(r));
      if (strcmp(addInfo->GetItemString(rowID, addInfo->GetColNumColumnName()), column) != 0) continue;
      for (int64_t c = 0; c < static_cast<int64_t>(addInfo->GetDataObjectColCount()); ++c) {
        const char* label = addInfo->GetDataObjectColName(c);
        if (!label || strcasecmp(label, "column_name") == 0) continue;
        SQLLEN ind = SQL_NULL_DATA;
        const char* v = addInfo->GetItemString(rowID, c, &ind);
        addValue(label, v, ind == SQL_NULL_DATA);
      }
      break;
    }
  }
  std::string type;
  // Needs the connection for the product's way of writing types. Without one the text stays empty.
  if (tr) tr->GetDBMSType().GetDataTypeDecoratedName(tr, type, info);
  if (type.size() > TYPE_NAME_MAX) {
    // Cut with a warning, because two types that differ only past the limit will read the same
    // afterwards.
    type.resize(TYPE_NAME_MAX);
    CQVMsg::Get().LogWarning(("Truncated type name '" + type + "'").c_str());
  }
  SetItemNillIsNull(row, m_nColTypeName, type.c_str());
  // FindIdentityColumn reads this tag from a table's first row to find the settings stored for
  // that table. Rows without a node fall back on the comparison's own.
  if (node) row->ctrl.m_pTag = node;
  return 0;
}

bool CDOstrelCmpTableCol::GetColumnDef(const char* name, std::string& out) const {
  out.clear();
  if (!name || m_nColColumnName < 0 || m_nColColumnDef < 0) return false;
  for (uint64_t i = 0; i < GetBaseCount(); ++i) {
    const auto* row = GetRowFromID(GetRowID(i));
    if (strcmp(GetItemString(row, m_nColColumnName), name) != 0) continue;
    SQLLEN ind = SQL_NULL_DATA;
    const char* v = GetItemString(row, m_nColColumnDef, &ind);
    // A default of NULL, in any case and without quotes, counts as no default, so the answer is
    // false as for a null cell or an unknown column. The quoted text 'NULL' is a real default.
    if (ind == SQL_NULL_DATA || strcasecmp(v, "NULL") == 0) return false;
    out = v;
    return true;
  }
  return false;
}

// ---- scripting as XML -------------------------------------------------------------------------------------

bool CDOstrelCmpTableCol::FindIdentityColumn(const std::vector<uint64_t>& rows, tagIdentity& out) {
  CQVTr* tr = GetTrans();
  const DBMSTYPE* dialect = tr ? tr->GetDBMSTypePtr() : nullptr;
  if (!dialect) return false;
  if (dialect->IsIdentityDirectSupport()) {
    for (uint64_t id : rows) {
      const auto* row = GetRowFromID(id);
      // Without an identity-type column only the driver's flag is there to judge by, and 1 means
      // the plain identity type. With one, any value but 0 is the type itself.
      if (m_nColIdentityType < 0) {
        SQLLEN ind = SQL_NULL_DATA;
        if (GetItemShort(row, m_nColIdentityInd, &ind) != 1 || ind == SQL_NULL_DATA) continue;
        out.m_nType = IDENTITY_TYPE::Identity.GetID();
      } else {
        const int16_t t = GetItemShort(row, m_nColIdentityType);
        if (t == 0) continue;
        out.m_nType = static_cast<uint32_t>(t);
      }
      out.m_strName = GetItemString(row, m_nColColumnName);
      return true;
    }
  }
  // Also reached when the product supports identity columns directly but none of the rows is one.
  if (!dialect->IsIdentityIndirectSupport() || rows.empty()) return false;
  // Fed by a sequence: the column and sequence the user stored for the
  // table's result set on this side (the node of the table's first row).
  const auto* first = GetRowFromID(rows.front());
  NODE* node = first && first->ctrl.m_pTag ? static_cast<NODE*>(first->ctrl.m_pTag) : GetCmpNode();
  const int32_t rsOid = node ? node->GetRsOid(GetSideIndex()) : -1;
  // -1 means there is no result set on this side under which anything could be stored.
  if (rsOid == -1) return false;
  CDOstrelTableIdentSettings stored;
  // Leaves as an int32_t, 4096 for a stop and -1 for a failure, and ScriptAsXMLHelper catches it
  // and returns it as its result.
  if (stored.Load(rsOid) != 0) throw int32_t{StopRequested() ? 4096 : -1};
  if (StopRequested()) throw int32_t{4096};
  out.m_strName = stored.GetPropertyIdentColumnName();
  if (out.m_strName.empty()) return false;
  out.m_nType = IDENTITY_TYPE::SQLSequence.GetID();
  out.m_bStored = true;
  out.m_strSeqSchem = stored.GetPropertyIdentSeqSchem();
  out.m_strSeqName = stored.GetPropertyIdentSeqName();
  return true;
}

int32_t CDOstrelCmpTableCol::ScriptAsXML(SCRIPTASXML_PARAM& param) {
  // Kept for the length of the base's call only: WriteIdentityInfo is reached from within it and
  // takes the document from this member.
  m_pScriptAs = param.m_pScriptAs;
  const int32_t rc = CDOstrelCmpTableMetaData::ScriptAsXML(param);
  m_pScriptAs = nullptr;
  return rc;
}

int32_t CDOstrelCmpTableCol::WriteIdentityInfo(std::ostream& os, const TableEntry& table, uint64_t rowID) {
  using X = IOstrelScriptAsXML;
  auto* doc = dynamic_cast<IOstrelScriptAsXMLDoc*>(m_pScriptAs);
  COstrelDsPoolRepository* rep = Repository();
  CQVTr* tr = GetTrans();
  // The step is optional. With no XML document, no connection or no such script for the product,
  // nothing is written and the result is still 0.
  if (!doc || !rep || !tr || !rep->HasObjectScript(tr, OBJECTTYPE::TableColumn, SQLTYPE::SelectIdentityInfo))
    return 0;
  std::unique_ptr<COstrelScriptAs> nested = doc->NewXMLScriptObject();
  auto* nestedDoc = dynamic_cast<IOstrelScriptAsXMLDoc*>(nested.get());
  if (!nestedDoc) return 0;
  // The template reads the column's own XML, with its table around it and
  // without this step.
  tagTableObject object;
  GetTableObject(object, static_cast<int64_t>(rowID));
  TableGrouping one;
  one[table.first][object].push_back(rowID);
  // Holds a pointer into one, which therefore has to stay as it is until the helper returns.
  const std::vector<const TableEntry*> only{&*one.begin()};
  // The flag 2 keeps the helper from calling this method again for the same column, which would
  // never end.
  const int32_t rc = ScriptAsXMLHelper(only, 0, 1, nestedDoc->GetXMLStream(), 2u);
  if (rc != 0) return rc;
  COstrelFcd* fcd = GetCmpDyn() ? GetCmpDyn()->GetFcd() : nullptr;
  CQVTr* conn = fcd ? fcd->AcquireConnection(GetSideIndex(), 0) : nullptr;
  // Nothing has been acquired at this point, so returning is fine. A missing connection is
  // reported as a stop if one was asked for, else as an error.
  if (!conn) return StopRequested() ? 4096 : -1;
  // Works on the nested document, which is declared earlier and so outlives it.
  CDOstrelTableIdentityInfo query(nested.get());
  query.SetTransObject(conn);
  bool canceled = false;
  int32_t out = 0;
  // Only the first row is used, each column giving an element named by its label. A query that
  // fails or finds nothing writes none, and out stays 0.
  if (QVSqlOk(query.Retrieve(canceled)) && !canceled && query.GetBaseCount() > 0)
    for (uint32_t c = 0; c < query.GetDataObjectColCount() && out >= 0; ++c) {
      GETTEXT gt(512, GETTEXT::BINARY_NO_PREFIX | GETTEXT::NO_FORMAT);
      const char* label = query.GetDataObjectColName(c);
      out = X::WriteElement(os, label ? label : "", query.GetItemText(0, c, gt), X::ELEMENT_NAME_BLANKS);
    }
  // The query gives up the connection before it goes back, as somebody else may get it next.
  query.ClearTransObject();
  fcd->ReleaseConnection(GetSideIndex(), conn, 0);
  return canceled || StopRequested() ? 4096 : out;
}

// Writes the tables from first up to but not including end. A failed write travels on as a
// negative rc that skips the steps after it, while a stop is thrown as 4096; both end as the
// return value.
int32_t CDOstrelCmpTableCol::ScriptAsXMLHelper(const std::vector<const TableEntry*>& tables, size_t first, size_t end,
                                               std::ostream& os, uint32_t flags) {
  const bool wrapper = (flags & SCRIPTASXML_PARAM::NO_TABLE_WRAPPER) != SCRIPTASXML_PARAM::NO_TABLE_WRAPPER;
  using X = IOstrelScriptAsXML;
  const char* plural = OBJECTTYPE::TableColumn.GetScriptAsXMLTag(true);
  const char* singular = OBJECTTYPE::TableColumn.GetScriptAsXMLTag(false);
  try {
    int32_t rc = WriteRangeStart(os, wrapper, first);
    for (size_t t = first; t < end && rc >= 0; ++t) {
      if (StopRequested()) throw int32_t{4096};
      const TableEntry& entry = *tables[t];
      // The columns of the table in table order (the grouping's order).
      std::vector<uint64_t> rows;
      for (const auto& [object, ids] : entry.second) rows.insert(rows.end(), ids.begin(), ids.end());
      if (wrapper && (rc = WriteTableStart(os, entry.first)) < 0) break;
      tagIdentity identity;
      FindIdentityColumn(rows, identity);
      rc = X::WriteTag(os, plural, 0);
      for (uint64_t id : rows) {
        if (rc < 0) break;
        if (StopRequested()) throw int32_t{4096};
        const auto rowID = static_cast<int64_t>(id);
        const std::string name = CellText(rowID, m_nColColumnName, false);
        rc = X::WriteTag(os, singular, 0);
        if (rc >= 0) rc = X::WriteElement(os, "col_name", Identifier(name).c_str(), 0);
        // Compared with the plain name, not with the form Identifier made for col_name. At most
        // the columns of this one name get an identity element.
        if (rc >= 0 && !identity.m_strName.empty() && name == identity.m_strName) {
          rc = X::WriteTag(os, "identity", 0);
          if (rc >= 0) rc = X::WriteElement(os, "ind", "", 0);
          if (rc >= 0) rc = X::WriteElement(os, "identity_type", std::to_string(identity.m_nType).c_str(), 0);
          if (rc >= 0)
            rc = X::WriteElement(os, "identity_type_desc",
                                 Lower(IDENTITY_TYPE::GetFromID(identity.m_nType).GetLabel()).c_str(), 0);
          // Starts at 1 because the first label is the type, written above as identity_type. With
          // no labels the loop does not run.
          for (size_t k = 1; k < m_vIdentityCols.size() && rc >= 0; ++k) {
            const std::string text = CellText(rowID, GetResultSetCol(m_vIdentityCols[k].c_str(), true), false);
            if (!text.empty()) rc = X::WriteElement(os, m_vIdentityCols[k].c_str(), text.c_str(), 0);
          }
          // What the product's identity-information template selects for
          // the column; not for the nested document that template reads.
          if (rc >= 0 && !(flags & 2u)) rc = WriteIdentityInfo(os, entry, id);
          // 4096 is positive and would pass the rc >= 0 tests as success, so a stop is thrown
          // instead.
          if (rc == 4096) throw int32_t{4096};
          // Only a sequence from the stored settings is named. The settings give its schema and
          // name; the catalogue is that of the table.
          if (rc >= 0 && identity.m_bStored) {
            CQVTr* tr = GetTrans();
            if (tr && tr->IsObjectCatSupported())
              rc = X::WriteElement(os, "sequence_cat", entry.first.m_strCatalog.c_str(), 0);
            if (rc >= 0 && tr && tr->IsSchemaNameSupported())
              rc = X::WriteElement(os, "sequence_schem", identity.m_strSeqSchem.c_str(), X::ELEMENT_LOG_MISSING);
            if (rc >= 0)
              rc = X::WriteElement(os, "sequence_name", identity.m_strSeqName.c_str(), X::ELEMENT_LOG_MISSING);
          }
          if (rc >= 0) rc = X::WriteTag(os, "identity", X::TAG_CLOSE);
        }
        // These are passed on in this order even when empty, while the additional info below
        // leaves empty values out.
        const std::pair<const char*, std::string> values[] = {
            {"data_type", CellText(rowID, m_nColTypeName, false)},
            {"sql_data_type", CellText(rowID, m_nColDataType, true)},
            {"size", CellText(rowID, m_nColColumnSize, false)},
            {"scale", CellText(rowID, m_nColDecimalDigits, false)},
            {"unsigned", CellText(rowID, m_nColUnsignedInd, false)},
            {"nullable", CellText(rowID, m_nColNullable, false)},
            {"default", CellText(rowID, m_nColColumnDef, false)},
            {"id", CellText(rowID, m_nColOrdinalPosition, false)},
            {"pk_seq", CellText(rowID, m_nColPKSeq, false)}};
        for (const auto& [tag, text] : values) {
          if (rc < 0) break;
          rc = X::WriteElement(os, tag, text.c_str(), 0);
        }
        for (const std::string& label : m_vAddInfoCols) {
          if (rc < 0) break;
          const std::string text = CellText(rowID, GetResultSetCol(label.c_str(), true), false);
          if (!text.empty()) rc = X::WriteElement(os, label.c_str(), text.c_str(), X::ELEMENT_NAME_BLANKS);
        }
        if (rc >= 0) rc = X::WriteTag(os, singular, X::TAG_CLOSE);
      }
      if (rc >= 0) rc = X::WriteTag(os, plural, X::TAG_CLOSE);
      if (rc >= 0 && wrapper) rc = X::WriteTag(os, X::szTagTable, X::TAG_CLOSE);
    }
    // After a failed write the open elements stay open and the end of the range is not written.
    if (rc < 0) return rc;
    return WriteRangeEnd(os, wrapper, end, tables.size());
  } catch (int32_t code) {
    // A stop, or the code FindIdentityColumn threw when the stored settings could not be loaded.
    return code;
  } catch (...) {
    // Any other exception becomes the ordinary error code, so callers only have to look at the
    // result.
    return -1;
  }
}
