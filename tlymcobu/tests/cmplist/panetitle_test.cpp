// How a side pane's title qualifies the side's object or pattern, for each
// way a driver may say names are qualified.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tlymcobu/cmplist/paneostrelcmpschobj.h"

namespace {

// One row of the table: which parts the driver qualifies with, where the catalog goes and its
// separator, then the three name parts and the title wanted. Rows are filled by position, so a new
// field has to go in the same place in every row.
struct QualifyCase {
  const char* what;
  bool catalog, schema;
  uint16_t location;
  const char* separator;
  const char *cat, *schem, *name;
  const char* want;
};

// The separator joins only the catalog; schema and name are joined by a dot, so "@" with the
// catalog at the end gives "sales.f@db". An empty catalog goes together with its separator. An
// empty schema becomes "%" where schemas are in use, and an empty name leaves no trailing dot.
TEST(PaneTitleTest, TheObjectIsQualifiedAsTheSidesDriverQualifiesNames) {
  constexpr uint16_t kStart = tagObjectQualifier::CATALOG_AT_START, kEnd = tagObjectQualifier::CATALOG_AT_END;
  const std::vector<QualifyCase> cases = {
      {"schemas only", false, true, kStart, ".", "db", "sales", "f", "sales.f"},
      {"an empty schema pattern", false, true, kStart, ".", "", "", "f", "%.f"},
      {"an empty schema and name", false, true, kStart, ".", "", "", "", "%"},
      {"an empty name after a schema", false, true, kStart, ".", "", "sales", "", "sales"},
      {"catalogs only, at the start", true, false, kStart, ".", "db", "", "f", "db.f"},
      {"catalog, schema and name", true, true, kStart, ".", "db", "sales", "f", "db.sales.f"},
      {"catalog and schema, no name", true, true, kStart, ".", "db", "sales", "", "db.sales"},
      {"a catalog alone", true, false, kStart, ".", "db", "", "", "db"},
      {"the catalog at the end", true, true, kEnd, "@", "db", "sales", "f", "sales.f@db"},
      {"the catalog at the end, no schemas", true, false, kEnd, "@", "db", "", "f", "f@db"},
      {"an empty catalog at the end", true, true, kEnd, "@", "", "sales", "f", "sales.f"},
      {"an empty catalog at the start", true, false, kStart, ".", "", "", "f", "f"},
      {"a catalog at no known place", true, true, 0, ".", "db", "sales", "f", "sales.f"},
      {"neither catalogs nor schemas", false, false, kStart, ".", "db", "sales", "f", "f"},
      {"a pattern", false, true, kStart, ".", "", "s%", "pv_%", "s%.pv_%"},
      // Titles show names as they are: nothing is quoted or cut.
      {"names with quotes and ;", true, true, kStart, ".", "d;b", "s\"x", "f'y;--", "d;b.s\"x.f'y;--"},
  };
  // A fresh qualifier for each row keeps one row's settings out of the next, and a row that fails
  // names itself through its first field while the rest still run.
  for (const QualifyCase& c : cases) {
    tagObjectQualifier q;
    q.m_bCatalog = c.catalog;
    q.m_bSchema = c.schema;
    q.m_nCatalogLocation = c.location;
    q.m_strSeparator = c.separator;
    EXPECT_EQ(q.Qualify(c.cat, c.schem, c.name), c.want) << c.what;
  }
}

}  // namespace
