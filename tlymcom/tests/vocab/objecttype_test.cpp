#include <gtest/gtest.h>

#include "tlymcom/tests/vocab/vocabcheck.h"
#include "tlymcom/vocab/itemstype.h"
#include "tlymcom/vocab/objecttype.h"
#include "tlymcom/vocab/rstype.h"

namespace {
constexpr uint32_t kNoImage = OBJECTTYPE::NoImage;
}

TEST(ObjectType, Values) {
  struct Case {
    const OBJECTTYPE& v;
    const char* cd;
    const char* label;
    const char* list;
    const char* tag;
    const char* tags;
    bool table, many;
    uint32_t img, small;
  } cases[] = {
      {OBJECTTYPE::NONE, "", "None", "None", "no_tag", "no_tags", false, false, kNoImage, kNoImage},
      {OBJECTTYPE::ColDefault, "COLDFLT", "Default", "Default", "no_tag", "no_tags", true, false, kNoImage, kNoImage},
      {OBJECTTYPE::PK, "PK", "Primary Key", "Primary Keys", "primary_key", "primary_key", true, true, kNoImage, kNoImage},
      {OBJECTTYPE::Index, "INDEX", "Index", "Indexes", "index", "indexes", true, true, kNoImage, kNoImage},
      {OBJECTTYPE::FK, "FK", "Foreign Key", "Foreign Keys", "constraint", "fk_constraints", true, true, kNoImage, kNoImage},
      {OBJECTTYPE::TableColumn, "COLUMN", "Column", "Column", "column", "columns", false, false, kNoImage, kNoImage},
      {OBJECTTYPE::TableCheckConstraint, "CKT", "Check Constraint", "Check Constraints", "check_constraint",
       "check_constraints", true, true, 15450, kNoImage},
      {OBJECTTYPE::TABLEVIEW, "TABLEV", "Table/View", "Tables/Views", "TableView", "TableViews", false, false, 15570,
       15585},
      {OBJECTTYPE::TABLE, "TABLE", "Table", "Tables", "table", "tables", false, false, kNoImage, kNoImage},
      {OBJECTTYPE::VIEW, "VIEW", "View", "Views", "view", "views", false, false, kNoImage, kNoImage},
      {OBJECTTYPE::SYSTEMTABLE, "SYSTABLE", "System Table", "System Tables", "system_table", "system_tables", false,
       false, kNoImage, kNoImage},
      {OBJECTTYPE::SYNONYM, "SYNONYM", "Synonym", "Synonyms", "synonym", "synonyms", false, false, kNoImage, kNoImage},
      {OBJECTTYPE::TRIGGER, "TRIGGER", "Trigger", "Triggers", "trigger", "triggers", true, true, 15465, kNoImage},
      {OBJECTTYPE::PROCEDURE, "PROC", "Procedure/Function", "Procedures/Functions", "procedure", "procedures", false,
       false, 15660, 15675},
      {OBJECTTYPE::ProcColumn, "PCOL", "Procedure Column", "Procedure Columns", "no_tag", "no_tags", false, false,
       15885, kNoImage},
      {OBJECTTYPE::SEQUENCE, "SEQ", "Sequence", "Sequences", "sequence", "sequences", false, false, 15735, 15750},
      {OBJECTTYPE::DBMSRoot, "DBMSROOT", "DBMS Comparison", "DBMS Comparisons", "no_tag", "no_tags", false, false, kNoImage,
       kNoImage},
      {OBJECTTYPE::Item, "ITEM", "Item", "Items", "no_tag", "no_tags", false, false, kNoImage, kNoImage},
  };
  ASSERT_EQ(OBJECTTYPE::GetValues().size(), std::size(cases));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cd);
    EXPECT_STREQ(c.v.GetCD(), c.cd);
    EXPECT_STREQ(c.v.GetLabel(), c.label);
    EXPECT_STREQ(c.v.GetListLabel(), c.list);
    EXPECT_STREQ(c.v.GetScriptAsXMLTag(false), c.tag);
    EXPECT_STREQ(c.v.GetScriptAsXMLTag(true), c.tags);
    EXPECT_EQ(c.v.IsTableObject(), c.table);
    EXPECT_EQ(c.v.MayHaveMultipleRowsForTableObject(), c.many);
    EXPECT_EQ(c.v.GetImageID(false), c.img);
    EXPECT_EQ(c.v.GetImageID(true), c.small);
  }
  // The caller names the default of both lookups.
  for (const OBJECTTYPE* dflt : {&OBJECTTYPE::NONE, &OBJECTTYPE::Item}) {
    CheckCodeLookups<OBJECTTYPE>(OBJECTTYPE::GetValues(), [&](const char* cd) -> const OBJECTTYPE& {
      return OBJECTTYPE::GetFromCD(cd, *dflt);
    }, *dflt);
    CheckIdLookups<OBJECTTYPE>(OBJECTTYPE::GetValues(), [&](uint32_t id) -> const OBJECTTYPE& {
      return OBJECTTYPE::GetFromID(id, *dflt);
    }, *dflt);
  }
  EXPECT_EQ(&OBJECTTYPE::GetFromCD("tablev", OBJECTTYPE::TABLE), &OBJECTTYPE::TABLE);
}

