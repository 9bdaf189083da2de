/*
 * Takes log messages from any thread, writes them into the log document and keeps earlier contents
 * as history sets. Log writes at once on the user-interface thread when nothing is queued;
 * otherwise the message waits under m_lock until LogPendingMessages hands it to WriteMessage.
 * There the text is shortened if needed, styled, marked on its first line and hidden if the filter
 * excludes it. The filter relies on these markers, and link lookup on a map from text offsets to
 * links, so both must follow each change of the text. ClearAll and history moves save and restore
 * all of this together.
 */
#include "tlymmn/msgpane/logmodel.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "platform/thread.h"
#include "qvcom/base/qvformat.h"
#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/report/qvlogstream.h"
#include "qvcom/report/qvmsg.h"
#include "tlymcom/options/ostreloption.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/workspace/node.h"

namespace {

constexpr const char* kCRLF = "\r\n";
constexpr const char* kTruncated = "  -- preceding %1!d! line(s) truncated --";
constexpr const char* kDiscarded = "  -- %1!d! messages(s) truncated --";
constexpr const char* kCanceled = "Logging of %1!d! pending messages was canceled by user";
constexpr const char* kLost = "%1!d! message(s) could not be queued for lack of memory and are lost";
constexpr const char* kNoMemory = "Failed to allocate memory for message history";

// Every CR, LF or CR LF becomes CR LF.
std::string NormalizeLineEnds(const char* text) {
  std::string out;
  for (const char* p = text; *p; ++p) {
    if (*p == '\r') {
      out += kCRLF;
      // Skips the LF of a pair, which would otherwise give a second line end. Reading p[1] is fine
      // at the end too, where it is the terminator.
      if (p[1] == '\n') ++p;
    } else if (*p == '\n') {
      out += kCRLF;
    } else {
      out += *p;
    }
  }
  return out;
}

// At most `count` characters of UTF-8 text, never cutting one in two.
std::string FirstChars(const std::string& text, size_t count) {
  size_t i = 0;
  for (size_t n = 0; i < text.size() && n < count; ++n) {
    // Steps over one lead byte, then the loop takes its continuation bytes (10xxxxxx): the two
    // bytes C3 A9 count as one character.
    ++i;
    while (i < text.size() && (uint8_t(text[i]) & 0xC0) == 0x80) ++i;
  }
  return text.substr(0, i);
}

}  // namespace

// ---- the history's items

std::string tagMsgHistoryItem::GetText() const {
  std::string text;
  if (!m_pStyledText) return text;
  text.reserve(m_pStyledText->size() / 2);
  // Even offsets hold characters and odd ones their styles.
  for (size_t i = 0; i < m_pStyledText->size(); i += 2) text += (*m_pStyledText)[i];
  return text;
}

// Returns false for an item without a snapshot, while a snapshot of empty text gets an entry of
// its own.
bool tagMsgHistoryItem::GetMenuText(std::string& text) const {
  text.clear();
  if (!m_pStyledText) return false;
  std::string all = GetText();
  if (all.empty()) {
    text = "(Empty)";
    return true;
  }
  // A menu entry holds one line.
  std::string first = FirstChars(all, 30);
  std::replace(first.begin(), first.end(), '\r', ' ');
  std::replace(first.begin(), first.end(), '\n', ' ');
  // Tabs go too, so that the only tab left in the entry is the one before the line count.
  std::replace(first.begin(), first.end(), '\t', ' ');
  text = QVFormatMessage("%1!s!\t(%2!d! lines)", {first, m_nLineCount});
  return true;
}

// ---- construction

COstrelLogModel::COstrelLogModel(IOstrelLogDocument* doc)
    : CQVItemHistory<tagMsgHistoryItem>(10, kHistoryFirstID, kHistoryLastID, KEEP_FORWARD), m_pDoc(doc) {
  for (auto& n : m_nGroupCount) n = 0;
}

