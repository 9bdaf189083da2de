// Running the break and restore scripts of broken foreign keys.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "tlymcmp/tree/cmptreescriptlist.h"
#include "tlymcom/vocab/scriptas.h"

namespace {

// A key's scripts that answer as told and count their runs.
class ScriptListDouble : public IOstrelBreakEdgeScript {
 public:
  struct Answer {
    int32_t rc;
    int32_t statements;
    int32_t failed;
  };
  ScriptListDouble(std::string name, Answer onBreak, Answer onRestore, int* runs)
      : m_strName(std::move(name)), m_break(onBreak), m_restore(onRestore), m_pRuns(runs) {}
  int32_t ExecuteScript(const SCRIPTAS_TYPE& kind, uint32_t, int32_t& statements, int32_t& failed) override {
    ++*m_pRuns;
    const Answer& a = kind.GetID() == Break().GetID() ? m_break : m_restore;
    statements = a.statements;
    failed = a.failed;
    if (kind.GetID() == Break().GetID()) ++breaks;
    else ++restores;
    return a.rc;
  }
  std::string GetName() const override { return m_strName; }
  static const SCRIPTAS_TYPE& Break() { return FKCONSTRAINT::DropIfNecessary.GetScriptAsType(0); }
  static const SCRIPTAS_TYPE& Restore() { return FKCONSTRAINT::DropIfNecessary.GetScriptAsType(1); }
  int breaks = 0;
  int restores = 0;

 private:
  std::string m_strName;
  Answer m_break, m_restore;
  int* m_pRuns;
};

}  // namespace

TEST(CmpTreeScriptList, ResultsOfBreakAndRestore) {
  using L = COstrelCmpTreeScriptList;
  const ScriptListDouble::Answer ok{0, 1, 0};
  struct Case {
    const char* name;
    ScriptListDouble::Answer onBreak, onRestore;
    int32_t breakResult, restoreResult;
    bool reported;
  } cases[] = {
      {"fk_ok", ok, ok, 0, 0, false},
      {"fk_call_fails", {-1, 1, 0}, ok, -1, L::NOT_RUN, false},
      {"fk_stopped_bit", {4096, 1, 0}, ok, -1, L::NOT_RUN, false},
      {"fk_all_statements_failed", {0, 2, 2}, ok, -1, L::NOT_RUN, false},
      {"fk_some_statements_failed", {0, 2, 1}, ok, -1, L::NOT_RUN, false},
      {"fk_restore_fails", ok, {0, 1, 1}, 0, -1, true},
  };
  L list;
  EXPECT_EQ(list.Execute(ScriptListDouble::Break(), 4, nullptr, nullptr), 0);  // empty list
  int runs = 0;
  std::vector<ScriptListDouble*> doubles;
  for (const Case& c : cases) {
    auto d = std::make_unique<ScriptListDouble>(c.name, c.onBreak, c.onRestore, &runs);
    doubles.push_back(d.get());
    list.Add(std::move(d));
  }
  EXPECT_EQ(list.GetResults(ScriptListDouble::Restore()), std::vector<int32_t>(std::size(cases), L::NOT_RUN));
  ASSERT_EQ(list.Execute(ScriptListDouble::Break(), 4, nullptr, [] { return true; }), 0);  // flag 4 ignores a stop
  ASSERT_EQ(list.Execute(ScriptListDouble::Restore(), 4, &ScriptListDouble::Break(), nullptr), 0);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(list.GetResults(ScriptListDouble::Break())[i], cases[i].breakResult);
    EXPECT_EQ(list.GetResults(ScriptListDouble::Restore())[i], cases[i].restoreResult);
    EXPECT_EQ(doubles[i]->restores, cases[i].breakResult == 0 ? 1 : 0);
  }
  EXPECT_EQ(list.GetNotRestored(ScriptListDouble::Break(), ScriptListDouble::Restore()),
            std::vector<std::string>{"fk_restore_fails"});
}

