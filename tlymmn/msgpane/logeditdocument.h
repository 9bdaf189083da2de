// A message log's text in its editor window.
#pragma once

#include <algorithm>

#include "qvcomu/editor/qvwndedit.h"
#include "tlymmn/msgpane/logdocument.h"

// Lets the log model work on an editor window through the same interface as on text in memory. It
// keeps no copy of the text or of any state, so each call reads or changes the editor directly.
class COstrelLogEditDocument : public IOstrelLogDocument {
 public:
  // The editor is neither created nor deleted here and must outlive this object; the pointer is
  // used without a null check.
  explicit COstrelLogEditDocument(CQVWndEdit* edit) : m_pEdit(edit) {}

  int32_t GetLength() const override { return m_pEdit->GetLength(); }
  int32_t GetLineCount() const override { return m_pEdit->GetLineCount(); }
  // A position past the end is on the last line, as in the text in memory.
  int32_t LineFromPosition(int32_t pos) const override {
    // The log model asks for the line of length + 1 to find the last line, so the position is
    // brought into range first.
    return m_pEdit->GetLineFromPosition(std::clamp(pos, 0, GetLength()));
  }
  int32_t PositionFromLine(int32_t line) const override;
  std::string GetTextRange(int32_t start, int32_t end) const override;
  int32_t GetStyleAt(int32_t pos) const override { return m_pEdit->GetStyleAt(pos); }
  void AppendStyled(const std::string& text, int32_t style) override;
  void ReplaceHead(int32_t end, const std::string& text, int32_t style) override;
  void SetStyleRange(int32_t start, int32_t end, int32_t style) override;
  void ClearText() override { m_pEdit->ClearText(); }
  void AddMarker(int32_t line, int32_t marker) override { m_pEdit->MarkerAdd(line, marker); }
  // Here -1 stands for every marker on the line, matching the text in memory, which sets the whole
  // mask to 0.
  void DeleteMarkers(int32_t line) override { m_pEdit->MarkerDelete(line, -1); }
  uint32_t GetMarkers(int32_t line) const override { return uint32_t(m_pEdit->MarkerGet(line)); }
  std::vector<tagLogLineMarker> GetLineMarkers() const override;
  void RestoreLineMarkers(const std::vector<tagLogLineMarker>& markers) override;
  void HideLines(int32_t first, int32_t last) override { m_pEdit->HideLines(first, last); }
  void ShowAllLines() override;
  bool IsLineVisible(int32_t line) const override { return m_pEdit->GetLineVisible(line); }
  std::string GetStyledText() const override;
  // The size goes along because style bytes may be 0, so the cells can't be treated as a
  // zero-terminated string.
  void SetStyledText(const std::string& cells) override { m_pEdit->SetStyledText(cells.data(), cells.size()); }
  int32_t GetCaret() const override { return m_pEdit->GetCurrentPos(); }
  // An empty selection at pos places the caret and drops whatever was selected.
  void SetCaret(int32_t pos) override { m_pEdit->SetEmptySelection(pos); }
  int32_t GetFirstVisibleLine() const override { return m_pEdit->GetFirstVisibleLine(); }
  void SetFirstVisibleLine(int32_t line) override { m_pEdit->RestoreFirstVisibleLine(line); }
  void ScrollCaret() override { m_pEdit->EnsureCaretVisible(); }
  void SetReadOnly(bool readOnly) override { m_pEdit->SetReadOnly(readOnly); }

 private:
  CQVWndEdit* m_pEdit;
};
