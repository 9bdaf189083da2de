// The main frame base: the window through which worker threads notify the
// user-interface thread and ask their questions, and the keeper of the
// application's popup windows, between which the user cycles with two
// commands (Ctrl+Tab and Ctrl+Shift+Tab in the executable).
#pragma once

#include <wx/frame.h>

#include <cstdint>
#include <map>

#include "platform/msgqueue.h"
#include "qvcom/report/qvnotifyholder.h"

class wxUpdateUIEvent;
class wxCommandEvent;

class CQVMainFrame : public wxFrame, public plt::Window, public IQVNotifyHolder {
 public:
  static constexpr int ID_NEXT_POPUP = 12001;
  static constexpr int ID_PREVIOUS_POPUP = 12002;
  static constexpr uint32_t WM_DISPLAYMESSAGEW = 0x844C;

  ~CQVMainFrame() override;

  // Creates the window and makes it the notify window of its own holder;
  // 0, or -1 when the window cannot be created.
  int OnCreate(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize, long style = wxDEFAULT_FRAME_STYLE);
  // The frame goes: every worker waiting for it is released.
  virtual void OnDestroy();
  bool Destroy() override;

  void AddPopup(wxWindow* wnd);
  void RemovePopup(wxWindow* wnd);
  size_t GetPopupCount() const { return m_mapPopup.size(); }

  void OnSelectNextPopup();
  void OnSelectPreviousPopup();
  bool CanSelectPopup() const;
  void OnUpdateSelectNextPopup(wxUpdateUIEvent& event);
  void OnUpdateSelectPreviousPopup(wxUpdateUIEvent& event);
  // Command-state updates for the live, visible popups (toolbars of popups
  // while a dialog runs its own loop).
  void OnIdleUpdateCmdUI();
  // A modal dialog's idle pass (lParam the idle count): the popups' command
  // states; a derived frame adds its own idle work and says whether more is
  // wanted.
  virtual intptr_t OnDialogKickIdle(uintptr_t wParam, intptr_t lParam);

  // A worker's question (CQVMsg::CDisplayMessageMsg).
  intptr_t OnDisplayMessageW(const plt::Message& msg);

  // Posted messages for this frame; derived frames handle theirs and pass
  // the rest on.
  intptr_t OnMessage(const plt::Message& msg) override;
  intptr_t WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) override;

 protected:
  CQVMainFrame();

 private:
  static bool IsLiveWindow(const wxWindow* wnd);
  void SelectPopup(bool next);

  std::map<wxWindow*, uint32_t> m_mapPopup;
  std::map<uint32_t, wxWindow*> m_mapPopupOrder;
  static uint32_t m_nPopup;
  bool m_bDestroyed = false;
};
