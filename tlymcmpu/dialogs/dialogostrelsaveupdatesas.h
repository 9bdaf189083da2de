// The dialog in which the user sets up how one target side's updates of a
// data comparison are written as SQL (the sync script, or the side's pending
// updates), looks at a preview and confirms. The settings grid and the
// preview window take turns in one place above the buttons Back, Finish,
// Preview, Cancel and Apply. The dialog runs nothing itself: on Finish the
// view hands the options to the engine.
//
// CDialogOstrelPreviewLimit asks for a custom preview limit.
#pragma once

#include <wx/button.h>
#include <wx/textctrl.h>

#include <cstdint>
#include <functional>
#include <string>

#include "qvcomu/controls/qvbuttonoption.h"
#include "qvcomu/dialogs/qvdialog.h"
#include "tlymcmpu/dialogs/qvdialoggridparent.h"
#include "tlymcmpu/grid/wndostrelgridsaveupdatesas.h"

class COstrelCmpDyn;
class CWndOstrelSaveAsPreview;
class CQVPopupMenuEvent;

// What the dialog asks of the view that opened it.
struct tagSaveUpdatesAsHost {
  // The title record of a side.
  std::function<void(int side, tagTitleInfo& info)> m_fnTitleInfo;
  // Stores the view's silent updates; negative when that failed.
  std::function<int32_t()> m_fnSaveSilentUpdates;
  // Empties the view's task message pane.
  std::function<void()> m_fnClearTaskLog;
};

class CDialogOstrelPreviewLimit : public CQVDialog {
 public:
  static constexpr int IDD = 1382, IDC_ITEMS = 1331;
  explicit CDialogOstrelPreviewLimit(wxWindow* parent);
  bool OnInitDialog() override;
  // The number entered; -1 when canceled.
  int64_t GetLimit() const { return m_nLimit; }
  wxTextCtrl* GetEdit() const { return m_pEdit; }
  wxButton* GetOK() const { return m_pOK; }
  void OnOK();
  void OnCancel();

 private:
  void OnTextChange(wxCommandEvent& event);
  wxTextCtrl* m_pEdit = nullptr;
  wxButton* m_pOK = nullptr;
  int64_t m_nLimit = -1;
};

class CDialogOstrelSaveUpdatesAs : public CQVDialogGridParent<SaveUpdatesAstype> {
 public:
  static constexpr int ID_BACK = 6006, ID_PREVIEW = 1330, ID_PREVIEW_ALL = 1438, ID_PREVIEW_CUSTOM = 1439,
                       ID_PREVIEW_RECENT = 1440, ID_PREVIEW_RECENT_LAST = 1447, IDC_PREVIEW_WND = 1374;
  static constexpr uint32_t IDR_PREVIEW_MENU = 1381;
  static constexpr int IDI_APP = 900;
  static constexpr size_t RECENT_MAX = 8;

  CDialogOstrelSaveUpdatesAs(wxWindow* view, COstrelCmpDyn* cmp, SAVEUPDATES_AS_OPT* options, tagSaveUpdatesAsHost host);
  ~CDialogOstrelSaveUpdatesAs() override;
  static void RegisterResources();

  const char* GetClassKey(std::string& out) const override;
  const char* GetTitle(std::string& out) const override;
  using CQVDialogGridParent::GetTitle;
  bool OnInitDialog() override;
  void RecalcView(int cx, int cy) override;
  using CQVDialogGridParent::RecalcView;
  intptr_t OnKickIdle(uintptr_t wParam, intptr_t lParam) override;
  void OnIdleUpdateCmdUI() override;
  void OnOK() override;
  void OnCancel() override;
  void OnBnClickedApply() override;
  void OnHelp() override;

  // ---- the view's notices while the dialog is open
  void OnCompareForGenSyncScriptEnd(intptr_t result);
  void OnSaveAsEnded(intptr_t result);

  // ---- preview
  // Starts the preview with the item limit (negative: all).
  void SaveAsPreview(int64_t limit);
  void OnBack();
  // The recent limits into the Preview menu, after "&All".
  void OnPreviewMenu(wxMenu* menu);
  void OnPreviewRecent(int id);
  void OnPreviewCustom();
  // The custom limit dialog's answer (a test may answer instead).
  virtual int64_t AskCustomLimit();
  // The enabling of a command of the dialog (Finish is wxID_OK, Apply wxID_APPLY).
  bool IsCommandEnabled(int id);

  bool IsPreviewShown() const;
  bool IsGridValid() const { return m_bGridValid; }
  CWndOstrelGridSaveUpdatesAs* GetSaveAsGrid() const { return m_pSaveAsGrid; }
  CWndOstrelSaveAsPreview* GetPreviewWnd() const { return m_pPreview; }
  wxButton* GetBackButton() const { return m_pBack; }
  CQVButtonOption* GetPreviewButton() const { return m_pPreviewButton; }
  SAVEUPDATES_AS_OPT* GetOptions() const { return m_pOptions; }
  COstrelCmpDyn* GetCmp() const { return m_pCmp; }
  wxWindow* GetView() const { return m_pView; }
  // For the preview window.
  void ClearTaskLog();
  const std::string& GetTargetKeyWords() const;
  // Whether Finish may replace files that exist (asked of the user).
  virtual bool ConfirmOverwrite(const std::vector<std::string>& files);

 private:
  // The view's title record of a side, completed from the comparison.
  static void GetSideTitleInfo(COstrelCmpDyn* cmp, const tagSaveUpdatesAsHost& host, int side, tagTitleInfo& info);
  static CWndOstrelGridSaveUpdatesAs* MakeGrid(COstrelCmpDyn* cmp, SAVEUPDATES_AS_OPT* options,
                                               const tagSaveUpdatesAsHost& host);
  bool CreateChildren();
  void LayoutButtons();
  void UpdateCommands();
  void OnPopupMenu(CQVPopupMenuEvent& event);
  void OnMenuCommand(wxCommandEvent& event);

  bool m_bGridValid = false;
  wxButton* m_pBack = nullptr;
  CQVButtonOption* m_pPreviewButton = nullptr;
  SAVEUPDATES_AS_OPT* m_pOptions;
  COstrelCmpDyn* m_pCmp;
  wxWindow* m_pView;
  CWndOstrelSaveAsPreview* m_pPreview = nullptr;
  CWndOstrelGridSaveUpdatesAs* m_pSaveAsGrid;
  tagSaveUpdatesAsHost m_host;
};
