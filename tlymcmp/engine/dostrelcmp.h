// One side of a two-sided comparison: on top of the side's row store, what
// comparing needs of it. Its comparison key and compared columns, one flag
// byte per column in every row (0 equal, 1 differs, 'v' written by an
// applied update), per-column difference and update counts, the maps of
// distinct differing value pairs, and the queues of results waiting to be
// written to this side.
//
// The side asks its comparison (COstrelCmp<T>) for everything that spans
// both sides; the bodies that do live in dostrelcmpimpl.inl, included by
// ostrelcmp.h once both classes are complete.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "qvcom/dialect/qvdbmstype.h"
#include "qvcom/dialect/qvidentifier.h"
#include "qvcom/dialect/qvsqltypes.h"
#include "qvcom/odbc/qvtr.h"
#include "qvcom/runtime/qvthread.h"
#include "qvcom/values/qvgettext.h"
#include "tlymcmp/engine/cmpsidetypes.h"
#include "tlymcmp/rowstore/dostreldo.h"
#include "tlymcom/vocab/colvalue.h"
#include "tlymcom/vocab/syncvocab.h"

template <class T>
class COstrelCmp;
class COstrelScriptAs;

// Thrown by the key sort's ordering to end a sort that was told to stop.
struct CmpSortStopped {};

template <class T>
class CDOstrelCmp : public CDOstrelDo<T> {
 public:
  using Base = CDOstrelDo<T>;
  using RowT = typename Base::RowT;
  static constexpr uint8_t DifEqual = 0;
  static constexpr uint8_t DifDiffers = 1;
  static constexpr uint8_t DifVerify = 'v';
  static constexpr size_t Del = 0, Ins = 1, Upd = 2;

  CDOstrelCmp(COstrelCmp<T>* cmp, uint32_t side, uint32_t flags) : Base(cmp, side, flags), m_pCmp(cmp) {}
  // The script-as-XML worker calls into the derived store: whoever owns the
  // store stops it first (StopScriptAsXMLWait); this only joins what is left.
  ~CDOstrelCmp() override { StopScriptAsXMLWait(); }

  // ---- identity ---------------------------------------------------------------------------
  COstrelCmp<T>* GetCmp() const { return m_pCmp; }
  // The comparison whose results the store's rows belong to; an inline
  // batch store belongs to the batch's comparison while it is compared.
  void SetCmp(COstrelCmp<T>* cmp) { m_pCmp = cmp; }
  uint32_t GetSide() const { return this->GetID() & 1u; }
  CDOstrelCmp* GetDoX() const;

  // ---- binding to the column settings ------------------------------------------------------
  // The result set whose column settings this side was bound to, and the
  // other side's as seen then; -1 while unbound.
  int32_t GetSettingsRsOid() const { return m_nSettingsRsOid; }
  int32_t GetDoRsOidOther() const { return m_nDoRsOidOther; }
  // The ones the comparison has in force now, for this side and the other.
  int32_t GetEffectiveSettingsRsOid() const;
  int32_t GetEffectiveSettingsRsOidOther() const;
  // Binds the side to the settings in force. Nothing happens (changed
  // false) while both ids are the bound ones and no refresh is pending;
  // otherwise both are stored, the data object is cleared and, when an id
  // changed, OnSetDoRsOid runs: -1 when it fails, else 0.
  int32_t Set(bool& changed) override;
  // A side bound to no settings is not applicable (OnSetNA).
  virtual int32_t OnSetDoRsOid() {
    if (m_nSettingsRsOid == -1) OnSetNA();
    return 0;
  }
  virtual void OnSetNA() {}
  int64_t GetColX(int64_t col) const;
  void ClearDataObject() override {
    {
      std::lock_guard g(m_lockMaps);
      m_setMaps.clear();
      m_setCountCols.clear();
    }
    Base::ClearDataObject();
    m_vColEx.clear();
    m_vKey.clear();
    m_vCmpCols.clear();
  }

