// The comparison list pane bound to one row type of the engine: it holds the
// side's row store and the typed engine and answers what the list base
// leaves open (row states, cell texts with the column's value map, the
// column counters). The statistics variant keeps the side's statistics row
// store as well.
#pragma once

#include <algorithm>
#include <cstring>
#include <ostream>
#include <string>

#include "qvcom/values/qvgettext.h"
#include "tlymcmp/engine/ostrelcmp.h"
#include "tlymcmp/engine/ostrelcmpstat.h"
#include "tlymcmpu/cmplist/headerctrlcmp.h"
#include "tlymcmpu/cmplist/listctrlostrelcmpbase.h"
#include "tlymcom/options/ostreloption.h"

// Questions about a display row test the engine and a non-negative item before the cast to
// uint64_t. Without that test the "no row" value -1 would become 18446744073709551615 and go to
// the engine as an index.
template <class T>
class CListCtrlOstrelCmp : public CListCtrlOstrelCmpBase {
 public:
  using DoT = CDOstrelCmp<T>;
  // The flag word a string value map's lookup renders with.
  static constexpr uint32_t STRMAP_FLAGS = 0x2000020;

  // The window may be null, in which case the list has no engine and its questions answer false,
  // 0, -1 or null. The base receives the same window and takes its untyped engine pointer from it,
  // so m_pCmp and m_pCmpT describe one engine.
  CListCtrlOstrelCmp(CWndOstrelCmp<T>* wnd, DoT* rowStore, uint32_t side)
      : CListCtrlOstrelCmpBase(wnd, side), m_pDo(rowStore), m_pCmpT(wnd ? wnd->GetCmp() : nullptr), m_pWndT(wnd) {
    Init();
  }
  // The typed partner starts out empty, because the two lists of a pair are built one after the
  // other and are linked later through SetPaneOther.
  void Init() { m_pOtherT = nullptr; }

  void SetPaneOther(CListCtrlOstrelCmpBase* other) override {
    CListCtrlOstrelCmpBase::SetPaneOther(other);
    // The cast gives null when the other pane is absent or bound to another row type, so m_pOtherT
    // can be null while a partner exists. Code that needs only the base interface goes through
    // m_pOther.
    m_pOtherT = dynamic_cast<CListCtrlOstrelCmp<T>*>(other);
  }
  // A row store given at construction wins. Without one the engine is asked at each call, so the
  // answer follows the engine's current store and can be null; callers test it.
  DoT* GetDo() const { return m_pDo ? m_pDo : (m_pCmpT ? m_pCmpT->GetDo(int(m_nSide)) : nullptr); }
  COstrelCmp<T>* GetCmp() const { return m_pCmpT; }
  CListCtrlOstrelCmpBase* GetOtherListCtrl() override { return m_pOther; }

  // ---- columns --------------------------------------------------------------
  const tagBoundColAttr* GetResultSetBCA(uint32_t col) override {
    return GetDo() ? GetDo()->GetResultSetBCA(int64_t(col)) : nullptr;
  }
  int32_t GetResultSetCol(const char* name) override {
    return GetDo() && name ? int32_t(GetDo()->GetResultSetCol(name, true)) : -1;
  }
  using CListCtrlOstrelCmpBase::GetResultSetCol;
  const char* GetSaveAsFileName(std::string& name) override {
    const char* t = GetDo() ? GetDo()->GetSQLTableName() : nullptr;
    name = t ? t : "rows";
    return name.c_str();
  }
  using CListCtrlOstrelCmpBase::GetSaveAsFileName;
  // The result points into the caller's string and holds only while that string is unchanged. Null
  // means that the row store gave no key or that there is no store, which differs from an empty
  // key text.
  const char* GetKeyString(int32_t item, std::string& text) override {
    text.clear();
    const char* k = GetDo() ? GetDo()->GetKeyString(item, text, ", ") : nullptr;
    return k ? text.c_str() : nullptr;
  }
  bool AllowUpdates() override { return GetDo() && GetDo()->AllowUpdates(); }
  bool IsItemImageApplicable() override { return m_bItemImage; }
  bool IsReadOnly() override { return !m_pCmpT || m_pCmpT->IsReadOnly(int(m_nSide)); }
  void AdjustColumnWidths() override { FitColumns(-2, 1 | 2); }

