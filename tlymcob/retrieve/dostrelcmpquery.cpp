#include "tlymcob/retrieve/dostrelcmpquery.h"

#include "qvcom/base/qvformat.h"
#include "qvcom/catalog/qvsqlcolumns.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/odbc/qvsqlstmt.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/values/qvodbcdatatype.h"
#include "tlymcob/compare/ostrelcmpquery.h"
#include "tlymcob/compare/ostrelcmpschobjbase.h"
#include "tlymcob/retrieve/ostrelwheretest.h"
#include "tlymcom/options/ostreloption.h"
#include "tlymcom/pool/ostreldspoollist.h"
#include "tlymmn/workspace/node.h"
#include "tlymmn/workspace/ostrelfcd.h"

CDOstrelCmpQueryData::CDOstrelCmpQueryData(COstrelCmpQueryData* cmp, uint32_t side)
    : CDOstrelCmpDyn(cmp, side), m_pCmpQuery(cmp) {}

std::string CDOstrelCmpQueryData::GetQueryText() const {
  COstrelFcd* fcd = m_pCmpQuery ? m_pCmpQuery->GetFcd() : nullptr;
  NODE* node = m_pCmpQuery ? m_pCmpQuery->GetNode() : nullptr;
  COstrelDsPoolList* pool = fcd ? fcd->GetDsPoolList(GetSideIndex()) : nullptr;
  // Without a query of the side there is nothing to run.
  if (!pool || !node || node->GetRsOid(GetSideIndex()) < 0) return {};
  // The text runs exactly as the user stored it.
  const char* q = pool->GetQueryText(node->GetRsOid(GetSideIndex()));
  return q ? q : "";
}

bool CDOstrelCmpQueryData::IsSelectRefused() const {
  const std::string text = GetQueryText();
  if (text.empty()) return false;
  // A stored query of a shared repository may come from anyone: a text that
  // could end the select and start another statement never runs.
  const char* why = COstrelWhereTest::WhyNotSingleStatement(text);
  if (!why) return false;
  NODE* node = m_pCmpQuery ? m_pCmpQuery->GetNode() : nullptr;
  const std::string name = node ? node->GetNodeName() : std::string("?");
  const int64_t side = GetSideIndex() + 1;
  CQVMsg::Get().SetLastMessage(
      MSGTYPE::ERR,
      QVFormatMessage("The query of %1!s! on side %2!d! must be one statement; it holds %3!s!",
                      {name.c_str(), side, why})
          .c_str(),
      "Query", 0, "Retrieve", -1);
  return true;
}

int32_t CDOstrelCmpQueryData::GetResultSetInfo(CQVSQLColumns& columns) {
  if (IsSelectRefused()) {
    columns.ResetRows(false);
    return -1;
  }
  return CDOstrelCmpDyn::GetResultSetInfo(columns);
}

const char* CDOstrelCmpQueryData::GetVirtualSQLSelect(std::string& text, uint32_t) {
  text = GetQueryText();
  if (text.empty()) return text.c_str();
  // Empty unless the comparison is inline with an order-by setting other
  // than No and the side has a key: a text that orders its own rows is
  // compared with the setting No.
  std::string orderBy;
  if (GetOrderByClause(orderBy, true)) text += orderBy;
  return text.c_str();
}

void CDOstrelCmpQueryData::SetSQLSelect(CQVSQLStmt& stmt) {
  std::string text;
  GetVirtualSQLSelect(text, 0);
  stmt.SetSQL(text.c_str(), STMTTYPE::SELECT);
}

const char* CDOstrelCmpQueryData::GetSaveAsFileName(std::string& text) {
  text.clear();
  NODE* node = m_pCmpQuery ? m_pCmpQuery->GetNode() : nullptr;
  if (!node || IsSetNA()) return text.c_str();
  const int side = GetSideIndex();
  const NODE* root = node->GetParentCmpRoot();
  text = root ? root->GetSideName(side) : std::string();
  text += std::string(COstrelOption::SAVEAS_NAME_SEP) + m_pCmpQuery->GetSyncID().GetLabel() + " " +
          node->GetNameBase(side);
  MakeSafeFileName(text);
  return text.c_str();
}

