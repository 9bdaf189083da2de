// The sample's set-up: its two databases as the data sources SampleA and
// SampleB, their comparison root in the workspace, the table pairs under "My
// Comparisons", and the schedules "Compare" and "SyncScript" of that folder.
// Whatever is there already is kept, so a second run adds nothing.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dataprotect.h"
#include "qvcom/catalog/qvsqltables.h"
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
// What the set-up did with a data source that was there already.
const char* UpdatedOrKept(bool updated) { return updated ? "updated" : "already there"; }

// Where a side's data lies: the connection string without the login, the
// login, and what the set-up prints of it.
struct tagSideSource {
  std::string params, user, password, shown;
  ~tagSideSource() { plt::WipeString(password); }
};

// An ODBC connection string split into its attributes: the login (UID and
// PWD, a braced value unbraced) goes to user and password, every other
// attribute stays as written. False when a braced value has no end.
bool SplitLogin(const std::string& conn, tagSideSource& out) {
  size_t at = 0;
  while (at < conn.size()) {
    const size_t start = at, semi = conn.find(';', at), eq = conn.find('=', at);
    std::string key, value;
    if (eq == std::string::npos || (semi != std::string::npos && semi < eq)) {
      at = semi == std::string::npos ? conn.size() : semi;  // an attribute without a value
    } else if (eq + 1 < conn.size() && conn[eq + 1] == '{') {
      // A braced value ends at a "}" that is not doubled ("}}" stands for "}").
      size_t i = eq + 2;
      bool closed = false;
      while (i < conn.size() && !closed) {
        if (conn[i] == '}' && i + 1 < conn.size() && conn[i + 1] == '}') {
          value += '}';
          i += 2;
        } else if (conn[i] == '}') {
          closed = true;
          ++i;
        } else {
          value += conn[i++];
        }
      }
      if (!closed) {
        plt::WipeString(value);
        return false;
      }
      at = conn.find(';', i);
      if (at == std::string::npos) at = conn.size();
    } else {
      at = semi == std::string::npos ? conn.size() : semi;
      value = conn.substr(eq + 1, at - eq - 1);
    }
    key = conn.substr(start, std::min(eq, at) - start);
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (key == "uid") {
      out.user = value;
    } else if (key == "pwd") {
      out.password = value;
    } else if (at > start) {
      if (!out.params.empty()) out.params += ';';
      out.params += conn.substr(start, at - start);
    }
    plt::WipeString(value);
    if (at < conn.size()) ++at;  // the ";"
  }
  return true;
}

// The side's data: the server database whose ODBC connection string is in
// TLYSAMPLE_CONN_A or TLYSAMPLE_CONN_B when both are set, else the sample's
// SQLite file in the folder. False (reported) when only one is set or a
// connection string cannot be read.
bool GetSideSource(int side, const std::string& folder, tagSideSource& out) {
  const char* conns[2] = {std::getenv("TLYSAMPLE_CONN_A"), std::getenv("TLYSAMPLE_CONN_B")};
  const bool given[2] = {conns[0] && *conns[0], conns[1] && *conns[1]};
  if (given[0] != given[1]) {
    Fail("TLYSAMPLE_CONN_A and TLYSAMPLE_CONN_B are set together (both sides on servers) or not at all");
    return false;
  }
  if (!given[side]) {
    const char* files[2] = {"sample-a.db", "sample-b.db"};
    out.shown = (std::filesystem::path(folder) / files[side]).string();
    // The path is a value of the connection string, never a part of its syntax.
    out.params = "Driver=SQLite3;" + CQVTr::ConnectAttr("Database", out.shown);
    return true;
  }
  if (!SplitLogin(conns[side], out)) {
    Fail(std::string("the connection string of ") + kSideNames[side] + " has a braced value without its end");
    return false;
  }
  out.shown = out.params;
  return true;
}

