// What a message log pane does with its messages, without a window: any
// thread logs into it; messages are written on the user-interface thread
// into its text (directly when the caller is that thread and nothing is
// queued, else queued and written in batches when the thread is idle) as
// coloured lines with a marker for their log type on the first line and
// links; the text is kept below a size by cutting its older half; lines are
// filtered by message group; and earlier message sets are kept in a history
// the user can go back to.
//
// The window (CWndOstrelLog) gives it its editor as the text and answers the
// hooks; tests give it the text in memory.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "qvcom/report/qvlog.h"
#include "qvcom/report/qvloglink.h"
#include "tlymmn/msgpane/logdocument.h"
#include "tlymmn/tabs/itemhistory.h"

class NODE;

// One message set of the history: the styled text of the display with what
// belongs to it. Two items are the same item when they hold the same buffer.
struct tagMsgHistoryItem {
  std::shared_ptr<std::string> m_pStyledText;
  uint64_t m_nStyledSize = 0;
  std::vector<tagLogLineMarker> m_vLineMarkers;
  std::map<int32_t, tagLogLink> m_mapLinks;
  // 0: the set is empty, or its snapshot is out of date.
  uint64_t m_nTextLength = 0;
  int32_t m_nLineCount = 0;
  uint32_t m_nGroupCount[3] = {0, 0, 0};
  uint32_t m_nTruncated = 0;
  int32_t m_nCaret = 0;
  int32_t m_nFirstVisibleLine = 0;

  bool operator==(const tagMsgHistoryItem& o) const { return m_pStyledText == o.m_pStyledText; }
  bool IsEmpty() const { return !m_pStyledText; }
  // "<first 30 characters>\t(<n> lines)", "(Empty)" for an empty set.
  bool GetMenuText(std::string& text) const;
  // The characters of the styled text.
  std::string GetText() const;
};

class COstrelLogModel : public CQVLog, public CQVItemHistory<tagMsgHistoryItem> {
 public:
  // WriteMessage flags.
  static constexpr uint32_t WRITE_SCROLL = 0x1;
  static constexpr uint32_t WRITE_NO_REPAINT = 0x2;
  static constexpr uint32_t WRITE_NO_STATUS = 0x4;
  // LogPendingMessages: every queued message (else at most a batch).
  static constexpr uint32_t PENDING_ALL = 0x1;
  static constexpr size_t kBatch = 100;
  // Styles: the log type's id, its links 8 above, visited links 16 above.
  static constexpr int32_t LINK_STYLE = 8;
  static constexpr int32_t VISITED_STYLE = 16;
  static constexpr uint32_t kHistoryFirstID = 1920;
  static constexpr uint32_t kHistoryLastID = 1935;

  // The link last hit by a click or a context menu.
  struct tagCurLink {
    std::string m_strText;
    int32_t m_nStart = -1;
    int32_t m_nEnd = -1;
    tagLogLink m_link;
    const LOGLINKTYPE* m_pType = &LOGLINKTYPE::None;
    void Reset() { *this = tagCurLink{}; }
  };

  explicit COstrelLogModel(IOstrelLogDocument* doc);
  ~COstrelLogModel() override;
  COstrelLogModel(const COstrelLogModel&) = delete;
  COstrelLogModel& operator=(const COstrelLogModel&) = delete;
  void SetDocument(IOstrelLogDocument* doc) { m_pDoc = doc; }
  IOstrelLogDocument* GetDocument() const { return m_pDoc; }

  // ---- the log interface (any thread)
  int32_t Log(const LOGTYPE& type, const char* text) override;
  int32_t LogBlank(const LOGTYPE& type) override;
  int32_t LogHeader(const char* text) override;
  int32_t LogFooter(const LOGTYPE& type, const char* text) override;
  // A driver's diagnostic: its text and context come from outside and never
  // become links.
  int32_t LogMsg(const char* sqlState, int32_t nativeError, const char* text, int16_t rc, const DBMSTYPE* dbms,
                 const char* routine, const char* context) override;
  int32_t LogMsg(const MSGTYPE& type, const char* text, const char* caption, uint32_t flags, const char* routine,
                 int32_t rc) override;
  int32_t ClearLogEntry() override { return 0; }
  int32_t ClearLogDisplay() override;
  int32_t LogEnd(int32_t) override { return 0; }
  using CQVLog::Log;
  using CQVLog::LogFooter;

  // ---- the user-interface thread
  int32_t WriteMessage(const LOGTYPE& type, const char* text, uint32_t flags);
  // 1 when messages are still queued.
  int32_t LogPendingMessages(uint32_t flags);
  void DiscardPendingMessages(uint32_t flags);
  size_t GetPendingCount() const;

