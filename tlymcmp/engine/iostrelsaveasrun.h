// What a comparison asks of the save-as owner it is plugged into: whether
// its save-as thread runs, how far it is, and stopping it. The save-as
// framework sits above the engine and implements this.
#pragma once

#include <cstdint>
#include <string>

class IOstrelSaveAsRun {
 public:
  virtual bool IsSaveAsRunning() const = 0;
  // Signals the save-as thread to stop (with `stop`) and waits for its end.
  virtual void StopSaveAsWait(bool stop = true) = 0;
  // -2 without a running save-as thread, else its percent done.
  virtual int32_t GetPercentDoneSaveAs() const = 0;
  // The caption of the running save-as thread; empty when none runs.
  virtual std::string GetSaveAsCaption() const = 0;

 protected:
  ~IOstrelSaveAsRun() = default;
};
