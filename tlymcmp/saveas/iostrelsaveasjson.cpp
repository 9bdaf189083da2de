/*
 * Writes the selected items as JSON: one item as a bare object, two or more as an array of objects
 * with a member per column. Member names are rendered once up front, then one text buffer is
 * reused for each value, which goes out as null, a bare number or a quoted string. Text from
 * numeric columns passes through a converter that enforces JSON's number grammar and falls back to
 * a string. The frame is entered after the names are ready and released once the text is written;
 * it also supplies the stop request and the progress steps.
 */
#include "tlymcmp/saveas/iostrelsaveasjson.h"

#include <cctype>
#include <cstring>
#include <set>
#include <strings.h>

#include "qvcom/base/qvcounterfmt.h"
#include "qvcom/base/qvformat.h"
#include "qvcom/dialect/qvsqltypes.h"
#include "qvcom/report/qvmsg.h"

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Text that names a value JSON has no number for.
bool IsNonFiniteName(std::string_view t) {
  // One sign is skipped, so "-Infinity" matches like "infinity"; the length test then keeps "info"
  // from matching "inf".
  if (!t.empty() && (t[0] == '-' || t[0] == '+')) t.remove_prefix(1);
  for (const char* name : {"nan", "inf", "infinity"})
    if (t.size() == std::strlen(name) && strncasecmp(t.data(), name, t.size()) == 0) return true;
  return false;
}
}  // namespace

// Rewrites decimal text in JSON's stricter form: " +007.50E+3 " gives "7.50e+3", ".5" gives "0.5"
// and "5." gives "5". The digits are copied as text, so no precision is lost. On false, out may
// hold a partial number and must not be used.
bool IOstrelSaveAsJSON::ToJSONNumber(std::string_view t, std::string& out) {
  out.clear();
  size_t i = 0;
  while (i < t.size() && t[i] == ' ') ++i;
  size_t end = t.size();
  while (end > i && t[end - 1] == ' ') --end;
  t = t.substr(i, end - i);
  i = 0;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) {
    if (t[i] == '-') out += '-';
    ++i;
  }
  std::string whole, frac;
  while (i < t.size() && IsDigit(t[i])) whole += t[i++];
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && IsDigit(t[i])) frac += t[i++];
  }
  if (whole.empty() && frac.empty()) return false;
  size_t lead = whole.find_first_not_of('0');
  // JSON allows no leading zeros, yet needs a digit before the point: "000" and an empty whole
  // part both become "0".
  whole = lead == std::string::npos ? "0" : whole.substr(lead);
  out += whole;
  if (!frac.empty()) out += "." + frac;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    std::string exp = "e";
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) exp += t[i++];
    size_t digits = 0;
    while (i < t.size() && IsDigit(t[i])) exp += t[i++], ++digits;
    // An exponent mark without digits, as in "1e", is no number.
    if (!digits) return false;
    out += exp;
  }
  // Anything left over rejects the text, so "1,234" is not cut down to 1.
  return i == t.size();
}

