// The user's edits of column pairs: each operation runs one command over a
// list of pairs. Per pair a predicate decides whether the edit applies and a
// body changes the settings rows; the command then recompares the pair in
// the settings list, applies it to the data comparison, and the changed rows
// are written once after the list.
#include <cstdio>
#include <cstring>
#include <type_traits>

#include "qvcom/dialect/qvsqltypes.h"
#include "qvcom/values/qvodbcdatatype.h"
#include "tlymcmp/compare/ostrelcmptable.h"
#include "platform/typedmsg.h"
#include "tlymcmp/settings/cmpsettingsmsg.h"
#include "tlymcmp/settings/ostrelcmpsettings.h"
#include "tlymcmp/values/parsetype.h"

namespace {

using EdRow = tagTDOstrelCmpSettingsBuf;

// The ind fields follow the ODBC convention: SQL_NULL_DATA marks NULL, otherwise they hold the
// byte length. A value field has no meaning while its ind says NULL.
bool EdIsNull(int64_t ind) { return ind == SQL_NULL_DATA; }
// A flag as the commands read it: NULL 0, a positive value 1.
int16_t EdSign(int64_t ind, int16_t v) { return EdIsNull(ind) ? 0 : (v > 0 ? 1 : 0); }
// A NULL flag counts as not selected here, yet EdIsZero does not count it as excluded either. Code
// that asks for an explicit exclusion must therefore use EdIsZero, not the negation of this.
bool EdSelected(const EdRow* r) { return r && !EdIsNull(r->select_ind_ind) && r->select_ind != 0; }
// Together with EdIsSetNotZero this splits a flag three ways: for NULL both return false.
bool EdIsZero(int64_t ind, int16_t v) { return !EdIsNull(ind) && v == 0; }
bool EdIsSetNotZero(int64_t ind, int16_t v) { return !EdIsNull(ind) && v != 0; }

// 1 when the flag already holds v (a set flag only), else sets it and 0.
int32_t EdSetFlag(int16_t& field, int64_t& ind, bool v) {
  // NULL is tested first because EdSign reads it as 0: setting NULL to false must still store a
  // real 0 and report a change. A stored 5 set to true has sign 1, so it is left at 5 and reported
  // as unchanged.
  if (!EdIsNull(ind) && EdSign(ind, field) == (v ? 1 : 0)) return 1;
  field = v ? 1 : 0;
  ind = sizeof(int16_t);
  return 0;
}

// Empty text and a null pointer are both stored as NULL, so a field never holds a set but empty
// string through this path. Longer text is cut to N - 1 characters.
template <size_t N>
void EdSetText(char (&field)[N], int64_t& ind, const char* text) {
  if (!text || !*text) {
    field[0] = 0;
    ind = SQL_NULL_DATA;
    return;
  }
  std::snprintf(field, N, "%s", text);
  // Measured on the field, not on the text, because snprintf may have cut it: with N = 4, "abcdef"
  // is stored as "abc" with length 3.
  ind = static_cast<int64_t>(std::strlen(field));
}

// NULL, an empty string and a null pointer compare as equal, which matches how EdSetText stores
// them.
template <size_t N>
bool EdSameText(const char (&field)[N], int64_t ind, const char* text) {
  return std::strcmp(EdIsNull(ind) ? "" : field, text ? text : "") == 0;
}

bool EdSelectable(const EdRow* r) { return r && CQVODBCDataType::Get().IsSelectable(r->data_type); }

}  // namespace

// ---- commands ------------------------------------------------------------------------------------

int32_t COstrelCmpSettings::CpCmd::Apply(uint64_t itemID) {
  // The result is read by RunSettingsCmd: 0 means a recompare was started, 1 that the edit was
  // applied at once, and anything else that neither happened. Without a subject it is -1.
  IOstrelCmpSettingsSubject* s = m_pSettings ? m_pSettings->GetSubject() : nullptr;
  return s ? s->ApplyCpEdit(itemID, 0) : -1;
}

void COstrelCmpSettings::CpCmd::NotifyChanged(int32_t result) {
  IOstrelCmpSettingsSubject* s = m_pSettings ? m_pSettings->GetSubject() : nullptr;
  if (s) s->PostCmpWindow(plt::MakeMessage(0, CCmpPropertyChangedMsg{result}));
}

// RunSettingsCmd calls the end handler even when no pair changed, so the flag, not the call
// itself, tells that the key changed. The message carries whether keys were added or removed, and
// whether an added key has a character column.
void COstrelCmpSettings::CpKeyCmd::OnCmmandEnd(uint32_t, bool value, uint32_t flags) {
  IOstrelCmpSettingsSubject* s = m_pSettings ? m_pSettings->GetSubject() : nullptr;
  if (s && (flags & CMD_KEY_CHANGED))
    s->NotifyCmpWindow(WM_CP_KEY_CHANGED, value ? 1 : 0, (flags & CMD_CHAR_KEY_ADDED) ? 1 : 0);
}

void COstrelCmpSettings::UPCMD::NotifyChanged(int32_t result) {
  IOstrelCmpSettingsSubject* s = m_pSettings ? m_pSettings->GetSubject() : nullptr;
  if (s) s->PostCmpWindow(plt::MakeMessage(0, CCmpUpdateSettingChangedMsg{result}));
}

// Makes the choice a toggle: picking the type the own row already has gives the code of NONE,
// which clears it. A row whose parse type is NULL has nothing to toggle off, so the code passes
// through. The comparison is between parse types, not between strings.
const char* COstrelCmpSettings::CpParseAsCmd::GetValue(const char* code, int, const RowT* own, const RowT*, bool,
                                                       const PlaceHolderType*, bool) const {
  if (!own || EdIsNull(own->parse_type_cd_ind)) return code;
  if (PARSETYPE::GetFromCD(code) == PARSETYPE::GetFromCD(own->parse_type_cd)) return PARSETYPE::NONE.GetCD();
  return code;
}

// ---- running a command ------------------------------------------------------------------------------

