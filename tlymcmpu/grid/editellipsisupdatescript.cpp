/*
 * Runs the script cell from its menu commands to the engine. Opening asks for a script id through
 * the installed dialog function, or through the built-in script dialog when none is set; detaching
 * uses the id -1. Outside detached mode the new id goes to the engine first, and then SetScriptOid
 * keeps it and shows its name. The name is looked up in the side's result set each time and isn't
 * cached.
 */
#include "tlymcmpu/grid/editellipsisupdatescript.h"

#include "qvcom/base/qvformat.h"
#include "qvcom/report/qvmsg.h"
#include "qvcomu/controls/qvwndpropertygrid.h"
#include "tlymcmp/engine/ostrelcmpdyn.h"
#include "tlymcmp/facade/iostrelresultset.h"
#include "tlymcmpu/cmplist/wndostrelcmpbase.h"
#include "tlymcmpu/grid/ostrelsvcgridupdate.h"
#include "tlymcom/vocab/syncvocab.h"
#include "tlymmn/tabs/dialogostrelitemscript.h"

namespace {
// The function-local static is built on first use, so a dialog can be installed at any point of
// start-up.
CEditEllipsisOstrelUpdateScript::ScriptDialogFn& ScriptDialog() {
  static CEditEllipsisOstrelUpdateScript::ScriptDialogFn fn;
  return fn;
}
}  // namespace

void CEditEllipsisOstrelUpdateScript::SetScriptDialog(ScriptDialogFn fn) { ScriptDialog() = std::move(fn); }

// The side is masked to 0 or 1. The script type is kept by reference, so it must outlive this
// control.
CEditEllipsisOstrelUpdateScript::CEditEllipsisOstrelUpdateScript(const SYNCITEM_SCRIPTTYPE& type, uint32_t side,
                                                                 bool detached, CWndOstrelCmpBase* view,
                                                                 CQVWndPropertyGrid* grid)
    : CQVEditEllipsis(0), m_type(type), m_nSide(side & 1), m_bDetached(detached), m_pView(view), m_pGrid(grid) {
  SetMenuID(IDR_MENU);
}

bool CEditEllipsisOstrelUpdateScript::CreateEdit(wxWindow* parent, int id) {
  if (!Create(parent, id, wxString(), wxDefaultPosition, wxDefaultSize, 0)) return false;
  SetEditable(false);
  GetEdit()->SetMaxLength(TEXT_LIMIT);
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { OpenScript(); }, ID_OPEN);
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { OpenScript(); }, ID_FILE_OPEN);
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { DetachScript(); }, ID_DETACH);
  Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(OnUpdateOpen()); }, ID_OPEN);
  Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(OnUpdateOpen()); }, ID_FILE_OPEN);
  Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(OnUpdateDetach()); }, ID_DETACH);
  return true;
}

IOstrelResultSet* CEditEllipsisOstrelUpdateScript::GetResultSet() const {
  // The cast yields null for a comparison engine of another kind, which callers treat the same as
  // having no view.
  const auto* dyn = m_pView ? dynamic_cast<const COstrelCmpDyn*>(m_pView->GetCmpBase()) : nullptr;
  return dyn ? dyn->GetResultSet(int(m_nSide)) : nullptr;
}

int32_t CEditEllipsisOstrelUpdateScript::OpenScript() {
  IOstrelResultSet* rs = GetResultSet();
  if (!rs) return CANCELLED;
  COstrelCmpBase* cmp = m_pView->GetCmpBase();
  std::string first, second;
  COstrelSvcGridUpdate::GetSideTitle(m_pView, int(m_nSide), first, second);
  tagScriptDialog ask;
  ask.m_pParent = m_pGrid;
  // Inserts go by number, not by place: the type's label comes first, then the side counted from
  // 1, so side 0 reads "Synchronize 1".
  ask.m_strTitle = QVFormatMessage("%2!s! Synchronize %1!d! - %3!s!", {int(m_nSide) + 1, m_type.GetLabel(), second});
  ask.m_nScriptOid = m_nScriptOid;
  ask.m_pResultSet = rs;
  ask.m_nSide = int(m_nSide);
  ask.m_bAllowUpdates = cmp && cmp->GetEffectivePropertyAllowUpdate(int(m_nSide));
  int32_t chosen = CANCELLED;
  if (ScriptDialog()) {
    chosen = ScriptDialog()(ask);
  } else {
    // The program's script editor on the side's result set.
    tagOpenDialogParam param;
    param.m_strTitle = ask.m_strTitle;
    param.m_nIconID = int(ask.m_nIcon);
    CDialogOstrelItemScript dlg(ask.m_pParent, nullptr, param, ask.m_nScriptOid, rs, unsigned(ask.m_nSide),
                                ask.m_bAllowUpdates);
    chosen = dlg.ShowModal();
  }
  // The view is told that the dialog closed whatever the outcome, hence before the cancel check.
  m_pView->OnCloseScriptDialog(int(m_nSide));
  if (chosen == CANCELLED) {
    // A cancel keeps the id, but the name is read again.
    if (m_nScriptOid >= 0) RefreshScriptName();
    return CANCELLED;
  }
  // Choosing the script already attached writes nothing to the engine.
  if (chosen != m_nScriptOid && !m_bDetached && cmp) {
    if (cmp->UpdatePropertySyncItemScriptOid(m_type, int(m_nSide), chosen) < 0)
      CQVMsg::Get().ProcessLastMessage("OpenScript", m_pGrid);
  }
  SetScriptOid(chosen);
  return chosen;
}

void CEditEllipsisOstrelUpdateScript::DetachScript() {
  COstrelCmpBase* cmp = m_pView ? m_pView->GetCmpBase() : nullptr;
  // The detached test comes first, so in that mode the engine isn't touched and only the shown id
  // becomes -1.
  if (!m_bDetached && cmp && cmp->UpdatePropertySyncItemScriptOid(m_type, int(m_nSide), -1) < 0)
    CQVMsg::Get().ProcessLastMessage("OnDetachScript", m_pGrid);
  SetScriptOid(-1);
}

void CEditEllipsisOstrelUpdateScript::SetScriptOid(int32_t oid) {
  m_nScriptOid = oid;
  RefreshScriptName();
}

void CEditEllipsisOstrelUpdateScript::RefreshScriptName() {
  IOstrelResultSet* rs = GetResultSet();
  const char* name = rs && m_nScriptOid >= 0 ? rs->GetScriptName(m_nScriptOid) : nullptr;
  // The id may be set before the edit exists; it is then kept and no text is written.
  if (GetHandle()) {
    ChangeValue(wxString::FromUTF8(name ? name : ""));
    Refresh();
  }
}
