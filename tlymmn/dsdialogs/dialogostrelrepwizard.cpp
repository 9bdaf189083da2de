/*
 * Runs a two-page wizard that creates, updates, modifies or drops a repository through one shared
 * COstrelRepWizard engine. The first page writes the chosen action into the engine; the second
 * reads it back whenever it is shown, names its rows after it and turns the Yes/No choices into
 * the engine's switches. Finishing starts the engine's task, which reports by message: its start
 * and its request for a script file arrive through OnMessage, its end through WindowProc. The end
 * closes the dialog with the task's result as return code. Choices are remembered in the
 * application profile by data source entry and action.
 */
#include "tlymmn/dsdialogs/dialogostrelrepwizard.h"

#include <wx/filedlg.h>

#include <filesystem>
#include <mutex>

#include "platform/profile.h"
#include <wx/textctrl.h>

#include "qvcom/base/qvformat.h"
#include "qvcom/dialect/qvdbmstype.h"
#include "qvcomu/controls/qvcomboboxvariants.h"
#include "qvcomu/helpers/qvsysmetric.h"
#include "tlymcom/datasource/ostreldsrepository.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/report/qvmsgtype.h"
#include "qvcom/report/qvnotifyholder.h"
#include "qvcomu/dialogs/qvdialogtoolbarwnd.h"
#include "tlymmn/dsdialogs/dialogostreldssetup.h"
#include "tlymmn/repwiz/ostrelrepwizard.h"
#include "tlymmn/repwiz/repwizaction.h"

