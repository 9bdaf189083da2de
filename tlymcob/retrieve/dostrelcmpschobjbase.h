// How a schema-object kind gets its rows: through an ODBC catalogue function
// the kind calls itself, or through the SQL the repository keeps per DBMS,
// object kind and SQL kind (RS). The object's identity (catalog, schema,
// name, signature, subtype) is bound to five named parameters whose names the
// comparison gives; the repository SQL's result columns are reshaped so that
// one object keeps only what describes its parts and many objects keep their
// identity columns, named after the connection's terms and made the key.
#pragma once

#include <sql.h>
#include <sqlext.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

#include "tlymcob/retrieve/dostrelcmpschobjanc.h"

class COstrelCmpSchObjBase;
class COstrelCmpSchObjFcd;
class CDOstrelCmpSchObjFcd;

class CDOstrelCmpSchObjBase : public CDOstrelCmpSchObjAnc {
 public:
  // The parameter buffers, terminator included.
  static constexpr size_t CAT_SIZE = 521;
  static constexpr size_t SCHEM_SIZE = 257;
  static constexpr size_t NAME_SIZE = 257;
  static constexpr size_t SIG_SIZE = 513;
  static constexpr size_t SUBTYPE_SIZE = 61;
  enum tagParm : int { PARM_CAT, PARM_SCHEM, PARM_NAME, PARM_SIG, PARM_SUBTYPE, PARM_COUNT };

  CDOstrelCmpSchObjBase(COstrelCmpSchObjBase* cmp, uint32_t side);
  ~CDOstrelCmpSchObjBase() override;
  CDOstrelCmpSchObjBase(const CDOstrelCmpSchObjBase&) = delete;
  CDOstrelCmpSchObjBase& operator=(const CDOstrelCmpSchObjBase&) = delete;

  COstrelCmpSchObjBase* GetCmpSchObjBase() const { return m_pCmp; }
  COstrelCmpSchObjFcd* GetCmpSchObjFcd() const { return m_pFcd; }
  // The facade's data object of this side: the source of the object's
  // identity; null without a facade.
  CDOstrelCmpSchObjFcd* GetFcdDo() const;

  // ---- what a kind provides ------------------------------------------------------------------
  // The result column of the object name, and of the signature (null: none).
  virtual const char* GetObjectNameTerm() const = 0;
  virtual const char* GetObjectSigTerm() const = 0;
  // Binds the five named parameters to the statement.
  virtual void DefineObjectSQLParams(CQVSQLStmt& stmt);
  // The kind's catalogue call for that identity; without one: "<kind> is
  // not implemented" and -1.
  virtual int16_t ExecuteExternSQL(CQVSQLStmt& stmt, bool& stopped, const char* cat, const char* schem,
                                   const char* name, bool many);
  // The catalogue execution of the retrieve statement: the identity in the
  // parameter buffers, passed to ExecuteExternSQL.
  virtual int16_t ExecuteResultSetSQL(CQVSQLStmt& stmt, bool& stopped);

