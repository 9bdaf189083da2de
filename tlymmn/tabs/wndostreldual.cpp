/*
 * Runs the panes that show two item editors side by side, plus a small pane over one list.
 * CreateOnDemand makes the window, OnCreate then makes and registers a pane for each side, and
 * RecalcView places them. The base classes only borrow the side panes through raw pointers; the
 * query and where-clause classes own them and release them in their destructors. View settings are
 * stored in COstrelOption under the pane's sync id and copied from there to both editors, so the
 * stored value leads and the editors follow. Changes made in a side pane travel up to the data
 * view.
 */
#include "tlymmn/tabs/wndostreldual.h"

#include <wx/menu.h>

#include <algorithm>

#include "qvcom/base/qvformat.h"
#include "qvcom/ui/qvdpi.h"
#include "qvcomu/helpers/qvresource.h"
#include "qvcomu/helpers/qvuimenu.h"
#include "qvcomu/helpers/qvwxstr.h"
#include "tlymcob/compare/ostrelcmpquery.h"
#include "tlymcob/compare/ostrelcmptabledata.h"
#include "tlymcom/options/ostreloption.h"
#include "tlymcomu/types/itemtype.h"
#include "tlymmn/kind/syncid.h"
#include "tlymmn/listctrl/listctrlostreldo.h"
#include "tlymmn/tabs/wndostrelitemdyn.h"

// ---- a pane over one data-object list -------------------------------------------

CWndOstrelDoBase::CWndOstrelDoBase(COstrelBase* item) : CWndOstrelBase(item, nullptr) {}

const std::string& CWndOstrelDoBase::GetRowSelectInfo(std::string& text) const {
  text.clear();
  if (!m_pList || !m_pList->GetHandle() || m_pList->GetSelectedCount() == 0) return text;
  std::string format;
  // The fallback text uses the same %1!d! placeholder, which takes an int, hence the cast of the
  // count below.
  if (!QVLoadString(IDS_ITEMS_SELECTED, format)) format = "%1!d! items selected";
  return text = QVFormatMessage(format.c_str(), {int(m_pList->GetSelectedCount())});
}

intptr_t CWndOstrelDoBase::WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  if (message == WM_SORT_CHANGED) {
    // The item has already sorted by now; only the header still has to show the new order.
    if (m_pList) m_pList->UpdateHeader();
    return 0;
  }
  return CWndOstrelBase::WindowProc(message, wParam, lParam);
}

// ---- the two-sided pane -------------------------------------------------------------

namespace {

const std::string& LoadOr(uint32_t id, const char* fallback, std::string& out) {
  if (!QVLoadString(id, out)) out = fallback;
  return out;
}

}  // namespace

CWndOstrelDual::CWndOstrelDual() : CWndOstrelTabpg(nullptr) {
  Init();
  Bind(wxEVT_SHOW, &CWndOstrelDual::OnShowDual, this);
  Bind(wxEVT_SIZE, &CWndOstrelDual::OnSizeDual, this);
  for (int id : {ID_LINE_WRAP, ID_LINE_NUMBERS, ID_VIEW_WHITE_SPACE, ID_VIEW_LINE_ENDS}) {
    // OnCmd is virtual, so a derived pane's override sees the command first. Skip passes an
    // unhandled one on to further handlers.
    Bind(wxEVT_MENU, [this](wxCommandEvent& e) { if (!OnCmd(e.GetId())) e.Skip(); }, id);
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) {
      const int id = e.GetId();
      // Side 0 speaks for both sides, as ApplyViewOptions gives them the same values.
      CWndOstrelItemEdit* side0 = m_pWndItem[0];
      CQVWndEdit* edit = side0 ? side0->GetWndEdit() : nullptr;
      // The editor object can exist before its native window does, so the handle is tested as well
      // as the pointer.
      const bool has = edit && edit->GetHandle();
      e.Enable(has);
      if (has) {
        switch (id) {
          case ID_LINE_WRAP: e.Check(edit->IsLineWrap()); break;
          case ID_LINE_NUMBERS: e.Check(edit->IsLineNumbers()); break;
          case ID_VIEW_WHITE_SPACE: e.Check(edit->GetViewWhiteSpace()); break;
          default: e.Check(edit->GetViewLineEnds());
        }
      }
      if (id == ID_VIEW_WHITE_SPACE || id == ID_VIEW_LINE_ENDS) {
        std::string text, key;
        LoadOr(id == ID_VIEW_WHITE_SPACE ? IDS_VIEW_WHITE_SPACE : IDS_VIEW_LINE_ENDS,
               id == ID_VIEW_WHITE_SPACE ? "Show &White Space" : "Show &Line Endings", text);
        LoadOr(id == ID_VIEW_WHITE_SPACE ? IDS_VIEW_WHITE_SPACE_KEY : IDS_VIEW_LINE_ENDS_KEY,
               id == ID_VIEW_WHITE_SPACE ? "Ctrl+K, Ctrl+W" : "Ctrl+K, Ctrl+L", key);
        const auto* menu = dynamic_cast<const wxMenu*>(e.GetEventObject());
        // The shortcut is added only for a menu that is not a popup, as in "Show &White Space", a
        // tab, then "Ctrl+K, Ctrl+W". Other controls and popup menus get the plain text.
        if (menu && !IsPopupMenu(menu)) text += "\t" + key;
        e.SetText(QVWx(text));
      }
    }, id);
  }
}

