/*
 * Fills the script-as menu of a foreign-key list, decides whether its commands are enabled, and
 * runs the one chosen. The selected row numbers serve as the comparison's items, both for the
 * enabling test and for the scripting. A request hands a new engine to the page's dialog, then has
 * the comparison write XML into that same engine, so it needs a facade, a page and a foreign-key
 * comparison and does nothing without them.
 */
#include "tlymcobu/cmplist/listctrlostrelcmptablefk.h"

#include <wx/event.h>

#include "tlymcmp/engine/ostrelcmpbase.h"
#include "tlymcmp/engine/ostrelcmpobjancfcd.h"
#include "tlymcmpu/view/wndostrelcmpdyn.h"
#include "tlymcob/compare/ostrelcmptablekeys.h"
#include "tlymcob/retrieve/dostrelcmpschobjanc.h"
#include "tlymcob/retrieve/ostrelscriptasxmldoc.h"
#include "tlymcom/options/inheritformat.h"
#include "tlymcom/vocab/objecttype.h"
#include "tlymcom/vocab/scriptas.h"
#include "tlymcom/vocab/sqltype.h"
#include "tlymmn/scriptas/ostrelscriptasengine.h"
#include "tlymmn/workspace/ostrelfcd.h"

CListCtrlOstrelCmpTableFKAnc::CListCtrlOstrelCmpTableFKAnc(CWndOstrelCmpDBObj* view, CDOstrelCmpSchObjMetaData* store,
                                                           uint32_t side)
    : CListCtrlOstrelCmpTableMetaData(view, store, side) {
  // Add, Drop, Enable, Disable and XML are the base's commands already, and
  // reach this list's OnScriptAs as the base's others do.
}

// Null when the list has no owner or the owner does not implement the interface; the callers test
// for it.
IOstrelCmpTableFKView* CListCtrlOstrelCmpTableFKAnc::GetFKView() const {
  return dynamic_cast<IOstrelCmpTableFKView*>(GetWndOwner());
}

// A page that exists has the last word: if it answers null, the list's own comparison is not
// tried.
COstrelCmpTableFKAnc* CListCtrlOstrelCmpTableFKAnc::GetCmpTableFKAnc() const {
  if (IOstrelCmpTableFKView* view = GetFKView()) return view->GetCmpTableFKAnc();
  return dynamic_cast<COstrelCmpTableFKAnc*>(GetCmpBase());
}

size_t CListCtrlOstrelCmpTableFKAnc::GetScriptAsMenuItems(std::vector<tagScriptAsMenuItem>& items) {
  // Whatever the caller had in the vector is replaced. The count returned takes in the separators:
  // five commands and two separators give 7.
  const OBJECTTYPE& k = GetObjectType();
  items = {{k, SQLTYPE::Add, ID_ADD, "&Add"},
           {k, SQLTYPE::Drop, ID_DROP, "&Drop"},
           tagScriptAsMenuItem::Separator(),
           {k, SQLTYPE::Enable, ID_ENABLE, "&Enable"},
           {k, SQLTYPE::Disable, ID_DISABLE, "&Disable"},
           tagScriptAsMenuItem::Separator(),
           {OBJECTTYPE::NONE, SQLTYPE::None, ID_XML, "&XML"}};
  return items.size();
}

std::vector<uint64_t> CListCtrlOstrelCmpTableFKAnc::GetScriptAsItems() {
  std::vector<uint64_t> items;
  for (int32_t r : GetScriptAsRows()) items.push_back(uint64_t(r));
  return items;
}

bool CListCtrlOstrelCmpTableFKAnc::CanScriptAsFK() {
  COstrelCmpTableFKAnc* cmp = GetCmpTableFKAnc();
  const std::vector<uint64_t> items = GetScriptAsItems();
  // An empty selection answers false before the comparison is asked. The low bit of the list's id
  // is the side, so an even id asks about side 0 and an odd one about side 1.
  return cmp && !items.empty() && cmp->HasSomeConstraintName(int(GetID() & 1), items);
}

void CListCtrlOstrelCmpTableFKAnc::OnUpdateScriptAs(const SCRIPTAS_TYPE&, wxUpdateUIEvent& e) { e.Enable(CanScriptAsFK()); }

void CListCtrlOstrelCmpTableFKAnc::OnScriptAs(const SCRIPTAS_TYPE& type) {
  // Reset before the first early return, so that a request that stops there does not report the
  // dialog or result of the one before.
  m_pLastDialog = nullptr;
  m_nLastResult = 0;
  COstrelFcd* fcd = GetFcd();
  IOstrelCmpTableFKView* view = GetFKView();
  COstrelCmpTableFKAnc* cmp = GetCmpTableFKAnc();
  if (!fcd || !view || !cmp) return;
  const int side = int(GetID() & 1);
  tagTitleInfo title;
  GetTitleInfo(title);
  std::string text2;
  title.GetDisplayString(text2);
  auto engine = std::make_unique<COstrelScriptAsEngine>(fcd, GetObjectType(), type, uint32_t(side));
  // The dialog takes the engine over below and leaves the unique_ptr empty, so this plain pointer
  // is the way to reach it afterwards. It owns nothing.
  COstrelScriptAsEngine* scripting = engine.get();
  CWndOstrelCmpDBObj* owner = GetWndOwner();
  COstrelCmpObjAncFcd* top = owner ? owner->GetTop() : nullptr;
  // Without a top-level facade the flag stays off, as it does when the side's property does not
  // allow updates.
  const uint32_t flags = top && top->GetEffectivePropertyScriptAllowUpdate(side) ? 0x20000 : 0;
  // The dialog shows before the keys are written, so that it is there
  // even when scripting them fails.
  wxWindow* dialog = view->OpenFKScriptAsDialog(std::move(engine), GetScriptAsItemName(), text2, flags);
  // On null the engine has already been freed, so the pointer kept above must not be touched past
  // this point.
  if (!dialog) return;
  m_pLastDialog = dialog;
  SCRIPTASXML_PARAM param;
  param.m_pScriptAs = scripting;
  // The parameter borrows the engine and its stream; both belong to the dialog.
  param.m_pXML = &scripting->GetXMLStream();
  m_nLastResult = cmp->ScriptAsXML(side, GetScriptAsItems(), param);
}
