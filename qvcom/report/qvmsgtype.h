// The vocabulary of reporting: kinds of messages, log levels and their groups,
// kinds of log items, and the records that carry a message or a log line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "qvcom/base/qvconst.h"

class MSGTYPE;

// Groups that level filters and log displays work with.
class LOGGROUP : public CQVConst<LOGGROUP> {
 public:
  static const LOGGROUP Error;
  static const LOGGROUP Warning;
  static const LOGGROUP Other;
  static const LOGGROUP& GetDefault() { return Other; }

  uint32_t GetTextColor() const { return m_clrText; }
  uint32_t GetMask() const { return m_nMask; }

 private:
  LOGGROUP(const char* cd, const char* label, uint32_t color, uint32_t mask)
      : CQVConst(cd, label), m_clrText(color), m_nMask(mask) {}
  uint32_t m_clrText;  // 0x00BBGGRR
  uint32_t m_nMask;
};

// Log levels. Diag, Info and Success-with-info share one mask bit.
class LOGTYPE : public CQVConst<LOGTYPE> {
 public:
  static const LOGTYPE DIAG;
  static const LOGTYPE STATUS;
  static const LOGTYPE ResultSetText;
  static const LOGTYPE SQL;
  static const LOGTYPE INFORMATION;
  static const LOGTYPE SUCCESS_WITH_INFO;
  static const LOGTYPE WARNING;
  static const LOGTYPE ERR;
  static const LOGTYPE& GetDefault() { return INFORMATION; }

  // Event-log types.
  static constexpr uint16_t EventError = 1;
  static constexpr uint16_t EventWarning = 2;
  static constexpr uint16_t EventInformation = 4;

  const LOGGROUP& GetLogGroup() const { return m_group; }
  int32_t GetIcon() const { return m_nIcon; }
  uint32_t GetColor() const { return m_clr; }
  const char* GetDescPlural() const { return m_szPlural; }
  uint32_t GetMask() const { return m_nMask; }
  uint16_t GetReportEventType() const { return m_nEventType; }
  bool IsLiteral() const { return m_bLiteral; }
  const MSGTYPE& GetMsgType() const;

  static const LOGTYPE& GetFromSQLReturn(int16_t rc);
  // Maps a run's result code: failures to Error, stopped or canceled to Warning.
  static const LOGTYPE& GetFromLRC(int32_t lrc);
  static const std::vector<const LOGTYPE*>& m_vLogType();

 private:
  LOGTYPE(const char* cd, const LOGGROUP& group, int32_t icon, uint32_t color, const char* label,
          const char* plural, uint32_t mask, uint16_t eventType, bool literal)
      : CQVConst(cd, label), m_group(group), m_nIcon(icon), m_clr(color), m_szPlural(plural),
        m_nMask(mask), m_nEventType(eventType), m_bLiteral(literal) {}
  const LOGGROUP& m_group;
  int32_t m_nIcon;
  uint32_t m_clr;
  const char* m_szPlural;
  uint32_t m_nMask;
  uint16_t m_nEventType;
  bool m_bLiteral;
};

// Kinds of messages, with the box icon and the level they are logged at.
class MSGTYPE : public CQVConst<MSGTYPE> {
 public:
  static const MSGTYPE ERR;
  static const MSGTYPE WARNING;
  static const MSGTYPE INFORMATION;
  static const MSGTYPE QUESTION;
  static const MSGTYPE& GetDefault() { return INFORMATION; }

  int32_t GetIcon() const { return m_nIcon; }
  const LOGTYPE& GetLogType() const { return m_logType; }
  static const MSGTYPE& GetFromSQLReturn(int16_t rc);

 private:
  MSGTYPE(const char* cd, int32_t icon, const char* label, const LOGTYPE& logType)
      : CQVConst(cd, label), m_nIcon(icon), m_logType(logType) {}
  int32_t m_nIcon;
  const LOGTYPE& m_logType;
};

// Kinds of items a log display holds.
class LOGITEMTYPE : public CQVConst<LOGITEMTYPE> {
 public:
  static const LOGITEMTYPE Blank;
  static const LOGITEMTYPE Header;
  static const LOGITEMTYPE Footer;
  static const LOGITEMTYPE Text;
  static const LOGITEMTYPE Diag;
  static const LOGITEMTYPE Msg;
  static const LOGITEMTYPE& GetDefault() { return Blank; }

 private:
  using CQVConst::CQVConst;
};

// Message-box style flags and answers, numbered as the platform's boxes number them.
namespace qvmb {
constexpr uint32_t MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_ABORTRETRYIGNORE = 0x2, MB_YESNOCANCEL = 0x3,
                   MB_YESNO = 0x4, MB_RETRYCANCEL = 0x5;
constexpr uint32_t MB_ICONERROR = 0x10, MB_ICONQUESTION = 0x20, MB_ICONWARNING = 0x30, MB_ICONINFORMATION = 0x40;
constexpr uint32_t MB_DEFBUTTON2 = 0x100, MB_DEFBUTTON3 = 0x200, MB_HELP = 0x4000;
constexpr int32_t IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7,
                  IDCLOSE = 8, IDHELP = 9;
}  // namespace qvmb

// One message as the hub records, queues and posts it.
struct tagMsgInfo {
  const MSGTYPE* m_pType = nullptr;
  std::string m_strText;
  std::string m_strCaption;  // empty: the application title
  uint32_t m_nFlags = 0;
  std::string m_strRoutine;
  int32_t m_nReturnCode = 0;
  uintptr_t m_nHelpID = 0;

  tagMsgInfo() = default;
  tagMsgInfo(const MSGTYPE& type, const char* text, const char* caption, uint32_t flags, const char* routine,
             int32_t rc = 0, uintptr_t helpID = 0)
      : m_pType(&type), m_strText(text ? text : ""), m_strCaption(caption ? caption : ""), m_nFlags(flags),
        m_strRoutine(routine ? routine : ""), m_nReturnCode(rc), m_nHelpID(helpID) {}
  tagMsgInfo(const MSGTYPE& type, const char* text, uint32_t flags, const char* routine)
      : tagMsgInfo(type, text, nullptr, flags, routine) {}
  void Copy(const tagMsgInfo& o) { *this = o; }
};

// One log line.
struct tagLogItem {
  const LOGTYPE* m_pLogType;
  std::string m_strText;
  tagLogItem(const LOGTYPE& level, std::string text) : m_pLogType(&level), m_strText(std::move(text)) {}
  void Copy(const tagLogItem& o) { *this = o; }
};
