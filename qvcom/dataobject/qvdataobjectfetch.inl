// Fetching rows of CQVDataObject<T>: the fetch loop, long values read in
// pieces, one-row reads and joining of parts; included by qvdataobject.h.
#pragma once

template <class T>
int16_t CQVDataObject<T>::FetchRows(uint64_t& kept, uint64_t& total, bool& canceled, CQVThread* worker,
                                    CQVDataObject& target, const tagFetchRowsParam& param, uint32_t flags) {
  canceled = false;
  kept = 0;
  PushStatus(DO_STATUS::FETCHING);
  // Parts are joined where the rows arrive: in the receiving object.
  uint64_t first = 0;
  if (!(flags & 0x1))
    target.ResetRows(false);
  else
    first = target.GetBaseCount();
  CQVSQLStmt* stmt = m_pLastSelect;
  m_bRoomShort = false;
  // The driver writes rows of this object's layout into the target's store.
  if (target.m_nRowSize != m_nRowSize) {
    CQVMsg::Get().Log(LOGTYPE::ERR, "Attempt to fetch rows into a data object of another row size");
    PopPushStatus(DO_STATUS::FETCHING, DO_STATUS::ERR);
    return -1;
  }
  if (!stmt) {
    CQVMsg::Get().Log(LOGTYPE::ERR, "Attempt to use NULL statement to retrieve rows");
    PopPushStatus(DO_STATUS::FETCHING, DO_STATUS::ERR);
    return -1;
  }
  CQVTr* tr = stmt->GetTransObject();
  bool offsets = stmt->IsValidRowBindOffsetPtr();
  const tagStmtSlot* slot =
      stmt->GetID() >= 0 && static_cast<size_t>(stmt->GetID()) < m_vSlots.size() ? &m_vSlots[stmt->GetID()] : nullptr;
  // Where the driver writes every column of a row straight into the row store,
  // it fills a block of consecutive rows per call; a column read piece by piece
  // after the fetch needs the cursor on its row, so then it is one row per call.
  bool block = offsets && m_nFetchRowset > 1 && !stmt->HasDynamicBufResultSetCol() && stmt->GetHandle();
  // Blocks start small, so that a result of a few rows costs no more than before.
  uint64_t blockRows = 16;
  uint64_t attempts = 0, failures = 0;
  bool aborted = false;
  int16_t rc = 0;
  RowT* bind = GetBindRow();
  auto close = [&] { stmt->SQLFreeStmt(SQL_CLOSE); };
  // Row by row again for whoever uses the statement next.
  auto endBlocks = [&] {
    if (stmt->GetHandle() && stmt->HasRowArray()) stmt->SetRowArray(1, m_nRowSize, nullptr, nullptr);
  };
  auto accepted = [&](const RowT* row) {
    return !(slot && slot->m_fnFilter && !slot->m_fnFilter(row, param.m_pFilterContext));
  };
  // A kept row; true when the row limit is reached.
  auto keep = [&](RowT* row) {
    GetRowCtrl(row)->m_nStatus = ROW_STATUS::NotModified.Val();
    if (param.m_pRowTag) GetRowCtrl(row)->m_pTag = param.m_pRowTag;
    if (slot && slot->m_fnOnFetch) slot->m_fnOnFetch(row, param.m_pFetchContext);
    ++kept;
    ++total;
    return kept >= param.m_nMaxRows;
  };
  // A row that failed: true to drop it and go on, false to end the fetch.
  auto failed = [&]() {
    ++failures;
    if (!stmt->GetHandle()) {
      aborted = true;
      return false;
    }
    if (tr && tr->IsConnectionDead()) {
      close();
      aborted = true;
      return false;
    }
    if (worker) {
      if (failures < 10000) return true;
      std::string text = "Retrieving resultset rows was canceled because number of row fetch errors exceeds maximum " +
                         QVFormatCounterText(10000) + " row fetch errors";
      CQVMsg::Get().Log(LOGTYPE::ERR, text.c_str());
      close();
      if (tr) tr->SetSuspect();
      return false;
    }
    CQVMsg::Get().ProcessLastMessage("FetchRows", nullptr);
    std::string text = "Error fetching resultset row " + std::to_string(attempts) +
                       "\nDo you want to continue fetching more rows? ";
    int32_t answer = CQVMsg::DisplayMessage(MSGTYPE::ERR, text.c_str(), "Fetch Rows", 4, "FetchRows", nullptr);
    if (answer == qvmb::IDYES) return true;
    close();
    return false;
  };
  auto stopped = [&] {
    canceled = true;
    endBlocks();
    close();
    PopPushStatus(DO_STATUS::FETCHING, DO_STATUS::FETCH_CANCELED);
    ClearGetDataBufs();
  };
  // A value longer than a room its database does not enforce: the fetch
  // ends, for the reader to read again value by value (IsRoomShort).
  auto roomShort = [&] {
    endBlocks();
    close();
    PopStatus(DO_STATUS::FETCHING);
    ClearGetDataBufs();
    return static_cast<int16_t>(SQL_ERROR);
  };
  // A row added one at a time that holds no kept data yet.
  bool added = false;
  for (;;) {
    added = false;
    if (worker && worker->IsStopSignaled()) {
      stopped();
      return 0;
    }
    // Ids set free earlier are taken first, one row at a time, as AddRow takes them.
    if (block && target.m_pFree && target.m_pFree->empty() && target.m_pBuf && target.m_pPrimary) {
      uint64_t want = param.m_nMaxRows - kept < blockRows ? param.m_nMaxRows - kept : blockRows;
      if (!want) want = 1;  // a limit of 0 still keeps the first row, as it always did
      uint64_t got = 0;
      // Each row handed out gets the initial row below: no clearing first.
      RowT* rows = target.m_pBuf->NewRows(want, got, false);
      bool ready = rows != nullptr;
      uint64_t firstID = ready ? target.m_pBuf->GetRowCount() - got : 0;
      if (ready) {
        try {
          // Grown the way push_back grows it: an exact reserve per block would copy all ids each time.
          QVRowIDs& ids = *target.m_pPrimary;
          if (ids.capacity() < ids.size() + got) ids.reserve(std::max(ids.size() + got, ids.capacity() * 2));
          m_vBlockStatus.resize(got);
        } catch (const std::bad_alloc&) {
          ready = false;
        }
        if (!ready) target.m_pBuf->GiveBack(firstID, got);
      }
      if (ready) {
        for (uint64_t i = 0; i < got; ++i) {
          RowT* r = target.RowAt(rows, i);
          target.InitRowEx(r);
          GetRowCtrl(r)->m_nStatus = ROW_STATUS::NewModified.Val();
        }
        m_nRowBindOffset = GetRowBindOffset(rows);
        m_nBlockFetched = 0;
        if (stmt->SetRowArray(got, m_nRowSize, &m_nBlockFetched, m_vBlockStatus.data()) != 0) {
          // The driver refuses row arrays: row by row from here on.
          target.m_pBuf->GiveBack(firstID, got);
          endBlocks();
          block = false;
          continue;
        }
        // Values staged out of the row that no kept row takes over go back
        // to the heap: those of a block that failed, of a dropped row, and
        // of the rows after the one the block ends at.
        const bool staged = stmt->HasStagedResultSetCol();
        auto release = [&](uint64_t from, uint64_t to) {
          if (staged)
            for (uint64_t k = from; k < to; ++k) target.ReleaseDynBuffers(target.RowAt(rows, k));
        };
        rc = FetchNextRow(canceled, target);
        if (rc == SQL_NO_DATA) {
          target.m_pBuf->GiveBack(firstID, got);
          break;
        }
        if (canceled) {
          target.m_pBuf->GiveBack(firstID, got);
          stopped();
          return 0;
        }
        if (QVSqlFailed(rc)) {
          // The whole block failed; which of its rows did is unknown, so it
          // counts as one failing row and the rest goes row by row.
          release(0, got);
          target.m_pBuf->GiveBack(firstID, got);
          if (m_bRoomShort) return roomShort();
          ++attempts;
          endBlocks();
          block = false;
          if (failed()) continue;
          break;
        }
        uint64_t n = m_nBlockFetched < got ? m_nBlockFetched : got;
        uint64_t used = 0;
        bool end = false;
        for (uint64_t i = 0; i < n; ++i) {
          if (worker && worker->IsStopSignaled()) {
            release(i, n);
            if (!target.m_pBuf->GiveBack(firstID + used, got - used))
              for (uint64_t k = used; k < got; ++k) target.PushFree(firstID + k);
            stopped();
            return 0;
          }
          ++attempts;
          SQLUSMALLINT st = m_vBlockStatus[i];
          if (st == SQL_ROW_NOROW) break;
          if (st == SQL_ROW_ERROR) {
            rc = SQL_ERROR;
            if (failed()) continue;
            release(i + 1, n);
            end = true;
            break;
          }
          rc = st == SQL_ROW_SUCCESS_WITH_INFO ? 1 : 0;
          RowT* row = target.RowAt(rows, i);
          if (!accepted(row)) {
            release(i, i + 1);
            continue;
          }
          // Rows that were dropped leave no gap.
          RowT* dst = target.RowAt(rows, used);
          if (dst != row) std::memcpy(static_cast<void*>(dst), row, m_nRowSize);
          target.m_pPrimary->push_back(firstID + used);
          ++used;
          if (keep(dst)) {
            // The block never asks for more rows than the limit leaves, so
            // this is its last row; the cursor stays open for the next call.
            release(i + 1, n);
            if (!target.m_pBuf->GiveBack(firstID + used, got - used))
              for (uint64_t k = used; k < got; ++k) target.PushFree(firstID + k);
            endBlocks();
            PopStatus(DO_STATUS::FETCHING);
            return 0;
          }
        }
        if (!target.m_pBuf->GiveBack(firstID + used, got - used))
          for (uint64_t k = used; k < got; ++k) target.PushFree(firstID + k);
        if (end) break;
        if (blockRows < m_nFetchRowset) blockRows = blockRows * 2 < m_nFetchRowset ? blockRows * 2 : m_nFetchRowset;
        continue;
      }
      // No room for a block: one row, with AddRow's own handling of a full store.
    }
    RowT* row = target.AddRow();
    if (!row) {
      endBlocks();
      close();
      PopPushStatus(DO_STATUS::FETCHING, DO_STATUS::ERR);
      ClearGetDataBufs();
      return -1;
    }
    added = true;
    if (stmt->HasRowArray()) endBlocks();
    m_nRowBindOffset = GetRowBindOffset(row);
    if (!offsets) std::memcpy(static_cast<void*>(bind), row, m_nRowSize);
    rc = FetchNextRow(canceled, target);
    if (rc == SQL_NO_DATA) break;
    if (canceled) {
      target.DiscardLastRow();
      stopped();
      return 0;
    }
    ++attempts;
    if (QVSqlOk(rc)) {
      if (!offsets) {
        std::memcpy(static_cast<void*>(row), bind, m_nRowSize);
        // The row owns its long values now; the bind row must not name them.
        for (tagBoundColAttr* col : m_vDynCols) {
          *GetINDPtr(bind, *col) = SQL_NULL_DATA;
          *static_cast<void**>(GetValPtrDyn(bind, *col)) = nullptr;
        }
      }
      if (!accepted(row)) {
        target.DiscardLastRow();
        continue;
      }
      if (keep(row)) {
        // The cursor stays open: the next call goes on with the next row.
        PopStatus(DO_STATUS::FETCHING);
        return 0;
      }
      continue;
    }
    // Long values read before the failure were taken for the row that is dropped.
    if (!offsets) target.ReleaseDynBuffers(bind);
    if (m_bRoomShort) {
      target.DiscardLastRow();
      added = false;
      return roomShort();
    }
    if (failed()) {
      target.DiscardLastRow();
      continue;
    }
    break;
  }
  endBlocks();
  if (added) target.DiscardLastRow();
  ClearGetDataBufs();
  if (kept && slot && slot->m_pAssembleCol && !slot->m_vAssembleKeys.empty()) {
    uint64_t removed = target.AssemblePart(*slot->m_pAssembleCol, slot->m_vAssembleKeys, first);
    kept -= removed;
    total -= removed;
  }
  PopStatus(DO_STATUS::FETCHING);
  bool lastFailed = QVSqlFailed(rc) && rc != SQL_NO_DATA;
  std::string table = GetSQLTableName();
  if (kept != 1 && (flags & 0x4)) {
    std::string text = "Expected to retrieve one row from " + table + ". Number of rows retrieved " +
                       QVFormatCounterText(static_cast<int64_t>(kept));
    CQVMsg::Get().Log(LOGTYPE::ERR, text.c_str());
  } else if (kept > 1 && (flags & 0x2)) {
    std::string text = "Expected to retrieve at most one row from " + table + ". Number of rows retrieved " +
                       QVFormatCounterText(static_cast<int64_t>(kept));
    CQVMsg::Get().Log(LOGTYPE::ERR, text.c_str());
  }
  if (failures) {
    std::string text = QVFormatCounterText(static_cast<int64_t>(failures)) + " row(s) were not fetched due to errors";
    CQVMsg::Get().Log(LOGTYPE::ERR, text.c_str());
  }
  if (aborted) CQVMsg::Get().Log(LOGTYPE::ERR, "Retrieving resultset rows was canceled due to fetch error.");
  // Rows were dropped: the fetch is incomplete and must not read as a success.
  if ((failures || aborted) && !lastFailed) rc = SQL_ERROR;
  if (QVSqlFailed(rc) && rc != SQL_NO_DATA) PushStatus(DO_STATUS::ERR);
  return rc;
}