COstrelLogModel::~COstrelLogModel() = default;

// Gives the limit in bytes, or -1 for no limit. A size set on this model wins over the option.
int64_t COstrelLogModel::GetMaxTextSize() const {
  if (m_bMaxSizeSet) return m_nMaxSize;
  const uint32_t k = COstrelOption::Get().GetMsgPaneMaxSizeK();
  // Widened before multiplying: 4194304 K is 4294967296 bytes, which no longer fits in 32 bits.
  return k == 0xFFFFFFFFu ? -1 : int64_t(k) * 1024;
}

bool COstrelLogModel::IsWriterThread() const { return plt::IsUIThread(); }

NODE* COstrelLogModel::GetNodeFromNodeNo(int32_t nodeNo) const {
  COstrelAppFcd* app = COstrelAppFcd::Exists() ? COstrelAppFcd::Get() : nullptr;
  return app ? app->GetNodeFromNodeNo(nodeNo) : nullptr;
}

// ---- the log interface

int32_t COstrelLogModel::Log(const LOGTYPE& type, const char* text) {
  // Empty text and DIAG messages leave before they are counted or queued.
  if (!text || !*text || type.Is(LOGTYPE::DIAG)) return 0;
  // Counts the message on arrival, even if it is only queued; the remainder keeps the index within
  // the three counters.
  ++m_nGroupCount[type.GetLogGroup().GetID() % 3];
  std::unique_lock g(m_lock);
  // Only the user-interface thread writes into the text: any other thread
  // (a worker, a driver's callback, a plain thread) queues.
  if (IsWriterThread() && m_queue.empty()) {
    // Direct writing also requires an empty queue, or this message would overtake older ones. The
    // lock is released first so that other threads can queue during the write.
    g.unlock();
    RefreshCounters(&type.GetLogGroup());
    WriteMessage(type, text, WRITE_SCROLL);
    return 0;
  }
  // Read before the push, so that OnQueueFirstItem is called only when the queue goes from empty
  // to filled, and then outside the lock.
  const bool first = m_queue.empty();
  try {
    m_queue.push_back(MakeLogItem(type, text));
  } catch (const std::bad_alloc&) {
    // The loss is only counted here, where memory is short; LogPendingMessages later turns the
    // count into a warning.
    ++m_nLost;
    ++m_nLostTotal;
    return 0;
  }
  g.unlock();
  if (first) OnQueueFirstItem();
  return 0;
}

// A bare line end is logged because Log drops empty text.
int32_t COstrelLogModel::LogBlank(const LOGTYPE& type) { return Log(type, kCRLF); }

int32_t COstrelLogModel::LogHeader(const char* text) {
  return LogStatus(QVFormatMessage("%1!s! %2!s! %1!s!", {"----", QVStr(text)}).c_str());
}

int32_t COstrelLogModel::LogFooter(const LOGTYPE& type, const char* text) {
  // The line end is not doubled: WriteMessage adds one only when the text lacks it.
  return Log(type, QVFormatMessage("%1!s! %2!s! %1!s!%3!s!", {"----", QVStr(text), kCRLF}));
}

int32_t COstrelLogModel::LogMsg(const char* sqlState, int32_t nativeError, const char* text, int16_t rc,
                                const DBMSTYPE* dbms, const char* routine, const char* context) {
  (void)routine;
  const unsigned char* state = reinterpret_cast<const unsigned char*>(sqlState ? sqlState : "");
  // The database type, if given, classifies the message by state and return code; without one the
  // return code alone decides.
  const LOGTYPE& type = dbms ? dbms->GetLogType(state, rc) : LOGTYPE::GetFromSQLReturn(rc);
  // WriteText reads markup in messages that are not literal, so this text is escaped to appear as
  // it stands.
  const std::string body = QVEscapeLogMarkup(QVStr(text));
  // Status messages go out as the bare text, without the line of codes.
  if (type.Is(LOGTYPE::STATUS)) return LogStatus(body.c_str());
  std::string out = QVFormatMessage("%1!s!. Native Code: %2!d!, SQLState: %3!s!, Return Code: %4!d!%5!s!",
                                    {CQVMsg::GetCaption(rc), nativeError, QVEscapeLogMarkup(QVStr(sqlState)),
                                     int(rc), kCRLF});
  if (context && *context) out += "Context: " + QVEscapeLogMarkup(context) + kCRLF;
  out += body;
  return Log(type, out);
}

