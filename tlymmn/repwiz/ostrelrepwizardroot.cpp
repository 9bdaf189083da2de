// The conversion of comparison roots made by the update to level 125: before
// it a root kept result sets of its own; after it every data source has one
// root folder result set that all roots on it share.
#include <map>
#include <memory>

#include "qvcom/base/qvformat.h"
#include "qvcom/base/qvprogress.h"
#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/runtime/qvthread.h"
#include "tlymcom/repository/ostrelrepquery.h"
#include "tlymcom/vocab/rstype.h"
#include "tlymmn/repwiz/ostrelrepwizard.h"
#include "tlymmn/script/executesql.h"
#include "tlymrdo/tables/ostrelcolumn.h"
#include "tlymrdo/tables/ostrelcolumncmp.h"
#include "tlymrdo/tables/ostrelcomparisoncmptype.h"
#include "tlymrdo/tables/ostrelcomparisonsort.h"
#include "tlymrdo/tables/ostreldatasource.h"
#include "tlymrdo/tables/ostrelnoderesultset.h"
#include "tlymrdo/tables/ostrelnodersschedule.h"
#include "tlymrdo/tables/ostrelresultset.h"
#include "tlymrdo/tables/ostrelresultsetxref.h"
#include "tlymrdo/tables/ostrelrun.h"
#include "tlymrdo/tables/ostrelscript.h"

namespace {

bool RootFailed(int16_t rc) { return QVSqlFailed(rc) || rc == SQL_NO_DATA; }
// The removals of a side's old settings may find nothing to remove (and a
// retrieval nothing to retrieve).
bool RemovalFailed(int16_t rc) { return QVSqlFailed(rc) && rc != SQL_NO_DATA; }

struct tagRoot {
  int32_t node, ds[2], rs[2];
};

class CRootConverter {
 public:
  explicit CRootConverter(CQVTr& tr)
      : m_xref(&tr), m_ds(&tr), m_rs(&tr), m_col(&tr), m_colCmp(&tr), m_cmpType(&tr), m_sort(&tr), m_sched(&tr),
        m_script(&tr), m_run(&tr), m_nrs(&tr) {}

