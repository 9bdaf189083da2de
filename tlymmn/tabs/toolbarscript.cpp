/*
 * Supplies two combo box toolbars with widths that follow the display, 50 scaled units or 11 font
 * heights (height 16 gives 176), and text button entries.
 */
#include "tlymmn/tabs/toolbarscript.h"

#include "qvcom/ui/qvdpi.h"
#include "qvcomu/helpers/qvresource.h"

int CToolbarOstrelItemScript::GetComboWidth() const { return CQVDpiInfo(this).scaleText(50); }

int CToolbarOstrelScriptAs::GetComboWidth() const {
  return 11 * CQVFontPool::Get().GetDefaultFontHeight(const_cast<CToolbarOstrelScriptAs*>(this));
}

int CToolbarOstrelScriptAs::GetTextButtonInfo(std::vector<tagButtonInfo>& list) {
  list = {{ID_COPY_ALL, "Copy All", true}, {ID_OPTIONS, "Options", false}};
  return 2;
}
