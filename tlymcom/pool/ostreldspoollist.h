// The connection pool of one compared data source, shared by every comparison
// and window that works on it, with what they all want to know of it once:
// its catalogs, schemas and table types (cleaned of the duplicates and empty
// names some drivers return), its keywords and function support, and the
// scripting of its objects through the repository's stylesheets.
#pragma once

#include <map>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "tlymcom/datasource/ostreldslist.h"
#include "tlymcom/pool/ostreldspool.h"
#include "tlymcom/vocab/dsitem.h"

class OBJECTTYPE;
class SCRIPTAS_TYPE;
class SCRIPTAS_OPTION;

class COstrelDsPoolList : public COstrelDsPool<COstrelDsList> {
 public:
  COstrelDsPoolList() = default;
  ~COstrelDsPoolList() override = default;

  // The lists are filled on first demand; every first use of a list is
  // serialised, so threads that ask at once see one whole answer.
  const std::vector<tagTableCatBuf>& GetCatalogs();
  const std::vector<tagTableSchemBuf>& GetSchemas();
  const std::vector<TABLE_TYPE_BUF>& GetTableTypes();
  void RefreshCatalogs();
  void RefreshSchemas();
  // The schema named like the login user (case ignored), or null.
  const char* GetUserSchema();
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

 private:
  bool m_bCatalogsValid = false;
  bool m_bSchemasValid = false;
  bool m_bTableTypesValid = false;
  std::vector<tagTableCatBuf> m_vCatalogs;
  std::vector<tagTableSchemBuf> m_vSchemas;
  std::vector<TABLE_TYPE_BUF> m_vTableTypes;
  std::string m_strKeyWords;
  std::map<unsigned short, bool> m_mapFunctions;
  // One lock for the lists and keywords, one for function support.
  std::recursive_mutex m_lockLists;
  std::mutex m_lockFunctions;
};
