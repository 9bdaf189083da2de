// The interactive start: `tlymatch --window [-p PROFILE] [-m]` brings the
// services up in order, connects the profile's embedded repository (created
// on first start), initialises the toolkit and shows the main window. The
// application's posted messages are pumped from the toolkit's event loop.
// Closing the window, SIGTERM or SIGINT runs the application's close
// procedure, and the process ends when it has finished.
#pragma once

#include <string>
#include <vector>

namespace tlyapp {

class CConsoleLog;

// Whether the arguments ask for the window (--window). The command-line
// program asks it too, before it starts the window program.
inline bool IsInteractiveStart(const std::vector<std::string>& args) {
  for (const std::string& a : args)
    if (a == "--window") return true;
  return false;
}
// Starts with the window and runs until it is closed; the process status (0,
// or 255 when the start failed: bad arguments, no display, a toolkit that
// would not start). `console` is the terminal's log: once the repository is
// connected it also shows the status lines, as the window has no message pane
// yet.
int RunInteractive(const std::vector<std::string>& args, CConsoleLog& console);

}  // namespace tlyapp