template <class V, class Body>
int32_t COstrelCmpSettings::RunSettingsCmd(Body body, Pred pred, SettingsCmd& cmd, RunKind kind, int side,
                                           const ItemIDs& items, V value, uint32_t& flags) {
  // The caller gets two results. The return value is 0 if some pair started a recompare, else 1 if
  // some pair was applied, else -1; flags gathers the CMD_ bits of the pairs that changed. They
  // are cleared here so that an early return leaves no old bits.
  flags = 0;
  // Brings side to 0 or 1, so that side ^ 1 is the other side from here on.
  side &= 1;
  // Display edits (hide, content type) do not touch the data comparison, so they take no lock and
  // call no apply method.
  const bool display = kind == RunKind::Display;
  const bool update = kind == RunKind::Update || kind == RunKind::UpdateBool;
  IOstrelCmpSettingsSubject* subject = cmd.GetSettings() ? cmd.GetSettings()->GetSubject() : nullptr;
  bool ownLock = false;
  if (!display) {
    if (!subject) return -1;
    // Update edits lock one side, compare edits lock the comparison as a whole. A refused lock
    // returns before any row is changed and without the end message.
    if (update ? !subject->LockForUpEdit(side) : !subject->LockForCpEdit()) return -1;
    if (!update) {
      // Our own lock too, so the lookups see the edit running (AllowCpEdit).
      ownLock = m_lockCp.AcquireWriteLock(0);
      // The subject's lock was taken first, so it has to be given back here; otherwise later edits
      // would find it still held.
      if (!ownLock) {
        subject->ReleaseCpEditLock();
        return -1;
      }
    }
  }
  // Null for commands that are not CpCmd; rc then stays -1 for the compare kinds.
  auto* cp = dynamic_cast<CpCmd*>(&cmd);
  bool changed = false, started = false, applied = false;
  uint32_t count = 0;
  for (uint64_t item : items) {
    RowT *own = nullptr, *other = nullptr;
    bool missing = false;
    const PlaceHolderType* placeHolder = nullptr;
    GetItemInfo(side, item, own, other, missing, placeHolder);
    // These must start as false: the predicates return early without writing them when there is no
    // subject or no own row, and the pair is then skipped. Here enable alone decides; check and
    // third are for callers that show the state.
    bool enable = false, check = false, third = false;
    (this->*pred)(side, own, other, enable, check, third);
    if (!enable) continue;
    uint32_t pairFlags = 0;
    // Both "unchanged" (1) and "refused" (-1) end the pair here: no count, no recompare, no apply,
    // and its pair flags are dropped.
    if (body(side, item, own, other, missing, placeHolder, value, pairFlags) != 0) continue;
    ++count;
    changed = true;
    flags |= pairFlags;
    // A pair is written with both its rows.
    if (cmd.IsUpdateSettings() && other && !other->IsStored()) MarkModified(side ^ 1, other);
    // A pair with a missing side has nothing to be matched against, so it is not recompared.
    if (!missing && cmd.IsRecompareItem()) RecompareMatch(item);
    // A display edit has no apply step that could give a result, so a changed row counts as
    // applied and the run returns 1.
    if (display) {
      started = started || (pairFlags & CMD_RECOMPARE_STARTED);
      applied = true;
      continue;
    }
    // Stays -1 when no branch below fits, which counts as neither started nor applied.
    int32_t rc = -1;
    if (kind == RunKind::UniqueCount)
      rc = subject->ApplyCountUniqueDifEdit(item);
    else if (update)
      rc = subject->ApplyUpEdit(side, item);
    else if (cp)
      rc = cp->Apply(item);
    // The match and unmatch bodies call the subject themselves and report through the pair flags,
    // so the flags are weighed together with rc. Once set, started and applied stay set for the
    // rest of the list.
    started = started || rc == 0 || (pairFlags & CMD_RECOMPARE_STARTED);
    applied = applied || rc == 1 || (pairFlags & CMD_APPLIED);
  }
  // The end handlers take the bool value of the command, so this part is compiled for bool
  // commands alone. The kind is checked too, since the key, hide, unmatch and unique count
  // commands also pass a bool but not all of them use these kinds.
  if constexpr (std::is_same_v<V, bool>) {
    if (kind == RunKind::CompareBool)
      if (auto* st = dynamic_cast<CpStateCmd*>(&cmd)) st->OnCmmandEnd(count, value, flags);
    if (kind == RunKind::UpdateBool)
      if (auto* st = dynamic_cast<UpStateCmd*>(&cmd)) st->OnCmmandEnd(count, value, flags);
  }
  // Done once after the whole list instead of per pair, and while the locks are still held.
  if (kind == RunKind::Unmatch && changed) OnPostBreakUpCmpResult();
  // Released in reverse order of taking: our own lock first, then the subject's.
  if (ownLock) m_lockCp.ReleaseWriteLock();
  if (!display) {
    if (update)
      subject->ReleaseUpEditLock(side);
    else
      subject->ReleaseCpEditLock();
  }
  // Sent once the locks are gone, and also when no pair changed, so the window can count on it
  // after each run that got its locks.
  NotifyParentWindow(WM_SETTINGS_COMMAND_END, 0, 0, true);
  // A failed write is reported (Update's message) and the rows stay marked.
  if (changed && cmd.IsUpdateSettings() && Update() < 0) flags |= CMD_WRITE_FAILED;
  // Started outweighs applied: pairs that give 1, 0 and -1 make the run return 0, and pairs that
  // give 1 and -1 make it return 1.
  return started ? 0 : applied ? 1 : -1;
}

int32_t COstrelCmpSettings::RunCpFlag(BoolBody body, Pred pred, int side, const ItemIDs& items, bool value,
                                      uint32_t& flags) {
  // The command lives on the stack for this one run; RunSettingsCmd does not return before the
  // list is done.
  CpStateCmd cmd(this);
  return RunSettingsCmd<bool>(BodyOf(body), pred, cmd, RunKind::CompareBool, side, items, value, flags);
}

int32_t COstrelCmpSettings::RunUpFlag(BoolBody body, Pred pred, int side, const ItemIDs& items, bool value,
                                      uint32_t& flags) {
  // The update counterpart of RunCpFlag: the kind makes RunSettingsCmd lock and apply the one side
  // instead of the whole comparison.
  UpStateCmd cmd(this, static_cast<uint32_t>(side));
  return RunSettingsCmd<bool>(BodyOf(body), pred, cmd, RunKind::UpdateBool, side, items, value, flags);
}

// ---- per-pair bodies ----------------------------------------------------------------------------------

int32_t COstrelCmpSettings::CpIgnoreRows(int side, RowT* own, RowT* other, bool ignore) {
  // cmp_ind is the opposite of ignore: ignoring stores 0, comparing stores 1. The own row alone
  // decides whether there is anything to do; if it already holds the value, the other row is left
  // as it is. A NULL flag is always written.
  if (!EdIsNull(own->cmp_ind_ind) && EdSign(own->cmp_ind_ind, own->cmp_ind) == (ignore ? 0 : 1)) return 1;
  // rows[i] belongs to side ^ i. With side 1, rows[0] is marked on side 1 and rows[1] on side 0.
  RowT* rows[2] = {own, other};
  for (int i : {0, 1}) {
    if (!rows[i]) continue;
    rows[i]->cmp_ind = ignore ? 0 : 1;
    rows[i]->cmp_ind_ind = sizeof(int16_t);
    MarkModified(side ^ i, rows[i]);
  }
  return 0;
}

int32_t COstrelCmpSettings::CpExcludeSelectRow(int side, RowT* own, RowT* other, bool exclude, uint32_t& flags) {
  // select_ind is the opposite of exclude, hence the negation.
  if (EdSetFlag(own->select_ind, own->select_ind_ind, !exclude) != 0) return 1;
  MarkModified(side, own);
  flags |= CMD_SELECT_CHANGED;
  // A column that is not selected has no values to compare, so the pair is ignored too. Selecting
  // it again does not undo this: cmp_ind stays 0 until it is changed on its own or the pair
  // becomes a key.
  if (own->select_ind == 0) CpIgnoreRows(side, own, other, true);
  return 0;
}

