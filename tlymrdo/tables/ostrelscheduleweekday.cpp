#include "tlymrdo/tables/ostrelscheduleweekday.h"

#include "qvcom/base/qvformat.h"
#include "qvcom/odbc/qvsqlreturn.h"

const char* const CDOstrelScheduleWeekday::szCN_sched_oid = "sched_oid";
const char* const CDOstrelScheduleWeekday::szCN_weekday_cd = "weekday_cd";

CDOstrelScheduleWeekday::CDOstrelScheduleWeekday() {
  using K = OstrelColKind;
  DefineColumn<K::Integer>(m_bcaSchedOid, &m_parmSchedOid, szCN_sched_oid, &tagBUF::ind_sched_oid, &tagBUF::sched_oid);
  DefineColumn<K::Char>(m_bcaWeekdayCd, &m_parmWeekdayCd, szCN_weekday_cd, &tagBUF::ind_weekday_cd,
                        &tagBUF::weekday_cd);
  FinishColumns();
}

void CDOstrelScheduleWeekday::IdentifyRow(std::ostream& os, const tagBUF* row, int) {
  IdentifyCol(os, "\nsched_oid: ", row->ind_sched_oid, row->sched_oid, "NULL");
  IdentifyCol(os, ", weekday_cd: ", row->ind_weekday_cd, row->weekday_cd, "NULL");
}

int16_t CDOstrelScheduleWeekday::SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF*) {
  switch (id) {
    case SelectID:
      return BuildSelectAll(stmt, "from ostrel_schedule_weekday where sched_oid = :sched_oid ");
    case InsertID:
      return BuildInsert(stmt, {&m_parmSchedOid, &m_parmWeekdayCd}, OstrelAudit::ServerAll);
    case DeleteID:
      return BuildDelete(stmt, "where sched_oid = :sched_oid and weekday_cd = :weekday_cd ");
    case DeleteBySchedOidID:
      return BuildDelete(stmt, "where sched_oid = :sched_oid ");
    default:
      return 0;
  }
}

int16_t CDOstrelScheduleWeekday::Retrieve(int32_t schedOid, uint64_t& count) {
  return RetrieveByKey(SelectID, &tagBUF::ind_sched_oid, &tagBUF::sched_oid, schedOid, count,
                       "Error retrieving schedule weekday(s) for sched_oid %1!d!");
}

int32_t CDOstrelScheduleWeekday::GetWeekdays(int32_t schedOid, OstrelWeekdaySet& days) {
  days.clear();
  uint64_t count = 0;
  int16_t rc = Retrieve(schedOid, count);
  if (QVSqlFailed(rc) && rc != SQL_NO_DATA) return -1;
  for (uint64_t i = 0; i < RowCount(); ++i) {
    const tagBUF* r = GetRow(i);
    days.insert(&WEEKDAY::GetFromCD(r->ind_weekday_cd == SQL_NULL_DATA ? "" : r->weekday_cd));
  }
  return 0;
}

void CDOstrelScheduleWeekday::AddDay(int32_t schedOid, const WEEKDAY& day, const ROW_STATUS& status) {
  tagBUF* r = AddRow();
  if (!r) return;
  SetColOrNull(r->ind_sched_oid, r->sched_oid, schedOid);
  SetCol(r->ind_weekday_cd, r->weekday_cd, day.GetCD());
  SetRowStatus(r, status);
}

int32_t CDOstrelScheduleWeekday::Insert(int32_t schedOid, const OstrelWeekdaySet& days) {
  ResetRows();
  for (const WEEKDAY* d : days) AddDay(schedOid, *d, ROW_STATUS::NewModified);
  if (RowCount() != days.size()) return -1;
  int64_t affected = 0;
  return Update(affected) < 0 ? -1 : 0;
}

int32_t CDOstrelScheduleWeekday::Update(int32_t schedOid, const OstrelWeekdaySet& days) {
  OstrelWeekdaySet stored;
  if (GetWeekdays(schedOid, stored) != 0) return -1;
  if (stored == days) return 1;
  ResetRows();
  uint64_t expected = 0;
  // A deleted row is written from the delete buffer by the write-back.
  for (const WEEKDAY* d : stored)
    if (!days.count(d)) {
      AddDay(schedOid, *d, ROW_STATUS::Delete);
      if (DeleteRow(RowCount() - 1) != 0) return -1;
      ++expected;
    }
  for (const WEEKDAY* d : days)
    if (!stored.count(d)) {
      AddDay(schedOid, *d, ROW_STATUS::NewModified);
      ++expected;
    }
  if (RowCount() + DeletedCount() != expected) return -1;
  int64_t affected = 0;
  return Update(affected) < 0 ? -1 : 0;
}
