// Writing changes of CQVDataObject<T> back, row by row, with the statement the
// row's status chooses; included by qvdataobject.h.
#pragma once

template <class T>
int32_t CQVDataObject<T>::Update(int64_t& affected, uint64_t first, uint64_t last, int id) {
  affected = 0;
  uint64_t n = GetBaseCount();
  uint64_t end = last != qvdo::None && last < n ? last + 1 : n;
  uint64_t skipped = 0;
  auto add = [&](int64_t count) {
    if (affected == -1) return;
    affected = count == -1 ? -1 : affected + count;
  };
  for (uint64_t i = first; i < end; ++i) {
    RowT* row = GetRow(i);
    if (!row) break;
    if (GetRowSQLStatus(row) == SQL_ROW_ERROR) {
      ++skipped;
      continue;
    }
    int rowID = id ? id : GetStmtID(row);
    if (!rowID) continue;
    int64_t count = 0;
    int16_t rc = UpdateRow(count, row, rowID, 0);
    if (QVSqlOk(rc)) {
      add(count);
      continue;
    }
    const STMTTYPE& type = GetStmtType(rowID);
    if (rc == SQL_NO_DATA && GetAllowSQLNoDataFound(row) && (type == STMTTYPE::UPDATE || type == STMTTYPE::DELETE))
      continue;
    return -1;
  }
  if (m_nUpdateMask & 0x100) {
    int delID = qvdo::RowDeleteID<T>();
    for (uint64_t i = 0; i < DeletedCount(); ++i) {
      RowT* row = GetRow(i, DO_BUFFER::DELETE);
      // A row added and removed before it was ever written leaves nothing to delete.
      const ROW_STATUS& status = GetRowStatus(row);
      if (status == ROW_STATUS::New || status == ROW_STATUS::NewModified) continue;
      if (GetRowSQLStatus(row) == SQL_ROW_ERROR) {
        ++skipped;
        continue;
      }
      int64_t count = 0;
      int16_t rc = UpdateRow(count, row, delID, 0);
      if (QVSqlOk(rc)) {
        add(count);
        continue;
      }
      if (rc == SQL_NO_DATA && GetAllowSQLNoDataFound(row)) continue;
      return -1;
    }
  }
  if (skipped) {
    // Rows whose earlier write failed are still unwritten; the write is not complete.
    std::string text = QVFormatCounterText(static_cast<int64_t>(skipped)) + " row(s) of " + GetSQLTableName() +
                       " were not written because an earlier write of them failed";
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text.c_str(), "SQL Error", 0, "Update", -1);
    return -1;
  }
  return 0;
}

template <class T>
int32_t CQVDataObject<T>::DeleteAll(int64_t& affected) {
  if (m_pPrimary)
    for (uint64_t id : *m_pPrimary) GetRowCtrlFromID(id)->m_nStatus = ROW_STATUS::Delete.Val();
  return Update(affected, 0, qvdo::None, 0);
}

template <class T>
int16_t CQVDataObject<T>::GetAffectedCount(int id, int64_t& affected, const RowT* row) {
  affected = -1;
  CQVSQLStmt* stmt = m_vSlots[id].m_pStmt;
  SQLLEN count = -1;
  SQLRETURN rc = stmt && stmt->GetHandle() ? SQLRowCount(stmt->GetHandle(), &count) : SQL_INVALID_HANDLE;
  if (QVSqlFailed(rc)) {
    std::string text = "Failed to determine number of rows affected";
    if (row) text += Identify(row, id);
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text.c_str(), "Get Number Affected Rows", 0, "GetAffectedCount", rc);
    return rc;
  }
  affected = count;
  return rc;
}

template <class T>
int16_t CQVDataObject<T>::UpdateRow(int64_t& affected, RowT* row, uint32_t flags) {
  int id = GetStmtID(row);
  if (id) return UpdateRow(affected, row, id, flags);
  std::string text = "Unable to determine update statement id for the row from row sqltype. Row sql type: " +
                     std::to_string(GetRowCtrl(row)->m_nStatus) + Identify(row, 0);
  CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text.c_str(), "SQL Error", 0, "UpdateRow", 0);
  return -1;
}

