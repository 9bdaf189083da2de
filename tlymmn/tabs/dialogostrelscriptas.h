// The script-as tool window: a combo box of the kinds the engine offers for
// one object, and below it the result pane that shows the XML form or the
// chosen kind's SQL and can execute it. The script options are edited in an
// options dialog and kept per dialect and object kind in the profile
// section "ScriptAs.<dbms>.<object kind>".
#pragma once

#include <wx/button.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "qvcomu/dialogs/qvdialogresize.h"
#include "qvcomu/dialogs/qvdialogtoolbarwnd.h"
#include "qvcomu/controls/qvwndpropertygrid.h"
#include "tlymcom/vocab/scriptasoption.h"
#include "tlymmn/script/ostrelexecutescript.h"
#include "tlymmn/tabs/toolbarscript.h"
#include "tlymmn/tabs/wndostrelscriptas.h"

class COstrelFcd;
class COstrelScriptAsEngine;
class COstrelSvcEdit;
class CQVComboBoxGrid;
class CDialogOstrelScriptAs;

struct scriptasTYPE {
  using ToolbarType = CToolbarOstrelScriptAs;
  using DetailType = CWndOstrelScriptAs;
};

class CDialogOstrelScriptAs : public CQVDialogToolbarWnd<scriptasTYPE> {
 public:
  using Base = CQVDialogToolbarWnd<scriptasTYPE>;
  static constexpr uint32_t IDR_ACCEL = 1424;
  static constexpr uint32_t IDR_TOOLBAR = CToolbarOstrelScriptAs::IDR_TOOLBAR;
  static constexpr int ID_COMBO = CToolbarOstrelScriptAs::ID_COMBO;
  static constexpr int ID_OPTIONS = CToolbarOstrelScriptAs::ID_OPTIONS;
  static constexpr int ID_COPY_ALL = CToolbarOstrelScriptAs::ID_COPY_ALL;
  static constexpr int ID_CLOSE = 2002;
  static constexpr int ID_ITEM_BAR = 1723;
  static constexpr uint32_t FLAG_ALLOW_UPDATES = 0x20000;
  // Sent by the options dialog when options were applied; lParam the options before.
  static constexpr uint32_t WM_OPTION_APPLY = plt::WM_APP + 0x5D8;
  static constexpr const char* LABEL = "Script As";

  // engine: owned by the result pane from now on.
  CDialogOstrelScriptAs(COstrelScriptAsEngine* engine, const tagOpenDialogParam& param, uint32_t flags);
  ~CDialogOstrelScriptAs() override;
  // Makes the window: false when it cannot be made (the caller then frees it).
  bool Create();

  bool AllowClose() override { return true; }
  const char* GetLabel() override { return LABEL; }
  uint32_t GetToolbarResourceID() override { return IDR_TOOLBAR; }
  uint32_t GetAcceleratorID() const override { return IDR_ACCEL; }
  uint32_t GeAccelTableKResourceID() const override { return COstrelSvcEditAccelK(); }
  const char* GetClassKey(std::string& out) const override;
  const char* GetClassKeyDBMS(std::string& out) const;
  using Base::GetTitle;
  const char* GetTitle(std::string& out) const override;
  bool OnInitDialog() override;
  void OnIdleUpdateCmdUI() override;
  void OnCancel() override;

  const SCRIPTAS_TYPE* GetComboBoxScriptAsType() const;
  const SCRIPTAS_TYPE& GetScriptAsType() const;
  int GetDo() const;
  COstrelFcd* GetFcd() const;
  CWndOstrelScriptAs& GetWndEdit() { return m_pane; }
  COstrelScriptAsEngine* GetEngine() const { return m_pEngine; }
  SCRIPTAS_OPTION& GetOptions() { return m_options; }
  COstrelExecuteScript& GetExecuteScript() { return m_exec; }
  CQVComboBox* GetScriptAsBox();

  void RestoreOptions();
  void SaveOptions(const SCRIPTAS_OPTION& before);
  void OnScriptAsChange();
  // The options dialog, modal; the chooser for tests answers in its place.
  void OnOpenScriptAsOptions();
  intptr_t OnScriptAsOptionApply(const SCRIPTAS_OPTION& before);
  void OnCloseToolWindow() { OnCancel(); }
  // Whether the connection may put schema names in data-changing statements.
  bool IsSchemaPrefixApplicable() const;

 protected:
  int OnCreate() override;

 private:
  static uint32_t COstrelSvcEditAccelK();
  // The kind shown after the object's XML arrived or the options changed.
  void ScriptChosen();

