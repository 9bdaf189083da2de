/*
 * Edits environment settings on three pages: general limits with update checks and the login
 * time-out, the script prompts, and the paths of external diff programs. Each page fills its
 * controls from COstrelOption in OnInitDialog and stores them in OnApply; leaving a field only
 * corrects what the page shows. The general page checks the login time-out before it stores
 * anything, so a failed apply leaves its settings as they were. New list sizes are also sent to
 * the main window. The file chooser of the program page is a replaceable function shared by all
 * instances of that page.
 */
#include "tlymcomu/options/optionpagesenv.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filedlg.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

#include <strings.h>

#include "qvcom/base/qvformat.h"
#include "qvcom/report/qvmsg.h"
#include "tlymcom/options/ostreloption.h"
#include "tlymcomu/helpers/uihelpers.h"
#include "tlymcomu/options/optionevents.h"

// ---------------------------------------------------------------------------
// Environment > General

namespace {
// Stands in wherever a number of days is lacking: no stored value, an empty field, or the box
// being ticked while the field reads 0.
constexpr uint32_t kFrequencyDefault = uint32_t(COstrelOption::CHECK_FOR_UPDATE_FREQUENCY_DFLT);

// Turns the message number held in the page's table into its event type. Anything but the two DBMS
// messages gives the created-file type, so a further list would need a branch here.
const wxEventType& ListSizeEventType(uint32_t message) {
  if (message == COptionChangedEvent::WM_MRU_SIZE_DBMS_CMP) return TLYEVT_MRU_SIZE_DBMS_CMP;
  if (message == COptionChangedEvent::WM_MRU_SIZE_DBMS_CMP_CLOSED) return TLYEVT_MRU_SIZE_DBMS_CMP_CLOSED;
  return TLYEVT_MRU_SIZE_CREATED_FILE;
}
}  // namespace

CDialogOstrelOptionEnvGeneral::CDialogOstrelOptionEnvGeneral()
    : CDialogOstrelOptionPage(IDD, OPTIONID::EnvGeneral),
      m_listSizes{{{IDC_SIZE_MRU_CREATED_FILE, OPTIONGROUP_Environment::SIZE_MRU_CREATED_FILE,
                    COptionChangedEvent::WM_MRU_SIZE_CREATED_FILE, nullptr},
                   {IDC_SIZE_MRU_DBMS_CMP, OPTIONGROUP_Environment::SIZE_MRU_DBMS_CMP,
                    COptionChangedEvent::WM_MRU_SIZE_DBMS_CMP, nullptr},
                   {IDC_SIZE_MRU_DBMS_CMP_CLOSED, OPTIONGROUP_Environment::SIZE_MRU_DBMS_CMP_CLOSED,
                    COptionChangedEvent::WM_MRU_SIZE_DBMS_CMP_CLOSED, nullptr}}} {}

void CDialogOstrelOptionEnvGeneral::BuildControls() {
  Group("Most Recently Used Items", 7, 7, 257, 62);
  // The labels follow the order of m_listSizes. The rows lie 16 dialog units apart, at y = 20, 36
  // and 52.
  const char* labels[3] = {"C&reated files", "&Opened DBMS", "&Closed DBMS"};
  for (size_t i = 0; i < m_listSizes.size(); ++i) {
    const int y = 20 + int(i) * 16;
    Label(labels[i], 15, y, 120);
    // Two characters let the user type 99 at most; the real limit, MRU_MAX, is applied by
    // CorrectListSize.
    m_listSizes[i].m_pEdit = NumberEdit(m_listSizes[i].m_nID, 140, y, 30, 2);
    m_listSizes[i].m_pEdit->Bind(wxEVT_KILL_FOCUS, &CDialogOstrelOptionEnvGeneral::OnListSizeKillFocus, this);
  }
  Group("Message Pane", 7, 74, 257, 30);
  Label("&Max size (K)", 15, 87, 120);
  m_pMsgPaneMaxSize = NumberEdit(IDC_MSG_PANE_MAX_SIZE, 140, 87, 40, 5);
  Group("Application Update", 7, 109, 257, 30);
  m_pCheckForUpdate = Check(IDC_CHECK_FOR_UPDATE, "C&heck for update automatically every", 15, 123, 150);
  m_pFrequency = NumberEdit(IDC_FREQUENCY, 170, 121, 25, 3);
  Label("&days", 200, 121, 40);
  m_pCheckForUpdate->Bind(wxEVT_CHECKBOX, &CDialogOstrelOptionEnvGeneral::OnCheckForUpdateClicked, this);
  m_pFrequency->Bind(wxEVT_KILL_FOCUS, &CDialogOstrelOptionEnvGeneral::OnFrequencyKillFocus, this);
  Group("Connection", 7, 144, 257, 30);
  Label("&Login time-out (seconds, 0 = none)", 15, 157, 150);
  m_pLoginTimeout = NumberEdit(IDC_LOGIN_TIMEOUT, 170, 157, 30, 4);
}