int32_t COstrelCmpSettings::CpKeyRows(int side, RowT* own, RowT* other, bool add, uint32_t& flags) {
  // A key needs a column on both sides, so a lone column is refused, not reported as unchanged.
  if (!own || !other) return -1;
  RowT* rows[2] = {own, other};  // [0] the own side
  if (!add) {
    // The own row speaks for the pair: if it has no key position, the other row is not looked at.
    if (EdIsNull(own->key_seq_ind)) return 1;
    for (int i : {0, 1}) {
      // The store needs the old position, so this has to come before key_seq is cleared. Both
      // sides are done, each in its own store.
      if (!EdIsNull(rows[i]->key_seq_ind)) GetSettingsDo(side ^ i)->RemoveKeySeq(rows[i]->key_seq);
      rows[i]->key_seq = 0;
      rows[i]->key_seq_ind = SQL_NULL_DATA;
      MarkModified(side ^ i, rows[i]);
    }
    flags |= CMD_KEY_CHANGED;
    return 0;
  }
  // A pair that is already in the key keeps its position; adding it again changes nothing.
  if (!EdIsNull(own->key_seq_ind)) return 1;
  // The predicate asks the same, but the test is repeated here so that the body keeps the rule by
  // itself: both types must be selectable and comparable with each other.
  if (!EdSelectable(own) || !EdSelectable(other) || !IsComparable(own->data_type, other->data_type)) return -1;
  // A key column has to be read, so an explicit exclusion is lifted on either side. The rows are
  // passed swapped for i = 1, so that the own argument fits the side. NULL is left alone, as it is
  // no explicit exclusion.
  for (int i : {0, 1})
    if (EdIsZero(rows[i]->select_ind_ind, rows[i]->select_ind))
      CpExcludeSelectRow(side ^ i, rows[i], rows[i ^ 1], false, flags);
  // A key pair also has to take part in the comparison, so an explicit ignore is lifted on both
  // rows.
  if (EdIsZero(own->cmp_ind_ind, own->cmp_ind)) CpIgnoreRows(side, own, other, false);
  // The position comes from the own side's store and goes into both rows, so the two sides keep
  // the same key order. If the highest position is 2, both rows get 3. A negative result refuses
  // the key.
  const int16_t n = GetSettingsDo(side)->GetMaxKeySeq();
  if (n < 0) return -1;
  for (int i : {0, 1}) {
    rows[i]->key_seq = static_cast<int16_t>(n + 1);
    rows[i]->key_seq_ind = sizeof(int16_t);
    MarkModified(side ^ i, rows[i]);
  }
  flags |= CMD_KEY_CHANGED;
  // One character column in the pair is enough. CpKeyCmd::OnCmmandEnd passes the bit on with the
  // key message.
  if (own->IsChar() || other->IsChar()) flags |= CMD_CHAR_KEY_ADDED;
  return 0;
}

int32_t COstrelCmpSettings::CpUnmatchItem(uint64_t itemID, RowT* own, RowT* other, uint32_t& flags) {
  // A column without a partner is already unmatched, so this is "unchanged" and not an error.
  if (!own || !other) return 1;
  // The pair is switched off in both rows before the subject is told, and it is told while both
  // columns still share one item; the split comes after that.
  for (RowT* r : {own, other}) r->cmp_ind = 0, r->cmp_ind_ind = sizeof(int16_t);
  const int32_t rc = m_pSubject ? m_pSubject->ApplyCpEdit(itemID, 0) : -1;
  // Gives the item made for the second half, or NONE64 if there is none. After the split itemID
  // stands for the other half, so both numbers must be applied below.
  const uint64_t added = BreakUpCmpResult(itemID, true);
  if (m_pSubject && added != NONE64) {
    // Both halves hold a column that was just unmatched.
    m_pSubject->ApplyCpEdit(itemID, 2);
    m_pSubject->ApplyCpEdit(added, 2);
  }
  // The flags reflect the first apply alone; the results of the two calls after the split are not
  // looked at. The body returns 0 either way, as the rows have been changed.
  if (rc == 0) flags |= CMD_RECOMPARE_STARTED;
  if (rc == 1) flags |= CMD_APPLIED;
  return 0;
}

int32_t COstrelCmpSettings::CpMatchItem(uint64_t itemID, uint64_t target, uint32_t& flags) {
  const tagCmpResult* r = GetCmpResult(itemID);
  // An unknown item and a pair that is already matched both count as unchanged, so a list may hold
  // matched pairs.
  if (!r || r->IsMatch()) return 1;
  // Reset before the merge, so that a result left over from an earlier merge cannot be taken for
  // this one's.
  m_nLastMergeApply = -1;
  // NONE64 means no joined item came out of the merge; then neither flag is set.
  if (MergeCmpResult(itemID, target, false) != NONE64) {
    if (m_nLastMergeApply == 0) flags |= CMD_RECOMPARE_STARTED;
    if (m_nLastMergeApply == 1) flags |= CMD_APPLIED;
  }
  return 0;
}

// ---- per-pair bodies of the operations ------------------------------------------------------------
// Each (side, item, own row, other row, other missing, place holder, value,
// per-pair flags): 0 changed, 1 unchanged, -1 refused.

int32_t COstrelCmpSettings::OnCpIgnoreEx(int side, uint64_t, RowT* own, RowT* other, bool, const PlaceHolderType*,
                                         bool ignore, uint32_t&) {
  return CpIgnoreRows(side, own, other, ignore);
}

int32_t COstrelCmpSettings::OnCpExcludeSelectEx(int side, uint64_t, RowT* own, RowT* other, bool,
                                                const PlaceHolderType*, bool exclude, uint32_t& flags) {
  return CpExcludeSelectRow(side, own, other, exclude, flags);
}

// One flag of the own row: 1 when it already holds the value.
int32_t COstrelCmpSettings::SetOwnFlag(int side, RowT* own, int16_t& field, int64_t& ind, bool value) {
  // Changes and marks the own row alone. RunSettingsCmd still marks the other row when the pair is
  // to be written and that row is not stored yet.
  if (EdSetFlag(field, ind, value) != 0) return 1;
  MarkModified(side, own);
  return 0;
}

int32_t COstrelCmpSettings::OnCpCaseInsensitiveEx(int side, uint64_t, RowT* own, RowT*, bool, const PlaceHolderType*,
                                                  bool insensitive, uint32_t&) {
  // The row stores case sensitivity, the command asks for insensitivity: switching the command on
  // stores 0.
  return SetOwnFlag(side, own, own->case_sensitive_ind, own->case_sensitive_ind_ind, !insensitive);
}
int32_t COstrelCmpSettings::OnCpLeftTrimEx(int side, uint64_t, RowT* own, RowT*, bool, const PlaceHolderType*, bool on,
                                           uint32_t&) {
  return SetOwnFlag(side, own, own->ltrim_ind, own->ltrim_ind_ind, on);
}
int32_t COstrelCmpSettings::OnCpRightTrimEx(int side, uint64_t, RowT* own, RowT*, bool, const PlaceHolderType*, bool on,
                                            uint32_t&) {
  return SetOwnFlag(side, own, own->rtrim_ind, own->rtrim_ind_ind, on);
}
int32_t COstrelCmpSettings::OnCpNillIsNullEx(int side, uint64_t, RowT* own, RowT*, bool, const PlaceHolderType*,
                                             bool on, uint32_t&) {
  return SetOwnFlag(side, own, own->nill_is_null_ind, own->nill_is_null_ind_ind, on);
}
int32_t COstrelCmpSettings::OnCpZeroIsNullEx(int side, uint64_t, RowT* own, RowT*, bool, const PlaceHolderType*,
                                             bool on, uint32_t&) {
  return SetOwnFlag(side, own, own->zero_is_null_ind, own->zero_is_null_ind_ind, on);
}

