// The "Advanced" page of the Properties pane of a comparison: how its rows
// are fetched and compared (inline comparison, fetch buffers, the ORDER BY
// of each side, how many rows of each kind are kept, right trimming of
// character values, the fraction digits of timestamps) and, for the
// sub-comparisons of schema-object comparisons, whether the kind's shared
// sort and view settings are used. Every choice is stored at once through
// the engine's setter, which passes it on to inheriting children.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "tlymcmpu/grid/ostrelsvcgridcmp.h"
#include "tlymcmpu/grid/propertygridcmp.h"

class COstrelCmpTree;
class CQVComboBoxGrid;

class COstrelSvcGridCmprsnInline : public COstrelSvcGrid {
 public:
  enum BOX : uint8_t {
    B_INLINE, B_ORDERBY0, B_ORDERBY1, B_BUFFERS, B_BUFSIZE, B_NEW0, B_NEW1, B_DIF, B_SAME, B_RTRIM0, B_RTRIM1,
    B_DECIMALS, B_MATH, B_COUNT
  };
  static constexpr int ID_INLINE = 1121, ID_ORDERBY0 = 1122, ID_ORDERBY1 = 1316, ID_BUFFERS = 1123,
                       ID_BUFSIZE = 1124, ID_NEW0 = 1125, ID_NEW1 = 1126, ID_DIF = 1127, ID_SAME = 1128,
                       ID_RTRIM0 = 1115, ID_RTRIM1 = 1116, ID_DECIMALS = 1117, ID_MATH = 1118;
  static constexpr uint32_t IMAGE_SQLCHAR = 16785;
  static constexpr uint32_t IMAGE_TSPREC = 16800;
  // OnEditEnd: the control is not one of the section's.
  static constexpr long EDIT_NOT_MINE = 3;
  static constexpr const char* TEXT_AUTO = "Auto";

  // tree: the tree engine of a comparison-tree view, else null.
  COstrelSvcGridCmprsnInline(CQVWndPropertyGrid* grid, CWndOstrelCmpBase* wnd, COstrelCmpTree* tree);
  ~COstrelSvcGridCmprsnInline() override;

  // Makes the boxes and rows: the inline rows in `category`, Order By only
  // with `orderBy`. 0, or -1 when a box cannot be made.
  int OnCreate(uint32_t category, bool orderBy);
  void UpdateInfo() override;
  void OnIdleUpdateUI(uint32_t flags) override;

  void OnInlineCDChange();
  void OnOrderByClauseCDChange(int side);
  void OnBuffersChange();
  void OnBufferSizeChange();
  void OnKeepNewChange(int side);
  // kind 0 Different, 1 Same.
  void OnKeepSameDifChange(int kind);
  void OnSQLCharRTrimCDChange(int side);
  void OnTsPrecDecimalsChange();
  void OnTsPrecDecimalsMathCDChange();
  long OnBuffersEditEnd();
  long OnBufferSizeEditEnd();
  long OnKeepRowLimitNewEditEnd(int side);
  long OnKeepRowLimitSameDifEditEnd(int kind);
  // EDIT_NOT_MINE for a control that is none of the section's number boxes.
  long OnEditEnd(wxWindow* control);
  // The box of a command id; B_COUNT for none.
  static BOX GetBox(int id);
  void OnCommand(int id);

  // Whether the comparison takes a new inline mode or ORDER BY now: not
  // while it runs.
  bool AllowInlineCDChange() const;
  bool AllowOrderByClauseCDChange(int side) const;
  // An inline mode taken: the comparison window's grids show it again.
  void OnInlineCDPropertyChange();
  void RefreshInline();
  void RefreshSQLCharRTrim(int side);
  void RefreshTSPrec();
  // The character-key warning may show once more (a new node).
  void EnableCharKeyWarning() { m_bWarnCharKey = true; }
  bool IsCharKeyWarningOn() const { return m_bWarnCharKey; }
  CQVComboBoxGrid* GetBoxWnd(BOX box) const { return m_aBox[box].get(); }
  uint32_t GetKeepCategory() const { return m_nCatKeep; }
  uint32_t GetSQLCharCategory() const { return m_nCatSQLChar; }
  uint32_t GetTsPrecCategory() const { return m_nCatTsPrec; }
  uint32_t GetItem(BOX box) const;

 private:
  tagGridChoices Choices(BOX box) const;
  int32_t Store(BOX box, const tagGridValue& value);
  void Refill(BOX box);
  // A choice of the box handed to the setter, with the box's rules.
  void OnChoice(BOX box);
  long TypedEnd(BOX box);
  bool Allowed(BOX box) const;
  void Changed(BOX box);
  const char* Routine(BOX box, bool typed) const;

  COstrelCmpBase* m_pCmp;
  COstrelCmpTree* m_pTree;
  CWndOstrelCmpBase* m_pWnd;
  std::array<std::unique_ptr<CQVComboBoxGrid>, B_COUNT> m_aBox;
  std::array<tagGridChoices, B_COUNT> m_aShown;
  uint32_t m_nCatInline = NONE_ID, m_nCatKeep = NONE_ID, m_nCatSQLChar = NONE_ID, m_nCatTsPrec = NONE_ID;
  uint32_t m_nItemInline = NONE_ID, m_nItemBuffers = NONE_ID, m_nItemBufSize = NONE_ID, m_nItemOrderBy = NONE_ID,
           m_nItemNew = NONE_ID, m_nItemDif = NONE_ID, m_nItemSame = NONE_ID, m_nItemRTrim = NONE_ID,
           m_nItemDecimals = NONE_ID, m_nItemMath = NONE_ID;
  static constexpr uint32_t NONE_ID = 0xFFFFFFFFu;
  bool m_bOrderBy = false;
  bool m_bWarnCharKey = true;
};

