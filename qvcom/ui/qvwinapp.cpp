#include "qvcom/ui/qvwinapp.h"

#include <wx/clipbrd.h>
#include <wx/cursor.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "qvcom/base/qvappinfo.h"
#include "qvcom/runtime/qvappsite.h"
#include "qvcom/ui/qvimagesave.h"
#include "qvcom/runtime/qvthread.h"

CQVWinApp::CQVWinApp() {
  s_pApp = this;
  QVUseToolkitImages();
  SetAppName(wxString::FromUTF8(CQVAppInfo::GetAppName()));
  CQVAppSite::SetAppPrompt(this);
  CQVAppSite::SetBusyHandler([this](bool busy, uint32_t flags) { return SetBusy(busy, flags); });
  CQVAppSite::SetAppProgress(this);
  CQVAppSite::SetEscapeQuery([] { return wxGetKeyState(WXK_ESCAPE); });
}

CQVWinApp::~CQVWinApp() {
  if (s_pApp == this) s_pApp = nullptr;
  if (CQVAppSite::GetAppPrompt() == this) {
    CQVAppSite::SetAppPrompt(nullptr);
    CQVAppSite::SetBusyHandler({});
    CQVAppSite::SetAppProgress(nullptr);
    CQVAppSite::SetEscapeQuery({});
  }
  if (m_bWaitCursor) wxEndBusyCursor();
}


bool CQVWinApp::InitInstance() {
  m_bAllowSignalStop = false;
  m_pPopupWnd = nullptr;
  m_nWindowsXP = -1;
  // Libraries without windows name the event source by the same name.
  CQVAppInfo::SetAppName(GetAppName().utf8_string());
  ReadCounterOptions();
  // Posted messages of this thread are pumped from the toolkit's event loop.
  plt::SetQueueWakeHandler([] {
    if (wxTheApp) wxTheApp->CallAfter([] { plt::ProcessMessageQueue(); });
  });
  return true;
}

int CQVWinApp::ExitInstance() {
  plt::SetQueueWakeHandler({});
  ReleasePrimarySelection();
#if wxUSE_CLIPBOARD && defined(__WXGTK__)
  // The data of the program's last copy, where another program took the
  // clipboard unseen: the toolkit's own end would not free it.
  if (wxTheClipboard) wxTheClipboard->GTKClearData(wxClipboard::Clipboard);
#endif
  return wxApp::OnExit();
}

void CQVWinApp::ReleasePrimarySelection() {
#if wxUSE_CLIPBOARD && defined(__WXGTK__)
  wxClipboard* clipboard = wxTheClipboard;
  if (!clipboard) return;
  clipboard->UsePrimarySelection(true);
  clipboard->Clear();
  clipboard->UsePrimarySelection(false);
#endif
}

bool CQVWinApp::SetBusy(bool busy, uint32_t flags) {
  if (CQVThread::GetWorkerThread()) return false;
  bool changed = busy != m_bBusy;
  m_bBusy = busy;
  if (busy) {
    if (!(flags & BUSY_KEEP_CURSOR) && !m_bWaitCursor) {
      wxBeginBusyCursor();
      m_bWaitCursor = true;
    }
  } else if (m_bWaitCursor) {
    wxEndBusyCursor();
    m_bWaitCursor = false;
  }
  return changed;
}

void CQVWinApp::ProcessMessageQueue(uint32_t first, uint32_t last) { plt::ProcessMessageQueue(first, last); }

bool CQVWinApp::OnIdle(long count) {
  if (!IsAppBusy() && m_bBusy) {
    wxWindow* main = GetTopWindow();
    if (!(main && !main->IsEnabled())) SetBusy(false, 0);
  }
  return count == 0 ? wxApp::ProcessIdle() : false;
}

bool CQVWinApp::ProcessIdle() { return OnIdle(0); }

void CQVWinApp::SetVersion(const std::string& version) {
  m_strVersion = version;
  CQVAppInfo::SetVersion(version);
}

std::string& CQVWinApp::GetEventLogSourceName(std::string& out) const {
  out = GetAppName().utf8_string();
  if (!m_strVersion.empty()) out += " " + m_strVersion;
  out += " x64";
  return out;
}

// Every system this program runs on is newer than the oldest one the
// original check looked for.
bool CQVWinApp::IsWindowsXPOrLater() {
  if (m_nWindowsXP == -1) m_nWindowsXP = 1;
  return m_nWindowsXP == 1;
}