int32_t COstrelLogModel::LogMsg(const MSGTYPE& type, const char* text, const char* caption, uint32_t flags,
                                const char* routine, int32_t rc) {
  (void)caption, (void)flags, (void)rc;
  std::string out;
  const std::string source = QVStr(routine);
  // The source is put in front in brackets, except when it is just the application's own title.
  if (!source.empty() && source != CQVMsg::GetAppTitle()) out = "[" + source + "]";
  out += QVStr(text);
  return Log(type.GetLogType(), out);
}

int32_t COstrelLogModel::ClearLogDisplay() {
  // Without the user flag, pending messages are written and go into the history set instead of
  // being discarded.
  ClearAll(0);
  return 0;
}

// ---- writing

void COstrelLogModel::Truncate(size_t adding) {
  const int64_t limit = GetMaxTextSize();
  const int32_t length = m_pDoc->GetLength();
  if (limit < 0 || length == 0 || int64_t(length) + int64_t(adding) <= limit) return;
  const int32_t line = m_pDoc->LineFromPosition(length / 2);
  // The middle lies in the first line, so there is no whole line before it to remove.
  if (line <= 0) return;
  // An earlier notice is the first of the removed lines.
  const uint32_t count = m_nTruncated + uint32_t(line) - (m_nTruncated > 0 ? 1 : 0);
  const std::string notice = QVFormatMessage(kTruncated, {count}) + kCRLF;
  const int32_t removed = m_pDoc->PositionFromLine(line);
  m_pDoc->ReplaceHead(removed, notice, int32_t(LOGTYPE::INFORMATION.GetID()));
  m_pDoc->DeleteMarkers(0);
  m_pDoc->AddMarker(0, int32_t(LOGTYPE::INFORMATION.GetID()));
  m_nTruncated = count;
  // Links are keyed by offset and must move with the text. With 5000 bytes removed and a notice of
  // 50, the shift is -4950 and a link at 5200 moves to 250; links before the cut are dropped.
  const int32_t shift = int32_t(notice.size()) - removed;
  std::map<int32_t, tagLogLink> kept;
  for (auto& [pos, link] : m_mapLinks)
    if (pos >= removed) kept.emplace(pos + shift, std::move(link));
  m_mapLinks.swap(kept);
}

void COstrelLogModel::WriteText(const LOGTYPE& type, const std::string& text) {
  const int32_t style = int32_t(type.GetID());
  // Literal types are written as they are, with no reading of markup.
  if (type.IsLiteral()) {
    m_pDoc->AppendStyled(text, style);
    return;
  }
  CQVLogText reader(text.c_str());
  LOGToken token;
  for (;;) {
    token.Clear();
    if (reader.GetToken(token) != 0) break;
    if (token.GetType().Is(LOGTOKEN_TYPE::Link)) {
      // The offset before the append is the link's first byte, the key that HitTestLink looks up.
      const int32_t at = m_pDoc->GetLength();
      // The sum keeps the message type in the style, so a link still shows which type of message
      // it belongs to.
      m_pDoc->AppendStyled(token.GetText(), style + LINK_STYLE);
      m_mapLinks.emplace(at, token.GetLink());
    } else {
      m_pDoc->AppendStyled(token.GetText(), style);
    }
  }
}