class COstrelSvcGridCmprsnShared : public COstrelSvcGrid {
 public:
  static constexpr int ID_SHARED = 1142;

  COstrelSvcGridCmprsnShared(CQVWndPropertyGrid* grid, CWndOstrelCmpBase* wnd);
  ~COstrelSvcGridCmprsnShared() override;
  int OnCreate(uint32_t category);
  void UpdateInfo() override;
  void OnIdleUpdateUI(uint32_t flags) override;
  void OnSharedSettingsChange();
  CQVComboBoxGrid* GetBoxWnd() const { return m_pBox.get(); }
  uint32_t GetItem() const { return m_nItem; }

 private:
  COstrelCmpBase* m_pCmp;
  CWndOstrelCmpBase* m_pWnd;
  uint32_t m_nCategory = 0xFFFFFFFFu;
  uint32_t m_nItem = 0xFFFFFFFFu;
  std::unique_ptr<CQVComboBoxGrid> m_pBox;
};

class CWndOstrelPropertyGridCmpAdvanced : public CWndOstrelPropertyGridCmp {
 public:
  static constexpr uint32_t IMAGE_COMPARISON = 16410;
  static constexpr uint32_t IMAGE_CHILDREN = 16425;

  CWndOstrelPropertyGridCmpAdvanced(CWndOstrelPropertyPane* pane, CWndOstrelCmpBase* wnd);
  ~CWndOstrelPropertyGridCmpAdvanced() override;
  const PROPERTIES_TYPE& GetPropertiesType() const override { return PROPERTIES_TYPE::Advanced; }
  int GetCreateOnDemandID() const override { return 1373; }
  virtual COstrelCmpTree* GetCmpTree() const { return nullptr; }

  void OnInitWnd() override;
  // False when a box cannot be made.
  bool OnCreate();
  long OnEditEnd(wxWindow* combo, int key) override;
  void OnIdleUpdateUI(uint32_t flags) override;
  void UpdateInfo() override;
  void OnDoChange() override;
  void OnNodeChanged(const NODE* node) override;
  // The boxes' choices, the per-side ones by side.
  void OnInlineCDChange() { if (m_pInline) m_pInline->OnInlineCDChange(); }
  void OnOrderByClauseCDChange0() { if (m_pInline) m_pInline->OnOrderByClauseCDChange(0); }
  void OnOrderByClauseCDChange1() { if (m_pInline) m_pInline->OnOrderByClauseCDChange(1); }
  void OnKeepNewChange0() { if (m_pInline) m_pInline->OnKeepNewChange(0); }
  void OnKeepNewChange1() { if (m_pInline) m_pInline->OnKeepNewChange(1); }
  void OnKeepSameDifChange0() { if (m_pInline) m_pInline->OnKeepSameDifChange(0); }
  void OnKeepSameDifChange1() { if (m_pInline) m_pInline->OnKeepSameDifChange(1); }
  void OnSQLCharRTrimCDChange0() { if (m_pInline) m_pInline->OnSQLCharRTrimCDChange(0); }
  void OnSQLCharRTrimCDChange1() { if (m_pInline) m_pInline->OnSQLCharRTrimCDChange(1); }
  void RefreshInlinePropertiesDisplay();
  void RefreshSQLCharRTrimPropertyDisplay(int side);
  void RefreshTSPrecPropertiesDisplay();

  COstrelSvcGridCmprsnInline* GetInline() const { return m_pInline.get(); }
  COstrelSvcGridCmprsnShared* GetShared() const { return m_pShared.get(); }
  uint32_t GetComparisonCategory() const { return m_nCatComparison; }
  uint32_t GetInlineCategory() const { return m_nCatInline; }

 private:
  void OnComboBox(wxCommandEvent& event);

  uint32_t m_nCatComparison = 0xFFFFFFFFu;
  uint32_t m_nCatInline = 0xFFFFFFFFu;
  std::unique_ptr<COstrelSvcGridCmprsnInline> m_pInline;
  std::unique_ptr<COstrelSvcGridCmprsnShared> m_pShared;
};

// The grid of one comparison window.
class CWndOstrelPropertyGridCmpAdvanced1 : public CWndOstrelPropertyGridCmpAdvanced {
 public:
  using CWndOstrelPropertyGridCmpAdvanced::CWndOstrelPropertyGridCmpAdvanced;
};

// The grid of a comparison-tree view: its rows set the defaults of the
// child comparisons.
class CWndOstrelPropertyGridCmpAdvanced2 : public CWndOstrelPropertyGridCmpAdvanced {
 public:
  CWndOstrelPropertyGridCmpAdvanced2(CWndOstrelPropertyPane* pane, CWndOstrelCmpBase* wnd, COstrelCmpTree* tree)
      : CWndOstrelPropertyGridCmpAdvanced(pane, wnd), m_pTree(tree) {}
  COstrelCmpTree* GetCmpTree() const override { return m_pTree; }

 private:
  COstrelCmpTree* m_pTree;
};
