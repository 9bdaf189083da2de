/*
 * Draws, sizes, scrolls and answers questions for one side of a two-pane comparison grid and keeps
 * it in step with the other side through m_pOther. SetSubItems fills m_vSubItems, which turns a
 * display column into the result-set column that the engine understands; a display column without
 * one is a placeholder for a column of the other side. Painting takes each visible cell from
 * GetDisplayText through GetCellStyle to the device context and notes which cells were drawn
 * hatched, NULL or hot. Widths, focus and current column go to the partner by base-class calls, so
 * they do not bounce back. Sorts and filters are handed to the owner window. Around a retrieval,
 * OnPreRetrieve empties the rows and OnUpdateDisplay takes the new count.
 */
#include "tlymcmpu/cmplist/listctrlostrelcmpbase.h"

#include <wx/control.h>
#include <wx/dcclient.h>
#include <wx/renderer.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstring>
#include <list>
#include <sstream>

#include "qvcom/report/qvmsg.h"
#include "qvcom/ui/qvdpi.h"
#include "qvcom/values/qvgettext.h"
#include "tlymcmp/engine/ostrelcmpdyn.h"
#include "tlymcmp/settings/ostrelcmpsettings.h"
#include "tlymcmpu/cmplist/cmplistimages.h"
#include "tlymcmpu/cmplist/headerctrlcmp.h"
#include "tlymcmpu/cmplist/ostrelsvcpanecmp.h"
#include "tlymcmpu/view/wndostrelcmpsettings.h"
#include "tlymcom/options/ostreloption.h"
#include "tlymcom/vocab/syncidanc.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/workspace/node.h"

namespace {

wxColour ToColour(QVCOLORREF c) { return wxColour(QVGetRValue(c), QVGetGValue(c), QVGetBValue(c)); }
QVCOLORREF FromColour(const wxColour& c) { return QVRGB(c.Red(), c.Green(), c.Blue()); }
QVCOLORREF SysColour(wxSystemColour c) { return FromColour(wxSystemSettings::GetColour(c)); }

}  // namespace

// The side is masked to 0 or 1, since m_nSide indexes two-element arrays and m_nSide ^ 1 is used
// as the other side throughout. The list enters itself in the window here and leaves it in the
// destructor, so a window that was passed in has to outlive the list.
CListCtrlOstrelCmpBase::CListCtrlOstrelCmpBase(CWndOstrelCmpBase* wnd, uint32_t side)
    : m_nSide(side & 1), m_pWnd(wnd), m_pCmp(wnd ? wnd->GetCmpBase() : nullptr) {
  m_pSvcPane = std::make_unique<COstrelSvcPaneCmp>(wnd, this);
  // Matches, refreshed settings rows and the settings window's filter go through the view.
  if (m_pWnd) m_pSvcPane->SetViewLink(m_pWnd->GetSettingsViewLink());
  if (m_pWnd) m_pWnd->AddList(this);
}

CListCtrlOstrelCmpBase::~CListCtrlOstrelCmpBase() {
  // Exists is asked first so that the application object is not fetched after it has gone during
  // shutdown.
  if (m_bDropRegistered && COstrelAppFcd::Exists()) COstrelAppFcd::Get()->RevokdeDropTarget(this);
  if (m_pWnd) m_pWnd->RemoveList(this);
  // The back link is cleared only if the partner still points here. If it has been paired with
  // another list in the meantime, that link must stay.
  if (m_pOther && m_pOther->m_pOther == this) m_pOther->m_pOther = nullptr;
}

bool CListCtrlOstrelCmpBase::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                    bool shown) {
  // The images are registered before the window exists, and the commands are bound only after the
  // base creation has succeeded. On failure nothing is bound and no drop target is registered.
  RegisterCmpListImages();
  if (!MXDragSource<CListCtrlOstrelBase>::Create(parent, id, pos, size, shown)) return false;
  InitDragSource();
  BindRowFilterCommands();
  BindCpCommands();
  // A click on a cell goes to the match-column tool, else to a hot cell's
  // action, once the list has taken the click itself.
  Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& e) {
    // A click counts only when the button goes down and up on the same cell, so the end of a drag
    // over other cells does nothing. CallAfter puts the action behind the current event, and Skip
    // lets the list's own handling run first; the cell is captured by value because the handler
    // has returned by then.
    const tagCell cell = HitTest(e.GetPosition());
    if (cell.IsValid() && cell == HitTest(m_ptPress)) CallAfter([this, cell] { OnClickCell(cell); });
    e.Skip();
  });
  // Registration returns 0 on success. The flag makes the destructor revoke only a target that was
  // really registered.
  m_bDropRegistered = COstrelAppFcd::Get()->RegisterDropTarget(this) == 0;
  return OnCreate();
}

void CListCtrlOstrelCmpBase::SetHeaderCtrl(CHeaderCtrlBase* header) {
  // Null when the header is of another kind, which is why OnPreRetrieve tests m_pHeaderCmp apart
  // from m_pHeader.
  m_pHeaderCmp = dynamic_cast<CHeaderCtrlCmpBase*>(header);
  CListCtrlOstrelBase::SetHeaderCtrl(header);
}

void CListCtrlOstrelCmpBase::SetHeaderCtrl(CHeaderCtrlCmpBase* header) {
  // The cast selects the overload for the base header type. Without it this method would call
  // itself without end.
  SetHeaderCtrl(static_cast<CHeaderCtrlBase*>(header));
}

COstrelSvcPane* CListCtrlOstrelCmpBase::GetSvcPane() { return m_pSvcPane.get(); }

COstrelFcd* CListCtrlOstrelCmpBase::GetFcd() const { return m_pCmp ? m_pCmp->GetFcd() : nullptr; }

const DBMSTYPE& CListCtrlOstrelCmpBase::GetDBMSType() const {
  if (!m_pCmp) return DBMSTYPE::NONE;
  return m_pCmp->GetDBMSType(int(m_nSide));
}

const SYNCID_ANC& CListCtrlOstrelCmpBase::GetSyncID() {
  if (m_pCmp) return m_pCmp->GetSyncID();
  return SYNCID::CMPTABLE_DATA;
}

double CListCtrlOstrelCmpBase::GetScale() const { return GetDPIScaleFactor(); }

// ---- display columns ---------------------------------------------------------------

void CListCtrlOstrelCmpBase::SetSubItems(std::vector<tagSubItem> subs, int32_t width) {
  // Has to come before the move, because DeleteColumns also clears m_vSubItems and the set of
  // counters and would wipe the new columns.
  DeleteColumns();
  m_vSubItems = std::move(subs);
  // Without a header the columns are kept but get no header items or counters, and the count of
  // text-selectable columns stays at the 0 set by DeleteColumns.
  if (!m_pHeader) return;
  for (size_t i = 0; i < m_vSubItems.size(); ++i) {
    const tagSubItem& s = m_vSubItems[i];
    // A width of 0 or less means the default of 80 device-independent pixels, for example 120 real
    // ones where the display scales by 150%.
    m_pHeader->InsertItem(int32_t(i), s.m_strLabel.c_str(), s.m_nAlignment, width > 0 ? width : FromDIP(80));
    if (s.HasResultSetCol() && !s.m_bUnmatched) GetSubCounters().insert(uint32_t(i));
  }
  SetSelectTextColCount();
  m_pHeader->InvalidateVisibleColumns();
  UpdateScrollbars();
}

// Gives null for a column outside the vector, including -1, so callers can pass an unchecked
// hit-test or search result and test only the pointer.
const tagSubItem* CListCtrlOstrelCmpBase::GetSubItem(int32_t col) const {
  return col >= 0 && size_t(col) < m_vSubItems.size() ? &m_vSubItems[size_t(col)] : nullptr;
}
tagSubItem* CListCtrlOstrelCmpBase::GetSubItem(int32_t col) {
  return col >= 0 && size_t(col) < m_vSubItems.size() ? &m_vSubItems[size_t(col)] : nullptr;
}

int32_t CListCtrlOstrelCmpBase::GetAlignment(uint32_t col) {
  const tagSubItem* s = GetSubItem(int32_t(col));
  return s ? s->m_nAlignment : 0;
}

