// One side's list of the procedures and functions its patterns select: from
// the repository's SQL for the product where it has some (named by
// procedure and signature), else from SQLProcedures, reshaped so that the
// procedure name is the only key and the procedure type reads "Procedure" or
// "Function".
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "tlymcob/retrieve/dostrelcmpschobjfcd.h"
#include "tlymcob/retrieve/dostrelcmpschobjls.h"

class COstrelCmpProcLs;
class COstrelCmpProcLsFcd;

// The catalog of a list's rows is where the list was read, not a property
// of its objects: two databases' lists would differ on every row, and so
// would the rows of the objects' metadata read over the list. The column
// stays (it names the object) and is left out of the comparison. names
// keeps the ignored texts alive for the store.
void IgnoreListCatalog(CDOstrelCmpDyn& store, CQVTr* tr, const char* repositoryName, std::set<std::string>& names);

class CDOstrelCmpProcLs : public CDOstrelCmpSchObjLs {
 public:
  // SQLProcedures' result columns, 0-based.
  enum : uint64_t {
    PROCEDURE_CAT,
    PROCEDURE_SCHEM,
    PROCEDURE_NAME,
    NUM_INPUT_PARAMS,
    NUM_OUTPUT_PARAMS,
    NUM_RESULT_SETS,
    REMARKS,
    PROCEDURE_TYPE,
    COLUMN_COUNT
  };
  static constexpr const char* szCN_procedure_type = "type";

  CDOstrelCmpProcLs(COstrelCmpProcLs* cmp, uint32_t side);

  COstrelCmpProcLs* GetCmpProcLs() const { return m_pCmpProcLs; }
  // The procedure-type column: the repository's subtype column, else the
  // catalogue's "type"; -1 when there is none.
  int64_t GetColNumProcedureType() const { return m_nColProcType; }

  const OBJECTTYPE& GetObjectType() const override;
  const SQLRSTYPE& GetSQLRSType() const override;
  const char* GetObjectNameTerm() const override;
  const char* GetObjectSigTerm() const override;
  void OnSetDataObject() override;
  int32_t AdjustResultSetInfo(CQVSQLColumns& columns, CQVTr* tr) override;
  int32_t AdjustObjectSQLResultSetInfo(CQVSQLColumns& columns, CQVTr* tr) override;
  // SQLProcedures over the list's own patterns.
  int16_t ExecuteResultSetSQL(CQVSQLStmt& stmt, bool& stopped) override;
  using CDOstrelCmpSchObjLs::ExecuteResultSetSQL;
  // SQLProcedures; an empty value goes as null.
  int16_t ExecuteExternSQL(CQVSQLStmt& stmt, bool& stopped, const char* cat, const char* schem, const char* name,
                           bool many) override;

 private:
  COstrelCmpProcLs* m_pCmpProcLs;
  int64_t m_nColProcType = -1;
  std::set<std::string> m_setIgnored;
};

// One side's data object of a procedure-list facade: the link to its facade.
class CDOstrelCmpProcLsFcd : public CDOstrelCmpSchObjFcd {
 public:
  CDOstrelCmpProcLsFcd(COstrelCmpProcLsFcd* fcd, uint32_t side);
  COstrelCmpProcLsFcd* GetCmpProcLsFcd() const { return m_pProcLsFcd; }
  const char* GetSQLTableName() override { return "N/A"; }

 private:
  COstrelCmpProcLsFcd* m_pProcLsFcd;
};
