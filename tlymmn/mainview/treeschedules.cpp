#include "tlymmn/mainview/treeschedules.h"

#include <set>

#include "tlymmn/scheduler/ostrelscheduler.h"
#include "tlymmn/workspace/node.h"

void COstrelTreeSchedules::GetNodeSchedules(NODE* node, std::vector<tagScheduleEntry>& out) {
  out.clear();
  if (!node || !COstrelScheduler::Exists()) return;
  COstrelScheduler* scheduler = COstrelScheduler::Get();
  ScheduleInfoList own, all;
  if (node->IsScheduleApplicable()) scheduler->GetNodeSchedules(node, own);
  scheduler->GetAllSchedules(node, all);
  // A schedule linked to several tasks of the node, or also to a node
  // below it, is one submenu.
  std::set<int32_t> listed;
  for (const ScheduleInfoList* list : {&own, &all})
    for (const tagScheduleInfo& info : *list)
      if (listed.insert(info.schedOid).second)
        out.push_back({info.schedOid, info.name, info.status == SCHED_STATUS::Active});
}

bool COstrelTreeSchedules::InsertSchedulesMenu(NODE* node, wxMenu* menu, int pos) {
  m_list.m_pTarget = IOstrelSchedules::Program();
  if (!m_list.m_pTarget) {
    m_svc.InsertSchedulesMenu(menu, pos, nullptr);
    return false;
  }
  GetNodeSchedules(node, m_list.m_vList);
  // Every schedule of the workspace, for the "All" group.
  std::vector<tagScheduleEntry> all;
  m_list.m_pTarget->GetAllSchedules(all);
  return m_svc.InsertSchedulesMenu(menu, pos, m_list.m_vList, all, &m_list);
}