tagSubCounter& CListCtrlOstrelCmpBase::GetSubCounter(uint32_t col) {
  // Stands in for an unknown column so that a reference can be returned. It is reset at each such
  // call and shared by all lists, so whatever a caller writes there is lost and the reference
  // should not be kept.
  static tagSubCounter none;
  tagSubItem* s = GetSubItem(int32_t(col));
  if (!s) {
    none = tagSubCounter();
    return none;
  }
  return s->m_subCounter;
}

int32_t CListCtrlOstrelCmpBase::GetSubItemResultSetCol(int32_t col) {
  const tagSubItem* s = GetSubItem(col);
  return s ? s->m_nResultSetCol : -1;
}

// The reverse of GetSubItemResultSetCol. Placeholders are passed over, and -1 means that the
// result-set column is not on display.
int32_t CListCtrlOstrelCmpBase::GetColSubItem(int32_t resultSetCol) const {
  if (resultSetCol < 0) return -1;
  for (size_t i = 0; i < m_vSubItems.size(); ++i)
    if (m_vSubItems[i].IsPlain() && m_vSubItems[i].m_nResultSetCol == resultSetCol) return int32_t(i);
  return -1;
}

int32_t CListCtrlOstrelCmpBase::GetSubItemIndex(int64_t settingsItemID) const {
  for (size_t i = 0; i < m_vSubItems.size(); ++i)
    if (m_vSubItems[i].m_nSettingsItemID == settingsItemID) return int32_t(i);
  return -1;
}

// A display column carries a settings item ID but not its column name, so the name is fetched from
// the settings for each column. The comparison is case-sensitive, and the first match wins.
int32_t CListCtrlOstrelCmpBase::GetSubItemIndex(const char* columnName) {
  COstrelCmpSettings* settings = GetCmpSettings();
  if (!settings || !columnName) return -1;
  for (size_t i = 0; i < m_vSubItems.size(); ++i) {
    const tagSubItem& s = m_vSubItems[i];
    if (!s.IsPlain() || s.m_nSettingsItemID < 0) continue;
    const char* name = settings->GetColumnName(int(m_nSide), uint64_t(s.m_nSettingsItemID));
    if (name && std::strcmp(name, columnName) == 0) return int32_t(i);
  }
  return -1;
}

// Goes from the result-set column to its name and then through the settings to the display column.
// GetColSubItem answers a similar question by comparing column numbers directly and needs no
// settings.
int32_t CListCtrlOstrelCmpBase::GetSubItemFromCol(int32_t resultSetCol) {
  if (resultSetCol < 0) return -1;
  const tagBoundColAttr* bca = GetResultSetBCA(uint32_t(resultSetCol));
  if (!bca) return -1;
  const COstrelCmpDyn* dyn = m_pWnd ? m_pWnd->GetCmpDyn() : nullptr;
  const char* name = dyn ? dyn->GetResultSetColName(int(m_nSide), resultSetCol) : nullptr;
  return name ? GetSubItemIndex(name) : -1;
}

// The pair is made of the columns at the same display position in both lists. On side 1, with
// column 5 here and column 7 in the partner, m_aCol[1] becomes 5 and m_aCol[0] becomes 7. A side
// without a column keeps the pair's default value, and IsSubCounterPartOfFilter tests for that
// with IsValid.
void CListCtrlOstrelCmpBase::GetColPair(tagColPair& pair, int32_t col) {
  pair = tagColPair();
  const int32_t mine = GetSubItemResultSetCol(col);
  const int32_t other = m_pOther ? m_pOther->GetSubItemResultSetCol(col) : -1;
  if (mine >= 0) pair.m_aCol[m_nSide] = uint32_t(mine);
  if (other >= 0) pair.m_aCol[m_nSide ^ 1] = uint32_t(other);
}

// Placeholders and unmatched columns are in neither count, so the two numbers can add up to less
// than the number of display columns.
void CListCtrlOstrelCmpBase::GetDisplayColCount(int16_t& differing, int16_t& same) {
  differing = same = 0;
  for (size_t i = 0; i < m_vSubItems.size(); ++i) {
    const tagSubItem& s = m_vSubItems[i];
    if (!s.HasResultSetCol() || s.m_bUnmatched) continue;
    if (GetColDifCount(s.m_nResultSetCol)) ++differing;
    else ++same;
  }
}

void CListCtrlOstrelCmpBase::SetSelectTextColCount() {
  // This is a stored count, so it has to be taken again whenever m_vSubItems changes.
  m_nSelectTextColCount = 0;
  for (int32_t i = 0; i < GetSubItemCount(); ++i) m_nSelectTextColCount += IsSelectTextSubItem(i) ? 1 : 0;
}

// The row is ignored here because a settings item describes a whole column.
int64_t CListCtrlOstrelCmpBase::GetSettingsItemID(int32_t, int32_t col) const {
  const tagSubItem* s = col < 0 ? nullptr : GetSubItem(col);
  return s ? s->m_nSettingsItemID : -1;
}

void CListCtrlOstrelCmpBase::DeleteColumns() {
  // The base removes its columns first; then everything derived from them here is reset together,
  // so that no counter index outlives its column.
  CListCtrlOstrelBase::DeleteColumns();
  m_nFilteredColCount = m_nHiddenColCount = 0;
  m_nSelectTextColCount = 0;
  m_vSubItems.clear();
  GetSubCounters().clear();
}

void CListCtrlOstrelCmpBase::ResetDo() {
  m_nCurrentSubItem = -1;
  m_nFilteredColCount = m_nHiddenColCount = 0;
  DeleteColumns();
  SetItemCountEx(0);
  Refresh();
}

void CListCtrlOstrelCmpBase::OnPreRetrieve() {
  // The columns stay, but their counters and the rows go, so nothing is painted from old rows
  // while new ones are fetched. OnUpdateDisplay puts the row count back.
  for (tagSubItem& s : m_vSubItems) s.m_subCounter.Reset();
  if (m_pHeaderCmp) m_pHeaderCmp->OnPreRetrieve();
  SetItemCountEx(0);
}

void CListCtrlOstrelCmpBase::OnUpdateDisplay() {
  const int32_t n = m_pCmp ? int32_t(m_pCmp->GetItemCount()) : 0;
  // The count is set only when it has changed, but the header is updated each time, since the
  // difference counters can change while the number of rows stays the same.
  if (n != GetItemCount()) SetItemCountEx(n);
  UpdateDisplay(UPDATE_HEADER);
}

// ---- row questions -------------------------------------------------------------------

bool CListCtrlOstrelCmpBase::IsSynchronized(int32_t item) {
  return m_pCmp && item >= 0 && m_pCmp->IsSynchronizedItemID(int(m_nSide), m_pCmp->GetItemID(uint64_t(item)));
}
// The same question for the partner's side of the row: a list on side 0 asks the engine about side
// 1.
bool CListCtrlOstrelCmpBase::IsSynchronizedX(int32_t item) {
  return m_pCmp && item >= 0 && m_pCmp->IsSynchronizedItemID(int(m_nSide ^ 1), m_pCmp->GetItemID(uint64_t(item)));
}

// OnTTNeedText uses this to fall back on the header's tip for cells that show a picture in place
// of text. The column that carries the row image is exempt.
bool CListCtrlOstrelCmpBase::isAlwaysShowToolTip(int32_t col) {
  return isImageValueMap(col) && !(IsItemImageApplicable() && IsItemImageSubItem(col));
}

void CListCtrlOstrelCmpBase::OnColInitialValueChanged(const char* columnName) {
  const int32_t rs = GetResultSetCol(columnName);
  const int32_t col = GetColSubItem(rs);
  // Nothing is drawn for a column that is not on display or is scrolled out of view. Only rows
  // with a pending update are redrawn; they are marked without painting, and the single Update at
  // the end paints them together.
  if (col < 0 || !IsColumnVisible(uint32_t(col))) return;
  std::vector<int32_t> rows;
  GetDisplayItems(rows);
  for (int32_t r : rows)
    if (IsPendingUpdate(r)) UpdateSubItem(r, col, UPDATE_NO_REPAINT);
  Update();
}