  // One root in the caller's transaction: true when it converted (updated
  // says whether anything changed).
  bool Convert(const tagRoot& r, bool& updated) {
    int32_t fresh[2];
    int16_t updInd[2] = {0, 0};
    int32_t cmprsn[2] = {-1, -1};
    for (int s = 0; s < 2; ++s) {
      uint64_t count = 0;
      if (RootFailed(m_xref.Retrieve(r.rs[s], r.rs[1 - s], count)) || count == 0) return false;
      if (count != 1)
        CQVMsg::Get().LogError(QVFormatMessage("Expected to retrieve one resultset xref row for %1!d!, %2!d!. Number "
                                               "of rows retrieved: %3!d!",
                                               {r.rs[s], r.rs[1 - s], count})
                                   .c_str());
      const auto* x = m_xref.GetRow(0);
      updInd[s] = x->ind_upd_ind == SQL_NULL_DATA ? 0 : x->upd_ind;
      cmprsn[s] = x->ind_cmprsn_oid == SQL_NULL_DATA ? -1 : x->cmprsn_oid;
      count = 0;
      if (RootFailed(m_ds.Retrieve(r.ds[s], count)) || count == 0) return false;
      if (count != 1)
        CQVMsg::Get().LogError(QVFormatMessage("Expected to retrieve one data source row for ds_oid %1!d!. Number of "
                                               "rows retrieved: %2!d!",
                                               {r.ds[s], count})
                                   .c_str());
      const auto* d = m_ds.GetRow(0);
      if (d->ind_root_rs_oid != SQL_NULL_DATA) {
        fresh[s] = d->root_rs_oid;
        continue;
      }
      auto* row = m_rs.AddRow();
      if (!row) return false;
      m_rs.SetCol(row->ind_rs_type_cd, row->rs_type_cd, RSTYPE::FOLDER.GetCD());
      m_rs.SetCol(row->ind_script_upd_ind, row->script_upd_ind, updInd[s]);
      int64_t affected = 0;
      if (QVSqlFailed(m_rs.UpdateRow(affected, row, 0))) return false;
      fresh[s] = row->rs_oid;
      if (QVSqlFailed(m_ds.UpdateRootRsOid(r.ds[s], fresh[s]))) return false;
    }
    const bool sameDs = r.ds[0] == r.ds[1];
    for (int s = 0; s < 2; ++s) {
      if (fresh[s] == r.rs[s]) continue;
      uint64_t count = 0;
      if (RemovalFailed(m_xref.Retrieve(fresh[s], fresh[1 - s], count))) return false;
      // The pair's settings move to the new pair, unless an earlier root
      // between the same data sources gave it settings already.
      if (!(sameDs && s == 1) && count == 0) {
        if (RootFailed(m_xref.Retrieve(r.rs[s], r.rs[1 - s], count))) return false;
        auto* copy = m_xref.AddRow(&m_xref, m_xref.GetRow(0), 0);
        if (!copy) return false;
        m_xref.SetCol(copy->ind_rs_oid, copy->rs_oid, fresh[s]);
        m_xref.SetCol(copy->ind_rs_oid_other, copy->rs_oid_other, fresh[1 - s]);
        int64_t affected = 0;
        if (QVSqlFailed(m_xref.UpdateRow(affected, copy, 0))) return false;
      }
      int64_t n = 0;
      if (RemovalFailed(m_col.Delete(r.rs[s], n)) || RemovalFailed(m_colCmp.Delete(r.rs[s], r.rs[1 - s])))
        return false;
      if (cmprsn[s] >= 0 &&
          (RemovalFailed(m_cmpType.ClearSortRsOid(cmprsn[s], n)) || RemovalFailed(m_sort.DeleteByCmprsnOid(cmprsn[s], n))))
        return false;
      if (RemovalFailed(m_sched.DeleteByNodeNo(r.node, n)) || RemovalFailed(m_script.UpdateRsOid(r.rs[s], fresh[s], n)) ||
          RemovalFailed(m_run.DeleteByNodeNo(r.node, n)))
        return false;
    }
    // The node's rows of the pair of data sources, and the mirrored one.
    CDOstrelNodeResultSet::tagBUF row = *m_nrs.GetInitRow();
    m_nrs.SetCol(row.ind_node_no, row.node_no, r.node);
    m_nrs.SetCol(row.ind_ds_oid, row.ds_oid, r.ds[0]);
    m_nrs.SetCol(row.ind_ds_oid_other, row.ds_oid_other, r.ds[1]);
    int64_t affected = 0;
    if (fresh[0] != r.rs[0]) {
      m_nrs.SetCol(row.ind_rs_oid, row.rs_oid, fresh[0]);
      m_nrs.SetCol(row.ind_rs_oid_other, row.rs_oid_other, fresh[1]);
      if (RootFailed(m_nrs.UpdateRow(affected, &row, CDOstrelNodeResultSet::UpdateRsPairID, 0))) return false;
    }
    if (!sameDs && fresh[1] != r.rs[1]) {
      m_nrs.SetCol(row.ind_rs_oid, row.rs_oid, fresh[1]);
      m_nrs.SetCol(row.ind_rs_oid_other, row.rs_oid_other, fresh[0]);
      if (RootFailed(m_nrs.UpdateRow(affected, &row, CDOstrelNodeResultSet::UpdateRsPairMirrorID, 0))) return false;
    }
    // The old pairs, then the old result sets.
    const int sides = r.rs[0] != r.rs[1] ? 2 : 1;
    for (int s = 0; s < sides; ++s) {
      if (fresh[s] == r.rs[s]) continue;
      int64_t count = 0;
      if (QVSqlFailed(m_xref.Delete(r.rs[s], r.rs[1 - s], count))) return false;
    }
    for (int s = 0; s < sides; ++s) {
      if (fresh[s] == r.rs[s]) continue;
      if (QVSqlFailed(m_rs.Delete(r.rs[s]))) return false;
    }
    updated = fresh[0] != r.rs[0] || fresh[1] != r.rs[1];
    return true;
  }

 private:
  CDOstrelResultSetXRef m_xref;
  CDOstrelDataSource m_ds;
  CDOstrelResultSet m_rs;
  CDOstrelColumn m_col;
  CDOstrelColumnCmp m_colCmp;
  CDOstrelComparisonCmpType m_cmpType;
  CDOstrelComparisonSort m_sort;
  CDOstrelNodeRsSchedule m_sched;
  CDOstrelScript m_script;
  CDOstrelRun m_run;
  CDOstrelNodeResultSet m_nrs;
};

}  // namespace

