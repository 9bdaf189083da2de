// The wizards a comparison tree's items page runs before it synchronizes
// its items or writes their sync script: the begin page chooses the target
// side and the items; Finish ends the wizard with OK once the page took
// the choices into the folder data.
#pragma once

#include <string>

#include "qvcomu/dialogs/qvdialogwizard.h"
#include "tlymcmpu/view/dialogostrelsyncbegin.h"

class CDialogOstrelSynchronizeWizard : public CQVDialogWizard {
 public:
  CDialogOstrelSynchronizeWizard(wxWindow* parent, tagSyncFolderOptionAnc* data,
                                 const CDialogOstrelSynchronizeBeginAnc::ItemLists* lists, const ITEMSTYPE* initial,
                                 CWndOstrelCmpTree* view);
  const char* GetClassKey(std::string& out) const override { return (out = "SynchronizeFolder").c_str(); }
  const char* GetTitle(std::string& out) const override;
  using CQVDialogWizard::GetTitle;
  bool OnInitDialog() override;
  CDialogOstrelSynchronizeBeginAnc* GetBeginPage() const { return m_pBegin; }

 protected:
  // The page of this wizard's kind, not yet created.
  virtual CDialogOstrelSynchronizeBeginAnc* MakeBeginPage();
  virtual const char* GetTitleVerb() const { return "Synchronize"; }

  tagSyncFolderOptionAnc* m_pData;
  const CDialogOstrelSynchronizeBeginAnc::ItemLists* m_pLists;
  const ITEMSTYPE* m_pInitial;
  CWndOstrelCmpTree* m_pView;
  CDialogOstrelSynchronizeBeginAnc* m_pBegin = nullptr;
};

// The same over the sync-script folder data.
class CDialogOstrelGenerateSyncScriptWizard : public CDialogOstrelSynchronizeWizard {
 public:
  using CDialogOstrelSynchronizeWizard::CDialogOstrelSynchronizeWizard;
  const char* GetClassKey(std::string& out) const override { return (out = "GenFolderSyncScript").c_str(); }

 protected:
  CDialogOstrelSynchronizeBeginAnc* MakeBeginPage() override;
  const char* GetTitleVerb() const override { return "Generate Sync Script"; }
};
