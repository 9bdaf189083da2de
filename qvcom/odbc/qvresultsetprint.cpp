/*
 * Prints a statement's open result set as a text table in the current log. It first asks the
 * driver to describe the columns, which settles label, alignment and width, then fetches row by
 * row and turns the values into text of at most 255 bytes. Two layouts share that loop: the fixed
 * one logs the header first and rows as they arrive, the fitted one holds the cells in memory
 * until the loop ends and the widths are known. The Status callbacks run in order: Failed alone,
 * or Fetching followed by Fetched; a statement without columns triggers none.
 */
#include "qvcom/odbc/qvresultsetprint.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "qvcom/base/qvformat.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/odbc/qvsqlstmt.h"
#include "qvcom/odbc/qvtrthread.h"
#include "qvcom/report/qvlog.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/values/qvgettext.h"
#include "qvcom/values/qvodbcdatatype.h"

namespace qvprint {
namespace {

// width counts bytes in the fixed layout and characters in the fitted one.
struct Column {
  std::string label;
  bool right = false;
  size_t width = 0;
};

CQVLog& Log() {
  if (CQVMultiLog* log = QVGetCurrentThreadLog()) return *log;
  return CQVMsg::Get();
}

// Text at or over the width comes back uncut. Pad("42", 5, true) gives three blanks and then 42.
std::string Pad(const std::string& text, size_t width, bool right) {
  if (text.size() >= width) return text;
  std::string fill(width - text.size(), ' ');
  return right ? fill + text : text + fill;
}

// Characters (not bytes) of UTF-8 text: the width it takes in a text table.
size_t TextWidth(const std::string& text) {
  size_t n = 0;
  // UTF-8 continuation bytes have the top bits 10, so C3 A9, one accented letter, adds 1 and not
  // 2.
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}

std::string PadText(const std::string& text, size_t width, bool right) {
  size_t w = TextWidth(text);
  if (w >= width) return text;
  std::string fill(width - w, ' ');
  return right ? fill + text : text + fill;
}

// A value cut at 255 bytes keeps its last character whole.
size_t CutUTF8(const char* s, size_t n) {
  while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
  return n;
}
}  // namespace

// Returns -1 without a statement handle, the failing code when the column count or a row cannot be
// had, 0 after a stop, and SQL_NO_DATA both for a normal end and for a statement without columns.
// errors is added to, not reset.
int16_t RetrieveResultSet(CQVSQLStmt* stmt, int64_t& rows, int16_t& columns, uint64_t& errors, bool& canceled,
                          uint32_t flags, Status& status) {
  rows = 0;
  columns = 0;
  canceled = false;
  CQVLog& log = Log();
  if (!stmt || !stmt->GetHandle()) {
    ++errors;
    log.LogError("Attempt to use NULL statement/handle to retrieve resultset");
    status.Failed();
    return -1;
  }
  SQLHSTMT h = stmt->GetHandle();
  SQLSMALLINT n = 0;
  SQLRETURN rc = SQLNumResultCols(h, &n);
  if (QVSqlFailed(rc)) {
    ++errors;
    stmt->DiagSQLError(rc, "RetrieveResultSet");
    log.LogError("Failed to get number of columns for resultset");
    status.Failed();
    return rc;
  }
  columns = n;
  if (n <= 0) return SQL_NO_DATA;

  const bool nullBlank = flags & 1;
  const size_t nullLen = std::strlen(GETTEXT::SHOW_NULL_A);
  std::vector<Column> cols(static_cast<size_t>(n));
  // A failed attribute is counted and logged but does not end the printing: the zeroed buf, type
  // and display then lead to a substitute label, the type fallback and a width taken from the
  // label.
  auto attrFailed = [&](SQLRETURN r, const std::string& text) {
    ++errors;
    stmt->DiagSQLError(r, "RetrieveResultSet");
    log.LogError(text.c_str());
  };
  for (SQLSMALLINT c = 1; c <= n; ++c) {
    Column& col = cols[static_cast<size_t>(c - 1)];
    const std::string num = std::to_string(c);
    char buf[257] = {};
    SQLSMALLINT len = 0;
    SQLRETURN r = SQLColAttribute(h, c, SQL_DESC_LABEL, buf, sizeof buf, &len, nullptr);
    if (QVSqlFailed(r)) attrFailed(r, "Failed to get label for column " + num);
    std::string label = buf;
    label.erase(0, label.find_first_not_of(' '));
    label.erase(label.find_last_not_of(' ') + 1);
    if (label.empty()) label = CQVSQLStmt::GetNoLabelColumnName(static_cast<unsigned>(c), static_cast<unsigned>(n));
    col.label = label;

    SQLLEN type = 0;
    r = SQLColAttribute(h, c, SQL_DESC_CONCISE_TYPE, nullptr, 0, nullptr, &type);
    if (QVSqlFailed(r)) attrFailed(r, "SQL_DESC_CONCISE_TYPE column " + num);
    if (type == 0) {
      log.LogWarning(("Driver did not return a valid value for SQL_DESC_CONCISE_TYPE for column " + num +
                      "\nWill try to use SQL_DESC_TYPE instead")
                         .c_str());
      r = SQLColAttribute(h, c, SQL_DESC_TYPE, nullptr, 0, nullptr, &type);
      if (QVSqlFailed(r)) attrFailed(r, "SQL_DESC_TYPE column " + num);
    }
    col.right = CQVODBCDataType::Get().IsNumber(static_cast<int16_t>(type));

    SQLLEN display = 0;
    r = SQLColAttribute(h, c, SQL_DESC_DISPLAY_SIZE, nullptr, 0, nullptr, &display);
    if (QVSqlFailed(r)) attrFailed(r, "Failed to get display size for column " + num);
    // A negative display size, such as SQL_NO_TOTAL, becomes 0 before the cast, which would
    // otherwise turn it into a huge width. A display size of 8000 ends as 255, the most a fetched
    // value can fill.
    size_t width = std::max(label.size(), static_cast<size_t>(std::max<SQLLEN>(display, 0)));
    if (!nullBlank) width = std::max(width, nullLen);
    col.width = width > 254 ? 255 : width;
  }

  const bool fit = flags & kFitToContents;
  // Reads cols at the time of the call, so it must run after the widths are final.
  auto logHeader = [&] {
    std::string header, underline;
    for (size_t i = 0; i < cols.size(); ++i) {
      if (i) {
        header += ' ';
        underline += ' ';
      }
      header += fit ? PadText(cols[i].label, cols[i].width, cols[i].right)
                    : Pad(cols[i].label, cols[i].width, cols[i].right);
      underline += std::string(cols[i].width, '-');
    }
    if (fit) header.erase(header.find_last_not_of(' ') + 1);
    log.LogResultSetText(header.c_str());
    log.LogResultSetText(underline.c_str());
  };
  // Fitted columns start as wide as their labels; the rows, kept as their
  // cells, widen them.
  std::vector<std::vector<std::string>> kept;
  if (fit) {
    for (Column& col : cols) col.width = TextWidth(col.label);
  } else {
    logHeader();
  }

  std::vector<char> buf(256);
  status.Fetching();
  int16_t result = 0;
  bool fetchError = false;
  for (;;) {
    // Looked at between rows, so a stop does not interrupt a fetch under way. Closing the cursor
    // discards the pending rows and keeps the statement handle.
    if (qvworker::IsWorker() && qvworker::IsStopSignaled()) {
      canceled = true;
      SQLFreeStmt(h, SQL_CLOSE);
      result = 0;
      break;
    }
    int16_t f = stmt->FetchNextRow();
    if (f == SQL_NO_DATA) {
      result = SQL_NO_DATA;
      break;
    }
    if (QVSqlFailed(f)) {
      ++errors;
      fetchError = true;
      result = f;
      break;
    }
    ++rows;
    std::string line;
    std::vector<std::string> cells;
    for (size_t i = 0; i < cols.size(); ++i) {
      Column& col = cols[i];
      if (i) line += ' ';
      // The cell's own text, and whether it is padded to the column's width
      // (a value of unknown length is written as it came).
      std::string cell;
      bool pad = true;
      try {
        SQLLEN ind = 0;
        // Keeps the previous cell's text from showing through if the driver writes nothing.
        buf[0] = 0;
        SQLRETURN r = SQLGetData(h, static_cast<SQLUSMALLINT>(i + 1), SQL_C_CHAR, buf.data(), 256, &ind);
        if (QVSqlFailed(r)) {
          ++errors;
          stmt->DiagSQLError(r, "RetrieveResultSet");
        } else if (ind == SQL_NULL_DATA) {
          if (!nullBlank) cell = GETTEXT::SHOW_NULL_A;
        } else if (ind == SQL_NO_TOTAL) {
          cell = buf.data();
          pad = false;
        } else {
          // For a value longer than buf, ind may give its full length, say 1000; the limit keeps
          // the copy within the 255 bytes ahead of the terminator.
          size_t L = r == SQL_SUCCESS_WITH_INFO ? 255 : std::min<size_t>(static_cast<size_t>(ind), 255);
          if (r == SQL_SUCCESS_WITH_INFO) L = CutUTF8(buf.data(), L);
          cell.assign(buf.data(), L);
        }
      } catch (...) {
        ++errors;
        log.LogError(QVFormatMessage("Unhandled exception fetching data for row %1!d!, column %2!s!",
                                     {static_cast<long long>(rows), col.label})
                         .c_str());
        // An empty cell keeps its place, so the columns to its right stay aligned.
        cell.clear();
      }
      if (fit) {
        col.width = std::max(col.width, TextWidth(cell));
        cells.push_back(std::move(cell));
      } else {
        line += pad ? Pad(cell, col.width, col.right) : cell;
      }
    }
    if (fit)
      kept.push_back(std::move(cells));
    else
      log.LogResultSetText(line.c_str());
  }
  // Reached after a stop or a fetch error too, so the rows read until then are still printed.
  if (fit) {
    logHeader();
    for (const std::vector<std::string>& row : kept) {
      std::string line;
      for (size_t i = 0; i < row.size(); ++i) {
        if (i) line += ' ';
        line += PadText(row[i], cols[i].width, cols[i].right);
      }
      // For a line of blanks the search gives npos, which plus 1 is 0, so the whole line is
      // erased.
      line.erase(line.find_last_not_of(' ') + 1);
      log.LogResultSetText(line.c_str());
    }
  }
  status.Fetched(result, canceled);
  // Logged last, so it follows the rows already written.
  if (fetchError) log.LogError("Retrieving resultset rows was canceled due to row fetch error");
  return result;
}

}  // namespace qvprint
