/*
 * Builds the tabbed windows of a table and of a table list, which differ only in how their first
 * page is made. The constructors install a maker for that page; on initialization the base window
 * comes up first, then the shared code adds the eight metadata pages behind it. A page whose
 * comparison is missing leaves a null slot, so every walk over the slots tests for null.
 * Destruction runs the other way: the metadata pages go first, the base window last.
 */
#include "tlymcobu/view/wndostrelcmptablefcd.h"

#include <mutex>

#include "tlymcmpu/view/cmpviewkinds.h"
#include "tlymcmpu/view/wndostrelcmpdyn.h"
#include "tlymcmpu/view/wndostrelcmptree.h"
#include "tlymcob/compare/ostrelcmptablecheck.h"
#include "tlymcob/compare/ostrelcmptablefcd.h"
#include "tlymcob/compare/ostrelcmptablekeys.h"
#include "tlymcob/compare/ostrelcmptablelsfcd.h"
#include "tlymcobu/view/wndostrelcmptable.h"
#include "tlymcobu/view/wndostrelcmptablefk.h"
#include "tlymcom/vocab/mainview.h"

namespace {

// Guards the process-wide maker below, which is to be touched only with this lock held.
std::mutex g_lockTableDataMaker;
CWndOstrelCmpSchObjFcd::DataPageMaker& TableDataMaker() {
  static CWndOstrelCmpSchObjFcd::DataPageMaker maker;
  return maker;
}

// Null for a missing comparison as well as for one of another type, so the slot stays empty and
// the page gets no tab.
template <class PAGE, class CMP>
CWndOstrelCmpTableMetaData* MakeTablePage(COstrelCmpBase* cmp, CWndOstrelCmpObjAncFcd* top) {
  auto* typed = dynamic_cast<CMP*>(cmp);
  return typed ? new PAGE(typed, top) : nullptr;
}

}  // namespace

// ---- the pages both windows share ----------------------------------------------------------------

CWndOstrelCmpTableFcdBase::CWndOstrelCmpTableFcdBase(COstrelCmpSchObjFcd* fcd, IOstrelCmpTableFcd* table,
                                                     COstrelCmpTableParts* parts)
    : CWndOstrelCmpSchObjFcd(fcd), m_pTable(table), m_pParts(parts) {
  Init();
  SetCreateOnDemandID(tableview::CREATE_ID);
}

CWndOstrelCmpTableFcdBase::~CWndOstrelCmpTableFcdBase() = default;

void CWndOstrelCmpTableFcdBase::Init() { m_pPages.fill(nullptr); }

void CWndOstrelCmpTableFcdBase::OnInitWnd() {
  // The comparison tree, the script pages and the first page, shown.
  CWndOstrelCmpSchObjFcd::OnInitWnd();
  if (!IsCreated() || !m_pTable || !m_pParts) return;
  // The tree's synchronize and script runs take the first page's grids.
  auto* first = dynamic_cast<CWndOstrelCmpBase*>(GetDataPage());
  if (CWndOstrelCmpTree* tree = GetWndCmpTree(); tree && first) {
    // Each grid is handed over only if the first page has one; otherwise the tree keeps what it
    // had.
    if (CWndOstrelPropertyGrid* upd = first->GetWndGridCmpUpd()) tree->SetWndGridCmpUpd(upd);
    if (CWndOstrelPropertyGrid* adv = first->GetWndGridCmpAdvanced()) tree->SetWndGridCmpAdv(adv);
  }
  IOstrelCmpTableFcd* t = m_pTable;
  COstrelCmpTableParts* parts = m_pParts;
  // The order is that of GetMetaDataPage: index 2 is the imported keys, index 5 the privileges. A
  // page moved here changes what callers get for an index.
  m_pPages = {MakeTablePage<CWndOstrelCmpTableCol, COstrelCmpSchObjMetaData>(t->GetCmpTableCol(), this),
              MakeTablePage<CWndOstrelCmpTablePK, COstrelCmpSchObjMetaData>(parts->GetCmpTablePK(), this),
              MakeTablePage<CWndOstrelCmpTableFK<fkinTYPE2>, COstrelCmpTableFKAnc>(t->GetCmpTableFKIn(), this),
              MakeTablePage<CWndOstrelCmpTableFK<fkoutTYPE2>, COstrelCmpTableFKAnc>(t->GetCmpTableFKOut(), this),
              MakeTablePage<CWndOstrelCmpTableIndex, COstrelCmpSchObjMetaData>(t->GetCmpTableIndex(), this),
              MakeTablePage<CWndOstrelCmpTablePriv, COstrelCmpSchObjMetaData>(t->GetCmpTablePriv(), this),
              MakeTablePage<CWndOstrelCmpTableCheck, COstrelCmpSchObjMetaData>(parts->GetCmpTableCheck(), this),
              MakeTablePage<CWndOstrelCmpTableTrigger, COstrelCmpSchObjMetaData>(parts->GetCmpTableTrigger(), this)};
  // Their windows come when each is first shown.
  for (CWndOstrelCmpTableMetaData* page : m_pPages)
    if (page) SetItemTabpg(page, 0);
  // A second pass, so registering starts only when all pages have their tabs.
  for (CWndOstrelCmpTableMetaData* page : m_pPages)
    if (page) AddWndBase(page);
  Select(MAIN_VIEW::Contents);
}

