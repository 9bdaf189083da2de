/*
 * Gives four comparison kinds the function that builds their window, and builds the views when the
 * kinds call it. Register changes just the window constructor in each kind's record and writes the
 * rest back as read. The Create functions cast what they are given, answer null when the needed
 * type is not there, and otherwise set the main tab control as the new view's parent.
 */
#include "tlymcmpu/view/cmpviewkinds.h"

#include "tlymcmp/engine/ostrelcmpdyn.h"
#include "tlymcmp/engine/ostrelcmpobjancfcd.h"
#include "tlymcmp/tree/ostrelcmptree.h"
#include "tlymcmpu/view/wndostrelcmpdyn.h"
#include "tlymcmpu/view/wndostrelcmpobjancfcd.h"
#include "tlymcmpu/view/wndostrelcmptree.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/kind/syncid.h"
#include "tlymmn/tabs/tabctrlostrelmain.h"
#include "tlymmn/tabs/tabhost.h"

namespace {

const SYNCID* const kDataKinds[] = {&SYNCID::CMPTABLE_FCD, &SYNCID::CMPQUERY_FCD};
// The kinds whose page is the schema-object view over their comparison tree.
const SYNCID* const kTreeKinds[] = {&SYNCID::CMPFOLDER_FCD, &SYNCID::CMPDBMSROOT_FCD};

// The main tab control the pages of open items live in; null without a main view.
wxWindow* MainTabs() {
  COstrelAppFcd* app = COstrelAppFcd::Exists() ? COstrelAppFcd::Get() : nullptr;
  auto* host = app ? dynamic_cast<IOstrelTabHost*>(app->GetWnd()) : nullptr;
  return host ? host->GetTabCtrlMain() : nullptr;
}

}  // namespace

wxWindow* COstrelCmpViewKinds::GetMainTabs() { return MainTabs(); }

CWndOstrelCmpDBObj* COstrelCmpViewKinds::CreateDataView(COstrelBase* fcd, COstrelBase* data,
                                                       const ColSettingsOf& colSettings) {
  auto* cmp = dynamic_cast<COstrelCmpDyn*>(data);
  if (!cmp) return nullptr;
  // A facade of another type does not stop the view: it is passed on as null.
  auto* view = new CWndOstrelCmpDBObj(cmp, dynamic_cast<COstrelCmpObjAncFcd*>(fcd));
  view->SetCreateParent(MainTabs());
  // The stored source holds the raw data pointer, so the data must live as long as the view may
  // ask for its column settings.
  if (colSettings) view->SetColSettingsSource([colSettings, data] { return colSettings(data); });
  return view;
}

CWndOstrelCmpTree* COstrelCmpViewKinds::CreateTreeView(COstrelBase* fcd) {
  auto* top = dynamic_cast<COstrelCmpObjAncFcd*>(fcd);
  auto* tree = top ? dynamic_cast<COstrelCmpTree*>(top->GetCmpTree()) : nullptr;
  if (!tree) return nullptr;
  auto* view = new CWndOstrelCmpTree(tree, top);
  view->SetCreateParent(MainTabs());
  return view;
}

CWndOstrelCmpObjAncFcd* COstrelCmpViewKinds::CreateObjAncView(COstrelBase* fcd) {
  auto* top = dynamic_cast<COstrelCmpObjAncFcd*>(fcd);
  if (!top) return nullptr;
  auto* view = new CWndOstrelCmpObjAncFcd(top);
  view->SetCreateParent(MainTabs());
  return view;
}

void COstrelCmpViewKinds::Register(ColSettingsOf colSettings) {
  for (const SYNCID* kind : kTreeKinds) {
    tagCmpCtors ctors = SYNCID::GetCtors(*kind);
    ctors.m_fnWnd = [](COstrelBase* fcd) -> IOstrelItemWnd* { return CreateObjAncView(fcd); };
    SYNCID::SetCtors(*kind, ctors);
  }
  for (const SYNCID* kind : kDataKinds) {
    tagCmpCtors ctors = SYNCID::GetCtors(*kind);
    ctors.m_fnWnd = [kind, colSettings](COstrelBase* fcd) -> IOstrelItemWnd* {
      // The record is read at call time, so a data constructor set after Register is still found;
      // with none, CreateDataView gets null and returns null.
      const tagCmpCtors now = SYNCID::GetCtors(*kind);
      return CreateDataView(fcd, now.m_fnData ? now.m_fnData(fcd) : nullptr, colSettings);
    };
    SYNCID::SetCtors(*kind, ctors);
  }
}

void COstrelCmpViewKinds::Unregister() {
  // The kinds are picked by index, so one added to either array must be added here too, or its
  // window constructor stays set.
  for (const SYNCID* kind : {kDataKinds[0], kDataKinds[1], kTreeKinds[0], kTreeKinds[1]}) {
    tagCmpCtors ctors = SYNCID::GetCtors(*kind);
    ctors.m_fnWnd = nullptr;
    SYNCID::SetCtors(*kind, ctors);
  }
}
