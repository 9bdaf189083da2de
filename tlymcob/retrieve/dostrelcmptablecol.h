// One side of a table-column comparison: a row per column of a table (or of
// every compared table when a list or folder is compared). It runs no
// catalogue call of its own for its rows: each row is copied from the column
// pair the table's data comparison already holds in its column settings, then
// completed with the column's default (ODBC columns catalogue, or the
// repository's SQL), the table's identity facts, the repository's additional
// column information and the dialect's type text. Rows pair on the column
// pair's item id ("item id"), after the table's sequence ("table id") when many
// tables are compared, whatever the columns are called. The same store writes
// the columns of a table scripted as XML.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "qvcom/catalog/qvsqlcolumns.h"
#include "tlymcmp/settings/cmpsettingsbuf.h"
#include "tlymcob/retrieve/dostrelcmptablemetadata.h"
#include "tlymcom/vocab/itemid.h"
#include "tlymmn/dataobject/dostreltableinfo.h"

class COstrelCmpTableCol;
class COstrelScriptAs;
class COstrelCmpSettings;
class CQVThread;

// The column defaults of one side's table: through the repository's SQL for
// the connection's product when it holds one, else the ODBC columns catalogue.
class CDOstrelTableColDefault : public CQVSQLColumns {
 public:
  int GetRetrieveDefaultsStmtID() const override;
  int16_t SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF* row) override;
};

// The defaults of every table of a schema with one read: the repository's
// SQL of the product's schema columns when it holds one, else one ODBC
// columns catalogue call for all tables. Each row carries its table's name.
class CDOstrelSchemaColDefault : public CDOstrelTableColDefault {
 public:
  CDOstrelSchemaColDefault();
  int GetRetrieveDefaultsStmtID() const override;
  int16_t SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF* row) override;
  // 0 or 1 success, 100 no data, else failed (reported).
  int16_t RetrieveSchema(const char* catalog, const char* schema, uint64_t& rows, bool& canceled) {
    return RetrieveDefaults(catalog, schema, nullptr, rows, canceled);
  }

 private:
  int16_t ExecuteSchema(CQVSQLStmt& stmt, bool& canceled);
};

// The identity columns of every table of a schema with one query, in the
// layout of the query of one table's identity columns.
class CDOstrelSchemaIdentityType : public CDOstrelTableIdentityType {
 public:
  void SetSQLSelect(CQVSQLStmt& stmt) override;
};

// What completes the column rows of the tables of a many-table read on one
// side: their defaults, additional information and identity columns, each
// read with one query for every table of a schema instead of a query per
// table and kept by table. A kind the product has no such query for, or
// whose read failed, is read per table as before.
class COstrelTableColFacts {
 public:
  // A column's values by label in the query's column order (nullopt: NULL).
  using Values = std::vector<std::pair<std::string, std::optional<std::string>>>;
  struct tagTable {
    // Column name and its default text as the catalogue gives it.
    std::vector<std::pair<std::string, std::optional<std::string>>> m_vDefaults;
    // Column name and the values of its row.
    std::vector<std::pair<std::string, Values>> m_vAddInfo, m_vIdentity;
    // The identity type of the first identity column.
    int16_t m_nIdentityType = 0;
    // The primary key columns and their positions in the key.
    std::vector<std::pair<int32_t, std::string>> m_vKeys;
  };
  // Keys: the primary key columns (the repository's SQL of a schema's
  // primary key columns, in the columns of SQLPrimaryKeys).
  enum Kind { Defaults, AddInfo, Identity, Keys, KindCount };

  // Reads the kinds asked for (and not failed before) of every table of the
  // schema named by cat and schem (empty: the part is not used) on tr: 0,
  // 4096 stopped. A failed read is logged and leaves its kind to the
  // per-table reads.
  int32_t Read(CQVTr& tr, const std::string& cat, const std::string& schem, const bool kinds[KindCount],
               CQVThread* thread);
  bool Has(Kind kind) const { return m_bHas[kind]; }
  // The table's facts, or null when no kind has a row of it.
  const tagTable* Find(const std::string& cat, const std::string& schem, const std::string& name) const;
  // The first identity column of the table and its type (identity_type).
  bool GetIdentity(const tagTable* table, std::string& column, int16_t& type) const;
  // The primary key columns of the table in key order (none: it has no key).
  std::vector<std::string> GetPrimaryKey(const tagTable* table) const;