// Runs the whole path of one message into the text. Log and LogPendingMessages call it without
// holding m_lock.
int32_t COstrelLogModel::WriteMessage(const LOGTYPE& type, const char* text, uint32_t flags) {
  if (!text || !*text) return 0;
  // New messages belong to the newest set, so an older set on display is left first.
  if (HistoryHasItem() && !HistoryIsAtTop()) {
    HistoryGoTop();
    flags |= WRITE_SCROLL;
  }
  const std::string body = type.IsLiteral() ? std::string(text) : NormalizeLineEnds(text);
  m_pDoc->SetReadOnly(false);
  // Must come before the length, caret and first line are read, since a cut changes them, and
  // after the document is made writable.
  Truncate(body.size());
  const int32_t length = m_pDoc->GetLength();
  // The view follows new messages only while the caret is at the end, so a reader further up is
  // left in place unless scrolling is asked for.
  const bool caretAtEnd = m_pDoc->GetCaret() == length;
  // Each message ends with a line end, so the last line is empty here and becomes the first line
  // of this message.
  const int32_t firstLine = m_pDoc->LineFromPosition(length + 1);
  WriteText(type, body);
  if (body.empty() || body.back() != '\n') m_pDoc->AppendStyled(kCRLF, int32_t(type.GetID()));
  m_pDoc->SetReadOnly(true);
  // Only the first line is marked; HideFiltered takes the unmarked lines below it as part of the
  // same message.
  m_pDoc->AddMarker(firstLine, int32_t(type.GetID()));
  if (m_nFilterMask && !(m_nFilterMask & type.GetLogGroup().GetMask())) {
    const int32_t last = m_pDoc->LineFromPosition(m_pDoc->GetLength()) - 1;
    m_pDoc->HideLines(firstLine, last);
  }
  if (caretAtEnd || (flags & WRITE_SCROLL)) {
    m_pDoc->SetCaret(m_pDoc->GetLength());
    m_pDoc->ScrollCaret();
    if (!(flags & WRITE_NO_STATUS)) UpdateStatusPosition();
  }
  OnMessageLogged(type);
  // Raised once for a warning or error while the pane is out of sight, and not again until
  // ResetAttention clears the flag.
  if (!m_bAttention && (type.Is(LOGTYPE::ERR) || type.Is(LOGTYPE::WARNING)) && !IsPaneVisible()) {
    m_bAttention = true;
    OnAttentionRequired();
    PostAttention(true);
  }
  if (!(flags & WRITE_NO_REPAINT)) Repaint();
  return 0;
}

size_t COstrelLogModel::GetPendingCount() const {
  std::lock_guard g(m_lock);
  return m_queue.size();
}

// Moves messages out under the lock and writes them after releasing it, so other threads can go on
// queueing. Takes one batch, or everything with PENDING_ALL, and returns 1 if messages are still
// waiting.
int32_t COstrelLogModel::LogPendingMessages(uint32_t flags) {
  std::deque<tagLogItem> taken;
  {
    std::lock_guard g(m_lock);
    // Reads and clears the count in one step, so a loss counted at the same moment is kept for the
    // next call.
    const uint64_t lost = m_nLost.exchange(0);
    if (lost) {
      m_queue.emplace_front(LOGTYPE::WARNING, QVFormatMessage(kLost, {lost}));
      // This warning enters the queue without passing through Log, so it is counted here.
      ++m_nGroupCount[LOGGROUP::Warning.GetID() % 3];
    }
    if (m_queue.empty()) return 0;
    const size_t n = (flags & PENDING_ALL) ? m_queue.size() : std::min(m_queue.size(), kBatch);
    taken.insert(taken.end(), std::make_move_iterator(m_queue.begin()),
                 std::make_move_iterator(m_queue.begin() + std::ptrdiff_t(n)));
    m_queue.erase(m_queue.begin(), m_queue.begin() + std::ptrdiff_t(n));
  }
  RefreshCounters(nullptr);
  const bool progress = (flags & PENDING_ALL) && taken.size() > kBatch;
  if (progress) BeginProgress(taken.size());
  for (size_t i = 0; i < taken.size(); ++i) {
    const bool last = i + 1 == taken.size();
    // Only the last message repaints and updates the status position, which spares that work for
    // each one before it.
    WriteMessage(*taken[i].m_pLogType, taken[i].m_strText.c_str(), last ? 0 : WRITE_NO_REPAINT | WRITE_NO_STATUS);
    if (!progress) continue;
    StepProgress(i + 1);
    if (!last && IsCancelRequested()) {
      // The rest of the taken messages are dropped: stopping after the 200th of 500 (i = 199)
      // reports 500 - 199 - 1 = 300. Flags of 0 make this notice do the repaint that the last
      // message would have done.
      WriteMessage(LOGTYPE::INFORMATION, QVFormatMessage(kCanceled, {taken.size() - i - 1}).c_str(), 0);
      break;
    }
  }
  if (progress) EndProgress();
  std::lock_guard g(m_lock);
  return m_queue.empty() ? 0 : 1;
}

