// What the views, the data comparison and its writers ask the column
// settings comparison: the rows of a pair, pairs by name or row, edit rights,
// name maps and the default width of a pair's list column.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "qvcom/dialect/qvdbmstype.h"
#include "tlymcmp/settings/ostrelcmpsettings.h"

namespace {

bool LkIsNull(int64_t ind) { return ind == SQL_NULL_DATA; }
// A NULL flag reads as 0, so a column whose select_ind was never set counts as excluded in the
// tests below.
int16_t LkFlag(int64_t ind, int16_t v) { return LkIsNull(ind) ? 0 : v; }

}  // namespace

// Null names become empty strings, and snprintf cuts a longer name to the buffer, so two names
// that differ only past that point make equal pairs.
COstrelCmpSettings::tagColNamePair::tagColNamePair(const char* name, const char* other) {
  std::snprintf(m_szName, sizeof m_szName, "%s", name ? name : "");
  std::snprintf(m_szOther, sizeof m_szOther, "%s", other ? other : "");
}

// Orders by the first name and uses the second only on a tie: ("A","Z") comes before ("B","A").
// The comparison is case-sensitive, so "id" and "ID" are separate map keys.
bool COstrelCmpSettings::tagColNamePair::operator<(const tagColNamePair& o) const {
  const int c = std::strcmp(m_szName, o.m_szName);
  return c != 0 ? c < 0 : std::strcmp(m_szOther, o.m_szOther) < 0;
}

// The subject can veto the edit; without a subject the lock alone decides.
bool COstrelCmpSettings::AllowCpEdit() const {
  if (m_pSubject && !m_pSubject->AllowCpEdit()) return false;
  return m_lockCp.IsWriteLockAvailable();
}

bool COstrelCmpSettings::AllowUpEdit(int side) const {
  if (m_pSubject && !m_pSubject->AllowUpEdit(side)) return false;
  return m_lockCp.IsWriteLockAvailable();
}

// Update settings can be edited when the column is selected, the settings are not partially set,
// and the subject, lock and dialect agree. Each test that fails ends in false, so a missing
// subject or row also means no editing.
bool COstrelCmpSettings::GetEnableUpSettings(int side, const RowT* own, const RowT* other) const {
  if (!m_pSubject || !own || LkFlag(own->select_ind_ind, own->select_ind) == 0 || IsPartiallySet() ||
      !AllowUpEdit(side))
    return false;
  if (!m_pSubject->IsUpdatable()) return false;
  // The side's product must be able to write a value of the column's type.
  const DBMSTYPE* dbms = m_pSubject->GetDBMSType(side);
  // A NULL data type is refused, but a NULL type name is passed on as an empty string and left for
  // the dialect to judge.
  if (!dbms || LkIsNull(own->data_type_ind) ||
      !dbms->IsUpdatable(own->data_type, LkIsNull(own->type_name_ind) ? "" : own->type_name))
    return false;
  // A column without a partner has nothing to be incomparable with, so it passes.
  return !other || IsComparable(own->data_type, other->data_type);
}

void COstrelCmpSettings::GetItemInfo(int side, uint64_t itemID, RowT*& own, RowT*& other, bool& otherMissing,
                                     const PlaceHolderType*& placeHolder) const {
  // The outputs are set before the lookup, so an unknown item leaves null rows, otherMissing false
  // and the None placeholder instead of the caller's old values.
  own = other = nullptr;
  otherMissing = false;
  placeHolder = &PlaceHolderType::None;
  const tagCmpResult* r = GetCmpResult(itemID);
  if (!r) return;
  side &= 1;
  otherMissing = r->IsMissing(side ^ 1);
  own = GetRow(side, *r);
  if (!otherMissing) other = GetRow(side ^ 1, *r);
  // True when this side's column is excluded and its partner is not: select_ind NULL here and 1
  // there gives true, 0 on both sides gives false. It needs both rows, so a missing partner never
  // sets it.
  const bool excludedHereOnly =
      own && other && LkFlag(own->select_ind_ind, own->select_ind) == 0 && LkFlag(other->select_ind_ind, other->select_ind) != 0;
  placeHolder = &PlaceHolderType::GetType(r->IsMissing(side), excludedHereOnly);
}

const char* COstrelCmpSettings::GetColumnName(int side, uint64_t itemID) const {
  if (itemID == NONE64) return nullptr;
  const RowT* r = GetRowFromItemID(side, itemID);
  return r ? r->column_name : nullptr;
}

// A linear, case-sensitive scan in item order that returns the first hit. Items with no row on
// this side are skipped, and -1 means the name is null or was not found.
int64_t COstrelCmpSettings::GetItemIDFromColumnName(int side, const char* name) const {
  if (!name) return -1;
  for (uint64_t i = 0; i < GetItemCountBase(); ++i) {
    const RowT* r = GetRowFromItemID(side, i);
    if (r && std::strcmp(r->column_name, name) == 0) return static_cast<int64_t>(i);
  }
  return -1;
}

