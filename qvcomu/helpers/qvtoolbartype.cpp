/*
 * Defines the toolbar display modes and the empty toolbar type, and matches codes with trailing
 * white space trimmed.
 */
#include "qvcomu/helpers/qvtoolbartype.h"

const TOOLBARDISPLAY TOOLBARDISPLAY::Icon("TDISICON", "Icon");
const TOOLBARDISPLAY TOOLBARDISPLAY::IconText("TDISITXT", "Icon and Text");
const TOOLBARDISPLAY TOOLBARDISPLAY::Text("TDISTXT", "Text");

bool TOOLBARDISPLAY::IsCD(const char* cd) const { return qvconst_detail::TrimCode(cd) == m_szCD; }

// constinit makes the compiler reject a None that would need start-up code.
constinit const TOOLBARTYPE_ANC TOOLBARTYPE_ANC::None{NoneTag{}};

bool TOOLBARTYPE_ANC::IsCD(const char* cd) const { return qvconst_detail::TrimCode(cd) == m_szCD; }
