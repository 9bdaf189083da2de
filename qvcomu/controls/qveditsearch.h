// The text field of the search toolbars: the search target's image at its
// left end opens a menu of the offered targets, a right click there opens
// Clear and Close for the search bar that hosts it, it looks different while
// it is empty and has no focus, Escape asks to close the search
// (QVEVT_SEARCH_CLOSE), a new target is told (QVEVT_SEARCH_TARGET), and the
// text can be set without the change being told (wxEVT_TEXT otherwise).
#pragma once

#include <wx/control.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <string>
#include <vector>

#include "qvcom/base/qvconst.h"
#include "qvcomu/controls/qvparentfont.h"
#include "qvcomu/controls/qvsharedimagelist.h"

class CQVEditSearch : public MXQVParentFont<wxControl>, public IQVSharedImageList {
 public:
  // At most this many targets can be chosen from the menu.
  static constexpr size_t MAX_TARGETS = 10;

  CQVEditSearch();
  bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = 0);

  wxTextCtrl* GetEdit() const { return m_pEdit; }
  // The targets the menu offers, in order; the first becomes current (the
  // result set when there are none).
  void SetSearchTargets(const std::vector<const SEARCHTARGET*>& targets);
  size_t GetSearchTargets(std::vector<const SEARCHTARGET*>& out) const;
  void SetSearchTarget(const SEARCHTARGET& target);
  const SEARCHTARGET& GetSearchTarget() const { return *m_pTarget; }
  void GetText(std::string& out) const;
  bool HasText() const;
  // Empties the field; the change is told.
  void ClearAll();
  // Sets the text; the change is not told.
  void SetWindowTextNoNotify(const char* text);
  // The size that shows the sample text: (0, 0, 150, 22) and false when the
  // text cannot be measured.
  bool GetDefaultWndRectange(wxRect& out, const char* sampleText);
  // The window that had the focus before the field took it; null while the
  // field does not have it.
  wxWindow* GetWndPrevFocus() const { return m_pPrevFocus.get(); }

  virtual void DrawImage(wxDC& dc);
  virtual bool IsPointOverImage(const wxPoint& screenPoint) const;
  // The image's place and the area that opens the menus, in client
  // coordinates; where the text goes.
  const wxRect& GetImageRect() const { return m_rcImage; }
  const wxRect& GetImageArea() const { return m_rcImageArea; }
  const wxRect& GetTextRect() const { return m_rcText; }
  // Empty and without the focus: the look that invites typing.
  bool IsAssistLook() const;

  wxWindow* getWnd() const override { return const_cast<CQVEditSearch*>(this); }
  bool AcceptsFocus() const override { return false; }

 protected:
  wxSize DoGetBestClientSize() const override;

 private:
  void Relayout();
  void UpdateLook();
  void OnPaint(wxPaintEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnRightUp(wxMouseEvent& event);
  void OnTargetCommand(wxCommandEvent& event);
  void OnEditChange(wxCommandEvent& event);
  void OnEditCharHook(wxKeyEvent& event);
  void OnEditSetFocus(wxFocusEvent& event);
  void OnEditKillFocus(wxFocusEvent& event);
  void OnDpiChanged(wxDPIChangedEvent& event);
  // Tracks the menu from `owner`, with the main window told around it.
  void TrackMenu(wxWindow* owner, wxMenu& menu, const wxPoint& screenPoint);

  wxTextCtrl* m_pEdit = nullptr;
  bool m_bNotify = true;
  wxWeakRef<wxWindow> m_pPrevFocus;
  const SEARCHTARGET* m_pTarget = &SEARCHTARGET::ResultSet;
  std::vector<const SEARCHTARGET*> m_vTargets;
  wxRect m_rcImage;
  wxRect m_rcImageArea;
  wxRect m_rcText;
};
