/*
 * Carries out the log document's operations on an editor control, which holds the text, styles and
 * markers itself. Writing text takes two steps, first the raw bytes and then a style over the same
 * byte range. Markers are converted between the editor's record type and the log's own.
 */
#include "tlymmn/msgpane/logeditdocument.h"

int32_t COstrelLogEditDocument::PositionFromLine(int32_t line) const {
  if (line >= GetLineCount()) return GetLength();
  return m_pEdit->PositionFromLine(line);
}

std::string COstrelLogEditDocument::GetTextRange(int32_t start, int32_t end) const {
  std::string out;
  return m_pEdit->GetText(out, start, end);
}

void COstrelLogEditDocument::AppendStyled(const std::string& text, int32_t style) {
  // Taken before the append, because the old length is where the new text, and so its styling,
  // begins.
  const int32_t at = GetLength();
  m_pEdit->AppendTextRaw(text.c_str(), int(text.size()));
  m_pEdit->StartStyling(at);
  m_pEdit->SetStyling(int(text.size()), style);
}

void COstrelLogEditDocument::ReplaceHead(int32_t end, const std::string& text, int32_t style) {
  m_pEdit->SetTargetRange(0, end);
  m_pEdit->ReplaceTargetRaw(text.c_str(), int(text.size()));
  m_pEdit->StartStyling(0);
  m_pEdit->SetStyling(int(text.size()), style);
}

void COstrelLogEditDocument::SetStyleRange(int32_t start, int32_t end, int32_t style) {
  m_pEdit->StartStyling(start);
  m_pEdit->SetStyling(end - start, style);
}

std::vector<tagLogLineMarker> COstrelLogEditDocument::GetLineMarkers() const {
  std::vector<CQVWndEdit::tagLineMarker> markers;
  m_pEdit->GetLineMarkers(markers);
  std::vector<tagLogLineMarker> out;
  out.reserve(markers.size());
  for (const auto& m : markers) out.push_back({m.m_nLine, uint32_t(m.m_nMarkers)});
  return out;
}

void COstrelLogEditDocument::RestoreLineMarkers(const std::vector<tagLogLineMarker>& markers) {
  std::vector<CQVWndEdit::tagLineMarker> in;
  in.reserve(markers.size());
  // Only the type of the mask changes here, so what GetLineMarkers returned can be handed back.
  for (const auto& m : markers) in.push_back({m.m_nLine, int(m.m_nMarkers)});
  m_pEdit->RestoreLineMarkers(in);
}

void COstrelLogEditDocument::ShowAllLines() {
  // The last line is inclusive, hence the count less one.
  if (GetLineCount() > 0) m_pEdit->ShowLines(0, GetLineCount() - 1);
}

std::string COstrelLogEditDocument::GetStyledText() const {
  // Two bytes for each text byte, and two spare bytes at the end that the resize below cuts off.
  std::string cells(size_t(GetLength()) * 2 + 2, '\0');
  m_pEdit->GetStyledText(cells.data(), cells.size());
  cells.resize(size_t(GetLength()) * 2);
  return cells;
}
