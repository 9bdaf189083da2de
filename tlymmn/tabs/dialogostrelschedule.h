// The schedule form of the schedule item pane: a child window below the
// pane's item bar that shows and edits the timing and run settings of one
// schedule (type, start, repetition, weekdays, end, run-end procedure,
// history trimming) and the one task the schedule is attached to, with its
// next run and status. The pane owns the name and the save, new and delete
// commands; the form turns its fields into a schedule row (Validate) and
// tells whether they differ from the saved row (IsModified).
#pragma once

#include <wx/panel.h>

#include <cstdint>
#include <memory>
#include <string>

#include "qvcomu/controls/qvsharedimagelist.h"
#include "tlymmn/scheduler/ostrelschedform.h"
#include "tlymmn/tabs/wndeditostrel.h"
#include "tlymrdo/tables/ostrelnodersschedule.h"
#include "tlymrdo/tables/ostrelnodeschedule.h"
#include "tlymrdo/tables/ostrelschedule.h"
#include "tlymrdo/tables/ostrelscheduleweekday.h"

class CWndOstrelItemSchedule;
class wxCheckBox;
class wxChoice;
class wxDatePickerCtrl;
class wxSizer;
class wxSpinButton;
class wxStaticBitmap;
class wxStaticBox;
class wxStaticText;
class wxTextCtrl;
class wxTimePickerCtrl;

class CDialogOstrelSchedule : public wxPanel, public IOstrelItemDetail, public IQVSharedImageList {
 public:
  using Row = TDOstrelSchedule::tagOstrelSchedule;

  static constexpr int IDD = 1408;
  static constexpr int IDC_TYPE = 1350;
  static constexpr int IDC_AT = 1349;
  static constexpr int IDC_FROM = 1348;
  static constexpr int IDC_REPEAT_GROUP = 1358;
  static constexpr int IDC_REPEAT = 1368;
  static constexpr int IDC_EVERY = 1357;
  static constexpr int IDC_EVERY_SPIN = 1356;
  static constexpr int IDC_INTERVAL = 1306;
  static constexpr int IDC_ON_GROUP = 1369;
  // Monday to Saturday, then Sunday.
  static constexpr int IDC_DAYS[7] = {1362, 1363, 1364, 1365, 1366, 1367, 1361};
  static constexpr int IDC_UNTIL_GROUP = 1370;
  static constexpr int IDC_UNTIL = 1351;
  static constexpr int IDC_END_TIME = 1353;
  static constexpr int IDC_END_DATE = 1352;
  static constexpr int IDC_RUN_GROUP = 1392;
  static constexpr int IDC_END_PROC = 1394;
  static constexpr int IDC_TRIM = 1391;
  static constexpr int IDC_KEEP_MAX = 1381;
  static constexpr int IDC_KEEP_MAX_SPIN = 1393;
  static constexpr int IDC_ITEM_GROUP = 1383;
  static constexpr int IDC_NODE = 1388;
  static constexpr int IDC_TASK = 1384;
  static constexpr int IDC_NEXT_RUN = 1385;
  static constexpr int IDC_STATUS = 1377;
  // Validate: no message, no control named.
  static constexpr uint32_t VALIDATE_SILENT = 0x2;
  // The image shown without a node or a kind's own image.
  static constexpr int IMAGE_DEFAULT = 8000;

  explicit CDialogOstrelSchedule(CWndOstrelItemSchedule* owner);
  ~CDialogOstrelSchedule() override;

  wxWindow* getWnd() const override { return const_cast<CDialogOstrelSchedule*>(this); }

  // ---- what the item pane asks of its detail
  const std::string& GetNewItemName(std::string& name) override { return name = "New Schedule"; }
  wxWindow* GetDetailWnd() override { return this; }
  bool IsModified() override;
  // Makes the form's window under the owner pane.
  bool CreateDetail() override;
  void OnDeleteNew(int64_t rowID) override { OnSetCurItem(rowID); }
  // A new schedule: no links, the fields of a new schedule.
  void OnFileNew() override;
  void OnResetItem() override { OnFileNew(); }
  // Shows the schedule of the row (none for -1): its links, then its fields.
  void OnSetCurItem(int64_t rowID) override;

