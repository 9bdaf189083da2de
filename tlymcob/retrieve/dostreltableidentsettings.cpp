/*
 * Keeps one result set's identity settings as a single held row and sends each change straight to
 * the repository. Load fills that row or adds a blank one, and has to run before the updates,
 * which return -1 while no row is held. The getters read memory alone; the updates share one
 * writer that picks insert or update from the row's status. A repository connection is borrowed
 * for one call and given back before the call returns.
 */
#include "tlymcob/retrieve/dostreltableidentsettings.h"

#include "qvcom/dataobject/qvbuf.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/report/qvmsg.h"
#include "tlymcom/datasource/ostreldsrepository.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymcom/pool/ostreldspool.h"

namespace {

constexpr const char* kCaption = "Update Properties";
constexpr const char* kRoutine = "UpdateProperties";
// The row's text buffers are char[257], so 256 characters leave one place for the terminating
// zero.
constexpr size_t kMaxName = 256;

}  // namespace

int32_t CDOstrelTableIdentSettings::Load(int32_t rsOid) {
  // The old rows go first, so an rsOid of -1 or a missing connection leaves no row behind: the
  // getters then report NULL and the updates return -1.
  m_do.ResetRows();
  if (rsOid == -1) return -1;
  COstrelDsRepository* tr = COstrelComFcd::Get()->AcquireRepository(DSPOOL::Whole);
  if (!tr) return -1;
  m_do.SetTransObject(tr);
  uint64_t rows = 0;
  const int16_t rc = m_do.Retrieve(rsOid, rows);
  m_do.ClearTransObject();
  COstrelComFcd::Get()->ReleaseRepository(tr, DSPOOL::Whole);
  // SQL_NO_DATA is let through because it means that nothing is stored yet, which the blank row
  // below covers.
  if (QVSqlFailed(rc) && rc != SQL_NO_DATA) return -1;
  if (m_do.RowCount() == 0) {
    // No row when the read was stopped before it laid out its rows: the
    // stopped run reads no settings, which is no failure of its own.
    Row* row = m_do.AddRow();
    if (!row) return qvbuf::IsStopped() ? 0 : -1;
    m_do.SetCol(row->ind_rs_oid, row->rs_oid, rsOid);
  }
  return 0;
}

// The two member pointers must name the indicator and the buffer of the same column, since the
// indicator decides whether the buffer is read.
void CDOstrelTableIdentSettings::Get(const Row* row, const SQLLEN Row::*ind, const char (Row::*col)[257],
                                     std::string& text, bool& isNull) {
  isNull = !row || row->*ind == SQL_NULL_DATA;
  text = isNull ? std::string() : std::string(row->*col);
}

void CDOstrelTableIdentSettings::GetPropertyIdentColumnName(std::string& text, bool& isNull) const {
  Get(m_do.RowCount() ? m_do.GetRow(0) : nullptr, &Row::ind_ident_column_name, &Row::ident_column_name, text, isNull);
}
void CDOstrelTableIdentSettings::GetPropertyIdentSeqSchem(std::string& text, bool& isNull) const {
  Get(m_do.RowCount() ? m_do.GetRow(0) : nullptr, &Row::ind_ident_seq_schem, &Row::ident_seq_schem, text, isNull);
}
void CDOstrelTableIdentSettings::GetPropertyIdentSeqName(std::string& text, bool& isNull) const {
  Get(m_do.RowCount() ? m_do.GetRow(0) : nullptr, &Row::ind_ident_seq_name, &Row::ident_seq_name, text, isNull);
}
// The short forms drop the NULL flag, so a NULL setting and a missing row both come back as an
// empty string.
std::string CDOstrelTableIdentSettings::GetPropertyIdentColumnName() const {
  std::string text;
  bool isNull = false;
  GetPropertyIdentColumnName(text, isNull);
  return text;
}
std::string CDOstrelTableIdentSettings::GetPropertyIdentSeqSchem() const {
  std::string text;
  bool isNull = false;
  GetPropertyIdentSeqSchem(text, isNull);
  return text;
}
std::string CDOstrelTableIdentSettings::GetPropertyIdentSeqName() const {
  std::string text;
  bool isNull = false;
  GetPropertyIdentSeqName(text, isNull);
  return text;
}

