// Statement slots of CQVDataObject<T>: building, preparing and running the row
// type's numbered statements, connections and bind offsets; included by
// qvdataobject.h.
#pragma once

template <class T>
void CQVDataObject<T>::DestroyStatements() {
  for (tagStmtSlot& s : m_vSlots) {
    delete s.m_pStmt;
    s.m_pStmt = nullptr;
    s.m_bInit = false;
  }
  m_pLastStmt = m_pLastSelect = m_pLastInsert = m_pLastUpdate = m_pLastDelete = nullptr;
}

template <class T>
int16_t CQVDataObject<T>::InitStmt(int id, RowT* row) {
  tagStmtSlot& s = m_vSlots[id];
  if (s.m_bInit && !s.m_bRebuild) return 0;
  if (!s.m_pStmt) {
    s.m_pStmt = new (std::nothrow) CQVSQLStmt(id);
    if (!s.m_pStmt) {
      CQVMsg::Get().SetLastMessage(1, "Error creating sql statement object", 0, "InitStmt", 0);
      PushStatus(DO_STATUS::ERR);
      return -1;
    }
  }
  bool rebuild = s.m_bRebuild && s.m_bInit;
  CQVSQLStmt* stmt = s.m_pStmt;
  if (rebuild) {
    stmt = new (std::nothrow) CQVSQLStmt(id);
    if (!stmt) {
      CQVMsg::Get().SetLastMessage(1, "Error creating sql statement object", 0, "InitStmt", 0);
      PushStatus(DO_STATUS::ERR);
      return -1;
    }
  }
  CQVTr* tr = s.m_pTr ? s.m_pTr : m_pTr;
  if (!tr) {
    if (rebuild) delete stmt;
    return -1;
  }
  if (!stmt->IsTransObjectSet()) stmt->SetTransObject(tr);
  if (s.m_fnExecute && (!s.m_fnCondition || s.m_fnCondition())) stmt->SetExternExecute(true, STMTTYPE::SELECT);
  // The object's named parameters are there for the statement to take by name.
  for (NAMEDPARMATTR* p : m_setParms) stmt->DefineParm(*p);
  int16_t rc = SetStmtAttr(*stmt, id, row);
  if (QVSqlFailed(rc)) {
    if (rebuild) delete stmt;
    PushStatus(DO_STATUS::ERR);
    return rc;
  }
  if (rebuild) {
    CQVSQLStmt* old = s.m_pStmt;
    if (old->GetHandle() && old->Gethdbc() == tr->Gethdbc() &&
        std::strcmp(old->GetSQLTemplate(), stmt->GetSQLTemplate()) == 0) {
      delete stmt;
      return 0;
    }
    if (m_pLastStmt == old) m_pLastStmt = stmt;
    if (m_pLastSelect == old) m_pLastSelect = stmt;
    if (m_pLastInsert == old) m_pLastInsert = stmt;
    if (m_pLastUpdate == old) m_pLastUpdate = stmt;
    if (m_pLastDelete == old) m_pLastDelete = stmt;
    delete old;
    s.m_pStmt = stmt;
  }
  if (stmt->GetHandle()) stmt->SQLFreeHandle();
  rc = stmt->InitSQLStmt();
  if (QVSqlFailed(rc)) {
    PushStatus(DO_STATUS::ERR);
    return rc;
  }
  const STMTTYPE& type = *stmt->GetSQL() ? stmt->GetStmtType() : STMTTYPE::NONE;
  rc = SetLastStmt(id, type);
  if (QVSqlFailed(rc)) return rc;
  s.m_bInit = true;
  s.m_pType = &type;
  s.m_nExecuteCount = 0;
  return 0;
}

template <class T>
void CQVDataObject<T>::InvalidateStmt(int id) {
  tagStmtSlot& s = m_vSlots[id];
  s.m_pTr = nullptr;
  s.m_bInit = false;
  s.m_nExecuteCount = 0;
  s.m_pAssembleCol = nullptr;
  s.m_vAssembleKeys.clear();
  s.m_pType = &STMTTYPE::NONE;
  if (s.m_pStmt) s.m_pStmt->Clear();
}

