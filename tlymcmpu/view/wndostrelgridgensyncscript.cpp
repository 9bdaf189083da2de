/*
 * Runs the wizard page that edits one side's sync-script settings and stores them through the
 * settings service. Three copies of the settings take part: the caller's options behind m_pOpt,
 * m_settings as the state last loaded or stored, and m_work, the form the inherited grid edits.
 * ToWork and FromWork convert between the two types. The controls must exist before LoadOptions
 * fills them. Leaving the page validates, reads and saves in that order, and the save is skipped
 * when nothing differs from m_settings and the service has no update pending.
 */
#include "tlymcmpu/view/wndostrelgridgensyncscript.h"

#include <wx/dirdlg.h>
#include <wx/filedlg.h>

#include <filesystem>
#include <system_error>

#include "qvcom/base/qvformat.h"
#include "qvcom/report/qvmsg.h"
#include "qvcomu/dialogs/qvdialogwizard.h"
#include "qvcomu/helpers/qvuievent.h"
#include "tlymcmp/engine/ostrelcmpbase.h"
#include "tlymcmp/tree/ostrelcmptree.h"
#include "tlymcmp/tree/ostrelsvcgensyncscript.h"
#include "tlymcmpu/view/wndostrelcmptree.h"
#include "tlymcom/options/inheritformat.h"
#include "tlymcom/vocab/saveasformat.h"
#include "tlymcom/vocab/syncvocab.h"
#include "tlymmn/workspace/node.h"

namespace fs = std::filesystem;

namespace {

// Cuts blanks and tabs at both ends and keeps inner ones, so "  /tmp/a b " gives "/tmp/a b".
std::string Trimmed(const wxString& text) {
  const std::string s = text.utf8_string();
  const auto first = s.find_first_not_of(" \t");
  // Text made of blanks alone counts as not entered; without this return, substr would get npos as
  // its start and throw.
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

bool IsFolder(const std::string& path) {
  // The error_code overload keeps is_directory from throwing, so a path that can't be examined
  // simply counts as no folder.
  std::error_code ec;
  return !path.empty() && fs::is_directory(path, ec);
}

// The folder part of a path, empty without one.
std::string FolderPart(const std::string& path) {
  const auto slash = path.rfind('/');
  // A slash at position 0 is kept, so "/a.sql" gives "/" and not the empty text that stands for no
  // folder; "/tmp/a.sql" gives "/tmp".
  return slash == std::string::npos ? std::string() : path.substr(0, slash == 0 ? 1 : slash);
}

std::string FilePart(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The path ends in a name that can be a file: not empty, not "." or "..",
// no control characters, not a folder's trailing slash.
bool HasPlainFileName(const std::string& path) {
  // The size is counted in UTF-8 bytes, so a path with accented letters reaches the limit with
  // fewer characters than a plain ASCII one.
  if (path.empty() || path.size() > CWndOstrelGridGenerateSyncScript::MAX_PATH_CHARS || path.back() == '/')
    return false;
  // The bytes are read as unsigned: where char is signed, UTF-8 bytes from 0x80 up would be
  // negative and fail the test as control characters.
  for (unsigned char c : path)
    if (c < 0x20 || c == 0x7F) return false;
  const std::string name = FilePart(path);
  // The last test also turns down names built from blanks and dots alone, such as "..." or ". .".
  return !name.empty() && name != "." && name != ".." && name.find_first_not_of(" .") != std::string::npos;
}

constexpr const char* kRoutine = "Validate";

}  // namespace

// The side goes into m_work first, because ToWork reads it back from its target.
tagGssGridWork::tagGssGridWork(const GENSYNCSCRIPT& o, int side)
    : m_work(UPDATESTYPE::SyncScript, o.GetDBMS(), side) {
  CWndOstrelGridGenerateSyncScript::ToWork(o, m_work);
}

void CWndOstrelGridGenerateSyncScript::ToWork(const GENSYNCSCRIPT& from, SAVEUPDATES_AS_OPT& to) {
  // Taken before the assignment and written back as the ID after it, so the target keeps its own
  // side whatever ID the source carries.
  const int side = to.GetSide();
  // Assigns the shared base part alone; the foreign key choice has a different member name in each
  // type and is carried over by hand below.
  static_cast<SAVEAS_SQL_BASE&>(to) = from;
  to.SetID(uint32_t(side));
  to.m_pFKConstraint = from.m_pFK;
}

// The way back from ToWork. The destination's ID and output folder are saved first, since the base
// assignment may replace them.
void CWndOstrelGridGenerateSyncScript::FromWork(const SAVEUPDATES_AS_OPT& from, GENSYNCSCRIPT& to) {
  const uint32_t side = to.GetID();
  const std::string folder = to.GetOutputFolder();
  static_cast<SAVEAS_SQL_BASE&>(to) = from;
  to.SetID(side);
  // The work folder is this page's own item, not the common grid's.
  to.SetOutputFolder(folder);
  to.m_pFK = from.m_pFKConstraint;
}

// The private base precedes the grid base, so m_work is complete when its address is handed on.
// The options pointer is dereferenced at once, so it must not be null, and it is kept, so the
// options must outlive the page.
CWndOstrelGridGenerateSyncScript::CWndOstrelGridGenerateSyncScript(wxWindow* wizard, COstrelSvcGenerateSyncScript* svc,
                                                                   COstrelCmpTree* tree, CWndOstrelCmpTree* view,
                                                                   GENSYNCSCRIPT* options)
    : tagGssGridWork(*options, int(options->GetID())), CWndOstrelGridGenerateSyncScriptAnc(&m_work),
      m_pOpt(options), m_settings(*options), m_pSvc(svc), m_pWizard(wizard), m_pTree(tree), m_pView(view) {
  Bind(QVEVT_ELLIPSIS_CLICK, &CWndOstrelGridGenerateSyncScript::OnEllipsis, this);
  Bind(QVEVT_WIZARD_PAGE_LEAVE, [this](CQVWizardPageLeaveEvent& e) { e.SetResult(OnWizardNext()); });
  // Until the window exists the button stays disabled and the validation isn't run.
  Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(IsCreated() && OnUpdateNext()); }, wxID_OK);
}

