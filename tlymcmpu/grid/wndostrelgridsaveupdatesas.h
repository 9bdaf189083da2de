// The settings grid of the save-updates-as dialog: how one target side's
// pending updates, or the sync script of the comparison's differences, are
// written. On top of the common items it offers one file for all updates or
// one per kind, the format of inserts, the file names with browse buttons
// and the where-clause keys the comparison supports; it decides which kinds
// can be written at all, loads its defaults from the profile and stores
// every changed setting back there.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "qvcomu/controls/qveditellipsis.h"
#include "tlymcmpu/grid/wndostrelgridgensyncscriptanc.h"

class COstrelCmpDyn;
class CQVNotifyEvent;
class wxCommandEvent;

class CWndOstrelGridSaveUpdatesAs : public CWndOstrelGridGenerateSyncScriptAnc {
 public:
  static constexpr int IDC_SINGLE_FILE = 1320, IDC_INS_FORMAT = 1325;
  static constexpr int IDC_FILE[4] = {1321, 1322, 1323, 1324};
  static constexpr const char* RS_INFO = "SaveUpdatesAs\\Info";
  static constexpr const char* RK_USE_TRAN = "UseTran";
  static constexpr const char* RK_SINGLE_FILE = "SingleFile";
  static constexpr const char* RK_ROWS_PER_INSERT = "RowsPerInsertStmt";
  static constexpr size_t MAX_PATH_CHARS = 260;
  // The save-file dialog of a browse: the title and filter in, the chosen
  // path out; false when the user cancels. Tests put their answer here.
  using BrowseFn = std::function<bool(const std::string& title, const std::string& filter, const std::string& folder,
                                      const std::string& name, std::string& chosen)>;

  // `dialog` is the owning dialog's window (the grid's parent).
  CWndOstrelGridSaveUpdatesAs(wxWindow* dialog, COstrelCmpDyn* cmp, SAVEUPDATES_AS_OPT* options);
  ~CWndOstrelGridSaveUpdatesAs() override;

  const char* GetClassKey(std::string& out) const override { return (out = "SaveUpdatesAs").c_str(); }
  int32_t ApplySettings(uint32_t flags) override;
  int32_t Validate(uint32_t flags) override;
  int32_t ReadOptions(SAVEUPDATES_AS_OPT& options, uint32_t flags) override;
  COstrelFcd* GetFcd() const override;
  int64_t GetNominalCommitInterval(int side) const override;
  void GetTitleInfo(tagTitleInfo& info) const override;
  int32_t InsertFormatItems() override;
  int32_t InsertOutputItems() override;
  int32_t InsertWhereClauseKeys() override;
  int32_t LoadOptions() override;
  void OnIdleUpdateUI(uint32_t flags) override;

  // The comparison run a sync script needed ended: what can be written again.
  void RefreshAvailability();
  // The settings as last loaded or stored.
  const SAVEUPDATES_AS_OPT& GetSettings() const { return m_settings; }
  wxWindow* GetDialog() const { return m_pDialog; }
  void SetDialog(wxWindow* dialog) { m_pDialog = dialog; }
  const SAVEAS_FORMAT& GetInsFormat() const { return *m_pInsFormat; }
  CQVComboBoxGrid* GetSingleFileList() const { return m_pSingleFile; }
  CQVComboBoxGrid* GetInsFormatList() const { return m_pInsFormatList; }
  CQVEditEllipsis* GetFileEdit(uint32_t kind) const { return kind < 4 ? m_pFile[kind] : nullptr; }
  uint32_t GetItemSingleFile() const { return m_nItemSingleFile; }
  uint32_t GetItemInsFormat() const { return m_nItemInsFormat; }
  uint32_t GetItemFile(uint32_t kind) const { return kind < 4 ? m_nItemFile[kind] : NONE; }
  const std::string& GetFolder(uint32_t kind) const { return m_strFolder[kind & 3]; }
  // The label of the Single File item.
  std::string GetSingleFileLabel() const;
  // Where the title record of the target side comes from (the view).
  void SetTitleInfoFn(std::function<void(int side, tagTitleInfo& info)> fn) { m_fnTitleInfo = std::move(fn); }
  void SetBrowseFn(BrowseFn fn) { m_fnBrowse = std::move(fn); }
  // The profile section of the rows-per-insert setting of the target's dialect.
  std::string GetRowsPerInsertSection() const;
  const char* GetRowsPerInsertKey() const;
  // Browses for a kind's file (the ellipsis button).
  void OnBrowse(uint32_t kind);
  // A new inserts format chosen.
  void OnInsFormatChange();
  // Files the written options would replace: those that exist now.
  std::vector<std::string> GetExistingFiles(const SAVEUPDATES_AS_OPT& options) const;

  // The kinds the options write: the all-in-one kind with a single file,
  // else Deletes, Inserts and Updates when on.
  static std::vector<uint32_t> GetWrittenKinds(bool singleFile, const bool on[3]);
  // A file name's folder and whether the name ends in a plain file name.
  static std::string FolderOf(const std::string& path);
  static bool HasPlainFileName(const std::string& path);
  // The absolute, normalised form under which two names are the same file.
  static std::string NormalPath(const std::string& path);

 private:
  void RestoreOptions(SAVEUPDATES_AS_OPT& o);
  void UpdateAvailability();
  bool IsForced() const;
  bool IsSingleFileShown() const { return m_pSingleFile && IsYes(*m_pSingleFile); }
  std::string FileText(uint32_t kind) const;
  void OnEllipsis(CQVNotifyEvent& event);
  void OnInsFormatSelected(wxCommandEvent& event);

  wxWindow* m_pDialog;
  COstrelCmpDyn* m_pCmp;
  SAVEUPDATES_AS_OPT m_settings;
  const SAVEAS_FORMAT* m_pInsFormat = &SAVEAS_FORMAT::SQLInsert;
  std::string m_strFolder[4];
  CQVComboBoxGrid* m_pSingleFile = nullptr;
  CQVComboBoxGrid* m_pInsFormatList = nullptr;
  CQVEditEllipsis* m_pFile[4] = {nullptr, nullptr, nullptr, nullptr};
  uint32_t m_nItemSingleFile = NONE, m_nItemInsFormat = NONE;
  uint32_t m_nItemFile[4] = {NONE, NONE, NONE, NONE};
  std::function<void(int side, tagTitleInfo& info)> m_fnTitleInfo;
  BrowseFn m_fnBrowse;
};