  // ---- counters --------------------------------------------------------------
  uint64_t GetColDifCount(int32_t col) override { return m_pCmpT ? m_pCmpT->GetColDifCount(int(m_nSide), col) : 0; }
  // Here col is a result-set column and goes to the engine as it is. The base's GetSubCounterValue
  // translates from the display column before it calls this.
  uint64_t GetColEffectiveDifCount(int32_t col) override {
    return m_pCmpT ? m_pCmpT->GetColEffectiveDifCount(int(m_nSide), col) : 0;
  }
  uint64_t GetColEffectiveUniqueDifCount(int32_t col) override {
    return m_pCmpT ? m_pCmpT->GetColEffectiveUniqueDifCount(int(m_nSide), col) : 0;
  }
  bool IsRowIDColDif(int64_t rowID, int32_t col) override { return GetDo() && GetDo()->IsRowIDColDif(rowID, col); }
  bool IsRowIDColVerify(int64_t rowID, int32_t col) override {
    return GetDo() && GetDo()->IsRowIDColVerify(rowID, col);
  }
  int64_t GetResultSetRowID(int32_t item) override {
    return m_pCmpT && item >= 0 ? m_pCmpT->GetResultSetRowID(int(m_nSide), uint64_t(item)) : -1;
  }
  // Unlike the counts above, this takes a display column and translates it through its tagSubItem.
  // Placeholders have no result-set column and write nothing to the stream.
  int32_t GetCounterUniqueToolTipText(int32_t col, int32_t limit, std::ostream& os) override {
    const tagSubItem* s = GetSubItem(col);
    if (!m_pCmpT || !s || !s->HasResultSetCol()) return 0;
    return m_pCmpT->GetColUniqueToolTipText(int(m_nSide), uint32_t(s->m_nResultSetCol), os, uint32_t(limit));
  }
  int32_t GetCounterUniqueToolTipText(int32_t col, std::ostream& os) override {
    return GetCounterUniqueToolTipText(col, 50, os);
  }
  // The unique differences of one row's value: nothing for a placeholder or
  // a row missing on this side.
  int32_t GetCounterUniqueToolTipText(int32_t item, int32_t col, std::ostream& os, int32_t limit) {
    // The row only decides whether anything is written; the text itself covers the whole column.
    // Mind the argument order: this overload takes item, col, stream, limit, while the one it
    // calls takes col, limit, stream.
    const tagSubItem* s = GetSubItem(col);
    if (!s || !s->HasResultSetCol() || IsMissing(item)) return 0;
    return GetCounterUniqueToolTipText(col, limit, os);
  }

  // ---- row states ----------------------------------------------------------------
  bool IsNew(int32_t item) override { return m_pCmpT && item >= 0 && m_pCmpT->IsNew(int(m_nSide), uint64_t(item)); }
  bool IsMissing(int32_t item) override {
    return m_pCmpT && item >= 0 && m_pCmpT->IsMissing(int(m_nSide), uint64_t(item));
  }
  bool IsMatch(int32_t item) override { return m_pCmpT && item >= 0 && m_pCmpT->IsMatch(uint64_t(item)); }
  bool IsSame(int32_t item) override { return m_pCmpT && item >= 0 && m_pCmpT->IsItemSame(uint64_t(item)); }
  bool IsEffectiveSame(int32_t item) override {
    return m_pCmpT && item >= 0 && m_pCmpT->IsItemEffectiveSame(uint64_t(item));
  }
  bool IsPendingUpdate(int32_t item) override {
    return m_pCmpT && item >= 0 && m_pCmpT->IsPendingUpdateItem(int(m_nSide), uint64_t(item));
  }
  // Here col is a result-set column, and the display row is turned into an item ID first because
  // the engine looks up a single cell's pending update by ID.
  bool IsPendingUpdate(int32_t item, int32_t col) override {
    return m_pCmpT && item >= 0 && col >= 0 &&
           m_pCmpT->IsPendingUpdateItemID(int(m_nSide), m_pCmpT->GetItemID(uint64_t(item)), uint32_t(col));
  }
  // Asks the same question about the partner cell. GetColX gives the other side's column for this
  // one, and m_nSide ^ 1 turns side 0 into 1 and 1 into 0. A column without a partner gives a
  // negative x and the answer false.
  bool IsPendingUpdateX(int32_t item, int32_t col) override {
    if (!m_pCmpT || item < 0 || col < 0) return false;
    const int64_t x = m_pCmpT->GetColX(int(m_nSide), col);
    return x >= 0 &&
           m_pCmpT->IsPendingUpdateItemID(int(m_nSide ^ 1), m_pCmpT->GetItemID(uint64_t(item)), uint32_t(x));
  }
  bool IsPendingVerify(int32_t item) override {
    return m_pCmpT && item >= 0 && m_pCmpT->IsPendingVerify(int(m_nSide), uint64_t(item));
  }
  bool IsSuccessfulUpdate(int32_t item) override {
    return m_pCmpT && item >= 0 &&
           m_pCmpT->IsSuccessfulUpdateItemID(int(m_nSide), m_pCmpT->GetItemID(uint64_t(item)));
  }
  // Takes a display column, unlike IsPendingUpdate. Unmatched columns are left out because they
  // have nothing on the other side to differ from.
  bool IsCellDif(int32_t item, int32_t col) override {
    const tagSubItem* s = GetSubItem(col);
    return m_pCmpT && s && item >= 0 && s->HasResultSetCol() && !s->m_bUnmatched &&
           m_pCmpT->IsItemEffectiveColDif(int(m_nSide), uint64_t(item), s->m_nResultSetCol);
  }
  // The column's own map is looked at first; only when it is not an image map does the row store's
  // value map for the result-set column decide.
  bool isImageValueMap(int32_t col) override {
    const tagSubItem* s = GetSubItem(col);
    if (!s) return false;
    if (s->IsImageMap()) return true;
    if (!s->HasResultSetCol() || !GetDo()) return false;
    const tagValueMap* vm = GetDo()->GetValueMap(s->m_nResultSetCol);
    return vm && vm->m_pType->Is(VALUEMAP_TYPE::IMAGE);
  }

