// Message boxes. The user-interface layer installs a handler that shows a real
// dialog; without one (tests, command-line runs, no window) the box is written
// to standard error and answered with the caller's default. Answers keep the
// platform's numbering (IDOK 1, IDCANCEL 2, ... IDNO 7).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace plt {

struct MessageBoxParams {
  void* owner = nullptr;
  std::string text;
  std::string caption;
  uint32_t style = 0;  // button set, icon, default button, MB_HELP
  uintptr_t helpID = 0;  // context help id; 0 for none
  void (*helpCallback)(uintptr_t helpID) = nullptr;  // the Help button's action
};

// Returns the button id the user chose.
using MessageBoxHandler = std::function<int(const MessageBoxParams& box)>;

void SetMessageBoxHandler(MessageBoxHandler handler);
bool HasMessageBoxHandler();
// Shows the box through the handler; without one prints it and returns `defaultAnswer`.
int ShowMessageBox(const MessageBoxParams& box, int defaultAnswer);
inline int ShowMessageBox(void* owner, const std::string& text, const std::string& caption, uint32_t style,
                          int defaultAnswer) {
  MessageBoxParams box;
  box.owner = owner;
  box.text = text;
  box.caption = caption;
  box.style = style;
  return ShowMessageBox(box, defaultAnswer);
}

// The application's help: opens it at a context id (nothing without a handler).
void SetHelpHandler(std::function<void(uintptr_t contextID)> handler);
void ShowHelp(uintptr_t contextID);

}  // namespace plt
