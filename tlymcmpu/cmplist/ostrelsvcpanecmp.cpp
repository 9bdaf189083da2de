/*
 * Turns the columns that a pane currently means into pairs of the column-settings comparison and
 * runs menu commands on them. A command first collects the effective pairs through the virtual
 * GetEffectiveItemSettingsInfo, and for most of them the settings engine is asked whether the
 * first pair allows the change. The engine then stores the change, a message goes to the data
 * comparison's window, and the view link redraws the settings rows. Menu states take the same
 * route but stop at the engine's answer. A popup leaves a snapshot of column names in m_pLast, so
 * its numbered entries need a popup built before they can be resolved.
 */
#include "tlymcmpu/cmplist/ostrelsvcpanecmp.h"

#include <algorithm>

#include "platform/typedmsg.h"
#include "qvcom/report/qvmsg.h"
#include "tlymcmp/settings/cmpsettingsmsg.h"
#include "tlymcmp/settings/ostrelcmpsettings.h"
#include "tlymcmp/values/parsetype.h"
#include "tlymcmpu/view/wndostrelcmpbase.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymcom/pool/ostreldspoolrepository.h"
#include "tlymcom/vocab/countertype.h"

namespace {

using CS = COstrelCmpSettings;
using Row = tagTDOstrelCmpSettingsBuf;
using BoolAction = int32_t (CS::*)(int, const CS::ItemIDs&, bool, uint32_t&);

// How OnCpCommand finds the value to set: Toggle negates the first pair's mark, AddKey asks the
// engine from the first pair's row, and Code sets a fixed parse type, so no boolean is computed.
enum class StateFn : uint8_t { Toggle, AddKey, Code };
// Selects which message NotifyCmpWindow posts: compare property, update setting, unique-difference
// count or shown columns.
enum class Notice : uint8_t { Cp, Up, Unique, Hide };

// One property command: the engine's menu state and action, how the new
// state is found, and what the data comparison's window is told.
struct tagCmdDef {
  int32_t m_nID;
  // Answers the enable, check and radio state for one pair of rows. OnCpCommand calls it before
  // acting and StateOf calls it for the menu, so both follow the same rule.
  CS::Pred m_pred;
  // Null in the parse type rows. OnCpCommand tests m_pParse first and calls this member when that
  // is null, so a new row must fill one of the two.
  BoolAction m_act;
  // The parse type whose code is stored. PARSETYPE::NONE is a real entry here, not a null pointer,
  // so clearing takes the same path as setting SQL or text.
  const PARSETYPE* m_pParse;
  StateFn m_state;
  Notice m_notice;
  const char* m_szField;  // the settings column that holds the property
};

// A command listed here gets its action, menu state and window message from its row. Ids that act
// on a whole side, on a content type or on a numbered entry are absent and are handled by their
// own methods.
const tagCmdDef kCmds[] = {
    {cpmenu::ID_KEY_ADD, &CS::OnUpdateCpKeyEx, &CS::OnCpKey, nullptr, StateFn::AddKey, Notice::Cp, "key_seq"},
    {cpmenu::ID_IGNORE, &CS::OnUpdateCpIgnoreEx, &CS::OnCpIgnore, nullptr, StateFn::Toggle, Notice::Cp, "cmp_ind"},
    {cpmenu::ID_LTRIM, &CS::OnUpdateCpLeftTrimEx, &CS::OnCpLeftTrim, nullptr, StateFn::Toggle, Notice::Cp, "ltrim_ind"},
    {cpmenu::ID_RTRIM, &CS::OnUpdateCpRightTrimEx, &CS::OnCpRightTrim, nullptr, StateFn::Toggle, Notice::Cp,
     "rtrim_ind"},
    {cpmenu::ID_CASE, &CS::OnUpdateCpCaseInsensitiveEx, &CS::OnCpCaseInsensitive, nullptr, StateFn::Toggle,
     Notice::Cp, "case_sensitive_ind"},
    {cpmenu::ID_NILL, &CS::OnUpdateCpNillIsNullEx, &CS::OnCpNillIsNull, nullptr, StateFn::Toggle, Notice::Cp,
     "nill_is_null_ind"},
    {cpmenu::ID_ZERO, &CS::OnUpdateCpZeroIsNullEx, &CS::OnCpZeroIsNull, nullptr, StateFn::Toggle, Notice::Cp,
     "zero_is_null_ind"},
    {cpmenu::ID_EXCLUDE_SELECT, &CS::OnUpdateCpExcludeSelectEx, &CS::OnCpExcludeSelect, nullptr, StateFn::Toggle,
     Notice::Cp, "select_ind"},
    {cpmenu::ID_PARSE_CLEAR, &CS::OnUpdateCpClearParseTypeEx, nullptr, &PARSETYPE::NONE, StateFn::Code, Notice::Cp,
     "parse_type_cd"},
    {cpmenu::ID_PARSE_SQL, &CS::OnUpdateCpParseTypeSQLEx, nullptr, &PARSETYPE::SQL, StateFn::Code, Notice::Cp,
     "parse_type_cd"},
    {cpmenu::ID_PARSE_TEXT, &CS::OnUpdateCpParseTypeTextEx, nullptr, &PARSETYPE::Text, StateFn::Code, Notice::Cp,
     "parse_type_cd"},
    {cpmenu::ID_UNMATCH, &CS::OnUpdateCpUnmatchEx, &CS::OnCpUnmatch, nullptr, StateFn::Toggle, Notice::Cp, nullptr},
    {cpmenu::ID_HIDE, &CS::OnUpdateSetHideEx, &CS::OnSetHide, nullptr, StateFn::Toggle, Notice::Hide, "visible_ind"},
    {cpmenu::ID_COUNT_UNIQUE, &CS::OnUpdateCountUniqueDifEx, &CS::OnCountUniqueDif, nullptr, StateFn::Toggle,
     Notice::Unique, "count_unique_dif_ind"},
    {cpmenu::ID_UP_EXCLUDE, &CS::OnUpdateUpExcludeUpdateEx, &CS::OnUpExcludeUpdate, nullptr, StateFn::Toggle,
     Notice::Up, "upd_ind"},
    {cpmenu::ID_UP_RTRIM, &CS::OnUpdateUpRightTrimEx, &CS::OnUpRightTrim, nullptr, StateFn::Toggle, Notice::Up,
     "upd_rtrim_ind"},
    {cpmenu::ID_UP_NILL, &CS::OnUpdateUpNillIsNullEx, &CS::OnUpNillIsNull, nullptr, StateFn::Toggle, Notice::Up,
     "upd_nill_is_null_ind"},
    {cpmenu::ID_UP_ZERO, &CS::OnUpdateUpZeroIsNullEx, &CS::OnUpZeroIsNull, nullptr, StateFn::Toggle, Notice::Up,
     "upd_zero_is_null_ind"},
    {cpmenu::ID_UP_STAMP, &CS::OnUpdateUpStampEx, &CS::OnUpStamp, nullptr, StateFn::Toggle, Notice::Up,
     "upd_stamp_ind"},
};

// Returns the table row of a command. Add and remove share one row, because the direction comes
// from the first pair's key state and not from the id that was sent.
const tagCmdDef* FindCmd(int32_t id) {
  if (id == cpmenu::ID_KEY_REMOVE) id = cpmenu::ID_KEY_ADD;
  for (const tagCmdDef& d : kCmds)
    if (d.m_nID == id) return &d;
  // Callers must expect null: NotifyCmpWindow then falls back to the compare message, OnCpCommand
  // refuses, and StateOf tries the content type commands.
  return nullptr;
}

// A status that ends a command without notices: failed, or stopped or declined.
bool Ended(int32_t status) { return status < 0 || (status > 0 && (status & 0x1000)); }

// The `_ind` fields of a settings row are ODBC length indicators, so a column's value has meaning
// only when its indicator is not SQL_NULL_DATA.
bool IsNull(int64_t ind) { return ind == SQL_NULL_DATA; }

// The settings data object's column of a property (-1 when unknown).
int32_t FieldCol(const CS* s, uint32_t side, const char* field) {
  if (!s || !field) return -1;
  const CDOstrelCmpSettings* d = s->GetSettingsDo(int(side));
  return d ? int32_t(d->GetDataObjectCol(field, false)) : -1;
}

// The lists are gathered in ascending id order and the sort is stable, so columns with equal
// ordinal positions stay in id order and the popup's numbering is repeatable.
std::vector<tagCpMenuItem> SortedByPosition(std::vector<tagCpMenuItem> v) {
  std::stable_sort(v.begin(), v.end(),
                   [](const tagCpMenuItem& a, const tagCpMenuItem& b) { return a.m_nOrdinalPosition < b.m_nOrdinalPosition; });
  return v;
}

// The side's row identifier of a settings pair, -1 when none.
int64_t RowIDOf(const CS* s, uint32_t side, int64_t id) {
  // The sign is tested before the cast, since -1 as an unsigned 64-bit id would become a huge
  // number. The result is null-checked too, as an id may have no pair.
  const tagCmpResult* r = s && id >= 0 ? s->GetCmpResult(uint64_t(id)) : nullptr;
  return r ? r->m_nRowID[side & 1] : -1;
}

// The pairs an action takes: all effective ones, or the first only.
void Targets(const tagCpSettingsInfo& info, bool whole, CS::ItemIDs& ids, std::vector<int32_t>& items) {
  // For ids {4, -1, 9}, a whole selection gives {4, 9} and a single target gives {4}. When the
  // first id is negative a single target gives nothing, which is why callers test the first id
  // beforehand.
  for (size_t i = 0; i < info.m_vIDs.size() && (whole || i == 0); ++i) {
    if (info.m_vIDs[i] < 0) continue;
    ids.push_back(uint64_t(info.m_vIDs[i]));
    // The item list may be shorter than the id list. A -1 keeps both outputs the same length, and
    // RefreshSettingsItems skips it.
    items.push_back(i < info.m_vItems.size() ? info.m_vItems[i] : -1);
  }
}

}  // namespace

