#include "tlymmn/tabs/wndostrelruns.h"

#include "tlymcom/vocab/syncidanc.h"

// The run history is no comparison of two sides.
const SYNCID_ANC& CWndOstrelRuns::GetSyncID() { return SYNCID_ANC::None; }

CWndOstrelRuns::CWndOstrelRuns(COstrelRuns* runs)
    : CWndOstrelDoStat<CListCtrlOstrelRuns>(runs),
      m_pRuns(runs),
      m_pList(new CListCtrlOstrelRuns(this, runs ? runs->GetRuns() : nullptr)) {
  SetCreateOnDemandID(CREATE_ON_DEMAND_ID);
  SetList(m_pList);
}

CWndOstrelRuns::~CWndOstrelRuns() {
  // A list with a window is a child of the pane: its window goes with the
  // object, and the pane's children no longer hold it.
  delete m_pList;
  m_pList = nullptr;
}

wxWindow* CWndOstrelRuns::GetDefaultFocus() { return m_pList && m_pList->GetHandle() ? m_pList : nullptr; }

bool CWndOstrelRuns::CreateOnDemand(wxWindow* parent, const wxRect& rect) {
  if (!CWndOstrelDoStat<CListCtrlOstrelRuns>::CreateOnDemand(parent, rect)) return false;
  return CreateList();
}

bool CWndOstrelRuns::CreateList() {
  if (!m_pList || !m_pList->Create(this, ID_LIST, wxPoint(0, 0), wxSize(0, 0))) return false;
  m_pList->SetUpDo(true, false);
  RecalcView();
  return true;
}

void CWndOstrelRuns::RecalcView() {
  if (m_pList && m_pList->GetHandle()) m_pList->SetSize(GetClientSize());
}
