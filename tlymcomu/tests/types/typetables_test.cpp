// The type tables of toolbars, panes and layouts: ids in table order, codes
// looked up as the vocabularies look them up, the fallbacks, and the item
// types each toolbar's buttons stand for.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "testsupport/vocabcheck.h"
#include "tlymcomu/types/displaytype.h"
#include "tlymcomu/types/itemtype.h"
#include "tlymcomu/types/logpanetype.h"
#include "tlymcomu/types/settingsshowcol.h"
#include "tlymcomu/types/toolbartype.h"

namespace {

// Pins the static type tables by reading each row through its getters and looking rows up by code,
// id or number. Lookups return references to the tables' own rows, so most results are checked by
// address, and a copy with equal fields would fail. CmpRows lists the comparison toolbars in table
// order without None, for the tests that walk all of them, and Views makes item-type lists
// comparable. The globals near the end are filled before main starts, and the last test compares
// them with what the tables give at run time.
std::vector<const TOOLBARTYPE_CMP*> CmpRows() {
  return {&TOOLBARTYPE_CMP::CmpDBMSRoot,       &TOOLBARTYPE_CMP::CmpFolder,         &TOOLBARTYPE_CMP::CmpProc,
          &TOOLBARTYPE_CMP::CmpQuery,          &TOOLBARTYPE_CMP::CmpSeq,            &TOOLBARTYPE_CMP::CmpTable,
          &TOOLBARTYPE_CMP::CmpTableInterface, &TOOLBARTYPE_CMP::CmpTableFKOut,     &TOOLBARTYPE_CMP::CmpTablePriv,
          &TOOLBARTYPE_CMP::CmpProcInterface,  &TOOLBARTYPE_CMP::CmpItemsInterface, &TOOLBARTYPE_CMP::CmpScripts0,
          &TOOLBARTYPE_CMP::CmpScripts1};
}

// Copies the item types into a vector, so that one comparison checks both which views a toolbar
// has and their order. begin and end come from two separate calls, so GetItemTypes must expose the
// same storage each time.
template <class T>
std::vector<const MAIN_VIEW*> Views(const T& row) {
  return std::vector<const MAIN_VIEW*>(row.GetItemTypes().begin(), row.GetItemTypes().end());
}

TEST(ToolbarTypes, RowsFollowTheTableWithIdsAfterTheBasesNone) {
  // cls is a reference because type_info cannot be copied.
  struct Row {
    const TOOLBARTYPE_CMP* row;
    const char* cd;
    const char* label;
    uint32_t resource;
    uint32_t cmd;
    const std::type_info& cls;
    std::vector<const MAIN_VIEW*> views;
  };
  const uint32_t none = TOOLBARTYPE_ANC::NO_COMMAND;
  // The two script toolbars share the class ToolbarCmpScripts, so only their code, label, numbers
  // and view tell them apart.
  const Row rows[] = {
      {&TOOLBARTYPE_CMP::CmpDBMSRoot, "TBCDBMS", "DBMS", 15195, none, typeid(ToolbarCmpDBMSRoot),
       {&MAIN_VIEW::Contents, &MAIN_VIEW::DataType}},
      {&TOOLBARTYPE_CMP::CmpFolder, "TBCFLDR", "Folder", 15090, none, typeid(TOOLBAR_CmpFolder), {&MAIN_VIEW::Contents}},
      {&TOOLBARTYPE_CMP::CmpProc, "TBCPROC", "Procedure", 15165, none, typeid(ToolbarCmpProc),
       {&MAIN_VIEW::Contents, &MAIN_VIEW::PCol}},
      {&TOOLBARTYPE_CMP::CmpQuery, "TBCQUERY", "Query", 15120, none, typeid(ToolbarCmpQuery), {&MAIN_VIEW::Contents}},
      {&TOOLBARTYPE_CMP::CmpSeq, "TBCSEQ", "Sequence", 15105, none, typeid(ToolbarCmpSeq), {&MAIN_VIEW::Contents}},
      {&TOOLBARTYPE_CMP::CmpTable, "TBCTBLE", "Table", 15015, none, typeid(ToolbarCmpTable),
       {&MAIN_VIEW::Contents, &MAIN_VIEW::Col, &MAIN_VIEW::PK, &MAIN_VIEW::Index, &MAIN_VIEW::FKIn,
        &MAIN_VIEW::CheckConstraint, &MAIN_VIEW::Trigger}},
      {&TOOLBARTYPE_CMP::CmpTableInterface, "TBCTBLI", "Table", 15060, 1387, typeid(TOOLBAR_CmpTableInterface),
       {&MAIN_VIEW::Col, &MAIN_VIEW::PK, &MAIN_VIEW::Index, &MAIN_VIEW::FKIn, &MAIN_VIEW::CheckConstraint,
        &MAIN_VIEW::Trigger}},
      {&TOOLBARTYPE_CMP::CmpTableFKOut, "TBCTFKOU", "Exported Foreign Key", 15030, 1702,
       typeid(ToolbarCmpTableFKOut), {&MAIN_VIEW::FKOut}},
      {&TOOLBARTYPE_CMP::CmpTablePriv, "TBCTPIV", "Table Permission", 15045, 1703, typeid(ToolbarCmpTablePriv),
       {&MAIN_VIEW::Priv}},
      {&TOOLBARTYPE_CMP::CmpProcInterface, "TBCPROCI", "Procedure", 15180, 1388, typeid(ToolbarCmpProcI),
       {&MAIN_VIEW::PCol}},
      {&TOOLBARTYPE_CMP::CmpItemsInterface, "TBCPITMI", "Items", 15075, 1704, typeid(ToolbarCmpItemsInterface),
       {&MAIN_VIEW::Items}},
      {&TOOLBARTYPE_CMP::CmpScripts0, "TBCSCPT0", "Scripts 1", 15135, 1705, typeid(ToolbarCmpScripts),
       {&MAIN_VIEW::Scripts0}},
      {&TOOLBARTYPE_CMP::CmpScripts1, "TBCSCPT1", "Scripts 2", 15150, 1706, typeid(ToolbarCmpScripts),
       {&MAIN_VIEW::Scripts1}},
  };
  // The base's None is 0; this library's rows continue the count in table
  // order, the Properties and SQL toolbars after the comparison toolbars.
  int id = TOOLBARTYPE_CMP::CmpDBMSRoot.GetID();
  // The first id is only required to be above None's 0, and the others are counted from it. If it
  // were 1, the thirteen rows would take 1 to 13, Properties 14 and SQL 15.
  EXPECT_GT(id, 0);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.cd);
    EXPECT_EQ(r.row->GetID(), id++);
    EXPECT_STREQ(r.row->GetCD(), r.cd);
    EXPECT_STREQ(r.row->GetLabel(), r.label);
    EXPECT_EQ(r.row->GetResourceID(), r.resource);
    EXPECT_EQ(r.row->GetCmdID(), r.cmd);
    EXPECT_EQ(&r.row->GetDefaultDisplay(), &TOOLBARDISPLAY::Icon);
    // typeid of the dereferenced pointer gives the row's dynamic class, so a row built as plain
    // TOOLBARTYPE_CMP would fail here.
    EXPECT_EQ(typeid(*r.row), r.cls);
    EXPECT_EQ(Views(*r.row), r.views);
    // Runs over every main view and not just the expected ones, so a toolbar that claims a view
    // too many fails as well. CmpSeq, for one, must say yes to Contents and no to the rest.
    for (const MAIN_VIEW* v : MAIN_VIEW::GetValues()) {
      EXPECT_EQ(r.row->HasItemType(*v), std::count(r.views.begin(), r.views.end(), v) > 0) << v->GetCD();
    }
    // Multiple means two or more: true for CmpDBMSRoot with its two views, false for CmpFolder
    // with one.
    EXPECT_EQ(r.row->HasMultipleItemType(), r.views.size() > 1);
  }
  EXPECT_EQ(TOOLBARTYPE_PROPERTIES::Default.GetID(), id++);
  EXPECT_EQ(TOOLBARTYPE_SQL::Default.GetID(), id++);
  // None is an object of the table's own class, not of one of the derived toolbar classes.
  EXPECT_EQ(typeid(TOOLBARTYPE_CMP::None), typeid(TOOLBARTYPE_CMP));

  // Rows that share a label differ by code and class.
  EXPECT_STREQ(TOOLBARTYPE_CMP::CmpTable.GetLabel(), TOOLBARTYPE_CMP::CmpTableInterface.GetLabel());
  EXPECT_NE(TOOLBARTYPE_CMP::CmpTable, TOOLBARTYPE_CMP::CmpTableInterface);
  EXPECT_STREQ(TOOLBARTYPE_CMP::CmpProc.GetLabel(), TOOLBARTYPE_CMP::CmpProcInterface.GetLabel());
  // The ordering agrees with the table: CmpProc is the third row and CmpProcInterface the tenth.
  EXPECT_TRUE(TOOLBARTYPE_CMP::CmpProc < TOOLBARTYPE_CMP::CmpProcInterface);

  EXPECT_EQ(&TOOLBARTYPE_CMP::GetScripts(0), &TOOLBARTYPE_CMP::CmpScripts0);
  // Numbers past the second script are not refused: each one tried other than 0 ends at
  // CmpScripts1.
  for (uint32_t n : {1u, 2u, 77u, 0xFFFFFFFFu}) EXPECT_EQ(&TOOLBARTYPE_CMP::GetScripts(n), &TOOLBARTYPE_CMP::CmpScripts1);
}