CWndOstrelGridGenerateSyncScript::~CWndOstrelGridGenerateSyncScript() = default;

COstrelFcd* CWndOstrelGridGenerateSyncScript::GetFcd() const { return m_pTree ? m_pTree->GetFcd() : nullptr; }

// Gives -1 when there is no tree or no main comparison to ask.
int64_t CWndOstrelGridGenerateSyncScript::GetNominalCommitInterval(int side) const {
  const COstrelCmpBase* main = m_pTree ? m_pTree->GetCmpMain() : nullptr;
  return main ? main->GetNominalPropertyCommitInterval(side) : -1;
}

void CWndOstrelGridGenerateSyncScript::GetTitleInfo(tagTitleInfo& info) const {
  // Cleared first, so that without a view the caller gets an empty title and not its earlier
  // content.
  info.clear();
  if (m_pView) m_pView->GetTitleInfo(GetSide(), info);
}

int32_t CWndOstrelGridGenerateSyncScript::InsertOutputItems() {
  if (!(m_pKeepWorkFiles = MakeList(IDC_KEEP_WORK_FILES))) return -1;
  AddYesNo(*m_pKeepWorkFiles);
  m_nItemKeepWorkFiles = InsertItem(GetCategoryOutput(), "Keep Work Files", *m_pKeepWorkFiles);
  // Each pair ties a member to its control ID. The member is set only after Create succeeded, so
  // after a failure it is still null, which WorkFolderText and OutputFileText read as empty.
  for (auto [edit, id] : {std::pair{&m_pWorkFolder, IDC_WORK_FOLDER}, std::pair{&m_pOutputFile, IDC_OUTPUT_FILE}}) {
    auto* e = new CQVEditEllipsis;
    if (!e->Create(this, id)) return -1;
    e->GetEdit()->SetMaxLength(MAX_PATH_CHARS);
    *edit = e;
  }
  m_nItemWorkFolder = InsertItem(GetCategoryOutput(), "Work Folder Path", *m_pWorkFolder);
  m_nItemOutputFile = InsertItem(GetCategoryOutput(), "Output File", *m_pOutputFile);
  m_pWorkFolder->GetEdit()->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) {
    // Focus events have to be skipped on, or the native edit control misses its own focus
    // handling.
    e.Skip();
    OnSetFocusWorkFolder();
  });
  return 0;
}

int32_t CWndOstrelGridGenerateSyncScript::InsertWhereClauseKeys() {
  AddValue(*m_pWhere, "Comparison Key", UPD_WCL_KEY::CMPKEY);
  AddValue(*m_pWhere, "Primary Key/AK", UPD_WCL_KEY::PK);
  AddValue(*m_pWhere, "PK/AK if available", UPD_WCL_KEY::PKIFAVAIL);
  return 0;
}