void CDOstrelCmpQueryData::SetSQLForGetResultSetInfo(CQVSQLStmt& stmt) {
  stmt.SetSQL(GetQueryText().c_str(), STMTTYPE::SELECT);
}

std::vector<CDOstrelCmpQueryData::tagColShape> CDOstrelCmpQueryData::Shape(CQVSQLColumns& columns) {
  std::vector<tagColShape> out;
  CQVTr* tr = GetTrans();
  for (uint64_t i = 0; i < columns.GetRowCount(); ++i) {
    tagQVSQLColumnsRow* r = columns.GetRow(i);
    if (!r) continue;
    tagColShape c;
    if (r->column_name_ind != SQL_NULL_DATA) c.m_strName = r->column_name;
    c.m_nType = r->data_type;
    c.m_nSize = r->column_size_ind == SQL_NULL_DATA ? 0 : static_cast<uint64_t>(r->column_size);
    c.m_nDigits = r->decimal_digits_ind == SQL_NULL_DATA ? 0 : r->decimal_digits;
    c.m_nSign = r->desc_unsigned_ind == SQL_NULL_DATA ? -1 : r->desc_unsigned;
    // The binding the store would give the column: the same rules as its layout.
    const tagDynColDesc d = qvdodyn::Describe(*r);
    const tagDataTypeInfo& info = CQVODBCDataType::Get().GetDataTypeInfo(d.m_nSQLType, qvdodyn::GetSign(d));
    c.m_bLong = info.m_bDynBuf || IsDynamic(d, tr);
    c.m_nBufLen = c.m_bLong ? 0 : qvdodyn::GetBufferLength(tr, info.m_nBufSize, info.m_nCType, d);
    out.push_back(std::move(c));
  }
  return out;
}

int16_t CDOstrelCmpQueryData::Describe(const std::string& text, CQVSQLColumns& columns) {
  COstrelFcd* fcd = m_pCmpQuery ? m_pCmpQuery->GetFcd() : nullptr;
  if (!fcd) return -1;
  const int side = GetSideIndex();
  CQVTr* tr = fcd->AcquireConnection(side, 0);
  if (!tr) return -1;
  int16_t rc = -1;
  {
    // Prepared and described, never executed: testing must not change data.
    CQVSQLStmt stmt;
    stmt.SetTransObject(tr);
    rc = stmt.SetSQL(text.c_str(), STMTTYPE::SELECT);
    if (QVSqlOk(rc)) rc = stmt.InitSQLStmt();
    if (QVSqlOk(rc)) rc = stmt.SQLPrepare(0);
    if (QVSqlOk(rc)) {
      rc = stmt.GetResultSetDescription(columns);
      if (QVSqlOk(rc) && columns.GetRowCount() == 0) rc = SQL_NO_DATA;
    }
    stmt.ClearTransObject();
  }
  fcd->ReleaseConnection(side, tr, 0);
  return rc;
}

int32_t CDOstrelCmpQueryData::TestQuery(const std::string& text, const std::string& orderBy) {
  // Some drivers run every statement of a text they only describe.
  if (const char* why = COstrelWhereTest::WhyNotSingleStatement(text)) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, std::string("The query must be one statement; it holds ") + why,
                                 "Test Query", 0, "TestQuery", -1);
    return -1;
  }
  CQVSQLColumns columns;
  const int16_t rc = Describe(orderBy.empty() ? text : text + "\n" + orderBy, columns);
  if (rc == SQL_NO_DATA) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Resultset does not have any columns", "Resultset Description", 0,
                                 "TestQuery", -1);
    return -1;
  }
  if (QVSqlFailed(rc)) return -1;
  return ValidateResultSetInfo(columns, 7) > 1 ? -1 : 0;
}

void CDOstrelCmpQueryData::OnQueryTextChanged() {
  // The side's rows are read by the comparison's threads: a retrieval under
  // way ends before the description is compared with the layout it uses.
  if (m_pCmpQuery && m_pCmpQuery->IsActive()) m_pCmpQuery->StopThreadsWait();
  // Described as the columns were laid out, so that only a real change of
  // the text's columns shows.
  CQVSQLColumns columns;
  if (GetQueryText().empty() || GetResultSetInfo(columns) != 0) return;
  if (Shape(columns) != m_vShape) SetDoRefreshPending(true);
}