// Rows without a node are skipped, so a position in the vector is not a row number.
size_t CListCtrlOstrelCmpBase::GetNodes(std::vector<NODE*>& nodes) {
  nodes.clear();
  if (!m_pCmp) return 0;
  for (int32_t i = 0; i < GetItemCount(); ++i)
    if (NODE* n = m_pCmp->GetCmpResultNodeFromItem(uint64_t(i))) nodes.push_back(n);
  return nodes.size();
}

// Filters the caller's vector in place and keeps its order; it collects nothing itself.
// GetSelectedSchemaNodes fills the vector first and then passes it here.
size_t CListCtrlOstrelCmpBase::GetSchemaNodes(std::vector<NODE*>& nodes) {
  nodes.erase(std::remove_if(nodes.begin(), nodes.end(), [](NODE* n) { return !n || !n->IsSchemaObject(); }),
              nodes.end());
  return nodes.size();
}

size_t CListCtrlOstrelCmpBase::GetSelectedSchemaNodes(std::vector<NODE*>& nodes) {
  nodes.clear();
  std::vector<int32_t> rows;
  GetSelectedItems(rows);
  if (!m_pCmp) return 0;
  for (int32_t r : rows)
    if (NODE* n = m_pCmp->GetCmpResultNodeFromItem(uint64_t(r))) nodes.push_back(n);
  return GetSchemaNodes(nodes);
}

bool CListCtrlOstrelCmpBase::HasSelectedObject() {
  std::vector<NODE*> nodes;
  return GetSelectedSchemaNodes(nodes) > 0;
}

bool CListCtrlOstrelCmpBase::IsAllItemsNewOrMissing(int32_t& newCount, int32_t& missingCount) {
  // The scan stops at the first row that is neither new nor missing, so the counts are complete
  // only when the result is true. New, new, missing gives true with 2 and 1; new, same, new gives
  // false with 1 and 0. An empty list gives true with both at 0.
  newCount = missingCount = 0;
  for (int32_t i = 0; i < GetItemCount(); ++i) {
    if (IsNew(i)) ++newCount;
    else if (IsMissing(i)) ++missingCount;
    else return false;
  }
  return true;
}

CMP_ROWSTATE CListCtrlOstrelCmpBase::GetRowState(int32_t item) {
  return m_pCmp && item >= 0 ? cmplist::RowState(*m_pCmp, uint64_t(item)) : CMP_ROWSTATE::Same;
}

bool CListCtrlOstrelCmpBase::IsHatchedRow(int32_t item) {
  return m_pCmp && item >= 0 &&
         cmplist::IsHatchedRow(*m_pCmp, int(m_nSide), uint64_t(item), COstrelOption::Get().GetHatchStyleMissingRow());
}

int32_t CListCtrlOstrelCmpBase::GetItemImageInfo(int32_t row, ImageInfo& info) {
  info.clear();
  const COstrelCmpDyn* dyn = m_pWnd ? m_pWnd->GetCmpDyn() : nullptr;
  if (!dyn || row < 0) return 0;
  return dyn->GetItemIDImageInfo(dyn->GetItemID(uint64_t(row)), info, int(m_nSide));
}

const char* CListCtrlOstrelCmpBase::GetSubItemLabel(int32_t col, std::string& label) {
  const tagSubItem* s = GetSubItem(col);
  label = s ? s->m_strLabel : std::string();
  return label.c_str();
}

const char* CListCtrlOstrelCmpBase::GetEffectiveSubItemLabel(int32_t col, std::string& label) {
  const tagSubItem* s = GetSubItem(col);
  if (!s) {
    label.clear();
    return label.c_str();
  }
  // A placeholder has no name of its own to show, so the partner's label at the same position is
  // used. Without a partner the column's own label has to do.
  if (s->IsPlain() || !m_pOther) return GetSubItemLabel(col, label);
  // The placeholder's column exists on the other side.
  return m_pOther->GetSubItemLabel(col, label);
}

int64_t CListCtrlOstrelCmpBase::GetSubCounterValue(int32_t col, int64_t& state) {
  state = 8;
  const tagSubItem* s = GetSubItem(col);
  // -1 says that the column has no counter, which must stay distinct from 0, a compared column
  // without differences.
  return s && s->HasResultSetCol() ? int64_t(GetColEffectiveDifCount(s->m_nResultSetCol)) : -1;
}

int64_t CListCtrlOstrelCmpBase::GetSubCounterUniqueValue(int32_t col, int64_t& state) {
  state = 8;
  const tagSubItem* s = GetSubItem(col);
  return s && s->HasResultSetCol() ? int64_t(GetColEffectiveUniqueDifCount(s->m_nResultSetCol)) : -1;
}

bool CListCtrlOstrelCmpBase::IsSortItem(int32_t col) {
  const tagSubItem* s = GetSubItem(col);
  return s && s->HasResultSetCol();
}

// Only the first sort key counts, and only if the rows are sorted by this side. Ascending is
// written as soon as such a key has been resolved, even when it belongs to another column, and
// stays untouched on the early returns; read it only after true.
bool CListCtrlOstrelCmpBase::IsFirstSortItem(int32_t col, bool& ascending) {
  const tagSubItem* s = GetSubItem(col);
  if (!m_pCmp || !s || !s->HasResultSetCol()) return false;
  int32_t side = -1;
  std::list<tagSortBy> sortBy;
  m_pCmp->GetRowSort(side, sortBy);
  if (side != int32_t(m_nSide) || sortBy.empty()) return false;
  const COstrelCmpDyn* dyn = m_pWnd ? m_pWnd->GetCmpDyn() : nullptr;
  if (!dyn) return false;
  const int64_t first = dyn->GetResultSetCol(side, sortBy.front().m_strColumnName.c_str());
  ascending = sortBy.front().m_bAscending;
  return first == s->m_nResultSetCol;
}

bool CListCtrlOstrelCmpBase::IsKeyItem(int32_t col) {
  const tagSubItem* s = GetSubItem(col);
  if (!m_pCmp || !s || !s->HasResultSetCol()) return false;
  // After a comparison the key that was really used decides. Before one, the answer comes from the
  // key that the current settings would give, so the key marks can change when the comparison
  // runs.
  if (m_pCmp->IsCompared()) {
    for (const tagColPair& p : m_pCmp->GetComparisonKey())
      if (p.m_aCol[m_nSide] == uint32_t(s->m_nResultSetCol)) return true;
    return false;
  }
  std::vector<tagColPair> key;
  m_pCmp->GetEffectiveKey(key);
  return std::any_of(key.begin(), key.end(), [&](const tagColPair& p) { return p.m_aCol[m_nSide] == uint32_t(s->m_nResultSetCol); });
}

// Both lists need a real column at this position, because the counter tells of differences between
// the two.
bool CListCtrlOstrelCmpBase::IsSubCounter(int32_t col) {
  const tagSubItem* s = GetSubItem(col);
  const tagSubItem* o = m_pOther ? m_pOther->GetSubItem(col) : nullptr;
  return s && o && s->HasResultSetCol() && o->HasResultSetCol() && !s->m_bUnmatched;
}

bool CListCtrlOstrelCmpBase::IsSubCounterPartOfFilter(int32_t col) {
  const COstrelCmpDyn* dyn = m_pWnd ? m_pWnd->GetCmpDyn() : nullptr;
  if (!dyn) return false;
  tagColPair pair;
  GetColPair(pair, col);
  return pair.IsValid() && dyn->IsPartRowFilter(pair);
}

bool CListCtrlOstrelCmpBase::AllowEnableRowilter() { return m_pCmp && !m_pCmp->IsSetNA(); }

bool CListCtrlOstrelCmpBase::AllowColumnResize() {
  return CListCtrlOstrelBase::AllowColumnResize() && m_pCmp && !m_pCmp->IsSetActive();
}

bool CListCtrlOstrelCmpBase::IsSetActive() { return m_pCmp && m_pCmp->IsSetActive(); }

bool CListCtrlOstrelCmpBase::AllowSelectTextAll() {
  return m_pCmp && GetSelectTextItemCount() > 0 && GetSelectTextSubItemCount() > 0 && !m_pCmp->IsSetActive();
}