int32_t CWndOstrelGridGenerateSyncScript::LoadOptions() {
  if (m_pSvc) {
    // A failure here is reported but doesn't stop the page: the settings are still loaded and
    // shown.
    if (m_pSvc->SetInfo() < 0) CQVMsg::Get().ProcessLastMessage("LoadOptions", m_pWizard);
    // Loads into m_settings, not into the caller's options; those change only when the page is
    // read back through m_pOpt.
    m_pSvc->LoadInfo(m_settings);
  }
  ToWork(m_settings, m_work);
  ShowOptions(m_work);
  SetYes(*m_pKeepWorkFiles, m_settings.m_bKeepWorkFiles);
  m_pWorkFolder->ChangeValue(wxString::FromUTF8(m_settings.GetOutputFolder()));
  m_pOutputFile->ChangeValue(wxString::FromUTF8(m_settings.m_strOutputPath));
  // Clears the modified mark, so that loaded text doesn't pass for an edit by the user.
  m_pWorkFolder->GetEdit()->DiscardEdits();
  m_pOutputFile->GetEdit()->DiscardEdits();
  return 0;
}

std::string CWndOstrelGridGenerateSyncScript::WorkFolderText() const {
  return m_pWorkFolder ? Trimmed(m_pWorkFolder->GetValue()) : std::string();
}

std::string CWndOstrelGridGenerateSyncScript::OutputFileText() const {
  return m_pOutputFile ? Trimmed(m_pOutputFile->GetValue()) : std::string();
}

// Overridden although it only forwards: the overload below would otherwise hide the inherited
// function from calls through this class.
int32_t CWndOstrelGridGenerateSyncScript::ReadOptions(SAVEUPDATES_AS_OPT& options, uint32_t flags) {
  return CWndOstrelGridGenerateSyncScriptAnc::ReadOptions(options, flags);
}

int32_t CWndOstrelGridGenerateSyncScript::ReadOptions(GENSYNCSCRIPT& options, uint32_t flags) {
  // The read goes into a copy, so a failure leaves both m_work and the caller's options as they
  // were.
  SAVEUPDATES_AS_OPT work = m_work;
  ToWork(options, work);
  if (ReadOptions(work, flags) < 0) return -1;
  FromWork(work, options);
  options.m_bKeepWorkFiles = m_pKeepWorkFiles && IsYes(*m_pKeepWorkFiles);
  // Has to follow FromWork, which puts the old folder back into the options.
  options.SetOutputFolder(WorkFolderText());
  options.m_strOutputPath = OutputFileText();
  return 0;
}

bool CWndOstrelGridGenerateSyncScript::EnsureFolder(const std::string& folder, const char* what, wxWindow* focus,
                                                    uint32_t flags) {
  if (IsFolder(folder)) return true;
  if (flags & GSF_SILENT) return false;
  if (focus) focus->SetFocus();
  // The placeholders are numbered by argument, not by position: folder "/tmp/x" and what "Work
  // file folder" give "Work file folder '/tmp/x' does not exist."
  const std::string question =
      QVFormatMessage("%2!s! '%1!s!' does not exist.\n\nDo you want to create it?", {folder, std::string(what)});
  const int32_t answer = CQVMsg::DisplayMessage(MSGTYPE::QUESTION, question.c_str(), CQVMsg::GetAppTitle().c_str(),
                                                qvmb::MB_YESNO, "CreateFolderPrompt", 0, m_pWizard, 0);
  if (answer != qvmb::IDYES) return false;
  std::error_code ec;
  fs::create_directories(folder, ec);
  // Missing parent folders are created too. The folder is looked up again, so success means that
  // it is really there.
  if (ec || !IsFolder(folder)) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, QVFormatMessage("Faild to create folder %1!s!", {folder}).c_str(),
                                 "Create Folder", 0, kRoutine);
    CQVMsg::Get().ProcessLastMessage(kRoutine, m_pWizard);
    return false;
  }
  return true;
}

