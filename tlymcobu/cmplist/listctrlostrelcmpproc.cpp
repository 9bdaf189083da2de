#include "tlymcobu/cmplist/listctrlostrelcmpproc.h"

#include <mutex>

#include "qvcomu/helpers/qvresource.h"
#include "qvcomu/helpers/qvuimenu.h"
#include "tlymcob/retrieve/dostrelcmpproc.h"
#include "tlymcob/retrieve/dostrelcmpprocls.h"

CListCtrlOstrelCmpProcLs::CListCtrlOstrelCmpProcLs(IOstrelCmpSchObjLsView* view, CDOstrelCmpProcLs* store,
                                                   uint32_t side)
    : MXCListCtrlNoScriptAs<CListCtrlOstrelCmpSchObjLs>(view, store, side) {}

int32_t CListCtrlOstrelCmpProcLs::GetMenuResourceID() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (QVLoadPopupMenu(uint32_t(MENU_PROC_LS))) return;
    QVMenuDef items = {{ID_EXPLORE, "&Explore", {}},
                       {ID_OPEN, "&Open", {}},
                       cmplist::OpenItemWithMenu(),
                       {144, "Add To Tree", {}},
                       {0, "", {}}};
    const QVMenuDef copy = cmplist::CopyMenuItems();
    items.insert(items.end(), copy.begin(), copy.end());
    items.insert(items.end(), {{ID_DELETE, "&Delete", {}}, {ID_IGNORE_OBJECT, "&Ignore Object", {}}, {0, "", {}}});
    const QVMenuDef view = cmplist::ViewMenuItems("Comparison Properties");
    items.insert(items.end(), view.begin(), view.end());
    QVRegisterMenu(uint32_t(MENU_PROC_LS), {{0, "Tallymatch", std::move(items)}});
  });
  return MENU_PROC_LS;
}

CListCtrlOstrelCmpProcMetaData::CListCtrlOstrelCmpProcMetaData(CWndOstrelCmpDBObj* view,
                                                               CDOstrelCmpProcMetaData* store, uint32_t side)
    : MXCListCtrlNoScriptAs<CListCtrlOstrelCmpSchObjMetaData>(view, store, side) {}

int32_t CListCtrlOstrelCmpProcCol::GetMenuResourceID() { return CListCtrlOstrelCmpDBObj::GetMenuResourceID(); }
