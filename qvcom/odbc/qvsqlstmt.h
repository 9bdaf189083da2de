// One ODBC statement on one connection: its SQL text with named parameters,
// the statement builders, allocation, execution, fetching and freeing.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <list>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "qvcom/base/qvobject.h"
#include "qvcom/odbc/qvsqlstmtbind.h"
#include "qvcom/odbc/qvstmttype.h"

class CQVTr;
class CQVSQLColumns;
struct tagDBObject;

class CQVSQLStmt : public CQVObject {
 public:
  static constexpr unsigned long SQL_QUOTE_NAME = 1;
  static constexpr unsigned long SEL_DISTINCT = 32;

  CQVSQLStmt() = default;
  explicit CQVSQLStmt(int id) : m_nID(id) {}
  // A copy never takes over the handle: each handle is freed exactly once, by
  // the statement that allocated it.
  CQVSQLStmt(const CQVSQLStmt& o);
  CQVSQLStmt& operator=(const CQVSQLStmt& o);
  ~CQVSQLStmt() override;

  int GetID() const { return m_nID; }
  void* GetHandle() const { return m_hstmt; }

  // ---- connection ----------------------------------------------------------
  void SetTransObject(CQVTr* tr);
  void SetTransObject(CQVTr* tr, bool& cleared);
  void ClearTransObject();
  CQVTr* GetTransObject() const { return m_pTr; }
  bool IsTransObjectSet() const { return m_pTr != nullptr; }
  void* Gethdbc() const;
  // Whether the owner runs this statement on its second connection handle:
  // kept for the owner, the statement itself does not read it.
  void SetUseHdbc2(bool on) { m_bUseHdbc2 = on; }
  bool GetUseHdbc2() const { return m_bUseHdbc2; }
  const char* GetNow() const;
  const char* GetUser() const;

  // ---- SQL text ------------------------------------------------------------
  int16_t SetSQL(const char* sql, const STMTTYPE& type = STMTTYPE::NONE, const char* table = nullptr);
  const char* GetSQL() const { return m_strSQL.c_str(); }
  const char* GetSQLTemplate() const { return m_strTemplate.c_str(); }
  const char* GetTableName() const { return m_strTable.c_str(); }
  bool HasTableName() const { return !m_strTable.empty(); }
  void AppendText(const char* text);
  const STMTTYPE& GetStmtType() const { return m_strSQL.empty() ? STMTTYPE::NONE : *m_pType; }
  void SetSQLErrorText(const char* text) { m_szSQLErrorText = text; }
  const char* GetSQLErrorText() const { return m_szSQLErrorText; }
  void ClearSQLErrorText() { m_szSQLErrorText = nullptr; }
  bool HasSQLErrorText() const { return m_szSQLErrorText && *m_szSQLErrorText; }
  bool IsPrepared() const { return m_bPrepared; }
  int16_t SetSQLPrepare(bool on) {
    m_bPrepare = on;
    return 0;
  }

  // ---- builders --------------------------------------------------------------
  // Parameters written by the INSERT and UPDATE builders: a value text is put
  // in verbatim, a parameter without one becomes ":name".
  void AddParm(const char* name, const char* value = nullptr);
  void ClearAddedParms() { m_lstAddParm.clear(); }
  // A column the builder writes by name only; it is neither bound nor described.
  void AddResultSetCol(const char* name, const char* qualifier = nullptr, const char* expression = nullptr);
  void ClearResultSetCols();
  int16_t SetSQLInsert(const char* table, bool quoteAll);
  int16_t SetSQLUpdate(const char* table, const char* where, bool quoteAll);
  int16_t SetSQLDelete(const char* table, const char* where);
  // The same with the table named by parts and written through the connection's quoting.
  int16_t SetSQLInsert(const tagDBObject& table, bool quoteAll);
  int16_t SetSQLUpdate(const tagDBObject& table, const char* where, bool quoteAll);
  int16_t SetSQLDelete(const tagDBObject& table, const char* where);
  int16_t SetSQLSelect(const char* rest, unsigned long flags, unsigned columnsPerLine);
  int16_t SetSQLSelectDistinct(const char* rest, unsigned long flags, unsigned columnsPerLine) {
    return SetSQLSelect(rest, flags | SEL_DISTINCT, columnsPerLine);
  }

