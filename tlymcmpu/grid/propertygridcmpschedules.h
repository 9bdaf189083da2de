// The Schedules page of a comparison's Properties: which stored schedule
// runs each task of the comparison (compare; per side generate sync script
// and synchronize). Each task is a read-only cell showing the schedule's
// name; its "..." button opens the Schedules dialog to choose the schedule,
// and its menu runs, stops, suspends, resumes or detaches it. Every change
// of a link re-arms the scheduler with the old and the new schedule.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "qvcomu/controls/qveditellipsis.h"
#include "tlymmn/tabs/ostrelsvcgrid.h"
#include "tlymmn/tabs/wndostrelproperty.h"

class COstrelCmpBase;
class COstrelCmpTree;
class CWndOstrelBase;
class CWndOstrelCmpBase;
class CWndOstrelPropertyGridCmpSchedules;
class IOstrelSchedule;
class wxUpdateUIEvent;
struct tagTitleInfo;

// The cell editor of one task's schedule.
class CEditEllipsisOstrelSchedule : public CQVEditEllipsis {
 public:
  static constexpr uint32_t IDR_MENU = 1435;
  static constexpr int ID_OPEN = 1744;
  static constexpr int ID_FILE_OPEN = 57601;
  static constexpr int ID_RUN = 1741;
  static constexpr int ID_STOP = 1742;
  static constexpr int ID_SUSPEND = 1743;
  static constexpr int ID_DETACH = 1841;
  static constexpr int ID_COPY = 57634;
  static constexpr int ID_COPY_RUN_CMD_CLIPBOARD = 1848;
  static constexpr int ID_COPY_RUN_CMD_MESSAGES = 1849;
  static constexpr int ID_SELECT_ALL = 57642;
  static constexpr int ID_REFRESH = 784;
  // The Schedules dialog's answer when cancelled.
  static constexpr int32_t CANCELED = -2;

  CEditEllipsisOstrelSchedule(IOstrelSchedule* schedule, CWndOstrelBase* wnd, CWndOstrelPropertyGridCmpSchedules* grid);

  IOstrelSchedule* GetSchedule() const { return m_pSchedule; }
  // Opens the Schedules dialog on the task's schedule (schedules other
  // tasks use left out); a schedule chosen other than the current one is
  // linked and the scheduler re-armed. The dialog's answer.
  int32_t OpenSchedule();
  // The dialog itself, replaceable for tests: its answer.
  virtual int32_t RunScheduleDialog(int32_t current);
  void OnDetachSchedule();
  // The schedule's name again.
  void RefreshText();
  int32_t GetSchedOid() const;
  std::string GetRunCommand() const;

  // Commands of the cell's menu, and their states.
  bool OnCmd(int id);
  void OnUpdate(wxUpdateUIEvent& event);

 private:
  // The scheduler hears of a changed link of the window's node.
  void OnLinkChanged(int32_t oldID, int32_t newID);
  void OnMenu(wxCommandEvent& event);

  IOstrelSchedule* m_pSchedule;
  CWndOstrelBase* m_pWnd;
  CWndOstrelPropertyGridCmpSchedules* m_pGrid;
};

// One row of the grid: its task's cell.
class COstrelSvcGridCmpSchedule : public COstrelSvcGrid {
 public:
  COstrelSvcGridCmpSchedule(CWndOstrelPropertyGridCmpSchedules* grid, int id, uint32_t category,
                            IOstrelSchedule* schedule, CWndOstrelBase* wnd);
  ~COstrelSvcGridCmpSchedule() override;

  // Makes the cell and inserts its row; false when the cell cannot be made.
  bool OnCreate();
  // The cell shows the schedule's name and follows its enable flag.
  void UpdateInfo() override;
  // The ellipsis button: the Schedules dialog. Its answer.
  int32_t OnOpen();
  int GetID() const { return m_nID; }
  uint32_t GetCategory() const { return m_nCategory; }
  uint32_t GetRow() const { return m_nRow; }
  IOstrelSchedule* GetSchedule() const { return m_pSchedule; }
  CEditEllipsisOstrelSchedule* GetEditor() const { return m_pEdit; }

 private:
  int m_nID;
  uint32_t m_nCategory;
  IOstrelSchedule* m_pSchedule;
  CWndOstrelBase* m_pWnd;
  uint32_t m_nRow = uint32_t(-1);
  CEditEllipsisOstrelSchedule* m_pEdit = nullptr;
};

class CWndOstrelPropertyGridCmpSchedules : public CWndOstrelPropertyGrid {
 public:
  static constexpr int CREATE_ON_DEMAND_ID = 1411;
  static constexpr int ID_COMPARE = 1371;
  static constexpr int ID_GEN_SYNC[2] = {1411, 1412};
  static constexpr int ID_SYNC[2] = {1373, 1374};
  static constexpr uint32_t IMAGE_DEFAULT = 8000;

