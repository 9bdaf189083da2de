/*
 * Breaks foreign-key cycles and runs or writes the scripts this takes. BreakDependencyCycle adds
 * one script object to the list per chosen edge. Execute then runs one kind of script over the
 * list, and GetNotRestored compares the results of two kinds by index, so result vectors must keep
 * the order of m_vScripts. ScriptText is the other path: it executes nothing and hands out the
 * engines that hold the text.
 */
#include "tlymcmp/tree/cmptreescriptlist.h"

#include "qvcom/base/qvformat.h"
#include "qvcom/report/qvmsg.h"
#include "tlymcom/vocab/scriptas.h"
#include "tlymmn/dataobject/ostrelscriptas.h"

// The vector gets its size when a kind is first asked for and does not grow with later Add calls,
// which is why readers check their index against it.
std::vector<int32_t>& COstrelCmpTreeScriptList::GetResults(const SCRIPTAS_TYPE& kind) {
  auto it = m_mapResults.find(kind.GetID());
  if (it == m_mapResults.end())
    it = m_mapResults.emplace(kind.GetID(), std::vector<int32_t>(m_vScripts.size(), NOT_RUN)).first;
  return it->second;
}

int32_t COstrelCmpTreeScriptList::Execute(const SCRIPTAS_TYPE& kind, uint32_t flags, const SCRIPTAS_TYPE* earlier,
                                          const std::function<bool()>& stopped) {
  if (m_vScripts.empty()) return 0;
  std::vector<int32_t>& results = GetResults(kind);
  results.assign(m_vScripts.size(), NOT_RUN);
  // GetResults may insert a kind here; std::map leaves the reference `results` valid when it does.
  // A kind named as its own predecessor is ignored, because its results were just reset and every
  // object would be skipped.
  const std::vector<int32_t>* before =
      earlier && earlier->GetID() != kind.GetID() ? &GetResults(*earlier) : nullptr;
  for (size_t i = 0; i < m_vScripts.size(); ++i) {
    // Objects not reached before a stop keep NOT_RUN.
    if (!(flags & FLAG_IGNORE_STOP) && stopped && stopped()) return RC_STOPPED;
    // NOT_RUN is negative and so not good: a key whose earlier script failed or never ran is left
    // alone.
    if (before && (i >= before->size() || !IsGood((*before)[i]))) continue;
    int32_t statements = 0;
    int32_t failed = 0;
    int32_t rc = m_vScripts[i]->ExecuteScript(kind, flags, statements, failed);
    // Any failed statement fails the script: a key only partly dropped must
    // be reported, not restored blindly.
    results[i] = (!IsGood(rc) || failed != 0) ? -1 : 0;
  }
  return 0;
}

int32_t COstrelCmpTreeScriptList::ScriptText(const SCRIPTAS_TYPE& breakKind, const SCRIPTAS_TYPE& restoreKind,
                                             uint32_t flags, std::vector<const COstrelScriptAs*>& engines) {
  // After an early return this holds only the engines of the objects finished before it.
  engines.clear();
  for (const auto& script : m_vScripts) {
    COstrelScriptAs* engine = script->GetScriptAs();
    if (!engine) {
      CQVMsg::Get().SetLastMessage(
          MSGTYPE::ERR, QVFormatMessage("No script of foreign key %1!s! can be written", {script->GetName()}),
          "Attempting to break dependency cycle(s)", 0, "ScriptText", -1);
      return -1;
    }
    for (const SCRIPTAS_TYPE* kind : {&breakKind, &restoreKind}) {
      const int32_t rc = engine->ScriptAs(*kind, flags);
      // The sign is tested first because a negative code can have the stop bit set too: -1 & 4096
      // is 4096.
      if (rc > 0 && (rc & RC_STOPPED)) return RC_STOPPED;
      // A key left out of either script would stop the data or stay broken.
      if (rc < 0 || engine->GetScriptText(*kind).empty()) {
        CQVMsg::Get().SetLastMessage(
            MSGTYPE::ERR,
            QVFormatMessage("Failed to script %1!s! of foreign key %2!s!", {kind->GetLabel(), script->GetName()}),
            "Attempting to break dependency cycle(s)", 0, "ScriptText", -1);
        return -1;
      }
    }
    engines.push_back(engine);
  }
  return 0;
}

std::vector<std::string> COstrelCmpTreeScriptList::GetNotRestored(const SCRIPTAS_TYPE& breakKind,
                                                                  const SCRIPTAS_TYPE& restoreKind) {
  std::vector<std::string> out;
  const std::vector<int32_t> broke = GetResults(breakKind);
  const std::vector<int32_t>& restored = GetResults(restoreKind);
  // Only a restore that ran and failed is listed, not one left at NOT_RUN.
  for (size_t i = 0; i < m_vScripts.size() && i < broke.size() && i < restored.size(); ++i)
    if (broke[i] == 0 && restored[i] == -1) out.push_back(m_vScripts[i]->GetName());
  return out;
}

int32_t BreakDependencyCycle(FKRelationMap& relations, FKRelationMap& cycles, FKOrderQueue& queue,
                             const FKCONSTRAINT& handling, IOstrelBreakEdgeScripter& scripter,
                             COstrelCmpTreeScriptList& list) {
  if (!handling.HasHandling()) return -1;
  FKCyclePaths paths;
  FindFKCyclePaths(cycles, paths);
  if (paths.empty()) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to identify a dependency cycle. Please contact support",
                                 "Attempting to break dependency cycle(s)", 0, "BreakCycle", -1);
    return -1;
  }
  FKBreakEdges edges;
  if (!ChooseFKBreakEdges(cycles, paths, edges)) return -1;
  int32_t rc = 0;
  for (const auto& [a, b] : edges) {
    std::unique_ptr<IOstrelBreakEdgeScript> script;
    rc = scripter.ScriptBreakEdge(a, b, handling, script);
    if (rc < 0) return rc;
    if (!script) {
      CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to create script as object",
                                   "Attempting to break dependency cycle(s)", 0, "BreakDependencyCycle", -1);
      return -1;
    }
    // The script joins the list before the stop test, so the list owns it even when the run ends
    // here.
    list.Add(std::move(script));
    if (rc & COstrelCmpTreeScriptList::RC_STOPPED) return rc;
    // Each link is stored at both ends, so both must go: b from the Out set of a, and a from the
    // In set of b.
    auto ai = relations.find(a);
    if (ai != relations.end()) ai->second[FKTYPE::Out].erase(b);
    auto bi = relations.find(b);
    if (bi != relations.end()) bi->second[FKTYPE::In].erase(a);
  }
  // Ordering starts again from all relations, not just the former cycles. Whatever remains in
  // `cycles` afterwards could not be ordered, so a cycle is still there.
  cycles = relations;
  queue.clear();
  OrderFKDependencies(cycles, queue, FKTYPE::In, true);
  if (!cycles.empty()) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Inconsistent break cycle(s) information. Please contact support",
                                 "Attempting to break dependency cycle(s)", 0, "BreakDependencyCycle", -1);
    return -1;
  }
  return rc;
}
