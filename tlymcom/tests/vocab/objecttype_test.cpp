#include <gtest/gtest.h>

#include <set>
#include <string>

#include "testsupport/vocabcheck.h"
#include "tlymcom/vocab/itemstype.h"
#include "tlymcom/vocab/objecttype.h"
#include "tlymcom/vocab/rstype.h"

namespace {
constexpr uint32_t kNoImage = OBJECTTYPE::NoImage;
}

// What stored data and peers rely on: the code written to the repository, the
// tags of the scripts written as XML (templates read them), and, for table
// types, the driver's own table-type text. The flags decide what a kind
// allows. Labels and images are checked where they act, and here only for
// what holds across the table.
TEST(ObjectType, Values) {
  struct Case {
    const OBJECTTYPE& v;
    const char* cd;
    const char* tag;
    const char* tags;
    bool table, many;
  } cases[] = {
      {OBJECTTYPE::NONE, "", "no_tag", "no_tags", false, false},
      {OBJECTTYPE::ColDefault, "COLDFLT", "no_tag", "no_tags", true, false},
      {OBJECTTYPE::PK, "PK", "primary_key", "primary_key", true, true},
      {OBJECTTYPE::Index, "INDEX", "index", "indexes", true, true},
      {OBJECTTYPE::FK, "FK", "constraint", "fk_constraints", true, true},
      {OBJECTTYPE::TableColumn, "COLUMN", "column", "columns", false, false},
      {OBJECTTYPE::TableCheckConstraint, "CKT", "check_constraint", "check_constraints", true, true},
      {OBJECTTYPE::TABLEVIEW, "TABLEV", "TableView", "TableViews", false, false},
      {OBJECTTYPE::TABLE, "TABLE", "table", "tables", false, false},
      {OBJECTTYPE::VIEW, "VIEW", "view", "views", false, false},
      {OBJECTTYPE::SYSTEMTABLE, "SYSTABLE", "system_table", "system_tables", false, false},
      {OBJECTTYPE::SYNONYM, "SYNONYM", "synonym", "synonyms", false, false},
      {OBJECTTYPE::TRIGGER, "TRIGGER", "trigger", "triggers", true, true},
      {OBJECTTYPE::PROCEDURE, "PROC", "procedure", "procedures", false, false},
      {OBJECTTYPE::ProcColumn, "PCOL", "no_tag", "no_tags", false, false},
      {OBJECTTYPE::SEQUENCE, "SEQ", "sequence", "sequences", false, false},
      {OBJECTTYPE::DBMSRoot, "DBMSROOT", "no_tag", "no_tags", false, false},
      {OBJECTTYPE::Item, "ITEM", "no_tag", "no_tags", false, false},
      {OBJECTTYPE::Privilege, "PRIV", "permission", "permissions", true, true},
      {OBJECTTYPE::FKColumn, "FKCOL", "no_tag", "no_tags", false, false},
      {OBJECTTYPE::PKColumn, "PKCOL", "no_tag", "no_tags", false, false},
      {OBJECTTYPE::SchemaColumn, "SCHCOL", "no_tag", "no_tags", false, false},
      {OBJECTTYPE::IndexColumn, "IDXCOL", "no_tag", "no_tags", false, false},
  };
  ASSERT_EQ(OBJECTTYPE::GetValues().size(), std::size(cases));
  std::set<std::string> labels, listLabels;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cd);
    EXPECT_STREQ(c.v.GetCD(), c.cd);
    EXPECT_STREQ(c.v.GetScriptAsXMLTag(false), c.tag);
    EXPECT_STREQ(c.v.GetScriptAsXMLTag(true), c.tags);
    EXPECT_EQ(c.v.IsTableObject(), c.table);
    EXPECT_EQ(c.v.MayHaveMultipleRowsForTableObject(), c.many);
    // Every kind is named, alone and in a list, and no two alike.
    EXPECT_STRNE(c.v.GetLabel(), "");
    EXPECT_STRNE(c.v.GetListLabel(), "");
    EXPECT_TRUE(labels.insert(c.v.GetLabel()).second) << c.v.GetLabel();
    EXPECT_TRUE(listLabels.insert(c.v.GetListLabel()).second) << c.v.GetListLabel();
    // A small image is the bitmap block that follows its large one.
    if (c.v.GetImageID(true) != kNoImage) {
      EXPECT_EQ(c.v.GetImageID(true), c.v.GetImageID(false) + 15);
    }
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
    const OBJECTTYPE& obj;
  } cases[] = {
      {TABLETYPE::NONE, "", OBJECTTYPE::NONE},
      {TABLETYPE::TABLE, "TABLE", OBJECTTYPE::TABLE},
      {TABLETYPE::VIEW, "VIEW", OBJECTTYPE::VIEW},
      {TABLETYPE::SYSTEM_TABLE, "SYSTEM TABLE", OBJECTTYPE::SYSTEMTABLE},
      {TABLETYPE::SYSTEM_VIEW, "SYSTEM VIEW", OBJECTTYPE::NONE},
      {TABLETYPE::GLOBAL_TEMPORARY, "GLOBAL TEMPORARY", OBJECTTYPE::NONE},
      {TABLETYPE::LOCAL_TEMPORARY, "LOCAL TEMPORARY", OBJECTTYPE::NONE},
      {TABLETYPE::ALIAS, "ALIAS", OBJECTTYPE::NONE},
      {TABLETYPE::SYNONYM, "SYNONYM", OBJECTTYPE::SYNONYM},
      {TABLETYPE::OTHER, "OTHER", OBJECTTYPE::NONE},
  };
  ASSERT_EQ(TABLETYPE::GetValues().size(), std::size(cases));
  uint32_t id = 0;
  std::set<std::string> labels;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cd);
    EXPECT_EQ(c.v.GetID(), id++);
    EXPECT_STREQ(c.v.GetCD(), c.cd);
    EXPECT_EQ(&c.v.GetObjectType(), &c.obj);
    EXPECT_TRUE(labels.insert(c.v.GetLabel()).second) << c.v.GetLabel();
    if (c.v.GetImageID(true) != kNoImage) {
      EXPECT_EQ(c.v.GetImageID(true), c.v.GetImageID(false) + 15);
    }
  }
  // A table or view of the tree shows the same image as its object kind.
  EXPECT_EQ(TABLETYPE::TABLE.GetImageID(false), OBJECTTYPE::TABLEVIEW.GetImageID(false));
  EXPECT_EQ(TABLETYPE::TABLE.GetImageID(true), OBJECTTYPE::TABLEVIEW.GetImageID(true));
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
    bool object, pattern, calculated;
    const OBJECTTYPE& obj;
    const char* sync;
    bool image;
  } cases[] = {
      {RSTYPE::NONE, "NONE", false, false, false, OBJECTTYPE::NONE, nullptr, false},
      {RSTYPE::TABLELS, "TABLELS", false, true, false, OBJECTTYPE::TABLEVIEW, "CMPTS", true},
      {RSTYPE::PROCLS, "PROCLS", false, true, false, OBJECTTYPE::PROCEDURE, "CMPPROCS", true},
      {RSTYPE::SEQLS, "SEQLS", false, true, false, OBJECTTYPE::SEQUENCE, "CMPSEQS", true},
      {RSTYPE::TBLVIEW, "TBLVIEW", true, false, true, OBJECTTYPE::TABLEVIEW, "CMPTABLE", true},
      {RSTYPE::PROC, "PROC", true, false, true, OBJECTTYPE::PROCEDURE, "CMPPROC", true},
      {RSTYPE::SEQ, "SEQ", true, false, true, OBJECTTYPE::SEQUENCE, "CMPSEQ", true},
      {RSTYPE::QUERY, "QUERY", false, false, true, OBJECTTYPE::NONE, "CMPQUERY", true},
      {RSTYPE::SHARED, "SHARED", false, false, false, OBJECTTYPE::NONE, nullptr, false},
      {RSTYPE::FOLDER, "FOLDER", false, false, false, OBJECTTYPE::NONE, nullptr, true},
  };
  ASSERT_EQ(RSTYPE::GetValues().size(), std::size(cases));
  uint32_t id = 0;
  std::set<uint32_t> listImages;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cd);
    EXPECT_EQ(c.v.GetID(), id++);
    EXPECT_STREQ(c.v.GetCD(), c.cd);
    EXPECT_STRNE(c.v.GetLabel(), "");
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
    EXPECT_EQ(c.v.GetImageInfo(info), c.image);
    if (!c.image) {
      EXPECT_EQ(info, ImageInfo(kNoImage, kNoImage, 0));
    } else if (c.pattern) {
      // A list of objects: the list's image with the small image of its kind.
      listImages.insert(info.getImageID());
      EXPECT_NE(info.getImageID(), kNoImage);
      EXPECT_EQ(info, ImageInfo(info.getImageID(), c.obj.GetImageID(true), ImageInfo::NormSmall));
    } else if (c.object) {
      // One object: the image of its kind.
      EXPECT_EQ(info, ImageInfo(c.obj.GetImageID(false), kNoImage, 0));
    } else {
      EXPECT_NE(info.getImageID(), kNoImage);
      EXPECT_EQ(info, ImageInfo(info.getImageID(), kNoImage, 0));
    }
  }
  EXPECT_EQ(listImages.size(), 1u) << "the lists share one image";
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
  // A copy held in a record is the value it was copied from, and no other:
  // written out by its code and read back, it finds that value again.
  for (const ITEMSTYPE* v : items) {
    ITEMSTYPE held = ITEMSTYPE::Filter;
    held = *v;
    EXPECT_EQ(&ITEMSTYPE::GetFromCD(held.GetCD()), v);
    EXPECT_STREQ(held.GetDesc(), v->GetDesc());
    for (const ITEMSTYPE* o : items) EXPECT_EQ(held == *o, o == v) << v->GetCD() << " " << o->GetCD();
  }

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
