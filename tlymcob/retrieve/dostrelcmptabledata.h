// The row store of one side of a table data comparison. It writes the SQL
// that reads the side's table (every name quoted for the side's product, the
// where clause the node names for the side, the order by of an inline
// comparison), counts the rows before they are fetched, holds the named where
// clauses stored for the side's result set and the side's identity settings,
// and tells whether its key came from a unique index instead of a primary key.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "tlymcmp/engine/dostrelcmpdyn.h"
#include "tlymcob/retrieve/dostreltableidentsettings.h"
#include "tlymmn/dataobject/dostreltableinfo.h"
#include "tlymrdo/tables/ostrelwhereclause.h"

class COstrelCmpTableData;
class COstrelNodeRsSchedule;
class COstrelScriptAs;
class COstrelFcd;
class IOstrelScriptAsXMLDoc;
class NODE;
class OBJECTTYPE;

class CDOstrelCmpTableData : public CDOstrelCmpDyn {
 public:
  // The statement slot of the row count taken before a retrieve.
  static constexpr int RowCountID = TDOstrelCmpDyn::SpareID;
  // The longest where-clause name the repository keeps.
  static constexpr size_t CLAUSE_NAME_MAX = 120;

  // The identity facts handed to scripting: the identity column the table
  // reports, then the stored identity column, sequence schema and name.
  struct tagIdentityInfo {
    std::string m_strDetected;
    std::string m_strColumn;
    std::string m_strSeqSchem;
    std::string m_strSeqName;
  };

  CDOstrelCmpTableData(COstrelCmpTableData* cmp, uint32_t side);
  ~CDOstrelCmpTableData() override;
  CDOstrelCmpTableData(const CDOstrelCmpTableData&) = delete;
  CDOstrelCmpTableData& operator=(const CDOstrelCmpTableData&) = delete;

  COstrelCmpTableData* GetCmpTableData() const { return m_pCmpTableData; }
  int GetSideIndex() const { return static_cast<int>(GetSide()); }

  // ---- what the side is ------------------------------------------------------------------------
  // The kind of the node's table on this side (table, view, system table,
  // synonym, ...); table-or-view while the side or its node is unknown.
  const OBJECTTYPE& GetObjectType() const;
  // What the side's data source calls a table; null while the side is not
  // set or has no workspace facade.
  const char* GetObjectNameTerm();
  // Rows may be written to this side: it is set, its comparison is set on
  // both sides, the other side reads another result set, and this side's
  // connection may write.
  bool IsUpdateItem() const;

  // ---- the SQL of the side (empty while the side is not set) ------------------------------------
  // "select * from <table>", described, never fetched.
  void SetSQLForGetResultSetInfo(CQVSQLStmt& stmt) override;
  // The table as its data source describes it now, whichever of the side's
  // connections describes it.
  int32_t GetResultSetInfo(CQVSQLColumns& columns) override;
  // "Select", the bound columns quoted, then the rest of the select.
  void SetSQLSelect(CQVSQLStmt& stmt) override;
  // The select binds its columns; the row count binds its one column.
  int16_t SetStmtAttr(CQVSQLStmt& stmt, int id, RowT* row) override;
  // "from <table>", the where clause of the side and, except for the row
  // count, the order by of an inline comparison; separated by line ends or
  // blanks. Empty when the stored clause is refused (reported).
  const char* GetSQLSelectRest(std::string& text, int id, bool lineEnds);
  // The same with a condition added to the where clause (part: none when empty).
  const char* GetSQLSelectRest(std::string& text, int id, bool lineEnds, const std::string& part);