TEST(ObjectType, TableTypes) {
  struct Case {
    const TABLETYPE& v;
    const char* cd;
    const char* label;
    const char* list;
    uint32_t img, small;
    const OBJECTTYPE& obj;
  } cases[] = {
      {TABLETYPE::NONE, "", "None", "None", kNoImage, kNoImage, OBJECTTYPE::NONE},
      {TABLETYPE::TABLE, "TABLE", "Table", "Tables", 15570, 15585, OBJECTTYPE::TABLE},
      {TABLETYPE::VIEW, "VIEW", "View", "Views", 15600, 15615, OBJECTTYPE::VIEW},
      {TABLETYPE::SYSTEM_TABLE, "SYSTEM TABLE", "System Table", "System Tables", 15975, 15990,
       OBJECTTYPE::SYSTEMTABLE},
      {TABLETYPE::SYSTEM_VIEW, "SYSTEM VIEW", "System View", "System Views", 16005, 16020, OBJECTTYPE::NONE},
      {TABLETYPE::GLOBAL_TEMPORARY, "GLOBAL TEMPORARY", "Global Temporary", "Global Temporaries", kNoImage, kNoImage,
       OBJECTTYPE::NONE},
      {TABLETYPE::LOCAL_TEMPORARY, "LOCAL TEMPORARY", "Local Temporary", "Local Temporaries", kNoImage, kNoImage,
       OBJECTTYPE::NONE},
      {TABLETYPE::ALIAS, "ALIAS", "Alias", "Aliases", kNoImage, kNoImage, OBJECTTYPE::NONE},
      {TABLETYPE::SYNONYM, "SYNONYM", "Synonym", "Synonyms", 16035, 16050, OBJECTTYPE::SYNONYM},
      {TABLETYPE::OTHER, "OTHER", "Other", "Others", kNoImage, kNoImage, OBJECTTYPE::NONE},
  };
  ASSERT_EQ(TABLETYPE::GetValues().size(), std::size(cases));
  uint32_t id = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cd);
    EXPECT_EQ(c.v.GetID(), id++);
    EXPECT_STREQ(c.v.GetCD(), c.cd);
    EXPECT_STREQ(c.v.GetLabel(), c.label);
    EXPECT_STREQ(c.v.GetListLabel(), c.list);
    EXPECT_EQ(c.v.GetImageID(false), c.img);
    EXPECT_EQ(c.v.GetImageID(true), c.small);
    EXPECT_EQ(&c.v.GetObjectType(), &c.obj);
  }
  CheckCodeLookups<TABLETYPE>(TABLETYPE::GetValues(), [](const char* cd) -> const TABLETYPE& {
    return TABLETYPE::GetFromCD(cd, TABLETYPE::OTHER);
  }, TABLETYPE::OTHER);
  EXPECT_EQ(&TABLETYPE::GetFromCD("SYSTEM TABLE   "), &TABLETYPE::SYSTEM_TABLE);
  EXPECT_EQ(&TABLETYPE::GetFromCD("SYSTEM  TABLE"), &TABLETYPE::NONE);
  EXPECT_EQ(TABLETYPE::GetMapCD().size(), std::size(cases));
}

