// Message boxes. The user-interface layer installs a handler that shows a real
// dialog; without one (tests, command-line runs, no window) the box is written
// to standard error and answered with the caller's default.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace plt {

// Returns the button id the user chose.
using MessageBoxHandler =
    std::function<int(void* owner, const std::string& text, const std::string& caption, uint32_t style)>;

void SetMessageBoxHandler(MessageBoxHandler handler);
bool HasMessageBoxHandler();
// Shows the box through the handler; without one prints it and returns `defaultAnswer`.
int ShowMessageBox(void* owner, const std::string& text, const std::string& caption, uint32_t style,
                   int defaultAnswer);

}  // namespace plt