// The indicator of column_name_other is not looked at, so nullptr means the name was not found,
// not that the column is unpaired.
const char* COstrelCmpSettings::GetColumnNameOther(const char* name, int side) const {
  const int64_t item = GetItemIDFromColumnName(side, name);
  if (item == -1) return nullptr;
  const RowT* r = GetRowFromItemID(side, static_cast<uint64_t>(item));
  return r ? r->column_name_other : nullptr;
}

COstrelCmpSettings::RowT* COstrelCmpSettings::GetRowFromColumnName(const char* name, int side) const {
  const int64_t item = GetItemIDFromColumnName(side, name);
  return item == -1 ? nullptr : GetRowFromItemID(side, static_cast<uint64_t>(item));
}

// Translates between two markers for "none": FindItemID answers NONE64, while callers here get -1.
int64_t COstrelCmpSettings::GetItemIDFromRowID(int side, int64_t rowID) const {
  if (rowID == -1) return -1;
  const uint64_t item = FindItemID(side, rowID);
  return item == NONE64 ? -1 : static_cast<int64_t>(item);
}

const char* COstrelCmpSettings::GetColTypeNameFromRowID(int side, int64_t rowID) const {
  const CDOstrelCmpSettings* d = GetSettingsDo(side);
  if (!d || rowID < 0 || static_cast<uint64_t>(rowID) >= d->GetBaseCount()) return nullptr;
  return d->GetRow(static_cast<uint64_t>(rowID))->type_name;
}

// Returns the first column in item order whose identity_ind is exactly 1; NULL does not count.
const char* COstrelCmpSettings::GetIdentityColumnName(int side) const {
  for (uint64_t i = 0; i < GetItemCountBase(); ++i) {
    const RowT* r = GetRowFromItemID(side, i);
    if (r && !LkIsNull(r->identity_ind_ind) && r->identity_ind == 1) return r->column_name;
  }
  return nullptr;
}

// Collects the results whose column names differ between the sides. The two vectors run in step:
// entry k of each describes the same result.
void COstrelCmpSettings::GetMatchAllItems(std::vector<int64_t>& items, std::vector<uint64_t>& itemIDs) const {
  items.clear();
  itemIDs.clear();
  for (uint64_t i = 0; i < GetItemCountBase(); ++i) {
    const tagCmpResult* r = GetCmpResult(i);
    if (!r || !IsItemIDColDif(0, i, CDOstrelCmpSettings::colColumnName)) continue;
    // A result outside the primary list has no item number, so -1 holds its place and keeps the
    // vectors the same length.
    items.push_back(r->IsPrimary() ? GetItemFromItemID(i) : -1);
    itemIDs.push_back(i);
  }
}

// Counts matched pairs that are selected on both sides and ignored on at least one. With no items
// at all it returns ~0, which GetDataColIgnoreCount tells apart from a true count of 0.
uint32_t COstrelCmpSettings::GetRowIgnoreCount() const {
  const uint64_t n = GetItemCountBase();
  if (n == 0) return ~uint32_t{0};
  uint32_t count = 0;
  for (uint64_t i = 0; i < n; ++i) {
    const tagCmpResult* r = GetCmpResult(i);
    // Skipping the rest here is what lets the loop below use both rows without a null test.
    if (!r || !r->IsMatch()) continue;
    const RowT* rows[2] = {GetRow(0, *r), GetRow(1, *r)};
    bool selected = true, ignored = false;
    for (const RowT* row : rows) {
      selected = selected && LkFlag(row->select_ind_ind, row->select_ind) != 0;
      // NULL is not "ignored": cmp_ind 0 on the left and NULL on the right counts the pair, NULL
      // on both does not.
      ignored = ignored || (!LkIsNull(row->cmp_ind_ind) && row->cmp_ind == 0);
    }
    count += selected && ignored;
  }
  return count;
}

// Maps name pairs, as seen from the given side, to item IDs. Here side must be 0 or 1, since it is
// not masked before side ^ 1.
size_t COstrelCmpSettings::SetColNamePairMap(std::map<tagColNamePair, uint32_t>& map, int side) const {
  map.clear();
  for (uint64_t i = 0; i < GetItemCountBase(); ++i) {
    const RowT* own = GetRowFromItemID(side, i);
    const RowT* other = GetRowFromItemID(side ^ 1, i);
    auto text = [](int64_t ind, const char* v) { return LkIsNull(ind) ? "" : v; };
    // When only the other side has a row, its names are swapped to keep this side's view: a row
    // there named "B" with no partner gives the key ("", "B"). On a duplicate key the later item
    // wins, so the returned size can be below the item count.
    if (own)
      map.insert_or_assign(tagColNamePair(text(own->column_name_ind, own->column_name),
                                          text(own->column_name_other_ind, own->column_name_other)),
                           static_cast<uint32_t>(i));
    else if (other)
      map.insert_or_assign(tagColNamePair(text(other->column_name_other_ind, other->column_name_other),
                                          text(other->column_name_ind, other->column_name)),
                           static_cast<uint32_t>(i));
  }
  return map.size();
}

