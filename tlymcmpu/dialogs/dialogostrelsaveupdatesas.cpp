/*
 * Runs the dialog that saves one side's updates to files, switching between an options grid and a
 * preview that occupy the same rectangle. The options object carries the state between them: the
 * grid fills it, a preview puts an item limit on it, and Finish lifts that limit before closing.
 * Since the preview hides the grid, the grid's validity is remembered for the Finish button.
 * Buttons are laid out again on each switch and enabled or disabled at idle time. A second, small
 * dialog asks for a custom preview limit.
 */
#include "tlymcmpu/dialogs/dialogostrelsaveupdatesas.h"

#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/valtext.h>

#include <algorithm>

#include "platform/msgbox.h"
#include "qvcom/ui/qvthemeimage.h"
#include "qvcom/base/qvformat.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/report/qvmsgtype.h"
#include "qvcomu/dialogs/qvdialogtoolbarwnd.h"
#include "qvcomu/helpers/qvresource.h"
#include "qvcomu/helpers/qvuievent.h"
#include "tlymcmp/engine/ostrelcmpdyn.h"
#include "tlymcmp/facade/iostrelresultset.h"
#include "tlymcom/pool/ostreldspoollist.h"
#include "tlymmn/workspace/ostrelfcd.h"
#include "tlymcmpu/dialogs/wndostrelsaveaspreview.h"
#include "tlymcom/options/inheritformat.h"
#include "tlymmn/app/ostrelappfcd.h"

// ---- CDialogOstrelPreviewLimit ----------------------------------------------------------------

CDialogOstrelPreviewLimit::CDialogOstrelPreviewLimit(wxWindow* parent) : CQVDialog(IDD, parent) {
  Create(parent, IDD, "Enter Custom Preview Limit", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE);
  // Positions and sizes are dialog units, whose conversion depends on the window's font, so
  // Create() has to come first.
  const wxSize button = ConvertDialogToPixels(wxSize(50, 14));
  new wxStaticText(this, wxID_ANY, "&Items:", ConvertDialogToPixels(wxPoint(7, 9)));
  m_pEdit = new wxTextCtrl(this, IDC_ITEMS, wxEmptyString, ConvertDialogToPixels(wxPoint(40, 7)),
                           ConvertDialogToPixels(wxSize(60, 12)), 0, wxTextValidator(wxFILTER_DIGITS));
  m_pOK = new wxButton(this, wxID_OK, "OK", ConvertDialogToPixels(wxPoint(110, 7)), button);
  new wxButton(this, wxID_CANCEL, "Cancel", ConvertDialogToPixels(wxPoint(110, 24)), button);
  m_pOK->SetDefault();
  SetClientSize(ConvertDialogToPixels(wxSize(167, 45)));
  m_pEdit->Bind(wxEVT_TEXT, &CDialogOstrelPreviewLimit::OnTextChange, this);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancel(); }, wxID_CANCEL);
}

bool CDialogOstrelPreviewLimit::OnInitDialog() {
  // Six digits cap the limit at 999999, which fits the uint32_t that OnPreviewCustom() casts it
  // to.
  m_pEdit->SetMaxLength(6);
  // The field starts empty, so OK stays off until OnTextChange() sees something other than blanks.
  m_pOK->Enable(false);
  return CQVDialog::OnInitDialog();
}

void CDialogOstrelPreviewLimit::OnTextChange(wxCommandEvent& event) {
  m_pOK->Enable(!m_pEdit->GetValue().Strip(wxString::both).empty());
  event.Skip();
}

void CDialogOstrelPreviewLimit::OnOK() {
  long value = -1;
  // " 25 " gives 25 and "0" gives 0; text that is not a number gives -1. The dialog still ends
  // with wxID_OK in that case, so the caller has to test the limit too.
  m_nLimit = m_pEdit->GetValue().Strip(wxString::both).ToLong(&value) && value >= 0 ? value : -1;
  // EndModal() is valid only under ShowModal(); shown in any other way, the dialog just hides.
  if (IsModal()) EndModal(wxID_OK);
  else Hide();
}

void CDialogOstrelPreviewLimit::OnCancel() {
  m_nLimit = -1;
  if (IsModal()) EndModal(wxID_CANCEL);
  else Hide();
}

// ---- CDialogOstrelSaveUpdatesAs ---------------------------------------------------------------

