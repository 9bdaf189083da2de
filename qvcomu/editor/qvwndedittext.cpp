// The editor window's text: setting and reading it, positions, lines and the
// view, undo and the save point, markers.
#include <wx/app.h>

#include <bit>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>

#include "qvcom/base/qvencoding.h"
#include "qvcom/base/qvformat.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/report/qvmsgtype.h"
#include "qvcomu/editor/qvscintilla.h"
#include "qvcomu/editor/qvwndedit.h"

using namespace qvsci;

// ---- changes of the whole text ----------------------------------------------

CQVWndEdit::QuietTextChange::QuietTextChange(CQVWndEdit& ed, bool active) : m_ed(ed), m_bActive(active) {
  if (!m_bActive) return;
  m_nMask = m_ed.CallScintilla(SCI_GETMODEVENTMASK);
  m_ed.CallScintilla(SCI_SETMODEVENTMASK, 0);
}

CQVWndEdit::QuietTextChange::~QuietTextChange() { Restore(); }

bool CQVWndEdit::QuietTextChange::Restore() {
  if (!m_bActive) return false;
  m_bActive = false;
  m_ed.CallScintilla(SCI_SETMODEVENTMASK, uintptr_t(m_nMask));
  return (m_nMask & (SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT)) != 0;
}

void CQVWndEdit::QuietTextChange::End() {
  // Within another quiet change (its mask is empty) the outer one reports.
  if (!Restore()) return;
  wxStyledTextEvent changed(wxEVT_STC_CHANGE, m_ed.GetId());
  changed.SetEventObject(&m_ed);
  m_ed.GetEventHandler()->ProcessEvent(changed);
}

// ---- setting text -------------------------------------------------------------

namespace {

// Whether every surrogate stands in a pair, high then low.
bool IsWellFormedUtf16(const uint16_t* units, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const uint16_t u = units[i];
    if (u < 0xD800 || u > 0xDFFF) continue;
    if (u > 0xDBFF || i + 1 == count || units[i + 1] < 0xDC00 || units[i + 1] > 0xDFFF) return false;
    ++i;
  }
  return true;
}

}  // namespace

void CQVWndEdit::LoadBytes(const char* text, size_t length) {
  if (!text) text = "";
  // The component keeps a read-only document as it is.
  QuietTextChange quiet(*this, !IsReadOnly());
  if (length == size_t(-1)) {
    CallScintilla(SCI_SETTEXT, 0, intptr_t(text));
  } else {
    // One undo step, as the terminated text's.
    CallScintilla(SCI_BEGINUNDOACTION);
    CallScintilla(SCI_CLEARALL);
    CallScintilla(SCI_ADDTEXT, length, intptr_t(text));
    CallScintilla(SCI_ENDUNDOACTION);
  }
  quiet.End();
}

void CQVWndEdit::SetTextA(const char* text, size_t length) {
  LoadBytes(text, length);
  CloseClearUndo();
  RefitLineNumbers();
}

