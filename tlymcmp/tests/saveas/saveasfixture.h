#pragma once
// What the save-as tests share: a tree double that serves rows held in the
// test, a real comparison of a PostgreSQL table against a MariaDB one, and
// read-back through standard parsers (Python's csv and json modules, run as
// a child process, and libxml2).
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "testsupport/logcapture.h"
#include "testsupport/tempfiles.h"
#include "tlymcmp/saveas/ostrelcmpsaveas.h"
#include "tlymcmp/saveas/ostreltreesaveas.h"
#include "tlymcmp/tests/engine/twosided.h"

namespace saveastest {

using Cell = std::optional<std::string>;
using Rows = std::vector<std::vector<Cell>>;

// A tree of the test's rows; item i is row i.
class TreeDouble : public IOstrelSaveAsTree {
 public:
  TreeDouble(std::vector<std::string> labels, std::vector<int16_t> types, Rows rows)
      : m_labels(std::move(labels)), m_types(std::move(types)), m_rows(std::move(rows)) {}
  bool GetTreeItemText(uint64_t item, uint32_t column, std::string& text) override {
    if (m_onCell) m_onCell(item, column);
    const Cell& c = m_rows.at(item).at(column);
    if (!c) return false;
    text = *c;
    return true;
  }
  std::string GetTreeColLabel(uint32_t column) override { return m_labels.at(column); }
  int16_t GetTreeColDataType(uint32_t column) override { return m_types.at(column); }
  CQVLog* GetTreeLog() override { return &m_log; }

  std::vector<std::string> m_labels;
  std::vector<int16_t> m_types;
  Rows m_rows;
  // Called before each cell is served, on the writing thread.
  std::function<void(uint64_t item, uint32_t column)> m_onCell;
  tlytest::LogCapture m_log;
};

// The tree's owner, which records how its save-as threads end and answers a
// maximum write-thread count the test sets.
class TreeOwner : public COstrelTreeSaveAs {
 public:
  explicit TreeOwner(TreeDouble& tree) : COstrelTreeSaveAs(tree) {}
  void OnSaveAsThreadEnd(int32_t result, uint32_t) override { m_nResult = result; }
  int16_t SaveAsGetMaxWriteThreadCount(uint32_t) override { return m_nMaxWriteThreads; }
  std::atomic<int32_t> m_nResult{-99};
  int16_t m_nMaxWriteThreads = 0;
};

// A copy-as of a writer (the stream form on this thread) and its text.
template <class Writer>
std::string CopyAs(Writer& writer, const SAVEAS_TEXT_BASE& options, int32_t* result = nullptr) {
  std::ostringstream os;
  int32_t r = writer.SaveAsText(os, options);
  if (result) *result = r;
  return os.str();
}

// A two-column tree (text "name", number "qty") over the given rows.
inline std::unique_ptr<TreeDouble> SmallTree(Rows rows) {
  return std::make_unique<TreeDouble>(std::vector<std::string>{"name", "qty"},
                                      std::vector<int16_t>{SQL_VARCHAR, SQL_INTEGER}, std::move(rows));
}

inline std::vector<uint64_t> Items(uint64_t n) {
  std::vector<uint64_t> v(n);
  for (uint64_t i = 0; i < n; ++i) v[i] = i;
  return v;
}
inline std::vector<uint32_t> Cols(uint32_t n) {
  std::vector<uint32_t> v(n);
  for (uint32_t i = 0; i < n; ++i) v[i] = i;
  return v;
}

// JSON text of a value for an expectation file: strings with every control
// character escaped, UTF-8 passed through.
inline std::string JsonString(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}
inline std::string JsonRows(const Rows& rows) {
  std::string out = "[";
  for (size_t r = 0; r < rows.size(); ++r) {
    out += r ? ",[" : "[";
    for (size_t c = 0; c < rows[r].size(); ++c) out += (c ? "," : "") + (rows[r][c] ? JsonString(*rows[r][c]) : "null");
    out += "]";
  }
  return out + "]";
}

// Runs a Python script with the arguments; its standard output, or
// "<python failed ...>" when it did not end with status 0.
inline std::string Python(const std::string& script, const std::vector<std::string>& args) {
  tlytest::TempDir dir;
  std::string path = dir.Write("check.py", script);
  std::string cmd = "python3 " + path;
  for (const std::string& a : args) cmd += " '" + a + "'";  // temporary paths: no quote in them
  cmd += " 2>&1";
  std::string out;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return "<python failed to start>";
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  int rc = ::pclose(p);
  if (rc != 0) return "<python failed " + std::to_string(rc) + ">: " + out;
  return out;
}

// Python's csv module reads the file (in the given Python codec) and the rows
// must equal the expectation (all text; NULL as ""). "OK" or the difference.
inline std::string CheckCsv(const std::string& file, const std::string& codec, const Rows& expected) {
  tlytest::TempDir dir;
  std::string exp = dir.Write("expected.json", JsonRows(expected));
  return Python(R"(import csv, json, sys
with open(sys.argv[1], newline='', encoding=sys.argv[2]) as f:
    rows = list(csv.reader(f))
exp = [[c if c is not None else '' for c in r] for r in json.load(open(sys.argv[3], encoding='utf-8'))]
print('OK' if rows == exp else 'got %r\nwant %r' % (rows, exp), end='')
)",
                {file, codec, exp});
}

