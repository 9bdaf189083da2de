// The synchronize settings of one side of a comparison in a property grid:
// whether updates are allowed, which kinds of row change are written (the
// "Filter"), the where-clause key, right trimming, commit interval, error
// limit, existing rows, foreign keys, identity columns, the inline-updates
// mask and the pre and post scripts. One service serves one side.
//
// Direct mode stores every change in the comparison at once (the Updates
// page of the Properties pane). Detached mode (the synchronize dialog and
// wizard) keeps the choices in the controls until Apply stores them all and
// AcceptInfo copies them into the run's record; a change of Right Trim char
// is stored at once in both modes.
//
// An inheritable setting lists the inherited value first (item data -2, the
// plain pen) and the comparison's own values with the override pen.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tlymcmp/engine/iostrelidentitysequence.h"
#include "tlymcmpu/grid/ostrelsvcgridcmp.h"

class CEditEllipsisOstrelUpdateScript;
class COstrelCmpTree;
class CQVComboBoxGrid;
class CQVTr;
class SYNCITEM_DATA;
class SYNCITEM_SCRIPTTYPE;
class SYNCITEM_UPDTYPE;
class UPD_WCL_KEY;
class wxWindow;

class COstrelSvcGridUpdate : public COstrelSvcGridCmp {
 public:
  // Control ids of side 0; side 1 adds 1.
  static constexpr int ID_ALLOW_UPDATES = 1079;
  static constexpr int ID_WCL_KEY = 1081;
  static constexpr int ID_RTRIM = 1083;
  static constexpr int ID_COMMIT_INTERVAL = 1085;
  static constexpr int ID_ERROR_LIMIT = 1087;
  static constexpr int ID_FILTER_DELETE = 1130;
  static constexpr int ID_FILTER_INSERT = 1132;
  static constexpr int ID_FILTER_UPDATE = 1134;
  static constexpr int ID_EXISTING_ROWS = 1136;
  static constexpr int ID_PRE_SCRIPT = 1138;
  static constexpr int ID_POST_SCRIPT = 1140;
  static constexpr int ID_INLINE_UPD_MASK = 1346;
  static constexpr int ID_FK_CONSTRAINT = 1403;
  static constexpr int ID_IDENTITY_COL = 1422;
  static constexpr int ID_IDENT_COLUMN = 1424;
  static constexpr int ID_IDENT_SEQ_SCHEM = 1426;
  static constexpr int ID_IDENT_SEQ_NAME = 1428;
  // Category images.
  static constexpr uint32_t IMAGE_FILTER0 = 15945;
  static constexpr uint32_t IMAGE_FILTER1 = 15960;
  static constexpr uint32_t IMAGE_OPTION = 16605;
  static constexpr uint32_t IMAGE_NO_FACADE = 15495;
  // The first category's format (its title is shortened to fit).
  static constexpr uint32_t FORMAT_FIRST = 0x4000;
  // Texts of the lists.
  static constexpr const char* NO_NOKEY = "No (no key)";
  static constexpr const char* NO_READONLY = "No (Read-only)";
  static constexpr const char* YES = TEXT_YES;
  static constexpr const char* NO = TEXT_NO;
  static constexpr const char* ALL = TEXT_ALL;
  static constexpr const char* NO_LIMIT = TEXT_NO_LIMIT;
  static inline const char* const YESNO[2] = {TEXT_NO, TEXT_YES};
  // OnEditEnd: the control is not one of this service's.
  static constexpr long EDIT_NOT_MINE = 3;
  // The ten lists after the first five, in this order.
  enum LIST : uint8_t {
    L_DELETE, L_INSERT, L_UPDATE, L_EXISTING_ROWS, L_FK, L_IDENTITY, L_COLUMN, L_SEQ_SCHEM, L_SEQ_NAME, L_INLINE_MASK,
    L_COUNT
  };

  // The side-0 id of a control id of either side, and the side; -1 for an
  // id that is none of the service's.
  static int GetBaseID(int id, int& side);

  // tree: the tree engine of a comparison that runs as a tree, or null.
  COstrelSvcGridUpdate(CQVWndPropertyGrid* grid, CWndOstrelCmpBase* view, COstrelCmpTree* tree, uint32_t side,
                       bool detached);
  ~COstrelSvcGridUpdate() override;
  COstrelSvcGridUpdate(const COstrelSvcGridUpdate&) = delete;
  COstrelSvcGridUpdate& operator=(const COstrelSvcGridUpdate&) = delete;

