#pragma once
// Items on named tables, and the operations of a synchronize run built from
// "A>B" (A references B) relations between them.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tlymcmp/tree/cmptreedeporder.h"
#include "tlymcom/vocab/nodetype.h"
#include "tlymcom/vocab/rstype.h"
#include "tlymcom/vocab/syncvocab.h"
#include "tlymmn/workspace/node.h"

namespace synctest {

class SyncDepsFixture : public ::testing::Test {
 protected:
  using Refs = std::vector<std::pair<std::string, std::string>>;
  void TearDown() override {
    for (NODE* n : m_nodes) n->Release(0);
  }
  // A table pair on table `name` of both sides.
  NODE* Item(const std::string& name, int32_t rs) {
    NODE* n = new NODE(NODETYPE::RESULTSET);
    n->SetRsType(0, RSTYPE::TBLVIEW);
    n->SetRsType(1, RSTYPE::TBLVIEW);
    n->SetRsOid(0, rs);
    n->SetRsOid(1, rs + 1000);
    n->SetNodeName(name);
    for (int side = 0; side < 2; ++side) n->SetSchemObject(side, tagSchemObject("", "s", name));
    n->Acquire();
    m_nodes.push_back(n);
    return n;
  }
  // The operations of the items on target side 1.
  static void Build(const std::vector<NODE*>& items, const Refs& refs, SyncDataDepMap& deps, SyncDataAvailSet& avail) {
    std::vector<tagDBObject> tables;
    BuildVectorDbo(items, 1, tables);
    std::vector<tagFKLink> links;
    for (const auto& [fk, pk] : refs)
      links.push_back({tagDBObject("", "s", pk), tagDBObject("", "s", fk), "fk_" + fk});
    FKRelationMap rel, cyc;
    FKOrderQueue q;
    FKTableSet self;
    BuildFKRelations(links, tables, rel, cyc, q, self);
    FKTableItemsMap byTable;
    BuildMapDboNode(items, 1, byTable);
    BuildSyncItemDependencyMap(items, byTable, rel, 1, deps, avail);
  }
  // "<table> <operation code>".
  static std::string OpName(NODE* node, uint32_t op) {
    tagDBObject t;
    return node->GetDBObj(t, 1).m_strName + " " + SYNCDATAOP::GetFromID(op).GetCD();
  }
  std::vector<NODE*> m_nodes;
};

}  // namespace synctest
