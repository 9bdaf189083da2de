// The scheduler's answers to the user interface: states, lists, tooltips and
// the title text. Nothing is cached: each answer is read from the entries.
#include <algorithm>

#include "qvcom/base/qvformat.h"
#include "tlymmn/scheduler/ostrelschedthread.h"
#include "tlymmn/scheduler/ostrelscheduler.h"
#include "tlymmn/workspace/node.h"

// The numbers are also the sort order of the tooltips: GetTooltip compares GetID, so active
// schedules come before pending ones and those before suspended ones. Renumbering would reorder
// the lists.
const SCHED_STATUS SCHED_STATUS::None{0, "", ""};
const SCHED_STATUS SCHED_STATUS::Active{1, "ACT", "Active"};
const SCHED_STATUS SCHED_STATUS::Pending{2, "PEND", "Pending"};
const SCHED_STATUS SCHED_STATUS::Shutdown{3, "SHTDWN", "Shutdown"};
const SCHED_STATUS SCHED_STATUS::Suspended{4, "SUSP", "Suspended"};
const SCHED_STATUS SCHED_STATUS::Expired{5, "EXP", "Expired"};
const SCHED_STATUS SCHED_STATUS::Inactive{6, "INACT", "Inactive"};
const SCHED_STATUS SCHED_STATUS::ClosedOrAvailable{7, "CLSAV", "Closed or available"};
const SCHED_STATUS SCHED_STATUS::ClosedOrAvailableExpired{8, "CLSAVEXP", "Closed or available/Expired"};

// The stored index counts from 0 and the label from 1, so index 0 is shown as 1. A negative index
// means that the task has none, and the number is left out.
std::string tagScheduleInfo::GetTaskLabel() const {
  if (key.syncid->Is(SYNCID::None)) return {};
  if (key.index < 0) return QVFormatMessage("%1!s! %2!s!", {key.task->GetLabel(), key.syncid->GetLabel()});
  return QVFormatMessage("%1!s! %2!s! %3!d!", {key.task->GetLabel(), key.syncid->GetLabel(), key.index + 1});
}

// The order of the tests decides, because an id can meet several: a running schedule is also in
// the scheduled map and must be found active first. Each test takes and frees its own lock, so the
// caller must hold none of them. An expired id is Expired while parked, and
// ClosedOrAvailableExpired when no map has it.
const SCHED_STATUS& COstrelScheduler::GetStatus(int32_t id) {
  if (IsActive(id)) return SCHED_STATUS::Active;
  if (IsSuspended(id)) return SCHED_STATUS::Suspended;
  if (IsScheduled(id)) return SCHED_STATUS::Pending;
  if (IsInactive(id)) return IsExpired(id) ? SCHED_STATUS::Expired : SCHED_STATUS::Inactive;
  if (IsShutDown() && HasShutDownEntry(id)) return SCHED_STATUS::Shutdown;
  return IsExpired(id) ? SCHED_STATUS::ClosedOrAvailableExpired : SCHED_STATUS::ClosedOrAvailable;
}

bool COstrelScheduler::IsActive(int32_t id) {
  std::lock_guard g(m_csActiveSchedules);
  return m_mapActiveSchedules.count(id) != 0;
}

bool COstrelScheduler::IsActive(NODE* node) {
  // A comparison root that the host does not have open counts as idle, whatever the maps hold. The
  // other queries by node that start with this line follow the same rule.
  if (!node || (node->IsCmpRoot() && m_pHost && !m_pHost->IsCmpRootOpen(node))) return false;
  std::lock_guard g(m_csActiveTasks);
  // The probe ends in 1 here and in 2 in the overload that also takes a kind, so both numbers must
  // stay in step with the ordering of the map's keys.
  tagActiveTaskKey probe{tagScheduledAK(node, SYNCID::None, TASK_TYPE::Compare, -1), 1};
  return m_mapActiveTasks.count(probe) != 0;
}