// Views are compared by address, not by content: a copy of a MAIN_VIEW would match no page.
CWndOstrelBase* CWndOstrelCmpTableFcdBase::GetPage(const MAIN_VIEW& view) const {
  if (&view == &MAIN_VIEW::Contents) return GetDataPage();
  for (CWndOstrelCmpTableMetaData* page : m_pPages)
    if (page && &page->GetMainView() == &view) return page;
  return nullptr;
}

void CWndOstrelCmpTableFcdBase::DestroyWindow() {
  // Page order after the first, which the schema-object window takes down.
  for (CWndOstrelCmpTableMetaData*& page : m_pPages) {
    if (!page) continue;
    CWndOstrelCmpTableMetaData* gone = page;
    // The slot is cleared before the page is taken down, so GetPage cannot return a page being
    // destroyed and a second call finds nothing left to delete.
    page = nullptr;
    // The tab goes while the page is still alive; a page without a tab has a negative index and is
    // skipped.
    if (GetIndex(gone) >= 0) RemoveItem(GetIndex(gone));
    gone->DestroyWindow();
    delete gone;
  }
  CWndOstrelCmpSchObjFcd::DestroyWindow();
}

// ---- a table --------------------------------------------------------------------------------------

void CWndOstrelCmpTableFcd::SetTableDataPageMaker(DataPageMaker maker) {
  std::lock_guard g(g_lockTableDataMaker);
  TableDataMaker() = std::move(maker);
}

// Returns a copy made under the lock, so the caller can run the maker without holding it.
CWndOstrelCmpSchObjFcd::DataPageMaker CWndOstrelCmpTableFcd::GetTableDataPageMaker() {
  std::lock_guard g(g_lockTableDataMaker);
  return TableDataMaker();
}

// The one facade serves in three roles: schema-object facade, table interface and parts. The maker
// is read once here, so setting another later does not reach windows already constructed.
CWndOstrelCmpTableFcd::CWndOstrelCmpTableFcd(COstrelCmpTableFcd* fcd)
    : CWndOstrelCmpTableFcdBase(fcd, fcd, fcd), m_pTableFcd(fcd) {
  if (DataPageMaker maker = GetTableDataPageMaker()) SetDataPageMaker(std::move(maker));
}

// ---- a table list ---------------------------------------------------------------------------------

CWndOstrelCmpTableLsFcd::CWndOstrelCmpTableLsFcd(COstrelCmpTableLsFcd* fcd)
    : CWndOstrelCmpTableFcdBase(fcd, fcd, fcd), m_pTableLsFcd(fcd) {
  // The first page lists the tables of the facade's main list.
  SetDataPageMaker([](CWndOstrelCmpSchObjFcd* top) -> CWndOstrelBase* {
    // The cast holds because this maker is installed only by this class, on its own window.
    // Without a main list there is no first page.
    auto* ls = static_cast<CWndOstrelCmpTableLsFcd*>(top)->GetCmpTableLsFcd();
    COstrelCmpSchObjLs* main = ls ? ls->GetCmpSchObjLs() : nullptr;
    return main ? new CWndOstrelCmpTableLs(main, top) : nullptr;
  });
}