// A JSON parser reads the file and it must equal the expected JSON text
// (numbers compared exactly). "OK" or the difference.
inline std::string CheckJson(const std::string& file, const std::string& codec, const std::string& expected) {
  tlytest::TempDir dir;
  std::string exp = dir.Write("expected.json", expected);
  return Python(R"(import json, sys
from decimal import Decimal
got = json.load(open(sys.argv[1], encoding=sys.argv[2]), parse_float=Decimal)
want = json.load(open(sys.argv[3], encoding='utf-8'), parse_float=Decimal)
print('OK' if got == want else 'got %r\nwant %r' % (got, want), end='')
)",
                {file, codec, exp});
}

// The rows of an XML file as libxml2 reads them: element names and texts
// (NULL for an empty element), or a failure.
struct XmlRows {
  bool ok = false;
  std::string error;
  std::vector<std::vector<std::pair<std::string, std::string>>> rows;
};
XmlRows ReadXml(const std::string& bytes);

// UTF-16LE bytes (after a mark) as UTF-8.
std::string Utf16ToUtf8(const std::string& bytes);

// A comparison of table <name> on PostgreSQL (side 0) with the same table on
// MariaDB (side 1), keyed on column k.
class PgMariaCmpTest : public cmptest::CmpTest {
 protected:
  void TearDown() override {
    m_owner.reset();
    m_cmp.reset();
    for (auto& tr : m_tr) tr.reset();
    for (int s : {0, 1})
      if (!m_table.empty() && m_db[s].Connected()) m_db[s].Exec("drop table if exists " + m_table);
    CQVMsg::Get().RemoveLogs();
    cmptest::CmpTest::TearDown();
  }
  // Creates the table on both servers with its rows (SQL value lists per
  // side), then compares it.
  ::testing::AssertionResult Make(const std::string& pgCols, const std::string& mariaCols,
                                  const std::vector<std::string> values[2],
                                  const std::map<std::string, twoside::ColSet>& settings = {});
  twoside::SideStore& Side(int s) { return m_cmp->Side(s); }

  std::unique_ptr<tlytest::TestServer> m_server[2];
  tlytest::OdbcConn m_db[2];
  std::unique_ptr<CQVTr> m_tr[2];
  std::unique_ptr<twoside::PairCmp> m_cmp;
  std::unique_ptr<COstrelCmpSaveAs<TDOstrelCmpDyn>> m_owner;
  std::string m_table;
  tlytest::LogCapture m_log;
};

}  // namespace saveastest
