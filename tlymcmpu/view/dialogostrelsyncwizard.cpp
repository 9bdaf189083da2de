/*
 * Runs the two wizards that pair a begin page with a settings page. The constructors only build
 * page objects; OnInitDialog makes their windows, adds them and shows the first. Leaving the begin
 * page runs its OnWizardNext, which writes the choices into the folder data. Each idle pass
 * refreshes the settings page while it shows and lets the caption follow the checked side. The
 * script wizard keeps one grid and one service per side and swaps the grid when the target
 * changes.
 */
#include "tlymcmpu/view/dialogostrelsyncwizard.h"

#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/stdpaths.h>

#include "qvcom/base/qvformat.h"
#include "qvcomu/dialogs/qvdialogtoolbarwnd.h"
#include "tlymcmp/tree/cmptreegssdata.h"
#include "tlymcmp/tree/ostrelcmptree.h"
#include "tlymcmp/tree/ostrelsvcgensyncscript.h"
#include "tlymcmpu/view/wndostrelgridsynchronize.h"
#include "tlymcmpu/view/wndostrelcmptree.h"
#include "tlymcmpu/view/wndostrelgridgensyncscript.h"
#include "tlymcom/options/inheritformat.h"
#include "tlymmn/workspace/node.h"

namespace {

// "<verb> <data source> <item>" for a chosen side, else "<verb> <node>".
std::string WizardTitle(const char* verb, CWndOstrelCmpTree* view, const tagSyncFolderOptionAnc* options,
                        int32_t side) {
  if (side == 0 || side == 1) {
    tagTitleInfo info;
    if (view) view->GetTitleInfo(side, info);
    // The view's own title data wins and the option's name only fills a gap. For side 0 with data
    // source Sales and no item, the verb Synchronize gives "Synchronize Sales".
    if (info.m_strDataSource.empty() && options) info.m_strDataSource = options->m_strDsName[side];
    if (info.m_strItem.empty()) return QVFormatMessage("%1!s! %2!s!", {std::string(verb), info.m_strDataSource});
    return QVFormatMessage("%1!s! %2!s! %3!s!", {std::string(verb), info.m_strDataSource, info.m_strItem});
  }
  // Reached when no side is checked. If the view, tree or node is missing, the name stays empty
  // and only the verb shows.
  std::string name;
  NODE* node = view && view->GetCmpTree() ? view->GetCmpTree()->GetNode() : nullptr;
  if (node) node->GetDisplayName(name, 0);
  return QVFormatMessage("%1!s! %2!s!", {std::string(verb), name});
}

// The title follows the chosen side; set only when it changed.
void FollowTitle(wxTopLevelWindow& wizard, const char* title) {
  const wxString now = wxString::FromUTF8(title);
  if (wizard.GetTitle() != now) wizard.SetTitle(now);
}

// The side a begin page shows checked; without a page, the one the data holds.
int32_t CheckedSide(const CDialogOstrelSynchronizeBeginAnc* page) { return page ? page->GetCheckedTarget() : -1; }

void BindBeginPage(CDialogOstrelSynchronizeBeginAnc* page) {
  // The result of OnWizardNext becomes the result of the leave event. The handlers sit on the page
  // they capture, so the pointer is valid whenever they run.
  page->Bind(QVEVT_WIZARD_PAGE_LEAVE, [page](CQVWizardPageLeaveEvent& e) { e.SetResult(page->OnWizardNext()); });
  page->Bind(wxEVT_UPDATE_UI, [page](wxUpdateUIEvent& e) { e.Enable(page->AllowNext()); }, wxID_OK);
}

}  // namespace

// ---- synchronize ------------------------------------------------------------------------------------

CDialogOstrelSynchronizeWizard::CDialogOstrelSynchronizeWizard(
    wxWindow* parent, CWndOstrelCmpBase* cmpView, tagSyncFolderData* data,
    const CDialogOstrelSynchronizeBeginAnc::ItemLists* lists, const ITEMSTYPE* initial, CWndOstrelCmpTree* view)
    : CQVDialogWizard(parent), m_pOptions(data), m_pView(view) {
  m_pBegin = new CDialogOstrelSynchronizeBegin(data, lists, initial, view);
  // Without a comparison view m_pSettings stays null, and the wizard consists of the begin page
  // alone.
  if (cmpView) m_pSettings = new CWndOstrelGridSynchronize(cmpView, data, this);
}