CWndOstrelDual::~CWndOstrelDual() = default;

// Forgets the panes without deleting them; they belong to the derived classes.
void CWndOstrelDual::Init() { m_pWndItem[0] = m_pWndItem[1] = nullptr; }

const std::string& CWndOstrelDual::GetItemText(std::string& text) const {
  return text = GetSQLType().GetDisplayName();
}

uint32_t CWndOstrelDual::GetItemTypeID() const { return GetSQLType().GetID(); }

bool CWndOstrelDual::CreateOnDemand(wxWindow* parent, const wxRect& rect) {
  if (!CWndOstrelTabpg::CreateOnDemand(parent, rect)) return false;
  // Needs the window made above, since it becomes the parent of the side panes. A derived OnCreate
  // reports failure with a nonzero value.
  if (OnCreate() != 0) return false;
  RecalcView();
  return true;
}

int CWndOstrelDual::OnCreate() { return 0; }

void CWndOstrelDual::CalcView(wxPoint points[2], wxSize sizes[2], int cx, int cy) const {
  const double t = CQVDpiInfo(this).getTextScaleFactor();
  const int m = int(t), g = int(4 * t);
  // At scale 1 the margin m is 1 and the gap g is 4. A client width of 409 gives (409 - 8 - 1) / 2
  // = 200, so the panes start at 1 and 205 and 4 pixels stay free on the right. A width below 9 is
  // clamped to 0 instead of going negative.
  const int w = std::max(0, (cx - 2 * g - m) / 2);
  points[0] = wxPoint(m, 0);
  points[1] = wxPoint(m + w + g, 0);
  sizes[0] = sizes[1] = wxSize(w, std::max(0, cy));
}

void CWndOstrelDual::RecalcView() {
  if (!IsCreated()) return;
  wxPoint at[2];
  wxSize size[2];
  const wxSize client = GetClientSize();
  CalcView(at, size, client.x, client.y);
  // A side without room is skipped and keeps its last bounds, for example while the client area is
  // still empty.
  for (int s : {0, 1})
    if (m_pWndItem[s] && m_pWndItem[s]->IsCreated() && size[s].x > 0 && size[s].y > 0)
      m_pWndItem[s]->SetSize(wxRect(at[s], size[s]));
}

void CWndOstrelDual::OnSizeDual(wxSizeEvent& event) {
  // Lets other size handlers run too. The event may come before the pane is created, which
  // RecalcView checks for.
  event.Skip();
  RecalcView();
}

void CWndOstrelDual::SetWndItem(int side, CWndOstrelItemEdit* pane) {
  // The mask keeps the index at 0 or 1. A null pane empties the slot.
  m_pWndItem[side & 1] = pane;
  CQVWndEdit* edit = pane ? pane->GetWndEdit() : nullptr;
  if (!edit || !edit->GetHandle()) return;
  COstrelOption& opt = COstrelOption::Get();
  edit->SetLineNumbersMinDigits(2);
  // White space and line ends are not set here; they follow from ApplyViewOptions when the pane is
  // shown.
  edit->SetLineNumbers(opt.GetLineNumbers(GetSyncID()));
  edit->SetLineWrap(opt.GetLineWrap(GetSyncID()));
}

void CWndOstrelDual::OnDoRsOidChange() {
  if (!IsCreated()) return;
  for (int s : {0, 1})
    if (m_pWndItem[s]) m_pWndItem[s]->OnDoRsOidChange();
}