namespace {

constexpr const char* kTaskEndRoutine = "OnRepWizTaskEnd";
constexpr const char* kFindRoutine = "OnRepWizFindFileW";

using Chooser = MXWndRepWizParent<repwizDialogTYPE>::FileChooser;

// One slot serves the whole process, so a chooser set once applies to every wizard. Being a
// function-local static, it is made on first use and starts out empty, which FindScriptFile takes
// as "use the file dialog".
Chooser& FileChooserSlot() {
  static Chooser chooser;
  return chooser;
}

// Returns the path in UTF-8, or an empty string when the user cancels; FindScriptFile reads empty
// as giving up the search.
std::string PickWithDialog(wxWindow* owner, const std::string& required) {
  wxFileDialog dlg(owner, "Open", wxString(), wxString::FromUTF8(required), "SQL Script (*sql)|*.sql",
                   wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  return dlg.ShowModal() == wxID_OK ? dlg.GetPath().utf8_string() : std::string();
}

// Compares byte by byte, so "Create.sql" equals "CREATE.SQL", while names of different byte length
// differ at once.
bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  // The casts to unsigned char are needed because tolower is undefined for negative values, which
  // bytes of non-ASCII names can be where char is signed.
  for (size_t i = 0; i < a.size(); ++i)
    if (tolower(static_cast<unsigned char>(a[i])) != tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

// ---- the engine's owner --------------------------------------------------------------------

void MXWndRepWizParent<repwizDialogTYPE>::SetFileChooser(FileChooser chooser) {
  FileChooserSlot() = std::move(chooser);
}

// Takes the messages that carry argument objects; the task's end carries two plain numbers and
// comes through WindowProc instead.
intptr_t MXWndRepWizParent<repwizDialogTYPE>::OnMessage(const plt::Message& msg) {
  switch (msg.message) {
    case COstrelRepWizard::WM_REPWIZ_TASK_BEGIN:
      return OnRepWizTaskStartW(msg);
    case COstrelRepWizard::WM_REPWIZ_FIND_FILE:
      return FindScriptFile(this, msg);
    default:
      return plt::Window::OnMessage(msg);
  }
}

intptr_t MXWndRepWizParent<repwizDialogTYPE>::WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  if (message == COstrelRepWizard::WM_REPWIZ_TASK_END) return OnRepWizTaskEnd(wParam, lParam);
  return 0;
}

// Lets the user locate a script the engine could not find. The answer goes back in the message's
// own find block: a full path when a file of the required name was picked, an empty path
// otherwise. A message with no arguments, no find block or a withdrawn acknowledgement returns
// before any dialog opens and is not acknowledged.
intptr_t MXWndRepWizParent<repwizDialogTYPE>::FindScriptFile(wxWindow* owner, const plt::Message& msg) {
  const auto* m = plt::ArgsOf<COstrelRepWizard::CRepWizFindFileMsg>(msg);
  if (!m || !m->find || m->ack.IsWithdrawn()) return 0;
  COstrelRepWizard::tagRepWizFindFile* find = m->find.get();
  // Cleared first, so that every way out except a matching pick leaves the path empty.
  find->m_strPath.clear();
  const std::string& required = find->m_strFileName;
  const int32_t answer = CQVMsg::DisplayMessage(
      MSGTYPE::ERR, ("Unable to find sql script file " + required + "\n\nDo you want to find it?").c_str(),
      "SQL Script File Not Found", qvmb::MB_YESNO, kFindRoutine, owner);
  const Chooser& chooser = FileChooserSlot();
  // The answer never changes inside the loop, so this only tests the first question; after that
  // the loop ends through one of the breaks.
  while (answer == qvmb::IDYES) {
    const std::string picked = chooser ? chooser(owner, required) : PickWithDialog(owner, required);
    if (picked.empty()) break;
    const std::string name = std::filesystem::path(picked).filename().string();
    // Only the file name has to match, the folder is free. With "create.sql" required,
    // "/work/Create.SQL" is accepted and its full path stored, while "/work/drop.sql" leads to the
    // question whether to search again.
    if (SameNameIgnoringCase(name, required)) {
      find->m_strPath = picked;
      break;
    }
    const int32_t again = CQVMsg::DisplayMessage(
        MSGTYPE::ERR,
        (name + " is not the required sql script file\n\nDo you want to search for " + required + "?").c_str(),
        "Incorrect SQL Script File", qvmb::MB_YESNO, kFindRoutine, owner);
    if (again != qvmb::IDYES) break;
  }
  // Comes after the path is written, so that whoever waits for the acknowledgement finds a
  // finished answer. A refusal or a cancelled search must reach this line too.
  m->ack.Done();
  return 0;
}

// ---- the first page --------------------------------------------------------------------------

CDialogOstrelRepBegin::CDialogOstrelRepBegin(wxWindow* parent, COstrelRepWizard& engine)
    : wxPanel(parent, IDD), m_engine(engine) {
  // Build has to come first: Init looks the radio buttons up by id and uses them without a null
  // test.
  Build();
  Init();
}

void CDialogOstrelRepBegin::Build() {
  // Positions and sizes below are in dialog units, converted to pixels so that the layout follows
  // the panel's font.
  const auto at = [this](int x, int y) { return ConvertDialogToPixels(wxPoint(x, y)); };
  const auto size = [this](int w, int h) { return ConvertDialogToPixels(wxSize(w, h)); };
  auto* intro = new wxStaticText(this, IDC_INTRO,
                                 "Repository Wizard will guide you in creating or modifying the application "
                                 "repository. To begin, select one of the options below:",
                                 at(7, 7), size(240, 20));
  intro->Wrap(size(240, 0).x);
  const struct {
    int id;
    const char* text;
    int y;
  } radios[] = {{IDC_CREATE, "&Create new repository", 34},
                {IDC_UPDATE, "&Update existing repository", 48},
                {IDC_MODIFY, "&Modify existing repository", 62},
                {IDC_DROP, "&Drop repository objects", 76}};
  for (const auto& r : radios) {
    // Only the first button carries wxRB_GROUP; the ones after it join its group, which makes them
    // exclude one another.
    auto* radio = new wxRadioButton(this, r.id, r.text, at(14, r.y), size(200, 10),
                                    r.id == IDC_CREATE ? wxRB_GROUP : 0);
    // The id is captured by copy because the table it comes from is local to Build and gone by the
    // time of a click.
    radio->Bind(wxEVT_RADIOBUTTON, [this, id = r.id](wxCommandEvent&) { OnAction(id); });
  }
  // The embedded database's own actions; hidden where the repository is not
  // a Firebird one, which here it never is.
  auto* firebird = new wxStaticText(this, IDC_FIREBIRD, "&Firebird Database", at(14, 92));
  firebird->Hide();
  // These two are created even though they stay hidden, since Init fetches and disables them by
  // id.
  for (int id : {IDC_BACKUP, IDC_RESTORE}) {
    auto* radio = new wxRadioButton(this, id, id == IDC_BACKUP ? "Bac&k up" : "&Restore from backup",
                                    at(21, id == IDC_BACKUP ? 104 : 116), size(180, 10));
    radio->Hide();
    radio->Bind(wxEVT_RADIOBUTTON, [this, id](wxCommandEvent&) { OnAction(id); });
  }
  new wxStaticText(this, wxID_ANY, "Description:", at(7, 132));
  m_pDescription = new wxStaticText(this, IDC_DESCRIPTION, NO_ACTION, at(7, 142), size(240, 24));
  // Takes the same place as the hidden Firebird rows; Init shows it only when the engine reports
  // an incomplete repository.
  m_pIncomplete = new wxStaticText(this, wxID_ANY,
                                   "This data source holds repository tables but no repository level: their "
                                   "creation did not finish. They can only be dropped, and then created again.",
                                   at(7, 92), size(240, 30));
  m_pIncomplete->Wrap(size(240, 0).x);
  m_pIncomplete->SetForegroundColour(*wxRED);
  m_pIncomplete->Hide();
  // The OK button stays disabled while the engine holds no action, which is the state Init leaves
  // behind when nothing is allowed.
  Bind(
      wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(!m_engine.GetAction().Is(REPWIZ_ACTION::NONE)); },
      wxID_OK);
}

// Null when no child has the id or when that child is not a radio button.
wxRadioButton* CDialogOstrelRepBegin::GetRadio(int id) const { return dynamic_cast<wxRadioButton*>(FindWindow(id)); }

// Enables what the engine allows and preselects the first allowed action in the order create,
// update, modify, drop. If only update and drop are allowed, update is chosen, and drop takes a
// deliberate click.
void CDialogOstrelRepBegin::Init() {
  // Drops any action left from before, so that the engine holds none if the loop below finds
  // nothing allowed.
  m_engine.SetAction(REPWIZ_ACTION::NONE);
  GetRadio(IDC_CREATE)->Enable(m_engine.AllowCreate());
  GetRadio(IDC_UPDATE)->Enable(m_engine.AllowUpdate());
  GetRadio(IDC_MODIFY)->Enable(m_engine.AllowModify());
  GetRadio(IDC_DROP)->Enable(m_engine.AllowDrop());
  GetRadio(IDC_BACKUP)->Enable(false);
  GetRadio(IDC_RESTORE)->Enable(false);
  m_pIncomplete->Show(m_engine.IsIncomplete());
  for (int id : {IDC_CREATE, IDC_UPDATE, IDC_MODIFY, IDC_DROP}) {
    wxRadioButton* radio = GetRadio(id);
    if (!radio->IsEnabled()) continue;
    radio->SetValue(true);
    // Setting a radio button from code sends no event, so the action and its description have to
    // be set by hand.
    OnAction(id);
    return;
  }
  // Nothing is allowed: no radio looks chosen.
  for (int id : {IDC_CREATE, IDC_UPDATE, IDC_MODIFY, IDC_DROP}) GetRadio(id)->SetValue(false);
}

// Puts the action for a radio button into the engine and shows its description. An id outside the
// table changes nothing.
void CDialogOstrelRepBegin::OnAction(int id) {
  const struct {
    int id;
    const REPWIZ_ACTION& action;
    const char* description;
  } actions[] = {
      {IDC_CREATE, REPWIZ_ACTION::CREATE, "Create a new repository"},
      {IDC_UPDATE, REPWIZ_ACTION::UPDATE,
       "Update an existing repository from a previous repository level to the application repository level"},
      {IDC_MODIFY, REPWIZ_ACTION::MODIFY, "Modify existing repository by selectively running some repository scripts"},
      {IDC_DROP, REPWIZ_ACTION::DROP,
       "WARNING: Setting Drop Tables option to Yes will drop repository tables and repository data will be lost!"},
      {IDC_BACKUP, REPWIZ_ACTION::BackUp, "Back up Firebird database"},
      {IDC_RESTORE, REPWIZ_ACTION::Restore,
       "Restore Firebird database from a previous backup replacing the current database for the data source. "
       "Data source database must not be in use"},
  };
  for (const auto& a : actions) {
    if (a.id != id) continue;
    m_engine.SetAction(a.action);
    m_pDescription->SetLabel(a.description);
    // A new label loses the line breaks of the old one, so it is wrapped again each time.
    m_pDescription->Wrap(ConvertDialogToPixels(wxSize(240, 0)).x);
  }
}

// ---- the options page ------------------------------------------------------------------------

CWndOstrelPropertyGridRep::CWndOstrelPropertyGridRep(COstrelRepWizard& engine,
                                                     MXWndRepWizParent<repwizDialogTYPE>& wizard)
    : m_engine(engine), m_wizard(wizard) {}

// The key contains the DBMS name, so what is kept under it is separate for each kind of database.
// The result points into the caller's string and is valid only while that string is unchanged.
const char* CWndOstrelPropertyGridRep::GetClassKey(std::string& out) const {
  out = QVFormatMessage("%1!s!\\dbms\\%2!s!", {"RepositoryWizard", m_engine.GetDs().GetDBMSName()});
  return out.c_str();
}

// Adds one Yes/No row and binds it to an engine switch. The box and item are assigned only on
// success; after a failure the caller's pointer is still as it was. Most labels are passed empty
// because UpdateInfo names those rows after the action.
bool CWndOstrelPropertyGridRep::AddChoice(CQVComboBox*& box, uint32_t& item, int id, const char* label,
                                          const char* name, void (COstrelRepWizard::*set)(bool)) {
  auto* made = new CQVComboBoxGrid;
  if (!made->Create(this, id, wxDefaultPosition, wxSize(20, 300), wxCB_READONLY)) {
    delete made;
    return false;
  }
  // Each entry has data of its own, by which its drawing is looked up.
  static const char kYes = 0, kNo = 0;
  // Yes must stay at index 0 and No at 1: the engine switches, AllowFinish and the values in the
  // profile all rely on this order. For the item data only the two distinct addresses matter, not
  // the characters.
  made->Append("Yes", const_cast<char*>(&kYes));
  made->Append("No", const_cast<char*>(&kNo));
  box = made;
  item = InsertItem(m_nOptions, label, made);
  made->Bind(wxEVT_COMBOBOX, [this, made, name, set](wxCommandEvent&) { OnChoiceChange({made, name, set}); });
  return true;
}

// Builds the connection rows and then the options that suit the DBMS. An option that does not
// apply keeps a null pointer, which the other methods test before use. On false the caller has to
// destroy the grid.
bool CWndOstrelPropertyGridRep::Create(wxWindow* parent, wxWindowID id, const wxSize& size) {
  if (!CQVWndPropertyGrid::Create(parent, id, wxDefaultPosition, size)) return false;
  COstrelDsRepository& ds = m_engine.GetDs();
  const DBMSTYPE& dbms = ds.GetDBMSType();
  m_nConnection = AddCategory(ds.GetName(), ImageInfo(), catOptionDflt);
  InsertItem(m_nConnection, "Server", ds.GetServerName());
  if (ds.GetPort() > 0) InsertItem(m_nConnection, "Port", std::to_string(ds.GetPort()).c_str());
  if (*ds.GetClusterID()) InsertItem(m_nConnection, "Cluster", ds.GetClusterID());
  if (*ds.GetDatabaseName())
    InsertItem(m_nConnection, "Database", ds.GetDatabaseName(), IIF_SHOW,
               qvdt::PATH_ELLIPSIS | qvdt::NOPREFIX | qvdt::SINGLELINE);
  InsertItem(m_nConnection, "Login ID", ds.GetUserID());
  m_nOptions = AddCategory("Options", ImageInfo(), catOptionDflt);

  // This row exists for every DBMS, so UpdateInfo and RefreshItems take a null m_pTables to mean
  // that the options are not built.
  if (!AddChoice(m_pTables, m_nTables, IDC_TABLES, "", "Schema", &COstrelRepWizard::SetCreateSchema)) return false;
  if (dbms.IsRepGranteeApplicable()) {
    if (!AddChoice(m_pGrantee, m_nGrantee, IDC_GRANTEE, "", "Grantee", &COstrelRepWizard::SetCreateGrantee))
      return false;
    // Offered only where there is a grantee row as well. Its label is final here, since it names
    // the grantee and does not depend on the action.
    if (dbms.IsRepPermissionApplicable() &&
        !AddChoice(m_pPermission, m_nPermission, IDC_PERMISSION, ("Grant Permissions to " + dbms.GetRepGrantee()).c_str(),
                   "Permission", &COstrelRepWizard::SetCreatePermission))
      return false;
  }
  if (dbms.IsRepSynonymApplicable() &&
      !AddChoice(m_pSynonym, m_nSynonym, IDC_SYNONYM, "", "Synonym", &COstrelRepWizard::SetCreateSynonym))
    return false;
  // Both controls are deleted and their pointers cleared when creation fails, so no later null
  // test meets a dead window.
  if (dbms.Is(DBMSTYPE::Firebird)) {
    m_pBackupFile = new wxTextCtrl;
    if (!m_pBackupFile->Create(this, IDC_BACKUPFILE, "", wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER)) {
      delete m_pBackupFile;
      m_pBackupFile = nullptr;
      return false;
    }
    m_pBackupFile->SetMaxLength(260);
    m_nBackupFile = InsertItem(m_nOptions, "", m_pBackupFile);
    m_pPageSize = new CQVComboBoxGrid;
    if (!m_pPageSize->Create(this, IDC_PAGESIZE, wxDefaultPosition, wxSize(20, 300), wxCB_READONLY)) {
      delete m_pPageSize;
      m_pPageSize = nullptr;
      return false;
    }
    for (const char* size : {"", "4096", "8192"}) m_pPageSize->Append(size);
    m_nPageSize = InsertItem(m_nOptions, "Page size", m_pPageSize);
  }
  // Asked again on each update event, so the button follows the choices and a running task without
  // being told.
  Bind(
      wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(AllowFinish()); }, wxID_OK);
  return true;
}