// The None objects are reached through different classes, yet compare equal in every pairing, so
// code holding a base reference can test against any of them.
TEST(ToolbarTypes, EveryNoneIsTheBasesNone) {
  const TOOLBARTYPE_ANC* nones[] = {&TOOLBARTYPE_ANC::None, &TOOLBARTYPE_CMP::None, &TOOLBARTYPE_PROPERTIES::None,
                                    &TOOLBARTYPE_SQL::None};
  for (const TOOLBARTYPE_ANC* a : nones) {
    EXPECT_EQ(a->GetID(), 0);
    EXPECT_STREQ(a->GetCD(), "");
    EXPECT_STREQ(a->GetLabel(), "None");
    EXPECT_EQ(a->GetResourceID(), 0xFFFFFFFFu);
    EXPECT_EQ(a->GetCmdID(), 0xFFFFFFFFu);
    EXPECT_EQ(&a->GetDefaultDisplay(), &TOOLBARDISPLAY::Icon);
    for (const TOOLBARTYPE_ANC* b : nones) EXPECT_TRUE(*a == *b);
  }
  // The typed Nones offer an empty list, so a loop over a toolbar's item types simply does nothing
  // for them.
  EXPECT_TRUE(TOOLBARTYPE_CMP::None.GetItemTypes().empty());
  EXPECT_TRUE(TOOLBARTYPE_PROPERTIES::None.GetItemTypes().empty());
  EXPECT_TRUE(TOOLBARTYPE_SQL::None.GetItemTypes().empty());
  EXPECT_FALSE(TOOLBARTYPE_CMP::None.HasMultipleItemType());
  // None is no row of the code maps: only the fallback finds it.
  EXPECT_EQ(&TOOLBARTYPE_CMP::GetFromCD(""), &TOOLBARTYPE_CMP::None);
}

