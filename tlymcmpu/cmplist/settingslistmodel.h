// What the column-settings list decides without a window: which settings
// columns it shows for the view's options (in their fixed order, with their
// headers, alignment, pictures and groups), which command a click or Space
// on a column's cell runs, when a click toggles at all, when the list has
// nothing to show, and how a stored parse-type code finds its entry.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace settingslist {

enum class GROUP : uint8_t { None, Match, ID, DataType, SQLDataType, Size, Decimal, Unsigned, Comparison, Unique, Update };

// One settings column: its data-object column, header, format (0 left,
// 1 right, 2 centred), header picture (0 none), tool tip, and the option
// that shows it.
struct tagColumnDef {
  const char* m_szDoCol;
  const char* m_szHeader;
  int32_t m_nFormat;
  int32_t m_nImage;
  const char* m_szToolTip;
  enum SHOW : uint8_t { Always, Match, DataType, SQLDataType, Size, Decimal, Unsigned, Exclusion, Comparison, Unique,
                        Hiding, Update, ID } m_nShow;
};
const std::vector<tagColumnDef>& AllColumns();

// The view's show-column options and what the data comparison allows.
struct tagShowOptions {
  bool m_bMatch = true, m_bDataType = false, m_bSQLDataType = false, m_bSize = false, m_bDecimal = false,
       m_bUnsigned = false, m_bComparison = true, m_bUnique = false, m_bUpdate = false, m_bUpdatesApplicable = false,
       m_bID = false;
  bool m_bExclusionApplicable = true, m_bHidingApplicable = true;
};
// The shown columns, in order.
std::vector<const tagColumnDef*> ShownColumns(const tagShowOptions& o);

// The command a click or Space on the column runs: 0 for a column edited
// in place or shown only.
int32_t ClickCommand(const char* doCol);
// A click toggles only on a row, without Alt, and while the match tool is idle.
bool ClickToggles(int32_t row, bool alt, bool matchToolActive);

constexpr const char* NOT_APPLICABLE = "Comparison settings not applicable";
// Nothing to show: no settings comparison or no data comparison behind it.
bool IsDisplayNA(bool hasSettings, bool hasDataCmp);

// The entry of a stored parse-type code among the drop-down's codes (-1
// with the warning text when it is not listed; -1 and no text for NULL).
int32_t FindParseTypeEntry(const std::vector<std::string>& codes, const char* stored, std::string& warning);

// What an in-place editor's text stores: trimmed at both ends.
std::string TrimEdit(const std::string& text);

// The position of the data-object column among AllColumns(), -1 when none.
int32_t ColumnIndex(const char* doCol);

// The sample each header's remembered width starts from when the list is
// made (the header text itself where no sample is given).
struct tagWidthSample {
  const char* m_szHeader;
  const char* m_szSample;
};
const std::vector<tagWidthSample>& WidthSamples();

// Refreshing the settings clears compared rows: ask first unless the data
// window retrieves on demand or there are no rows to lose.
bool RefreshAsks(bool retrieveOnDemand, bool hasResults, bool canContinue, bool retrieved);

}  // namespace settingslist
