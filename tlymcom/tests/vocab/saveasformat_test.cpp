/*
 * Pins down the fixed value sets for save formats, update kinds, main views and value display:
 * their codes, IDs, labels and lookups. The values are shared static objects, so lookups return
 * references and most checks compare addresses rather than contents. Tables list the expected
 * values in ID order, and a running counter checks that the IDs start at 0 without gaps. The rest
 * covers fallbacks: an unknown code or an ID past the end gives a default value instead of
 * failing.
 */
#include <gtest/gtest.h>

#include "testsupport/vocabcheck.h"
#include "tlymcom/vocab/mainview.h"
#include "tlymcom/vocab/saveasformat.h"
#include "tlymcom/vocab/valuedisplay.h"

TEST(SaveAsFormat, FormatsAndLookups) {
  struct Case {
    const SAVEAS_FORMAT& v;
    const char* cd;
    const char* shortDesc;
    const char* ext;
    const SAVEAS_FORMATGROUP& group;
  } cases[] = {
      {SAVEAS_FORMAT::Text, "TXT", "Text", "txt", SAVEAS_FORMATGROUP::Text},
      {SAVEAS_FORMAT::TextWithHeaders, "TXTWH", "Text with headers", "txt", SAVEAS_FORMATGROUP::Text},
      {SAVEAS_FORMAT::CSV, "CSV", "CSV", "csv", SAVEAS_FORMATGROUP::Text},
      {SAVEAS_FORMAT::JSON, "JSON", "JSON", "json", SAVEAS_FORMATGROUP::Text},
      {SAVEAS_FORMAT::XML, "XML", "XML", "xml", SAVEAS_FORMATGROUP::Text},
      {SAVEAS_FORMAT::SQL, "SQL", "SQL statements", "sql", SAVEAS_FORMATGROUP::SQL},
      {SAVEAS_FORMAT::SQLDelete, "SQLDEL", "Delete statements", "sql", SAVEAS_FORMATGROUP::SQL},
      {SAVEAS_FORMAT::SQLUpdate, "SQLUPD", "Update statements", "sql", SAVEAS_FORMATGROUP::SQL},
      {SAVEAS_FORMAT::SQLInsert, "SQLINS", "Insert statements", "sql", SAVEAS_FORMATGROUP::SQL},
  };
  // Stops the test at once when the counts differ, so a format added to the set needs a row here
  // too.
  ASSERT_EQ(SAVEAS_FORMAT::GetValues().size(), std::size(cases));
  uint32_t id = 0;
  for (const auto& c : cases) {
    // The rows must stay in ID order, as the expected ID is simply the row's position.
    EXPECT_EQ(c.v.GetID(), id++);
    EXPECT_STREQ(c.v.GetCD(), c.cd);
    EXPECT_STREQ(c.v.GetShortDesc(), c.shortDesc);
    EXPECT_STREQ(c.v.GetExt(), c.ext);
    // Compares addresses: the format must refer to the shared group object itself, not to an equal
    // copy.
    EXPECT_EQ(&c.v.GetGroup(), &c.group);
  }
  EXPECT_STREQ(SAVEAS_FORMAT::TextWithHeaders.GetGeneralType(), "text with headers");
  EXPECT_STREQ(SAVEAS_FORMAT::SQLInsert.GetLabel(), "SQL insert statements");
  EXPECT_STREQ(SAVEAS_FORMATGROUP::SQL.GetCD(), "SAFGSQL");
  CheckCodeLookups<SAVEAS_FORMAT>(SAVEAS_FORMAT::GetValues(), [](const char* cd) -> const SAVEAS_FORMAT& {
    return SAVEAS_FORMAT::GetFromCD(cd);
  }, SAVEAS_FORMAT::SQL);
  // An empty code gives SQL, the same default that is passed to the lookup check above.
  EXPECT_EQ(&SAVEAS_FORMAT::GetFromCD(""), &SAVEAS_FORMAT::SQL);
  // Sorted and without duplicates: nine formats share five extensions, with txt used twice and sql
  // four times.
  EXPECT_EQ(SAVEAS_FORMAT::GetExtensions(), (std::vector<std::string>{"csv", "json", "sql", "txt", "xml"}));
  // GetExtensions hands out the static member itself, so callers see one shared list and no copy
  // is made.
  EXPECT_EQ(&SAVEAS_FORMAT::m_setExt, &SAVEAS_FORMAT::GetExtensions());

  // The null entry must be skipped yet still counted, which puts CSV at position 2 and XML at 3.
  std::vector<const SAVEAS_FORMAT*> list{&SAVEAS_FORMAT::Text, nullptr, &SAVEAS_FORMAT::CSV, &SAVEAS_FORMAT::XML};
  struct Find {
    const char* cd;
    size_t pos;
  } finds[] = {{" CSV ", 2}, {"csv", SAVEAS_FORMAT::NotFound}, {"", SAVEAS_FORMAT::NotFound},
               {"   ", SAVEAS_FORMAT::NotFound}, {nullptr, SAVEAS_FORMAT::NotFound}, {"XML", 3},
               {"SQL", SAVEAS_FORMAT::NotFound}};
  // Find trims blanks but respects case, so " CSV " is found and "csv" is not. SQL is a real code
  // but is not in this list, and a null or blank code must not match the null entry.
  for (const auto& f : finds) EXPECT_EQ(SAVEAS_FORMAT::Find(list, f.cd), f.pos) << (f.cd ? f.cd : "null");

  struct Ext {
    const char* ext;
    bool valid;
  } exts[] = {{" TXT ", true}, {"txt", true}, {"Json", true}, {".txt", false}, {"doc", false}, {"", false},
              {nullptr, false}, {"t\xC3\xA9xt", false}};
  // Unlike codes, extensions ignore case as well as outer blanks. A leading dot is not accepted,
  // and the last row holds a two-byte UTF-8 letter that must simply fail to match.
  for (const auto& e : exts) EXPECT_EQ(SAVEAS_FORMAT::IsValidExtension(e.ext), e.valid) << (e.ext ? e.ext : "null");
  EXPECT_TRUE(SAVEAS_FORMAT::CSV.IsSameExtension("Csv"));
  EXPECT_TRUE(SAVEAS_FORMAT::CSV.IsSameExtension(" csv "));
  EXPECT_FALSE(SAVEAS_FORMAT::TextWithHeaders.IsSameExtension("Csv"));
}