// Zero clears the tolerance to NULL; other values, negative ones and NaN included, are stored as
// given.
int32_t COstrelCmpSettings::SetTolerance(int side, RowT* row, bool, double value) {
  if (!row) return 0;
  if (value != 0 || std::isnan(value)) {
    row->tolerance = value;
    row->tolerance_ind = sizeof(double);
  } else {
    row->tolerance = 0;
    row->tolerance_ind = SQL_NULL_DATA;
  }
  // Marked, so the next write keeps the edit; a pair is written with both
  // its rows, or the stored row's partner would be unknown when read again.
  side &= 1;
  MarkModified(side, row);
  for (uint64_t i = 0; i < GetItemCountBase(); ++i) {
    // The item is found by the row's address, so the row must be one this comparison holds on that
    // side.
    if (GetRowFromItemID(side, i) != row) continue;
    RowT* other = GetRowFromItemID(side ^ 1, i);
    // A partner that is already stored needs no write of its own and stays unmarked.
    if (other && !other->IsStored()) MarkModified(side ^ 1, other);
    break;
  }
  return 0;
}

// Size 10 gives 10 * 6 + 23 = 83. The cap at 80 is applied in 64 bits before the multiplication,
// so huge sizes give 503 and cannot overflow.
uint32_t COstrelCmpSettings::CalcDefaultDisplayWidthChar(uint64_t size) {
  return static_cast<uint32_t>(std::min<uint64_t>(size, 80) * 6 + 23);
}

// The pair shares one list column, so the wider side wins. A missing row counts as 0 and leaves
// the choice to the other.
uint32_t COstrelCmpSettings::CalcDefaultDisplayWidth(const RowT* row0, const RowT* row1) {
  auto width = [](const RowT* r) -> uint32_t {
    if (!r) return 0;
    switch (r->data_type) {
      case 1:
      case 12:
        return CalcDefaultDisplayWidthChar(LkIsNull(r->column_size_ind) ? 0 : static_cast<uint64_t>(r->column_size));
      case 2:
      case 3: {
        const uint64_t size = LkIsNull(r->column_size_ind) ? 0 : static_cast<uint32_t>(r->column_size);
        // Size 5 with radix 2 gives n = 8 and a width of 8 * 4 + 4 = 36; from n = 12 up the width
        // stays at 52. NULL size or radix adds 0.
        const uint64_t n = size + static_cast<uint64_t>(LkFlag(r->num_prec_radix_ind, r->num_prec_radix)) + 1;
        return static_cast<uint32_t>(std::min<uint64_t>(n, 12) * 4 + 4);
      }
      case 4: return 34;
      case 5: return 24;
      case 6:
      case 7:
      case 8: return 20;
      case 91:
      case 92:
      case -5: return 48;
      case 93: return 84;
      case -7:
      case -6: return 25;
      case -1: return 72;
      case -98:
      case -10:
      case -9:
      case -8:
      case -4:
      case -3:
      // These types ask for no width, just like a missing row, so the partner's type decides.
      case -2: return 0;
      default: return 16;
    }
  };
  return std::max(width(row0), width(row1));
}

std::vector<tagColPair> COstrelCmpSettings::GetRowFilterToolTipCols() const {
  std::vector<tagColPair> out;
  if (!GetSettingsDo(0)) return out;
  const int64_t x = GetColX(0, CDOstrelCmpSettings::colColumnName);
  // A negative position means the column is not placed, and is passed on as None rather than cast
  // to a huge number.
  out.emplace_back(static_cast<uint32_t>(CDOstrelCmpSettings::colColumnName),
                   x < 0 ? tagColPair::None : static_cast<uint32_t>(x));
  return out;
}

// Appends without clearing, so the returned size includes whatever the caller's vector already
// held.
size_t COstrelCmpSettings::GetSaveAsSQLWhereClauseCols(std::vector<uint32_t>& cols, int, int) const {
  cols.push_back(static_cast<uint32_t>(CDOstrelCmpSettings::colColumnName));
  cols.push_back(static_cast<uint32_t>(CDOstrelCmpSettings::colColumnNameOther));
  return cols.size();
}

int16_t COstrelCmpSettings::GetDataColNewCount(int side) const {
  const int64_t n = GetRowNewCount(side);
  // Clamped before the cast: 40000 becomes 32767 instead of wrapping to a negative number, which
  // would read as the -1 for "unknown".
  return n < 0 ? int16_t{-1} : static_cast<int16_t>(std::min<int64_t>(n, INT16_MAX));
}

int16_t COstrelCmpSettings::GetDataColIgnoreCount() const {
  const uint32_t n = GetRowIgnoreCount();
  // The ~0 marker must be tested before the clamp, which would otherwise turn it into a count of
  // 32767.
  return n == ~uint32_t{0} ? int16_t{-1} : static_cast<int16_t>(std::min<uint32_t>(n, INT16_MAX));
}
