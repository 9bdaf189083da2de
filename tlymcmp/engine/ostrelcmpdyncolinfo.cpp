// The list columns of a data comparison and their header tool tips, derived
// from the column settings comparison: which pairs show, which are hidden,
// excluded from the select or filtered out, and how each is labelled.
#include <algorithm>

#include "qvcom/dialect/qvsqltypes.h"
#include "qvcom/values/qvodbcdatatype.h"
#include "tlymcmp/engine/cmpcountertip.h"
#include "tlymcmp/engine/ostrelcmpdyn.h"
#include "tlymcmp/settings/ostrelcmpsettings.h"
#include "tlymcom/options/ostreloption.h"

namespace {

// Column settings are turned into display data by mapping a settings row to its data column by
// name, testing it against a filter mask and building its label, alignment and tool tip.
// GetColInfo drives this for the whole list: it walks the settings items, fills both sides of
// each, and sorts every item by exclusion first, then by filter and visibility. The key,
// difference and precision answers come from the data comparison itself, so they change once it
// has been compared. Without a settings comparison the list and the tool tips come back empty.
bool SettingsIndSet(SQLLEN ind) { return ind != SQL_NULL_DATA; }

// Selected in its result set: a result-set position and the select flag.
bool IsSettingsRowSelected(const tagTDOstrelCmpSettingsBuf* r) {
  return r && SettingsIndSet(r->rs_column_no_ind) && SettingsIndSet(r->select_ind_ind) && r->select_ind != 0;
}

}  // namespace

// The link between settings and data is the column name, not a position. The result is -1 when the
// side has no store, or the row is null or has no name; callers test for a negative value before
// using it as an index.
int64_t COstrelCmpDyn::GetSettingsDataCol(int side, const SettingsRow* row) const {
  const CDOstrelCmpDyn* d = GetDoDyn(side);
  if (!d || !row || !SettingsIndSet(row->column_name_ind)) return -1;
  return d->GetResultSetCol(row->column_name, true);
}

bool COstrelCmpDyn::IsPartOfKeyEx(int side, int64_t col, const std::vector<tagColPair>& key) {
  // The sign is tested before the cast, because -1 would turn into the largest uint32_t and be
  // searched for as a real column.
  return col >= 0 && std::any_of(key.begin(), key.end(), [&](const tagColPair& p) {
           return p.m_aCol[side & 1] == static_cast<uint32_t>(col);
         });
}

bool COstrelCmpDyn::IsPartOfEffectiveKey(int side, int64_t col) const {
  if (col < 0) return false;
  std::vector<tagColPair> key;
  GetEffectiveKey(key);
  return IsPartOfKeyEx(side, col, key);
}

