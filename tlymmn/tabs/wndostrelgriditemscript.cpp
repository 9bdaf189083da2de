/*
 * Fills the property grids of a script pane with combo boxes whose entries carry a pointer as item
 * data, so a selection can be turned back into the value it stands for. OnInitWnd makes the boxes
 * and categories once, UpdateInfo loads the stored values into them, and OnIdleUpdateUI shows,
 * hides or enables the categories as the state of the script and result set changes. A user's
 * choice goes from the combo event to the script (separator) or the result set (allow updates).
 * The updates grid passes its work to a service object that it owns, while both grids share the
 * result set and script pointers held by their base.
 */
#include "tlymmn/tabs/wndostrelgriditemscript.h"

#include "qvcom/base/qvconst.h"
#include "qvcom/base/qvsqlsyntax.h"
#include "qvcom/report/qvmsg.h"
#include "qvcomu/controls/qvcomboboxvariants.h"
#include "tlymcmp/facade/iostrelresultset.h"
#include "tlymcom/options/inheritformat.h"
#include "tlymcom/options/ostreloption.h"
#include "tlymcom/vocab/itemstype.h"
#include "tlymmn/kind/syncid.h"
#include "tlymmn/tabs/wndostrelitemscript.h"
#include "tlymmn/workspace/node.h"

namespace {

// Drop-down lists of the grids: the shown values are chosen, never typed.
constexpr long kListStyle = wxCB_READONLY | wxVSCROLL | wxHSCROLL | wxTAB_TRAVERSAL;

// The Yes and No rows get Pen(true) only while an inherit entry is listed beside them; the inherit
// and read-only rows get Pen(false).
tagPenAttr Pen(bool own) { return tagPenAttr(PEN_ATTR_FLAGS_ONLY, own ? 1u : 2u); }

// A box that fails to create has no parent window to destroy it, so it is deleted here and callers
// get null. After success the parent window owns it.
CQVComboBoxGrid* MakeList(wxWindow* parent, int id, int width) {
  auto* box = new CQVComboBoxGrid;
  if (!box->Create(parent, id, wxDefaultPosition, wxSize(width, 300), kListStyle)) {
    delete box;
    return nullptr;
  }
  return box;
}

}  // namespace

// ---- the base of both grids ---------------------------------------------------------------

CWndOstrelPropertyGridItemScript::CWndOstrelPropertyGridItemScript(CWndOstrelPropertyPane* pane,
                                                                   CWndOstrelItemScript* script)
    : CWndOstrelPropertyGrid(pane), m_pResultSet(script ? script->GetResultSet() : nullptr), m_pScript(script) {}

// The returned pointer points into out, so it holds only as long as the caller leaves that string
// unchanged.
const char* CWndOstrelPropertyGridItemScript::GetClassKey(std::string& out) const {
  return (out = SYNCID::ISQL.GetCD()).c_str();
}

// The derived grids don't run this version: they call the CWndOstrelPropertyGrid one directly,
// because their boxes must exist before UpdateInfo can fill them.
void CWndOstrelPropertyGridItemScript::OnInitWnd() {
  CWndOstrelPropertyGrid::OnInitWnd();
  UpdateInfo();
}

// ---- the main grid ------------------------------------------------------------------------