std::string CWndOstrelPropertyGridRep::OptionSection() const {
  return QVFormatMessage(SECTION, {int64_t(m_engine.GetEntryID())});
}

// Joins the choice's name and the action's code with an underscore, so that an answer given for
// one action is not reused as the default of another.
std::string CWndOstrelPropertyGridRep::OptionKey(const char* choice, const REPWIZ_ACTION& action) {
  return QVFormatMessage("%1!s!_%2!s!", {choice, action.GetCD()});
}

// Returns 0 for Yes or 1 for No. A stored 0 gives 0 and a stored 7 gives 1; a missing or negative
// value gives 1, which is also written back to the profile.
int CWndOstrelPropertyGridRep::RestoreChoice(const char* name, const REPWIZ_ACTION& action) {
  const std::string section = OptionSection(), key = OptionKey(name, action);
  int selection = plt::AppProfile().GetInt(section.c_str(), key.c_str(), -1);
  if (selection < 0) {
    selection = 1;
    plt::AppProfile().WriteInt(section.c_str(), key.c_str(), selection);
  }
  return selection > 1 ? 1 : selection;
}

// Fits the rows to the current action and passes the selections on to the engine. It runs on every
// showing because the user may have gone back and picked another action.
void CWndOstrelPropertyGridRep::UpdateInfo() {
  if (!m_pTables) return;
  const REPWIZ_ACTION& action = m_engine.GetAction();
  const DBMSTYPE& dbms = m_engine.GetDs().GetDBMSType();
  const bool drop = action.Is(REPWIZ_ACTION::DROP);
  const bool backup = action.Is(REPWIZ_ACTION::BackUp), restore = action.Is(REPWIZ_ACTION::Restore);
  if (backup || restore) {
    if (m_pBackupFile) RenameItem(m_nOptions, m_nBackupFile, backup ? "Back up to" : "Restore from");
  } else {
    RenameItem(m_nOptions, m_nTables, (std::string(action.GetVerb()) + " Tables").c_str());
    // Creating and updating always take the tables (0, Yes) and modifying never does (1, No); the
    // row can be edited only when dropping.
    int selection = action.Is(REPWIZ_ACTION::MODIFY) || drop ? 1 : 0;
    if (drop) {
      // Dropping the tables loses the repository's data: only a remembered
      // "Yes" drops them; no choice, or anything that is not a choice, is No.
      selection = plt::AppProfile().GetInt(OptionSection().c_str(), OptionKey("Schema", action).c_str(), 1);
      // A stored 2 or -3 becomes 1 here, and a missing value is already 1 by default. Unlike
      // RestoreChoice, this path writes nothing to the profile.
      if (selection != 0) selection = 1;
    }
    m_pTables->SetSelection(selection);
    // The engine is set explicitly here, as OnChoiceChange serves only choices made by the user.
    m_engine.SetCreateSchema(selection == 0);
    // "Yes" to dropping the tables reads as the warning it is.
    tagPenAttr yes;
    yes.m_clrText = drop ? LOGTYPE::WARNING.GetColor() : QVGetSysColorRef(wxSYS_COLOUR_WINDOWTEXT);
    m_pTables->SetPenAttr(m_pTables->GetItemDataPtr(0), yes);
    EnableItem(m_nOptions, m_nTables, drop && !m_engine.IsActive());
    if (m_pGrantee) {
      RenameItem(m_nOptions, m_nGrantee,
                 QVFormatMessage("%1!s! %2!s! %3!s!", {std::string(action.GetVerb()), dbms.GetRepGrantee(),
                                                        dbms.GetRepGranteeDesc()})
                     .c_str());
      // Filled only while nothing is selected, so a choice already made stays when the page is
      // shown again. A grantee at operating system level is fixed to No, its row is disabled, and
      // the profile is not consulted.
      if (m_pGrantee->GetSelection() == wxNOT_FOUND)
        m_pGrantee->SetSelection(dbms.IsRepGranteeOSLevel() ? 1 : RestoreChoice("Grantee", action));
      m_engine.SetCreateGrantee(m_pGrantee->GetSelection() == 0);
      EnableItem(m_nOptions, m_nGrantee, !dbms.IsRepGranteeOSLevel());
    }
    if (m_pPermission) {
      if (m_pPermission->GetSelection() == wxNOT_FOUND)
        m_pPermission->SetSelection(RestoreChoice("Permission", action));
      m_engine.SetCreatePermission(m_pPermission->GetSelection() == 0);
    }
    if (m_pSynonym) {
      RenameItem(m_nOptions, m_nSynonym,
                 QVFormatMessage("%1!s! %2!s!", {std::string(action.GetVerb()), dbms.GetRepSynonymDesc()}).c_str());
      if (m_pSynonym->GetSelection() == wxNOT_FOUND) m_pSynonym->SetSelection(RestoreChoice("Synonym", action));
      m_engine.SetCreateSynonym(m_pSynonym->GetSelection() == 0);
    }
  }
  // Backup and restore hide the Yes/No rows and show the file row; the page size appears for
  // restore alone, and the permission row is hidden for drop as well.
  ShowItem(m_nOptions, m_nTables, !backup && !restore);
  if (m_pGrantee) ShowItem(m_nOptions, m_nGrantee, !backup && !restore);
  if (m_pPermission) ShowItem(m_nOptions, m_nPermission, !backup && !restore && !drop);
  if (m_pSynonym) ShowItem(m_nOptions, m_nSynonym, !backup && !restore);
  if (m_pBackupFile) ShowItem(m_nOptions, m_nBackupFile, backup || restore);
  if (m_pPageSize) ShowItem(m_nOptions, m_nPageSize, restore);
}

