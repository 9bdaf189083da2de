// Draws a control in its parent's font: the mix-in of controls that paint
// their own text (the hyperlink label).
#pragma once

#include <wx/font.h>
#include <wx/window.h>

#include "qvcom/ui/qvdpi.h"

template <class T>
class MXQVParentFont : public T {
 public:
  // The parent's font when there is a parent with one, else the pool's normal
  // font for this window. (T::GetFont is the toolkit's own.)
  wxFont GetFont() {
    if (wxWindow* parent = this->GetParent()) {
      wxFont font = parent->GetFont();
      if (font.IsOk()) return font;
    }
    const wxFont* pooled = CQVFontPool::Get().GetFont(this, FONTTYPE::Normal);
    return pooled ? *pooled : wxFont();
  }
};
