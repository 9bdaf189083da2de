// Repositories whose commits fail: for the tests of the paths that must read
// a commit's result.
#pragma once

#include <string>
#include <vector>

#include "testsupport/servers.h"

namespace tlytest {

// The statements after which every insert or update of the tables' rows is
// refused at commit and not before: each such write adds a row whose
// deferred key points nowhere, which only the commit checks. MariaDB checks
// every key at once and has no such commit (the caller skips it).
inline std::vector<std::string> FailAtCommitTriggers(ServerKind kind, const std::vector<std::string>& tables) {
  std::vector<std::string> sql{
      "create table tly_commit_check (node_no integer references ostrel_node (node_no) deferrable initially "
      "deferred)"};
  if (kind == ServerKind::PostgreSQL)
    sql.push_back("create function tly_commit_fails() returns trigger language plpgsql as $$ begin insert into "
                  "tly_commit_check values (-1); return null; end $$");
  for (const std::string& t : tables) {
    if (kind == ServerKind::SQLite) {
      for (const char* event : {"insert", "update"})
        sql.push_back("create trigger tly_commit_fails_" + t + "_" + event + " after " + event + " on " + t +
                      " begin insert into tly_commit_check values (-1); end");
    } else {
      sql.push_back("create trigger tly_commit_fails_" + t + " after insert or update on " + t +
                    " for each row execute function tly_commit_fails()");
    }
  }
  return sql;
}

}  // namespace tlytest
