// The pane toolbars: which buttons show a label, which button is a combo
// box and how wide it is; the message toolbar also keeps its three counter
// buttons up to date with the shown output's counts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "qvcomu/controls/qvtoolbar.h"

class CWndOstrelMsgHost;
class LOGGROUP;

// The message pane host's toolbar: "%1!4d! Errors", "Warnings", "Other".
class CToolbarMsg : public CQVToolBar {
 public:
  static constexpr uint32_t ID_ERRORS = 1947;
  static constexpr uint32_t ID_WARNINGS = 1948;
  static constexpr uint32_t ID_OTHER = 1949;
  static constexpr uint32_t IDS_ERRORS = 364;
  static constexpr uint32_t IDS_WARNINGS = 365;
  static constexpr uint32_t IDS_OTHER = 366;
  static constexpr uint32_t IDS_COUNT_ONLY = 367;

  explicit CToolbarMsg(CWndOstrelMsgHost* host = nullptr);
  void SetHost(CWndOstrelMsgHost* host) { m_pHost = host; }
  int GetTextButtonInfo(std::vector<tagButtonInfo>& list) override;
  // Every group's button shows the shown output's count.
  void UpdateMsgCounts();
  void UpdateMsgCount(const LOGGROUP& group);
  // The label of a group with a count, as the option says.
  static std::string GetLabel(const LOGGROUP& group, uint32_t count);
  int GetButtonIndex(const LOGGROUP& group) const { return m_nIndex[Slot(group)]; }
  // An update came while the toolbar was hidden: it is behind.
  bool IsStale() const { return m_bStale; }

 private:
  static size_t Slot(const LOGGROUP& group);
  static uint32_t CommandOf(const LOGGROUP& group);
  CWndOstrelMsgHost* m_pHost;
  int m_nIndex[3] = {-1, -1, -1};
  bool m_bStale = false;
};

// The schedule dialog's toolbar: " Suspend" as text.
class CToolbarSchedule : public CQVToolBar {
 public:
  static constexpr uint32_t ID_SUSPEND = 1743;
  CToolbarSchedule() : CQVToolBar(0xFFFFFFFFu) {}
  int GetTextButtonInfo(std::vector<tagButtonInfo>& list) override;
};