void COstrelLogModel::DiscardPendingMessages(uint32_t flags) {
  size_t discarded = 0;
  {
    std::lock_guard g(m_lock);
    discarded = m_queue.size();
    m_queue.clear();
  }
  ResetAttention();
  // Bit 0x1 asks for a notice of how many messages were dropped; nothing is written when there
  // were none.
  if ((flags & 0x1) && discarded) WriteMessage(LOGTYPE::INFORMATION, QVFormatMessage(kDiscarded, {discarded}).c_str(), 0);
}

void COstrelLogModel::ResetAttention() {
  if (!m_bAttention) return;
  m_bAttention = false;
  PostAttention(false);
}

// ---- the filter

const LOGTYPE& COstrelLogModel::TypeOfMarkers(uint32_t markers) {
  // With several markers on a line, the first type in list order wins.
  for (const LOGTYPE* type : LOGTYPE::m_vLogType())
    if (markers & (1u << type->GetID())) return *type;
  return LOGTYPE::INFORMATION;
}

void COstrelLogModel::HideFiltered(int32_t firstLine, int32_t lastLine) {
  int32_t hideFrom = -1;
  for (int32_t line = firstLine; line <= lastLine; ++line) {
    const uint32_t markers = m_pDoc->GetMarkers(line);
    if (!markers) continue;
    const bool shown = (m_nFilterMask & TypeOfMarkers(markers).GetLogGroup().GetMask()) != 0;
    if (shown && hideFrom >= 0) {
      m_pDoc->HideLines(hideFrom, line - 1);
      hideFrom = -1;
    } else if (!shown && hideFrom < 0) {
      hideFrom = line;
    }
  }
  if (hideFrom >= 0) m_pDoc->HideLines(hideFrom, lastLine);
}

void COstrelLogModel::ApplyMessageFilter(uint32_t mask, uint32_t flags) {
  // Bit 0x1 forces the work for an unchanged mask, which RestoreContent needs because its text has
  // been replaced.
  if (mask == m_nFilterMask && !(flags & 0x1)) return;
  m_nFilterMask = mask;
  // Hiding only adds hidden lines, so the old filter's lines must be shown first. A mask of 0
  // means no filter.
  m_pDoc->ShowAllLines();
  if (mask) HideFiltered(0, m_pDoc->GetLineCount() - 1);
  m_pDoc->ScrollCaret();
}

void COstrelLogModel::ToggleMessageFilter(const LOGGROUP& group) {
  uint32_t mask = m_nFilterMask;
  if (mask & group.GetMask()) {
    mask &= ~group.GetMask();
  } else {
    mask |= group.GetMask();
    const uint32_t all = LOGGROUP::Error.GetMask() | LOGGROUP::Warning.GetMask() | LOGGROUP::Other.GetMask();
    // All three groups on is the same as no filter and is stored as 0. Starting from 0, toggling
    // Error shows errors only; adding Warning and then Other ends at 0 again, as does switching
    // off the only group that is on.
    if ((mask & all) == all) mask = 0;
  }
  ApplyMessageFilter(mask, 0);
}

