/*
 * Measures the text it is given, not the control's own label. Without a valid pool font the
 * window's current font measures it, and both flags together add two margins.
 */
#include "qvcomu/controls/qvstatic.h"

#include "qvcom/ui/qvdpi.h"
#include "qvcomu/helpers/qvwxstr.h"

int CQVStatic::GetDefaultWidth(const char* text, uint32_t flags) {
  int width = 0, height = 0;
  const wxFont* font = GetFont();
  wxStaticText::GetTextExtent(QVWx(text), &width, &height, nullptr, nullptr, font && font->IsOk() ? font : nullptr);
  if (flags & MARGIN_ONE) width += FromDIP(4);
  if (flags & MARGIN_TWO) width += FromDIP(4);
  return width;
}

const wxFont* CQVStatic::GetFont() { return CQVFontPool::Get().GetFont(this, FONTTYPE::Normal); }
