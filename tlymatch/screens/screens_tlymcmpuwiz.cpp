// The first page of the folder synchronize and sync-script wizards over
// the sample's folder: both sides may be written, three items in all and
// two of them selected.
#include <wx/sizer.h>

#include "tlymatch/screens/screens.h"
#include "tlymcmpu/view/dialogostrelsyncbegin.h"

namespace screens_tlymcmpu {

wxWindow* FolderSyncBegin(wxWindow* host, bool script) {
  static tagSyncFolderData data;
  static const CDialogOstrelSynchronizeBeginAnc::ItemLists lists{};
  data.m_strDsName[0] = "SampleA";
  data.m_strDsName[1] = "SampleB";
  data.m_bCanBeTarget[0] = data.m_bCanBeTarget[1] = true;
  data.m_aItemCount[0] = 3;
  data.m_aItemCount[1] = 2;
  data.m_aItemCount[2] = 0;
  CDialogOstrelSynchronizeBeginAnc* page =
      script ? static_cast<CDialogOstrelSynchronizeBeginAnc*>(new CDialogOstrelGenerateSyncScriptBegin(&data, &lists, nullptr, nullptr))
             : new CDialogOstrelSynchronizeBegin(&data, &lists, nullptr, nullptr);
  if (!page->Create(host)) {
    delete page;
    return nullptr;
  }
  page->SetInitialSize(host->FromDIP(wxSize(420, 260)));
  return page;
}

}  // namespace screens_tlymcmpu
