// The scripts side of a comparison item: SQL scripts attached to a result set
// of one side, the result set's default script, and whether its scripts may
// change data, a setting a folder passes down to the items below it unless
// they set their own.
#pragma once

#include <sql.h>
#include <sqlext.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "qvcom/base/qvformat.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "tlymcom/datasource/ostreldsrepository.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymcom/pool/ostreldspool.h"
#include "tlymrdo/tables/ostrelresultset.h"
#include "tlymrdo/tables/ostrelscript.h"

class COstrelFcd;
class CQVLog;
class NODE;

// The kinds of script.
class SCRIPT_TYPE {
 public:
  static const SCRIPT_TYPE& Null;
  static const SCRIPT_TYPE& SQL;

  uint32_t GetID() const { return m_nID; }
  const char* GetCD() const { return m_szCD; }
  const char* GetLabel() const { return m_szLabel; }
  // SQL when the right-trimmed code is SQL's exactly, else Null.
  static const SCRIPT_TYPE& GetScriptType(const char* cd);
  bool IsCD(const char* cd) const;
  bool Is(const SCRIPT_TYPE& o) const { return m_nID == o.m_nID; }
  bool operator==(const SCRIPT_TYPE& o) const { return Is(o); }
  bool operator!=(const SCRIPT_TYPE& o) const { return !Is(o); }

  constexpr SCRIPT_TYPE(uint32_t id, const char* cd, const char* label) : m_nID(id), m_szCD(cd), m_szLabel(label) {}
  SCRIPT_TYPE(const SCRIPT_TYPE&) = delete;
  SCRIPT_TYPE& operator=(const SCRIPT_TYPE&) = delete;

 private:
  uint32_t m_nID;
  const char* m_szCD;
  const char* m_szLabel;
};

// The script rows of one side's result set.
class IOstrelScript {
 public:
  explicit IOstrelScript(int side) : m_nSide(side), m_pScripts(std::make_unique<CDOstrelScript>()) {}
  IOstrelScript(const IOstrelScript&) = delete;
  IOstrelScript& operator=(const IOstrelScript&) = delete;
  virtual ~IOstrelScript() = default;

  virtual void ClearScripts() { m_pScripts->ResetRows(); }
  int GetSide() const { return m_nSide; }
  // The side whose result set owns the scripts.
  int GetDo() const { return m_nSide; }
  CDOstrelScript& GetScriptDo() { return *m_pScripts; }
  CDOstrelScript& GetDoScript() { return *m_pScripts; }

  // What a new script row is stored with: its data source and result set
  // (NULL when negative), the node it is made for and its kind's code.
  virtual int32_t GetNewScriptDsOid() const { return -1; }
  virtual int32_t GetNewScriptRsOid() const { return -1; }
  virtual int32_t GetNewScriptNodeNo() const { return -1; }
  virtual const char* GetNewScriptTypeCD() const;

  // ---- the held script rows, by script oid
  // The row id of the held row with that oid; -1 when none.
  int64_t GetRowID(int32_t scriptOid) const;
  // The name; null when no held row has the oid.
  const char* GetScriptName(int32_t scriptOid) const;
  // The text; "" when no held row has the oid.
  const char* GetScriptText(int32_t scriptOid) const;
  // The statement-separator code; null when there is no such row or the code is NULL.
  const char* GetScriptStmtSepCD(int32_t scriptOid) const;
  // Fills the three strings (emptied first): 0, or -1 when no held row has the oid.
  int32_t GetScriptInfo(int32_t scriptOid, std::string& name, std::string& stmtSepCD, std::string& text) const;

  // ---- storing (each in a transaction of its own on a write connection)
  // Inserts a new script row: its oid, or -1 (rowID -1, nothing kept).
  int32_t InsertScript(const char* name, const char* stmtSepCD, const char* text, int64_t& rowID);
  // 0 stored, -1 otherwise.
  int32_t UpdateScript(const char* name, const char* text, uint64_t rowID);
  int32_t UpdateScriptName(const char* name, uint64_t rowID);
  int32_t UpdateScriptText(const char* text, uint64_t rowID);
  int32_t UpdateStmtSepCD(int32_t scriptOid, const char* stmtSepCD);

 protected:
  // Runs a write of the held rows on a write connection of the repository:
  // commits when the result is below 2, else rolls back. 0 or -1.
  int32_t WriteScripts(const std::function<int16_t()>& write);

  int m_nSide;
  std::unique_ptr<CDOstrelScript> m_pScripts;
};

// An inheritable small setting: NULL (indicator all ones) or a value.
struct tagInheritAllowUpdate {
  int64_t m_nInd = -1;
  int16_t m_nValue = 0;
  bool IsNull() const { return m_nInd == -1; }
  bool IsTrue() const { return !IsNull() && m_nValue != 0; }
  void SetNull() {
    m_nInd = -1;
    m_nValue = 0;
  }
  void Set(int16_t v) {
    m_nInd = sizeof(int16_t);
    m_nValue = v;
  }
};