  // ---- column records ---------------------------------------------------------------------
  int64_t AddResultSetCol(tagBoundColAttr* bca, NAMEDPARMATTR* npa, const tagCmpProperty& cp,
                          const tagUpdProperty& up, int32_t colNo = -1, int32_t ordinal = -1,
                          uint64_t settingsRowID = tagRsColExCmp::NoSettingsRow) {
    uint16_t no = colNo == -1 ? dostreldo::NotResultSetCol : static_cast<uint16_t>(colNo);
    int64_t n = Base::AddResultSetCol(bca, npa, no, ordinal);
    if (n < 0) return n;
    if (m_vColEx.size() <= static_cast<size_t>(n)) m_vColEx.resize(static_cast<size_t>(n) + 1);
    tagRsColExCmp& ex = m_vColEx[static_cast<size_t>(n)];
    ex = tagRsColExCmp();
    ex.m_cp = cp;
    ex.m_up = up;
    ex.m_nSettingsRowID = settingsRowID;
    if (cp.IsKey()) AddToKey(static_cast<uint32_t>(n));
    UpdatevCmp(static_cast<uint32_t>(n), false);
    return n;
  }
  int64_t AddResultSetCol(tagBoundColAttr* bca, const tagCmpProperty& cp) {
    return AddResultSetCol(bca, nullptr, cp, tagUpdProperty());
  }
  // A value in a row and its indicator; null for a column or row not here.
  const void* LocateValue(const RowT* row, int64_t col, SQLLEN& ind) const { return this->Locate(row, col, ind); }
  virtual void OnPostProcessRetrieve() {}
  bool HasColEx(int64_t col) const { return col >= 0 && static_cast<size_t>(col) < m_vColEx.size(); }
  tagRsColExCmp* GetResultSetColEx(int64_t col) { return HasColEx(col) ? &m_vColEx[col] : nullptr; }
  const tagRsColExCmp* GetResultSetColEx(int64_t col) const { return HasColEx(col) ? &m_vColEx[col] : nullptr; }
  tagCmpProperty& GetResultSetCp(int64_t col) { return m_vColEx.at(static_cast<size_t>(col)).m_cp; }
  const tagCmpProperty& GetResultSetCp(int64_t col) const { return m_vColEx.at(static_cast<size_t>(col)).m_cp; }
  tagUpdProperty& GetResultSetUp(int64_t col) { return m_vColEx.at(static_cast<size_t>(col)).m_up; }
  const tagUpdProperty& GetResultSetUp(int64_t col) const { return m_vColEx.at(static_cast<size_t>(col)).m_up; }
  // The column's number in the result set (NotResultSetCol when it has none).
  uint16_t GetResultSetColNo(int64_t col) const {
    const auto* rs = this->GetResultSetCol(col);
    return rs ? rs->m_nColumn : dostreldo::NotResultSetCol;
  }
  // The column's unique-difference map, null while they are not counted.
  MapUniqueDif* GetResultSetUniqueDif(int64_t col) const { return HasColEx(col) ? m_vColEx[col].m_pUniqueDif : nullptr; }
  // The type name the column's settings hold; null without settings.
  virtual const char* GetColTypeName(int64_t col) const {
    (void)col;
    return nullptr;
  }
  // The column's initial value text: null for no column or an empty text.
  const char* GetInitialValue(int64_t col) const {
    if (!HasColEx(col) || m_vColEx[col].m_up.m_strInitialValue.empty()) return nullptr;
    return m_vColEx[col].m_up.m_strInitialValue.c_str();
  }
  // The same written into the converter; its NULL when there is none.
  const char* GetInitialValue(int64_t col, GETTEXT& text) const {
    const char* v = GetInitialValue(col);
    return v ? text.SetBuf(v, -3) : text.ResetToNull();
  }
  // Sets the case rule of a column bound as narrow text; other columns have none.
  void SetCpCaseSensitive(const tagBoundColAttr* attr, bool on) {
    if (!attr || attr->m_nCType != SQL_C_CHAR) return;
    const int64_t col = this->GetResultSetCol(attr);
    if (HasColEx(col)) m_vColEx[col].m_cp.m_bCaseSensitive = on;
  }
  // Column a comes before column b in the result set (the order of the
  // update-column lists).
  bool CompareResultSetColOP(uint32_t a, uint32_t b) const {
    return GetResultSetOrdinalPosition(a) < GetResultSetOrdinalPosition(b);
  }
  // The side may be written: it has a comparison, is not read-only, and the
  // comparison's allow-update property of the side is on.
  bool AllowUpdates() const;
  int32_t GetResultSetOrdinalPosition(int64_t col) const {
    const auto* rs = this->GetResultSetCol(col);
    return rs ? rs->m_nOrdinal : -1;
  }

