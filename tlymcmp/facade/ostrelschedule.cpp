#include "tlymcmp/facade/ostrelschedule.h"

#include <mutex>

#include "qvcom/base/qvformat.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "tlymcom/datasource/ostreldsrepository.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymcom/pool/ostreldspool.h"
#include "tlymmn/app/mainview.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/kind/syncid.h"
#include "tlymmn/workspace/node.h"
#include "tlymmn/workspace/ostrelfcd.h"

namespace {
std::mutex g_lockSchedNames;
IOstrelSchedule::SchedNameSource g_schedNames;

// A repository connection of the common facade for one call.
class CSchedRepository {
 public:
  explicit CSchedRepository(unsigned long flags) : m_nFlags(flags) {
    m_pTr = COstrelComFcd::Get()->AcquireRepository(flags);
  }
  ~CSchedRepository() {
    if (m_pTr) COstrelComFcd::Get()->ReleaseRepository(m_pTr, m_nFlags);
  }
  COstrelDsRepository* get() const { return m_pTr; }
  void SetFlags(unsigned long flags) { m_nFlags = flags; }

 private:
  unsigned long m_nFlags;
  COstrelDsRepository* m_pTr = nullptr;
};

// Reads the link rows through `read` on a read connection; more than one row
// leaves none and is reported with the text.
template <class DO, class Read, class Text>
void RetrieveLinks(DO& links, Read read, Text text) {
  links.ResetRows();
  CSchedRepository rep(0);
  if (!rep.get()) return;
  links.SetTransObject(rep.get());
  uint64_t count = 0;
  int16_t rc = read(count);
  if (QVSqlOk(rc) && links.RowCount() > 1) {
    links.ResetRows();
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text(), CQVMsg::GetAppTitle().c_str(), 0, "RetrieveSchedule", -1);
  }
  links.ClearTransObject();
}
}  // namespace

void IOstrelSchedule::SetSchedNameSource(SchedNameSource source) {
  std::lock_guard g(g_lockSchedNames);
  g_schedNames = std::move(source);
}

std::string IOstrelSchedule::GetSchedName() const {
  int32_t oid = GetSchedOid();
  if (oid < 0) return {};
  SchedNameSource source;
  {
    std::lock_guard g(g_lockSchedNames);
    source = g_schedNames;
  }
  return source ? source(oid) : std::string();
}

int32_t IOstrelSchedule::SetSchedule(NODE* node, int32_t schedOid) {
  const int32_t oldID = GetSchedOid();
  const int32_t rc = UpdateSchedOid(schedOid);
  // The link as stored now, read back by the update.
  const int32_t newID = GetSchedOid();
  if (rc != 0 || oldID == newID || !COstrelAppFcd::Exists()) return rc;
  if (IOstrelScheduler* scheduler = COstrelAppFcd::Get()->GetScheduler())
    scheduler->OnUpdateNodeSchedule(node, GetSyncID(), GetTaskType(), static_cast<int32_t>(GetID()), oldID, newID);
  return rc;
}

template <class DO>
int32_t IOstrelSchedule::WriteLink(DO& links, int32_t schedOid) {
  if (links.RowCount() != 1) return -1;
  CSchedRepository rep(DSPOOL::Whole);
  if (!rep.get()) return -1;
  auto* row = links.GetRow(0);
  const bool oldNull = row->ind_sched_oid == SQL_NULL_DATA;
  const int32_t oldValue = row->sched_oid;
  links.SetColOrNull(row->ind_sched_oid, row->sched_oid, schedOid);
  const bool newNull = row->ind_sched_oid == SQL_NULL_DATA;
  int id;
  if (oldNull && newNull) return 0;  // nothing linked, nothing to unlink
  if (oldNull) {
    id = DO::InsertID;
    links.SetRowStatus(row, ROW_STATUS::NewModified);
  } else if (newNull) {
    id = DO::DeleteID;
    links.SetRowStatus(row, ROW_STATUS::Delete);
  } else {
    id = DO::UpdateID;
    links.SetRowStatus(row, ROW_STATUS::DataModified);
  }
  links.SetTransObject(rep.get());
  int64_t affected = 0;
  int16_t rc = links.UpdateRow(affected, row, id, 0);
  links.ClearTransObject();
  bool ok = QVSqlOk(rc) && rc != SQL_NO_DATA && QVSqlOk(rep.get()->Commit());
  if (!ok) {
    rep.get()->Rollback();
    row = links.GetRow(0);
    if (row) {
      if (oldNull)
        links.SetColNull(row->ind_sched_oid, row->sched_oid);
      else
        links.SetCol(row->ind_sched_oid, row->sched_oid, oldValue);
    }
  }
  rep.SetFlags(DSPOOL::Whole | DSPOOL::Committed);
  return ok ? 0 : -1;
}

