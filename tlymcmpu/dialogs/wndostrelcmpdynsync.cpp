// The data comparison view's synchronize item dialog. Defined with the
// dialog's layer, which builds on the view's headers, so that the view's own
// files need no header of the dialogs.
#include "tlymcmpu/dialogs/dialogostrelsyncitemdata.h"
#include "tlymcmpu/view/wndostrelcmpdyn.h"

bool CWndOstrelCmpDyn::RunSyncItemDialog(SYNCITEM_DATA& data) {
  CDialogOstrelSyncItemData dlg(this, &data);
  return dlg.ShowModal() == wxID_OK;
}