bool CQVWndEdit::SetTextW(const char16_t* text, size_t count) {
  if (!text) text = u"";
  const size_t n = count == size_t(-1) ? std::char_traits<char16_t>::length(text) : count;
  const auto* units = reinterpret_cast<const uint16_t*>(text);
  // Checked whole first, so that a broken text changes nothing.
  if (!IsWellFormedUtf16(units, n)) {
    errno = EILSEQ;
    CQVMsg& hub = CQVMsg::Get();
    hub.GetLastError("Translate to UTF-8", nullptr, 0, "SetTextW");
    hub.SetLastMessage(MSGTYPE::ERR, "Failed to translate Unicode text to UTF-8", "Translate to UTF-8", 0, "SetTextW",
                       0);
    return false;
  }
  if (IsReadOnly()) {
    LoadBytes("", 0);
    return true;
  }
  // Slice by slice, through the converter files are read with, rather than
  // the whole text converted into a copy first.
  const OFENCODING& native = std::endian::native == std::endian::little ? OFENCODING::UTF16LE : OFENCODING::UTF16BE;
  std::unique_ptr<CQVEncode> encode(native.CreateEncode(FILE_CHUNK));
  if (!encode || !encode->IsValid()) {
    CQVMsg::Get().LogError("Failed to create encoding object");
    return false;
  }
  QuietTextChange quiet(*this);
  CallScintilla(SCI_BEGINUNDOACTION);
  CallScintilla(SCI_CLEARALL);
  // Room for a text of one byte a unit (scripts are mostly ASCII), so that
  // the slices do not make the component grow its buffers again and again.
  CallScintilla(SCI_ALLOCATE, n + 1);
  const char* bytes = reinterpret_cast<const char*>(text);
  for (size_t done = 0, total = 2 * n; done < total;) {
    const size_t take = std::min(total - done, FILE_CHUNK);
    const char* utf8 = nullptr;
    size_t cb = 0;
    if (!encode->ConvertToUTF8(bytes + done, take, utf8, cb)) break;  // not after the check above
    if (cb) CallScintilla(SCI_ADDTEXT, cb, intptr_t(utf8));
    done += take;
  }
  // A terminated text leaves the caret at the start, as SetTextA does.
  if (count == size_t(-1)) CallScintilla(SCI_SETEMPTYSELECTION, 0);
  CallScintilla(SCI_ENDUNDOACTION);
  quiet.End();
  CloseClearUndo();
  RefitLineNumbers();
  return true;
}

void CQVWndEdit::SetNewDocumentTextA(const char* text, size_t length) {
  const bool readOnly = IsReadOnly();
  // Straight to the component, so that undo collection stays as it was.
  if (readOnly) CallScintilla(SCI_SETREADONLY, 0);
  SetTextA(text, length);
  if (readOnly) CallScintilla(SCI_SETREADONLY, 1);
  SetSavePoint();
  EmptyUndoBuffer();
}

bool CQVWndEdit::SetNewDocumentTextW(const char16_t* text, size_t count) {
  const bool readOnly = IsReadOnly();
  if (readOnly) CallScintilla(SCI_SETREADONLY, 0);
  const bool ok = SetTextW(text, count);
  if (readOnly) CallScintilla(SCI_SETREADONLY, 1);
  if (!ok) return false;
  SetSavePoint();
  EmptyUndoBuffer();
  return true;
}

void CQVWndEdit::SetStyledText(const char* cells, size_t bytes) {
  CallScintilla(SCI_CLEARALL);
  CallScintilla(SCI_ADDSTYLEDTEXT, bytes, intptr_t(cells));
}

void CQVWndEdit::Append(const ENDL& endl) { Append(endl.GetText(), int(endl.GetLength()), 0); }

void CQVWndEdit::Allocate(size_t bytes) {
  if (bytes) CallScintilla(SCI_ALLOCATE, bytes);
}

void CQVWndEdit::ClearText() {
  const bool readOnly = IsReadOnly();
  if (readOnly) CallScintilla(SCI_SETREADONLY, 0);
  // The history is emptied below, so the old text is not kept for undo:
  // not copied into it, nor into the deletion's report, which then tells
  // only where and how much.
  const bool collect = CallScintilla(SCI_GETUNDOCOLLECTION) != 0;
  if (collect) CallScintilla(SCI_SETUNDOCOLLECTION, 0);
  CallScintilla(SCI_CLEARALL);
  if (collect) CallScintilla(SCI_SETUNDOCOLLECTION, 1);
  if (readOnly) CallScintilla(SCI_SETREADONLY, 1);
  SetSavePoint();
  EmptyUndoBuffer();
  m_find.Reset();
}