bool COstrelScheduler::IsActive(NODE* node, const SYNCID& kind) {
  if (!node || (node->IsCmpRoot() && m_pHost && !m_pHost->IsCmpRootOpen(node))) return false;
  std::lock_guard g(m_csActiveTasks);
  tagActiveTaskKey probe{tagScheduledAK(node, kind, TASK_TYPE::Compare, -1), 2};
  return m_mapActiveTasks.count(probe) != 0;
}

bool COstrelScheduler::IsScheduled(int32_t id) {
  std::lock_guard g(m_csScheduled);
  return m_mapScheduled.count(id) != 0;
}

bool COstrelScheduler::IsScheduled(NODE* node) {
  if (!node || (node->IsCmpRoot() && m_pHost && !m_pHost->IsCmpRootOpen(node))) return false;
  std::lock_guard g(m_csNodeSchedules);
  // ScheduleEx fills this map for scheduled workers only, so a run-once entry does not make its
  // node scheduled.
  return m_mapNodeSchedules.count(node) != 0;
}

bool COstrelScheduler::IsInactive(int32_t id) {
  std::lock_guard g(m_csInactive);
  return m_mapInactive.count(id) != 0;
}

bool COstrelScheduler::HasShutDownEntry(int32_t id) {
  std::lock_guard g(m_csShutDown);
  return m_mapShutDown.count(id) != 0;
}

namespace {
// Walks the whole map, so the caller must hold that map's lock during the call.
bool AnyOfNode(const std::map<int32_t, tagScheduledInfo>& m, const NODE* node) {
  return std::any_of(m.begin(), m.end(), [&](const auto& e) { return e.second.key.node == node; });
}
}  // namespace

bool COstrelScheduler::HasShutDown(NODE* node) {
  std::lock_guard g(m_csShutDown);
  return AnyOfNode(m_mapShutDown, node);
}

bool COstrelScheduler::HasInactive(NODE* node) {
  std::lock_guard g(m_csInactive);
  return AnyOfNode(m_mapInactive, node);
}

bool COstrelScheduler::HasActiveTask() {
  std::lock_guard g(m_csActiveTasks);
  return !m_mapActiveTasks.empty();
}
bool COstrelScheduler::HasScheduledTask() {
  std::lock_guard g(m_csScheduled);
  return !m_mapScheduled.empty();
}
bool COstrelScheduler::HasInactiveTask() {
  std::lock_guard g(m_csInactive);
  return !m_mapInactive.empty();
}
bool COstrelScheduler::HasShutDownTask() {
  std::lock_guard g(m_csShutDown);
  return !m_mapShutDown.empty();
}

// The node's own entries are tried first. After that a workspace accepts an entry of any node, and
// an open comparison root one of the nodes below it.
bool COstrelScheduler::IsToolTipApplicable(NODE* node) {
  if (!node) return false;
  if (IsScheduled(node) || IsActive(node) || HasShutDown(node) || HasInactive(node)) return true;
  if (node->IsWorkSpace())
    return HasActiveTask() || HasScheduledTask() || HasInactiveTask() || HasShutDownTask();
  if (node->IsCmpRoot() && m_pHost && m_pHost->IsCmpRootOpen(node)) return IsChildToolTipApplicable(node);
  return false;
}

bool COstrelScheduler::IsChildToolTipApplicable(NODE* node) {
  auto below = [&](const tagScheduledInfo& i) { return i.key.node && i.key.node->IsChildNode(node); };
  // Each map is paired with its own lock, and only one lock is held at a time. Returning from
  // inside the loop releases it.
  for (auto [map, lock] : {std::pair{&m_mapScheduled, &m_csScheduled}, std::pair{&m_mapShutDown, &m_csShutDown},
                           std::pair{&m_mapInactive, &m_csInactive}}) {
    std::lock_guard g(*lock);
    for (const auto& e : *map)
      if (below(e.second)) return true;
  }
  return false;
}

