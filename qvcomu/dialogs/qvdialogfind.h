// The find-and-replace dialog of the editor windows: a modeless toolbar
// dialog "Find and Replace" whose toolbar switches between the Find and the
// Replace view, with the buttons Find Next, Replace and Replace All below
// its fields. It drives the editors' shared find engine. There is at most one
// in the process; the editors' Find and Replace commands open it once
// QVInstallFindDialog has been called.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "qvcomu/controls/qvtoolbar.h"
#include "qvcomu/dialogs/qvdialogfinddetail.h"
#include "qvcomu/dialogs/qvdialogtoolbarwnd.h"

// The view switch: both buttons show their text only.
class CQVToolbarFind : public CQVToolBar {
 public:
  CQVToolbarFind() : CQVToolBar(0) {}
  int GetTextButtonInfo(std::vector<tagButtonInfo>& list) override;
};

struct dialogfindTYPE {
  using ToolbarType = CQVToolbarFind;
  using DetailType = CQVDialogFindDetail;
};

class CQVDialogFind : public CQVDialogToolbarWnd<dialogfindTYPE> {
 public:
  static constexpr int IDD = 6144;
  static constexpr uint32_t IDR_ACCEL = 6016;
  static constexpr uint32_t IDR_TOOLBAR = 5915;
  // Find Next is the dialog's OK button.
  static constexpr int IDC_FIND_NEXT = wxID_OK;
  static constexpr int IDC_REPLACE = 6011;
  static constexpr int IDC_REPLACE_ALL = 6012;
  static constexpr int ID_EDIT_REPEAT = 57640;

  // A dialog on the engine; `parent` is the editor when the main window is
  // disabled (a modal dialog runs), else null.
  CQVDialogFind(CQVFind* find, wxWindow* parent);

  bool AllowClose() override { return true; }
  const char* GetLabel() override { return "Find and Replace"; }
  uint32_t GetToolbarResourceID() override { return IDR_TOOLBAR; }
  uint32_t GetAcceleratorID() const override { return IDR_ACCEL; }
  uint32_t GeAccelTableKResourceID() const override { return CQVDialogAccelStack::NO_TABLE; }
  const char* GetClassKey(std::string& out) const override {
    out = "FindAndReplace";
    return out.c_str();
  }
  bool GetPreferredSize(wxSize&) const override { return false; }

  void SetView(const FINDVIEW& view);
  const FINDVIEW& GetView() const { return m_detail.GetView(); }
  void SetFindWhat(const std::string& text) { m_detail.SetFindWhat(text); }
  void SetLookIn(const LOOKIN& lookIn) { m_detail.SetLookIn(lookIn); }

  // Enter: Find Next.
  void OnOK() override;
  // Escape or Close: the look-in is kept in the engine and the window goes.
  void OnCancel() override;
  bool OnInitDialog() override;
  // Showing takes the engine's text or a pending one into the Find field.
  bool Show(bool show = true) override;
  void RecalcView(int cx, int cy) override;
  using CQVDialogToolbarWnd<dialogfindTYPE>::RecalcView;
  // The height that shows the fields of the view and the buttons.
  void FitView();

  void OnFindNext();
  void OnReplace();
  void OnReplaceAll();
  // F3 and Shift+F3: down or up whatever the option says; the focus stays
  // in the editor.
  void OnEditFindNext(bool up);

  CQVDialogFindDetail& GetDetailDialog() { return m_detail; }
  wxButton* GetButton(int id) const;

  // The dialog the editors open; null while there is none.
  static CQVDialogFind* GetDialog();
  // The editors' opening step: makes or reuses the dialog and shows it.
  static void Open(CQVWndEdit* editor, int view, const LOOKIN* chosen);

 private:
  void BindHandlers();
  void OnActivate(wxActivateEvent& event);
  bool CanFind() const;
  bool CanReplace() const;
  void FocusFind();

  CQVFind* m_pFind;
  CQVDialogFindDetail m_detail;
  wxButton* m_pFindNext = nullptr;
  wxButton* m_pReplace = nullptr;
  wxButton* m_pReplaceAll = nullptr;
};

// Registers the dialog's resources (accelerator table 6016, toolbar 5915
// and the view commands' strings) and makes the editors' Find and Replace
// commands open it.
void QVInstallFindDialog();
