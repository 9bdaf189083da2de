// The connection of a compared data source: it registers its database in the
// repository when it connects, and lists the data source's catalogues,
// schemas and table types.
#pragma once

#include <vector>

#include "qvcom/catalog/qvsqltables.h"
#include "tlymcom/datasource/ostrelds.h"
#include "tlymcom/vocab/dsitem.h"

class COstrelDsList : public COstrelDs {
 public:
  COstrelDsList() = default;
  COstrelDsList(const COstrelDsList& o) : COstrelDs(o) {}
  ~COstrelDsList() override = default;

  void GetCatalogs(std::vector<tagTableCatBuf>& out);
  void GetSchemas(std::vector<tagTableSchemBuf>& out);
  void GetTableTypes(std::vector<TABLE_TYPE_BUF>& out);

 protected:
  int32_t OnConnect() override;

 private:
  // One SQLTables list on this connection.
  int16_t RetrieveList(const char* catalog, const char* schema, const char* type);

  CQVSQLTables m_doTables;
};