  // ---- key and compared columns ---------------------------------------------------------------
  // Before the first key column of a greater sequence: equal sequences keep
  // their order of addition.
  size_t AddToKey(uint32_t col) {
    uint16_t seq = GetResultSetCp(col).m_nKeySeq;
    auto at = std::find_if(m_vKey.begin(), m_vKey.end(),
                           [&](uint32_t k) { return GetResultSetCp(k).m_nKeySeq > seq; });
    m_vKey.insert(at, col);
    return m_vKey.size();
  }
  size_t RemoveFromKey(uint32_t col) {
    auto at = std::find(m_vKey.begin(), m_vKey.end(), col);
    if (at == m_vKey.end()) return m_vKey.size();
    uint16_t seq = GetResultSetCp(col).m_nKeySeq;
    m_vKey.erase(at);
    for (uint32_t k : m_vKey)
      if (GetResultSetCp(k).m_nKeySeq > seq) --GetResultSetCp(k).m_nKeySeq;
    return m_vKey.size();
  }
  bool HasKey() const { return !m_vKey.empty(); }
  const std::vector<uint32_t>& GetKey() const { return m_vKey; }
  const std::vector<uint32_t>& GetCmpColumns() const { return m_vCmpCols; }
  void UpdatevCmp(uint32_t col, bool remove) {
    const tagCmpProperty& cp = GetResultSetCp(col);
    bool belongs = !remove && cp.m_bCompare && cp.m_nKeySeq == 0;
    auto at = std::find(m_vCmpCols.begin(), m_vCmpCols.end(), col);
    if (belongs && at == m_vCmpCols.end()) m_vCmpCols.push_back(col);
    if (!belongs && at != m_vCmpCols.end()) m_vCmpCols.erase(at);
  }

  // ---- column flags and difference counts ----------------------------------------------------------
  void SetColFlagsOffset(uint64_t offset) { m_nColDifOffset = static_cast<int64_t>(offset); }
  int64_t GetColDifOffset() const { return m_nColDifOffset; }
  uint8_t* ColFlags(const RowT* row) const {
    return reinterpret_cast<uint8_t*>(const_cast<RowT*>(row)) + m_nColDifOffset;
  }
  uint8_t GetColDif(const RowT* row, int64_t col) const { return row && HasColEx(col) ? ColFlags(row)[col] : 0; }
  // A flag that already holds the value is not written again: the join
  // marks every column of every row, mostly with what it held, and a
  // written line must leave the cache again (and first be had alone, where
  // the thread that fetched the row still holds it).
  void SetColDif(RowT* row, int64_t col, uint8_t v) {
    if (!row || !HasColEx(col)) return;
    uint8_t& f = ColFlags(row)[col];
    if (f != v) f = v;
  }
  bool IsColDif(const RowT* row, int64_t col) const { return GetColDif(row, col) == DifDiffers; }
  void ResetColDif(RowT* row) {
    if (!row || m_vColEx.empty()) return;
    uint8_t* f = ColFlags(row);
    const size_t n = m_vColEx.size();
    for (size_t i = 0; i < n; ++i)
      if (f[i]) {
        std::memset(f, 0, n);
        return;
      }
  }
  void ResetColDif(RowT* row, int64_t col) {
    if (GetColDif(row, col) == DifDiffers) DecrementColDifCount(col);
    SetColDif(row, col, DifEqual);
  }
  bool IsRowIDColDif(int64_t rowID, int64_t col) const { return IsColDif(this->GetRowFromIDChecked(rowID), col); }
  bool IsRowIDColVerify(int64_t rowID, int64_t col) const {
    return GetColDif(this->GetRowFromIDChecked(rowID), col) == DifVerify;
  }
  size_t GetDifColumns(std::vector<uint32_t>& out, const RowT* row) const {
    out.clear();
    for (uint32_t c = 0; c < m_vColEx.size(); ++c)
      if (IsColDif(row, c)) out.push_back(c);
    return out.size();
  }
  uint64_t IncrementColDifCount(int64_t col) { return ++m_vColEx.at(static_cast<size_t>(col)).m_nDifCount; }
  uint64_t AddColDifCount(int64_t col, uint64_t n) { return m_vColEx.at(static_cast<size_t>(col)).m_nDifCount += n; }
  uint64_t DecrementColDifCount(int64_t col) {
    uint64_t& n = m_vColEx.at(static_cast<size_t>(col)).m_nDifCount;
    return n ? --n : 0;
  }
  void ResetColDifCounters() {
    for (auto& e : m_vColEx) e.m_nDifCount = 0;
  }
  uint64_t GetColDifCount(int64_t col) const { return HasColEx(col) ? m_vColEx[col].m_nDifCount : 0; }
  // Differences not yet covered by updates queued on either side.
  uint64_t GetColEffectiveDifCount(int64_t col) const;

