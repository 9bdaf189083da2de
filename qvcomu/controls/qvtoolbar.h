// The toolbar of every window: the main frame's, the dialogs' and the
// panes'. It is made from a toolbar resource (its buttons' commands) and
// takes its images from the bitmap of the window's DPI step (resource N + step
// + 1, the base bitmap N when that is missing); buttons can show their texts,
// with or without their images, and have a drop-down part; it has a context
// menu; its buttons' states come from its owner window (so it works inside
// dialogs), and its owner reloads it after a DPI change.
//
// CQVToolbarSearch and CQVToolbarComboBox host a search edit and a combo box
// in place of a placeholder button.
#pragma once

#include <wx/aui/auibar.h>
#include <wx/aui/framemanager.h>

#include <cstdint>
#include <string>
#include <vector>

#include "qvcomu/controls/qvcombobox.h"
#include "qvcomu/controls/qveditsearch.h"
#include "qvcomu/helpers/qvtoolbartype.h"

class CQVToolBar : public wxAuiToolBar {
 public:
  static constexpr uint32_t NO_MENU = 0xFFFFFFFFu;

  // A button that shows its text, and whether it keeps its image.
  struct tagButtonInfo {
    uint32_t m_nCmdID = 0;
    std::string m_strText;
    bool m_bImage = true;
  };

  explicit CQVToolBar(uint32_t resourceId);
  ~CQVToolBar() override;

  // Virtual: a dialog makes its toolbar through this base, and a toolbar
  // with a control of its own makes that control here.
  virtual bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                      const wxSize& size = wxDefaultSize, long style = 0);

  // Builds the buttons of the resource with the images of the window's DPI,
  // the texts GetTextButtonInfo lists, the padding and the sizes; 0 when
  // there is no such toolbar resource (nothing changes then), else 1.
  virtual int LoadToolBar(uint32_t resourceId);
  // LoadToolBar again with the resource last loaded (after a DPI change).
  virtual int ReloadToolBar();
  // Takes the buttons' images from the bitmap of the DPI step when there is
  // one; the base bitmap stays otherwise.
  virtual void LoadDpiBitmap(uint32_t resourceId);
  // The buttons that show text; their count. The base lists what
  // SetTextButtons gave it (none unless told).
  virtual int GetTextButtonInfo(std::vector<tagButtonInfo>& list);
  // The system's colours or theme changed: the base repaints; 0.
  virtual int OnThemeChanged();

  // Each button's state from its command's state handler now, as idle
  // time does.
  void UpdateButtons();

  uint32_t GetResID() const { return m_nResID; }
  void SetMenuID(uint32_t id) { m_nMenuID = id; }
  uint32_t GetMenuID() const { return m_nMenuID; }
  // The window whose command-state handlers set the buttons' states; the
  // parent chain when none.
  void SetOwner(wxWindow* owner) { m_pOwner = owner; }
  wxWindow* GetOwnerWindow() const { return m_pOwner; }

  // Square buttons of the image size plus the vertical padding; with flag 1
  // a button that is already at least that high keeps its height as side.
  void SetButtonSize(int imageSize, uint32_t flags);
  // Gives the button of the command a drop-down part; false when there is no
  // such button.
  bool SetButtonStyleDropDown(uint32_t cmdId);

  // The buttons that show text from now on (loaded again at once).
  void SetTextButtons(const std::vector<tagButtonInfo>& buttons);
  // Shows the buttons as the display says: images only, images and texts,
  // or texts only; texts[i] is the text of the i-th button that is not a
  // separator.
  void SetDisplay(const TOOLBARDISPLAY& display, const std::vector<std::string>& texts);

  // What the last load chose: the bitmap resource the images came from,
  // the padding and the sizes, in window pixels.
  uint32_t GetBitmapID() const { return m_nBitmapID; }
  wxSize GetPadding() const { return m_szPadding; }
  wxSize GetImageSize() const { return m_szImage; }
  wxSize GetButtonSize() const { return m_szButton; }
  bool HasTextButtons() const { return m_bTextButtons; }
  // Whether the command's button shows its text, and its image.
  bool IsButtonText(uint32_t cmdId) const;
  bool IsButtonImage(uint32_t cmdId) const;
  // The picture the command's button draws, enabled or greyed for disabled;
  // invalid when the toolbar has no such button.
  wxBitmap GetButtonBitmap(uint32_t cmdId, bool disabled) const;
  static wxBitmap GetItemBitmap(const wxAuiToolBarItem& item, wxWindow* wnd, bool disabled);

 protected:
  // Adds the button of a command of the resource; a subclass may put a
  // window in its place instead. `image` is the button's image index.
  virtual void AddButton(uint32_t cmdId, int image);
  // The size of each image in the bitmap resource, in device pixels.
  int GetBitmapImageSide(uint32_t bitmapId) const;

 private:
  void OnContextMenu(wxContextMenuEvent& event);
  void OnIdleUpdate(wxIdleEvent& event);
  void SetImages(const wxImage& strip, int side);

  uint32_t m_nResID;
  uint32_t m_nMenuID = NO_MENU;
  uint32_t m_nBitmapID = 0;
  wxWindow* m_pOwner = nullptr;
  wxSize m_szPadding;
  wxSize m_szImage;
  wxSize m_szButton;
  bool m_bTextButtons = false;
  std::vector<tagButtonInfo> m_vTextButtons;
};

// The search bar's toolbar: the Close button and the search edit.
class CQVToolbarSearch : public CQVToolBar {
 public:
  static constexpr int ID_SEARCH_EDIT = 6008;
  static constexpr int MAX_TEXT = 128;

  CQVToolbarSearch();
  bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = 0) override;
  // Always the search toolbar, whatever the argument.
  int LoadToolBar(uint32_t resourceId) override;
  CQVEditSearch* GetWndSearch() const { return m_pSearch; }

 protected:
  void AddButton(uint32_t cmdId, int image) override;

 private:
  CQVEditSearch* m_pSearch = nullptr;
};

// A toolbar with a drop-down list in place of a placeholder button.
class CQVToolbarComboBox : public CQVToolBar {
 public:
  CQVToolbarComboBox(uint32_t resourceId, int comboId, uint32_t placeholderCmd);
  bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = 0) override;
  CQVComboBox* GetComboBox() const { return m_pCombo; }
  // The combo box's width in pixels.
  virtual int GetComboWidth() const = 0;

 protected:
  void AddButton(uint32_t cmdId, int image) override;

 private:
  CQVComboBox* m_pCombo = nullptr;
  int m_nComboID;
  uint32_t m_nPlaceholderCmd;
};
