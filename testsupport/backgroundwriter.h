#pragma once
// Another connection that commits to a database all the time, as the run-log
// writer and other items commit to the repository, until it goes: one insert
// into a table the test made, each in a transaction of its own.
#include <atomic>
#include <string>
#include <thread>

#include "testsupport/odbcconn.h"

namespace tlytest {

class BackgroundWriter {
 public:
  BackgroundWriter(const std::string& conn, const std::string& table)
      : m_thread([this, conn, table] {
          OdbcConn other;
          if (!other.Connect(conn)) return;
          for (int i = 0; !m_stop; ++i)
            if (other.Exec("insert into " + table + " values (" + std::to_string(i) + ")")) ++m_writes;
        }) {}
  ~BackgroundWriter() { Stop(); }
  BackgroundWriter(const BackgroundWriter&) = delete;
  BackgroundWriter& operator=(const BackgroundWriter&) = delete;

  // Ends the writes; returns how many went through.
  int Stop() {
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
    return m_writes;
  }

 private:
  std::atomic<bool> m_stop{false};
  std::atomic<int> m_writes{0};
  std::thread m_thread;
};

}  // namespace tlytest