template <class T>
int16_t CQVDataObject<T>::SetLastStmt(int id, const STMTTYPE& type) {
  tagStmtSlot& s = m_vSlots[id];
  m_pLastStmt = s.m_pStmt;
  m_nLastID = id;
  if (type == STMTTYPE::SELECT) {
    m_pLastSelect = s.m_pStmt;
    m_nLastSelectID = id;
  } else if (type == STMTTYPE::INSERT) {
    m_pLastInsert = s.m_pStmt;
    m_nLastInsertID = id;
  } else if (type == STMTTYPE::UPDATE) {
    m_pLastUpdate = s.m_pStmt;
    m_nLastUpdateID = id;
  } else if (type == STMTTYPE::DELETE) {
    m_pLastDelete = s.m_pStmt;
    m_nLastDeleteID = id;
  } else if (type != STMTTYPE::OTHER) {
    std::string text = "Unknown sql statement type \nstatment id: " + std::to_string(id);
    if (s.m_pStmt) text += std::string("\nSQL: ") + s.m_pStmt->GetSQL();
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, text.c_str(), "Sql Statement Type", 0, "SetLastStmt", 0);
    PushStatus(DO_STATUS::ERR);
    return -1;
  }
  return 0;
}

template <class T>
int16_t CQVDataObject<T>::PreExecute(int id, RowT* row) {
  tagStmtSlot& s = m_vSlots[id];
  if (!s.m_bInit || s.m_bRebuild) {
    int16_t rc = InitStmt(id, row);
    if (QVSqlFailed(rc)) return rc;
    rc = OnInitStmt(id, row);
    if (QVSqlFailed(rc)) return rc;
  }
  SetLastStmt(id, *s.m_pType);
  return 0;
}

template <class T>
int16_t CQVDataObject<T>::Execute(int id, RowT* row, bool& canceled) {
  canceled = false;
  tagStmtSlot& s = m_vSlots[id];
  if (!s.m_bInit || s.m_bRebuild) {
    int16_t rc = InitStmt(id, row);
    if (QVSqlOk(rc)) rc = OnInitStmt(id, row);
    if (QVSqlFailed(rc)) {
      PushStatus(DO_STATUS::ERR);
      return rc;
    }
  }
  SetLastStmt(id, *s.m_pType);
  int16_t rc;
  if (s.m_fnExecute && (!s.m_fnCondition || s.m_fnCondition())) {
    rc = s.m_fnExecute(*s.m_pStmt, canceled);
  } else {
    SetCancelHandle(id);
    if (IsExecuteStopped(id)) {
      ClearCancelHandle();
      canceled = true;
      return SQL_ERROR;
    }
    PushStatus(DO_STATUS::EXECUTING);
    int64_t longData = 0;
    rc = s.m_pStmt->Execute(canceled, longData);
    ClearCancelHandle();
    PopStatus(DO_STATUS::EXECUTING);
  }
  if (QVSqlOk(rc)) return OnExecute(id);
  if (!canceled) PushStatus(DO_STATUS::ERR);
  return rc;
}

template <class T>
int16_t CQVDataObject<T>::OnExecute(int id) {
  tagStmtSlot& s = m_vSlots[id];
  if (s.m_nExecuteCount == 0) OnFirstExecute(id);
  ++s.m_nExecuteCount;
  return 0;
}

template <class T>
int16_t CQVDataObject<T>::OnFirstExecute(int id) {
  tagStmtSlot& s = m_vSlots[id];
  if (*s.m_pType != STMTTYPE::SELECT || !s.m_pStmt) return 0;
  int16_t rc = s.m_pStmt->SQLBindCol();
  return rc == 1 ? 0 : rc;
}