TEST(CmpTreeScriptList, StoppedBreakRestoresOnlyWhatRan) {
  using L = COstrelCmpTreeScriptList;
  L list;
  int runs = 0;
  for (const char* n : {"a", "b", "c"})
    list.Add(std::make_unique<ScriptListDouble>(n, ScriptListDouble::Answer{0, 1, 0},
                                                ScriptListDouble::Answer{0, 1, 0}, &runs));
  // Told to stop once the first script has run.
  EXPECT_EQ(list.Execute(ScriptListDouble::Break(), 0, nullptr, [&] { return runs >= 1; }), L::RC_STOPPED);
  EXPECT_EQ(list.GetResults(ScriptListDouble::Break()), (std::vector<int32_t>{0, L::NOT_RUN, L::NOT_RUN}));
  runs = 0;
  EXPECT_EQ(list.Execute(ScriptListDouble::Restore(), 4, &ScriptListDouble::Break(), [] { return true; }), 0);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(list.GetResults(ScriptListDouble::Restore()), (std::vector<int32_t>{0, L::NOT_RUN, L::NOT_RUN}));
  EXPECT_TRUE(list.GetNotRestored(ScriptListDouble::Break(), ScriptListDouble::Restore()).empty());
}

namespace {

// Scripts a broken link as a double of the key's drop and add.
class BreakEdgeScripterDouble : public IOstrelBreakEdgeScripter {
 public:
  int32_t ScriptBreakEdge(const tagDBObject& referenced, const tagDBObject& referencing, const FKCONSTRAINT&,
                          std::unique_ptr<IOstrelBreakEdgeScript>& out) override {
    edges.push_back(referenced.m_strName + ">" + referencing.m_strName);
    out = std::make_unique<ScriptListDouble>("fk_" + referencing.m_strName, ScriptListDouble::Answer{0, 1, 0},
                                             ScriptListDouble::Answer{0, 1, 0}, &runs);
    return 0;
  }
  std::vector<std::string> edges;
  int runs = 0;
};

tagDBObject BreakT(const char* n) { return tagDBObject("", "s", n); }

}  // namespace

TEST(CmpTreeScriptList, BreaksCyclesWhenTheHandlingAllows) {
  struct Case {
    const char* what;
    std::vector<std::array<const char*, 3>> links;  // referencing, referenced, key name
    const FKCONSTRAINT* handling;
    int32_t rc;
    const char* edges;
    const char* queue;
  } cases[] = {
      {"two-table cycle", {{"A", "B", "fk_a"}, {"B", "A", "fk_b"}}, &FKCONSTRAINT::DropIfNecessary, 0, "A>B", "B,A"},
      {"no handling", {{"A", "B", "fk_a"}, {"B", "A", "fk_b"}}, &FKCONSTRAINT::None, -1, "", ""},
      {"bridged links only", {{"A", "B", ""}, {"B", "A", ""}}, &FKCONSTRAINT::DisableIfNecessary, -1, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<tagFKLink> links;
    for (const auto& l : c.links) links.push_back({BreakT(l[1]), BreakT(l[0]), l[2]});
    FKRelationMap rel, cyc;
    FKOrderQueue q;
    FKTableSet self;
    BuildFKRelations(links, {BreakT("A"), BreakT("B")}, rel, cyc, q, self);
    ASSERT_FALSE(cyc.empty());
    BreakEdgeScripterDouble scripter;
    COstrelCmpTreeScriptList list;
    EXPECT_EQ(BreakDependencyCycle(rel, cyc, q, *c.handling, scripter, list), c.rc);
    std::string e, order;
    for (const auto& s : scripter.edges) e += (e.empty() ? "" : ",") + s;
    EXPECT_EQ(e, c.edges);
    if (c.rc == 0) {
      for (const auto& t : q) order += (order.empty() ? "" : ",") + t.m_strName;
      EXPECT_EQ(order, c.queue);
      EXPECT_TRUE(cyc.empty());
      EXPECT_EQ(list.size(), 1u);
    }
  }
}
