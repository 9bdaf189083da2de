// The item editor panes of one side of a data comparison: the side's result
// set is a stored query (query comparisons) or a table read through a
// stored where clause (table data comparisons). Each pane lists the stored
// items of its side, lets the user write, test, store, rename and delete
// them, and makes the chosen one the node's for this side. The order by
// that follows the item's text is the comparison's and is rebuilt when its
// key or the side's order-by setting changes.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "tlymmn/tabs/wndostrelitemedit.h"

class CDOstrelCmpDyn;
class COstrelAppFcd;
class CDOstrelCmpQueryData;
class CDOstrelCmpTableData;
class COstrelCmpBase;
class COstrelCmpQueryData;
class COstrelCmpRootFcd;
class COstrelCmpTableData;
class CWndOstrelDualQuery;
class CWndOstrelDualWhereClause;
class SYNCID;

class CWndOstrelItemDyn : public CWndOstrelItemEdit {
 public:
  // owner: the two-sided pane; data: the side's row store (null: the pane
  // shows nothing).
  CWndOstrelItemDyn(wxWindow* owner, CDOstrelCmpDyn* data, uint32_t flags);

  wxWindow* GetOwner() const { return m_pOwner; }
  CDOstrelCmpDyn* GetDataDyn() const { return m_pData; }
  COstrelCmpBase* GetCmp() const { return m_pCmp; }
  int GetSide() const { return int(GetID()); }

  // The order by follows the comparison's inline setting and key.
  virtual void OnInlineCDPropertyChange();
  virtual void OnOrderByClauseCDChange() { OnInlineCDPropertyChange(); }
  virtual bool AllowInlineCDChange() { return Validate(0) == 0; }
  virtual bool AllowOrderByClauseCDChange() { return AllowInlineCDChange(); }
  // Replaces the generated order by after the item's text.
  void ReplaceSuffix(const std::string& suffix, bool readOnly);

  bool IsValid() const override { return m_pData && m_pCmp; }
  // The application facade decides whether the node may take the item.
  bool AllowChange(long oid, uint32_t flags) override;
  using CWndOstrelItem::AllowChange;
  virtual bool AllowOidChange(COstrelAppFcd& app, int32_t oid) = 0;
  // Editable while the node, its facade and a new or real item are there
  // and nothing runs.
  bool IsReadOnly() const override;
  COstrelFcd* GetFcd() const override;
  NODE* GetNode() const override;
  bool IsSetActive() const override;
  bool IsCustomOrderByClause() const override;
  int32_t UpdateCustomOrderByClauseText(const char* text) override;
  void OnItemNameChanged() override;
  void OnSetText() override;
  void OnIdleUpdateCmdUI() override;
  bool IsTaskStartApplicable() const override { return false; }
  unsigned GetNameLimit() const override { return 120; }
  uint32_t GetItemTypeID() const override;
  // The name of a file saved from the pane: the root's side name, the
  // kind's caption and the item's name, made safe as a file name.
  const std::string& GetSaveAsFileName(std::string& name) override;

 protected:
  // The comparison's node and facade when both exist.
  bool HasNodeAndFcd() const;
  COstrelCmpRootFcd* GetRootFcd() const;
  // The owning view is its tab's explorer page.
  bool IsBrowser() const;
  // Records a refused delete for display: true when refused.
  static bool RefuseDelete(const ostrelitem::tagVerdict& verdict);
  // Asks whether the named item of the kind (noun in lower case) goes.
  bool ConfirmDelete(const char* noun, const std::string& name);
  // The comparison's key and the side's mode, as the order by was last built.
  void RememberOrderBy();
  const ORDER_BY_CLAUSE& GetOrderByMode() const;

  // The comparison's node as the pane last followed it: a node bound
  // after the pane was made is followed at the next idle.
  void RememberNode();
  bool IsNodeFollowed() const;
  // The node is followed, but the pane's template for it could not be made
  // yet (the comparison has not read its columns, or no connection was
  // free): from an idle half a second on, the pane tries the template again
  // and follows the node anew once it can be made.
  void FollowAgainLater();

  wxWindow* m_pOwner;
  CDOstrelCmpDyn* m_pData;
  COstrelCmpBase* m_pCmp;
  const NODE* m_pFollowed = nullptr;
  int32_t m_nFollowedNo = -1;
  bool m_bTemplatePending = false;
  std::chrono::steady_clock::time_point m_tFollowAgain{};
};

class CWndOstrelItemQuery : public CWndOstrelItemDyn {
 public:
  static constexpr int ID_CREATE = 166;
  static constexpr uint32_t IMAGE_ID = 15630;

  CWndOstrelItemQuery(CWndOstrelDualQuery* dual, CDOstrelCmpQueryData* data, uint32_t flags);
  int OnCreate() override;
  const SYNCID& GetSyncID() const override;

