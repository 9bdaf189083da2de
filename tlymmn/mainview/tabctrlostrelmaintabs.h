// The main tab control as the application facade sees its tabs: the
// facade's calls mapped onto the control, so that the main view only hands
// this over (COstrelAppFcd::SetTabs). A page the facade names is a window of
// an open item that is also a tab page.
#pragma once

#include "tlymmn/workspace/workspaceui.h"

class CTabCtrlOstrelMain;

class CTabCtrlOstrelMainTabs : public IOstrelTabs {
 public:
  explicit CTabCtrlOstrelMainTabs(CTabCtrlOstrelMain& tabs) : m_tabs(tabs) {}

  void GetFcdTabs(COstrelFcd* fcd, std::vector<int32_t>& out) override;
  void SelectTab(int32_t index) override;
  bool CloseTab(int32_t index) override;
  int32_t GetTabIndex(const IOstrelItemWnd* page) override;
  int32_t InsertTab(IOstrelItemWnd* page, NODE* node, int32_t index) override;
  void MoveTab(int32_t from, int32_t to) override;
  void EnsureVisible(int32_t index) override;
  void Repaint() override;
  void OnCloseCmpRoot(NODE* root) override;
  void OnCloseNode(NODE* node) override;
  void OnDeleteNode(const std::vector<NODE*>& nodes) override;
  void DeleteAllItems() override;
  void RefreshNodeLabel(NODE* node) override;
  int32_t AttachExplorer(IOstrelItemWnd* page, NODE* node, int32_t index, bool& attached) override;
  bool ReplaceTabpg(const IOstrelItemWnd* old, IOstrelItemWnd* page) override;

 private:
  CTabCtrlOstrelMain& m_tabs;
};
