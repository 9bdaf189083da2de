/*
 * Reads and writes the repository's level row, and looks up whether an application level and a
 * repository level go together. Each class describes its columns once in its constructor, and
 * SetStmtAttr builds the SQL for a statement id from those descriptions. Keys travel through the
 * bind row: a Retrieve fills it first, then RetrieveRows runs the select with it.
 * SetRepositoryLevel starts from Retrieve and uses the number of rows found to choose between
 * updating, inserting and cleaning up first.
 */
#include "tlymrdo/tables/ostrelrepository.h"

#include "qvcom/odbc/qvsqlreturn.h"
#include "tlymrdo/base/reptype.h"

const char* const CDOstrelRepository::szCN_rep_type_cd = "rep_type_cd";
const char* const CDOstrelRepository::szCN_replevel = "replevel";

CDOstrelRepository::CDOstrelRepository(CQVTr* tr) : CDOstrelTable(tr) {
  using K = OstrelColKind;
  DefineColumn<K::Char>(m_bcaRepTypeCd, &m_parmRepTypeCd, szCN_rep_type_cd, &tagBUF::ind_rep_type_cd,
                        &tagBUF::rep_type_cd);
  DefineColumn<K::SmallInt>(m_bcaReplevel, &m_parmReplevel, szCN_replevel, &tagBUF::ind_replevel, &tagBUF::replevel);
  // The insert leaves ctrl_ins_dtm to the schema.
  FinishColumns(NoInsDtmParm);
}

void CDOstrelRepository::IdentifyRow(std::ostream& os, const tagBUF* row, int) {
  IdentifyCol(os, "\nrep_type_cd: ", row->ind_rep_type_cd, row->rep_type_cd);
}

// The where texts name their parameter after the column, so :rep_type_cd has to stay equal to
// szCN_rep_type_cd. An id outside the four cases returns 0 with no statement built.
int16_t CDOstrelRepository::SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF*) {
  static const char* const kWhere = "where rep_type_cd = :rep_type_cd";
  switch (id) {
    case SelectID:
      return BuildSelectAll(stmt, "from ostrel_repository where rep_type_cd = :rep_type_cd");
    case InsertID:
      return BuildInsert(stmt, {&m_parmRepTypeCd, &m_parmReplevel}, OstrelAudit::Server);
    case UpdateID:
      return BuildUpdate(stmt, {&m_parmRepTypeCd, &m_parmReplevel}, kWhere);
    case DeleteID:
      return BuildDelete(stmt, kWhere);
    default:
      return 0;
  }
}

int16_t CDOstrelRepository::Retrieve(const char* repTypeCD, uint64_t& count) {
  tagBUF* b = GetBindRow();
  if (!b) return -1;
  SetCol(b->ind_rep_type_cd, b->rep_type_cd, repTypeCD);
  // A std::string can't be built from a null pointer, so a null code becomes empty text here. The
  // lambda holds its own copy for the message.
  std::string cd = repTypeCD ? repTypeCD : "";
  bool canceled = false;
  return RetrieveRows(SelectID, count, canceled, [cd] { return " for rep type cd '" + cd + "'"; });
}

int32_t CDOstrelRepository::SetRepositoryLevel(int16_t level) {
  uint64_t count = 0;
  int16_t rc = Retrieve(REPTYPE::CUR.GetCD(), count);
  // SQL_NO_DATA is let through because a missing row is a normal start: the AddRow branch below
  // deals with it.
  if (QVSqlFailed(rc) && rc != SQL_NO_DATA) return -1;
  if (count > 1) {
    std::string text = "Expected to find one or no rows in ostrel_repository for current repository\nNumber of rows found: " +
                       std::to_string(count) + "\nDeleting extra rows";
    CQVMsg::Get().SetLastMessage(MSGTYPE::WARNING, text.c_str(), "Set Repository Level", 0, "SetRepositoryLevel", rc);
    // One delete by code removes every current row, so the deletes of the
    // other rows find nothing; that is expected, not an error to report.
    for (uint64_t i = 0; i < RowCount(); ++i) SetAllowSQLNoDataFound(GetRow(i), true);
    int64_t affected = 0;
    DeleteAll(affected);
    // Emptying the row set brings RowCount() to 0, so three rows found end in the AddRow branch
    // and one fresh row is written.
    ResetRows();
  }
  tagBUF* row = nullptr;
  if (RowCount() == 1) {
    row = GetRow(0);
    // SetCol is given an indicator and a value but not the row, so the change has to be marked on
    // the row separately for UpdateRow to act on it.
    SetRowStatus(row, ROW_STATUS::DataModified);
  } else {
    row = AddRow();
    if (!row) return -1;
  }
  SetCol(row->ind_rep_type_cd, row->rep_type_cd, REPTYPE::CUR.GetCD());
  if (level < 0)
    SetColNull(row->ind_replevel, row->replevel);
  else
    SetCol(row->ind_replevel, row->replevel, level);
  int64_t affected = 0;
  rc = UpdateRow(affected, row, 0);
  return QVSqlFailed(rc) ? -1 : 0;
}

const char* const CDOstrelRepLevelXRef::szCN_app_replevel = "app_replevel";
const char* const CDOstrelRepLevelXRef::szCN_replevel = "replevel";

CDOstrelRepLevelXRef::CDOstrelRepLevelXRef() {
  using K = OstrelColKind;
  DefineColumn<K::SmallInt>(m_bcaAppReplevel, &m_parmAppReplevel, szCN_app_replevel, &tagBUF::ind_app_replevel,
                            &tagBUF::app_replevel);
  DefineColumn<K::SmallInt>(m_bcaReplevel, &m_parmReplevel, szCN_replevel, &tagBUF::ind_replevel, &tagBUF::replevel);
  FinishColumns(NoInsDtmParm);
}

void CDOstrelRepLevelXRef::IdentifyRow(std::ostream& os, const tagBUF* row, int) {
  IdentifyCol(os, "\napp_replevel: ", row->ind_app_replevel, row->app_replevel);
  IdentifyCol(os, "\nrepevel: ", row->ind_replevel, row->replevel);
}

int16_t CDOstrelRepLevelXRef::SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF*) {
  if (id != SelectID) return 0;
  return BuildSelectAll(stmt, "from ostrel_replevel_xref where app_replevel = :app_replevel and replevel = :replevel");
}

// The levels aren't interchangeable: Retrieve(5, 7, count) looks for app_replevel 5 with replevel
// 7, and a row holding 7 and 5 doesn't match.
int16_t CDOstrelRepLevelXRef::Retrieve(int16_t appLevel, int16_t repLevel, uint64_t& count) {
  tagBUF* b = GetBindRow();
  if (!b) return -1;
  SetCol(b->ind_app_replevel, b->app_replevel, appLevel);
  SetCol(b->ind_replevel, b->replevel, repLevel);
  bool canceled = false;
  return RetrieveRows(SelectID, count, canceled, [appLevel, repLevel] {
    return "\napp_replevel: " + std::to_string(appLevel) + "\nreplevel: " + std::to_string(repLevel);
  });
}
