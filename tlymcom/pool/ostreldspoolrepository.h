// The pool of connections to the repository database, with two reference
// counts (object references keep it alive, connection references keep it
// connected) and caches of the repository's per-DBMS catalogue: DBMS rows
// and DBMS objects (the SQL that reads a kind of object from a data source,
// its script template with the includes expanded, its key, script and coded
// columns), and the file extensions the system knows. Each key costs one set
// of repository reads per repository connection.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tlymcom/datasource/ostreldsrepository.h"
#include "tlymcom/pool/ostreldspool.h"

class OBJECTTYPE;
class SQLTYPE;

struct tagDBMSColScriptInfo {
  bool m_bIdentifier = false;
};

// One row of ostrel_dbms_column_code.
struct tagOstrelDBMSColumnCode {
  std::string dbms_cd, object_type_cd, sql_type_cd, column_name, code;
  std::optional<std::string> description, image_id, image_id_small;
};

// One row of ostrel_dbms (all fields unset when the repository has none).
struct tagOstrelDBMS {
  std::optional<std::string> dbms_cd, description, base_dbms_cd;
  std::optional<int> script_primary_key_mask, script_alternate_key_mask, script_foreign_key_mask,
      script_table_check_mask, script_column_check_mask, script_table_drop_mask;
};

// One row of ostrel_dbms_object_type (all fields unset when the repository has none).
struct tagOstrelDBMSObjectType {
  std::optional<std::string> dbms_cd, object_type_cd, object_label, cmprsn_description, image_id, image_id_small;
};

class SCRIPTCONSTRAINT;
class TableDropClause;
class IDENTITYCOL;

class COstrelDsPoolRepository : public COstrelDsPool<COstrelDsRepository> {
 public:
  // Posted to the main window when the pool disconnected.
  static constexpr uint32_t WM_REPOSITORY_DISCONNECTED = 34142;

  struct tagDBMSObjectKey {
    std::string m_strDBMS, m_strObject, m_strSQL;
    bool operator<(const tagDBMSObjectKey& o) const {
      if (m_strDBMS != o.m_strDBMS) return m_strDBMS < o.m_strDBMS;
      if (m_strObject != o.m_strObject) return m_strObject < o.m_strObject;
      return m_strSQL < o.m_strSQL;
    }
    bool operator==(const tagDBMSObjectKey& o) const {
      return m_strDBMS == o.m_strDBMS && m_strObject == o.m_strObject && m_strSQL == o.m_strSQL;
    }
  };
  struct tagDBMSObjectVal {
    std::string m_strCatCol, m_strSchemCol, m_strParentNameCol, m_strNameCol, m_strSigCol, m_strSubTypeCol,
        m_strOrdPositionCol, m_strTextCol, m_strSideEffectDesc;
    bool m_bTextInParts = false;
    std::vector<std::string> m_vKeyCols[2];
    std::string m_strObjectSQL;
    std::string m_strObjectScript;
    std::map<std::string, tagDBMSColScriptInfo> m_mapScriptCols;
    std::map<std::string, std::vector<tagOstrelDBMSColumnCode>> m_mapColumnCodes;
  };

  COstrelDsPoolRepository() = default;
  ~COstrelDsPoolRepository() override = default;

  // ---- reference counts (false: object references, true: connection ones)
  int32_t IncrementRef(bool kind);
  // May delete the pool: the object must not be used after the last of both.
  int32_t DecrementRef(bool kind);
  int32_t GetRefCount(bool kind) const;

  // Tells every connection of the pool of the newly connected repository and
  // forgets what was cached of the previous one.
  void OnRepositoryConnect(COstrelDsRepository* repository);