  void ApplyMessageFilter(uint32_t mask, uint32_t flags);
  void ClearMessageFilter() { ApplyMessageFilter(0, 0); }
  // Toggles a group: all three groups shown means no filter.
  void ToggleMessageFilter(const LOGGROUP& group);
  uint32_t GetMessageFilter() const { return m_nFilterMask; }

  void ClearAll(uint32_t flags);
  bool AllowClearAll() const;
  int32_t SnapshotContent(tagMsgHistoryItem& item);
  void RestoreContent(const tagMsgHistoryItem& item);

  // ---- links
  const std::map<int32_t, tagLogLink>& GetLinks() const { return m_mapLinks; }
  // Takes the link at a position into the current link; false when there is none.
  bool HitTestLink(int32_t pos);
  const tagCurLink& GetCurLink() const { return m_curLink; }
  void ResetCurLink() { m_curLink.Reset(); }
  // The target: a web reference, else the displayed text.
  std::string GetLinkTarget() const;
  // The node of the current node link when it is still the node the link
  // names (node numbers only: an address is never followed); else null.
  NODE* GetLinkNode() const;
  bool IsCurLinkValid() const;
  // Restyles the current link as visited.
  void MarkCurLinkVisited();

  // ---- counters and attention
  uint32_t GetGroupCount(const LOGGROUP& group) const { return m_nGroupCount[group.GetID() % 3].load(); }
  uint32_t GetTruncatedCount() const { return m_nTruncated; }
  // Messages that could not be queued (no memory); reported in the pane.
  uint64_t GetLostCount() const { return m_nLostTotal.load(); }
  bool IsAttentionRequired() const { return m_bAttention; }
  void ResetAttention();

  // ---- the history's hooks
  bool HistoryAllowGoTo(const tagMsgHistoryItem& item) const override { return !item.IsEmpty(); }
  void HistorySelectItem(tagMsgHistoryItem& item) override { RestoreContent(item); }
  bool HistorySelectionChanging(unsigned index) override;
  void HistorySelectionChanged(unsigned oldIndex) override;
  using CQVItemHistory<tagMsgHistoryItem>::HistoryGetCurItem;

  // The size limit in bytes; -1 none. By default the option's.
  void SetMaxTextSize(int64_t bytes) { m_nMaxSize = bytes; m_bMaxSizeSet = true; }
  int64_t GetMaxTextSize() const;

 protected:
  // ---- what the window answers (no window: nothing)
  virtual void OnMessageLogged(const LOGTYPE& type) { (void)type; }
  virtual void OnAttentionRequired() {}
  // The host shows new counts: of one group, or of all (null).
  virtual void RefreshCounters(const LOGGROUP* group) { (void)group; }
  // The pane and its parent are shown.
  virtual bool IsPaneVisible() const { return true; }
  // Posts the attention notice (required, or reset) to the parent.
  virtual void PostAttention(bool required) { (void)required; }
  // The queue was empty and holds a message now: wake the idle processing.
  virtual void OnQueueFirstItem() {}
  virtual void Repaint() {}
  virtual void UpdateStatusPosition() {}
  // Progress of a long write; the Escape key ends it.
  virtual void BeginProgress(size_t count) { (void)count; }
  virtual void StepProgress(size_t done) { (void)done; }
  virtual void EndProgress() {}
  virtual bool IsCancelRequested() { return false; }
  // Finds a node by its number (the application facade's).
  virtual NODE* GetNodeFromNodeNo(int32_t nodeNo) const;
  // Finds a node a pointer link names (nodes that are not stored: roots,
  // the workspace, listed objects): the address is only looked up among the
  // application facade's live nodes, and their id must agree. Never
  // dereferenced.
  virtual NODE* ResolveNodePtr(uintptr_t ref, uint32_t id) const;
  // A copy of a message for the queue; may throw when memory runs out.
  virtual tagLogItem MakeLogItem(const LOGTYPE& type, const char* text) { return tagLogItem(type, text); }
  // Whether the calling thread may write into the text.
  virtual bool IsWriterThread() const;

 private:
  void Truncate(size_t adding);
  void WriteText(const LOGTYPE& type, const std::string& text);
  void HideFiltered(int32_t firstLine, int32_t lastLine);
  static const LOGTYPE& TypeOfMarkers(uint32_t markers);
  void ClearDisplay();

  IOstrelLogDocument* m_pDoc;
  mutable std::mutex m_lock;
  std::deque<tagLogItem> m_queue;
  std::atomic<uint32_t> m_nGroupCount[3];
  std::atomic<uint64_t> m_nLost{0};
  std::atomic<uint64_t> m_nLostTotal{0};
  std::map<int32_t, tagLogLink> m_mapLinks;
  uint32_t m_nTruncated = 0;
  uint32_t m_nFilterMask = 0;
  bool m_bAttention = false;
  tagCurLink m_curLink;
  int64_t m_nMaxSize = -1;
  bool m_bMaxSizeSet = false;
};