bool CListCtrlOstrelCmpBase::AllowCopy(int32_t row, int32_t col) {
  if (row < 0 || col < 0 || !m_pCmp || m_pCmp->IsSetActive()) return false;
  const tagSubItem* s = GetSubItem(col);
  if (!s || !s->IsPlain()) return false;
  // A row missing on this side has no values to copy until an update is pending for it or it has
  // been synchronized.
  if (IsMissing(row) && !IsPendingUpdate(row) && !IsSynchronized(row)) return false;
  return CListCtrlOstrelBase::AllowCopy(row, col);
}

int32_t CListCtrlOstrelCmpBase::GetSelectTextItemCount() {
  return m_pCmp ? int32_t(m_pCmp->GetSelectTextCount(int(m_nSide))) : 0;
}

bool CListCtrlOstrelCmpBase::IsSelectTextItem(int32_t row) {
  return m_pCmp && row >= 0 && row < GetItemCount() && m_pCmp->IsSelectTextItem(int(m_nSide), uint64_t(row));
}

bool CListCtrlOstrelCmpBase::IsSelectTextSubItem(int32_t col) {
  const tagSubItem* s = GetSubItem(col);
  return s && s->HasResultSetCol();
}

bool CListCtrlOstrelCmpBase::IsSaveTextAsSQLUpdateApplicable() {
  if (!m_pCmp) return false;
  std::vector<tagColPair> key;
  // A key agreed between the sides is enough. Failing that, this side's row store must exist and
  // have a key of its own.
  if (m_pCmp->GetEffectiveKey(key)) return true;
  const COstrelCmpDyn* dyn = m_pWnd ? m_pWnd->GetCmpDyn() : nullptr;
  return dyn && dyn->GetDo(int(m_nSide)) && !dyn->GetKey(int(m_nSide)).empty();
}

bool CListCtrlOstrelCmpBase::IsReadOnly() { return !m_pCmp || m_pCmp->IsReadOnly(int(m_nSide)); }

// ---- filters and sorts ----------------------------------------------------------------

void CListCtrlOstrelCmpBase::SetRowSort(int32_t col, bool ascending, bool add) {
  const tagSubItem* s = GetSubItem(col);
  // The rows are shared by both panes, so the sort goes to the window with the side and result-set
  // column and is not applied in the list. A placeholder has nothing to sort by.
  if (!m_pWnd || !s || !s->HasResultSetCol()) return;
  m_pWnd->SetRowSort(int(m_nSide), uint32_t(s->m_nResultSetCol), ascending, add);
}

// A text filter (Filter On a cell's text) is the owner window's: it searches
// both sides' rows through the engine.
void CListCtrlOstrelCmpBase::SetRowFilter(const SEARCHTARGET& target, const char* text, uint32_t flags) {
  if (m_pWnd && text) m_pWnd->SetRowFilter(target, std::string(text), flags);
}

int32_t CListCtrlOstrelCmpBase::SetRowFilter(uint32_t bits, uint32_t flags) {
  return m_pWnd ? m_pWnd->SetRowFilter(bits, flags) : -1;
}

int32_t CListCtrlOstrelCmpBase::SetRowFilter(const tagColPair& pair, bool add) {
  return m_pWnd ? m_pWnd->SetRowFilter(pair, add) : -1;
}

// ---- the comparison pane interface -----------------------------------------------------

COstrelCmpSettings* CListCtrlOstrelCmpBase::GetCmpSettings() {
  COstrelCmpDyn* dyn = m_pWnd ? m_pWnd->GetCmpDyn() : nullptr;
  return dyn ? dyn->GetSettingsCmp() : nullptr;
}

// Makes the column current in both lists and then scrolls to it. The result is -1 when the column
// is not on display, 1 when it was already in position and 0 when the lists were scrolled.
int32_t CListCtrlOstrelCmpBase::FindInDisplay(int32_t resultSetCol, uint32_t) {
  const int32_t col = GetColSubItem(resultSetCol);
  if (col < 0) {
    CQVMsg::Get().SetStatusBarText("Item is not found in display");
    return -1;
  }
  SetCurrentSubItem(col, 1);
  return FindInDisplaySubItem(uint32_t(col), true);
}

int32_t CListCtrlOstrelCmpBase::FindInDisplay(const char* columnName, uint32_t flags) {
  const int32_t col = GetSubItemIndex(columnName);
  if (col < 0) {
    CQVMsg::Get().SetStatusBarText("Item is not found in display");
    return -1;
  }
  (void)flags;
  SetCurrentSubItem(col, 1);
  return FindInDisplaySubItem(uint32_t(col), true);
}

void CListCtrlOstrelCmpBase::GetSubItemInfo(int32_t col, int64_t& id, SettingsRow*& mine, SettingsRow*& other,
                                            bool& missing, const PlaceHolderType*& placeHolder) {
  // The outputs are set to "nothing" before any test, so they are defined on the early return as
  // well; an id of -1 tells the caller that there is no settings item.
  id = -1;
  mine = other = nullptr;
  missing = false;
  placeHolder = &PlaceHolderType::None;
  COstrelCmpSettings* settings = GetCmpSettings();
  const tagSubItem* s = GetSubItem(col);
  if (!settings || !s || s->m_nSettingsItemID < 0) return;
  id = s->m_nSettingsItemID;
  settings->GetItemInfo(int(m_nSide), uint64_t(id), mine, other, missing, placeHolder);
}

void CListCtrlOstrelCmpBase::GetSubItemPropertiesInfo(int32_t col, int32_t& item, int64_t& id, SettingsRow*& mine,
                                                      SettingsRow*& other, bool& missing,
                                                      const PlaceHolderType*& placeHolder) {
  GetSubItemInfo(col, id, mine, other, missing, placeHolder);
  COstrelCmpSettings* settings = GetCmpSettings();
  item = settings && id >= 0 ? int32_t(settings->GetItemFromItemID(uint64_t(id))) : -1;
}

void CListCtrlOstrelCmpBase::GetColumnSettingsInfo(int32_t resultSetCol, int32_t& item, int64_t& id,
                                                   SettingsRow*& mine, SettingsRow*& other, bool& missing,
                                                   const PlaceHolderType*& placeHolder) {
  item = -1;
  id = -1;
  mine = other = nullptr;
  missing = false;
  placeHolder = &PlaceHolderType::None;
  COstrelCmpSettings* settings = GetCmpSettings();
  const COstrelCmpDyn* dyn = m_pWnd ? m_pWnd->GetCmpDyn() : nullptr;
  // Found by column name and not by display column, so this also answers for result-set columns
  // that are not on display.
  const char* name = dyn ? dyn->GetResultSetColName(int(m_nSide), resultSetCol) : nullptr;
  if (!settings || !name) return;
  id = settings->GetItemIDFromColumnName(int(m_nSide), name);
  if (id < 0) return;
  settings->GetItemInfo(int(m_nSide), uint64_t(id), mine, other, missing, placeHolder);
  item = int32_t(settings->GetItemFromItemID(uint64_t(id)));
}

std::vector<int32_t> CListCtrlOstrelCmpBase::GetEffectiveColumns(bool ctrl) {
  std::vector<int32_t> rows, cols;
  IOstrelTextSel::GetSelectedText(rows, cols);
  const int32_t effective = GetEffectiveSubItem();
  const int32_t popup = m_pHeader ? m_pHeader->GetPopupItem() : -1;
  // The selection mark says which row the user worked on last, with the focus row as a substitute.
  // The choice among the current, text-selected and popup columns is left to
  // cmplist::EffectiveColumns.
  const int32_t mark = GetSelectionMark() >= 0 ? GetSelectionMark() : GetFocusItem();
  const bool markHas = mark >= 0 && effective >= 0 && IsTextSelected(mark, effective);
  return cmplist::EffectiveColumns(effective, cols, popup, markHas, ctrl);
}