TEST(SaveAsFormat, UpdateKinds) {
  struct Case {
    const UPDTYPE& v;
    const char* cd;
    const char* fileLabel;
    const char* suffix;
    const SAVEAS_FORMAT& fmt;
    const char* desc;
  } cases[] = {
      {UPDTYPE::Del, "UTDEL", "Deletes", "del", SAVEAS_FORMAT::SQLDelete, "Delete statements"},
      {UPDTYPE::Ins, "UTINS", "Inserts", "ins", SAVEAS_FORMAT::SQLInsert, "Insert statements"},
      {UPDTYPE::Upd, "UTUPD", "Updates", "upd", SAVEAS_FORMAT::SQLUpdate, "Update statements"},
      {UPDTYPE::All, "UTALL", "File Name", "", SAVEAS_FORMAT::SQL, "SQL statements"},
  };
  uint32_t id = 0;
  for (const auto& c : cases) {
    EXPECT_EQ(uint32_t(c.v), id);
    // The counter moves on here, after the line above has used it, so both lines test the same ID.
    EXPECT_EQ(&UPDTYPE::GetFromID(id++), &c.v);
    EXPECT_STREQ(c.v.GetCD(), c.cd);
    EXPECT_STREQ(c.v.GetFileNameLabel(), c.fileLabel);
    EXPECT_STREQ(c.v.GetSuffix(), c.suffix);
    EXPECT_EQ(&c.v.GetDfltSaveAsFormat(), &c.fmt);
    EXPECT_STREQ(c.v.GetSQLStmtTypeDesc(), c.desc);
  }
  EXPECT_STREQ(UPDTYPE::All.GetLabel(), "Updates");
  // The IDs run from 0 to 3, so 4 is the first one past the end and falls back to All.
  EXPECT_EQ(&UPDTYPE::GetFromID(4), &UPDTYPE::All);
}

