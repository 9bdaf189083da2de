// The item toolbars of a comparison window remembered per workspace node:
// which of its comparison kind's toolbars the user has shown is kept in the
// repository, one row per shown toolbar (ostrel_node_toolbar for a stored
// node, ostrel_virtual_node_toolbar for a virtual one, where a choice on
// one pair of objects also holds for the mirrored pair). The rows are read
// whenever the window's node changes and written on every toggle.
//
// Also here: the family of the schema-object comparison window, whose pages
// are comparison windows of their own, and its node-toolbar tag.
#pragma once

#include <wx/menu.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "qvcom/odbc/qvsqlreturn.h"
#include "tlymcom/datasource/ostreldsrepository.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymcomu/types/toolbartype.h"
#include "tlymmn/tabs/itemtabpgtoolbar.h"
#include "tlymmn/tabs/wndostrelbase.h"
#include "tlymmn/workspace/node.h"
#include "tlymrdo/tables/ostrelnodetoolbar.h"
#include "tlymrdo/tables/ostrelvirtualnodetoolbar.h"

// The pages of a schema-object comparison: the comparison tree, the
// contents, the object kinds' detail views and a script page per side, each
// a comparison window made when first shown.
struct TITEMTABPAGECmpObjAncFcd {
  using WNDBASE = CWndOstrelBase;
  using TABPG = CWndOstrelBase;
  using PAGE = CWndOstrelBase;
  using ITEMTYPE = MAIN_VIEW;
  using TOOLBARTYPE = TOOLBARTYPE_CMP;
  static const MAIN_VIEW& TypeOf(const PAGE* page) { return page->GetItemType(); }
  static const char* Label(const MAIN_VIEW& type) { return type.GetDisplayName(); }
  static bool RequiresAttention(const PAGE* page) { return page->RequiresAttention(); }
  static void RefreshTitle(PAGE* page) { page->RefreshTitle(); }
  static bool OnCmd(PAGE* page, int id) { return page->OnCmd(id); }
  static bool CreatePage(PAGE* page, wxWindow* parent, const wxRect& rect) {
    return page->CreateOnDemand(parent, rect);
  }
  static long SavePage(PAGE* page) { return page->SaveSilentUpdates(0); }
};

// The schema-object comparison window's node toolbars.
struct CMPOBJANCFCDNodeToolBar {
  using ITEMTABPAGE = TITEMTABPAGECmpObjAncFcd;
};

template <class T>
class MXOstrelNodeToolbar : public CQVWndItemTabpgToolBar<typename T::ITEMTABPAGE> {
 public:
  using Base = CQVWndItemTabpgToolBar<typename T::ITEMTABPAGE>;
  using typename Base::ToolbarTypes;
  using TOOLBARTYPE = typename Base::TOOLBARTYPE;
  // Results of a toggle: stored, kept for the open window only, not stored.
  enum : int32_t { TOGGLE_STORED = 0, TOGGLE_WINDOW_ONLY = 1, TOGGLE_FAILED = -1 };

  // The table objects have no connection of their own: each use attaches one.
  template <class... A>
  explicit MXOstrelNodeToolbar(A&&... args)
      : Base(std::forward<A>(args)...),
        m_pDoNodeToolbar(std::make_unique<CDOstrelNodeToolbar>()),
        m_pDoVirtualNodeToolbar(std::make_unique<CDOstrelVirtualNodeToolbar>()) {}
  // The virtual node's rows go first, then the node's, then the tab page.
  ~MXOstrelNodeToolbar() override {
    m_pDoVirtualNodeToolbar.reset();
    m_pDoNodeToolbar.reset();
  }

  // The toolbars the window's comparison kind offers.
  size_t GetToolbarTypes(ToolbarTypes& out) const override {
    out.clear();
    for (const TOOLBARTYPE_ANC* type : this->GetSyncID().GetToolbarTypes()) {
      const TOOLBARTYPE& cmp = TOOLBARTYPE::GetFromCD(type->GetCD());
      if (cmp.IsNot(TOOLBARTYPE::None)) out.insert(&cmp);
    }
    return out.size();
  }
  const TOOLBARTYPE& GetDfltToolbarType() const override {
    return TOOLBARTYPE::GetFromCD(this->GetSyncID().GetDfltToolbarType().GetCD());
  }
  bool AllowPreviousNextView() const override { return true; }
  void OnPrePopupMenu(wxMenu* menu) override { this->BuildToolbarMenu(menu); }
  using CWndOstrelTabpg::OnPrePopupMenu;

  // The comparison items follow the items toolbar (the window's tree).
  virtual void EnableCmpItems(bool on) { (void)on; }
  using CWndOstrelBase::EnableCmpItems;

