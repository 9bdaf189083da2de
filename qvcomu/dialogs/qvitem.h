// What a toolbar dialog asks of the window it hosts below its toolbar (the
// detail): to make its window, its result and unsaved changes, and its
// running tasks. The "NA" classes answer for a detail with nothing to save
// or to run.
#pragma once

#include <wx/gdicmn.h>

#include <cstdint>
#include <string>

class wxWindow;

// What the toolbar dialog is opened with.
struct tagOpenDialogParam {
  std::string m_strTitle;
  // Kept for the dialog; the toolbar dialog itself does not show it.
  std::string m_strText;
  // -1: no icon.
  int m_nIconID = -1;
  // 1: the big icon, 0: the small one.
  int m_nIconKind = 0;
};

class IQVDialogWnd {
 public:
  virtual ~IQVDialogWnd() = default;
  // Makes the detail window as a child of the parent; a detail laid out by
  // its own template ignores the rectangle.
  virtual bool CreateWnd(const wxRect& rect, wxWindow* parent) = 0;
};

class IQVItem {
 public:
  virtual ~IQVItem() = default;
  // The dialog's result on OK.
  virtual long GetItemOid() = 0;
  virtual bool IsModified() = 0;
  // Checks and stores the changes; negative on failure, with the message
  // recorded in the message hub.
  virtual long Validate(uint32_t flags) = 0;
};

class IQVItemTask {
 public:
  virtual ~IQVItemTask() = default;
  // Whether a task of the detail runs now.
  virtual bool IsActive() = 0;
  virtual void StopTasks() = 0;
  // Stops the tasks and waits until they have ended.
  virtual void StopTasksWait() = 0;
};

class CQVItemNA : public IQVItem {
 public:
  long GetItemOid() override { return -1; }
  bool IsModified() override { return false; }
  long Validate(uint32_t) override { return 0; }
};

class CQVItemTaskNA : public IQVItemTask {
 public:
  bool IsActive() override { return false; }
  void StopTasks() override {}
  void StopTasksWait() override {}
};
