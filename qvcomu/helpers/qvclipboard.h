// Copying text to the system clipboard as Unicode text. Failures are reported
// to the message hub under the caption "Copy To Clipboard"; the clipboard is
// closed again on every path.
#pragma once

#include <wx/string.h>

#include <cstdint>

// UTF-8 text (bytes that are not UTF-8 arrive as U+FFFD). 0, or -1 on failure.
// The second argument is not used.
int32_t CopyToClipboardA(const char* text, uint32_t = 0);
// UTF-16 text (an unpaired surrogate arrives as U+FFFD). 0 or -1.
int32_t CopyToClipboardW(const char16_t* text, uint32_t = 0);

// Puts text on the clipboard, which the caller has opened; false when the
// display refused it. Every copy of the program goes through here: the
// toolkit keeps the data of the last copy until it loses the clipboard, and
// loses track of it when another program's copy and this one's cross (the
// next copy then replaces it unfreed), so the data it holds is freed first.
bool SetOpenClipboardText(const wxString& text);