// ---- effective columns -------------------------------------------------------------------------

void COstrelSvcPaneCmp::GetEffectiveItemSettingsInfo(tagCpSettingsInfo& info) {
  // Resetting first means a caller that reuses the struct never sees rows or ids of an earlier
  // call, even when there is no pane to ask.
  info = tagCpSettingsInfo();
  if (!m_pPaneCmp) return;
  m_pPaneCmp->GetEffectiveItemSettingsInfo(info.m_vItems, info.m_vIDs, info.m_setPropertyCols, info.m_pRow,
                                           info.m_pOther, info.m_bOtherMissing, info.m_pPlaceHolder);
  // The pane may leave the placeholder null. OnUpdateCpKey treats null as not plain and would keep
  // its entry disabled, so null becomes None here.
  if (!info.m_pPlaceHolder) info.m_pPlaceHolder = &PlaceHolderType::None;
}

// The current column is the first effective one. Item and id are each -1 when their list is empty,
// so callers can test them without looking at the vectors.
void COstrelSvcPaneCmp::GetCurrentItemSettingsInfo(int32_t& item, int64_t& id, tagCpSettingsInfo& info) {
  GetEffectiveItemSettingsInfo(info);
  item = info.m_vItems.empty() ? -1 : info.m_vItems.front();
  id = info.m_vIDs.empty() ? -1 : info.m_vIDs.front();
}

// Replaces the pane's selection with every pair the lister returns for this side and the counter's
// filter mask. The inherited commands call this virtual method, so they work on the counted
// columns without change.
void COstrelSvcPaneCmpColCounter::GetEffectiveItemSettingsInfo(tagCpSettingsInfo& info) {
  info = tagCpSettingsInfo();
  CS* s = GetCmpSettings();
  if (!s || !m_fnList) return;
  const uint32_t side = GetSide();
  for (uint64_t id : m_fnList(side, m_kind.GetFilterMask(side))) {
    info.m_vIDs.push_back(int64_t(id));
    // Ids name pairs in the engine, while items address rows of the settings view. Both are kept
    // because the engine calls take ids and the refreshes take items.
    info.m_vItems.push_back(int32_t(s->GetItemFromItemID(id)));
  }
  // The rows of the first counted pair stand for all of them in the menu states. With nothing
  // counted the rows stay null, so property entries are disabled and commands answer -1.
  if (!info.m_vIDs.empty())
    s->GetItemInfo(int(side), uint64_t(info.m_vIDs.front()), info.m_pRow, info.m_pOther, info.m_bOtherMissing,
                   info.m_pPlaceHolder);
}

