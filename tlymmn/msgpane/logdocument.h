// The text a message log writes into: lines of styled UTF-8 text with a
// marker mask per line and lines that can be hidden. The log pane writes
// through it into its editor; COstrelLogText holds the same in memory, so
// that what a log does to its text is the same with and without a window.
// Positions are byte offsets; lines count from 0.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct tagLogLineMarker {
  int32_t m_nLine = 0;
  uint32_t m_nMarkers = 0;
  bool operator==(const tagLogLineMarker& o) const { return m_nLine == o.m_nLine && m_nMarkers == o.m_nMarkers; }
};

class IOstrelLogDocument {
 public:
  virtual ~IOstrelLogDocument() = default;

  virtual int32_t GetLength() const = 0;
  virtual int32_t GetLineCount() const = 0;
  virtual int32_t LineFromPosition(int32_t pos) const = 0;
  virtual int32_t PositionFromLine(int32_t line) const = 0;
  virtual std::string GetTextRange(int32_t start, int32_t end) const = 0;
  virtual int32_t GetStyleAt(int32_t pos) const = 0;

  // Appends text in one style.
  virtual void AppendStyled(const std::string& text, int32_t style) = 0;
  // Replaces the text before `end` with text in one style; the markers and
  // hidden marks of the replaced lines go.
  virtual void ReplaceHead(int32_t end, const std::string& text, int32_t style) = 0;
  virtual void SetStyleRange(int32_t start, int32_t end, int32_t style) = 0;
  virtual void ClearText() = 0;

  virtual void AddMarker(int32_t line, int32_t marker) = 0;
  virtual void DeleteMarkers(int32_t line) = 0;
  virtual uint32_t GetMarkers(int32_t line) const = 0;
  virtual std::vector<tagLogLineMarker> GetLineMarkers() const = 0;
  virtual void RestoreLineMarkers(const std::vector<tagLogLineMarker>& markers) = 0;

  virtual void HideLines(int32_t first, int32_t last) = 0;
  virtual void ShowAllLines() = 0;
  virtual bool IsLineVisible(int32_t line) const = 0;

  // Cells: a character byte, then its style byte.
  virtual std::string GetStyledText() const = 0;
  virtual void SetStyledText(const std::string& cells) = 0;

  virtual int32_t GetCaret() const = 0;
  virtual void SetCaret(int32_t pos) = 0;
  virtual int32_t GetFirstVisibleLine() const = 0;
  virtual void SetFirstVisibleLine(int32_t line) = 0;
  // Brings the caret into view (nothing to do without a window).
  virtual void ScrollCaret() {}
  // Writing is allowed only between these (a read-only editor).
  virtual void SetReadOnly(bool readOnly) { (void)readOnly; }
};

// The log's text in memory.
class COstrelLogText : public IOstrelLogDocument {
 public:
  COstrelLogText();
  int32_t GetLength() const override { return int32_t(m_strText.size()); }
  int32_t GetLineCount() const override { return int32_t(m_vLineStart.size()); }
  int32_t LineFromPosition(int32_t pos) const override;
  int32_t PositionFromLine(int32_t line) const override;
  std::string GetTextRange(int32_t start, int32_t end) const override;
  int32_t GetStyleAt(int32_t pos) const override;
  void AppendStyled(const std::string& text, int32_t style) override;
  void ReplaceHead(int32_t end, const std::string& text, int32_t style) override;
  void SetStyleRange(int32_t start, int32_t end, int32_t style) override;
  void ClearText() override;
  void AddMarker(int32_t line, int32_t marker) override;
  void DeleteMarkers(int32_t line) override;
  uint32_t GetMarkers(int32_t line) const override;
  std::vector<tagLogLineMarker> GetLineMarkers() const override;
  void RestoreLineMarkers(const std::vector<tagLogLineMarker>& markers) override;
  void HideLines(int32_t first, int32_t last) override;
  void ShowAllLines() override;
  bool IsLineVisible(int32_t line) const override;
  std::string GetStyledText() const override;
  void SetStyledText(const std::string& cells) override;
  int32_t GetCaret() const override { return m_nCaret; }
  void SetCaret(int32_t pos) override { m_nCaret = pos; }
  int32_t GetFirstVisibleLine() const override { return m_nFirstVisible; }
  void SetFirstVisibleLine(int32_t line) override { m_nFirstVisible = line; }
  void SetReadOnly(bool readOnly) override { m_bReadOnly = readOnly; }

  const std::string& GetText() const { return m_strText; }
  // The visible lines, each without its line end.
  std::vector<std::string> GetVisibleLines() const;
  // Text was written while the document was read-only.
  bool WroteReadOnly() const { return m_bWroteReadOnly; }

 private:
  void Rebuild();
  void Written() { m_bWroteReadOnly |= m_bReadOnly; }

  std::string m_strText;
  std::string m_strStyles;
  std::vector<int32_t> m_vLineStart;
  std::vector<uint32_t> m_vMarkers;
  std::vector<bool> m_vHidden;
  int32_t m_nCaret = 0;
  int32_t m_nFirstVisible = 0;
  bool m_bReadOnly = false;
  bool m_bWroteReadOnly = false;
};
