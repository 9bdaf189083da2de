// The resizable dialog that hosts one settings grid above its OK, Cancel and
// Apply buttons. The tag type fixes the dialog's window id and the grid's
// control id; each derived dialog makes the grid object, hands it over at
// construction and deletes it (in its own destructor, before the toolkit
// destroys the children).
//
// OK first commits a value still being typed in the grid, then asks the
// grid; a grid that refuses (a setting that does not validate) keeps the
// dialog open.
#pragma once

#include <wx/button.h>

#include <algorithm>
#include <cstdint>

#include "qvcomu/controls/qvwndpropertygrid.h"
#include "qvcomu/dialogs/qvdialogresize.h"

// The save-pending-updates-as dialog.
struct SaveUpdatesAstype {
  static constexpr int IDD = 1494;
  static constexpr int IDC_GRID = 1495;
};

// The synchronize item dialog.
struct ItemDatatype {
  static constexpr int IDD = 1496;
  static constexpr int IDC_GRID = 1497;
};

template <class T>
class CQVDialogGridParent : public CQVDialogResize {
 public:
  static constexpr int IDD = T::IDD;
  static constexpr int IDC_GRID = T::IDC_GRID;
  // The Help command.
  static constexpr int ID_HELP = 57670;
  // The grid's margin at the left, right and top, at 96 DPI.
  static constexpr int GRID_MARGIN = 2;

  // Makes the shared dialog and the grid in it (the grid object is the
  // caller's to delete).
  CQVDialogGridParent(CQVWndPropertyGrid* grid, wxWindow* parent, uint32_t flags = 0)
      : CQVDialogResize(parent, flags), m_pGrid(grid) {
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancel(); }, wxID_CANCEL);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnHelp(); }, ID_HELP);
    OnCreate();
  }

  CQVWndPropertyGrid* GetGrid() const { return m_pGrid; }

  // The client rectangle less the margins and the button band.
  wxRect GetGridRect(int cx, int cy) const {
    const int margin = FromDIP(GRID_MARGIN);
    return wxRect(margin, margin, std::max(0, cx - 2 * margin), std::max(0, cy - GetBottomOffset() - margin));
  }
  wxRect GetGridRect() const {
    const wxSize client = GetClientSize();
    return GetGridRect(client.x, client.y);
  }

  bool OnInitDialog() override {
    SetId(IDD);
    return CQVDialogResize::OnInitDialog();
  }

  void RecalcView(int cx, int cy) override {
    CQVDialogResize::RecalcView(cx, cy);
    if (m_pGrid && m_pGrid->IsCreated()) m_pGrid->SetSize(GetGridRect(cx, cy));
  }
  using CQVDialogResize::RecalcView;

  intptr_t OnKickIdle(uintptr_t wParam, intptr_t lParam) override {
    const intptr_t result = CQVDialogResize::OnKickIdle(wParam, lParam);
    if (m_pGrid && m_pGrid->IsCreated()) m_pGrid->OnIdleUpdateCmdUI();
    return result;
  }

  // Ends with OK when the grid takes its values; otherwise stays open.
  virtual void OnOK() {
    if (m_pGrid && m_pGrid->IsCreated()) {
      m_pGrid->AcceptText();
      if (!m_pGrid->OnOK()) return;
    }
    End(wxID_OK);
  }
  virtual void OnCancel() { End(wxID_CANCEL); }
  // The grid's context help, when it shows.
  virtual void OnHelp() {
    if (m_pGrid && m_pGrid->IsCreated() && m_pGrid->IsShown()) m_pGrid->OnCommandHelp(0);
  }

 protected:
  // Creates the grid window in the grid rectangle; false when it failed.
  virtual bool OnCreate() {
    if (!m_pGrid) return false;
    return m_pGrid->Create(this, IDC_GRID, GetGridRect().GetPosition(), GetGridRect().GetSize(),
                           long(wxHSCROLL | wxVSCROLL | wxCLIP_CHILDREN | wxTAB_TRAVERSAL), wxString("MXQVWnd"));
  }

  CQVWndPropertyGrid* m_pGrid = nullptr;

 private:
  // A dialog shown without its own loop keeps the answer too.
  void End(int result) {
    SetReturnCode(result);
    EndDialog(result);
  }
};
