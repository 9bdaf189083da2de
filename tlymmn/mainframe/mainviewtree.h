// The frame's view while the main view with its tab controls is not part of
// the program: the workspace tree filling the frame, handed to the
// application facade as its tree and its main view.
#pragma once

#include <wx/panel.h>

#include <functional>
#include <memory>

#include "tlymmn/app/mainview.h"
#include "tlymmn/mainframe/mainframeview.h"

class CTreeCtrlOstrel;
class CTreeCtrlOstrelWs;
class COstrelCmpRootTreeStore;
class IOstrelTree;

class CMainViewTree : public wxPanel, public IMainFrameView, public CWOstrel {
 public:
  CMainViewTree(wxWindow* parent, wxWindowID id);
  ~CMainViewTree() override;

  CTreeCtrlOstrel* GetTree() const { return m_pTree; }
  IOstrelTree* GetFacadeTree() const;
  // What Quit does once the facade has closed everything (the frame goes).
  void SetQuitHandler(std::function<void(int32_t)> fn) { m_fnQuit = std::move(fn); }

  // ---- IMainFrameView
  wxWindow* GetViewWnd() override { return this; }
  CWOstrel* GetOstrel() override { return this; }

  // ---- CWOstrel
  plt::WindowId GetTreeWnd() const override;
  void RefreshItem(NODE* node) override;
  int32_t GetTabIndex(const CWndOstrelBase*) const override { return -1; }
  bool FlushLogPanes() override { return false; }
  void ShowWaitCursor() override {}
  void Quit(int32_t exitCode) override;

 private:
  CTreeCtrlOstrel* m_pTree = nullptr;
  std::unique_ptr<CTreeCtrlOstrelWs> m_pWs;
  std::unique_ptr<COstrelCmpRootTreeStore> m_pStore;
  std::function<void(int32_t)> m_fnQuit;
  bool m_bQuit = false;
};