void CDialogOstrelSaveUpdatesAs::RegisterResources() {
  // The registrations are shared by all dialogs of the process, so they are made once.
  static bool done = false;
  if (done) return;
  done = true;
  auto item = [](int id, const char* text) {
    tagQVMenuItemDef d;
    d.m_nID = id;
    d.m_strText = text;
    return d;
  };
  tagQVMenuItemDef popup = item(0, "Preview");
  popup.m_items = {item(ID_PREVIEW_ALL, "&All"), tagQVMenuItemDef(), item(ID_PREVIEW_CUSTOM, "&Custom...")};
  QVRegisterMenu(IDR_PREVIEW_MENU, {popup});
  const std::pair<uint32_t, const char*> strings[] = {{34, "&Preview"},
                                                      {35, "< &Back"},
                                                      {ID_PREVIEW_ALL, "Preview all"},
                                                      {ID_PREVIEW_CUSTOM, "Enter custom preview limit"},
                                                      {ID_PREVIEW_RECENT, "Preview first n items"}};
  std::string text;
  // Only ids that have no text yet are registered, so wording the program supplied earlier stays
  // in force.
  for (const auto& [id, s] : strings)
    if (!QVLoadString(id, text)) QVRegisterString(id, s);
}

void CDialogOstrelSaveUpdatesAs::GetSideTitleInfo(COstrelCmpDyn* cmp, const tagSaveUpdatesAsHost& host, int side,
                                                  tagTitleInfo& info) {
  // The host speaks first and the engine fills just the fields left empty. Without an engine, the
  // host's answer stands as it is.
  if (host.m_fnTitleInfo) host.m_fnTitleInfo(side, info);
  if (!cmp) return;
  // What the view does not name: the side's data source and table.
  if (info.m_strDataSource.empty())
    if (COstrelFcd* fcd = cmp->GetFcd())
      if (COstrelDsPoolList* pool = fcd->GetDsPoolList(side)) info.m_strDataSource = pool->GetName();
  if (info.m_strItem.empty())
    if (IOstrelResultSet* rs = cmp->GetResultSet(side)) info.m_strItem = rs->GetSQLTableName();
}

// Runs in the constructor's base initialiser, before m_pCmp and m_host exist, so it works from its
// parameters alone.
CWndOstrelGridSaveUpdatesAs* CDialogOstrelSaveUpdatesAs::MakeGrid(COstrelCmpDyn* cmp, SAVEUPDATES_AS_OPT* options,
                                                                  const tagSaveUpdatesAsHost& host) {
  auto* grid = new CWndOstrelGridSaveUpdatesAs(nullptr, cmp, options);
  // The function keeps its own copy of host, because the grid can ask for titles after the
  // constructor has moved its argument into m_host.
  grid->SetTitleInfoFn([cmp, host](int side, tagTitleInfo& info) { GetSideTitleInfo(cmp, host, side, info); });
  return grid;
}

CDialogOstrelSaveUpdatesAs::CDialogOstrelSaveUpdatesAs(wxWindow* view, COstrelCmpDyn* cmp, SAVEUPDATES_AS_OPT* options,
                                                       tagSaveUpdatesAsHost host)
    : CQVDialogGridParent(MakeGrid(cmp, options, host), view),
      m_pOptions(options),
      m_pCmp(cmp),
      m_pView(view),
      m_host(std::move(host)) {
  m_pSaveAsGrid = static_cast<CWndOstrelGridSaveUpdatesAs*>(GetGrid());
  m_pSaveAsGrid->SetDialog(this);
  // Has to come before CreateChildren(), which loads the button texts and names the preview menu
  // registered here.
  RegisterResources();
  // A failure is reported, but construction goes on, possibly without the Back and Preview
  // buttons.
  if (!CreateChildren()) CQVMsg::Get().ProcessLastMessage("OnCreate", this);
  Bind(QVEVT_POPUP_MENU, &CDialogOstrelSaveUpdatesAs::OnPopupMenu, this);
  Bind(wxEVT_MENU, &CDialogOstrelSaveUpdatesAs::OnMenuCommand, this);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBack(); }, ID_BACK);
  // A negative limit previews everything, the same as the menu's All.
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SaveAsPreview(-1); }, ID_PREVIEW);
}

CDialogOstrelSaveUpdatesAs::~CDialogOstrelSaveUpdatesAs() {
  // The windows go with the dialog; the grid object is this dialog's to delete.
  if (m_pPreview) m_pPreview->Destroy();
  if (m_pSaveAsGrid) m_pSaveAsGrid->Destroy();
}