  // ---- cell text ----------------------------------------------------------------
  const char* GetDisplayText(int32_t item, int32_t col, GETTEXT& text, uint32_t flags) override {
    const tagSubItem* s = GetSubItem(col);
    if (!s || !s->HasResultSetCol() || !m_pCmpT || item < 0) {
      text.Clear();
      return text.GetBuf();
    }
    const uint64_t id = m_pCmpT->GetItemID(uint64_t(item));
    // The value is rendered into a buffer of its own, so a failed lookup leaves the caller's text
    // untouched and falls through to the ordinary rendering below. With a map of "1" to "Yes", a
    // cell holding 1 shows "Yes" and a cell holding 7 shows 7.
    if (s->IsStrMap()) {
      // The value as the map knows it, rendered plainly.
      GETTEXT plain(std::max<uint64_t>(text.GetBufSize(), 256), STRMAP_FLAGS);
      m_pCmpT->GetDisplayTextItemID(int(m_nSide), id, uint32_t(s->m_nResultSetCol), plain, flags | 1);
      const tagValueMapStr& map = *s->m_valueMap.m_str;
      const std::string* found = nullptr;
      // NULL is matched through the map's separate null entry and is not looked up as text, so a
      // NULL cell cannot hit an entry whose key happens to be the null display text.
      if (plain.IsNULL() && map.m_bHasNull) {
        found = &map.m_strNull;
      } else if (!plain.IsNULL()) {
        auto it = map.m_map.find(plain.GetText());
        if (it != map.m_map.end()) found = &it->second;
      }
      if (found) return text.SetBuf(found->c_str(), SQLLEN(found->size()));
    }
    m_pCmpT->GetDisplayTextItemID(int(m_nSide), id, uint32_t(s->m_nResultSetCol), text, flags);
    // An image map keeps the rendered text and only adds an image ID to it. A value without an
    // entry gets no ID, so DrawItem shows its text instead of a picture.
    if (s->IsImageMap()) {
      const tagValueMapImage& map = *s->m_valueMap.m_image;
      if (text.IsNULL() && map.m_bHasNull) {
        text.SetImageID(uint32_t(map.m_nNullImage));
      } else if (!text.IsNULL()) {
        auto it = map.m_map.find(text.GetText());
        if (it != map.m_map.end()) text.SetImageID(it->second);
      }
    }
    return text.GetBuf();
  }

  // Rows show an image in their first cell (the column-settings lists).
  bool m_bItemImage = false;

 protected:
  // May be null; read it through GetDo, which falls back on the engine. The list does not delete
  // any of these pointers.
  DoT* m_pDo;
  COstrelCmp<T>* m_pCmpT;
  CListCtrlOstrelCmp<T>* m_pOtherT = nullptr;
  CWndOstrelCmp<T>* m_pWndT;
};

template <class T>
class CListCtrlOstrelCmpStat : public CListCtrlOstrelCmp<T> {
 public:
  // The same row store goes to the base as m_pDo and is kept here with its statistics type, which
  // saves a cast from GetDo.
  CListCtrlOstrelCmpStat(CWndOstrelCmp<T>* wnd, CDOstrelCmpStat<T>* rowStore, uint32_t side)
      : CListCtrlOstrelCmp<T>(wnd, rowStore, side), m_pDoStat(rowStore) {}
  CDOstrelCmpStat<T>* GetDoStat() const { return m_pDoStat; }

 protected:
  CDOstrelCmpStat<T>* m_pDoStat;
};

// Defined here because the conversion of the list to its base needs the complete list class, which
// the header control's own file only declares. The header keeps a reference, so the list has to
// outlive it.
template <class T>
CHeaderCtrlCmp<T>::CHeaderCtrlCmp(CListCtrlOstrelCmp<T>& list) : CHeaderCtrlCmpBase(list), m_listT(list) {}

template <class T>
CHeaderCtrlCmpStat<T>::CHeaderCtrlCmpStat(CListCtrlOstrelCmpStat<T>& list)
    : CHeaderCtrlCmp<T>(list), m_listStat(list) {}
