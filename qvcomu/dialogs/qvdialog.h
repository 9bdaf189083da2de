// The base of every dialog: it follows DPI and theme changes, keeps its
// controls' command states current on idle and lets the main window do its
// idle work while the dialog runs modally, swallows Ctrl+Break, and releases
// its fonts and images in the shared pools when it goes.
#pragma once

#include <wx/dialog.h>

#include <cstdint>
#include <vector>

class CQVDialog : public wxDialog {
 public:
  // The shared empty dialog: "Grid Parent Dialog", 256 x 158 dialog units,
  // resizable, with caption and system menu.
  static constexpr int IDD_GRID_PARENT = 6011;

  // Made later with Create.
  CQVDialog();
  // A dialog whose controls the derived class builds; its id is the template id.
  CQVDialog(int templateId, wxWindow* parent);
  // The shared empty dialog.
  explicit CQVDialog(wxWindow* parent);
  ~CQVDialog() override;

  bool Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = wxDEFAULT_DIALOG_STYLE);

  // A flag of the dialog's own, true after construction; the base does not
  // act on it. (wxDialog::IsModal is the toolkit's: shown modally now.)
  void SetModal(bool modal) { m_bModal = modal; }
  bool GetModal() const { return m_bModal; }

  // Widens or narrows each control so that its right edge lies 10 pixels (at
  // 96 DPI) left of `right`; position and height stay.
  void StretchControlsRight(int right, const std::vector<wxWindow*>& controls);

  // The idle pass while the dialog runs modally: its controls' command
  // states, then the main window's own idle work (0 without a main window).
  virtual intptr_t OnKickIdle(uintptr_t wParam, intptr_t lParam);
  // The idle pass of a dialog that is not modal: its controls, when shown.
  virtual void OnIdleUpdateCmdUI();
  virtual void InitForDpi() {}
  virtual void RecalcView(int cx, int cy) {}
  // RecalcView with the client size.
  virtual void RecalcView();
  virtual void OnThemeChanged(wxSysColourChangedEvent& event) { event.Skip(); }
  // Sizes the dialog for the new DPI, then InitForDpi, the pools' change and
  // RecalcView.
  virtual void OnDPIChanged(wxDPIChangedEvent& event);

  // Runs once, before the dialog is first shown.
  virtual bool OnInitDialog() { return true; }
  bool Show(bool show = true) override;

  // Whether the key event is Ctrl+Break (the Break or Cancel key).
  static bool IsBreakKey(const wxKeyEvent& event);

 private:
  void BindHandlers();
  void OnIdle(wxIdleEvent& event);
  void OnCharHook(wxKeyEvent& event);

  bool m_bModal = true;
  bool m_bInitDone = false;
};
