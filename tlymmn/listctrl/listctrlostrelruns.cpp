/*
 * Builds the runs list in stages: the constructor makes the header, Create attaches it once the
 * window exists, and SetUpDo rebuilds columns and row count from the data object.
 */
#include "tlymmn/listctrl/listctrlostrelruns.h"

#include "tlymcom/vocab/syncidanc.h"

const SYNCID_ANC& CListCtrlOstrelDoBase::GetSyncID() { return m_pPane ? m_pPane->GetSyncID() : SYNCID_ANC::None; }

CListCtrlOstrelRuns::CListCtrlOstrelRuns(IOstrelDoPaneHost* pane, CDOstrelRuns* runs)
    : CListCtrlOstrelDoStat<TDOstrelRun>(pane, runs), m_pRuns(runs) {
  m_pSvcPane = std::make_unique<COstrelSvcPane>(this);
  // A window of its own once the list has one; until then the list owns it.
  m_pHeaderRuns = new CHeaderCtrlRuns(*this);
}

CListCtrlOstrelRuns::~CListCtrlOstrelRuns() {
  // With a parent, the header is destroyed by its parent window; this covers a list whose Create
  // failed or never ran.
  if (m_pHeaderRuns && !m_pHeaderRuns->GetParent()) delete m_pHeaderRuns;
}

bool CListCtrlOstrelRuns::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, bool shown) {
  if (!CListCtrlOstrelDoStat<TDOstrelRun>::Create(parent, id, pos, size, shown)) return false;
  SetHeaderCtrl(m_pHeaderRuns);
  return true;
}

void CListCtrlOstrelRuns::SetUpDo(bool clear, bool) {
  DeleteColumns();
  if (clear) SetItemCountEx(0, 0);
  if (m_pRuns) {
    const auto& cols = m_pRuns->GetColumns();
    // Columns are appended, hence the clearing above; the null label makes the header text the
    // data-object column's name.
    for (size_t i = 0; i < cols.size(); ++i) AddDisplayColumn(int32_t(i), nullptr, 0, 110);
  }
  SetItemCountEx(m_pRuns ? int32_t(m_pRuns->GetBaseCount()) : 0, 0);
}