// ---- links

bool COstrelLogModel::HitTestLink(int32_t pos) {
  m_curLink.Reset();
  if (pos < 0 || pos >= m_pDoc->GetLength()) return false;
  const int32_t style = m_pDoc->GetStyleAt(pos);
  if (style < LINK_STYLE || style >= VISITED_STYLE + LINK_STYLE) return false;
  int32_t start = pos, end = pos + 1;
  while (start > 0 && m_pDoc->GetStyleAt(start - 1) == style) --start;
  while (end < m_pDoc->GetLength() && m_pDoc->GetStyleAt(end) == style) ++end;
  m_curLink.m_strText = m_pDoc->GetTextRange(start, end);
  m_curLink.m_nStart = start;
  m_curLink.m_nEnd = end;
  // A link is the run that starts at its entry; a run of two links in a row
  // takes the entry at or before the position.
  auto it = m_mapLinks.upper_bound(pos);
  if (it != m_mapLinks.begin()) {
    --it;
    // An entry before the run belongs to some earlier link and is ignored.
    if (it->first >= start) {
      m_curLink.m_nStart = it->first;
      auto next = std::next(it);
      if (next != m_mapLinks.end() && next->first < end) m_curLink.m_nEnd = next->first;
      m_curLink.m_strText = m_pDoc->GetTextRange(m_curLink.m_nStart, m_curLink.m_nEnd);
      m_curLink.m_link = it->second;
      m_curLink.m_pType = &it->second.GetLinkType();
    }
  }
  return true;
}

std::string COstrelLogModel::GetLinkTarget() const {
  return m_curLink.m_link.IsWebLink() ? m_curLink.m_link.m_strRef : m_curLink.m_strText;
}

NODE* COstrelLogModel::ResolveNodePtr(uintptr_t ref, uint32_t id) const {
  COstrelAppFcd* app = COstrelAppFcd::Exists() ? COstrelAppFcd::Get() : nullptr;
  // The address is handed on together with the id and is not dereferenced here.
  return app ? app->ResolveNodeLink(reinterpret_cast<const void*>(ref), id) : nullptr;
}

NODE* COstrelLogModel::GetLinkNode() const {
  const std::string& ref = m_curLink.m_link.m_strRef;
  if (m_curLink.m_pType->Is(LOGLINKTYPE::NodePtr)) {
    // An address written by this program ("0x" and hex digits) with the
    // node's id; anything else names no node.
    const std::string& id = m_curLink.m_link.m_strID;
    // Between 3 and 18 characters means one to 16 hex digits after "0x", which fits in 64 bits.
    if (ref.size() < 3 || ref.size() > 18 || ref.compare(0, 2, "0x") != 0 ||
        ref.find_first_not_of("0123456789abcdefABCDEF", 2) != std::string::npos)
      return nullptr;
    // Ten digits can't overflow the 64-bit value, but can exceed 32 bits, so the range is checked
    // after conversion.
    if (id.empty() || id.size() > 10 || id.find_first_not_of("0123456789") != std::string::npos) return nullptr;
    const unsigned long long value = std::strtoull(ref.c_str() + 2, nullptr, 16);
    const unsigned long long nodeId = std::strtoull(id.c_str(), nullptr, 10);
    if (nodeId > 0xFFFFFFFFull) return nullptr;
    return ResolveNodePtr(uintptr_t(value), uint32_t(nodeId));
  }
  if (!m_curLink.m_pType->Is(LOGLINKTYPE::NodeNo)) return nullptr;
  if (ref.empty() || ref.find_first_not_of("-0123456789") != std::string::npos) return nullptr;
  char* end = nullptr;
  const long nodeNo = std::strtol(ref.c_str(), &end, 10);
  NODE* node = GetNodeFromNodeNo(int32_t(nodeNo));
  if (!node) return nullptr;
  const std::string& id = m_curLink.m_link.m_strID;
  // The id is optional here; if present it must match, so a number that now belongs to another
  // node gives null.
  if (!id.empty() && id != std::to_string(node->GetID())) return nullptr;
  return node;
}

