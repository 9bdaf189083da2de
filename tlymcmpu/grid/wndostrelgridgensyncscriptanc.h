// The settings grid of how one target side's updates are written as SQL:
// which kinds of update, the file format, the statement syntax, how values
// are written, transactions and scripting details. The grid builds the
// common items, loads options into them, reads them back, validates them and
// keeps the dependent items shown or hidden; a derived grid adds its own
// items (first in Format, in Output and in the Where Clause list), loads its
// settings and stores them.
//
// What the target's data source can do decides what is offered:
// transactions, schema prefixes, identifier quoting, foreign-key handling
// and the most rows one insert statement may carry.
#pragma once

#include <cstdint>
#include <string>

#include "qvcomu/controls/qvcomboboxvariants.h"
#include "qvcomu/controls/qvwndpropertygrid.h"
#include "tlymcmpu/grid/saveupdatesasopt.h"

class COstrelFcd;
struct tagTitleInfo;

class CWndOstrelGridGenerateSyncScriptAnc : public CQVWndPropertyGrid {
 public:
  // Flags of the settings operations: options only (no file names), silent
  // (no message, no focus change), keep folders, compare only.
  static constexpr uint32_t GSF_OPTIONS_ONLY = 1, GSF_SILENT = 2, GSF_KEEP_FOLDERS = 4, GSF_COMPARE_ONLY = 8;
  static constexpr const char* YES = "Yes";
  static constexpr const char* NO = "No";
  // Control ids of the lists.
  static constexpr int IDC_DELETE = 1317, IDC_INSERT = 1318, IDC_UPDATE = 1319, IDC_ENCODING = 1326,
                       IDC_ENDL = 1415, IDC_COMPACT = 1329, IDC_ROWS_PER_INSERT = 1416, IDC_STMTSEP = 1332,
                       IDC_COMMENT = 1333, IDC_DTM_LITERAL = 1336, IDC_RTRIM_ZEROS = 1338, IDC_RTRIM_SPACE = 1337,
                       IDC_NILL_IS_NULL = 1395, IDC_ZERO_IS_NULL = 1396, IDC_INSERT_NULLS = 1397, IDC_USE_TRAN = 1305,
                       IDC_COMMIT_INTERVAL = 1306, IDC_SCHEMA_PREFIX = 1328, IDC_QUOTE = 1327, IDC_ID_CASE = 1335,
                       IDC_FK = 1413, IDC_WHERE = 1081;
  // ODBC's function number of SQLForeignKeys.
  static constexpr uint16_t SQL_API_FOREIGNKEYS = 60;

  // What the target's data source can do, read once when the grid is made.
  struct tagTargetFacts {
    bool m_bTransactions = false;
    bool m_bSchemaInDML = false;
    bool m_bQuoteChar = true;
    bool m_bForeignKeys = false;
    bool m_bFKDisableScript = false;
    bool m_bFKDropScript = false;
    // -1: no limit.
    int64_t m_nMaxRowsPerInsert = -1;
    int64_t m_nDefaultCommitInterval = 100;
    const DBMSTYPE* m_pDBMS = nullptr;
    std::string m_strKeyWords;
  };

  explicit CWndOstrelGridGenerateSyncScriptAnc(SAVEUPDATES_AS_OPT* options);
  ~CWndOstrelGridGenerateSyncScriptAnc() override;

  // ---- what the derived grids give or override
  virtual int32_t ApplySettings(uint32_t flags) = 0;
  virtual int32_t Validate(uint32_t flags);
  virtual int32_t ReadOptions(SAVEUPDATES_AS_OPT& options, uint32_t flags);
  virtual int32_t UpdateOptions(uint32_t flags) { return ReadOptions(*m_pOptions, flags); }
  virtual COstrelFcd* GetFcd() const = 0;
  virtual int64_t GetNominalCommitInterval(int side) const = 0;
  virtual void GetTitleInfo(tagTitleInfo& info) const = 0;
  virtual int32_t InsertFormatItems() = 0;
  virtual int32_t InsertOutputItems() = 0;
  virtual int32_t InsertWhereClauseKeys() = 0;
  virtual int32_t LoadOptions() = 0;

  const char* GetClassType(std::string& out) const override { return (out = "Grid").c_str(); }
  int GetBaseDefaultLabelWidth() const override { return 100; }
  void UpdateInfo() override {}
  // Accepts a value being typed, reads the options and stores the settings.
  bool OnOK() override;
  long OnEditEnd(wxWindow* combo, int key) override;
  void OnIdleUpdateUI(uint32_t flags) override;
  void OnInitWnd() override;

  // Loads options into the lists.
  void ShowOptions(const SAVEUPDATES_AS_OPT& options);
  // The switch of each kind that counts: its list shows Yes and the kind can be written.
  void GetUpdTypeSwitches(bool out[3]) const;
  // Whether the settings differ from those last stored.
  bool IsGridModified() { return ApplySettings(GSF_COMPARE_ONLY | GSF_SILENT) != 1; }
  // Whether creation failed (a list or a derived step).
  bool IsCreateFailed() const { return m_bCreateFailed; }

