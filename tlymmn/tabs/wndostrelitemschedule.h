// The schedule item pane: the item list holds every schedule the scheduler
// keeps, by name; the detail is the schedule form. From here the user makes,
// renames, deletes and saves schedules and runs, stops, suspends and resumes
// them, and copies a schedule's name or the command line that runs its task.
// The Schedules dialog hosts it.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "qvcomu/dialogs/qvitem.h"
#include "tlymmn/tabs/dialogostrelschedule.h"
#include "tlymmn/tabs/wndostrelitem.h"

class CWndOstrelItemSchedule : public CWndOstrelItem, public IQVDialogWnd {
 public:
  // Construction flags on top of the item pane's.
  static constexpr uint32_t ITEMF_HIDE_REFERENCED = 256;
  static constexpr uint32_t ITEMF_SINGLE_SCHEDULE = 512;
  static constexpr uint32_t IDR_ITEM_MENU = 1412;
  static constexpr uint32_t IDR_CONTEXT_MENU = 1396;
  static constexpr unsigned NAME_LIMIT = 256;
  static constexpr int CREATE_ON_DEMAND_ID = 1408;
  // Images of the list's entries: idle, running now, armed and waiting.
  static constexpr uint32_t IMAGE_IDLE = 16500;
  static constexpr uint32_t IMAGE_ACTIVE = 16485;
  static constexpr uint32_t IMAGE_SCHEDULED = 16515;
  // Commands.
  static constexpr int ID_FILE_SAVE = 57603;
  static constexpr int ID_RUN = 1741;
  static constexpr int ID_STOP_TASK = 1742;
  static constexpr int ID_SUSPEND = 1743;
  static constexpr int ID_COPY = 1845;
  static constexpr int ID_COPY_RUN_CMD_CLIPBOARD = 1848;
  static constexpr int ID_COPY_RUN_CMD_MESSAGES = 1849;

  CWndOstrelItemSchedule(wxWindow* parent, uint32_t flags);
  ~CWndOstrelItemSchedule() override;

  // ---- IQVDialogWnd
  bool CreateWnd(const wxRect& rect, wxWindow* parent) override;

  bool IsHideReferenced() const { return m_bHideReferenced; }
  bool IsSingleSchedule() const { return m_bSingleSchedule; }
  CDialogOstrelSchedule& GetDetailDialog() { return m_dialog; }

  // ---- the item pane's operations, through the scheduler
  uint32_t GetItemTypeID() const override { return 0; }
  long GetItemOid() override;
  long GetItemOidFromRowID(int64_t rowID) override;
  int64_t GetRowIDFromItemOid(long oid) override;
  long GetItemInfo(int64_t rowID, std::string& name) override;
  const char* GetItemLabel() const override { return "Schedule"; }
  bool GetItemName(int64_t rowID, const char*& name) override;
  using CWndOstrelItem::GetItemName;
  void GetItemData(std::vector<std::pair<std::string, int64_t>>& items) override;
  void GetImageInfo(ImageInfo& info, int64_t rowID) override;
  bool IsUniqueItemName(const char* name) override;
  int32_t UpdateItemName(const char* name, int64_t rowID) override;
  int32_t DeleteItem() override;
  bool AllowDelete() override;
  int32_t ValidateDetail(const char* name, uint32_t flags) override;
  int32_t OnItemChange(long, long, const char*) override { return 0; }
  uint32_t GetItemMenuResourceID() const override { return IDR_ITEM_MENU; }
  unsigned GetNameLimit() const override { return NAME_LIMIT; }
  bool IsEnableFileNew() override { return !IsNew(); }
  bool IsItemNameChangeOnSelChange() const override { return false; }
  bool IsTaskStartApplicable() const override { return false; }
  bool IsValid() const override { return true; }
  bool IsRefreshAllPending() override { return false; }

  // A new schedule with a name, or a real one whose name or form changed.
  bool AllowSave();
  // Drops from the list every schedule but the one of oid.
  void KeepOnlySchedule(int32_t oid);
  // Drops from the list the schedules that nodes use, except the one of oid.
  void RemoveReferencedSchedules(int32_t oid);

  // ---- commands and their states
  void OnFileSave();
  void OnRunSchedule();
  void OnStopSchedule();
  void OnSuspendSchedule();
  void OnCopyScheduleName();
  void OnCopyRunCmdToClipboard();
  void OnCopyRunCmdToMessages();
  void OnUpdateFileSave(wxUpdateUIEvent& event);
  void OnUpdateRunSchedule(wxUpdateUIEvent& event);
  void OnUpdateStopSchedule(wxUpdateUIEvent& event);
  void OnUpdateSuspendSchedule(wxUpdateUIEvent& event);
  void OnUpdateCopyScheduleName(wxUpdateUIEvent& event);
  void OnUpdateCopyRunCmd(wxUpdateUIEvent& event);
  bool OnCmd(int id) override;
  bool OnUpdateCmd(int id) const override;
  // The context menu at a point of the pane (client coordinates); a point
  // of (-1, -1) is a keyboard request.
  void ShowContextMenu(const wxPoint& point);
  // The run command of the current schedule; empty without one.
  std::string GetRunCommand();

 private:
  // The schedule id of the current entry; -1 while new or for entry 0.
  int32_t GetCurOid();
  void OnMenu(wxCommandEvent& event);
  void OnUpdate(wxUpdateUIEvent& event);
  void OnContextMenu(wxContextMenuEvent& event);

  bool m_bHideReferenced;
  bool m_bSingleSchedule;
  std::string m_strNameBuf;
  CDialogOstrelSchedule m_dialog;
};

// Registers the pane's menus and strings.
void RegisterItemScheduleResources();
