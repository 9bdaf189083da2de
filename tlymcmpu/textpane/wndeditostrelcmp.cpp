/*
 * Shows the long text of a one-row comparison in a read-only SQL editor per side and keeps linked
 * editors scrolled together. SetText reads the text through the side's data object,
 * GetBackgroundIndex turns the state of row and column into a colour slot, and UpdateDisplay
 * applies that colour. Linked panes hold raw pointers to each other, backed by a set of
 * back-references, so either one may be destroyed first. Missing comparisons, data objects or
 * columns are expected, and the queries answer them with -1, false or empty text.
 */
#include "tlymcmpu/textpane/wndeditostrelcmp.h"

#include <wx/settings.h>

#include "qvcom/base/qvsqlsyntax.h"
#include "qvcom/ui/qvwndhelp.h"
#include "qvcom/values/qvgettext.h"
#include "tlymcmp/engine/dostrelcmpdyn.h"
#include "tlymcmp/engine/ostrelcmpdyn.h"
#include "tlymcom/options/ostreloption.h"
#include "tlymcomu/helpers/uihelpers.h"
#include "tlymmn/kind/syncid.h"
#include "tlymmn/workspace/node.h"

namespace {
// Packs the colour with red in the lowest byte: red 255, green 128, blue 0 gives 255 + 128 * 256 =
// 33023.
QVEditColor ToEdit(const wxColour& c) { return QVEditColor(c.Red() | (c.Green() << 8) | (c.Blue() << 16)); }
}  // namespace

// Masking the side to 0 or 1 lets it index two-element arrays and lets side ^ 1 name the other
// side. The comparison is taken from the parameter because m_pWnd is initialised after m_pCmp.
CWndEditOstrelCmpBase::CWndEditOstrelCmpBase(IOstrelCmpDisplayHost* wnd, unsigned side)
    : m_nSide(side & 1),
      m_pCmp(wnd ? wnd->GetCmpBase() : nullptr),
      m_pSvc(std::make_unique<COstrelSvcPane>(this)),
      m_pWnd(wnd) {
  SetMenuID(MENU_ID);
  Bind(CQVMsgEvent<CCmpRedisplayMsg>::EventType(), &CWndEditOstrelCmpBase::OnRedisplay, this);
  Bind(wxEVT_STC_UPDATEUI, &CWndEditOstrelCmpBase::OnStcUpdate, this);
}

// Both directions of the link must go: the first call takes this pane out of its partner's set,
// the loop clears the pointers that lead here. The loop writes m_pOther directly, since
// SetPaneOther would erase from the set being walked.
CWndEditOstrelCmpBase::~CWndEditOstrelCmpBase() {
  SetPaneOther(nullptr);
  for (CWndEditOstrelCmpBase* from : m_setLinkedFrom) from->m_pOther = nullptr;
}

// Links one direction only; for scrolling to follow both ways, each pane must be given the other.
// The old partner's back-reference is dropped before the pointer is overwritten.
void CWndEditOstrelCmpBase::SetPaneOther(CWndEditOstrelCmpBase* other) {
  if (m_pOther) m_pOther->m_setLinkedFrom.erase(this);
  m_pOther = other;
  if (m_pOther) m_pOther->m_setLinkedFrom.insert(this);
}

bool CWndEditOstrelCmpBase::CreatePane(wxWindow* parent, int id) {
  if (!Create("Text", 0x50010000, wxRect(), parent, id)) return false;
  SetLexer(LEXER::SQL);
  SetLineNumbersMinDigits(3);
  // Without a host there is no view kind to look the stored settings up by, so the editor keeps
  // its own.
  if (m_pWnd) {
    COstrelOption& opt = COstrelOption::Get();
    SetLineNumbers(opt.GetLineNumbers(m_pWnd->GetSyncID()));
    SetLineWrap(opt.GetLineWrap(m_pWnd->GetSyncID()));
  }
  SetReadOnly(true);
  return true;
}

COstrelFcd* CWndEditOstrelCmpBase::GetFcd() const { return m_pCmp ? m_pCmp->GetFcd() : nullptr; }

// The result points into label, so it is valid only while the caller keeps that string unchanged.
const char* CWndEditOstrelCmpBase::GetSubItemLabel(int32_t, std::string& label) {
  label = GetTextColumnName();
  return label.c_str();
}

const char* CWndEditOstrelCmpBase::GetSaveAsFileName(std::string& name) {
  return IPaneOstrel::GetSaveAsFileName(GetCurrentItem(), GetCurrentSubItem(), name, 0);
}

void CWndEditOstrelCmpBase::ApplyScrollBars(bool sideBySide) {
  if (m_nSide == 1) {
    SetVScrollBar(true);
    SetHScrollBar(true);
    return;
  }
  SetVScrollBar(!sideBySide);
  SetHScrollBar(sideBySide);
}