template <class T>
int16_t CQVDataObject<T>::FetchAll(uint64_t& kept, bool& canceled, const tagFetchRowsParam& param, uint32_t flags) {
  uint64_t total = 0;
  CQVThread* worker = CQVThread::IsUIThread() ? nullptr : CQVThread::GetWorkerThread();
  int16_t rc = FetchRows(kept, total, canceled, worker, *this, param, flags);
  if (rc == SQL_NO_DATA && kept) rc = 0;
  return rc;
}

template <class T>
int16_t CQVDataObject<T>::FetchNextRow(bool& canceled, CQVDataObject& owner) {
  CQVSQLStmt* stmt = m_pLastSelect;
  if (!stmt) return -1;
  int16_t rc = stmt->FetchNextRow();
  if (rc == SQL_NO_DATA) return rc;
  if (QVSqlFailed(rc)) {
    if (qvbuf::IsStopped()) canceled = true;
    return rc;
  }
  SQLLEN off = stmt->IsValidRowBindOffsetPtr() ? m_nRowBindOffset : 0;
  if (stmt->HasStagedResultSetCol()) {
    int16_t landed = LandStagedCols(*stmt, owner, off);
    if (QVSqlFailed(landed)) return landed;
  }
  if (!stmt->HasDynamicBufResultSetCol()) return rc;
  const uint64_t piece = m_nPieceSize;
  // The first piece of a value is asked for in a short buffer: a driver may
  // write the whole buffer it is given (SQLite's pads a text with zeros to
  // the buffer's end), which made every value cost a full piece however
  // short it was. A longer value is read on in a second call.
  const uint64_t first = std::min<uint64_t>(piece, kFirstPieceSize);
  auto pieceSize = [&](uint64_t n) { return n == 0 ? first : piece; };
  if (!m_pGetDataBufs) m_pGetDataBufs = new std::vector<void*>();
  for (unsigned k = 0; k < stmt->GetDynamicBufResultSetColCount(); ++k) {
    const tagResultSetColAttr& rs = stmt->GetResultSetColAttr(stmt->GetDynamicBufResultSetCol(k));
    if (rs.m_nColumn == tagResultSetColAttr::Unbound || !rs.m_pAttr) continue;
    const tagBoundColAttr& col = *rs.m_pAttr;
    const char* name = col.m_szName ? col.m_szName : "";
    SQLLEN* ind = reinterpret_cast<SQLLEN*>(reinterpret_cast<char*>(col.m_pInd) + off);
    void** slot = reinterpret_cast<void**>(static_cast<char*>(col.m_pValue) + off);
    const uint64_t term = qvdo::TerminatorSize(col.m_nCType);
    // The value the row held before is its own (a static read into the bind
    // row, a refresh of a written row): it is replaced, not leaked.
    const tagRowCtrl* ctrl = reinterpret_cast<const tagRowCtrl*>(reinterpret_cast<char*>(GetBindRow()) + off);
    if (*ind != SQL_NULL_DATA && *slot && !ctrl->m_bBorrowedBufs) owner.DynFree(*slot);
    *slot = nullptr;
    *ind = SQL_NULL_DATA;
    uint64_t i = 0;
    SQLRETURN r = SQL_SUCCESS;
    bool done = false;
    for (;; ++i) {
      // The fetch looks at a stop before each row; a long value read in
      // many pieces looks again before each further piece.
      if (i > 0 && qvbuf::IsStopped()) {
        canceled = true;
        return 0;
      }
      if (i >= m_pGetDataBufs->size()) {
        void* p = DynAlloc(piece);
        if (!p) {
          std::string text = QVFormatMessage("Failed to allocate %1!d! bytes for '%2!s!' SQLGetData temp buffer",
                                             {static_cast<int64_t>(piece), name});
          CQVMsg::Get().SetLastMessage(0, text.c_str(), 0, "FetchNextRow", 0);
          return -1;
        }
        m_pGetDataBufs->push_back(p);
      }
      try {
        r = SQLGetData(stmt->GetHandle(), rs.m_nColumn, col.m_nCType, (*m_pGetDataBufs)[i],
                       static_cast<SQLLEN>(pieceSize(i)), ind);
      } catch (...) {
        std::string text = std::string("Unhandled exception getting data for ") +
                           (stmt->HasTableName() ? std::string(stmt->GetTableName()) + " " : std::string()) + name +
                           ", data size: " + std::to_string(pieceSize(i));
        CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text.c_str(), "SQLGetData", 0, "FetchNextRow", -1);
        return -1;
      }
      if (r == SQL_SUCCESS || r == SQL_NO_DATA) break;
      if (r != SQL_SUCCESS_WITH_INFO) {
        std::string text = QVFormatMessage("Failed to get data for column '%1!s!'", {name});
        CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text.c_str(), "SQLGetData", 0, "FetchNextRow", r);
        stmt->DiagSQLError(r, "FetchNextRow");
        return r;
      }
      if (*ind == SQL_NO_TOTAL || *ind == SQL_NULL_DATA || i > 0) continue;
      uint64_t d = static_cast<uint64_t>(*ind);
      if (d + term <= first) break;  // the whole value is in the first piece
      uint64_t size = d + term;
      char* fin = static_cast<char*>(owner.DynAlloc(size));
      if (!fin) {
        std::string text = QVFormatMessage("Failed to allocate %1!d! bytes for '%2!s!' SQLGetData final buffer",
                                           {static_cast<int64_t>(size), name});
        CQVMsg::Get().SetLastMessage(0, text.c_str(), 0, "FetchNextRow", 0);
        return -1;
      }
      uint64_t have = first - term;
      std::memcpy(fin, (*m_pGetDataBufs)[0], have);
      SQLLEN rest = 0;
      r = SQLGetData(stmt->GetHandle(), rs.m_nColumn, col.m_nCType, fin + have, static_cast<SQLLEN>(size - have),
                     &rest);
      if (QVSqlFailed(r) && r != SQL_NO_DATA) {
        owner.DynFree(fin);
        stmt->DiagSQLError(r, "FetchNextRow");
        return r;
      }
      if (r == SQL_SUCCESS_WITH_INFO) stmt->DiagSQLError(r, "FetchNextRow");
      *ind = static_cast<SQLLEN>(d);
      *slot = fin;
      done = true;
      break;
    }
    if (done) continue;
    if (r == SQL_SUCCESS && *ind == SQL_NULL_DATA) {
      *slot = nullptr;
      continue;
    }
    // A piece request answered with no data after a full piece: that piece was the last.
    uint64_t last = i;
    uint64_t d = 0;
    if (r == SQL_NO_DATA && i > 0) {
      last = i - 1;
      d = pieceSize(last) - term;
    } else if (*ind >= 0) {
      d = static_cast<uint64_t>(*ind);
      if (d > pieceSize(last) - term) d = pieceSize(last) - term;
    }
    // Every piece before the last is full.
    uint64_t totalLen = d;
    for (uint64_t p = 0; p < last; ++p) totalLen += pieceSize(p) - term;
    uint64_t size = totalLen + term ? totalLen + term : 1;
    if (last == 0 && owner.KeepsInSlot(col, size)) {
      // A short value stays in its slot.
      qvdyn::PutInline(slot, (*m_pGetDataBufs)[0], static_cast<size_t>(totalLen));
      *ind = static_cast<SQLLEN>(totalLen);
      continue;
    }
    char* buf = static_cast<char*>(owner.DynAlloc(size));
    if (!buf) {
      std::string text = "Failed to allocate " + QVFormatCounterText(static_cast<int64_t>(size)) +
                         " bytes for assembling '" + name + "' data buffer";
      CQVMsg::Get().SetLastMessage(0, text.c_str(), 0, "FetchNextRow", 0);
      return -1;
    }
    uint64_t at = 0;
    for (uint64_t p = 0; p < last; ++p) {
      std::memcpy(buf + at, (*m_pGetDataBufs)[p], pieceSize(p) - term);
      at += pieceSize(p) - term;
    }
    std::memcpy(buf + at, (*m_pGetDataBufs)[last], d + term);
    *ind = static_cast<SQLLEN>(totalLen);
    *slot = buf;
  }
  return 0;
}