template <class T>
void CQVDataObject<T>::SetTransObject(CQVTr* tr) {
  void* h = tr ? tr->Gethdbc() : nullptr;
  if (m_hdbc && h != m_hdbc) {
    for (tagStmtSlot& s : m_vSlots) {
      s.m_bInit = false;
      s.m_nExecuteCount = 0;
      if (s.m_pStmt) s.m_pStmt->Clear();
    }
  }
  m_pTr = tr;
  m_hdbc = h;
}

template <class T>
void CQVDataObject<T>::SetTransObject(CQVTr* tr, int id) {
  tagStmtSlot& s = m_vSlots[id];
  s.m_pTr = tr;
  void* h = tr ? tr->Gethdbc() : nullptr;
  if (s.m_pStmt && s.m_pStmt->IsTransObjectSet() && s.m_pStmt->GetHandle() && h != s.m_pStmt->Gethdbc()) {
    s.m_pStmt->Clear();
    s.m_bInit = false;
    s.m_nExecuteCount = 0;
  }
  if (s.m_pStmt) s.m_pStmt->SetTransObject(tr);
}

template <class T>
void CQVDataObject<T>::SetAssemblePartColumns(int id, const char* column, const std::vector<const char*>& keys) {
  tagBoundColAttr* col = GetBoundColAttr(column, false);
  if (!col) return;
  tagStmtSlot& s = m_vSlots[id];
  for (const char* k : keys) {
    tagBoundColAttr* key = GetBoundColAttr(k, false);
    if (!key) {
      std::string text = QVFormatMessage("Assembly part key column %1!s! not found", {k ? k : ""});
      CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Invalid Assembly Key Column", text.c_str(), 0,
                                   "SetAssemblePartColumns", 0);
      s.m_vAssembleKeys.clear();
      return;
    }
    s.m_vAssembleKeys.push_back(key);
  }
  s.m_pAssembleCol = col;
}

template <class T>
int CQVDataObject<T>::GetStmtID(const RowT* row) const {
  const ROW_STATUS& st = ROW_STATUS::GetFromVal(GetRowCtrl(row)->m_nStatus);
  if ((m_nUpdateMask & 0x1) && st == ROW_STATUS::NewModified) return qvdo::RowInsertID<T>();
  if ((m_nUpdateMask & 0x10) && st == ROW_STATUS::DataModified) return qvdo::RowUpdateID<T>();
  if ((m_nUpdateMask & 0x100) && st == ROW_STATUS::Delete) return qvdo::RowDeleteID<T>();
  return 0;
}

template <class T>
void CQVDataObject<T>::SetCancelHandle(int id) {
  if (!id || !m_vSlots[id].m_pStmt) {
    ClearCancelHandle();
    return;
  }
  SetCancelHandle(*m_vSlots[id].m_pStmt);
}

template <class T>
void CQVDataObject<T>::SetCancelHandle(CQVSQLStmt& stmt) {
  // A connection its thread uses without SQLite's mutex is only interrupted.
  const CQVTr* tr = stmt.GetTransObject();
  if (tr && tr->IsSqliteSolo())
    IQVSQLCancel<DO_STATUS>::SetCancelHandleInterrupt(tr->GetSqliteConnection());
  else
    IQVSQLCancel<DO_STATUS>::SetCancelHandle(stmt.GetHandle());
}

template <class T>
int16_t CQVDataObject<T>::SetParamBindOffset(CQVSQLStmt& stmt, uint32_t flags) {
  bool use = (flags & 0x1) || !(flags & 0x2);
  return stmt.SetParamBindOffsetPtr(use ? reinterpret_cast<int64_t*>(&m_nParamBindOffset) : nullptr);
}

template <class T>
int16_t CQVDataObject<T>::SetRowBindOffset(CQVSQLStmt& stmt, uint32_t flags) {
  CQVTr* tr = stmt.GetTransObject();
  bool use = (flags & 0x1) || (!(flags & 0x2) && tr && tr->IsRowBindOffsetSupported());
  return stmt.SetRowBindOffsetPtr(use ? reinterpret_cast<int64_t*>(&m_nRowBindOffset) : nullptr);
}