// Leaves the status unset, since finding it takes locks that the caller may hold. The caller must
// hold the lock of the map that info comes from: ScheduleEx erases the entry under that lock
// before it is done with the thread, which keeps the pointer usable here.
tagScheduleInfo COstrelScheduler::MakeInfo(int32_t id, const tagScheduledInfo& info, bool armed) {
  tagScheduleInfo out;
  out.schedOid = id;
  out.name = GetSchedNameFromRowID(info.rowID);
  out.key = info.key;
  if (armed && info.thread) info.thread->GetNextRunText(out.nextRun, out.nextRunText);
  return out;
}

// Gathers the matching entries map by map, never holding two of the locks together. Only scheduled
// entries are armed and can carry a next run.
void COstrelScheduler::Collect(ScheduleInfoList& out, const std::function<bool(const tagScheduledInfo&)>& match,
                               bool inactive) {
  out.clear();
  {
    std::lock_guard g(m_csScheduled);
    for (const auto& [id, info] : m_mapScheduled)
      if (match(info)) out.push_back(MakeInfo(id, info, true));
  }
  {
    std::lock_guard g(m_csShutDown);
    for (const auto& [id, info] : m_mapShutDown)
      if (match(info)) out.push_back(MakeInfo(id, info, false));
  }
  if (inactive) {
    std::lock_guard g(m_csInactive);
    for (const auto& [id, info] : m_mapInactive)
      if (match(info)) out.push_back(MakeInfo(id, info, false));
  }
  // This has to wait until the locks above are released, because GetStatus takes the same ones
  // again.
  SetStatuses(out);
}

void COstrelScheduler::SetStatuses(ScheduleInfoList& out) {
  for (auto& i : out) i.status = GetStatus(i.schedOid);
}

void COstrelScheduler::GetNodeSchedules(NODE* node, ScheduleInfoList& out) {
  Collect(out, [&](const tagScheduledInfo& i) { return i.key.node == node; }, true);
}

void COstrelScheduler::GetCmpRootSchedules(NODE* root, ScheduleInfoList& out) {
  Collect(
      out,
      [&](const tagScheduledInfo& i) {
        return i.key.node == root || (m_pHost && m_pHost->IsNodeOfRoot(i.key.node, root));
      },
      true);
}

void COstrelScheduler::GetNodeAndChildSchedules(NODE* node, ScheduleInfoList& out) {
  Collect(
      out, [&](const tagScheduledInfo& i) { return i.key.node == node || (i.key.node && i.key.node->IsChildNode(node)); },
      true);
}

// An open comparison root is asked for through the host, which knows the nodes that belong to it.
// A closed root, an ordinary node and a null node all end in the last branch.
void COstrelScheduler::GetAllSchedules(NODE* node, ScheduleInfoList& out) {
  if (node && node->IsCmpRoot() && m_pHost && m_pHost->IsCmpRootOpen(node))
    GetCmpRootSchedules(node, out);
  else if (node && node->IsWorkSpace())
    GetWorkSpaceSchedules(out);
  else
    GetNodeAndChildSchedules(node, out);
}

void COstrelScheduler::GetWorkSpaceSchedules(ScheduleInfoList& out) {
  Collect(out, [](const tagScheduledInfo&) { return true; }, true);
}

void COstrelScheduler::GetNotifyIconSchedules(ScheduleInfoList& out) {
  // Unlike the workspace list, this one leaves out the inactive entries.
  Collect(out, [](const tagScheduledInfo&) { return true; }, false);
}

