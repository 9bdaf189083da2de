// What the main library asks of the script-as engine: a script of one kind
// for the dialect of the engine's connection, and its text. The engine itself
// lives with the panes; the main library holds it through this interface.
#pragma once

#include <cstdint>
#include <string>

class CQVTr;
class SCRIPTAS_TYPE;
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
};
