// The schedule commands of a window's menus: up to three grouped submenus
// (the schedules running now, the node's own, all of them), in each one
// submenu per schedule (open, run now, stop, suspend or resume, copy its
// name or its run command), and a command acts on the schedule of the
// submenu it was chosen from.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class wxMenu;
class wxUpdateUIEvent;
class wxWindow;

// One schedule as the menus list it.
struct tagScheduleEntry {
  int32_t m_nOid = -1;
  std::string m_strName;
  // Its task runs now.
  bool m_bActive = false;
};

// What the schedule commands need of the scheduler.
class IOstrelSchedules {
 public:
  virtual ~IOstrelSchedules() = default;
  // The workspace's schedules in menu order.
  virtual void GetAllSchedules(std::vector<tagScheduleEntry>& out) = 0;
  virtual bool AllowRun(int32_t oid) = 0;
  virtual void Run(int32_t oid) = 0;
  virtual bool AllowStop(int32_t oid) = 0;
  virtual void Stop(int32_t oid) = 0;
  virtual bool AllowSuspend(int32_t oid) = 0;
  virtual void SuspendResume(int32_t oid) = 0;
  virtual bool IsSuspended(int32_t oid) { return false; }
  virtual std::string GetName(int32_t oid) = 0;
  // The command line that runs the schedule's task; empty when it has none.
  virtual std::string GetRunCommand(int32_t oid) = 0;
  // Shows the schedule for editing, in a dialog over the owner window.
  virtual void Open(int32_t oid, wxWindow* owner) = 0;

  // The program's scheduler; null while it does not exist.
  static IOstrelSchedules* Program();
};

class COstrelSvcNodeSchedule {
 public:
  static constexpr int ID_RUN_SCHEDULE = 1741;
  static constexpr int ID_STOP_SCHEDULE = 1742;
  static constexpr int ID_SUSPEND_SCHEDULE = 1743;
  static constexpr int ID_OPEN_SCHEDULE = 1744;
  static constexpr int ID_DETACH_SCHEDULE = 1841;
  static constexpr int ID_COPY_SCHEDULE_NAME = 1845;
  static constexpr int ID_COPY_RUN_CMD_CLIPBOARD = 1848;
  static constexpr int ID_COPY_RUN_CMD_MESSAGES = 1849;

  explicit COstrelSvcNodeSchedule(wxWindow* wnd) : m_pWnd(wnd) { Init(); }
  COstrelSvcNodeSchedule& operator=(const COstrelSvcNodeSchedule& o) {
    m_nSchedOid = o.m_nSchedOid;
    m_pWnd = o.m_pWnd;
    return *this;
  }
  virtual ~COstrelSvcNodeSchedule() = default;
  void Init() { m_nSchedOid = -1; }

  static bool IsCommand(int id);

  // Inserts at the position "Active Schedules" (the schedules of `all`
  // whose task runs now), "&Schedules" (the node's) and "A&ll Schedules"
  // (when `all` holds another number than the node's), each left out when
  // empty, each titled with its count. false when none went in. The menu
  // must outlive the commands chosen from it.
  bool InsertSchedulesMenu(wxMenu* menu, int pos, const std::vector<tagScheduleEntry>& node,
                           const std::vector<tagScheduleEntry>& all, IOstrelSchedules* schedules);
  // The schedules' own list stands for both the node's and all.
  bool InsertSchedulesMenu(wxMenu* menu, int pos, IOstrelSchedules* schedules);
  // The schedule of the submenu being updated becomes the chosen one; an
  // update from anywhere else (an accelerator, a toolbar) chooses none, so
  // that a command never acts on a schedule of a menu closed before.
  void SetSchedOid(const wxUpdateUIEvent& event);
  // The menu is gone: its submenus name no schedule any more, and no
  // schedule stays chosen.
  void ForgetMenus() {
    m_mapMenus.clear();
    m_nSchedOid = -1;
  }
  int32_t GetSchedOid() const { return m_nSchedOid; }
  bool HasSchedOid() const { return m_nSchedOid >= 0; }
  // The schedule of the menu an update comes from; -1 without a menu.
  int32_t GetEffectiveSchedOid(const wxUpdateUIEvent& event) const;

  // A command on the chosen schedule; false when it is not one of these.
  bool OnCmd(int id);
  // The state of a command for the chosen schedule; false when it is not
  // one of these.
  bool OnUpdateCmd(wxUpdateUIEvent& event);

  void OnOpenSchedule();
  void OnRunSchedule();
  void OnStopSchedule();
  void OnSuspendSchedule();
  void OnDetachSchedule() {}
  void OnCopyScheduleName();
  void OnCopyRunCmdToClipboard();
  void OnCopyRunCmdToMessages();
  // The states the scheduler allows for the chosen schedule; Open, Detach,
  // Copy name and Copy run command to messages need only one chosen.
  void OnUpdateOpenSchedule(wxUpdateUIEvent& event) const;
  void OnUpdateRunSchedule(wxUpdateUIEvent& event) const;
  void OnUpdateStopSchedule(wxUpdateUIEvent& event) const;
  void OnUpdateSuspendSchedule(wxUpdateUIEvent& event) const;
  void OnUpdateCopyRunCmdToClipboard(wxUpdateUIEvent& event) const;
  void OnUpdateCopyRunCmdToMessages(wxUpdateUIEvent& event) const { OnUpdateOpenSchedule(event); }
  void OnUpdateCopyScheduleName(wxUpdateUIEvent& event) const { OnUpdateOpenSchedule(event); }
  void OnUpdateDetachSchedule(wxUpdateUIEvent& event) const { OnUpdateOpenSchedule(event); }

 private:
  bool IsChosen() const { return m_nSchedOid >= 0 && m_pSchedules; }
  // One group: its popup at the position, one submenu per entry by name.
  void InsertGroup(wxMenu* menu, size_t& at, const char* title, std::vector<tagScheduleEntry> entries);

  wxWindow* m_pWnd;
  IOstrelSchedules* m_pSchedules = nullptr;
  std::map<const wxMenu*, int32_t> m_mapMenus;
  int32_t m_nSchedOid = -1;
};
