// ostrel_schedule_weekday: the weekdays on which a weekly schedule runs, one
// row per (sched_oid, weekday_cd). Callers exchange them as a weekday set.
#pragma once

#include <set>

#include "tlymrdo/base/ostreltable.h"
#include "tlymrdo/base/schedule.h"

// Weekdays, each at most once, in the order of the constants.
struct OstrelWeekdayLess {
  bool operator()(const WEEKDAY* a, const WEEKDAY* b) const { return a->GetID() < b->GetID(); }
};
using OstrelWeekdaySet = std::set<const WEEKDAY*, OstrelWeekdayLess>;

class TDOstrelScheduleWeekday {
 public:
  struct tagOstrelScheduleWeekday {
    tagRowCtrl ctrl;
    SQLLEN ind_sched_oid;
    int32_t sched_oid;
    SQLLEN ind_weekday_cd;
    char weekday_cd[9];
    tagOstrelAudit audit;
  };
  using tagBUF = tagOstrelScheduleWeekday;

  enum tagSTMTID : int {
    SelectID = 1,
    InsertID = 2,
    DeleteID = 3,
    DeleteBySchedOidID = 4,
    UpdateID = 5,  // builds nothing: weekday rows are never changed
    STMT_COUNT = 6,
    RowInsertStmtID = InsertID,
    RowUpdateStmtID = UpdateID,
    RowDeleteStmtID = DeleteID
  };
};

class CDOstrelScheduleWeekday : public TDOstrelScheduleWeekday, public CDOstrelTable<TDOstrelScheduleWeekday> {
 public:
  static const char* const szCN_sched_oid;
  static const char* const szCN_weekday_cd;

  CDOstrelScheduleWeekday();

  const char* GetSQLTableName() override { return "ostrel_schedule_weekday"; }
  void IdentifyRow(std::ostream& os, const tagBUF* row, int id) override;
  int16_t SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF* row) override;

  // The weekday rows of a schedule.
  int16_t Retrieve(int32_t schedOid, uint64_t& count);
  // The schedule's weekdays: a stored code that is no weekday reads as Sunday.
  // 0, or -1 when they cannot be read.
  int32_t GetWeekdays(int32_t schedOid, OstrelWeekdaySet& days);
  // Writes one row per weekday of the set; 0 or -1.
  int32_t Insert(int32_t schedOid, const OstrelWeekdaySet& days);
  // Makes the stored weekdays the set, writing only what changes; 1 when
  // nothing had to, else 0 or -1.
  int32_t Update(int32_t schedOid, const OstrelWeekdaySet& days);
  using CQVDataObject<TDOstrelScheduleWeekday>::Update;

  tagBoundColAttr m_bcaSchedOid, m_bcaWeekdayCd;
  NAMEDPARMATTR m_parmSchedOid, m_parmWeekdayCd;

 private:
  void AddDay(int32_t schedOid, const WEEKDAY& day, const ROW_STATUS& status);
};