// Supplies the one column set by SetColumn, whatever is selected in the pane.
void COstrelSvcPaneCmpDifCol::GetEffectiveItemSettingsInfo(tagCpSettingsInfo& info) {
  info = tagCpSettingsInfo();
  if (!m_pPaneCmp) return;
  int32_t item = -1;
  int64_t id = -1;
  m_pPaneCmp->GetColumnSettingsInfo(m_nCol, item, id, info.m_pRow, info.m_pOther, info.m_bOtherMissing,
                                    info.m_pPlaceHolder);
  // The pair is added even when the pane found none, so the lists can hold a single -1. This is
  // why commands test the first id for a negative value as well as testing for an empty list.
  info.m_vItems.push_back(item);
  info.m_vIDs.push_back(id);
}

// ---- property commands ---------------------------------------------------------------------------

void COstrelSvcPaneCmp::NotifyCmpWindow(int32_t command, int32_t status) {
  CS* s = GetCmpSettings();
  IOstrelCmpSettingsSubject* subject = s ? s->GetSubject() : nullptr;
  const tagCmdDef* d = FindCmd(command);
  if (!subject) return;
  // Commands without a table row count as compare changes, unless the next test says otherwise.
  Notice n = d ? d->m_notice : Notice::Cp;
  // The show entries have no table row, yet showing a column changes the same thing as hiding one.
  // Callers pass ID_SHOW_FIRST for any entry of that range.
  if (command == cpmenu::ID_SHOW_FIRST) n = Notice::Hide;
  switch (n) {
    case Notice::Cp:
      subject->PostCmpWindow(plt::MakeMessage(0, CCmpPropertyChangedMsg{status}));
      break;
    case Notice::Up:
      subject->PostCmpWindow(plt::MakeMessage(0, CCmpUpdateSettingChangedMsg{status}));
      break;
    case Notice::Unique:
      subject->PostCmpWindow(plt::MakeMessage(0, CCmpUniqueDifChangedMsg{status}));
      break;
    case Notice::Hide:
      subject->PostCmpWindow(plt::MakeMessage(0, CCmpColumnsShownChangedMsg{status}));
      break;
  }
}

// Redraws the settings rows of changed pairs. Negative items mark pairs without a known row and
// are passed over, and without a view link nothing is done.
void COstrelSvcPaneCmp::RefreshSettingsItems(const std::vector<int32_t>& items) {
  if (!m_pLink) return;
  for (int32_t i : items)
    if (i >= 0) m_pLink->UpdateSettingsItem(i);
}

// Common path of the table commands: collect the pairs, check the first one, choose the targets,
// act, then notify. The result is -1 when nothing was attempted, otherwise the engine's status.
int32_t COstrelSvcPaneCmp::OnCpCommand(int32_t command, int32_t propertyCol) {
  CS* s = GetCmpSettings();
  const tagCmdDef* d = FindCmd(command);
  if (!s || !d) return -1;
  // Unmatching concerns the pair as a whole and not one property of it, so a property column is
  // dropped. OnUpdateCp does the same, which keeps the menu state and the command in step.
  if (command == cpmenu::ID_UNMATCH) propertyCol = -1;
  tagCpSettingsInfo info;
  GetEffectiveItemSettingsInfo(info);
  if (info.m_vIDs.empty() || info.m_vIDs.front() < 0) return -1;
  const uint32_t side = GetSide();
  bool en = false, check = false, third = false;
  (s->*d->m_pred)(int(side), info.m_pRow, info.m_pOther, en, check, third);
  // A command can arrive without its menu entry having been refreshed, so the state is asked again
  // here. The answer is for the first pair, whose rows are the ones in info.
  if (!en) return -1;
  // Decides between all effective pairs and the first alone, from the selected property columns
  // and the one the command was given for.
  const bool whole = cpmenu::IsWholeSelection(info.m_setPropertyCols, propertyCol);
  CS::ItemIDs ids;
  std::vector<int32_t> items;
  Targets(info, whole, ids, items);
  uint32_t flags = 0;
  int32_t rc = -1;
  if (d->m_pParse) {
    rc = s->OnCpSetParseType(int(side), ids, d->m_pParse->GetCD(), flags);
  } else {
    // One value is worked out from the first pair and given to all targets. If the first column is
    // marked and the second is not, both end up unmarked instead of each being flipped.
    const bool value = d->m_state == StateFn::AddKey ? CS::GetAddToKeyState(info.m_pRow) : GetToggleState(check);
    rc = (s->*d->m_act)(int(side), ids, value, flags);
  }
  // Negative statuses and positive ones with bit 0x1000 stop here: 0x1001 ends the command, while
  // 0 and 1 go on to the notices.
  if (Ended(rc)) return rc;
  NotifyCmpWindow(command, rc);
  if (command == cpmenu::ID_UNMATCH && m_pLink)
    m_pLink->OnMatchUnmatch(side, RowIDOf(s, side, info.m_vIDs.front()), 0);
  RefreshSettingsItems(items);
  return rc;
}

// Stores a content type on the chosen pairs. A null value skips the name test below and reaches
// the engine as a request to clear.
int32_t COstrelSvcPaneCmp::OnSetExt(const char* value, int32_t propertyCol) {
  CS* s = GetCmpSettings();
  if (!s) return -1;
  // A content type is what a cell file is named for: never one a desktop
  // would run.
  if (value && *value && IPaneOstrel::IsProgramExtension(value[0] == '.' ? value + 1 : value)) {
    // The refusal is reported as a warning, and the method returns before any pair is collected,
    // so the settings stay as they were.
    CQVMsg::Get().SetLastDisplayMessage(MSGTYPE::WARNING,
                                        QVFormatMessage("Content type %1!s! names a program and is not set",
                                                        {std::string(value)})
                                            .c_str(),
                                        0, "OnSetExt", -1);
    return -1;
  }
  tagCpSettingsInfo info;
  GetEffectiveItemSettingsInfo(info);
  if (info.m_vIDs.empty() || info.m_vIDs.front() < 0 || !info.m_pRow) return -1;
  const bool whole = cpmenu::IsWholeSelection(info.m_setPropertyCols, propertyCol);
  CS::ItemIDs ids;
  std::vector<int32_t> items;
  Targets(info, whole, ids, items);
  uint32_t flags = 0;
  const int32_t rc = s->OnSetExt(int(GetSide()), ids, value, flags);
  // A content type change redraws the settings rows but posts no message to the comparison's
  // window.
  if (!Ended(rc)) RefreshSettingsItems(items);
  return rc;
}