bool COstrelLogModel::IsCurLinkValid() const {
  // A node link is valid only while its node can be found; for URLs and folders the type alone
  // decides.
  if (m_curLink.m_pType->IsNode()) return GetLinkNode() != nullptr;
  return m_curLink.m_pType->IsURL() || m_curLink.m_pType->IsFolder();
}

void COstrelLogModel::MarkCurLinkVisited() {
  if (m_curLink.m_nStart < 0) return;
  const int32_t style = m_pDoc->GetStyleAt(m_curLink.m_nStart);
  if (style >= VISITED_STYLE) return;
  // Swapping the offsets keeps the message type within the style. The text length stays the same,
  // so the snapshot's length is set to 0 below to make HistorySelectionChanging take a new one.
  m_pDoc->SetStyleRange(m_curLink.m_nStart, m_curLink.m_nEnd, style - LINK_STYLE + VISITED_STYLE);
  // The shown set's snapshot no longer matches the display.
  HistoryGetCurItem().m_nTextLength = 0;
}

// ---- the history

int32_t COstrelLogModel::SnapshotContent(tagMsgHistoryItem& item) {
  std::shared_ptr<std::string> buffer;
  try {
    buffer = std::make_shared<std::string>(m_pDoc->GetStyledText());
  } catch (const std::bad_alloc&) {
    return 0;
  }
  item.m_pStyledText = std::move(buffer);
  item.m_nStyledSize = item.m_pStyledText->size();
  item.m_nTextLength = uint64_t(m_pDoc->GetLength());
  item.m_mapLinks = m_mapLinks;
  item.m_vLineMarkers = m_pDoc->GetLineMarkers();
  item.m_nLineCount = m_pDoc->GetLineCount();
  for (int i = 0; i < 3; ++i) item.m_nGroupCount[i] = m_nGroupCount[i].load();
  item.m_nTruncated = m_nTruncated;
  return 1;
}

// The order matters: loading the text drops the line markers, so they are restored after it, and
// the filter comes last because it reads them.
void COstrelLogModel::RestoreContent(const tagMsgHistoryItem& item) {
  m_pDoc->SetReadOnly(false);
  m_pDoc->SetStyledText(item.m_pStyledText ? *item.m_pStyledText : std::string());
  m_pDoc->SetReadOnly(true);
  for (int i = 0; i < 3; ++i) m_nGroupCount[i] = item.m_nGroupCount[i];
  m_nTruncated = item.m_nTruncated;
  RefreshCounters(nullptr);
  m_pDoc->RestoreLineMarkers(item.m_vLineMarkers);
  m_mapLinks = item.m_mapLinks;
  m_pDoc->SetCaret(item.m_nCaret);
  m_pDoc->SetFirstVisibleLine(item.m_nFirstVisibleLine);
  ApplyMessageFilter(m_nFilterMask, 0x1);
}

bool COstrelLogModel::HistorySelectionChanging(unsigned) {
  tagMsgHistoryItem& cur = HistoryGetCurItem();
  // A new snapshot is taken only if the length differs from the saved one, which spares copying an
  // unchanged set. An item that has no snapshot yet is left without one.
  if (cur.m_pStyledText && uint64_t(m_pDoc->GetLength()) != cur.m_nTextLength && !SnapshotContent(cur))
    CQVMsg::Get().DisplayMessage(MSGTYPE::ERR, kNoMemory, 0, "HistorySelectionChanging", nullptr, 0);
  cur.m_nCaret = m_pDoc->GetCaret();
  cur.m_nFirstVisibleLine = m_pDoc->GetFirstVisibleLine();
  return true;
}

