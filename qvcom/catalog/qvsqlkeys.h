// Key information of tables through the catalogue functions: the primary key
// of one table, and the foreign keys of a list of tables followed through the
// tables they refer to, shareable between worker threads.
#pragma once

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "qvcom/dataobject/qvdataobject.h"
#include "qvcom/dialect/qvdbobject.h"

class CQVThread;
class CQVTr;

// Whether the product's driver numbers a primary key's columns in the
// table's column order rather than by their place in the key (MariaDB's and
// SQLite's do).
bool QVNumbersKeysInTableOrder(CQVTr& tr);
// Each column of the table's primary key by name, with its place in the
// key, read from the catalogue (SQLite's table info, MariaDB's statistics);
// false when it cannot be read. The names reach the database as bound
// values; an empty catalog is the connection's own.
bool QVReadKeyPositions(CQVTr& tr, const std::string& cat, const std::string& table,
                        std::map<std::string, int16_t>& positions);

class TQVSQLPrimaryKeys {
 public:
  struct tagBUF {
    tagRowCtrl ctrl;
    SQLLEN table_cat_ind;
    char table_cat[521];
    SQLLEN table_schem_ind;
    char table_schem[257];
    SQLLEN table_name_ind;
    char table_name[257];
    SQLLEN column_name_ind;
    char column_name[257];
    SQLLEN key_seq_ind;
    int16_t key_seq;
    SQLLEN pk_name_ind;
    char pk_name[257];
  };
  enum tagSTMTID : int { PrimaryKeysID = 0, STMT_COUNT = 4 };
};

class CQVSQLPrimaryKeys : public TQVSQLPrimaryKeys, public CQVDataObject<TQVSQLPrimaryKeys> {
 public:
  CQVSQLPrimaryKeys();
  ~CQVSQLPrimaryKeys() override;

  const char* GetSQLTableName() override { return "SQLPrimaryKeys"; }
  void IdentifyRow(std::ostream&, const tagBUF*, int) override {}
  int16_t SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF* row) override;

  // One row per key column of the table. 0 or 1 success, 100 no key.
  int16_t Retrieve(const char* catalog, const char* schema, const char* table, uint64_t& rows);
  // The key's column names.
  int16_t Retrieve(const tagDBObject& table, std::set<std::string>& columns);

  tagBoundColAttr m_colTableCat, m_colTableSchem, m_colTableName, m_colColumnName, m_colKeySeq, m_colPKName;

 private:
  // Each row's key_seq set to its column's place in the key.
  void TakeKeyPositions(const char* catalog, const char* table);
};

class TQVSQLForeignKeys {
 public:
  struct tagBUF {
    tagRowCtrl ctrl;
    SQLLEN pktable_cat_ind;
    char pktable_cat[521];
    SQLLEN pktable_schem_ind;
    char pktable_schem[257];
    SQLLEN pktable_name_ind;
    char pktable_name[257];
    SQLLEN pkcolumn_name_ind;
    char pkcolumn_name[257];
    SQLLEN fktable_cat_ind;
    char fktable_cat[521];
    SQLLEN fktable_schem_ind;
    char fktable_schem[257];
    SQLLEN fktable_name_ind;
    char fktable_name[257];
    SQLLEN fkcolumn_name_ind;
    char fkcolumn_name[257];
    SQLLEN key_seq_ind;
    int16_t key_seq;
    SQLLEN update_rule_ind;
    int16_t update_rule;
    SQLLEN delete_rule_ind;
    int16_t delete_rule;
    SQLLEN fk_name_ind;
    char fk_name[257];
    SQLLEN pk_name_ind;
    char pk_name[257];
    SQLLEN deferrability_ind;
    int16_t deferrability;

    // The referenced table; a NULL part is empty text.
    tagDBObject& GetPKTable(tagDBObject& obj) const;
    // The referencing table.
    tagDBObject& GetFKTable(tagDBObject& obj) const;
  };
  enum tagSTMTID : int { AllColumnsID = 4, DependenciesID = 5, STMT_COUNT = 6 };
};

class CQVSQLForeignKeys : public TQVSQLForeignKeys, public CQVDataObject<TQVSQLForeignKeys> {
 public:
  static constexpr uint16_t COLNO_PKTABLE_CAT = 1;
  static constexpr uint16_t COLNO_PKTABLE_SCHEM = 2;
  static constexpr uint16_t COLNO_PKTABLE_NAME = 3;
  static constexpr uint16_t COLNO_PKCOLUMN_NAME = 4;
  static constexpr uint16_t COLNO_FKTABLE_CAT = 5;
  static constexpr uint16_t COLNO_FKTABLE_SCHEM = 6;
  static constexpr uint16_t COLNO_FKTABLE_NAME = 7;
  static constexpr uint16_t COLNO_FKCOLUMN_NAME = 8;
  static constexpr uint16_t COLNO_KEY_SEQ = 9;
  static constexpr uint16_t COLNO_UPDATE_RULE = 10;
  static constexpr uint16_t COLNO_DELETE_RULE = 11;
  static constexpr uint16_t COLNO_FK_NAME = 12;
  static constexpr uint16_t COLNO_PK_NAME = 13;
  static constexpr uint16_t COLNO_DEFERRABILITY = 14;

  CQVSQLForeignKeys();
  ~CQVSQLForeignKeys() override;

  const char* GetSQLTableName() override { return "SQLForeignKeys"; }
  void IdentifyRow(std::ostream&, const tagBUF*, int) override {}
  int16_t SetStmtAttr(CQVSQLStmt& stmt, int id, tagBUF* row) override;

  // Reads the foreign keys of the tables and of every table they refer to,
  // one row per foreign key (its first column pair). `finished` and `lock`
  // are shared by all threads working on the same tables; a table enters
  // `finished` before its rows are read, and only that thread keeps them.
  int16_t Retrieve(std::vector<tagDBObject> tables, const std::set<tagDBObject>& compared, uint64_t& rows,
                   bool& canceled, std::set<tagDBObject>& finished, std::mutex& lock, CQVThread* thread);

  tagBoundColAttr m_colPKTableCat, m_colPKTableSchem, m_colPKTableName, m_colPKColumnName, m_colFKTableCat,
      m_colFKTableSchem, m_colFKTableName, m_colFKColumnName, m_colKeySeq, m_colUpdateRule, m_colDeleteRule,
      m_colFKName, m_colPKName, m_colDeferrability;

 protected:
  bool IsDependencyRow(const tagBUF* row, const std::set<std::string>* columns) const;
};
