// What the table-list benchmarks share: a repository on an SQLite file (in
// WAL mode, as the program keeps its embedded one), a list node of the two
// sides stored as the repository keeps one, and the list facade bound to it.
#pragma once

#include <malloc.h>

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "testsupport/facadefixture.h"
#include "tlymcob/compare/ostrelcmptablels.h"
#include "tlymcob/compare/ostrelcmptablelsfcd.h"
#include "tlymcob/retrieve/dostrelcmptablels.h"

namespace cobbench {

inline double Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The allocator's bytes in use, its mapped blocks (the row stores' large
// chunks) included.
inline size_t HeapInUse() {
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

class ListBenchEnv : public fcdtest::FacadeTest {
 public:
  void TestBody() override {}
  tlytest::ServerKind RepositoryKind() const override { return tlytest::ServerKind::SQLite; }

 protected:
  // The list node of the tables of each side's catalog, schema and name
  // pattern, under the facade's root.
  NODE* ListNode(const tagSchemObject (&sides)[2]) {
    NODE* list = new NODE(NODETYPE::RESULTSET);
    for (int s : {0, 1}) {
      list->SetRsType(s, RSTYPE::TABLELS);
      list->SetRsOid(s, NewResultSet("TABLELS"));
      list->SetSchemObject(s, sides[s]);
    }
    m_db.Exec("insert into ostrel_comparison (buffer_size_inherit) values (1)");
    const std::string cmprsn = Scalar("select max(cmprsn_oid) from ostrel_comparison");
    for (int s : {0, 1})
      m_db.Exec("insert into ostrel_resultset_xref (rs_oid, rs_oid_other, cmprsn_oid) values (" +
                std::to_string(list->GetRsOid(s)) + ", " + std::to_string(list->GetRsOid(s ^ 1)) + ", " + cmprsn +
                ")");
    list->SetParentNode(m_fcd->GetCmpRoot());
    list->AcquireFcd(m_fcd);
    list->Acquire();
    m_nodes.push_back(list);
    return list;
  }
  // The list facade of the node, bound, listing tables only; null when it
  // could not be bound. The benchmark keeps it until m_items is cleared.
  COstrelCmpTableLsFcd* OpenList(NODE* list) {
    auto* fcd = new COstrelCmpTableLsFcd(COstrelAppFcd::Get(), list);
    m_items.emplace_back(fcd);
    if (fcd->Set(list, 0) != 0) return nullptr;
    for (int s : {0, 1}) {
      CDOstrelCmpTableLs* d = fcd->GetCmpTableLs()->GetDoCmpTableLs(s);
      d->SetTableType("TABLE", true);
      d->SetTableType("VIEW", false);
    }
    return fcd;
  }

  fcdtest::CountingFcd* m_fcd = nullptr;
  std::vector<std::unique_ptr<COstrelBase>> m_items;
};

}  // namespace cobbench