// Trailing blanks are ignored, but case and every other character count. One of the odd codes has
// a zero byte inside; passed as a C string it ends there and reads as TBCTBLE, which is why that
// loop picks the expected row per code.
TEST(ToolbarTypes, CodesAreFoundAsTheVocabulariesFindThem) {
  std::vector<const TOOLBARTYPE_CMP*> cmp = CmpRows();
  // CmpRows leaves None out, so it is added here to have its empty code checked too.
  cmp.push_back(&TOOLBARTYPE_CMP::None);
  // The lambda must spell out its reference return type. Without it the row would be returned as a
  // copy, and its address would not be that of the table's row.
  CheckCodeLookups(cmp, [](const char* cd) -> const TOOLBARTYPE_CMP& { return TOOLBARTYPE_CMP::GetFromCD(cd); },
                   TOOLBARTYPE_CMP::None);
  CheckCodeLookups(std::vector<const TOOLBARTYPE_PROPERTIES*>{&TOOLBARTYPE_PROPERTIES::Default},
                   [](const char* cd) -> const TOOLBARTYPE_PROPERTIES& { return TOOLBARTYPE_PROPERTIES::GetFromCD(cd); },
                   TOOLBARTYPE_PROPERTIES::None);
  CheckCodeLookups(std::vector<const TOOLBARTYPE_SQL*>{&TOOLBARTYPE_SQL::Default},
                   [](const char* cd) -> const TOOLBARTYPE_SQL& { return TOOLBARTYPE_SQL::GetFromCD(cd); },
                   TOOLBARTYPE_SQL::None);

  // Each table knows only its own codes.
  EXPECT_EQ(&TOOLBARTYPE_CMP::GetFromCD("TBCTBLE  "), &TOOLBARTYPE_CMP::CmpTable);
  EXPECT_EQ(&TOOLBARTYPE_CMP::GetFromCD("tbctble"), &TOOLBARTYPE_CMP::None);
  // This is the Properties toolbar's code, valid in its own table and unknown in this one.
  EXPECT_EQ(&TOOLBARTYPE_CMP::GetFromCD("TBCPRPTY"), &TOOLBARTYPE_CMP::None);
  EXPECT_EQ(&TOOLBARTYPE_PROPERTIES::GetFromCD("TBCSQL"), &TOOLBARTYPE_PROPERTIES::None);
  EXPECT_EQ(&TOOLBARTYPE_SQL::GetFromCD("TBCTBLE"), &TOOLBARTYPE_SQL::None);
  EXPECT_EQ(&TOOLBARTYPE_CMP::GetFromCD(nullptr), &TOOLBARTYPE_CMP::None);
  // Hostile codes are just unknown codes.
  for (const char* cd : {"TBCTBLE'; drop table x; --", "TBCTB\xC3", "\xFF\xFE", "TBCTBLE\0X", "%s%n"})
    EXPECT_EQ(&TOOLBARTYPE_CMP::GetFromCD(cd), cd == std::string("TBCTBLE") ? &TOOLBARTYPE_CMP::CmpTable
                                                                           : &TOOLBARTYPE_CMP::None)
        << cd;
  EXPECT_TRUE(TOOLBARTYPE_CMP::CmpTable.IsCD("TBCTBLE \t"));
  // A code that is only the beginning of the stored one is no match.
  EXPECT_FALSE(TOOLBARTYPE_CMP::CmpTable.IsCD("TBCTBL"));
}

