// Breaks a foreign-key cycle of a synchronize run through the program's
// script-as engine: the keys of the referencing table that reference the
// other table are read from the side's catalogue and handed to an engine
// of the side as their XML; the engine scripts the handling's break and
// restore kinds from the repository's templates and runs them on a
// connection of the side, or hands them out for a script.
#pragma once

#include <string>

#include "tlymcmp/tree/cmptreescriptlist.h"

class COstrelFcd;
class CQVTr;

class COstrelEngineBreakEdgeScripter : public IOstrelBreakEdgeScripter {
 public:
  COstrelEngineBreakEdgeScripter(COstrelFcd* fcd, int side) : m_pFcd(fcd), m_nSide(side & 1) {}
  // 0 with `out` set; 1 when the referencing table has no such key; -1
  // without an engine, a connection or the catalogue's answer (reported).
  int32_t ScriptBreakEdge(const tagDBObject& referenced, const tagDBObject& referencing, const FKCONSTRAINT& handling,
                          std::unique_ptr<IOstrelBreakEdgeScript>& out) override;
  // The keys' XML as the engine's producers write it, names as identifiers
  // of the connection; empty when no key of `referencing` references
  // `referenced`. `names` gets "table.key" of each.
  static std::string KeysXML(CQVTr& tr, const tagDBObject& referenced, const tagDBObject& referencing,
                             std::string& names, bool& failed);

 private:
  COstrelFcd* m_pFcd;
  int m_nSide;
};

// Breaks the cycles left in `cycles` (BreakDependencyCycle) with the
// scripter `own` when given, else through the program's script-as engine on
// the facade's side when the program gives one: the break's result, with
// `tried` true; -1 with `tried` false when the handling breaks no key or
// nothing can script one.
int32_t BreakCyclesOnSide(IOstrelBreakEdgeScripter* own, COstrelFcd* fcd, int side, FKRelationMap& relations,
                          FKRelationMap& cycles, FKOrderQueue& queue, const FKCONSTRAINT& handling,
                          COstrelCmpTreeScriptList& list, bool& tried);
// Whether the repository scripts disabling or dropping a foreign key of the
// connection's product: a handling would break its cycles.
bool HasFKBreakTemplates(const CQVTr* tr);