// Decides in stages: an empty mask passes everything, then come columns that exist on one side,
// then matched columns selected on both sides, then the non-key and update-excluded tests. The
// first rule that applies answers, so the order of the tests is part of the result.
bool COstrelCmpDyn::IsPassColFilter(bool otherMissing, const PlaceHolderType* placeHolder, int side, int64_t col,
                                    uint64_t item, const tagCmpColFilterOption& opt) const {
  using F = tagCmpColFilterOption;
  if (opt.m_nMask == 0) return true;
  side &= 1;
  const bool forNew = placeHolder == &PlaceHolderType::ForNew;
  // New0 and New1 name absolute sides, while otherMissing and the placeholder are relative to the
  // side asked. Asked for side 0, a column found only there has otherMissing set and answers New0;
  // one found only on side 1 shows as a ForNew placeholder and answers New1.
  if (opt.Has(F::New0) && (side == 0 ? otherMissing : forNew)) return true;
  if (opt.Has(F::New1) && (side == 0 ? forNew : otherMissing)) return true;
  const SettingsRow* rows[2] = {GetSettingsRowOfItem(0, item), GetSettingsRowOfItem(1, item)};
  const bool compared = IsCompared();
  // Before a comparison there is no comparison key yet, so the effective key stands in for it.
  auto isKey = [&](int s, int64_t c) { return compared ? IsPartOfComparisonKey(s, c) : IsPartOfEffectiveKey(s, c); };
  const bool none = !placeHolder || placeHolder == &PlaceHolderType::None;
  if (!otherMissing && none && IsSettingsRowSelected(rows[0]) && IsSettingsRowSelected(rows[1])) {
    if (opt.Has(F::Matched)) return true;
    if (col >= 0) {
      // For an ignored match that is neither compared nor a key column this is the final answer:
      // with Ignore off, it is rejected even if NonKey or ExclUpd is on.
      if (rows[side]->IsIgnoredMatch() && !GetResultSetCp(side, col).m_bCompare && !isKey(side, col))
        return opt.Has(F::Ignore);
      if (compared) {
        const uint64_t difs = GetColDifCount(side, col);
        if ((opt.Has(F::Dif) && difs) || (opt.Has(F::Same) && !difs)) return true;
      }
      if (opt.Has(F::Key) && isKey(side, col)) return true;
    }
  }
  // Non-key and update-excluded columns, looked for on both sides.
  for (int s : {side, side ^ 1}) {
    const int64_t c = s == side ? col : GetSettingsDataCol(s, rows[s]);
    if (c < 0 || !rows[s]) continue;
    // A placeholder on the side asked has no column of its own there, so it cannot count as a
    // non-key column of that side.
    const bool placeHeld = s == side && forNew;
    if (opt.Has(s ? F::NonKey1 : F::NonKey0) && IsSettingsRowSelected(rows[s]) && !placeHeld && !isKey(s, c)) return true;
    if (opt.Has(s ? F::ExclUpd1 : F::ExclUpd0) && !GetResultSetUp(s, c).m_bUpdate) return true;
  }
  // Difference counts mean nothing before a comparison, so a mask of only Dif and Same lets the
  // column through here. Dif with Key still rejects it, because Key remains after the two bits are
  // masked out.
  return !compared && (opt.m_nMask & ~(F::Dif | F::Same)) == 0;
}

std::string COstrelCmpDyn::GetEffectivePropertyTsPrecToolTip() const {
  const tagTsPrec& captured = GetTsPrec();
  // A captured precision wins over the properties; -1 decimals means none was captured. With 6
  // captured decimals the text starts "6, " and ends with the math label, with no inheritance
  // mark.
  if (captured.m_nDecimals != -1)
    return std::to_string(captured.m_nDecimals) + ", " + captured.m_pMath->GetLabel();
  bool unset = false, inherit = false;
  GetPropertyTsPrecDecimals(unset, inherit);
  std::string decimals = std::to_string(GetEffectivePropertyTsPrecDecimals());
  if (inherit) decimals = FormatInherit(decimals.c_str());
  const bool mathInherited = GetPropertyTsPrecDecimalsMath().Is(DECIMALS_MATH::None);
  const char* math = GetEffectivePropertyTsPrecDecimalsMath().GetLabel();
  return decimals + ", " + (mathInherited ? std::string(FormatInherit(math)) : std::string(math));
}

const RTRIM& COstrelCmpDyn::GetEffectivePropertySQLCharRTrimToolTip(int side, std::string& text) const {
  const tagSQLChar& captured = GetSQLChar(side);
  bool inherited = captured.m_bInherited;
  const RTRIM* mode = &captured.GetRTrim();
  // Only a captured mode of None falls back to the property, and the inherited flag then has to
  // describe that property, so the same variable is passed on.
  if (mode->Is(RTRIM::None)) mode = &GetEffectivePropertySQLCharRTrim(side, inherited);
  text = inherited ? FormatInherit(mode->GetLabel()) : mode->GetLabel();
  return *mode;
}

size_t COstrelCmpDyn::GetColFilterToolTipCols(std::vector<tagColPair>& out, uint16_t) const {
  out.clear();
  if (m_pSettingsCmp) out = m_pSettingsCmp->GetRowFilterToolTipCols();
  return out.size();
}