void CWndOstrelDual::OnNodeChanged(const NODE* node) {
  if (!IsCreated()) return;
  for (int s : {0, 1})
    if (m_pWndItem[s]) m_pWndItem[s]->OnNodeChanged(node);
}

int32_t CWndOstrelDual::SaveSilentUpdates(uint32_t flags) {
  (void)flags;
  if (!IsCreated()) return 0;
  // Side 0 is validated first, and its failure returns before side 1 is looked at.
  for (int s : {0, 1})
    if (m_pWndItem[s] && m_pWndItem[s]->Validate(CWndOstrelItem::VALIDATE_NO_TEST) != 0) return -1;
  return 0;
}

// Calls the pure virtual GetSQLType, so it has to run in the destructor of a class that overrides
// it. By the time ~CWndOstrelDual runs, that override is gone.
void CWndOstrelDual::DetachFromSQLPane() {
  // A pane whose SQL pane is going is destroyed by it and leaves nothing.
  auto* sql = dynamic_cast<CWndOstrelSQL*>(GetParent());
  // Another pane may have taken the place for this type, and that one must stay.
  if (sql && sql->GetSQLTypeWnd(GetSQLType()) == this) sql->SetSQLWnd(nullptr);
}

void CWndOstrelDual::ApplyViewOptions() {
  COstrelOption& opt = COstrelOption::Get();
  const SYNCID& kind = GetSyncID();
  const bool wrap = opt.GetLineWrap(kind), numbers = opt.GetLineNumbers(kind);
  const bool white = opt.GetViewWhiteSpace(kind), ends = opt.GetViewLineEnds(kind);
  for (int s : {0, 1}) {
    CQVWndEdit* edit = m_pWndItem[s] ? m_pWndItem[s]->GetWndEdit() : nullptr;
    // Goes on to the next side instead of returning, so side 1 is still brought up to date when
    // side 0 has no editor.
    if (!edit || !edit->GetHandle()) continue;
    if (edit->IsLineWrap() != wrap) edit->SetLineWrap(wrap);
    if (edit->IsLineNumbers() != numbers) edit->SetLineNumbers(numbers);
    if (edit->GetViewWhiteSpace() != white) edit->SetViewWhiteSpace(white);
    if (edit->GetViewLineEnds() != ends) edit->SetViewLineEnds(ends);
  }
}

void CWndOstrelDual::OnShowDual(wxShowEvent& event) {
  event.Skip();
  // The stored options may have changed while the pane was hidden, so they are applied on each
  // show. Show events that come before both sides are registered are ignored.
  if (event.IsShown() && m_pWndItem[0] && m_pWndItem[1]) ApplyViewOptions();
}

namespace {

// The state the toggle takes: the opposite of side 0's, or false without it.
template <class Get>
bool Toggled(CWndOstrelItemEdit* side0, Get get) {
  CQVWndEdit* edit = side0 ? side0->GetWndEdit() : nullptr;
  return edit && edit->GetHandle() ? !get(*edit) : false;
}

}  // namespace

void CWndOstrelDual::OnLineWrap() {
  const bool on = Toggled(m_pWndItem[0], [](CQVWndEdit& e) { return e.IsLineWrap(); });
  // Stored before it is applied, because ApplyViewOptions reads the option back; the other order
  // would leave the editors on the old value. If side 0 wraps, false is stored and both sides stop
  // wrapping, even if side 1 already had. Without an editor on side 0, false is stored.
  COstrelOption::Get().SetLineWrap(GetSyncID(), on);
  ApplyViewOptions();
}

void CWndOstrelDual::OnLineNumbers() {
  const bool on = Toggled(m_pWndItem[0], [](CQVWndEdit& e) { return e.IsLineNumbers(); });
  COstrelOption::Get().SetLineNumbers(GetSyncID(), on);
  ApplyViewOptions();
}

void CWndOstrelDual::OnViewWhiteSpace() {
  const bool on = Toggled(m_pWndItem[0], [](CQVWndEdit& e) { return e.GetViewWhiteSpace(); });
  // GetSyncID is the key: DUAL_QUERY for a query pane, DUAL_WCL for a where-clause pane.
  COstrelOption::Get().SetViewWhiteSpace(GetSyncID(), on);
  ApplyViewOptions();
}

void CWndOstrelDual::OnViewLineEnds() {
  const bool on = Toggled(m_pWndItem[0], [](CQVWndEdit& e) { return e.GetViewLineEnds(); });
  COstrelOption::Get().SetViewLineEnds(GetSyncID(), on);
  ApplyViewOptions();
}

