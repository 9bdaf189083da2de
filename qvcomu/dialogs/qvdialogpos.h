// A dialog that keeps its placement in the profile, one per dialog, monitor
// resolution and DPI: the 44-byte value "WNDPL" in the section
// window\<class key>\<width>x<height>\<DPI>. The placement is restored before
// the dialog is first shown (moved back onto the screen when it lies off it)
// and saved when the dialog goes, whatever closed it. It also lays out a
// toolbar above a view for the toolbar dialogs.
#pragma once

#include <sstream>
#include <string>

#include "qvcomu/dialogs/qvdialog.h"

class CQVDialogPos : public CQVDialog {
 public:
  static constexpr const char* REG_ENTRY_WNDPL = "WNDPL";
  // The smallest size the user can give the dialog, at 96 DPI; a stored place
  // keeps at least this much of the dialog on the screen.
  static constexpr int MIN_CX = 334;
  static constexpr int MIN_CY = 157;

  CQVDialogPos();
  CQVDialogPos(int templateId, wxWindow* parent);
  explicit CQVDialogPos(wxWindow* parent);
  ~CQVDialogPos() override;

  // The dialog's own name in the profile section.
  virtual const char* GetClassKey(std::string& out) const = 0;
  // Pixels kept free below the view.
  virtual int GetBottomOffset() const { return 0; }
  // Whether the stored size is restored too (else only the position).
  virtual bool IsRestoreSize() const { return false; }
  // The size to open at when nothing is stored (only with IsRestoreSize).
  virtual bool GetPreferredSize(wxSize& out) const { return false; }
  // The layout of a toolbar above a view in a client area of cx by cy; with
  // no toolbar the view starts at the top.
  virtual void CalcView(const wxWindow* bar, wxPoint& barPos, wxSize& barSize, wxPoint& viewPos, wxSize& viewSize,
                        int cx, int cy) const;

  // Appends the profile section of the placement, for the monitor and DPI the
  // dialog is on now.
  std::ostream& GetWNDPLSec(std::ostream& out) const;
  std::string GetWNDPLSec() const;

  // Restores the stored placement (the dialog's first showing calls it).
  bool OnInitDialog() override;
  void OnDPIChanged(wxDPIChangedEvent& event) override;
  // Holds the user's sizing to the least size at the window's scale; run at
  // set-up and again when the scale changes.
  void OnGetMinMaxInfo();

 private:
  void BindHandlers();
  void SavePlacement();
  void TrackNormalRect();

  // Learnt while the object is whole: the destructor can no longer ask.
  std::string m_strClassKey;
  bool m_bRestored = false;
  // The last place of the dialog neither maximized nor minimized.
  wxRect m_rcNormal;
};
