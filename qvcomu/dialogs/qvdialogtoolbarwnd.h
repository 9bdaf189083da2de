// The toolbar dialog: a resizable dialog whose client area holds a toolbar at
// the top and one child window (the detail) below it, with the dialog's
// accelerators and tooltips. Commands and command states go to the dialog's
// own handlers first, then to the detail's. It ends with the detail's item id
// on OK and with -2 on Cancel; closing asks first whether to stop a running
// task of the detail and whether to save its changes.
//
// T names the toolbar class (T::ToolbarType, a CQVToolBar made without a
// resource id) and the detail class (T::DetailType: a window that is also an
// IQVDialogWnd, IQVItem and IQVItemTask). The derived dialog owns the detail.
#pragma once

#include <wx/icon.h>
#include <wx/timer.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "qvcomu/controls/qvtoolbar.h"
#include "qvcomu/dialogs/qvdialogaccel.h"
#include "qvcomu/dialogs/qvdialogresize.h"
#include "qvcomu/dialogs/qvitem.h"
#include "qvcomu/dialogs/qvtoolbarparent.h"

// The parts of the toolbar dialog that do not depend on T.
namespace qvtbdlg {

constexpr int TIMER_QUERY = 1;
constexpr int QUERY_PERIOD_MS = 100;
// The framework's Help command.
constexpr int ID_HELP = 57670;
// The end result of Cancel.
constexpr int RESULT_CANCEL = -2;

// The task question: 0 (Yes, the tasks were stopped), 1 (No) or 2 (Cancel).
int AskStopTask(wxWindow* owner, const char* label, IQVItemTask& task);
// The save question: 0 to close (changes dropped or stored), -1 to stay.
int AskSaveChanges(wxWindow* owner, IQVItem& item);
// Validates a modified item for OK; false, with the message shown, when it
// fails.
bool ValidateForOK(wxWindow* owner, IQVItem& item);
// Creates the toolbar and loads its resource; failures are recorded in the
// message hub and the dialog goes on.
// True when the toolbar window exists.
bool CreateToolBar(wxWindow* parent, CQVToolBar& bar, uint32_t resourceId);
// Sets the icon resource on the dialog; false when there is no such image.
bool SetIconResource(wxTopLevelWindow* dlg, int iconId);
// Whether the event came from the window or one of its descendants.
bool IsFromWindow(const wxEvent& event, const wxWindow* wnd);

}  // namespace qvtbdlg

template <class T>
class CQVDialogToolbarWnd : public MXQVToolbarParent<MXQVDialogAccel<CQVDialogResizeBase>> {
  using Base = MXQVToolbarParent<MXQVDialogAccel<CQVDialogResizeBase>>;

 public:
  using ToolbarType = typename T::ToolbarType;
  using DetailType = typename T::DetailType;

  CQVDialogToolbarWnd(int templateId, wxWindow* parent, const tagOpenDialogParam& param, DetailType* detail,
                      uint32_t flags)
      : Base(templateId, parent), m_pDetail(detail), m_timer(this, qvtbdlg::TIMER_QUERY) {
    Init(param, flags);
  }
  // On the shared empty dialog.
  CQVDialogToolbarWnd(wxWindow* parent, const tagOpenDialogParam& param, DetailType* detail, uint32_t flags)
      : Base(CQVDialog::IDD_GRID_PARENT, parent), m_pDetail(detail), m_timer(this, qvtbdlg::TIMER_QUERY) {
    SetSize(ConvertDialogToPixels(wxSize(256, 158)));
    Init(param, flags);
  }
  ~CQVDialogToolbarWnd() override { m_timer.Stop(); }

  // False greys the Close item of the window menu.
  virtual bool AllowClose() = 0;
  // The name the close question uses.
  virtual const char* GetLabel() = 0;
  virtual uint32_t GetToolbarResourceID() = 0;

  // 0 when the dialog may close; 1 (No) or 2 (Cancel) when the user keeps
  // the running task.
  virtual long CloseQuery() {
    if (!m_pDetail || !m_pDetail->IsActive()) return 0;
    // The toolbar, the Close item and the detail follow the task while the
    // question is up.
    m_timer.Start(qvtbdlg::QUERY_PERIOD_MS);
    const int answer = qvtbdlg::AskStopTask(this, GetLabel(), *m_pDetail);
    m_timer.Stop();
    return answer;
  }
  virtual void CalcView(wxPoint& barPos, wxSize& barSize, wxPoint& viewPos, wxSize& viewSize, int cx, int cy) const {
    CQVDialogPos::CalcView(m_bBar ? &m_toolbar : nullptr, barPos, barSize, viewPos, viewSize, cx, cy);
  }
  using CQVDialogPos::CalcView;