  CWndOstrelPropertyGridCmpSchedules(CWndOstrelPropertyPane* pane, CWndOstrelBase* wnd);
  ~CWndOstrelPropertyGridCmpSchedules() override;

  const PROPERTIES_TYPE& GetPropertiesType() const override { return PROPERTIES_TYPE::Schedules; }
  int GetCreateOnDemandID() const override { return CREATE_ON_DEMAND_ID; }
  const char* GetClassType(std::string& out) const override;
  void GetNAMessage(std::string& text, wxColour& background) const override;

  virtual COstrelCmpBase* GetCmpMain() const = 0;
  virtual void OnCmprnsOidChange();
  virtual IOstrelSchedule* GetCompareSchedule() const = 0;
  virtual IOstrelSchedule* GetGenSyncSchedule(int side) const = 0;
  virtual IOstrelSchedule* GetSyncSchedule(int side) const = 0;
  virtual void GetTitleInfo(int side, tagTitleInfo& info) const = 0;

  void OnInitWnd() override;
  void UpdateInfo() override;
  void UpdateInfo(int side);
  void OnNodeChanged(const NODE* node) override;
  void OnIdleUpdateUI(uint32_t flags) override;
  bool IsApplicableNode() const;
  bool IsApplicableCmprsn() const;
  void RefreshCatItem();
  void RefreshCatRs(int side);
  // The ellipsis buttons of the cells.
  void OnOpenCompare();
  void OnOpenGenSync(int side);
  void OnOpenSync(int side);

  CWndOstrelBase* GetWnd() const { return m_pWnd; }
  uint32_t GetItemCategory() const { return m_nCatItem; }
  uint32_t GetSideCategory(int side) const { return m_nCatRs[side & 1]; }
  COstrelSvcGridCmpSchedule* GetCompareRow() const { return m_pCompare.get(); }
  COstrelSvcGridCmpSchedule* GetGenSyncRow(int side) const { return m_pGenSync[side & 1].get(); }
  COstrelSvcGridCmpSchedule* GetSyncRow(int side) const { return m_pSync[side & 1].get(); }

 private:
  void OnEllipsis(CQVNotifyEvent& event);
  void OnRefresh(wxCommandEvent& event);

  CWndOstrelBase* m_pWnd;
  uint32_t m_nCatItem = uint32_t(-1);
  uint32_t m_nCatRs[2] = {uint32_t(-1), uint32_t(-1)};
  std::unique_ptr<COstrelSvcGridCmpSchedule> m_pCompare;
  std::unique_ptr<COstrelSvcGridCmpSchedule> m_pGenSync[2];
  std::unique_ptr<COstrelSvcGridCmpSchedule> m_pSync[2];
};

// The Schedules page of a data comparison window: its engine's schedules.
class CWndOstrelPropertyGridCmpSchedules1 : public CWndOstrelPropertyGridCmpSchedules {
 public:
  CWndOstrelPropertyGridCmpSchedules1(CWndOstrelPropertyPane* pane, CWndOstrelCmpBase* wnd);
  COstrelCmpBase* GetCmpBase() const;
  COstrelCmpBase* GetCmpMain() const override { return GetCmpBase(); }
  IOstrelSchedule* GetCompareSchedule() const override;
  IOstrelSchedule* GetGenSyncSchedule(int side) const override;
  IOstrelSchedule* GetSyncSchedule(int side) const override { return nullptr; }
  void GetTitleInfo(int side, tagTitleInfo& info) const override;

 private:
  CWndOstrelCmpBase* m_pWndCmp;
};

// The Schedules page of a comparison-tree view: the tree engine's compare,
// generate sync script and synchronize schedules.
class CWndOstrelPropertyGridCmpSchedules2 : public CWndOstrelPropertyGridCmpSchedules {
 public:
  CWndOstrelPropertyGridCmpSchedules2(CWndOstrelPropertyPane* pane, CWndOstrelBase* view, COstrelCmpTree* tree);
  COstrelCmpTree* GetCmpTree() const { return m_pTree; }
  COstrelCmpBase* GetCmpMain() const override;
  IOstrelSchedule* GetCompareSchedule() const override;
  IOstrelSchedule* GetGenSyncSchedule(int side) const override;
  IOstrelSchedule* GetSyncSchedule(int side) const override;
  // The view's two title texts of the side, joined.
  void GetTitleInfo(int side, tagTitleInfo& info) const override;

 private:
  COstrelCmpTree* m_pTree;
};

// Registers menu 1435 and the strings of its commands.
void RegisterCmpSchedulesResources();