CDialogOstrelSynchronizeWizard::~CDialogOstrelSynchronizeWizard() {
  // Pages never made into windows are still ours; the others go with the dialog.
  if (m_pBegin && !m_pBegin->GetHandle()) delete m_pBegin;
  if (m_pSettings && !m_pSettings->IsCreated()) delete m_pSettings;
}

const char* CDialogOstrelSynchronizeWizard::GetTitle(std::string& out) const {
  // The returned pointer refers to the text in out, so it holds only while the caller keeps that
  // string unchanged.
  return (out = WizardTitle("Synchronize", m_pView, m_pOptions, CheckedSide(m_pBegin))).c_str();
}

bool CDialogOstrelSynchronizeWizard::OnInitDialog() {
  qvtbdlg::SetIconResource(this, ICON);
  // If this fails the page has no window handle, and the destructor deletes it.
  if (!m_pBegin->Create(this)) return false;
  BindBeginPage(m_pBegin);
  AddPage(m_pBegin);
  if (m_pSettings) {
    if (!m_pSettings->Create(this, ID_SETTINGS_PAGE, wxDefaultPosition, GetClientSize(),
                             long(wxVSCROLL | wxCLIP_CHILDREN | wxTAB_TRAVERSAL), wxString("MXQVWnd"))) {
      // The pointer is cleared after the delete so that the destructor does not delete the page a
      // second time.
      delete m_pSettings;
      m_pSettings = nullptr;
      return false;
    }
    // Hidden before it joins the wizard, as the begin page is the one to show first.
    m_pSettings->Hide();
    AddPage(m_pSettings);
  }
  const bool ok = CQVDialogWizard::OnInitDialog();
  ShowPage(0);
  return ok;
}

intptr_t CDialogOstrelSynchronizeWizard::OnKickIdle(uintptr_t wParam, intptr_t lParam) {
  if (m_pSettings && m_pSettings->IsShown()) m_pSettings->OnIdleUpdateCmdUI();
  std::string title;
  // The title is worked out anew on each idle pass, so a click on the other radio button reaches
  // the caption without a handler of its own.
  FollowTitle(*this, GetTitle(title));
  return CQVDialogWizard::OnKickIdle(wParam, lParam);
}

// ---- generate sync script -----------------------------------------------------------------------------

CDialogOstrelGenerateSyncScriptWizard::CDialogOstrelGenerateSyncScriptWizard(
    wxWindow* parent, tagGenFolderSyncScriptData* data, const CDialogOstrelSynchronizeBeginAnc::ItemLists* lists,
    const ITEMSTYPE* initial, CWndOstrelCmpTree* view)
    : CQVDialogWizard(parent), m_pOptions(&data->Option()), m_pView(view) {
  // The begin page and the grids keep pointers into data, so data must be non-null and outlive the
  // wizard.
  m_pBegin = new CDialogOstrelGenerateSyncScriptBegin(&data->Option(), lists, initial, view);
  COstrelCmpTree* tree = view ? view->GetCmpTree() : nullptr;
  const std::string documents = wxStandardPaths::Get().GetDocumentsDir().utf8_string();
  for (uint32_t side = 0; side < 2; ++side) {
    // The service has to exist before its grid, which receives it as a raw pointer; m_pSvc stays
    // the owner.
    m_pSvc[side] = std::make_unique<COstrelSvcGenerateSyncScript>(tree, side);
    // The desktop's documents folder (the home folder without one).
    if (!documents.empty()) m_pSvc[side]->SetDocumentsFolder(documents);
    // The side is stamped into the options before the grid is given them.
    data->SideOptions(int(side)).SetID(side);
    m_pGrid[side] = new CWndOstrelGridGenerateSyncScript(this, m_pSvc[side].get(), tree, view,
                                                         &data->SideOptions(int(side)));
  }
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnApply(); }, wxID_APPLY);
  Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(OnUpdateApply()); }, wxID_APPLY);
}

