// The pane service of a comparison pane: the file commands of every pane
// over the comparison pane's interface. The column-property commands of
// comparison panes build on it.
#pragma once

#include "tlymcmpu/cmplist/paneostrelcmp.h"
#include "tlymmn/listctrl/ostrelsvcpane.h"

class CWndOstrelCmpBase;

class COstrelSvcPaneCmp : public COstrelSvcPane {
 public:
  COstrelSvcPaneCmp(CWndOstrelCmpBase* wnd, IPaneOstrelCmp* pane) : COstrelSvcPane(pane), m_pWnd(wnd), m_pPaneCmp(pane) {}
  CWndOstrelCmpBase* GetWnd() const { return m_pWnd; }
  IPaneOstrelCmp* GetPaneCmp() const { return m_pPaneCmp; }

 private:
  CWndOstrelCmpBase* m_pWnd;
  IPaneOstrelCmp* m_pPaneCmp;
};