void CWndOstrelPropertyGridRep::OnShowWindow(bool show) {
  // Done before the base class handles the showing, so that the rows already fit the action by
  // then.
  if (show) UpdateInfo();
  CQVWndPropertyGrid::OnShowWindow(show);
}

// Applies the user's choice to the engine and remembers it under the current action. The stored
// number is the list index, so Yes is kept as 0.
void CWndOstrelPropertyGridRep::OnChoiceChange(const tagChoice& c) {
  const int selection = c.box->GetSelection();
  (m_engine.*c.set)(selection == 0);
  plt::AppProfile().WriteInt(OptionSection().c_str(), OptionKey(c.name, m_engine.GetAction()).c_str(), selection);
}

// Called at idle time to lock the options while a task runs and release them afterwards.
void CWndOstrelPropertyGridRep::RefreshItems() {
  if (!m_pTables) return;
  const bool running = m_engine.IsActive();
  EnableCategory(m_nOptions, !running);
  // Has to follow the category's call: the tables row stays disabled for every action but drop,
  // even when the category is enabled again.
  EnableItem(m_nOptions, m_nTables, !running && m_engine.GetAction().Is(REPWIZ_ACTION::DROP));
}

// Refuses to start a task that would do nothing. Dropping with tables and grantee at No and no
// synonym row gives false; create, update, backup and restore need no choice.
bool CWndOstrelPropertyGridRep::AllowFinish() const {
  if (m_engine.IsActive()) return false;
  const REPWIZ_ACTION& action = m_engine.GetAction();
  // A choice whose row the dialect has not counts as No.
  auto yes = [](CQVComboBox* box) { return box && box->GetSelection() == 0; };
  // The tables do not count here, as UpdateInfo holds them at No for this action.
  if (action.Is(REPWIZ_ACTION::MODIFY)) return yes(m_pGrantee) || yes(m_pPermission) || yes(m_pSynonym);
  if (action.Is(REPWIZ_ACTION::DROP)) return yes(m_pTables) || yes(m_pGrantee) || yes(m_pSynonym);
  return true;
}