int32_t COstrelCmpSettings::OnCpKeyEx(int side, uint64_t, RowT* own, RowT* other, bool, const PlaceHolderType*,
                                      bool add, uint32_t& flags) {
  return CpKeyRows(side, own, other, add, flags);
}

int32_t COstrelCmpSettings::OnCpSetParseTypeEx(int side, uint64_t, RowT* own, RowT* other, bool,
                                               const PlaceHolderType*, const char* code, uint32_t&) {
  const PARSETYPE& want = PARSETYPE::GetFromCD(code);
  // NULL counts as NONE, so clearing a parse type that was never set is "unchanged" and marks no
  // row.
  const PARSETYPE& have = EdIsNull(own->parse_type_cd_ind) ? PARSETYPE::NONE : PARSETYPE::GetFromCD(own->parse_type_cd);
  if (want == have) return 1;
  RowT* rows[2] = {own, other};
  for (int i : {0, 1}) {
    if (!rows[i]) continue;
    // Writes the code of the type that was found, not the text passed in, and puts the same one
    // into both rows so the pair is parsed alike. EdSetText turns an empty code into NULL.
    EdSetText(rows[i]->parse_type_cd, rows[i]->parse_type_cd_ind, want.GetCD());
    MarkModified(side ^ i, rows[i]);
  }
  return 0;
}

int32_t COstrelCmpSettings::OnCpMatchToEx(int, uint64_t item, RowT*, RowT*, bool, const PlaceHolderType*,
                                          uint64_t target, uint32_t& flags) {
  // The value of this command is the item to join with, not a flag.
  return CpMatchItem(item, target, flags);
}

int32_t COstrelCmpSettings::OnCpUnmatchEx(int, uint64_t item, RowT* own, RowT* other, bool, const PlaceHolderType*,
                                          bool, uint32_t& flags) {
  return CpUnmatchItem(item, own, other, flags);
}

// A flag of the own row and, when present, the other row: 1 when the own
// row already holds it.
int32_t COstrelCmpSettings::SetPairFlag(int side, RowT* own, RowT* other, int16_t RowT::*field, int64_t RowT::*ind,
                                        bool value) {
  // The own row decides. With own 0, other 1 and value true the own row changes, the other already
  // fits, and both are marked. With own already 1 the other row is not touched, even if it
  // differs.
  if (EdSetFlag(own->*field, own->*ind, value) != 0) return 1;
  MarkModified(side, own);
  if (other) {
    EdSetFlag(other->*field, other->*ind, value);
    MarkModified(side ^ 1, other);
  }
  return 0;
}

int32_t COstrelCmpSettings::OnCountUniqueDifEx(int side, uint64_t, RowT* own, RowT* other, bool,
                                               const PlaceHolderType*, bool count, uint32_t&) {
  return SetPairFlag(side, own, other, &RowT::count_unique_dif_ind, &RowT::count_unique_dif_ind_ind, count);
}

int32_t COstrelCmpSettings::OnSetHideEx(int side, uint64_t, RowT* own, RowT* other, bool, const PlaceHolderType*,
                                        bool hide, uint32_t&) {
  // visible_ind is the opposite of hide: hiding stores 0 in both rows.
  return SetPairFlag(side, own, other, &RowT::visible_ind, &RowT::visible_ind_ind, !hide);
}

int32_t COstrelCmpSettings::OnSetExtEx(int side, uint64_t, RowT* own, RowT*, bool, const PlaceHolderType*,
                                       const char* text, uint32_t&) {
  // Clearing a content type that is NULL stops here, so no transaction is run for it.
  if (EdSameText(own->ext, own->ext_ind, text)) return 1;
  // The row is changed first and the store then writes from the row, so what is stored is the text
  // as cut to the field. The row is not marked as modified. The store's result becomes the body's
  // result: anything but 0 and RunSettingsCmd treats the pair as not changed.
  EdSetText(own->ext, own->ext_ind, text);
  // Stored at once in its own transaction, not by the next write.
  return GetSettingsDo(side)->UpdateExt(own->cmp_type_cd, own->rs_oid, own->column_name,
                                        EdIsNull(own->ext_ind) ? nullptr : own->ext);
}

int32_t COstrelCmpSettings::OnUpExcludeUpdateEx(int side, uint64_t, RowT* own, RowT*, bool, const PlaceHolderType*,
                                                bool exclude, uint32_t&) {
  // upd_ind is the opposite of exclude, hence the negation.
  return SetOwnFlag(side, own, own->upd_ind, own->upd_ind_ind, !exclude);
}
int32_t COstrelCmpSettings::OnUpRightTrimEx(int side, uint64_t, RowT* own, RowT*, bool, const PlaceHolderType*, bool on,
                                            uint32_t&) {
  return SetOwnFlag(side, own, own->upd_rtrim_ind, own->upd_rtrim_ind_ind, on);
}
int32_t COstrelCmpSettings::OnUpNillIsNullEx(int side, uint64_t, RowT* own, RowT*, bool, const PlaceHolderType*,
                                             bool on, uint32_t&) {
  return SetOwnFlag(side, own, own->upd_nill_is_null_ind, own->upd_nill_is_null_ind_ind, on);
}
int32_t COstrelCmpSettings::OnUpZeroIsNullEx(int side, uint64_t, RowT* own, RowT*, bool, const PlaceHolderType*,
                                             bool on, uint32_t&) {
  return SetOwnFlag(side, own, own->upd_zero_is_null_ind, own->upd_zero_is_null_ind_ind, on);
}
int32_t COstrelCmpSettings::OnUpStampEx(int side, uint64_t, RowT* own, RowT*, bool, const PlaceHolderType*, bool on,
                                        uint32_t&) {
  return SetOwnFlag(side, own, own->stamp_ind, own->stamp_ind_ind, on);
}

int32_t COstrelCmpSettings::OnUpInitialValueEx(int side, uint64_t, RowT* own, RowT*, bool missing,
                                               const PlaceHolderType*, const char* text, uint32_t&) {
  // The text is compared before anything is written, so entering the same value again leaves the
  // stamp flag alone.
  if (EdSameText(own->initial_value, own->initial_value_ind, text)) return 1;
  EdSetText(own->initial_value, own->initial_value_ind, text);
  // The stamp flag follows the initial value. Without a value there is nothing to stamp with, so
  // the flag goes back to NULL. A first value gives an unset flag its default: 1 for a full pair,
  // 0 when the other side is missing. A flag that is already set keeps the user's choice.
  if (EdIsNull(own->initial_value_ind))
    own->stamp_ind = 0, own->stamp_ind_ind = SQL_NULL_DATA;
  else if (EdIsNull(own->stamp_ind_ind))
    own->stamp_ind = missing ? 0 : 1, own->stamp_ind_ind = sizeof(int16_t);
  // Once for both fields, after the stamp flag is settled.
  MarkModified(side, own);
  return 0;
}

// ---- operations -------------------------------------------------------------------------------------------

