// Text between the program (UTF-8 in std::string) and the toolkit (wxString).
#pragma once

#include <wx/string.h>

#include <string>

// Bytes that are not UTF-8 show as U+FFFD instead of emptying the text.
wxString QVWx(const std::string& text);
wxString QVWx(const char* text);
std::string QVUtf8(const wxString& text);
