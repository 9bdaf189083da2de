// What the main library asks of the script-as engine: a script of one kind
// for the dialect of the engine's connection, and its text. The engine itself
// lives with the panes; the main library holds it through this interface.
#pragma once

#include <cstdint>
#include <string>

class BREAKFKTYPE;
class CQVTr;
class IDENTITYCOL;
class NODE;
class SCRIPTAS_TYPE;
class SYNCDATAOP;
namespace plt {
class Event;
}

class COstrelScriptAs {
 public:
  virtual ~COstrelScriptAs() = default;
  // The connection the engine scripts for; null when it has none.
  virtual CQVTr* GetTrans() const = 0;
  // Scripts `kind` with the engine's options for its connection's dialect
  // and the given option flags: 0 done, 4096 stopped, negative failed.
  virtual int32_t ScriptAs(const SCRIPTAS_TYPE& kind, uint32_t optionFlags) = 0;
  // The text of the last script of `kind`.
  virtual std::string GetScriptText(const SCRIPTAS_TYPE& kind) const = 0;
  // What the engine scripts as, for messages ("XML" unless it says).
  virtual std::string GetScriptAsName() const { return "XML"; }
  // Given before a comparison side scripts its rows as XML on a worker of
  // its own when the caller waits for the engine to set it (the run's end
  // releases the caller too); null once nobody waits.
  virtual void SetScriptAsXMLEvent(plt::Event* event) { (void)event; }

  // Takes `xml` as the object's XML form, as a producer of the engine's
  // library writes it, in place of any before: false when the engine takes
  // none.
  virtual bool SetXML(const std::string& xml) {
    (void)xml;
    return false;
  }
  // Whether the engine runs its scripts itself (ExecuteScript); one that
  // does not only hands out their text.
  virtual bool CanExecuteScript() const { return false; }
  // Flag of ExecuteScript: the run goes to its end even when the calling
  // worker is told to stop.
  static constexpr uint32_t EXECUTE_NO_STOP = 0x4;
  // Runs the text of `kind` (scripted before) statement by statement on a
  // connection of the engine's side taken for the run, for the foreign keys
  // of the node's table: the executor's result (0 or 4096), negative when
  // the run failed; with no statement to run, 0, unless a restore leaves
  // keys of the XML missing from the side: then negative, and they are
  // named. errorLimit -1: no limit. An engine that runs nothing answers -1.
  virtual int32_t ExecuteScript(const SCRIPTAS_TYPE& kind, const BREAKFKTYPE& reason, NODE* node, int64_t& executed,
                                int64_t& errors, uint32_t flags, const SYNCDATAOP& op, int64_t errorLimit) {
    (void)kind, (void)reason, (void)node, (void)flags, (void)op, (void)errorLimit;
    executed = errors = 0;
    return -1;
  }
  int32_t ExecuteScript(const SCRIPTAS_TYPE& kind, const BREAKFKTYPE& reason, NODE* node, uint32_t flags,
                        const SYNCDATAOP& op, int64_t errorLimit) {
    int64_t executed = 0, errors = 0;
    return ExecuteScript(kind, reason, node, executed, errors, flags, op, errorLimit);
  }
  // The same for the identity column of the node's table: nothing to run
  // is no failure (the executor's result comes back).
  virtual int32_t ExecuteScript(const SCRIPTAS_TYPE& kind, const IDENTITYCOL& handling, NODE* node, uint32_t flags,
                                const SYNCDATAOP& op, int64_t errorLimit) {
    (void)kind, (void)handling, (void)node, (void)flags, (void)op, (void)errorLimit;
    return -1;
  }
};