template <class T>
int16_t CQVDataObject<T>::LandStagedCols(CQVSQLStmt& stmt, CQVDataObject& owner, SQLLEN off) {
  const uint64_t rows = stmt.GetLastFetchRowCount();
  SQLUSMALLINT* status = stmt.GetLastFetchRowStatus();
  const unsigned cols = stmt.GetStagedResultSetColCount();
  // The block is walked a row at a time, each row's staged columns
  // together: a block of rows is larger than the first cache, and a walk
  // for each column took every row's lines into it again.
  struct Col {
    const tagBoundColAttr* attr;
    char* ind;        // the indicator of the block's first row
    char* val;        // its slot
    uint64_t room;    // the longest value the staging room holds
    uint64_t pad;     // the terminator's bytes (1 for a binary value)
    bool unenforced;  // the room comes from a length the database does not hold to
    bool mayInline;   // a short value may stay in its slot
    bool wideRoom;    // the room is a word or more: read a word at a time
  };
  std::vector<Col> cs;
  try {
    cs.reserve(cols);
  } catch (const std::bad_alloc&) {
    CQVMsg::Get().SetLastMessage(0, "Failed to allocate the list of staged values", 0, "LandStagedCols", 0);
    return -1;
  }
  for (unsigned k = 0; k < cols; ++k) {
    const tagBoundColAttr& a = stmt.GetStagedResultSetBCA(k);
    const int64_t term = static_cast<int64_t>(qvdo::TerminatorSize(a.m_nCType));
    cs.push_back(Col{&a, reinterpret_cast<char*>(a.m_pInd) + off, static_cast<char*>(a.m_pValue) + off,
                     static_cast<uint64_t>(a.m_nStageLen > term ? a.m_nStageLen - term : 0),
                     term ? static_cast<uint64_t>(term) : 1, a.m_bUnenforcedRoom, owner.KeepsInSlot(a, 0),
                     static_cast<uint64_t>(a.m_nStageLen) >= sizeof(uint64_t)});
  }
  const SQLLEN rowSize = static_cast<SQLLEN>(m_nRowSize);
  const char* const bindRows = reinterpret_cast<char*>(GetBindRow()) + off;
  auto indOf = [&](const Col& c, uint64_t i) {
    return reinterpret_cast<SQLLEN*>(c.ind + static_cast<SQLLEN>(i) * rowSize);
  };
  auto slotOf = [&](const Col& c, uint64_t i) {
    return reinterpret_cast<void**>(c.val + static_cast<SQLLEN>(i) * rowSize);
  };
  auto filled = [&](uint64_t i) { return !status || (status[i] != SQL_ROW_ERROR && status[i] != SQL_ROW_NOROW); };
  // The value the row held before is its own (a static read into the bind
  // row, a refresh of a written row): it is replaced, not leaked. The driver
  // has written the new value's indicator over the old one's.
  auto dropOld = [&](void** slot, uint64_t i) {
    if (*slot && !GetRowCtrl(reinterpret_cast<const RowT*>(bindRows + static_cast<SQLLEN>(i) * rowSize))->m_bBorrowedBufs)
      owner.DynFree(*slot);
    *slot = nullptr;
  };
  // The staging room holds the longest value the column's type allows. A
  // driver that sends more (or will not say how much) has had the value cut:
  // its row fails rather than be kept with a value that is not the one sent.
  // Where the database does not hold values to that length, a value that
  // fills the room may have been cut too (a driver may give the length it
  // wrote): the fetch stops before anything of it is landed.
  for (uint64_t i = 0; i < rows; ++i) {
    for (const Col& c : cs) {
      const SQLLEN got = *indOf(c, i);
      // What every row may hold, filled by the driver or not.
      if (got == SQL_NULL_DATA || (got >= 0 && static_cast<uint64_t>(got) < c.room)) continue;
      if (!filled(i)) break;
      const char* name = c.attr->m_szName ? c.attr->m_szName : "";
      if (c.unenforced) {
        std::string text = QVFormatMessage(
            "A value of column '%1!s!' is longer than its declared length; the column is read value by value",
            {name});
        CQVMsg::Get().Log(LOGTYPE::DIAG, text.c_str());
        m_bRoomShort = true;
        return -1;
      }
      if (got >= 0 && static_cast<uint64_t>(got) == c.room) continue;
      std::string text = QVFormatMessage(
          "A value of column '%1!s!' is longer than its type allows (%2!d! bytes); its row is not kept",
          {name, static_cast<int64_t>(c.room)});
      if (!status) {
        // The row's staged columns hold nothing then: the indicators the
        // driver wrote name no value of the row's.
        for (const Col& a : cs) {
          dropOld(slotOf(a, 0), 0);
          *indOf(a, 0) = SQL_NULL_DATA;
        }
        CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text.c_str(), "Fetch Rows", 0, "LandStagedCols", -1);
        return -1;
      }
      CQVMsg::Get().Log(LOGTYPE::ERR, text.c_str());
      status[i] = SQL_ROW_ERROR;
      break;
    }
  }
  // Each column's values of the block that do not stay in their slots come
  // from the heap together: one taking of its lock for the block, not one
  // per value.
  std::vector<std::vector<size_t>> sizes;
  std::vector<std::vector<uint64_t>> at;
  std::vector<void*> blocks;
  try {
    sizes.resize(cols), at.resize(cols), blocks.reserve(rows);
  } catch (const std::bad_alloc&) {
    CQVMsg::Get().SetLastMessage(0, "Failed to allocate the list of staged values", 0, "LandStagedCols", 0);
    return -1;
  }
  try {
    for (uint64_t i = 0; i < rows; ++i) {
      // A row the driver did not fill is dropped by the fetch: nothing of it is kept.
      if (!filled(i)) continue;
      for (unsigned k = 0; k < cols; ++k) {
        const Col& c = cs[k];
        void** slot = slotOf(c, i);
        dropOld(slot, i);
        SQLLEN* ind = indOf(c, i);
        const SQLLEN got = *ind;
        if (got == SQL_NULL_DATA) continue;
        const uint64_t len = std::min(static_cast<uint64_t>(got), c.room);
        if (c.mayInline && qvdyn::FitsInline(len + c.pad)) {
          const char* v = stmt.GetStagedValue(k, i);
          if (c.wideRoom)
            qvdyn::PutInlineFromRoom(slot, v, len);
          else
            qvdyn::PutInline(slot, v, len);
          *ind = static_cast<SQLLEN>(len);
          continue;
        }
        sizes[k].push_back(len + c.pad);
        at[k].push_back(i);
      }
    }
  } catch (const std::bad_alloc&) {
    // The values not landed are not kept: their slots are empty (above).
    for (unsigned k = 0; k < cols; ++k)
      for (uint64_t i : at[k]) *indOf(cs[k], i) = SQL_NULL_DATA;
    CQVMsg::Get().SetLastMessage(0, "Failed to allocate the list of staged values", 0, "LandStagedCols", 0);
    return -1;
  }
  for (unsigned k = 0; k < cols; ++k) {
    const Col& c = cs[k];
    blocks.resize(sizes[k].size());
    if (!sizes[k].empty() && !owner.DynAllocEach(sizes[k].data(), sizes[k].size(), blocks.data())) {
      // No value of this column or of those after it is kept that did not
      // stay in its slot: each such slot is empty (above) and says so.
      for (unsigned j = k; j < cols; ++j)
        for (uint64_t i : at[j]) *indOf(cs[j], i) = SQL_NULL_DATA;
      std::string text = QVFormatMessage("Failed to allocate %1!d! bytes for '%2!s!' data buffer",
                                         {static_cast<int64_t>(sizes[k].front()),
                                          c.attr->m_szName ? c.attr->m_szName : ""});
      CQVMsg::Get().SetLastMessage(0, text.c_str(), 0, "LandStagedCols", 0);
      return -1;
    }
    for (size_t j = 0; j < at[k].size(); ++j) {
      const uint64_t i = at[k][j], len = sizes[k][j] - c.pad;
      char* buf = static_cast<char*>(blocks[j]);
      std::memcpy(buf, stmt.GetStagedValue(k, i), len);
      std::memset(buf + len, 0, c.pad);
      *slotOf(c, i) = buf;
      *indOf(c, i) = static_cast<SQLLEN>(len);
    }
  }
  return 0;
}

