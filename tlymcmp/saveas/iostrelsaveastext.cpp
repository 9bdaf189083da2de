#include "tlymcmp/saveas/iostrelsaveastext.h"

#include "qvcom/base/qvformat.h"
#include "qvcom/report/qvmsg.h"

void IOstrelSaveAsText::ReplacedInfo::UpdateColTabDelimitedReplacedCount(const std::string& label,
                                                                         const GETTEXT::ReplacedCount& counts) {
  m_map[label].Add(counts);
}

void IOstrelSaveAsText::ReplacedInfo::LogMessage(const char* firstLine, const char* caption,
                                                 const char* routine) const {
  std::string text = std::string(firstLine) + "\n";
  std::string counts;
  for (const auto& [label, c] : m_map) text += label + ": " + c.ToString(counts) + "\n";
  CQVMsg::Get().SetLastMessage(MSGTYPE::WARNING, text, caption, 0, routine);
}

namespace {
// One CSV field: quoted, its quotes doubled, when it holds a separator, a
// quote or a line end.
void WriteCSVValue(std::ostream& os, const std::string& text, bool quoted) {
  if (quoted) os << '"';
  for (char c : text) {
    if (c == '"') os << '"';
    os << c;
  }
  if (quoted) os << '"';
}
}  // namespace

int32_t IOstrelSaveAsText::SaveAsTextEx(std::ostream& os, const SAVEAS_TEXT_BASE& options) {
  const SAVEAS_FORMAT& f = options.GetFormat();
  if (f.Is(SAVEAS_FORMAT::Text) || f.Is(SAVEAS_FORMAT::TextWithHeaders)) return SaveAsTabDelimited(os, options);
  if (f.Is(SAVEAS_FORMAT::CSV)) return SaveAsCSV(os, options);
  CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, QVFormatMessage("Save as format %1!s! is not implemented", {f.GetLabel()}),
                               "Format Error", 0, "SaveAsTextEx");
  return -1;
}

int32_t IOstrelSaveAsText::SaveAsTabDelimited(std::ostream& os, const SAVEAS_TEXT_BASE& options) {
  return WriteDelimited(os, options, false);
}

int32_t IOstrelSaveAsText::SaveAsCSV(std::ostream& os, const SAVEAS_TEXT_BASE& options) {
  return WriteDelimited(os, options, true);
}

int32_t IOstrelSaveAsText::WriteDelimited(std::ostream& os, const SAVEAS_TEXT_BASE& options, bool csv) {
  const bool copy = options.IsCopyAs();
  const char* caption = csv ? (copy ? "Copy As CSV" : "Save as CSV") : (copy ? "Copy As Text" : "Save as Text");
  const char* writeCaption = csv ? (copy ? "Copy as CSV" : "Save as CSV") : (copy ? "Copy as Text" : "Save as Text");
  const char* routine = csv ? "SaveAsCSV" : "SaveAsTabDelimited";
  const uint32_t side = options.GetID();
  const std::vector<uint32_t>& cols = options.GetColumns();
  const std::vector<uint64_t>& items = options.GetItems();

  CSaveAsFrame frame(*this, options);
  std::vector<std::string> labels(frame.m_nCols);
  for (size_t c = 0; c < frame.m_nCols; ++c) GetSaveAsItemColLabel(labels[c], side, cols[c]);

  if (int32_t r = frame.Enter(); r != 0) return r;

  const uint64_t before = options.GetWrittenCount();
  if (before > 0 && frame.m_nCount > 0) os << myendl;
  if (!csv && options.GetFormat().Is(SAVEAS_FORMAT::TextWithHeaders) && before == 0) {
    for (size_t c = 0; c < frame.m_nCols; ++c) {
      if (c) os << '\t';
      os << labels[c];
    }
    if (frame.m_nCount > 0) os << myendl;
  }

  uint32_t flags = csv ? CSV_FLAGS : TEXT_FLAGS;
  if (options.IsSyncScript()) flags |= GETTEXT::SYNC_SCRIPT;
  GETTEXT gt(8192, flags);
  ReplacedInfo replaced;
  CSaveAsInvalidUtf8 invalid;
  std::string text;
  uint64_t truncated = 0;
  bool canceled = false, failed = false;
  for (uint64_t i = 0; i < frame.m_nCount && !failed; ++i) {
    if (frame.IsStopped()) {
      canceled = true;
      break;
    }
    if (i) os << myendl;
    for (size_t c = 0; c < frame.m_nCols; ++c) {
      gt.SetValueFlags(frame.m_vRules[c]);
      if (GetSaveAsItemText(side, items[i], cols[c], gt, truncated, caption, labels[c]) != 0) {
        failed = true;
        break;
      }
      if (c) os << (csv ? ',' : '\t');
      text = SaveAsRenderedText(gt);
      invalid.Replace(text, labels[c]);
      if (csv) {
        WriteCSVValue(os, text, gt.HasCSVMetaChar());
      } else {
        os << text;
        if (gt.GetReplacedCount().HasCount())
          replaced.UpdateColTabDelimitedReplacedCount(labels[c], gt.GetReplacedCount());
      }
      if (!os) {
        SaveAsReportWriteError(writeCaption,
                               QVFormatMessage("Error writing column %1!s!, itemID %2!d!", {labels[c], items[i]}),
                               routine);
        failed = true;
        break;
      }
    }
    if (!failed) frame.Step();
  }
  os << needendl;
  if (!replaced.IsEmpty()) {
    std::string first = QVFormatMessage("Tab/line-end characters were found and replaced in %1!s! text for column(s):",
                                        {copy ? "copied" : "saved"});
    replaced.LogMessage(first.c_str(), copy ? "Copy As Text" : "Save as Text", "SaveAsTabDelimited");
  }
  invalid.Warn(caption, routine);
  frame.Release();
  if (!failed && !os) {
    SaveAsReportWriteError(writeCaption, std::string("Error writing ") + options.GetFormatLabel(), routine);
    failed = true;
  }
  if (failed) return -1;
  return canceled ? STATUS_CANCELED : 0;
}