void COstrelLogModel::HistorySelectionChanged(unsigned oldIndex) {
  // The newest set stays even when empty, since new messages are written into it.
  if (oldIndex == kNone || oldIndex == HistoryGetTopIndex()) return;
  const tagMsgHistoryItem& left = HistoryGetItem(oldIndex);
  if (left.m_pStyledText && left.m_nTextLength == 0) HistoryRemoveItem(oldIndex);
}

// ---- Clear All

bool COstrelLogModel::AllowClearAll() const {
  if (m_pDoc->GetLength() > 0) return true;
  if (!HistoryHasItem() || HistoryIsAtTop()) return false;
  const tagMsgHistoryItem& newest = HistoryGetItem(HistoryGetTopIndex());
  return !(newest.m_pStyledText && newest.m_nTextLength == 0);
}

// Resets everything that belongs to the shown text, so a snapshot must be taken before this. A
// truncation count left over would be added to the next notice.
void COstrelLogModel::ClearDisplay() {
  m_pDoc->SetReadOnly(false);
  m_pDoc->ClearText();
  m_pDoc->SetReadOnly(true);
  m_mapLinks.clear();
  m_nTruncated = 0;
  for (auto& n : m_nGroupCount) n = 0;
  RefreshCounters(nullptr);
}

// Stores the shown text as a history set and starts an empty one. Bit 0x1 marks a request by the
// user, which discards queued messages instead of writing them first.
void COstrelLogModel::ClearAll(uint32_t flags) {
  const bool user = (flags & 0x1) != 0;
  const bool queued = GetPendingCount() > 0;
  if (!AllowClearAll() && !queued) return;
  bool snapshot = false, failed = false;
  const bool text = m_pDoc->GetLength() > 0;
  if (!HistoryHasItem()) {
    if (!text && !queued) return;
    if (user) DiscardPendingMessages(0x1);
    // Runs before the snapshot so that queued messages become part of the set being stored.
    LogPendingMessages(PENDING_ALL);
    tagMsgHistoryItem set;
    if (SnapshotContent(set)) {
      set.m_nCaret = m_pDoc->GetCaret();
      set.m_nFirstVisibleLine = m_pDoc->GetFirstVisibleLine();
      HistoryAddItem(set, 0);
      snapshot = true;
    } else {
      failed = true;
    }
  } else if (HistoryIsAtTop()) {
    if (!text && !queued) return;
    if (user) DiscardPendingMessages(0x1);
    LogPendingMessages(PENDING_ALL);
    tagMsgHistoryItem& cur = HistoryGetCurItem();
    cur.m_nCaret = m_pDoc->GetCaret();
    cur.m_nFirstVisibleLine = m_pDoc->GetFirstVisibleLine();
    if (SnapshotContent(cur)) snapshot = true;
    else failed = true;
  } else {
    if (user) {
      // The set shown becomes empty and goes when the user leaves it.
      ClearDisplay();
      HistoryGetCurItem().m_nTextLength = 0;
      return;
    }
    const tagMsgHistoryItem& newest = HistoryGetItem(HistoryGetTopIndex());
    // With an older set on display, the newest is cleared only if it has text or messages are
    // waiting. After the move to the top, the second call takes the branch for the newest set.
    if ((newest.m_pStyledText && newest.m_nTextLength > 0) || queued) {
      HistoryGoTop();
      ClearAll(flags);
    }
    return;
  }
  ClearDisplay();
  // Written after clearing, so the error is the first message of the emptied display.
  if (failed) WriteMessage(LOGTYPE::ERR, kNoMemory, 0);
  if (snapshot) {
    tagMsgHistoryItem empty;
    // An empty string and not null: HistorySelectionChanging takes snapshots only for items that
    // already have one.
    empty.m_pStyledText = std::make_shared<std::string>();
    HistoryAddItem(empty, 0);
  }
}
