// The data comparison of a table pair: the rows of the node's table on side 0
// against those of its table on side 1. Every catalogue column of a side is
// paired by name (case ignored) with the other side's; the rows pair on the
// primary key, read through the table facade's primary-key comparison, or,
// without one, on the longest unique index, which marks the side's key as an
// alternate key. Each side's select carries the where clause the node names
// for it; the clauses and the node's choice live in the repository.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tlymcmp/engine/iostrelidentitysequence.h"
#include "tlymcob/compare/ostrelcmpnodedata.h"
#include "tlymcob/compare/ostrelcmptablecol.h"

class CQVSQLColumns;
class CDOstrelCmpTableData;
class COstrelCmpObjAncFcd;
class COstrelNodeRsSchedule;
class CDOstrelNodeResultSet;
class COstrelCmpSettings;
class FKCONSTRAINT;
class SAVEAS_SQL_ANC;

class COstrelCmpTableData : public COstrelCmpNodeData, public IOstrelCmpTableColSource, public IOstrelIdentitySequence {
 public:
  explicit COstrelCmpTableData(COstrel* owner);
  ~COstrelCmpTableData() override;

  // The facade whose primary-key and index comparisons key the rows (none:
  // the catalogue is read directly).
  void SetTableFcd(COstrelCmpObjAncFcd* fcd) { m_pTableFcd = fcd; }
  COstrelCmpObjAncFcd* GetTableFcd() const { return m_pTableFcd; }
  CDOstrelCmpTableData* GetDoTableData(int side) const;
  // The column pairs of the bound table pair, read for the table's column
  // comparison when it first asks after a bind; null without a node or when
  // they cannot be read (reported).
  COstrelCmpSettings* GetColSettings() override;
  // The column counts of those pairs once they are read for the bound node;
  // -1 (no count) before.
  int16_t GetColNewCount(int side) const override;
  int16_t GetColIgnoreCount() const override;
  // The identity columns of the side's table as describing the bound table
  // pair read them; null when the pair is not described (the column
  // comparison then reads them itself).
  CDOstrelTableIdentityType* GetColIdentityType(int side) override;
  void SetColIdentityPreset(int side, bool found, const std::string& column, int16_t type) override;
  void ClearColPresets() override;
  void SetColKeyPreset(int side, const std::vector<std::string>& key) override;

  // Lays the sides out from the tables' columns and keys, then retrieves
  // and compares: 0, 4096 stopped, negative failed (reported).
  int32_t Retrieve(NODE* node, uint32_t flags) override;
  using COstrelCmpDyn::Retrieve;
  // The same on the comparison's own thread: the sides are laid out on the
  // calling thread first (bound to the node when they are not), then the
  // thread starts as COstrelCmpDyn::Retrieve starts it. 0 started, 1 one
  // already runs (handed out, nothing laid out again), -1 the tables cannot
  // be described (reported).
  int32_t StartRetrieve(NODE* node, plt::Event* go, CQVThread** thread, const tagRetParam& param, uint32_t flags);
  // The column settings rows of both sides from the tables' descriptions
  // and keys: 0, or -1 (reported). Without `keyed` a pair that has no row
  // key (a keyless table, a view) is described too: its columns pair by
  // name, only its rows cannot.
  int32_t DescribeTables(bool keyed = true);
  // When only one side's where clause changed since the node's rows were
  // compared, the retrieve flag that skips the other side (which keeps its
  // rows and layout); else 0.
  uint32_t GetRereadFlags(const NODE* node) const;
  // The sides' descriptions, their columns marked with the keys the tables
  // were last described with.
  int32_t GetResultSetInfo(CQVSQLColumns& side0, CQVSQLColumns& side1, uint32_t flags) override;

  // ---- where clauses --------------------------------------------------------------------------
  // The where clause the node names for the side; -1 without a node.
  int32_t GetWclOid(int side) const;
  std::string GetWhereClauseText(int side) const override;
  const char* GetSQLSelectItemLabel(std::string& text) const override { return (text = "Where Clause").c_str(); }
  // Makes wclOid (name shown with the node) the side's clause: 1 when it
  // already is, 0 done, -1 failed (the node keeps its clause).
  int32_t SetWhereClause(int32_t wclOid, const std::string& name, int side);
  // How many nodes use the clause on either side; all ones when unknown.
  uint64_t GetWhereClauseUseCount(int32_t wclOid) const;
  // Deletes the side's stored clause of row rowID, detaching it from the
  // node first when the node uses it, both in one repository transaction:
  // 0 done; -1 refused or failed with the reason as the last message, and
  // then the repository holds the clause and the node's use of it as they
  // were. Refused when its use count cannot be read, or when another node
  // uses it.
  int32_t DeleteWhereClause(int side, uint64_t rowID);
  // Bound to the node with the same result sets and where clauses.
  bool IsEffectivelySet(const NODE* node) const override;

