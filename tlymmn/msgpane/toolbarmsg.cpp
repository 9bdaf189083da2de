/*
 * Keeps the labels of three counter buttons equal to the message counts of the pane the host
 * currently shows. A group maps to a slot, which picks its command id, its label format and its
 * remembered position. An update reads the count, rebuilds the label and touches the button only
 * if the text changed; while the toolbar is hidden it just marks the counts stale.
 */
#include "tlymmn/msgpane/toolbarmsg.h"

#include <cstdlib>

#include "qvcom/base/qvformat.h"
#include "qvcom/report/qvlog.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/ui/qvdpi.h"
#include "qvcomu/helpers/qvresource.h"
#include "tlymcom/options/ostreloption.h"
#include "tlymmn/msgpane/msgpaneres.h"
#include "tlymmn/msgpane/wndostrellog.h"
#include "tlymmn/msgpane/wndostrelmsg.h"

namespace {
const LOGGROUP* const kGroups[] = {&LOGGROUP::Error, &LOGGROUP::Warning, &LOGGROUP::Other};
}

CToolbarMsg::CToolbarMsg(CWndOstrelMsgHost* host) : CQVToolBar(0xFFFFFFFFu), m_pHost(host) {
  RegisterMsgPaneResources();
}

// Whatever is neither Error nor Warning falls into slot 2, so the result always fits the
// three-element arrays it indexes.
size_t CToolbarMsg::Slot(const LOGGROUP& group) {
  if (group.Is(LOGGROUP::Error)) return 0;
  if (group.Is(LOGGROUP::Warning)) return 1;
  return 2;
}

uint32_t CToolbarMsg::CommandOf(const LOGGROUP& group) {
  const uint32_t ids[] = {ID_ERRORS, ID_WARNINGS, ID_OTHER};
  return ids[Slot(group)];
}

std::string CToolbarMsg::GetLabel(const LOGGROUP& group, uint32_t count) {
  // Being static, this can run before any toolbar is constructed, so the formats must be
  // registered here too.
  RegisterMsgPaneResources();
  const uint32_t ids[] = {IDS_ERRORS, IDS_WARNINGS, IDS_OTHER};
  std::string format;
  QVLoadString(COstrelOption::Get().GetMsgTBCounterLabel() ? ids[Slot(group)] : IDS_COUNT_ONLY, format);
  return QVFormatMessage(format, {count});
}

int CToolbarMsg::GetTextButtonInfo(std::vector<tagButtonInfo>& list) {
  list.clear();
  for (const LOGGROUP* group : kGroups) {
    list.push_back({CommandOf(*group), GetLabel(*group, 0), false});
    m_nIndex[Slot(*group)] = GetToolPos(int(CommandOf(*group)));
  }
  return int(list.size());
}

void CToolbarMsg::UpdateMsgCounts() {
  // Cleared before the loop, because UpdateMsgCount sets it again when the toolbar is hidden.
  m_bStale = false;
  for (const LOGGROUP* group : kGroups) UpdateMsgCount(*group);
}

void CToolbarMsg::UpdateMsgCount(const LOGGROUP& group) {
  // A hidden toolbar shows the counts when it is next updated while shown.
  if (!GetHandle() || !IsShownOnScreen()) {
    m_bStale = true;
    return;
  }
  CWndOstrelLog* pane = m_pHost ? m_pHost->GetCurrentLog() : nullptr;
  const std::string label = GetLabel(group, pane ? pane->GetGroupCount(group) : 0);
  wxAuiToolBarItem* item = FindTool(int(CommandOf(group)));
  if (!item || item->GetLabel().utf8_string() == label) return;
  try {
    item->SetLabel(wxString::FromUTF8(label));
    Realize();
  } catch (...) {
    std::string trimmed = label;
    // Drops the padding of the four-character count, so "   3 Errors" is logged as "3 Errors".
    trimmed.erase(0, trimmed.find_first_not_of(' '));
    CQVMsg::Get().LogError(("Unhandled exception set button text to " + trimmed).c_str());
  }
  // Update paints at once, so a new count shows without waiting for the event loop.
  Refresh(false);
  Update();
}

int CToolbarSchedule::GetTextButtonInfo(std::vector<tagButtonInfo>& list) {
  list = {{ID_SUSPEND, " Suspend", false}};
  return 1;
}