// True means handled; the menu handler bound in the constructor skips the event on false.
bool CWndOstrelDual::OnCmd(int id) {
  switch (id) {
    case ID_LINE_WRAP: OnLineWrap(); return true;
    case ID_LINE_NUMBERS: OnLineNumbers(); return true;
    case ID_VIEW_WHITE_SPACE: OnViewWhiteSpace(); return true;
    case ID_VIEW_LINE_ENDS: OnViewLineEnds(); return true;
    default: return CWndOstrelTabpg::OnCmd(id);
  }
}

bool CWndOstrelDual::OnUpdateCmd(int id) const {
  switch (id) {
    case ID_LINE_WRAP:
    case ID_LINE_NUMBERS:
    case ID_VIEW_WHITE_SPACE:
    case ID_VIEW_LINE_ENDS: {
      CQVWndEdit* edit = m_pWndItem[0] ? m_pWndItem[0]->GetWndEdit() : nullptr;
      // The same condition as the update handler in the constructor, so change the two together.
      return edit && edit->GetHandle();
    }
    default: return CWndOstrelTabpg::OnUpdateCmd(id);
  }
}

intptr_t CWndOstrelDual::WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  // Ends in a virtual method: the base answers 0, the data panes hand the message to their view.
  if (message == CWndOstrelItem::WM_ITEM_NAME_CHANGED) return OnItemNameChanged(wParam, lParam);
  return CWndOstrelTabpg::WindowProc(message, wParam, lParam);
}

// ---- a data comparison's two sides ----------------------------------------------------

CWndOstrelDualDyn::CWndOstrelDualDyn(CWndOstrelBase* view) : m_pView(view) {}

// Returns a new object that the caller has to own. A null comparison fails both casts and gives
// null, like one of any other kind.
CWndOstrelDualDyn* CWndOstrelDualDyn::MakeFor(CWndOstrelBase* view, COstrelCmpBase* cmp) {
  if (auto* query = dynamic_cast<COstrelCmpQueryData*>(cmp)) return new CWndOstrelDualQuery(view, query);
  if (auto* table = dynamic_cast<COstrelCmpTableData*>(cmp)) return new CWndOstrelDualWhereClause(view, table);
  return nullptr;
}

COstrelFcd* CWndOstrelDualDyn::GetFcd() const { return m_pView ? m_pView->GetFcd() : nullptr; }

void CWndOstrelDualDyn::SetWndItem(int side, CWndOstrelItemEdit* pane) {
  CWndOstrelDual::SetWndItem(side, pane);
  // Null when the pane is not a CWndOstrelItemDyn; the methods below then pass over that side.
  // Both arrays have to change together, which is why the base version is called first.
  m_pWndItemDyn[side & 1] = dynamic_cast<CWndOstrelItemDyn*>(pane);
}

bool CWndOstrelDualDyn::AllowInlineCDChange() {
  if (!IsCreated()) return true;
  for (int s : {0, 1})
    if (m_pWndItemDyn[s] && !m_pWndItemDyn[s]->AllowInlineCDChange()) return false;
  return true;
}

bool CWndOstrelDualDyn::AllowOrderByClauseCDChange(int side) {
  if (!IsCreated()) return true;
  CWndOstrelItemDyn* pane = m_pWndItemDyn[side & 1];
  return !pane || pane->AllowOrderByClauseCDChange();
}

void CWndOstrelDualDyn::OnInlineCDPropertyChange() {
  if (!IsCreated()) return;
  for (int s : {0, 1})
    if (m_pWndItemDyn[s]) m_pWndItemDyn[s]->OnInlineCDPropertyChange();
}

void CWndOstrelDualDyn::OnOrderByClauseCDChange(int side) {
  if (!IsCreated()) return;
  if (CWndOstrelItemDyn* pane = m_pWndItemDyn[side & 1]) pane->OnOrderByClauseCDChange();
}

int CWndOstrelDualDyn::OnCreate() {
  if (CWndOstrelDual::OnCreate() != 0) return -1;
  wxPoint at[2];
  wxSize size[2];
  const wxSize client = GetClientSize();
  CalcView(at, size, client.x, client.y);
  for (int s : {0, 1}) {
    // A pane made but not created stays this pane's, and goes with it.
    CWndOstrelItemDyn* pane = MakeSidePane(s);
    // The pane is registered only after it is created, because SetWndItem sets up its editor and
    // needs the editor's handle. The rectangle is provisional, as CreateOnDemand runs RecalcView
    // afterwards.
    if (!pane || !pane->CreateOnDemand(this, wxRect(at[s], size[s]))) return -1;
    SetWndItem(s, pane);
  }
  return 0;
}

