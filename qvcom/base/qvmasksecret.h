// Secrets of connection strings kept out of logs: a command line may carry a
// connection string with its password.
#pragma once

#include <string>
#include <string_view>

// The text with the value of every connection-string attribute whose key ends
// in "pwd" or "password" (any case: PWD=..., Pwd={...}, TrustStorePassword=...)
// replaced by a fixed mask. Blanks and tabs may stand around '='. A bare value
// ends at ';', at the end of the text, or at the closing quote of a quoted
// stretch it stands in (a quoted command-line argument); quotes elsewhere in
// it are its own. A braced value ends at its closing brace ("}}" inside
// stands for "}"), or at the end of the text when it has none.
std::string QVMaskConnectSecrets(std::string_view text);
