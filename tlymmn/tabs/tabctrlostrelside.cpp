/*
 * Puts the Properties pane, which the tab host creates, into a tab control as its tab. Create
 * keeps the pane pointer, and the queries and Select forward to it, answering false or -1 while it
 * is null.
 */
#include "tlymmn/tabs/tabctrlostrelside.h"

#include "qvcomu/helpers/qvwndscale.h"
#include "tlymcomu/types/itemtype.h"
#include "tlymmn/tabs/tabhost.h"

CTabCtrlOstrelSide::~CTabCtrlOstrelSide() {
  // The pane's window goes here, before the base class destructor runs.
  if (m_pWndProperty && m_pWndProperty->GetWnd()) m_pWndProperty->GetWnd()->Destroy();
  m_pWndProperty = nullptr;
}

bool CTabCtrlOstrelSide::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size) {
  if (!CTabCtrlOstrel::Create(parent, id, pos, size)) return false;
  // Without a host or a pane the control still counts as created, only with no tab, so a null pane
  // is a normal state.
  if (!m_pHost) return true;
  m_pWndProperty = m_pHost->CreateWndProperty(this);
  if (!m_pWndProperty) return true;
  InitPositionSize(m_pWndProperty);
  m_pWndProperty->Show(PROPERTIES_TYPE::MAIN);
  InsertTab(m_pWndProperty, tagViewType(VIEWID::PROPERTIES, false), true, -1, nullptr);
  SelectTab(0);
  return true;
}

int CTabCtrlOstrelSide::GetMinWidth() { return QVWndScaleText(this, 75); }

bool CTabCtrlOstrelSide::IsActive(int32_t index) {
  IOstrelTabpg* page = GetTabpg(index);
  return page && page->IsActive();
}

bool CTabCtrlOstrelSide::Has(const PROPERTIES_TYPE& type) const { return m_pWndProperty && m_pWndProperty->Has(type); }

bool CTabCtrlOstrelSide::IsCurSel(const PROPERTIES_TYPE& type) const {
  return m_pWndProperty && m_pWndProperty->IsCurSel(type);
}

int32_t CTabCtrlOstrelSide::Select(const PROPERTIES_TYPE& type) {
  if (!m_pWndProperty) return -1;
  m_pWndProperty->Show(type);
  return 0;
}