  // ---- column predicates ------------------------------------------------------------------
  // Whether the side's product can write a column of this type; the type
  // name tells apart types one SQL type stands for (a row-version binary is
  // written by the server alone).
  virtual bool IsUpdatesSupportedCol(int64_t col) const {
    const tagBoundColAttr* a = this->GetResultSetBCA(col);
    CQVTr* tr = this->GetTransObject();
    const char* typeName = a ? this->GetColTypeName(col) : nullptr;
    return a && tr && tr->GetDBMSTypePtr() && tr->GetDBMSType().IsUpdatable(a->m_nSQLType, typeName ? typeName : "");
  }
  bool IsIdentityWritable(int64_t col) const {
    const tagBoundColAttr* a = this->GetResultSetBCA(col);
    return a && (a->m_nIdentity <= 0 || IDENTITY_TYPE::GetFromID(static_cast<uint32_t>(a->m_nIdentity)).AllowUpdate());
  }
  bool IsUpdatableCol(int64_t col) const {
    return HasColEx(col) && m_vColEx[col].m_up.m_bUpdate && m_vColEx[col].m_cp.m_nKeySeq == 0 &&
           IsUpdatesSupportedCol(col) && IsIdentityWritable(col);
  }
  bool IsUpdateCol(int64_t col) const;
  // Stamps: a stamp column with an initial value that the comparison does not
  // make equal (unmatched, or not compared) takes the initial value with
  // every update.
  bool IsStamp(int64_t col) const { return HasColEx(col) && m_vColEx[col].m_up.m_bStamp; }
  bool IsStampInitialValue(int64_t col) const {
    return IsStamp(col) && !m_vColEx[col].m_up.m_strInitialValue.empty();
  }
  bool IsUpdateStamp(int64_t col) const;
  // A column an update of the side writes: a stamp, or one that differs
  // somewhere (in the row, for the row form).
  bool IsUpdateListCol(int64_t col, bool* isStamp = nullptr) const;
  bool IsUpdateListCol(const RowT* row, int64_t col, bool* isStamp = nullptr) const;
  // A column an insert into the side writes (see the definition).
  bool IsInsertCol(int64_t col) const;
  // The column leaves the select at the next retrieve (its settings say so).
  virtual bool IsPendingExlcudeSelect(int64_t col) const {
    (void)col;
    return false;
  }
  // The value written into the column passes through an update transform:
  // the matched source column's type is trimmed or nulled by the column's
  // update settings, or its fixed-length text is trimmed by the side's rule.
  bool IsEffectiveUpdatesTransformCol(const RTRIM& rtrim, int64_t col) const;
  // The columns a predicate holds for, in index order: their number.
  size_t GetInsertCols(std::vector<uint32_t>& out) const {
    return CollectCols(out, [this](uint32_t c) { return IsInsertCol(c); });
  }
  size_t GetUpdatableCols(std::vector<uint32_t>& out) const {
    return CollectCols(out, [this](uint32_t c) { return IsUpdatableCol(c); });
  }
  size_t GetUpdateCols(std::vector<uint32_t>& out) const {
    return CollectCols(out, [this](uint32_t c) { return IsUpdateCol(c); });
  }
  size_t GetUpdateListCols(std::vector<uint32_t>& out) const {
    return CollectCols(out, [this](uint32_t c) { return IsUpdateListCol(c); });
  }
  bool HasUpdatableCol() const {
    std::vector<uint32_t> cols;
    return GetUpdatableCols(cols) != 0;
  }
  bool HasUpdateListCol() const {
    std::vector<uint32_t> cols;
    return GetUpdateListCols(cols) != 0;
  }

  // ---- sorting and keys ----------------------------------------------------------------------
  virtual bool IsPreCompareSort() const { return true; }
  // A change of the select waits to be applied to the fetched rows.
  virtual bool IsPendingRsChange() const { return false; }
  // A pending change of the select adds (toAdd) or drops a key column.
  virtual bool IsPendingRsKey(bool toAdd) const { return false; }
  // Key order through the comparison's own ordering, so that sort order is
  // join order. A stop aborts the sort: the rows keep no order then.
  // What the key comparisons of one sort share: rows of equal keys ordered
  // by row id (force), and the worker whose stop ends the sort.
  struct tagCompareKeyParam {
    bool m_bForce = false;
    CQVThread* m_pThread = nullptr;
  };
  void SortForComparing(bool force, CQVThread* thread = nullptr);
  // The last sort for comparing left the rows in the order they were read.
  bool IsFetchOrderKept() const { return m_bFetchOrderKept; }
  // A row of the key sort: its image and its id.
  struct SortEntry {
    const RowT* m_pRow;
    uint64_t m_nID;
  };
  static constexpr uint32_t kSortStopEvery = 4096;
  const char* GetKeyStringFromID(uint64_t itemID, std::string& text, const char* sep);
  // The key text of the item at a position of the comparison's visible list;
  // null for a position outside it.
  const char* GetKeyString(int64_t index, std::string& text, const char* sep);