void CWndOstrelPropertyGridItemScriptMain::OnInitWnd() {
  CWndOstrelPropertyGrid::OnInitWnd();
  // The separator box doubles as the mark that setup has already run; without this test a second
  // call would add the categories and bindings again.
  if (m_pStmtSep) {
    // Made again for another result set: the categories stay.
    UpdateInfo();
    return;
  }
  m_pConnectionType = MakeList(this, ID_CONNECTION_TYPE, 0);
  m_pAutoCommit = MakeList(this, ID_AUTO_COMMIT, 0);
  m_pStmtSep = MakeList(this, ID_STMTSEP, 0);
  // Without all three the grid shows nothing.
  if (!m_pConnectionType || !m_pAutoCommit || !m_pStmtSep) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to create a combo box of the script properties",
                                 "Script Properties", 0, "OnCreate", -1);
    return;
  }
  // Each entry's data is the code pointer from the vocabulary, which the selection lookups below
  // search for.
  for (const CONNECTION_TYPE* t : CONNECTION_TYPE::GetValues())
    m_pConnectionType->AddItem(t->GetLabel(), const_cast<char*>(t->GetCD()));
  for (const BOOLE* b : {&BOOLE::False, &BOOLE::True}) m_pAutoCommit->AddItem(b->GetLabel(), const_cast<char*>(b->GetCD()));

  m_nCatConnection = AddCategory("Connection", ImageInfo(), catOptionDflt);
  // The status isn't stored: the callback asks the script each time the grid wants the text, and
  // writes it into the string the grid supplies.
  m_nItemStatus = InsertItem(m_nCatConnection, "Status", [this](std::string& text) -> const char* {
    return (text = GetStatusText()).c_str();
  });
  m_nItemType = InsertItem(m_nCatConnection, "Type", *m_pConnectionType);
  m_nItemAutoCommit = InsertItem(m_nCatConnection, "Auto Commit", *m_pAutoCommit);
  // What the runner does, shown and not chosen.
  m_pConnectionType->SetCurSel(m_pConnectionType->FindItemDataPtr(const_cast<char*>(CONNECTION_TYPE::Pooled.GetCD())));
  EnableItem(m_nCatConnection, m_nItemType, false);
  m_pAutoCommit->SetCurSel(m_pAutoCommit->FindItemDataPtr(const_cast<char*>(BOOLE::True.GetCD())));
  EnableItem(m_nCatConnection, m_nItemAutoCommit, false);

  m_nCatSyntax = AddCategory("Syntax", ImageInfo(), catOptionDflt);
  // "Any" must stay the first entry with null data: UpdateInfo selects it as index 0, and choosing
  // it passes a null code to the script.
  m_pStmtSep->AddItem(TEXT_ANY, nullptr);
  for (const STMTSEP* sep : STMTSEP::GetValues()) m_pStmtSep->AddItem(sep->GetLabel(), const_cast<char*>(sep->GetCD()));
  m_nItemStmtSep = InsertItem(m_nCatSyntax, STMTSEP::GetLabel(), *m_pStmtSep);
  // The handler sits on the grid and so sees the events of all three boxes; those it doesn't
  // handle are skipped so that they travel on.
  Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& e) {
    if (e.GetId() == ID_STMTSEP)
      OnScriptStmtSepCDChange();
    else
      e.Skip();
  });
  // Refresh has nothing to do in this grid, so the command is taken here without effect and kept
  // disabled.
  Bind(wxEVT_MENU, [](wxCommandEvent&) {}, ID_REFRESH);
  Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Enable(false); }, ID_REFRESH);
  UpdateInfo();
  Recalc(0, 0, true);
}

const char* CWndOstrelPropertyGridItemScriptMain::GetStatusText() const {
  return m_pScript && m_pScript->IsConnected() ? TEXT_CONNECTED : TEXT_DISCONNECTED;
}

// Every case without a known separator code ends at entry 0: a new script, a null code, or a code
// STMTSEP doesn't know. A script that isn't new but has a code shows that code even when the
// result set has no default script.
void CWndOstrelPropertyGridItemScriptMain::UpdateInfo() {
  if (!IsCreated() || !m_pStmtSep || !m_pScript) return;
  const bool any = m_pScript->IsNew() || !m_pResultSet || m_pResultSet->GetDefaultScriptOid() < 0;
  if (any && m_pScript->IsNew()) {
    m_pStmtSep->SetCurSel(0);
    return;
  }
  // The script shown: the result set's default one in the scripts view.
  const char* code = m_pScript->GetScriptStmtSepCD();
  if (!code && any) {
    m_pStmtSep->SetCurSel(0);
    return;
  }
  const STMTSEP* sep = code ? STMTSEP::GetPtrFromCD(code) : nullptr;
  m_pStmtSep->SetCurSel(sep ? m_pStmtSep->FindItemDataPtr(const_cast<char*>(sep->GetCD()), 1) : 0);
}

// The script returns 0 on success. On failure the box already shows the rejected choice, so
// UpdateInfo sets it back to what the script holds.
void CWndOstrelPropertyGridItemScriptMain::OnScriptStmtSepCDChange() {
  if (!m_pStmtSep || !m_pScript) return;
  const int sel = m_pStmtSep->GetSelection();
  if (sel < 0) return;
  if (m_pScript->SetScriptStmtSepCD(static_cast<const char*>(m_pStmtSep->GetItemDataPtr(sel))) != 0) {
    CQVMsg::Get().ProcessLastMessage("OnScriptStmtSepCDChange", this);
    UpdateInfo();
  }
}

