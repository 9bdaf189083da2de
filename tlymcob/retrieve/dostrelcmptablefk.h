// One side of a table's foreign-key comparison, imported (the keys the table
// declares) or exported (the keys of other tables that reference it): the
// rows of SQLForeignKeys keyed on constraint name and key sequence (the
// referencing table first when wide), self references marked, rules and
// deferrability shown as words and written as XML codes, the keys scripted as
// XML, and the scripts that drop or disable keys around a synchronisation.
//
// SQLite's driver names no key: a key takes the name its table's definition
// declares for it. A key the database keeps without a name is named by its
// table and columns ("<table>_<columns>_fkey", as PostgreSQL names its
// own), so that it pairs by what it is and the keys of a table stay apart;
// such a key cannot be dropped or disabled by name, and a script that would
// have to fails with a message instead of silently doing nothing.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tlymcob/retrieve/mxtableobjinfo.h"

class COstrelCmpTableFKAnc;
class COstrelScriptAs;
class FKCONSTRAINT;
class SCRIPTAS_SQL_OPTION;

class CDOstrelCmpTableFKAnc : public MXTableAdditionalInfo<tableFKAddInfoTYPE> {
 public:
  enum tagCol : int {
    COL_PKTABLE_CAT,
    COL_PKTABLE_SCHEM,
    COL_PKTABLE_NAME,
    COL_PKCOLUMN_NAME,
    COL_FKTABLE_CAT,
    COL_FKTABLE_SCHEM,
    COL_FKTABLE_NAME,
    COL_FKCOLUMN_NAME,
    COL_KEY_SEQ,
    COL_SELF_REFERENCE,
    COL_UPDATE_RULE,
    COL_DELETE_RULE,
    COL_FK_NAME,
    COL_PK_NAME,
    COL_DEFERRABILITY,
    COL_COUNT
  };
  static const char* const szCN_fk_name;
  static const char* const szCN_fkcolumn_name;
  static const char* const szCN_key_seq;
  static const char* const szCN_pkcolumn_name;
  static const char* const szCN_pk_name;
  static const char* const szCN_self_reference;
  static const char* const szCN_update_rule;
  static const char* const szCN_delete_rule;
  static const char* const szCN_deferrability;
  static const char* const COL_PREFIX_PK;
  static const char* const COL_PREFIX_FK;

  CDOstrelCmpTableFKAnc(COstrelCmpTableFKAnc* cmp, uint32_t side);

  bool IsImportedFK() const { return GetSQLRSType().Is(SQLRSTYPE::SQLForeignKeysIn); }
  bool IsExportedFK() const { return GetSQLRSType().Is(SQLRSTYPE::SQLForeignKeysOut); }
  bool IsSelfReferece(int64_t rowID) const;
  // The key was kept without a name; its name here is made up.
  bool IsUnnamed(int64_t rowID) const;
  void GetSchemObjectRef(tagSchemObject& table, int64_t rowID) const;
  void GetDBObjectPK(tagDBObject& table, int64_t rowID) const;
  static void GetPKObjectName(const CQVTr* tr, std::string& cat, std::string& schem, std::string& name);
  static void GetFKObjectName(const CQVTr* tr, std::string& cat, std::string& schem, std::string& name);
  void GetUpdateRuleXMLCode(std::string& text, int64_t rowID) const { GetUpdateDeleteRuleXMLCode(text, rowID, true); }
  void GetDeleteRuleXMLCode(std::string& text, int64_t rowID) const { GetUpdateDeleteRuleXMLCode(text, rowID, false); }
  void GetUpdateDeleteRuleXMLCode(std::string& text, int64_t rowID, bool update) const;
  void GetDeferrabilityXMLCode(std::string& text, int64_t rowID) const;
  // A table list reads the keys of all its tables with the product's query
  // of its catalogue where the repository holds one: a row is read for its
  // key's table (imported keys) or its referenced table (exported keys).
  const OBJECTTYPE* GetCatalogueQueryKind() const override { return &OBJECTTYPE::FKColumn; }
  const OBJECTTYPE* GetSchemaInfoKind() const override { return &OBJECTTYPE::FKColumn; }
  void GetCatalogueQueryTable(const RowT* row, std::string& schem, std::string& name) const override;
  // A result (of the comparison) has a named key on this side.
  bool HasSomeConstraintName(const std::vector<uint64_t>& results) const;

  // Scripts the keys of the comparison's results as XML into `xml`.
  int32_t ScriptAsXML(const std::vector<uint64_t>& results, SCRIPTASXML_PARAM& param);
  int32_t ScriptAsXML(SCRIPTASXML_PARAM& param) override;
  // The handling scripts of the table's keys that reference the table itself,
  // or that reference `referenced` (one edge of a cycle of tables): the keys
  // as XML into `xml`, then the engine's "before" and "after" kinds. 0 done,
  // 1 no such key, -1 failed (a key without a name in the database fails).
  int32_t ScriptSelfReferenceRows(COstrelScriptAs& engine, std::ostream& xml, const FKCONSTRAINT& handling,
                                  const SCRIPTAS_SQL_OPTION& options);
  int32_t ScriptBreakEdgeRows(COstrelScriptAs& engine, std::ostream& xml, const FKCONSTRAINT& handling,
                              const tagDBObject& referenced, const SCRIPTAS_SQL_OPTION& options);
  // The keys of other tables (child tables) that reference this one, as XML
  // into `xml` only: the engine scripts its kinds when it runs them. 0, 1
  // no such key, -1 failed.
  int32_t ScriptChildRows(COstrelScriptAs& engine, std::ostream& xml, const SCRIPTAS_SQL_OPTION& options);

