#pragma once
// Runs a script file in the target product's own command-line client with
// stop-on-error: psql -v ON_ERROR_STOP=1, mariadb (stops at the first error
// when reading a file) and sqlite3 -bail. The client is started directly,
// without a shell, so no name or path can change what it runs.
#include <string>

#include "testsupport/servers.h"

namespace sqlclient {

struct Result {
  int m_nExit = -1;
  std::string m_strOutput;  // stdout and stderr together
};

// `server` names the database the script runs in.
Result RunScript(const tlytest::TestServer& server, const std::string& file);

}  // namespace sqlclient