// Members are destroyed after this body, and child windows left over only later, by the base
// class. Grids left to that would outlive the services in m_pSvc, so they are removed here by
// hand.
CDialogOstrelGenerateSyncScriptWizard::~CDialogOstrelGenerateSyncScriptWizard() {
  if (m_pBegin && !m_pBegin->GetHandle()) delete m_pBegin;
  // The grid pages go before the services they use.
  for (auto*& grid : m_pGrid) {
    // A grid with a window goes through Destroy; one whose side was never chosen is a plain object
    // and is deleted.
    if (grid && grid->IsCreated())
      grid->Destroy();
    else
      delete grid;
    grid = nullptr;
  }
  m_pCurrent = nullptr;
}

const char* CDialogOstrelGenerateSyncScriptWizard::GetTitle(std::string& out) const {
  return (out = WizardTitle("Generate Sync Script", m_pView, m_pOptions, CheckedSide(m_pBegin))).c_str();
}

void CDialogOstrelGenerateSyncScriptWizard::ShowSidePage(int side) {
  CWndOstrelGridGenerateSyncScript* page = side == 0 || side == 1 ? m_pGrid[side] : nullptr;
  // A grid gets its window the first time its side is chosen. If that fails, m_pCurrent ends up
  // null but the object stays in m_pGrid, so choosing the side again retries.
  if (page && !page->IsCreated()) {
    if (!page->Create(this, ID_GRID_PAGE, wxDefaultPosition, GetClientSize(),
                      long(wxVSCROLL | wxCLIP_CHILDREN | wxTAB_TRAVERSAL), wxString("MXQVWnd"))) {
      page = nullptr;
    } else {
      page->Hide();
    }
  }
  // Going from side 0 to side 1 takes grid 0 out of the wizard, then adds grid 1 and makes it
  // current. Grids without a window were never added and are skipped.
  for (auto* other : m_pGrid)
    if (other && other != page && other->IsCreated()) RemovePage(other);
  if (page) AddPage(page);
  m_pCurrent = page;
}

bool CDialogOstrelGenerateSyncScriptWizard::OnInitDialog() {
  qvtbdlg::SetIconResource(this, ICON);
  if (!m_pBegin->Create(this)) return false;
  BindBeginPage(m_pBegin);
  AddPage(m_pBegin);
  // The restart of synchronized items has no meaning for a script.
  m_pBegin->GetRestartSynchronized()->SetValue(false);
  // Off and disabled, the box makes OnWizardNext store false for it.
  m_pBegin->GetRestartSynchronized()->Disable();
  // The chosen side's settings follow the radio buttons.
  for (int side = 0; side < 2; ++side)
    m_pBegin->GetTargetButton(side)->Bind(wxEVT_RADIOBUTTON, [this, side](wxCommandEvent& e) {
      // Skip lets other handlers of the same click run too.
      e.Skip();
      ShowSidePage(side);
    });
  // Presetting a radio button from code raises no event, so the first side's page must be added by
  // hand. With no side checked, -1 leaves the wizard without a grid page.
  ShowSidePage(m_pBegin->GetCheckedTarget());
  const bool ok = CQVDialogWizard::OnInitDialog();
  ShowPage(0);
  return ok;
}

void CDialogOstrelGenerateSyncScriptWizard::OnApply() {
  if (!m_pCurrent || !m_pCurrent->IsShown()) return;
  // A negative result ends the attempt, and ApplySettings is reached only when Validate returns 0.
  if (m_pCurrent->AcceptText() < 0) return;
  if (m_pCurrent->Validate(0) == 0) m_pCurrent->ApplySettings(0);
}

bool CDialogOstrelGenerateSyncScriptWizard::OnUpdateApply() {
  // Apply is enabled only while the grid page shows and holds changes, so it is off on the begin
  // page.
  return m_pCurrent && m_pCurrent->IsShown() && m_pCurrent->IsGridModified();
}

intptr_t CDialogOstrelGenerateSyncScriptWizard::OnKickIdle(uintptr_t wParam, intptr_t lParam) {
  if (m_pCurrent && m_pCurrent->IsShown()) m_pCurrent->OnIdleUpdateCmdUI();
  std::string title;
  FollowTitle(*this, GetTitle(title));
  return CQVDialogWizard::OnKickIdle(wParam, lParam);
}
