// A stand-in for the desktop's opener that records how it was started: it
// writes its argument count and each argument (NUL-ended) to "args" beside
// itself, so a test sees exactly the argument vector a link was opened with.
#pragma once

#include <sys/stat.h>

#include <string>

#include "testsupport/tempfiles.h"

namespace tlytest {

inline std::string WriteOpenRecorder(const TempDir& dir) {
  const std::string opener = dir.Write("opener",
                                       "#!/bin/sh\n"
                                       "out=\"$(dirname \"$0\")/args\"\n"
                                       "{ printf '%s\\n' \"$#\"; for a in \"$@\"; do printf '%s\\0' \"$a\"; done; } > \"$out.tmp\"\n"
                                       "mv \"$out.tmp\" \"$out\"\n");
  ::chmod(opener.c_str(), 0755);
  return opener;
}

}  // namespace tlytest