TEST(ToolbarTypes, PropertiesAndSqlToolbars) {
  const TOOLBARTYPE_PROPERTIES& p = TOOLBARTYPE_PROPERTIES::Default;
  EXPECT_STREQ(p.GetCD(), "TBCPRPTY");
  EXPECT_STREQ(p.GetLabel(), "Properties");
  EXPECT_EQ(p.GetResourceID(), 15225u);
  EXPECT_EQ(p.GetCmdID(), 0xFFFFFFFFu);
  // The schedules tab has a button in the resource but is no item type.
  for (const PROPERTIES_TYPE* t : PROPERTIES_TYPE::GetValues())
    EXPECT_EQ(p.HasItemType(*t), t != &PROPERTIES_TYPE::Schedules) << t->GetLabel();
  // Comparing vectors fixes the order as well: the item types come with ids 0, 1, 3 and 4,
  // skipping Schedules at 2. The extra parentheses keep the preprocessor from splitting the braced
  // list at its commas.
  EXPECT_EQ(std::vector<const PROPERTIES_TYPE*>(p.GetItemTypes().begin(), p.GetItemTypes().end()),
            (std::vector<const PROPERTIES_TYPE*>{&PROPERTIES_TYPE::MAIN, &PROPERTIES_TYPE::UPDATE,
                                                 &PROPERTIES_TYPE::ROWS, &PROPERTIES_TYPE::Advanced}));

  const TOOLBARTYPE_SQL& s = TOOLBARTYPE_SQL::Default;
  EXPECT_STREQ(s.GetCD(), "TBCSQL");
  EXPECT_STREQ(s.GetLabel(), "SQL");
  EXPECT_EQ(s.GetResourceID(), 15210u);
  EXPECT_TRUE(s.HasItemType(SQL_TYPE::RESULTSET));
  // Together with the check above, a size of 1 proves that RESULTSET is the only item type.
  EXPECT_EQ(s.GetItemTypes().size(), 1u);
}

