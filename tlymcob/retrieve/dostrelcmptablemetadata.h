// The retrieval data object base of a table's metadata kinds (columns, keys,
// indexes, checks, triggers, privileges). Beyond the metadata retrieval it
// knows which table and which object of that table (a column, an index, a
// constraint) each row belongs to, and writes selected rows as the
// script-as-XML document of tables. With many tables the document is split
// over helper threads, each writing a consecutive range of tables into a
// stream of its own; the texts are joined in range order, so the document is
// the same whatever the number of helpers.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <ostream>
#include <string>
#include <vector>

#include "tlymcob/retrieve/dostrelcmpschobjmetadata.h"
#include "tlymcom/vocab/schemobject.h"

class COstrelCmpTableMetaData;
class IOstrelCmpTableFcd;

class CDOstrelCmpTableMetaData : public CDOstrelCmpSchObjMetaData {
 public:
  // The rows to script, by table and by object of that table.
  using ObjectRows = std::map<tagTableObject, std::vector<uint64_t>>;
  using TableGrouping = std::map<tagSchemObject, ObjectRows>;
  using TableEntry = TableGrouping::value_type;

  CDOstrelCmpTableMetaData(COstrelCmpTableMetaData* cmp, uint32_t side);
  ~CDOstrelCmpTableMetaData() override;

  COstrelCmpTableMetaData* GetCmpTableMD() const { return m_pCmpTableMD; }
  IOstrelCmpTableFcd* GetCmpTableFcd() const;

  // ---- what a kind provides
  // -------------------------------------------------------------------- The
  // result column of the object's name (a column, index, constraint name).
  virtual int64_t GetColNumTableObjectName() const = 0;
  // The table of a row: the compared table for one table, else the row's
  // catalog, schema and name columns, trimmed.
  virtual void GetSchemObject(tagSchemObject& table, int64_t rowID) const;
  // The table of the row, its object's name (trimmed) and sort sequence.
  virtual void GetTableObject(tagTableObject& object, int64_t rowID) const;
  // Keeps equally named objects of a table apart; -1: not used.
  virtual int32_t GetTableObjectSortSequence(int64_t rowID) const { return -1; }
  virtual void OnScriptAsXMLStart() {}
  // The table object's name column holds an identifier (a constraint's or
  // a trigger's name), scripted as one.
  virtual bool IsObjectNameIdentifier() const { return false; }
  // Writes the tables [first, end) of the grouping (in map order) into os:
  // 0, 4096 stopped, negative failed.
  virtual int32_t ScriptAsXMLHelper(const std::vector<const TableEntry*>& tables, size_t first, size_t end,
                                    std::ostream& os, uint32_t flags);

  // ---- overrides
  // ----------------------------------------------------------------------------------
  const char* GetObjectNameTerm() const override;
  const char* GetObjectSigTerm() const override { return nullptr; }
  bool IsMetadataItem(NODE* node) const override;
  // Groups the rows by table and object, names the script and writes it,
  // on helper threads when there are several tables.
  int32_t ScriptAsXML(SCRIPTASXML_PARAM& param) override;
  // The description, the side's own catalog left out of the compared values.
  int32_t GetResultSetInfo(CQVSQLColumns& columns) override;
  // ---- one query for the tables of a list
  // The object kind of the repository's SQL that reads the kind's rows of
  // every table of a schema at once, in the columns of its catalogue call;
  // none: read per table.
  virtual const OBJECTTYPE* GetCatalogueQueryKind() const { return nullptr; }
  bool HasCatalogueQuery(CQVTr* tr) const override;
  // The table of a row: its schema and name columns.
  void GetCatalogueQueryTable(const RowT* row, std::string& schem, std::string& name) const override;
  // The columns of the side's own catalog (a table's, a referenced
  // table's) are shown but not compared: the two sides of a comparison
  // are usually two databases of other names.
  void IgnoreCatalogColumns(const CQVSQLColumns& columns);

  // ---- writing helpers the kinds share
  // ------------------------------------------------------ The identifier as
  // the side's connection writes it: quoted when necessary, case kept.
  std::string Identifier(const std::string& name) const;
  // The whole cell text, however long, with trailing blanks removed; value
  // maps applied when mapped. Throws -1 (for the writers) when a text is
  // beyond what a text buffer can hold.
  std::string CellText(int64_t rowID, int64_t col, bool mapped);
  // The start of a table's part of the document (wrapper, identity).
  int32_t WriteTableStart(std::ostream& os, const tagSchemObject& table);
  // With wrappers, the start or the raised indent of a helper's range.
  static int32_t WriteRangeStart(std::ostream& os, bool wrapper, size_t first);
  static int32_t WriteRangeEnd(std::ostream& os, bool wrapper, size_t end, size_t count);
  // A stop requested of the calling worker.
  static bool StopRequested();
  // A catalogue argument: NULL for an empty text.
  static SQLCHAR* CatArg(const char* v) { return v && *v ? reinterpret_cast<SQLCHAR*>(const_cast<char*>(v)) : nullptr; }
  static SQLSMALLINT CatLen(const char* v) { return static_cast<SQLSMALLINT>(v && *v ? std::strlen(v) : 0); }
  static std::string TrimText(std::string s);
  // The catalog, schema and table columns of a catalogue result: with many
  // tables named after the connection's terms at the next positions, the
  // table keyed; otherwise dropped.
  static void AdjustTableColumns(CQVSQLColumns& columns, CQVTr* tr, bool many, uint64_t cat, uint64_t schem,
                                 uint64_t table, int16_t& key, int32_t& position);

 protected:
  // Runs the repository's SQL text of a table's rows on the statement: the
  // text names the table as :table_cat, :table_schem and :table_name, each
  // bound as a parameter (an empty value as NULL).
  static int16_t ExecuteTableSQL(CQVSQLStmt& stmt, const std::string& sql, const char* cat, const char* schem,
                                 const char* name);
  // Runs a catalogue function of the kind on the statement: autocommit on
  // for the call when a single table's connection cannot run catalogue
  // functions in its open transaction; the statement can be canceled while
  // it runs; a failure is reported as "Error executing <function> for ...".
  int16_t RunCatalogueCall(CQVSQLStmt& stmt, bool& stopped, bool many, const char* function, const char* cat,
                           const char* schem, const char* name, const std::function<SQLRETURN(SQLHSTMT)>& call);
  // The same, first refusing a stopped worker (4096) and a missing name (-1).
  int16_t RunTableCatalogueCall(CQVSQLStmt& stmt, bool& stopped, bool many, const char* function, const char* cat,
                                const char* schem, const char* name,
                                const std::function<SQLRETURN(SQLHSTMT, SQLCHAR*, SQLSMALLINT)>& call);

 private:
  COstrelCmpTableMetaData* m_pCmpTableMD;
  // The names ignored by default; the store keeps pointers to them.
  std::set<std::string> m_setCatalogNames;
};
