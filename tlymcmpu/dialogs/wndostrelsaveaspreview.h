// The preview of the save-updates-as dialog: what Finish would write, the
// sync script or the pending updates of the target side, generated into
// memory, one text per kind of update. Showing the window starts the
// generation on the engine's threads; its end fills the read-only editor.
// The toolbar switches between the deletes, inserts and updates texts,
// stops a running generation and copies the text.
#pragma once

#include <wx/event.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "qvcomu/controls/qvtoolbar.h"
#include "qvcomu/controls/qvwnd.h"
#include "tlymcmpu/grid/saveupdatesasopt.h"

class COstrelCmpDyn;
class COstrelSvcEdit;
class CWndEditOstrelPreview;
class CDialogOstrelSaveUpdatesAs;
class wxUpdateUIEvent;

class CToolbarSaveAsPreview : public CQVToolBar {
 public:
  static constexpr uint32_t IDR_TOOLBAR = 15255;
  CToolbarSaveAsPreview() : CQVToolBar(IDR_TOOLBAR) {}
  int GetTextButtonInfo(std::vector<tagButtonInfo>& list) override;
};

class CWndOstrelSaveAsPreview : public CQVWnd {
 public:
  static constexpr int ID_DELETES = 1435, ID_INSERTS = 1436, ID_UPDATES = 1437, ID_STOP = 600, ID_COPY = 57634,
                       ID_COPY_ALL = 1430, ID_FIND = 57636, ID_LINE_WRAP = 1473, ID_LINE_NUMBERS = 1472,
                       ID_WHITE_SPACE = 1797, ID_LINE_ENDS = 1798, ID_SELECT_ALL = 57642, ID_ACCEL_K = 1801,
                       ID_FIND_NEXT = 57640, ID_REPLACE = 57641, ID_SAVE_AS = 57604;
  static constexpr int IDC_EDITOR = 1129, IDC_TOOLBAR = 0xE800;
  static constexpr uint32_t IDR_ACCEL = 1387, IDR_MENU = 1385;
  // The writer stopped at the preview's item limit: a complete preview.
  static constexpr int32_t RESULT_LIMIT = 4608;
  static constexpr int32_t STOP_BIT = 0x1000;

  explicit CWndOstrelSaveAsPreview(CDialogOstrelSaveUpdatesAs* dialog, COstrelCmpDyn* cmp, SAVEUPDATES_AS_OPT* options);
  ~CWndOstrelSaveAsPreview() override;
  // The strings, menus, toolbar and keys of the window, once.
  static void RegisterResources();

  void OnInitWnd() override;
  // The toolbar takes the images of the new scale.
  void OnDPIChangedAfterParent(wxDPIChangedEvent& event) override;
  // Showing starts a generation; hiding stops a running one.
  void OnShowWindow(bool show);
  // A generation ended with the result: the editor shows the shown kind.
  void ShowResult(int32_t result);
  // The options' three kinds into the preview options.
  void UpdatePreviewSwitches();
  // A command of the toolbar, the keys or the menu.
  bool OnCommand(int id);
  bool IsCommandEnabled(int id) const;
  bool IsCommandChecked(int id) const;
  // Idle: a generation whose engine run ended without a notice still ends here.
  void OnIdleUpdate();

  bool IsGenerating() const { return m_bGenerating; }
  bool IsCanceled() const { return m_bCanceled; }
  // How many generations were started.
  int GetGenerationCount() const { return m_nGenerations; }
  const SAVEUPDATES_AS_OPT* GetPreviewOptions() const { return m_pPreviewOptions.get(); }
  // The shown kind (UPDTYPE id), -1 before the first generation.
  int GetShownKind() const { return m_nShownKind; }
  std::string GetText() const;
  bool IsSqlLexer() const;
  CWndEditOstrelPreview* GetEditor() const { return m_pEditor; }
  CToolbarSaveAsPreview* GetToolBar() const { return m_pToolBar; }
  // What the editor shows while a generation runs and after a stop.
  std::string GeneratingText() const;
  std::string CanceledText() const;
  // Stops the comparison's threads and waits for them.
  static void StopAndWait(COstrelCmpDyn& cmp);

 private:
  struct tagJob;
  void StartGeneration();
  void EndGeneration(int32_t result);
  void ShowKind(int kind);
  void ChooseLexer();
  // The text shown for kind KIND (SAVEUPDATES_SQL::Del...All).
  std::string KindText(int kind) const;
  void LayoutChildren();
  bool HasRowsForPreview() const;
  void OnSize(wxSizeEvent& event);
  void OnShow(wxShowEvent& event);
  void OnMenu(wxCommandEvent& event);
  void OnUpdateUI(wxUpdateUIEvent& event);

  SAVEUPDATES_AS_OPT* m_pOptions;
  std::unique_ptr<SAVEUPDATES_AS_OPT> m_pPreviewOptions;
  bool m_bCanceled = false;
  std::ostringstream m_streams[4];
  COstrelCmpDyn* m_pCmp;
  int m_nShownKind = -1;
  CToolbarSaveAsPreview* m_pToolBar = nullptr;
  CWndEditOstrelPreview* m_pEditor = nullptr;
  std::unique_ptr<COstrelSvcEdit> m_pSvcEdit;
  CDialogOstrelSaveUpdatesAs* m_pDialog;
  std::unique_ptr<tagJob> m_pJob;
  bool m_bGenerating = false;
  int m_nGenerations = 0;
};
