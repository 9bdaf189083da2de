// Which schedule runs a task of a comparison item: one link row, for a whole
// node (the compare task) or for a node with an ordered pair of result sets
// (synchronize and generate sync script toward one side). The object holds
// that row, tells whether a schedule applies at all, and links, relinks or
// unlinks a schedule.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "tlymrdo/base/runstatus.h"
#include "tlymrdo/tables/ostrelnodersschedule.h"
#include "tlymrdo/tables/ostrelnodeschedule.h"

class SYNCID;
class NODE;
class CQVTr;

class IOstrelSchedule {
 public:
  // The scheduler's name of a schedule; installed by the scheduler.
  using SchedNameSource = std::function<std::string(int32_t schedOid)>;
  static void SetSchedNameSource(SchedNameSource source);

  IOstrelSchedule(const SYNCID& kind, const TASK_TYPE& task, uint32_t index)
      : m_pSyncID(&kind), m_pTaskType(&task), m_nIndex(index) {}
  virtual ~IOstrelSchedule() = default;

  virtual void Clear() = 0;
  virtual int32_t GetSchedOid() const = 0;
  virtual std::string GetSchedName() const;
  virtual bool IsScheduleApplicable() const = 0;
  // Links the schedule (unlinks for a negative id): 0, or -1 when there is
  // no single link row, no repository connection, or the write failed.
  virtual int32_t UpdateSchedOid(int32_t schedOid) = 0;
  // Links the schedule for the node's task as UpdateSchedOid does and, once
  // the link is stored and differs, tells the application's scheduler: the
  // old schedule's entry closes and the new one is armed while the node's
  // root is open. Every change of a link goes through here.
  int32_t SetSchedule(NODE* node, int32_t schedOid);

  bool HasSchedOid() const { return GetSchedOid() >= 0; }
  const SYNCID& GetSyncID() const { return *m_pSyncID; }
  const TASK_TYPE& GetTaskType() const { return *m_pTaskType; }
  uint32_t GetID() const { return m_nIndex; }
  void Enable(bool on) { m_bEnabled = on; }
  bool IsScheduleEnable() const { return m_bEnabled; }

 protected:
  // Runs the write of the one link row on a whole repository connection,
  // commits it or rolls it back; false when it did not go through.
  template <class DO>
  static int32_t WriteLink(DO& links, int32_t schedOid);

  const SYNCID* m_pSyncID;
  const TASK_TYPE* m_pTaskType;
  uint32_t m_nIndex;
  bool m_bEnabled = false;
};

class COstrelNodeSchedule : public IOstrelSchedule {
 public:
  explicit COstrelNodeSchedule(const SYNCID& kind, const TASK_TYPE& task = TASK_TYPE::Compare)
      : IOstrelSchedule(kind, task, 0xFFFFFFFFu), m_pLinks(std::make_unique<CDOstrelNodeSchedule>()) {}
  COstrelNodeSchedule(const COstrelNodeSchedule& o);

  // Reads the node's link when it is stored and its comparison is connected.
  void RetrieveSchedule(const NODE* node);
  void RetrieveSchedule(int32_t nodeNo);

  void Clear() override { m_pLinks->ResetRows(); }
  int32_t GetSchedOid() const override;
  bool IsScheduleApplicable() const override { return m_pLinks->RowCount() == 1; }
  int32_t UpdateSchedOid(int32_t schedOid) override;
  CDOstrelNodeSchedule& GetLinks() { return *m_pLinks; }

 private:
  std::unique_ptr<CDOstrelNodeSchedule> m_pLinks;
};

class COstrelNodeRsSchedule : public IOstrelSchedule {
 public:
  // index: the side whose result set comes first.
  COstrelNodeRsSchedule(const SYNCID& kind, const TASK_TYPE& task, uint32_t index)
      : IOstrelSchedule(kind, task, index), m_pLinks(std::make_unique<CDOstrelNodeRsSchedule>()) {}

  void RetrieveSchedule(const NODE* node);
  void RetrieveSchedule(int32_t nodeNo, int32_t rsOid, int32_t rsOidOther);

  void Clear() override { m_pLinks->ResetRows(); }
  int32_t GetSchedOid() const override;
  bool IsScheduleApplicable() const override;
  int32_t UpdateSchedOid(int32_t schedOid) override;
  CDOstrelNodeRsSchedule& GetLinks() { return *m_pLinks; }

 private:
  std::unique_ptr<CDOstrelNodeRsSchedule> m_pLinks;
};
