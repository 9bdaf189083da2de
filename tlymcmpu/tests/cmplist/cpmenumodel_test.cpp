// What the column popup, the row-filter submenu and the difference-program
// entries decide, without a window or a comparison: the whole-selection
// rule and its names and marks, the popup's entries for the states a first
// column can be in, the filter text of a column name, the submenu caps and
// side rules, and the names and arguments a difference program gets.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include <cstdio>
#include <cstring>

#include "tlymcmp/settings/cmpsettingsbuf.h"
#include "tlymcmpu/cmplist/cmplistmodel.h"
#include "tlymcmp/values/parsetype.h"
#include "tlymcmpu/cmplist/cpmenumodel.h"
#include "tlymcmpu/cmplist/ostrelsvcpanecmp.h"
#include "tlymcmpu/cmplist/settingslistmodel.h"

using namespace cpmenu;

namespace {

// The entries as "id text" lines ("-" a separator, "> text [grey]" a
// submenu followed by its entries indented).
std::string Dump(const std::vector<tagCpEntry>& entries, const std::string& indent = "") {
  // Entries are tested for Separator and Popup first, and whatever remains is printed as a
  // command. A popup's own id is not printed, so a wrong id on a submenu does not show in a dump.
  std::string out;
  for (const tagCpEntry& e : entries) {
    if (e.m_nKind == tagCpEntry::Separator) {
      out += indent + "-\n";
    } else if (e.m_nKind == tagCpEntry::Popup) {
      out += indent + "> " + e.m_strText + (e.m_bGreyed ? " [grey]" : "") + "\n";
      // Children go through the same function with two more blanks of indent, so a submenu at any
      // depth prints right below its parent's line.
      out += Dump(e.m_vChildren, indent + "  ");
    } else {
      out += indent + std::to_string(e.m_nID) + " " + e.m_strText + "\n";
    }
  }
  return out;
}

// Searches depth first, so an entry inside a submenu is found as well. The kind is checked with
// the id, so a separator or a submenu carrying the same number is passed over. The result points
// into the caller's vector: keep that vector in a variable and look the entry up again after
// assigning to it.
const tagCpEntry* FindEntry(const std::vector<tagCpEntry>& entries, int32_t id) {
  for (const tagCpEntry& e : entries) {
    if (e.m_nKind == tagCpEntry::Command && e.m_nID == id) return &e;
    if (const tagCpEntry* c = FindEntry(e.m_vChildren, id)) return c;
  }
  return nullptr;
}
// Looks at the top level only and returns the first submenu whose text starts with the prefix;
// rfind with position 0 can match nowhere but at the start. "&Match" therefore finds both "&Match
// To" and "&Match code To". The pointer is good as long as the vector is unchanged.
const tagCpEntry* FindPopup(const std::vector<tagCpEntry>& entries, const std::string& prefix) {
  for (const tagCpEntry& e : entries)
    if (e.m_nKind == tagCpEntry::Popup && e.m_strText.rfind(prefix, 0) == 0) return &e;
  return nullptr;
}

// The base most popup tests start from: one selected column that exists on both sides. Fields not
// set here keep the defaults of tagCpMenuInput, so a changed default can alter the expected
// entries of these tests.
tagCpMenuInput MatchedRow(const char* name) {
  tagCpMenuInput in;
  in.m_bRow = in.m_bOtherRow = true;
  in.m_strName = name;
  in.m_nIDs = 1;
  return in;
}

// Builds n items numbered from 0 in their first value and text, and from 1 in the last value.
// Columns(2, "h") gives {0, "h0", 1} and {1, "h1", 2}.
std::vector<tagCpMenuItem> Columns(size_t n, const char* stem) {
  std::vector<tagCpMenuItem> v;
  for (size_t i = 0; i < n; ++i) v.push_back({uint64_t(i), stem + std::to_string(i), int32_t(i + 1)});
  return v;
}

TEST(CpMenuModelTest, WholeSelectionRuleNamesAndMarks) {
  struct Case {
    std::set<int64_t> selected;
    int32_t propertyCol;
    size_t ids;
    bool check, radio;
    bool whole;
    const char* name;
    // The mark is 2 only for a check over the whole of several columns. Three ids with whole true
    // give 2; three ids with whole false, or a single id, give 1; without a check it is 0.
    int mark;
    bool radioMark;
  } cases[] = {
      // Nothing text-selected in the settings list: every effective column.
      {{}, 5, 3, true, false, true, "Selection (3)", 2, false},
      // No property column: every effective column.
      {{7}, -1, 3, true, false, true, "Selection (3)", 2, false},
      // The entry's column is selected: every column.
      {{5, 7}, 5, 2, true, false, true, "Selection (2)", 2, false},
      // Another column is selected: the first only, by its name.
      {{7}, 5, 3, true, false, false, "email", 1, false},
      // One column: its name, a plain check.
      {{}, -1, 1, true, false, true, "email", 1, false},
      // No check: the radio mark as answered.
      {{}, -1, 3, false, true, true, "Selection (3)", 0, true},
      {{}, -1, 3, false, false, true, "Selection (3)", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The later calls get the expected c.whole and not this call's result, so a mistake in the
    // selection rule fails here alone and does not drag the name and mark checks with it.
    EXPECT_EQ(IsWholeSelection(c.selected, c.propertyCol), c.whole);
    EXPECT_EQ(TargetName(c.ids, c.whole, "email"), c.name);
    const tagMarks m = Marks(c.check, c.radio, c.ids, c.whole);
    EXPECT_EQ(m.m_nCheck, c.mark);
    EXPECT_EQ(m.m_bRadio, c.radioMark);
  }
  // A null name has to become an empty text inside TargetName, since constructing a std::string
  // from a null pointer is undefined.
  EXPECT_EQ(TargetName(1, true, nullptr), "");
}

TEST(CpMenuModelTest, FilterTextOfAColumnName) {
  // Each pair is a column name and its filter text. A name that needs quoting is wrapped in quotes
  // and each quote inside it is doubled, so the two characters x" become five: the opening quote,
  // x, two quotes and the closing quote.
  const std::pair<const char*, const char*> cases[] = {
      {"email", "email"},
      {"order date", "\"order date\""},
      {"a~b", "\"a~b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"x\"", "\"x\"\"\""},
      {"", ""},
      {"drop;table", "drop;table"},  // only blanks, tildes and quotes quote
      {"Köln", "Köln"},
  };
  for (auto& [name, text] : cases) EXPECT_EQ(FilterSettingsText(name), text) << name;
  EXPECT_EQ(FilterSettingsText(nullptr), "");
  // At most 128 characters, counted as characters, never cut inside one.
  const std::string longName(200, 'a');
  EXPECT_EQ(FilterSettingsText(longName.c_str()), std::string(128, 'a'));
  // Each ü takes two bytes in UTF-8, so 130 of them are 260 bytes. The cap of 128 characters
  // leaves 256 bytes; a cap counted in bytes would leave only 128.
  std::string umlauts;
  for (int i = 0; i < 130; ++i) umlauts += "ü";
  const std::string t = FilterSettingsText(umlauts.c_str());
  EXPECT_EQ(t.size(), 256u);
}

TEST(CpMenuModelTest, PopupOfAMatchedKeyedColumn) {
  tagCpMenuInput in = MatchedRow("id");
  in.m_bKeyed = true;
  // This count appears in the entry "Un&match All (2)".
  in.m_nColNameDifs = 2;
  in.m_strParseLabel = "SQL";
  // The hidden columns fill the Show submenu with ids that run on from 850 in list order, h0 as
  // 850 and h1 as 851. The content types below do the same from 2200.
  in.m_vHidden = Columns(2, "h");
  in.m_vExts = {"txt", "xml"};
  // The current type only changes the submenu's title, to "Content Type xml"; both known types
  // stay listed under it.
  in.m_strExt = "xml";
  // One comparison of the whole dump pins order, separators, texts and nesting together. The ids
  // are written as plain numbers, so renumbering a command constant fails here too.
  EXPECT_EQ(Dump(BuildEntries(in)),
            "177 Remove id From Key\n"
            "890 Clear Key\n"
            "-\n"
            "178 &Unmatch id\n"
            "234 Un&match All (2)\n"
            "-\n"
            "184 E&xclude id from Select\n"
            "179 &Ignore id\n"
            "180 &Left Trim\n"
            "181 &Right Trim\n"
            "182 &Case Insensitive\n"
            "> Parse As SQL\n"
            "  1280 Clear\n"
            "  -\n"
            "  1281 SQL\n"
            "  1282 Text\n"
            "183 &Nill is NULL\n"
            "1701 &Zero is NULL\n"
            "2015 C&ount Unique Differences\n"
            "-\n"
            "> Show\n"
            "  850 h0\n"
            "  851 h1\n"
            "185 &Hide id\n"
            "-\n"
            "190 &Exclude id from Update\n"
            "1755 &Right Trim Updates\n"
            "1756 &Nill is NULL Updates\n"
            "1757 &Zero is NULL Updates\n"
            "191 Stamp Initial Value\n"
            "-\n"
            "> Content Type xml\n"
            "  2191 Edit...\n"
            "  2192 Clear\n"
            "  -\n"
            "  2200 txt\n"
            "  2201 xml\n");
}

TEST(CpMenuModelTest, KeyAndMatchEntriesFollowTheFirstColumn) {
  struct Case {
    const char* what;
    // Being keyed is not enough for "Remove ... From Key": the placeholder row is keyed and still
    // expects 176, the add entry. Only the matched row, which has its column on both sides,
    // expects 177.
    bool row, plain, otherRow, missing, keyed;
    size_t candidates;
    bool allowEdit;
    int32_t keyID;
    const char* keyText;
    const char* matchTo;  // the match submenu's text, or null for an unmatch entry
    // A greyed submenu is not always an empty one. With edits refused it is greyed but still lists
    // its 2 candidates, while without a row, or on a placeholder, it is greyed and lists none of
    // the 3 it was given.
    bool greyed;
    size_t listed;
  } cases[] = {
      {"no row", false, true, false, false, false, 3, true, 176, "Add To Key", "&Match To", true, 0},
      {"unmatched", true, true, false, true, false, 3, true, 176, "Add code To Key", "&Match code To", false, 3},
      {"placeholder", true, false, false, true, true, 3, true, 176, "Add code To Key", "&Match To", true, 0},
      {"no candidates", true, true, false, true, false, 0, true, 176, "Add code To Key", "&Match code To", true, 0},
      {"edits refused", true, true, false, true, false, 2, false, 176, "Add code To Key", "&Match code To", true, 2},
      {"40 candidates", true, true, false, true, false, 40, true, 176, "Add code To Key", "&Match code To", false, 32},
      {"matched, keyed", true, true, true, false, true, 0, true, 177, "Remove code From Key", nullptr, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tagCpMenuInput in;
    in.m_bRow = c.row, in.m_bPlain = c.plain, in.m_bOtherRow = c.otherRow, in.m_bOtherMissing = c.missing;
    in.m_bKeyed = c.keyed;
    in.m_strName = c.row ? "code" : "";
    in.m_nIDs = 1;
    in.m_bAllowCpEdit = c.allowEdit;
    in.m_vCandidates = Columns(c.candidates, "c");
    const std::vector<tagCpEntry> e = BuildEntries(in);
    // Must stay an ASSERT, because e[0] is read right after it and would be out of bounds on an
    // empty menu.
    ASSERT_FALSE(e.empty());
    EXPECT_EQ(e[0].m_nID, c.keyID);
    EXPECT_EQ(e[0].m_strText, c.keyText);
    const tagCpEntry* sub = FindPopup(e, "&Match");
    // A matched column gets an unmatch command in place of the submenu. The rest of the loop reads
    // through sub, which is null in this case, hence the continue.
    if (!c.matchTo) {
      EXPECT_EQ(sub, nullptr);
      EXPECT_NE(FindEntry(e, ID_UNMATCH), nullptr);
      continue;
    }
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->m_strText, c.matchTo);
    EXPECT_EQ(sub->m_bGreyed, c.greyed);
    size_t numbered = 0;
    // Each comparison adds 0 or 1. Counting by id range leaves out the submenu's other entries,
    // such as the match tool, so the number is that of the listed candidates: 32 when 40 were
    // given.
    for (const tagCpEntry& k : sub->m_vChildren) numbered += k.m_nID >= ID_MATCH_FIRST && k.m_nID <= ID_MATCH_LAST;
    EXPECT_EQ(numbered, c.listed);
    // More than 32 end with a separator and the match tool again.
    if (c.candidates > MAX_LISTED) {
      // Guards the size() - 2 below, which is unsigned and would wrap to a huge index for a
      // submenu with fewer than two entries.
      ASSERT_GE(sub->m_vChildren.size(), 2u);
      EXPECT_EQ(sub->m_vChildren.back().m_nID, ID_SELECT_MATCH);
      EXPECT_EQ(sub->m_vChildren[sub->m_vChildren.size() - 2].m_nKind, tagCpEntry::Separator);
    }
  }
}

TEST(CpMenuModelTest, MatchAllSelectionCountsAndContentTypeTexts) {
  struct Case {
    // The counts of unpaired columns on the two sides. Of these four pairs only 2/2 brings the
    // entry: 2/1 and 1/0 are unequal, and 0/0 leaves nothing to match.
    int64_t newMine, newOther;
    bool matchAll;
  } news[] = {{0, 0, false}, {2, 2, true}, {2, 1, false}, {1, 0, false}};
  for (const Case& c : news) {
    tagCpMenuInput in = MatchedRow("a");
    in.m_nNewMine = c.newMine, in.m_nNewOther = c.newOther;
    // The entries need a variable of their own, since FindEntry returns a pointer into them that
    // is used in the next lines.
    const std::vector<tagCpEntry> entries = BuildEntries(in);
    const tagCpEntry* e = FindEntry(entries, ID_MATCH_ALL);
    EXPECT_EQ(e != nullptr, c.matchAll) << c.newMine << "/" << c.newOther;
    if (e) EXPECT_EQ(e->m_strText, "Match &All (2)");
  }
  // Three columns, none text-selected: the selection is named, counted once.
  tagCpMenuInput in = MatchedRow("a");
  // No property columns are selected at this point, so the whole-selection rule holds and the
  // commands are named "Selection (3)" instead of "a".
  in.m_nIDs = 3;
  in.m_strExt = "xml";
  std::vector<tagCpEntry> e = BuildEntries(in);
  EXPECT_EQ(FindEntry(e, ID_IGNORE)->m_strText, "&Ignore Selection (3)");
  EXPECT_EQ(FindEntry(e, ID_COUNT_UNIQUE)->m_strText, "C&ount Selection (3) Unique Differences");
  EXPECT_NE(FindPopup(e, "Content Type selection"), nullptr);
  // The settings list with another column selected: the first column only.
  in.m_setPropertyCols = {99};
  in.m_nIgnoreCol = 4;
  in.m_nCountCol = 6;
  e = BuildEntries(in);
  EXPECT_EQ(FindEntry(e, ID_IGNORE)->m_strText, "&Ignore a");
  EXPECT_EQ(FindEntry(e, ID_COUNT_UNIQUE)->m_strText, "C&ount Unique Differences");
  // One column without a stored type; no hiding, no updates, no select exclusion.
  in = MatchedRow("");
  // Each switch removes its own entry from the popup altogether, unlike m_bExtEnabled, which
  // leaves the Content Type submenu in place and greys it.
  in.m_bAllowSetHide = in.m_bUpdatable = in.m_bAllowExcludeFromSelect = false;
  in.m_bExtEnabled = false;
  e = BuildEntries(in);
  EXPECT_EQ(FindEntry(e, ID_HIDE), nullptr);
  EXPECT_EQ(FindEntry(e, ID_UP_EXCLUDE), nullptr);
  EXPECT_EQ(FindEntry(e, ID_EXCLUDE_SELECT), nullptr);
  const tagCpEntry* ext = FindPopup(e, "Content Type");
  ASSERT_NE(ext, nullptr);
  EXPECT_EQ(ext->m_strText, "Content Type");
  EXPECT_TRUE(ext->m_bGreyed);
  // 40 known types: 32 listed.
  in.m_vExts.assign(40, "t");
  e = BuildEntries(in);
  // ext has to be fetched again: assigning to e replaced the entries the old pointer referred to.
  ext = FindPopup(e, "Content Type");
  // The three fixed children are Edit..., Clear and a separator; the 32 are the types listed out
  // of 40. They are built although the submenu is still greyed from above.
  EXPECT_EQ(ext->m_vChildren.size(), 3u + 32u);
}

TEST(CpMenuModelTest, RowFilterSubmenuCapsAndSides) {
  tagRowFilterInput in;
  // The two names of each pair differ only in case, so PairName("c0", "C0") yields the single name
  // "c0", which is checked further down.
  for (int i = 0; i < 40; ++i) in.m_vDifPairs.push_back(PairName("c" + std::to_string(i), "C" + std::to_string(i)));
  for (int s : {0, 1}) {
    in.m_sides[s].m_bUpdates = true;
    in.m_sides[s].m_strTitle = s ? "Right updates" : "Left updates";
    for (int i = 0; i < 35; ++i) in.m_sides[s].m_vUpdCols.push_back("u" + std::to_string(i));
  }
  // Deletes and errors are set for side 1 only, while pending updates exist on both sides.
  in.m_sides[1].m_bDeletes = in.m_sides[1].m_bErrors = true;

  // The context menu of side 1: only side 1's entries, straight in the submenu.
  in.m_bPopup = true;
  in.m_nSide = 1;
  tagCpEntry menu = BuildRowFilterMenu(in);
  EXPECT_EQ(menu.m_strText, "&Row Filter");
  size_t difs = 0, upd0 = 0, upd1 = 0;
  bool side0 = false, side1Errors = false;
  for (const tagCpEntry& e : menu.m_vChildren) {
    // This loop sees the top level only, which is enough here because the context menu puts its
    // entries there. Each range test adds 0 or 1, so the sums are the numbers of listed columns.
    difs += e.m_nID >= ID_RF_DIF_COL_FIRST && e.m_nID <= ID_RF_DIF_COL_LAST;
    upd0 += e.m_nID >= ID_RF_UPD_COL0_FIRST && e.m_nID <= ID_RF_UPD_COL0_LAST;
    upd1 += e.m_nID >= ID_RF_UPD_COL1_FIRST && e.m_nID <= ID_RF_UPD_COL1_LAST;
    side0 = side0 || e.m_nID == ID_RF_UPDATES;
    // A command's id for side 1 is the id for side 0 plus one; the line above looks for the plain
    // id and so for side 0.
    side1Errors = side1Errors || e.m_nID == ID_RF_ERRORS + 1;
  }
  EXPECT_EQ(difs, 32u) << "40 differing columns: 32 listed";
  EXPECT_EQ(upd0, 0u);
  EXPECT_EQ(upd1, 29u) << "35 pending-update columns: 29 listed";
  EXPECT_FALSE(side0);
  EXPECT_TRUE(side1Errors);
  EXPECT_EQ(menu.m_vChildren[0].m_strText, "C&lear") << "no accelerators in a context menu";
  // Names that differ only in case are one name.
  EXPECT_EQ(menu.m_vChildren[9].m_strText, "c0");

  // The frame menu: both sides, each in a submenu of its own, accelerators shown.
  in.m_bPopup = false;
  menu = BuildRowFilterMenu(in);
  // The accelerator follows a tab in the entry's text, and the same entry had neither in the
  // context menu.
  EXPECT_EQ(menu.m_vChildren[0].m_strText, "C&lear\tCtrl+K, Ctrl+0");
  EXPECT_EQ(menu.m_vChildren[7].m_strText, "In&vert\tCtrl+K, Ctrl+I");
  std::vector<std::string> titles;
  for (const tagCpEntry& e : menu.m_vChildren)
    if (e.m_nKind == tagCpEntry::Popup) {
      titles.push_back(e.m_strText);
      size_t n = 0;
      // The cap of 29 applies to each side separately, so both submenus must reach it from their
      // 35 columns.
      for (const tagCpEntry& k : e.m_vChildren) n += k.m_nKind == tagCpEntry::Command && k.m_nID >= 370;
      EXPECT_EQ(n, 29u) << e.m_strText;
    }
  // Comparing the full list also shows that the differing columns do not get a submenu of their
  // own and that side 0 comes first.
  EXPECT_EQ(titles, (std::vector<std::string>{"Left updates", "Right updates"}));

  // Nothing pending, no differing columns: the fixed entries only.
  menu = BuildRowFilterMenu(tagRowFilterInput());
  EXPECT_EQ(menu.m_vChildren.size(), 8u);
}

TEST(CpMenuModelTest, FilterWordsAndPairNames) {
  EXPECT_EQ(FILTER_NEW1, 0x1u);
  EXPECT_EQ(FILTER_NEW2, 0x2u);
  EXPECT_EQ(FILTER_DIF, 0x4u);
  EXPECT_EQ(FILTER_SAME, 0x8u);
  // Side 1's word is side 0's shifted left by four bits: deletes go from 0x1000 to 0x10000, errors
  // from 0x8000 to 0x80000. No two of these words share a bit, so they can be combined with each
  // other and with the four low flags.
  const std::pair<uint32_t, uint32_t> words[] = {
      {SideWord(FILTER_DELETES, 0), 0x1000},  {SideWord(FILTER_DELETES, 1), 0x10000},
      {SideWord(FILTER_INSERTS, 0), 0x2000},  {SideWord(FILTER_INSERTS, 1), 0x20000},
      {SideWord(FILTER_UPDATES, 0), 0x4000},  {SideWord(FILTER_UPDATES, 1), 0x40000},
      {SideWord(FILTER_ERRORS, 0), 0x8000},   {SideWord(FILTER_ERRORS, 1), 0x80000},
  };
  for (auto& [got, want] : words) EXPECT_EQ(got, want);
  // Names are compared without case and the first one's spelling is kept. The comparison covers
  // whole names, so "a" and "ab" stay a pair although one begins the other.
  EXPECT_EQ(PairName("Email", "email"), "Email");
  EXPECT_EQ(PairName("city", "town"), "city / town");
  EXPECT_EQ(PairName("a", "ab"), "a / ab");
}

TEST(CpMenuModelTest, DifferenceProgramNamesArgumentsAndTexts) {
  // Names that are equal apart from case get -1 and -2, each keeping its own spelling. Different
  // names stay as they are, and two empty names fall back to "cell" before the numbers are added.
  struct Stems {
    const char* l0;
    const char* l1;
    const char* s0;
    const char* s1;
  } stems[] = {
      {"email", "email", "email-1", "email-2"},
      {"Email", "EMAIL", "Email-1", "EMAIL-2"},
      {"city", "town", "city", "town"},
      {"", "", "cell-1", "cell-2"},
      {"a b; rm -rf /", "a b; rm -rf /", "a b; rm -rf /-1", "a b; rm -rf /-2"},
  };
  for (const Stems& c : stems) {
    std::string out[2];
    diffapp::SideStems(c.l0, c.l1, out);
    EXPECT_EQ(out[0], c.s0);
    EXPECT_EQ(out[1], c.s1);
    // Both sides go to one program, so equal stems would leave them impossible to tell apart.
    EXPECT_NE(out[0], out[1]);
  }
  // Names with quotes and blanks are arguments as they stand: no quoting,
  // since no shell reads them.
  EXPECT_EQ(diffapp::Argv("/usr/bin/meld", "/t/a \"b\".txt", "/t/c'd.txt"),
            (std::vector<std::string>{"/usr/bin/meld", "/t/a \"b\".txt", "/t/c'd.txt"}));

  // An empty path reads "not set up", the unknown path without a friendly name reads "invalid",
  // and otherwise the friendly name is shown. In a popup the tab and the accelerator are left off.
  struct Text {
    const char* path;
    const char* friendly;
    bool popup;
    const char* text;
  } texts[] = {
      {"", "", false, "Diff App (not set up)\tCtrl+K, Ctrl+E"},
      {"/no/such/program", "", false, "Diff App (invalid)\tCtrl+K, Ctrl+E"},
      {"/usr/bin/meld", "Meld", false, "Meld\tCtrl+K, Ctrl+E"},
      {"/usr/bin/meld", "Meld", true, "Meld"},
  };
  for (const Text& t : texts)
    EXPECT_EQ(diffapp::StateText("Diff App", t.path, t.friendly, "Ctrl+K, Ctrl+E", t.popup), t.text);

  // Pairs of a program's title and its path, where an empty path means not set up. With none set
  // up the first title is still offered, as 1354.
  const std::vector<std::pair<std::string, std::string>> none = {{"Diff App", ""}, {"Diff App 2", ""}, {"Diff App 3", ""}};
  EXPECT_EQ(Dump(diffapp::OpenItemEntries(none)), "1352 \n1354 Diff App\n-\n1350 Choose App...\n");
  // Only the program with a path is listed, and it keeps the id of its position: index 1 gives
  // 1355, not 1354.
  const std::vector<std::pair<std::string, std::string>> second = {
      {"Diff App", ""}, {"Diff App 2", "/usr/bin/meld"}, {"Diff App 3", ""}};
  EXPECT_EQ(Dump(diffapp::OpenItemEntries(second)), "1352 \n1355 Diff App 2\n-\n1350 Choose App...\n");
  // An empty list gives the same entries as three programs without a path, so the "Diff App" text
  // does not depend on the caller's list.
  EXPECT_EQ(Dump(diffapp::OpenItemEntries({})), "1352 \n1354 Diff App\n-\n1350 Choose App...\n");
}

TEST(CmpListColumnSettings, WidthsInsertPositionsAndContentTypes) {
  // The width in characters times the pixels per character, plus the pad: 10 * 7.5 + 8 = 83. A
  // width of zero or less, or zero pixels per character, gives 0 without the pad.
  struct Width {
    double chars;
    double ppc;
    int32_t pad;
    int32_t px;
  } widths[] = {{0, 7.5, 8, 0}, {-3, 7.5, 8, 0}, {10, 7.5, 8, 83}, {10, 0, 8, 0}, {1.5, 6, 0, 9}};
  for (const Width& w : widths) EXPECT_EQ(cmplist::WidthToPixels(w.chars, w.ppc, w.pad), w.px) << w.chars;
  // The reverse calculation, (83 - 8) / 7.5 = 10. A result below zero is raised to 0, and zero
  // pixels per character returns 0 instead of dividing by it.
  EXPECT_DOUBLE_EQ(cmplist::PixelsToWidth(83, 8, 7.5), 10);
  EXPECT_DOUBLE_EQ(cmplist::PixelsToWidth(4, 8, 7.5), 0) << "narrower than the pad";
  EXPECT_DOUBLE_EQ(cmplist::PixelsToWidth(83, 8, 0), 0);

  tagTDOstrelCmpSettingsBuf mine, other;
  // Neither fresh record has a stored width, so the result is 0. This side's width wins if it has
  // one, otherwise the other side's is taken.
  EXPECT_DOUBLE_EQ(cmplist::StoredDisplayWidth(&mine, &other), 0);
  other.display_width = 12, other.display_width_ind = 8;
  EXPECT_DOUBLE_EQ(cmplist::StoredDisplayWidth(&mine, &other), 12);
  // The indicator, not the value, tells whether a width is stored: with it set, this side's 0 wins
  // over the other side's 12.
  mine.display_width = 0, mine.display_width_ind = 8;
  EXPECT_DOUBLE_EQ(cmplist::StoredDisplayWidth(&mine, &other), 0) << "this side's 0: fit the column";
  EXPECT_DOUBLE_EQ(cmplist::StoredDisplayWidth(nullptr, nullptr), 0);

  std::vector<tagSubItem> subs(4);
  // The items are in ascending order and item 2 has two subitems. A new column goes behind all
  // entries with an equal or smaller item: item 2 goes to 3, item 4 also to 3, and item 9 to the
  // end at 4.
  const int64_t items[] = {0, 2, 2, 5};
  for (size_t i = 0; i < subs.size(); ++i) subs[i].m_nSettingsItemID = items[i];
  const std::pair<int64_t, int32_t> inserts[] = {{-1, 0}, {0, 1}, {1, 1}, {2, 3}, {4, 3}, {9, 4}};
  for (auto& [item, at] : inserts) EXPECT_EQ(cmplist::InsertColumnIndex(subs, item), at) << item;

  // A leading dot is dropped, so ".json" gives "json". The types expected as empty are turned down
  // whatever their form, in capitals as "SH" or with a dot as ".desktop".
  const std::pair<const char*, const char*> exts[] = {{"xml", "xml"}, {".json", "json"}, {"exe", ""},
                                                      {"SH", ""},     {".desktop", ""},  {"", ""}};
  for (auto& [stored, want] : exts) {
    tagTDOstrelCmpSettingsBuf r;
    std::snprintf(r.ext, sizeof r.ext, "%s", stored);
    // The indicator holds the text's length; without it the record would count as NULL and the
    // stored text would not be tested at all.
    r.ext_ind = int64_t(std::strlen(stored));
    EXPECT_EQ(cmplist::SettingsExt(&r), want) << stored;
  }
  tagTDOstrelCmpSettingsBuf none;
  EXPECT_EQ(cmplist::SettingsExt(&none), "") << "NULL";
  EXPECT_EQ(cmplist::SettingsExt(nullptr), "");
}

TEST(SettingsListModel, ColumnsTogglesAndTheParseTypeEntry) {
  using settingslist::tagShowOptions;
  tagShowOptions all;
  // Switches on the optional column groups, so that the list below holds all 29 columns in their
  // fixed order.
  all.m_bDataType = all.m_bSQLDataType = all.m_bSize = all.m_bDecimal = all.m_bUnsigned = all.m_bUnique = true;
  all.m_bUpdate = all.m_bUpdatesApplicable = all.m_bID = true;
  const auto every = settingslist::ShownColumns(all);
  // An ASSERT, since front(), back() and index 14 are read from the list right after it.
  ASSERT_EQ(every.size(), 29u);
  EXPECT_STREQ(every.front()->m_szHeader, "Key");
  EXPECT_STREQ(every[14]->m_szDoCol, "parse_type_cd");
  EXPECT_STREQ(every.back()->m_szHeader, "Id");
  // Each case changes a fresh set of default options, so its headers are best read against the
  // defaults row. Null and Identity stay when only comparison and match are off, but leave
  // together with Hide in the last case.
  struct Case {
    const char* what;
    std::function<void(tagShowOptions&)> set;
    std::vector<std::string> headers;
  } cases[] = {
      {"defaults", [](tagShowOptions&) {},
       {"Key", "PK", "Column", "Match", "Exclude from Select", "Ignore", "Left Trim", "Right Trim", "Case Insensitive",
        "Parse As", "Nill is NULL", "Zero is NULL", "Hide", "Null", "Identity", "Content Type"}},
      {"update columns shown but not applicable",
       [](tagShowOptions& o) { o.m_bUpdate = true, o.m_bComparison = false, o.m_bMatch = false; },
       {"Key", "PK", "Column", "Exclude from Select", "Hide", "Null", "Identity", "Content Type"}},
      {"no exclusion, no hiding",
       [](tagShowOptions& o) { o.m_bExclusionApplicable = o.m_bHidingApplicable = o.m_bComparison = false; },
       {"Key", "PK", "Column", "Match", "Content Type"}},
  };
  for (const Case& c : cases) {
    tagShowOptions o;
    c.set(o);
    std::vector<std::string> got;
    for (const auto* d : settingslist::ShownColumns(o)) got.push_back(d->m_szHeader);
    EXPECT_EQ(got, c.headers) << c.what;
  }

  // A click on a flag column maps to the same command the popup uses. Columns that need a value
  // rather than a toggle, and names that are not known, map to 0, meaning no command.
  const std::pair<const char*, int32_t> clicks[] = {
      {"key_seq", ID_KEY_ADD},     {"cmp_ind", ID_IGNORE},         {"visible_ind", ID_HIDE},
      {"upd_ind", ID_UP_EXCLUDE},  {"count_unique_dif_ind", ID_COUNT_UNIQUE},
      {"parse_type_cd", 0},        {"initial_value", 0},           {"ext", 0},
      {"column_name", 0},          {"'; drop table x", 0}};
  for (auto& [col, cmd] : clicks) EXPECT_EQ(settingslist::ClickCommand(col), cmd) << col;
  EXPECT_EQ(settingslist::ClickCommand(nullptr), 0);
  EXPECT_TRUE(settingslist::ClickToggles(0, false, false));
  EXPECT_FALSE(settingslist::ClickToggles(0, true, false)) << "Alt never toggles";
  EXPECT_FALSE(settingslist::ClickToggles(0, false, true)) << "nor while the match tool is active";
  EXPECT_FALSE(settingslist::ClickToggles(-1, false, false));

  EXPECT_TRUE(settingslist::IsDisplayNA(false, false));
  EXPECT_TRUE(settingslist::IsDisplayNA(true, false));
  EXPECT_FALSE(settingslist::IsDisplayNA(true, true));
  EXPECT_STREQ(settingslist::NOT_APPLICABLE, "Comparison settings not applicable");

  std::vector<std::string> codes;
  // The expected positions 1 for SQL and 2 for Text below rest on the order of GetValues, so a
  // parse type inserted before them changes these results.
  for (const PARSETYPE* p : PARSETYPE::GetValues()) codes.push_back(p->GetCD());
  ASSERT_EQ(codes.size(), 3u);
  std::string warning;
  EXPECT_EQ(settingslist::FindParseTypeEntry(codes, PARSETYPE::SQL.GetCD(), warning), 1);
  EXPECT_TRUE(warning.empty());
  EXPECT_EQ(settingslist::FindParseTypeEntry(codes, (std::string(PARSETYPE::Text.GetCD()) + "   ").c_str(), warning), 2)
      << "stored codes are padded";
  EXPECT_EQ(settingslist::FindParseTypeEntry(codes, "XML", warning), -1);
  EXPECT_EQ(warning, "Parset type code XML was not found in the dropdown list");
  EXPECT_EQ(settingslist::FindParseTypeEntry(codes, "x\"'%1", warning), -1);
  EXPECT_EQ(warning, "Parset type code x\"'%1 was not found in the dropdown list") << "inserted as it stands";
  // The warning still holds the text of the failed lookup above. Finding it empty afterwards shows
  // that a null code is not found, yet clears the warning rather than leaving a stale one.
  EXPECT_EQ(settingslist::FindParseTypeEntry(codes, nullptr, warning), -1);
  EXPECT_TRUE(warning.empty());
}

}  // namespace

TEST(SettingsListModel, WidthSamplesColumnPositionsAndWhenARefreshAsks) {
  // Every sampled header is a settings column's header; a sample of its
  // own text is left null.
  std::set<std::string> headers;
  // Collects the known headers first, so a sample whose header was misspelt or renamed is reported
  // by name in the next line.
  for (const auto& c : settingslist::AllColumns()) headers.insert(c.m_szHeader);
  for (const auto& w : settingslist::WidthSamples()) EXPECT_TRUE(headers.count(w.m_szHeader)) << w.m_szHeader;
  // Indexes refer to the full column list, not to the columns currently shown: key_seq is first
  // and ordinal_position last. Unknown and null names give -1.
  EXPECT_EQ(settingslist::ColumnIndex("key_seq"), 0);
  EXPECT_EQ(settingslist::ColumnIndex("ordinal_position"), int32_t(settingslist::AllColumns().size()) - 1);
  EXPECT_EQ(settingslist::ColumnIndex("no_such"), -1);
  EXPECT_EQ(settingslist::ColumnIndex(nullptr), -1);
  // On demand, or with no compared rows that could be continued, the
  // settings refresh at once; compared rows are only cleared after asking.
  const struct {
    // These rows fit one rule: ask when not on demand and there are either results, or retrieved
    // rows that can be continued. So 0100 and 0011 ask, while 0001 and 0010 do not. A failure
    // prints the four flags in this order.
    bool onDemand, results, canContinue, retrieved, asks;
  } cases[] = {
      {true, true, true, true, false},    {false, true, true, true, true},   {false, true, false, false, true},
      {false, false, true, true, true},   {false, false, false, true, false}, {false, false, true, false, false},
      {false, false, false, false, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(settingslist::RefreshAsks(c.onDemand, c.results, c.canContinue, c.retrieved), c.asks)
        << c.onDemand << c.results << c.canContinue << c.retrieved;
}
