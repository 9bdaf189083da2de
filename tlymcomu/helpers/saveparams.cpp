#include "tlymcomu/helpers/saveparams.h"

#include <wx/window.h>

#include "qvcomu/helpers/qvuievent.h"

wxDEFINE_EVENT(TLYEVT_SAVE_AS_TEXT, CSaveAsTextEvent);
wxDEFINE_EVENT(TLYEVT_SAVE_ITEM_DATA, CSaveItemDataEvent);

bool SendSaveAsText(wxWindow* list, tagSaveAsTextParam& param) {
  CSaveAsTextEvent event(TLYEVT_SAVE_AS_TEXT, &param);
  event.SetEventObject(list);
  return list && QVSendToParent(list->GetParent(), event);
}

bool SendSaveItemData(wxWindow* list, tagSaveItemDataParam& param) {
  CSaveItemDataEvent event(TLYEVT_SAVE_ITEM_DATA, &param);
  event.SetEventObject(list);
  return list && QVSendToParent(list->GetParent(), event);
}