TEST(ObjectType, ResultSetKinds) {
  struct Case {
    const RSTYPE& v;
    const char* cd;
    const char* label;
    bool object, pattern, calculated;
    const OBJECTTYPE& obj;
    const char* sync;
    uint32_t img, img2, imgFlags;  // what GetImageInfo fills
  } cases[] = {
      {RSTYPE::NONE, "NONE", "None", false, false, false, OBJECTTYPE::NONE, nullptr, kNoImage, kNoImage, 0},
      {RSTYPE::TABLELS, "TABLELS", "Tables/Views", false, true, false, OBJECTTYPE::TABLEVIEW, "CMPTS", 15765, 15585,
       ImageInfo::NormSmall},
      {RSTYPE::PROCLS, "PROCLS", "Procedures", false, true, false, OBJECTTYPE::PROCEDURE, "CMPPROCS", 15765, 15675,
       ImageInfo::NormSmall},
      {RSTYPE::SEQLS, "SEQLS", "Sequnces", false, true, false, OBJECTTYPE::SEQUENCE, "CMPSEQS", 15765, 15750,
       ImageInfo::NormSmall},
      {RSTYPE::TBLVIEW, "TBLVIEW", "Table/View", true, false, true, OBJECTTYPE::TABLEVIEW, "CMPTABLE", 15570, kNoImage, 0},
      {RSTYPE::PROC, "PROC", "Procedure", true, false, true, OBJECTTYPE::PROCEDURE, "CMPPROC", 15660, kNoImage, 0},
      {RSTYPE::SEQ, "SEQ", "Sequence", true, false, true, OBJECTTYPE::SEQUENCE, "CMPSEQ", 15735, kNoImage, 0},
      {RSTYPE::QUERY, "QUERY", "Query", false, false, true, OBJECTTYPE::NONE, "CMPQUERY", 15630, kNoImage, 0},
      {RSTYPE::SHARED, "SHARED", "Shared", false, false, false, OBJECTTYPE::NONE, nullptr, kNoImage, kNoImage, 0},
      {RSTYPE::FOLDER, "FOLDER", "Folder", false, false, false, OBJECTTYPE::NONE, nullptr, 15540, kNoImage, 0},
  };
  ASSERT_EQ(RSTYPE::GetValues().size(), std::size(cases));
  uint32_t id = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cd);
    EXPECT_EQ(c.v.GetID(), id++);
    EXPECT_STREQ(c.v.GetCD(), c.cd);
    EXPECT_STREQ(c.v.GetLabel(), c.label);
    EXPECT_EQ(c.v.IsObject(), c.object);
    EXPECT_EQ(c.v.IsObjectPattern(), c.pattern);
    EXPECT_EQ(c.v.IsVirtualChildren(), c.pattern);
    EXPECT_EQ(c.v.IsCalculatedNodeName(), c.calculated);
    EXPECT_EQ(&c.v.GetObjectType(), &c.obj);
    if (c.sync) {
      EXPECT_STREQ(c.v.GetSyncCD(), c.sync);
    } else {
      EXPECT_EQ(c.v.GetSyncCD(), nullptr);
    }
    ImageInfo info(1, 2, ImageInfo::Composite);  // stale contents are cleared
    EXPECT_EQ(c.v.GetImageInfo(info), c.img != kNoImage);
    EXPECT_EQ(info, ImageInfo(c.img, c.img2, c.imgFlags));
  }
  EXPECT_EQ(RSTYPE::QUERY.Compare(RSTYPE::TABLELS), 6);
  EXPECT_EQ(RSTYPE::TABLELS.Compare(RSTYPE::QUERY), -6);
  EXPECT_EQ(RSTYPE::SEQ.Compare(RSTYPE::SEQ), 0);
  CheckCodeLookups<RSTYPE>(RSTYPE::GetValues(), [](const char* cd) -> const RSTYPE& {
    return RSTYPE::GetFromCD(cd);
  }, RSTYPE::NONE);
  EXPECT_EQ(&RSTYPE::GetFromCD(""), &RSTYPE::NONE);
}

