// The Schedules dialog: a resizable toolbar dialog whose body is the
// schedule item pane. Opened from Tools to manage every schedule, from a
// comparison's schedules grid to choose the schedule of a task (the
// schedules other tasks use are left out), or from a node's schedule menu
// for one schedule alone. It ends with the id of the schedule chosen in the
// pane, or -2 when cancelled.
#pragma once

#include <wx/button.h>

#include <cstdint>
#include <string>
#include <vector>

#include "qvcomu/controls/qvtoolbar.h"
#include "qvcomu/dialogs/qvdialogtoolbarwnd.h"
#include "tlymmn/tabs/wndostrelitemschedule.h"

class CToolbarItemSchedule : public CQVToolBar {
 public:
  CToolbarItemSchedule() : CQVToolBar(0) {}
  int GetTextButtonInfo(std::vector<tagButtonInfo>& list) override;
};

struct itemScheduleTYPE {
  using ToolbarType = CToolbarItemSchedule;
  using DetailType = CWndOstrelItemSchedule;
};

class CDialogOstrelItemSchedule : public CQVDialogToolbarWnd<itemScheduleTYPE> {
 public:
  static constexpr uint32_t IDR_ACCEL = 1390;
  static constexpr uint32_t IDR_TOOLBAR = 15285;
  static constexpr int MIN_HEIGHT_DIP = 540;
  static constexpr int32_t RESULT_CANCEL = -2;

  // schedOid: the schedule to show (-1 none); flags: the pane's 256 (choose
  // for a task) or 512 (this schedule only).
  CDialogOstrelItemSchedule(wxWindow* parent, const tagOpenDialogParam& param, int32_t schedOid, uint32_t flags);
  ~CDialogOstrelItemSchedule() override;

  bool AllowClose() override { return !m_pane.IsActive(); }
  const char* GetLabel() override { return m_pane.GetItemLabel(); }
  uint32_t GetToolbarResourceID() override { return IDR_TOOLBAR; }
  uint32_t GetAcceleratorID() const override { return IDR_ACCEL; }
  uint32_t GeAccelTableKResourceID() const override { return CQVDialogAccelStack::NO_TABLE; }
  const char* GetClassKey(std::string& out) const override {
    out = "Schedule";
    return out.c_str();
  }
  // The least height in pixels at a DPI scale.
  static int GetMinHeight(double scale) { return int(MIN_HEIGHT_DIP * scale + 0.5); }
  // Never lower than its minimum height at the window's DPI.
  bool GetPreferredSize(wxSize& out) const override;
  bool OnInitDialog() override;
  void RecalcView(int cx, int cy) override;
  using CQVDialogToolbarWnd<itemScheduleTYPE>::RecalcView;
  // OK: allowed while the pane may save, or, choosing for a task, while
  // another schedule than the task's is chosen.
  bool IsOKEnabled();

  CWndOstrelItemSchedule& GetPane() { return m_pane; }
  int32_t GetSchedOid() const { return m_nSchedOid; }
  wxButton* GetOKButton() const { return m_pOK; }
  wxButton* GetCancelButton() const { return m_pCancel; }

 private:
  CWndOstrelItemSchedule m_pane;
  int32_t m_nSchedOid;
  uint32_t m_nPaneFlags;
  wxButton* m_pOK = nullptr;
  wxButton* m_pCancel = nullptr;
};

// Registers the dialog's toolbar, accelerators and images.
void RegisterItemScheduleDialogResources();
