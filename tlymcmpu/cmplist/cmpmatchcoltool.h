// The match-column tool: a pointer tool with which the user pairs an
// unmatched column of one side with an unmatched column of the other by
// clicking one on each side (in a column header or in the column settings
// view). Its states (MATCHCOLSTATE) and its rules live here, over what the
// tool asks of the column settings and of the views (IOstrelMatchColHost);
// the service the settings view owns binds them to its comparison.
//
//   None --tool command--> SelectSource --usable click on side s-->
//   SelectMatchRight (s = 0) / SelectMatchLeft (s = 1) --usable click on the
//   other side: match--> SelectSource while both sides keep unmatched
//   columns, else None. Another usable column of the source side becomes the
//   source; the source again deselects. Escape, the tool command, an
//   unusable click or no unmatched column left on a side turn the tool off.
#pragma once

#include <cstdint>
#include <string>

class MATCHCOLSTATE {
 public:
  static const MATCHCOLSTATE None;
  static const MATCHCOLSTATE SelectSource;
  static const MATCHCOLSTATE SelectMatchRight;
  static const MATCHCOLSTATE SelectMatchLeft;
  static constexpr uint32_t NO_SIDE = 0xFFFFFFFFu;
  static constexpr uint32_t NO_TEXT = 0xFFFFFFFFu;

  uint32_t GetID() const { return m_nID; }
  operator uint32_t() const { return m_nID; }
  uint32_t GetDoSrc() const { return m_nDoSrc; }
  bool HasDoSrc() const { return m_nDoSrc != NO_SIDE; }
  uint32_t GetStatusFormat() const { return m_nStatus; }
  bool Is(const MATCHCOLSTATE& o) const { return m_nID == o.m_nID; }
  bool IsNot(const MATCHCOLSTATE& o) const { return !Is(o); }
  bool operator==(const MATCHCOLSTATE& o) const { return Is(o); }
  bool operator!=(const MATCHCOLSTATE& o) const { return !Is(o); }
  // The status text of a string id (322 and 323), empty for none.
  static const char* GetStatusText(uint32_t id);

 private:
  MATCHCOLSTATE(uint32_t id, uint32_t status, uint32_t side) : m_nID(id), m_nDoSrc(side), m_nStatus(status) {}
  uint32_t m_nID;
  uint32_t m_nDoSrc;
  uint32_t m_nStatus;
};

// What the tool asks of the settings comparison, its data comparison and
// the views.
class IOstrelMatchColHost {
 public:
  virtual ~IOstrelMatchColHost() = default;
  // The settings view has a data comparison as its subject.
  virtual bool HasSubject() const = 0;
  // The item is a column of the side without a partner.
  virtual bool IsNewItemID(int side, int64_t item) const = 0;
  // The side has a column without a partner.
  virtual bool HasUnmatched(int side) const = 0;
  // The data comparison lets its compare settings be edited now.
  virtual bool AllowCpEdit() const = 0;
  virtual std::string GetColumnName(int side, int64_t item) const = 0;
  // The data comparison's definition id (-1: none).
  virtual int32_t GetCmprsnOid() const = 0;
  // The settings row id of the item on the side.
  virtual int64_t GetRowID(int side, int64_t item) const = 0;
  // Pairs the source column with the target: the settings' status
  // (negative: refused; positive with 0x1000: stopped or canceled).
  virtual int32_t MatchTo(int side, int64_t source, int64_t target) = 0;
  // The compare setting changed (the data comparison's window is told).
  virtual void NotifyCpChanged(int32_t result) = 0;
  // A match happened: the settings view (fromSettings) or the data view
  // follows it.
  virtual void OnMatchUnmatch(int side, int64_t row, uint32_t flags, bool fromSettings) = 0;
  // The pointer tool changed: cursors and tool texts follow.
  virtual void OnPointerToolChange() {}
};

class COstrelCmpMatchColTool {
 public:
  static constexpr int ID_MATCH_COL_TOOL = 1773;
  static constexpr int32_t STATUS_STOPPED = 0x1000;
  // Cursors of the states (0 for none).
  static constexpr uint32_t IDC_MATCH_NA = 1424;
  static constexpr uint32_t IDC_MATCH_SOURCE = 1425;
  static constexpr uint32_t IDC_MATCH_TARGET = 1422;

  explicit COstrelCmpMatchColTool(IOstrelMatchColHost* host) : m_pHost(host) {}
  COstrelCmpMatchColTool(const COstrelCmpMatchColTool&) = default;
  COstrelCmpMatchColTool& operator=(const COstrelCmpMatchColTool&) = default;
  virtual ~COstrelCmpMatchColTool() = default;

  // Usable only with a data comparison as the subject.
  void Enable(bool on) { m_bEnabled = on && m_pHost && m_pHost->HasSubject(); }
  bool IsEnabled() const { return m_bEnabled; }
  const MATCHCOLSTATE& GetState() const { return *m_pState; }
  bool IsActive() const { return m_pState->IsNot(MATCHCOLSTATE::None); }
  int64_t GetSourceItem() const { return m_nSrcItem; }
  const std::string& GetSourceName() const { return m_strSrcName; }
  // The state's status text with the source's name; empty while disabled or off.
  std::string GetStatus() const;
  // The cursor resource for a column under the pointer (0: the usual one).
  uint32_t GetCursorID(int side, int64_t item) const;
  // A click on a column: 0 when the tool is off (the click is the caller's),
  // 1 when the tool took it.
  int32_t OnClick(int side, int64_t item, bool fromSettings);
  int32_t OnKeyDownEscape();
  void OnMatchColTool();
  // The tool command's state: enabled while both sides have unmatched
  // columns; checked while the tool is on.
  void OnUpdateMatchColTool(bool& enabled, bool& checked);
  // Matching starts from the given column (the lists' select-match command).
  void OnSelectMatch(int side, int64_t item);
  bool OnUpdateSelectMatch(int side, int64_t item) const;
  // Checks the state against the comparison as it is now: a changed
  // definition, or a source that is no longer an unmatched column by that
  // name, restarts; no unmatched column on a side turns the tool off.
  void Validate();

 protected:
  bool IsAvailable(int side, int64_t item) const;
  bool BothHaveUnmatched() const { return m_pHost && m_pHost->HasUnmatched(0) && m_pHost->HasUnmatched(1); }
  void ClearSource();
  void ClearState();
  void Restart();
  void SetSource(int side, int64_t item);
  void SetState(const MATCHCOLSTATE& state);

  IOstrelMatchColHost* m_pHost;
  bool m_bEnabled = false;
  const MATCHCOLSTATE* m_pState = &MATCHCOLSTATE::None;
  int64_t m_nSrcItem = -1;
  std::string m_strSrcName;
  int32_t m_nSrcCmprsnOid = -1;
};
