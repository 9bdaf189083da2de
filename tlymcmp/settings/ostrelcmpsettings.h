// The column settings comparison of a data comparison: the columns of its two
// result sets, paired by name (ignoring case) or by the user's stored match,
// each pair given its default settings, keyed and ordered after the left
// result set; changed settings rows are written back to the repository.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "qvcom/catalog/qvsqlcolumns.h"
#include "qvcom/runtime/qvlock.h"
#include "tlymcom/vocab/valuedisplay.h"
#include "tlymcmp/settings/cmpcolinfo.h"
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
  CDOstrelCmpSettings* GetDoSettings(int side) const { return GetSettingsDo(side); }
  IOstrelCmpSettingsSubject* GetSubjectBase() const { return m_pSubject; }
  // A row is selected when it exists and its select indicator is set and not 0.
  static bool isSelect(const RowT* row) { return row && row->select_ind_ind != SQL_NULL_DATA && row->select_ind != 0; }
  // A column may join the key while its row has no key sequence.
  static bool GetAddToKeyState(const RowT* row) { return row && row->key_seq_ind == SQL_NULL_DATA; }
  // Tells the subject's window; nothing without a subject.
  void NotifySubjectParentWindow(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (m_pSubject) m_pSubject->NotifyCmpWindow(message, wParam, lParam);
  }
  // The same, waiting until the window has handled it (the message's one
  // value is wParam).
  void NotifySubjectParentWindowWait(uint32_t message, uintptr_t wParam) {
    if (m_pSubject) m_pSubject->NotifyCmpWindowWait(message, intptr_t(wParam));
  }
  // The side's primary-key column names, in key order; and its result-set
  // key's column names, in key order, with their count.
  size_t GetSubjectPKColumns(std::vector<std::string>& out, int side) const;
  size_t GetSubjectRsKey(std::vector<std::string>& out, int side) const;
  // The columns of the column-name and other-column-name values in the
  // side's settings rows.
  int64_t GetColNumColumnName(int side) const;
  int64_t GetColNumColumnNameOther(int side) const;

  // ---- binding ------------------------------------------------------------------------------
  bool AllowRowSort() const override { return false; }
  // Columns are paired by name (or as the user matched them), never by a
  // comparison key: a missing key is nothing to warn of.
  bool IsComparisonKeyNecessary() const override { return false; }
  bool IsSetNA() const override;
  bool IsEffectivelySet() const;
  bool IsEffectivelySet(const NODE*) const override { return IsEffectivelySet(); }
  int32_t Set(NODE* node, uint32_t flags) override;
  int32_t Retrieve(NODE* node, uint32_t flags) override;
  // Clear Settings: the stored settings of the two result sets go (the next
  // retrieve pairs the columns again with their defaults), then the rows.
  // 1 when cleared, 0 when flags ask to try and another clear runs, -1 when
  // the stored settings could not be deleted (the hub holds the message;
  // nothing is cleared).
  int32_t ClearComparison(uint32_t flags);
  // Writes pending edits, then drops the rows.
  void OnSetNA();
  using COstrelCmpStat::ResetData;

  // Writes the changed settings rows: 0 written, 1 nothing may be written,
  // -1 failed (rolled back; the rows stay marked for the next write).
  int32_t Update();

  // ---- pairing and defaults ---------------------------------------------------------------------
  int32_t CompareKey(const RowT* const rows[2], const std::vector<tagColPair>& key) const override;
  bool IsKeyOrderOfPairs() const override { return false; }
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

  // ---- lookups ---------------------------------------------------------------------------------
  // The pair of names a column-name map is keyed by.
  struct tagColNamePair {
    char m_szName[257] = {};
    char m_szOther[257] = {};
    tagColNamePair(const char* name, const char* other);
    bool operator<(const tagColNamePair& o) const;
  };
  bool AllowCpEdit() const;
  bool AllowUpEdit(int side) const;
  // Whether the update settings of the side's row may be edited: a selected
  // row the data comparison may write, of a type the side's product writes
  // and compares with the other row's (when there is one).
  bool GetEnableUpSettings(int side, const RowT* own, const RowT* other) const;
  void GetItemInfo(int side, uint64_t itemID, RowT*& own, RowT*& other, bool& otherMissing,
                   const PlaceHolderType*& placeHolder) const;
  const char* GetColumnName(int side, uint64_t itemID) const;
  const char* GetColumnNameOther(const char* name, int side) const;
  int64_t GetItemIDFromColumnName(int side, const char* name) const;
  int64_t GetItemIDFromRowID(int side, int64_t rowID) const;
  RowT* GetRowFromColumnName(const char* name, int side) const;
  const char* GetColTypeNameFromRowID(int side, int64_t rowID) const;
  virtual const char* GetIdentityColumnName(int side) const;
  // The matched pairs whose names differ: their visible positions (-1 held
  // back) and item IDs.
  void GetMatchAllItems(std::vector<int64_t>& items, std::vector<uint64_t>& itemIDs) const;
  // Complete, selected pairs of which a row is not compared; -1 when the
  // results are being changed.
  uint32_t GetRowIgnoreCount() const;
  // The column counts a data comparison shows from these settings: the
  // side's columns without a pair, the matched pairs left out; -1 before the
  // settings are compared.
  int16_t GetDataColNewCount(int side) const;
  int16_t GetDataColIgnoreCount() const;
  size_t SetColNamePairMap(std::map<tagColNamePair, uint32_t>& map, int side) const;
  // Stores a tolerance (0 makes it NULL) and marks the row for the next write.
  int32_t SetTolerance(int side, RowT* row, bool flag, double value);
  static uint32_t CalcDefaultDisplayWidth(const RowT* row0, const RowT* row1);
  static uint32_t CalcDefaultDisplayWidthChar(uint64_t size);

  // ---- the settings list's own columns (cmpsettingscolinfo.cpp) -----------------------------------
  // The side's result-set key is an alternate key (its key column reads "AK").
  bool IsAKKeySeq(int side) const { return m_pSubject && m_pSubject->IsAKKeySeq(side); }
  // The settings columns the list shows, one entry per list column holding
  // both sides; the two lists and counts are only emptied.
  uint32_t GetColInfo(std::vector<tagColInfo>& infos, std::vector<uint64_t>& listed, std::vector<uint64_t>& filteredOut,
                      uint32_t& count1, uint32_t& count2, const tagCmpColFilterOption& opt) const;
  void AddDoColInfo(std::vector<tagDOColInfo>& list, const char* name, const char* label, int32_t align,
                    int32_t image) const;

  // ---- edit commands -----------------------------------------------------------------------------
  static constexpr uint32_t WM_SETTINGS_COMMAND_END = 34279;
  static constexpr uint32_t WM_CP_CHANGED = 34268;
  static constexpr uint32_t WM_UP_CHANGED = 34269;
  static constexpr uint32_t WM_CP_KEY_CHANGED = 34225;
  // Per-pair result flags of the edit commands.
  static constexpr uint32_t CMD_SELECT_CHANGED = 1;
  static constexpr uint32_t CMD_CHAR_KEY_ADDED = 2;
  static constexpr uint32_t CMD_KEY_CHANGED = 4;
  static constexpr uint32_t CMD_RECOMPARE_STARTED = 8;
  static constexpr uint32_t CMD_APPLIED = 16;
  // The changed rows could not be written; they stay marked for the next write.
  static constexpr uint32_t CMD_WRITE_FAILED = 32;

  class SettingsCmd {
   public:
    explicit SettingsCmd(COstrelCmpSettings* settings) : m_pSettings(settings) {}
    virtual ~SettingsCmd() = default;
    virtual bool IsRecompareItem() const { return true; }
    virtual bool IsUpdateSettings() const { return true; }
    COstrelCmpSettings* GetSettings() const { return m_pSettings; }

   protected:
    COstrelCmpSettings* m_pSettings;
  };
  class CpCmd : public SettingsCmd {
   public:
    using SettingsCmd::SettingsCmd;
    virtual int32_t Apply(uint64_t itemID);
    virtual void NotifyChanged(int32_t result);
  };
  class CpStateCmd : public CpCmd {
   public:
    using CpCmd::CpCmd;
    virtual void OnCmmandEnd(uint32_t /*count*/, bool /*value*/, uint32_t /*flags*/) {}
  };
  class CpKeyCmd : public CpStateCmd {
   public:
    using CpStateCmd::CpStateCmd;
    void OnCmmandEnd(uint32_t count, bool value, uint32_t flags) override;
  };
  class CpParseAsCmd : public CpCmd {
   public:
    using CpCmd::CpCmd;
    // The code a parse-type choice stores: choosing the type the column has clears it.
    const char* GetValue(const char* code, int side, const RowT* own, const RowT* other, bool otherMissing,
                         const PlaceHolderType* placeHolder, bool flag) const;
  };
  class CpUnmatchCmd : public CpCmd {
   public:
    using CpCmd::CpCmd;
    bool IsRecompareItem() const override { return false; }
  };
  class CpMatchToCmd : public CpCmd {
   public:
    using CpCmd::CpCmd;
    bool IsRecompareItem() const override { return false; }
    int32_t Apply(uint64_t) override { return 1; }
  };
  class HideStateCmd : public SettingsCmd {
   public:
    using SettingsCmd::SettingsCmd;
  };
  class SetExtCmd : public SettingsCmd {
   public:
    using SettingsCmd::SettingsCmd;
    bool IsRecompareItem() const override { return false; }
    bool IsUpdateSettings() const override { return false; }
  };
  class CountUniqueDifStateCmd : public SettingsCmd {
   public:
    using SettingsCmd::SettingsCmd;
    bool IsRecompareItem() const override { return false; }
  };
  class UPCMD : public SettingsCmd {
   public:
    UPCMD(COstrelCmpSettings* settings, uint32_t side) : SettingsCmd(settings), m_nSide(side & 1) {}
    uint32_t GetSide() const { return m_nSide; }
    virtual void NotifyChanged(int32_t result);

   protected:
    uint32_t m_nSide;
  };
  class UpStateCmd : public UPCMD {
   public:
    using UPCMD::UPCMD;
    virtual void OnCmmandEnd(uint32_t /*count*/, bool /*value*/, uint32_t /*flags*/) {}
  };
  class UpStrCmd : public UPCMD {
   public:
    using UPCMD::UPCMD;
  };
  class UpInitialValueCmd : public UpStrCmd {
   public:
    using UpStrCmd::UpStrCmd;
  };

  using ItemIDs = std::vector<uint64_t>;
  // Each returns 0 when background work was started for a changed pair, 1
  // when changes were applied without, -1 when nothing was applied.
  int32_t OnCpIgnore(int side, const ItemIDs& items, bool ignore, uint32_t& flags);
  int32_t OnCpExcludeSelect(int side, const ItemIDs& items, bool exclude, uint32_t& flags);
  int32_t OnCpCaseInsensitive(int side, const ItemIDs& items, bool insensitive, uint32_t& flags);
  int32_t OnCpLeftTrim(int side, const ItemIDs& items, bool on, uint32_t& flags);
  int32_t OnCpRightTrim(int side, const ItemIDs& items, bool on, uint32_t& flags);
  int32_t OnCpNillIsNull(int side, const ItemIDs& items, bool on, uint32_t& flags);
  int32_t OnCpZeroIsNull(int side, const ItemIDs& items, bool on, uint32_t& flags);
  int32_t OnCpKey(int side, const ItemIDs& items, bool add, uint32_t& flags);
  int32_t OnCpSetParseType(int side, const ItemIDs& items, const char* code, uint32_t& flags);
  int32_t OnCpMatchToEx(int side, const ItemIDs& items, uint64_t target, uint32_t& flags);
  int32_t OnCpMatchTo(int side, uint64_t itemID, uint64_t target);
  int32_t OnCpMatchToAll(int side);
  int32_t OnCpUnmatch(int side, const ItemIDs& items, bool value, uint32_t& flags);
  int32_t OnCountUniqueDif(int side, const ItemIDs& items, bool count, uint32_t& flags);
  int32_t OnSetHide(int side, const ItemIDs& items, bool hide, uint32_t& flags);
  // Shows one column pair again.
  int32_t OnClearHide(int side, uint64_t itemID) {
    uint32_t flags = 0;
    return OnSetHide(side, ItemIDs{itemID}, false, flags);
  }
  int32_t OnSetExt(int side, const ItemIDs& items, const char* ext, uint32_t& flags);
  int32_t OnUpExcludeUpdate(int side, const ItemIDs& items, bool exclude, uint32_t& flags);
  int32_t OnUpRightTrim(int side, const ItemIDs& items, bool on, uint32_t& flags);
  int32_t OnUpNillIsNull(int side, const ItemIDs& items, bool on, uint32_t& flags);
  int32_t OnUpZeroIsNull(int side, const ItemIDs& items, bool on, uint32_t& flags);
  int32_t OnUpStamp(int side, const ItemIDs& items, bool on, uint32_t& flags);
  int32_t OnUpInitialValue(int side, const ItemIDs& items, const char* value, uint32_t& flags);

  // Per-pair bodies of the operations above (side, item, own row, other
  // row, other missing, place holder, value, per-pair flags): 0 changed, 1
  // unchanged, -1 refused; the extension's body answers its write instead.
  template <class V>
  using BodyFn = int32_t(int side, uint64_t item, RowT* own, RowT* other, bool otherMissing, const PlaceHolderType* ph,
                         V value, uint32_t& flags);
  BodyFn<bool> OnCpIgnoreEx, OnCpExcludeSelectEx, OnCpCaseInsensitiveEx, OnCpLeftTrimEx, OnCpRightTrimEx,
      OnCpNillIsNullEx, OnCpZeroIsNullEx, OnCpKeyEx, OnCpUnmatchEx, OnCountUniqueDifEx, OnSetHideEx,
      OnUpExcludeUpdateEx, OnUpRightTrimEx, OnUpNillIsNullEx, OnUpZeroIsNullEx, OnUpStampEx;
  BodyFn<const char*> OnCpSetParseTypeEx, OnSetExtEx, OnUpInitialValueEx;
  BodyFn<uint64_t> OnCpMatchToEx;

  // Per-pair predicates: enable, check and a third answer.
  using Pred = void (COstrelCmpSettings::*)(int, const RowT*, const RowT*, bool&, bool&, bool&) const;
  void OnUpdateCpIgnoreEx(int side, const RowT* own, const RowT* other, bool& en, bool& check, bool& third) const;
  void OnUpdateCpExcludeSelectEx(int side, const RowT* own, const RowT* other, bool& en, bool& check,
                                 bool& third) const;
  void OnUpdateCpCaseInsensitiveEx(int side, const RowT* own, const RowT* other, bool& en, bool& check,
                                   bool& third) const;
  void OnUpdateCpLeftTrimEx(int side, const RowT* own, const RowT* other, bool& en, bool& check, bool& third) const;
  void OnUpdateCpRightTrimEx(int side, const RowT* own, const RowT* other, bool& en, bool& check, bool& third) const;
  void OnUpdateCpNillIsNullEx(int side, const RowT* own, const RowT* other, bool& en, bool& check,
                              bool& third) const;
  void OnUpdateCpZeroIsNullEx(int side, const RowT* own, const RowT* other, bool& en, bool& check,
                              bool& third) const;
  void OnUpdateCpKeyEx(int side, const RowT* own, const RowT* other, bool& en, bool& check, bool& third) const;
  void OnUpdateCpSetParseTypeEx(int side, const RowT* own, const RowT* other, bool& en, bool& check,
                                bool& third) const;
  void OnUpdateCpMmatchToEx(int side, const RowT* own, const RowT* other, bool& en, bool& check, bool& third) const;
  void OnUpdateCpUnmatchEx(int side, const RowT* own, const RowT* other, bool& en, bool& check, bool& third) const;
  void OnUpdateCountUniqueDifEx(int side, const RowT* own, const RowT* other, bool& en, bool& check,
                                bool& third) const;
  void OnUpdateSetHideEx(int side, const RowT* own, const RowT* other, bool& en, bool& check, bool& third) const;
  void OnUpdateSetExtEx(int side, const RowT* own, const RowT* other, bool& en, bool& check, bool& third) const;
  void OnUpdateUpExcludeUpdateEx(int side, const RowT* own, const RowT* other, bool& en, bool& check,
                                 bool& third) const;
  void OnUpdateUpNillIsNullEx(int side, const RowT* own, const RowT* other, bool& en, bool& check,
                              bool& third) const;
  void OnUpdateUpZeroIsNullEx(int side, const RowT* own, const RowT* other, bool& en, bool& check,
                              bool& third) const;
  // Checked without being enabled for fixed-length text that the side's
  // update right-trim rule trims whole.
  void OnUpdateUpRightTrimEx(int side, const RowT* own, const RowT* other, bool& en, bool& check, bool& third) const;
  void OnUpdateUpStampEx(int side, const RowT* own, const RowT* other, bool& en, bool& check, bool& third) const;
  void OnUpdateUpInitialValueEx(int side, const RowT* own, const RowT* other, bool& en, bool& check,
                                bool& third) const;
  // Asked by the views only.
  void OnUpdateCpParseTypeEx(int side, const RowT* own, const RowT* other, bool& en, bool& check, bool& third) const;
  void OnUpdateCpParseTypeSQLEx(int side, const RowT* own, const RowT* other, bool& en, bool& check,
                                bool& third) const;
  void OnUpdateCpParseTypeTextEx(int side, const RowT* own, const RowT* other, bool& en, bool& check,
                                 bool& third) const;
  void OnUpdateCpClearParseTypeEx(int side, const RowT* own, const RowT* other, bool& en, bool& check,
                                  bool& third) const;
  void OnUpdateCpToleranceEx(int side, const RowT* own, const RowT* other, bool& en, bool& check, bool& third) const;
  void OnUpdateClearExtEx(int side, const RowT* own, const RowT* other, bool& en, bool& check, bool& third) const;
  void OnUpdateSettingsSetExtEx(int side, const RowT* own, const RowT* other, bool& en, bool& check,
                                bool& third) const;
  void OnUpdateCpMatchToAll(int side, bool& en) const;
  void OnUpdateCpClearKey(int side, bool& en) const;
  void OnUpdateCpUnmatchAll(int side, bool& en) const;
  // The columns that identify a settings row in a saved script (appended):
  // the number of entries.
  virtual size_t GetSaveAsSQLWhereClauseCols(std::vector<uint32_t>& cols, int side, int keyKind) const;
  // A counter's tool tip names the column each settings row is about.
  std::vector<tagColPair> GetRowFilterToolTipCols() const override;

 private:
  enum class RunKind { CompareBool, Compare, Unmatch, UniqueCount, UpdateBool, Update, Display };
  template <class V, class Body>
  int32_t RunSettingsCmd(Body body, Pred pred, SettingsCmd& cmd, RunKind kind, int side, const ItemIDs& items,
                         V value, uint32_t& flags);
  using BoolBody = int32_t (COstrelCmpSettings::*)(int, uint64_t, RowT*, RowT*, bool, const PlaceHolderType*, bool,
                                                   uint32_t&);
  // The per-pair body as the run calls it.
  template <class V>
  auto BodyOf(int32_t (COstrelCmpSettings::*body)(int, uint64_t, RowT*, RowT*, bool, const PlaceHolderType*, V,
                                                  uint32_t&)) {
    return [this, body](int s, uint64_t item, RowT* own, RowT* other, bool missing, const PlaceHolderType* ph, V v,
                        uint32_t& pf) { return (this->*body)(s, item, own, other, missing, ph, v, pf); };
  }
  int32_t RunCpFlag(BoolBody body, Pred pred, int side, const ItemIDs& items, bool value, uint32_t& flags);
  int32_t RunUpFlag(BoolBody body, Pred pred, int side, const ItemIDs& items, bool value, uint32_t& flags);
  int32_t SetOwnFlag(int side, RowT* own, int16_t& field, int64_t& ind, bool value);
  int32_t SetPairFlag(int side, RowT* own, RowT* other, int16_t RowT::*field, int64_t RowT::*ind, bool value);
  bool IsUpFlagEditable(const RowT* own) const;
  bool HasPairEdit(int side, const RowT* own, const RowT* other) const;
  // The side's columns without a partner, counted in the result list: joins
  // and splits do not keep the new-row counters.
  int64_t CountUnmatchedCols(int side) const;
  int32_t CpIgnoreRows(int side, RowT* own, RowT* other, bool ignore);
  int32_t CpExcludeSelectRow(int side, RowT* own, RowT* other, bool exclude, uint32_t& flags);
  int32_t CpKeyRows(int side, RowT* own, RowT* other, bool add, uint32_t& flags);
  int32_t CpUnmatchItem(uint64_t itemID, RowT* own, RowT* other, uint32_t& flags);
  int32_t CpMatchItem(uint64_t itemID, uint64_t target, uint32_t& flags);

  void MarkModified(int side, RowT* row) { GetSettingsDo(side)->SetModified(row, true); }
  // The case-sensitivity default of row r (side s) of a pair or single column.
  int16_t CaseDefault(int side, const RowT* r, const RowT* o, bool pair) const;
  bool IsUpdatableType(int side, const RowT* r) const;
  // The item ID of the result holding the side's row.
  uint64_t FindItemID(int side, int64_t rowID) const;

  IOstrelCmpSettingsSubject* m_pSubject;
  // This comparison's own compare-settings lock: edits that change the
  // result list hold it for writing.
  mutable CQVLock m_lockCp;
  // What the data comparison answered to the last join's new pair.
  int32_t m_nLastMergeApply = 1;
  CQVSQLColumns m_columns[2];
  bool m_bCaseSensitiveDflt = true;
};
