// Starting other programs from the main view: the diff application of the
// options and a program the user chooses to open a created file with. A
// program is started by its argument vector, never through a shell, and
// only when it is an executable file.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The program a setting names, as a full path: an absolute path, or a bare
// name found on PATH. Empty, with the reason, when it names no executable
// regular file (a folder, a missing file, one without execute permission, a
// relative path with a folder part, control characters).
std::string ResolveProgram(const std::string& setting, std::string& reason);
// Starts the program with the arguments without waiting for it. 0; -1 when
// it is refused or cannot be started, reported to the message hub as a
// warning under the caption.
int32_t RunProgram(const std::string& setting, const std::vector<std::string>& args, const char* caption);

// Asks the user for the program to open a file with; empty when cancelled.
// Tests put their own chooser in place of the file dialog.
using ProgramChooser = std::function<std::string(const std::string& file)>;
void SetProgramChooser(ProgramChooser chooser);
std::string ChooseProgram(const std::string& file);