  // ---- the select the user sees, the key kind ------------------------------------------------------------
  // The select text the side runs, as shown to the user (a data comparison's
  // stores supply it); empty here.
  virtual const char* GetVirtualSQLSelect(std::string& text, uint32_t flags) {
    (void)flags;
    text.clear();
    return text.c_str();
  }
  // The side's key came from a unique index rather than a primary key.
  virtual bool IsAKKeySeq() const { return false; }
  // The rows the last streamed (inline) retrieve fetched; none here.
  virtual uint64_t GetFetchedInlineCount() const { return 0; }

  // ---- script as XML --------------------------------------------------------------------------------
  // Scripts the rows of the items (positions in the comparison's visible
  // list; an item without a row on this side gives -1) on a worker of its
  // own: 0 started, 1 a run is still going, -1 not started (reported). With
  // flag 0x100 the call returns once the engine sets its event (or the run
  // ended).
  static constexpr uint32_t SCRIPTASXML_WAIT = 0x100;
  int32_t ScriptAsXMLThread(const std::vector<uint64_t>& items, COstrelScriptAs* scriptAs, uint32_t flags);
  virtual CQVThread* GetThreadScriptAsXML() const { return m_pThreadXML.get(); }
  virtual bool IsScriptAsXMLRunning() const { return m_pThreadXML && m_pThreadXML->IsRunning(); }
  virtual int32_t GetPercentDoneScriptAsXML() const { return m_pThreadXML ? m_pThreadXML->GetPercentDone() : -2; }
  void StopScriptAsXMLWait() {
    if (!m_pThreadXML) return;
    m_pThreadXML->SignalStop();
    m_pThreadXML->Join();
  }
  // Writes the rows through the engine: its result; -1 when this store
  // has nothing to write.
  virtual int32_t ScriptAsXML(const std::vector<int64_t>& rows, COstrelScriptAs& scriptAs, uint32_t flags) {
    (void)rows, (void)scriptAs, (void)flags;
    return -1;
  }

  // ---- unique-difference maps -------------------------------------------------------------------
  MapUniqueDif* CreateUniqueDifMap(uint32_t col);
  void AddUniqueDifMap(uint32_t col, MapUniqueDif* map) {
    std::lock_guard g(m_lockMaps);
    m_setMaps.insert(map);
    m_setCountCols.insert(col);
    if (HasColEx(col)) m_vColEx[col].m_pUniqueDif = map;
  }
  void RemoveUniqueDifMap(uint32_t col, MapUniqueDif* map) {
    std::lock_guard g(m_lockMaps);
    m_setMaps.erase(map);
    m_setCountCols.erase(col);
    if (HasColEx(col) && m_vColEx[col].m_pUniqueDif == map) m_vColEx[col].m_pUniqueDif = nullptr;
  }
  bool IsCountUniqueDif(int64_t col) const { return HasColEx(col) && m_vColEx[col].m_pUniqueDif; }
  bool HasCountUniqueDifCol() const { return !m_setCountCols.empty(); }
  // The columns whose unique differences are counted.
  std::set<uint32_t> GetCountUniqueDifCols() const {
    std::lock_guard g(m_lockMaps);
    return m_setCountCols;
  }
  uint64_t GetColEffectiveUniqueDifCount(int64_t col) const {
    return IsCountUniqueDif(col) ? m_vColEx[col].m_pUniqueDif->GetCount() : 0;
  }
  // Add or remove the pair of values of rows[0] col cols[0] and rows[1]
  // col cols[1] in this side's map: 1 the pair was (still is) there, 0 new
  // (gone), -1 no map or no such pair.
  int32_t AddDifVal(const RowT* const rows[2], const uint32_t cols[2]);
  int32_t RemoveDifVal(const RowT* const rows[2], const uint32_t cols[2]);
  void AddDifValBoth(uint64_t itemID, uint32_t col);
  void RemoveDifValBoth(uint64_t itemID, uint32_t col);
  void ClearUniqueDif(int64_t col) {
    if (!IsCountUniqueDif(col)) return;
    MapUniqueDif* m = m_vColEx[col].m_pUniqueDif;
    std::lock_guard g(m->m_lock);
    m->m_map.clear();
  }
  void ClearUniqueDif() {
    std::lock_guard g(m_lockMaps);
    for (MapUniqueDif* m : m_setMaps) {
      std::lock_guard g2(m->m_lock);
      m->m_map.clear();
    }
  }
  int32_t GetColUniqueToolTipText(uint32_t col, std::ostream& os, uint32_t maxLines);

