// The connection pool of one compared data source, shared by every comparison
// and window that works on it, with what they all want to know of it once:
// its catalogs, schemas and table types (cleaned of the duplicates and empty
// names some drivers return), its keywords, type information and function
// and conversion support, the column descriptions of catalogue result sets,
// descriptions and images of object subtypes, the data source's stored
// queries and ignored objects (both kept in the repository), and the
// scripting of its objects through the repository's stylesheets.
//
// Every cache is filled by whichever thread asks first, so each sits under a
// lock of its own.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "qvcom/catalog/qvsqlcolumns.h"
#include "qvcom/dataobject/qvgettypeinfo.h"
#include "tlymcom/datasource/ostreldslist.h"
#include "tlymcom/pool/ostreldspool.h"
#include "tlymcom/vocab/dsitem.h"
#include "tlymcom/vocab/schemobject.h"

class OBJECTTYPE;
class SCRIPTAS_TYPE;
class SCRIPTAS_OPTION;
class SQLRSTYPE;
class CDOstrelResultSet;
class CDOstrelQuery;
class COstrelDsRepository;

class COstrelDsPoolList : public COstrelDsPool<COstrelDsList> {
 public:
  struct tagSubtypeInfo {
    std::string m_strDescription;
    uint32_t m_nImageID = static_cast<uint32_t>(-1);
    uint32_t m_nImageIDSmall = static_cast<uint32_t>(-1);
  };

  COstrelDsPoolList();
  ~COstrelDsPoolList() override;

  // ---- repository data
  // A repository was connected while the pool exists: every connection
  // registers its database in it, then the stored queries and ignored
  // objects are read again.
  void OnRepositoryConnect();
  void OnRepositoryConnectEx(COstrelDsRepository* repository);
  void SetRootRsOid(int32_t rsOid);

  // ---- stored queries (repository writes end their own transaction)
  CDOstrelQuery* GetQueryDo() { return m_pQuery.get(); }
  // Null for a negative or unknown id and for an empty text.
  const char* GetQueryText(int32_t rsOid) const;
  int32_t GetQueryRsOid(uint64_t rowID) const;
  // How many comparisons use the query; all ones when unknown or on error.
  uint64_t GetQueryUseCount(uint64_t rowID);
  // The new query's result-set id (rowID its row), or -1 with nothing stored.
  int32_t InsertQuery(const char* name, const char* text, uint64_t& rowID);
  int16_t UpdateQuery(const char* name, const char* text, uint64_t rowID);
  int16_t UpdateQueryName(const char* name, uint64_t rowID);
  int16_t UpdateQueryText(const char* text, uint64_t rowID);
  // Forgets the row; the repository is changed elsewhere.
  int16_t DeleteQuery(uint64_t rowID);
  void RefreshQueries();

  // ---- ignored objects (compared case-sensitively)
  void BuildObjectIgnoreSet(COstrelDsRepository* repository);
  bool IsObjectIgnore(const tagSchemObject& object) const;
  void UpdateObjectIgnore(const tagSchemObject& object, bool ignore);

  // ---- column descriptions of catalogue result sets
  // 1 with the cached rows appended to out and code set, 0 when not cached.
  int GetResultSetInfo(CQVSQLColumns& out, const SQLRSTYPE& kind, bool flag, long& code);
  // Keeps the first description given for (kind, flag).
  void SetResultSetInfo(const CQVSQLColumns& columns, const SQLRSTYPE& kind, bool flag, long code);
  void ClearRsInfoMap();
  // The n-th cached column name; empty when not cached, failed or canceled.
  const char* GetResultSetColumnNameN(unsigned n, const SQLRSTYPE& kind, bool flag, std::string& out);
  const char* GetResultSetFirstColumnName(const SQLRSTYPE& kind, bool flag, std::string& out) {
    return GetResultSetColumnNameN(0, kind, flag, out);
  }
  const char* GetResultSetSecondColumnName(const SQLRSTYPE& kind, bool flag, std::string& out) {
    return GetResultSetColumnNameN(1, kind, flag, out);
  }

  // ---- driver type information and conversions
  // 0 with the row, 100 for a type the driver does not list, -1 when the
  // list could not be read (tried again on the next call).
  int16_t SQLGetTypeInfo(const TQVSQLGetTypeInfo::tagBUF** row, int16_t sqlType);
  const char* GetSQLDataTypeName(int16_t sqlType);
  bool IsValidDataType(int16_t sqlType);
  // The driver offers the CONVERT function.
  bool IsConvertSupported();
  bool IsConvertSupported(int16_t from, int16_t to);
  // Parameter bind offsets work, whether the driver or our statement layer
  // applies them.
  bool IsParamBindOffsetSupported(bool prepared);
  bool GetGDAnyColumn() const;

