// Where the comparisons get their script-as engines. The engine lives in the
// application core, above the comparison engine: the program installs a
// maker here at start; without one no engine is made (and the foreign-key
// and identity steps of a synchronisation are left out).
#pragma once

#include <functional>
#include <memory>

class COstrelFcd;
class COstrelScriptAs;
class OBJECTTYPE;
class SCRIPTAS_TYPE;

namespace cmpscriptas {
using Factory = std::function<std::unique_ptr<COstrelScriptAs>(COstrelFcd* fcd, int side, const OBJECTTYPE& kind,
                                                               const SCRIPTAS_TYPE& as)>;
void SetFactory(Factory factory);
bool HasFactory();
// An engine of the facade's side scripting objects of `kind` as `as`; null
// without a facade or a maker.
std::unique_ptr<COstrelScriptAs> Create(COstrelFcd* fcd, int side, const OBJECTTYPE& kind, const SCRIPTAS_TYPE& as);
}  // namespace cmpscriptas
