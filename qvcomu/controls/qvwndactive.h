// A window whose job may be running: windows that show the job's progress
// refresh themselves while it is.
#pragma once

class IQVWndActive {
 public:
  virtual ~IQVWndActive() = default;
  // True while the window's job runs.
  virtual bool IsActive() const = 0;
};