  // Shows the node's stored toolbars and hides the kind's others; the
  // default toolbar, which holds the window's first view, always stays.
  void OnNodeChanged(NODE* changed) override {
    (void)changed;
    NODE* node = this->GetNode();
    if (!node || (!node->IsVirtual() && node->GetNodeNo() < 0)) return;
    COstrelComFcd* com = COstrelComFcd::Get();
    COstrelDsRepository* tr = com ? com->AcquireRepository(0) : nullptr;
    if (!tr) return;
    const char* sync = this->GetSyncID().GetCD();
    std::vector<std::pair<std::string, bool>> choices;
    // Each row is a toolbar the kind offers; a row of the node's own
    // marks it shown.
    auto collect = [&](auto& rows, int16_t rc, auto shown) {
      if (!QVSqlFailed(rc))
        for (uint64_t i = 0; i < rows.RowCount(); ++i) {
          const auto* row = rows.GetRow(i);
          if (row->ind_toolbar_cd != SQL_NULL_DATA) choices.emplace_back(row->toolbar_cd, shown(*row));
        }
      tr->Rollback();
      rows.ClearTransObject();
    };
    uint64_t count = 0;
    if (node->IsVirtual()) {
      int32_t oid0 = -1, oid1 = -1;
      const int32_t parent = VirtualKey(node, oid0, oid1);
      m_pDoVirtualNodeToolbar->SetTransObject(tr);
      collect(*m_pDoVirtualNodeToolbar, m_pDoVirtualNodeToolbar->Retrieve(parent, oid0, oid1, sync, count),
              [](const auto& row) { return row.ind_parent_node_no != SQL_NULL_DATA; });
    } else {
      m_pDoNodeToolbar->SetTransObject(tr);
      collect(*m_pDoNodeToolbar, m_pDoNodeToolbar->Retrieve(node->GetNodeNo(), sync, count),
              [](const auto& row) { return row.ind_node_no != SQL_NULL_DATA; });
    }
    com->ReleaseRepository(tr, 0);
    const TOOLBARTYPE& dflt = GetDfltToolbarType();
    for (const auto& [cd, shown] : choices) {
      const TOOLBARTYPE& type = TOOLBARTYPE::GetFromCD(cd.c_str());
      if (type.Is(TOOLBARTYPE::None) || type.Is(dflt)) continue;
      if (shown) this->AddToolbar(type, false);
      else this->RemoveToolbar(type, false);
      if (type.Is(TOOLBARTYPE::CmpItemsInterface)) EnableCmpItems(shown);
    }
    this->RecalcToolbarView();
  }

  // Shows or hides a toolbar and stores the choice for the window's node.
  int32_t OnViewToolbar(const TOOLBARTYPE& type) {
    const bool was = this->HasToolbar(type);
    this->ToggleToolbar(type);
    NODE* node = this->GetNode();
    if (!node || (!node->IsVirtual() && node->GetNodeNo() < 0)) return TOGGLE_WINDOW_ONLY;
    COstrelComFcd* com = COstrelComFcd::Get();
    COstrelDsRepository* tr = com ? com->AcquireRepository(1) : nullptr;
    if (!tr) return TOGGLE_WINDOW_ONLY;
    const char* sync = this->GetSyncID().GetCD();
    int16_t rc = SQL_ERROR;
    if (node->IsVirtual()) {
      int32_t oid0 = -1, oid1 = -1;
      const int32_t parent = VirtualKey(node, oid0, oid1);
      m_pDoVirtualNodeToolbar->SetTransObject(tr);
      rc = was ? m_pDoVirtualNodeToolbar->Delete(parent, oid0, oid1, sync, type.GetCD())
               : m_pDoVirtualNodeToolbar->Insert(parent, oid0, oid1, sync, type.GetCD());
      rc = tr->ConcludeTran(rc);
      m_pDoVirtualNodeToolbar->ClearTransObject();
    } else {
      m_pDoNodeToolbar->SetTransObject(tr);
      rc = was ? m_pDoNodeToolbar->Delete(node->GetNodeNo(), sync, type.GetCD())
               : m_pDoNodeToolbar->Insert(node->GetNodeNo(), sync, type.GetCD());
      rc = tr->ConcludeTran(rc);
      m_pDoNodeToolbar->ClearTransObject();
    }
    com->ReleaseRepository(tr, 1);
    return QVSqlFailed(rc) ? TOGGLE_FAILED : TOGGLE_STORED;
  }
  // The toolbar's name, marked while shown, enabled for the kind's toolbars.
  void OnUpdateViewToolbar(const TOOLBARTYPE& type, wxUpdateUIEvent& event) const {
    ToolbarTypes offered;
    GetToolbarTypes(offered);
    event.SetText(wxString::FromUTF8(type.GetLabel()));
    event.Check(this->HasToolbar(type));
    event.Enable(offered.count(&type) != 0);
  }

  CDOstrelNodeToolbar* GetDoNodeToolbar() const { return m_pDoNodeToolbar.get(); }
  CDOstrelVirtualNodeToolbar* GetDoVirtualNodeToolbar() const { return m_pDoVirtualNodeToolbar.get(); }

  // A virtual node's key: its nearest stored ancestor's number and the
  // result-set ids of its two sides (-1 where a side has none).
  static int32_t VirtualKey(const NODE* node, int32_t& oid0, int32_t& oid1) {
    oid0 = node->GetRsOid(0);
    oid1 = node->GetRsOid(1);
    const NODE* parent = node->GetParentNode();
    while (parent && parent->IsVirtual()) parent = parent->GetParentNode();
    return parent ? parent->GetNodeNo() : -1;
  }

 private:
  std::unique_ptr<CDOstrelNodeToolbar> m_pDoNodeToolbar;
  std::unique_ptr<CDOstrelVirtualNodeToolbar> m_pDoVirtualNodeToolbar;
};
