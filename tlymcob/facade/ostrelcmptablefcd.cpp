/*
 * Compares the rows of two tables after working out from their catalogues how columns and rows
 * pair up. DescribeTables is the centre: it names both tables, reads their columns and keys, picks
 * one comparison key for both sides and has MakeRows build the settings rows that the comparison
 * engine reads. That has to happen before a fresh retrieval, and not while one runs, because it
 * replaces rows in use. Retrieve does it in the caller's thread; StartRetrieve and the facade's
 * RetrieveSync also lay out the sides before the thread is started. Connections are borrowed for
 * single steps and given back at the end of their scope.
 */
#include "tlymcob/facade/ostrelcmptablefcd.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "qvcom/catalog/qvsqlcolumns.h"
#include "qvcom/catalog/qvsqlkeys.h"
#include "qvcom/catalog/qvsqlstatistics.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/odbc/qvtr.h"
#include "qvcom/report/qvmsg.h"
#include "tlymcmp/engine/cmpretrieve.h"
#include "tlymmn/workspace/node.h"
#include "tlymmn/workspace/ostrelfcd.h"

namespace {

const char* SideName(int side) { return side ? "right" : "left"; }

void ReportTableFailure(const std::string& text, const char* routine) {
  CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text, "Compare Table", 0, routine, -1);
}

// A text field of a catalogue row into a settings field of the same size.
template <size_t N, size_t M>
void CopyText(char (&to)[N], int64_t& toInd, const char (&from)[M], int64_t fromInd) {
  // A NULL field returns below with the target and its indicator untouched, so both keep what
  // SettingsRow::Init gave them. The terminator forced into the last byte keeps strlen within the
  // field.
  static_assert(N >= M, "the settings field holds the catalogue's");
  if (fromInd == SQL_NULL_DATA) return;
  std::memcpy(to, from, M);
  to[N - 1] = 0;
  toInd = static_cast<int64_t>(std::strlen(to));
}

// The side's connection, taken from the node's facade for one call.
struct SideConnection {
  COstrelFcd* fcd;
  int side;
  CQVTr* tr;
  SideConnection(COstrelFcd* f, int s) : fcd(f), side(s), tr(f ? f->AcquireConnection(s, 0) : nullptr) {}
  ~SideConnection() {
    // A non-null tr means that fcd was non-null too. Copying is deleted because two copies would
    // release the same connection twice.
    if (tr) fcd->ReleaseConnection(side, tr, 0);
  }
  SideConnection(const SideConnection&) = delete;
  SideConnection& operator=(const SideConnection&) = delete;
};

}  // namespace

// ---- the data comparison ---------------------------------------------------------------------------

bool COstrelCmpTableData::GetUniqueKey(int side, std::vector<std::string>& columns) {
  columns.clear();
  NODE* node = GetNode();
  // Declared before the catalogue object, so the connection is released after that object is
  // destroyed; ClearTransObject has detached it by then as well.
  SideConnection conn(GetFcd(), side);
  if (!node || !conn.tr) return false;
  const tagSchemObject& obj = node->GetSchemObject(side);
  CQVSQLStatistics indexes;
  indexes.SetTransObject(conn.tr);
  uint64_t rows = 0;
  const int16_t rc =
      indexes.RetrieveUnique(obj.m_strCatalog.c_str(), obj.m_strSchema.c_str(), obj.m_strName.c_str(), rows);
  if (QVSqlOk(rc)) columns = indexes.GetLongestUniqueIndex();
  indexes.ClearTransObject();
  // No data is a success with an empty list, which lets the caller tell a table without a unique
  // index from a catalogue that could not be read.
  return QVSqlOk(rc) || rc == SQL_NO_DATA;
}

bool COstrelCmpTableData::GetPrimaryKey(int side, std::vector<std::string>& columns) {
  columns.clear();
  NODE* node = GetNode();
  SideConnection conn(GetFcd(), side);
  if (!node || !conn.tr) return false;
  const tagSchemObject& obj = node->GetSchemObject(side);
  CQVSQLPrimaryKeys keys;
  keys.SetTransObject(conn.tr);
  uint64_t rows = 0;
  const int16_t rc = keys.Retrieve(obj.m_strCatalog.c_str(), obj.m_strSchema.c_str(), obj.m_strName.c_str(), rows);
  std::vector<std::pair<int16_t, std::string>> seq;
  for (uint64_t i = 0; QVSqlOk(rc) && i < keys.GetBaseCount(); ++i) {
    const auto* r = keys.GetRow(i);
    if (r && r->column_name_ind != SQL_NULL_DATA) seq.emplace_back(r->key_seq, r->column_name);
  }
  keys.ClearTransObject();
  if (!QVSqlOk(rc) && rc != SQL_NO_DATA) return false;
  // Sorting the pairs puts the names in key order whatever order the rows came in: (2, "line") and
  // (1, "order") give "order", "line".
  std::sort(seq.begin(), seq.end());
  for (auto& [n, name] : seq) columns.push_back(std::move(name));
  return true;
}