  // ---- DBMS objects (tr: the caller's data-source connection, may be null)
  const char* GetObjectSQL(const CQVTr* tr, const OBJECTTYPE& o, const SQLTYPE& s, std::string& out);
  const char* GetObjectScript(const CQVTr* tr, const OBJECTTYPE& o, const SQLTYPE& s, std::string& out);
  const char* GetObjectSQLCatCol(const CQVTr* tr, const OBJECTTYPE& o, const SQLTYPE& s, std::string& out);
  const char* GetObjectSQLSchemCol(const CQVTr* tr, const OBJECTTYPE& o, const SQLTYPE& s, std::string& out);
  const char* GetObjectSQLParentNameCol(const CQVTr* tr, const OBJECTTYPE& o, const SQLTYPE& s, std::string& out);
  const char* GetObjectSQLNameCol(const CQVTr* tr, const OBJECTTYPE& o, const SQLTYPE& s, std::string& out);
  const char* GetObjectSQLSigCol(const CQVTr* tr, const OBJECTTYPE& o, const SQLTYPE& s, std::string& out);
  const char* GetObjectSQLSubTypeCol(const CQVTr* tr, const OBJECTTYPE& o, const SQLTYPE& s, std::string& out);
  const char* GetObjectSQLOrdPositionCol(const CQVTr* tr, const OBJECTTYPE& o, const SQLTYPE& s, std::string& out);
  const char* GetObjectSQLTextCol(const CQVTr* tr, const OBJECTTYPE& o, const SQLTYPE& s, std::string& out,
                                  bool& inParts);
  const char* GetObjectSQLTextCol(const CQVTr* tr, const OBJECTTYPE& o, const SQLTYPE& s, std::string& out);
  const char* GetSideEffectDesc(const CQVTr* tr, const OBJECTTYPE& o, const SQLTYPE& s, std::string& out);
  uint64_t GetObjectSQLKey(const CQVTr* tr, const OBJECTTYPE& o, const SQLTYPE& s, std::vector<std::string>& out,
                           bool all);
  uint64_t GetScriptColumns(const CQVTr* tr, const OBJECTTYPE& o, const SQLTYPE& s,
                            std::map<std::string, tagDBMSColScriptInfo>& out);
  uint64_t GetColumnCode(const CQVTr* tr, const OBJECTTYPE& o, const SQLTYPE& s, const char* column,
                         std::vector<tagOstrelDBMSColumnCode>& out);
  uint64_t GetColumnCodeColumns(const CQVTr* tr, const OBJECTTYPE& o, const SQLTYPE& s,
                                std::vector<std::string>& out);
  bool HasObjectSQL(const CQVTr* tr, const OBJECTTYPE& o, const SQLTYPE& s);
  bool HasObjectScript(const CQVTr* tr, const OBJECTTYPE& o, const SQLTYPE& s);
  bool HasSideEffect(const CQVTr* tr, const OBJECTTYPE& o, const SQLTYPE& s);

  // How identity columns are handled by default for the connection's DBMS:
  // reseed when a table script for that exists, else reseed if necessary,
  // else none.
  const IDENTITYCOL& GetIdentityColHandlingDefault(const CQVTr* tr);
  bool HasObjectScriptIdentityColHandling(const CQVTr* tr);

  // ---- DBMS rows and scripting masks
  int GetDBMSInfo(const std::string& code, tagOstrelDBMS& out);
  uint16_t GetDBMSScriptPrimaryKeyMask(const DBMSTYPE& d) { return Mask(d, &tagOstrelDBMS::script_primary_key_mask); }
  uint16_t GetDBMSScriptAlternateKeyMask(const DBMSTYPE& d) {
    return Mask(d, &tagOstrelDBMS::script_alternate_key_mask);
  }
  uint16_t GetDBMSScriptForeignKeyMask(const DBMSTYPE& d) { return Mask(d, &tagOstrelDBMS::script_foreign_key_mask); }
  uint16_t GetDBMSScriptTableCheckMask(const DBMSTYPE& d) { return Mask(d, &tagOstrelDBMS::script_table_check_mask); }
  uint16_t GetDBMSScriptColumnCheckMask(const DBMSTYPE& d) {
    return Mask(d, &tagOstrelDBMS::script_column_check_mask);
  }
  uint16_t GetDBMSScriptTableDropMask(const DBMSTYPE& d) { return Mask(d, &tagOstrelDBMS::script_table_drop_mask); }

  // Placement defaults: the first placement (in the kind's order) the
  // DBMS's mask allows; No when none.
  const SCRIPTCONSTRAINT& GetDBMSScriptPrimaryKeyDflt(const DBMSTYPE& d);
  const SCRIPTCONSTRAINT& GetDBMSScriptAlternateKeyDflt(const DBMSTYPE& d);
  const SCRIPTCONSTRAINT& GetDBMSScriptForeignKeyDflt(const DBMSTYPE& d);
  const SCRIPTCONSTRAINT& GetDBMSScriptTableCheckDflt(const DBMSTYPE& d);
  const SCRIPTCONSTRAINT& GetDBMSScriptColumnCheckDflt(const DBMSTYPE& d);
  const TableDropClause& GetDBMSScriptTableDropClauseDflt(const DBMSTYPE& d);

