#pragma once
// The Properties toolbar, one button per item type, registered for tests
// that make the pane without the program's resources.
#include "qvcomu/helpers/qvresource.h"
#include "tlymcomu/types/toolbartype.h"

inline void RegisterPropertiesToolbar() {
  QVToolBarDef bar;
  if (QVLoadToolBar(TOOLBARTYPE_PROPERTIES::Default.GetResourceID(), bar)) return;
  QVToolBarDef buttons;
  for (const PROPERTIES_TYPE* type : TOOLBARTYPE_PROPERTIES::Default.GetItemTypes()) buttons.push_back(type->GetCmdID());
  QVRegisterToolBar(TOOLBARTYPE_PROPERTIES::Default.GetResourceID(), buttons);
}
