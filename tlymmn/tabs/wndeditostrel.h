// Editor panes: a text editor window that is also a pane of cells, so that
// Save As and opening an item's data with a program work on its text (the
// whole text is the one cell). The item detail is the read-only SQL of an
// item edit pane; the preview is a plain pane with its own service.
#pragma once

#include <wx/event.h>

#include <cstdint>
#include <memory>
#include <string>

#include "qvcomu/editor/qvwndedit.h"
#include "tlymmn/listctrl/paneostrel.h"
#include "tlymmn/listctrl/ostrelsvcpane.h"

class CWndEditOstrel : public CQVWndEdit, public IPaneOstrel {
 public:
  static constexpr int ID_FILE_OPEN_ITEM = 1234;
  static constexpr int ID_FILE_OPEN_CHOOSE = 1350;
  static constexpr int ID_FILE_OPEN_CHOOSE2 = 1351;
  static constexpr int ID_FILE_SAVE_AS = 57604;

  CWndEditOstrel();
  ~CWndEditOstrel() override = default;

  virtual bool IsSetActive() const { return false; }
  virtual COstrelSvcPane* GetSvcPane() = 0;
  // Whether Save As writes hidden lines too.
  virtual bool GetSaveHidden() const { return true; }
  virtual bool OnUpdateFileSaveAs();

  // ---- the pane of one cell: the whole text
  bool AllowSaveAs(int32_t row, int32_t col) override { return GetTextLength() > 0; }
  int32_t GetCurrentItem() override { return 0; }
  int32_t GetCurrentSubItem() override { return 0; }
  const tagBoundColAttr* GetResultSetBCA(uint32_t) override { return nullptr; }
  const char* GetDisplayText(int32_t row, int32_t col, GETTEXT& text, uint32_t flags) override;
  int32_t GetSubItemResultSetCol(int32_t) override { return -1; }
  void GetTitleInfo(tagTitleInfo& info) override;
  void* GetWnd() override { return static_cast<wxWindow*>(this); }
  // Whatever the cell, the pane's own file name.
  const char* GetSaveAsFileName(int32_t row, int32_t col, std::string& name, uint32_t flags) override {
    return GetSaveAsFileName(name);
  }
  using IPaneOstrel::GetSaveAsFileName;
  const char* GetSubItemDfltExt(int32_t col, std::string& ext) override;
  const char* GetSubItemLabel(int32_t, std::string& label) override {
    label.clear();
    return label.c_str();
  }
  int32_t SaveItemData(int32_t row, int32_t col, const GETTEXT& value, const char* file, bool binary) override;
  int32_t SaveItemData(std::vector<int32_t> rows, int32_t col, const char* file) override { return -1; }
  using IPaneOstrel::SaveItemData;

  // ---- commands, forwarded to the pane service
  int32_t OnFileSaveAs(const std::string& file);
  int32_t OnFileOpenItem(std::string& path);
  // Opens the item's data with a program the user chooses; the desktop's
  // opener offers the choice, so it opens as Open Item does.
  int32_t OnFileOpenChoose(std::string& path) { return OnFileOpenItem(path); }
  bool OnUpdateFileOpenItem();
  bool OnUpdateFileOpenChoose();

 private:
  void OnMenu(wxCommandEvent& event);
  void OnUpdateMenu(wxUpdateUIEvent& event);
};

// What the item detail asks of its item edit pane.
class IOstrelItemEditHost {
 public:
  struct tagItemInfo {
    int32_t m_nImage = -1;
    std::string m_strName;
    std::string m_strText;
  };
  virtual ~IOstrelItemEditHost() = default;
  virtual wxWindow* GetItemWnd() = 0;
  virtual void GetItemInfo(int64_t rowID, tagItemInfo& info) = 0;
  virtual void GetNewItemInfo(tagItemInfo& info) = 0;
  virtual const std::string& GetNoItemInfo(std::string& text) = 0;
  virtual const std::string& GetNewItemName(std::string& name) = 0;
  virtual const std::string& GetSaveAsFileName(std::string& name) = 0;
  // Shows an item: mode 0 an item (noItem: none chosen), 1 no item, 2 a new item.
  virtual void SetText(const tagItemInfo& info, uint32_t mode, bool noItem) = 0;
};

// How the item edit pane drives its detail window.
class IOstrelItemDetail {
 public:
  virtual ~IOstrelItemDetail() = default;
  virtual const std::string& GetNewItemName(std::string& name) = 0;
  virtual wxWindow* GetDetailWnd() = 0;
  virtual bool IsModified() = 0;
  virtual bool CreateDetail() = 0;
  virtual void OnDeleteNew(int64_t rowID) = 0;
  virtual void OnFileNew() = 0;
  virtual void OnResetItem() = 0;
  virtual void OnSetCurItem(int64_t rowID) = 0;
};

class CWndEditOstrelItem : public CWndEditOstrel, public IOstrelItemDetail {
 public:
  static constexpr int ID_DETAIL = 1129;
  CWndEditOstrelItem(unsigned id, IOstrelItemEditHost* item);
  ~CWndEditOstrelItem() override;

  unsigned GetID() const { return m_nID; }
  IOstrelItemEditHost* GetItem() const { return m_pItem; }
  COstrelSvcPane* GetSvcPane() override { return m_pSvc.get(); }
  const char* GetSaveAsFileName(std::string& name) override;

  const std::string& GetNewItemName(std::string& name) override;
  wxWindow* GetDetailWnd() override { return this; }
  bool IsModified() override { return CQVWndEdit::IsModified(); }
  bool CreateDetail() override;
  void OnDeleteNew(int64_t rowID) override;
  void OnFileNew() override;
  void OnResetItem() override;
  void OnSetCurItem(int64_t rowID) override;

 private:
  unsigned m_nID;
  IOstrelItemEditHost* m_pItem;
  std::unique_ptr<COstrelSvcPane> m_pSvc;
};

class CWndEditOstrelPreview : public CWndEditOstrel {
 public:
  CWndEditOstrelPreview();
  ~CWndEditOstrelPreview() override;
  COstrelSvcPane* GetSvcPane() override { return m_pSvc.get(); }
  const char* GetSaveAsFileName(std::string& name) override {
    name.clear();
    return name.c_str();
  }

 private:
  std::unique_ptr<COstrelSvcPane> m_pSvc;
};