// ---- the wizard ------------------------------------------------------------------------------

CDialogOstrelRepWizard::CDialogOstrelRepWizard(COstrelRepWizard& engine, wxWindow* parent)
    : MXWndRepWizParent<repwizDialogTYPE>(parent), m_engine(engine) {
  SetTitle(CAPTION);
  BindDialogCancel(this, [this] { return IsActive(); }, [this] { OnCancel(); });
}

bool CDialogOstrelRepWizard::OnInitDialog() {
  MXWndRepWizParent<repwizDialogTYPE>::OnInitDialog();
  // Makes this dialog the receiver of the engine's messages, without which neither a file request
  // nor the task's end would reach it.
  m_engine.SetNotifyWindow(this);
  qvtbdlg::SetIconResource(this, ICON);
  // Created before the grid, which takes its initial size from this page.
  m_pBegin = new CDialogOstrelRepBegin(this, m_engine);
  AddPage(m_pBegin);
  m_pGrid = new CWndOstrelPropertyGridRep(m_engine, *this);
  if (!m_pGrid->Create(this, IDC_GRID, m_pBegin->GetSize())) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to create repository options", CAPTION, 0, "OnInitDialog", -1);
    // The wizard carries on with the first page alone. The pointer must be cleared, because
    // OnKickIdle uses it whenever it is not null.
    m_pGrid->Destroy();
    m_pGrid = nullptr;
  }
  if (m_pGrid) AddPage(m_pGrid);
  ShowPage(0);
  return true;
}