template <class T>
int16_t CQVDataObject<T>::FetchStaticCol() {
  int16_t rc = FetchNextRow();
  if (rc == SQL_NO_DATA) return rc;
  if (QVSqlFailed(rc)) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Error fetching static column", "Fetch Data Member Error", 0,
                                 "FetchStaticCol", rc);
    return rc;
  }
  int16_t second = FetchNextRow();
  if (second == SQL_NO_DATA) return 0;
  CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Error fetching static column, resultset has more than one row",
                               "Fetch Data Member Error", 0, "FetchStaticCol", second);
  // More than one row is not the one value asked for.
  return QVSqlFailed(second) ? second : int16_t(SQL_ERROR);
}

template <class T>
int16_t CQVDataObject<T>::FetchCount() {
  int16_t rc = FetchStaticCol();
  if (rc == SQL_NO_DATA)
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "No data was fetched for count", "Fetch Count", 0, "FetchCount", 100);
  return rc;
}

template <class T>
uint64_t CQVDataObject<T>::AssemblePart(const tagBoundColAttr& part, const std::vector<tagBoundColAttr*>& keys,
                                        uint64_t first) {
  auto same = [&](const RowT* a, const RowT* b) {
    for (const tagBoundColAttr* k : keys) {
      SQLLEN ia = GetIND(a, *k), ib = GetIND(b, *k);
      if (ia != ib) return false;
      if (ia == SQL_NULL_DATA) continue;
      const void* va = GetVal(a, *k);
      const void* vb = GetVal(b, *k);
      if (ia > 0 && (!va || !vb || std::memcmp(va, vb, static_cast<size_t>(ia)) != 0)) return false;
    }
    return true;
  };
  uint64_t joined = 0;
  uint64_t n = GetBaseCount();
  for (uint64_t i = first; i < n;) {
    uint64_t j = i + 1;
    uint64_t len = GetIND(GetRow(i), part) > 0 ? static_cast<uint64_t>(GetIND(GetRow(i), part)) : 0;
    while (j < n && same(GetRow(j - 1), GetRow(j))) {
      SQLLEN l = GetIND(GetRow(j), part);
      if (l > 0) len += static_cast<uint64_t>(l);
      ++j;
    }
    if (j - i > 1) joined += AssemblePart(part, i, j - i, len);
    i = j;
  }
  return joined ? DiscardDeletes(0) : 0;
}

