#include "tlymcob/retrieve/dostrelcmptablepk.h"

#include <strings.h>

#include <cstring>
#include <map>

#include "qvcom/base/qvimageinfo.h"
#include "qvcom/catalog/qvsqlkeys.h"
#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/odbc/qvtr.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/runtime/qvthread.h"
#include "tlymcob/compare/ostrelcmptablekeys.h"
#include "tlymcob/retrieve/iostrelscriptasxml.h"

const char* const CDOstrelCmpTablePK::szCN_column_name = "column";
const char* const CDOstrelCmpTablePK::szCN_key_seq = "seq";
const char* const CDOstrelCmpTablePK::szCN_pk_name = "primary key";

CDOstrelCmpTablePK::CDOstrelCmpTablePK(COstrelCmpTablePK* cmp, uint32_t side)
    : MXTableAdditionalInfo(cmp, side, OBJECTTYPE::PK, SQLRSTYPE::PKInfo), m_pCmpPK(cmp) {
  SetCatalogueExecute(false);
}

bool CDOstrelCmpTablePK::RenumberKeySeq(uint64_t first, CQVTr& tr) {
  m_bDriverKeySeq = false;
  if (!QVNumbersKeysInTableOrder(tr) || m_nColColumn < 0 || m_nColKeySeq < 0) return false;
  bool changed = false;
  tagSchemObject table;
  std::map<std::string, int16_t> positions;
  bool read = false;
  std::string text;
  for (uint64_t i = first; i < GetBaseCount(); ++i) {
    const auto id = static_cast<int64_t>(GetRowID(i));
    auto* row = GetRowFromIDChecked(id);
    if (!row || IsNull(row, m_nColColumn)) continue;
    tagTableObject object;
    GetTableObject(object, id);
    if (!read || static_cast<const tagSchemObject&>(object) != table) {
      table = object;
      read = QVReadKeyPositions(tr, table.m_strCatalog, table.m_strName, positions);
      if (!read)
        CQVMsg::Get().Log(LOGTYPE::WARNING,
                          ("Failed to read the key positions of the primary key of " + table.m_strName).c_str());
    }
    if (!read) continue;
    GetItemStringT(text, row, m_nColColumn);
    auto it = positions.find(text);
    if (it == positions.end())
      for (auto p = positions.begin(); p != positions.end(); ++p)
        if (strcasecmp(p->first.c_str(), text.c_str()) == 0) {
          it = p;
          break;
        }
    if (it == positions.end()) continue;
    SQLLEN ind = SQL_NULL_DATA;
    if (!IsNull(row, m_nColKeySeq) && GetItemShort(row, m_nColKeySeq, &ind) == it->second) continue;
    SetItemShort(row, m_nColKeySeq, it->second, 2);
    changed = true;
  }
  m_bKeySeqChanged |= changed;
  return changed;
}

int16_t CDOstrelCmpTablePK::OnRetrieveEnding(uint64_t fetched, int16_t rc, bool& stopped) {
  // One table's rows, the last fetched, on the connection they came on.
  const uint64_t count = GetBaseCount();
  if (CQVTr* tr = GetTransObject();
      m_bDriverKeySeq && tr && !stopped && (rc == 0 || rc == 1 || rc == SQL_NO_DATA))
    RenumberKeySeq(fetched > count ? 0 : count - fetched, *tr);
  return MXTableAdditionalInfo::OnRetrieveEnding(fetched, rc, stopped);
}

int32_t CDOstrelCmpTablePK::Retrieve(uint64_t& count) {
  m_bDriverKeySeq = m_bKeySeqChanged = false;
  const int32_t rc = MXTableAdditionalInfo::Retrieve(count);
  if (rc != 0 || IsMany()) return rc;
  // One table's key, renumbered once all its rows are read (here, or as
  // its additional information was read): sorted again, as the key's
  // places are part of the rows' key.
  if (m_bDriverKeySeq) {
    bool taken = false;
    if (CQVTr* tr = TakeConnection(DSPOOL::Whole, taken)) {
      RenumberKeySeq(0, *tr);
      if (taken) GiveBackConnection(tr, DSPOOL::Whole);
    }
  }
  if (!m_bKeySeqChanged) return rc;
  SortForComparing(false, CQVThread::GetWorkerThread());
  return GetStatus() == DO_STATUS::SORT_CANCELED ? RETRIEVE_STOPPED : rc;
}

CDOstrelCmpSchObjMetaData* CDOstrelCmpTablePK::CreateTempDo() {
  auto* d = new CDOstrelCmpTablePK(m_pCmpPK, GetSide());
  d->SetSchemaInfoQuery(IsSchemaInfoQuery());
  return d;
}

uint64_t CDOstrelCmpTablePK::GetPrimaryKey(std::vector<std::pair<std::string, int16_t>>& pairs) const {
  pairs.clear();
  std::string text;
  for (uint64_t i = 0; i < GetBaseCount(); ++i) {
    const auto* row = GetRowFromID(GetRowID(i));
    if (m_nColColumn < 0 || m_nColKeySeq < 0 || IsNull(row, m_nColColumn) || IsNull(row, m_nColKeySeq)) continue;
    pairs.emplace_back(GetItemStringT(text, row, m_nColColumn), GetItemShort(row, m_nColKeySeq));
  }
  return pairs.size();
}

int32_t CDOstrelCmpTablePK::GetRowImageInfo(int64_t rowID, ImageInfo& info) {
  info.set(15375, 0);
  if (IsDisabled(rowID)) info.setCompositeDisabled();
  return 1;
}