// The data source of the name on the side's data: found (its connection
// string and login set again when they changed) or added; its entry, or -1.
int32_t SetDataSource(const std::string& name, const tagSideSource& source) {
  COstrelDsSetup& setup = COstrelDsSetup::Get();
  int32_t entry = CSampleSession::FindDataSource(name);
  const bool added = entry < 0;
  bool updated = false;
  if (!added) {
    tagDataSourceEntry e;
    if (setup.GetEntry(static_cast<uint32_t>(entry), e) != 0) return Fail("data source " + name + " is unreadable");
    std::string user, password;
    e.GetLogInfo(user, password);
    const bool same = e.m_strParams == source.params && user == source.user && password == source.password;
    plt::WipeString(password);
    if (!same) {
      e.m_strParams = source.params;
      e.m_strUser = source.user;
      e.m_strPassword = source.password;
      if (setup.UpdateEntry(static_cast<uint32_t>(entry), e) != 0) return Fail("data source " + name + " not updated");
      updated = true;
    }
  } else {
    tagDataSourceEntry e;
    e.m_strName = name;
    e.m_strParams = source.params;
    e.m_strUser = source.user;
    e.m_strPassword = source.password;
    const uint32_t number = setup.AddEntry(e);
    if (number == static_cast<uint32_t>(-1)) return Fail("data source " + name + " could not be added");
    entry = static_cast<int32_t>(number);
  }
  std::printf("data source %s: %s (%s)\n", name.c_str(), added ? "added" : UpdatedOrKept(updated),
              source.shown.c_str());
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
    if (QVSqlFailed(rows.UpdateRow(affected, &row, CDOstrelNodeResultSet::InsertID, 0))) return false;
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
    if (QVSqlFailed(sets.UpdateRow(affected, row, 0)) || row->ind_rs_oid == SQL_NULL_DATA) return false;
    rs[side] = row->rs_oid;
  }
  sets.ClearTransObject();
  return StoreNodePair(tr, fcd, folder.GetNodeNo(), rs) && fcd.SetResultsetXRefInfo(tr, rs[0], rs[1], true) >= 0;
}

// The table of the name as the side's catalog lists it, with its catalog
// and schema: the item's statements then name it as the foreign keys that
// the side reports do, which orders the folder's sync script. False
// (reported) when the side has no such table.
bool FindTable(COstrelCmpRootFcd& fcd, int sideNo, const char* table, tagSchemObject& out) {
  COstrelDsList* side = fcd.AcquireConnection(sideNo, DSPOOL::Whole);
  CQVSQLTables tables;
  tables.SetTransObject(side);
  uint64_t rows = 0;
  // In the connection's own catalog (database): a server lists its other
  // databases' tables too.
  const char* catalog = side ? side->GetCurrentCatalog() : nullptr;
  if (catalog && !*catalog) catalog = nullptr;
  const int16_t rc = side ? tables.Retrieve(catalog, nullptr, table, nullptr, rows) : -1;
  bool found = false;
  for (uint64_t i = 0; rc >= 0 && rc != SQL_NO_DATA && i < tables.GetBaseCount() && !found; ++i) {
    const CQVSQLTables::tagBUF* r = tables.GetRow(i);
    // The name is a search pattern: only the table of exactly that name counts.
    if (!r || r->table_name_ind == SQL_NULL_DATA || std::strcmp(r->table_name, table) != 0) continue;
    out = tagSchemObject(r->table_cat_ind == SQL_NULL_DATA ? "" : r->table_cat,
                         r->table_schem_ind == SQL_NULL_DATA ? "" : r->table_schem, table);
    found = true;
  }
  tables.ClearTransObject();
  if (side) fcd.ReleaseConnection(sideNo, side, DSPOOL::Whole);
  if (!found) Fail(std::string(kSideNames[sideNo]) + " has no table " + table);
  return found;
}

// A table pair of the same name on both sides below the folder, after the
// node given (-1: first); its node number, or -1.
int32_t StoreTablePair(CQVTr* tr, COstrelCmpRootFcd& fcd, int32_t folderNo, int32_t after, const char* table) {
  COstrelSvcObject objects;
  COstrelDsList* sides[2] = {fcd.GetDs(0), fcd.GetDs(1)};
  tagSchemObject names[2];
  for (int side = 0; side < 2; ++side)
    if (!FindTable(fcd, side, table, names[side])) return -1;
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
  bool ok = read == SQL_NO_DATA || QVSqlOk(read);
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
  ok = tr->CommitOrRollback(ok);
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
  for (int side = 0; side < 2; ++side) {
    tagSideSource source;
    if (!GetSideSource(side, folder, source)) return -1;
    entries[side] = SetDataSource(kSideNames[side], source);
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
    // A pair that could not be stored was not added (the cause is said).
    if (ok) std::printf("table pair %s: %s\n", table, AddedOrKept(!known));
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