void CWndOstrelPropertyGridItemScriptMain::OnIdleUpdateUI(uint32_t flags) {
  CWndOstrelPropertyGridItemScript::OnIdleUpdateUI(flags);
  if (!IsCreated() || !IsShownOnScreen() || !m_pStmtSep || !m_pScript) return;
  // With no usable result set the Connection category disappears, while Syntax stays visible but
  // disabled. Syntax also needs a new or stored script and no running task.
  const bool na = !m_pResultSet || m_pResultSet->IsSetNA() || m_pResultSet->IsHideScriptsView();
  ShowCategory(m_nCatConnection, !na);
  const bool hasScript = m_pScript->IsNew() || (m_pResultSet && m_pScript->GetItemOid() >= 0);
  EnableCategory(m_nCatSyntax, !na && hasScript && !m_pScript->Base::IsActive());
}

// ---- the allow-updates service ------------------------------------------------------------

template <class T>
int COstrelSvcGridItemScriptUpdate<T>::OnCreate() {
  // The low bit of the side is added to the control id, so the two sides get 1430 and 1431 and
  // their combo events can't be mixed up.
  const int side = m_pResultSet ? m_pResultSet->GetSide() & 1 : 0;
  // The title is worked out at each call, so it follows the script's current title; an empty one
  // falls back to the ISQL label.
  m_nCategory = AddCategory(
      [this](std::string& title) -> const char* {
        tagTitleInfo info;
        if (m_pScript) m_pScript->GetTitleInfo(info);
        std::string display;
        info.GetDisplayString(display);
        title = display.empty() ? std::string(SYNCID::ISQL.GetLabel()) : display;
        return title.c_str();
      },
      uint32_t(-1), catOptionDflt);
  m_pAllowUpdates = MakeList(&m_grid, ID_ALLOW_UPDATES + side, 20);
  if (!m_pAllowUpdates) return -1;
  m_nItem = InsertItem(m_nCategory, "Allow Updates", *m_pAllowUpdates, CQVWndPropertyGrid::IIF_SHOW);
  m_grid.Bind(
      wxEVT_COMBOBOX, [this](wxCommandEvent&) { OnScriptAllowUpdateChange(); }, ID_ALLOW_UPDATES + side);
  return 0;
}

// Turns the stored setting into an index of the current entries, so it is valid only after
// UpdateInfo has filled the box. Read-only gives 0, its sole entry. An unset value gives the
// inherit entry if inheriting applies; otherwise Yes or No is found by its text pointer. With
// entries inherit, Yes, No and a stored own true, the result is 1.
template <class T>
int COstrelSvcGridItemScriptUpdate<T>::StoredEntry() const {
  if (!m_pAllowUpdates || !m_pResultSet) return -1;
  if (m_pResultSet->IsReadOnly()) return 0;
  bool unset = false;
  const bool own = m_pResultSet->GetPropertyScriptAllowUpdate(unset);
  if (unset && m_pResultSet->IsScriptUpdateInheritApplicable()) return m_pAllowUpdates->FindItemDataPtr(m_pDataINHERIT);
  return m_pAllowUpdates->FindItemDataPtr(const_cast<char*>(own ? TEXT_YES : TEXT_NO));
}

// Rebuilds the entries, since their number and the inherit text depend on the result set. The
// closing idle call applies visibility and enabling at once.
template <class T>
void COstrelSvcGridItemScriptUpdate<T>::UpdateInfo() {
  COstrelSvcGrid::UpdateInfo();
  if (!m_pAllowUpdates) return;
  CQVComboBoxGrid& box = *m_pAllowUpdates;
  box.ResetContent();
  if (!m_pResultSet) return;
  if (m_pResultSet->IsReadOnly()) {
    const tagPenAttr plain = Pen(false);
    box.AddItem(NO_READONLY, const_cast<char*>(NO_READONLY), &plain);
  } else {
    const bool inherit = m_pResultSet->IsScriptUpdateInheritApplicable();
    if (inherit) {
      std::string text;
      FormatInherit(text, YESNO[m_pResultSet->GetInheritedPropertyScriptAllowUpdate() ? 1 : 0]);
      const tagPenAttr plain = Pen(false);
      box.AddItem(text.c_str(), m_pDataINHERIT, &plain);
    }
    const tagPenAttr pen = Pen(inherit);
    box.AddItem(TEXT_YES, const_cast<char*>(TEXT_YES), &pen);
    box.AddItem(TEXT_NO, const_cast<char*>(TEXT_NO), &pen);
  }
  // Must follow the filling above, because the index refers to the new entries.
  m_nRemembered = StoredEntry();
  box.SetCurSel(m_nRemembered);
  box.Refresh();
  OnIdleUpdateUI(0);
}