// Returns 0 without a settings comparison and -1 while that comparison is busy or has no tool tip
// columns; otherwise the result is that of the settings' writer. The text is empty in the first
// two cases.
int64_t COstrelCmpDyn::GetColCounterToolTipText(uint16_t mask, std::string& out, int64_t limit) {
  out.clear();
  COstrelCmpSettings* settings = m_pSettingsCmp;
  if (!settings) return 0;
  std::vector<tagColPair> cols;
  GetColFilterToolTipCols(cols, mask);
  if (settings->IsMainRunning() || settings->IsComparing() || cols.empty()) return -1;
  const CSideSet& sides = GetColFilterDo(mask);
  std::vector<int> listed;
  for (int s : {0, 1})
    if (sides.contains(static_cast<uint32_t>(s))) listed.push_back(s);
  std::vector<uint64_t> passing, rejected;
  FilterSettingsDataEx(passing, rejected, tagCmpColFilterOption(mask), limit);
  // The tool tip follows the sort order of the settings list, so the items are sorted after
  // filtering and before writing.
  if (settings->HasRowSort()) settings->SortDataEx(passing, settings->GetSortSide(), settings->GetSortBy(), nullptr);
  return settings->WriteCounterToolTip(passing, listed, cols, out, limit, nullptr, nullptr);
}

size_t COstrelCmpDyn::GetColToolTip(std::vector<std::string>& lines, int side, uint64_t item, uint32_t flags) {
  lines.clear();
  side &= 1;
  const SettingsRow* row = m_pSettingsCmp ? GetSettingsRowOfItem(side, item) : nullptr;
  if (!row) return 0;
  const int64_t col = GetSettingsDataCol(side, row);
  // A NULL select flag counts as not selected here, whereas GetColInfo treats a column as excluded
  // only when the flag is set and 0.
  if (!SettingsIndSet(row->select_ind_ind) || row->select_ind == 0) return 0;
  std::string key;
  if (col >= 0 && *GetKeyInfo(key, side, static_cast<uint32_t>(col))) lines.push_back(key);
  // The settings' own display texts, through their value maps.
  const CDOstrelCmpSettings* settings = m_pSettingsCmp->GetSettingsDo(side);
  GETTEXT gt(256, 0x200);
  // All calls share one text buffer, so each result is copied into a string before the next call.
  // A missing settings column or a null text gives an empty string.
  auto text = [&](const char* name) {
    const int64_t c = settings ? settings->GetDataObjectCol(name, false) : -1;
    const char* t = c >= 0 ? m_pSettingsCmp->GetDisplayTextItemID(side, item, static_cast<uint32_t>(c), gt) : nullptr;
    return std::string(t ? t : "");
  };
  using S = tagTDOstrelCmpSettingsBuf;
  std::string line = text(S::szCN_type_name);
  if (flags & 1) line += " " + text(S::szCN_data_type);
  line += " " + text(S::szCN_nullable);
  for (const char* optional : {S::szCN_identity_ind, S::szCN_ext}) {
    const std::string t = text(optional);
    if (!t.empty()) line += " " + t;
  }
  lines.push_back(line);
  // A NULL compare flag counts as compared; only an explicit 0 turns the precision line off.
  const bool compared = !SettingsIndSet(row->cmp_ind_ind) || row->cmp_ind != 0;
  const bool matched = SettingsIndSet(row->column_name_ind) && *row->column_name && SettingsIndSet(row->column_name_other_ind) &&
                       *row->column_name_other;
  const tagBoundColAttr* bca = col >= 0 ? GetResultSetBCA(side, col) : nullptr;
  if (bca && compared && matched && IsTimestampTargetType(bca->m_nCType) && GetNode() &&
      IsTSPrecPropertyApplicable() && GetEffectivePropertyTsPrecDecimals() != -1)
    lines.push_back("Precision " + GetEffectivePropertyTsPrecToolTip());
  return lines.size();
}