  // ---- running -------------------------------------------------------------
  int16_t InitSQLStmt();
  int16_t Execute(bool& canceled, int64_t& longDataBytes);
  int16_t Execute(bool& canceled) {
    int64_t bytes;
    return Execute(canceled, bytes);
  }
  int16_t FetchNextRow();
  // Row-wise block fetches: each FetchNextRow fills `rows` consecutive row
  // images of `rowSize` bytes from the bound addresses on, and reports the
  // number fetched and each row's status in the caller's variables. Only what
  // changed is set on the handle; rows 1 returns to one row per fetch.
  int16_t SetRowArray(uint64_t rows, uint64_t rowSize, SQLULEN* fetched, SQLUSMALLINT* status);
  uint64_t GetRowArraySize() const { return m_rowArray.m_nRows; }
  // Whether the handle holds a row array or the caller's variables for one.
  bool HasRowArray() const { return m_rowArray.m_nRows > 1 || m_rowArray.m_pFetched || m_rowArray.m_pStatus; }
  int16_t SQLFreeStmt(unsigned short option);
  int16_t SQLFreeHandle();
  void Clear();

  int16_t DiagSQLError(void* hstmt, int16_t rc, const char* routine);
  int16_t DiagSQLError(int16_t rc, const char* routine);
  int16_t DiagSQLError(int16_t handleType, void* handle, int16_t rc, const char* routine);

  // ---- named parameters and binding (qvsqlstmtparm.cpp) ----------------------
  int DefineParm(const NAMEDPARMATTR& attr);
  int AddParm(const NAMEDPARMATTR& attr, const char* valueText);
  bool HasIdentityParam() const { return !m_lstIdentityParm.empty(); }
  const char* GetIdentityParamName() const;
  const tagBoundParameterAttr& GetBoundParameterAttr(unsigned i) const { return m_lstBoundParm[i]; }
  unsigned GetBoundParameterCount() const { return static_cast<unsigned>(m_lstBoundParm.size()); }
  bool HasDynamicBufParameter() const { return !m_lstDynBufParm.empty(); }
  unsigned GetDynamicBufParameterCount() const { return static_cast<unsigned>(m_lstDynBufParm.size()); }
  unsigned GetDynamicBufParameter(unsigned i) const { return m_lstDynBufParm[i]; }
  const tagBoundParameterAttr& GetDynamicBufBoundParameterAttr(unsigned i) const {
    return m_lstBoundParm[m_lstDynBufParm[i]];
  }
  int16_t MoveParams(void* oldBase, int64_t delta, unsigned first = 0, unsigned count = 0xFFFFFFFFu);
  int16_t SQLPrepare(unsigned long flags);
  bool IsSQLPrepared() const { return m_bPrepared; }
  void SetExternExecute(bool elsewhere, const STMTTYPE& type);
  int16_t SetParamBindOffsetPtr(int64_t* p);
  int16_t SetRowBindOffsetPtr(int64_t* p);
  bool IsValidParamBindOffsetPtr() const { return m_pParamBindOffset != nullptr; }
  bool IsValidRowBindOffsetPtr() const { return m_pRowBindOffset != nullptr; }
  // The parameter bind offset is applied here, not by the driver (which
  // ignores it or was not shown to honour it).
  bool IsParamBindOffsetByStmt() const { return m_bParamOffsetByStmt; }