void CWndEditOstrelCmpBase::SyncScrollToOther() {
  if (!m_pOther || m_bSyncing) return;
  m_pOther->m_bSyncing = true;
  const int diff = GetFirstVisibleLine() - m_pOther->GetFirstVisibleLine();
  if (diff != 0) m_pOther->LineScroll(0, diff);
  if (m_pOther->GetXOffset() != GetXOffset()) m_pOther->SetXOffset(GetXOffset());
  m_pOther->m_bSyncing = false;
}

void CWndEditOstrelCmpBase::OnStcUpdate(wxStyledTextEvent& event) {
  event.Skip();
  // The same event also reports content and selection changes, which need no scrolling.
  if (event.GetUpdated() & (wxSTC_UPDATE_V_SCROLL | wxSTC_UPDATE_H_SCROLL)) SyncScrollToOther();
}

void CWndEditOstrelCmpBase::OnRedisplay(CQVMsgEvent<CCmpRedisplayMsg>&) { UpdateDisplay(); }

// ---- over a data comparison ------------------------------------------------------

CWndEditOstrelCmpDyn::CWndEditOstrelCmpDyn(IOstrelCmpDisplayHost* wnd, COstrelCmpDyn* cmp, unsigned side)
    : CWndEditOstrelCmp<COstrelCmpDyn>(wnd, cmp, side) {}

CDOstrelCmpDyn* CWndEditOstrelCmpDyn::GetDo() const { return m_pCmpTyped ? m_pCmpTyped->GetDoDyn(int(GetID())) : nullptr; }

// The exclusive or swaps the sides: 0 becomes 1 and 1 becomes 0.
CDOstrelCmpDyn* CWndEditOstrelCmpDyn::GetDoOther() const {
  return m_pCmpTyped ? m_pCmpTyped->GetDoDyn(int(GetID()) ^ 1) : nullptr;
}

// Here a side qualifies as soon as it has a data object; a derived pane can override this with a
// stricter test.
bool CWndEditOstrelCmpDyn::HasObjectSQL(unsigned side) const { return m_pCmpTyped && m_pCmpTyped->GetDoDyn(int(side)); }

int32_t CWndEditOstrelCmpDyn::GetCurrentItem() {
  CDOstrelCmpDyn* d = GetDo();
  return d && d->GetBaseCount() == 1 ? 0 : -1;
}

std::string CWndEditOstrelCmpDyn::GetTextColumnName() const {
  const int64_t c = GetTextColNum();
  if (c < 0 || !m_pCmpTyped) return {};
  const char* n = m_pCmpTyped->GetResultSetColName(int(GetID()), c);
  return n ? n : "";
}

int32_t CWndEditOstrelCmpDyn::GetSubItemResultSetCol(int32_t) {
  CDOstrelCmpDyn* d = GetDo();
  return !d || d->IsSetNA() ? -1 : int32_t(GetTextColNum());
}

// With exactly one row demanded, item 0 in the text column is the only cell that passes.
bool CWndEditOstrelCmpDyn::AllowSaveAs(int32_t item, int32_t col) {
  if (item < 0 || col < 0 || !m_pCmpTyped) return false;
  const uint64_t n = m_pCmpTyped->GetItemCountBase();
  return uint64_t(item) < n && n == 1 && col == GetTextColNum();
}

// Goes from display position to item ID, then to the compare result, and from there to this side's
// row ID. A row ID of -1 means this side has no such row; like the other early exits it returns
// the buffer emptied at the start.
const char* CWndEditOstrelCmpDyn::GetDisplayText(int32_t item, int32_t col, GETTEXT& text, uint32_t) {
  text.SetEmpty();
  CDOstrelCmpDyn* d = GetDo();
  const int64_t c = GetTextColNum();
  if (!d || c < 0 || item < 0 || !m_pCmpTyped || uint64_t(item) >= m_pCmpTyped->GetItemCountBase()) return text.GetBuf();
  const tagCmpResult* r = m_pCmpTyped->GetCmpResult(m_pCmpTyped->GetItemID(uint64_t(item)));
  if (!r || r->m_nRowID[GetID()] == -1) return text.GetBuf();
  return d->GetItemTextFromRowID(r->m_nRowID[GetID()], c, text, nullptr);
}

bool CWndEditOstrelCmpDyn::IsOpenItemExternDif(int32_t item, int32_t col) {
  CDOstrelCmpDyn* d = GetDo();
  return d && item >= 0 && uint64_t(item) < d->GetBaseCount() && d->GetBaseCount() == 1 && col == GetTextColNum() &&
         !IsNew(uint64_t(item));
}