std::string COstrelCmpDyn::GetColToolTip(int side, uint64_t item, uint32_t flags) {
  std::vector<std::string> lines;
  GetColToolTip(lines, side, item, flags);
  return MakeColToolTip(lines);
}

// Sorts each settings item into the outputs and returns the size of infos. An item shown in the
// list goes to both listed and infos; a hidden or select-excluded one can be in listed only. For
// example, a hidden item that passes the filter raises hiddenCount and is listed, but gets no
// info.
uint32_t COstrelCmpDyn::GetColInfo(std::vector<tagColInfo>& infos, std::vector<uint64_t>& listed,
                                   std::vector<uint64_t>& filteredOut, uint32_t& filteredCount, uint32_t& hiddenCount,
                                   const tagCmpColFilterOption& opt) {
  using F = tagCmpColFilterOption;
  infos.clear();
  listed.clear();
  filteredOut.clear();
  filteredCount = hiddenCount = 0;
  if (!m_pSettingsCmp || !m_pSettingsCmp->HasData()) return 0;
  const uint64_t n = m_pSettingsCmp->GetItemCountBase();
  for (uint64_t item = 0; item < n; ++item) {
    tagColInfo info;
    bool excluded[2] = {false, false}, hidden[2] = {false, false};
    for (int s : {0, 1}) {
      tagDOColInfo& d = info.m_side[s];
      SettingsRow* own = nullptr;
      SettingsRow* other = nullptr;
      m_pSettingsCmp->GetItemInfo(s, item, own, other, d.m_bOtherMissing, d.m_pPlaceHolder);
      // A side without a row keeps its default data column and label, but its missing flag and
      // placeholder are already filled in for the filter below.
      if (!own) continue;
      d.m_nDataCol = static_cast<int32_t>(GetSettingsDataCol(s, own));
      d.m_strLabel = d.m_strName = own->column_name;
      GetColToolTip(d.m_vToolTip, s, item, 1);
      d.m_nAlign = CQVODBCDataType::Get().GetAlignment(own->data_type);
      // The type's alignment is only the default; a value map replaces it, since the mapped text
      // is what gets displayed.
      if (const tagValueMap* vm = d.m_nDataCol >= 0 ? GetDoDyn(s)->GetValueMap(d.m_nDataCol) : nullptr)
        if (!vm->IsNone()) d.m_nAlign = vm->GetType().GetAlignment();
      excluded[s] = SettingsIndSet(own->select_ind_ind) && own->select_ind == 0;
      hidden[s] = SettingsIndSet(own->visible_ind_ind) && own->visible_ind == 0;
    }
    // An unmatched column out of the select leaves nothing to show on either side.
    for (int s : {0, 1})
      if (excluded[s] && info.m_side[s].m_bOtherMissing) excluded[s ^ 1] = true;
    if ((excluded[0] && opt.Has(F::ExclSel0)) || (excluded[1] && opt.Has(F::ExclSel1))) {
      listed.push_back(item);
      continue;
    }
    // A column excluded on both sides is in no output and no count. One excluded on a single side
    // still goes through the filter.
    if (excluded[0] && excluded[1]) continue;
    const tagDOColInfo& left = info.m_side[0];
    // Asking for side 0 is enough, because the filter also looks at the other side's row and sees
    // a column new on side 1 through the placeholder.
    const bool pass = IsPassColFilter(left.m_bOtherMissing, left.m_pPlaceHolder, 0, left.m_nDataCol, item, opt);
    if (hidden[0] || hidden[1]) {
      ++hiddenCount;
      if ((hidden[0] && opt.Has(F::Hidden0)) || (hidden[1] && opt.Has(F::Hidden1)) || pass) listed.push_back(item);
    } else if (pass) {
      listed.push_back(item);
      // The info is moved away here, so left, which refers into it, must not be used after this
      // line.
      infos.push_back(std::move(info));
    } else {
      ++filteredCount;
      filteredOut.push_back(item);
    }
  }
  return static_cast<uint32_t>(infos.size());
}