bool CDialogOstrelSaveUpdatesAs::CreateChildren() {
  const wxRect rect = GetGridRect();
  m_pPreview = new CWndOstrelSaveAsPreview(this, m_pCmp, m_pOptions);
  // wxWidgets creates a window hidden when it is hidden before Create(), so the preview does not
  // flash over the grid.
  m_pPreview->Hide();
  if (!m_pPreview->Create(this, IDC_PREVIEW_WND, rect.GetPosition(), rect.GetSize(),
                          long(wxCLIP_CHILDREN | wxTAB_TRAVERSAL), wxString("MXQVWnd")) ||
      !m_pPreview->GetEditor()) {
    // Only recorded here; the constructor shows it through ProcessLastMessage().
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to create save updates as preview window", "Window Create Error",
                                 0, "OnCreate");
    return false;
  }
  m_pPreview->Hide();
  std::string back, preview;
  QVLoadString(35, back);
  QVLoadString(34, preview);
  m_pBack = new wxButton(this, ID_BACK, wxString::FromUTF8(back));
  m_pBack->Hide();
  m_pPreviewButton = new CQVButtonOption(IDR_PREVIEW_MENU);
  if (!m_pPreviewButton->Create(this, ID_PREVIEW, wxString::FromUTF8(preview))) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to create Preview button", "Create Button", 0, "OnCreate");
    return false;
  }
  return true;
}

const char* CDialogOstrelSaveUpdatesAs::GetClassKey(std::string& out) const {
  // Each side gets its own key, "SaveUpdatesAs1" when GetSide() gives 1. The returned pointer
  // belongs to out and lasts only until out changes.
  out = "SaveUpdatesAs" + std::to_string(m_pOptions->GetSide());
  return out.c_str();
}

const char* CDialogOstrelSaveUpdatesAs::GetTitle(std::string& out) const {
  tagTitleInfo info;
  GetSideTitleInfo(m_pCmp, m_host, m_pOptions->GetSide(), info);
  out = QVFormatMessage("%1!s! %2!s! %3!s!",
                        {m_pOptions->GetUpdatesType().GetTitle(), info.m_strDataSource.c_str(), info.m_strItem.c_str()});
  return out.c_str();
}

bool CDialogOstrelSaveUpdatesAs::OnInitDialog() {
  const bool ok = CQVDialogGridParent::OnInitDialog();
  // The program's icon, where the program registered it.
  qvtbdlg::SetIconResource(this, IDI_APP);
  if (m_pBack) m_pBack->SetFont(GetFont());
  if (m_pPreviewButton) m_pPreviewButton->SetFont(GetFont());
  // Tab order: grid, preview, Back, Finish, Preview, Cancel, Apply.
  if (m_pPreview && GetGrid()) m_pPreview->MoveAfterInTabOrder(GetGrid());
  // Each control is placed behind the one set just before it, so these calls have to keep their
  // order; moving an anchor later would leave its follower behind.
  if (m_pBack && m_pPreview) m_pBack->MoveAfterInTabOrder(m_pPreview);
  if (m_pOK && m_pBack) m_pOK->MoveAfterInTabOrder(m_pBack);
  if (m_pPreviewButton && m_pOK) m_pPreviewButton->MoveAfterInTabOrder(m_pOK);
  if (m_pCancel && m_pPreviewButton) m_pCancel->MoveAfterInTabOrder(m_pPreviewButton);
  if (m_pApply && m_pCancel) m_pApply->MoveAfterInTabOrder(m_pCancel);
  if (m_pOK) {
    m_pOK->SetLabel("Finish");
    m_pOK->SetDefault();
  }
  LayoutButtons();
  return ok;
}

bool CDialogOstrelSaveUpdatesAs::IsPreviewShown() const { return m_pPreview && m_pPreview->IsShown(); }

void CDialogOstrelSaveUpdatesAs::LayoutButtons() {
  if (!m_pOK || !m_pCancel || !m_pBack || !m_pPreviewButton) return;
  const wxSize client = GetClientSize();
  std::vector<wxWindow*> buttons;
  // The list runs opposite to the tab order. On the preview page it is Apply, Cancel, Finish,
  // Back; on the grid page it is Apply, Cancel, Preview, Finish. Apply drops out where it does not
  // apply.
  if (m_pApply && IsApplyApplicable()) buttons.push_back(m_pApply);
  buttons.push_back(m_pCancel);
  if (IsPreviewShown()) {
    m_pPreviewButton->Hide();
    m_pBack->Show();
    buttons.push_back(m_pOK);
    buttons.push_back(m_pBack);
  } else {
    m_pBack->Hide();
    m_pPreviewButton->Show();
    buttons.push_back(m_pPreviewButton);
    buttons.push_back(m_pOK);
  }
  LayoutBottomButtons(buttons, client.x, client.y, GetButtonGap());
  for (wxWindow* w : {static_cast<wxWindow*>(m_pBack), static_cast<wxWindow*>(m_pOK),
                      static_cast<wxWindow*>(m_pPreviewButton)})
    w->Refresh();
}

