// Dialogs the user can size. CQVDialogResizeBase keeps the size with the
// position, draws a size grip in the bottom-right corner (none in a tool
// window) and lays the dialog out again at every size. CQVDialogResize adds
// the OK, Cancel and Apply buttons, kept right-aligned at the bottom whatever
// the size.
#pragma once

#include <wx/button.h>
#include <wx/frame.h>

#include <cstdint>
#include <string>
#include <vector>

#include "qvcomu/dialogs/qvdialogpos.h"

class CQVDialogResizeBase : public CQVDialogPos {
 public:
  // The theme class the grip is drawn from (the status bar's gripper).
  static constexpr const char* CLASS_LIST_STATUS = "STATUS";
  // Hit-test answers: the client area, and the grip that sizes the window.
  static constexpr int HTCLIENT = 1;
  static constexpr int HTBOTTOMRIGHT = 17;

  CQVDialogResizeBase();
  CQVDialogResizeBase(int templateId, wxWindow* parent);

  bool IsRestoreSize() const override { return true; }
  int GetBottomOffset() const override { return m_nBottomOffset; }
  // The bottom band: one window edge at the window's DPI.
  void InitForDpi() override;
  void OnThemeChanged(wxSysColourChangedEvent& event) override;
  // Restores the placement, then InitForDpi, OnInterInitDialog, UpdateTitle
  // and the first layout.
  bool OnInitDialog() override;

  // Sets the window text to GetTitle when it differs.
  virtual void UpdateTitle();
  // The dialog's title.
  virtual const char* GetTitle(std::string& out) const = 0;
  using CQVDialogPos::GetTitle;
  virtual bool IsDrawGripper() const { return !IsToolWindow(); }
  virtual bool IsToolWindow() const { return HasFlag(wxFRAME_TOOL_WINDOW); }
  // Between the DPI set-up and the first layout; nothing here.
  virtual void OnInterInitDialog() {}

  // The grip: the bottom-right square of the client area, 16 pixels at 96 DPI.
  wxRect GetGripRect() const;
  // HTBOTTOMRIGHT for a client point inside the drawn grip of a shown
  // dialog, else HTCLIENT.
  int OnNcHitTest(const wxPoint& client) const;
  // Whether the theme's look is in force (it is dropped when the dialog goes).
  bool HasTheme() const { return m_bTheme; }
  // The window that draws the grip and takes its drags; null without one.
  wxWindow* GetGripWindow() const;

 protected:
  // Binds the dialog's controls to its members (before the placement is
  // restored); nothing here.
  virtual void DoDataExchange() {}
  // The dialog's direct child with the id; null when there is none.
  wxWindow* FindChild(int id) const;

  int m_nBottomOffset = 0;

 private:
  class Grip;
  void BindHandlers();
  void OnSize(wxSizeEvent& event);
  void OnDestroy(wxWindowDestroyEvent& event);
  void PlaceGrip();
  void DrawGripper(wxDC& dc, const wxRect& grip) const;

  bool m_bTheme = false;
  Grip* m_pGrip = nullptr;
};

class CQVDialogResize : public CQVDialogResizeBase {
 public:
  // Construction flag: the Apply button is not used (it stays hidden).
  static constexpr uint32_t DRF_NO_APPLY = 0x1;
  // The shared dialog with OK, Cancel and Apply: "Grid Parent Dialog",
  // 256 x 158 dialog units.
  static constexpr int IDD_RESIZE = 6005;

  CQVDialogResize();
  // A dialog whose controls the derived class makes; the buttons are found
  // by their ids (wxID_OK, wxID_CANCEL, wxID_APPLY) when the dialog first shows.
  CQVDialogResize(int templateId, wxWindow* parent, uint32_t flags);
  // The shared dialog.
  CQVDialogResize(wxWindow* parent, uint32_t flags);

  bool HasApplyButton() const { return m_bHasApply; }
  bool IsApplyApplicable() const { return m_bApplyApplicable; }
  int GetButtonGap() const { return m_nButtonGap; }
  // The buttons laid out at the bottom, right to left.
  const std::vector<wxWindow*>& GetBottomButtons() const { return m_vBottomButtons; }
  wxButton* GetOKButton() const { return m_pOK; }
  wxButton* GetCancelButton() const { return m_pCancel; }
  wxButton* GetApplyButton() const { return m_pApply; }

  // The base band, the button gap and, when there are buttons, a band that
  // holds them.
  void InitForDpi() override;
  // Hides the buttons of a tool window; otherwise lists the bottom buttons.
  void OnInterInitDialog() override;
  void RecalcView(int cx, int cy) override;
  using CQVDialogResizeBase::RecalcView;

  // Whether the buttons draw themselves (then they are moved without redraw).
  virtual bool IsCustomButtons() const { return false; }
  virtual void OnBnClickedApply() {}

 protected:
  void DoDataExchange() override;
  // Lays the buttons out right to left from the bottom-right corner, each the
  // size of the OK button, `gap` apart.
  void LayoutBottomButtons(const std::vector<wxWindow*>& rightToLeft, int cx, int cy, int gap) const;

  wxButton* m_pOK = nullptr;
  wxButton* m_pCancel = nullptr;
  wxButton* m_pApply = nullptr;
  std::vector<wxWindow*> m_vBottomButtons;
  int m_nButtonGap = 0;

 private:
  bool m_bHasApply = false;
  bool m_bApplyApplicable = true;
};