// Builds one settings row for each named column. m_vRows owns the rows, while the entries passed
// to SetSettingsRows hold plain pointers to them; each row is allocated on its own, so growth of
// the vector does not move it. The rows of an earlier layout die at the clear, so their readers
// must have let go before, as DescribeTables sees to.
void COstrelCmpTableData::MakeRows(int side, const CQVSQLColumns& mine, const CQVSQLColumns& other,
                                   const std::vector<std::string>& key, const std::vector<std::string>& own,
                                   bool alternate) {
  auto& rows = m_vRows[side & 1];
  rows.clear();
  std::vector<SettingsEntry> entries;
  for (uint64_t i = 0; i < mine.GetRowCount(); ++i) {
    const tagQVSQLColumnsRow& c = *mine.GetRow(i);
    // A skipped column still uses up its index: if row 1 has no name, rows 0 and 2 get ordinal
    // positions 1 and 3.
    if (c.column_name_ind == SQL_NULL_DATA) continue;
    auto r = std::make_unique<SettingsRow>();
    SettingsRow::Init(*r);
    CopyText(r->column_name, r->column_name_ind, c.column_name, c.column_name_ind);
    // The other side's column of the same name (case ignored), when it has one.
    for (uint64_t j = 0; j < other.GetRowCount(); ++j) {
      const tagQVSQLColumnsRow& o = *other.GetRow(j);
      if (o.column_name_ind == SQL_NULL_DATA || strcasecmp(o.column_name, c.column_name) != 0) continue;
      CopyText(r->column_name_other, r->column_name_other_ind, o.column_name, o.column_name_ind);
      break;
    }
    CopyText(r->type_name, r->type_name_ind, c.type_name, c.type_name_ind);
    r->data_type = c.data_type, r->data_type_ind = c.data_type_ind;
    r->column_size = c.column_size, r->column_size_ind = c.column_size_ind;
    r->buffer_length = c.buffer_length, r->buffer_length_ind = c.buffer_length_ind;
    r->decimal_digits = c.decimal_digits, r->decimal_digits_ind = c.decimal_digits_ind;
    r->desc_unsigned = c.desc_unsigned, r->desc_unsigned_ind = c.desc_unsigned_ind;
    r->identity_ind = c.identity_ind, r->identity_ind_ind = c.identity_ind_ind;
    r->rs_column_no = c.rs_column_no, r->rs_column_no_ind = c.rs_column_no_ind;
    r->ordinal_position = static_cast<int32_t>(i + 1), r->ordinal_position_ind = sizeof(int32_t);
    // These five flags do not come from the catalogue: each column starts with them at 1, and the
    // indicators below mark them as not NULL.
    for (int16_t* f : {&r->select_ind, &r->cmp_ind, &r->upd_ind, &r->visible_ind, &r->case_sensitive_ind}) *f = 1;
    r->select_ind_ind = r->cmp_ind_ind = r->upd_ind_ind = r->visible_ind_ind = r->case_sensitive_ind_ind =
        sizeof(int16_t);
    // The comparison key may come from the other table, so case is ignored here, while the side's
    // own key is matched exactly further down. With left key "ID" and right key "code", the right
    // column "id" gets key_seq 1 and the right column "code" gets rs_key_seq 1, and pk_seq 1 if it
    // is a primary key.
    for (size_t k = 0; k < key.size(); ++k)
      if (strcasecmp(key[k].c_str(), c.column_name) == 0)
        r->key_seq = static_cast<int16_t>(k + 1), r->key_seq_ind = sizeof(int16_t);
    // The side's own key as the settings list shows it: a primary key, or
    // the unique index that stands in for one.
    for (size_t k = 0; k < own.size(); ++k)
      if (own[k] == c.column_name) {
        r->rs_key_seq = static_cast<int16_t>(k + 1), r->rs_key_seq_ind = sizeof(int16_t);
        if (!alternate) r->pk_seq = r->rs_key_seq, r->pk_seq_ind = sizeof(int16_t);
      }
    entries.emplace_back(i, r.get());
    rows.push_back(std::move(r));
  }
  SetSettingsRows(side, std::move(entries));
}