template <class T>
uint64_t CQVDataObject<T>::AssemblePart(const tagBoundColAttr& part, uint64_t first, uint64_t count,
                                        uint64_t totalLength) {
  uint64_t term = qvdo::TerminatorSize(part.m_nCType);
  char* buf = static_cast<char*>(DynAlloc(totalLength + term ? totalLength + term : 1));
  if (!buf) {
    std::string text = QVFormatMessage("Failed to allocate memory to assemble column %1!s! parts",
                                       {part.m_szName ? part.m_szName : ""});
    CQVMsg::Get().SetLastMessage(0, text.c_str(), 0, "AssemblePart", 0);
    return 0;
  }
  uint64_t at = 0;
  for (uint64_t i = first; i < first + count; ++i) {
    RowT* row = GetRow(i);
    SQLLEN l = GetIND(row, part);
    if (l == SQL_NULL_DATA) continue;
    if (l > 0) std::memcpy(buf + at, GetVal(row, part), static_cast<size_t>(l));
    at += static_cast<uint64_t>(l > 0 ? l : 0);
    // Rows after the first give their part up; a NULL part keeps its row.
    if (i > first) SetRowStatus(row, ROW_STATUS::Delete);
  }
  RowT* head = GetRow(first);
  ReleaseDynBuf(head, part);
  SetDynBuf(part, head, buf, static_cast<SQLLEN>(at));
  return count - 1;
}