// ---- node schedule -----------------------------------------------------------------------------

COstrelNodeSchedule::COstrelNodeSchedule(const COstrelNodeSchedule& o)
    : IOstrelSchedule(o.GetSyncID(), o.GetTaskType(), o.GetID()), m_pLinks(std::make_unique<CDOstrelNodeSchedule>()) {
  m_bEnabled = o.m_bEnabled;
  for (uint64_t i = 0; i < o.m_pLinks->RowCount(); ++i) m_pLinks->AddRow(o.m_pLinks.get(), o.m_pLinks->GetRow(i), 0);
}

void COstrelNodeSchedule::RetrieveSchedule(const NODE* node) {
  COstrelFcd* fcd = node ? node->GetFcd() : nullptr;
  if (!node || node->IsVirtual() || node->GetNodeNo() < 0 || !fcd || !fcd->IsConnected()) {
    Clear();
    return;
  }
  RetrieveSchedule(node->GetNodeNo());
}

void COstrelNodeSchedule::RetrieveSchedule(int32_t nodeNo) {
  const char* sync = GetSyncID().GetCD();
  RetrieveLinks(
      *m_pLinks, [&](uint64_t& count) { return m_pLinks->RetrieveOuterJoin(nodeNo, sync, TASK_TYPE::Compare.GetCD(), count); },
      [&] {
        return QVFormatMessage(
            "More than one row was retrieved for node comparison schedule. Node no %1!d!, sync_cd %2!s!",
            {nodeNo, std::string(sync)});
      });
}

int32_t COstrelNodeSchedule::GetSchedOid() const {
  if (m_pLinks->RowCount() != 1) return -1;
  const auto* row = m_pLinks->GetRow(0);
  return row->ind_sched_oid == SQL_NULL_DATA ? -1 : row->sched_oid;
}

int32_t COstrelNodeSchedule::UpdateSchedOid(int32_t schedOid) {
  if (m_pLinks->RowCount() != 1) return -1;
  int32_t nodeNo = m_pLinks->GetRow(0)->node_no;
  int32_t rc = WriteLink(*m_pLinks, schedOid);
  RetrieveSchedule(nodeNo);
  return rc;
}

// ---- result-set pair schedule ------------------------------------------------------------------

void COstrelNodeRsSchedule::RetrieveSchedule(const NODE* node) {
  if (!node || node->IsVirtual() || node->GetNodeNo() < 0 || node->IsOneSideObject() || !node->GetFcd()) {
    Clear();
    return;
  }
  int side = static_cast<int>(GetID() & 1);
  RetrieveSchedule(node->GetNodeNo(), node->GetRsOid(side), node->GetRsOid(1 - side));
}

void COstrelNodeRsSchedule::RetrieveSchedule(int32_t nodeNo, int32_t rsOid, int32_t rsOidOther) {
  const char* sync = GetSyncID().GetCD();
  const char* task = GetTaskType().GetCD();
  RetrieveLinks(
      *m_pLinks,
      [&](uint64_t& count) { return m_pLinks->RetrieveOuterJoin(nodeNo, rsOid, rsOidOther, sync, task, count); },
      [&] {
        return QVFormatMessage(
            "More than one row was retrieved for node comparison schedule. Node no %1!d!, rs_oid %2!d!, "
            "rs_oid_other %3!d!, sync_cd %4!s!, task_type_cd %5!s!",
            {nodeNo, rsOid, rsOidOther, std::string(sync), std::string(task)});
      });
}

int32_t COstrelNodeRsSchedule::GetSchedOid() const {
  if (m_pLinks->RowCount() != 1) return -1;
  const auto* row = m_pLinks->GetRow(0);
  return row->ind_sched_oid == SQL_NULL_DATA ? -1 : row->sched_oid;
}

bool COstrelNodeRsSchedule::IsScheduleApplicable() const {
  uint64_t n = m_pLinks->RowCount();
  return n == 1 || (n == 0 && GetSyncID().Is(SYNCID::CMPTREE_DATA));
}

int32_t COstrelNodeRsSchedule::UpdateSchedOid(int32_t schedOid) {
  if (m_pLinks->RowCount() != 1) return -1;
  const auto* row = m_pLinks->GetRow(0);
  int32_t nodeNo = row->node_no, rsOid = row->rs_oid, rsOidOther = row->rs_oid_other;
  int32_t rc = WriteLink(*m_pLinks, schedOid);
  RetrieveSchedule(nodeNo, rsOid, rsOidOther);
  return rc;
}