// The first page shows the plain caption; later pages show the action's short description unless
// that is empty.
const char* CDialogOstrelRepWizard::GetTitle(std::string& out) const {
  out = CAPTION;
  if (GetIndex() != 0 && *m_engine.GetAction().GetShortDescription()) out = m_engine.GetAction().GetShortDescription();
  return out.c_str();
}

// Title and row states are polled here, as the action and the running state can change without the
// grid being notified.
intptr_t CDialogOstrelRepWizard::OnKickIdle(uintptr_t wParam, intptr_t lParam) {
  UpdateTitle();
  if (m_pGrid) m_pGrid->RefreshItems();
  return MXWndRepWizParent<repwizDialogTYPE>::OnKickIdle(wParam, lParam);
}

bool CDialogOstrelRepWizard::IsActive() const { return m_engine.IsActive(); }

void CDialogOstrelRepWizard::OnFinish() {
  // The task's end closes the dialog; a task that cannot start ends it now.
  if (m_engine.CreateRepository(0) < 0) EndWith(-1);
}

void CDialogOstrelRepWizard::OnCancel() {
  // Tested here as well as in the close box's busy check, because Cancel and Escape come straight
  // to this method. A running task is not interrupted.
  if (IsActive()) return;
  EndWith(COstrelRepWizard::RESULT_CANCELED);
}

