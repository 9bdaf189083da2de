// The item pane whose detail is a SQL editor: the items are texts stored in
// the repository (queries, where clauses, scripts). The editor can show a
// template around the item's own text, a prefix before it and a suffix
// after it (the generated select and from lines and "where" before a where
// clause, the generated order by after a query). Only the text between them
// is the item's and is stored; the template is generated again each time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tlymcom/vocab/cellkey.h"
#include "tlymmn/tabs/itemrules.h"
#include "tlymmn/tabs/wndostrelitem.h"

class CQVPopupMenuEvent;
class MSGTYPE;
class NODE;
class ORDER_BY_CLAUSE;

class CWndOstrelItemEdit : public CWndOstrelItem, public IOstrelItemEditHost {
 public:
  static constexpr int ID_FILE_SAVE = 57603;
  static constexpr int ID_EDIT_CHECK_SQL = 1161;
  static constexpr int ID_FILE_OPEN = 57601;
  static constexpr uint32_t IDR_EDITOR_MENU = 1135;
  static constexpr uint32_t IDR_EDITOR_MENU_DYN = 1134;
  // SetText flags: read-only; select the item's text.
  static constexpr uint32_t ST_READONLY = 0x1;
  static constexpr uint32_t ST_SELECT = 0x2;

  CWndOstrelItemEdit(wxWindow* parent, uint32_t flags);
  // The editor menus of item panes (1135, and 1134 of the data comparison
  // sides), where the program has not registered its own.
  static void RegisterResources();
  ~CWndOstrelItemEdit() override;

  CWndEditOstrelItem* GetWndEdit() const { return m_pEdit; }
  void SetShowNAMessage(bool show) { m_bShowNAMessage = show; }
  const std::string& GetPrefix() const { return m_strPrefix; }
  const std::string& GetSuffix() const { return m_strSuffix; }

  // ---- what the kinds of items fill
  virtual const std::string& GetSaveAsFileName(std::string& name) override = 0;
  virtual bool IsReadOnly() const { return true; }
  virtual void OnDoRsOidChange() {}
  virtual void OnNodeChanged(const NODE* node);
  virtual void OnFileSave();
  virtual void OnEditCheckSQL();
  virtual void GetNewItemInfo(std::string& name, std::string& text, std::string& prefix, std::string& suffix) = 0;
  virtual bool GetItemInfo(int64_t rowID, long& oid, const char*& name, const char*& text) = 0;
  virtual int32_t GetItemTemplateText(std::string& prefix, std::string& suffix, bool forNewItem) = 0;
  virtual const char* GetNAMessage() const = 0;
  virtual bool IsFileOpenApplicable() const { return false; }
  virtual bool IsCustomOrderByClause() const = 0;
  virtual int32_t InsertNewItem(const char* name, const char* text, int64_t& rowID) = 0;
  virtual void SetKeyWords();
  virtual int32_t UpdateCustomOrderByClauseText(const char* text) = 0;
  virtual int32_t UpdateItem(const char* name, const char* text, int64_t rowID) = 0;
  virtual int32_t UpdateItemText(const char* text, int64_t rowID) = 0;
  virtual void OnItemTextChanged(uint32_t flags) { (void)flags; }
  virtual void OnSetText() {}
  virtual int32_t TestItem(const char* text, const char* prefix, const char* suffix) = 0;
  virtual void OnIdleUpdateCmdUI();
  // What the item's text must be: any text, one statement or one condition.
  virtual ostrelitem::ITEMTEXT GetItemTextKind() const { return ostrelitem::ITEMTEXT::Any; }

  // ---- filled for the item pane
  long GetItemOidFromRowID(int64_t rowID) override;
  long GetItemInfo(int64_t rowID, std::string& name) override;
  bool GetItemName(int64_t rowID, const char*& name) override;
  using CWndOstrelItem::GetItemName;
  uint32_t GetItemMenuResourceID() const override { return IDR_EDITOR_MENU; }
  int32_t ValidateDetail(const char* name, uint32_t flags) override;
  bool IsRefreshAllPending() override;
  void OnPrePopupMenu(wxMenu* menu, const wxPoint& point) override;
  bool OnCmd(int id) override;
  bool UpdateCmd(wxUpdateUIEvent& event) override;

  // ---- what the editor asks of its pane
  wxWindow* GetItemWnd() override { return this; }
  void GetItemInfo(int64_t rowID, tagItemInfo& info) override;
  void GetNewItemInfo(tagItemInfo& info) override;
  const std::string& GetNoItemInfo(std::string& text) override;
  const std::string& GetNewItemName(std::string& name) override;
  void SetText(const tagItemInfo& info, uint32_t mode, bool noItem) override;

  // ---- showing a text
  void SetText(const char* name, const char* text, const char* prefix, const char* suffix, uint32_t flags);
  // Shows, read-only, that the pane does not apply.
  void SetNA() override;
  static std::string GetSQL(const std::string& text, const std::string& prefix, const std::string& suffix) {
    return prefix + text + suffix;
  }
  // The template when no item is chosen.
  void GetNoItemInfo(std::string& prefix, std::string& suffix) { GetItemTemplateText(prefix, suffix, false); }
  bool IsEnableFileSave();
  bool IsEnableEditCheckSQL();
  void EnableControls(bool enable);

 protected:
  void OnUpdateFileSave(wxUpdateUIEvent& event);
  void OnUpdateEditCheckSQL(wxUpdateUIEvent& event);
  // Records a message of a validation unless quiet; errors of the storage
  // go as the last message, the others for display.
  void Note(bool quiet, const MSGTYPE& type, const std::string& text, const char* caption);
  void FocusEditor(bool quiet);

  std::string m_strPrefix;
  std::string m_strSuffix;
  std::vector<tagColPair> m_vKey;
  const ORDER_BY_CLAUSE* m_pOrderBy = nullptr;
  CWndEditOstrelItem* m_pEdit;
  bool m_bShowNAMessage = true;
  // The stored choice the list was last reloaded for at idle: a choice the
  // reloaded list does not hold is not reloaded for again and again.
  long m_nIdleRefreshOid = -2;

 private:
  // The editor is about to show its context menu.
  void OnEditPrePopupMenu(CQVPopupMenuEvent& event);
  void OnIdle(wxIdleEvent& event);
  void OnSizeEdit(wxSizeEvent& event);
};