template <class T>
int16_t CQVDataObject<T>::UpdateRow(int64_t& affected, RowT* row, int id, uint32_t flags) {
  affected = 0;
  auto report = [&](const std::string& text, const char* caption, int16_t rc) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text.c_str(), caption, 0, "UpdateRow", rc);
  };
  const std::string table = GetSQLTableName();
  m_nParamBindOffset = m_nRowBindOffset = GetRowBindOffset(row);
  const bool inserting = ROW_STATUS::GetFromVal(GetRowCtrl(row)->m_nStatus) == ROW_STATUS::NewModified;
  const std::string rowWord = inserting ? "inserting into" : "updating";

  // Without row bind offsets (a driver that ignores them, or a connection
  // whose probe of them was cut short) a statement reads into the bind row:
  // what it read is moved into the row here, as a fetch does.
  auto landInRow = [&](int sid) {
    CQVSQLStmt* s = GetStmt(sid);
    RowT* bind = GetBindRow();
    if (!s || s->IsValidRowBindOffsetPtr() || !bind || bind == row) return;
    for (unsigned i = 0; i < s->GetResultSetColCount(); ++i) {
      const tagBoundColAttr* col = s->GetResultSetColAttr(i).m_pAttr;
      if (!col) continue;
      // A long value the row owned gives way to the one read.
      if (col->m_bDynBuf && !GetRowCtrl(row)->m_bBorrowedBufs) ReleaseDynBuf(row, *col);
      *GetINDPtr(row, *col) = *GetINDPtr(bind, *col);
      void* to = GetValPtrDyn(row, *col);
      void* from = GetValPtrDyn(bind, *col);
      if (col->m_bDynBuf) {
        // The row owns the long value now; the bind row no longer names it.
        *static_cast<void**>(to) = *static_cast<void**>(from);
        *static_cast<void**>(from) = nullptr;
        *GetINDPtr(bind, *col) = SQL_NULL_DATA;
      } else if (col->m_cbBufLen > 0) {
        std::memcpy(to, from, static_cast<size_t>(col->m_cbBufLen));
      }
    }
  };
  // A statement run before or after the row's own that reads one row into it.
  struct Texts {
    const char* execFail;
    std::string noRow;
    const char* fetchFail;
    const char* secondFail;
    const char* moreRows;
  };
  auto oneRow = [&](int sid, const Texts& t) -> int16_t {
    std::string tail = rowWord + " " + table;
    int16_t rc = Execute(sid, row);
    if (QVSqlFailed(rc)) {
      SetRowSQLStatus(row, SQL_ROW_ERROR);
      report(t.execFail + tail + Identify(row, sid), "SQL Error", rc);
      return rc;
    }
    rc = FetchNextRow();
    if (rc == SQL_NO_DATA) {
      report(t.noRow + Identify(row, sid), "No Row Found", 100);
      return 100;
    }
    if (QVSqlFailed(rc)) {
      report(t.fetchFail + tail + Identify(row, sid), "SQL Error", rc);
      return rc;
    }
    landInRow(sid);
    int16_t second = FetchNextRow();
    if (second == SQL_NO_DATA) return rc;
    if (QVSqlFailed(second)) {
      report(t.secondFail + tail + Identify(row, sid), "SQL Error", second);
      return second;
    }
    if (m_pLastSelect) m_pLastSelect->SQLFreeStmt(SQL_CLOSE);
    report(t.moreRows + tail + Identify(row, sid), "More than One Row Returned", -1);
    return -1;
  };

  int16_t rc = 0;
  if (int initID = m_vSlots[id].m_nServerInitID) {
    rc = oneRow(initID, {"Error executing statement to initialize row before ",
                         "Failed to initialize row before " + rowWord + " " + table +
                             "\nExpected one row, no row was returned",
                         "Error executing statement to initialize row before ",
                         "Error on second fetch of statement executed to row for ",
                         "More than one row returned when executing statement to initialize row for "});
    if (QVSqlFailed(rc)) return rc;
  }

  rc = Execute(id, row);
  const STMTTYPE& type = GetStmtType(id);
  const char* word = type == STMTTYPE::INSERT   ? "inserting into"
                     : type == STMTTYPE::DELETE ? "deleting from"
                     : type == STMTTYPE::UPDATE ? "updating"
                     : inserting                ? "inserting into"
                     : ROW_STATUS::GetFromVal(GetRowCtrl(row)->m_nStatus) == ROW_STATUS::Delete ? "deleting from"
                                                                                              : "updating";
  auto errorReport = [&](int16_t r) {
    SetRowSQLStatus(row, SQL_ROW_ERROR);
    report(std::string("Error ") + word + " " + table + Identify(row, id), "SQL Error", r);
    return r;
  };
  auto noRow = [&]() -> int16_t {
    if (GetAllowSQLNoDataFound(row) && !(flags & 0x2)) return SQL_NO_DATA;
    report(std::string("Error ") + word + " " + table + ". No row was found" + Identify(row, id), "SQL No Data Found",
           100);
    return SQL_NO_DATA;
  };
  bool dml = type == STMTTYPE::INSERT || type == STMTTYPE::UPDATE || type == STMTTYPE::DELETE;
  if (dml) {
    if (rc == SQL_NO_DATA) return noRow();
    if (QVSqlFailed(rc)) return errorReport(rc);
    int16_t c = GetAffectedCount(id, affected, row);
    if (QVSqlFailed(c)) return c;
    if (affected == 0) return noRow();
    if ((flags & 0x2) && affected != 1) {
      std::string text = QVFormatMessage(type == STMTTYPE::DELETE
                                             ? "Expected to delete one row from %1!s!. Number of rows affected: %2!d!"
                                             : "Expected to update one row in %1!s!. Number of rows affected: %2!d!",
                                         {table, affected});
      report(text + Identify(row, id), "SQL No Data Found", -1);
      return -1;
    }
  } else if (QVSqlFailed(rc)) {
    return errorReport(rc);
  }

  int keyID = type == STMTTYPE::INSERT ? GetIdentityStmtID() : 0;
  if (keyID) {
    std::string tail = "\nTable: " + table;
    int16_t k = Execute(keyID, row);
    if (QVSqlFailed(k)) {
      report("Error getting identity for insert" + tail + Identify(row, keyID), "SQL Error", k);
      return k;
    }
    k = FetchNextRow();
    if (k == SQL_NO_DATA) {
      report("Error getting identity for insert. Expected one row, no row was found" + tail + Identify(row, keyID),
             "No Row Found", 100);
      return 100;
    }
    if (QVSqlFailed(k)) {
      report("Error getting identity for insert" + tail + Identify(row, keyID), "SQL Error", k);
      return k;
    }
    landInRow(keyID);
    int16_t second = FetchNextRow();
    if (QVSqlFailed(second) && second != SQL_NO_DATA) {
      report("Error getting identity for insert ( second fetch )" + tail + Identify(row, keyID), "SQL Error", second);
      return second;
    }
    if (second != SQL_NO_DATA) {
      if (m_pLastSelect) m_pLastSelect->SQLFreeStmt(SQL_CLOSE);
      report("More than one row returned when getting identity for insert\n" + tail + Identify(row, keyID),
             "More than One Row Returned", -1);
      return -1;
    }
  }

  if (int refreshID = m_vSlots[id].m_nServerRefreshID) {
    int16_t r = oneRow(refreshID, {"Error executing statement to refresh row from dbms after ",
                                   "Failed to refresh row after " + rowWord + " " + table +
                                       "Expected one row, no row was returned",
                                   "Error executing statement to refresh row after ",
                                   "Error on second fetch of statement executed to refresh row for ",
                                   "More than one row returned when executing statement to refresh row for "});
    if (QVSqlFailed(r)) return r;
    rc = r;
  }
  if (flags & 0x1) SetRowStatus(row, ROW_STATUS::NotModified);
  return rc;
}