int32_t COstrelCmpSettings::OnCpIgnore(int side, const ItemIDs& items, bool ignore, uint32_t& flags) {
  // The pattern of the operations here: a body that changes the rows and a predicate that decides
  // per pair, both handed over as member pointers.
  return RunCpFlag(&COstrelCmpSettings::OnCpIgnoreEx, &COstrelCmpSettings::OnUpdateCpIgnoreEx, side, items, ignore,
                   flags);
}
int32_t COstrelCmpSettings::OnCpExcludeSelect(int side, const ItemIDs& items, bool exclude, uint32_t& flags) {
  return RunCpFlag(&COstrelCmpSettings::OnCpExcludeSelectEx, &COstrelCmpSettings::OnUpdateCpExcludeSelectEx, side,
                   items, exclude, flags);
}
int32_t COstrelCmpSettings::OnCpCaseInsensitive(int side, const ItemIDs& items, bool insensitive, uint32_t& flags) {
  return RunCpFlag(&COstrelCmpSettings::OnCpCaseInsensitiveEx, &COstrelCmpSettings::OnUpdateCpCaseInsensitiveEx, side,
                   items, insensitive, flags);
}
int32_t COstrelCmpSettings::OnCpLeftTrim(int side, const ItemIDs& items, bool on, uint32_t& flags) {
  return RunCpFlag(&COstrelCmpSettings::OnCpLeftTrimEx, &COstrelCmpSettings::OnUpdateCpLeftTrimEx, side, items, on,
                   flags);
}
int32_t COstrelCmpSettings::OnCpRightTrim(int side, const ItemIDs& items, bool on, uint32_t& flags) {
  return RunCpFlag(&COstrelCmpSettings::OnCpRightTrimEx, &COstrelCmpSettings::OnUpdateCpRightTrimEx, side, items, on,
                   flags);
}
int32_t COstrelCmpSettings::OnCpNillIsNull(int side, const ItemIDs& items, bool on, uint32_t& flags) {
  return RunCpFlag(&COstrelCmpSettings::OnCpNillIsNullEx, &COstrelCmpSettings::OnUpdateCpNillIsNullEx, side, items, on,
                   flags);
}
int32_t COstrelCmpSettings::OnCpZeroIsNull(int side, const ItemIDs& items, bool on, uint32_t& flags) {
  return RunCpFlag(&COstrelCmpSettings::OnCpZeroIsNullEx, &COstrelCmpSettings::OnUpdateCpZeroIsNullEx, side, items, on,
                   flags);
}

int32_t COstrelCmpSettings::OnCpKey(int side, const ItemIDs& items, bool add, uint32_t& flags) {
  // Uses its own command type so that the end of the run sends the key message; the kind is
  // CompareBool because that kind calls the end handler.
  CpKeyCmd cmd(this);
  return RunSettingsCmd<bool>(BodyOf(&COstrelCmpSettings::OnCpKeyEx), &COstrelCmpSettings::OnUpdateCpKeyEx, cmd,
                              RunKind::CompareBool, side, items, add, flags);
}

int32_t COstrelCmpSettings::OnCpSetParseType(int side, const ItemIDs& items, const char* code, uint32_t& flags) {
  // The value is a string, so the kind is Compare and no end handler is called.
  CpParseAsCmd cmd(this);
  return RunSettingsCmd<const char*>(BodyOf(&COstrelCmpSettings::OnCpSetParseTypeEx),
                                     &COstrelCmpSettings::OnUpdateCpSetParseTypeEx, cmd, RunKind::Compare, side, items,
                                     code, flags);
}

int32_t COstrelCmpSettings::OnCpMatchToEx(int side, const ItemIDs& items, uint64_t target, uint32_t& flags) {
  CpMatchToCmd cmd(this);
  using MatchBody = int32_t (COstrelCmpSettings::*)(int, uint64_t, RowT*, RowT*, bool, const PlaceHolderType*,
                                                     uint64_t, uint32_t&);
  // The name is overloaded for the whole list and for one pair; the cast picks the per-pair body.
  return RunSettingsCmd<uint64_t>(BodyOf(static_cast<MatchBody>(&COstrelCmpSettings::OnCpMatchToEx)),
                                  &COstrelCmpSettings::OnUpdateCpMmatchToEx, cmd, RunKind::Compare, side, items, target,
                                  flags);
}

int32_t COstrelCmpSettings::OnCpMatchTo(int side, uint64_t itemID, uint64_t target) {
  // The flags of the single run are dropped, so a caller that needs them has to use OnCpMatchToEx.
  uint32_t flags = 0;
  return OnCpMatchToEx(side, ItemIDs{itemID}, target, flags);
}

int32_t COstrelCmpSettings::OnCpMatchToAll(int side) {
  side &= 1;
  // Held over all joins, so no other edit can get in between two of them. Each join takes the same
  // lock again through RunSettingsCmd, so LockForCpEdit has to allow nested calls, each with its
  // own release.
  if (!m_pSubject || !m_pSubject->LockForCpEdit()) return -1;
  bool started = false, applied = false;
  // Joining pairs one column of each side, so it can use up all of them only if both sides have
  // the same number. The counts are taken afresh on each pass because a join changes them.
  while (CountUnmatchedCols(0) == CountUnmatchedCols(1) && CountUnmatchedCols(0) != 0) {
    uint64_t b = NONE64, c = NONE64;
    // Finds the first lone column of each side: b is missing on the other side, c on this one.
    // With side 0, item 1 missing on side 1 and item 2 missing on side 0, this gives b = 1 and c =
    // 2. The search starts at 0 each time, because item numbers from before a join may no longer
    // hold.
    for (uint64_t i = 0; i < GetItemCountBase() && (b == NONE64 || c == NONE64); ++i) {
      const tagCmpResult* r = GetCmpResult(i);
      if (b == NONE64 && r->IsMissing(side ^ 1)) b = i;
      if (c == NONE64 && r->IsMissing(side)) c = i;
    }
    if (b == NONE64 || c == NONE64) break;
    // Taken before the join, as OnCpMatchTo does not tell a failed merge from the other results.
    const int64_t before[2] = {CountUnmatchedCols(0), CountUnmatchedCols(1)};
    const int32_t rc = OnCpMatchTo(side, b, c);
    started = started || rc == 0;
    applied = applied || rc == 1;
    // A join that failed leaves everything as it was: trying it again would never end.
    if (CountUnmatchedCols(0) == before[0] && CountUnmatchedCols(1) == before[1]) break;
  }
  // All ways out of the loop lead here, so the lock is released once for the one taken above.
  m_pSubject->ReleaseCpEditLock();
  return started ? 0 : applied ? 1 : -1;
}

int32_t COstrelCmpSettings::OnCpUnmatch(int side, const ItemIDs& items, bool value, uint32_t& flags) {
  // The Unmatch kind takes the compare locks and adds the single clean-up call after the list; it
  // calls no end handler.
  CpUnmatchCmd cmd(this);
  return RunSettingsCmd<bool>(BodyOf(&COstrelCmpSettings::OnCpUnmatchEx), &COstrelCmpSettings::OnUpdateCpUnmatchEx, cmd,
                              RunKind::Unmatch, side, items, value, flags);
}

