#include "tlymcmp/saveas/iostrelsaveasxml.h"

#include <map>

#include "qvcom/base/qvcounterfmt.h"
#include "qvcom/base/qvformat.h"
#include "qvcom/base/qvutf.h"
#include "qvcom/report/qvmsg.h"

namespace {
bool In(char32_t c, char32_t lo, char32_t hi) { return c >= lo && c <= hi; }

// XML 1.0 NameStartChar, without ':' (a prefix would need a namespace).
bool IsNameStart(char32_t c) {
  return In(c, 'A', 'Z') || In(c, 'a', 'z') || c == '_' || In(c, 0xC0, 0xD6) || In(c, 0xD8, 0xF6) ||
         In(c, 0xF8, 0x2FF) || In(c, 0x370, 0x37D) || In(c, 0x37F, 0x1FFF) || In(c, 0x200C, 0x200D) ||
         In(c, 0x2070, 0x218F) || In(c, 0x2C00, 0x2FEF) || In(c, 0x3001, 0xD7FF) || In(c, 0xF900, 0xFDCF) ||
         In(c, 0xFDF0, 0xFFFD) || In(c, 0x10000, 0xEFFFF);
}
bool IsNameChar(char32_t c) {
  return IsNameStart(c) || c == '-' || c == '.' || In(c, '0', '9') || c == 0xB7 || In(c, 0x300, 0x36F) ||
         In(c, 0x203F, 0x2040);
}
constexpr const char* kReplacement = "\xEF\xBF\xBD";
}  // namespace

std::string IOstrelSaveAsXML::ToElementName(std::string_view label) {
  std::string out;
  bool first = true;
  for (size_t i = 0; i < label.size();) {
    char32_t cp = 0;
    size_t n = qvutf::DecodeUtf8(label.data() + i, label.size() - i, cp);
    if (n == 0) {
      out += '_';
      ++i;
    } else {
      if (first && !IsNameStart(cp) && IsNameChar(cp)) out += '_';
      if (IsNameChar(cp))
        out.append(label.data() + i, n);
      else
        out += '_';
      i += n;
    }
    first = false;
  }
  if (out.empty()) out = "_";
  return out;
}

uint64_t IOstrelSaveAsXML::EscapeXMLText(std::string_view text, std::string& out) {
  out.clear();
  uint64_t replaced = 0;
  for (size_t i = 0; i < text.size();) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      switch (b) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '\r': out += "&#13;"; break;
        case '\t':
        case '\n': out += static_cast<char>(b); break;
        default:
          if (b < 0x20) {
            out += kReplacement;
            ++replaced;
          } else {
            out += static_cast<char>(b);
          }
      }
      ++i;
      continue;
    }
    char32_t cp = 0;
    size_t n = qvutf::DecodeUtf8(text.data() + i, text.size() - i, cp);
    if (n == 0 || cp == 0xFFFE || cp == 0xFFFF) {
      out += kReplacement;
      ++replaced;
      i += n ? n : 1;
    } else {
      out.append(text.data() + i, n);
      i += n;
    }
  }
  return replaced;
}

std::string IOstrelSaveAsXML::EscapeXMLAttribute(std::string_view text) {
  std::string out, escaped;
  EscapeXMLText(text, escaped);
  for (char c : escaped) {
    if (c == '"')
      out += "&quot;";
    else if (c == '\t' || c == '\n')
      out += c == '\t' ? "&#9;" : "&#10;";  // an attribute's parser turns them into blanks
    else
      out += c;
  }
  return out;
}

int32_t IOstrelSaveAsXML::WriteElementTag(std::ostream& os, const char* name, bool open) {
  if (open) {
    os << indent << BEGIN_TAG << name << END_TAG << myendl << incrementidentlevel;
  } else {
    os << decrementidentlevel << indent << BEGIN_CLOSE_TAG << name << END_TAG;
    if (os.iword(osflag::indentlevel) > 0) os << myendl;
  }
  return os ? 0 : -1;
}