void CListCtrlOstrelCmpBase::GetEffectiveItemSettingsInfo(std::vector<int32_t>& items, std::vector<int64_t>& ids,
                                                          std::set<int64_t>& set, SettingsRow*& mine,
                                                          SettingsRow*& other, bool& missing,
                                                          const PlaceHolderType*& placeHolder) {
  ClearSettingsInfo(items, ids, set, mine, other, missing, placeHolder);
  COstrelCmpSettings* settings = GetCmpSettings();
  const std::vector<int32_t> cols = GetEffectiveColumns(wxGetKeyState(WXK_CONTROL));
  // If the first effective column has no settings item, everything stays cleared. Later columns
  // without one are just skipped: for columns 2, 5 and 6, with none for 5, items and ids each get
  // two entries. Both vectors are filled in step, so equal positions belong together.
  if (cols.empty() || !settings || GetSettingsItemID(0, cols.front()) < 0) return;
  for (int32_t c : cols) {
    const int64_t id = GetSettingsItemID(0, c);
    if (id < 0) continue;
    items.push_back(int32_t(settings->GetItemFromItemID(uint64_t(id))));
    ids.push_back(id);
  }
  int32_t item = -1;
  int64_t id = -1;
  // The row pointers and the placeholder type describe the first column only, even when several
  // columns were collected.
  GetSubItemPropertiesInfo(cols.front(), item, id, mine, other, missing, placeHolder);
}

void CListCtrlOstrelCmpBase::ClearSettingsInfo(std::vector<int32_t>& items, std::vector<int64_t>& ids,
                                               std::set<int64_t>& set, SettingsRow*& mine, SettingsRow*& other,
                                               bool& missing, const PlaceHolderType*& placeHolder) {
  items.clear();
  ids.clear();
  set.clear();
  mine = other = nullptr;
  missing = false;
  placeHolder = &PlaceHolderType::None;
}

// The affected columns are stored in m_headerPopup as the menu opens, because the selection and
// the Ctrl key can be different by the time a command is chosen.
void CListCtrlOstrelCmpBase::OnHeaderPrePopupMenu(wxMenu* menu) {
  tagHeaderPopupItems& h = m_headerPopup;
  std::set<int64_t> set;
  GetEffectiveItemSettingsInfo(h.m_vItems, h.m_vIDs, set, h.m_pRows[0], h.m_pRows[1], h.m_bMissing, h.m_pPlaceHolder);
  if (menu && m_pSvcPane && GetCmpSettings()) m_pSvcPane->BuildCpMenu(menu);
}

bool CListCtrlOstrelCmpBase::IsOpenItemExternDif(int32_t row, int32_t col) {
  const tagSubItem* s = GetSubItem(col);
  // An outside comparison needs a value on each side, so new rows, missing rows and unmatched
  // columns are ruled out.
  return s && s->HasResultSetCol() && !s->m_bUnmatched && row >= 0 && !IsNew(row) && !IsMissing(row);
}

bool CListCtrlOstrelCmpBase::IsOpenItemAndMatch(int32_t row, int32_t col, std::string apps[2]) {
  // Both entries are cleared first, but the first can be filled before the second list is refused,
  // so the caller has to go by the result and not by a filled entry.
  apps[0].clear();
  apps[1].clear();
  if (!m_pOther || row < 0 || IsNew(row) || IsMissing(row)) return false;
  CListCtrlOstrelCmpBase* lists[2] = {this, m_pOther};
  for (CListCtrlOstrelCmpBase* l : lists) {
    const tagSubItem* s = l->GetSubItem(col);
    // The same display column is tested in both lists, since each side can have its own
    // placeholder or its own rule for saving the cell.
    if (!s || !s->IsPlain() || s->m_bUnmatched || !l->AllowSaveAs(row, col)) return false;
    std::string ext;
    l->GetSubItemDfltExt(col, ext);
    // A cell is opened as a document only, never as a program.
    if (ext.empty() || IsProgramExtension(ext[0] == '.' ? ext.substr(1) : ext)) return false;
    // The side's application is looked up by whoever opens the pair.
    apps[l->m_nSide] = ext;
  }
  return true;
}

// ---- the pair -------------------------------------------------------------------------------

int32_t CListCtrlOstrelCmpBase::CalcSubItemWidth(int32_t col, int32_t width, bool label) {
  // When only the label counts, the cells are not measured at all.
  if (label && m_pHeader) return m_pHeader->CalcLabelWidth(col);
  const tagSubItem* s = GetSubItem(col);
  // A placeholder has no cell texts and is measured as empty text. For cells of 60 and a label of
  // 90, FIT_CELLS gives 60 and the other automatic width gives 90.
  int32_t w = (!s || !s->HasResultSetCol()) ? CalcSubItemWidth("", 0) : CListCtrlOstrelBase::CalcSubItemWidth(col, width, false);
  if (width != listlayout::FIT_CELLS && m_pHeader) w = std::max(w, m_pHeader->CalcLabelWidth(col));
  return w;
}

void CListCtrlOstrelCmpBase::SetColumnWidth(int32_t col, int32_t width, uint32_t flags) {
  if (!m_pHeader || col < 0 || col >= GetColumnCount()) return;
  // The partner takes part only if it has this column too; during a rebuild the two lists can
  // briefly have different column counts.
  CListCtrlOstrelCmpBase* other = m_pOther && col < m_pOther->GetColumnCount() ? m_pOther : nullptr;
  const bool automatic = width == listlayout::FIT_CELLS || width == listlayout::FIT_CELLS_OR_LABEL;
  int32_t w = width;
  // An automatic width is measured in both lists and settled as one value, so the columns stay
  // aligned across the panes. A given width is applied to both unchanged.
  if (automatic) {
    const bool label = (flags & listlayout::WIDTH_LABEL) != 0;
    const int32_t mine = CalcSubItemWidth(col, width, label);
    const int32_t theirs = other ? other->CalcSubItemWidth(col, width, label) : 0;
    // The limit is asked for the real screen resolution: a scale factor of 1.5 gives 96 * 1.5 =
    // 144.
    const int32_t maxWidth = COstrelOption::GetMaxColumnWidth(int(96 * GetDPIScaleFactor()));
    w = cmplist::PairedAutoWidth(mine, theirs, maxWidth, flags);
  }
  // A negative result leaves both lists as they are, with no notice and no repaint.
  if (w < 0) return;
  // WIDTH_TELL is taken out of the base call and handled by the line after it, so OnColumnResize
  // also runs when the column already had the wanted width.
  if (m_pHeader->GetItemWidth(col) != w) CListCtrlOstrelBase::SetColumnWidth(col, w, flags & ~listlayout::WIDTH_TELL);
  if (flags & listlayout::WIDTH_TELL) OnColumnResize(col, w);
  // The partner gets the base version of SetColumnWidth. Its own override would measure and notify
  // the pair a second time.
  if (other) {
    if (other->m_pHeader->GetItemWidth(col) != w)
      other->CListCtrlOstrelBase::SetColumnWidth(col, w, flags & ~listlayout::WIDTH_TELL);
    if (flags & listlayout::WIDTH_TELL) other->OnColumnResize(col, w);
  }
  if (flags & listlayout::WIDTH_REPAINT) {
    Refresh();
    if (other) other->Refresh();
  }
}

void CListCtrlOstrelCmpBase::FitColumns(int32_t width, uint32_t flags) {
  const bool freeze = (flags & listlayout::WIDTH_REPAINT) != 0;
  // Both lists are frozen and the repaint flag is removed from each column's call, so fitting
  // twenty columns costs one repaint at the end and not twenty.
  if (freeze) SetRedraw(false);
  for (int32_t i = 0; i < GetColumnCount(); ++i)
    SetColumnWidth(i, width, (flags & ~listlayout::WIDTH_REPAINT) | listlayout::WIDTH_CAP);
  if (freeze) SetRedraw(true);
  UpdateDisplay(0);
  if (m_pOther) m_pOther->UpdateDisplay(0);
}

void CListCtrlOstrelCmpBase::SetRedraw(bool on) {
  // Both panes are switched together. Freezes nest in wxWidgets, so IsFrozen is asked first: a
  // second Freeze would need a second Thaw, and a Thaw without a Freeze is an error.
  for (CListCtrlOstrelCmpBase* l : {this, m_pOther}) {
    if (!l) continue;
    if (on) {
      if (l->IsFrozen()) l->Thaw();
      l->Refresh();
    } else if (!l->IsFrozen()) {
      l->Freeze();
    }
  }
}