TEST(ObjectType, CatalogueResultSets) {
  struct Case {
    const SQLRSTYPE& v;
    const char* fn;
    uint16_t fnID;
    bool odbc;
  } cases[] = {
      {SQLRSTYPE::None, "None", 65535, false},
      {SQLRSTYPE::SQLGetTypeInfo, "::SQLGetTypeInfo", 47, true},
      {SQLRSTYPE::SQLTables, "::SQLTables", 54, true},
      {SQLRSTYPE::SQLPrimaryKeys, "::SQLPrimaryKeys", 65, true},
      {SQLRSTYPE::SQLForeignKeysIn, "::SQLForeignKeys", 60, true},
      {SQLRSTYPE::SQLForeignKeysOut, "::SQLForeignKeys", 60, true},
      {SQLRSTYPE::SQLStatistics, "::SQLStatistics", 53, true},
      {SQLRSTYPE::SQLTableprivileges, "::SQLTablePrivileges", 70, true},
      {SQLRSTYPE::SQLTableCheckConstraints, "Table Check Constraints", 1651, false},
      {SQLRSTYPE::SQLTableTriggers, "Table Triggers", 1652, false},
      {SQLRSTYPE::SQLProcedures, "::SQLProcedures", 67, true},
      {SQLRSTYPE::SQLProcedureText, "Procedure Text", 1653, false},
      {SQLRSTYPE::SQLProcedureColumns, "::SQLProcedureColumns", 66, true},
      {SQLRSTYPE::SQLSequenceDetail, "Sequence Detail", 1654, false},
      {SQLRSTYPE::SQLSequences, "Sequences", 1654, false},
      {SQLRSTYPE::PKInfo, "PK Info", 65535, false},
      {SQLRSTYPE::FKInfo, "FK Info", 65535, false},
      {SQLRSTYPE::IndexInfo, "Index Info", 65535, false},
      {SQLRSTYPE::Folder, "Folder", 65535, false},
      {SQLRSTYPE::IdentityType, "Identity Type", 65535, false},
      {SQLRSTYPE::TableColumns, "Table Columns", 65535, false},
      {SQLRSTYPE::TableData, "Table Data", 65535, false},
      {SQLRSTYPE::DriverInfo, "Driver Info", 65535, false},
  };
  uint32_t id = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fn);
    EXPECT_EQ(c.v.GetID(), id++);
    EXPECT_STREQ(c.v.GetFunction(), c.fn);
    EXPECT_EQ(c.v.GetFunctionID(), c.fnID);
    EXPECT_EQ(c.v.IsExternalExecute(), c.odbc);
  }
  // Same function, different sets.
  EXPECT_TRUE(SQLRSTYPE::SQLForeignKeysIn != SQLRSTYPE::SQLForeignKeysOut);
}

TEST(ObjectType, ItemsAndConnectionTypes) {
  auto items = ITEMSTYPE::GetValues();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_STREQ(items[0]->GetCD(), "ITALL");
  EXPECT_STREQ(items[1]->GetCD(), "ITSEL");
  EXPECT_STREQ(items[2]->GetCD(), "ITFIL");
  EXPECT_STREQ(ITEMSTYPE::Filter.GetDesc(), "Filter");
  CheckCodeLookups<ITEMSTYPE>(items, [](const char* cd) -> const ITEMSTYPE& { return ITEMSTYPE::GetFromCD(cd); },
                              ITEMSTYPE::All);
  CheckIdLookups<ITEMSTYPE>(items, [](uint32_t id) -> const ITEMSTYPE& { return ITEMSTYPE::GetFromID(id); },
                            ITEMSTYPE::All);
  ITEMSTYPE held = ITEMSTYPE::All;
  held = ITEMSTYPE::Selection;
  EXPECT_TRUE(held == ITEMSTYPE::Selection);
  EXPECT_STREQ(held.GetCD(), "ITSEL");

  auto conns = CONNECTION_TYPE::GetValues();
  ASSERT_EQ(conns.size(), 2u);
  EXPECT_STREQ(CONNECTION_TYPE::Pooled.GetCD(), "CONTPOOL");
  EXPECT_STREQ(CONNECTION_TYPE::Normal.GetCD(), "CONTNORM");
  EXPECT_STREQ(CONNECTION_TYPE::Normal.GetLabel(), "Normal");
  CheckCodeLookups<CONNECTION_TYPE>(conns, [](const char* cd) -> const CONNECTION_TYPE& {
    return CONNECTION_TYPE::GetFromCD(cd);
  }, CONNECTION_TYPE::Pooled);
  CheckIdLookups<CONNECTION_TYPE>(conns, [](uint32_t id) -> const CONNECTION_TYPE& {
    return CONNECTION_TYPE::GetFromID(id);
  }, CONNECTION_TYPE::Pooled);
}