  // ---- pending queues ------------------------------------------------------------------------------
  // Every queue operation holds its queue's lock: a column recompare removes
  // entries while a save pops them.
  void AddPendingDelete(uint64_t itemID) { PushPending(Del, itemID); }
  void AddPendingInsert(uint64_t itemID) { PushPending(Ins, itemID); }
  // front: queued before the rest (a row to be written again first).
  uint16_t AddPendingUpdate(uint64_t itemID, bool front = false);
  int32_t AddPendingUpdateDif(uint32_t col);
  void PopFirstPendingDelete() { PopPending(Del); }
  void PopFirstPendingInsert() { PopPending(Ins); }
  void PopFirstPendingUpdate() {
    uint64_t id;
    {
      std::lock_guard g(m_lockQueue[Upd]);
      if (m_qPending[Upd].empty()) return;
      id = m_qPending[Upd].front();
      m_qPending[Upd].pop_front();
    }
    ResetUpdates(id, false);
  }
  int32_t RemovePending(uint64_t itemID, size_t type) {
    std::lock_guard g(m_lockQueue[type]);
    auto& q = m_qPending[type];
    auto at = std::find(q.begin(), q.end(), itemID);
    if (at == q.end()) return 0;
    q.erase(at);
    return 1;
  }
  int32_t RemovePendingDelete(uint64_t itemID) { return RemovePending(itemID, Del); }
  int32_t RemovePendingInsert(uint64_t itemID) { return RemovePending(itemID, Ins); }
  int32_t RemoveFromPendingUpdQueue(uint64_t itemID) { return RemovePending(itemID, Upd); }
  uint16_t RemovePendingUpdate(uint64_t itemID) {
    uint16_t n = ResetUpdates(itemID, false);
    if (n) RemoveFromPendingUpdQueue(itemID);
    return n;
  }
  uint64_t GetPending(size_t type, uint64_t i) const {
    std::lock_guard g(m_lockQueue[type]);
    if (i >= m_qPending[type].size()) throw std::out_of_range("pending queue index");
    return m_qPending[type][i];
  }
  uint64_t GetPendingDelete(uint64_t i) const { return GetPending(Del, i); }
  uint64_t GetPendingInsert(uint64_t i) const { return GetPending(Ins, i); }
  uint64_t GetPendingUpdate(uint64_t i) const { return GetPending(Upd, i); }
  uint64_t GetPendingUpdatesCount(size_t type) const {
    std::lock_guard g(m_lockQueue[type]);
    return m_qPending[type].size();
  }
  uint64_t GetPendingDeleteCount() const { return GetPendingUpdatesCount(Del); }
  uint64_t GetPendingInsertCount() const { return GetPendingUpdatesCount(Ins); }
  uint64_t GetPendingUpdateCount() const { return GetPendingUpdatesCount(Upd); }
  bool IsUpdatesPending(size_t type) const { return GetPendingUpdatesCount(type) != 0; }
  bool IsUpdatesPending() const { return IsUpdatesPending(Del) || IsUpdatesPending(Ins) || IsUpdatesPending(Upd); }
  size_t GetPendings(size_t type, std::vector<uint64_t>& out) const {
    std::lock_guard g(m_lockQueue[type]);
    out.assign(m_qPending[type].begin(), m_qPending[type].end());
    return out.size();
  }

  // Empties a queue as it stands, leaving the rows' pending columns alone:
  // a save that renumbers the results queues them again with Requeue.
  void TakePendings(size_t type, std::vector<uint64_t>& out) {
    std::lock_guard g(m_lockQueue[type]);
    out.assign(m_qPending[type].begin(), m_qPending[type].end());
    m_qPending[type].clear();
  }
  void Requeue(size_t type, uint64_t itemID) { PushPending(type, itemID); }
  // Queues a row taken from the queue back before the rest, with what an
  // update marks pending.
  void RequeueFront(size_t type, uint64_t itemID) {
    if (type == Upd)
      AddPendingUpdate(itemID, true);
    else
      PushPending(type, itemID, true);
  }