bool CDialogOstrelOptionEnvGeneral::OnInitDialog() {
  COstrelOption& opt = COstrelOption::Get();
  for (auto& ls : m_listSizes) ls.m_pEdit->ChangeValue(std::to_string(opt.GetMRUSize(ls.m_szKey)));
  // "No limit" is kept as the largest number; it shows as an empty field.
  const uint32_t maxSize = opt.GetMsgPaneMaxSizeK();
  m_pMsgPaneMaxSize->ChangeValue(maxSize == 0xFFFFFFFFu ? std::string() : std::to_string(maxSize));
  const bool allowed = opt.IsEnableAutoCheckForUpdate();
  const int32_t frequency = opt.Int(RS_CHECK_FOR_UPDATE, RE_FREQUENCY, int32_t(kFrequencyDefault));
  // The box shows as ticked only when automatic checks are allowed, the stored state is 1 and the
  // frequency is not 0. A stored state of 1 with a frequency of 0 therefore shows as off, with the
  // days field disabled.
  const bool on = allowed && opt.Int(RS_CHECK_FOR_UPDATE, RE_CHECK_FOR_UPDATE_STATE, 1) == 1 && frequency != 0;
  m_pCheckForUpdate->Enable(allowed);
  m_pCheckForUpdate->SetValue(on);
  m_pFrequency->ChangeValue(std::to_string(uint32_t(frequency)));
  m_pFrequency->Enable(on);
  m_pLoginTimeout->ChangeValue(std::to_string(opt.GetLoginTimeout()));
  return true;
}

// Brings an edited size into range: blank or 0 becomes MRU_DFLT, and more than MRU_MAX becomes
// MRU_MAX. The text is also normalised, so "07" turns into "7" when 7 is within the limit. A
// corrected field stays marked as modified, because OnApply stores only modified ones.
void CDialogOstrelOptionEnvGeneral::CorrectListSize(wxTextCtrl* edit) {
  if (!edit->IsModified()) return;
  const std::string text = Trimmed(edit);
  uint32_t n = ToNumber(text);
  if (n == 0) n = COstrelOption::MRU_DFLT;
  if (n > COstrelOption::MRU_MAX) n = COstrelOption::MRU_MAX;
  const std::string corrected = std::to_string(n);
  if (corrected != text) SetModifiedText(edit, corrected);
}

void CDialogOstrelOptionEnvGeneral::OnListSizeKillFocus(wxFocusEvent& event) {
  event.Skip();
  // One handler serves the three size fields, so the field that lost the focus is taken from the
  // event.
  if (auto* edit = dynamic_cast<wxTextCtrl*>(event.GetEventObject())) CorrectListSize(edit);
}

// Ticking the box while the field reads 0 or is blank puts in the default; with 0 days left there,
// OnApply would store the check as off again.
void CDialogOstrelOptionEnvGeneral::OnCheckForUpdateClicked(wxCommandEvent&) {
  const bool on = m_pCheckForUpdate->GetValue();
  if (on && ToNumber(Trimmed(m_pFrequency)) == 0) m_pFrequency->ChangeValue(std::to_string(kFrequencyDefault));
  m_pFrequency->Enable(on);
}

// An empty field gets the default, whereas 0 means no checks: the box is unticked and the field
// disabled. Ticking the box again brings the default back through OnCheckForUpdateClicked.
void CDialogOstrelOptionEnvGeneral::OnFrequencyKillFocus(wxFocusEvent& event) {
  event.Skip();
  const std::string text = Trimmed(m_pFrequency);
  if (text.empty()) {
    m_pFrequency->ChangeValue(std::to_string(kFrequencyDefault));
  } else if (ToNumber(text) == 0) {
    m_pCheckForUpdate->SetValue(false);
    m_pFrequency->Enable(false);
  }
}

// Stricter than ToNumber, which would read "12x" as 12: blank text, more than four characters or
// any non-digit is refused. The number is written to seconds before the range check, so it counts
// only when the result is true.
bool CDialogOstrelOptionEnvGeneral::ReadLoginTimeout(uint32_t& seconds) const {
  const std::string text = Trimmed(m_pLoginTimeout);
  if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  seconds = ToNumber(text);
  return seconds <= COstrelOption::LOGIN_TIMEOUT_MAX;
}