  // ---- a side read in parts at once (SQLite, PostgreSQL) ----------------------------------------
  // Split by the row id (SQLite) or the page of the row's tuple (PostgreSQL)
  // into ranges of about one size, each part with the side's where clause.
  bool GetSplitSelects(CQVTr& tr, size_t parts, std::vector<std::string>& rest, uint64_t& span,
                       std::string& why) override;
  void SetSQLSelectFromRest(CQVSQLStmt& stmt, const std::string& rest) override;
  // The stored where clause of the side is not one condition (reported):
  // the side is neither read nor emptied by it.
  bool IsSelectRefused() const override;
  void GetSQLSelectFrom(std::ostream& os, bool lineEnds);
  // The editor's three parts: the select list (a line end after every
  // columnsPerLine columns, never with all ones), the from and the order
  // by. -1 (all empty) without a connection or a described result set.
  int32_t GetSQLSelectBase(std::string& select, std::string& from, std::string& orderBy, uint32_t columnsPerLine);
  // The select as the user sees it: from, where and order by on lines of
  // their own; empty when the stored clause is refused.
  const char* GetVirtualSQLSelect(std::string& text, uint32_t columnsPerLine) override;
  // Tests a where text under the editor's template: 0 valid, -1 refused or
  // invalid (the reason is the last message). Never runs the select.
  int32_t TestSelect(const std::string& tmpl, const std::string& where, const std::string& orderBy);
  // The text of the where clause the node names for the side; empty when
  // it names none or one that is not loaded.
  const char* GetWhereClauseText(std::string& text) const;
  // Columns are bound in the select's order, which this store writes.
  bool AllowResultSetReorder() override { return true; }
  bool IsCheckGDAnyColum() override { return false; }
  // Counts the rows the select will read: the count, or -1 (no estimate:
  // failed, NULL, refused clause or stopped; canceled tells a stop). A
  // stop of the side's thread cancels the count.
  int64_t EstimateRetrieveItemCount(bool& canceled) override;
  // The code of the last row count: 0, or the driver's failing code.
  int16_t GetLastRowCountResult() const { return m_nRowCountRc; }

  // ---- the where clauses of the side's result set --------------------------------------------------
  // Adds a clause: its new wcl_oid, or -1 (rowID is then qvdo::None).
  int32_t InsertWhereClause(const std::string& name, const std::string& text, uint64_t& rowID);
  // 0, or -1; a changed text stops a running retrieval of the side first.
  int32_t UpdateWhereClause(const std::string& name, const std::string& text, uint64_t rowID);
  int32_t UpdateWhereClauseName(const std::string& name, uint64_t rowID);
  int32_t UpdateWhereClauseText(const std::string& text, uint64_t rowID);
  int32_t DeleteWhereClause(uint64_t rowID);
  void RefreshWcl();
  // -1 (none) or a loaded clause.
  bool IsValidWclOid(int32_t wclOid) const;
  // The side's clause changed: a running retrieval reads the side again
  // (the other side keeps its rows), and so does the next one.
  void OnWhereClauseChange();
  // The side's select changed since the side was last read.
  bool IsRereadPending() const { return m_bReread; }
  CDOstrelWhereClause& GetDoWcl() { return m_wcl; }

  // ---- the result set and the identity settings ----------------------------------------------------
  // Loads the where clauses and identity settings of the result set: 0, or
  // -1 when the repository cannot be read.
  int32_t OnRsOidChanging(int32_t rsOid);
  int32_t GetLoadedRsOid() const { return m_nRsOid; }
  void OnSetNA();
  CDOstrelTableIdentSettings& GetIdentSettings() { return m_ident; }
  // Reads the identity columns the side's table reports through the
  // repository's identity-type query of its product (none without one).
  // A column read that knows the identity columns of many tables at once
  // hands over the next table's first one (found false: it has none), and
  // the table's next ReadIdentityType takes it instead of querying.
  void ReadIdentityType(CQVTr& tr, const std::string& cat, const std::string& schem, const std::string& name);
  void SetIdentityPreset(bool found, const std::string& column, int16_t type);
  void ClearIdentityPreset() { m_bPresetPending = false; }
  CDOstrelTableIdentityType& GetDoIdentType() { return m_identType; }
  // The reported identity column, else the store's own answer.
  const char* GetIdentityColumnName() override;
  // A column named as the reported identity column takes its reported kind.
  int16_t GetIdentityType(const SettingsRow& row) override;
  tagIdentityInfo GetIdentityInfo();
  void GetPropertyIdentColumnName(std::string& text, bool& isNull) const {
    m_ident.GetPropertyIdentColumnName(text, isNull);
  }
  void GetPropertyIdentSeqSchem(std::string& text, bool& isNull) const { m_ident.GetPropertyIdentSeqSchem(text, isNull); }
  void GetPropertyIdentSeqName(std::string& text, bool& isNull) const { m_ident.GetPropertyIdentSeqName(text, isNull); }
  int32_t UpdatePropertyIdentColumnName(const std::string& v) { return m_ident.UpdatePropertyIdentColumnName(v); }
  int32_t UpdatePropertyIdentSeqSchem(const std::string& v) { return m_ident.UpdatePropertyIdentSeqSchem(v); }
  int32_t UpdatePropertyIdentSeqName(const std::string& v) { return m_ident.UpdatePropertyIdentSeqName(v); }

