/*
 * Every acquire opens a new connection object, and release disconnects it but leaves the object
 * owned by the source until the source is destroyed.
 */
#pragma once
// A side whose connections are fresh connections to one database, for
// reading its foreign keys.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "qvcom/odbc/qvtr.h"
#include "tlymcmp/tree/cmptreefkinfo.h"

namespace treetest {

class ConnFKSource : public IOstrelFKSource {
 public:
  ConnFKSource(std::string conn, std::string name, int32_t limit = 0)
      : m_limit(limit), m_conn(std::move(conn)), m_name(std::move(name)) {}
  CQVTr* AcquireConnection() override {
    auto tr = std::make_unique<CQVTr>();
    if (tr->Connect(m_conn.c_str()) != 0) return nullptr;
    // Connecting is done before taking the lock, so threads can connect in parallel; a failed
    // connect never reaches the list.
    std::lock_guard g(m_lock);
    m_trs.push_back(std::move(tr));
    // Growing the vector moves the unique_ptrs, not the objects, so pointers handed out earlier
    // stay valid.
    return m_trs.back().get();
  }
  void ReleaseConnection(CQVTr*& tr) override {
    if (tr) tr->Disconnect();
    tr = nullptr;
  }
  std::string GetDsName() const override { return m_name; }
  bool IsLimitConnections() const override { return m_limit > 0; }
  int32_t GetMaxConnections() const override { return m_limit; }
  // Zero or less means unlimited; the value is reported to callers, and acquiring does not check
  // it.
  int32_t m_limit;

 private:
  std::string m_conn;
  std::string m_name;
  std::mutex m_lock;
  std::vector<std::unique_ptr<CQVTr>> m_trs;
};

}  // namespace treetest
