// The window program's message boxes and toolkit assertions.
//
// A window program shows the message hub's questions, errors and
// information as the toolkit's message dialog; a batch keeps the hub's
// no-prompt answers and installs neither. A failed toolkit assertion never
// opens a dialog or ends the program: it is logged as an error on the
// Application log and on standard error, and counted so that a test can
// fail when one was logged.
#pragma once

#include <cstdint>
#include <string>

#include "platform/msgbox.h"

// Installs the dialog as the message hub's box handler.
void QVInstallMessageBoxUI();
// The dialog for one box; called on the window thread. Returns the answer
// in the hub's numbering (IDOK, IDYES, ...).
int QVShowMessageBoxUI(const plt::MessageBoxParams& box);

// Installs the assertion handler that logs instead of asking.
void QVInstallAssertLog();
// How many toolkit assertions failed since the start, and the last one's text.
uint32_t QVGetAssertCount();
std::string QVGetLastAssert();
// The line an assertion is logged with (also what tests look for).
std::string QVFormatAssert(const std::string& file, int line, const std::string& func, const std::string& cond,
                           const std::string& msg);