int32_t COstrelRepWizard::UpdateRootNode_124_125(int64_t& errors, uint32_t flags) {
  const bool task = flags & ROOT_TASK_MODE;
  auto& hub = CQVMsg::Get();
  if (task) NotifyParentWindowWait(WM_REPWIZ_TASK_BEGIN, 0);
  std::vector<tagRoot> roots;
  {
    CDOstrelNodeResultSet rows(&m_ds);
    uint64_t count = 0;
    int16_t rc = rows.RetrieveRoots124(count);
    if (RemovalFailed(rc)) {
      ++errors;
      if (task) NotifyParentWindow(WM_REPWIZ_TASK_END, static_cast<uintptr_t>(-1), 0, true);
      return -1;
    }
    for (uint64_t i = 0; i < rows.GetBaseCount(); ++i) {
      const auto* r = rows.GetRow(i);
      roots.push_back({r->node_no, {r->ds_oid, r->ds_oid_other}, {r->rs_oid, r->rs_oid_other}});
    }
    rows.ClearTransObject();
  }
  if (roots.empty()) {
    if (task) NotifyParentWindow(WM_REPWIZ_TASK_END, 1, 0, true);
    return 1;
  }
  hub.LogStatus(QVFormatMessage("Updating %1!d! comparison root nodes to repository 125 level. This may take few "
                                "minutes...",
                                {static_cast<int64_t>(roots.size())})
                    .c_str());
  const bool wasAuto = m_ds.IsAutoCommit();
  // Inside an update step the roots belong to the step's transaction, which
  // commits with the level: each root is undone alone back to a savepoint.
  const DBMSTYPE& dbms = m_ds.GetDBMSType();
  const bool inStep = m_bInStep && dbms.IsSavePointsImplemented();
  std::string setPoint, undoPoint;
  dbms.GetSetSavePointSQL(setPoint, "tly_root");
  dbms.GetRollbackToSavePointSQL(undoPoint, "tly_root");
  auto run = [this](const std::string& sql) {
    return COstrelRepQuery::Exec(m_ds, sql.c_str(), {}, "UpdateRootNode_124_125") == 0;
  };
  m_ds.SetAutoCommit(false);
  IQVProgress& progress = GetAppProgress();
  progress.PushProgressInfo(roots.size(), 0);
  int64_t updated = 0, failed = 0;
  for (const tagRoot& r : roots) {
    // Every root in a transaction of its own: a failing one is undone alone.
    CRootConverter convert(m_ds);
    bool changed = false;
    // A savepoint is never released here: the driver may keep savepoints of
    // its own after it, which a release would take away; the step's commit
    // ends them all.
    bool done = !inStep || run(setPoint);
    done = done && convert.Convert(r, changed);
    if (!inStep) done = done && QVSqlOk(m_ds.Commit());
    if (done) {
      updated += changed;
    } else {
      if (inStep)
        run(undoPoint);
      else
        m_ds.Rollback();
      hub.SetLastMessage(MSGTYPE::WARNING,
                         QVFormatMessage("Failed to update comparison root %1!d!, %2!d! to use root resultsets",
                                         {r.rs[0], r.rs[1]}),
                         "Repository Wizard", 0, "UpdateRootNode_124_125", 0);
      ++errors;
      ++failed;
    }
    progress.IncrementDoneCount();
  }
  progress.PopProgressInfo();
  m_ds.SetAutoCommit(wasAuto);
  const int64_t total = static_cast<int64_t>(roots.size());
  hub.LogInformation(QVFormatMessage("Update comparison root nodes to repository 125 results: %1!d! nodes, %2!d! "
                                     "already updated, %3!d! updated, %4!d! failed",
                                     {total, total - updated - failed, updated, failed})
                         .c_str());
  if (task) NotifyParentWindow(WM_REPWIZ_TASK_END, 0, 0, true);
  return failed ? -1 : 0;
}

// ---- the conversion alone, on the task thread

struct COstrelRepWizard::tagRepWizTaskParam {
  COstrelRepWizard* m_pWizard;
  int64_t* m_pErrors;
};

int32_t COstrelRepWizard::UpdateRootNode_124_125(int64_t& errors) {
  if (!m_ds.IsConnected()) return -1;
  // The previous task's thread object is replaced once its thread ended; the
  // wait serves the owner window's part of that task meanwhile.
  if (m_pThread) {
    m_pThread->MsgWaitForSingleObject();
    m_pThread->Join();
  }
  auto block = std::make_unique<tagRepWizTaskParam>(tagRepWizTaskParam{this, &errors});
  m_pThread = std::make_unique<CQVThread>(&RepWizTaskThreadProc, block.get(), nullptr, 0);
  if (!CreateTaskThread(m_pThread.get())) {
    m_pThread.reset();
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to create repository wizard task thread", "Create Thread", 0,
                                 "UpdateRootNode_124_125", -1);
    return -1;
  }
  // The thread owns the block from here on.
  block.release();
  m_pThread->Resume();
  return 0;
}

uint32_t COstrelRepWizard::RepWizTaskThreadProc(void* param) {
  std::unique_ptr<tagRepWizTaskParam> block(static_cast<tagRepWizTaskParam*>(param));
  COstrelRepWizard* self = block->m_pWizard;
  self->m_nResult = self->UpdateRootNode_124_125(*block->m_pErrors, ROOT_TASK_MODE);
  return 0;
}
