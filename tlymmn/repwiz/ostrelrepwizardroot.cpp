// The conversion of comparison roots to one root folder result set per data
// source, made by the update to level 125.
#include "qvcom/base/qvformat.h"
#include "qvcom/report/qvmsg.h"
#include "tlymmn/repwiz/ostrelrepwizard.h"
#include "tlymrdo/tables/ostrelnoderesultset.h"

int32_t COstrelRepWizard::UpdateRootNode_124_125(int64_t& errors, uint32_t flags) {
  const bool task = flags & 2;
  if (task) NotifyParentWindowWait(WM_REPWIZ_TASK_BEGIN, 0);
  CDOstrelNodeResultSet roots(&m_ds);
  uint64_t count = 0;
  int16_t rc = roots.RetrieveRoots124(count);
  if (static_cast<uint16_t>(rc) > 1 && rc != 100) {
    ++errors;
    if (task) NotifyParentWindow(WM_REPWIZ_TASK_END, static_cast<uintptr_t>(-1), 0, true);
    return -1;
  }
  if (count == 0) {
    if (task) NotifyParentWindow(WM_REPWIZ_TASK_END, 1, 0, true);
    return 1;
  }
  ++errors;
  CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Comparison roots of repository level 124 are not converted",
                               "Repository Wizard", 0, "UpdateRootNode_124_125", -1);
  if (task) NotifyParentWindow(WM_REPWIZ_TASK_END, static_cast<uintptr_t>(-1), 0, true);
  return -1;
}
