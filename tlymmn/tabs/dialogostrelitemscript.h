// The script editor dialog: a resizable toolbar dialog around one script
// item pane that runs on the dialog's own script executor. The comparison's
// grids open it to choose or edit a pre or post synchronize script; it ends
// with the chosen script's id on OK and -2 on Cancel. The toolbar's
// separator combo box follows the pane's current script and stores the
// separator the user picks for it ("Any" stores none).
#pragma once

#include <wx/button.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/msgqueue.h"
#include "qvcomu/dialogs/qvdialogtoolbarwnd.h"
#include "tlymmn/tabs/toolbarscript.h"
#include "tlymmn/script/ostrelexecutescript.h"
#include "tlymmn/tabs/wndostrelitemscript.h"

class COstrelSvcEdit;
class IOstrelResultSet;
class STMTSEP;

struct itemScriptTYPE {
  using ToolbarType = CToolbarOstrelItemScript;
  using DetailType = CWndOstrelItemScript;
};

// The toolbar dialog around an item editor pane: the pane's label, its
// editor and the editor's view switches.
template <class T>
class CDialogOstrelItemEdit : public CQVDialogToolbarWnd<T> {
 public:
  using Base = CQVDialogToolbarWnd<T>;
  using DetailType = typename T::DetailType;

  CDialogOstrelItemEdit(wxWindow* parent, const tagOpenDialogParam& param, DetailType* pane, long oid, unsigned side)
      : Base(parent, param, pane, 0), m_nID(side), m_nOid(oid), m_pPane(pane) {}
  ~CDialogOstrelItemEdit() override = default;

  unsigned GetID() const { return m_nID; }
  long GetOid() const { return m_nOid; }
  const char* GetLabel() override { return m_pPane->GetItemLabel(); }
  CQVWndEdit* GetWndEdit() const { return m_pPane->GetWndEdit(); }
  COstrelSvcEdit* GetSvcEdit() const { return m_pSvcEdit.get(); }

 protected:
  // The editor's view switches under the class key, once the editor exists.
  void CreateSvcEdit(const char* classKey, uint32_t digits);
  void BindViewToggles();
  // Editing commands go to the editor's own handling while it exists.
  void OnEditCmd(wxCommandEvent& event);
  void OnUpdateEditCmd(wxUpdateUIEvent& event);

  unsigned m_nID;
  long m_nOid;
  std::unique_ptr<COstrelSvcEdit> m_pSvcEdit;

 private:
  DetailType* m_pPane;
};

class CDialogOstrelItemScript : public CDialogOstrelItemEdit<itemScriptTYPE>, public plt::Window {
 public:
  static constexpr uint32_t IDR_TOOLBAR = CToolbarOstrelItemScript::IDR_TOOLBAR;
  static constexpr uint32_t IDR_ACCEL = 1388;
  static constexpr uint32_t IDR_ACCEL_K = 1423;
  static constexpr int ID_STMTSEP = CToolbarOstrelItemScript::ID_COMBO;
  static constexpr int32_t RESULT_CANCEL = qvtbdlg::RESULT_CANCEL;
  static constexpr const char* TEXT_ANY = "Any";

  CDialogOstrelItemScript(wxWindow* parent, IOstrelItemScriptView* view, const tagOpenDialogParam& param,
                          long scriptOid, IOstrelResultSet* rs, unsigned side, bool allowUpdates);
  ~CDialogOstrelItemScript() override;

  bool AllowClose() override { return !m_pane.IsActive(); }
  uint32_t GetToolbarResourceID() override { return IDR_TOOLBAR; }
  uint32_t GetAcceleratorID() const override { return IDR_ACCEL; }
  uint32_t GeAccelTableKResourceID() const override { return IDR_ACCEL_K; }
  const char* GetClassKey(std::string& out) const override { return (out = "Script").c_str(); }
  bool OnInitDialog() override;
  void RecalcView(int cx, int cy) override;
  using CDialogOstrelItemEdit<itemScriptTYPE>::RecalcView;
  intptr_t OnMessage(const plt::Message& msg) override;

  // The separator combo box follows the pane's script.
  void UpdateStmtSepComboBox();
  const STMTSEP* GetComboBoxStmtSep() const;
  void OnScriptStmtSepCDChange();
  void OnUpdateScriptStmtSepCD(wxUpdateUIEvent& event);
  intptr_t OnItemChanged();

  CWndOstrelItemScript& GetPane() { return m_pane; }
  COstrelExecuteScript& GetExecuteScript() { return m_exec; }
  CQVComboBox* GetStmtSepBox();
  IOstrelResultSet* GetResultSet() const { return m_pResultSet; }
  wxButton* GetOKButton() const { return m_pOK; }
  wxButton* GetCancelButton() const { return m_pCancel; }

 protected:
  int OnCreate() override;

 private:
  IOstrelResultSet* m_pResultSet;
  COstrelExecuteScript m_exec;
  CWndOstrelItemScript m_pane;
  wxButton* m_pOK = nullptr;
  wxButton* m_pCancel = nullptr;
};

// Registers the dialog's toolbar, accelerators and pictures where the
// program has none.
void RegisterItemScriptDialogResources();