void COstrelScheduler::GetActiveSchedules(ScheduleInfoList& out) {
  out.clear();
  // The three locks are held together so that the ids and their entries fit each other. Code that
  // needs more than one of them must take them in this order.
  std::lock_guard s(m_csActiveSchedules);
  std::lock_guard a(m_csScheduled);
  std::lock_guard o(m_csRunOnce);
  for (const auto& [id, count] : m_mapActiveSchedules) {
    auto it = m_mapScheduled.find(id);
    if (it != m_mapScheduled.end()) {
      out.push_back(MakeInfo(id, it->second, true));
      continue;
    }
    // An active id that is not scheduled may be a run-once one, which has no timer and so no next
    // run to show. The statuses are not filled in here.
    it = m_mapRunOnce.find(id);
    if (it != m_mapRunOnce.end()) out.push_back(MakeInfo(id, it->second, false));
  }
}

// Sorts the caller's list in place, then writes two kinds of line. An entry with a next run gets a
// line of its own with that time; the others stand as bare names below a heading for their status.
// Two suspended schedules A and B give "  -- Suspended --", "A" and "B".
void COstrelScheduler::GetTooltip(ScheduleInfoList& list, std::string& text) {
  text.clear();
  std::stable_sort(list.begin(), list.end(), [](const tagScheduleInfo& a, const tagScheduleInfo& b) {
    if (a.status.GetID() != b.status.GetID()) return a.status.GetID() < b.status.GetID();
    if (a.nextRun != b.nextRun) return a.nextRun < b.nextRun;
    return a.name < b.name;
  });
  const tagScheduleInfo* prev = nullptr;
  for (const auto& i : list) {
    std::string line;
    if (!i.nextRunText.empty()) {
      line = QVFormatMessage(i.status.Is(SCHED_STATUS::Active) ? "%1!s! - (running) %3!s!" : "%1!s! - %3!s!",
                             {i.name, i.status.GetLabel(), i.nextRunText});
    } else {
      // The heading is written only when the status differs from that of the entry before, which
      // works because the list is sorted by status first.
      if (!prev || prev->status != i.status) {
        if (!text.empty()) text += "\r\n";
        text += QVFormatMessage("  -- %1!s! --", {i.status.GetLabel()});
      }
      line = i.name;
    }
    if (!text.empty()) text += "\r\n";
    text += line;
    prev = &i;
  }
}

void COstrelScheduler::GetNodeTooltip(NODE* node, std::string& text) {
  ScheduleInfoList list;
  if (node && node->IsWorkSpace())
    GetWorkSpaceSchedules(list);
  else if (node && node->IsCmpRoot() && m_pHost && m_pHost->IsCmpRootOpen(node))
    GetNodeAndChildSchedules(node, list);
  else
    GetNodeSchedules(node, list);
  GetTooltip(list, text);
}

void COstrelScheduler::GetWorkSpaceTooltip(std::string& text) {
  ScheduleInfoList list;
  GetWorkSpaceSchedules(list);
  GetTooltip(list, text);
}

void COstrelScheduler::GetNotifyIconTooltip(std::string& text) {
  ScheduleInfoList list;
  GetNotifyIconSchedules(list);
  GetTooltip(list, text);
}

void COstrelScheduler::GetTitleInfo(std::string& text) {
  text.clear();
  ScheduleInfoList list;
  GetActiveSchedules(list);
  // The entries come in the order of the map, so they are sorted by name. Active schedules "Beta"
  // and "Alpha" give "Alpha, Beta".
  std::sort(list.begin(), list.end(), [](const tagScheduleInfo& a, const tagScheduleInfo& b) { return a.name < b.name; });
  for (const auto& i : list) text += text.empty() ? i.name : ", " + i.name;
}

void COstrelScheduler::GetNextRun(int32_t id, std::string& text) {
  text.clear();
  std::lock_guard g(m_csScheduled);
  auto it = m_mapScheduled.find(id);
  // The text stays empty for an id that is not scheduled or has no worker. The lock is kept during
  // the call below, so the entry cannot be erased meanwhile; the time itself is not needed here.
  if (it == m_mapScheduled.end() || !it->second.thread) return;
  int64_t t = 0;
  it->second.thread->GetNextRunText(t, text);
}