void CListCtrlOstrelCmpBase::SetCurrentSubItem(int32_t col, uint32_t flags) {
  // The base version is called on the partner, because its override would call back into this list
  // and the two would go on without end.
  if (m_pOther) m_pOther->CListCtrlOstrelBase::SetCurrentSubItem(col, flags | 3);
  CListCtrlOstrelBase::SetCurrentSubItem(col, flags);
}

void CListCtrlOstrelCmpBase::ClearRowSelection() {
  CListCtrlOstrelBase::ClearRowSelection();
  if (m_pOther) m_pOther->CListCtrlOstrelBase::ClearRowSelection();
}

void CListCtrlOstrelCmpBase::SetFocusItem(int32_t row) {
  CListCtrlOstrelBase::SetFocusItem(row);
  // m_bInPair stops the echo when the partner's focus change leads back here. A row beyond the
  // partner's count is not passed on, which matters while the two counts differ during an update.
  if (!m_pOther || m_bInPair || row < 0 || row >= m_pOther->GetItemCount()) return;
  m_bInPair = true;
  m_pOther->CListCtrlOstrelBase::SetFocusItem(row);
  // The selection mark follows only if the partner does not hold the keyboard focus; otherwise the
  // user's own mark there would be moved.
  if (wxWindow::FindFocus() != m_pOther) m_pOther->m_nSelectionMark = row;
  m_bInPair = false;
}

int32_t CListCtrlOstrelCmpBase::FindInDisplaySubItem(uint32_t col, bool) {
  if (!m_pHeader || int32_t(col) >= GetColumnCount()) return -1;
  const int32_t client = GetRowsArea().GetWidth();
  // The target is clamped at 0, so a column near the left edge does not ask for a negative scroll
  // position. If the view is already there, 1 is returned and neither list moves.
  const int32_t target = std::max(0, cmplist::FindInDisplayTarget(m_pHeader->GetItemLeft(int32_t(col)),
                                                                   m_pHeader->GetItemWidth(int32_t(col)), client));
  if (GetScrollX() == target) return 1;
  ScrollToX(target);
  if (m_pOther) m_pOther->ScrollToX(target);
  return 0;
}

void CListCtrlOstrelCmpBase::OnVScroll(int32_t code, int32_t position) {
  if (IsDisplayNA()) Refresh();
  // The list scrolls itself first. OnPostVScroll then compares the positions reached on both
  // sides, so it must not run before this.
  CListCtrlOstrelBase::OnVScroll(code, position);
  OnPostVScroll(code, position);
}

void CListCtrlOstrelCmpBase::OnPostVScroll(int32_t code, int32_t position) {
  if (!m_pOther) return;
  // The result says only whether the partner has to move in each direction. The place to go is
  // read from this list, so any earlier drift between the panes is corrected as well.
  const cmplist::tagScrollMove m = cmplist::VScrollFollow(code, false, position, GetScrollX(), m_pOther->GetScrollX(),
                                                          GetTopIndex(), m_pOther->GetTopIndex(), GetRowHeight());
  if (m.IsNone()) return;
  m_pOther->Refresh();
  if (m.m_nDy) m_pOther->ScrollToRow(GetTopIndex());
  if (m.m_nDx) m_pOther->ScrollToX(GetScrollX());
  m_pOther->OnVScrollEx();
}

void CListCtrlOstrelCmpBase::OnHScroll(int32_t code, int32_t position) {
  if (IsDisplayNA()) Refresh();
  CListCtrlOstrelBase::OnHScroll(code, position);
  if (code != SB_THUMBPOSITION || IsDisplayNA()) Refresh();
  if (!m_pOther) return;
  // While the thumb is dragged or dropped, the position passed in is the target. For line and page
  // steps the target is wherever the base call has just brought this list.
  const int32_t target = (code == SB_THUMBPOSITION || code == SB_THUMBTRACK) ? position : GetScrollX();
  // Equal positions end it here, which also keeps the partner from being repainted for nothing.
  if (m_pOther->GetScrollX() == target) return;
  m_pOther->Refresh();
  m_pOther->ScrollToX(target);
  m_pOther->OnHScrollEx();
  m_pOther->Update();
}

void CListCtrlOstrelCmpBase::OnMouseWheel(wxMouseEvent& e) {
  Refresh();
  CListCtrlOstrelBase::OnMouseWheel(e);
  Refresh();
  // A wheel event has no scroll code, so one is made from its direction: negative rotation,
  // towards the user, counts as a line down. The base has already moved this list, and only the
  // partner is left to follow.
  OnPostVScroll(e.GetWheelRotation() < 0 ? SB_LINEDOWN : SB_LINEUP, 0);
}

// Only side 0 can give up its bar, and only in the Vertical layout; side 1 keeps its own, and
// moving it moves both panes. HasHScrollBar does the same for the Horizontal layout.
bool CListCtrlOstrelCmpBase::HasVScrollBar() const {
  if (m_nSide != 0 || !m_pWnd || !COstrelOption::IsComctrl60OrLater()) return true;
  return m_pWnd->GetDisplayType() != CWndOstrelCmpBase::Vertical;
}

bool CListCtrlOstrelCmpBase::HasHScrollBar() const {
  if (m_nSide != 0 || !m_pWnd || !COstrelOption::IsComctrl60OrLater()) return true;
  return m_pWnd->GetDisplayType() != CWndOstrelCmpBase::Horizontal;
}

// ---- drag and drop -----------------------------------------------------------------------

bool CListCtrlOstrelCmpBase::SetDragData(DragData& data) {
  std::vector<int32_t> rows;
  GetSelectedItems(rows);
  return data.Set(this, rows);
}

void CListCtrlOstrelCmpBase::OnLvnBeginDrag() {
  if (IsDragActive()) return;
  // The hit test uses the point where the button went down, because the pointer can be over
  // another row by the time the drag is recognised. Only a press on a selected row starts a row
  // drag; anything else goes to the base.
  const int32_t row = HitTest(m_ptPress).m_nRow;
  if (row >= 0 && IsRowSelected(row) && OnBeginDrag(row, false)) return;
  CListCtrlOstrelBase::OnLvnBeginDrag();
}

// Accepts rows, or the single row in m_nUnsyncRow, and only from the partner list. Drops from this
// list itself or from another comparison are refused.
bool CListCtrlOstrelCmpBase::IsApplicableDropData(const DragData& data) {
  if (data.m_vRows.empty() && data.m_nUnsyncRow < 0) return false;
  if (data.m_pSource == static_cast<IOstrelDragSource*>(this)) return false;
  return m_pOther && data.m_pSource == static_cast<IOstrelDragSource*>(m_pOther);
}

uint32_t CListCtrlOstrelCmpBase::OnDragEnter(const DragData& data, int, int) {
  // The list that started the drag keeps its m_dropData untouched when the pointer enters it, and
  // OnDragLeave spares it in the same way.
  if (!IsDragSource()) m_dropData = data;
  return AllowDrop(true) ? 1 : 0;
}

void CListCtrlOstrelCmpBase::OnDragLeave() {
  if (!IsDragSource()) m_dropData.Clear();
}

// ---- drawing --------------------------------------------------------------------------------

int CListCtrlOstrelCmpBase::HatchBrushStyle(int32_t style) {
  switch (style) {
    case 0: return wxBRUSHSTYLE_HORIZONTAL_HATCH;
    case 1: return wxBRUSHSTYLE_VERTICAL_HATCH;
    case 2: return wxBRUSHSTYLE_FDIAGONAL_HATCH;
    case 4: return wxBRUSHSTYLE_CROSS_HATCH;
    case 5: return wxBRUSHSTYLE_CROSSDIAG_HATCH;
    // Style 3 and any unknown number end here as a backward diagonal, so a bad option value still
    // gives a usable brush.
    default: return wxBRUSHSTYLE_BDIAGONAL_HATCH;
  }
}

