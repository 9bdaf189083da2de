/*
 * Does the work behind the window template that does not depend on its base class: logging, help,
 * fonts and busy events, which go to the window's parent but name the window itself.
 */
#include "qvcomu/controls/qvwnd.h"

#include "platform/msgbox.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/report/qvmsgtype.h"
#include "qvcom/ui/qvdpi.h"
#include "qvcomu/helpers/qvuievent.h"

namespace qvwnd {

void LogCreateFailed() { CQVMsg::Get().Log(LOGTYPE::ERR, "Failed to create window"); }

uint32_t HelpHitTest(int controlId) {
  // Control 100 gives 131172; wxID_ANY, being negative, gives 0, which ShowContextHelp takes as no
  // help.
  return controlId >= 1 && controlId <= 0x6FFF ? uint32_t(controlId) + 0x20000 : 0;
}

int ShowContextHelp(const wxWindow* wnd, uint32_t helpId) {
  if (!wnd) return 0;
  const uint32_t id = helpId ? helpId : HelpHitTest(wnd->GetId());
  if (id == 0 || !wnd->IsShown()) return 0;
  plt::ShowHelp(id);
  return 1;
}

const wxFont* PoolFont(wxWindow* wnd) { return CQVFontPool::Get().GetFont(wnd, FONTTYPE::Normal); }

void SendBusy(wxWindow* wnd, bool begin) {
  if (!wnd) return;
  CQVBusyEvent event(begin ? QVEVT_BUSY_BEGIN : QVEVT_BUSY_END, wnd);
  QVSendToParent(wnd->GetParent(), event);
}

}  // namespace qvwnd