TEST(MainView, PagesCommandsAndFunctions) {
  auto values = MAIN_VIEW::GetValues();
  ASSERT_EQ(values.size(), 15u);
  for (const MAIN_VIEW* v : values) {
    std::string expected;
    // The display name is the label with its '&' accelerator marks removed, so the expected text
    // is built by copying everything else.
    for (const char* p = v->GetLabel(); *p; ++p) {
      if (*p != '&') expected += *p;
    }
    EXPECT_EQ(v->GetDisplayName(), expected);
    // A view without a menu command has no prompt to look up; a view with one must have a prompt,
    // or this fails for a newly added view.
    if (v->GetCmdID() != MAIN_VIEW::NoCommand) {
      EXPECT_NE(GetMainViewPrompt(v->GetCmdID()), nullptr);
    }
  }
  CheckCodeLookups<MAIN_VIEW>(values, [](const char* cd) -> const MAIN_VIEW& { return MAIN_VIEW::GetFromCD(cd); },
                              MAIN_VIEW::Contents);
  CheckIdLookups<MAIN_VIEW>(values, [](uint32_t id) -> const MAIN_VIEW& { return MAIN_VIEW::GetFromID(id); },
                            MAIN_VIEW::Contents);
  // With fifteen views the last ID is 14, so Runs is found by its own ID and not through the
  // Contents fallback.
  EXPECT_EQ(&MAIN_VIEW::GetFromID(14), &MAIN_VIEW::Runs);
  EXPECT_EQ(&MAIN_VIEW::GetFromCD("FKEXP"), &MAIN_VIEW::FKOut);
  // The code differs from the member's name: FKOut is stored as FKEXP, so FKOUT is unknown and
  // gives the default.
  EXPECT_EQ(&MAIN_VIEW::GetFromCD("FKOUT"), &MAIN_VIEW::Contents);
  EXPECT_STREQ(MAIN_VIEW::CheckConstraint.GetDisplayName(), "Check constraint");
  // The member counts from 0, but its code and display name count from 1. Saved codes must
  // therefore not be built from the member name.
  EXPECT_STREQ(MAIN_VIEW::Scripts0.GetCD(), "SCRIPTS1");
  EXPECT_STREQ(MAIN_VIEW::Scripts0.GetDisplayName(), "Scripts 1");
  EXPECT_EQ(&MAIN_VIEW::GetScripts(0), &MAIN_VIEW::Scripts0);
  // An index of 2 still gives Scripts1, so a larger index than the member numbers does not lead to
  // another view.
  EXPECT_EQ(&MAIN_VIEW::GetScripts(2), &MAIN_VIEW::Scripts1);
  EXPECT_EQ(&MAIN_VIEW::GetFromFKType(FKTYPE::In), &MAIN_VIEW::FKIn);
  EXPECT_EQ(&MAIN_VIEW::GetFromFKType(FKTYPE::Out), &MAIN_VIEW::FKOut);
  // Runs has all bits set as its command ID, and 65535, the largest 16-bit value, as its function
  // ID.
  EXPECT_EQ(MAIN_VIEW::Runs.GetCmdID(), 0xFFFFFFFFu);
  EXPECT_EQ(MAIN_VIEW::Runs.GetFunctionID(), 65535);
  EXPECT_EQ(MAIN_VIEW::Index.GetFunctionID(), 53);
  EXPECT_EQ(MAIN_VIEW::Trigger.GetFunctionID(), 1652);
  EXPECT_TRUE(MAIN_VIEW::Col.IsAlwaysSupported());
  EXPECT_FALSE(MAIN_VIEW::PK.IsAlwaysSupported());
  // One prompt holds two texts, the short one first, split by a newline.
  EXPECT_STREQ(GetMainViewPrompt(5019), "Exported FK\nExported foreign key");
  // An ID without a prompt gives null, not an empty string, so callers have to test the result
  // before using it.
  EXPECT_EQ(GetMainViewPrompt(5024), nullptr);
  EXPECT_EQ(GetMainViewPrompt(0), nullptr);
}

TEST(ValueDisplay, MapsPlaceholdersAndMatches) {
  EXPECT_EQ(VALUEMAP_TYPE::IMAGE.GetAlignment(), 2);
  EXPECT_EQ(VALUEMAP_TYPE::STR.GetAlignment(), 0);
  EXPECT_EQ(VALUEMAP_TYPE::NONE.GetAlignment(), 0);
  EXPECT_TRUE(VALUEMAP_TYPE::STR != VALUEMAP_TYPE::NONE);
  // The first flag wins: when both are true the result is ForNew, and the second flag only matters
  // when the first is false.
  EXPECT_EQ(&PlaceHolderType::GetType(true, true), &PlaceHolderType::ForNew);
  EXPECT_EQ(&PlaceHolderType::GetType(true, false), &PlaceHolderType::ForNew);
  EXPECT_EQ(&PlaceHolderType::GetType(false, true), &PlaceHolderType::ForExcludeSel);
  EXPECT_EQ(&PlaceHolderType::GetType(false, false), &PlaceHolderType::None);
  // A kind held by a cell is the one it was given, and no other.
  PlaceHolderType held = PlaceHolderType::None;
  // held is a copy with its own address, so equality has to compare what the kind contains, not
  // where it lives.
  held = PlaceHolderType::GetType(true, false);
  EXPECT_TRUE(held == PlaceHolderType::ForNew);
  EXPECT_FALSE(held == PlaceHolderType::ForExcludeSel);
  EXPECT_FALSE(held == PlaceHolderType::None);
  EXPECT_STREQ(held.GetLabel(), "PHNEW");
  EXPECT_EQ(&TextMatch::GetFromCD("ENDW"), &TextMatch::endsWith);
  // Trailing blanks are trimmed but case counts, so the lower-case spelling on the next line falls
  // back to is.
  EXPECT_EQ(&TextMatch::GetFromCD("CONTAIN "), &TextMatch::contains);
  EXPECT_EQ(&TextMatch::GetFromCD("contains"), &TextMatch::is);
  EXPECT_EQ(&TextMatch::GetFromCD(""), &TextMatch::is);
  EXPECT_STREQ(TextMatch::beginsWith.getDescription(), "Begins with");
}