uint32_t CListCtrlOstrelCmpBase::GetTextFlags(uint32_t base) {
  COstrelOption& o = COstrelOption::Get();
  // Options only add bits to what the caller asked for, so drawing and tips show blanks, line ends
  // and NULL alike while keeping their own base flags.
  uint32_t f = base;
  if (o.GetViewWhiteSpace(GetSyncID())) f |= GETTEXT::SHOW_SPACE_FLAG | GETTEXT::SHOW_TAB_FLAG;
  if (o.GetViewLineEnds(GetSyncID())) f |= GETTEXT::SHOW_LINE_ENDINGS_FLAG;
  if (o.IsShowNull()) f |= GETTEXT::SHOW_NULL_FLAG;
  return f;
}

CListCtrlOstrelCmpBase::tagCellStyle CListCtrlOstrelCmpBase::GetCellStyle(int32_t item, int32_t col) {
  const tagOstrelColor& colors = COstrelOption::Get().GetColor();
  tagCellStyle st;
  st.m_clrBack = SysColour(wxSYS_COLOUR_WINDOW);
  st.m_clrFore = SysColour(wxSYS_COLOUR_WINDOWTEXT);
  const tagSubItem* s = GetSubItem(col);
  // The foreground set here doubles as the line colour of the hatch that DrawItem draws over such
  // cells.
  if (!s || !s->HasResultSetCol() || IsMissing(item)) {
    // Placeholders and missing rows look alike.
    st.m_clrFore = SysColour(wxSYS_COLOUR_BTNFACE);
    return st;
  }
  // The order ranks the states: a pending update hides the colour of a new row, and a new row
  // hides the colour of a difference.
  if (IsPendingUpdate(item, s->m_nResultSetCol) || (IsPendingUpdate(item) && IsNew(item) == false && IsMissing(item)))
    st.m_clrFore = colors.GetUpdateTextColor();
  else if (IsNew(item))
    st.m_clrFore = colors.GetNewTextColor();
  else if (IsCellDif(item, col))
    st.m_clrFore = colors.GetDifTextColor();
  return st;
}

void CListCtrlOstrelCmpBase::DrawHatch(wxDC& dc, const wxRect& rc, int32_t style, QVCOLORREF fore, QVCOLORREF back) {
  dc.SetPen(*wxTRANSPARENT_PEN);
  // The background goes first because a hatch brush paints only its lines. The transparent pen
  // keeps both rectangles from getting a border.
  dc.SetBrush(wxBrush(ToColour(back)));
  dc.DrawRectangle(rc);
  dc.SetBrush(wxBrush(ToColour(fore), wxBrushStyle(HatchBrushStyle(style))));
  dc.DrawRectangle(rc);
}

void CListCtrlOstrelCmpBase::DrawItem(wxDC& dc, int32_t row, const wxRect& rc) {
  if (!m_pHeader) return;
  // These sets note the cells drawn so far. They are emptied when row 0 is painted or when more
  // than 4096 hatched cells have gathered, which bounds their size; they tell of recent painting
  // and not of the whole list.
  if (row == 0 || m_setHatched.size() > 4096) m_setHatched.clear(), m_setNull.clear();
  COstrelOption& o = COstrelOption::Get();
  const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(window));
  dc.DrawRectangle(rc);
  NODE* node = m_pCmp ? m_pCmp->GetCmpResultNodeFromItem(uint64_t(row)) : nullptr;
  const bool ignored = node && node->IsObjectIgnore(int(m_nSide));
  const bool selected = IsRowSelected(row);
  const bool focused = row == m_nFocusItem;
  const bool hasFocus = HasFocus();
  const bool hatched = IsHatchedRow(row);
  // The text of a selected row whose object is ignored keeps the ignore colour, so that state
  // stays visible under the selection.
  const wxColour selText = ignored ? ToColour(o.GetColor().GetIgnoreObjectTextColor())
                                   : wxSystemSettings::GetColour(hasFocus ? wxSYS_COLOUR_HIGHLIGHTTEXT : wxSYS_COLOUR_BTNTEXT);
  const wxColour selBack = wxSystemSettings::GetColour(hasFocus ? wxSYS_COLOUR_HIGHLIGHT : wxSYS_COLOUR_BTNFACE);
  if (selected) {
    dc.SetBrush(wxBrush(selBack));
    dc.DrawRectangle(rc);
  }
  if (IsShowRowHeader()) DrawRowHeader(dc, row, rc);
  // One buffer member serves all cells of the row. Each GetDisplayText call overwrites the
  // previous text, so nothing may hold on to it beyond its own column.
  GETTEXT gt(m_vCellText.data(), m_vCellText.size(), GetTextFlags(DRAW_FLAGS));
  const wxColour textSelBack = hasFocus ? *wxBLACK : wxColour(128, 128, 128);
  const bool imageApplicable = IsItemImageApplicable();
  const int32_t lineWidth = std::max(1, int32_t(GetDPIScaleFactor()));
  for (uint32_t c : m_pHeader->GetVisibleColumns()) {
    const int32_t col = int32_t(c);
    const tagSubItem* s = GetSubItem(col);
    const wxRect cell = GetSubItemRect(row, col);
    GetDisplayText(row, col, gt, 0);
    const tagCellStyle st = GetCellStyle(row, col);
    // A hatched row gets its pattern here and skips the text branch below, even though its display
    // text was fetched.
    if (hatched) {
      DrawHatch(dc, cell, o.GetHatchStyleMissingRow(), st.m_clrFore, st.m_clrBack);
      m_setHatched.insert({row, col});
    }
    const bool textSel = IsTextSelected(row, col);
    // A row missing on this side shows its image only while an update or a verification is pending
    // for it.
    const bool rowImage = imageApplicable && IsItemImageSubItem(col) &&
                          (!IsMissing(row) || IsPendingUpdate(row) || IsPendingVerify(row));
    if (!s || !s->HasResultSetCol()) {
      // A placeholder in a selected row keeps the plain selection colour. A negative style turns
      // the hatch for missing columns off.
      if (!selected && o.GetHatchStyleMissingCol() >= 0) {
        DrawHatch(dc, cell, o.GetHatchStyleMissingCol(), st.m_clrFore, st.m_clrBack);
        m_setHatched.insert({row, col});
      }
    } else if (!hatched) {
      wxColour fore = ToColour(st.m_clrFore);
      wxColour back = ToColour(st.m_clrBack);
      // The drawn cell is remembered so that OnMouseLeaveCell repaints only a cell that was really
      // painted hot.
      if (m_hotCell.m_nRow == row && m_hotCell.m_nCol == col && IsHotTrackItem(row, s->m_nResultSetCol)) {
        fore = ToColour(COstrelOption::GetHotLightColor());
        m_drawnHot = m_hotCell;
      }
      // Selected text is painted over a selected row. A cell that is only part of a selected row
      // gets no background here, since the whole row was filled above.
      if (textSel) {
        dc.SetBrush(wxBrush(textSelBack));
        dc.DrawRectangle(cell);
      } else if (!selected) {
        dc.SetBrush(wxBrush(back != window ? back : window));
        dc.DrawRectangle(cell);
      }
      // The image ID is taken before the text is cleared. Clearing keeps a mapped value from being
      // written underneath its picture.
      uint32_t image = gt.GetImageID();
      if (gt.IsImage()) gt.Clear();
      if (!gt.IsEmpty() || gt.IsNULL()) {
        wxColour tf = fore;
        // Text of the same colour as its selection background would vanish, for instance black on
        // black while the list has the focus, so the highlight text colour replaces it.
        if (textSel) tf = fore == textSelBack ? wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT) : fore;
        else if (selected) tf = selText;
        dc.SetTextForeground(tf);
        dc.SetTextBackground(textSel ? textSelBack : selected ? selBack : back);
        wxRect tr = cell;
        // With, say, a left margin of 4, an image margin of 2, a gap of 3 and an image 16 wide,
        // the text starts 25 pixels into the cell and clears the row image.
        int32_t lead = col == 0 ? m_dim.m_nLeftMarginFirst : m_dim.m_nLeftMargin;
        if (rowImage) lead += m_dim.m_nImageLeftMargin + m_dim.m_nImageGap + GetItemImageWidth();
        tr.SetLeft(cell.GetLeft() + lead);
        tr.SetRight(cell.GetRight() - m_dim.m_nRightMargin);
        const int32_t align = s->m_nAlignment;
        // Bit 1 means right and bit 2 means centred; right wins if both are set, and left is the
        // default.
        const int flags = wxALIGN_CENTER_VERTICAL |
                          ((align & 1) ? wxALIGN_RIGHT : (align & 2) ? wxALIGN_CENTER_HORIZONTAL : wxALIGN_LEFT);
        const wxFont old = dc.GetFont();
        if (gt.IsNULL()) {
          if (const wxFont* nf = CQVFontPool::Get().GetFont(this, FONTTYPE::ForNULL)) dc.SetFont(*nf);
          m_setNull.insert({row, col});
        }
        wxString text = wxString::FromUTF8(gt.GetText());
        text.Replace("\t", "    ");
        // In a very narrow column the margins can exceed the cell and make the width negative,
        // hence the clamp to 0 before the text is shortened.
        dc.DrawLabel(wxControl::Ellipsize(text, dc, wxELLIPSIZE_END, std::max(0, tr.GetWidth())), tr, flags);
        if (gt.IsNULL()) dc.SetFont(old);
      }
      if (image != GETTEXT::NO_IMAGE) {
        const int32_t h = m_dim.m_nImageHeight, w = GetItemImageWidth();
        // Centres the picture: an image 16 wide in a cell of 50 starts at (50 - 16) / 2 = 17. In a
        // cell of 10 the offset would be -3, so it is held at 0 and the image starts at the cell's
        // left edge.
        const wxRect box(cell.GetLeft() + std::max(0, (cell.GetWidth() - w) / 2),
                         cell.GetTop() + std::max(0, (cell.GetHeight() - h) / 2), w, h);
        drawImage(dc, ImageInfo(image, 0), box);
      }
    }
    if (rowImage) {
      wxRect ir(cell.GetLeft() + m_dim.m_nImageLeftMargin, cell.GetTop(), GetItemImageWidth(), cell.GetHeight());
      DrawItemImage(dc, row, ir);
    }
    if (IsEditable(uint32_t(row), col)) DrawEnabled(dc, cell);
    if (o.GetGridLineHorizontal() || o.GetGridLineVertical()) {
      dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE), lineWidth));
      if (o.GetGridLineVertical())
        dc.DrawLine(cell.GetRight() + 1 - lineWidth, cell.GetTop(), cell.GetRight() + 1 - lineWidth, cell.GetBottom() + 1);
      if (o.GetGridLineHorizontal())
        dc.DrawLine(cell.GetLeft(), cell.GetBottom() + 1 - lineWidth, cell.GetRight() + 1, cell.GetBottom() + 1 - lineWidth);
      dc.SetPen(*wxTRANSPARENT_PEN);
    }
  }
  // Drawn after all the columns, since a later cell background would otherwise cover part of the
  // rectangle.
  if (focused && hasFocus && m_nCurrentSubItem >= 0) {
    const wxRect cell = GetSubItemRect(row, m_nCurrentSubItem);
    wxRendererNative::Get().DrawFocusRect(this, dc, wxRect(cell).Deflate(1));
  }
}

