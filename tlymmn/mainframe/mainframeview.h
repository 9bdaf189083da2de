// What the main frame needs of the view that fills its client area: the
// window, the application facade's side of it, and the title it gives the
// frame. The frame asks a factory for it while it is being created.
#pragma once

#include <string>

class CTabCtrlOstrelMain;
class CWOstrel;
class wxMenu;
class wxTreeCtrl;
class wxWindow;

class IMainFrameView {
 public:
  virtual ~IMainFrameView() = default;
  virtual wxWindow* GetViewWnd() = 0;
  virtual CWOstrel* GetOstrel() = 0;
  // The frame's title; empty keeps the application's title.
  virtual std::string GetTitle() const { return {}; }
  // The main tab control, whose current tab the browser keys act on.
  virtual CTabCtrlOstrelMain* GetTabCtrlMain() { return nullptr; }
  // The workspace tree, whose root items the frame collapses.
  virtual wxTreeCtrl* GetWorkspaceTree() { return nullptr; }
  // Fills the popup of the recently created files, which the frame rebuilds
  // each time the menu bar opens.
  virtual void BuildRecentFilesMenu(wxMenu* popup) { (void)popup; }
};
