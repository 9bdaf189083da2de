#include "qvcom/ui/qvmainframe.h"

#include <wx/toplevel.h>

#include <functional>

#include "qvcom/runtime/qvappsite.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/ui/qvwndhelp.h"

uint32_t CQVMainFrame::m_nPopup = 0;

CQVMainFrame::CQVMainFrame() {
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnSelectNextPopup(); }, ID_NEXT_POPUP);
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnSelectPreviousPopup(); }, ID_PREVIOUS_POPUP);
  Bind(wxEVT_UPDATE_UI, &CQVMainFrame::OnUpdateSelectNextPopup, this, ID_NEXT_POPUP);
  Bind(wxEVT_UPDATE_UI, &CQVMainFrame::OnUpdateSelectPreviousPopup, this, ID_PREVIOUS_POPUP);
}

CQVMainFrame::~CQVMainFrame() {
  if (!m_bDestroyed) OnDestroy();
}

int CQVMainFrame::OnCreate(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                           const wxSize& size, long style) {
  if (!wxFrame::Create(parent, id, title, pos, size, style)) return -1;
  SetNotifyWindow(this);
  CQVAppSite::SetMainFrame(this);
  return 0;
}

void CQVMainFrame::OnDestroy() {
  if (m_bDestroyed) return;
  m_bDestroyed = true;
  ClearNotifyWindow();
  if (CQVAppSite::GetMainFrame() == this) CQVAppSite::SetMainFrame(nullptr);
}

bool CQVMainFrame::Destroy() {
  OnDestroy();
  return wxFrame::Destroy();
}

void CQVMainFrame::AddPopup(wxWindow* wnd) {
  if (!wnd) return;
  uint32_t n = m_nPopup++;
  // A window added twice keeps its first number and its one place in the
  // cycle; a second entry would outlive the window's removal.
  if (m_mapPopup.count(wnd)) return;
  m_mapPopup.emplace(wnd, n);
  m_mapPopupOrder.emplace(n, wnd);
}

void CQVMainFrame::RemovePopup(wxWindow* wnd) {
  auto it = m_mapPopup.find(wnd);
  if (it == m_mapPopup.end()) return;
  m_mapPopupOrder.erase(it->second);
  m_mapPopup.erase(it);
}

bool CQVMainFrame::IsLiveWindow(const wxWindow* wnd) {
  if (!wnd) return false;
  std::function<bool(const wxWindow*)> under = [&](const wxWindow* w) {
    if (w == wnd) return true;
    for (const wxWindow* c : w->GetChildren())
      if (under(c)) return true;
    return false;
  };
  for (const wxWindow* top : wxTopLevelWindows)
    if (under(top)) return !wnd->IsBeingDeleted();
  return false;
}

bool CQVMainFrame::CanSelectPopup() const {
  return m_mapPopup.size() >= 2 && GetFirstToolWindow(wxWindow::FindFocus(), this) != nullptr;
}

void CQVMainFrame::SelectPopup(bool next) {
  wxWindow* current = GetFirstToolWindow(wxWindow::FindFocus(), this);
  if (!current || m_mapPopup.size() < 2) return;
  // From a tool window that is not tracked the cycle starts at its ends.
  auto it = m_mapPopup.find(current);
  std::map<uint32_t, wxWindow*>::iterator target;
  if (it == m_mapPopup.end()) {
    target = next ? m_mapPopupOrder.begin() : std::prev(m_mapPopupOrder.end());
  } else if (next) {
    target = m_mapPopupOrder.upper_bound(it->second);
    if (target == m_mapPopupOrder.end()) target = m_mapPopupOrder.begin();
  } else {
    target = m_mapPopupOrder.lower_bound(it->second);
    target = target == m_mapPopupOrder.begin() ? std::prev(m_mapPopupOrder.end()) : std::prev(target);
  }
  wxWindow* wnd = target->second;
  if (!IsLiveWindow(wnd)) {
    RemovePopup(wnd);  // destroyed without being removed: forget it
    return;
  }
  auto* tlw = dynamic_cast<wxTopLevelWindow*>(wnd);
  if (tlw && tlw->IsIconized()) tlw->Iconize(false);
  else wnd->Show();
  wnd->Raise();
  wnd->SetFocus();
}

void CQVMainFrame::OnSelectNextPopup() { SelectPopup(true); }
void CQVMainFrame::OnSelectPreviousPopup() { SelectPopup(false); }
void CQVMainFrame::OnUpdateSelectNextPopup(wxUpdateUIEvent& event) { event.Enable(CanSelectPopup()); }
void CQVMainFrame::OnUpdateSelectPreviousPopup(wxUpdateUIEvent& event) { event.Enable(CanSelectPopup()); }

void CQVMainFrame::OnIdleUpdateCmdUI() {
  for (const auto& [wnd, n] : m_mapPopup)
    if (IsLiveWindow(wnd) && wnd->IsShown()) wnd->UpdateWindowUI(wxUPDATE_UI_RECURSE);
}

intptr_t CQVMainFrame::OnDialogKickIdle(uintptr_t, intptr_t) {
  OnIdleUpdateCmdUI();
  return 0;
}

intptr_t CQVMainFrame::OnDisplayMessageW(const plt::Message& msg) { return CQVMsg::OnDisplayMessageW(msg); }

intptr_t CQVMainFrame::OnMessage(const plt::Message& msg) {
  if (msg.message == WM_DISPLAYMESSAGEW) return OnDisplayMessageW(msg);
  return plt::Window::OnMessage(msg);
}

intptr_t CQVMainFrame::WindowProc(uint32_t, uintptr_t, intptr_t) { return 0; }
