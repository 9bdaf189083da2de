/*
 * Turns a plain description of the selected column, or of a side list's filters, into a tree of
 * menu entries, without touching a window or keeping state between calls. BuildEntries assembles
 * the column popup from top to bottom and words its texts through TargetName, which with
 * IsWholeSelection decides whether an entry speaks of one column or of the whole selection.
 * BuildRowFilterMenu does the same for the row filters, whose pair names come ready-made in its
 * input. Numbered entries carry a first id plus an index, so the order of the input lists decides
 * what an id stands for.
 */
#include "tlymcmpu/cmplist/cpmenumodel.h"

#include <algorithm>
#include <cctype>

#include "qvcom/base/qvformat.h"

namespace cpmenu {

// Content-type entries are matched by their id range, since their number varies with the known
// types; the other marked commands have fixed ids and are looked up in the list.
bool IsMarkedEntry(int32_t id) {
  static const int32_t marked[] = {ID_IGNORE, ID_LTRIM, ID_RTRIM, ID_CASE, ID_NILL, ID_EXCLUDE_SELECT, ID_HIDE,
                                   ID_UP_EXCLUDE, ID_UP_STAMP, ID_ZERO, ID_UP_RTRIM, ID_UP_NILL, ID_UP_ZERO,
                                   ID_COUNT_UNIQUE, ID_PARSE_SQL, ID_PARSE_TEXT};
  return std::find(std::begin(marked), std::end(marked), id) != std::end(marked) ||
         (id >= ID_EXT_FIRST && id <= ID_EXT_LAST);
}

// An empty set and a negative property column both count as whole. With columns {3, 5} selected, 5
// gives true, 4 gives false and -1 gives true.
bool IsWholeSelection(const std::set<int64_t>& propertyCols, int32_t propertyCol) {
  return propertyCols.empty() || propertyCol < 0 || propertyCols.count(propertyCol) != 0;
}

// Three ids under the whole rule give "Selection (3)". One id, or three without the rule, gives
// the first name, and a null name becomes an empty string, so callers can test the result with
// empty().
std::string TargetName(size_t ids, bool whole, const char* firstName) {
  if (ids > 1 && whole) return QVFormatMessage("Selection (%1!d!)", {int64_t(ids)});
  return firstName ? firstName : "";
}

// The check takes precedence: when it is set, the radio flag is dropped and m_bRadio stays false.
// A check over three columns under the whole rule gives 2, over a single column 1.
tagMarks Marks(bool check, bool radio, size_t ids, bool whole) {
  tagMarks m;
  if (check)
    m.m_nCheck = ids > 1 && whole ? 2 : 1;
  else
    m.m_bRadio = radio;
  return m;
}

std::string FilterSettingsText(const char* name) {
  if (!name || !*name) return {};
  // At most 128 characters, never cutting one in two.
  std::string text;
  // Counts characters, not bytes, so a name in multibyte UTF-8 may yield more than 128 bytes.
  size_t chars = 0;
  for (const char* p = name; *p && chars < 128; ++chars) {
    // Bytes of the form 10xxxxxx continue the current UTF-8 character, so a two-byte letter moves
    // p by 2 but chars by 1. The terminating zero is no such byte, which ends the scan at the end
    // of the name.
    size_t n = 1;
    while ((p[n] & 0xC0) == 0x80) ++n;
    text.append(p, n);
    p += n;
  }
  std::string out;
  bool quote = false;
  // Doubling happens after the cut, so added quotes don't use up the 128 characters. The name a"b
  // becomes a""b and is then wrapped as "a""b"; a plain name without blank, tilde or quote is
  // returned unchanged.
  for (char c : text) {
    if (c == '"') out += '"';
    if (c == '"' || c == ' ' || c == '~') quote = true;
    out += c;
  }
  return quote ? "\"" + out + "\"" : out;
}

namespace {

std::string Fmt(const char* pattern, const std::string& name) { return QVFormatMessage(pattern, {name}); }

// A numbered list of at most 32 names.
std::vector<tagCpEntry> Numbered(const std::vector<tagCpMenuItem>& items, int32_t first) {
  // Ids run from first to first + 31, which for the match list is 200 to 231, the end of its
  // reserved range. Items beyond the 32nd get no entry.
  std::vector<tagCpEntry> out;
  for (size_t i = 0; i < items.size() && i < MAX_LISTED; ++i)
    out.push_back(tagCpEntry::Cmd(first + int32_t(i), items[i].m_strColumnName));
  return out;
}

}  // namespace

std::vector<tagCpEntry> BuildEntries(const tagCpMenuInput& in) {
  std::vector<tagCpEntry> out;
  // Each caller passes the property column of its own command, so within one menu some entries may
  // name the selection and others only the first column.
  auto name = [&](int32_t propertyCol) {
    return TargetName(in.m_nIDs, IsWholeSelection(in.m_setPropertyCols, propertyCol), in.m_strName.c_str());
  };
  // Key.
  if (!in.m_bRow || !in.m_bPlain || !in.m_bKeyed)
    out.push_back(tagCpEntry::Cmd(ID_KEY_ADD, in.m_bRow ? Fmt("Add %1!s! To Key", name(in.m_nKeyCol)) : "Add To Key"));
  else
    out.push_back(tagCpEntry::Cmd(ID_KEY_REMOVE, Fmt("Remove %1!s! From Key", name(in.m_nKeyCol))));
  out.push_back(tagCpEntry::Cmd(ID_CLEAR_KEY, "Clear Key"));
  out.push_back(tagCpEntry::Sep());

  // Match, or unmatch a matched pair.
  if (!in.m_bRow || in.m_bOtherMissing || !in.m_bOtherRow) {
    // Without a row, with a placeholder or with an empty name, the generic texts are used. The
    // candidates don't depend on the name: a plain row with an empty name still lists them.
    const bool named = in.m_bRow && in.m_bPlain && !in.m_strName.empty();
    const std::string select = named ? Fmt("Select %1!s! Match", in.m_strName) : "Select Match";
    const std::string to = named ? Fmt("&Match %1!s! To", in.m_strName) : "&Match To";
    const std::vector<tagCpMenuItem> none;
    const auto& candidates = in.m_bRow && in.m_bPlain ? in.m_vCandidates : none;
    out.push_back(tagCpEntry::Cmd(ID_SELECT_MATCH, select));
    std::vector<tagCpEntry> sub = Numbered(candidates, ID_MATCH_FIRST);
    // With 40 candidates the submenu shows 32, then a separator and the select-match command
    // again, which leaves a way to the 8 columns not listed.
    if (candidates.size() > MAX_LISTED) {
      sub.push_back(tagCpEntry::Sep());
      sub.push_back(tagCpEntry::Cmd(ID_SELECT_MATCH, select));
    }
    // The submenu stays in the menu when nothing can be matched or editing is not allowed; it is
    // only greyed.
    out.push_back(tagCpEntry::Sub(to, std::move(sub), candidates.empty() || !in.m_bAllowCpEdit));
  } else {
    // Passing -1 makes the whole-selection rule hold, so several columns always read as "Selection
    // (n)" here.
    out.push_back(tagCpEntry::Cmd(ID_UNMATCH, Fmt("&Unmatch %1!s!", name(-1))));
  }
  // Offered only when both sides have the same nonzero number of unmatched columns: 3 and 3 show
  // "Match All (3)", while 3 and 2 or 0 and 0 leave the entry out.
  if (in.m_nNewMine && in.m_nNewMine == in.m_nNewOther)
    out.push_back(tagCpEntry::Cmd(ID_MATCH_ALL, QVFormatMessage("Match &All (%1!d!)", {in.m_nNewMine})));
  if (in.m_nColNameDifs)
    out.push_back(tagCpEntry::Cmd(ID_UNMATCH_ALL, QVFormatMessage("Un&match All (%1!d!)", {in.m_nColNameDifs})));
  out.push_back(tagCpEntry::Sep());

  // Compare properties.
  if (in.m_bAllowExcludeFromSelect) {
    // An empty name gets its own text, as the pattern would leave a gap between the words.
    const std::string n = name(in.m_nSelectCol);
    out.push_back(tagCpEntry::Cmd(ID_EXCLUDE_SELECT, n.empty() ? "E&xclude from Select" : Fmt("E&xclude %1!s! from Select", n)));
  }
  out.push_back(tagCpEntry::Cmd(ID_IGNORE, Fmt("&Ignore %1!s!", name(in.m_nIgnoreCol))));
  out.push_back(tagCpEntry::Cmd(ID_LTRIM, "&Left Trim"));
  out.push_back(tagCpEntry::Cmd(ID_RTRIM, in.m_strRTrimTip.empty() ? "&Right Trim" : "&Right Trim " + in.m_strRTrimTip));
  out.push_back(tagCpEntry::Cmd(ID_CASE, "&Case Insensitive"));
  out.push_back(tagCpEntry::Sub(in.m_strParseLabel.empty() ? "Parse As" : Fmt("Parse As %1!s!", in.m_strParseLabel),
                                {tagCpEntry::Cmd(ID_PARSE_CLEAR, "Clear"), tagCpEntry::Sep(),
                                 tagCpEntry::Cmd(ID_PARSE_SQL, "SQL"), tagCpEntry::Cmd(ID_PARSE_TEXT, "Text")},
                                !in.m_bParseTypeEnabled));
  out.push_back(tagCpEntry::Cmd(ID_NILL, "&Nill is NULL"));
  out.push_back(tagCpEntry::Cmd(ID_ZERO, "&Zero is NULL"));
  const bool countAll = IsWholeSelection(in.m_setPropertyCols, in.m_nCountCol) && in.m_nIDs > 1;
  out.push_back(tagCpEntry::Cmd(ID_COUNT_UNIQUE, countAll ? QVFormatMessage("C&ount Selection (%1!d!) Unique Differences",
                                                                           {int64_t(in.m_nIDs)})
                                                          : "C&ount Unique Differences"));
  out.push_back(tagCpEntry::Sep());

  // Hidden columns.
  if (in.m_bAllowSetHide) {
    out.push_back(tagCpEntry::Sub("Show", Numbered(in.m_vHidden, ID_SHOW_FIRST), in.m_vHidden.empty()));
    out.push_back(tagCpEntry::Cmd(ID_HIDE, Fmt("&Hide %1!s!", name(in.m_nVisibleCol))));
  }
  // Update properties.
  if (in.m_bUpdatable) {
    out.push_back(tagCpEntry::Sep());
    const std::string n = name(in.m_nUpdateCol);
    out.push_back(tagCpEntry::Cmd(ID_UP_EXCLUDE, n.empty() ? "&Exclude from Update" : Fmt("&Exclude %1!s! from Update", n)));
    out.push_back(tagCpEntry::Cmd(ID_UP_RTRIM, "&Right Trim Updates"));
    out.push_back(tagCpEntry::Cmd(ID_UP_NILL, "&Nill is NULL Updates"));
    out.push_back(tagCpEntry::Cmd(ID_UP_ZERO, "&Zero is NULL Updates"));
    out.push_back(tagCpEntry::Cmd(ID_UP_STAMP, "Stamp Initial Value"));
  }
  // Content type, last.
  out.push_back(tagCpEntry::Sep());
  std::string ext = in.m_nIDs > 1 ? "Content Type selection" : "Content Type";
  // The current type is shown only for a single column with a row; for several columns the label
  // speaks of the selection, since one type need not hold for all.
  if (in.m_bRow && !in.m_strExt.empty() && in.m_nIDs <= 1) ext = Fmt("Content Type %1!s!", in.m_strExt);
  std::vector<tagCpEntry> exts = {tagCpEntry::Cmd(ID_EXT_EDIT, "Edit..."), tagCpEntry::Cmd(ID_EXT_CLEAR, "Clear"),
                                  tagCpEntry::Sep()};
  // The 32-entry limit keeps the ids within 2200 to 2231, the range IsMarkedEntry recognizes.
  for (size_t i = 0; i < in.m_vExts.size() && i < MAX_LISTED; ++i)
    exts.push_back(tagCpEntry::Cmd(ID_EXT_FIRST + int32_t(i), in.m_vExts[i]));
  out.push_back(tagCpEntry::Sub(ext, std::move(exts), !in.m_bExtEnabled));
  return out;
}

// ---- the row-filter submenu ------------------------------------------------------------------------

std::string PairName(const std::string& mine, const std::string& other) {
  // The sizes are compared first because this form of std::equal reads as many characters from
  // other as mine has.
  const bool same = mine.size() == other.size() &&
                    std::equal(mine.begin(), mine.end(), other.begin(), [](char a, char b) {
                      // The cast to unsigned char is required: std::tolower is undefined for
                      // negative values, which bytes above 127 can have as plain char. "Name" and
                      // "NAME" give "Name", "Name" and "Title" give "Name / Title".
                      return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
                    });
  return same ? mine : mine + " / " + other;
}

tagCpEntry BuildRowFilterMenu(const tagRowFilterInput& in) {
  struct Fixed {
    int32_t id;
    const char* text;
    const char* accel;
  };
  // A row with a null text stands for a separator.
  static const Fixed fixed[] = {{ID_RF_CLEAR, "C&lear", "Ctrl+K, Ctrl+0"}, {0, nullptr, nullptr},
                                {ID_RF_NEW1, "New &1", "Ctrl+K, Ctrl+1"},  {ID_RF_NEW2, "New &2", "Ctrl+K, Ctrl+2"},
                                {ID_RF_DIF, "&Different", "Ctrl+K, Ctrl+3"}, {ID_RF_SAME, "&Same", "Ctrl+K, Ctrl+4"},
                                {0, nullptr, nullptr},                     {ID_RF_INVERT, "In&vert", "Ctrl+K, Ctrl+I"}};
  std::vector<tagCpEntry> items;
  for (const Fixed& f : fixed) {
    if (!f.text) {
      items.push_back(tagCpEntry::Sep());
      continue;
    }
    // The tab separates the label from the accelerator shown beside it; a context menu gets the
    // label alone.
    items.push_back(tagCpEntry::Cmd(f.id, in.m_bPopup ? f.text : std::string(f.text) + "\t" + f.accel));
  }
  if (!in.m_vDifPairs.empty()) {
    items.push_back(tagCpEntry::Sep());
    for (size_t i = 0; i < in.m_vDifPairs.size() && i < MAX_DIF_COLS; ++i)
      items.push_back(tagCpEntry::Cmd(ID_RF_DIF_COL_FIRST + int32_t(i), in.m_vDifPairs[i]));
  }
  bool first = true;
  for (uint32_t side : {0u, 1u}) {
    // A context menu keeps only its own side; the mask brings m_nSide to 0 or 1.
    if (in.m_bPopup && side != (in.m_nSide & 1)) continue;
    const tagRowFilterSide& s = in.m_sides[side];
    // Any looks at the four flags alone, so update columns are listed only for a side with at
    // least one flag set.
    if (!s.Any()) continue;
    // One separator precedes the first side that has entries, so none is left dangling when
    // neither side has.
    if (first) items.push_back(tagCpEntry::Sep());
    first = false;
    std::vector<tagCpEntry> entries;
    // Adding the side picks the id: deletes are 350 for side 0 and 351 for side 1.
    if (s.m_bDeletes) entries.push_back(tagCpEntry::Cmd(ID_RF_DELETES + int32_t(side), "&Deletes"));
    if (s.m_bInserts) entries.push_back(tagCpEntry::Cmd(ID_RF_INSERTS + int32_t(side), "&Inserts"));
    if (s.m_bUpdates) entries.push_back(tagCpEntry::Cmd(ID_RF_UPDATES + int32_t(side), "&Updates"));
    if (s.m_bErrors) entries.push_back(tagCpEntry::Cmd(ID_RF_ERRORS + int32_t(side), "&Errors"));
    if (!s.m_vUpdCols.empty()) {
      entries.push_back(tagCpEntry::Sep());
      const int32_t base = side ? ID_RF_UPD_COL1_FIRST : ID_RF_UPD_COL0_FIRST;
      // 29 columns fill 370 to 398 for side 0 and 400 to 428 for side 1, so the two ranges never
      // meet.
      for (size_t i = 0; i < s.m_vUpdCols.size() && i < MAX_UPD_COLS; ++i)
        entries.push_back(tagCpEntry::Cmd(base + int32_t(i), s.m_vUpdCols[i]));
    }
    // The popup shows the side's entries inline, while the frame menu wraps them in a submenu
    // titled for the side, which tells the two sides apart.
    if (in.m_bPopup)
      items.insert(items.end(), entries.begin(), entries.end());
    else
      items.push_back(tagCpEntry::Sub(s.m_strTitle, std::move(entries), false));
  }
  return tagCpEntry::Sub("&Row Filter", std::move(items), false);
}

}  // namespace cpmenu
