/*
 * Keeps a log's text in memory as one string of characters and a parallel string of style bytes,
 * indexed by line. A line begins at offset 0 and after each '\n', so there is at least one line,
 * and text that ends in a line end has an empty last line. Markers and hidden marks are held per
 * line, in lists that must stay as long as the list of line starts. Appending extends these lists
 * in place; replacing the head, clearing and loading cells go through Rebuild.
 */
#include "tlymmn/msgpane/logdocument.h"

#include <algorithm>

COstrelLogText::COstrelLogText() { Rebuild(); }

// Markers and hidden marks are carried over by line index, so a caller that shifts lines must
// shift those lists first. Lines beyond the old lists start without marks.
void COstrelLogText::Rebuild() {
  const std::vector<uint32_t> markers = m_vMarkers;
  const std::vector<bool> hidden = m_vHidden;
  m_vLineStart.assign(1, 0);
  for (size_t i = 0; i < m_strText.size(); ++i)
    if (m_strText[i] == '\n') m_vLineStart.push_back(int32_t(i + 1));
  m_vMarkers.assign(m_vLineStart.size(), 0);
  m_vHidden.assign(m_vLineStart.size(), false);
  for (size_t i = 0; i < m_vLineStart.size() && i < markers.size(); ++i) m_vMarkers[i] = markers[i];
  for (size_t i = 0; i < m_vLineStart.size() && i < hidden.size(); ++i) m_vHidden[i] = hidden[i];
}

int32_t COstrelLogText::LineFromPosition(int32_t pos) const {
  if (pos <= 0) return 0;
  auto it = std::upper_bound(m_vLineStart.begin(), m_vLineStart.end(), pos);
  return int32_t(it - m_vLineStart.begin()) - 1;
}

int32_t COstrelLogText::PositionFromLine(int32_t line) const {
  if (line < 0) return 0;
  if (line >= GetLineCount()) return GetLength();
  return m_vLineStart[size_t(line)];
}

std::string COstrelLogText::GetTextRange(int32_t start, int32_t end) const {
  start = std::clamp(start, 0, GetLength());
  // A negative end means the end of the text; an end before start gives an empty string.
  end = std::clamp(end < 0 ? GetLength() : end, start, GetLength());
  return m_strText.substr(size_t(start), size_t(end - start));
}

int32_t COstrelLogText::GetStyleAt(int32_t pos) const {
  return pos >= 0 && pos < GetLength() ? int32_t(uint8_t(m_strStyles[size_t(pos)])) : 0;
}

void COstrelLogText::AppendStyled(const std::string& text, int32_t style) {
  Written();
  const size_t from = m_strText.size();
  m_strText += text;
  m_strStyles.append(text.size(), char(style));
  for (size_t i = from; i < m_strText.size(); ++i)
    if (m_strText[i] == '\n') {
      m_vLineStart.push_back(int32_t(i + 1));
      m_vMarkers.push_back(0);
      m_vHidden.push_back(false);
    }
}

void COstrelLogText::ReplaceHead(int32_t end, const std::string& text, int32_t style) {
  Written();
  end = std::clamp(end, 0, GetLength());
  const int32_t gone = LineFromPosition(end);
  m_vMarkers.erase(m_vMarkers.begin(), m_vMarkers.begin() + gone);
  m_vHidden.erase(m_vHidden.begin(), m_vHidden.begin() + gone);
  const int32_t added = int32_t(std::count(text.begin(), text.end(), '\n'));
  m_vMarkers.insert(m_vMarkers.begin(), size_t(added), 0);
  m_vHidden.insert(m_vHidden.begin(), size_t(added), false);
  m_strText.replace(0, size_t(end), text);
  m_strStyles.replace(0, size_t(end), std::string(text.size(), char(style)));
  Rebuild();
}

void COstrelLogText::SetStyleRange(int32_t start, int32_t end, int32_t style) {
  start = std::clamp(start, 0, GetLength());
  end = std::clamp(end, start, GetLength());
  for (int32_t i = start; i < end; ++i) m_strStyles[size_t(i)] = char(style);
}

void COstrelLogText::ClearText() {
  Written();
  m_strText.clear();
  m_strStyles.clear();
  m_vMarkers.clear();
  m_vHidden.clear();
  m_nCaret = 0;
  m_nFirstVisible = 0;
  Rebuild();
}

void COstrelLogText::AddMarker(int32_t line, int32_t marker) {
  if (line >= 0 && line < GetLineCount()) m_vMarkers[size_t(line)] |= 1u << marker;
}
void COstrelLogText::DeleteMarkers(int32_t line) {
  if (line >= 0 && line < GetLineCount()) m_vMarkers[size_t(line)] = 0;
}
uint32_t COstrelLogText::GetMarkers(int32_t line) const {
  return line >= 0 && line < GetLineCount() ? m_vMarkers[size_t(line)] : 0;
}
std::vector<tagLogLineMarker> COstrelLogText::GetLineMarkers() const {
  std::vector<tagLogLineMarker> out;
  for (size_t i = 0; i < m_vMarkers.size(); ++i)
    if (m_vMarkers[i]) out.push_back({int32_t(i), m_vMarkers[i]});
  return out;
}
void COstrelLogText::RestoreLineMarkers(const std::vector<tagLogLineMarker>& markers) {
  std::fill(m_vMarkers.begin(), m_vMarkers.end(), 0);
  for (const auto& m : markers)
    if (m.m_nLine >= 0 && m.m_nLine < GetLineCount()) m_vMarkers[size_t(m.m_nLine)] = m.m_nMarkers;
}

void COstrelLogText::HideLines(int32_t first, int32_t last) {
  // As in the editor, the first line always shows.
  for (int32_t i = std::max(first, 1); i <= last && i < GetLineCount(); ++i) m_vHidden[size_t(i)] = true;
}
void COstrelLogText::ShowAllLines() { std::fill(m_vHidden.begin(), m_vHidden.end(), false); }
bool COstrelLogText::IsLineVisible(int32_t line) const {
  return line < 0 || line >= GetLineCount() || !m_vHidden[size_t(line)];
}

std::string COstrelLogText::GetStyledText() const {
  std::string cells;
  cells.reserve(m_strText.size() * 2);
  for (size_t i = 0; i < m_strText.size(); ++i) {
    cells += m_strText[i];
    cells += m_strStyles[i];
  }
  return cells;
}

void COstrelLogText::SetStyledText(const std::string& cells) {
  Written();
  m_strText.clear();
  m_strStyles.clear();
  // Reads whole pairs only, so an odd last byte is dropped and both strings keep the same length.
  for (size_t i = 0; i + 1 < cells.size(); i += 2) {
    m_strText += cells[i];
    m_strStyles += cells[i + 1];
  }
  m_vMarkers.clear();
  m_vHidden.clear();
  Rebuild();
}

std::vector<std::string> COstrelLogText::GetVisibleLines() const {
  std::vector<std::string> out;
  for (int32_t line = 0; line < GetLineCount(); ++line) {
    if (!IsLineVisible(line)) continue;
    std::string text = GetTextRange(PositionFromLine(line), PositionFromLine(line + 1));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    // Text ending in a line end has an empty last line that is no message line: "a\r\n" gives just
    // "a". Empty lines further up are kept.
    if (line + 1 == GetLineCount() && text.empty()) continue;
    out.push_back(text);
  }
  return out;
}
