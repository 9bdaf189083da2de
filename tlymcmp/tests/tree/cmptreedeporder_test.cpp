// Ordering tables by their foreign keys, folding outside tables, and finding
// and breaking cycles.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "tlymcmp/tree/cmptreedeporder.h"

namespace {

// The first two parts are the same for every table made here, so the name alone tells tables apart
// and decides their order.
tagDBObject DepT(const char* name) { return tagDBObject("", "s", name); }

// "A>B" means A references B through a key named "fk_A_B" (or the name after ':').
std::vector<tagFKLink> DepLinks(const std::vector<std::string>& specs) {
  std::vector<tagFKLink> out;
  for (const std::string& s : specs) {
    size_t gt = s.find('>');
    size_t colon = s.find(':');
    std::string fk = s.substr(0, gt);
    // For "A>B:fk2", gt is 1 and colon is 3, so the length 3 - 1 - 1 takes just "B"; without a
    // colon the rest of the string is taken.
    std::string pk = s.substr(gt + 1, colon == std::string::npos ? std::string::npos : colon - gt - 1);
    std::string name = colon == std::string::npos ? "fk_" + fk + "_" + pk : s.substr(colon + 1);
    // The referenced table goes first and the referencing one second, the reverse of how the spec
    // reads.
    out.push_back({DepT(pk.c_str()), DepT(fk.c_str()), name});
  }
  return out;
}

std::vector<tagDBObject> DepTables(const std::vector<const char*>& names) {
  std::vector<tagDBObject> out;
  for (const char* n : names) out.push_back(DepT(n));
  std::sort(out.begin(), out.end());
  return out;
}

std::string DepNames(const FKOrderQueue& q) {
  std::string out;
  for (const tagDBObject& t : q) out += (out.empty() ? "" : ",") + t.m_strName;
  return out;
}

std::string DepKeys(const FKRelationMap& m) {
  std::string out;
  for (const auto& [t, r] : m) out += (out.empty() ? "" : ",") + t.m_strName;
  return out;
}

struct DepOrderCase {
  const char* what;
  std::vector<const char*> tables;
  std::vector<std::string> links;
  const char* queue;    // the order queue
  // A table can be missing from both strings: in "cycle with parent and child stripped", P is
  // queued and A,B remain, while C, which only references the cycle, is in neither. M stays in
  // "between two cycles kept" because it references one cycle and is referenced by the other.
  const char* cycles;   // tables left on and between cycles
  const char* selfRef;  // the self-reference set
};

}  // namespace

TEST(CmpTreeDepOrder, BuildsOrderCyclesAndSelfReferences) {
  // With X unlisted, "A>X" and "X>B" make A depend on B, hence the queue B,A. "A>X" alone leads to
  // no listed table, so A is queued as if it had no relation.
  const std::vector<DepOrderCase> cases = {
      {"chain: parents first", {"C", "G", "P"}, {"C>P", "P>G"}, "G,P,C", "", ""},
      {"no relations: list order", {"B", "A"}, {}, "A,B", "", ""},
      {"self reference only", {"A", "B"}, {"A>A"}, "A,B", "", "A"},
      {"unrelated before related", {"A", "B", "Z"}, {"B>A"}, "Z,A,B", "", ""},
      {"outside table bridged", {"A", "B"}, {"A>X", "X>B"}, "B,A", "", ""},
      {"outside chain bridged", {"A", "B"}, {"A>X", "X>Y", "Y>B"}, "B,A", "", ""},
      {"only referenced outside", {"A"}, {"A>X"}, "A", "", ""},
      {"outside self reference dropped", {"A"}, {"X>X", "A>A"}, "A", "", "A"},
      {"cycle", {"A", "B"}, {"A>B", "B>A"}, "", "A,B", ""},
      {"cycle with parent and child stripped", {"A", "B", "C", "P"}, {"A>B", "B>A", "A>P", "C>B"}, "P", "A,B", ""},
      {"between two cycles kept", {"A", "B", "C", "D", "M"}, {"A>B", "B>A", "M>A", "C>M", "C>D", "D>C"}, "", "A,B,C,D,M", ""},
      {"ties to the smallest", {"A", "B", "C", "R"}, {"C>R", "A>R", "B>R"}, "R,A,B,C", "", ""},
  };
  for (const DepOrderCase& c : cases) {
    SCOPED_TRACE(c.what);
    FKRelationMap rel, cyc;
    FKOrderQueue q;
    FKTableSet self;
    BuildFKRelations(DepLinks(c.links), DepTables(c.tables), rel, cyc, q, self);
    EXPECT_EQ(DepNames(q), c.queue);
    EXPECT_EQ(DepKeys(cyc), c.cycles);
    std::string s;
    for (const tagDBObject& t : self) s += (s.empty() ? "" : ",") + t.m_strName;
    EXPECT_EQ(s, c.selfRef);
    for (const auto& [t, r] : rel) {
      EXPECT_NE(t.m_strName, "X");
      // In is keyed by the tables that t references and Out by those that reference t, so an
      // outside table must be absent from both.
      for (const auto& [u, n] : r[FKTYPE::In]) EXPECT_NE(u.m_strName, "X");
      for (const auto& [u, n] : r[FKTYPE::Out]) EXPECT_NE(u.m_strName, "X");
    }
  }
}