  bool AllowOidChange(COstrelAppFcd& app, int32_t oid) override;
  bool AllowRefreshAll() override;
  int32_t DeleteItem() override;
  void GetImageInfo(ImageInfo& info, int64_t rowID) override { (void)rowID; info.set(IMAGE_ID, 0); }
  void GetItemData(std::vector<std::pair<std::string, int64_t>>& items) override;
  bool GetItemInfo(int64_t rowID, long& oid, const char*& name, const char*& text) override;
  using CWndOstrelItemEdit::GetItemInfo;
  const char* GetItemLabel() const override { return "Query"; }
  long GetItemOid() override;
  int32_t GetItemTemplateText(std::string& prefix, std::string& suffix, bool forNewItem) override;
  const char* GetNAMessage() const override { return "\n-- Current item is not a query comparison"; }
  void GetNewItemInfo(std::string& name, std::string& text, std::string& prefix, std::string& suffix) override;
  using CWndOstrelItemEdit::GetNewItemInfo;
  int64_t GetRowIDFromItemOid(long oid) override;
  int32_t InsertNewItem(const char* name, const char* text, int64_t& rowID) override;
  bool IsEnableFileNew() override;
  bool IsItemNameChangeOnSelChange() const override { return true; }
  bool IsFileOpenApplicable() const override { return true; }
  int32_t OnItemChange(long oldOid, long newOid, const char* name) override;
  void OnItemTextChanged(uint32_t flags) override;
  void OnNodeChanged(const NODE* node) override;
  void OnRefreshAll() override;
  int32_t TestItem(const char* text, const char* prefix, const char* suffix) override;
  int32_t UpdateItem(const char* name, const char* text, int64_t rowID) override;
  int32_t UpdateItemName(const char* name, int64_t rowID) override;
  int32_t UpdateItemText(const char* text, int64_t rowID) override;
  ostrelitem::ITEMTEXT GetItemTextKind() const override { return ostrelitem::ITEMTEXT::Statement; }
  bool OnCmd(int id) override;
  bool UpdateCmd(wxUpdateUIEvent& event) override;

  CDOstrelCmpQueryData* GetQueryData() const { return m_pQueryData; }

 private:
  CWndOstrelDualQuery* m_pDual;
  CDOstrelCmpQueryData* m_pQueryData;
  COstrelCmpQueryData* m_pCmpQuery;
};

class CWndOstrelItemWhereClause : public CWndOstrelItemDyn {
 public:
  static constexpr int ID_CREATE = 716;
  static constexpr uint32_t IMAGE_ID = 16095;

  CWndOstrelItemWhereClause(CWndOstrelDualWhereClause* dual, CDOstrelCmpTableData* data, uint32_t flags);
  int OnCreate() override;
  const SYNCID& GetSyncID() const override;

  bool AllowOidChange(COstrelAppFcd& app, int32_t oid) override;
  int32_t DeleteItem() override;
  void GetImageInfo(ImageInfo& info, int64_t rowID) override { (void)rowID; info.set(IMAGE_ID, 0); }
  void GetItemData(std::vector<std::pair<std::string, int64_t>>& items) override;
  bool GetItemInfo(int64_t rowID, long& oid, const char*& name, const char*& text) override;
  using CWndOstrelItemEdit::GetItemInfo;
  const char* GetItemLabel() const override { return "Where Clause"; }
  long GetItemOid() override;
  int32_t GetItemTemplateText(std::string& prefix, std::string& suffix, bool forNewItem) override;
  const char* GetNAMessage() const override { return "\n-- Resultset SQL is not applicable to current item"; }
  void GetNewItemInfo(std::string& name, std::string& text, std::string& prefix, std::string& suffix) override;
  using CWndOstrelItemEdit::GetNewItemInfo;
  int64_t GetRowIDFromItemOid(long oid) override;
  int32_t InsertNewItem(const char* name, const char* text, int64_t& rowID) override;
  bool IsEnableFileNew() override;
  void OnUpdateFileNew(wxUpdateUIEvent& event) override;
  bool IsItemNameChangeOnSelChange() const override { return true; }
  int32_t OnItemChange(long oldOid, long newOid, const char* name) override;
  void OnNodeChanged(const NODE* node) override;
  void OnRefreshAll() override;
  int32_t TestItem(const char* text, const char* prefix, const char* suffix) override;
  int32_t UpdateItem(const char* name, const char* text, int64_t rowID) override;
  int32_t UpdateItemName(const char* name, int64_t rowID) override;
  int32_t UpdateItemText(const char* text, int64_t rowID) override;
  ostrelitem::ITEMTEXT GetItemTextKind() const override { return ostrelitem::ITEMTEXT::Condition; }
  const std::string& GetSaveAsFileName(std::string& name) override;

  CDOstrelCmpTableData* GetTableData() const { return m_pTableData; }

 private:
  // The node is a result-set node, not virtual, with a table on this side.
  bool IsClauseApplicable() const;
  // Tells the application facade that the node's clause of this side changed.
  void NotifyWclChange(NODE* before);

  CWndOstrelDualWhereClause* m_pDual;
  CDOstrelCmpTableData* m_pTableData;
  COstrelCmpTableData* m_pCmpTableData;
};
