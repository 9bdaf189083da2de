// Where the schema-object lists and views reach the workspace: the
// application facade, its tree window and the node selected in it (each null
// when the program has none, as in a test without a main window).
#pragma once

#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/tree/treectrlostrel.h"
#include "tlymmn/workspace/workspaceui.h"

namespace schobjui {

inline COstrelAppFcd* App() { return COstrelAppFcd::Exists() ? COstrelAppFcd::Get() : nullptr; }

inline CTreeCtrlOstrel* Tree() {
  COstrelAppFcd* app = App();
  return dynamic_cast<CTreeCtrlOstrel*>(app ? app->GetTree() : nullptr);
}

inline NODE* TreeSelection() {
  COstrelAppFcd* app = App();
  IOstrelTree* tree = app ? app->GetTree() : nullptr;
  return tree ? tree->GetSelected() : nullptr;
}

}  // namespace schobjui