void CDialogOstrelSaveUpdatesAs::RecalcView(int cx, int cy) {
  CQVDialogGridParent::RecalcView(cx, cy);
  LayoutButtons();
  // The preview follows the grid's rectangle even while hidden, so switching pages needs no
  // resizing.
  if (m_pPreview) m_pPreview->SetSize(GetGridRect(cx, cy));
}

// ---- idle and commands ----------------------------------------------------------------------

bool CDialogOstrelSaveUpdatesAs::IsCommandEnabled(int id) {
  CWndOstrelGridSaveUpdatesAs* grid = m_pSaveAsGrid;
  using G = CWndOstrelGridGenerateSyncScriptAnc;
  switch (id) {
    case wxID_OK:
      // The grid is hidden now, so its validity comes from the last stored check. Finish also
      // waits until the engine is idle.
      if (IsPreviewShown()) return m_bGridValid && !(m_pCmp && m_pCmp->IsActive());
      // This is asked at idle time, so the check has to be silent or it would keep raising
      // messages.
      return grid && grid->Validate(G::GSF_SILENT) == 0;
    case ID_PREVIEW:
    case ID_PREVIEW_ALL:
      // Only the options are checked, so a problem elsewhere in the grid turns off Finish but not
      // Preview.
      return grid && grid->Validate(G::GSF_OPTIONS_ONLY | G::GSF_SILENT) == 0;
    case ID_PREVIEW_CUSTOM:
      return true;
    case ID_BACK:
      return IsPreviewShown();
    case wxID_APPLY:
      // Apply belongs to the grid page: once the preview has hidden the grid it is off, even with
      // changes pending.
      return grid && grid->IsShown() && grid->IsGridModified();
    default:
      return true;
  }
}

void CDialogOstrelSaveUpdatesAs::UpdateCommands() {
  if (m_pOK) m_pOK->Enable(IsCommandEnabled(wxID_OK));
  if (m_pPreviewButton) m_pPreviewButton->Enable(IsCommandEnabled(ID_PREVIEW));
  if (m_pBack) m_pBack->Enable(IsCommandEnabled(ID_BACK));
  if (m_pApply) m_pApply->Enable(IsCommandEnabled(wxID_APPLY));
  if (IsPreviewShown()) {
    m_pPreview->OnIdleUpdate();
    if (m_pPreview->GetToolBar()) m_pPreview->GetToolBar()->UpdateButtons();
  }
}

intptr_t CDialogOstrelSaveUpdatesAs::OnKickIdle(uintptr_t wParam, intptr_t lParam) {
  const intptr_t result = CQVDialogGridParent::OnKickIdle(wParam, lParam);
  // Both idle entry points, this one and OnIdleUpdateCmdUI(), let the base work first and end with
  // UpdateCommands(), so this dialog's rules are applied last.
  UpdateCommands();
  return result;
}

void CDialogOstrelSaveUpdatesAs::OnIdleUpdateCmdUI() {
  CQVDialogGridParent::OnIdleUpdateCmdUI();
  if (GetGrid() && GetGrid()->IsCreated()) GetGrid()->OnIdleUpdateCmdUI();
  UpdateCommands();
}

void CDialogOstrelSaveUpdatesAs::OnHelp() {
  // The page that shows gives its own help: the preview, or the grid.
  if (IsPreviewShown()) {
    if (m_pPreview) m_pPreview->OnCommandHelp(0);
    return;
  }
  CQVDialogGridParent::OnHelp();
}

// ---- preview --------------------------------------------------------------------------------

