// A static text that can say how wide its text needs it to be.
#pragma once

#include <wx/stattext.h>

#include <cstdint>

class CQVStatic : public wxStaticText {
 public:
  // Flags of GetDefaultWidth: room for a margin on one side, on the other.
  static constexpr uint32_t MARGIN_ONE = 2;
  static constexpr uint32_t MARGIN_TWO = 4;

  CQVStatic() = default;
  using wxStaticText::wxStaticText;

  // The width of the text in the pool's normal font, plus 4 pixels (at 96
  // DPI) for flag 2 and 4 more for flag 4.
  int GetDefaultWidth(const char* text, uint32_t flags);
  // The pool's normal font for this window (wxStaticText::GetFont is the
  // toolkit's own).
  const wxFont* GetFont();
};
