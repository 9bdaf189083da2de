// The wizards a comparison tree's items page runs before it synchronizes
// its items or writes their sync script. The begin page chooses the target
// side and the items; the settings page shows the target side's settings:
// the synchronize settings of the folder's comparison, or the SQL writing
// options of the sync script. Finish ends the wizard with OK once both
// pages took their choices into the folder data; the page's caller then
// starts the tree's task.
#pragma once

#include <memory>
#include <string>

#include "qvcomu/dialogs/qvdialogwizard.h"
#include "tlymcmpu/view/dialogostrelsyncbegin.h"

class COstrelSvcGenerateSyncScript;
class CWndOstrelCmpBase;
class CWndOstrelGridGenerateSyncScript;
class CWndOstrelGridSynchronize;
struct tagGenFolderSyncScriptData;

class CDialogOstrelSynchronizeWizard : public CQVDialogWizard {
 public:
  static constexpr int ICON = 900, ID_SETTINGS_PAGE = 795;

  // cmpView: the comparison view whose engine holds the folder's update
  // settings (null: no settings page); view: the items page.
  CDialogOstrelSynchronizeWizard(wxWindow* parent, CWndOstrelCmpBase* cmpView, tagSyncFolderData* data,
                                 const CDialogOstrelSynchronizeBeginAnc::ItemLists* lists, const ITEMSTYPE* initial,
                                 CWndOstrelCmpTree* view);
  ~CDialogOstrelSynchronizeWizard() override;
  const char* GetClassKey(std::string& out) const override { return (out = "SynchronizeFolder").c_str(); }
  const char* GetTitle(std::string& out) const override;
  using CQVDialogWizard::GetTitle;
  bool OnInitDialog() override;
  // The pages' idle updates while they show, then the title.
  intptr_t OnKickIdle(uintptr_t wParam, intptr_t lParam) override;
  CDialogOstrelSynchronizeBeginAnc* GetBeginPage() const { return m_pBegin; }
  CWndOstrelGridSynchronize* GetSettingsPage() const { return m_pSettings; }

 private:
  const tagSyncFolderOptionAnc* m_pOptions;
  CWndOstrelCmpTree* m_pView;
  CDialogOstrelSynchronizeBeginAnc* m_pBegin = nullptr;
  CWndOstrelGridSynchronize* m_pSettings = nullptr;
};

// The sync-script wizard: one settings page per side, of which only the
// chosen target side's is a page of the wizard.
class CDialogOstrelGenerateSyncScriptWizard : public CQVDialogWizard {
 public:
  static constexpr int ICON = 900, ID_GRID_PAGE = 1493;

  CDialogOstrelGenerateSyncScriptWizard(wxWindow* parent, tagGenFolderSyncScriptData* data,
                                        const CDialogOstrelSynchronizeBeginAnc::ItemLists* lists,
                                        const ITEMSTYPE* initial, CWndOstrelCmpTree* view);
  ~CDialogOstrelGenerateSyncScriptWizard() override;
  const char* GetClassKey(std::string& out) const override { return (out = "GenerateSyncScript").c_str(); }
  const char* GetTitle(std::string& out) const override;
  using CQVDialogWizard::GetTitle;
  bool OnInitDialog() override;
  // Makes the side's grid page when missing and makes it the wizard's
  // second page; the other side's page leaves the wizard (keeping its
  // window and values). -1: no grid page.
  void ShowSidePage(int side);
  // The grid page of the chosen side, or null.
  CWndOstrelGridGenerateSyncScript* GetGridPage() const { return m_pCurrent; }
  CWndOstrelGridGenerateSyncScript* GetGridPage(int side) const { return m_pGrid[side & 1]; }
  COstrelSvcGenerateSyncScript* GetSvc(int side) const { return m_pSvc[side & 1].get(); }
  CDialogOstrelSynchronizeBeginAnc* GetBeginPage() const { return m_pBegin; }
  // Apply: the shown grid page's settings validated and stored.
  void OnApply();
  bool OnUpdateApply();
  intptr_t OnKickIdle(uintptr_t wParam, intptr_t lParam) override;

 private:
  CDialogOstrelSynchronizeBeginAnc* m_pBegin = nullptr;
  CWndOstrelGridGenerateSyncScript* m_pGrid[2] = {nullptr, nullptr};
  CWndOstrelGridGenerateSyncScript* m_pCurrent = nullptr;
  std::unique_ptr<COstrelSvcGenerateSyncScript> m_pSvc[2];
  const tagSyncFolderOptionAnc* m_pOptions;
  CWndOstrelCmpTree* m_pView;
};
