// What the main library asks of the script-as engine: a script of one kind
// for the dialect of the engine's connection, and its text. The engine itself
// lives with the panes; the main library holds it through this interface.
#pragma once

#include <cstdint>
#include <string>

class CQVTr;
class SCRIPTAS_TYPE;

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
};