int32_t COstrelCmpSettings::OnCountUniqueDif(int side, const ItemIDs& items, bool count, uint32_t& flags) {
  // The UniqueCount kind runs under the compare locks but applies through ApplyCountUniqueDifEdit,
  // not through the command.
  CountUniqueDifStateCmd cmd(this);
  return RunSettingsCmd<bool>(BodyOf(&COstrelCmpSettings::OnCountUniqueDifEx),
                              &COstrelCmpSettings::OnUpdateCountUniqueDifEx, cmd, RunKind::UniqueCount, side, items,
                              count, flags);
}

int32_t COstrelCmpSettings::OnSetHide(int side, const ItemIDs& items, bool hide, uint32_t& flags) {
  // A Display run: the rows change and are written as the command asks, but the data comparison is
  // not told.
  HideStateCmd cmd(this);
  return RunSettingsCmd<bool>(BodyOf(&COstrelCmpSettings::OnSetHideEx), &COstrelCmpSettings::OnUpdateSetHideEx, cmd,
                              RunKind::Display, side, items, hide, flags);
}

int32_t COstrelCmpSettings::OnSetExt(int side, const ItemIDs& items, const char* ext, uint32_t& flags) {
  // Display again, so no lock is taken and the body's own transaction does the storing.
  SetExtCmd cmd(this);
  return RunSettingsCmd<const char*>(BodyOf(&COstrelCmpSettings::OnSetExtEx), &COstrelCmpSettings::OnUpdateSetExtEx,
                                     cmd, RunKind::Display, side, items, ext, flags);
}

int32_t COstrelCmpSettings::OnUpExcludeUpdate(int side, const ItemIDs& items, bool exclude, uint32_t& flags) {
  return RunUpFlag(&COstrelCmpSettings::OnUpExcludeUpdateEx, &COstrelCmpSettings::OnUpdateUpExcludeUpdateEx, side,
                   items, exclude, flags);
}
int32_t COstrelCmpSettings::OnUpRightTrim(int side, const ItemIDs& items, bool on, uint32_t& flags) {
  return RunUpFlag(&COstrelCmpSettings::OnUpRightTrimEx, &COstrelCmpSettings::OnUpdateUpRightTrimEx, side, items, on,
                   flags);
}
int32_t COstrelCmpSettings::OnUpNillIsNull(int side, const ItemIDs& items, bool on, uint32_t& flags) {
  return RunUpFlag(&COstrelCmpSettings::OnUpNillIsNullEx, &COstrelCmpSettings::OnUpdateUpNillIsNullEx, side, items, on,
                   flags);
}
int32_t COstrelCmpSettings::OnUpZeroIsNull(int side, const ItemIDs& items, bool on, uint32_t& flags) {
  return RunUpFlag(&COstrelCmpSettings::OnUpZeroIsNullEx, &COstrelCmpSettings::OnUpdateUpZeroIsNullEx, side, items, on,
                   flags);
}
int32_t COstrelCmpSettings::OnUpStamp(int side, const ItemIDs& items, bool on, uint32_t& flags) {
  return RunUpFlag(&COstrelCmpSettings::OnUpStampEx, &COstrelCmpSettings::OnUpdateUpStampEx, side, items, on, flags);
}

int32_t COstrelCmpSettings::OnUpInitialValue(int side, const ItemIDs& items, const char* value, uint32_t& flags) {
  // The kind is Update and not UpdateBool, as the value is a string: the same lock and apply step
  // for the one side, without the end handler.
  UpInitialValueCmd cmd(this, static_cast<uint32_t>(side));
  return RunSettingsCmd<const char*>(BodyOf(&COstrelCmpSettings::OnUpInitialValueEx),
                                     &COstrelCmpSettings::OnUpdateUpInitialValueEx, cmd, RunKind::Update, side, items,
                                     value, flags);
}

// ---- predicates ---------------------------------------------------------------------------------------------

int64_t COstrelCmpSettings::CountUnmatchedCols(int side) const {
  // Walks all base items on each call, so the result is current even in the middle of a series of
  // joins.
  int64_t n = 0;
  for (uint64_t i = 0; i < GetItemCountBase(); ++i) n += GetCmpResult(i)->IsNew(side);
  return n;
}

bool COstrelCmpSettings::HasPairEdit(int, const RowT* own, const RowT* other) const {
  // What most compare flags share: both columns present, the settings whole, and compare edits
  // allowed at the moment. The side is not used.
  return own && other && !IsPartiallySet() && AllowCpEdit();
}

// Like the other predicates it writes nothing when the subject or the own row is missing, so the
// caller must preset the outputs. Check is set even if the edit is not allowed, so the state still
// shows. A key column cannot be ignored; it has to leave the key first.
void COstrelCmpSettings::OnUpdateCpIgnoreEx(int, const RowT* own, const RowT* other, bool& en, bool& check,
                                            bool&) const {
  if (!m_pSubject || !own) return;
  check = EdIsZero(own->cmp_ind_ind, own->cmp_ind);
  en = HasPairEdit(0, own, other) && IsComparable(own->data_type, other->data_type) && EdIsNull(own->key_seq_ind) &&
       EdSelected(own) && EdSelected(other);
}

void COstrelCmpSettings::OnUpdateCpExcludeSelectEx(int, const RowT* own, const RowT*, bool& en, bool& check,
                                                   bool&) const {
  if (!m_pSubject || !own) return;
  check = EdIsZero(own->select_ind_ind, own->select_ind);
  // No partner is needed, so a lone column can be excluded too. A key column cannot, since
  // CpKeyRows relies on both key columns being selected.
  en = !IsPartiallySet() && AllowCpEdit() && m_pSubject->AllowExcludeFromSelect() && EdSelectable(own) &&
       EdIsNull(own->key_seq_ind);
}

void COstrelCmpSettings::OnUpdateCpCaseInsensitiveEx(int side, const RowT* own, const RowT* other, bool& en,
                                                     bool& check, bool&) const {
  if (!m_pSubject || !own) return;
  // Checked means insensitive, that is, an explicit 0 in the row; NULL shows as unchecked.
  check = EdIsZero(own->case_sensitive_ind_ind, own->case_sensitive_ind);
  en = HasPairEdit(side, own, other) && EdSelected(own) && own->IsChar();
}

void COstrelCmpSettings::OnUpdateCpLeftTrimEx(int side, const RowT* own, const RowT* other, bool& en, bool& check,
                                              bool&) const {
  if (!m_pSubject || !own) return;
  check = EdIsSetNotZero(own->ltrim_ind_ind, own->ltrim_ind);
  // Trimming concerns the own row alone, so the other column's type is not asked.
  en = HasPairEdit(side, own, other) && EdSelected(own) && own->IsChar();
}

void COstrelCmpSettings::OnUpdateCpRightTrimEx(int side, const RowT* own, const RowT* other, bool& en, bool& check,
                                               bool&) const {
  if (!m_pSubject || !own) return;
  check = EdIsSetNotZero(own->rtrim_ind_ind, own->rtrim_ind);
  en = HasPairEdit(side, own, other) && EdSelected(own) && own->IsChar();
}

void COstrelCmpSettings::OnUpdateCpNillIsNullEx(int side, const RowT* own, const RowT* other, bool& en, bool& check,
                                                bool&) const {
  if (!m_pSubject || !own) return;
  // The type is read only if it is known, that is, if data_type_ind is not NULL.
  check = EdIsSetNotZero(own->nill_is_null_ind_ind, own->nill_is_null_ind);
  en = HasPairEdit(side, own, other) && EdSelected(own) && !EdIsNull(own->data_type_ind) &&
       ::IsNillIsNull(own->data_type);
}