  // ---- object subtypes
  void GetSubtypeInfo(const OBJECTTYPE& kind, const char* subtype, tagSubtypeInfo& out);
  uint32_t GetSubtypeImageID(const OBJECTTYPE& kind, const char* subtype, bool small);
  const char* GetSubtypeDescription(const OBJECTTYPE& kind, const char* subtype, std::string& out);

  // The lists are filled on first demand; every first use of a list is
  // serialised, so threads that ask at once see one whole answer. Each caller
  // gets a copy: a refresh on another thread refills the cached list.
  std::vector<tagTableCatBuf> GetCatalogs();
  std::vector<tagTableSchemBuf> GetSchemas();
  std::vector<TABLE_TYPE_BUF> GetTableTypes();
  void RefreshCatalogs();
  void RefreshSchemas();
  // The schema named like the login user (case ignored), or empty.
  std::string GetUserSchema();
  bool IsValidTableType(const char* type);
  bool IsFunctionSupported(unsigned short functionID);
  const char* GetKeyWords();

  // Appends the object's script of the given kind to out: 0, or -1 with
  // nothing appended (the reason is logged).
  long ScriptAs(std::ostream& out, const char* xml, const OBJECTTYPE& kind, const SCRIPTAS_TYPE& as,
                const SCRIPTAS_OPTION& options);

  // Cleans a driver's list of schemas (or table types): duplicates and empty
  // names go, each removal told at the diagnostic level. A list that needed
  // cleaning comes back sorted, any other keeps the driver's order.
  template <class Buf>
  static void CleanList(std::vector<Buf>& list, bool schemas, const char* schemaTerm, const char* dsName);

 protected:
  long OnConnect() override;
  bool IsStreamResults() const override { return true; }

 private:
  // A list read on first demand (see FillOnce in the source).
  template <class Buf, class Read>
  std::vector<Buf> FillList(std::vector<Buf>& list, bool& valid, Read read);
  // Runs one change of a held query row on a whole repository connection
  // and ends its transaction; the held row is put back when it fails.
  template <class Change>
  int16_t WriteQuery(uint64_t rowID, const char* routine, Change change);
  bool HasQueryRow(uint64_t rowID) const;

  bool m_bCatalogsValid = false;
  bool m_bSchemasValid = false;
  bool m_bTableTypesValid = false;
  std::vector<tagTableCatBuf> m_vCatalogs;
  std::vector<tagTableSchemBuf> m_vSchemas;
  std::vector<TABLE_TYPE_BUF> m_vTableTypes;
  std::string m_strKeyWords;
  std::map<unsigned short, bool> m_mapFunctions;

  using RsInfoKey = std::pair<uint32_t, bool>;
  std::map<RsInfoKey, std::pair<std::unique_ptr<CQVSQLColumns>, long>> m_mapRsInfo;
  bool m_bTypeInfoLoaded = false;
  std::map<int16_t, TQVSQLGetTypeInfo::tagBUF> m_mapTypeInfo;
  std::map<std::pair<std::string, std::string>, tagSubtypeInfo> m_mapSubtypes;
  std::set<std::string> m_setSubtypeKinds;
  std::set<tagSchemObject> m_setIgnored;
  std::map<int16_t, uint32_t> m_mapConversions;
  bool m_bConvertFunctionsRead = false;
  uint32_t m_nConvertFunctions = 0;
  // -1 unknown, 0 no, 1 yes; direct, then prepared.
  int32_t m_nParamBindOffset[2] = {-1, -1};
  std::unique_ptr<CDOstrelResultSet> m_pResultSet;
  std::unique_ptr<CDOstrelQuery> m_pQuery;

  // One lock for the lists and keywords, one for function support, and one
  // for each further cache.
  std::recursive_mutex m_lockLists;
  std::mutex m_lockFunctions;
  std::mutex m_lockRsInfo;
  std::mutex m_lockTypeInfo;
  std::mutex m_lockConversions;
  std::mutex m_lockBindOffset;
  std::mutex m_lockSubtypes;
  mutable std::mutex m_lockIgnored;
  // The stored queries and the two data objects they use.
  mutable std::recursive_mutex m_lockQueries;
};