// Writes one row of a repository table through the statement (the insert for
// a new row) and expects exactly one row to change. Without a connection it
// takes one of its own and ends the transaction. 0 stored (the row is then
// not modified), 1 nothing changed (reported; the row stays modified and
// callers treat it as not stored), -1 failed.
template <class DO>
int32_t UpdateProperties(DO& data, int stmtID, typename DO::RowT* row, CQVTr* repository) {
  COstrelComFcd* com = COstrelComFcd::Get();
  COstrelDsRepository* owned = nullptr;
  if (!repository) {
    owned = com->AcquireRepository(DSPOOL::Whole);
    if (!owned) return -1;
    repository = owned;
  }
  struct Give {
    COstrelDsRepository*& tr;
    ~Give() {
      if (tr) COstrelComFcd::Get()->ReleaseRepository(tr, DSPOOL::Whole | DSPOOL::Committed);
    }
  } give{owned};

  data.SetTransObject(repository);
  const ROW_STATUS& status = data.GetRowStatus(row);
  const bool insert = status == ROW_STATUS::New || status == ROW_STATUS::NewModified;
  if (insert) stmtID = DO::InsertID;
  int64_t affected = 0;
  int16_t rc = data.UpdateRow(affected, row, stmtID, 0);
  data.ClearTransObject();
  if (insert && QVSqlOk(rc)) affected = 1;
  if (QVSqlOk(rc) && affected == 1) {
    if (owned && QVSqlFailed(owned->Commit())) {
      owned->Rollback();
      return -1;
    }
    data.SetRowStatus(row, ROW_STATUS::NotModified);
    return 0;
  }
  if ((QVSqlOk(rc) && affected == 0) || rc == SQL_NO_DATA) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Expected to update one row, no rows were affected by the update",
                                 "Update Properties", 0, "UpdateProperties", rc);
    if (owned) owned->Rollback();
    return 1;
  }
  if (QVSqlOk(rc)) {
    CQVMsg::Get().SetLastMessage(
        MSGTYPE::ERR,
        QVFormatMessage("Expected to update one row, number of row updated %1!d!. Update will be rolled back",
                        {static_cast<int>(affected)}),
        "Update Properties", 0, "UpdateProperties", rc);
  }
  if (owned) owned->Rollback();
  return -1;
}

class IOstrelResultSet : public IOstrelScript {
 public:
  explicit IOstrelResultSet(int side);
  ~IOstrelResultSet() override;

  void ClearScripts() override;
  virtual COstrelFcd* GetFcd() const = 0;
  virtual NODE* GetNode() const = 0;
  virtual bool IsNodeDependent() const { return false; }
  virtual bool IsReadOnly() const = 0;
  // A new script belongs to the side's data source and result set.
  int32_t GetNewScriptDsOid() const override;
  int32_t GetNewScriptRsOid() const override;
  int32_t GetNewScriptNodeNo() const override;
  // Whether the item may take the setting from the folders above it.
  virtual bool IsScriptUpdateInheritApplicable() const = 0;
  // Whether the setting applies to the item at all.
  virtual bool IsScriptUpdatePropertyApplicable() const = 0;
  // What a data comparison side reads and writes: its select, the table
  // its rows are written to and the where clause of the select; empty when
  // the result set has none.
  virtual std::string GetSQLSelectText() const { return {}; }
  virtual std::string GetSQLTableName() const { return {}; }
  virtual std::string GetSQLWhereClause() const { return {}; }
  // ---- what the script panes ask
  // Whether the node's scripts of this side can be shown and run.
  virtual bool IsScriptNode() const { return true; }
  // The side shows no scripts view (nothing to script, or the other side's view says it all).
  virtual bool IsHideScriptsView() const { return false; }
  // The result set does not apply to the node.
  virtual bool IsSetNA() const { return false; }
  // Whether the allow-updates setting of the scripts means anything here.
  virtual bool IsScriptUpdatesApplicable() const { return !IsSetNA(); }
  // The first part of the name a saved script is proposed under; empty for none.
  virtual const char* GetScriptSaveAsBaseName(std::string& text) {
    text.clear();
    return text.c_str();
  }
  // The log the result set's work goes to; null when none.
  virtual CQVLog* GetLog() const { return nullptr; }
  // Checks a script against the side's DBMS: -1 without a connection, when
  // the script holds no statement or the splitter fails, else the splitter's
  // result; parsed tells whether the DBMS lets the splitter check scripts.
  virtual int32_t TestScript(const char* text, bool& parsed);
  // The script rows of the result set.
  virtual int16_t RetrieveScripts(CQVTr* repository, int32_t rsOid, uint64_t& count);

  int32_t RefreshScripts(int32_t rsOid);
  int32_t RefreshScripts();
  int16_t RetrieveResultSetInfo(CQVTr* repository, int32_t rsOid);
  int32_t RefreshResultSetInfo();
  int32_t RefreshScriptUpdateProperties();
  int32_t RefreshScriptInheritedUpdateProperties();

  int32_t GetDefaultScriptOid() const;
  // 0 stored, -1 otherwise (also when no row changed).
  int32_t SetDefaultScriptOid(int32_t scriptOid, CQVTr* repository);
  bool GetPropertyScriptAllowUpdate(bool& isNull) const;
  bool GetInheritedPropertyScriptAllowUpdate() const;
  bool GetEffectivePropertyScriptAllowUpdate() const;
  int32_t UpdatePropertyScriptAllowUpdate(bool value, bool inherit);
  // Deletes a held script; the default script is cleared first, in the same
  // transaction.
  int32_t DeleteScript(uint64_t rowID);
  int64_t GetUseCount(int32_t scriptOid);
  // The value the item inherits: 0, or -1 when it could not be read.
  int32_t GetInheritedProperties(tagInheritAllowUpdate& out) const;

  CDOstrelResultSet& GetResultSetDo() { return *m_pResultSet; }

 private:
  int32_t RefreshResultSetRow(bool inherited, bool row);
  int32_t GetRsOid() const;

  std::unique_ptr<CDOstrelResultSet> m_pResultSet;
  tagInheritAllowUpdate m_inherited;
  mutable std::recursive_mutex m_lock;
};
