// The tab page bound to an open comparison item: it is the item's notify
// window, answers what the item's workers ask of it (node changed, rows
// about to be reset, the interlock while the item reallocates, a task begins
// or ended), asks before closing while a save runs, and forwards busy,
// status and task queries to the item.
#pragma once

#include <cstdint>
#include <string>

#include "platform/typedmsg.h"
#include "qvcomu/controls/qvwndactive.h"
#include "tlymmn/app/mainview.h"
#include "tlymmn/tabs/wndostreltabpg.h"

class BASE_STATUS;
class COstrelBase;
class CWndOstrelStatus;

class CWndOstrelBase : public CWndOstrelTabpg, public IQVWndActive, public IOstrelItemWnd {
 public:
  // Messages of the item's notify holder. The item's node changed:
  struct CNodeChangedMsg {
    static constexpr uint32_t kId = plt::WM_APP + 0x520;
    NODE* node = nullptr;
  };
  static constexpr uint32_t WM_NODE_CHANGED = CNodeChangedMsg::kId;
  static constexpr uint32_t WM_PRE_RESET_DO = plt::WM_APP + 0x523;
  static constexpr uint32_t WM_DO_CHANGED = plt::WM_APP + 0x524;
  static constexpr uint32_t WM_REALLOC_INTERLOCK = plt::WM_APP + 0x5AF;
  static constexpr uint32_t WM_ROW_SELECT_CHANGED = plt::WM_APP + 0x5C8;
  // Commands handled through the virtual slots.
  static constexpr int ID_TASK_START = 1140;
  static constexpr int ID_TASK_STOP = 1141;
  static constexpr int ID_TASK_RESTART = 1142;

  CWndOstrelBase(COstrelBase* item, CWndOstrelBase* parent);
  CWndOstrelBase();
  ~CWndOstrelBase() override;

  COstrelBase* GetBase() const { return m_pBase; }
  CWndOstrelBase* GetParentPage() const { return m_pParentPage; }

  // ---- what the facade asks of the window of an open item
  COstrelBase* GetItem() const override { return m_pBase; }
  NODE* GetNode() const override;
  void SetBrowser(bool browser) override { CWndOstrelTabpg::SetBrowser(browser); }
  bool IsBrowser() const override { return CWndOstrelTabpg::IsBrowser(); }
  // Creates the window in its parent (the page given to the constructor,
  // else the application's top window), hidden.
  bool Create() override;
  // Leaves the item and takes the window's children down; the owner then
  // deletes the object (which destroys the window).
  void DestroyWindow() override;
  void OnNodeNameChanged() override { CWndOstrelTabpg::OnNodeNameChanged(); }

  // ---- tab page answers forwarded to the item
  void SetNA() override;
  void OnBrowseOther() override;
  bool AllowOpenInNewTab() const override;
  bool AllowRowFilter() const override;
  bool AllowTreeViewSelectionChange(NODE* node) override;
  uint32_t GetItemTypeID() const override;
  const SYNCID& GetSyncID() const override;
  const std::string& GetName(std::string& name) const override;
  const std::string& GetToolTip(std::string& text) const override;
  bool IsActive() const override;
  bool IsSetActive() const override;
  bool IsBusy() const override;
  bool IsSavingAs() const override;
  void OpenInNewTab() override;
  void SetWndLogTask(CWndOstrelLogTask* pane) override;
  void RemoveLog(CQVLog* log) override;
  int CloseQuery() override;
  bool IsCloseQueryPrompt() override { return IsSaving() || IsSavingAs(); }

  // ---- added
  virtual bool AllowRowSort() const;
  virtual const MAIN_VIEW& GetItemType() const = 0;
  virtual bool IsRetrieved() const { return false; }
  virtual bool IsCompared() const { return false; }
  virtual const std::string& GetRowSelectInfo(std::string& text) const { return text; }
  virtual const std::string& GetPointerToolText(std::string& text) const { return text; }
  virtual CWndOstrelStatus* GetWndStatus() const { return nullptr; }
  int32_t Set(NODE* node) override;
  virtual void OnTaskStart() {}
  // Enabled state and text of the task commands (the menu is a popup one when `popup`).
  virtual bool OnUpdateTaskStart(std::string& text) const;
  virtual void OnTaskStop();
  virtual bool OnUpdateTaskStop(std::string& text, bool popup) const;
  virtual void OnTaskRestart() {}
  virtual bool OnUpdateTaskRestart() const { return false; }
  virtual void OnPointerToolChange();
  virtual void SetRedraw(bool on);
  virtual int32_t SetRowFilter(uint32_t mask, uint32_t add);
  virtual void EnableCmpItems() {}
  // The item is about to reset its rows; its worker waits until this returns.
  virtual intptr_t OnPreResetDataObject(uintptr_t wParam, intptr_t lParam);
  virtual intptr_t OnDoChange(uintptr_t wParam, intptr_t lParam) { return 0; }
  virtual void OnNodeChanged(NODE* node) {}
  virtual void OnRowFilterChanged() = 0;
  virtual void OnRowSortChanged() = 0;
  virtual int32_t OnSetRowFilter(int32_t result) { return result; }

  // ---- item state
  const BASE_STATUS& GetStatus() const;
  int32_t GetPercentDone() const;
  bool IsRowFilterRunning() const;

  intptr_t OnMessage(const plt::Message& msg) override;
  intptr_t WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) override;

 protected:
  void OnInitWnd() override;

 private:
  // Forgets the item's notify window when it is still this one.
  void ReleaseNotify();

  COstrelBase* m_pBase = nullptr;
  CWndOstrelBase* m_pParentPage = nullptr;
};
