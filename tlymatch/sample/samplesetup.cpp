// The sample's set-up: its two databases as the data sources SampleA and
// SampleB, their comparison root in the workspace, the table pairs under "My
// Comparisons", and the schedules "Compare" and "SyncScript" of that folder.
// Whatever is there already is kept, so a second run adds nothing.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/odbc/qvtr.h"
#include "tlymatch/sample/samplesteps.h"
#include "tlymatch/sample/samplesession.h"
#include "tlymcmp/facade/ostrelcmprootfcd.h"
#include "tlymcmp/facade/ostrelschedule.h"
#include "tlymcmp/facade/ostrelsvcobject.h"
#include "tlymcmp/saveas/gensyncscriptopt.h"
#include "tlymcom/datasource/ostreldssetup.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymcom/pool/ostreldspool.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/kind/syncid.h"
#include "tlymmn/scheduler/ostrelscheduler.h"
#include "tlymmn/workspace/node.h"
#include "tlymrdo/tables/ostrelgeneratesyncscript.h"
#include "tlymrdo/tables/ostrelnoderesultset.h"
#include "tlymrdo/tables/ostrelresultset.h"

namespace tlysample {

namespace {

const char* AddedOrKept(bool added) { return added ? "added" : "already there"; }

// The data source of the name on the file: found (its file set again when it
// moved) or added; its entry, or -1.
int32_t SetDataSource(const std::string& name, const std::string& file) {
  COstrelDsSetup& setup = COstrelDsSetup::Get();
  // The path is a value of the connection string, never a part of its syntax.
  const std::string params = "Driver=SQLite3;" + CQVTr::ConnectAttr("Database", file);
  int32_t entry = CSampleSession::FindDataSource(name);
  const bool added = entry < 0;
  if (!added) {
    tagDataSourceEntry e;
    if (setup.GetEntry(static_cast<uint32_t>(entry), e) != 0) return Fail("data source " + name + " is unreadable");
    if (e.m_strParams != params) {
      e.m_strParams = params;
      if (setup.UpdateEntry(static_cast<uint32_t>(entry), e) != 0) return Fail("data source " + name + " not updated");
    }
  } else {
    tagDataSourceEntry e;
    e.m_strName = name;
    e.m_strParams = params;
    const uint32_t number = setup.AddEntry(e);
    if (number == static_cast<uint32_t>(-1)) return Fail("data source " + name + " could not be added");
    entry = static_cast<int32_t>(number);
  }
  std::printf("data source %s: %s (%s)\n", name.c_str(), AddedOrKept(added), file.c_str());
  return entry;
}

// Both mirrored rows of the node's result-set pair for the root's two data
// sources.
bool StoreNodePair(CQVTr* tr, COstrelCmpRootFcd& fcd, int32_t nodeNo, const int32_t rs[2]) {
  CDOstrelNodeResultSet rows(tr);
  for (int side = 0; side < 2; ++side) {
    CDOstrelNodeResultSet::tagBUF row = *rows.GetInitRow();
    CDOstrelNodeResultSet::SetCol(row.ind_node_no, row.node_no, nodeNo);
    CDOstrelNodeResultSet::SetCol(row.ind_ds_oid, row.ds_oid, fcd.GetDsOid(side));
    CDOstrelNodeResultSet::SetCol(row.ind_ds_oid_other, row.ds_oid_other, fcd.GetDsOid(1 - side));
    CDOstrelNodeResultSet::SetCol(row.ind_rs_oid, row.rs_oid, rs[side]);
    CDOstrelNodeResultSet::SetCol(row.ind_rs_oid_other, row.rs_oid_other, rs[1 - side]);
    int64_t affected = 0;
    if (!QVSqlOk(rows.UpdateRow(affected, &row, CDOstrelNodeResultSet::InsertID, 0))) return false;
    if (fcd.GetDsOid(0) == fcd.GetDsOid(1)) break;
  }
  rows.ClearTransObject();
  return true;
}

// The folder's own result sets, which its folder-wide settings (the sync
// script's among them) are stored for; false on failure.
bool StoreFolderPair(CQVTr* tr, COstrelCmpRootFcd& fcd, NODE& folder, int32_t rs[2]) {
  CDOstrelResultSet sets(tr);
  for (int side = 0; side < 2; ++side) {
    auto* row = sets.AddRow();
    if (!row) return false;
    CDOstrelResultSet::SetCol(row->ind_rs_type_cd, row->rs_type_cd, RSTYPE::FOLDER.GetCD());
    int64_t affected = 0;
    if (!QVSqlOk(sets.UpdateRow(affected, row, 0)) || row->ind_rs_oid == SQL_NULL_DATA) return false;
    rs[side] = row->rs_oid;
  }
  sets.ClearTransObject();
  return StoreNodePair(tr, fcd, folder.GetNodeNo(), rs) && fcd.SetResultsetXRefInfo(tr, rs[0], rs[1], true) >= 0;
}

// A table pair of the same name on both sides below the folder, after the
// node given (-1: first); its node number, or -1.
int32_t StoreTablePair(CQVTr* tr, COstrelCmpRootFcd& fcd, int32_t folderNo, int32_t after, const char* table) {
  COstrelSvcObject objects;
  COstrelDsList* sides[2] = {fcd.GetDs(0), fcd.GetDs(1)};
  const tagSchemObject names[2] = {tagSchemObject("", "", table), tagSchemObject("", "", table)};
  const std::string subtypes[2];
  const RSTYPE* types[2] = {&RSTYPE::TBLVIEW, &RSTYPE::TBLVIEW};
  int32_t cmprsn = -1, rs[2] = {-1, -1};
  uint8_t ignore[2] = {0, 0};
  if (objects.InsertObject(static_cast<COstrelDsRepository*>(tr), sides, names, subtypes, types, cmprsn, rs, ignore,
                           0) < 0)
    return -1;
  const int32_t node = fcd.InsertTreeNode(tr, NODETYPE::RESULTSET, table, folderNo, after);
  if (node < 0 || !StoreNodePair(tr, fcd, node, rs)) return -1;
  return node;
}

// The schedule of the name, made when missing: daily at 02:00 (the batch
// runs it on demand); its key, or -1.
int32_t SetSchedule(COstrelScheduler& scheduler, const char* name) {
  uint64_t rowID = scheduler.GetRowID(name);
  const bool added = rowID == COstrelScheduler::NO_ROW;
  int32_t oid = -1;
  if (added) {
    COstrelScheduler::Row row;
    CDOstrelSchedule::SetCol(row.ind_sched_name, row.sched_name, name);
    CDOstrelSchedule::SetCol(row.ind_sched_type_cd, row.sched_type_cd, "DLY");
    row.start_dtm = TIMESTAMP_STRUCT{2026, 1, 1, 2, 0, 0, 0};
    row.ind_start_dtm = sizeof(TIMESTAMP_STRUCT);
    oid = scheduler.InsertSchedule(row, {}, rowID);
  } else {
    oid = scheduler.GetSchedOid(rowID);
  }
  if (oid < 0) return Fail(std::string("schedule ") + name + " could not be stored");
  std::printf("schedule %s: %s\n", name, AddedOrKept(added));
  return oid;
}

// The folder's sync-script settings for the target side: everything by
// default, the script written into the sample's folder under its own name.
bool SetSyncScriptOutput(const int32_t rs[2], const std::string& folder, const std::string& file) {
  COstrelDsRepository* tr = COstrelComFcd::Get()->AcquireRepository(DSPOOL::Whole);
  if (!tr) return false;
  const int32_t first = rs[kScriptTarget], other = rs[1 - kScriptTarget];
  CDOstrelGenerateSyncScript settings(tr);
  uint64_t count = 0;
  const int16_t read = settings.Retrieve(first, other, count);
  bool ok = read == SQL_NO_DATA || !ostreltable::IsFail(read);
  tagGenSyncScriptRow* row = nullptr;
  if (ok) {
    row = count > 0 ? settings.GetRow(0) : settings.AddRow();
    ok = row != nullptr;
  }
  auto same = [](SQLLEN ind, const char* value, const std::string& want) {
    return ind != SQL_NULL_DATA && want == value;
  };
  if (ok && (count == 0 || !same(row->ind_work_folder_path, row->work_folder_path, folder) ||
             !same(row->ind_output_file_path, row->output_file_path, file))) {
    if (count == 0) {
      CDOstrelGenerateSyncScript::SetCol(row->ind_rs_oid, row->rs_oid, first);
      CDOstrelGenerateSyncScript::SetCol(row->ind_rs_oid_other, row->rs_oid_other, other);
      FillDefaultGenSyncScriptRow(*row, 0, folder, file);
      settings.SetRowStatus(row, ROW_STATUS::NewModified);
    } else {
      CDOstrelGenerateSyncScript::SetCol(row->ind_work_folder_path, row->work_folder_path, folder.c_str());
      CDOstrelGenerateSyncScript::SetCol(row->ind_output_file_path, row->output_file_path, file.c_str());
      settings.SetRowStatus(row, ROW_STATUS::DataModified);
    }
    int64_t affected = 0;
    ok = QVSqlOk(settings.UpdateRow(affected, row, 0));
  }
  settings.ClearTransObject();
  if (ok)
    tr->Commit();
  else
    tr->Rollback();
  COstrelComFcd::Get()->ReleaseRepository(tr, DSPOOL::Whole | DSPOOL::Committed);
  return ok;
}

}  // namespace

int32_t RunSetup(const std::string& folderArg) {
  const std::string folder = std::filesystem::absolute(folderArg).lexically_normal().string();
  CSampleSession session;
  if (session.Start() != 0) return -1;
  COstrelAppFcd* app = COstrelAppFcd::Get();

  int32_t entries[2];
  const char* files[2] = {"sample-a.db", "sample-b.db"};
  for (int side = 0; side < 2; ++side) {
    entries[side] = SetDataSource(kSideNames[side], (std::filesystem::path(folder) / files[side]).string());
    if (entries[side] < 0) return -1;
  }

  const bool rootKnown = app->GetCmpRoot({entries[0], entries[1]}) != nullptr;
  NODE* root = session.OpenRoot(entries, true);
  if (!root) return -1;
  std::printf("comparison root SampleA/SampleB: %s\n", AddedOrKept(!rootKnown));
  COstrelCmpRootFcd* fcd = session.GetRootFcd(root);
  NODE* folderNode = session.GetTree().Find(root, COstrelCmpRootFcd::NODE_NAME_MY_COMPARISONS);
  if (!fcd || !folderNode) return Fail("the root has no folder \"My Comparisons\"");
  const int32_t folderNo = folderNode->GetNodeNo();

  COstrelDsRepository* tr = COstrelComFcd::Get()->AcquireRepository(DSPOOL::Whole);
  if (!tr) return Fail("no repository connection");
  bool ok = true;
  int32_t folderRs[2] = {folderNode->GetRsOid(0), folderNode->GetRsOid(1)};
  if (folderRs[0] < 0 || folderRs[1] < 0) {
    ok = StoreFolderPair(tr, *fcd, *folderNode, folderRs);
    ok = ok && QVSqlOk(tr->Commit());
  }
  std::vector<NODE*> children;
  session.GetTree().GetChildren(folderNode, children);
  int32_t last = children.empty() ? -1 : children.back()->GetNodeNo();
  for (const char* table : kTables) {
    if (!ok) break;
    NODE* known = session.GetTree().Find(folderNode, table);
    if (!known) {
      last = StoreTablePair(tr, *fcd, folderNo, last, table);
      ok = last >= 0 && QVSqlOk(tr->Commit());
    }
    std::printf("table pair %s: %s\n", table, AddedOrKept(!known));
  }
  if (!ok) tr->Rollback();
  COstrelComFcd::Get()->ReleaseRepository(tr, DSPOOL::Whole | DSPOOL::Committed);
  if (!ok) return Fail("the folder's table pairs could not be stored");

  COstrelScheduler* scheduler = COstrelScheduler::Get();
  int32_t compare = -1, script = -1;
  if (scheduler->RepositoryConnect() == 0) {
    compare = SetSchedule(*scheduler, kScheduleCompare);
    script = SetSchedule(*scheduler, kScheduleSyncScript);
  }
  COstrelScheduler::DestroyInstance();
  if (compare < 0 || script < 0) return -1;

  COstrelNodeSchedule compareLink(SYNCID::CMPTREE_DATA, TASK_TYPE::Compare);
  compareLink.RetrieveSchedule(folderNo);
  if (compareLink.GetSchedOid() != compare && compareLink.UpdateSchedOid(compare) != 0)
    return Fail("the folder's compare schedule could not be linked");
  COstrelNodeRsSchedule scriptLink(SYNCID::CMPTREE_DATA, TASK_TYPE::GenerateSyncScript, kScriptTarget);
  scriptLink.RetrieveSchedule(folderNo, folderRs[kScriptTarget], folderRs[1 - kScriptTarget]);
  if (scriptLink.GetSchedOid() != script && scriptLink.UpdateSchedOid(script) != 0)
    return Fail("the folder's sync-script schedule could not be linked");
  const std::string scriptFile = std::string("sync-") + kSideNames[kScriptTarget] + ".sql";
  if (!SetSyncScriptOutput(folderRs, folder, scriptFile))
    return Fail("the folder's sync-script settings could not be stored");
  std::printf("folder My Comparisons: schedules %s and %s linked, the sync script goes to %s\n", kScheduleCompare,
              kScheduleSyncScript, (std::filesystem::path(folder) / scriptFile).c_str());
  return 0;
}

}  // namespace tlysample
