/*
 * Looks up the status strip setting by sync ID; without an application object the answer is false.
 */
#include "tlymcmpu/cmpiface/displayhost.h"

#include "tlymmn/app/ostrelappfcd.h"

bool IOstrelCmpDisplayHost::IsShowStatusBar() const {
  COstrelAppFcd* app = COstrelAppFcd::Get();
  return app && app->GetShowStatusBar(GetSyncID());
}