  // ---- scripting as XML ------------------------------------------------------------------------
  // The catalog, schema and name of the node's table of the side, inside
  // "tables" and "table" unless the part filter holds all bits of 24 and
  // 56: 0, or -1 when the stream failed.
  static int32_t ScriptNodeAsXML(int side, const NODE* node, std::ostream& os, uint32_t partFilter);
  // The same with the table's identity column inside "columns", "column":
  // its name and, for a product that feeds identity through sequences and
  // no reported identity column, the stored sequence. tr is the side's
  // connection (its product decides); the other parts as above.
  static int32_t ScriptNodeAsXML(int side, const NODE* node, std::ostream& os, uint32_t partFilter,
                                 const tagIdentityInfo* info, const CQVTr* tr);
  // A whole run for the script-as engine: its owner window hears the begin
  // and the end (with the outcome), the engine is named after the side's
  // table and gets the XML in its stream; the identity part also holds
  // what the product's identity-info template selects, when the repository
  // keeps one (the template reads this node's XML, scripted again on a
  // fresh engine, part filter 2). The engine is marked scripted when the
  // run neither failed nor stopped. 0, 4096 stopped, -1 failed (logged
  // with the table's name).
  static int32_t ScriptNodeAsXML(int side, NODE* node, COstrelScriptAs& scriptAs, const tagIdentityInfo* info,
                                 uint32_t partFilter);
  // This side's node, without identity facts.
  int32_t ScriptTableAsXML(COstrelScriptAs& scriptAs, uint32_t partFilter);
  // While the table facade scripts this side as XML its worker is this
  // side's; otherwise the store's own.
  CQVThread* GetThreadScriptAsXML() const override;
  int32_t GetPercentDoneScriptAsXML() const override;
  bool IsScriptAsXMLRunning() const override;

  // ---- the synchronize schedule of the side --------------------------------------------------------
  COstrelNodeRsSchedule* GetSyncSchedule() const { return m_pSchedule.get(); }
  // The node's schedule of the side is read and enabled.
  void OnSetNode(NODE* node);

 private:
  // The qualified name of the side's table; empty while not set.
  std::string GetQualifiedName() const;
  // The side's data source quotes names with this (empty: none).
  std::string GetQuote();
  // The where text the select carries; empty for none. A text that is not
  // one condition is refused (reported) and sets refused.
  std::string GetEffectiveWhereText(bool& refused) const;
  // Marks the side to be read again (when the clause changed is the one
  // the side uses) and stops its running retrieve thread, which the run
  // then starts again.
  void StopSideRetrieve(bool current = true);
  // The loaded clause row is the one the side uses.
  bool IsSideClause(uint64_t rowID) const;
  // The table facade's worker that scripts this side as XML, if any.
  CQVThread* GetFacadeScriptThread() const;
  // The catalogue elements and the identity part of a node; the connection
  // is tr, or one of the side's taken from fcd for the identity part.
  static int32_t WriteNodeXML(int side, const NODE* node, std::ostream& os, uint32_t partFilter,
                              const tagIdentityInfo* info, const CQVTr* tr, COstrelFcd* fcd,
                              IOstrelScriptAsXMLDoc* doc);
  // The identity-info template's answer as elements: 0, 4096 stopped, or
  // the outcome of scripting the nested document.
  static int32_t WriteIdentityInfo(int side, const NODE* node, std::ostream& os, const tagIdentityInfo& info,
                                   CQVTr& tr, IOstrelScriptAsXMLDoc& doc);

  COstrelCmpTableData* m_pCmpTableData;
  CDOstrelTableIdentSettings m_ident;
  CDOstrelTableIdentityType m_identType;
  // The identity column handed over for the next read, and the one taken
  // from it in place of m_identType's rows (m_bPresetUsed).
  bool m_bPresetPending = false, m_bPresetUsed = false, m_bPresetFound = false, m_bPendingFound = false;
  std::string m_strPresetColumn, m_strPendingColumn;
  int16_t m_nPresetType = 0, m_nPendingType = 0;
  CDOstrelWhereClause m_wcl;
  std::unique_ptr<COstrelNodeRsSchedule> m_pSchedule;
  int32_t m_nRsOid = -1;
  std::string m_strIdentity;
  std::string m_strTableTerm;
  // The row count's bound value: text, as some dialects deliver it.
  char m_szCount[48] = {};
  SQLLEN m_nCountInd = SQL_NULL_DATA;
  tagBoundColAttr m_bcaCount;
  int16_t m_nRowCountRc = 0;
  std::atomic<bool> m_bReread{false};
};