// Asks the user for a content type and hands the answer to OnSetExt, which does the checking and
// storing. Without an asker or a first row no question is put.
int32_t COstrelSvcPaneCmp::OnSettingsEditExt(const ExtAsker& ask, int32_t propertyCol) {
  tagCpSettingsInfo info;
  GetEffectiveItemSettingsInfo(info);
  if (!ask || !info.m_pRow) return -1;
  // With several pairs their types may differ, so the question then gets a general caption and an
  // empty starting value instead of the first column's.
  const bool one = info.m_vIDs.size() <= 1;
  const std::string caption = one && !IsNull(info.m_pRow->column_name_ind)
                                  ? std::string(info.m_pRow->column_name) + " content type"
                                  : "Selection content type";
  std::vector<std::string> choices;
  if (COstrelDsPoolRepository* pool = COstrelComFcd::Get()->GetRepositoryPool())
    for (const std::string* e : pool->GetExts())
      if (e) choices.push_back(*e);
  std::string value = one && !IsNull(info.m_pRow->ext_ind) ? info.m_pRow->ext : "";
  // The asker edits value in place, and a false answer means cancelled, so nothing is set.
  if (!ask(caption, choices, value)) return -1;
  // At most 20 characters, as the settings row holds them.
  if (value.size() > 20) value.resize(20);
  // An emptied answer is sent as null, which clears the type. The property column is passed on, so
  // the choice between one pair and the whole selection is made in OnSetExt.
  return OnSetExt(value.empty() ? nullptr : value.c_str(), propertyCol);
}

// Works like OnCpCommand but takes text in place of a boolean, so it has no row in kCmds and calls
// its engine predicate directly.
int32_t COstrelSvcPaneCmp::OnUpInitialValue(const char* value, int32_t propertyCol) {
  CS* s = GetCmpSettings();
  if (!s) return -1;
  tagCpSettingsInfo info;
  GetEffectiveItemSettingsInfo(info);
  if (info.m_vIDs.empty() || info.m_vIDs.front() < 0) return -1;
  bool en = false, check = false, third = false;
  s->OnUpdateUpInitialValueEx(int(GetSide()), info.m_pRow, info.m_pOther, en, check, third);
  if (!en) return -1;
  const bool whole = cpmenu::IsWholeSelection(info.m_setPropertyCols, propertyCol);
  CS::ItemIDs ids;
  std::vector<int32_t> items;
  Targets(info, whole, ids, items);
  uint32_t flags = 0;
  const int32_t rc = s->OnUpInitialValue(int(GetSide()), ids, value, flags);
  // The initial value has no command id in the table. ID_UP_STAMP is passed because its row
  // selects the update-setting message.
  if (!Ended(rc)) NotifyCmpWindow(cpmenu::ID_UP_STAMP, rc);
  return rc;
}

// Takes its pairs from the engine's list of this side's key columns, not from the pane's
// selection, so it works whichever column is current.
int32_t COstrelSvcPaneCmp::OnCpClearKey() {
  CS* s = GetCmpSettings();
  if (!s) return -1;
  const uint32_t side = GetSide();
  std::vector<uint64_t> ids;
  if (!s->GetKeySeqItems(int(side), ids)) return -1;
  uint32_t flags = 0;
  // Passing false through GetClearKeyState removes each listed column from the key in a single
  // engine call.
  const int32_t rc = s->OnCpKey(int(side), ids, GetClearKeyState(), flags);
  if (Ended(rc)) return rc;
  NotifyCmpWindow(cpmenu::ID_KEY_ADD, rc);
  std::vector<int32_t> items;
  // Items are looked up after the key change, so the refresh uses the places the ids have now.
  for (uint64_t id : ids) items.push_back(int32_t(s->GetItemFromItemID(id)));
  RefreshSettingsItems(items);
  return rc;
}

// Leaves the choice of partners to the engine. One call covers the whole side, so the effective
// columns are not collected.
int32_t COstrelSvcPaneCmp::OnCpMatchToAll() {
  CS* s = GetCmpSettings();
  if (!s) return -1;
  const int32_t rc = s->OnCpMatchToAll(int(GetSide()));
  if (Ended(rc)) return rc;
  // ID_UNMATCH is passed for its table row, which selects the compare-property message. Matches
  // and unmatches are reported alike to the window; the view link below is told the difference by
  // its mode.
  NotifyCmpWindow(cpmenu::ID_UNMATCH, rc);
  if (m_pLink) m_pLink->OnMatchUnmatch(GetSide(), -1, 3);
  return rc;
}

int32_t COstrelSvcPaneCmp::OnCpUnmatchAll() {
  CS* s = GetCmpSettings();
  // An empty settings comparison has nothing to unmatch, so it is refused before the lists are
  // read.
  if (!s || !s->GetItemCountBase()) return -1;
  std::vector<int64_t> items;
  std::vector<uint64_t> ids;
  s->GetMatchAllItems(items, ids);
  // With no matched pairs the engine is not called and no notice is sent.
  if (ids.empty()) return -1;
  uint32_t flags = 0;
  // True asks for the unmatched state on every listed pair, whereas OnCpCommand would derive the
  // value from a mark.
  const int32_t rc = s->OnCpUnmatch(int(GetSide()), ids, true, flags);
  if (Ended(rc)) return rc;
  NotifyCmpWindow(cpmenu::ID_UNMATCH, rc);
  if (m_pLink) m_pLink->OnMatchUnmatch(GetSide(), -1, 0);
  return rc;
}

// ---- numbered entries ----------------------------------------------------------------------------