 private:
  static std::string Key(const std::string& cat, const std::string& schem, const std::string& name);
  void AddRows(CDOstrelTableInfoBase& rows, int64_t columnCol, Kind kind, const std::string& cat,
               const std::string& schem);

  bool m_bHas[KindCount] = {false, false, false, false};
  bool m_bFailed[KindCount] = {false, false, false, false};
  std::unordered_map<std::string, tagTable> m_mapTables;
};

class CDOstrelCmpTableCol : public CDOstrelCmpTableMetaData, public IOstrelItemID {
 public:
  using SettingsRow = tagTDOstrelCmpSettingsBuf;

  static const char* const szCN_pk_seq;
  static const char* const szCN_column_name;
  static const char* const szCN_type_name;
  static const char* const szCN_data_type;
  static const char* const szCN_column_size;
  static const char* const szCN_decimal_digits;
  static const char* const szCN_identity_ind;
  static const char* const szCN_unsigned_ind;
  static const char* const szCN_nullable;
  static const char* const szCN_column_def;
  static const char* const szCN_ordinal_position;
  static const char* const szCN_item_id;
  static const char* const szCN_table_id;
  // A type text longer than this is cut (with a warning).
  static constexpr size_t TYPE_NAME_MAX = 256;

  CDOstrelCmpTableCol(COstrelCmpTableCol* cmp, uint32_t side);
  ~CDOstrelCmpTableCol() override;

  COstrelCmpTableCol* GetCmpCol() const { return m_pCmpCol; }
  CDOstrelTableAddInfo* GetDoAddInfo() { return &m_doAddInfo; }

  // ---- columns of the rows (-1 until the result set is bound) --------------------------------------
  int64_t GetColNum_pk_seq() const { return m_nColPKSeq; }
  int64_t GetColNum_column_name() const { return m_nColColumnName; }
  int64_t GetColNum_type_name() const { return m_nColTypeName; }
  int64_t GetColNum_data_type() const { return m_nColDataType; }
  int64_t GetColNum_column_size() const { return m_nColColumnSize; }
  int64_t GetColNum_decimal_digits() const { return m_nColDecimalDigits; }
  int64_t GetColNum_identity_ind() const { return m_nColIdentityInd; }
  int64_t GetColNum_unsigned_ind() const { return m_nColUnsignedInd; }
  int64_t GetColNum_nullable() const { return m_nColNullable; }
  int64_t GetColNum_column_def() const { return m_nColColumnDef; }
  int64_t GetColNum_ordinal_position() const { return m_nColOrdinalPosition; }
  int64_t GetColNum_item_id() const { return m_nColItemID; }
  int64_t GetColNum_table_id() const { return m_nColTableID; }
  int64_t GetColNum_identity_type() const { return m_nColIdentityType; }
  int64_t GetColNumAdditionalInfo() const { return m_nColAddInfo; }

  // ---- the kind ----------------------------------------------------------------------------------
  const OBJECTTYPE& GetObjectType() const override;
  const SQLRSTYPE& GetSQLRSType() const override;
  CDOstrelCmpSchObjMetaData* CreateTempDo() override;
  int64_t GetColNumTableObjectName() const override { return m_nColColumnName; }
  // Columns are scripted in table order.
  int32_t GetTableObjectSortSequence(int64_t rowID) const override;

  // ---- describing --------------------------------------------------------------------------------
  // The layout of the rows, executing nothing but the identity-type and
  // additional-info descriptions (cached per data source): 0, -1 when no
  // connection of the side can be had.
  int32_t GetResultSetInfo(CQVSQLColumns& columns) override;
  // Appends the identity-type and additional-info columns: 0.
  int32_t AdjustResultSetInfo(CQVSQLColumns& columns, CQVTr* tr) override;
  void OnSetDataObject() override;
  void OnResetDataObject() override;
  void InitRow(RowT* row) override;
  int32_t GetRowImageInfo(int64_t rowID, ImageInfo& info) override;