void COstrelCmpSettings::OnUpdateCpZeroIsNullEx(int side, const RowT* own, const RowT* other, bool& en, bool& check,
                                                bool&) const {
  if (!m_pSubject || !own) return;
  check = EdIsSetNotZero(own->zero_is_null_ind_ind, own->zero_is_null_ind);
  // Character columns qualify as well as numbers.
  en = HasPairEdit(side, own, other) && EdSelected(own) && !EdIsNull(own->data_type_ind) &&
       (::IsNumber(own->data_type) || own->IsChar());
}

void COstrelCmpSettings::OnUpdateCpKeyEx(int side, const RowT* own, const RowT* other, bool& en, bool&,
                                         bool&) const {
  if (!m_pSubject || !own) return;
  // Asks for selectable and not for selected columns: an excluded or ignored pair may be made a
  // key, as CpKeyRows lifts both settings itself. Check is left alone, since this predicate serves
  // adding and removing alike.
  en = HasPairEdit(side, own, other) && m_pSubject->AllowCpKeyChange() && EdSelectable(own) && EdSelectable(other) &&
       IsComparable(own->data_type, other->data_type);
}

void COstrelCmpSettings::OnUpdateCpSetParseTypeEx(int, const RowT* own, const RowT* other, bool& en, bool&,
                                                  bool& third) const {
  if (!m_pSubject || !own) return;
  // Does not ask whether the column is selected, unlike OnUpdateCpParseTypeEx.
  en = other && !IsPartiallySet() && AllowCpEdit() && own->IsChar();
}

void COstrelCmpSettings::OnUpdateCpParseTypeSQLEx(int side, const RowT* own, const RowT* other, bool& en,
                                                  bool& check, bool& third) const {
  // The common predicate decides about enabling; this one adds, through third, whether the row's
  // type is SQL just now. That is reported even when the edit is disabled.
  OnUpdateCpSetParseTypeEx(side, own, other, en, check, third);
  if (own && m_pSubject)
    third = !EdIsNull(own->parse_type_cd_ind) && PARSETYPE::GetFromCD(own->parse_type_cd) == PARSETYPE::SQL;
}

void COstrelCmpSettings::OnUpdateCpParseTypeTextEx(int side, const RowT* own, const RowT* other, bool& en,
                                                   bool& check, bool& third) const {
  // The same for the Text type, so at most one of the two reports third for a given row.
  OnUpdateCpSetParseTypeEx(side, own, other, en, check, third);
  if (own && m_pSubject)
    third = !EdIsNull(own->parse_type_cd_ind) && PARSETYPE::GetFromCD(own->parse_type_cd) == PARSETYPE::Text;
}

void COstrelCmpSettings::OnUpdateCpParseTypeEx(int side, const RowT* own, const RowT* other, bool& en, bool&,
                                               bool&) const {
  if (!m_pSubject || !own) return;
  en = HasPairEdit(side, own, other) && EdSelected(own) && own->IsChar();
}

void COstrelCmpSettings::OnUpdateCpClearParseTypeEx(int, const RowT* own, const RowT* other, bool& en, bool&,
                                                    bool&) const {
  if (!m_pSubject || !own) return;
  // Needs a stored parse type, or there would be nothing to clear.
  en = other && !IsPartiallySet() && AllowCpEdit() && own->IsChar() && !EdIsNull(own->parse_type_cd_ind);
}

void COstrelCmpSettings::OnUpdateCpToleranceEx(int, const RowT* own, const RowT* other, bool& en, bool&,
                                               bool&) const {
  if (!m_pSubject || !own) return;
  // The data type decides alone whether a tolerance makes sense; the column need not be selected.
  en = other && !IsPartiallySet() && AllowCpEdit() && !EdIsNull(own->data_type_ind) &&
       CQVODBCDataType::Get().IsTolerance(own->data_type);
}

void COstrelCmpSettings::OnUpdateClearExtEx(int, const RowT* own, const RowT*, bool& en, bool&, bool&) const {
  if (!m_pSubject || !own) return;
  en = EdSelected(own) && !EdIsNull(own->ext_ind);
}

void COstrelCmpSettings::OnUpdateSettingsSetExtEx(int side, const RowT* own, const RowT* other, bool& en,
                                                  bool& check, bool& third) const {
  OnUpdateSetExtEx(side, own, other, en, check, third);
  // Narrows the plain content type predicate: it must also be a moment when compare edits are
  // allowed.
  en = en && AllowCpEdit();
}

void COstrelCmpSettings::OnUpdateCpMmatchToEx(int side, const RowT* own, const RowT* other, bool& en, bool&,
                                              bool&) const {
  if (!m_pSubject || !own) return;
  // Open to a lone column, and only while the other side still has a lone column to join it with.
  // Side is masked here because this can be called without going through RunSettingsCmd.
  en = !IsPartiallySet() && AllowCpEdit() && !other && CountUnmatchedCols((side & 1) ^ 1) != 0;
}

void COstrelCmpSettings::OnUpdateCpUnmatchEx(int, const RowT* own, const RowT* other, bool& en, bool&,
                                             bool&) const {
  if (!m_pSubject || !own) return;
  // Splitting a key pair changes the key, so it needs the subject's leave for key changes. Other
  // pairs and lone columns do not.
  en = !IsPartiallySet() && AllowCpEdit() &&
       (m_pSubject->AllowCpKeyChange() || !other || EdIsNull(own->key_seq_ind));
}

void COstrelCmpSettings::OnUpdateCountUniqueDifEx(int, const RowT* own, const RowT* other, bool& en, bool& check,
                                                  bool&) const {
  if (!m_pSubject || !own) return;
  check = EdIsSetNotZero(own->count_unique_dif_ind_ind, own->count_unique_dif_ind);
  // From here on each early return leaves en as the caller set it, which is why it has to come in
  // as false.
  if (!other || IsPartiallySet() || !IsComparable(own->data_type, other->data_type)) return;
  if (!EdSelected(own) || !EdSelected(other)) return;
  // Both rows must be explicitly compared; NULL is not enough, as differences are counted only
  // where there is a comparison.
  if (!EdIsSetNotZero(own->cmp_ind_ind, own->cmp_ind) || !EdIsSetNotZero(other->cmp_ind_ind, other->cmp_ind)) return;
  // Tells whether a compare function exists for the row's type. A number that is marked unsigned
  // looks up sign 0, a number whose mark is NULL or 0 looks up sign 1, and a character column
  // looks up -1.
  auto comparator = [](const RowT* r) {
    const CQVODBCDataType& types = CQVODBCDataType::Get();
    // Types without a sign have one comparator, under the key -1.
    const int16_t sign =
        !types.IsNumber(r->data_type) ? -1 : !EdIsNull(r->desc_unsigned_ind) && r->desc_unsigned == 1 ? 0 : 1;
    const uint16_t id = types.GetDataTypeID(r->data_type, sign);
    return COstrelCmpTable::GetPfCmp(id) != nullptr;
  };
  en = comparator(own) && comparator(other) && AllowCpEdit();
}