  // Ends the dialog with the detail's item id unless a task is kept running
  // or the changes do not validate.
  virtual void OnOK() {
    if (CloseQuery() != 0) return;
    if (m_pDetail && m_pDetail->IsModified() && !qvtbdlg::ValidateForOK(this, *m_pDetail)) return;
    EndWith(m_pDetail ? int(m_pDetail->GetItemOid()) : -1);
  }
  // Negative to keep the dialog open, 0 to let it close.
  virtual long ProcessOnCancel() {
    if (CloseQuery() != 0) return -1;
    if (!m_pDetail || !m_pDetail->IsModified()) return 0;
    m_timer.Start(qvtbdlg::QUERY_PERIOD_MS);
    const int result = qvtbdlg::AskSaveChanges(this, *m_pDetail);
    m_timer.Stop();
    return result;
  }
  virtual void OnCancel() {
    if (ProcessOnCancel() < 0) return;
    EndWith(qvtbdlg::RESULT_CANCEL);
  }

  intptr_t OnKickIdle(uintptr_t, intptr_t lParam) override {
    if (m_bBar) m_toolbar.UpdateButtons();
    const bool allow = AllowClose();
    if (allow != m_bCloseEnabled) {
      m_bCloseEnabled = allow;
      EnableCloseButton(allow);
    }
    if (wxWindow* wnd = GetDetailWnd()) wnd->UpdateWindowUI(wxUPDATE_UI_FROMIDLE);
    return CQVDialog::OnKickIdle(0, lParam);
  }
  void OnIdleUpdateCmdUI() override {
    if (m_bBar) m_toolbar.UpdateButtons();
    CQVDialog::OnIdleUpdateCmdUI();
  }
  void InitForDpi() override {
    if (m_bBar) {
      m_toolbar.ReloadToolBar();
      m_toolbar.UpdateButtons();
      m_tips.ApplyToToolBar(this, &m_toolbar);
    }
    CQVDialogResizeBase::InitForDpi();
  }
  void RecalcView(int cx, int cy) override {
    wxPoint barPos, viewPos;
    wxSize barSize, viewSize;
    CalcView(barPos, barSize, viewPos, viewSize, cx, cy);
    if (m_bBar) m_toolbar.SetSize(wxRect(barPos, barSize));
    if (wxWindow* wnd = GetDetailWnd()) wnd->SetSize(wxRect(viewPos, viewSize));
  }
  using CQVDialogResizeBase::RecalcView;
  // The window size that shows the toolbar whole and the detail at its
  // natural size.
  bool GetPreferredSize(wxSize& out) const override {
    constexpr int kRef = 5000;
    wxPoint barPos, viewPos;
    wxSize barSize, viewSize;
    CalcView(barPos, barSize, viewPos, viewSize, kRef, kRef);
    const wxSize frame = GetSize() - GetClientSize();
    out.x = std::max(barSize.x + 2 * barPos.x, m_rcDetail.width) + frame.x + (kRef - viewSize.x);
    out.y = m_rcDetail.height + frame.y + viewPos.y + (kRef - viewSize.y);
    return true;
  }
  const char* GetTitle(std::string& out) const override {
    out = m_strTitle;
    return out.c_str();
  }
  using CQVDialogResizeBase::GetTitle;
  bool OnInitDialog() override {
    CQVDialogResizeBase::OnInitDialog();
    if (wxWindow* wnd = GetDetailWnd()) wnd->Lower();
    if (m_nIconID != -1) qvtbdlg::SetIconResource(this, m_nIconID);
    return true;
  }
  // Keys: the accelerator tables first, then Escape is Cancel.
  bool PreTranslateKey(const wxKeyEvent& event) override {
    if (Base::PreTranslateKey(event)) return true;
    if (event.GetKeyCode() == WXK_ESCAPE && !event.HasAnyModifiers()) {
      OnCancel();
      return true;
    }
    return false;
  }
  // Offers the detail a command or command state that the dialog's own
  // handlers did not take; true when the detail handled it.
  bool OnCmdMsg(wxEvent& event) {
    wxWindow* wnd = GetDetailWnd();
    if (!wnd || qvtbdlg::IsFromWindow(event, wnd)) return false;
    const wxEventType type = event.GetEventType();
    if (type != wxEVT_MENU && type != wxEVT_UPDATE_UI && !(event.GetId() > 0 && (event.GetId() & 0x8000)))
      return false;
    return wnd->GetEventHandler()->ProcessEventLocally(event);
  }

