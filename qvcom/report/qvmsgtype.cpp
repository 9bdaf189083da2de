/*
 * Defines the constant objects for log groups, log levels, message kinds and item kinds, and the
 * rules that pick one from a result code. A message kind refers to its level and a level to its
 * group, so code holding a message kind reaches colour and mask by following references.
 * GetMsgType leads back from a level to a message kind.
 */
#include "qvcom/report/qvmsgtype.h"

namespace {
// The toolkit's button-text colour; log displays draw "Other" lines in it.
constexpr uint32_t kButtonText = 0x000000;
}  // namespace

// Colours read 0x00BBGGRR, so 0x0000EA is red 234 without green or blue. Each group mask is a bit
// of its own, so masks combine: 0x1 | 0x2 covers errors and warnings.
const LOGGROUP LOGGROUP::Error("LGERR", "Error", 0x0000EA, 0x1);
const LOGGROUP LOGGROUP::Warning("LGWARN", "Warning", 0x0080FF, 0x2);
const LOGGROUP LOGGROUP::Other("LGOTHER", "Other", kButtonText, 0x4);

const LOGTYPE LOGTYPE::DIAG("DIAG", LOGGROUP::Other, 64, 0xFF7F00, "Diag", "Diag", 0x08, EventInformation, false);
const LOGTYPE LOGTYPE::STATUS("STATUS", LOGGROUP::Other, 64, kButtonText, "Status", "Status", 0x01,
                              EventInformation, false);
const LOGTYPE LOGTYPE::ResultSetText("RESULT", LOGGROUP::Other, 64, 0xFF0000, "Result", "Results", 0x02,
                                     EventInformation, true);
const LOGTYPE LOGTYPE::SQL("SQL", LOGGROUP::Other, 64, 0x804000, "SQL", "SQL", 0x04, EventInformation, true);
const LOGTYPE LOGTYPE::INFORMATION("INFO", LOGGROUP::Other, 64, kButtonText, "Info", "Info", 0x08,
                                   EventInformation, false);
const LOGTYPE LOGTYPE::SUCCESS_WITH_INFO("SUCESSWI", LOGGROUP::Other, 64, 0x505000, "Info", "Info", 0x08,
                                         EventInformation, false);
const LOGTYPE LOGTYPE::WARNING("WARN", LOGGROUP::Warning, 48, 0x0080FF, "Warning", "Warnings", 0x10, EventWarning,
                               false);
const LOGTYPE LOGTYPE::ERR("ERR", LOGGROUP::Error, 16, 0x0000EA, "Error", "Errors", 0x20, EventError, false);

// The icon numbers equal the qvmb flags: 16 is MB_ICONERROR, 48 MB_ICONWARNING, 64
// MB_ICONINFORMATION and 32 MB_ICONQUESTION.
const MSGTYPE MSGTYPE::ERR("ERR", 16, "Error", LOGTYPE::ERR);
const MSGTYPE MSGTYPE::WARNING("WARN", 48, "Warning", LOGTYPE::WARNING);
const MSGTYPE MSGTYPE::INFORMATION("INFO", 64, "Information", LOGTYPE::INFORMATION);
const MSGTYPE MSGTYPE::QUESTION("QSTN", 32, "Question", LOGTYPE::INFORMATION);

const LOGITEMTYPE LOGITEMTYPE::Blank("BLANK", "Blank");
const LOGITEMTYPE LOGITEMTYPE::Header("HDR", "Header");
const LOGITEMTYPE LOGITEMTYPE::Footer("FOOTER", "Footer");
const LOGITEMTYPE LOGITEMTYPE::Text("TEXT", "Text");
const LOGITEMTYPE LOGITEMTYPE::Diag("DIAG", "Diag");
const LOGITEMTYPE LOGITEMTYPE::Msg("MSG", "Msg");

const std::vector<const LOGTYPE*>& LOGTYPE::m_vLogType() {
  static const std::vector<const LOGTYPE*> v = GetValues();
  return v;
}

const LOGTYPE& LOGTYPE::GetFromSQLReturn(int16_t rc) {
  if (rc == 0) return INFORMATION;
  if (rc == 1) return SUCCESS_WITH_INFO;
  return ERR;
}

// INT32_MIN must be tested before the sign, or it would count as a failure. Thus -1 gives ERR,
// 0x1001 has bit 0x1000 set and gives WARNING, and 5 gives STATUS.
const LOGTYPE& LOGTYPE::GetFromLRC(int32_t lrc) {
  if (lrc == INT32_MIN) return STATUS;
  if (lrc < 0) return ERR;
  if (lrc > 0 && (lrc & 0x1000)) return WARNING;
  return STATUS;
}

// Not an exact inverse of GetLogType: QUESTION logs as INFORMATION, which comes back as
// MSGTYPE::INFORMATION.
const MSGTYPE& LOGTYPE::GetMsgType() const {
  if (Is(WARNING)) return MSGTYPE::WARNING;
  if (Is(ERR)) return MSGTYPE::ERR;
  return MSGTYPE::INFORMATION;
}

const MSGTYPE& MSGTYPE::GetFromSQLReturn(int16_t rc) {
  return (rc == 0 || rc == 1) ? INFORMATION : ERR;
}
