// What the side panes of the schema-object views tell beyond a comparison
// pane: the side's retrieval data object behind them, and the title drawn
// above each side. A schema-object pane's title names the side's data
// source, its DBMS and driver, and the object (or pattern) the side compares,
// qualified as the side's driver says names are qualified; a system-object
// pane's title names the side's node.
#pragma once

#include <cstdint>
#include <string>

class CDOstrelCmpSchObjBase;
class COstrelCmpBase;
class CQVTr;
class NODE;
struct tagTitleInfo;

// How a side's driver qualifies an object's name: whether catalogs are
// named in data statements, whether schemas are named at all, where the
// catalog stands and what separates it.
struct tagObjectQualifier {
  static constexpr uint16_t CATALOG_AT_START = 1, CATALOG_AT_END = 2;  // SQL_CL_START, SQL_CL_END

  bool m_bCatalog = false;
  bool m_bSchema = false;
  uint16_t m_nCatalogLocation = 0;
  std::string m_strSeparator;

  static tagObjectQualifier FromTr(const CQVTr& tr);
  // The name as a title shows it: "%" stands for an empty schema, "." only
  // goes before a name, the catalog at the start or at the end (behind the
  // separator); a catalog at neither place is left out.
  std::string Qualify(const std::string& cat, const std::string& schem, const std::string& name) const;
};

// The part both kinds of title share: the image and text cleared, then the
// side's connection facts (state image, DBMS and driver texts, server and
// user, the DBMS's image). False, with nothing more filled, when the
// comparison is not bound to its node's result sets or the side has no
// facade or connection.
bool FillPaneTitleSource(COstrelCmpBase* cmp, unsigned side, tagTitleInfo& info);

class IPaneOstrelCmpSchObjBase {
 public:
  // The image of an object-pattern side: drawn with its object kind's small image.
  static constexpr uint32_t IMAGE_PATTERN = 15765;

  virtual ~IPaneOstrelCmpSchObjBase() = default;
  virtual CDOstrelCmpSchObjBase* GetDoCmpSchObjBase() const = 0;
  // The side the pane shows and the comparison and node of its view.
  virtual unsigned GetPaneSide() const = 0;
  virtual COstrelCmpBase* GetPaneCmp() const = 0;
  virtual NODE* GetPaneNode() const = 0;

  // The side's title: the connection facts, then (for a side that compares
  // something) a list's node name and the side's qualified object or
  // pattern, the object's or pattern's image; under a comparison root or
  // folder the side's node name (and where-clause name) instead.
  virtual void GetTitleInfo(tagTitleInfo& info);
};

class IPaneOstrelCmpSysObj {
 public:
  virtual ~IPaneOstrelCmpSysObj() = default;
  virtual unsigned GetPaneSide() const = 0;
  virtual COstrelCmpBase* GetPaneCmp() const = 0;
  virtual NODE* GetPaneNode() const = 0;

  // The connection facts, then the side's node name; the node's image, or
  // for an open comparison root none drawn.
  virtual void GetTitleInfo(tagTitleInfo& info);
};