void CQVWndEdit::ClearAll(uint32_t flags) {
  if (flags & CLEAR_BEGIN_UNDO) {
    // The owner loads new text right after; clearing and loading undo as one
    // step. The group must not stay open: the load, an emptied history or
    // the next idle pass closes it.
    CloseClearUndo();
    CallScintilla(SCI_BEGINUNDOACTION);
    m_bClearUndoOpen = true;
    Bind(wxEVT_IDLE, &CQVWndEdit::OnIdleCloseUndo, this);
  }
  // The old text is kept for undo; only the report goes without it.
  QuietTextChange quiet(*this, HasText() && !IsReadOnly());
  CallScintilla(SCI_CLEARALL);
  quiet.End();
  m_find.Reset();
}

void CQVWndEdit::CloseClearUndo() {
  if (!m_bClearUndoOpen) return;
  m_bClearUndoOpen = false;
  Unbind(wxEVT_IDLE, &CQVWndEdit::OnIdleCloseUndo, this);
  CallScintilla(SCI_ENDUNDOACTION);
}

void CQVWndEdit::OnIdleCloseUndo(wxIdleEvent& event) {
  event.Skip();
  CloseClearUndo();
}

void CQVWndEdit::ReplaceSel(const char* text) { CallScintilla(SCI_REPLACESEL, 0, intptr_t(text ? text : "")); }

// ---- reading text -------------------------------------------------------------

int CQVWndEdit::GetLength() const { return CallScintillaInt(SCI_GETLENGTH); }

char* CQVWndEdit::GetText(char* buffer, size_t size) const {
  if (!buffer || size == 0) return buffer;
  CallScintilla(SCI_GETTEXT, size, intptr_t(buffer));
  return buffer;
}

std::string& CQVWndEdit::GetText(std::string& out, int start, int end) const {
  out.clear();
  const int length = GetLength();
  if (end == -1) end = length;
  // A range out of order (or outside the text) would ask for a buffer of
  // negative size or read past the text: it is refused.
  if (start < 0 || end < start || end > length) return out;
  if (end == start) return out;
  out.resize(size_t(end - start) + 1);
  struct {
    long cpMin;
    long cpMax;
    char* text;
  } range{start, end, out.data()};
  CallScintilla(SCI_GETTEXTRANGE, 0, intptr_t(&range));
  out.resize(size_t(end - start));
  return out;
}

std::string& CQVWndEdit::GetSelectedText(std::string& out) const {
  return GetText(out, CallScintillaInt(SCI_GETSELECTIONSTART), CallScintillaInt(SCI_GETSELECTIONEND));
}

char* CQVWndEdit::GetStyledText(char* buffer, size_t size) const {
  if (!buffer || size < 2) return buffer;
  // Two bytes a cell and two terminating zero bytes: what fits in the buffer.
  const size_t cells = std::min(size_t(GetLength()), (size - 2) / 2);
  struct {
    long cpMin;
    long cpMax;
    char* text;
  } range{0, long(cells), buffer};
  CallScintilla(SCI_GETSTYLEDTEXT, 0, intptr_t(&range));
  return buffer;
}

char* CQVWndEdit::GetTextFromStyledText(char* dst, const char* cells, size_t count) {
  size_t n = 0;
  for (; n < count + 1 && cells[2 * n] != '\0'; ++n) dst[n] = cells[2 * n];
  dst[n] = '\0';
  return dst;
}

void CQVWndEdit::GetStyleRange(int pos, int& start, int& end) const {
  const int length = GetLength();
  if (pos < 0 || pos >= length) {
    start = end = -1;
    return;
  }
  const int style = CallScintillaInt(SCI_GETSTYLEAT, pos);
  start = pos;
  while (start > 0 && CallScintillaInt(SCI_GETSTYLEAT, start - 1) == style) --start;
  end = pos + 1;
  while (end < length && CallScintillaInt(SCI_GETSTYLEAT, end) == style) ++end;
}

// ---- positions, lines and the view -------------------------------------------

int CQVWndEdit::GetLineCount() const { return CallScintillaInt(SCI_GETLINECOUNT); }

int CQVWndEdit::GetLineFromPosition(int pos) const {
  if (pos < 0 || pos > GetLength()) return -1;
  return CallScintillaInt(SCI_LINEFROMPOSITION, pos);
}