bool CWndEditOstrelCmpDyn::IsOpenItemAndMatch(int32_t item, int32_t col, std::string& app0, std::string& app1) {
  app0.clear();
  app1.clear();
  if (item != 0 || col < 0 || !m_pCmpTyped || m_pCmpTyped->GetItemCountBase() == 0 || !IsMatch(0)) return false;
  if (m_pCmpTyped->GetColX(int(GetID()), col) < 0) return false;
  // The first name belongs to this pane, whichever side it is, and the second to its partner. A
  // name may already be filled in when the result is false.
  CWndEditOstrelCmpBase* panes[2] = {this, GetPaneOther()};
  std::string* apps[2] = {&app0, &app1};
  bool both = true;
  for (int i = 0; i < 2; ++i) {
    if (!panes[i]) return false;
    std::string ext;
    panes[i]->GetSubItemDfltExt(col, ext);
    // The lookup stands before the && so that the second pane's program is still looked up after
    // the first has failed.
    both = IsShellExecuteExt(ext.c_str(), *apps[i]) && both;
  }
  return both;
}

void CWndEditOstrelCmpDyn::SetText() {
  std::string text;
  CDOstrelCmpDyn* d = GetDo();
  if (d && !d->IsSetNA()) {
    if (HasObjectSQL(GetID())) {
      if (d->GetBaseCount() == 1 && GetTextColNum() >= 0) {
        // A long text is rendered again once the buffer holds all of it.
        GETTEXT gt(65536, 0);
        const int64_t row = int64_t(d->GetRowID(0));
        const char* t = d->GetItemTextFromRowID(row, GetTextColNum(), gt, nullptr);
        // A text needing 100000, for instance, exceeds the first buffer, so it is fetched again
        // after growing. If growing does not return 1, the first rendering is kept.
        if (gt.GetRequiredTotal() > 65536 && gt.GrowBufForRequired() == 1)
          t = d->GetItemTextFromRowID(row, GetTextColNum(), gt, nullptr);
        // Copied here because t may point into gt, which ends with this block.
        text = t ? t : "";
      }
    } else {
      text = NOT_SUPPORTED;
    }
  }
  // The editor ignores text changes while read-only, so the lock is lifted just for the
  // replacement. The save point and the emptied undo buffer then make the new text count as
  // unmodified, with nothing to undo.
  SetReadOnly(false);
  SetTextA(text.c_str(), text.size());
  SetReadOnly(true);
  SetSavePoint();
  EmptyUndoBuffer();
}

int CWndEditOstrelCmpDyn::GetBackgroundIndex() const {
  if (!m_pCmpTyped) return -1;
  const unsigned side = GetID();
  const uint64_t n = m_pCmpTyped->GetItemCountBase();
  NODE* node = m_pCmpTyped->GetNode();
  const bool thisSQL = HasObjectSQL(side), otherSQL = HasObjectSQL(side ^ 1);
  const bool otherMissing = node && node->GetRsType(int(side ^ 1)).Is(RSTYPE::NONE);
  // New and missing are tested first, because a row present on one side only has no counterpart
  // whose column could be compared.
  if (n == 1 && node && thisSQL && (otherSQL || otherMissing)) {
    if (IsNew(0)) return BK_NEW;
    if (IsMissing(0)) return BK_MISSING;
    const int64_t c = GetTextColNum();
    CDOstrelCmpDyn* d = GetDo();
    // The column must exist, be marked for comparison and have a counterpart on the other side;
    // with GetColX at -1 the result is BK_NOT_COMPARED.
    const bool compared = c >= 0 && d && d->HasColEx(c) && d->GetResultSetCp(c).m_bCompare &&
                          m_pCmpTyped->GetColX(int(side), c) >= 0;
    if (compared) return m_pCmpTyped->IsItemColDif(int(side), 0, c) ? BK_DIF : BK_SAME;
    return BK_NOT_COMPARED;
  }
  if (node && !thisSQL && otherSQL && !node->GetRsType(int(side)).Is(RSTYPE::NONE) && otherMissing) return BK_NEW;
  return -1;
}

wxColour CWndEditOstrelCmpDyn::GetBackground() const {
  const int i = GetBackgroundIndex();
  // The index -1 has to be caught before it reaches the colour array.
  if (i < 0) return wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
  return QVColour(COstrelOption::Get().GetColor().m_aColor[i]);
}

void CWndEditOstrelCmpDyn::UpdateDisplay() {
  // The colour is worked out afresh on each call, so changed options or row states show at the
  // next redisplay.
  SetStyleSQL(ToEdit(GetBackground()));
  CQVWndEdit::UpdateDisplay();
}

// Reloads only if this side has no object text, which usually empties the editor. A side that has
// text is left alone here, so its loading needs a separate SetText call.
void CWndEditOstrelCmpDyn::OnCmprnsOidChange() {
  CDOstrelCmpDyn* d = GetDo();
  if (!HasObjectSQL(GetID()) || (!d && !HasObjectSQL(GetID() ^ 1) && GetTextLength() > 0)) {
    SetText();
    UpdateDisplay();
  }
}