void CDOstrelCmpTablePK::OnResetDataObject() {
  MXTableAdditionalInfo::OnResetDataObject();
  m_nColColumn = m_nColKeySeq = m_nColPKName = -1;
}

void CDOstrelCmpTablePK::OnSetDataObject() {
  MXTableAdditionalInfo::OnSetDataObject();
  if (!GetCmpDyn() || !GetCmpDyn()->GetFcd() || IsSetNA()) return;
  m_nColColumn = GetResultSetCol(szCN_column_name, true);
  m_nColKeySeq = GetResultSetCol(szCN_key_seq, true);
  m_nColPKName = GetResultSetCol(szCN_pk_name, true);
}

int32_t CDOstrelCmpTablePK::AdjustResultSetInfo(CQVSQLColumns& columns, CQVTr* tr) {
  if (!tr || columns.GetRowCount() < 5) return 0;
  // A driver that describes no key name gets one, so rows key on it.
  if (columns.GetRowCount() < 6 && tr->GetDBMSType().Is(DBMSTYPE::Ingres))
    if (tagQVSQLColumnsRow* r = AddResultSetInfoRow(columns, *columns.GetRow(3), 0))
      columns.RenameColumn(r, "PK_NAME", 0);
  const bool many = IsMany();
  int16_t k = 1;
  int32_t pos = 1;
  if (columns.GetRowCount() >= 6) columns.AdjustColumn(uint64_t{5}, szCN_pk_name, pos++, 0x1);
  AdjustTableColumns(columns, tr, many, 0, 1, 2, k, pos);
  columns.AdjustColumn(uint64_t{3}, szCN_column_name, pos++, 0x1);
  columns.AdjustColumn(uint64_t{4}, szCN_key_seq, pos++, 0x1);
  if (columns.GetRowCount() >= 6) columns.AdjustKeySeq(uint64_t{5}, k);
  columns.AdjustKeySeq(uint64_t{4}, k);
  columns.DiscardDeletes();
  columns.AdjustOrdinalPositions();
  return AppendAdditionalColumns(columns, tr);
}

int16_t CDOstrelCmpTablePK::ExecuteExternSQL(CQVSQLStmt& stmt, bool& stopped, const char* cat, const char* schem,
                                             const char* name, bool many) {
  return RunTableCatalogueCall(
      stmt, stopped, many, "SQLPrimaryKeys", cat, schem, name, [&](SQLHSTMT h, SQLCHAR* table, SQLSMALLINT len) {
        m_bDriverKeySeq = true;
        return ::SQLPrimaryKeys(h, CatArg(cat), CatLen(cat), CatArg(schem), CatLen(schem), table, len);
      });
}

int32_t CDOstrelCmpTablePK::ScriptAsXMLHelper(const std::vector<const TableEntry*>& tables, size_t first, size_t end,
                                              std::ostream& os, uint32_t flags) {
  if (!GetCmpSchObjFcd()) return -1;
  const bool wrapper = (flags & SCRIPTASXML_PARAM::NO_TABLE_WRAPPER) != SCRIPTASXML_PARAM::NO_TABLE_WRAPPER;
  using X = IOstrelScriptAsXML;
  try {
    int32_t rc = WriteRangeStart(os, wrapper, first);
    for (size_t t = first; t < end && rc >= 0; ++t) {
      if (StopRequested()) throw int32_t{4096};
      const TableEntry& entry = *tables[t];
      if (entry.second.empty()) continue;
      // One primary key per table: the first object.
      auto it = m_mapTableObj.find(entry.second.begin()->first);
      if (it == m_mapTableObj.end() || it->second.empty()) continue;
      const SeqRows& rows = it->second;
      const int64_t firstRow = static_cast<int64_t>(rows.begin()->second);
      if (wrapper && (rc = WriteTableStart(os, entry.first)) < 0) break;
      rc = X::WriteTag(os, "primary_key", 0);
      if (rc >= 0 && m_nColPKName >= 0)
        rc = X::WriteElement(os, "pk_name", Identifier(CellText(firstRow, m_nColPKName, false)).c_str(), 0);
      // Additional values are written as escaped text, like every other value.
      for (int64_t c = GetColNumFirstAdditional(); c >= 0 && c < GetResultSetColCount() && rc >= 0; ++c)
        rc = X::WriteElement(os, GetResultSetColName(c), CellText(firstRow, c, false).c_str(), X::ELEMENT_NAME_BLANKS);
      if (rc >= 0) rc = X::WriteTag(os, X::szTagColumns, 0);
      for (const auto& [seq, id] : rows) {
        if (rc < 0) break;
        if (StopRequested()) throw int32_t{4096};
        rc = X::WriteTag(os, X::szTagColumn, 0);
        if (rc >= 0)
          rc = X::WriteElement(os, "col_name",
                               Identifier(CellText(static_cast<int64_t>(id), m_nColColumn, false)).c_str(), 0);
        if (rc >= 0)
          rc = X::WriteElement(os, "pk_seq", CellText(static_cast<int64_t>(id), m_nColKeySeq, false).c_str(), 0);
        if (rc >= 0) rc = X::WriteTag(os, X::szTagColumn, X::TAG_CLOSE);
      }
      if (rc >= 0) rc = X::WriteTag(os, X::szTagColumns, X::TAG_CLOSE);
      if (rc >= 0) rc = X::WriteTag(os, "primary_key", X::TAG_CLOSE);
      if (rc >= 0 && wrapper) rc = X::WriteTag(os, X::szTagTable, X::TAG_CLOSE);
    }
    if (rc < 0) return rc;
    return WriteRangeEnd(os, wrapper, end, tables.size());
  } catch (int32_t code) {
    return code;
  } catch (...) {
    return -1;
  }
}