  // The result column of each source column; -1 where there is none.
  int64_t GetColNum(int which) const { return m_aCol[which]; }
  int64_t GetColNumPKTableCat() const { return m_aCol[COL_PKTABLE_CAT]; }
  int64_t GetColNumPKTableSchem() const { return m_aCol[COL_PKTABLE_SCHEM]; }
  int64_t GetColNumPKTableName() const { return m_aCol[COL_PKTABLE_NAME]; }
  int64_t GetColNumPKColumnName() const { return m_aCol[COL_PKCOLUMN_NAME]; }
  int64_t GetColNumFKTableCat() const { return m_aCol[COL_FKTABLE_CAT]; }
  int64_t GetColNumFKTableSchem() const { return m_aCol[COL_FKTABLE_SCHEM]; }
  int64_t GetColNumFKTableName() const { return m_aCol[COL_FKTABLE_NAME]; }
  int64_t GetColNumFKColumnName() const { return m_aCol[COL_FKCOLUMN_NAME]; }
  int64_t GetColNumKeySeq() const { return m_aCol[COL_KEY_SEQ]; }
  int64_t GetColNumSelfReference() const { return m_aCol[COL_SELF_REFERENCE]; }
  int64_t GetColNumUpdateRule() const { return m_aCol[COL_UPDATE_RULE]; }
  int64_t GetColNumDeleteRule() const { return m_aCol[COL_DELETE_RULE]; }
  int64_t GetColNumFKName() const { return m_aCol[COL_FK_NAME]; }
  int64_t GetColNumPKName() const { return m_aCol[COL_PK_NAME]; }
  int64_t GetColNumDeferrability() const { return m_aCol[COL_DEFERRABILITY]; }

  void OnResetDataObject() override;
  void OnSetDataObject() override;
  int32_t AdjustResultSetInfo(CQVSQLColumns& columns, CQVTr* tr) override;
  int16_t ExecuteExternSQL(CQVSQLStmt& stmt, bool& stopped, const char* cat, const char* schem, const char* name,
                           bool many) override;
  using CDOstrelCmpSchObjBase::ExecuteResultSetSQL;
  int64_t GetColNumTableObjectName() const override { return m_aCol[COL_FK_NAME]; }
  void GetSchemObject(tagSchemObject& table, int64_t rowID) const override;
  int64_t GetColNumObjSeq() const override { return m_aCol[COL_KEY_SEQ]; }
  int32_t GetRowImageInfo(int64_t rowID, ImageInfo& info) override;
  void ResetData(uint32_t flags) override;
  // Every retrieve names the keys without a name afresh.
  int32_t Retrieve(uint64_t& count) override;
  // A helper's keys without a name stay known as such here.
  int32_t TakeHelperRows(CDOstrelCmpSchObjMetaData& helper) override;
  // The keys the driver gave no name get their declared one, or one made
  // of their table and columns, before the rows are sorted for comparing.
  int32_t OnRetrieve(uint64_t rows, uint32_t flags) override;
  int16_t OnRetrieveEnding(uint64_t fetched, int16_t rc, bool& stopped) override;

 protected:
  COstrelCmpTableFKAnc* m_pCmpFK;

 private:
  bool IsWide() const { return IsMany() || IsExportedFK(); }
  // The referencing (or referenced) table of a row.
  void TableOf(const RowT* row, tagSchemObject& table, bool referenced) const;
  void OnFetchRow(RowT* row);
  // Names the keys of the rows from `first` on that carry an ordinal name,
  // reading their tables' definitions on the connection (SQLite).
  void NameKeys(uint64_t first, CQVTr& tr);
  int32_t ScriptHandling(COstrelScriptAs& engine, std::ostream& xml, const FKCONSTRAINT* handling,
                         const SCRIPTAS_SQL_OPTION& options, std::vector<uint64_t>& rows, const char* what);

  int64_t m_aCol[COL_COUNT];
  std::map<int16_t, const char*> m_mapRule;
  std::map<int16_t, const char*> m_mapDeferrability;
  // Names made up for keys kept without one, and the count per table.
  std::set<tagTableObject> m_setUnnamed;
  std::map<tagSchemObject, int> m_mapUnnamedCount;
  // The keys named by ordinal at fetch, not yet named by NameKeys.
  std::set<tagTableObject> m_setOrdinal;
};

class CDOstrelCmpTableFKIn : public CDOstrelCmpTableFKAnc {
 public:
  using CDOstrelCmpTableFKAnc::CDOstrelCmpTableFKAnc;
  const SQLRSTYPE& GetSQLRSType() const override { return SQLRSTYPE::SQLForeignKeysIn; }
  CDOstrelCmpSchObjMetaData* CreateTempDo() override {
    auto* d = new CDOstrelCmpTableFKIn(m_pCmpFK, GetSide());
    d->SetSchemaInfoQuery(IsSchemaInfoQuery());
    return d;
  }
};

class CDOstrelCmpTableFKOut : public CDOstrelCmpTableFKAnc {
 public:
  using CDOstrelCmpTableFKAnc::CDOstrelCmpTableFKAnc;
  const SQLRSTYPE& GetSQLRSType() const override { return SQLRSTYPE::SQLForeignKeysOut; }
  CDOstrelCmpSchObjMetaData* CreateTempDo() override {
    auto* d = new CDOstrelCmpTableFKOut(m_pCmpFK, GetSide());
    d->SetSchemaInfoQuery(IsSchemaInfoQuery());
    return d;
  }
};
