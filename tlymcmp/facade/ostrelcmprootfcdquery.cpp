// The stored queries of each side: routed to the side's pool, deleted with
// everything that depends on them, and bound to nodes.
#include <sstream>

#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/report/qvmsg.h"
#include "tlymcmp/facade/ostrelcmprootfcd.h"
#include "tlymcmp/facade/ostrelkeydelete.h"
#include "tlymcmp/facade/ostrelownrepository.h"
#include "tlymcom/pool/ostreldspoollist.h"
#include "tlymcom/vocab/rstype.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymrdo/tables/ostrelquery.h"

int32_t COstrelCmpRootFcd::InsertQuery(const std::string& name, const std::string& text, int side, uint64_t& id) {
  id = qvdo::None;
  COstrelDsPoolList* pool = m_pPool[side & 1];
  return pool ? pool->InsertQuery(name.c_str(), text.c_str(), id) : -1;
}

int16_t COstrelCmpRootFcd::UpdateQuery(const std::string& name, const std::string& text, int side, uint64_t id) {
  COstrelDsPoolList* pool = m_pPool[side & 1];
  return pool ? pool->UpdateQuery(name.c_str(), text.c_str(), id) : SQL_NO_DATA;
}

int16_t COstrelCmpRootFcd::UpdateQueryName(const std::string& name, int side, uint64_t id) {
  COstrelDsPoolList* pool = m_pPool[side & 1];
  return pool ? pool->UpdateQueryName(name.c_str(), id) : SQL_NO_DATA;
}

int16_t COstrelCmpRootFcd::UpdateQueryText(const std::string& text, int side, uint64_t id) {
  COstrelDsPoolList* pool = m_pPool[side & 1];
  return pool ? pool->UpdateQueryText(text.c_str(), id) : SQL_NO_DATA;
}

void COstrelCmpRootFcd::RefreshQueries(int side) {
  if (COstrelDsPoolList* pool = m_pPool[side & 1]) pool->RefreshQueries();
}

int64_t COstrelCmpRootFcd::GetQueryUseCount(int side, uint64_t id) {
  COstrelDsPoolList* pool = m_pPool[side & 1];
  return pool ? static_cast<int64_t>(pool->GetQueryUseCount(id)) : -1;
}

int16_t COstrelCmpRootFcd::DeleteQuery(int side, uint64_t id) {
  COstrelDsPoolList* pool = m_pPool[side & 1];
  const int32_t q = pool ? pool->GetQueryRsOid(id) : -1;
  if (q < 0) return SQL_NO_DATA;
  COstrelOwnRepository own(COstrelOwnRepository::Write);
  CQVTr* tr = own.Get();
  if (!tr) return -1;
  auto okOrNone = [](int16_t rc) { return rc == 0 || rc == 1 || rc == SQL_NO_DATA; };
  auto deleteBy = [&](CDOstrelKeyDelete::Kind kind, int32_t key, int64_t& deleted) {
    CDOstrelKeyDelete d(kind);
    d.SetTransObject(tr);
    int16_t rc = d.DeleteOne(key, deleted);
    d.ClearTransObject();
    return rc;
  };
  // Every step or none: the first refusal rolls the whole delete back.
  auto run = [&]() -> bool {
    CDOstrelQuery query;
    query.SetTransObject(tr);
    int16_t rc = query.Delete(q);
    query.ClearTransObject();
    if (rc != 0 && rc != 1) return false;
    int64_t deleted = 0;
    for (auto kind : {CDOstrelKeyDelete::Kind::ColumnCmp, CDOstrelKeyDelete::Kind::ComparisonSortOfRs,
                      CDOstrelKeyDelete::Kind::ComparisonCmpTypeOfRs})
      if (!okOrNone(deleteBy(kind, q, deleted))) return false;
    // The comparisons the query takes part in, read before their cross
    // references go, deleted after them.
    std::vector<int32_t> comparisons;
    {
      CDOstrelComparison cmp;
      cmp.SetTransObject(tr);
      uint64_t count = 0;
      rc = cmp.RetrieveByRsOid(q, count);
      for (uint64_t i = 0; okOrNone(rc) && i < cmp.RowCount(); ++i) comparisons.push_back(cmp.GetRow(i)->cmprsn_oid);
      cmp.ResetRows();
      cmp.ClearTransObject();
      if (!okOrNone(rc)) return false;
    }
    rc = deleteBy(CDOstrelKeyDelete::Kind::ResultSetXRef, q, deleted);
    if (rc != SQL_NO_DATA) {
      if (rc != 0 && rc != 1) return false;
      int64_t total = 0;
      for (int32_t c : comparisons) {
        rc = deleteBy(CDOstrelKeyDelete::Kind::Comparison, c, deleted);
        if (QVSqlFailed(rc) && rc != SQL_NO_DATA) return false;
        total += deleted;
      }
      if (total < static_cast<int64_t>(comparisons.size())) {
        std::ostringstream os;
        os << "Expected to delete " << comparisons.size() << " from " << CDOstrelComparison().GetSQLTableName()
           << "\nNumber of rows deleted " << total << "\nDelete is being rolled back";
        CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, os.str().c_str(), "Delete Query", 0, "DeleteQuery");
        return false;
      }
    }
    CDOstrelResultSet rs;
    rs.SetTransObject(tr);
    rc = rs.Delete(q);
    rs.ClearTransObject();
    return rc == 0 || rc == 1;
  };
  if (!run()) {
    tr->Rollback();
    return -1;
  }
  pool->DeleteQuery(id);
  if (QVSqlFailed(tr->Commit())) {
    tr->Rollback();
    pool->RefreshQueries();
    return -1;
  }
  return 0;
}

int32_t COstrelCmpRootFcd::SetNodeQuery(NODE* node, int32_t q, const std::string& name, int side, bool notify) {
  if (!node) return -1;
  side &= 1;
  COstrelOwnRepository own(COstrelOwnRepository::Write);
  CQVTr* tr = own.Get();
  if (!tr) return -1;
  CDOstrelNodeResultSet rows(tr);
  const int32_t pair[2] = {GetDsOid(0), GetDsOid(1)};
  int32_t rc = rows.SetNodeQuery(rows.AddRow(), node->GetNodeNo(), pair, q, side);
  rows.ResetRows();
  rows.ClearTransObject();
  if (!COstrelOwnRepository::IsOk(rc)) {
    tr->Rollback();
    return rc < 0 ? rc : -1;
  }
  const int32_t other = node->GetRsOid(1 - side);
  if (q != -1 && other >= 0 && SetResultsetXRefInfo(tr, q, other, false) < 0) {
    tr->Rollback();
    return -1;
  }
  if (QVSqlFailed(tr->Commit())) {
    tr->Rollback();
    return -1;
  }
  NODE before(*node);
  node->SetRsOid(side, q);
  node->SetRsType(side, q == -1 ? RSTYPE::NONE : RSTYPE::QUERY);
  node->SetSideName(side, q == -1 ? std::string() : name);
  COstrelAppFcd::Get()->OnNodeQueryChange(&before, node, side, notify);
  return rc;
}