int CQVWndEdit::GetLineLength(int line) const {
  return CallScintillaInt(SCI_GETLINEENDPOSITION, line) - CallScintillaInt(SCI_POSITIONFROMLINE, line);
}

void CQVWndEdit::GetCurrentPosition(int& pos, int& firstVisibleLine) const {
  pos = CallScintillaInt(SCI_GETCURRENTPOS);
  firstVisibleLine = GetFirstVisibleLine();
}

int CQVWndEdit::GetFirstVisibleLine() const { return CallScintillaInt(SCI_GETFIRSTVISIBLELINE); }

void CQVWndEdit::RestoreFirstVisibleLine(int line) { CallScintilla(SCI_LINESCROLL, 0, line - GetFirstVisibleLine()); }

void CQVWndEdit::RestorePosition(int pos, int lines) {
  CallScintilla(SCI_LINESCROLL, 0, lines);
  CallScintilla(SCI_SETANCHOR, pos);
  CallScintilla(SCI_SETCURRENTPOS, pos);
}

bool CQVWndEdit::HasCurrentPos() const { return CallScintillaInt(SCI_GETCURRENTPOS) >= 0; }

bool CQVWndEdit::HasSelection() const {
  const int start = CallScintillaInt(SCI_GETSELECTIONSTART), end = CallScintillaInt(SCI_GETSELECTIONEND);
  return start >= 0 && end >= 0 && start != end;
}

void CQVWndEdit::SetSel(int anchor, int caret) { CallScintilla(SCI_SETSEL, anchor, caret); }

void CQVWndEdit::SetCursorEnd() { CallScintilla(SCI_SETSEL, uintptr_t(-1), -1); }

void CQVWndEdit::HideLines(int first, int last) {
  if (first == 0 && last <= 1) return;
  CallScintilla(SCI_HIDELINES, std::max(first, 1), last);
}

bool CQVWndEdit::IsHiddenLine(int line) const { return CallScintilla(SCI_GETLINEVISIBLE, line) == 0; }

bool CQVWndEdit::IsHiddenPos(int pos) const { return IsHiddenLine(CallScintillaInt(SCI_LINEFROMPOSITION, pos)); }

// ---- undo and modification ---------------------------------------------------

void CQVWndEdit::EmptyUndoBuffer() {
  CloseClearUndo();
  CallScintilla(SCI_EMPTYUNDOBUFFER);
}

void CQVWndEdit::Redo() { CallScintilla(SCI_REDO); }
void CQVWndEdit::SetSavePoint() { CallScintilla(SCI_SETSAVEPOINT); }
bool CQVWndEdit::IsModified() const { return CallScintilla(SCI_GETMODIFY) != 0; }

void CQVWndEdit::CopyAll() { CallScintilla(SCI_COPYRANGE, 0, 0x7FFFFFFF); }

// ---- markers -------------------------------------------------------------------

size_t CQVWndEdit::GetLineMarkers(std::vector<tagLineMarker>& out) const {
  out.clear();
  for (int line = CallScintillaInt(SCI_MARKERNEXT, 0, intptr_t(0xFFFFFFFFu)); line >= 0;
       line = CallScintillaInt(SCI_MARKERNEXT, line + 1, intptr_t(0xFFFFFFFFu))) {
    try {
      out.push_back({line, CallScintillaInt(SCI_MARKERGET, line)});
    } catch (const std::bad_alloc&) {
      CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed get line marker info", "Memory Allocation", 0,
                                   "GetLineMarkers", 0);
      break;
    }
  }
  return out.size();
}

void CQVWndEdit::RestoreLineMarkers(const std::vector<tagLineMarker>& markers) {
  for (const tagLineMarker& m : markers)
    for (int n = 0; n < 32; ++n)
      if (uint32_t(m.m_nMarkers) & (1u << n)) CallScintilla(SCI_MARKERADD, m.m_nLine, n);
}