int32_t COstrelSvcPaneCmp::OnCpMatchToItem(const tagCpMenuSnapshot& menu, int32_t command) {
  CS* s = GetCmpSettings();
  // The offset from the range's first id is the index into the snapshot, so ID_MATCH_FIRST + 2
  // means m_vMatch[2]. A lower id would wrap to a large number, but the next line refuses it
  // before the index is used.
  const size_t i = size_t(command - cpmenu::ID_MATCH_FIRST);
  if (!s || command < cpmenu::ID_MATCH_FIRST || i >= menu.m_vMatch.size()) return -1;
  // The popup's own column and candidate, as they are now.
  const int side = int(menu.m_nSide);
  const int64_t id = menu.m_strCurrent.empty() ? -1 : s->GetItemIDFromColumnName(side, menu.m_strCurrent.c_str());
  // The partner is looked up on the opposite side: side ^ 1 turns 0 into 1 and 1 into 0. Names are
  // used because pair ids may have changed since the popup was built; a name no longer found gives
  // a negative id.
  const int64_t target = s->GetItemIDFromColumnName(side ^ 1, menu.m_vMatch[i].m_strColumnName.c_str());
  if (id < 0 || target < 0) return -1;
  const Row* row = s->GetRowFromItemID(side, uint64_t(id));
  // A column that already has its partner is not matched again.
  if (!row || !IsNull(row->column_name_other_ind) || s->GetRowFromItemID(side ^ 1, uint64_t(id))) return -1;
  const int32_t rc = s->OnCpMatchTo(side, uint64_t(id), uint64_t(target));
  if (Ended(rc)) return rc;
  NotifyCmpWindow(cpmenu::ID_UNMATCH, rc);
  // The id is looked up again by name, because joining two single columns can give the result a
  // different id from the one passed in.
  const int64_t now = s->GetItemIDFromColumnName(side, menu.m_strCurrent.c_str());
  if (m_pLink) m_pLink->OnMatchUnmatch(menu.m_nSide, RowIDOf(s, menu.m_nSide, now), 1);
  return rc;
}

// Shows one hidden column again. The column comes from the snapshot by name and not from the
// pane's selection, because a hidden column cannot be pointed at there.
int32_t COstrelSvcPaneCmp::OnSetShowCol(const tagCpMenuSnapshot& menu, int32_t command) {
  CS* s = GetCmpSettings();
  const size_t i = size_t(command - cpmenu::ID_SHOW_FIRST);
  if (!s || command < cpmenu::ID_SHOW_FIRST || i >= menu.m_vHidden.size()) return -1;
  const int64_t id = s->GetItemIDFromColumnName(int(menu.m_nSide), menu.m_vHidden[i].m_strColumnName.c_str());
  if (id < 0) return -1;
  uint32_t flags = 0;
  // False turns the hidden state off for this one pair.
  const int32_t rc = s->OnSetHide(int(menu.m_nSide), {uint64_t(id)}, false, flags);
  if (rc < 0) return rc;
  NotifyCmpWindow(cpmenu::ID_SHOW_FIRST, rc);
  // Asks the pane to find the column that was just shown, by its name. This follows the notice,
  // which has by then reported the change in shown columns.
  if (m_pPaneCmp) m_pPaneCmp->FindInDisplay(menu.m_vHidden[i].m_strColumnName.c_str(), 1);
  RefreshSettingsItems({int32_t(s->GetItemFromItemID(uint64_t(id)))});
  return rc;
}

int32_t COstrelSvcPaneCmp::OnSettingsSetExt(const tagCpMenuSnapshot& menu, int32_t command) {
  const size_t i = size_t(command - cpmenu::ID_EXT_FIRST);
  // Both ends of the id range are checked as well as the list size, so an id beyond the range is
  // refused even if the list were longer.
  if (command < cpmenu::ID_EXT_FIRST || command > cpmenu::ID_EXT_LAST || i >= menu.m_vExts.size()) return -1;
  // The content type's own settings column is passed as the property column, so the rule for whole
  // selections sees the entry as belonging to that property.
  return OnSetExt(menu.m_vExts[i].c_str(), FieldCol(GetCmpSettings(), GetSide(), "ext"));
}

// ---- settings view ---------------------------------------------------------------------------------

bool COstrelSvcPaneCmp::OnFilterSettingsOnColumnName() {
  tagCpSettingsInfo info;
  GetEffectiveItemSettingsInfo(info);
  // A row whose name is null gives no text to filter on, and without a link there is no settings
  // view to filter.
  if (!m_pLink || !info.m_pRow || IsNull(info.m_pRow->column_name_ind)) return false;
  const std::string text = cpmenu::FilterSettingsText(info.m_pRow->column_name);
  return !text.empty() && m_pLink->FilterSettings(text);
}

tagCpState COstrelSvcPaneCmp::OnUpdateFilterSettingsOnColumnName() {
  tagCpSettingsInfo info;
  GetEffectiveItemSettingsInfo(info);
  tagCpState st;
  const bool named = info.m_pRow && !IsNull(info.m_pRow->column_name_ind);
  // The name is cut to its first 128 characters to bound the length of the menu text.
  st.m_strText = named ? QVFormatMessage("Filter Settings On %1!s!", {std::string(info.m_pRow->column_name).substr(0, 128)})
                       : "Filter Settings On";
  // Needs a row and a link, and is off while the link reports an active set, when the settings
  // view must not be moved.
  st.m_bEnable = info.m_pRow && m_pLink && !m_pLink->IsSetActive();
  return st;
}

bool COstrelSvcPaneCmp::OnFindInDisplay() {
  int32_t item = -1;
  int64_t id = -1;
  tagCpSettingsInfo info;
  GetCurrentItemSettingsInfo(item, id, info);
  // Unlike the filter, this needs a settings item to go to, so a row without an item is not
  // enough.
  if (!m_pLink || !info.m_pRow || item < 0) return false;
  return m_pLink->GoToSettingsItem(GetSide(), item);
}

tagCpState COstrelSvcPaneCmp::OnUpdateFindInDisplay() {
  int32_t item = -1;
  int64_t id = -1;
  tagCpSettingsInfo info;
  GetCurrentItemSettingsInfo(item, id, info);
  tagCpState st;
  const bool named = info.m_pRow && !IsNull(info.m_pRow->column_name_ind);
  st.m_strText = named ? QVFormatMessage("Find %1!s! In Settings", {std::string(info.m_pRow->column_name)})
                       : "Find In Settings";
  // The item test matches the one in OnFindInDisplay, so the entry is not offered when the command
  // would return false for lack of an item.
  st.m_bEnable = info.m_pRow && item >= 0 && m_pLink && !m_pLink->IsSetActive();
  return st;
}

// ---- menu states -------------------------------------------------------------------------------------