  // ---- the object's identity (the facade data object's) -----------------------------------------
  std::string GetObjectCat() const override;
  std::string GetObjectSchem() const override;
  std::string GetObjectName() const override;
  std::string GetObjectSig() const override;
  std::string GetObjectSubtype() const override;
  const char* GetObjectSubtypeDescription(std::string& text) const override;
  using CDOstrelCmpSchObjAnc::GetObjectCat;
  using CDOstrelCmpSchObjAnc::GetObjectName;
  using CDOstrelCmpSchObjAnc::GetObjectSchem;
  using CDOstrelCmpSchObjAnc::GetObjectSig;
  using CDOstrelCmpSchObjAnc::GetObjectSubtype;
  using CDOstrelCmpSchObjAnc::GetObjectSubtypeDescription;
  const OBJECTTYPE& GetDBObjectType() const override;
  const char* GetSQLObjectName(std::string& text, uint32_t flags) override;
  const char* GetSQLSchObjName(std::string& text, uint32_t flags) override;
  const char* GetSQLTableName() override;
  // The item name of the comparison's objects scripted as XML.
  const char* GetScriptAsXMLItemName() const;
  const char* GetSaveAsFileName(std::string& text) override;
  // The identity used to describe the result set: the object's own, or for
  // many objects a table that always exists (the DBMS's dummy table, else
  // "dummy"), never a real object.
  std::string GetEffectiveObjectCat(const CQVTr* tr) const;
  std::string GetEffectiveObjectSchem(const CQVTr* tr) const;
  std::string GetEffectiveObjectName(const CQVTr* tr) const;
  std::string GetEffectiveObjectSig(const CQVTr* tr) const;
  // The identity for messages: "object cat: ...", "object schem: ...",
  // "object Name: ...", "object Sig: ...", the non-empty ones.
  static void IdentifyObject(std::ostream& os, const char* cat, const char* schem, const char* name, const char* sig);

  // ---- parameters ------------------------------------------------------------------------------
  // Copies the identity into the parameter buffers: an empty value is bound
  // as NULL, a value longer than its buffer is cut ("String truncated").
  void SetObjectParms(const char* cat, const char* schem, const char* name, const char* sig, const char* subtype);
  void SetObjectParm(int parm, const char* value);
  char* GetParmBuffer(int parm) { return m_aParmBuf[parm]; }
  SQLLEN& GetParmInd(int parm) { return m_aParmInd[parm]; }
  size_t GetParmSize(int parm) const { return m_aParmSize[parm]; }
  const NAMEDPARMATTR& GetParmAttr(int parm) const { return m_aParm[parm]; }
  // The value held (empty for NULL).
  std::string GetParmValue(int parm) const;

  // ---- describing and fetching -----------------------------------------------------------------
  int16_t ExecuteResultSetSQL(CQVSQLStmt& stmt, CQVTr* tr, bool& stopped) override;
  int16_t ExecuteObjectSQL(CQVSQLStmt& stmt, CQVTr* tr, bool& stopped) override;
  int16_t ExecuteResultSetSQLEx(CQVSQLStmt& stmt, CQVTr* tr, bool& stopped, bool repository);
  // Prepares the repository SQL with the identity: 0, 100 without SQL (or
  // for OBJECTTYPE NONE), else the failing code (reported).
  int16_t ExecuteSQLText(CQVSQLStmt& stmt, bool& stopped, const char* cat, const char* schem, const char* name,
                         const char* sig, bool many);
  int32_t AdjustObjectSQLResultSetInfo(CQVSQLColumns& columns, CQVTr* tr) override;
  void OnObjectSQLDescribeFailed(CQVTr* tr, int16_t rc) override;
  // "Error getting <kind> resultset description for: <identity>".
  void ReportDescriptionError(int16_t rc, const char* cat, const char* schem, const char* name, const char* sig);
  void SetSQLSelect(CQVSQLStmt& stmt) override;
  int16_t SetStmtAttr(CQVSQLStmt& stmt, int id, RowT* row) override;
  int32_t SetDataObject() override;
  void OnSetDataObject() override;
  void OnResetDataObject() override;

  // ---- columns of the result -------------------------------------------------------------------
  int64_t GetColNumObjectCat() const { return m_nColCat; }
  int64_t GetColNumObjectSchem() const { return m_nColSchem; }
  int64_t GetColNumObjectName() const { return m_nColName; }
  int64_t GetColNumObjectSig() const { return m_nColSig; }
  int64_t GetColNumObjectSubtype() const { return m_nColSubtype; }
  // The description row of a column named so (case ignored); null when none.
  static tagQVSQLColumnsRow* FindColumn(CQVSQLColumns& columns, const std::string& name, uint64_t* index = nullptr);