  // ---- filling ------------------------------------------------------------------------------------
  // The rows are made by the comparison: this only reports them.
  int32_t Retrieve(uint64_t& count) override;
  // The rows of the table named by the current-object buffers, one per
  // item of the settings comparison this side has a row for: 0, 4096
  // stopped. `retrieved` is counted up once the table is done. The kinds
  // `facts` holds (null: none) are taken from it instead of being read.
  int32_t CopyColInfo(COstrelCmpSettings& settings, CDOstrelTableColDefault& defaults, CDOstrelTableAddInfo* addInfo,
                      CDOstrelTableIdentityType* identity, std::atomic<uint64_t>* retrieved, int32_t tableSeq,
                      NODE* node, CQVThread* thread, const COstrelTableColFacts* facts = nullptr);
  // One row from one settings row; tableSeq -1 for a single table. The
  // kinds `facts` holds come from `table` (its facts, or null for none).
  int32_t CopyColInfo(const SettingsRow& row, CDOstrelTableColDefault& defaults, CDOstrelTableAddInfo* addInfo,
                      CDOstrelTableIdentityType* identity, uint64_t item, int32_t tableSeq = -1,
                      NODE* node = nullptr, const COstrelTableColFacts* facts = nullptr,
                      const COstrelTableColFacts::tagTable* table = nullptr);
  // The current-object buffers the table is read by (null: not used).
  void SetCurrentObject(const char* cat, const char* schem, const char* name);
  // A helper's store takes the identity-type and additional-info columns
  // the described store appended, before it takes that store's layout.
  void TakeAppendedColumns(const CDOstrelCmpTableCol& from) {
    m_vIdentityCols = from.m_vIdentityCols;
    m_vAddInfoCols = from.m_vAddInfoCols;
  }

  // ---- what others ask -------------------------------------------------------------------------------
  // The "default" of the row whose "column" is `name`: false when there is
  // none, the default is null, or it reads NULL in any case.
  bool GetColumnDef(const char* name, std::string& out) const;
  // The table data comparison's store of the same side; null without one.
  CDOstrelCmpSchObjBase* GetDoCmpTableMain() const;
  // The retrieved-item count of the store, counted by the comparison.
  std::atomic<uint64_t>& RetrievedItems() { return m_nItemsDone; }
  uint64_t GetRetrievedCount() const override;

  // Writes the columns of the tables [first, end); the identity column
  // carries its kind, what the product's identity-information template
  // selects (unless flags hold 2) and, for a column the user stored as fed
  // by a sequence, that sequence.
  int32_t ScriptAsXMLHelper(const std::vector<const TableEntry*>& tables, size_t first, size_t end, std::ostream& os,
                            uint32_t flags) override;
  // The engine of the run is kept for the identity-information template.
  int32_t ScriptAsXML(SCRIPTASXML_PARAM& param) override;

 private:
  // Looks up a description: the pool's cached one, or described on tr and cached.
  template <class Q>
  void DescribeQuery(CQVSQLColumns& out, Q& query, const SQLRSTYPE& kind, CQVTr* tr, bool logFailure);
  // Sets a 64-bit value (the "size" and "item id" columns).
  void SetItemBig(RowT* row, int64_t col, int64_t value, SQLLEN ind);
  // The identity column of a table: its name, IDENTITY_TYPE id and, when
  // it is the column stored as fed by a sequence, that sequence.
  struct tagIdentity {
    std::string m_strName;
    uint32_t m_nType = 0;
    bool m_bStored = false;
    std::string m_strSeqSchem, m_strSeqName;
  };
  // The identity column of a table's rows: the one the product reports, else
  // (on a product that feeds identity through sequences) the one stored for
  // the table. Throws -1 when the stored settings cannot be read, 4096 when
  // stopped.
  bool FindIdentityColumn(const std::vector<uint64_t>& rows, tagIdentity& out);
  // The identity-information template's answer for one column, as elements:
  // 0 (also when the product has no template or the engine makes no nested
  // document), 4096 stopped, negative failed.
  int32_t WriteIdentityInfo(std::ostream& os, const TableEntry& table, uint64_t rowID);

  COstrelCmpTableCol* m_pCmpCol;
  CDOstrelTableAddInfo m_doAddInfo;
  std::atomic<uint64_t> m_nItemsDone{0};
  int64_t m_nColPKSeq = -1, m_nColColumnName = -1, m_nColTypeName = -1, m_nColDataType = -1,
          m_nColColumnSize = -1, m_nColDecimalDigits = -1, m_nColIdentityInd = -1, m_nColUnsignedInd = -1,
          m_nColNullable = -1, m_nColColumnDef = -1, m_nColOrdinalPosition = -1, m_nColItemID = -1,
          m_nColTableID = -1, m_nColIdentityType = -1, m_nColAddInfo = -1;
  // The labels of the appended identity-type and additional-info columns.
  std::vector<std::string> m_vIdentityCols, m_vAddInfoCols;
  // The engine of the running ScriptAsXML; null between runs.
  COstrelScriptAs* m_pScriptAs = nullptr;
};