void CDialogOstrelSaveUpdatesAs::SaveAsPreview(int64_t limit) {
  using G = CWndOstrelGridGenerateSyncScriptAnc;
  CWndOstrelGridSaveUpdatesAs* grid = m_pSaveAsGrid;
  // The options have to be current before ToRun() copies them, because that copy decides whether
  // data must be retrieved.
  if (!grid || grid->UpdateOptions(G::GSF_OPTIONS_ONLY) < 0) return;
  SAVEUPDATES_AS_RUN run;
  m_pOptions->ToRun(run);
  if (m_pCmp && m_pCmp->IsRetrieveRequired(run)) {
    // Pending silent updates are saved before a retrieval; a negative result gives up the preview.
    if (m_host.m_fnSaveSilentUpdates && m_host.m_fnSaveSilentUpdates() < 0) return;
    // The question comes only when there are items and the comparison can't simply continue. With
    // 0 items the preview goes ahead without asking.
    if (m_pCmp->GetItemCountBase() > 0 && !m_pCmp->AllowContinue() &&
        CQVMsg::DisplayMessage(MSGTYPE::QUESTION, "Data needs to be retrieved for preview. Do you want to continue",
                               "Retrieve Data for Preview", qvmb::MB_YESNO, "SaveAsPreview", this) != qvmb::IDYES)
      return;
  }
  grid->ApplySettings(G::GSF_KEEP_FOLDERS | G::GSF_OPTIONS_ONLY);
  // -1 becomes NO_LIMIT, while 0 and above are taken as they are, so 500 stays 500.
  m_pOptions->SetItemLimit(limit < 0 ? SAVEAS_ANC::NO_LIMIT : uint64_t(limit));
  // A full check this time, not the options alone: IsCommandEnabled() uses the stored result for
  // Finish while the grid is hidden.
  m_bGridValid = grid->Validate(G::GSF_SILENT) == 0;
  grid->Hide();
  m_pPreview->Show();
  LayoutButtons();
}

void CDialogOstrelSaveUpdatesAs::OnBack() {
  // The item limit stays in the options after going back; the next preview or Finish sets it
  // again.
  if (GetGrid()) GetGrid()->Show();
  m_pPreview->Hide();
  LayoutButtons();
}

void CDialogOstrelSaveUpdatesAs::OnPreviewMenu(wxMenu* menu) {
  if (!menu) return;
  std::vector<uint32_t> limits;
  if (COstrelAppFcd* app = COstrelAppFcd::Exists() ? COstrelAppFcd::Get() : nullptr) app->GetSaveAsPreviewLimits(limits);
  // A menu id encodes a position in this ascending list, so OnPreviewRecent() has to sort the same
  // way. Cutting after the sort keeps the smallest limits.
  std::sort(limits.begin(), limits.end());
  if (limits.size() > RECENT_MAX) limits.resize(RECENT_MAX);
  // Position 0 holds All, so the limits start at 1. With 50 and 10 stored, the menu reads All, 10,
  // 50 and then its remaining entries.
  for (size_t i = 0; i < limits.size(); ++i)
    menu->Insert(1 + i, ID_PREVIEW_RECENT + int(i), wxString::Format("%u", limits[i]));
}

void CDialogOstrelSaveUpdatesAs::OnPopupMenu(CQVPopupMenuEvent& event) {
  // Other popup menus raise the same event, so the limits go only into the one opened by the
  // Preview button.
  if (event.GetSender() == m_pPreviewButton) OnPreviewMenu(event.GetMenu());
}

void CDialogOstrelSaveUpdatesAs::OnPreviewRecent(int id) {
  std::vector<uint32_t> limits;
  COstrelAppFcd* app = COstrelAppFcd::Exists() ? COstrelAppFcd::Get() : nullptr;
  if (app) app->GetSaveAsPreviewLimits(limits);
  std::sort(limits.begin(), limits.end());
  // With 10, 50 and 200 stored, ID_PREVIEW_RECENT + 1 gives position 1, which is 50.
  const size_t pos = size_t(id - ID_PREVIEW_RECENT);
  // Covers a list that has shrunk since the menu opened, and a null app as well: limits is then
  // empty and no position passes, so app can be used below.
  if (pos >= limits.size()) return;
  const uint32_t limit = limits[pos];
  app->AddToRecentSaveAsPreviewLimit(limit);
  SaveAsPreview(int64_t(limit));
}

int64_t CDialogOstrelSaveUpdatesAs::AskCustomLimit() {
  CDialogOstrelPreviewLimit dlg(this);
  // Cancel and an unusable number both come back negative, so OnPreviewCustom() needs a single
  // test.
  if (dlg.ShowModal() != wxID_OK) return -1;
  return dlg.GetLimit();
}

void CDialogOstrelSaveUpdatesAs::OnPreviewCustom() {
  const int64_t limit = AskCustomLimit();
  if (limit < 0) return;
  if (COstrelAppFcd* app = COstrelAppFcd::Exists() ? COstrelAppFcd::Get() : nullptr) app->AddToRecentSaveAsPreviewLimit(uint32_t(limit));
  SaveAsPreview(limit);
}

