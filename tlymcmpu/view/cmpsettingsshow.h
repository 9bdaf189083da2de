// What the column settings view decides apart from its windows: which of
// its columns show (ten switches per owning comparison kind, shared by every
// settings view of that kind and kept in the profile), the column filter
// option the lists' filter menu reads, when Clear Settings is offered and
// when it must ask first, and how far the other side's list scrolls so that
// both lists start at the same row after a match.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "tlymcomu/types/settingsshowcol.h"

struct tagCmpColFilterOption;

class COstrelCmpSettingsShow {
 public:
  static constexpr int ID_CLEAR_SETTINGS = 1833;
  static constexpr const char* CLEAR_SETTINGS_QUESTION =
      "Clear settings will clear comparison data.\nDo you want to continue?";

  // The view of a data comparison of the owning kind (its code; the None
  // kind's code for a view without an owning comparison view). The
  // switches are kept under `section`, the settings view's own kind.
  COstrelCmpSettingsShow(std::string ownerKindCD, std::string section);

  // Reads the kind's ten switches from the profile into the shared table
  // (stored as exactly 1 means on; none stored, the switch's default).
  void Restore();
  bool IsShow(const SETTINGSSHOWCOL& sw) const;
  bool IsShowColumnMatch() const { return IsShow(SETTINGSSHOWCOL::Match); }
  bool IsShowDataType() const { return IsShow(SETTINGSSHOWCOL::data_type); }
  bool IsShowSQLDataType() const { return IsShow(SETTINGSSHOWCOL::sql_data_type); }
  bool IsShowColumnSize() const { return IsShow(SETTINGSSHOWCOL::column_size); }
  bool IsShowDecimalDigits() const { return IsShow(SETTINGSSHOWCOL::decimal_digits); }
  bool IsShowDescUnsigned() const { return IsShow(SETTINGSSHOWCOL::desc_unsigned); }
  bool IsShowColID() const { return IsShow(SETTINGSSHOWCOL::col_id); }
  bool IsShowColComparison() const { return IsShow(SETTINGSSHOWCOL::Comparison); }
  bool IsShowColUpdate() const { return IsShow(SETTINGSSHOWCOL::Update); }
  bool IsShowCountUniqueDif() const { return IsShow(SETTINGSSHOWCOL::CountUniqueDif); }
  // Sets a switch: nothing when it already has the value; else stored in
  // the table and the profile, and `changed` runs (the view rebuilds its
  // columns and its search filter follows). Whether it changed.
  bool ShowCol(const SETTINGSSHOWCOL& sw, bool on, const std::function<void()>& changed = {});

  // The columns a list has now, by switch id; whether they disagree with
  // the switches (the update column counts only where updates apply).
  bool IsColumnDisplayStale(const std::array<bool, 10>& shown, bool updatesApplicable) const;
  // The option the column filter menu reads.
  void SetColFilterOption(tagCmpColFilterOption& option, bool allowExcludeFromSelect) const;

  // Clear Settings: offered for a data comparison that is not active, not a
  // new virtual comparison, and whose settings are set in full; asked
  // first when the owning view keeps its rows (retrieves not on demand) and
  // there are rows or a retrieve that may go on.
  static bool IsClearSettingsEnabled(bool hasData, bool active, bool virtualNew, bool setNA, bool partiallySet);
  static bool IsClearSettingsAsked(bool retrieveOnDemand, uint64_t rows, bool allowContinue, bool retrieved);
  static std::string GetClearSettingsText(bool menuNotPopup);
  // The pixels the other list scrolls so that its top row is this list's.
  static int GetAlignScroll(int32_t topThis, int32_t topOther, int rowHeight) {
    return (topThis - topOther) * rowHeight;
  }

  const std::string& GetOwnerKind() const { return m_strOwner; }
  // Forgets the shared table (a new process).
  static void ResetShared();

 private:
  std::string m_strOwner;
  std::string m_strSection;
};