TEST(PaneTypes, IdsLabelsCommandsAndFallbacks) {
  struct Prop {
    const PROPERTIES_TYPE* t;
    const char* label;
    uint32_t cmd;
    const char* prompt;
  } props[] = {{&PROPERTIES_TYPE::MAIN, "main", 735, "Main\nMain"},
               {&PROPERTIES_TYPE::UPDATE, "updates", 734, "Updates\nUpdates"},
               {&PROPERTIES_TYPE::Schedules, "Schedules", 2115, "Schedules\nSchedules"},
               {&PROPERTIES_TYPE::ROWS, "rows", 733, "Rows\nRows"},
               {&PROPERTIES_TYPE::Advanced, "Advanced", 1391, "Advanced\nAdvanced"}};
  // The index is also the expected id, so the array must stay in the order of the type's ids.
  for (uint32_t i = 0; i < std::size(props); ++i) {
    EXPECT_EQ(props[i].t->GetID(), i);
    EXPECT_EQ(uint32_t(*props[i].t), i);
    EXPECT_STREQ(props[i].t->GetLabel(), props[i].label);
    EXPECT_STREQ(props[i].t->GetDisplayName(), props[i].label);
    EXPECT_EQ(props[i].t->GetCmdID(), props[i].cmd);
    // The prompt is not simply the label repeated: "updates" has the prompt "Updates\nUpdates".
    EXPECT_STREQ(GetItemTypePrompt(props[i].cmd), props[i].prompt);
    EXPECT_EQ(&PROPERTIES_TYPE::GetFromID(i), props[i].t);
  }
  // Five rows take ids 0 to 4, so 5 is the first one past the end and falls back to MAIN.
  EXPECT_EQ(&PROPERTIES_TYPE::GetFromID(5), &PROPERTIES_TYPE::MAIN);
  EXPECT_EQ(&PROPERTIES_TYPE::GetFromID(0xFFFFFFFFu), &PROPERTIES_TYPE::MAIN);
  EXPECT_EQ(&PROPERTIES_TYPE::GetDefault(), &PROPERTIES_TYPE::MAIN);

  // With a single result type, known and unknown ids alike give RESULTSET.
  for (uint32_t id : {0u, 1u, 7u, 0xFFFFFFFFu}) EXPECT_EQ(&SQL_TYPE::GetFromID(id), &SQL_TYPE::RESULTSET);
  EXPECT_STREQ(SQL_TYPE::RESULTSET.GetDisplayName(), "Resultset");
  EXPECT_EQ(SQL_TYPE::RESULTSET.GetCmdID(), 1180u);
  EXPECT_STREQ(GetItemTypePrompt(1180), "Resultset\nResultset");
  // A command that belongs to no item type has no prompt, so callers must expect null.
  EXPECT_EQ(GetItemTypePrompt(5010), nullptr);

  const char* logs[] = {"Application", "Task", "Scheduling", "Tool Windows"};
  for (uint32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(LOGPANE_TYPE::GetFromID(i).GetID(), i);
    EXPECT_STREQ(LOGPANE_TYPE::GetFromID(i).GetDisplayName(), logs[i]);
  }
  // The four panes use ids 0 to 3; the first id beyond them gives the application pane.
  EXPECT_EQ(&LOGPANE_TYPE::GetFromID(4), &LOGPANE_TYPE::APP);
  EXPECT_STREQ(LOGPANE_TYPE::GetItemLabel(), "Output");
  // A tab keeps a copy; assigning copies every field.
  LOGPANE_TYPE pane = LOGPANE_TYPE::APP;
  pane = LOGPANE_TYPE::ToolWindows;
  // pane has an address of its own, so this compares by value, unlike the lookup checks on
  // addresses.
  EXPECT_EQ(pane, LOGPANE_TYPE::ToolWindows);
  EXPECT_STREQ(pane.GetDisplayName(), "Tool Windows");
}

