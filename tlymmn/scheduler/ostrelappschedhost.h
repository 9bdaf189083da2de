// The scheduler's host in the application: nodes and roots from the
// application facade, messages to the main frame. The detail objects a run
// drives and the Scheduling log pane are installed by the layers that build
// them; until then a run finds no detail object and ends with an error.
#pragma once

#include <functional>

#include "tlymmn/scheduler/ostrelschedhost.h"

class COstrelAppSchedHost : public IOstrelSchedHost {
 public:
  using DetailFactory = std::function<IOstrelSchedDetail*(NODE* node, const SYNCID& kind)>;

  // What the factory makes, the host deletes when the run closes it.
  void SetDetailFactory(DetailFactory factory) { m_fnDetail = std::move(factory); }
  void SetSchedulingLog(CQVLog* pane) { m_pPane = pane; }

  NODE* GetNodeFromNodeNo(int32_t nodeNo) override;
  int32_t GetCmpOid(const NODE* root) override;
  bool IsNodeOfRoot(const NODE* node, const NODE* root) override;
  bool IsCmpRootOpen(const NODE* node) override;
  bool IsFcdClosing(const NODE* node) override;
  void AcquireNode(NODE* node) override;
  void ReleaseNode(NODE* node) override;
  IOstrelSchedDetail* AcquireDetail(NODE* node, const SYNCID& kind) override;
  void CloseDetail(IOstrelSchedDetail* detail) override;
  CQVLog* GetSchedulingLog() override { return m_pPane; }
  void PostScheduleRefresh(NODE* node) override;
  void PostCommandLineResult(int32_t result) override;
  bool IsCommandLineRun() override;
  bool IsClosing() override;

 private:
  DetailFactory m_fnDetail;
  CQVLog* m_pPane = nullptr;
};