  // ---- the form
  void SetScheduleData(const Row& row, const OstrelWeekdaySet& weekdays);
  // Fills the controls from the scheduler's row of the id; -1 a new schedule.
  void LoadSchedule(int64_t rowID);
  // Reads the links of the schedule; -1 empties them without a connection.
  void RetrieveNodeReferences(int32_t schedOid);
  // Exactly one node link, or exactly one result-set link.
  bool HasSingleNodeReference() const;
  // Reads the controls into a row and a weekday set: 0, or -1 with the
  // message recorded for display (unless silent) and the control to focus.
  int32_t Validate(Row& row, OstrelWeekdaySet& weekdays, wxWindow*& control, uint32_t flags);
  // The end pickers show the end only while "Until" is ticked.
  void OnUntil();
  // Enables, shows and fills the controls as the schedule and its state say.
  void UpdateControls();

  // The fields as the controls hold them.
  tagScheduleForm GetForm() const;
  const Row& GetRow() const { return m_row; }
  const OstrelWeekdaySet& GetWeekdays() const { return m_setWeekdays; }
  CDOstrelNodeSchedule& GetNodeLinks() { return *m_pNodeLinks; }
  CDOstrelNodeRsSchedule& GetRsLinks() { return *m_pRsLinks; }
  CWndOstrelItemSchedule* GetOwnerPane() const { return m_pOwner; }
  // The texts of the attached item as last shown.
  std::string GetNodeText() const;
  std::string GetTaskText() const;
  std::string GetNextRunText() const;
  std::string GetStatusText() const;

 private:
  void ShowForm(const tagScheduleForm& form);
  // A number edit with its up-down arrows.
  void AddNumber(wxWindow* parent, wxSizer* sizer, int editId, int spinId, wxTextCtrl*& edit, wxSpinButton*& spin);
  // The node and task of the single link: node number, kind and task codes
  // and the side (-1 for a node link); false without a single link.
  bool GetSingleLink(int32_t& nodeNo, std::string& syncCd, std::string& taskCd, int32_t& side) const;
  void ShowImage(wxStaticBitmap* where, const ImageInfo& info);
  void GetNodeImage(ImageInfo& info) const;
  void GetTaskImage(ImageInfo& info) const;

  CWndOstrelItemSchedule* m_pOwner;
  // The saved schedule and its weekdays, which IsModified compares with.
  Row m_row{};
  OstrelWeekdaySet m_setWeekdays;
  std::unique_ptr<CDOstrelNodeSchedule> m_pNodeLinks;
  std::unique_ptr<CDOstrelNodeRsSchedule> m_pRsLinks;
  // The end kept while the pickers show blank.
  int64_t m_tmEndTime = 0;
  int64_t m_tmEndDate = 0;

  wxChoice* m_pType = nullptr;
  wxTimePickerCtrl* m_pAt = nullptr;
  wxDatePickerCtrl* m_pFrom = nullptr;
  wxStaticBox* m_pRepeatGroup = nullptr;
  wxCheckBox* m_pRepeat = nullptr;
  wxTextCtrl* m_pEvery = nullptr;
  wxSpinButton* m_pEverySpin = nullptr;
  wxChoice* m_pInterval = nullptr;
  wxStaticBox* m_pOnGroup = nullptr;
  wxCheckBox* m_pDays[7] = {};
  wxStaticBox* m_pUntilGroup = nullptr;
  wxCheckBox* m_pUntil = nullptr;
  wxTimePickerCtrl* m_pEndTime = nullptr;
  wxDatePickerCtrl* m_pEndDate = nullptr;
  wxStaticBox* m_pRunGroup = nullptr;
  wxTextCtrl* m_pEndProc = nullptr;
  wxCheckBox* m_pTrim = nullptr;
  wxTextCtrl* m_pKeepMax = nullptr;
  wxSpinButton* m_pKeepMaxSpin = nullptr;
  wxStaticBox* m_pItemGroup = nullptr;
  wxStaticBitmap* m_pNodeImage = nullptr;
  wxStaticBitmap* m_pTaskImage = nullptr;
  bool m_bImagesShown = false;
  wxStaticText* m_pNode = nullptr;
  wxStaticText* m_pTask = nullptr;
  wxStaticText* m_pNextRun = nullptr;
  wxStaticText* m_pStatus = nullptr;
};
