/*
 * Answers key, index and foreign-key questions about a table pair by passing each to a per-side
 * store. The concrete constructors create one store for side 0 and one for side 1 and register
 * them through SetDo; later calls fetch the store of the side asked for, cast it to its own type
 * and return its answer. The foreign-key directions share a base that forwards but creates no
 * stores, so the template at the end supplies them.
 */
#include "tlymcob/compare/ostrelcmptablekeys.h"

#include <type_traits>

#include "tlymcob/retrieve/dostrelcmptablefk.h"
#include "tlymcob/retrieve/dostrelcmptableindex.h"
#include "tlymcob/retrieve/dostrelcmptablepk.h"

COstrelCmpTablePK::COstrelCmpTablePK(IOstrelCmpTableFcd* fcd, COstrel* owner)
    : COstrelCmpTableMetaData(fcd, SYNCID::CMPTABLE_PK, owner) {
  for (int s : {0, 1}) SetDo(s, new CDOstrelCmpTablePK(this, static_cast<uint32_t>(s)));
}

CDOstrelCmpTablePK* COstrelCmpTablePK::GetDoPK(int side) const {
  // The cast is unchecked: it holds because the constructor registers this store type for both
  // sides, and registering another type would make it undefined behaviour.
  return static_cast<CDOstrelCmpTablePK*>(GetDoCmpSchObjMD(side));
}

uint64_t COstrelCmpTablePK::GetPrimaryKey(int side, std::vector<std::pair<std::string, int16_t>>& pairs) const {
  CDOstrelCmpTablePK* d = GetDoPK(side);
  // Without a store the list is emptied before 0 is returned, so a vector reused from side 0 with
  // two columns in it comes back empty for side 1.
  return d ? d->GetPrimaryKey(pairs) : (pairs.clear(), 0);
}

COstrelCmpTableIndex::COstrelCmpTableIndex(IOstrelCmpTableFcd* fcd, COstrel* owner)
    : COstrelCmpTableMetaData(fcd, SYNCID::CMPTABLE_INDEX, owner) {
  for (int s : {0, 1}) SetDo(s, new CDOstrelCmpTableIndex(this, static_cast<uint32_t>(s)));
}

CDOstrelCmpTableIndex* COstrelCmpTableIndex::GetDoIndex(int side) const {
  return static_cast<CDOstrelCmpTableIndex*>(GetDoCmpSchObjMD(side));
}

uint64_t COstrelCmpTableIndex::GetLongestUniqueIndex(int side,
                                                     std::vector<std::pair<std::string, int16_t>>& pairs) const {
  CDOstrelCmpTableIndex* d = GetDoIndex(side);
  return d ? d->GetLongestUniqueIndex(pairs) : (pairs.clear(), 0);
}

COstrelCmpTableFKAnc::COstrelCmpTableFKAnc(IOstrelCmpTableFcd* fcd, const SYNCID& kind, COstrel* owner)
    : COstrelCmpTableMetaData(fcd, kind, owner) {}

CDOstrelCmpTableFKAnc* COstrelCmpTableFKAnc::GetDoFK(int side) const {
  return static_cast<CDOstrelCmpTableFKAnc*>(GetDoCmpSchObjMD(side));
}

bool COstrelCmpTableFKAnc::HasSomeConstraintName(int side, const std::vector<uint64_t>& results) const {
  CDOstrelCmpTableFKAnc* d = GetDoFK(side);
  // A side without a store answers false, the same as when no constraint name is found.
  return d && d->HasSomeConstraintName(results);
}

int32_t COstrelCmpTableFKAnc::ScriptAsXML(int side, const std::vector<uint64_t>& results, SCRIPTASXML_PARAM& param) {
  CDOstrelCmpTableFKAnc* d = GetDoFK(side);
  // A missing store counts as failure, not as nothing to script.
  return d ? d->ScriptAsXML(results, param) : -1;
}

int32_t COstrelCmpTableFKAnc::ScriptSelfReferenceFK(int side, COstrelScriptAs& engine, std::ostream& xml,
                                                    const FKCONSTRAINT& handling, const SCRIPTAS_SQL_OPTION& options) {
  CDOstrelCmpTableFKAnc* d = GetDoFK(side);
  return d ? d->ScriptSelfReferenceRows(engine, xml, handling, options) : -1;
}

int32_t COstrelCmpTableFKAnc::ScriptBreakEdge(int side, COstrelScriptAs& engine, std::ostream& xml,
                                              const FKCONSTRAINT& handling, const tagDBObject& referenced,
                                              const SCRIPTAS_SQL_OPTION& options) {
  CDOstrelCmpTableFKAnc* d = GetDoFK(side);
  return d ? d->ScriptBreakEdgeRows(engine, xml, handling, referenced, options) : -1;
}

int32_t COstrelCmpTableFKAnc::ScriptChildFK(int side, COstrelScriptAs& engine, std::ostream& xml,
                                            const SCRIPTAS_SQL_OPTION& options) {
  CDOstrelCmpTableFKAnc* d = GetDoFK(side);
  return d ? d->ScriptChildRows(engine, xml, options) : -1;
}

template <class T>
COstrelCmpTableFK<T>::COstrelCmpTableFK(IOstrelCmpTableFcd* fcd, COstrel* owner)
    : COstrelCmpTableFKAnc(fcd, std::is_same_v<T, fkinTYPE> ? SYNCID::CMPTABLE_FKIn : SYNCID::CMPTABLE_FKOut, owner) {
  for (int s : {0, 1}) {
    // The same type test picks the SYNCID above, so kind and stores agree: fkoutTYPE gives
    // CMPTABLE_FKOut with two CDOstrelCmpTableFKOut. Any type but fkinTYPE lands there.
    if constexpr (std::is_same_v<T, fkinTYPE>)
      SetDo(s, new CDOstrelCmpTableFKIn(this, static_cast<uint32_t>(s)));
    else
      SetDo(s, new CDOstrelCmpTableFKOut(this, static_cast<uint32_t>(s)));
  }
}

// The constructor template is defined in this source file, so other units can link only the types
// instantiated here.
template class COstrelCmpTableFK<fkinTYPE>;
template class COstrelCmpTableFK<fkoutTYPE>;