int32_t CWndOstrelGridGenerateSyncScript::Validate(uint32_t flags) {
  if (CWndOstrelGridGenerateSyncScriptAnc::Validate(flags) < 0) return -1;
  // Callers that ask for the options only get the inherited checks, without the path items.
  if (flags & GSF_OPTIONS_ONLY) return 0;
  const std::string folder = WorkFolderText();
  wxWindow* folderEdit = m_pWorkFolder ? m_pWorkFolder->GetEdit() : nullptr;
  wxWindow* fileEdit = m_pOutputFile ? m_pOutputFile->GetEdit() : nullptr;
  if (folder.empty()) {
    ValidateError("Please enter work file folder path", "Work Folder Is Required", folderEdit, flags);
    return -1;
  }
  // A silent check doesn't look for the folder, so a missing one leaves Next enabled and the
  // question to create it comes when the user presses it.
  if (!(flags & GSF_SILENT) && !EnsureFolder(folder, "Work file folder", folderEdit, flags)) return -1;
  const std::string file = OutputFileText();
  if (file.empty()) {
    ValidateError("Please enter output file path", "Output File Is Required", fileEdit, flags);
    return -1;
  }
  if (!HasPlainFileName(file)) {
    ValidateError("Please enter a valid output file path", "Invalid File Specified", fileEdit, flags);
    return -1;
  }
  const std::string part = FolderPart(file);
  if (part.empty()) return 0;  // written into the work folder
  // "out/a.sql" has the folder part "out" and is refused, while "a.sql" has already passed above.
  // A silent check lets it through, so the message can appear on Next.
  if (part[0] != '/') {
    if (flags & GSF_SILENT) return 0;
    ValidateError(
        "Relative file path is not allowed for output file. Please enter a complete output file spec or remove the "
        "file path to implicitly use the work folder path",
        "Invalid File Specified", fileEdit, flags);
    return -1;
  }
  if (!(flags & GSF_SILENT) && !EnsureFolder(part, "Output file folder", fileEdit, flags)) return -1;
  return 0;
}

int32_t CWndOstrelGridGenerateSyncScript::ApplySettings(uint32_t flags) {
  // Starts from the stored settings, so values the page doesn't edit go unchanged into the
  // comparison and the save.
  GENSYNCSCRIPT read(m_settings);
  if (ReadOptions(read, flags) < 0) return -1;
  const int r = m_settings.Apply(read, GENSYNCSCRIPT::APPLY_COMPARE_ONLY);
  if ((flags & GSF_COMPARE_ONLY) || r == 1) return r;
  const int32_t rc = m_pSvc ? m_pSvc->SaveInfo(read) : -1;
  // A positive result is a failure only with bit 0x1000 set: 0x1001 fails, 1 passes.
  if (rc < 0 || (rc > 0 && (rc & 0x1000))) return -1;
  // Updated only after the save, so a failed one still shows as a difference next time.
  m_settings.Apply(read, 0);
  return 0;
}

int32_t CWndOstrelGridGenerateSyncScript::OnWizardNext() {
  if (AcceptText() < 0) return -1;
  if (Validate(0) < 0) return -1;
  // Fills the caller's options before the save, so the wizard has the new values even if the user
  // goes on after a failed save.
  if (ReadOptions(*m_pOpt, 0) < 0) return -1;
  GENSYNCSCRIPT copy(m_settings);
  const bool same = copy.Apply(*m_pOpt, GENSYNCSCRIPT::APPLY_COMPARE_ONLY) == 1;
  // Unchanged settings are saved all the same when the service has an update pending.
  if (same && !(m_pSvc && m_pSvc->IsPendingUpdate())) return 0;
  const int32_t rc = m_pSvc ? m_pSvc->SaveInfo(*m_pOpt) : -1;
  if (rc >= 0 && !(rc > 0 && (rc & 0x1000))) {
    m_settings.Apply(*m_pOpt, 0);
    return 0;
  }
  // Changed settings without a service also end here, with rc at -1. m_settings keeps its old
  // state, so the next attempt tries to save again.
  const int32_t answer = CQVMsg::DisplayMessage(
      MSGTYPE::WARNING, "Failed to save modified information to repository. Do you want to proceed anyway?",
      CQVMsg::GetAppTitle().c_str(), qvmb::MB_YESNO | qvmb::MB_ICONWARNING, "OnWizardNext", rc, m_pWizard, 0);
  return answer == qvmb::IDYES ? 0 : -1;
}

void CWndOstrelGridGenerateSyncScript::OnSetFocusWorkFolder() {
  if (!m_pWorkFolder || !WorkFolderText().empty() || !m_pSvc) return;
  const std::string folder = m_pSvc->GetDefaultWorkFolderPath(false);
  m_pWorkFolder->ChangeValue(wxString::FromUTF8(folder));
  // ChangeValue resets the modified mark; setting it again makes the default count as an edit,
  // unlike the text put in by LoadOptions.
  m_pWorkFolder->GetEdit()->MarkDirty();
  // In wx the pair -1, -1 selects the whole text, so typing replaces the default.
  m_pWorkFolder->GetEdit()->SetSelection(-1, -1);
  m_pWorkFolder->GetEdit()->ShowPosition(m_pWorkFolder->GetEdit()->GetLastPosition());
}

