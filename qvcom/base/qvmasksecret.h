// Secrets of connection strings kept out of logs: a command line may carry a
// connection string with its password.
#pragma once

#include <string>
#include <string_view>

// The text with the value of every connection-string attribute whose key ends
// in "pwd" or "password" (any case: PWD=..., Pwd={...}, TrustStorePassword=...)
// replaced by a fixed mask. A bare value ends at ';', a quote or the end of the
// text; a braced one at its closing brace ("}}" inside stands for "}"), or at
// the end of the text when it has none.
std::string QVMaskConnectSecrets(std::string_view text);
