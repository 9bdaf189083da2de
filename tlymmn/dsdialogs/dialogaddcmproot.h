// The "New DBMS Comparison" dialog: the user picks the two data sources of a
// new comparison while each side connects in the background (one worker per
// attempt), can stop an attempt, and gets OK only when both sides hold a
// connected pool. The pools end in the opener's array; Cancel releases them.
#pragma once

#include <wx/button.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/msgqueue.h"
#include "qvcomu/dialogs/qvdialogpos.h"
#include "tlymcomu/controls/comboboxexds.h"
#include "tlymmn/workspace/workspaceui.h"

class COstrelDsList;
class COstrelDsPoolList;
class COstrelDsSetup;
class CThreadAcquireDsPoolList;

class CDialogAddCmpRoot : public CQVDialogPos, public plt::Window {
 public:
  static constexpr int IDD = 747;
  static constexpr int IDC_DS1 = 1024;
  static constexpr int IDC_DS2 = 1025;
  static constexpr int ID_START0 = 32771;
  static constexpr int ID_START1 = 32772;
  static constexpr int ID_STOP0 = 32773;
  static constexpr int ID_STOP1 = 32774;
  static constexpr int ID_NEW_DS = 57600;
  static constexpr int ID_DATA_SOURCES = 134;
  static constexpr int ID_ODBC_ADMIN = 1165;
  static constexpr uint32_t WM_REFRESH_LISTS = 0x8000 + 0x616;

  // The pools array belongs to the opener: after OK it owns the two pools.
  CDialogAddCmpRoot(COstrelDsPoolList* (&pools)[2], wxWindow* parent);
  CDialogAddCmpRoot(COstrelDsPoolList* (&pools)[2], wxWindow* parent, COstrelDsSetup& setup);
  ~CDialogAddCmpRoot() override;

  const char* GetClassKey(std::string& out) const override {
    out = "AddCmpRoot";
    return out.c_str();
  }
  bool OnInitDialog() override;
  intptr_t OnKickIdle(uintptr_t wParam, intptr_t lParam) override;
  void OnIdleUpdateCmdUI() override;
  intptr_t OnMessage(const plt::Message& msg) override;
  intptr_t WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) override;

  // Starts connecting the side's selected data source.
  void StartConnect(int side);
  void StopConnect(int side);
  void OnOK();
  void OnCancel();
  void RefreshLists();

  int GetChosenEntry(int side) const { return m_nEntry[side & 1]; }
  CComboBoxExDs* GetCombo(int side) const { return m_pCombo[side & 1]; }
  bool IsConnecting(int side) const;
  bool IsSideConnected(int side) const;
  bool CanOK() const;
  // Attempts that have not reported their end yet.
  size_t GetRunningCount() const { return m_running[0].size() + m_running[1].size(); }

 private:
  // One attempt: its thread fills a slot of its own, which the dialog adopts
  // only when the attempt is still the side's current one.
  struct tagAttempt {
    COstrelDsPoolList* m_pSlots[2] = {nullptr, nullptr};
    std::unique_ptr<CThreadAcquireDsPoolList> m_pThread;
    bool m_bStopped = false;
  };

  void Build();
  void BindHandlers();
  // OK, the combo boxes and each side's Connect or Stop, as the sides stand.
  void UpdateControls();
  // Enables or disables a side's combo box; a combo box that had the focus
  // when its connect disabled it takes it back when enabled again.
  void EnableCombo(int side, bool enable);
  void Fill();
  void OnThreadEnd(int32_t result, uint32_t code);
  void ReleasePool(int side);
  static void ReleaseSlots(tagAttempt& attempt);

  COstrelDsPoolList* (&m_pPools)[2];
  COstrelDsSetup& m_setup;
  CComboBoxExDs* m_pCombo[2] = {nullptr, nullptr};
  wxButton* m_pStart[2] = {nullptr, nullptr};
  wxButton* m_pStop[2] = {nullptr, nullptr};
  wxButton* m_pOK = nullptr;
  wxButton* m_pNewDs = nullptr;
  int m_nEntry[2] = {-1, -1};
  tagAttempt* m_pCurrent[2] = {nullptr, nullptr};
  bool m_bFocusBack[2] = {false, false};
  // A refill of the lists waits while one of them is dropped.
  bool m_bRefreshPending = false;
  std::multimap<int, std::unique_ptr<tagAttempt>> m_running[2];
};

// The dialog as the application facade runs it for "New DBMS comparison":
// the chosen entries go back; the pools the dialog connected are given back
// once it closed, since the comparison root connects its own as it opens.
class CAddCmpRootDlgUI : public IOstrelAddCmpRootDlg {
 public:
  explicit CAddCmpRootDlgUI(wxWindow* parent) : m_pParent(parent) {}
  bool DoModal(int32_t dsEntry[2], COstrelDsList* lists[2]) override;
  void ReleaseLists(COstrelDsList* lists[2]) override;
  // Runs once the dialog is shown, inside its modal loop (tests drive it).
  void SetOnShown(std::function<void(CDialogAddCmpRoot&)> fn) { m_fnOnShown = std::move(fn); }

 private:
  wxWindow* m_pParent;
  std::function<void(CDialogAddCmpRoot&)> m_fnOnShown;
};