  // ---- update-column lists and counts -----------------------------------------------------------
  void AddToUpdList(int list, uint32_t col) {
    std::lock_guard g(m_lockUpdList[list & 1]);
    auto& v = m_vUpdList[list & 1];
    v.push_back(col);
    std::stable_sort(v.begin(), v.end(), [this](uint32_t a, uint32_t b) { return CompareResultSetColOP(a, b); });
  }
  void RemoveFromUpdList(int list, uint32_t col) {
    std::lock_guard g(m_lockUpdList[list & 1]);
    auto& v = m_vUpdList[list & 1];
    auto at = std::find(v.begin(), v.end(), col);
    if (at != v.end()) v.erase(at);
  }
  size_t GetUpdateColumns(std::vector<uint32_t>& out, int list) const {
    std::lock_guard g(m_lockUpdList[list & 1]);
    out = m_vUpdList[list & 1];
    return out.size();
  }
  size_t GetUpdatedColumns(std::vector<uint32_t>& out) const { return GetUpdateColumns(out, 0); }
  size_t GetPendingUpdColumns(std::vector<uint32_t>& out) const { return GetUpdateColumns(out, 1); }
  uint64_t GetColUpdCount(int list, int64_t col) const { return HasColEx(col) ? m_vColEx[col].m_nUpdCount[list & 1] : 0; }
  // One more (or one less) applied (list 0) or pending (list 1) update of the
  // column: it joins the list on its first and leaves it on its last.
  void IncrementColUpdCount(int list, uint32_t col) {
    if (!HasColEx(col)) return;
    if (m_vColEx[col].m_nUpdCount[list & 1]++ == 0) AddToUpdList(list, col);
  }
  void DecrementColUpdCount(int list, uint32_t col) {
    if (!HasColEx(col)) return;
    uint64_t& n = m_vColEx[col].m_nUpdCount[list & 1];
    if (n && --n == 0) RemoveFromUpdList(list, col);
  }
  void ResetColPendingUpdCounters() {
    for (auto& e : m_vColEx) e.m_nUpdCount[1] = 0;
  }
  uint16_t ResetUpdates(const RowT* row, uint32_t col, bool dryRun);
  uint16_t ResetUpdates(uint64_t itemID, bool dryRun);
  void SetColUpdatable(const char* columnName, bool on);
  // Before a recompare: queued work, failed writes and difference counts
  // go, applied counts stay.
  void ReTallymatchPrep() {
    ClearUpdatesErrors(CQVThread::GetWorkerThread());
    ResetColPendingUpdCounters();
    {
      std::lock_guard g(m_lockUpdList[1]);
      m_vUpdList[1].clear();
    }
    for (size_t t : {Del, Ins, Upd}) {
      std::lock_guard g(m_lockQueue[t]);
      m_qPending[t].clear();
    }
    ResetColDifCounters();
    SortForComparing(true);
  }
  void ResetData(uint32_t flags) override {
    Base::ResetData(flags);
    for (size_t t : {Del, Ins, Upd}) {
      std::lock_guard g(m_lockQueue[t]);
      m_qPending[t].clear();
    }
    for (int l : {0, 1}) {
      std::lock_guard g(m_lockUpdList[l]);
      m_vUpdList[l].clear();
    }
    for (size_t t : {Del, Ins, Upd}) {
      std::lock_guard g(m_lockQueue[t]);
      m_qError[t].clear();
      m_nApplied[t] = 0;
      m_nErrors[t] = 0;
    }
    for (auto& e : m_vColEx) e.m_nDifCount = e.m_nUpdCount[0] = e.m_nUpdCount[1] = 0;
    ClearUniqueDif();
  }

  // ---- rows written and rows failed by a save ----------------------------------------------------
  // Kept per update type by the save that writes this side; the first
  // applied row and the last one taken back, the first error and the
  // clearing of the errors are told to the comparison.
  uint64_t GetUpdatedRowCount(size_t type) const { return m_nApplied[type % 3].load(); }
  uint64_t GetUpdatedRowCount() const { return GetUpdatedRowCount(Upd); }
  uint64_t GetDeletedRowCount() const { return GetUpdatedRowCount(Del); }
  uint64_t GetInsertedRowCount() const { return GetUpdatedRowCount(Ins); }
  void IncrementUpdatedRowCount(CQVThread* thread, size_t type) {
    if (m_nApplied[type % 3]++ == 0) OnFirstUpdate(thread, type % 3);
  }
  void DecrementUpdatedRowCount(CQVThread* thread, size_t type) {
    uint64_t n = m_nApplied[type % 3].load();
    while (n && !m_nApplied[type % 3].compare_exchange_weak(n, n - 1)) {
    }
    if (n == 1) OnRemoveLastUpdate(thread, type % 3);
  }
  virtual uint64_t GetUpdatesErrorCount(size_t type) const { return m_nErrors[type % 3].load(); }
  // The errors of the three types together: what the error limit is held to.
  virtual uint64_t GetUpdatesErrorCount() const {
    return GetUpdatesErrorCount(Del) + GetUpdatesErrorCount(Ins) + GetUpdatesErrorCount(Upd);
  }
  virtual void IncrementErrorCount(CQVThread* thread, size_t type) {
    if (m_nErrors[type % 3]++ == 0) OnFirstUpdateError(thread, type % 3);
  }
  // The result whose write failed joins the type's error queue.
  void AddUpdateError(size_t type, uint64_t itemID) {
    std::lock_guard g(m_lockQueue[type % 3]);
    m_qError[type % 3].push_back(itemID);
  }
  size_t GetUpdateErrors(size_t type, std::vector<uint64_t>& out) const {
    std::lock_guard g(m_lockQueue[type % 3]);
    out.assign(m_qError[type % 3].begin(), m_qError[type % 3].end());
    return out.size();
  }
  // Empties the type's error queue as it stands, marks and count untouched:
  // results renumbered by a save are queued again with AddUpdateError.
  void TakeUpdateErrors(size_t type, std::vector<uint64_t>& out) {
    std::lock_guard g(m_lockQueue[type % 3]);
    out.assign(m_qError[type % 3].begin(), m_qError[type % 3].end());
    m_qError[type % 3].clear();
  }
  // The type's failed results lose their error marks; the queue and the
  // count start again from nothing.
  void ClearUpdatesErrors(size_t type, CQVThread* thread);
  void ClearUpdatesErrors(CQVThread* thread) {
    for (size_t t : {Del, Ins, Upd}) ClearUpdatesErrors(t, thread);
  }
  // The types the synchronisation item asks for.
  template <class Item>
  void ClearUpdatesErrors(const Item& item, CQVThread* thread) {
    for (size_t t : {Del, Ins, Upd})
      if (item.IsUpdType(SYNCITEM_UPDTYPE::GetFromID(static_cast<uint32_t>(t)))) ClearUpdatesErrors(t, thread);
  }
  // The counts the comparison hears of, with this side.
  void OnFirstUpdate(CQVThread* thread, size_t type);
  void OnRemoveLastUpdate(CQVThread* thread, size_t type);
  void OnFirstUpdateError(CQVThread* thread, size_t type);
  void OnClearUpdateError(CQVThread* thread, size_t type);

