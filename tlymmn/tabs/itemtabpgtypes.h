// The families of tab pages with item toolbars, each a set of pages of one
// item type table chosen by its toolbars' buttons (the Properties pane's
// family is with its grids, wndostrelproperty.h, the schema-object
// comparison window's with its node toolbars, nodetoolbar.h); and the base
// of their pages, which knows its item type and may be created when first
// shown.
#pragma once

#include <wx/panel.h>

#include "tlymcom/vocab/mainview.h"
#include "tlymcomu/types/itemtype.h"
#include "tlymcomu/types/toolbartype.h"
#include "tlymmn/tabs/wndostreltabpg.h"

template <class ITEM>
class CQVWndItemPage : public wxPanel {
 public:
  explicit CQVWndItemPage(const ITEM& type) : m_pType(&type) {}
  const ITEM& GetItemType() const { return *m_pType; }
  // Negative: the page's pending edits could not be kept, and it stays.
  virtual long SaveSilentUpdates() { return 0; }
  bool IsCreated() const { return GetHandle() != nullptr; }
  virtual bool Create(wxWindow* parent, const wxRect& rect) {
    return wxPanel::Create(parent, wxID_ANY, rect.GetPosition(), rect.GetSize());
  }

 private:
  const ITEM* m_pType;
};

template <class ITEM, class TOOLBAR>
struct TITEMTABPAGEItems {
  using TABPG = IOstrelTabpg;
  using PAGE = CQVWndItemPage<ITEM>;
  using ITEMTYPE = ITEM;
  using TOOLBARTYPE = TOOLBAR;
  static const ITEM& TypeOf(const PAGE* page) { return page->GetItemType(); }
  static const char* Label(const ITEM& type) { return type.GetDisplayName(); }
  static bool RequiresAttention(const PAGE*) { return false; }
};