intptr_t CWndOstrelDualDyn::OnItemNameChanged(uintptr_t wParam, intptr_t lParam) {
  if (!m_pView) return 0;
  // The view refreshes its own name before its window gets the message, and the window's answer
  // goes back to the sender.
  m_pView->OnNodeNameChanged();
  return plt::SendMessage(m_pView->GetSafeHwnd(), CWndOstrelItem::WM_ITEM_NAME_CHANGED, wParam, lParam);
}

// ---- the two queries ------------------------------------------------------------------

CWndOstrelDualQuery::CWndOstrelDualQuery(CWndOstrelBase* view, COstrelCmpQueryData* cmp)
    : CWndOstrelDualDyn(view), m_pCmp(cmp) {
  SetCreateOnDemandID(ID_CREATE);
}

CWndOstrelDualQuery::~CWndOstrelDualQuery() {
  // Comes first, while this object is still whole and GetSQLType still answers for it. The side
  // panes go next because they hold a pointer to this pane, and they have to be gone before the
  // window's own destructor deletes the children that are left.
  DetachFromSQLPane();
  // Side 0 first; each pane's window is a child that goes with its object.
  for (auto& p : m_pQuery) p.reset();
}

const SYNCID& CWndOstrelDualQuery::GetSyncID() const { return SYNCID::DUAL_QUERY; }
const SQL_TYPE& CWndOstrelDualQuery::GetSQLType() const { return SQL_TYPE::RESULTSET; }

CWndOstrelItemDyn* CWndOstrelDualQuery::MakeSidePane(int side) {
  // The member keeps ownership and the caller gets a plain pointer. side indexes the arrays
  // unmasked, so it has to be 0 or 1, as in OnCreate. Without a comparison the pane gets a null
  // data object.
  m_pQuery[side] = std::make_unique<CWndOstrelItemQuery>(this, m_pCmp ? m_pCmp->GetDoQuery(side) : nullptr,
                                                         CWndOstrelItem::ITEMF_DO[side]);
  return m_pQuery[side].get();
}

void CWndOstrelDualQuery::OnNodeQueryChanged(int side) {
  if (m_pView) m_pView->Set(m_pView->GetNode());
  // (side & 1) ^ 1 is the opposite side: 0 gives 1 and 1 gives 0. Only that side is told, and only
  // after the view has been set to its node again.
  if (CWndOstrelItemQuery* other = m_pQuery[(side & 1) ^ 1].get(); other && other->IsCreated())
    other->OnInlineCDPropertyChange();
}

void CWndOstrelDualQuery::OnQueryTextChanged(uint32_t flags) {
  // A call that carries VALIDATE_CHANGE leaves the view alone; any other sets the view's node
  // again.
  if (!(flags & CWndOstrelItem::VALIDATE_CHANGE) && m_pView) m_pView->Set(m_pView->GetNode());
}

// ---- the two where clauses --------------------------------------------------------------

CWndOstrelDualWhereClause::CWndOstrelDualWhereClause(CWndOstrelBase* view, COstrelCmpTableData* cmp)
    : CWndOstrelDualDyn(view), m_pCmp(cmp) {
  SetCreateOnDemandID(ID_CREATE);
}

CWndOstrelDualWhereClause::~CWndOstrelDualWhereClause() {
  // The order matters here as in ~CWndOstrelDualQuery: leave the SQL pane first, then release the
  // sides while this object still exists.
  DetachFromSQLPane();
  for (auto& p : m_pWcl) p.reset();
}

const SYNCID& CWndOstrelDualWhereClause::GetSyncID() const { return SYNCID::DUAL_WCL; }
// The same type as the query pane, so the type alone does not tell the two apart.
// DetachFromSQLPane therefore compares the pointer too.
const SQL_TYPE& CWndOstrelDualWhereClause::GetSQLType() const { return SQL_TYPE::RESULTSET; }

CWndOstrelItemDyn* CWndOstrelDualWhereClause::MakeSidePane(int side) {
  // Takes the table data of the side where the query pane takes its query; ownership and the range
  // of side are the same.
  m_pWcl[side] = std::make_unique<CWndOstrelItemWhereClause>(this, m_pCmp ? m_pCmp->GetDoTableData(side) : nullptr,
                                                             CWndOstrelItem::ITEMF_DO[side]);
  return m_pWcl[side].get();
}