  // ---- duplicate keys -------------------------------------------------------------------------
  // Rows whose key another row of this side shares: a where clause on the
  // key would write all of them, so the synchroniser refuses them.
  void ClearDuplicateKeys() { m_setDupRows.clear(); }
  void AddDuplicateKeyRow(uint64_t rowID) { m_setDupRows.insert(rowID); }
  bool IsDuplicateKeyRow(int64_t rowID) const { return rowID >= 0 && m_setDupRows.count(static_cast<uint64_t>(rowID)); }
  size_t GetDuplicateKeyRowCount() const { return m_setDupRows.size(); }

  // The update read lock a save holds while it reads this side's rows.
  virtual bool AcquireUpReadLock(uint32_t /*timeoutMs*/) { return true; }
  virtual void ReleaseUpReadLock() {}

 protected:
  void PushPending(size_t type, uint64_t itemID, bool front = false) {
    std::lock_guard g(m_lockQueue[type]);
    if (front)
      m_qPending[type].push_front(itemID);
    else
      m_qPending[type].push_back(itemID);
  }
  void PopPending(size_t type) {
    std::lock_guard g(m_lockQueue[type]);
    if (!m_qPending[type].empty()) m_qPending[type].pop_front();
  }
  void ReadDifVal(const RowT* row, uint32_t col, tagDifVal& out) const {
    SQLLEN ind;
    const void* v = this->Locate(row, col, ind);
    out = v ? tagDifVal(ind, v) : tagDifVal();
  }
  void WriteValueText(uint32_t col, const tagDifVal& v, std::ostream& os) const;
  void ChangeDifCounts(uint64_t itemID, uint32_t col, bool add);
  template <class F>
  size_t CollectCols(std::vector<uint32_t>& out, F take) const {
    out.clear();
    for (uint32_t c = 0; c < m_vColEx.size(); ++c)
      if (take(c)) out.push_back(c);
    return out.size();
  }

  COstrelCmp<T>* m_pCmp;
  int32_t m_nSettingsRsOid = -1;
  int32_t m_nDoRsOidOther = -1;
  int64_t m_nColDifOffset = 0;
  std::vector<tagRsColExCmp> m_vColEx;
  std::vector<uint32_t> m_vKey;
  std::vector<uint32_t> m_vCmpCols;
  std::vector<uint32_t> m_vUpdList[2];
  mutable std::mutex m_lockUpdList[2];
  std::set<MapUniqueDif*> m_setMaps;
  std::set<uint32_t> m_setCountCols;
  mutable std::mutex m_lockMaps;
  std::deque<uint64_t> m_qPending[3];
  std::deque<uint64_t> m_qError[3];  // under the type's queue lock
  std::atomic<uint64_t> m_nApplied[3] = {0, 0, 0};
  std::atomic<uint64_t> m_nErrors[3] = {0, 0, 0};
  mutable std::mutex m_lockQueue[3];
  std::set<uint64_t> m_setDupRows;
  bool m_bFetchOrderKept = true;
  std::vector<std::unique_ptr<MapUniqueDif>> m_vOwnedMaps;

 private:
  struct tagScriptAsXMLParam;
  static uint32_t ScriptAsXMLProc(void* param);
  std::unique_ptr<CQVThread> m_pThreadXML;
};
