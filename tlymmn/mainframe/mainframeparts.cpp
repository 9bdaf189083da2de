/*
 * Joins the main view and the status bar to the interfaces the frame uses. Pane calls that arrive
 * with a command id are turned into a pane index for the base class, and an id without a pane is
 * ignored or answered with empty text or style 0. What the bar asks of its host is answered by the
 * frame, a facade or the scheduler. Progress goes from CFrameProgress to the bar as a message,
 * whose handler clears the relay's posted flag before the base class reads the value.
 */
#include "tlymmn/mainframe/mainframeparts.h"

#include <wx/thread.h>

#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/mainframe/mainframe.h"
#include "tlymmn/scheduler/ostrelscheduler.h"
#include "tlymmn/tree/treectrlostrel.h"

wxTreeCtrl* CMainFrameViewOstrel::GetWorkspaceTree() { return CWOstrelView::GetTreeCtrl(); }

std::string CMainFrameViewOstrel::GetTitle() const {
  std::string title;
  // The base class fills a string through a method called on a non-const object, so the constness
  // is cast away for this call.
  const_cast<CMainFrameViewOstrel*>(this)->CWOstrelView::GetTitle(title);
  return title;
}

bool CMainFrameStatusBar::SetIndicators(const std::vector<uint32_t>& ids) {
  // The ids are kept only when the base class has accepted them; an empty list is refused there,
  // and the earlier panes and ids stay.
  if (!CStatusBarOstrel::SetIndicators(ids.data(), int(ids.size()))) return false;
  m_ids = ids;
  return true;
}

void CMainFrameStatusBar::SetPaneText(uint32_t id, const std::string& text) {
  if (const int i = CommandToIndex(id); i >= 0) CStatusBarOstrel::SetPaneText(i, text);
}

std::string CMainFrameStatusBar::GetPaneText(uint32_t id) const {
  const int i = CommandToIndex(id);
  return i < 0 ? std::string() : CStatusBarOstrel::GetPaneText(i);
}

void CMainFrameStatusBar::SetPaneStyle(uint32_t id, uint32_t style) {
  if (const int i = CommandToIndex(id); i >= 0) CStatusBarOstrel::SetPaneStyle(i, style);
}

uint32_t CMainFrameStatusBar::GetPaneStyle(uint32_t id) const {
  const int i = CommandToIndex(id);
  return i < 0 ? 0 : CStatusBarOstrel::GetPaneStyle(i);
}

void CMainFrameStatusBar::UpdateCmdUI() {
  UpdateWindowUI();
  // The line and column panes say what the focus window tells of them; the
  // frame empties them when no window does.
  for (const int id : {CMainFrame::ID_PANE_LINE, CMainFrame::ID_PANE_COLUMN}) {
    if (CommandToIndex(uint32_t(id)) < 0) continue;
    wxUpdateUIEvent update(id);
    if (m_frame.OnCmdMsg(uint32_t(id), CMainFrame::CN_UPDATE_COMMAND_UI, &update) && update.GetSetText())
      SetPaneText(uint32_t(id), update.GetText().utf8_string());
  }
}

void CFrameProgress::OnProgressChange() {
  // Read once, so that the test and the send use the same bar even when SetBar runs on another
  // thread in between.
  const plt::WindowId bar = m_bar;
  if (!bar) return;
  const CStatusBarOstrel::CRefreshProgressMsg refresh{this};
  if (wxIsMainThread()) {
    plt::Send(bar, refresh);
    return;
  }
  // The exchange tells whether a message is already on its way; that one will read the newest
  // value, so this change needs none of its own.
  if (m_bPosted.exchange(true)) return;
  // Without the reset a failed post would leave the flag set, and no later change from a worker
  // would be posted.
  if (!plt::Post(bar, refresh)) m_bPosted = false;
}

intptr_t CMainFrameStatusBar::OnMessage(const plt::Message& msg) {
  // The value is read after the poster may post again: no change is missed.
  if (const auto* a = plt::ArgsOf<CRefreshProgressMsg>(msg))
    if (auto* relay = dynamic_cast<CFrameProgress*>(a->progress)) relay->OnRead();
  return CStatusBarOstrel::OnMessage(msg);
}

void CMainFrameStatusBar::AdjustIndicatorWidth(uint32_t id) { CStatusBarOstrel::AdjustIndicatorWidth(&id, 1); }

bool CMainFrameStatusBar::IsConnectedToRepository() { return COstrelComFcd::Get()->IsConnectedToRepository(); }

std::string CMainFrameStatusBar::GetRepositoryTooltip() { return m_frame.GetRepositoryTooltip(); }

bool CMainFrameStatusBar::IsShowStatusBar() { return m_frame.IsShowStatusBar(); }

void CMainFrameStatusBar::OnStatusBarShown(bool) { m_frame.Layout(); }

bool CMainFrameStatusBar::IsCommandLineRun() {
  // Exists is asked first, so a bar without an application facade counts as not run from the
  // command line.
  return COstrelAppFcd::Exists() && COstrelAppFcd::Get()->IsCommandLineRun();
}

bool CMainFrameStatusBar::HasActiveTask() {
  return COstrelScheduler::Exists() && COstrelScheduler::Get()->HasActiveTask();
}

bool CMainFrameStatusBar::HasPendingSchedule() {
  return COstrelScheduler::Exists() && COstrelScheduler::Get()->HasScheduledTask();
}

std::string CMainFrameStatusBar::GetWorkSpaceTooltip() {
  std::string text;
  if (COstrelScheduler::Exists()) COstrelScheduler::Get()->GetWorkSpaceTooltip(text);
  return text;
}