int32_t CDOstrelTableIdentSettings::UpdatePropertyIdentColumnName(const std::string& value) {
  return Update(&Row::ind_ident_column_name, &Row::ident_column_name, value, TDOstrelTable::UpdateIdentColumnNameID);
}
int32_t CDOstrelTableIdentSettings::UpdatePropertyIdentSeqSchem(const std::string& value) {
  return Update(&Row::ind_ident_seq_schem, &Row::ident_seq_schem, value, TDOstrelTable::UpdateIdentSeqSchemID);
}
int32_t CDOstrelTableIdentSettings::UpdatePropertyIdentSeqName(const std::string& value) {
  return Update(&Row::ind_ident_seq_name, &Row::ident_seq_name, value, TDOstrelTable::UpdateIdentSeqNameID);
}

// Runs the statement and nothing more; commit and rollback are left to Update, which has to judge
// the row count first.
int16_t CDOstrelTableIdentSettings::WriteRow(COstrelDsRepository& tr, Row* row, int statementID, int64_t& affected) {
  m_do.SetTransObject(&tr);
  const int16_t rc = m_do.UpdateRow(affected, row, statementID, 0);
  m_do.ClearTransObject();
  return rc;
}

int32_t CDOstrelTableIdentSettings::Update(SQLLEN Row::*ind, char (Row::*col)[257], const std::string& value,
                                           int updateID) {
  if (m_do.RowCount() == 0) return -1;
  Row* row = m_do.GetRow(0);
  if (value.empty()) {
    m_do.SetColNull(row->*ind, row->*col);
  } else {
    if (value.size() > kMaxName)
      CQVMsg::Get().SetLastMessage(MSGTYPE::WARNING, "Truncated '" + value.substr(0, kMaxName) + "'", kCaption, 0,
                                   kRoutine, 0);
    m_do.SetCol(row->*ind, row->*col, value.substr(0, kMaxName).c_str());
  }
  COstrelDsRepository* tr = COstrelComFcd::Get()->AcquireRepository(DSPOOL::Whole);
  if (!tr) return -1;
  const uint8_t status = m_do.GetRowStatusVal(row);
  // Either new status means that the repository has no such row yet, so the insert statement runs;
  // otherwise the statement for this one column does.
  const bool insert = status == ROW_STATUS::New.Val() || status == ROW_STATUS::NewModified.Val();
  int64_t affected = 0;
  const int16_t rc = WriteRow(*tr, row, insert ? TDOstrelTable::InsertID : updateID, affected);
  // A successful insert counts as one row whatever the driver reported, so a zero or negative
  // count can't send it into the branches below.
  if (insert && QVSqlOk(rc)) affected = 1;
  int32_t result = -1;
  // Tested ahead of the failure branch so that SQL_NO_DATA gives 1 and its own message, not a bare
  // -1.
  if (rc == SQL_NO_DATA || (QVSqlOk(rc) && affected == 0)) {
    tr->Rollback();
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Expected to update one row, no rows were affected by the update",
                                 kCaption, 0, kRoutine, 1);
    result = 1;
  } else if (QVSqlFailed(rc)) {
    tr->Rollback();
  } else if (affected > 1) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR,
                                 "Expected to update one row, number of row updated " + std::to_string(affected) +
                                     ". Update will be rolled back",
                                 kCaption, 0, kRoutine, -1);
    tr->Rollback();
  } else {
    // A driver that cannot count the rows still wrote the one row the key
    // names: the change is committed and said to be, not called rolled back.
    if (affected < 0)
      CQVMsg::Get().SetLastMessage(MSGTYPE::WARNING,
                                   "The driver did not report how many rows were updated. The update was committed",
                                   kCaption, 0, kRoutine, 0);
    if (QVSqlOk(tr->Commit())) {
      // Set once the commit has succeeded, so the next change to this row is sent as an update and
      // not as a second insert.
      m_do.SetRowStatus(row, ROW_STATUS::NotModified);
      result = 0;
    } else {
      tr->Rollback();
    }
  }
  // Each branch above ends with a commit or a rollback, so the connection goes back without
  // pending work.
  COstrelComFcd::Get()->ReleaseRepository(tr, DSPOOL::Whole | DSPOOL::Committed);
  return result;
}
