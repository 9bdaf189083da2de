// The scripts that break foreign-key cycles for a synchronize run or a
// generated sync script: one object per broken key, each able to run the
// script that drops or disables the key and the one that restores it, or to
// hand both out as text. The list runs one kind of script over all of
// them and keeps, per kind, each object's result.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tlymcmp/tree/cmptreedeporder.h"

class COstrelScriptAs;
class SCRIPTAS_TYPE;

// One broken key's scripts.
class IOstrelBreakEdgeScript {
 public:
  virtual ~IOstrelBreakEdgeScript() = default;
  // Runs the script of `kind`: 0 done, 4096 stopped, negative failed; the
  // counts of statements run and of those that failed.
  virtual int32_t ExecuteScript(const SCRIPTAS_TYPE& kind, uint32_t flags, int32_t& statements, int32_t& failed) = 0;
  // The key's name, for the conclusion of the task.
  virtual std::string GetName() const = 0;
  // The engine that scripts the key's statements as text, for a script
  // that writes them instead of running them; null when it only runs them.
  virtual COstrelScriptAs* GetScriptAs() { return nullptr; }
};

class COstrelCmpTreeScriptList {
 public:
  // A result of an object that did not run.
  static constexpr int32_t NOT_RUN = INT32_MIN;
  // Runs even when the task has been told to stop.
  static constexpr uint32_t FLAG_IGNORE_STOP = 4;
  static constexpr int32_t RC_STOPPED = 4096;

  void Add(std::unique_ptr<IOstrelBreakEdgeScript> script) { m_vScripts.push_back(std::move(script)); }
  size_t size() const { return m_vScripts.size(); }
  bool empty() const { return m_vScripts.empty(); }
  void clear() {
    m_vScripts.clear();
    m_mapResults.clear();
  }
  IOstrelBreakEdgeScript* at(size_t i) const { return m_vScripts.at(i).get(); }

  // Runs the scripts of `kind` over the objects in order. With an `earlier`
  // kind only the objects whose earlier script ran well run now. `stopped`
  // tells whether the task has been told to stop. 0, or 4096 when stopped.
  int32_t Execute(const SCRIPTAS_TYPE& kind, uint32_t flags, const SCRIPTAS_TYPE* earlier,
                  const std::function<bool()>& stopped);
  // The results of `kind`, one per object; NOT_RUN for each when none ran.
  std::vector<int32_t>& GetResults(const SCRIPTAS_TYPE& kind);
  // Scripts the break and the restore kind of every object as text with the
  // SQL options `flags`, for a script that writes the statements; `engines`
  // gets each object's engine, in order. 0; 4096 when stopped; -1 when an
  // object has no engine or a script fails or is empty (reported).
  int32_t ScriptText(const SCRIPTAS_TYPE& breakKind, const SCRIPTAS_TYPE& restoreKind, uint32_t flags,
                     std::vector<const COstrelScriptAs*>& engines);
  // The names of the keys that were broken but whose restore failed.
  std::vector<std::string> GetNotRestored(const SCRIPTAS_TYPE& breakKind, const SCRIPTAS_TYPE& restoreKind);

  static bool IsGood(int32_t result) { return result >= 0 && !(result & RC_STOPPED); }

 private:
  std::vector<std::unique_ptr<IOstrelBreakEdgeScript>> m_vScripts;
  std::map<uint32_t, std::vector<int32_t>> m_mapResults;
};

// ---- breaking foreign-key cycles

class FKCONSTRAINT;

// Scripts the keys of `referencing` that reference `referenced` with the
// handling's break and restore kinds.
class IOstrelBreakEdgeScripter {
 public:
  virtual ~IOstrelBreakEdgeScripter() = default;
  // 0 (or a positive status) done, 4096 stopped, negative failed; `out` is
  // the key's scripts, null when they could not be made.
  virtual int32_t ScriptBreakEdge(const tagDBObject& referenced, const tagDBObject& referencing,
                                  const FKCONSTRAINT& handling, std::unique_ptr<IOstrelBreakEdgeScript>& out) = 0;
};

// Breaks the cycles left in `cycles` by scripting one link of each away
// (the scripts join `list`), removes those links from `relations`, and
// orders all related tables again into `queue`. -1 when the handling cannot
// break keys or a cycle cannot be broken; else the last scripting result.
int32_t BreakDependencyCycle(FKRelationMap& relations, FKRelationMap& cycles, FKOrderQueue& queue,
                             const FKCONSTRAINT& handling, IOstrelBreakEdgeScripter& scripter,
                             COstrelCmpTreeScriptList& list);
