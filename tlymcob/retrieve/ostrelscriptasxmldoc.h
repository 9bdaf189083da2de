// What a table facade needs of a script-as engine to script a table as XML:
// the side it scripts, the kind of object it scripts and the stream its XML
// goes to. Engines that script tables implement it beside COstrelScriptAs.
#pragma once

#include <ostream>

class OBJECTTYPE;

class IOstrelScriptAsXMLDoc {
 public:
  virtual ~IOstrelScriptAsXMLDoc() = default;
  virtual int GetScriptSide() const = 0;
  virtual const OBJECTTYPE& GetScriptObjectType() const = 0;
  virtual std::ostream& GetXMLStream() = 0;
};
