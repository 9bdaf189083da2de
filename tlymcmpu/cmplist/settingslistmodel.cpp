/*
 * Keeps the decisions of the column-settings list as plain functions over constant tables, with no
 * state that changes between calls. One table fixes the order and traits of the settings columns;
 * the option filter returns pointers into it and the index lookup returns positions in it. Clicks
 * go through a second table that is keyed by the same data-object column names, so a name changed
 * in one has to change in the other.
 */
#include "tlymcmpu/cmplist/settingslistmodel.h"

#include <cstring>

#include "qvcom/base/qvformat.h"
#include "tlymcmpu/cmplist/cpmenumodel.h"

namespace settingslist {

const std::vector<tagColumnDef>& AllColumns() {
  using D = tagColumnDef;
  // Built once on the first call and never changed, so the pointers ShownColumns() hands out stay
  // valid. The row order is both the display order and the numbering of ColumnIndex():
  // "column_name" is 2 now, and a row inserted above it would make it 3.
  static const std::vector<tagColumnDef> cols = {
      {"key_seq", "Key", 2, 16365, "Comparison Key", D::Always},
      {"rs_key_seq", "PK", 2, 0, "Primary Key", D::Always},
      {"column_name", "Column", 0, 0, nullptr, D::Always},
      {"column_name_other", "Match", 0, 0, nullptr, D::Match},
      {"type_name", "Data Type", 0, 0, nullptr, D::DataType},
      {"data_type", "SQL Data Type", 0, 0, nullptr, D::SQLDataType},
      {"column_size", "Size", 1, 0, nullptr, D::Size},
      {"decimal_digits", "Scale", 1, 0, nullptr, D::Decimal},
      {"desc_unsigned", "Unsigned", 1, 0, nullptr, D::Unsigned},
      {"select_ind", "Exclude from Select", 2, 16185, "Exclude from Select", D::Exclusion},
      {"cmp_ind", "Ignore", 2, 16230, "Ignore", D::Comparison},
      {"ltrim_ind", "Left Trim", 2, 16275, "Left Trim", D::Comparison},
      {"rtrim_ind", "Right Trim", 2, 16290, "Right Trim", D::Comparison},
      {"case_sensitive_ind", "Case Insensitive", 2, 16335, "Case Insensitive", D::Comparison},
      {"parse_type_cd", "Parse As", 0, 0, nullptr, D::Comparison},
      {"nill_is_null_ind", "Nill is NULL", 0, 0, "Nill is NULL", D::Comparison},
      {"zero_is_null_ind", "Zero is NULL", 0, 0, "Zero is NULL", D::Comparison},
      {"count_unique_dif_ind", "Count Unique Differences", 2, 16350, "Count Unique Differences", D::Unique},
      {"visible_ind", "Hide", 2, 16260, "Hide", D::Hiding},
      {"nullable", "Null", 0, 0, nullptr, D::Exclusion},
      {"identity_ind", "Identity", 0, 0, nullptr, D::Exclusion},
      {"upd_ind", "Exclude from Update", 2, 16215, "Exclude from Update", D::Update},
      {"upd_rtrim_ind", "Right Trim Updates", 2, 16305, "Right Trim Updates", D::Update},
      {"upd_nill_is_null_ind", "Nill is Null Updates", 0, 0, "Nill is Null Updates", D::Update},
      {"upd_zero_is_null_ind", "Zero is Null Updates", 0, 0, "Zero is Null Updates", D::Update},
      {"initial_value", "Initial Value", 0, 0, nullptr, D::Update},
      {"stamp_ind", "Stamp Updates with Initial Value", 2, 16320, "Stamp Updates with Initial Value", D::Update},
      {"ext", "Content Type", 0, 0, "Content Type", D::Always},
      {"ordinal_position", "Id", 1, 0, nullptr, D::ID},
  };
  return cols;
}

// Walks the whole table in order and keeps the rows whose option is on. The default options give
// 16 columns: 4 Always, 1 Match, 3 Exclusion, 7 Comparison and 1 Hiding.
std::vector<const tagColumnDef*> ShownColumns(const tagShowOptions& o) {
  std::vector<const tagColumnDef*> out;
  for (const tagColumnDef& c : AllColumns()) {
    bool shown = false;
    switch (c.m_nShow) {
      case tagColumnDef::Always: shown = true; break;
      case tagColumnDef::Match: shown = o.m_bMatch; break;
      case tagColumnDef::DataType: shown = o.m_bDataType; break;
      case tagColumnDef::SQLDataType: shown = o.m_bSQLDataType; break;
      case tagColumnDef::Size: shown = o.m_bSize; break;
      case tagColumnDef::Decimal: shown = o.m_bDecimal; break;
      case tagColumnDef::Unsigned: shown = o.m_bUnsigned; break;
      case tagColumnDef::Exclusion: shown = o.m_bExclusionApplicable; break;
      case tagColumnDef::Comparison: shown = o.m_bComparison; break;
      case tagColumnDef::Unique: shown = o.m_bUnique; break;
      case tagColumnDef::Hiding: shown = o.m_bHidingApplicable; break;
      // Both flags are needed: with m_bUpdate on but m_bUpdatesApplicable off, the six update
      // columns stay hidden.
      case tagColumnDef::Update: shown = o.m_bUpdatesApplicable && o.m_bUpdate; break;
      case tagColumnDef::ID: shown = o.m_bID; break;
    }
    if (shown) out.push_back(&c);
  }
  return out;
}

int32_t ClickCommand(const char* doCol) {
  static const struct {
    const char* col;
    int32_t cmd;
  } clicks[] = {{"key_seq", cpmenu::ID_KEY_ADD},
                {"cmp_ind", cpmenu::ID_IGNORE},
                {"ltrim_ind", cpmenu::ID_LTRIM},
                {"rtrim_ind", cpmenu::ID_RTRIM},
                {"case_sensitive_ind", cpmenu::ID_CASE},
                {"nill_is_null_ind", cpmenu::ID_NILL},
                {"zero_is_null_ind", cpmenu::ID_ZERO},
                {"select_ind", cpmenu::ID_EXCLUDE_SELECT},
                {"upd_ind", cpmenu::ID_UP_EXCLUDE},
                {"upd_rtrim_ind", cpmenu::ID_UP_RTRIM},
                {"upd_nill_is_null_ind", cpmenu::ID_UP_NILL},
                {"upd_zero_is_null_ind", cpmenu::ID_UP_ZERO},
                {"stamp_ind", cpmenu::ID_UP_STAMP},
                {"count_unique_dif_ind", cpmenu::ID_COUNT_UNIQUE},
                {"visible_ind", cpmenu::ID_HIDE}};
  // Null, an unknown name and a column with no toggle, such as "parse_type_cd", all give 0, so
  // callers can't tell them apart.
  if (!doCol) return 0;
  for (const auto& c : clicks)
    if (std::strcmp(c.col, doCol) == 0) return c.cmd;
  return 0;
}

bool ClickToggles(int32_t row, bool alt, bool matchToolActive) { return row >= 0 && !alt && !matchToolActive; }

bool IsDisplayNA(bool hasSettings, bool hasDataCmp) { return !(hasSettings && hasDataCmp); }

int32_t FindParseTypeEntry(const std::vector<std::string>& codes, const char* stored, std::string& warning) {
  warning.clear();
  if (!stored) return -1;
  std::string code = stored;
  // Only trailing spaces go: "AB  " finds "AB", but " AB" does not. For a code of spaces alone,
  // find_last_not_of gives npos, npos + 1 wraps to 0 and the whole string is erased, so it can
  // match only an empty entry.
  code.erase(code.find_last_not_of(' ') + 1);
  for (size_t i = 0; i < codes.size(); ++i)
    if (codes[i] == code) return int32_t(i);
  warning = QVFormatMessage("Parset type code %1!s! was not found in the dropdown list", {code});
  return -1;
}

std::string TrimEdit(const std::string& text) {
  const char* blanks = " \t\r\n";
  const size_t a = text.find_first_not_of(blanks);
  // Text of blanks alone must leave here, since substr throws when it starts at npos.
  if (a == std::string::npos) return {};
  // For "  ab " the first kept position is 2 and the last is 3, so the length is 3 - 2 + 1 = 2.
  return text.substr(a, text.find_last_not_of(blanks) - a + 1);
}

// Counts among all columns, not the shown ones: "ext" is 27 here, yet under the default options it
// stands at 15 in the ShownColumns() result.
int32_t ColumnIndex(const char* doCol) {
  if (!doCol) return -1;
  const std::vector<tagColumnDef>& cols = AllColumns();
  for (size_t i = 0; i < cols.size(); ++i)
    if (std::strcmp(cols[i].m_szDoCol, doCol) == 0) return int32_t(i);
  return -1;
}

const std::vector<tagWidthSample>& WidthSamples() {
  // Entries are keyed by header text, spelled exactly as in AllColumns(), so a renamed header has
  // to change in both places.
  static const std::vector<tagWidthSample> samples = {
      {"Id", "999"},
      {"Column", "01234567890123456"},
      {"Match", "01234567890123456"},
      {"Data Type", "VARCHAR2(2000)"},
      {"SQL Data Type", "SQL_TYPE_TIMESTAMP"},
      {"Size", "9999"},
      {"Content Type", "WWW"},
      {"Scale", nullptr},
      {"Unsigned", nullptr},
      {"Nill is NULL", nullptr},
      {"Zero is NULL", nullptr},
      {"Nill is Null Updates", nullptr},
      {"Zero is Null Updates", nullptr},
      {"Parse As", nullptr},
      {"PK", nullptr},
      {"Initial Value", nullptr},
      {"Identity", nullptr},
  };
  return samples;
}

bool RefreshAsks(bool retrieveOnDemand, bool hasResults, bool canContinue, bool retrieved) {
  if (retrieveOnDemand) return false;
  // Having no results is not enough to skip the question: a comparison that has retrieved and can
  // still continue would lose that too, so it asks.
  if (!hasResults && (!canContinue || !retrieved)) return false;
  return true;
}

}  // namespace settingslist