  ToolbarType& GetToolBar() { return m_toolbar; }
  bool HasToolBar() const { return m_bBar; }
  DetailType* GetDetail() const { return m_pDetail; }
  // The detail's window once it is made; null before.
  wxWindow* GetDetailWnd() const { return m_bDetail ? static_cast<wxWindow*>(m_pDetail) : nullptr; }
  // The detail's screen rectangle right after it was made.
  const wxRect& GetDetailRect() const { return m_rcDetail; }
  const std::string& GetSecondText() const { return m_strText; }
  int GetIconID() const { return m_nIconID; }
  int GetIconKind() const { return m_nIconKind; }
  uint32_t GetFlags() const { return m_nFlags; }
  bool IsCloseEnabled() const { return m_bCloseEnabled; }
  bool IsQueryTimerRunning() const { return m_timer.IsRunning(); }

 protected:
  int OnCreate() override {
    if (Base::OnCreate() < 0) return -1;
    const uint32_t barId = GetToolbarResourceID();
    m_bBar = qvtbdlg::CreateToolBar(this, m_toolbar, barId);
    if (m_bBar) m_tips.ApplyToToolBar(this, &m_toolbar);
    const wxSize client = GetClientSize();
    wxPoint barPos, viewPos;
    wxSize barSize, viewSize;
    CalcView(barPos, barSize, viewPos, viewSize, client.x, client.y);
    if (!m_pDetail || !m_pDetail->CreateWnd(wxRect(viewPos, viewSize), this)) return -1;
    m_bDetail = true;
    wxWindow* wnd = GetDetailWnd();
    m_rcDetail = wnd->GetScreenRect();
    // The derived dialog's member goes before this base does.
    wnd->Bind(wxEVT_DESTROY, [this, wnd](wxWindowDestroyEvent& event) {
      event.Skip();
      if (event.GetEventObject() == wnd) m_bDetail = false;
    });
    return 0;
  }
  bool TryAfter(wxEvent& event) override { return OnCmdMsg(event) || Base::TryAfter(event); }

  // Ends a modal dialog; a modeless one keeps the result and hides.
  void EndWith(int result) {
    if (IsModal()) {
      EndModal(result);
    } else {
      SetReturnCode(result);
      Hide();
    }
  }

 private:
  void Init(const tagOpenDialogParam& param, uint32_t flags) {
    m_strTitle = param.m_strTitle;
    m_strText = param.m_strText;
    m_nIconID = param.m_nIconID;
    m_nIconKind = param.m_nIconKind;
    m_nFlags = flags;
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { OnKickIdle(0, 0); }, qvtbdlg::TIMER_QUERY);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnHelp(); }, qvtbdlg::ID_HELP);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancel(); }, wxID_CANCEL);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnCancel(); }, wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
      if (!event.CanVeto()) {
        event.Skip();
        return;
      }
      if (AllowClose()) OnCancel();
      else event.Veto();
    });
  }
  void OnHelp() {
    if (wxWindow* wnd = GetDetailWnd()) {
      wxHelpEvent help(wxEVT_HELP, wnd->GetId(), wxDefaultPosition);
      help.SetEventObject(this);
      wnd->GetEventHandler()->ProcessEventLocally(help);
    }
  }

  wxRect m_rcDetail;
  std::string m_strTitle;
  std::string m_strText;
  int m_nIconID = -1;
  int m_nIconKind = 0;
  uint32_t m_nFlags = 0;
  ToolbarType m_toolbar;
  DetailType* m_pDetail;
  wxTimer m_timer;
  bool m_bBar = false;
  bool m_bDetail = false;
  bool m_bCloseEnabled = true;
};