  uint32_t GetID() const { return m_nSide; }
  bool IsDetached() const { return m_bDetached; }
  // 0, or -1 when a control cannot be made.
  int CreateItems();
  void UpdateInfo() override;
  void OnIdleUpdateUI(uint32_t flags) override;
  void OnShow(bool show);

  // ---- the lists' selection changes
  void OnAllowUpdatesChange();
  void OnSyncItemUpdChange(const SYNCITEM_UPDTYPE& type);
  void OnUpdWclKeyChange();
  void OnUpdSQLCharRTrimCDChange();
  void OnCommitIntervalChange();
  void OnErrorLimitChange();
  void OnSyncItemExistingRowsChange();
  void OnSyncItemFKConstraintChange();
  void OnSyncItemIdentityColChange();
  void OnSyncItemIdentColumnNameChange();
  void OnSyncItemIdentSeqSchemChange();
  void OnSyncItemIdentSeqNameChange();
  void OnInlineUpdMaskChange();
  // Typed numbers: 0 taken, -1 refused (the edit stays open).
  long OnCommitIntervalEditEnd();
  long OnErrorLimitEditEnd();
  // The grid's end of typing in a control: EDIT_NOT_MINE for a control that
  // is not one of the two number lists.
  long OnEditEnd(wxWindow* control);
  // Opens the script of the kind through its edit.
  int32_t OnOpenScript(const SYNCITEM_SCRIPTTYPE& type);
  void SetScriptOid(const SYNCITEM_SCRIPTTYPE& type, int32_t oid);

  // ---- the run's record
  int InitInfo(SYNCITEM_DATA& item);
  int AcceptInfo(SYNCITEM_DATA& item);
  // Stores every shown value that differs (flag 8: only checks). In check
  // mode true when nothing differs; otherwise true when nothing was stored.
  bool Apply(uint32_t flags);
  bool IsPendingApply();
  bool IsApplicable() const;

  void RefreshWclKeyAndFilters();
  void RefreshRTrim();
  void RefreshTitles();
  // A stored inheritable update setting changed: passed on to the
  // comparisons that inherit it.
  void InheritableUpdateChanged();

  // ---- what the tests and the grid windows read
  CQVComboBoxGrid* GetAllowUpdatesBox() const { return m_pAllowUpdates.get(); }
  CQVComboBoxGrid* GetWclKeyBox() const { return m_pWclKey.get(); }
  CQVComboBoxGrid* GetRTrimBox() const { return m_pRTrim.get(); }
  CQVComboBoxGrid* GetCommitIntervalBox() const { return m_pCommitInterval.get(); }
  CQVComboBoxGrid* GetErrorLimitBox() const { return m_pErrorLimit.get(); }
  CQVComboBoxGrid* GetList(LIST which) const { return m_aList[which].get(); }
  CQVComboBoxGrid* GetFilterBox(const SYNCITEM_UPDTYPE& type) const;
  CEditEllipsisOstrelUpdateScript* GetScriptEdit(const SYNCITEM_SCRIPTTYPE& type) const;
  uint32_t GetCategory(int which) const { return m_aCat[which & 3]; }
  uint32_t GetAllowUpdatesItem() const { return m_nItemAllowUpdates; }
  uint32_t GetFilterItem(const SYNCITEM_UPDTYPE& type) const;
  uint32_t GetCommitIntervalItem() const { return m_nItemCommitInterval; }
  // Which categories and items of the grid are shown, in order: a grid
  // whose state changed over an idle pass is laid out again from the top.
  static std::vector<bool> GetShowState(const CQVWndPropertyGrid& grid);
  // The side's title texts: the data source and the item.
  static void GetSideTitle(const CWndOstrelCmpBase* view, int side, std::string& first, std::string& second);

 private:
  enum class PEN : uint8_t { Plain, Own, WarnPlain, WarnOwn };

