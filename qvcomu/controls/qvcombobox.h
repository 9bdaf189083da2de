// The owner-drawn combo box of every window. On the toolkit's owner-drawn
// combo box it adds: per-item pen attributes (text colour, bold, italic) that
// also colour the selection field; an image column (for the variants);
// "active" items that show the busy animation while work runs for them;
// whole-number entry with the counter locale's digit grouping and its check;
// a face of its own for the closed control (themed arrow button, hot and
// pressed states); a read-only edit part; item heights that follow the font,
// the images and the DPI, or the height the parent asks for; a list that can
// widen to its widest item; and two notifications to the parent: editing
// ended (QVEVT_CB_EDIT_END) and the wanted height (QVEVT_CB_DESIRED_HEIGHT).
//
// Drop-down list: wxCB_READONLY; otherwise the box is editable and its edit
// part is a CQVCBEdit. Item data is pointer-sized (numbers are stored as
// their value).
#pragma once

#include <wx/odcombo.h>
#include <wx/timer.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "qvcom/ui/qvimagesave.h"
#include "qvcomu/controls/qvsharedimagelist.h"
#include "qvcomu/helpers/qvuievent.h"

class CQVComboBox;
class FONTTYPE;
class wxTextCtrl;

// The edit part of an editable combo box. The toolkit draws it; this keeps
// its look in step with the box: the pen attributes' font and colour, and
// when disabled the box's disabled background with grey text.
class CQVCBEdit {
 public:
  CQVCBEdit(CQVComboBox* combo, wxTextCtrl* edit);
  wxTextCtrl* GetWnd() const { return m_pEdit; }
  CQVComboBox* GetComboBox() const { return m_pCombo; }
  // Sets the text without any notification.
  void SetText(const wxString& text);
  // Applies the disabled look, or takes the normal look back.
  void UpdateDisabledLook();

 private:
  CQVComboBox* m_pCombo;
  wxTextCtrl* m_pEdit;
};

// An entry's data when it carries a number rather than an object.
inline void* QVComboItemData(intptr_t value) { return reinterpret_cast<void*>(value); }

class CQVComboBox : public wxOwnerDrawnComboBox, public IQVSharedImageList {
 public:
  // Flags of DrawItemContents: measure only (the width comes back in the
  // rectangle); the item is drawn selected.
  static constexpr uint32_t DIC_MEASURE = 0x1;
  static constexpr uint32_t DIC_SELECTED = 0x2;
  // Flags of CheckGroupDigit: a value is required and the list is not
  // synchronised with it.
  static constexpr uint32_t CGD_REQUIRED = 0x1;
  // Flags of SetItemFromDataGroupDigits: insert a value that is not in the
  // list; at the top rather than the end.
  static constexpr uint32_t SIFD_INSERT = 0x1;
  static constexpr uint32_t SIFD_TOP = 0x2;
  static constexpr uint32_t NO_MENU = 0xFFFFFFFFu;
  static constexpr int TIMER_ACTIVE = 2;
  static constexpr int ACTIVE_PERIOD_MS = 200;
  // The font of bold items.
  static const FONTTYPE& m_ftOverRide;

  CQVComboBox();
  ~CQVComboBox() override;

  bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = 0);

  bool IsDropDownList() const { return HasFlag(wxCB_READONLY); }
  bool IsEditable() const { return !IsDropDownList(); }
  // Items carry their own texts; without them a text comes from the get-text
  // function, else the item data is the text. Set before items are added.
  void SetHasStrings(bool has) { m_bHasStrings = has; }
  bool HasStrings() const { return m_bHasStrings; }
  // Whether the control is a tab stop (it is by default); a drop-down list
  // that is not shows its selection field without the highlight.
  void SetTabStop(bool tabStop) { m_bTabStop = tabStop; }
  bool IsTabStop() const { return m_bTabStop; }
  bool AcceptsFocusFromKeyboard() const override;

  // --- items: each returns the item's index, or a negative result when the
  // toolkit refuses (nothing is stored then).
  int Insert(int index, const char* text, void* data, const tagPenAttr* attr = nullptr);
  int AddItem(const char* text, void* data, const tagPenAttr* attr = nullptr) { return Insert(-1, text, data, attr); }
  int InsertNum(int index, long value);
  int AddNum(long value) { return InsertNum(-1, value); }
  int InsertGroupDigits(int index, long value, const tagPenAttr* attr = nullptr);
  int InsertGroupDigits(int index, long value, const tagPenAttr& attr) { return InsertGroupDigits(index, value, &attr); }
  int AddGroupDigits(long value, const tagPenAttr* attr = nullptr) { return InsertGroupDigits(-1, value, attr); }
  // The first item from `start` on whose data is `data`; -1 when none.
  int FindItemDataPtr(void* data, int start = 0) const;
  void* GetItemDataPtr(int index) const;
  intptr_t GetItemData(int index) const { return reinterpret_cast<intptr_t>(GetItemDataPtr(index)); }
  // The item's text: its own, the get-text function's, or its data.
  std::string GetItemText(int index) const;
  // Selects the item whose data is the value. Otherwise, with SIFD_INSERT,
  // inserts the value with digit grouping (at the top with SIFD_TOP),
  // selects it and sets `inserted` to its index; without it, clears the
  // selection and shows the grouped value (nothing for a negative value).
  int SetItemFromDataGroupDigits(long value, int& inserted, const tagPenAttr* attr, uint32_t flags);
  int SetItemFromDataGroupDigits(long value, uint32_t flags);
  // Empties the list and forgets the remembered index, every item's pen
  // attributes and every active item.
  virtual void ResetContent();
  // Selects the item (-1: none); the result (the index, or -1 when nothing
  // is selected) becomes the remembered index.
  virtual int SetCurSel(int index);
  // Selects and tells the parent as the user's choice would (wxEVT_COMBOBOX);
  // -1, without telling, when the selection fails.
  int SetCurSelAndNotify(int index);
  int GetIndex() const { return m_nIndex; }
  void SetIndex(int index) { m_nIndex = index; }

  // --- pen attributes, by item data. An item data that has attributes keeps
  // them until they are cleared.
  void SetPenAttr(void* data, const tagPenAttr& attr);
  void ClearPenAttr(void* data);
  void ClearPenAttr();
  bool FindPenAttr(void* data, tagPenAttr& attr) const;
  void SetEditPenAttr(const tagPenAttr& attr) { m_penEdit = attr; }
  const tagPenAttr& GetEditPenAttr() const { return m_penEdit; }
  // Colours the edit part from its text: called with the trimmed text, it
  // fills the attributes and answers non-zero when they apply.
  using EditPenAttrFun = std::function<int(const char* text, tagPenAttr& attr)>;
  void SetEditPenAttr(EditPenAttrFun fun) { m_fnEditPenAttr = std::move(fun); }
  const EditPenAttrFun& GetEditPenAttrFun() const { return m_fnEditPenAttr; }
  using GetTextFun = std::function<std::string(int index)>;
  void SetGetTextFun(GetTextFun fun) { m_fnGetText = std::move(fun); }
  // The edit part takes the edit attributes' font and the text.
  void SetEditText(const char* text);
  // The text's extent in the font, or in the control's font; returns 1.
  int GetTextExtent(const char* text, wxSize& size, const wxFont* font) const;
  using wxOwnerDrawnComboBox::GetTextExtent;
  CQVCBEdit* GetEdit() const { return m_pEdit.get(); }
  static const FONTTYPE& GetFontTypeOverRide() { return m_ftOverRide; }

  // --- active items: their image is the busy animation, one frame further
  // each time the item is drawn, and they are drawn again every 200 ms.
  void AddActive(void* data);
  void RemoveActive(void* data);
  bool IsActive(int index) const;
  // The animation's next image for the item, or -1 when it is not active.
  int GetActiveImageID(int index);
  // How many frames the item has shown (0 when it is not active).
  uint64_t GetActiveFrames(void* data) const;

  // --- switches
  void SetDefaultPaint(bool on);
  bool IsDefaultPaint() const { return m_bDefaultPaint; }
  void SetAlwaysDrawArrow(bool on) { m_bAlwaysDrawArrow = on; }
  bool IsAlwaysDrawArrow() const { return m_bAlwaysDrawArrow; }
  void SetAdjustDroppedWidth(bool on) { m_bAdjustDroppedWidth = on; }
  virtual bool IsAdjustDroppedWidth() const { return m_bAdjustDroppedWidth; }
  void SetMenuID(uint32_t id) { m_nMenuID = id; }
  virtual uint32_t GetMenuID() const { return m_nMenuID; }
  // Makes the edit part read-only or writable; true when the flag already
  // was so or was applied, false (keeping the old flag) when the box has no
  // edit part to apply it to.
  bool SetReadOnlyEdit(bool readOnly);
  bool IsReadOnlyEdit() const { return m_bReadOnlyEdit; }
  // A font given to the control is used for its items and face instead of
  // the pooled normal font.
  bool SetFont(const wxFont& font) override;
  // The edit part shows the disabled look while the box is disabled.
  bool Enable(bool enable = true) override;
  bool IsHot() const { return m_bHot; }
  bool IsPressed() const { return m_bPressed; }

  // --- heights
  // 3 edges and 2 borders plus the larger of the font's cell height and
  // (with images) the image height plus 2.
  int GetDefaultHeight(const wxWindow* wnd) const;
  // The selection field and the items take the default height.
  void SetDefaultHeight();
  // Measures the selection field and the items again and sizes the control.
  void AdjustItemHeight();
  // The list shows that many rows before it scrolls.
  void SetDroppedHeight(int rows);
  // The selection field's (item -1) or an item's height.
  int GetItemHeight(int index) const;
  // The parent's answer to QVEVT_CB_DESIRED_HEIGHT; -1 without a parent.
  virtual int GetDesiredHeight();

  // --- whole-number entry
  // Checks the typed number: digits and the counter locale's separators,
  // grouped again when it is not one of the items. Messages name what is
  // wrong ("%1!s!" in invalidCharsText takes the leading characters that
  // are not part of a number). True when the entry is accepted, with the
  // value (-1 for an empty entry).
  bool CheckGroupDigit(long& value, const char* caption, const char* invalidCharsText, const char* notANumberText,
                       const char* zeroText, uint32_t flags);
  bool CheckGroupDigit(int16_t& value, const char* caption, const char* invalidCharsText, const char* notANumberText,
                       const char* zeroText, uint32_t flags);
  bool CheckGroupDigit(uint32_t& value, const char* caption, const char* invalidCharsText,
                       const char* notANumberText, const char* zeroText, uint32_t flags);
  // For an editable box whose text was changed: the edit end (key 0) and the
  // parent's result; else 0.
  int AcceptText();
  // Sends the edit end with the key (WXK_RETURN, WXK_TAB or 0); the parent's
  // result.
  int NotifyParentEditEnd(int key);
  bool IsNotifying() const { return m_bNotifying; }

  // --- drawing
  virtual bool IsImageApplicable() const { return false; }
  // The image of an item; the base has none (the information is cleared).
  virtual int GetImageInfo(int index, ImageInfo& info) const;
  virtual wxColour GetDisabledBkColor() const;
  // Draws (or measures, with DIC_MEASURE) an item's text and image in the
  // rectangle; measuring leaves the width in the rectangle.
  virtual void DrawItemContents(wxDC& dc, int index, wxRect& rect, const tagPenAttr& attr, const std::string& text,
                                void* data, uint32_t flags);
  virtual bool IsDrawArrow() const;
  virtual bool IsDeflateSelectionRect() const { return true; }
  virtual bool IsClientSolidFill() const { return false; }
  // The item's stored attributes when its data has some (the highlight text
  // colour replacing the window text colour when it is drawn selected); 1
  // when found.
  virtual int GetPenAttr(int index, bool selected, bool selectionField, tagPenAttr& attr) const;
  // The closed face's parts, in client coordinates.
  void GetRectangleInfo(wxRect& client, wxRect& selection, wxRect& button, bool withButton) const;
  wxWindow* getWnd() const override { return const_cast<CQVComboBox*>(this); }

  int GetImageMargin() const { return m_nImageMargin; }
  int GetImageGap() const { return m_nImageGap; }

 protected:
  virtual void OnCbnKillfocus(wxFocusEvent& event);
  virtual void OnCbnSetfocus(wxFocusEvent& event);
  // Keys of the edit part; true when the key was consumed.
  virtual bool PreTranslateKey(wxKeyEvent& event);
  // Draws one item of the list or the selection field.
  virtual void DrawItem(wxDC& dc, const wxRect& rect, int item, int flags);
  virtual void PaintFace(wxDC& dc);
  // The edit part's font and colour after the selection or the text changed.
  void UpdateEditPenAttr();
  // Applies the attributes to the edit part.
  void ApplyEditAttr(const tagPenAttr& attr);
  const wxFont* FontFor(const tagPenAttr& attr, bool edit) const;
  void RecalcImageMetrics();

  void OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const override;
  void OnDrawBackground(wxDC& dc, const wxRect& rect, int item, int flags) const override;
  wxCoord OnMeasureItem(size_t item) const override;
  wxCoord OnMeasureItemWidth(size_t item) const override;
  void DoSetPopupControl(wxComboPopup* popup) override;

 private:
  class ListPopup;
  friend class ListPopup;

  struct tagActive {
    uint64_t m_nFrame = 0;
    wxRect m_rect;
  };

  void OnPaint(wxPaintEvent& event);
  void OnTimer(wxTimerEvent& event);
  void OnContextMenu(wxContextMenuEvent& event);
  void OnMouse(wxMouseEvent& event);
  void OnDpiChanged(wxDPIChangedEvent& event);
  void OnThemeChanged(wxSysColourChangedEvent& event);
  void OnSelChange(wxCommandEvent& event);
  void OnEditChange(wxCommandEvent& event);
  void OnEditKeyDown(wxKeyEvent& event);
  void OnEditCharHook(wxKeyEvent& event);
  void OnCloseEdit(CQVCloseEditEvent& event);
  // The width of the widest item, for a list that widens to it.
  int MeasureWidestItem() const;
  void ShowMessage(const std::string& text) const;
  template <class N>
  bool CheckGroupDigitAs(N& value, const char* caption, const char* invalidCharsText, const char* notANumberText,
                         const char* zeroText, uint32_t flags);
  // The window text, without notifying anyone.
  void ShowText(const wxString& text);

  int m_nImageMargin = 0;
  int m_nImageGap = 0;
  bool m_bTracking = false;
  bool m_bHot = false;
  bool m_bPressed = false;
  bool m_bAlwaysDrawArrow = true;
  bool m_bAdjustDroppedWidth = false;
  bool m_bDefaultPaint = true;
  bool m_bNotifying = false;
  bool m_bReadOnlyEdit = false;
  bool m_bHasStrings = true;
  bool m_bTabStop = true;
  bool m_bOwnFont = false;
  GetTextFun m_fnGetText;
  EditPenAttrFun m_fnEditPenAttr;
  tagPenAttr m_penEdit;
  std::map<void*, tagPenAttr> m_mapPenAttr;
  mutable std::map<void*, tagActive> m_mapActive;
  int m_nIndex = -1;
  uint32_t m_nMenuID = NO_MENU;
  int m_nDroppedRows = 0;
  std::unique_ptr<CQVCBEdit> m_pEdit;
  wxTimer m_timer;
};
