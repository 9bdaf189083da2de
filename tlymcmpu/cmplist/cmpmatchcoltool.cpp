/*
 * Runs the pointer tool that matches two columns by clicking one on each side. A first click
 * stores the source and moves from SelectSource to the state that waits for the other side; the
 * second click asks the host to match them, then starts again or ends. SetState makes each change
 * of state and notifies the host, so the source is set or cleared before it, and GetStatus is
 * already right if the host asks at once.
 */
#include "tlymcmpu/cmplist/cmpmatchcoltool.h"

#include "qvcom/base/qvformat.h"

// The second value is the status text id and the third the side of the source: SelectMatchRight
// holds 0 because a source on the left needs its match on the right.
const MATCHCOLSTATE MATCHCOLSTATE::None(0, NO_TEXT, NO_SIDE);
const MATCHCOLSTATE MATCHCOLSTATE::SelectSource(1, 322, NO_SIDE);
const MATCHCOLSTATE MATCHCOLSTATE::SelectMatchRight(2, 323, 0);
const MATCHCOLSTATE MATCHCOLSTATE::SelectMatchLeft(3, 323, 1);

const char* MATCHCOLSTATE::GetStatusText(uint32_t id) {
  switch (id) {
    case 322: return "Select column to match";
    case 323: return "Select %1!s! match";
    default: return "";
  }
}

std::string COstrelCmpMatchColTool::GetStatus() const {
  if (!m_bEnabled || !IsActive() || m_pState->GetStatusFormat() == MATCHCOLSTATE::NO_TEXT) return {};
  return QVFormatMessage(MATCHCOLSTATE::GetStatusText(m_pState->GetStatusFormat()), {m_strSrcName});
}

uint32_t COstrelCmpMatchColTool::GetCursorID(int side, int64_t item) const {
  if (!IsActive()) return 0;
  if (!IsAvailable(side, item)) return IDC_MATCH_NA;
  // The side that may give the match shows the target cursor.
  if (m_pState->HasDoSrc() && uint32_t(side & 1) != m_pState->GetDoSrc()) return IDC_MATCH_TARGET;
  return IDC_MATCH_SOURCE;
}

bool COstrelCmpMatchColTool::IsAvailable(int side, int64_t item) const {
  return m_pHost && item != -1 && m_pHost->IsNewItemID(side & 1, item) && m_pHost->AllowCpEdit();
}

void COstrelCmpMatchColTool::ClearSource() {
  m_nSrcItem = -1;
  m_strSrcName.clear();
  m_nSrcCmprsnOid = -1;
}

void COstrelCmpMatchColTool::ClearState() {
  ClearSource();
  SetState(MATCHCOLSTATE::None);
}

void COstrelCmpMatchColTool::Restart() {
  ClearSource();
  SetState(MATCHCOLSTATE::SelectSource);
}

// The name and comparison id are kept beside the item so that Validate can tell when the same item
// no longer means the column that was picked.
void COstrelCmpMatchColTool::SetSource(int side, int64_t item) {
  m_nSrcItem = item;
  m_strSrcName = m_pHost ? m_pHost->GetColumnName(side & 1, item) : std::string();
  m_nSrcCmprsnOid = m_pHost ? m_pHost->GetCmprsnOid() : -1;
}

void COstrelCmpMatchColTool::SetState(const MATCHCOLSTATE& state) {
  m_pState = &state;
  if (m_pHost) m_pHost->OnPointerToolChange();
}

// Drops a source that has gone stale but keeps the tool active, and turns the tool off once the
// two sides no longer both have unmatched columns.
void COstrelCmpMatchColTool::Validate() {
  if (!m_bEnabled) return;
  if (BothHaveUnmatched()) {
    if (!m_pState->HasDoSrc()) return;
    const int src = int(m_pState->GetDoSrc());
    if (m_pHost->GetCmprsnOid() != m_nSrcCmprsnOid || !m_pHost->IsNewItemID(src, m_nSrcItem) ||
        m_pHost->GetColumnName(src, m_nSrcItem) != m_strSrcName)
      Restart();
  } else if (IsActive()) {
    ClearState();
  }
}

// Returns 1 when the tool used up the click, even if that only ended it, and 0 when it was not
// active.
int32_t COstrelCmpMatchColTool::OnClick(int side, int64_t item, bool fromSettings) {
  if (!IsActive()) return 0;
  side &= 1;
  const bool available = IsAvailable(side, item);
  // This may restart the tool, in which case the same click is taken below as the choice of a new
  // source.
  Validate();
  if (!IsActive()) return 1;
  if (m_pState->Is(MATCHCOLSTATE::SelectSource)) {
    if (!available) {
      ClearState();
      return 1;
    }
    SetSource(side, item);
    SetState(side ? MATCHCOLSTATE::SelectMatchLeft : MATCHCOLSTATE::SelectMatchRight);
    return 1;
  }
  if (m_pState->HasDoSrc() && available) {
    const int src = int(m_pState->GetDoSrc());
    if (side != src) {
      // Read before MatchTo runs, while the item is still unmatched.
      const int64_t row = m_pHost->GetRowID(side, item);
      const int32_t rc = m_pHost->MatchTo(src, m_nSrcItem, item);
      // A positive result still counts as a match unless STATUS_STOPPED is set. After a failure
      // the notices are skipped, but the tool moves on all the same.
      if (rc >= 0 && !(rc > 0 && (rc & STATUS_STOPPED))) {
        m_pHost->NotifyCpChanged(rc);
        m_pHost->OnMatchUnmatch(side, row, 1, fromSettings);
      }
      if (BothHaveUnmatched()) Restart();
      else ClearState();
      return 1;
    }
    // A second click on the source drops it; another available column on that side replaces it.
    if (item == m_nSrcItem) {
      Restart();
      return 1;
    }
    SetSource(side, item);
    SetState(side ? MATCHCOLSTATE::SelectMatchLeft : MATCHCOLSTATE::SelectMatchRight);
    return 1;
  }
  ClearState();
  return 1;
}

int32_t COstrelCmpMatchColTool::OnKeyDownEscape() {
  if (!IsActive()) return 0;
  ClearState();
  return 1;
}

// Turning the tool off does not depend on m_bEnabled, but starting it does.
void COstrelCmpMatchColTool::OnMatchColTool() {
  if (IsActive()) ClearState();
  else if (m_bEnabled) Restart();
}

void COstrelCmpMatchColTool::OnUpdateMatchColTool(bool& enabled, bool& checked) {
  // Runs first so that the check mark shows the state after any stale use of the tool has ended.
  Validate();
  enabled = m_bEnabled && BothHaveUnmatched();
  checked = IsActive();
}

bool COstrelCmpMatchColTool::OnUpdateSelectMatch(int side, int64_t item) const {
  side &= 1;
  return m_bEnabled && item != -1 && m_pHost->IsNewItemID(side, item) && m_pHost->HasUnmatched(1 - side) &&
         m_pHost->AllowCpEdit();
}

// Enters at the second step with the source already chosen, so the next click picks the match.
void COstrelCmpMatchColTool::OnSelectMatch(int side, int64_t item) {
  if (!OnUpdateSelectMatch(side, item)) return;
  SetSource(side & 1, item);
  SetState((side & 1) ? MATCHCOLSTATE::SelectMatchLeft : MATCHCOLSTATE::SelectMatchRight);
}