void CDialogOstrelSaveUpdatesAs::OnMenuCommand(wxCommandEvent& event) {
  const int id = event.GetId();
  if (id == ID_PREVIEW_ALL) SaveAsPreview(-1);
  else if (id == ID_PREVIEW_CUSTOM) OnPreviewCustom();
  else if (id >= ID_PREVIEW_RECENT && id <= ID_PREVIEW_RECENT_LAST) OnPreviewRecent(id);
  else event.Skip();
}

// ---- ending ---------------------------------------------------------------------------------

bool CDialogOstrelSaveUpdatesAs::ConfirmOverwrite(const std::vector<std::string>& files) {
  // With nothing to replace there is no question, and the answer counts as yes.
  if (files.empty()) return true;
  std::string list;
  // Each name brings its own leading line break, so the first one already starts below the
  // message's colon.
  for (const std::string& f : files) list += "\n" + f;
  const std::string text = QVFormatMessage("These files exist and will be replaced:%1!s!\n\nDo you want to replace them?",
                                           {list.c_str()});
  return CQVMsg::DisplayMessage(MSGTYPE::QUESTION, text.c_str(), "Replace Files", qvmb::MB_YESNO, "OnOK", this) ==
         qvmb::IDYES;
}

void CDialogOstrelSaveUpdatesAs::OnOK() {
  // Finish writes everything, whatever the preview's limit.
  m_pOptions->SetItemLimit(SAVEAS_ANC::NO_LIMIT);
  // The same options object served the preview, so its preview mark has to be cleared before the
  // real run.
  m_pOptions->SetPreview(false);
  CWndOstrelGridSaveUpdatesAs* grid = m_pSaveAsGrid;
  if (!grid) return;
  // Commits a cell still being edited; otherwise UpdateOptions() would read the old value.
  grid->AcceptText();
  if (grid->UpdateOptions(0) < 0) return;
  // The file names depend on the options, so this has to follow UpdateOptions(). Answering no
  // leaves the dialog open with nothing written.
  if (!ConfirmOverwrite(grid->GetExistingFiles(*m_pOptions))) return;
  CQVDialogGridParent::OnOK();
}

void CDialogOstrelSaveUpdatesAs::OnBnClickedApply() {
  CWndOstrelGridSaveUpdatesAs* grid = m_pSaveAsGrid;
  if (!grid) return;
  grid->AcceptText();
  // Applies only what passes the full check. Unlike OnOK(), it neither asks about existing files
  // nor closes the dialog.
  if (grid->Validate(0) == 0) grid->ApplySettings(0);
}

void CDialogOstrelSaveUpdatesAs::OnCancel() {
  // A pass still running for the preview is stopped and waited for before the dialog closes,
  // because the preview window goes with the dialog.
  if (IsPreviewShown() && m_pCmp && m_pCmp->IsActive()) CWndOstrelSaveAsPreview::StopAndWait(*m_pCmp);
  CQVDialogGridParent::OnCancel();
}

// ---- the view's notices ---------------------------------------------------------------------

void CDialogOstrelSaveUpdatesAs::OnCompareForGenSyncScriptEnd(intptr_t) {
  if (!m_pSaveAsGrid) return;
  // The finished comparison can change what is available, so the grid is refreshed before it is
  // checked. The stored result has to be renewed here because Finish relies on it while the
  // preview shows.
  m_pSaveAsGrid->RefreshAvailability();
  m_bGridValid = m_pSaveAsGrid->Validate(CWndOstrelGridGenerateSyncScriptAnc::GSF_SILENT) == 0;
  if (IsPreviewShown()) m_pPreview->UpdatePreviewSwitches();
}

void CDialogOstrelSaveUpdatesAs::OnSaveAsEnded(intptr_t result) {
  // On the grid page the result is dropped, since no preview is there to show it.
  if (IsPreviewShown()) m_pPreview->ShowResult(int32_t(result));
}

void CDialogOstrelSaveUpdatesAs::ClearTaskLog() {
  if (m_host.m_fnClearTaskLog) m_host.m_fnClearTaskLog();
}

const std::string& CDialogOstrelSaveUpdatesAs::GetTargetKeyWords() const {
  // The method returns a reference, so the empty answer has to outlive the call.
  static const std::string none;
  return m_pSaveAsGrid ? m_pSaveAsGrid->GetFacts().m_strKeyWords : none;
}