int32_t IOstrelSaveAsXML::SaveAsTextEx(std::ostream& os, const SAVEAS_TEXT_BASE& options) {
  const bool copy = options.IsCopyAs();
  const char* caption = copy ? "Copy As XML" : "Save as XML";
  const char* writeCaption = copy ? "Copy as XML Write Error" : "Save as XML Write Error";
  const uint32_t side = options.GetID();
  const std::vector<uint32_t>& cols = options.GetColumns();
  const std::vector<uint64_t>& items = options.GetItems();

  CSaveAsFrame frame(*this, options);
  std::vector<std::string> labels(frame.m_nCols), tags(frame.m_nCols), names(frame.m_nCols);
  for (size_t c = 0; c < frame.m_nCols; ++c) {
    GetSaveAsItemColLabel(labels[c], side, cols[c]);
    tags[c] = ToElementName(labels[c]);
    // A name that is no element name keeps its own spelling beside the tag.
    if (tags[c] != labels[c]) names[c] = " name=\"" + EscapeXMLAttribute(labels[c]) + "\"";
  }

  if (int32_t r = frame.Enter(); r != 0) return r;

  const long width = os.iword(osflag::indentw);
  os << tagSetIndentW{2};
  WriteElementTag(os, "rows", true);
  uint32_t flags = VALUE_FLAGS;
  if (options.IsSyncScript()) flags |= GETTEXT::SYNC_SCRIPT;
  GETTEXT gt(8192, flags);
  uint64_t truncated = 0;
  bool canceled = false, failed = false;
  std::map<std::string, uint64_t> forbidden;  // replaced characters per label
  std::string escaped;
  for (uint64_t i = 0; i < frame.m_nCount && !failed; ++i) {
    if (frame.IsStopped()) {
      canceled = true;
      break;
    }
    WriteElementTag(os, "row", true);
    for (size_t c = 0; c < frame.m_nCols; ++c) {
      gt.SetValueFlags(frame.m_vRules[c]);
      if (GetSaveAsItemText(side, items[i], cols[c], gt, truncated, caption, labels[c]) != 0) {
        failed = true;
        break;
      }
      if (uint64_t n = EscapeXMLText(SaveAsRenderedText(gt), escaped)) forbidden[labels[c]] += n;
      os << indent << BEGIN_TAG << tags[c] << names[c];
      if (escaped.empty())
        os << END_EMPTY_ELEMENT_TAG;
      else
        os << END_TAG << escaped << BEGIN_CLOSE_TAG << tags[c] << END_TAG;
      os << myendl;
      if (!os) {
        SaveAsReportWriteError(writeCaption,
                               "Error writing column " + labels[c] + " itemID " +
                                   QVFormatCounterText(static_cast<int64_t>(items[i])),
                               "SaveAsTextEx");
        failed = true;
        break;
      }
    }
    WriteElementTag(os, "row", false);
    if (!failed) frame.Step();
  }
  WriteElementTag(os, "rows", false);
  if (!forbidden.empty()) {
    std::string text = "Characters that XML cannot hold were replaced by U+FFFD for column(s):\n";
    for (const auto& [label, n] : forbidden) text += label + ": " + std::to_string(n) + "\n";
    CQVMsg::Get().SetLastMessage(MSGTYPE::WARNING, text, caption, 0, "SaveAsTextEx");
    // The file says so too, in a comment after the rows.
    std::string comment = "Characters that XML cannot hold were replaced by U+FFFD:";
    for (const auto& [label, n] : forbidden) {
      std::string escapedLabel;
      EscapeXMLText(label, escapedLabel);
      comment += " " + escapedLabel + " (" + std::to_string(n) + ")";
    }
    // Nothing in a comment may read "--", nor end it with "-".
    for (size_t p; (p = comment.find("--")) != std::string::npos;) comment.replace(p, 2, "- -");
    os << myendl << "<!-- " << comment << " -->";
  }
  os << tagSetIndentW{static_cast<int32_t>(width)} << needendl;
  frame.Release();
  if (!failed && !os) {
    SaveAsReportWriteError(writeCaption, "Error writing XML", "SaveAsTextEx");
    failed = true;
  }
  if (failed) return -1;
  return canceled ? STATUS_CANCELED : 0;
}