  // ---- result columns (qvsqlstmtbind.cpp) ------------------------------------
  int AddResultSetCol(const tagBoundColAttr& attr, const char* expression);
  int AddResultSetCol(const char* qualifier, const tagBoundColAttr& attr);
  int AddResultSetCol(const char* qualifier, const tagBoundColAttr& attr, const char* expression);
  int DefineResultSetCol(const tagBoundColAttr& attr, unsigned short number);
  int GetResultSetCol(const tagBoundColAttr& attr) const;
  unsigned GetResultSetColCount() const { return static_cast<unsigned>(m_lstResultCols.size()); }
  const tagResultSetColAttr& GetResultSetColAttr(unsigned i) const { return m_lstResultCols[i]; }
  const tagBoundColAttr& GetResultSetBCA(unsigned i) const { return *m_lstResultCols[i].m_pAttr; }
  bool HasDynamicBufResultSetCol() const { return !m_lstDynBufCol.empty(); }
  unsigned GetDynamicBufResultSetColCount() const { return static_cast<unsigned>(m_lstDynBufCol.size()); }
  unsigned GetDynamicBufResultSetCol(unsigned i) const { return m_lstDynBufCol[i]; }
  const tagBoundColAttr& GetDynamicBufResultSetBCA(unsigned i) const {
    return *m_lstResultCols[m_lstDynBufCol[i]].m_pAttr;
  }
  int16_t SQLBindCol();
  int16_t MoveCols(void* oldBase, int64_t delta);
  // Out-of-row columns of bounded length (m_nStageLen): fetched with the
  // bound columns, block by block, into the statement's staging area, where
  // the data object takes them from after each fetch.
  bool HasStagedResultSetCol() const { return !m_lstStagedCol.empty(); }
  // Result columns (1-based) that cannot hold a REAL on SQLite (columns of
  // a table whose declared type gives them text affinity): their values
  // need no look at their type to arrive whole. Cleared with each SQL text.
  void SetColsWithoutReals(std::vector<uint16_t> cols) { m_vColsWithoutReals = std::move(cols); }
  const std::vector<uint16_t>& GetColsWithoutReals() const { return m_vColsWithoutReals; }
  unsigned GetStagedResultSetColCount() const { return static_cast<unsigned>(m_lstStagedCol.size()); }
  const tagBoundColAttr& GetStagedResultSetBCA(unsigned k) const {
    return *m_lstResultCols[m_lstStagedCol[k]].m_pAttr;
  }
  // The k-th staged column's value in row `row` of the last fetch; its
  // indicator is where the column's binding puts it, in the row.
  const char* GetStagedValue(unsigned k, uint64_t row) const {
    return m_stage.m_vBuf.data() + m_stage.m_vAt[k] + row * m_stage.m_nStride;
  }
  // The rows the last fetch filled, and their states (null for one row).
  uint64_t GetLastFetchRowCount() const {
    if (m_rowArray.m_nRows <= 1 || !m_rowArray.m_pFetched) return 1;
    return std::min<uint64_t>(*m_rowArray.m_pFetched, m_rowArray.m_nRows);
  }
  SQLUSMALLINT* GetLastFetchRowStatus() const {
    return m_rowArray.m_nRows > 1 ? m_rowArray.m_pStatus : nullptr;
  }
  // Reads the i-th long (dynamic-buffer) column of the current row whole, in
  // pieces, as bytes (binary), UTF-8 (text) or UTF-16 units (wide text).
  int16_t GetLongData(unsigned i, std::string& out, bool& isNull);

  // ---- result-set description (qvsqlstmtdesc.cpp) ----------------------------
  int16_t GetResultSetDescription(CQVSQLColumns& columns, std::vector<std::string>& labels,
                                  std::vector<int16_t>& types, std::vector<int>& unlabeled, unsigned long flags);
  int16_t GetResultSetDescription(CQVSQLColumns& columns);
  static std::string GetNoLabelColumnName(unsigned n, unsigned count);

  // The SQL trace: every statement's text is appended to file at its next
  // InitSQLStmt. A relative file name lies in the user's data folder.
  static void SetWriteSQL(bool on, const char* file);
  static std::string GetWriteSQLPath();

 protected:
  int16_t Drop();
  void WriteSQL(const char* file);

