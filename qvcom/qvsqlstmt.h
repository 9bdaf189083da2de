// One ODBC statement on one connection: its SQL text with named parameters,
// the statement builders, allocation, execution, fetching and freeing.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <utility>
#include <vector>

#include "qvcom/qvobject.h"
#include "qvcom/qvstmttype.h"

class CQVTr;
struct tagDBObject;

// A result column as the SELECT builder writes it.
struct tagResultSetColAttr {
  std::string m_strName;
  std::string m_strQualifier;
  std::string m_strExpression;
};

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
  void SetSQLPrepare(bool on) { m_bPrepare = on; }

  // ---- builders --------------------------------------------------------------
  // Parameters written by the INSERT and UPDATE builders: a value text is put
  // in verbatim, a parameter without one becomes ":name".
  void AddParm(const char* name, const char* value = nullptr);
  void ClearAddedParms() { m_lstAddParm.clear(); }
  void AddResultSetCol(const char* name, const char* qualifier = nullptr, const char* expression = nullptr);
  void ClearResultSetCols() { m_lstResultCols.clear(); }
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
  int16_t SQLFreeStmt(unsigned short option);
  int16_t SQLFreeHandle();
  void Clear();

  int16_t DiagSQLError(void* hstmt, int16_t rc, const char* routine);
  int16_t DiagSQLError(int16_t rc, const char* routine);

  // The SQL trace: every statement's text is appended to file at its next
  // InitSQLStmt. A relative file name lies in the user's data folder.
  static void SetWriteSQL(bool on, const char* file);
  static std::string GetWriteSQLPath();

 protected:
  int16_t DiagSQLError(int16_t handleType, void* handle, int16_t rc, const char* routine);
  int16_t Drop();
  void WriteSQL(const char* file);

 private:
  // A quoted column name: the quote text around it, quote characters inside doubled.
  static std::string Quote(const std::string& quote, const std::string& name);
  std::string QuoteOf(const char* name, bool quoteAll, bool& upper) const;
  void CopyFrom(const CQVSQLStmt& o);

  int m_nID = 0;
  void* m_hstmt = nullptr;
  bool m_bExternExecute = false;
  bool m_bPrepared = false;
  bool m_bPrepare = false;
  bool m_bUseHdbc2 = false;
  const STMTTYPE* m_pType = &STMTTYPE::NONE;
  std::list<std::pair<const char*, const char*>> m_lstAddParm;
  std::vector<tagResultSetColAttr> m_lstResultCols;
  CQVTr* m_pTr = nullptr;
  std::string m_strTemplate;
  std::string m_strSQL;
  std::string m_strTable;
  const char* m_szSQLErrorText = nullptr;
  int64_t* m_pRowBindOffset = nullptr;
  int64_t* m_pParamBindOffset = nullptr;
  void* m_hdbcAttached = nullptr;

  static bool m_bWriteSQL;
  static std::string m_szWriteSQLFn;
};