  COstrelScriptAsEngine* m_pEngine;
  SCRIPTAS_OPTION m_options;
  COstrelExecuteScript m_exec;
  CWndOstrelScriptAs m_pane;
  SCRIPTAS_OPTION m_before;
  std::unique_ptr<COstrelSvcEdit> m_pSvcEdit;
  // The kinds of the combo box, by entry.
  std::vector<const SCRIPTAS_TYPE*> m_vKinds;
};

class CDialogOstrelScriptAsOption;
class CWndOstrelGridScriptAsOption;

// What the options dialog holds: its one grid and the grid's control id.
struct ScriptAsOptiontype {
  using GridType = CWndOstrelGridScriptAsOption;
  static constexpr int ID_GRID = 1499;
};

// The options grid: Table, Column, Format and Script categories.
class CWndOstrelGridScriptAsOption : public CQVWndPropertyGrid {
 public:
  enum COMBO { CREATE_TABLE, PK, AK, INDEX, FK, TABLE_CHECK, COLUMN_CHECK, TRIGGER, DROP_CLAUSE, STMTSEP_, ENDL_, SCHEMA_PREFIX, COMBO_COUNT };
  static constexpr int IDS[COMBO_COUNT] = {1455, 1461, 1462, 1463, 1464, 1465, 1466, 1467, 1456, 1332, 1415, 1328};

  CWndOstrelGridScriptAsOption(SCRIPTAS_OPTION* options, COstrelScriptAsEngine* engine, CDialogOstrelScriptAs* owner);
  const char* GetClassKey(std::string& out) const override { return (out = "ScriptAsOption").c_str(); }
  const char* GetClassType(std::string& out) const override { return (out = "Grid").c_str(); }
  void OnInitWnd() override;
  void UpdateInfo() override;
  // Writes the grid's values into the live options (apply) or only tells
  // whether any differs from the options last applied (test).
  bool Apply(bool testOnly);
  bool IsModified() { return Apply(true); }
  bool IsCreatedWhole() const { return m_bWhole; }
  CQVComboBoxGrid* GetCombo(COMBO c) const { return m_pCombo[c]; }
  // The id of the category of that place: Table, Column, Format, Script.
  uint32_t GetCategoryIndex(int index) const { return m_nCat[index]; }
  using CQVWndPropertyGrid::GetCategory;
  void RecolorPlacements();

 private:
  CQVComboBoxGrid* m_pCombo[COMBO_COUNT] = {};
  uint32_t m_nCat[4] = {uint32_t(-1), uint32_t(-1), uint32_t(-1), uint32_t(-1)};
  uint32_t m_nItem[COMBO_COUNT];
  SCRIPTAS_OPTION* m_pOptions;
  SCRIPTAS_OPTION m_applied;
  COstrelScriptAsEngine* m_pEngine;
  CDialogOstrelScriptAs* m_pOwner;
  bool m_bWhole = false;
};

// The modal dialog around the options grid: OK applies and closes, Apply
// applies and tells the script-as dialog, Cancel closes.
class CDialogOstrelScriptAsOption : public CQVDialogResizeBase {
 public:
  static constexpr int ID_GRID = ScriptAsOptiontype::ID_GRID;
  CDialogOstrelScriptAsOption(COstrelScriptAsEngine* engine, SCRIPTAS_OPTION* options, CWndOstrelScriptAs* pane,
                              CDialogOstrelScriptAs* owner);
  const char* GetClassKey(std::string& out) const override;
  const char* GetTitle(std::string& out) const override { return (out = GetTitle().utf8_string()).c_str(); }
  using CQVDialogResizeBase::GetTitle;
  bool OnInitDialog() override;
  void RecalcView(int cx, int cy) override;
  using CQVDialogResizeBase::RecalcView;
  bool IsBusy() const;
  void OnOK();
  void OnBnClickedApply();
  CWndOstrelGridScriptAsOption* GetGrid() const { return m_pGrid; }
  wxButton* GetApplyButton() const { return m_pApply; }
  // Replaces running the dialog modally (a test answers it): the answer is wxID_OK or wxID_CANCEL.
  using Runner = std::function<int(CDialogOstrelScriptAsOption&)>;
  static void SetRunner(Runner runner);
  int Run();

 private:
  COstrelScriptAsEngine* m_pEngine;
  SCRIPTAS_OPTION* m_pOptions;
  CWndOstrelScriptAs* m_pPane;
  CDialogOstrelScriptAs* m_pOwner;
  CWndOstrelGridScriptAsOption* m_pGrid = nullptr;
  wxButton* m_pOK = nullptr;
  wxButton* m_pApply = nullptr;
  wxButton* m_pCancel = nullptr;
};

// The dialog's toolbar, accelerators and pictures where the program has none.
void RegisterScriptAsDialogResources();
