// The window mix-in: creation that logs its failure and runs an
// initialisation hook, a background colour, context help ids, busy
// notifications to the parent, and overridable handlers for DPI and theme
// changes. CQVWnd is the plain window built on it.
//
// Windows built on it are made in two steps, constructed and then Create'd,
// so that OnInitWnd runs in the complete object.
#pragma once

#include <wx/dc.h>
#include <wx/event.h>
#include <wx/settings.h>
#include <wx/window.h>

#include <cstdint>
#include <utility>

#include "qvcomu/helpers/qvwxstr.h"

class wxFont;

// The non-template parts of MXQVWnd.
namespace qvwnd {
// Logs "Failed to create window" through the message hub.
void LogCreateFailed();
// The context help id of a control id: id + 0x20000 for ids 1 to 0x6FFF, else 0.
uint32_t HelpHitTest(int controlId);
// Shows the application's help for the id (the control's own when helpId is 0)
// when the window is shown; 1 when asked, 0 when not.
int ShowContextHelp(const wxWindow* wnd, uint32_t helpId);
// The font pool's normal font for the window.
const wxFont* PoolFont(wxWindow* wnd);
// Sends QVEVT_BUSY_BEGIN or QVEVT_BUSY_END for the window to its parent.
void SendBusy(wxWindow* wnd, bool begin);
}  // namespace qvwnd

template <class T>
class MXQVWnd : public T {
 public:
  MXQVWnd() {
    this->Bind(wxEVT_ERASE_BACKGROUND, &MXQVWnd::OnEraseBkgnd, this);
    this->Bind(wxEVT_HELP, &MXQVWnd::OnHelpEvent, this);
    this->Bind(wxEVT_DPI_CHANGED, &MXQVWnd::OnDpiEvent, this);
    this->Bind(wxEVT_SYS_COLOUR_CHANGED, &MXQVWnd::OnThemeChanged, this);
  }

  // Creates the window with T's arguments; then sets the background and calls
  // OnInitWnd. On failure the error is logged, OnInitWnd is not called, and
  // the result is false.
  template <class... A>
  bool Create(A&&... args) {
    if (!T::Create(std::forward<A>(args)...)) {
      qvwnd::LogCreateFailed();
      return false;
    }
    this->SetBackgroundColour(GetBkgndColor());
    OnInitWnd();
    return true;
  }

  // Whether the window may close (0: yes), and whether asking prompts.
  virtual int CloseQuery() { return 0; }
  virtual bool IsCloseQueryPrompt() { return false; }
  virtual void OnBusyBegin() { qvwnd::SendBusy(this, true); }
  virtual void OnBusyEnd() { qvwnd::SendBusy(this, false); }
  virtual void OnInitWnd() {}
  virtual wxColour GetBkgndColor() const { return wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE); }
  // A top-level window gets OnDPIChanged; a child gets OnDPIChangedAfterParent,
  // once its top-level window has handled the change. This toolkit tells no
  // child before its parent, so OnDPIChangedBeforeParent is there for windows
  // that share code with the platform that does.
  virtual void OnDPIChangedBeforeParent(wxDPIChangedEvent& event) { event.Skip(); }
  virtual void OnDPIChanged(wxDPIChangedEvent& event) { event.Skip(); }
  virtual void OnDPIChangedAfterParent(wxDPIChangedEvent& event) { event.Skip(); }
  virtual void OnThemeChanged(wxSysColourChangedEvent& event) { event.Skip(); }

  // Measures the text in the font, or in the pool's normal font; returns 1.
  int GetTextExtent(const char* text, wxSize& size, const wxFont* font);
  using T::GetTextExtent;
  // The pool's normal font for this window (T::GetFont is the toolkit's).
  const wxFont* GetFont() { return qvwnd::PoolFont(this); }

  // Context help: the id a help hit test answers, and the help command (the
  // given id, or the control's own when 0).
  uint32_t OnHelpHitTest() const { return qvwnd::HelpHitTest(this->GetId()); }
  int OnCommandHelp(uint32_t helpId = 0) { return qvwnd::ShowContextHelp(this, helpId); }

 private:
  void OnEraseBkgnd(wxEraseEvent& event) {
    if (wxDC* dc = event.GetDC()) {
      dc->SetBackground(wxBrush(GetBkgndColor()));
      dc->Clear();
    }
  }
  void OnHelpEvent(wxHelpEvent&) { OnCommandHelp(0); }
  void OnDpiEvent(wxDPIChangedEvent& event) {
    if (this->IsTopLevel()) OnDPIChanged(event);
    else OnDPIChangedAfterParent(event);
  }
};

template <class T>
int MXQVWnd<T>::GetTextExtent(const char* text, wxSize& size, const wxFont* font) {
  const wxFont* use = font ? font : GetFont();
  int w = 0, h = 0;
  T::GetTextExtent(QVWx(text), &w, &h, nullptr, nullptr, use && use->IsOk() ? use : nullptr);
  size = wxSize(w, h);
  return 1;
}

class CQVWnd : public MXQVWnd<wxWindow> {};
