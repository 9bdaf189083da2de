// The settings page of the folder sync-script wizard for one target side:
// the common SQL writing options, whether the work files are kept, the work
// folder the items' scripts are written in and the output file that gathers
// them. The settings are stored per comparison node and side in the
// repository through the settings service; Finish stores them when they
// changed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "qvcomu/controls/qveditellipsis.h"
#include "tlymcmp/saveas/gensyncscriptopt.h"
#include "tlymcmpu/grid/wndostrelgridgensyncscriptanc.h"

class COstrelCmpTree;
class COstrelSvcGenerateSyncScript;
class CQVNotifyEvent;
class CWndOstrelCmpTree;

// The options the common grid edits, made before the grid.
struct tagGssGridWork {
  explicit tagGssGridWork(const GENSYNCSCRIPT& o, int side);
  SAVEUPDATES_AS_OPT m_work;
};

class CWndOstrelGridGenerateSyncScript : private tagGssGridWork, public CWndOstrelGridGenerateSyncScriptAnc {
 public:
  static constexpr int IDC_KEEP_WORK_FILES = 1407, IDC_WORK_FOLDER = 1408, IDC_OUTPUT_FILE = 1409;
  static constexpr size_t MAX_PATH_CHARS = 260;
  // The platform's folder browser and save-file dialog: the title (and for
  // a file the filter) in, the chosen path out; false when canceled. Tests
  // put their answer here.
  using BrowseFolderFn = std::function<bool(const std::string& title, const std::string& start, std::string& chosen)>;
  using BrowseFileFn = std::function<bool(const std::string& title, const std::string& filter,
                                          const std::string& folder, const std::string& name, std::string& chosen)>;

  // options: the side's options in the folder data (also its side).
  CWndOstrelGridGenerateSyncScript(wxWindow* wizard, COstrelSvcGenerateSyncScript* svc, COstrelCmpTree* tree,
                                   CWndOstrelCmpTree* view, GENSYNCSCRIPT* options);
  ~CWndOstrelGridGenerateSyncScript() override;

  const char* GetClassKey(std::string& out) const override { return (out = "GenerateSyncScript").c_str(); }
  int32_t InsertFormatItems() override { return 0; }
  int32_t InsertOutputItems() override;
  int32_t InsertWhereClauseKeys() override;
  COstrelFcd* GetFcd() const override;
  int64_t GetNominalCommitInterval(int side) const override;
  void GetTitleInfo(tagTitleInfo& info) const override;
  int32_t LoadOptions() override;
  // The common read, then the work files switch, the work folder and the
  // output file (trimmed).
  int32_t ReadOptions(SAVEUPDATES_AS_OPT& options, uint32_t flags) override;
  int32_t ReadOptions(GENSYNCSCRIPT& options, uint32_t flags);
  int32_t UpdateOptions(uint32_t flags) override { return ReadOptions(*m_pOpt, flags); }
  int32_t Validate(uint32_t flags) override;
  // 1 when nothing differs from the settings last stored; with
  // GSF_COMPARE_ONLY nothing is stored; else 0 stored, -1 failed.
  int32_t ApplySettings(uint32_t flags) override;
  // Next or Finish: 0 goes on, -1 stays.
  int32_t OnWizardNext();
  bool OnUpdateNext() { return Validate(GSF_SILENT) == 0; }

  // The work folder edit got the focus: an empty one takes the default.
  void OnSetFocusWorkFolder();
  void OnBrowseWorkFolder();
  void OnBrowseOutputFile();

  int GetTargetSide() const { return GetSide(); }
  const GENSYNCSCRIPT& GetSettings() const { return m_settings; }
  COstrelSvcGenerateSyncScript* GetSvc() const { return m_pSvc; }
  CQVComboBoxGrid* GetKeepWorkFilesList() const { return m_pKeepWorkFiles; }
  CQVEditEllipsis* GetWorkFolderEdit() const { return m_pWorkFolder; }
  CQVEditEllipsis* GetOutputFileEdit() const { return m_pOutputFile; }
  void SetBrowseFolderFn(BrowseFolderFn fn) { m_fnBrowseFolder = std::move(fn); }
  void SetBrowseFileFn(BrowseFileFn fn) { m_fnBrowseFile = std::move(fn); }

  // The options the common grid edits, from the folder options and back.
  static void ToWork(const GENSYNCSCRIPT& from, SAVEUPDATES_AS_OPT& to);
  static void FromWork(const SAVEUPDATES_AS_OPT& from, GENSYNCSCRIPT& to);

 private:
  std::string WorkFolderText() const;
  std::string OutputFileText() const;
  // Asks to create a missing folder: true when it exists afterwards.
  bool EnsureFolder(const std::string& folder, const char* what, wxWindow* focus, uint32_t flags);
  void OnEllipsis(CQVNotifyEvent& event);

  CQVComboBoxGrid* m_pKeepWorkFiles = nullptr;
  CQVEditEllipsis* m_pWorkFolder = nullptr;
  CQVEditEllipsis* m_pOutputFile = nullptr;
  uint32_t m_nItemKeepWorkFiles = NONE, m_nItemWorkFolder = NONE, m_nItemOutputFile = NONE;
  GENSYNCSCRIPT* m_pOpt;
  GENSYNCSCRIPT m_settings;
  COstrelSvcGenerateSyncScript* m_pSvc;
  wxWindow* m_pWizard;
  COstrelCmpTree* m_pTree;
  CWndOstrelCmpTree* m_pView;
  BrowseFolderFn m_fnBrowseFolder;
  BrowseFileFn m_fnBrowseFile;
};
