// The combo boxes built on CQVComboBox that change only how items look or
// how the box sits in another control: items with images, items of a name
// and a greyed description, the in-place editor of a list cell, the in-place
// editor of the property grid, and the hatch-style picker.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "qvcomu/controls/qvcombobox.h"

// Items that carry an image (data-source pickers and the like).
class CQVComboBoxEx : public CQVComboBox {
 public:
  // The base's Insert without attributes; an image given is stored for the
  // new item. The new index, or the toolkit's negative result.
  int InsertString(int index, const char* text, void* data, const ImageInfo& image);
  int InsertString(int index, const char* text, const ImageInfo& image) {
    return InsertString(index, text, nullptr, image);
  }
  // False for an index outside the list.
  bool SetImageID(int index, uint32_t imageId);
  // Deletes the item with its attributes and image; the remembered index
  // keeps pointing at the same item, or at the one before it, or at none.
  int DeleteString(int index);
  // Gives the item a new text, keeping its data and (when it was selected)
  // the selection; its pen attributes are not kept.
  bool UpdateString(int index, const char* text);

  bool IsImageApplicable() const override { return true; }
  int GetImageInfo(int index, ImageInfo& info) const override;
  void ResetContent() override;

 private:
  std::map<void*, uint32_t> m_mapImage;
};

// A name and a description, the description greyed after the name.
struct tagItemDescription {
  std::string m_strName;
  std::string m_strDescription;
};

class CQVComboBoxDescription : public CQVComboBox {
 public:
  // The list becomes one item per record.
  void SetData(const std::vector<tagItemDescription>& records);
  // The first record of that name (case counts), else -1.
  int FindItem(const char* name) const;
  const tagItemDescription& GetItemData(unsigned index) const { return m_vItems.at(index); }
  size_t GetRecordCount() const { return m_vItems.size(); }

  void DrawItemContents(wxDC& dc, int index, wxRect& rect, const tagPenAttr& attr, const std::string& text,
                        void* data, uint32_t flags) override;

 private:
  std::vector<tagItemDescription> m_vItems;
};

// The editor a list control places over a cell: the arrow shows only with
// the focus, and Tab, Enter and Escape go to the focused window as they are,
// for the list to end editing.
class CQVComboBoxEdit : public CQVComboBox {
 public:
  explicit CQVComboBoxEdit(wxWindow* owner);
  wxWindow* GetOwner() const { return m_pOwner; }
  // Ends editing: the edit end with the code, and the parent's result.
  int CloseEdit(int code) { return NotifyParentEditEnd(code); }
  bool IsDeflateSelectionRect() const override { return false; }

 protected:
  bool PreTranslateKey(wxKeyEvent& event) override;
  void OnResize() override;

 private:
  wxWindow* m_pOwner;
};

// The editor of the property grid: a face of its own in the grid's colours;
// the mouse wheel scrolls the grid while the box has no focus.
class CQVComboBoxGrid : public CQVComboBox {
 public:
  CQVComboBoxGrid();
  wxColour GetDisabledBkColor() const override;
  bool IsDeflateSelectionRect() const override { return false; }
  bool IsClientSolidFill() const override { return true; }
  int GetPenAttr(int index, bool selected, bool selectionField, tagPenAttr& attr) const override;

 protected:
  void OnResize() override;

 private:
  void OnMouseWheel(wxMouseEvent& event);
  wxSize m_szLast;
};

// The picker of a hatch style: the 53 styles, newest number first, then the
// empty choice (data -1); each item is drawn as a sample of its pattern.
class CQVComboBoxHatchStyle : public CQVComboBox {
 public:
  static constexpr int NO_STYLE = -1;

  bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = wxCB_READONLY);
  void DrawItemContents(wxDC& dc, int index, wxRect& rect, const tagPenAttr& attr, const std::string& text,
                        void* data, uint32_t flags) override;
  // The chosen style (NO_STYLE for the empty choice or none).
  int GetHatchStyle() const;
  // Selects the style's item; false when the style is not offered.
  bool SetHatchStyle(int style);
};
