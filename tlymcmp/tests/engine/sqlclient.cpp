/*
 * Runs a database client as a child process, with a script file as its standard input, and returns
 * its exit code and output. RunScript picks the program and arguments by server kind, using
 * ParseConn for the connection details, and Spawn forks, executes and waits. The call blocks until
 * the client has ended.
 */
#include "tlymcmp/tests/engine/sqlclient.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <vector>

namespace sqlclient {

namespace {

// Key=value pairs of an ODBC connection string, keys as written.
std::map<std::string, std::string> ParseConn(const std::string& conn) {
  std::map<std::string, std::string> out;
  size_t i = 0;
  while (i < conn.size()) {
    size_t semi = conn.find(';', i);
    std::string part = conn.substr(i, semi == std::string::npos ? std::string::npos : semi - i);
    size_t eq = part.find('=');
    // Split at the first '=', so "Opt=a=b" gives Opt the value "a=b"; a repeated key keeps its
    // last value.
    if (eq != std::string::npos) out[part.substr(0, eq)] = part.substr(eq + 1);
    if (semi == std::string::npos) break;
    i = semi + 1;
  }
  return out;
}

Result Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& input) {
  Result r;
  int pipefd[2];
  if (pipe(pipefd) != 0) return r;
  const pid_t pid = fork();
  if (pid < 0) return r;
  if (pid == 0) {
    int in = open(input.c_str(), O_RDONLY);
    if (in < 0) _exit(126);
    dup2(in, 0);
    dup2(pipefd[1], 1);
    dup2(pipefd[1], 2);
    close(pipefd[0]);
    // putenv keeps the pointer, not a copy: env must stay alive until execvp.
    for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  // While the parent holds a write end, read below would never see end of file.
  close(pipefd[1]);
  char buf[4096];
  ssize_t n;
  while ((n = read(pipefd[0], buf, sizeof buf)) > 0) r.m_strOutput.append(buf, static_cast<size_t>(n));
  close(pipefd[0]);
  int status = 0;
  // Waiting before the pipe is drained could hang, with the child blocked on a full pipe.
  waitpid(pid, &status, 0);
  // 126 means the input did not open, 127 that execvp failed, -1 that a signal ended the child.
  r.m_nExit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

}  // namespace

Result RunScript(const tlytest::TestServer& server, const std::string& file) {
  if (server.Kind() == tlytest::ServerKind::SQLite) return Spawn({"sqlite3", "-bail", server.SqlitePath()}, {}, file);
  // Not const: operator[] below yields an empty string for a missing key.
  auto c = ParseConn(server.ConnString());
  if (server.Kind() == tlytest::ServerKind::PostgreSQL)
    return Spawn({"psql", "-X", "-q", "-v", "ON_ERROR_STOP=1", "-h", c["Server"], "-p", c["Port"], "-U", c["Uid"],
                  "-d", c["Database"]},
                 {"PGPASSWORD=" + c["Pwd"]}, file);
  return Spawn({"mariadb", "--protocol=TCP", "-h", c["Server"], "-P", c["Port"], "-u", c["Uid"],
                c["Database"]},
               {"MYSQL_PWD=" + c["Pwd"]}, file);
}

}  // namespace sqlclient
