// What a table facade needs of a script-as engine to script a table as XML:
// the side it scripts, the kind of object it scripts and the stream its XML
// goes to. Engines that script tables implement it beside COstrelScriptAs.
// A scripting run also tells the engine's owner window when it begins and
// ends, names the object it scripts, marks the engine's XML complete, and
// may script a nested document (the identity facts of a table) on a fresh
// engine of the same side and connection.
#pragma once

#include <memory>
#include <ostream>
#include <string>

#include "tlymmn/dataobject/ostrelscriptas.h"

class OBJECTTYPE;
namespace plt {
class Window;
}

class IOstrelScriptAsXMLDoc {
 public:
  // Posted to the owner window: a run began; a run ended (wParam its
  // outcome, lParam the engine).
  static constexpr uint32_t WM_SCRIPTASXML_BEGIN = 34259;
  static constexpr uint32_t WM_SCRIPTASXML_END = 34261;

  virtual ~IOstrelScriptAsXMLDoc() = default;
  virtual int GetScriptSide() const = 0;
  virtual const OBJECTTYPE& GetScriptObjectType() const = 0;
  virtual std::ostream& GetXMLStream() = 0;
  // The window told of runs; none by default.
  virtual plt::Window* GetParentWindow() const { return nullptr; }
  // The SQL name of the object the run scripts.
  virtual void SetScriptName(const std::string& name) { (void)name; }
  // The XML is complete and may be used: set at the end of a run that
  // neither failed nor was stopped.
  virtual void SetScriptedAsXML(bool scripted) { (void)scripted; }
  virtual bool IsScriptedAsXML() const { return false; }
  // A fresh engine of the same side, kind and connection whose XML is its
  // own; null when the engine makes none.
  virtual std::unique_ptr<COstrelScriptAs> NewXMLScriptObject() { return nullptr; }
};