void CWndOstrelGridGenerateSyncScript::OnEllipsis(CQVNotifyEvent& event) {
  wxWindow* sender = event.GetSender();
  if (!sender) return;
  // The sender may be the control itself or a window that carries its ID.
  if (sender == m_pWorkFolder || sender->GetId() == IDC_WORK_FOLDER) OnBrowseWorkFolder();
  else if (sender == m_pOutputFile || sender->GetId() == IDC_OUTPUT_FILE) OnBrowseOutputFile();
}

void CWndOstrelGridGenerateSyncScript::OnBrowseWorkFolder() {
  const std::string text = WorkFolderText();
  // A typed folder that doesn't exist is offered for creation first; declining ends the browsing.
  if (!text.empty() && !IsFolder(text) && !EnsureFolder(text, "Work file folder", nullptr, 0)) return;
  std::string chosen;
  const char* title = "Select Work Folder";
  bool ok = false;
  if (m_fnBrowseFolder) {
    ok = m_fnBrowseFolder(title, text, chosen);
  } else {
    wxDirDialog dlg(m_pWizard ? m_pWizard : this, title, wxString::FromUTF8(text), wxDD_DEFAULT_STYLE);
    ok = dlg.ShowModal() == wxID_OK;
    if (ok) chosen = dlg.GetPath().utf8_string();
  }
  // File names are case-sensitive here: another case is another folder.
  if (!ok || chosen == text) return;
  m_pWorkFolder->ChangeValue(wxString::FromUTF8(chosen));
  m_pWorkFolder->GetEdit()->MarkDirty();
  m_pWorkFolder->GetEdit()->SetInsertionPointEnd();
}

void CWndOstrelGridGenerateSyncScript::OnBrowseOutputFile() {
  std::string filter;
  for (const SAVEAS_FORMAT* f : {&SAVEAS_FORMAT::SQL, &SAVEAS_FORMAT::Text})
    filter += QVFormatMessage("%1!s! (*.%2!s!)|*.%2!s!|", {std::string(f->GetLabel()), std::string(f->GetExt())});
  filter += "All Files (*)|*|";
  const std::string text = OutputFileText();
  std::string name = FilePart(text);
  // Drops the last extension: "sync.v2.sql" gives "sync.v2". A dot in front is part of the name,
  // so ".sync" stays whole.
  if (const auto dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.erase(dot);
  if (text.empty()) {
    NODE* node = m_pTree ? m_pTree->GetNode() : nullptr;
    if (node) node->GetDisplayName(name, 16);
  }
  std::string folder = FolderPart(text);
  // Tells a typed folder from the work folder used in its place. Declining to create the typed one
  // ends the browsing; declining the work folder still opens the dialog.
  const bool fromText = !folder.empty();
  if (folder.empty()) folder = WorkFolderText();
  if (!folder.empty() && !IsFolder(folder) && !EnsureFolder(folder, "Output file folder", nullptr, 0) && fromText)
    return;
  const char* title = "Enter Output file Name";
  std::string chosen;
  bool ok = false;
  if (m_fnBrowseFile) {
    ok = m_fnBrowseFile(title, filter, folder, name, chosen);
  } else {
    std::string wxFilter = filter;
    // wx takes pairs of description and pattern parted by bars, with none after the last, whereas
    // the replacement function gets the list with its closing bar.
    if (!wxFilter.empty() && wxFilter.back() == '|') wxFilter.pop_back();
    wxFileDialog dlg(m_pWizard ? m_pWizard : this, title, wxString::FromUTF8(folder), wxString::FromUTF8(name),
                     wxString::FromUTF8(wxFilter), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    dlg.SetFilterIndex(0);
    ok = dlg.ShowModal() == wxID_OK;
    if (ok) chosen = dlg.GetPath().utf8_string();
  }
  if (!ok || chosen == text) return;
  // Inside the work folder only the name is kept; names compare exactly.
  if (FolderPart(chosen) == WorkFolderText()) chosen = FilePart(chosen);
  // With work folder "/tmp/w", choosing "/tmp/w/all.sql" shows "all.sql", which Validate accepts
  // as a file in the work folder.
  m_pOutputFile->ChangeValue(wxString::FromUTF8(chosen));
  m_pOutputFile->GetEdit()->MarkDirty();
  m_pOutputFile->GetEdit()->SetInsertionPointEnd();
}
