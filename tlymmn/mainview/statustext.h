// Texts of the status bar and of the tray icon: the repository tooltip and
// the tip given to the shell's notification area.
#pragma once

#include <cstddef>
#include <string>

// The shell's tip field holds 128 bytes with its terminating zero.
constexpr size_t NOTIFY_TIP_MAX = 127;

// Not connected: "Not Connected to Repository". Connected: the lines
// "Server: ...", "Database: ..." and "Login ID: ...", each only when its
// value is not empty, joined by "\n".
std::string FormatRepositoryTooltip(bool connected, const std::string& server, const std::string& database,
                                    const std::string& login);
// The tray tip: the application's name, then the scheduler's and the run
// command's tips on lines of their own when they are not empty.
std::string FormatNotifyIconTip(const std::string& app, const std::string& scheduler, const std::string& runCmd);
// The text as the shell's tip field takes it: unchanged below 128 bytes;
// otherwise cut at a character boundary so that "..." ends it within 127
// bytes (a multi-byte character is never split).
std::string FitNotifyIconTip(const std::string& text);
