// The columns of the settings list: the key position, name and hide flag
// always, the other groups as the view asks; the same columns on both sides.
#include "tlymcmp/settings/ostrelcmpsettings.h"

namespace {

using SlBuf = tagTDOstrelCmpSettingsBuf;
using SlOpt = tagCmpColFilterOption;

// One list column: the settings column, its heading, alignment (0 left,
// 1 right, 2 centred), the image its cells show, and the view choice it
// waits for (none: always shown).
struct SettingsListCol {
  // The address of the buffer's static name pointer, not the name itself; GetColInfo reads through
  // it when it builds the list.
  const char* const* name;
  const char* label;
  int32_t align;
  int32_t image;
  // A pointer to a bool member, so one loop can test whichever option a column waits for. It must
  // be checked for nullptr before it is applied to the options.
  bool SlOpt::* shownBy;
};

// Table order is list order. GetColInfo puts the key position column in front, so the list has 4
// columns with all options off and 28 with all on. m_bShowSelect alone adds three: the select
// flag, Null and Identity.
constexpr SettingsListCol kSettingsListCols[] = {
    {&SlBuf::szCN_key_seq, "Key", 1, 16365, nullptr},
    {&SlBuf::szCN_column_name, "Column", 0, -1, nullptr},
    {&SlBuf::szCN_column_name_other, "Match", 0, -1, &SlOpt::m_bShowMatch},
    {&SlBuf::szCN_data_type, "SQL Data Type", 0, -1, &SlOpt::m_bShowDataType},
    {&SlBuf::szCN_column_size, "Size", 1, -1, &SlOpt::m_bShowSize},
    {&SlBuf::szCN_decimal_digits, "Scale", 1, -1, &SlOpt::m_bShowScale},
    {&SlBuf::szCN_desc_unsigned, "Unsigned", 1, -1, &SlOpt::m_bShowUnsigned},
    {&SlBuf::szCN_select_ind, "Exclude from Select", 2, 16185, &SlOpt::m_bShowSelect},
    {&SlBuf::szCN_visible_ind, "Hide", 2, 16260, nullptr},
    {&SlBuf::szCN_cmp_ind, "Ignore", 2, 16230, &SlOpt::m_bShowCompare},
    {&SlBuf::szCN_ltrim_ind, "Left Trim", 2, 16275, &SlOpt::m_bShowCompare},
    {&SlBuf::szCN_rtrim_ind, "Right Trim", 2, 16290, &SlOpt::m_bShowCompare},
    {&SlBuf::szCN_case_sensitive_ind, "Case Insensitive", 2, 16335, &SlOpt::m_bShowCompare},
    {&SlBuf::szCN_nill_is_null_ind, "nill is null", 0, -1, &SlOpt::m_bShowCompare},
    {&SlBuf::szCN_zero_is_null_ind, "zero is null", 2, -1, &SlOpt::m_bShowCompare},
    {&SlBuf::szCN_parse_type_cd, "Parse As", 2, -1, &SlOpt::m_bShowCompare},
    {&SlBuf::szCN_count_unique_dif_ind, "Count Unique Differences", 2, 16350, &SlOpt::m_bShowUniqueDif},
    {&SlBuf::szCN_ext, "Content Type", 0, -1, &SlOpt::m_bShowContentType},
    {&SlBuf::szCN_nullable, "Null", 0, -1, &SlOpt::m_bShowSelect},
    {&SlBuf::szCN_identity_ind, "Identity", 0, -1, &SlOpt::m_bShowSelect},
    {&SlBuf::szCN_upd_ind, "Exclude from Update", 2, 16215, &SlOpt::m_bShowUpdate},
    {&SlBuf::szCN_upd_rtrim_ind, "Right Trim Updates", 2, 16305, &SlOpt::m_bShowUpdate},
    {&SlBuf::szCN_upd_nill_is_null_ind, "nill is null updates", 2, -1, &SlOpt::m_bShowUpdate},
    {&SlBuf::szCN_upd_zero_is_null_ind, "zero is null updates", 2, -1, &SlOpt::m_bShowUpdate},
    {&SlBuf::szCN_initial_value, "Initial Value", 0, -1, &SlOpt::m_bShowUpdate},
    {&SlBuf::szCN_stamp_ind, "Stamp Updates with Initial Value", 2, 16320, &SlOpt::m_bShowUpdate},
    {&SlBuf::szCN_ordinal_position, "Id", 1, -1, &SlOpt::m_bShowId},
};

}  // namespace

void COstrelCmpSettings::AddDoColInfo(std::vector<tagDOColInfo>& list, const char* name, const char* label,
                                      int32_t align, int32_t image) const {
  tagDOColInfo d;
  d.m_strName = name;
  d.m_strLabel = label;
  // The number is looked up in the store of side 0 whichever side the entry is for, so a column
  // has the same number on both sides. Without a store it is -1 and the column is still listed.
  const CDOstrelCmpSettings* store = GetSettingsDo(0);
  d.m_nDataCol = store ? static_cast<int32_t>(store->GetResultSetCol(name, true)) : -1;
  d.m_nAlign = align;
  d.m_nImage = image;
  list.push_back(std::move(d));
}

uint32_t COstrelCmpSettings::GetColInfo(std::vector<tagColInfo>& infos, std::vector<uint64_t>& listed,
                                        std::vector<uint64_t>& filteredOut, uint32_t& count1, uint32_t& count2,
                                        const tagCmpColFilterOption& opt) const {
  infos.clear();
  listed.clear();
  filteredOut.clear();
  count1 = count2 = 0;
  std::vector<tagDOColInfo> sides[2];
  // The sides are built as two full lists under the same options, so they have equal length and
  // order; the join below relies on that.
  for (int s : {0, 1}) {
    // The heading is picked per side, so one side can read AK while the other reads PK.
    AddDoColInfo(sides[s], SlBuf::szCN_rs_key_seq, IsAKKeySeq(s) ? "AK" : "PK", 1, -1);
    for (const SettingsListCol& c : kSettingsListCols)
      if (!c.shownBy || opt.*c.shownBy) AddDoColInfo(sides[s], *c.name, c.label, c.align, c.image);
  }
  const CDOstrelCmpSettings* store = GetSettingsDo(0);
  for (size_t i = 0; i < sides[0].size(); ++i) {
    // Index i names the same settings column in both lists.
    tagColInfo info{{sides[0][i], sides[1][i]}};
    for (tagDOColInfo& d : info.m_side) {
      // A value-mapped column aligns as its map shows its values.
      const tagValueMap* vm = store && d.m_nDataCol >= 0 ? store->GetValueMap(d.m_nDataCol) : nullptr;
      // The map's alignment replaces the one from the table, so a table value of 2 holds only
      // where the column has no map or a map that is none.
      if (vm && !vm->IsNone()) d.m_nAlign = vm->GetType().GetAlignment();
    }
    infos.push_back(std::move(info));
  }
  return static_cast<uint32_t>(infos.size());
}
