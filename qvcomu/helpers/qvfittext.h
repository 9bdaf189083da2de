// Fitting a text into the room a line leaves it: the line is `inches` wide
// and also holds a reserve text (a caption with placeholders, a label); the
// text is cut at its end with "..." to the width that is left.
#pragma once

#include <wx/gdicmn.h>

#include <cstdint>
#include <string>

class wxWindow;

// Flag of FitText: the result carries no "...", and "..." in the reserve
// text takes no room.
constexpr uint32_t QV_FITTEXT_NO_ELLIPSIS = 1;
// Ends the list of reserve string ids.
constexpr uint32_t QV_FITTEXT_END = 0xFFFFFFFFu;

// Each shortens `text` in place and returns it. Texts are UTF-8 and are cut
// between characters, never inside one. A null window leaves the text as it is.
const std::string& FitText(wxWindow* wnd, std::string& text);
// The reserve text is the string resource `reserveId` (empty when there is none).
const std::string& FitText(wxWindow* wnd, std::string& text, uint32_t reserveId, float inches, uint32_t flags);
const std::string& FitText(wxWindow* wnd, std::string& text, const char* reserve, float inches, uint32_t flags);
// Fits the text once for each string id of the list (ended by
// QV_FITTEXT_END) and keeps the shortest result: the one the widest reserve
// text leaves.
const std::string& FitText(wxWindow* wnd, std::string& text, const uint32_t* reserveIds, float inches,
                           uint32_t flags);

// The extent of the text in the window's own font.
wxSize& CalcTextSize(wxSize& out, wxWindow* wnd, const char* text);
// The whole text of an edit field or a combo box when it is wider than the
// room the control shows it in: the client width less the edit's margins, or
// for a combo box less one window edge of `dpiWnd` on each side (and no wider
// than its edit part). False, with an empty text, when the text fits, is
// empty or the window is neither.
bool QVClippedControlText(const wxWindow* ctl, const wxWindow* dpiWnd, std::string& text);
