// The toolbars of the program's panes and views. Each table derives from the
// shared toolbar-type base (so every toolbar type of the process has an id of
// its own) and adds the item types its toolbar's buttons stand for, one
// button each in id order, and a lookup by code. A table's None row is the
// base's None: the same id, no code, no toolbar; codes that are not in the
// table give it. The rows' ids follow the base's None in the order of this
// file: the comparison toolbars, then the Properties and the SQL toolbar.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <span>
#include <string_view>

#include "qvcomu/helpers/qvtoolbartype.h"
#include "tlymcom/vocab/mainview.h"
#include "tlymcom/vocab/tlyvocab.h"
#include "tlymcomu/types/itemtype.h"

// The part every table shares: T is the table, ITEM its item type. Rows are
// constants (see TOOLBARTYPE_ANC); a row's item types are made on first use.
template <class T, class ITEM>
class TOOLBARTYPE_ITEMS : public TOOLBARTYPE_ANC {
 public:
  using ItemSet = std::set<const ITEM*, TypePtrLess<ITEM>>;

  const ItemSet& GetItemTypes() const { return m_pfnItems(); }
  bool HasItemType(const ITEM& item) const { return GetItemTypes().count(&item) > 0; }

  // The row of the code (trailing white space ignored, case kept), else None.
  static const T& GetFromCD(const char* cd) {
    const auto& map = CodeMap();
    auto it = map.find(tlyvocab::TrimTrailing(cd));
    return it == map.end() ? T::None : *it->second;
  }

 protected:
  using ItemsFn = const ItemSet& (*)();
  constexpr TOOLBARTYPE_ITEMS(int id, const char* cd, const char* label, uint32_t resourceId, uint32_t cmdId,
                              ItemsFn items)
      : TOOLBARTYPE_ANC(id, cd, label, resourceId, cmdId, TOOLBARDISPLAY::Icon), m_pfnItems(items) {}
  // The None row.
  constexpr TOOLBARTYPE_ITEMS() : TOOLBARTYPE_ANC(NoneTag{}), m_pfnItems(&NoItems) {}

 private:
  static const ItemSet& NoItems() {
    static const ItemSet none;
    return none;
  }
  // Built on first use from the table's rows (None is not among them); a
  // code entered twice keeps the later row.
  static const std::map<std::string_view, const T*>& CodeMap() {
    static const std::map<std::string_view, const T*> map = [] {
      std::map<std::string_view, const T*> m;
      for (const T* row : T::GetRows()) m[row->GetCD()] = row;
      return m;
    }();
    return map;
  }
  ItemsFn m_pfnItems;
};

// The toolbars of a comparison's top view: their buttons show the views of
// the comparison. Every row but None is an instance of a class of its own.
class TOOLBARTYPE_CMP : public TOOLBARTYPE_ITEMS<TOOLBARTYPE_CMP, MAIN_VIEW> {
 public:
  static const TOOLBARTYPE_CMP None;
  static const TOOLBARTYPE_CMP& CmpDBMSRoot;
  static const TOOLBARTYPE_CMP& CmpFolder;
  static const TOOLBARTYPE_CMP& CmpProc;
  static const TOOLBARTYPE_CMP& CmpQuery;
  static const TOOLBARTYPE_CMP& CmpSeq;
  static const TOOLBARTYPE_CMP& CmpTable;
  static const TOOLBARTYPE_CMP& CmpTableInterface;
  static const TOOLBARTYPE_CMP& CmpTableFKOut;
  static const TOOLBARTYPE_CMP& CmpTablePriv;
  static const TOOLBARTYPE_CMP& CmpProcInterface;
  static const TOOLBARTYPE_CMP& CmpItemsInterface;
  static const TOOLBARTYPE_CMP& CmpScripts0;
  static const TOOLBARTYPE_CMP& CmpScripts1;

  bool HasMultipleItemType() const { return GetItemTypes().size() > 1; }
  // The toolbar of the first scripts view for 0, of the second for any other.
  static const TOOLBARTYPE_CMP& GetScripts(uint32_t n) { return n == 0 ? CmpScripts0 : CmpScripts1; }
  // Every row but None, in table order.
  static std::span<const TOOLBARTYPE_CMP* const> GetRows();

 protected:
  using TOOLBARTYPE_ITEMS::TOOLBARTYPE_ITEMS;
  // The rows, built in the order of the table.
  struct Rows;

 private:
  static const Rows s_rows;
};

// The row classes; they differ from the table only in their run-time class.
#define TLY_TOOLBAR_CMP_ROW_CLASS(name)                           \
  class name final : public TOOLBARTYPE_CMP {                     \
    friend struct TOOLBARTYPE_CMP::Rows;                          \
    using TOOLBARTYPE_CMP::TOOLBARTYPE_CMP;                       \
  }
TLY_TOOLBAR_CMP_ROW_CLASS(ToolbarCmpDBMSRoot);
TLY_TOOLBAR_CMP_ROW_CLASS(TOOLBAR_CmpFolder);
TLY_TOOLBAR_CMP_ROW_CLASS(ToolbarCmpProc);
TLY_TOOLBAR_CMP_ROW_CLASS(ToolbarCmpQuery);
TLY_TOOLBAR_CMP_ROW_CLASS(ToolbarCmpSeq);
TLY_TOOLBAR_CMP_ROW_CLASS(ToolbarCmpTable);
TLY_TOOLBAR_CMP_ROW_CLASS(TOOLBAR_CmpTableInterface);
TLY_TOOLBAR_CMP_ROW_CLASS(ToolbarCmpTableFKOut);
TLY_TOOLBAR_CMP_ROW_CLASS(ToolbarCmpTablePriv);
TLY_TOOLBAR_CMP_ROW_CLASS(ToolbarCmpProcI);
TLY_TOOLBAR_CMP_ROW_CLASS(ToolbarCmpItemsInterface);
TLY_TOOLBAR_CMP_ROW_CLASS(ToolbarCmpScripts);
#undef TLY_TOOLBAR_CMP_ROW_CLASS

// The toolbar of the Properties pane: one button per tab.
class TOOLBARTYPE_PROPERTIES : public TOOLBARTYPE_ITEMS<TOOLBARTYPE_PROPERTIES, PROPERTIES_TYPE> {
 public:
  static const TOOLBARTYPE_PROPERTIES None;
  static const TOOLBARTYPE_PROPERTIES Default;
  static std::span<const TOOLBARTYPE_PROPERTIES* const> GetRows();

 private:
  using TOOLBARTYPE_ITEMS::TOOLBARTYPE_ITEMS;
};

// The toolbar of the SQL pane.
class TOOLBARTYPE_SQL : public TOOLBARTYPE_ITEMS<TOOLBARTYPE_SQL, SQL_TYPE> {
 public:
  static const TOOLBARTYPE_SQL None;
  static const TOOLBARTYPE_SQL Default;
  static std::span<const TOOLBARTYPE_SQL* const> GetRows();

 private:
  using TOOLBARTYPE_ITEMS::TOOLBARTYPE_ITEMS;
};

// The prompts of the toolbars' show/hide commands: the status-bar text and
// the tooltip separated by a line feed. Null for any other command.
const char* GetToolbarTypePrompt(uint32_t cmdID);
