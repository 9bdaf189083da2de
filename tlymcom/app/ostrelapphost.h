// What the libraries ask of the program's application object: whether this
// is a command-line run, and the hooks through which they reach the
// executable without linking against it. Apart from the application class
// (tlymcom/app/ostrelapp.h), whose base is the window toolkit's application:
// a program without windows links no toolkit for these.
#pragma once

#include <cstdint>

#include "tlymcom/app/ostrelcmdline.h"

class IOstrelAppHost {
 public:
  // The process's application object; null before it exists and after.
  static IOstrelAppHost* Get() { return s_pHost; }

  // The command line asked for a run; it must have been parsed.
  bool IsCommandLineRun() const {
    const COstrelCmdLine* cl = COstrelCmdLine::Get();
    return cl && cl->IsRunCmd();
  }

  virtual void ExitWithCode(int32_t code) = 0;
  virtual void ConnectRepository(int32_t dsEntry, bool useEntry) = 0;
  virtual void RunNextCommand(int32_t result) = 0;
  virtual int32_t RunCommandTask(void* cmpRoot) = 0;
  virtual void OnCommandTaskEnd(int32_t result) = 0;
  virtual bool AllowRepositoryChange() = 0;
  virtual void OnRepositoryChanging() = 0;
  virtual void OnRepositoryChanged() = 0;
  virtual void OnRepositoryDisconnecting() = 0;
  virtual void NextRunCommand() = 0;
  virtual void NextRunTask() = 0;

 protected:
  IOstrelAppHost() { s_pHost = this; }
  virtual ~IOstrelAppHost() {
    if (s_pHost == this) s_pHost = nullptr;
  }

 private:
  inline static IOstrelAppHost* s_pHost = nullptr;
};