  // ---- object-type rows
  // 0 with the row (cached; all unset when the repository has none), -1 when
  // it could not be read (nothing cached).
  int16_t GetDBMSObjectType(const DBMSTYPE& d, const OBJECTTYPE& o, tagOstrelDBMSObjectType& out);
  const char* GetDBMSObjectTypeLabel(const DBMSTYPE& d, const OBJECTTYPE& o, std::string& out);
  // The default name of a comparison of the kind between two DBMSs.
  const char* GetDfltComparisonName(const DBMSTYPE* const dbms[2], const OBJECTTYPE& o, std::string& out);

  // ---- extensions: the repository's, then the fixed ones, sorted ignoring case
  std::vector<const std::string*> GetExts();

  // How many times a DBMS object was read from the repository (cache misses
  // that reached the database), for callers that watch the cost.
  uint64_t GetObjectReadCount() const { return m_nObjectReads; }

 protected:
  long OnConnect() override;
  long OnNewConnect(COstrelDsRepository* tr) override;

 private:
  struct NoCase {
    bool operator()(const std::string& a, const std::string& b) const;
  };
  using Chain = std::vector<tagDBMSObjectKey>;

  tagDBMSObjectKey MakeKey(const CQVTr* tr, const OBJECTTYPE& o, const SQLTYPE& s) const;
  bool Lookup(const CQVTr* tr, const OBJECTTYPE& o, const SQLTYPE& s, tagDBMSObjectVal& val);
  // `held`: the repository connection the caller already reads on, if any.
  int GetDBMSObject(const CQVTr* tr, const tagDBMSObjectKey& key, tagDBMSObjectVal& val,
                    std::set<std::string>& bases, COstrelDsRepository* held = nullptr);
  int GetDBMSInfo(const std::string& code, tagOstrelDBMS& out, COstrelDsRepository* held);
  int ReadDBMSObject(COstrelDsRepository& rep, const CQVTr* tr, const tagDBMSObjectKey& key, tagDBMSObjectVal& val,
                     std::set<std::string>& bases);
  int ExpandIncludes(COstrelDsRepository& rep, const tagDBMSObjectKey& key, const std::string& script,
                     std::ostringstream& out, bool nested, std::set<tagDBMSObjectKey>& active);
  // The includes of an object's template, and those of an include (read from
  // the include-of-include table): one procedure over the two tables.
  int ExpandObjectIncludes(COstrelDsRepository& rep, const tagDBMSObjectKey& key, const std::string& script,
                           std::ostringstream& out, std::set<tagDBMSObjectKey>& active) {
    return ExpandIncludes(rep, key, script, out, false, active);
  }
  int ExpandNestedIncludes(COstrelDsRepository& rep, const tagDBMSObjectKey& key, const std::string& script,
                           std::ostringstream& out, std::set<tagDBMSObjectKey>& active) {
    return ExpandIncludes(rep, key, script, out, true, active);
  }
  uint16_t Mask(const DBMSTYPE& d, std::optional<int> tagOstrelDBMS::*field);
  const SCRIPTCONSTRAINT& Placement(uint16_t mask, std::initializer_list<const SCRIPTCONSTRAINT*> order);
  void RetrieveExts(COstrelDsRepository* rep);
  void BuildExtVector(COstrelDsRepository* rep);

  std::map<std::string, tagOstrelDBMS> m_mapDBMSInfo;
  std::map<tagDBMSObjectKey, tagDBMSObjectVal> m_mapDBMSObject;
  std::map<std::pair<std::string, std::string>, tagOstrelDBMSObjectType> m_mapObjectType;
  std::set<std::string, NoCase> m_setExts;
  std::vector<const std::string*> m_vExts;
  std::atomic<bool> m_bRepositoryConnected{false};
  int32_t m_nRef[2] = {0, 0};
  uint64_t m_nObjectReads = 0;
  std::recursive_mutex m_lockDBMSInfo;
  std::recursive_mutex m_lockDBMSObject;
  std::mutex m_lockObjectType;
  std::mutex m_lockExts;
  mutable std::mutex m_lockRef;
};
