#pragma once
// The sample's own scripts (scripts/sample), read for a test that makes the
// sample's tables itself.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "testsupport/tempfiles.h"

namespace samplecmp {

// The text of a script of the sample.
inline std::string ReadSample(const std::string& file) {
  std::ifstream in(tlytest::SourceDir() + "/scripts/sample/" + file);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The statements of a script, comments dropped.
inline std::vector<std::string> Statements(const std::string& script) {
  std::vector<std::string> out;
  std::string cur, line;
  std::istringstream in(script);
  while (std::getline(in, line)) {
    if (line.rfind("--", 0) == 0) continue;
    cur += line + "\n";
    if (!line.empty() && line.back() == ';') {
      cur.erase(cur.find_last_of(';'));
      out.push_back(cur);
      cur.clear();
    }
  }
  return out;
}

// The statements that make a side of the sample (0: SampleA, 1: SampleB)
// as make-sample.sh makes it: the schema, SampleB's with its one difference
// (sample-b-schema.sed), then the side's own script.
inline std::vector<std::string> SampleSide(int side) {
  std::string schema = ReadSample("sample-schema.sql");
  const std::string q = "  quantity integer not null,";
  if (size_t at = schema.find(q); side == 1 && at != std::string::npos)
    schema.replace(at, q.size(), "  quantity integer not null default 1,");
  std::vector<std::string> out = Statements(schema);
  for (std::string& st : Statements(ReadSample(side ? "sample-b.sql" : "sample-a.sql"))) out.push_back(std::move(st));
  return out;
}

}  // namespace samplecmp