intptr_t CDialogOstrelOptionEnvGeneral::OnApply() {
  COstrelOption& opt = COstrelOption::Get();
  // Checked before anything of the page is stored.
  uint32_t loginTimeout = 0;
  // Read once at the start, because it decides both the check here and the store at the end.
  const bool loginTimeoutChanged = m_pLoginTimeout->IsModified();
  if (loginTimeoutChanged && !ReadLoginTimeout(loginTimeout)) {
    CQVMsg::Get().SetLastMessage(
        MSGTYPE::ERR,
        QVFormatMessage("Login time-out '%1!s!' is not valid: enter a whole number of seconds from 0 to %2!d! "
                        "(0 waits as long as the driver does)",
                        {Trimmed(m_pLoginTimeout), int64_t(COstrelOption::LOGIN_TIMEOUT_MAX)})
            .c_str(),
        "Options", 0, "OnApply", -1);
    m_pLoginTimeout->SetFocus();
    return -1;
  }
  for (auto& ls : m_listSizes) {
    if (!ls.m_pEdit->IsModified()) continue;
    // Apply can arrive while the field still has the focus, before its kill-focus handler has run,
    // so the limits are enforced here as well.
    CorrectListSize(ls.m_pEdit);
    const uint32_t n = ToNumber(Trimmed(ls.m_pEdit));
    // Stored before the event goes out, so the main window's handler finds the option and the
    // event's value in agreement. Discarding the edits keeps the next Apply from storing and
    // announcing the size again.
    opt.SaveOption(OPTIONGROUP::Environment, ls.m_szKey, int32_t(n));
    ls.m_pEdit->DiscardEdits();
    COptionChangedEvent changed(ListSizeEventType(ls.m_nMessage), n);
    SendToMainWnd(changed);
  }
  if (m_pMsgPaneMaxSize->IsModified()) {
    const std::string text = Trimmed(m_pMsgPaneMaxSize);
    // An empty field means no limit and is stored as the largest number, which OnInitDialog shows
    // as empty again.
    opt.SetMsgPaneMaxSizeK(text.empty() ? 0xFFFFFFFFu : ToNumber(text));
    m_pMsgPaneMaxSize->DiscardEdits();
  }
  const std::string freqText = Trimmed(m_pFrequency);
  const uint32_t frequency = freqText.empty() ? kFrequencyDefault : ToNumber(freqText);
  // The frequency and the state below are compared with the stored values instead of testing
  // IsModified, since the handlers change the field with ChangeValue, which leaves no modified
  // mark.
  if (uint32_t(opt.Int(RS_CHECK_FOR_UPDATE, RE_FREQUENCY, int32_t(kFrequencyDefault))) != frequency)
    plt::AppProfile().WriteInt(RS_CHECK_FOR_UPDATE, RE_FREQUENCY, int32_t(frequency));
  // A ticked box with 0 days counts as off, so the state is written as 0.
  const int32_t enable = m_pCheckForUpdate->GetValue() && frequency != 0 ? 1 : 0;
  if (opt.Int(RS_CHECK_FOR_UPDATE, RE_CHECK_FOR_UPDATE_STATE, 1) != enable)
    plt::AppProfile().WriteInt(RS_CHECK_FOR_UPDATE, RE_CHECK_FOR_UPDATE_STATE, enable);
  if (loginTimeoutChanged) {
    // Connects made from now on wait this long.
    opt.SetLoginTimeout(loginTimeout);
    // Shows the number as it was read, so "030" becomes "30".
    m_pLoginTimeout->ChangeValue(std::to_string(loginTimeout));
    m_pLoginTimeout->DiscardEdits();
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Environment > Prompt

CDialogOstrelOptionEnvPrompt::CDialogOstrelOptionEnvPrompt() : CDialogOstrelOptionPage(IDD, OPTIONID::EnvPrompt) {}

void CDialogOstrelOptionEnvPrompt::BuildControls() {
  // Group creates its box with wxID_ANY, so the id is set afterwards.
  Group("Load SQL", 7, 7, 257, 46)->SetId(IDC_LOAD_SQL);
  m_pLoadSQLScript[0] = Check(IDC_LOAD_SQL_SCRIPT0, "Scripts 1", 15, 21, 200);
  m_pLoadSQLScript[1] = Check(IDC_LOAD_SQL_SCRIPT1, "Scripts 2", 15, 35, 200);
}

bool CDialogOstrelOptionEnvPrompt::OnInitDialog() {
  // A prompt that was never stored shows as ticked, because the default passed is true.
  for (size_t i = 0; i < m_pLoadSQLScript.size(); ++i)
    m_pLoadSQLScript[i]->SetValue(
        COstrelOption::Get().RestoreOption(OPTIONGROUP::Prompt, OPTIONGROUP_Prompt::LOAD_SQL_SCRIPT[i], true));
  return true;
}

// This page keeps no change marks: both boxes are written on every apply.
intptr_t CDialogOstrelOptionEnvPrompt::OnApply() {
  for (size_t i = 0; i < m_pLoadSQLScript.size(); ++i)
    COstrelOption::Get().SaveOption(OPTIONGROUP::Prompt, OPTIONGROUP_Prompt::LOAD_SQL_SCRIPT[i],
                                    m_pLoadSQLScript[i]->GetValue());
  return 0;
}

// ---------------------------------------------------------------------------
// Environment > Diff apps

namespace {
// Returns the chosen path, or an empty string when the user cancels, which OnBrowse takes as no
// change. A function given to SetBrowseFun has to keep to the same convention.
std::string BrowseForProgram(wxWindow* parent, const std::string& initial) {
  // Programs here carry no extension: every file is offered.
  wxFileDialog dlg(parent, wxFileSelectorPromptStr, wxString(), wxString::FromUTF8(initial), "executable (*)|*",
                   wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  if (!initial.empty()) dlg.SetPath(wxString::FromUTF8(initial));
  return dlg.ShowModal() == wxID_OK ? dlg.GetPath().utf8_string() : std::string();
}
// Shared by all pages of this class, so a replacement stays in force until SetBrowseFun is called
// again; null restores the standard file dialog.
CDialogOstrelOptionHelperApps::BrowseFun g_browse = &BrowseForProgram;
}  // namespace

CDialogOstrelOptionHelperApps::CDialogOstrelOptionHelperApps()
    : CDialogOstrelOptionPage(IDD, OPTIONID::ExternDiffApps) {}

void CDialogOstrelOptionHelperApps::SetBrowseFun(BrowseFun fun) { g_browse = fun ? fun : &BrowseForProgram; }

void CDialogOstrelOptionHelperApps::BuildControls() {
  const char* labels[3] = {"Diff App &1:", "Diff App &2:", "Diff App &3:"};
  for (int i = 0; i < 3; ++i) {
    const int y = 10 + i * 20;
    Label(labels[i], 7, y, 50);
    m_pPath[size_t(i)] = new wxTextCtrl(this, IDC_DIFF_APP[i], wxString(), ConvertDialogToPixels(wxPoint(60, y)),
                                        wxSize(ConvertDialogToPixels(wxSize(180, 0)).x, -1));
    auto* browse = new wxButton(this, IDC_BROWSE[i], "...", ConvertDialogToPixels(wxPoint(244, y)),
                                ConvertDialogToPixels(wxSize(20, 12)));
    browse->Bind(wxEVT_BUTTON, [this, i](wxCommandEvent&) { OnBrowse(i); });
  }
}

bool CDialogOstrelOptionHelperApps::OnInitDialog() {
  const auto groups = OPTIONGROUP_DiffApp::GetValues();
  // Stops at the shorter of the two lists, so neither is indexed past its end.
  for (size_t i = 0; i < groups.size() && i < m_pPath.size(); ++i) {
    const std::string path = COstrelOption::Get().RestoreOption(*groups[i], OPTIONGROUP_DiffApp::PATH, std::string());
    // A stored path that fails the check is only logged; it is still shown, so the user can
    // correct it.
    ValidatePath(*groups[i], path);
    m_pPath[i]->ChangeValue(wxString::FromUTF8(path));
  }
  return true;
}

void CDialogOstrelOptionHelperApps::OnBrowse(int index) {
  wxTextCtrl* edit = m_pPath[size_t(index)];
  const std::string current = edit->GetValue().utf8_string();
  const std::string chosen = g_browse(this, current);
  if (chosen.empty() || strcasecmp(chosen.c_str(), current.c_str()) == 0) return;
  edit->ChangeValue(wxString::FromUTF8(chosen));
  edit->SetFocus();
  // Must follow ChangeValue, which clears the modified state; without the mark OnApply would pass
  // over the chosen path.
  edit->MarkDirty();
}

intptr_t CDialogOstrelOptionHelperApps::OnApply() {
  const auto groups = OPTIONGROUP_DiffApp::GetValues();
  for (size_t i = 0; i < groups.size() && i < m_pPath.size(); ++i) {
    if (!m_pPath[i]->IsModified()) continue;
    const std::string path = Trimmed(m_pPath[i]);
    COstrelOption::Get().SaveOption(*groups[i], OPTIONGROUP_DiffApp::PATH, path);
    m_pPath[i]->DiscardEdits();
    // The path is checked only after it is saved: a program that is not recognised gives a warning
    // in the log, but the path is kept and the apply still succeeds.
    ValidatePath(*groups[i], path);
  }
  return 0;
}

// An empty path means no program is set and is not reported. Only the result of the lookup matters
// here; the name it fills in is dropped.
void CDialogOstrelOptionHelperApps::ValidatePath(const OPTIONGROUP_DiffApp& group, const std::string& path) {
  if (path.empty()) return;
  std::string name;
  if (GetFriendlyAppName(path.c_str(), name)) return;
  CQVMsg::Get().LogWarning((std::string("Invalid ") + group.GetLabel() + " " + path).c_str());
}