tagCpState COstrelSvcPaneCmp::StateOf(int32_t command, int32_t propertyCol, const tagCpSettingsInfo& info) {
  tagCpState st;
  CS* s = GetCmpSettings();
  const tagCmdDef* d = FindCmd(command);
  if (!s) return st;
  bool en = false, check = false, radio = false;
  // A ForNew placeholder leaves every property entry disabled, even when a row is present.
  const bool forNew = info.m_pPlaceHolder && info.m_pPlaceHolder->GetID() == PlaceHolderType::ForNew.GetID();
  if (info.m_pRow && !forNew) {
    const int side = int(GetSide());
    // Table commands ask their own predicate; the content type entries ask theirs. Any other id
    // gets no answer and stays disabled and unmarked.
    if (d)
      (s->*d->m_pred)(side, info.m_pRow, info.m_pOther, en, check, radio);
    else if (command == cpmenu::ID_EXT_EDIT || (command >= cpmenu::ID_EXT_FIRST && command <= cpmenu::ID_EXT_LAST))
      s->OnUpdateSetExtEx(side, info.m_pRow, info.m_pOther, en, check, radio);
    else if (command == cpmenu::ID_EXT_CLEAR)
      s->OnUpdateClearExtEx(side, info.m_pRow, info.m_pOther, en, check, radio);
  }
  st.m_bEnable = en;
  // The engine's answer covers the first pair alone. Marks also gets the pair count and the
  // whole-selection test, so that the mark can allow for several columns that may differ.
  const cpmenu::tagMarks m =
      cpmenu::Marks(check, radio, info.m_vIDs.size(), cpmenu::IsWholeSelection(info.m_setPropertyCols, propertyCol));
  st.m_nCheck = m.m_nCheck;
  st.m_bRadio = m.m_bRadio;
  return st;
}

tagCpState COstrelSvcPaneCmp::OnUpdateCp(int32_t command, int32_t propertyCol) {
  // Numbered match and show entries are enabled without asking the engine, since their handlers
  // look the columns up again and refuse any that no longer fit.
  if ((command >= cpmenu::ID_MATCH_FIRST && command <= cpmenu::ID_MATCH_LAST) ||
      (command >= cpmenu::ID_SHOW_FIRST && command <= cpmenu::ID_SHOW_LAST)) {
    tagCpState st;
    st.m_bEnable = true;
    return st;
  }
  if (command == cpmenu::ID_KEY_ADD || command == cpmenu::ID_KEY_REMOVE) return OnUpdateCpKey(propertyCol);
  if (command == cpmenu::ID_CP) return OnUpdateCpSettings();
  tagCpSettingsInfo info;
  GetEffectiveItemSettingsInfo(info);
  CS* s = GetCmpSettings();
  // These three act on a whole side, so the engine is asked by side and no current row is needed.
  if (command == cpmenu::ID_CLEAR_KEY || command == cpmenu::ID_MATCH_ALL || command == cpmenu::ID_UNMATCH_ALL) {
    tagCpState st;
    if (s) {
      if (command == cpmenu::ID_CLEAR_KEY) s->OnUpdateCpClearKey(int(GetSide()), st.m_bEnable);
      if (command == cpmenu::ID_MATCH_ALL) s->OnUpdateCpMatchToAll(int(GetSide()), st.m_bEnable);
      if (command == cpmenu::ID_UNMATCH_ALL) s->OnUpdateCpUnmatchAll(int(GetSide()), st.m_bEnable);
    }
    return st;
  }
  return StateOf(command, command == cpmenu::ID_UNMATCH ? -1 : propertyCol, info);
}

// One menu entry serves for both adding and removing. The answer carries the text and the id the
// entry should take on; until a plain row is found it is a disabled "Add To Key".
tagCpState COstrelSvcPaneCmp::OnUpdateCpKey(int32_t propertyCol) {
  tagCpSettingsInfo info;
  GetEffectiveItemSettingsInfo(info);
  tagCpState st;
  CS* s = GetCmpSettings();
  st.m_nID = cpmenu::ID_KEY_ADD;
  st.m_strText = "Add To Key";
  const bool plain = info.m_pPlaceHolder && info.m_pPlaceHolder->GetID() == PlaceHolderType::None.GetID();
  if (!s || !info.m_pRow || !plain) return st;
  bool check = false, third = false;
  s->OnUpdateCpKeyEx(int(GetSide()), info.m_pRow, info.m_pOther, st.m_bEnable, check, third);
  const std::string name = cpmenu::TargetName(info.m_vIDs.size(),
                                              cpmenu::IsWholeSelection(info.m_setPropertyCols, propertyCol),
                                              info.m_pRow->column_name);
  // A non-null key sequence means the column is in the key. For a target named A the entry then
  // reads "Remove A From Key" with the remove id, otherwise "Add A To Key" with the add id.
  const bool keyed = !IsNull(info.m_pRow->key_seq_ind);
  st.m_nID = keyed ? cpmenu::ID_KEY_REMOVE : cpmenu::ID_KEY_ADD;
  st.m_strText = QVFormatMessage(keyed ? "Remove %1!s! From Key" : "Add %1!s! To Key", {name});
  return st;
}

tagCpState COstrelSvcPaneCmp::OnUpdateSettingsSetExt(const tagCpMenuSnapshot& menu, int32_t command) {
  tagCpState st;
  const size_t i = size_t(command - cpmenu::ID_EXT_FIRST);
  tagCpSettingsInfo info;
  GetEffectiveItemSettingsInfo(info);
  // Returns the default disabled state when the entry has no row to act on or no type behind it in
  // the snapshot.
  if (!GetCmpSettings() || !info.m_pRow || command < cpmenu::ID_EXT_FIRST || i >= menu.m_vExts.size()) return st;
  st = StateOf(command, FieldCol(GetCmpSettings(), GetSide(), "ext"), info);
  // StateOf marks the property as a whole, while this entry stands for one particular type. The
  // mark is therefore replaced by a radio mark on the entry whose text equals the row's type.
  st.m_nCheck = 0;
  st.m_bRadio = !IsNull(info.m_pRow->ext_ind) && menu.m_vExts[i] == info.m_pRow->ext;
  return st;
}

tagCpState COstrelSvcPaneCmp::OnUpdateCpSettings() {
  tagCpSettingsInfo info;
  GetEffectiveItemSettingsInfo(info);
  tagCpState st;
  st.m_bEnable = info.m_pRow != nullptr;
  st.m_strText = "Se&ttings";
  return st;
}

// ---- the popup -----------------------------------------------------------------------------------------