TEST(CmpTreeDepOrder, RelationEntriesKeepNamesAndBridges) {
  FKRelationMap rel, cyc;
  FKOrderQueue q;
  FKTableSet self;
  // Two keys of A on B, and A reaching C only through the outside table X.
  BuildFKRelations(DepLinks({"A>B:fk2", "A>B:fk1", "A>X", "X>C"}), DepTables({"A", "B", "C"}), rel, cyc, q, self);
  ASSERT_EQ(rel.count(DepT("A")), 1u);
  const tagFKRelation& a = rel.at(DepT("A"));
  ASSERT_EQ(a[FKTYPE::In].size(), 2u);
  // The links were given as fk2, fk1; the names come back in sorted order.
  EXPECT_EQ(a[FKTYPE::In].at(DepT("B")), (tagFKRelation::NameList{"fk1", "fk2"}));
  // The bridge rests on two keys, fk_A_X and fk_X_C, and is stored under an empty name instead of
  // either.
  EXPECT_EQ(a[FKTYPE::In].at(DepT("C")), (tagFKRelation::NameList{""}));
  EXPECT_EQ(rel.at(DepT("C"))[FKTYPE::Out].at(DepT("A")), (tagFKRelation::NameList{""}));
  EXPECT_EQ(rel.at(DepT("B"))[FKTYPE::Out].at(DepT("A")), (tagFKRelation::NameList{"fk1", "fk2"}));
  // A repeated name is stored again.
  AddFKRelationEntry(rel, FKTYPE::In, DepT("A"), DepT("B"), "fk1");
  EXPECT_EQ(rel.at(DepT("A"))[FKTYPE::In].at(DepT("B")), (tagFKRelation::NameList{"fk1", "fk1", "fk2"}));
}

TEST(CmpTreeDepOrder, CyclesAndTheEdgesToBreak) {
  struct Case {
    const char* what;
    std::vector<std::string> links;
    std::vector<const char*> outside;
    bool breakable;
    // For "fewest keys chosen", A references B through k1 alone and B references A through k2 and
    // k3, so the cheaper edge is B>A: B referenced by A. With one key each way the tie goes to
    // A>B. A bridged link has no key of its own to drop, which leaves A>B in the fourth case and
    // nothing in the last.
    const char* edges;  // "referenced>referencing" pairs
  } cases[] = {
      {"two tables: first pair", {"A>B", "B>A"}, {}, true, "A>B"},
      {"fewest keys chosen", {"A>B:k1", "B>A:k2", "B>A:k3"}, {}, true, "B>A"},
      {"three-table ring", {"A>B", "B>C", "C>A"}, {}, true, "A>C"},
      {"bridged link never broken", {"A>X", "X>B", "B>A"}, {"X"}, true, "A>B"},
      {"bridged links only", {"A>X", "X>B", "B>Y", "Y>A"}, {"X", "Y"}, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // X and Y are left off this list, which is what makes them outside tables to be bridged.
    std::vector<const char*> listed = {"A", "B"};
    if (std::string(c.what) == "three-table ring") listed.push_back("C");
    FKRelationMap rel, cyc;
    FKOrderQueue q;
    FKTableSet self;
    BuildFKRelations(DepLinks(c.links), DepTables(listed), rel, cyc, q, self);
    FKCyclePaths paths;
    FindFKCyclePaths(cyc, paths);
    ASSERT_FALSE(paths.empty());
    // A path is closed: its first table is repeated at the end.
    for (const auto& p : paths) EXPECT_EQ(p.front(), p.back());
    FKBreakEdges edges;
    EXPECT_EQ(ChooseFKBreakEdges(cyc, paths, edges), c.breakable);
    std::string e;
    for (const auto& [a, b] : edges) e += (e.empty() ? "" : ",") + a.m_strName + ">" + b.m_strName;
    // When no edge set can break the cycles, only the false result is checked, not what is left in
    // edges.
    if (c.breakable) {
      EXPECT_EQ(e, c.edges);
    }
  }
  // The single path of a two-table cycle.
  FKRelationMap rel, cyc;
  FKOrderQueue q;
  FKTableSet self;
  BuildFKRelations(DepLinks({"A>B", "B>A"}), DepTables({"A", "B"}), rel, cyc, q, self);
  FKCyclePaths paths;
  FindFKCyclePaths(cyc, paths);
  ASSERT_EQ(paths.size(), 1u);
  // The ring is reported once, starting at A; B,A,B is not a second path.
  EXPECT_EQ(*paths.begin(), (std::vector<tagDBObject>{DepT("A"), DepT("B"), DepT("A")}));
  FKCyclePaths none;
  FKBreakEdges edges;
  // Without paths the answer is false, even though cyc still holds the cycle.
  EXPECT_FALSE(ChooseFKBreakEdges(cyc, none, edges));
}
