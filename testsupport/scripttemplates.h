// Script templates of the kinds a synchronisation runs, written as a
// repository holds them for PostgreSQL and MariaDB: the foreign keys'
// drop and add, and the identity reseed. Each reads the names of the XML
// as the producers wrote them, already identifiers of the side.
#pragma once

#include <string>

namespace tlytest::scripttemplates {

// The product's templates, as a repository would hold them: each reads the
// names of the XML as identifiers the producer already wrote for the side.
inline const char* kHead =
    "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
    "<xsl:output method=\"text\"/><xsl:param name=\"stmtsep\"/>"
    "<xsl:template name=\"qualified\"><xsl:param name=\"schem\"/><xsl:param name=\"name\"/>"
    "<xsl:if test=\"string($schem)\"><xsl:value-of select=\"$schem\"/>.</xsl:if><xsl:value-of select=\"$name\"/>"
    "</xsl:template>";
inline const char* kTail = "</xsl:stylesheet>";

inline std::string DropTemplate(bool maria) {
  return std::string(kHead) +
         "<xsl:template match=\"/\"><xsl:for-each select=\"//constraint\">alter table "
         "<xsl:call-template name=\"qualified\"><xsl:with-param name=\"schem\" select=\"table_schem\"/>"
         "<xsl:with-param name=\"name\" select=\"table_name\"/></xsl:call-template>" +
         (maria ? " drop foreign key " : " drop constraint ") +
         "<xsl:value-of select=\"constraint_name\"/><xsl:value-of select=\"$stmtsep\"/><xsl:text>&#10;</xsl:text>"
         "</xsl:for-each></xsl:template>" +
         kTail;
}

inline std::string AddTemplate() {
  return std::string(kHead) +
         "<xsl:template match=\"/\"><xsl:for-each select=\"//constraint\">alter table "
         "<xsl:call-template name=\"qualified\"><xsl:with-param name=\"schem\" select=\"table_schem\"/>"
         "<xsl:with-param name=\"name\" select=\"table_name\"/></xsl:call-template>"
         " add constraint <xsl:value-of select=\"constraint_name\"/> foreign key ("
         "<xsl:for-each select=\"column\"><xsl:if test=\"position() &gt; 1\">, </xsl:if>"
         "<xsl:value-of select=\"col_name\"/></xsl:for-each>) references "
         "<xsl:call-template name=\"qualified\"><xsl:with-param name=\"schem\" select=\"ref_table_schem\"/>"
         "<xsl:with-param name=\"name\" select=\"ref_table_name\"/></xsl:call-template> ("
         "<xsl:for-each select=\"column\"><xsl:if test=\"position() &gt; 1\">, </xsl:if>"
         "<xsl:value-of select=\"ref_col_name\"/></xsl:for-each>)"
         "<xsl:value-of select=\"$stmtsep\"/><xsl:text>&#10;</xsl:text></xsl:for-each></xsl:template>" +
         kTail;
}

// A template that writes nothing for any object.
inline std::string EmptyTemplate() {
  return std::string(kHead) + "<xsl:template match=\"/\"/>" + kTail;
}

// MariaDB: InnoDB takes a counter under the largest key as that key plus
// one. PostgreSQL: the column's sequence is set from the largest key; the
// table's name goes into a text literal, its quotes doubled.
inline std::string ReseedTemplate(bool maria) {
  if (maria)
    return std::string(kHead) +
           "<xsl:template match=\"/\">alter table <xsl:call-template name=\"qualified\"><xsl:with-param "
           "name=\"schem\" select=\"//table_schem\"/><xsl:with-param name=\"name\" select=\"//table_name\"/>"
           "</xsl:call-template> auto_increment = 1"
           "<xsl:value-of select=\"$stmtsep\"/></xsl:template>" +
           kTail;
  return std::string(kHead) +
         "<xsl:template name=\"lit\"><xsl:param name=\"s\"/><xsl:choose>"
         "<xsl:when test=\"contains($s, &quot;'&quot;)\"><xsl:value-of select=\"substring-before($s, &quot;'&quot;)\"/>"
         "''<xsl:call-template name=\"lit\"><xsl:with-param name=\"s\" select=\"substring-after($s, &quot;'&quot;)\"/>"
         "</xsl:call-template></xsl:when><xsl:otherwise><xsl:value-of select=\"$s\"/></xsl:otherwise></xsl:choose>"
         "</xsl:template>"
         "<xsl:template match=\"/\"><xsl:variable name=\"t\"><xsl:call-template name=\"qualified\">"
         "<xsl:with-param name=\"schem\" select=\"//table_schem\"/><xsl:with-param name=\"name\" "
         "select=\"//table_name\"/></xsl:call-template></xsl:variable>"
         "<xsl:variable name=\"c\" select=\"//column[identity]/col_name\"/>"
         "select setval(pg_get_serial_sequence('<xsl:call-template name=\"lit\"><xsl:with-param name=\"s\" "
         "select=\"$t\"/></xsl:call-template>', '<xsl:call-template name=\"lit\"><xsl:with-param name=\"s\" "
         "select=\"translate($c, '&quot;', '')\"/></xsl:call-template>'), coalesce(max(<xsl:value-of select=\"$c\"/>), 0) + 1,"
         " false) from <xsl:value-of select=\"$t\"/><xsl:value-of select=\"$stmtsep\"/></xsl:template>" +
         kTail;
}

}  // namespace tlytest::scripttemplates
