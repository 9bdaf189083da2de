// Helpers shared by the catalogue objects.
#pragma once

#include <cstdint>
#include <string>

class CQVTr;

// The text with the driver's search-pattern escape put before every "_", "%"
// and escape character, so that a name given to a pattern argument of a
// catalogue function matches only itself. Unchanged when the driver has no
// escape character or the text is null.
std::string QVEscapeSearchPattern(CQVTr* tr, const char* text);

// Catalogue functions of some drivers fail inside an open transaction. Turning
// auto-commit on for them would commit the caller's work, so the call is
// refused instead: reports the refusal and returns -1; 0 when the call may run.
int16_t QVCatalogCallAllowed(CQVTr* tr, const char* caption, const char* routine);