// Works on the node already bound. A failure part way returns -1 after the old layout has been
// reset, so the comparison cannot go on with the earlier rows.
int32_t COstrelCmpTableData::DescribeTables() {
  NODE* node = GetNode();
  COstrelFcd* fcd = GetFcd();
  if (!node || !fcd) {
    ReportTableFailure("The table comparison is not bound to a table pair", "DescribeTables");
    return -1;
  }
  // The stores read the rows about to be replaced: they let go of them first.
  ResetData(RESET_FREE);
  for (int s : {0, 1}) {
    if (!GetDo(s)) SetDo(s, new CDOstrelCmpDyn(this, static_cast<uint32_t>(s)));
    GetDoDyn(s)->ClearDataObject();
  }
  for (int s : {0, 1}) {
    std::string name;
    // A missing side is not an error: its name stays empty and its result set is given that empty
    // name.
    if (!node->IsMissingSide(s)) {
      SideConnection conn(fcd, s);
      if (conn.tr) {
        tagDBObject obj;
        node->GetSchemObject(s).CopyTo(obj);
        conn.tr->GetSQLSchObjName(name, obj, 0, nullptr);
      }
      // Covers both a connection that could not be had and a connection that gave no name.
      if (name.empty()) {
        ReportTableFailure(std::string("The ") + SideName(s) + " table cannot be named on its connection",
                           "DescribeTables");
        return -1;
      }
    }
    GetNodeResultSet(s)->SetSQLTable(name);
  }
  CQVSQLColumns cols[2];
  std::vector<std::string> key[2];
  bool alternate[2] = {false, false};
  for (int s : {0, 1}) {
    // Cleared before the missing side is skipped, so that no alternate key mark is left from an
    // earlier layout.
    GetDoDyn(s)->SetAKKeySeq(false);
    if (node->IsMissingSide(s)) continue;
    if (GetDoDyn(s)->GetResultSetInfo(cols[s]) != 0 || !GetPrimaryKey(s, key[s])) {
      ReportTableFailure(std::string("Failed to describe the ") + SideName(s) + " table " +
                             GetNodeResultSet(s)->GetSQLTableName(),
                         "DescribeTables");
      return -1;
    }
    // Without a primary key the longest unique index keys the rows.
    if (key[s].empty()) {
      if (!GetUniqueKey(s, key[s])) {
        ReportTableFailure(std::string("Failed to read the indexes of the ") + SideName(s) + " table",
                           "DescribeTables");
        return -1;
      }
      // Stays false when there is no unique index either; the side then has no key and relies on
      // the other side's.
      alternate[s] = !key[s].empty();
      GetDoDyn(s)->SetAKKeySeq(alternate[s]);
    }
  }
  // Rows pair by the key of the left table, else of the right one.
  const std::vector<std::string>& pk = key[0].empty() ? key[1] : key[0];
  // One keyed side is enough. If the left table is missing or has no key, the right one's key
  // pairs the rows, and this fails only when both lists are empty.
  if (pk.empty()) {
    ReportTableFailure("Neither table has a primary key or a unique index to pair the rows by: " +
                           GetNodeResultSet(0)->GetSQLTableName() + ", " + GetNodeResultSet(1)->GetSQLTableName(),
                       "DescribeTables");
    return -1;
  }
  for (int s : {0, 1}) MakeRows(s, cols[s], cols[s ^ 1], pk, key[s], alternate[s]);
  return 0;
}

int32_t COstrelCmpTableData::Retrieve(NODE* node, uint32_t flags) {
  // The node argument plays no part in the layout, which reads the bound node; it is only passed
  // on to the retrieval.
  if (DescribeTables() != 0) return -1;
  return COstrelCmpDyn::Retrieve(node, flags);
}

int32_t COstrelCmpTableData::StartRetrieve(NODE* node, plt::Event* go, CQVThread** thread, const tagRetParam& param,
                                           uint32_t flags) {
  if (thread) *thread = nullptr;
  if (!IsMainRunning()) {
    // Binds the comparison alone, and only when the node differs, so a repeated start does not
    // read the stored settings again here.
    if (GetNode() != node && COstrelCmpNodeData::Set(node, 0) != 0) return -1;
    if (DescribeTables() != 0) return -1;
    // Laid out now, the retrieve thread finds the node bound and keeps them.
    if (SetUpSides() != 0) {
      ReportTableFailure("Failed to set up the sides of the table comparison", "StartRetrieve");
      return -1;
    }
  }
  return COstrelCmpDyn::Retrieve(node, go, thread, param, flags);
}

// ---- the facade ----------------------------------------------------------------------------------

int32_t COstrelCmpTableFcd::Retrieve(NODE* node, plt::Event* go, CQVThread** thread, uint32_t flags) {
  return RetrieveSync(node, go, thread, tagRetParam{}, flags);
}

// Sets thread to null first, so a failed start hands out none. A null node keeps the present
// binding, and a new one is bound through the facade's Set, so that facade and main comparison
// stay on the same node. A continued retrieval skips the layout because it goes on with the rows
// it has.
int32_t COstrelCmpTableFcd::RetrieveSync(NODE* node, plt::Event* go, CQVThread** thread, const tagRetParam& param,
                                         uint32_t flags) {
  if (thread) *thread = nullptr;
  COstrelCmpTableData* data = GetTableData();
  if (!(flags & RETRIEVE::Continue) && !data->IsMainRunning()) {
    if (node && GetNode() != node && Set(node, 0) < 0) return -1;
    if (data->DescribeTables() != 0 || data->SetUpSides() != 0) return -1;
  }
  return COstrelCmpDataOnlyFcd::RetrieveSync(node, go, thread, param, flags);
}