TEST(DisplayTypes, CodesAndTheHorizontalFallback) {
  EXPECT_EQ(DISPLAYTYPE::Vertical.GetID(), 0u);
  EXPECT_EQ(DISPLAYTYPE::Horizontal.GetID(), 1u);
  EXPECT_STREQ(DISPLAYTYPE::Vertical.GetCD(), "VERT");
  EXPECT_STREQ(DISPLAYTYPE::Vertical.GetLabel(), "Size by Side");
  EXPECT_STREQ(DISPLAYTYPE::Horizontal.GetCD(), "HORZ");
  EXPECT_STREQ(DISPLAYTYPE::Horizontal.GetLabel(), "Horizontal");
  CheckCodeLookups(DISPLAYTYPE::GetValues(),
                   [](const char* cd) -> const DISPLAYTYPE& { return DISPLAYTYPE::GetFromCD(cd); },
                   DISPLAYTYPE::Horizontal);
  CheckIdLookups(DISPLAYTYPE::GetValues(), [](uint32_t id) -> const DISPLAYTYPE& { return DISPLAYTYPE::GetFromID(id); },
                 DISPLAYTYPE::Horizontal);
  // The list type is written out because the nullptr among the literals would keep a plain braced
  // list from being deduced. The message replaces null with a text, since streaming a null char
  // pointer is undefined.
  for (const char* cd : std::initializer_list<const char*>{"", "VERTICAL", "vert", " VERT", "H", nullptr})
    EXPECT_EQ(&DISPLAYTYPE::GetFromCD(cd), &DISPLAYTYPE::Horizontal) << (cd ? cd : "(null)");
  EXPECT_EQ(&DISPLAYTYPE::GetDefault(), &DISPLAYTYPE::Horizontal);
  DISPLAYTYPE held = DISPLAYTYPE::Horizontal;
  // held is a copy, so the assignment must bring over id, code and label together and leaves the
  // table's Horizontal row as it was.
  held = DISPLAYTYPE::Vertical;
  EXPECT_EQ(held.GetID(), 0u);
  EXPECT_STREQ(held.GetCD(), "VERT");
  EXPECT_STREQ(held.GetLabel(), "Size by Side");
}