// EndModal is valid only for a dialog shown modally. Otherwise the code is stored and the window
// merely hidden, so it still exists for its owner to read the code.
void CDialogOstrelRepWizard::EndWith(int code) {
  if (IsModal()) {
    EndModal(code);
  } else {
    SetReturnCode(code);
    Hide();
  }
}

intptr_t CDialogOstrelRepWizard::OnRepWizTaskStartW(const plt::Message& msg) {
  // The start needs no work here, only the handshake, and HandlerEnd may follow only a
  // HandlerBegin that returned true.
  if (IQVNotifyHolder::HandlerBegin(msg)) IQVNotifyHolder::HandlerEnd(msg);
  return 0;
}

intptr_t CDialogOstrelRepWizard::OnRepWizTaskEnd(uintptr_t wParam, intptr_t lParam) {
  // The result travels as an unsigned word; going through the signed type and then to 32 bits
  // brings a -1 back as -1, so the sign test below works.
  const int32_t result = static_cast<int32_t>(static_cast<intptr_t>(wParam));
  const REPWIZ_ACTION& action = REPWIZ_ACTION::GetFromID(static_cast<uint32_t>(lParam));
  auto& hub = CQVMsg::Get();
  // A failure or a cancel has been reported by the engine already.
  if (result >= 0 && !(result > 0 && (result & COstrelRepWizard::RESULT_CANCELED))) {
    const std::string what = action.GetShortDescription();
    constexpr int32_t bits = COstrelRepWizard::RESULT_SCRIPT_CANCELED | COstrelRepWizard::RESULT_STATEMENT_ERRORS |
                             COstrelRepWizard::RESULT_LEVEL_FAILED;
    // The flags can combine. Statement errors together with a failed level give three messages:
    // complete, scripts had errors, and the level error. With none of the three flags set, the
    // single success message is used.
    if (result & bits) {
      hub.SetLastMessage(MSGTYPE::INFORMATION, QVFormatMessage("%1!s! is complete.", {what}), CAPTION, 0,
                         kTaskEndRoutine, 0);
      if (result & COstrelRepWizard::RESULT_SCRIPT_CANCELED)
        hub.SetLastMessage(MSGTYPE::WARNING, "Some of the scripts where canceled", CAPTION, 0, kTaskEndRoutine, 0);
      if (result & COstrelRepWizard::RESULT_STATEMENT_ERRORS)
        hub.SetLastMessage(MSGTYPE::WARNING, "Some of the scripts had error(s)", CAPTION, 0, kTaskEndRoutine, 0);
      if (result & COstrelRepWizard::RESULT_LEVEL_FAILED)
        hub.SetLastMessage(MSGTYPE::ERR, "Error was encountered setting repository level", CAPTION, 0,
                           kTaskEndRoutine, 0);
    } else {
      hub.SetLastMessage(MSGTYPE::INFORMATION, QVFormatMessage("%1!s! successfully completed", {what}), CAPTION, 0,
                         kTaskEndRoutine, 0);
    }
  }
  // Reached after failure and cancel too, so the dialog closes whatever the outcome, and its
  // caller gets the unaltered result with its flags.
  EndWith(result);
  return 0;
}