  int GetAddParmIndex(const char* name) const;
  int16_t BindParm(const char* name);
  int AddBpa(int16_t sqlType, uint64_t columnSize, int16_t digits, int16_t cType, void* value, int64_t bufLen,
             int64_t* ind, void* rowBase, int16_t identity, bool dynBuf, const char* udtTypeName);
  int16_t ReplaceNamedParams(std::string& out, const char* templ);
  int16_t OnSQLBindParameter(unsigned i);
  int16_t SetIntervalPrecision(long descAttr, int16_t sqlType, int16_t record, const char* colName,
                               int64_t intervalPrecision, int64_t precision);
  int16_t SetBindOffsetPtr(int64_t* p, long attr);
  int AddResultSetColEx(const char* qualifier, const tagBoundColAttr& attr, const char* expression);
  int16_t OnSQLBindCol(const tagResultSetColAttr& col);
  // Before an execution: bind offsets the statement applies itself, and the
  // long-data parameters at their current buffers.
  int16_t PrepareParamsForExecute(int64_t& longDataBytes);
  int16_t BindParmAt(unsigned i, int64_t base, const char* routine);
  void DecideParamOffset();
  // Where bindings of offset fields are made: the current row when the
  // statement applies the offset, else the scratch shift (0 without one).
  int64_t ParamBase() const;
  // Before a fetch: the driver's row offset follows the caller's.
  void SyncRowOffset() { m_rowShift.Sync(m_pRowBindOffset); }
  // Before a fetch: the staged columns bound where the driver's offset and
  // the row array make them land in the staging area.
  int16_t BindStaged();

 private:
  // A quoted column name: the quote text around it, quote characters inside doubled.
  static std::string Quote(const std::string& quote, const std::string& name);
  std::string QuoteOf(const char* name, bool quoteAll, bool& upper) const;
  // ":name" for a builder's parameter, quoted when the name is not plain.
  std::string ParmMarker(const std::string& quote, const char* name) const;
  void CopyFrom(const CQVSQLStmt& o);

  int m_nID = 0;
  void* m_hstmt = nullptr;
  bool m_bExternExecute = false;
  bool m_bPrepared = false;
  bool m_bPrepare = false;
  bool m_bUseHdbc2 = false;
  const STMTTYPE* m_pType = &STMTTYPE::NONE;
  std::list<std::pair<const char*, const char*>> m_lstAddParm;
  std::vector<int32_t> m_lstIdentityParm;
  std::vector<tagBoundParameterAttr> m_lstBoundParm;
  std::set<NAMEDPARMATTR> m_setParm;
  std::vector<tagResultSetColAttr> m_lstResultCols;
  std::vector<uint32_t> m_lstDynBufCol;
  std::vector<uint32_t> m_lstStagedCol;
  std::vector<uint16_t> m_vColsWithoutReals;
  std::vector<uint32_t> m_lstDynBufParm;
  std::deque<tagBoundColAttr> m_lstNamedCols;  // attributes of name-only builder columns
  bool m_bParamOffsetByStmt = false;
  tagBindOffsetShift m_rowShift;
  tagBindOffsetShift m_paramShift;
  // What the handle was last told about row arrays (its defaults until then).
  struct tagRowArray {
    uint64_t m_nRows = 1;
    SQLULEN m_nBindType = SQL_BIND_BY_COLUMN;
    SQLULEN* m_pFetched = nullptr;
    SQLUSMALLINT* m_pStatus = nullptr;
  } m_rowArray;
  // The staging area of the staged columns: column k of row i has its value
  // at m_vAt[k] + i * m_nStride. The bindings were made for the handle,
  // driver offset and rows recorded here.
  struct tagStage {
    std::vector<char> m_vBuf;
    std::vector<size_t> m_vAt;
    size_t m_nStride = 0;
    void* m_hBound = nullptr;
    int64_t m_nOffset = 0;
    uint64_t m_nRows = 0;
  } m_stage;
  CQVTr* m_pTr = nullptr;
  std::string m_strTemplate;
  std::string m_strSQL;
  std::string m_strTable;
  const char* m_szSQLErrorText = nullptr;
  int64_t* m_pRowBindOffset = nullptr;
  int64_t* m_pParamBindOffset = nullptr;
  void* m_hdbcAttached = nullptr;
  uint64_t m_nConnectionAttached = 0;  // the connection's serial when the handle was made

  static bool m_bWriteSQL;
  static std::string m_szWriteSQLFn;
};