TEST(DisplayTypes, ColumnSettingsSwitches) {
  struct Row {
    const SETTINGSSHOWCOL* s;
    const char* cd;
    bool dflt;
  } rows[] = {{&SETTINGSSHOWCOL::Match, "ShowColMatch", false},
              {&SETTINGSSHOWCOL::data_type, "ShowDataType", true},
              {&SETTINGSSHOWCOL::sql_data_type, "ShowSQLDataType", true},
              {&SETTINGSSHOWCOL::column_size, "ShowColumnSize", false},
              {&SETTINGSSHOWCOL::decimal_digits, "ShowDecimalDigits", false},
              {&SETTINGSSHOWCOL::desc_unsigned, "ShowDescUnsigned", false},
              {&SETTINGSSHOWCOL::col_id, "ShowColID", true},
              {&SETTINGSSHOWCOL::Comparison, "ShowColCmp", false},
              {&SETTINGSSHOWCOL::Update, "ShowColUpd", false},
              {&SETTINGSSHOWCOL::CountUniqueDif, "ShowCountUniqueDif", true}};
  // Fatal on purpose: the loop below indexes GetValues() by row, and a shorter table would be read
  // past its end.
  ASSERT_EQ(SETTINGSSHOWCOL::GetValues().size(), std::size(rows));
  for (uint32_t i = 0; i < std::size(rows); ++i) {
    EXPECT_EQ(uint32_t(*rows[i].s), i);
    EXPECT_EQ(SETTINGSSHOWCOL::GetValues()[i], rows[i].s);
    EXPECT_EQ(&SETTINGSSHOWCOL::GetFromID(i), rows[i].s);
    EXPECT_STREQ(rows[i].s->GetCD(), rows[i].cd);
    EXPECT_EQ(rows[i].s->GetDefault(), rows[i].dflt) << rows[i].cd;
  }
  // Past the end: the column-id switch, not the first.
  EXPECT_EQ(&SETTINGSSHOWCOL::GetFromID(10), &SETTINGSSHOWCOL::col_id);
  EXPECT_EQ(&SETTINGSSHOWCOL::GetFromID(0xFFFFFFFFu), &SETTINGSSHOWCOL::col_id);
  // The settings name is the switch's code with the given text appended: "ShowDataType" +
  // "CMPTABLE".
  EXPECT_EQ(SETTINGSSHOWCOL::data_type.GetValueName("CMPTABLE"), "ShowDataTypeCMPTABLE");
}

TEST(ToolbarTypes, ShowHideCommandPrompts) {
  for (const TOOLBARTYPE_CMP* row : CmpRows()) {
    const char* prompt = GetToolbarTypePrompt(row->GetCmdID());
    // Toolbars without a command of their own, such as CmpTable, have no prompt either, and the
    // text checks below do not apply to them.
    if (row->GetCmdID() == TOOLBARTYPE_ANC::NO_COMMAND) {
      EXPECT_EQ(prompt, nullptr) << row->GetCD();
      continue;
    }
    // Has to stop the test here, because building a std::string from null is undefined.
    ASSERT_NE(prompt, nullptr) << row->GetCD();
    // The status-bar text and the tooltip are the same words.
    const std::string p = prompt;
    const size_t nl = p.find('\n');
    ASSERT_NE(nl, std::string::npos);
    // Splits at the first newline and compares the halves, so a second newline or any difference
    // in wording fails.
    EXPECT_EQ(p.substr(0, nl), p.substr(nl + 1));
    // rfind limited to position 0 is a test for the beginning of the text.
    EXPECT_EQ(p.rfind("Display ", 0), 0u);
  }
  EXPECT_STREQ(GetToolbarTypePrompt(1387), "Display Table toolbar\nDisplay Table toolbar");
  EXPECT_STREQ(GetToolbarTypePrompt(1706), "Display Scripts 2 toolbar\nDisplay Scripts 2 toolbar");
}

}  // namespace

// Tables built while the program's static objects are still being made (the
// comparison kinds hold and compare toolbar types) already see every row.
namespace {
// These initialisers run before main, and the order between source files is not fixed by the
// language. The tables therefore have to be usable whenever another file's static object asks for
// a row.
const TOOLBARTYPE_CMP* g_earlyTable = &TOOLBARTYPE_CMP::GetFromCD("TBCTBLE");
// Keeps the number itself, so an id read before the row was filled in would differ from the one
// read later in the test.
int g_earlyId = TOOLBARTYPE_CMP::CmpTablePriv.GetID();
bool g_earlyNone = TOOLBARTYPE_CMP::CmpFolder.IsNot(TOOLBARTYPE_ANC::None);
}  // namespace

// The body runs after all static objects are made, so it compares the early answers with the
// settled ones: the same row address, the same id, and a row already distinct from None.
TEST(ToolbarTypes, RowsExistBeforeAnyCodeRuns) {
  EXPECT_EQ(g_earlyTable, &TOOLBARTYPE_CMP::CmpTable);
  EXPECT_EQ(g_earlyId, TOOLBARTYPE_CMP::CmpTablePriv.GetID());
  EXPECT_TRUE(g_earlyNone);
}