// ---- tips and hot cells -----------------------------------------------------------------------

bool CListCtrlOstrelCmpBase::OnTTNeedText(int64_t id, std::string& text) {
  text.clear();
  const int32_t cols = GetColumnCount();
  if (id <= 0 || cols <= 0) return false;
  // The tip ID numbers the cells row by row starting at 1, with 0 left for "no cell". With 5
  // columns, ID 13 gives 12 / 5 = row 2 and 12 % 5 = column 2.
  const int32_t row = int32_t((id - 1) / cols), col = int32_t((id - 1) % cols);
  if (row >= GetItemCount()) return false;
  m_sToolTip.clear();
  const uint32_t flags = GetTextFlags(TIP_FLAGS);
  std::string tip;
  if (!isImageValueMap(col)) {
    GETTEXT gt(m_vCellText.data(), m_vCellText.size(), flags);
    GetDisplayText(row, col, gt, 0);
    // The cell's own text becomes the tip only when IsDisplayToolTip asks for it. The matched-row
    // cases below replace it whether or not it was set.
    if (!gt.IsEmpty() && IsDisplayToolTip(gt, row, col)) tip = gt.GetText();
    const tagSubItem* s = GetSubItem(col);
    if (IsMatch(row) && s && s->HasResultSetCol()) {
      if (isShowColDifToolTip(col) && IsCellDif(row, col) && m_pOther) {
        // The partner's text needs a buffer of its own, because gt still holds this side's text
        // and both go into the tip.
        GETTEXT other(4096, flags);
        m_pOther->GetDisplayText(row, col, other, 0);
        tip = cmplist::DifToolTip(gt.GetText(), other.GetText());
        std::ostringstream os;
        os << tip;
        std::ostringstream counts;
        // The column's unique differences are added after a blank line, and only when there is
        // something to show, so the tip does not end in empty lines.
        if (GetCounterUniqueToolTipText(col, 50, counts) && !counts.str().empty()) tip += "\n\n" + counts.str();
      } else if (IsPendingUpdate(row, s->m_nResultSetCol)) {
        GETTEXT stored(4096, flags);
        // The cell is read a second time with flag 2 and into a second buffer, so the tip can show
        // both readings, one below the other.
        GetDisplayText(row, col, stored, 2);
        tip = std::string(gt.GetText()) + "\n" + stored.GetText();
      }
    }
  }
  if (tip.empty() && isAlwaysShowToolTip(col) && m_pHeader) m_pHeader->GetToolTipText(col, tip, false);
  if (tip.empty()) return false;
  m_sToolTip = tip;
  text = tip;
  return true;
}

void CListCtrlOstrelCmpBase::OnMouseEnterCell(const tagCell& cell) {
  const tagSubItem* s = GetSubItem(cell.m_nCol);
  // Placeholders cannot be hot. For a hot cell the repaint matters as much as the status text,
  // because DrawItem applies the hot colour only when the cell is painted again.
  if (!s || s->m_nResultSetCol < 0 || !IsHotTrackItem(cell.m_nRow, s->m_nResultSetCol)) return;
  std::string help;
  GetHotTrackItemMicroHelp(help, s->m_nResultSetCol);
  if (!help.empty()) CQVMsg::Get().SetStatusBarText(help.c_str());
  UpdateSubItem(cell.m_nRow, cell.m_nCol, UPDATE_NO_REPAINT);
}

void CListCtrlOstrelCmpBase::OnMouseLeaveCell(const tagCell& cell) {
  // Does nothing unless this very cell was painted hot, which saves a repaint for each ordinary
  // cell the pointer crosses.
  if (m_drawnHot.m_nRow != cell.m_nRow || m_drawnHot.m_nCol != cell.m_nCol) return;
  UpdateSubItem(cell.m_nRow, cell.m_nCol, UPDATE_NO_REPAINT);
  std::string help;
  const tagSubItem* s = GetSubItem(cell.m_nCol);
  if (s) GetHotTrackItemMicroHelp(help, s->m_nResultSetCol);
  // The status bar is cleared only if this cell has a help text, so a message from elsewhere is
  // not wiped by the pointer moving away.
  if (!help.empty()) CQVMsg::Get().ClearStatusBarText();
  m_drawnHot = tagCell();
}

void CListCtrlOstrelCmpBase::OnClickCell(const tagCell& cell) {
  // While the match-column tool takes the click, the cell's hot action must not run as well. If
  // the tool declines, the click is handled as usual.
  if (COstrelSvcCmpMatchCol* tool = GetSvcMatchCol())
    if (tool->OnClick(m_nSide, GetSettingsItemID(cell.m_nRow, cell.m_nCol), IsSettings())) return;
  const tagSubItem* s = GetSubItem(cell.m_nCol);
  if (s && s->m_nResultSetCol >= 0 && IsHotTrackItem(cell.m_nRow, s->m_nResultSetCol))
    OnHotTrackItem(cell.m_nRow, cell.m_nCol);
}
