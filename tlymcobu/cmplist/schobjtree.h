// Where the schema-object lists and views reach the workspace: the
// application facade, its tree window and the node selected in it (each null
// when the program has none, as in a test without a main window).
#pragma once

#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/tree/treectrlostrel.h"
#include "tlymmn/tree/treectrlostrelws.h"
#include "tlymmn/workspace/workspaceui.h"

namespace schobjui {

inline COstrelAppFcd* App() { return COstrelAppFcd::Exists() ? COstrelAppFcd::Get() : nullptr; }

// The program hands the facade an adapter over its tree control; a window
// without the program may hand the control itself.
inline CTreeCtrlOstrel* Tree() {
  COstrelAppFcd* app = App();
  IOstrelTree* tree = app ? app->GetTree() : nullptr;
  if (auto* ws = dynamic_cast<CTreeCtrlOstrelWs*>(tree)) return &ws->GetCtrl();
  return dynamic_cast<CTreeCtrlOstrel*>(tree);
}

// What takes the objects a list adds to the tree: the control, or a tree
// that takes them itself.
inline IOstrelTreeObjectSink* ObjectSink() {
  if (CTreeCtrlOstrel* ctrl = Tree()) return ctrl;
  COstrelAppFcd* app = App();
  return dynamic_cast<IOstrelTreeObjectSink*>(app ? app->GetTree() : nullptr);
}

inline NODE* TreeSelection() {
  COstrelAppFcd* app = App();
  IOstrelTree* tree = app ? app->GetTree() : nullptr;
  return tree ? tree->GetSelected() : nullptr;
}

}  // namespace schobjui