template <class T>
void COstrelSvcGridItemScriptUpdate<T>::OnIdleUpdateUI(uint32_t flags) {
  COstrelSvcGrid::OnIdleUpdateUI(flags);
  if (!m_pAllowUpdates || !m_pResultSet) return;
  if (!m_pResultSet->IsScriptUpdatesApplicable() || m_pResultSet->IsHideScriptsView()) {
    ShowCategory(m_nCategory, false);
    return;
  }
  // The selection is touched only when the stored value has moved away from the remembered entry,
  // so an idle pass normally leaves the box alone.
  const int stored = StoredEntry();
  if (stored != m_nRemembered) {
    m_nRemembered = stored;
    m_pAllowUpdates->SetCurSel(stored);
  }
  const bool busy = m_pScript && (m_pScript->Base::IsActive() || m_pScript->IsNodeChanging());
  ShowCategory(m_nCategory, true);
  EnableCategory(m_nCategory, !busy);
  // The row can be disabled on its own inside an enabled category, when the property can't be set
  // for this result set.
  EnableItem(m_nCategory, m_nItem, !busy && m_pResultSet->IsScriptUpdatePropertyApplicable());
}

template <class T>
void COstrelSvcGridItemScriptUpdate<T>::OnScriptAllowUpdateChange() {
  if (!m_pAllowUpdates || !m_pResultSet) return;
  const int sel = m_pAllowUpdates->GetSelection();
  if (sel < 0) return;
  // Entries are told apart by pointer, not by text. Inherit gives allow false with inherit true;
  // Yes gives allow true; anything else gives both false.
  void* data = m_pAllowUpdates->GetItemDataPtr(sel);
  const bool inherit = data == m_pDataINHERIT;
  const bool allow = !inherit && data == static_cast<const void*>(TEXT_YES);
  if (m_pResultSet->UpdatePropertyScriptAllowUpdate(allow, inherit) != 0) {
    // The next idle pass shows the stored value again.
    CQVMsg::Get().ProcessLastMessage("OnScriptAllowUpdateChange", &m_grid);
    return;
  }
  // Remembering the new entry keeps the next idle pass from seeing a difference and selecting
  // again.
  m_nRemembered = sel;
}

// The template's bodies are in this source file, so each further grid type needs its own
// instantiation here or its calls won't link.
template class COstrelSvcGridItemScriptUpdate<CWndOstrelPropertyGridItemScriptUpd>;

// ---- the updates grid ---------------------------------------------------------------------

CWndOstrelPropertyGridItemScriptUpd::CWndOstrelPropertyGridItemScriptUpd(CWndOstrelPropertyPane* pane,
                                                                         CWndOstrelItemScript* script)
    : CWndOstrelPropertyGridItemScript(pane, script),
      m_pService(new COstrelSvcGridItemScriptUpdate<CWndOstrelPropertyGridItemScriptUpd>(*this, m_pResultSet,
                                                                                          script)) {
  Bind(wxEVT_MENU, [this](wxCommandEvent&) {
    if (m_pScript) m_pScript->RefreshScriptUpdateProperties();
  }, ID_REFRESH);
  Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(IsEnableRefresh()); }, ID_REFRESH);
}

CWndOstrelPropertyGridItemScriptUpd::~CWndOstrelPropertyGridItemScriptUpd() { delete m_pService; }

void CWndOstrelPropertyGridItemScriptUpd::OnInitWnd() {
  CWndOstrelPropertyGrid::OnInitWnd();
  // An existing box means setup is done, so a repeated call only reloads the values.
  if (!m_pService->GetAllowUpdatesBox() && m_pService->OnCreate() != 0) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to create the Allow Updates combo box", "Script Properties", 0,
                                 "OnCreate", -1);
    return;
  }
  UpdateInfo();
  Recalc(0, 0, true);
}

// Asks only whether the window is created, so a hidden grid is still brought up to date.
void CWndOstrelPropertyGridItemScriptUpd::UpdateInfo() {
  if (IsCreated()) m_pService->UpdateInfo();
}

void CWndOstrelPropertyGridItemScriptUpd::OnIdleUpdateUI(uint32_t flags) {
  // The main grid runs its base step even while hidden; here a hidden grid skips the whole idle
  // pass.
  if (!IsCreated() || !IsShownOnScreen()) return;
  CWndOstrelPropertyGridItemScript::OnIdleUpdateUI(flags);
  m_pService->OnIdleUpdateUI(0);
}

// Refresh reloads the script's update properties, so it is off while a task runs or the node is
// changing.
bool CWndOstrelPropertyGridItemScriptUpd::IsEnableRefresh() const {
  if (!m_pScript || m_pScript->Base::IsActive() || m_pScript->IsNodeChanging()) return false;
  return m_pResultSet && m_pResultSet->IsScriptUpdatesApplicable();
}