int32_t IOstrelSaveAsJSON::SaveAsTextEx(std::ostream& os, const SAVEAS_TEXT_BASE& options) {
  const bool copy = options.IsCopyAs();
  const char* caption = copy ? "Copy As JSON" : "Save as JSON";
  const char* writeCaption = copy ? "Copy as JSON" : "Save as JSON";
  const uint32_t side = options.GetID();
  const std::vector<uint32_t>& cols = options.GetColumns();
  const std::vector<uint64_t>& items = options.GetItems();

  CSaveAsFrame frame(*this, options);
  // Member names, JSON-escaped by the label renderer, and the numeric marks.
  std::vector<std::string> labels(frame.m_nCols), names(frame.m_nCols);
  std::vector<bool> numeric(frame.m_nCols);
  {
    GETTEXT lg(8192, LABEL_FLAGS);
    tagBoundColAttr attr;
    uint64_t unused = 0;
    for (size_t c = 0; c < frame.m_nCols; ++c) {
      GetSaveAsItemColLabel(labels[c], side, cols[c]);
      const std::string& l = labels[c];
      auto render = [&](GETTEXT& g) {
        g.SetIND(SQLLEN(l.size()));
        return g.GetTextSQL_C_CHAR(l.data(), SQLLEN(l.size()), attr, nullptr);
      };
      // A name that fails to render ends the run before the frame is entered and before anything
      // is written.
      if (RenderWhole(render,
                      lg, unused, caption, l) != 0)
        return -1;
      names[c] = SaveAsRenderedText(lg);
      numeric[c] = IsNumber(SaveAsGetColDataType(side, cols[c]));
    }
  }
  // Lines up later members under the first: one space after "{", two after "[{" or " {".
  const char* indentText = options.GetItemCount() < 2 ? " " : "  ";
  const bool array = options.GetItemCount() >= 2;

  // From here on, stops and errors leave by break rather than return, so that Release below is
  // reached.
  if (int32_t r = frame.Enter(); r != 0) return r;

  uint32_t flags = VALUE_FLAGS;
  if (options.IsSyncScript()) flags |= GETTEXT::SYNC_SCRIPT;
  GETTEXT gt(8192, flags);
  uint64_t truncated = 0;
  bool canceled = false, failed = false;
  CSaveAsInvalidUtf8 invalid;  // the renderer replaces; the columns are told
  std::set<size_t> nonFinite;  // columns warned about
  std::string number;
  if (array) os << '[';
  for (uint64_t i = 0; i < frame.m_nCount && !failed; ++i) {
    // Stops are noticed only between items, so an object already begun is finished.
    if (frame.IsStopped()) {
      canceled = true;
      break;
    }
    // The separator goes before the next item, so a stop leaves valid JSON.
    if (i) os << ',' << myendl << ' ';
    os << '{';
    for (size_t c = 0; c < frame.m_nCols; ++c) {
      // The buffer is shared by all columns, so each column's rules are set again before its value
      // is fetched.
      gt.SetValueFlags(frame.m_vRules[c]);
      if (GetSaveAsItemText(side, items[i], cols[c], gt, truncated, caption, labels[c]) != 0) {
        failed = true;
        break;
      }
      if (c) os << indentText;
      os << '"' << names[c] << "\": ";
      invalid.Add(labels[c], gt.GetReplacedCount().m_nInvalid);
      const std::string text = SaveAsRenderedText(gt);
      if (gt.IsNULL()) {
        os << "null";
      } else if (numeric[c]) {
        // Tested before the conversion, which would reject such text and let it out as a quoted
        // string.
        if (gt.GetNonFinite() || IsNonFiniteName(text)) {
          // JSON has no NaN or infinity: null, and the column named once.
          os << "null";
          if (nonFinite.insert(c).second)
            CQVMsg::Get().SetLastMessage(
                MSGTYPE::WARNING,
                QVFormatMessage("Column %1!s! holds NaN or infinite values, which JSON cannot show; written as null",
                                {labels[c]}),
                caption, 0, "SaveAsTextEx");
        } else if (ToJSONNumber(text, number)) {
          os << number;
        } else {
          // Numeric text that does not fit JSON's grammar is kept, as a string.
          os << '"' << text << '"';
        }
      } else {
        os << '"' << text << '"';
      }
      // Checking after each value lets the message name the column and item.
      if (!os) {
        SaveAsReportWriteError(writeCaption,
                               "Error writing column " + labels[c] + " item " +
                                   QVFormatCounterText(static_cast<int64_t>(items[i])),
                               "SaveAsTextEx");
        failed = true;
        break;
      }
      if (c + 1 < frame.m_nCols) os << ',' << myendl;
    }
    os << '}';
    if (failed) break;
    frame.Step();
  }
  if (array) os << ']';
  os << needendl;
  invalid.Warn(caption, "SaveAsTextEx");
  frame.Release();
  // Catches a stream that failed on the closing text; an error already reported is not reported
  // twice.
  if (!failed && !os) {
    SaveAsReportWriteError(writeCaption, "Error writing JSON", "SaveAsTextEx");
    failed = true;
  }
  // Failure outranks a stop: a canceled run whose stream then failed returns -1.
  if (failed) return -1;
  return canceled ? STATUS_CANCELED : 0;
}
