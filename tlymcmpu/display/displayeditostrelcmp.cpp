/*
 * Passes requests for the text display on to the panes held in m_pEdit, skipping a side that has
 * none. Setters and refreshes go to both panes, while option queries ask side 0 alone. Title
 * requests combine the pane's own information with a rectangle worked out by the base class.
 */
#include "tlymcmpu/display/displayeditostrelcmp.h"

#include "qvcomu/helpers/qvmsgevent.h"
#include "tlymcmpu/textpane/wndeditostrelcmp.h"
#include "tlymcom/options/inheritformat.h"

// A side above 1 is ignored. The pointer is kept here for the text calls and also handed to the
// base class.
void CDisplayEditOstrelCmpBase::SetPane(CWndEditOstrelCmpBase* pane, unsigned side) {
  if (side > 1) return;
  m_pEdit[side] = pane;
  SetPaneWnd(pane, side);
}

int CDisplayEditOstrelCmpBase::GetPadMiddle(const DISPLAYTYPE& type) const {
  return type.GetID() == DISPLAYTYPE::Vertical.GetID() ? 4 : 5;
}

// Side 0 answers for both panes, as the setters below give both the same value; without a pane 0
// the option reads as off.
bool CDisplayEditOstrelCmpBase::IsLineWrap() const { return m_pEdit[0] && m_pEdit[0]->IsLineWrap(); }
bool CDisplayEditOstrelCmpBase::IsLineNumbers() const { return m_pEdit[0] && m_pEdit[0]->IsLineNumbers(); }
bool CDisplayEditOstrelCmpBase::GetViewWhiteSpace() const { return m_pEdit[0] && m_pEdit[0]->GetViewWhiteSpace(); }
bool CDisplayEditOstrelCmpBase::GetViewLineEnds() const { return m_pEdit[0] && m_pEdit[0]->GetViewLineEnds(); }

void CDisplayEditOstrelCmpBase::SetLineWrap(bool on) {
  for (CWndEditOstrelCmpBase* p : m_pEdit)
    if (p) p->SetLineWrap(on);
}
void CDisplayEditOstrelCmpBase::SetLineNumbers(bool on) {
  for (CWndEditOstrelCmpBase* p : m_pEdit)
    if (p) p->SetLineNumbers(on);
}
void CDisplayEditOstrelCmpBase::SetViewWhiteSpace(bool on) {
  for (CWndEditOstrelCmpBase* p : m_pEdit)
    if (p) p->SetViewWhiteSpace(on);
}
void CDisplayEditOstrelCmpBase::SetViewLineEnds(bool on) {
  for (CWndEditOstrelCmpBase* p : m_pEdit)
    if (p) p->SetViewLineEnds(on);
}

std::vector<unsigned> CDisplayEditOstrelCmpBase::GetDataObjectColumns(unsigned side) const {
  CWndEditOstrelCmpBase* p = GetPane(side);
  return p ? p->GetDataObjectColumns() : std::vector<unsigned>();
}

void CDisplayEditOstrelCmpBase::GetTitleInfo(unsigned side, tagTitleInfo& info) {
  info.clear();
  if (CWndEditOstrelCmpBase* p = GetPane(side)) p->GetTitleInfo(info);
  // Runs last, so the rectangle from the layout replaces whatever the pane wrote there.
  SetTitleRectangle(side, info);
}

void CDisplayEditOstrelCmpBase::OnCmprnsOidChange() {
  for (CWndEditOstrelCmpBase* p : m_pEdit)
    if (p) p->OnCmprnsOidChange();
}

void CDisplayEditOstrelCmpBase::OnDoChange(plt::Event* event) {
  if (event) event->Set();
}

void CDisplayEditOstrelCmpBase::OnDataReset(bool pre) {
  if (pre) return;
  for (CWndEditOstrelCmpBase* p : m_pEdit)
    if (p) QVPostMsg(p, CCmpRedisplayMsg{});
}

void CDisplayEditOstrelCmpBase::SetText() {
  for (CWndEditOstrelCmpBase* p : m_pEdit)
    if (p) p->SetText();
}

// This display always counts one row, so a refresh means refilling the text; the flags are not
// used.
void CDisplayEditOstrelCmpBase::RefreshItemCount(uint32_t) {
  SetText();
  UpdateDisplay(0);
}

// wxWidgets counts nested Freeze calls. Checking IsFrozen first keeps the depth at one, so two
// calls with false are undone by a single call with true.
void CDisplayEditOstrelCmpBase::SetRedraw(bool on) {
  for (CWndEditOstrelCmpBase* p : m_pEdit) {
    if (!p) continue;
    if (on && p->IsFrozen())
      p->Thaw();
    else if (!on && !p->IsFrozen())
      p->Freeze();
  }
}

void CDisplayEditOstrelCmpBase::UpdateDisplay(uint32_t) {
  for (CWndEditOstrelCmpBase* p : m_pEdit)
    if (p) p->UpdateDisplay();
}