  // ---- images ------------------------------------------------------------------------------------
  // imageIndex 0 the small image, 1 the second.
  uint32_t GetRowImageID(int64_t rowID, int imageIndex);
  int32_t GetRowImageInfo(int64_t rowID, ImageInfo& info) override;

 protected:
  // Runs the kind's catalogue call as the retrieve statement: always, or only
  // while the repository holds no SQL for the kind.
  void SetCatalogueExecute(bool onlyWithoutObjectSQL);
  // A kind whose subtype or signature column is not named by the repository
  // finds it itself.
  void SetColNumObjectSubtype(int64_t col) { m_nColSubtype = col; }
  void SetColNumObjectSig(int64_t col) { m_nColSig = col; }
  // Reports a failed catalogue call of the kind: the diagnostics, then
  // "Error executing <function> for <identity>"; nothing while stopping.
  void ReportExternSQLError(CQVSQLStmt& stmt, int16_t rc, bool& stopped, const char* function, const char* cat,
                            const char* schem, const char* name);
  // Runs one catalogue call of the kind on the statement: under autocommit
  // where the driver refuses catalogue calls inside a transaction (when
  // `autocommit` allows the switch), cancellable, with the executing status.
  // A failure while stopping sets `stopped`; any other is reported with the
  // driver's diagnostics and `errorText`'s text.
  int16_t RunCatalogueCall(CQVSQLStmt& stmt, bool& stopped, bool autocommit,
                           const std::function<SQLRETURN(SQLHSTMT)>& call,
                           const std::function<std::string()>& errorText);
  // A catalogue call whose schema and object name are search patterns to the
  // driver: the call gets the catalog as it is and both patterns escaped, so
  // that a "_" or "%" of a name matches only itself and no other object's rows
  // join. A single object's call runs under autocommit where the driver
  // refuses catalogue calls inside a transaction (a helper of many objects
  // runs on a catalogue connection, whose commit mode is left alone);
  // cancellable, with the executing status; a failure is reported as "Error
  // executing <function> for <identity>". PatternArg: a text argument, null
  // when empty.
  using PatternCall = std::function<SQLRETURN(SQLHSTMT, const std::string& cat, const std::string& schem,
                                              const std::string& name)>;
  int16_t RunPatternCall(CQVSQLStmt& stmt, bool& stopped, bool many, const char* function, const char* cat,
                         const char* schem, const char* name, const PatternCall& call);
  static SQLCHAR* PatternArg(const std::string& v) {
    return v.empty() ? nullptr : reinterpret_cast<SQLCHAR*>(const_cast<char*>(v.c_str()));
  }
  static SQLSMALLINT PatternLen(const std::string& v) { return static_cast<SQLSMALLINT>(v.size()); }
  // One part of an item's identity as the comparison's facade tells it by
  // item id: empty for NULL and without a facade.
  const char* GetFcdItemValue(std::string& text, uint64_t itemID, int parm) const;
  // The item id at a visible position (the position without a comparison).
  uint64_t ToItemID(uint64_t item) const;

 private:
  const char* m_szParmName[PARM_COUNT];
  int64_t m_nColCat = -1;
  int64_t m_nColSchem = -1;
  int64_t m_nColName = -1;
  int64_t m_nColSig = -1;
  int64_t m_nColSubtype = -1;
  NAMEDPARMATTR m_aParm[PARM_COUNT];
  SQLLEN m_aParmInd[PARM_COUNT];
  char m_szCat[CAT_SIZE];
  char m_szSchem[SCHEM_SIZE];
  char m_szName[NAME_SIZE];
  char m_szSig[SIG_SIZE];
  char m_szSubtype[SUBTYPE_SIZE];
  char* m_aParmBuf[PARM_COUNT];
  size_t m_aParmSize[PARM_COUNT];
  COstrelCmpSchObjFcd* m_pFcd;
  COstrelCmpSchObjBase* m_pCmp;
  std::string m_strSQLTableName;
};