  COstrelNodeRsSchedule* GetSyncSchedule(int side) const;
  // Off the user-interface thread: resets this comparison and the table's
  // primary-key, index and column comparisons, binds the whole facade to
  // the node again and, with flag 1, compares anew; the binding's result.
  // On the user-interface thread the work goes to a thread of its own.
  int32_t RefreshSettings(uint32_t flags) override;
  // The foreign keys of the engine's side that reference their own table,
  // scripted through the table's imported-key comparison (bound and
  // retrieved first): its answer, or -1.
  int32_t ScriptSelfReferenceFK(COstrelScriptAs& engine, const FKCONSTRAINT& handling, uint32_t options) override;
  // The keys of child tables that reference the engine's side of the
  // table, as the engine's XML (the table's exported-key comparison, bound
  // and retrieved first): 0, 1 when there is none, -1.
  int32_t ScriptForeignKeysAs(COstrelScriptAs& engine, uint32_t options) override;
  // The table of the options' side as saved SQL names it: never with the
  // catalog, with the schema when the options ask for a prefix, quoted and
  // cased as they say. Empty when the side cannot be named (reported).
  const char* GetSaveAsSQLTableName(std::string& text, const SAVEAS_SQL_ANC& options);
  // Inserts may write NULL for the column (a result-set column of the
  // side) exactly when the side's table gives it a default; the column
  // comparison is retrieved first when it is not, and a failed or stopped
  // retrieval answers false.
  bool SaveAsGetInsertNullsIfSetting(uint32_t side, uint32_t column);
  // The side of the engine's table as XML, without identity facts.
  int32_t ScriptTableAsXML(COstrelScriptAs& engine, uint32_t partFilter);
  // An engine that takes the table's XML gets the side's node with its
  // identity facts first; then the engine scripts the reseed: 0, or -1.
  int32_t ScriptReseedIdentityColumn(COstrelScriptAs& engine, const IDENTITYCOL& handling,
                                     uint32_t options) override;
  bool IsClearComparisonApplicable() const override { return true; }
  const char* GetColumnNameObjectCat() const { return "table_cat"; }
  const char* GetColumnNameObjectSchem() const { return "table_schem"; }
  const char* GetColumnNameObjectName() const { return "table_name"; }
  const char* GetColumnNameObjectSig() const { return "table_sig"; }
  // "View" for a view side, "Table" otherwise.
  const char* GetScriptAsXMLItemName(int side) const;

  // ---- the sequence that feeds a side's identity -----------------------------------------------
  // The column and sequence a user stored for the side's table (its result
  // set's row in the repository); each change is written at once.
  std::vector<std::string> GetIdentityCandidateColumns(int side) const override;
  std::string GetPropertyIdentColumnName(int side) const override;
  std::string GetPropertyIdentSeqSchem(int side) const override;
  std::string GetPropertyIdentSeqName(int side) const override;
  int32_t UpdatePropertyIdentColumnName(int side, const char* name) override;
  int32_t UpdatePropertyIdentSeqSchem(int side, const char* name) override;
  int32_t UpdatePropertyIdentSeqName(int side, const char* name) override;
  int32_t RetrieveSequenceNames(CQVTr* tr, const std::string& cat, const std::string& schem,
                                std::vector<std::string>& out) override;

 protected:
  int32_t OnBound(NODE* node) override;
  const char* GetFailureText() const override { return "Failed to read the comparison settings of the table pair"; }

 private:
  // The connection the side's store is bound to, or null: a columns helper
  // binds its own for the tables it describes.
  CQVTr* BoundConnection(int side) const;
  // The sides are laid out from this node's tables (DescribeTables).
  bool IsDescribed(const NODE* node) const;
  // The side's primary-key column names in key order; false when the
  // catalogue cannot be read (reported).
  bool GetPrimaryKey(int side, std::vector<std::string>& columns);
  // The columns of the side's longest unique index, in index order (none
  // when it has no unique index); false when the catalogue cannot be read.
  bool GetUniqueKey(int side, std::vector<std::string>& columns);
  // Binds and retrieves the facade's primary-key comparison, and its index
  // comparison when a side has no primary key: true when the primary keys
  // were read there.
  bool PrepareKeys();
  // Names each present side's table on its connection for the sides' result
  // sets, its identity facts read too when asked: false when a side cannot
  // be named (reported). A bind alone names nothing.
  bool NameTables(bool readIdentity);
  // The side's settings rows: key the comparison key, own the side's own
  // key (a unique index standing in for a primary key when alternate).
  void MakeRows(int side, const CQVSQLColumns& mine, const CQVSQLColumns& other, const std::vector<std::string>& key,
                const std::vector<std::string>& own, bool alternate);
  // The column settings already read for the node (the ones its window
  // shows and edits) take the place of the rows just made, so that what the
  // user set for a pair (ignored, keyed, not updated) holds when the tables
  // are described again; the rows made stay when a column is new to them.
  // True when they did.
  bool TakeColSettings(const NODE* node);
  // Without such settings the rows just made take the settings stored for
  // the node's result-set pair, so that a comparison no window shows (a
  // copy of the node, a scheduled run) compares as they say; the rows made
  // stay when nothing can be read or a column is new to them.
  void TakeStoredColSettings(NODE* node);

  COstrelCmpObjAncFcd* m_pTableFcd = nullptr;
  std::unique_ptr<COstrelCmpSettings> m_pColSettings;
  NODE* m_pColSettingsNode = nullptr;  // the node m_pColSettings was paired for
  // The node DescribeTables last described, and its result-set pair.
  NODE* m_pDescribedNode = nullptr;
  int32_t m_nDescribedRs[2] = {-1, -1};
  // The sides' descriptions DescribeTables made, handed to the first
  // GetResultSetInfo after it (the column pairs' layout) instead of
  // describing both tables again; later calls describe anew.
  std::unique_ptr<CQVSQLColumns> m_pDescribed[2];
  bool m_bDescribedFresh = false;
  std::unique_ptr<CDOstrelNodeResultSet> m_pNodeRs;
  std::vector<std::unique_ptr<SettingsRow>> m_vRows[2];
  // The primary keys a many-table read handed over for the next
  // description, in place of reading them.
  std::optional<std::vector<std::string>> m_keyPreset[2];
};