CpMenuSnapshotPtr COstrelSvcPaneCmp::Snapshot(const tagCpSettingsInfo& info, cpmenu::tagCpMenuInput& in) {
  // Two results are filled side by side: `in` feeds the menu model, and the snapshot keeps what
  // the numbered commands need after the menu is open.
  auto snap = std::make_shared<tagCpMenuSnapshot>();
  const uint32_t side = GetSide();
  snap->m_nSide = side;
  CS* s = GetCmpSettings();
  const Row* row = info.m_pRow;
  // OnCpMatchToItem finds the popup's column by this name. It stays empty without a named row, and
  // match entries are then refused.
  if (row && !IsNull(row->column_name_ind)) snap->m_strCurrent = row->column_name;
  in.m_bRow = row != nullptr;
  // A null placeholder counts as plain here, so info that did not pass through the base class's
  // default still gives a full menu.
  in.m_bPlain = !info.m_pPlaceHolder || info.m_pPlaceHolder->GetID() == PlaceHolderType::None.GetID();
  in.m_bOtherRow = info.m_pOther != nullptr;
  in.m_bOtherMissing = info.m_bOtherMissing;
  in.m_bKeyed = row && !IsNull(row->key_seq_ind);
  in.m_strName = row && !IsNull(row->column_name_ind) ? row->column_name : "";
  in.m_strParseLabel = row && !IsNull(row->parse_type_cd_ind) ? PARSETYPE::GetFromCD(row->parse_type_cd).GetLabel() : "";
  in.m_strExt = row && !IsNull(row->ext_ind) ? row->ext : "";
  in.m_nIDs = info.m_vIDs.size();
  in.m_setPropertyCols = info.m_setPropertyCols;
  // Without settings the snapshot holds just the side and the current name, and the input holds
  // what the rows alone could tell.
  if (!s) return snap;
  // These column numbers are compared with the selected property columns, so the lookups are
  // skipped when none is selected.
  if (!in.m_setPropertyCols.empty()) {
    in.m_nKeyCol = FieldCol(s, side, "key_seq");
    in.m_nIgnoreCol = FieldCol(s, side, "cmp_ind");
    in.m_nSelectCol = FieldCol(s, side, "select_ind");
    in.m_nVisibleCol = FieldCol(s, side, "visible_ind");
    in.m_nUpdateCol = FieldCol(s, side, "upd_ind");
    in.m_nCountCol = FieldCol(s, side, "count_unique_dif_ind");
  }
  in.m_bAllowCpEdit = s->AllowCpEdit();
  bool en = false, check = false, third = false;
  s->OnUpdateCpParseTypeEx(int(side), row, info.m_pOther, en, check, third);
  in.m_bParseTypeEnabled = row && en;
  // The variable still holds the parse type answer. Without this reset, a missing row would leave
  // the content type enabled by mistake.
  en = false;
  if (row) s->OnUpdateSetExtEx(int(side), row, info.m_pOther, en, check, third);
  in.m_bExtEnabled = en;
  in.m_nNewMine = s->GetRowNewCount(int(side));
  in.m_nNewOther = s->GetRowNewCount(int(side ^ 1));
  const int32_t nameCol = FieldCol(s, side, "column_name");
  // A name column that was not found counts as no differences, so -1 never reaches the engine as a
  // column number.
  in.m_nColNameDifs = nameCol >= 0 ? s->GetColDifCount(int(side), nameCol) : 0;
  if (IOstrelCmpSettingsSubject* subject = s->GetSubject()) {
    in.m_bAllowExcludeFromSelect = subject->AllowExcludeFromSelect();
    in.m_bAllowSetHide = subject->AllowCpSetHide();
    in.m_bUpdatable = subject->IsUpdatable();
  }
  // Candidates: the other side's columns that have no partner here.
  if (row && in.m_bPlain) {
    std::vector<tagCpMenuItem> v;
    for (uint64_t id = 0; id < s->GetItemCountBase(); ++id) {
      const Row* mine = s->GetRowFromItemID(int(side), id);
      const Row* other = s->GetRowFromItemID(int(side ^ 1), id);
      // Keeps pairs with a row on the other side alone. Of three pairs, one matched, one only here
      // and one only there, the last becomes a candidate.
      if (mine || !other) continue;
      v.push_back({id, IsNull(other->column_name_ind) ? "" : other->column_name, other->ordinal_position});
    }
    in.m_vCandidates = SortedByPosition(std::move(v));
  }
  // Hidden columns: selected, with a visible indicator of 0.
  if (in.m_bAllowSetHide) {
    std::vector<tagCpMenuItem> v;
    for (uint64_t id = 0; id < s->GetItemCountBase(); ++id) {
      const Row* mine = s->GetRowFromItemID(int(side), id);
      // A null visible indicator does not count as hidden; the value must be present and 0.
      // Columns that are not selected are left out too.
      if (!mine || IsNull(mine->visible_ind_ind) || mine->visible_ind != 0 || !CS::isSelect(mine)) continue;
      v.push_back({id, IsNull(mine->column_name_ind) ? "" : mine->column_name, mine->ordinal_position});
    }
    in.m_vHidden = SortedByPosition(std::move(v));
  }
  if (COstrelDsPoolRepository* pool = COstrelComFcd::Get()->GetRepositoryPool())
    for (const std::string* e : pool->GetExts())
      if (e && in.m_vExts.size() < cpmenu::MAX_LISTED) in.m_vExts.push_back(*e);
  // The snapshot takes the first MAX_LISTED of the sorted candidates while `in` keeps them all.
  // The order must stay the same in both, because an entry's number is used as the index into this
  // list.
  snap->m_vMatch.assign(in.m_vCandidates.begin(),
                        in.m_vCandidates.begin() + std::min(in.m_vCandidates.size(), cpmenu::MAX_LISTED));
  snap->m_vHidden.assign(in.m_vHidden.begin(), in.m_vHidden.begin() + std::min(in.m_vHidden.size(), cpmenu::MAX_LISTED));
  snap->m_vExts = in.m_vExts;
  return snap;
}

CpMenuSnapshotPtr COstrelSvcPaneCmp::BuildCpEntries(const tagCpSettingsInfo& info, std::vector<tagCpEntry>& entries) {
  cpmenu::tagCpMenuInput in;
  // Snapshot has to run first, since it fills the input from which the entries are built.
  CpMenuSnapshotPtr snap = Snapshot(info, in);
  entries = cpmenu::BuildEntries(in);
  // The frame menu's commands arrive without a snapshot and use this one, so each build rebinds
  // them to its own columns.
  m_pLast = snap;
  return snap;
}