  SAVEUPDATES_AS_OPT* GetOptions() const { return m_pOptions; }
  const tagTargetFacts& GetFacts() const { return m_facts; }
  bool IsAvailable(uint32_t kind) const { return kind < 3 && m_bAvailable[kind]; }
  // The lists, for the derived grids and the tests.
  CQVComboBoxGrid* GetFilterList(uint32_t kind) const { return m_pFilter[kind]; }
  CQVComboBoxGrid* GetList(int controlId) const;
  uint32_t GetCategoryTrx() const { return m_nCatTrx; }
  uint32_t GetCategoryScript() const { return m_nCatScript; }
  uint32_t GetCategoryFormat() const { return m_nCatFormat; }
  uint32_t GetCategoryOutput() const { return m_nCatOutput; }
  uint32_t GetCategoryValues() const { return m_nCatValues; }
  uint32_t GetCategoryFilter() const { return m_nCatFilter; }
  uint32_t GetItemWhereClause() const { return m_nItemWhere; }
  uint32_t GetItemRowsPerInsert() const { return m_nItemRowsPerInsert; }
  uint32_t GetItemCompact() const { return m_nItemCompact; }
  uint32_t GetItemInsertNulls() const { return m_nItemInsertNulls; }
  uint32_t GetItemCommitInterval() const { return m_nItemCommitInterval; }
  uint32_t GetItemFK() const { return m_nItemFK; }
  uint32_t GetItemQuote() const { return m_nItemQuote; }
  uint32_t GetItemSchemaPrefix() const { return m_nItemSchemaPrefix; }

  // ---- list helpers
  static void AddYesNo(CQVComboBox& box);
  static bool IsYes(const CQVComboBox& box) { return box.GetSelection() == 0; }
  static void SetYes(CQVComboBox& box, bool yes) { box.SetCurSel(yes ? 0 : 1); }
  // Entries whose data is a vocabulary value.
  template <class T>
  static int AddValue(CQVComboBox& box, const char* text, const T& value) {
    return box.AddItem(text, const_cast<void*>(static_cast<const void*>(&value)));
  }
  template <class T>
  static const T* GetValue(const CQVComboBox& box) {
    const int i = box.GetSelection();
    return i < 0 ? nullptr : static_cast<const T*>(box.GetItemDataPtr(i));
  }
  template <class T>
  static bool SelectValue(CQVComboBox& box, const T& value) {
    const int i = box.FindItemDataPtr(const_cast<void*>(static_cast<const void*>(&value)));
    box.SetCurSel(i);
    return i >= 0;
  }
  // A whole number typed with the counter locale's digit grouping; false
  // for anything else (an empty text too).
  static bool ParseGroupedNumber(const std::string& text, int64_t& value);

 protected:
  // Makes a list as a child of the grid: a drop-down list unless editable.
  CQVComboBoxGrid* MakeList(int id, bool editable = false);
  // Messages of Validate: an error with the routine, unless silent; the
  // focus to the window unless silent.
  static void ValidateError(const char* text, const char* caption, wxWindow* focus, uint32_t flags);
  // What the data source of the target says, asked of the facade.
  virtual void ReadTargetFacts(tagTargetFacts& facts);
  int GetSide() const { return m_pOptions->GetSide(); }

  SAVEUPDATES_AS_OPT* m_pOptions;
  tagTargetFacts m_facts;
  bool m_bAvailable[3] = {true, true, true};
  bool m_bCreateFailed = false;
  uint32_t m_nCatTitle = NONE, m_nCatFilter = NONE, m_nCatFormat = NONE, m_nCatSyntax = NONE, m_nCatValues = NONE,
           m_nCatTrx = NONE, m_nCatScript = NONE, m_nCatOutput = NONE;
  uint32_t m_nItemFilter[3] = {NONE, NONE, NONE};
  uint32_t m_nItemEncoding = NONE, m_nItemEndl = NONE, m_nItemCompact = NONE, m_nItemRowsPerInsert = NONE,
           m_nItemStmtSep = NONE, m_nItemComment = NONE, m_nItemDtmLiteral = NONE, m_nItemRTrimZeros = NONE,
           m_nItemRTrimSpace = NONE, m_nItemNillIsNull = NONE, m_nItemZeroIsNull = NONE, m_nItemInsertNulls = NONE,
           m_nItemUseTran = NONE, m_nItemCommitInterval = NONE, m_nItemSchemaPrefix = NONE, m_nItemQuote = NONE,
           m_nItemIdCase = NONE, m_nItemFK = NONE, m_nItemWhere = NONE;
  CQVComboBoxGrid* m_pFilter[3] = {nullptr, nullptr, nullptr};
  CQVComboBoxGrid *m_pEncoding = nullptr, *m_pEndl = nullptr, *m_pCompact = nullptr, *m_pRowsPerInsert = nullptr,
                  *m_pStmtSep = nullptr, *m_pComment = nullptr, *m_pDtmLiteral = nullptr, *m_pRTrimSpace = nullptr,
                  *m_pNillIsNull = nullptr, *m_pZeroIsNull = nullptr, *m_pRTrimZeros = nullptr,
                  *m_pInsertNulls = nullptr, *m_pUseTran = nullptr, *m_pCommitInterval = nullptr,
                  *m_pSchemaPrefix = nullptr, *m_pQuote = nullptr, *m_pIdCase = nullptr, *m_pFK = nullptr,
                  *m_pWhere = nullptr;

 private:
  int32_t CreateItems();
  void FillRowsPerInsert();
  void FillCommitInterval();
  void FillFK();
  // Colours of the rows-per-insert edit: warning above the data source's
  // maximum, error for 0.
  int RowsPerInsertPen(const char* text, tagPenAttr& attr) const;
};
