// Runs python3 parsers over text the renderer produced, so JSON, CSV and the
// like are read back by a reader that is not ours.
#pragma once

#include <cstdlib>
#include <string>

#include "testsupport/tempfiles.h"

// Runs a python3 script over the file `input` and returns what it prints
// (UTF-8); the exit status goes to `status`.
inline std::string RunPython(const std::string& script, const std::string& input, int& status) {
  tlytest::TempDir dir;
  const std::string py = dir.Write("script.py", script);
  const std::string in = dir.Write("input", input);
  const std::string cmd = "python3 " + py + " " + in + " > " + dir.File("output") + " 2>&1";
  status = std::system(cmd.c_str());
  return dir.Read("output");
}
