// The status-bar sink: log lines become the main frame's status-bar message.
// Only the user-interface thread writes it; lines of other threads are ignored.
#pragma once

#include "qvcom/report/qvlog.h"

class CQVMsgPane : public CQVLog {
 public:
  static CQVMsgPane& Get();
  static void DestroyInstance();

  void SetMessageText(const LOGTYPE& level, const char* text);

  int32_t Log(const LOGTYPE& level, const char* text) override;
  int32_t LogBlank(const LOGTYPE& level) override;
  int32_t LogHeader(const char* text) override;
  int32_t LogFooter(const LOGTYPE& level, const char* text) override;
  int32_t LogMsg(const char*, int32_t, const char*, int16_t, const DBMSTYPE*, const char*, const char*) override {
    return 0;
  }
  int32_t LogMsg(const MSGTYPE&, const char*, const char*, uint32_t, const char*, int32_t) override { return 0; }
  int32_t ClearLogEntry() override;
  int32_t ClearLogDisplay() override;
  int32_t LogEnd(int32_t) override { return 0; }
  using CQVLog::Log;
  using CQVLog::LogFooter;
};