// ---- the appliers ---------------------------------------------------------------------------

COstrelSvcPaneCmpApply COstrelSvcPaneCmp::GetApplier() const {
  // A new applier is made for each call, so it gets the settings and side the pane has at that
  // moment. Without a window it gets a null view.
  return COstrelSvcPaneCmpApply(GetCmpSettings(), int(GetSide()), m_pWnd ? m_pWnd->GetApplyView() : nullptr);
}

namespace {
// A collect form needs the pane.
template <class Fn>
int32_t WithPane(IPaneOstrelCmp* pane, Fn fn) {
  return pane ? fn(*pane) : -1;
}
}  // namespace

// This and the methods below run the applier's collecting form over the pane. WithPane answers -1
// without a pane, so the lambda can take the pane by reference.
int32_t COstrelSvcPaneCmp::ApplyCountUniqueDifCmd(int32_t chosenSub) {
  return WithPane(m_pPaneCmp, [&](IPaneOstrelCmp& p) { return GetApplier().ApplyCountUniqueDifCmd(p, chosenSub); });
}
int32_t COstrelSvcPaneCmp::ApplyCpCmd(int32_t chosenSub, BoolCmd command, Pred state, bool key) {
  return WithPane(m_pPaneCmp,
                  [&](IPaneOstrelCmp& p) { return GetApplier().ApplyCpCmd(p, chosenSub, command, state, key); });
}
int32_t COstrelSvcPaneCmp::ApplyParseAsCmd(int32_t chosenSub, const char* code) {
  return WithPane(m_pPaneCmp, [&](IPaneOstrelCmp& p) { return GetApplier().ApplyParseAsCmd(p, chosenSub, code); });
}
int32_t COstrelSvcPaneCmp::ApplyUnmatchCmd(int32_t chosenSub) {
  return WithPane(m_pPaneCmp, [&](IPaneOstrelCmp& p) { return GetApplier().ApplyUnmatchCmd(p, chosenSub); });
}
int32_t COstrelSvcPaneCmp::ApplyHideCmd(int32_t chosenSub) {
  return WithPane(m_pPaneCmp, [&](IPaneOstrelCmp& p) { return GetApplier().ApplyHideCmd(p, chosenSub); });
}
int32_t COstrelSvcPaneCmp::ApplyExtCmd(int32_t chosenSub, const char* ext) {
  return WithPane(m_pPaneCmp, [&](IPaneOstrelCmp& p) { return GetApplier().ApplyExtCmd(p, chosenSub, ext); });
}
int32_t COstrelSvcPaneCmp::ApplyUpInitialValueCmd(int32_t chosenSub, const char* value) {
  return WithPane(m_pPaneCmp,
                  [&](IPaneOstrelCmp& p) { return GetApplier().ApplyUpInitialValueCmd(p, chosenSub, value); });
}
int32_t COstrelSvcPaneCmp::ApplyUpStateCmd(int32_t chosenSub, BoolCmd command, Pred state) {
  return WithPane(m_pPaneCmp,
                  [&](IPaneOstrelCmp& p) { return GetApplier().ApplyUpStateCmd(p, chosenSub, command, state); });
}

// ---- the popup's commands ----------------------------------------------------------------------

const std::vector<int32_t>& COstrelSvcPaneCmp::GetCpPropertyCommands() {
  // The ids OnCpMenuCommand accepts as property commands. An id added here must have a row in
  // kCmds, be mapped to one as ID_KEY_REMOVE is, or get its own case in that method's switch;
  // otherwise OnCpCommand just returns -1.
  static const std::vector<int32_t> props = {
      cpmenu::ID_KEY_ADD,     cpmenu::ID_KEY_REMOVE, cpmenu::ID_UNMATCH,    cpmenu::ID_IGNORE,     cpmenu::ID_LTRIM,
      cpmenu::ID_RTRIM,       cpmenu::ID_CASE,       cpmenu::ID_NILL,       cpmenu::ID_EXCLUDE_SELECT, cpmenu::ID_HIDE,
      cpmenu::ID_UP_EXCLUDE,  cpmenu::ID_UP_STAMP,   cpmenu::ID_PARSE_CLEAR, cpmenu::ID_PARSE_SQL, cpmenu::ID_PARSE_TEXT,
      cpmenu::ID_ZERO,        cpmenu::ID_UP_RTRIM,   cpmenu::ID_UP_NILL,    cpmenu::ID_UP_ZERO,    cpmenu::ID_COUNT_UNIQUE,
      cpmenu::ID_CLEAR_KEY,   cpmenu::ID_MATCH_ALL,  cpmenu::ID_UNMATCH_ALL, cpmenu::ID_EXT_CLEAR};
  return props;
}

// True means the id belongs to the popup, not that the command succeeded; the statuses are
// dropped. A false answer lets the caller try the id elsewhere.
bool COstrelSvcPaneCmp::OnCpMenuCommand(int32_t id) {
  if (id >= cpmenu::ID_MATCH_FIRST && id <= cpmenu::ID_MATCH_LAST) {
    OnCpMatchToItem(id);
    return true;
  }
  if (id >= cpmenu::ID_SHOW_FIRST && id <= cpmenu::ID_SHOW_LAST) {
    OnSetShowCol(id);
    return true;
  }
  if (id == cpmenu::ID_FILTER_SETTINGS) {
    OnFilterSettingsOnColumnName();
    return true;
  }
  const std::vector<int32_t>& props = GetCpPropertyCommands();
  // Content type choices and the edit entry are not in the list, so they are answered false here.
  if (std::find(props.begin(), props.end(), id) == props.end()) return false;
  switch (id) {
    case cpmenu::ID_CLEAR_KEY: OnCpClearKey(); break;
    case cpmenu::ID_MATCH_ALL: OnCpMatchToAll(); break;
    case cpmenu::ID_UNMATCH_ALL: OnCpUnmatchAll(); break;
    case cpmenu::ID_EXT_CLEAR: OnSettingsClearExt(); break;
    // No property column is given, as the command comes from a menu and not from a cell of the
    // settings view.
    default: OnCpCommand(id, -1);
  }
  return true;
}
