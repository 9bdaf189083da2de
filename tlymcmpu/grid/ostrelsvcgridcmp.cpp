/*
 * Supplies the logic that settings boxes share: building the choice list, reading a selection or
 * typed text back into a value, and judging the setter's status. The list builders and readers are
 * static and depend on the same item data: -2 marks the inherit entry, while other data is the
 * number itself or, for coded properties, an index into the code list. The object itself only adds
 * a snapshot of the shown node, by which a grid notices that it is stale.
 */
#include "tlymcmpu/grid/ostrelsvcgridcmp.h"

#include <cctype>

#include "qvcom/report/qvmsg.h"
#include "tlymcmp/engine/ostrelcmpbase.h"
#include "tlymcmpu/cmplist/wndostrelcmpbase.h"
#include "tlymcom/options/ostreloption.h"

COstrelSvcGridCmp::COstrelSvcGridCmp(CQVWndPropertyGrid* grid, CWndOstrelCmpBase* wnd)
    : COstrelSvcGrid(grid), m_pCmp(wnd ? wnd->GetCmpBase() : nullptr), m_pWnd(wnd) {}

bool COstrelSvcGridCmp::IsPendingUpdateInfo() const {
  if (COstrelSvcGrid::IsPendingUpdateInfo()) return true;
  const NODE* now = m_pCmp ? m_pCmp->GetNode() : nullptr;
  // Nodes are compared by address, not by content.
  return now != m_pNodeShown;
}

void COstrelSvcGridCmp::UpdateInfo() {
  COstrelSvcGrid::UpdateInfo();
  m_pNodeShown = m_pCmp ? m_pCmp->GetNode() : nullptr;
}

tagGridChoices COstrelSvcGridCmp::NumericChoices(const std::vector<tagGridEntry>& entries, intptr_t own,
                                                 bool inherited, bool inheritable, const std::string& inheritedText) {
  tagGridChoices out;
  if (inheritable) {
    std::string text;
    FormatInherit(text, inheritedText.c_str());
    out.m_vEntries.push_back({text, DATA_INHERIT, false});
  }
  // Each entry is taken by copy, so setting the pen leaves the caller's list alone.
  for (tagGridEntry e : entries) {
    e.m_bOwnPen = inheritable;
    out.m_vEntries.push_back(std::move(e));
  }
  if (inheritable && inherited) {
    out.m_nSelected = 0;
    return out;
  }
  // With entries -1, 100 and 500 behind an inherit entry, an own value of 500 selects index 3. The
  // inherit entry is skipped, so it can't be matched as a number.
  for (size_t i = 0; i < out.m_vEntries.size(); ++i)
    if (out.m_vEntries[i].m_nData == own && out.m_vEntries[i].m_nData != DATA_INHERIT) {
      out.m_nSelected = int(i);
      return out;
    }
  // A value that is not among the entries is shown as typed.
  if (own != DATA_DEFAULT) {
    out.m_vEntries.push_back({std::to_string(own), own, inheritable});
    out.m_nSelected = int(out.m_vEntries.size()) - 1;
  }
  return out;
}

tagGridChoices COstrelSvcGridCmp::CodedChoices(const std::vector<std::pair<std::string, std::string>>& codes,
                                               const std::string& own, bool inheritable,
                                               const std::string& inheritedText, const std::string& dfltCode) {
  tagGridChoices out;
  if (inheritable) {
    std::string text;
    FormatInherit(text, inheritedText.c_str());
    out.m_vEntries.push_back({text, DATA_INHERIT, false});
  }
  // The default code stands in only where nothing can be inherited; an inheritable property
  // without its own code selects entry 0 instead.
  const std::string& wanted = own.empty() && !inheritable ? dfltCode : own;
  for (size_t i = 0; i < codes.size(); ++i) {
    // The data is the index in the code list, not the position in the box: behind an inherit
    // entry, code 2 sits at position 3.
    out.m_vEntries.push_back({codes[i].second, intptr_t(i), inheritable});
    if (!wanted.empty() && codes[i].first == wanted) out.m_nSelected = int(out.m_vEntries.size()) - 1;
  }
  if (inheritable && own.empty()) out.m_nSelected = 0;
  return out;
}

tagGridValue COstrelSvcGridCmp::ReadNumeric(const tagGridChoices& choices, int selected) {
  tagGridValue v;
  if (selected < 0 || selected >= int(choices.m_vEntries.size())) {
    v.m_bInherit = true;
    return v;
  }
  const intptr_t data = choices.m_vEntries[size_t(selected)].m_nData;
  if (data == DATA_INHERIT) {
    v.m_bInherit = true;
    return v;
  }
  v.m_nValue = data;
  return v;
}

tagGridValue COstrelSvcGridCmp::ReadCoded(const std::vector<std::pair<std::string, std::string>>& codes,
                                          const tagGridChoices& choices, int selected, bool inheritable) {
  tagGridValue v;
  if (selected < 0 || selected >= int(choices.m_vEntries.size()) ||
      choices.m_vEntries[size_t(selected)].m_nData == DATA_INHERIT) {
    // No selection on a property that can't be inherited gives an empty code without the flag.
    v.m_bInherit = inheritable;
    return v;
  }
  const intptr_t at = choices.m_vEntries[size_t(selected)].m_nData;
  if (at >= 0 && size_t(at) < codes.size()) v.m_strCode = codes[size_t(at)].first;
  return v;
}

bool COstrelSvcGridCmp::ReadTyped(const std::string& text, char groupSep, intptr_t& value) {
  size_t b = 0, e = text.size();
  while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
  // Set before parsing, so blank text succeeds with -1 and refused text leaves -1 as well.
  value = DATA_DEFAULT;
  if (b == e) return true;
  intptr_t n = 0;
  bool digit = false;
  for (size_t i = b; i < e; ++i) {
    const char c = text[i];
    // Separators are dropped wherever they stand, so "1,2,50" reads as 1250; a zero separator
    // turns this off.
    if (c == groupSep && groupSep != 0) continue;
    if (c < '0' || c > '9') return false;
    // Tested before multiplying, so that n * 10 + 9 still fits and the sum can't overflow.
    if (n > (INTPTR_MAX - 9) / 10) return false;
    n = n * 10 + (c - '0');
    digit = true;
  }
  // Text made only of separators, such as ",", is not a number.
  if (!digit) return false;
  value = n;
  return true;
}

COstrelSvcGridCmp::OUTCOME COstrelSvcGridCmp::GetOutcome(int32_t status) {
  // Negative values must be sorted out first, because -1 has the declined bit set too. Of the
  // rest, 0 and 1 count as changed and 0x1001 as declined.
  if (status < 0) return OUTCOME::Failed;
  if (status > 0 && (status & STATUS_DECLINED)) return OUTCOME::Declined;
  return OUTCOME::Changed;
}

int32_t COstrelSvcGridCmp::ApplyEdit(const std::function<int32_t()>& setter, const std::function<void()>& changed,
                                     const std::function<void()>& redisplay, const char* routine) {
  const int32_t status = setter();
  if (GetOutcome(status) == OUTCOME::Changed) {
    if (changed) changed();
  } else if (redisplay) {
    redisplay();
  }
  // Comes after the callbacks, so the box is already up to date when a message appears.
  CQVMsg::Get().ProcessLastMessage(routine, nullptr);
  return status;
}