  bool Inheriting() const;
  void AddEntry(CQVComboBoxGrid& box, const char* text, void* data, PEN pen);
  // The selected entry's data; DATA_NONE when nothing is selected.
  static void* SelData(const CQVComboBoxGrid& box);
  static bool IsInheritData(void* data) { return data == m_pDataINHERIT; }
  const UPD_WCL_KEY& SelectedWclKey() const;
  bool IsKeyUsable(const UPD_WCL_KEY& key) const;
  void FillAllowUpdates();
  void FillWclKey();
  void FillFilter(const SYNCITEM_UPDTYPE& type, const UPD_WCL_KEY& key);
  void FillFilters(const UPD_WCL_KEY& key);
  void FillCommitInterval();
  void FillErrorLimit();
  // The inherit entry, the entry of the stored number, or the number typed.
  static void SelectNumber(CQVComboBoxGrid& box, int64_t stored, bool inherited);
  void FillExistingRows();
  void FillFK();
  void FillIdentity();
  void FillColumn();
  void FillSequenceLists();
  void FillSequence();
  void FillInlineMask();
  void FillScripts();
  // The number a numeric list shows: the entry's number (the inherited one
  // for the inherit entry) or the parsed edit text; -1 for a blank or bad
  // text. `inherit` tells the inherit entry.
  int64_t ReadNumber(const CQVComboBoxGrid& box, int64_t inherited, bool& inherit) const;
  // The code a coded list shows; the inherit entry gives "" and `inherit`.
  std::string ReadCode(const CQVComboBoxGrid& box, bool& inherit) const;
  bool IsFilterYes(const SYNCITEM_UPDTYPE& type) const;
  bool HasIdentityHandling() const;
  bool IsIdentitySupported() const;
  bool IsIdentityViaSequence() const;
  bool IsTxnCapable() const;
  bool IsForeignKeysSupported() const;
  bool IsSchemaNameSupported() const;
  const char* GetSequenceLabel(std::string& out) const;
  const char* GetSchemaLabel(std::string& out) const;
  CQVTr* GetSideTr() const;
  IOstrelIdentitySequence* Ident() const;
  std::string IdentityColumnName() const;
  // Takes the side's pending rows of one kind off their queue.
  void ClearPending(size_t type);
  void ChangeStored(int32_t status, const char* routine);
  bool AskYesNo(const std::string& text, const char* caption) const;
  // A numeric or coded list's choice stored (direct mode only); StoreCoded
  // is false when nothing is chosen.
  void StoreNumber(CQVComboBoxGrid& box, int32_t (COstrelCmpBase::*set)(int, uint64_t, bool), const char* routine);
  bool StoreCoded(LIST which, int32_t (COstrelCmpBase::*set)(int, const char*, bool));
  // Ends typing in a number list: -1 refused, else 0 (stored in direct mode).
  long NumberEditEnd(CQVComboBoxGrid& box, bool commit);

  uint32_t m_nSide;
  bool m_bDetached;
  bool m_bShown = true;
  COstrelCmpTree* m_pTree;
  std::array<uint32_t, 4> m_aCat{NONE_ID, NONE_ID, NONE_ID, NONE_ID};
  static constexpr uint32_t NONE_ID = 0xFFFFFFFFu;
  uint32_t m_nItemAllowUpdates = NONE_ID;
  uint32_t m_nItemWclKey = NONE_ID, m_nItemRTrim = NONE_ID, m_nItemCommitInterval = NONE_ID,
           m_nItemErrorLimit = NONE_ID;
  uint32_t m_aItemFilter[3] = {NONE_ID, NONE_ID, NONE_ID};
  uint32_t m_nItemExistingRows = NONE_ID, m_nItemFK = NONE_ID, m_nItemIdentity = NONE_ID, m_nItemColumn = NONE_ID,
           m_nItemSeqSchem = NONE_ID, m_nItemSeqName = NONE_ID, m_nItemInlineMask = NONE_ID,
           m_nItemPreScript = NONE_ID, m_nItemPostScript = NONE_ID;
  std::unique_ptr<CQVComboBoxGrid> m_pAllowUpdates, m_pWclKey, m_pRTrim, m_pCommitInterval, m_pErrorLimit;
  std::array<std::unique_ptr<CQVComboBoxGrid>, L_COUNT> m_aList;
  std::unique_ptr<CEditEllipsisOstrelUpdateScript> m_pScript[2];
  // Texts of entries made at run time ("%1!s! (not valid)", defaults),
  // kept alive for the item data that points at them.
  std::vector<std::unique_ptr<std::string>> m_vTexts;
  std::string m_strColumnBefore;
};