void COstrelCmpSettings::OnUpdateSetHideEx(int, const RowT* own, const RowT*, bool& en, bool& check, bool&) const {
  if (!m_pSubject || !own) return;
  check = EdIsZero(own->visible_ind_ind, own->visible_ind);
  // Hiding is a matter of display, so it asks for AllowCpSetHide and neither for a partner nor for
  // AllowCpEdit.
  en = m_pSubject->AllowCpSetHide() && EdSelected(own);
}

void COstrelCmpSettings::OnUpdateSetExtEx(int, const RowT* own, const RowT*, bool& en, bool&, bool&) const {
  if (!m_pSubject || !own) return;
  // A content type fits binary and character data; the partner plays no part.
  en = EdSelected(own) && (own->IsBinary() || own->IsChar());
}

void COstrelCmpSettings::OnUpdateUpExcludeUpdateEx(int side, const RowT* own, const RowT* other, bool& en,
                                                   bool& check, bool&) const {
  if (!m_pSubject || !own) return;
  // A key column is written only where it alone is the key and a number
  // that is exact; an identity the database always generates never is. A
  // key column left out shows so, or its toggle would seem to do nothing.
  const bool key = m_pSubject->IsPartOfComparisonKey(side, own->column_name);
  const bool identity = m_pSubject->IsGeneratedAlwaysIdentity(side, own->column_name);
  // An always generated identity shows as excluded whatever its flag says, and the last condition
  // below keeps it from being edited.
  check = EdIsZero(own->upd_ind_ind, own->upd_ind) || identity;
  en = EdSelected(own) && !IsPartiallySet() && AllowUpEdit(side);
  // With two key pairs the edit is off for both columns; with a single one it is on if the
  // column's type is known and an exact number.
  if (key) en = en && m_pSubject->GetComparisonKeyPairCount() == 1 && !EdIsNull(own->data_type_ind) &&
                ::IsExactNumber(own->data_type);
  // A lone column passes the type test, since it has no partner to be comparable with.
  en = en && m_pSubject->IsUpdatable() && IsUpdatableType(side, own) &&
       (!other || IsComparable(own->data_type, other->data_type)) && !identity;
}

// What the three update flags share: a selected own row written by updates
// while the settings are whole.
bool COstrelCmpSettings::IsUpFlagEditable(const RowT* own) const {
  // Leaves out AllowUpEdit, which depends on the side; the callers add it themselves. NULL in
  // upd_ind counts as not written.
  return m_pSubject && own && EdSelected(own) && !IsPartiallySet() && EdIsSetNotZero(own->upd_ind_ind, own->upd_ind) &&
         m_pSubject->IsUpdatable();
}

void COstrelCmpSettings::OnUpdateUpNillIsNullEx(int side, const RowT* own, const RowT*, bool& en, bool& check,
                                                bool&) const {
  if (!m_pSubject || !own) return;
  check = EdIsSetNotZero(own->upd_nill_is_null_ind_ind, own->upd_nill_is_null_ind);
  // The column's type must be known and one for which IsNillIsNull holds, as in the compare flag
  // of the same kind.
  en = IsUpFlagEditable(own) && !EdIsNull(own->data_type_ind) && ::IsNillIsNull(own->data_type) && AllowUpEdit(side);
}

void COstrelCmpSettings::OnUpdateUpZeroIsNullEx(int side, const RowT* own, const RowT*, bool& en, bool& check,
                                                bool&) const {
  if (!m_pSubject || !own) return;
  check = EdIsSetNotZero(own->upd_zero_is_null_ind_ind, own->upd_zero_is_null_ind);
  // The same types as for the compare flag: numbers and character columns.
  en = IsUpFlagEditable(own) && !EdIsNull(own->data_type_ind) && (::IsNumber(own->data_type) || own->IsChar()) &&
       AllowUpEdit(side);
}

void COstrelCmpSettings::OnUpdateUpRightTrimEx(int side, const RowT* own, const RowT*, bool& en, bool& check,
                                               bool&) const {
  // Cleared first, because two of the returns below end with the edit disabled, whatever the
  // caller passed in.
  en = false;
  if (!m_pSubject || !own) return;
  check = EdIsSetNotZero(own->upd_rtrim_ind_ind, own->upd_rtrim_ind);
  if (!IsUpFlagEditable(own) || !own->IsChar()) return;
  // Fixed-length text that the side trims whole is trimmed whatever the column says.
  if (!EdIsNull(own->data_type_ind) && ::IsFixedChar(own->data_type) &&
      m_pSubject->GetEffectivePropertyUpdSQLCharRTrim(side).Is(RTRIM::All)) {
    // Shown as checked but left disabled: the side's property decides here, and toggling the
    // column would have no effect.
    check = true;
    return;
  }
  en = AllowUpEdit(side);
}

void COstrelCmpSettings::OnUpdateUpStampEx(int side, const RowT* own, const RowT* other, bool& en, bool& check,
                                           bool&) const {
  if (!m_pSubject || !own) return;
  check = EdIsSetNotZero(own->stamp_ind_ind, own->stamp_ind);
  // Stamping writes the initial value, so there must be one, and the column must be a written one
  // outside the key. A lone column qualifies only if it is explicitly ignored; a paired one
  // qualifies either way.
  en = EdSelected(own) && !IsPartiallySet() && AllowUpEdit(side) && EdIsNull(own->key_seq_ind) &&
       EdIsSetNotZero(own->upd_ind_ind, own->upd_ind) && !EdIsNull(own->initial_value_ind) &&
       (other || EdIsZero(own->cmp_ind_ind, own->cmp_ind));
}

void COstrelCmpSettings::OnUpdateUpInitialValueEx(int side, const RowT* own, const RowT* other, bool& en, bool&,
                                                  bool&) const {
  if (!m_pSubject || !own) return;
  // For a pair that is compared, the update takes its value from the other side, so an initial
  // value is offered only if the pair is explicitly ignored. A lone column has no such source and
  // always passes this last test.
  en = EdSelected(own) && !IsPartiallySet() && AllowUpEdit(side) && m_pSubject->IsUpdatable() &&
       EdIsNull(own->key_seq_ind) && EdIsSetNotZero(own->upd_ind_ind, own->upd_ind) &&
       (!other || EdIsZero(own->cmp_ind_ind, own->cmp_ind));
}

void COstrelCmpSettings::OnUpdateCpMatchToAll(int, bool& en) const {
  // The same condition on the counts as the loop in OnCpMatchToAll, so the command is offered when
  // that loop would run.
  en = CountUnmatchedCols(0) == CountUnmatchedCols(1) && CountUnmatchedCols(0) != 0 && AllowCpEdit();
}

void COstrelCmpSettings::OnUpdateCpClearKey(int side, bool& en) const {
  std::vector<uint64_t> keyed;
  // The list of key items is collected just to see whether there are any; it is thrown away
  // afterwards.
  en = m_pSubject && !IsPartiallySet() && AllowCpEdit() && m_pSubject->AllowCpKeyChange() &&
       GetKeySeqItems(side, keyed) != 0;
}

void COstrelCmpSettings::OnUpdateCpUnmatchAll(int side, bool& en) const {
  en = GetItemCountBase() != 0 && GetColDifCount(side, CDOstrelCmpSettings::colColumnName) != 0 && AllowCpEdit();
}
