// The column settings comparison of a data comparison: the columns of its two
// result sets, paired by name (ignoring case) or by the user's stored match,
// each pair given its default settings, keyed and ordered after the left
// result set; changed settings rows are written back to the repository.
#pragma once

#include <cstdint>
#include <vector>

#include "qvcom/catalog/qvsqlcolumns.h"
#include "tlymcmp/settings/cmpsettingssubject.h"
#include "tlymcmp/settings/dostrelcmpsettings.h"

class COstrelCmpSettings : public COstrelCmpStat<TDOstrelCmpSettings> {
 public:
  using RowT = tagTDOstrelCmpSettingsBuf;
  static constexpr uint32_t WM_PROPERTIES_RETRIEVE = 34185;
  // Flag of Set and Retrieve: retrieve without waiting for both sides.
  static constexpr uint32_t RETRIEVE_NOWAIT = 4096;

  explicit COstrelCmpSettings(IOstrelCmpSettingsSubject* subject);
  ~COstrelCmpSettings() override;

  IOstrelCmpSettingsSubject* GetSubject() const { return m_pSubject; }
  CDOstrelCmpSettings* GetSettingsDo(int side) const { return static_cast<CDOstrelCmpSettings*>(GetDo(side)); }
  CQVSQLColumns& GetColumns(int side) { return m_columns[side & 1]; }
  const CQVSQLColumns& GetColumns(int side) const { return m_columns[side & 1]; }
  const CMPTYPE& GetCmpType() const;
  // The settings result-set ids this comparison holds.
  int32_t GetEffectiveSettingsRsOid(int side) const { return GetRsOid(side); }
  bool GetCaseSensitiveDflt() const { return m_bCaseSensitiveDflt; }
  void SetCaseSensitiveDflt(bool on) { m_bCaseSensitiveDflt = on; }

  // ---- binding ------------------------------------------------------------------------------
  bool AllowRowSort() const override { return false; }
  bool IsSetNA() const override;
  bool IsEffectivelySet() const;
  bool IsEffectivelySet(const NODE*) const override { return IsEffectivelySet(); }
  int32_t Set(NODE* node, uint32_t flags) override;
  int32_t Retrieve(NODE* node, uint32_t flags) override;
  // Writes pending edits, then drops the rows.
  void OnSetNA();
  // Both row stores write through this connection (none: nothing).
  void SetTransObject(CQVTr* tr) {
    for (int s : {0, 1}) GetSettingsDo(s)->SetTransObject(tr);
  }
  using COstrelCmpStat::ResetData;

  // Writes the changed settings rows: 0 written, 1 nothing may be written,
  // -1 failed (rolled back; the rows stay marked for the next write).
  int32_t Update();

  // ---- pairing and defaults ---------------------------------------------------------------------
  int32_t CompareKey(const RowT* const rows[2], const std::vector<tagColPair>& key) const override;
  void OnPreCompareResult(RowT* const rows[2], const bool missing[2]) override;
  bool IsIgnoreCol(const RowT* const rows[2], const tagColPair& pair) const override;
  bool isIgnore(const RowT* const rows[2], int64_t col) const;
  void OnPostProcessRetrieve() override;

  // ---- splitting and joining pairs ----------------------------------------------------------------
  // Splits a column pair into its two columns (the left one becomes a new
  // result); the new result's item ID after the reorder, or NONE64.
  uint64_t BreakUpCmpResult(uint64_t itemID, bool deferPost = false);
  // Joins two single columns of opposite sides into a pair; the pair's item
  // ID after the reorder, or NONE64 when they cannot be joined.
  uint64_t MergeCmpResult(uint64_t itemA, uint64_t itemB, bool deferPost = false);
  void OnBreakUpResult(RowT* const rows[2]);
  int32_t OnMergeResult(uint64_t itemID);
  // Previous-match positions again, then the result list in its order.
  void OnPostBreakUpCmpResult();
  void OnPostMergeResult(uint64_t) { OnPostBreakUpCmpResult(); }

  // ---- key sequence ----------------------------------------------------------------------------
  void SetKeySeq();
  bool KeySeqSort(const tagCmpResult& a, const tagCmpResult& b, int tieSide) const;
  size_t GetKeySeqItems(int side, std::vector<uint64_t>& items) const;
  // The largest key sequence of the side's rows in the results; 0 none.
  int16_t GetMaxKeySeq(int side, const std::vector<uint64_t>& items) const;
  // Moves every key position from `lowest` on one up, but skip's: the rows changed.
  uint32_t PushUpKeySeq(int side, int16_t lowest, const RowT* skip, const std::vector<uint64_t>& items);
  // Gives the first other row at key position `from` the position `to`.
  bool SwitchKeySeq(int side, int16_t from, int16_t to, const RowT* skip, const std::vector<uint64_t>& items);

  // ---- order -------------------------------------------------------------------------------------
  bool IsPostCompareSort() const override { return true; }
  bool PostCompareSort(const tagCmpResult& a, const tagCmpResult& b) const override;
  bool OrdinalPositionSort(const tagCmpResult& a, const tagCmpResult& b) const;

 private:
  void MarkModified(int side, RowT* row) { GetSettingsDo(side)->SetModified(row, true); }
  // The case-sensitivity default of row r (side s) of a pair or single column.
  int16_t CaseDefault(int side, const RowT* r, const RowT* o, bool pair) const;
  bool IsUpdatableType(int side, const RowT* r) const;
  // The item ID of the result holding the side's row.
  uint64_t FindItemID(int side, int64_t rowID) const;

  IOstrelCmpSettingsSubject* m_pSubject;
  CQVSQLColumns m_columns[2];
  bool m_bCaseSensitiveDflt = true;
};
