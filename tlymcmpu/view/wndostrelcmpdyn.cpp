/*
 * Runs the page that compares two data sets, and the variant of it that compares schema objects.
 * Commands follow one path: the state is checked, the user is asked where data would be lost, and
 * only then is the engine called; what its workers report comes back through OnMessage and the
 * On... handlers and is passed on to the display and the property grids. A small adapter lets the
 * display drive a list control, and a host object answers the save and copy code from the view's
 * present state. Sides are 0 and 1 throughout. Panes have to exist before the base initialization
 * runs, and grids have to be gone before the window is.
 */
#include "tlymcmpu/view/wndostrelcmpdyn.h"

#include <wx/app.h>
#include <wx/filedlg.h>

#include "qvcom/report/qvmsg.h"
#include "qvcom/report/qvmsgtype.h"
#include "qvcomu/helpers/qvwxstr.h"
#include "tlymcmp/engine/cmpretrieve.h"
#include "tlymcmp/engine/ostrelcmpdyn.h"
#include "tlymcmp/engine/ostrelcmpobjancfcd.h"
#include "tlymcmpu/cmplist/listctrlostrelcmpkinds.h"
#include "tlymcmpu/view/wndostrelcmpsettings.h"
#include "tlymcmpu/view/wndostrelstatuscmp.h"
#include "qvcom/odbc/qvtr.h"
#include "qvcomu/helpers/qvclipboard.h"
#include "tlymcmp/saveas/ostrelcmpsaveas.h"
#include "tlymcmp/saveas/ostrelsaveupdates.h"
#include "tlymcmp/facade/iostrelresultset.h"
#include "tlymcmpu/grid/propertygridcmp.h"
#include "tlymcmpu/grid/propertygridcmpadvanced.h"
#include "tlymcmpu/grid/propertygridcmprows.h"
#include "tlymcmpu/grid/propertygridcmpschedules.h"
#include "tlymcmpu/grid/propertygridcmpupd.h"
#include "tlymcmpu/view/cmpsaveas.h"
#include "tlymcom/vocab/syncitemdata.h"
#include "tlymcom/vocab/syncvocab.h"
#include "tlymcomu/types/logpanetype.h"
#include "tlymmn/tabs/tabctrlostrellower.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/workspace/node.h"
#include "tlymmn/workspace/ostrelfcd.h"

using namespace cmpview;

namespace {
constexpr const char* kSyncCaption = "Synchronize Data";
constexpr const char* kGenCaption = "Generate Sync Script";
// Asked only when the engine has data that it cannot continue from; without data the retrieve
// starts unasked.
constexpr const char* kReRetrieveSync = "Data needs to be re-retrieved for synchronize. Do you want to continue?";
constexpr const char* kClearBeforeSync =
    "All pending updates will be cleared before synchronizing item. Do you want to continue?";
constexpr const char* kRetrieveGen = "Data needs to be retrieved in order to generate sync script. Do you want to continue?";
// Caption and text of the warning that OnMessage leaves when an inline comparison gets its one
// character key column.
constexpr const char* kInlineKeyCaption = "Inline Comparison Character Key Column";
constexpr const char* kInlineKeyText =
    "You may get incorrect comparison results for character comparison key columns if the columns character "
    "set/collation sequence are not the same when data is sorted at the server. See application help for more "
    "information about using inline comparison property";
}  // namespace

// ---- a comparison list as a display's side list ---------------------------------------

CDisplayListCmp::CDisplayListCmp(CListCtrlOstrelCmpDyn* list) : m_pList(list), m_pDyn(list) {}

wxWindow* CDisplayListCmp::GetListWnd() { return m_pList; }
int64_t CDisplayListCmp::GetItemCount() const { return m_pList->GetItemCount(); }
// The display counts rows in 64 bits and the list in 32, so a count arrives unchanged only up to
// 2,147,483,647.
void CDisplayListCmp::SetItemCountEx(int64_t count, uint32_t flags) { m_pList->SetItemCountEx(int32_t(count), flags); }
int CDisplayListCmp::GetScrollPosH() const { return m_pList->GetScrollPos(wxHORIZONTAL); }
int64_t CDisplayListCmp::GetTopIndex() const { return m_pList->GetTopIndex(); }
// The first argument goes unused: only the row is passed on to the list.
void CDisplayListCmp::ScrollTo(int, int64_t topRow) { m_pList->EnsureVisible(int32_t(topRow)); }

// Freezing a window nests, so the IsFrozen tests keep this to one level: two calls with false
// freeze once, and a single call with true thaws again. Without them the list would stay frozen
// after unequal numbers of calls. Switching on repaints even when nothing was frozen.
void CDisplayListCmp::SetRedraw(bool on) {
  if (on && m_pList->IsFrozen()) m_pList->Thaw();
  if (!on && !m_pList->IsFrozen()) m_pList->Freeze();
  if (on) m_pList->Refresh();
}

void CDisplayListCmp::UpdateDisplay(uint32_t) { m_pList->OnUpdateDisplay(); }
short CDisplayListCmp::GetColumnCount() const { return short(m_pList->GetSubItemCount()); }
short CDisplayListCmp::GetFilteredColCount() const { return m_pList->GetFilteredColCount(); }
short CDisplayListCmp::GetHiddenColCount() const { return m_pList->GetHiddenColCount(); }
// A dynamic list builds its columns through SetUpColumns(0), and neither argument plays a part
// there; only the other branch hands them on.
void CDisplayListCmp::SetUpDo(bool resetRows, bool keepHScroll) {
  if (m_pDyn)
    m_pDyn->SetUpColumns(0);
  else
    m_pList->SetUpDo(resetRows, keepHScroll);
}
void CDisplayListCmp::OnPreRetrieve() { m_pList->OnPreRetrieve(); }
void CDisplayListCmp::OnPostRetrieve() { m_pList->OnPostRetrieve(); }
void CDisplayListCmp::OnRsChanged() { m_pList->OnRsChanged(); }
bool CDisplayListCmp::HasRowSelection() const { return m_pList->HasRowSelection(); }
int64_t CDisplayListCmp::GetSelectedRowCount() const { return int64_t(m_pList->GetSelectedCount()); }

std::vector<int64_t> CDisplayListCmp::GetSelectedItems() const {
  std::vector<int32_t> rows;
  m_pList->GetSelectedItems(rows);
  return std::vector<int64_t>(rows.begin(), rows.end());
}

void CDisplayListCmp::ClearRowSelection() { m_pList->ClearRowSelection(); }

void CDisplayListCmp::SelectRow(const std::vector<int64_t>& items) {
  std::vector<int32_t> rows(items.begin(), items.end());
  m_pList->SelectRow(rows, true, false);
}

long CDisplayListCmp::FindInDisplay(unsigned column, bool flag) { return m_pList->FindInDisplay(int32_t(column), flag); }
long CDisplayListCmp::FindInDisplay(const char* column, bool flag) { return m_pList->FindInDisplay(column, flag); }

// The value returned is the item that was asked for, not an answer from the list.
long CDisplayListCmp::GoToItem(int64_t item) {
  m_pList->GoToItem(int32_t(item));
  return long(item);
}

std::vector<unsigned> CDisplayListCmp::GetSearchColumns() const {
  const std::vector<uint32_t>& c = m_pList->GetSearchColumns();
  return std::vector<unsigned>(c.begin(), c.end());
}

// ---- the data comparison view ---------------------------------------------------------------

// ---- what save and copy as ask of the data view ------------------------------------------------

namespace {

// Looks up the engine, the lists and the writer anew at each call, so it follows the view; what it
// keeps between calls is the side last asked for and the SQL writer made for it. Without an engine
// the answers are null, -1, empty or GENERIC. The view owns this object, which is why a plain
// reference back to it is enough.
class CCmpViewSaveHost : public IOstrelCmpSaveHost {
 public:
  explicit CCmpViewSaveHost(CWndOstrelCmpDyn& view) : m_view(view) {}
  COstrelCmpBase* GetCmpBase() override { return m_view.GetCmpDynView(); }
  // GetID gives -1 for a window that is neither pane, and that counts as side 0 here; only the
  // pane of side 1 gives 1.
  int GetRequestSide(const tagSaveAsTextParam& request) override {
    return m_view.GetID(request.m_pList) == 1 ? 1 : 0;
  }
  // The side is ignored because a row number stands for one engine item in both lists. A negative
  // row, or no engine, gives the largest 64-bit value.
  uint64_t GetItemID(int, int row) override {
    COstrelCmpDyn* c = m_view.GetCmpDynView();
    return c && row >= 0 ? c->GetItemID(uint64_t(row)) : uint64_t(-1);
  }
  // Turns a column of the list into a column of the result set, which differ once columns are
  // hidden or filtered; -1 when the pane is no comparison list.
  int32_t GetResultSetCol(int side, int col) override {
    auto* list = dynamic_cast<CListCtrlOstrelCmpBase*>(m_view.GetPaneWnd(unsigned(side & 1)));
    return list ? list->GetResultSetCol(col) : -1;
  }
  IOstrelSaveAsText* GetTextWriter() override { return m_view.GetSaveAs(); }
  IOstrelSaveAsJSON* GetJSONWriter() override { return m_view.GetSaveAs(); }
  IOstrelSaveAsXML* GetXMLWriter() override { return m_view.GetSaveAs(); }
  // The writer depends on the side that GetDBMSType was last called with, so that call has to come
  // first: after GetDBMSType(1) the statements are in side 1's dialect, and before any call side 0
  // is taken. The host keeps ownership, and a pointer handed out earlier ends when a call for
  // another dialect replaces the writer.
  IOstrelSaveAsSQL* GetSQLWriter() override {
    COstrelCmpDyn* c = m_view.GetCmpDynView();
    if (!c) return nullptr;
    // Statements in the dialect of the side whose rows they are.
    const DBMSTYPE& dbms = c->GetDBMSType(m_nSide);
    // Dialects are compared by address: two sides share a writer only when they refer to the same
    // DBMSTYPE object.
    if (!m_pSql || m_pSqlDbms != &dbms) {
      // The old writer goes before the new one is built; a plain assignment would have both alive
      // on the engine for a moment.
      m_pSql.reset();
      m_pSql = std::make_unique<COstrelCmpSaveUpdatesAs>(*c, SAVEUPDATES_SQL(UPDATESTYPE::SyncScript, dbms));
      m_pSqlDbms = &dbms;
    }
    return m_pSql.get();
  }
  // More than a getter: it also remembers the side for the next GetSQLWriter.
  const DBMSTYPE& GetDBMSType(int side) override {
    m_nSide = side & 1;
    COstrelCmpDyn* c = m_view.GetCmpDynView();
    return c ? c->GetDBMSType(side) : DBMSTYPE::GENERIC;
  }
  // Needs a driver that has a word for schemas and allows them in data statements, which is bit 0
  // of the usage mask: a mask of 5 passes, a mask of 4 does not. Without a translation object the
  // answer is no.
  bool IsSchemaUsableInDML(int side) override {
    const CQVTr* tr = Tr(side);
    // SQL_SU_DML_STATEMENTS: schema names in data statements.
    return tr && tr->GetSchemaTerm() && *tr->GetSchemaTerm() && (tr->GetSchemaUsage() & 1u) != 0;
  }
  // An ODBC driver that cannot quote identifiers reports a single blank as its quote character, so
  // a blank counts as no quoting, just as null and an empty string do.
  bool CanQuoteIdentifiers(int side) override {
    const CQVTr* tr = Tr(side);
    const char* q = tr ? tr->GetIdentifierQuoteChar() : nullptr;
    return q && *q && *q != ' ';
  }
  std::string GetSQLTableName(int side) override {
    COstrelCmpDyn* c = m_view.GetCmpDynView();
    IOstrelResultSet* rs = c ? c->GetResultSet(side) : nullptr;
    return rs ? rs->GetSQLTableName() : std::string();
  }
  std::vector<uint32_t> GetWhereClauseCols(int side) override {
    std::vector<uint32_t> out;
    if (COstrelCmpDyn* c = m_view.GetCmpDynView()) c->GetSaveAsSQLWhereClauseCols(out, side, UPD_WCL_KEY::NONE);
    return out;
  }
  void ClearLogTask() override {
    if (CWndOstrelLogTask* log = m_view.GetWndLogTask(); log && log->GetLog()) log->GetLog()->ClearLogDisplay();
  }
  void CopyToClipboard(const std::string& text) override { CopyToClipboardA(text.c_str()); }
  bool IsSettings() const override { return m_view.IsSettings(); }

 private:
  // Null as soon as the engine, the side's row store or its translation object is missing; the
  // callers read that as a capability the side does not have. The pointer is borrowed.
  const CQVTr* Tr(int side) const {
    COstrelCmpDyn* c = m_view.GetCmpDynView();
    auto* d = c ? c->GetDo(side) : nullptr;
    return d ? d->GetTransObject() : nullptr;
  }
  CWndOstrelCmpDyn& m_view;
  // Set by GetDBMSType, read by GetSQLWriter.
  int m_nSide = 0;
  std::unique_ptr<COstrelCmpSaveUpdatesAs> m_pSql;
  // The dialect m_pSql was built for; it changes only together with m_pSql.
  const DBMSTYPE* m_pSqlDbms = nullptr;
};

}  // namespace

// The save host is made only with an engine, so a null m_pSaveHost also means there is none, and
// SaveOrCopyTextAs and OnSaveItemData answer it with -1.
CWndOstrelCmpDyn::CWndOstrelCmpDyn(COstrelCmpDyn* cmp) : CWndOstrelCmp<TDOstrelCmpDyn>(cmp), m_pCmpDyn(cmp) {
  if (cmp) m_pSaveHost = std::make_unique<CCmpViewSaveHost>(*this);
  Bind(wxEVT_IDLE, &CWndOstrelCmpDyn::OnIdleView, this);
  Bind(TLYEVT_SAVE_AS_TEXT, &CWndOstrelCmpDyn::OnSaveAsTextEvent, this);
  Bind(TLYEVT_SAVE_ITEM_DATA, &CWndOstrelCmpDyn::OnSaveItemDataEvent, this);
}

// Made at the first call and then kept for the life of the view, with the log that exists at that
// moment; a view without a log window hands over null. Null comes back only without an engine.
COstrelCmpSaveAs<TDOstrelCmpDyn>* CWndOstrelCmpDyn::GetSaveAs() {
  if (!m_pSaveAs && m_pCmpDyn) {
    CWndOstrelLogTask* log = GetWndLogTask();
    m_pSaveAs = std::make_unique<COstrelCmpSaveAs<TDOstrelCmpDyn>>(*m_pCmpDyn, log ? log->GetLog() : nullptr);
  }
  return m_pSaveAs.get();
}

// ---- save and copy as ------------------------------------------------------------------------

void CWndOstrelCmpDyn::OnSaveAsTextEvent(CSaveAsTextEvent& event) {
  const tagSaveAsTextParam* request = event.GetParam();
  if (request) SaveOrCopyTextAs(*request);
}

void CWndOstrelCmpDyn::OnSaveItemDataEvent(CSaveItemDataEvent& event) {
  const tagSaveItemDataParam* request = event.GetParam();
  if (request) OnSaveItemData(*request);
}

int32_t CWndOstrelCmpDyn::SaveOrCopyTextAs(const tagSaveAsTextParam& request) {
  if (!m_pSaveHost) return -1;
  return COstrelCmpViewSaveAs::SaveOrCopyTextAs(*m_pSaveHost, request);
}

// Translates a request from list terms into engine terms and starts the worker. Rows 3 and 7 from
// the pane of side 1, for instance, become the items GetItemID gives for 3 and 7, and the list
// column becomes a result set column. The answer is -1 without an engine, without rows or for a
// column with no counterpart in the result set; otherwise it is what starting the thread returned.
int32_t CWndOstrelCmpDyn::OnSaveItemData(const tagSaveItemDataParam& request) {
  COstrelCmpSaveAs<TDOstrelCmpDyn>* writer = m_pCmpDyn ? GetSaveAs() : nullptr;
  if (!writer || !m_pSaveHost) return -1;
  const int side = GetID(request.m_pList) == 1 ? 1 : 0;
  std::vector<uint64_t> items;
  for (int row : request.m_vRows) items.push_back(m_pSaveHost->GetItemID(side, row));
  const int32_t col = m_pSaveHost->GetResultSetCol(side, request.m_nColumn);
  if (items.empty() || col < 0) return -1;
  const tagBoundColAttr* bca = writer->SaveItemDataGetResultSetBCA(uint32_t(side), uint32_t(col));
  const std::string name = bca && bca->m_szName ? bca->m_szName : std::string();
  // Cleared only after the checks, so that a refused request leaves the previous task's log
  // standing.
  m_pSaveHost->ClearLogTask();
  // The item list is moved into the options and must not be used after this line.
  SAVEITEMDATA options(std::move(items), uint32_t(col), name, SAVEAS_ANC::SAAF_DO[side]);
  // For item data the file name field of the request carries the output folder.
  options.SetOutputFolder(request.m_strFileName);
  return writer->SaveItemDataThread(options);
}

cmpview::tagCmdUI CWndOstrelCmpDyn::OnUpdateSaveCmprsnAs(bool popup) const {
  cmpview::tagCmdUI ui;
  ui.m_strText = COstrelCmpViewSaveAs::GetSaveCmprsnAsText(IsSettings());
  // Menu texts carry the shortcut after a tab, which a popup menu leaves out. A text without a tab
  // stays whole, because find then gives npos.
  if (popup) ui.m_strText = ui.m_strText.substr(0, ui.m_strText.find('\t'));
  CDisplayOstrelCmpBase* d = GetDisplay();
  // The engine has to be set and idle, and the display has to show at least one column, or there
  // would be nothing to write.
  ui.m_bEnabled = m_pCmpDyn && !m_pCmpDyn->IsSetNA() && !m_pCmpDyn->IsActive() && d && d->GetDisplayColCount() > 0;
  return ui;
}

bool CWndOstrelCmpDyn::AskSaveFile(const std::string& title, const std::string& folder, const std::string& name,
                                   std::string& file) {
  // The last character of the filter constant is left out of the wildcard, so whoever changes the
  // constant has to keep one closing character at its end.
  wxFileDialog dlg(this, QVWx(title), QVWx(folder), QVWx(name),
                   QVWx(std::string(COstrelCmpViewSaveAs::HTML_FILTER).substr(
                       0, std::string(COstrelCmpViewSaveAs::HTML_FILTER).size() - 1)),
                   wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
  if (dlg.ShowModal() != wxID_OK) return false;
  file = QVStr(dlg.GetPath());
  return !file.empty();
}

// Asks for a file and starts a worker that writes the comparison as HTML. A cancelled dialog
// leaves everything as it was: the folder, the recent files, the captured state and the log are
// touched only after it.
void CWndOstrelCmpDyn::OnSaveCmprsnAs() {
  // The menu's own rule is applied again, since the command can also arrive without the menu
  // having been updated just before.
  COstrelCmpSaveAs<TDOstrelCmpDyn>* writer = OnUpdateSaveCmprsnAs(false).m_bEnabled ? GetSaveAs() : nullptr;
  if (!writer) return;
  std::string name;
  if (NODE* node = m_pCmpDyn->GetNode()) {
    node->GetDisplayName(name, 0);
    writer->SetSaveAsHTMLName(name);
  }
  std::string dflt;
  writer->SaveAsHTMLGetDfltFileName(dflt);
  // The node's name is anybody's text: no folder, option or hidden name in it.
  dflt = COstrelCmpViewSaveAs::MakeFileName(dflt);
  // An empty name gets no extension, otherwise the dialog would propose a file called just by its
  // extension.
  if (!dflt.empty()) dflt += std::string(".") + COstrelCmpViewSaveAs::HTML_EXT;
  std::string file;
  if (!AskSaveFile(COstrelCmpViewSaveAs::GetSaveCmprsnAsTitle(IsSettings()), COstrelCmpViewSaveAs::GetFolder(), dflt,
                   file))
    return;
  COstrelCmpViewSaveAs::RememberFolder(file);
  if (COstrelAppFcd::Exists()) COstrelAppFcd::Get()->AddToRecentCreatedFiles(file);
  tagCmpColFilterOption option;
  SetColFilterOption(option);
  // The column filter is handed over before the worker starts, because the user can change it
  // while the file is being written.
  m_pCmpDyn->CaptureState(option);
  if (m_pSaveHost) m_pSaveHost->ClearLogTask();
  writer->SaveAsHTMLThread(file, COstrelCmpViewSaveAs::MakeSaveAsHTML(file));
}

// Deletes and inserts are counted for each side and updates once for both, so a single pending
// insert on side 1 makes the sum 1 and is enough to enable the command.
cmpview::tagCmdUI CWndOstrelCmpDyn::OnUpdateFileSave(bool popup) const {
  cmpview::tagCmdUI ui;
  ui.m_strText = popup ? "Save Updates" : "Save Updates\tCtrl+S";
  const COstrelCmpDyn* c = m_pCmpDyn;
  const bool pending = c && (c->GetPendingDeleteCount(0) + c->GetPendingDeleteCount(1) + c->GetPendingInsertCount(0) +
                                 c->GetPendingInsertCount(1) + c->GetPendingUpdateCount() >
                             0);
  // A true pending implies an engine, so c may be dereferenced only after that test; keep it
  // first.
  ui.m_bEnabled = pending && !c->IsSaveUpdatesRunning() && AllowRetrieve();
  return ui;
}

// Returns 0 when there is no engine or a save already runs, -1 when the silent updates or the
// engine's check fail, and otherwise what the engine's save returned. The silent updates go first,
// so that the check sees the state after them.
int32_t CWndOstrelCmpDyn::SavePendingUpdates(bool confirm) {
  if (!m_pCmpDyn || m_pCmpDyn->IsSaveUpdatesRunning()) return 0;
  if (SaveSilentUpdates(0) < 0) return -1;
  if (!m_pCmpDyn->IsSavePendingUpdatesCheckOK()) {
    CQVMsg::Get().ProcessLastMessage("SavePendingUpdates", this);
    return -1;
  }
  // The log pane is brought forward only for a view that is on the screen; a save from a hidden
  // page does not change what the user is looking at.
  if (IsShownOnScreen())
    if (CTabCtrlOstrelLower* lower = COstrelAppFcd::Exists() ? COstrelAppFcd::Get()->GetTabCtrlLower() : nullptr)
      lower->Select(LOGPANE_TYPE::TASK);
  if (m_pSaveHost) m_pSaveHost->ClearLogTask();
  return m_pCmpDyn->SavePendingUpdates(confirm ? 1 : 0);
}

bool CWndOstrelCmpDyn::GetCmdUI(int id, bool popup, bool& enabled, bool& checked, std::string& text) const {
  cmpview::tagCmdUI ui;
  switch (id) {
    case ID_SAVE_CMPRSN_AS:
      ui = OnUpdateSaveCmprsnAs(popup);
      break;
    case ID_FILE_SAVE:
      ui = OnUpdateFileSave(popup);
      break;
    case ID_SYNCHRONIZE:
    case ID_GENERATE_SYNC_SCRIPT:
    case ID_SAVE_UPDATES_AS: {
      // Without a side list that has the keyboard the command names no side.
      const int side = GetFocusSide();
      // With no side list focused, side 1 serves only to supply a text; the command is switched
      // off right below.
      ui = id == ID_SYNCHRONIZE            ? OnUpdateSynchronize(side < 0 ? 1 : side, popup)
           : id == ID_GENERATE_SYNC_SCRIPT ? OnUpdateGenerateSyncScript(side < 0 ? 1 : side, popup)
                                           : OnUpdateSaveUpdatesAs(side < 0 ? 1 : side, popup);
      if (side < 0) ui.m_bEnabled = false;
      break;
    }
    default:
      return CWndOstrelCmp<TDOstrelCmpDyn>::GetCmdUI(id, popup, enabled, checked, text);
  }
  enabled = ui.m_bEnabled;
  checked = ui.m_bChecked;
  text = ui.m_strText;
  return true;
}

CWndOstrelCmpDyn::~CWndOstrelCmpDyn() {
  // A sync script still being written goes through this view's writer.
  if (m_pSaveUpdatesAsWriter && m_pCmpDyn && m_pCmpDyn->IsActive()) m_pCmpDyn->StopRetrieveThreadsWait();
  // The grids were made with a pointer to this view, so they go while it still exists. If OnDetach
  // or DestroyWindow already removed them, this finds nothing to do.
  DestroyGrids();
  // Only a registration that succeeded is taken back, and only while the application object still
  // exists.
  if (m_bDropRegistered && COstrelAppFcd::Exists()) COstrelAppFcd::Get()->RevokdeDropTarget(this);
}

// ---- the property grids ----------------------------------------------------------------------

CWndOstrelPropertyPane* CWndOstrelCmpDyn::GetPropertyPane() const {
  // A pane given to the view wins over the application's property page. The cast below gives null
  // when that page is of another kind, and CreateGrids then makes no grids.
  if (m_pGivenPane) return m_pGivenPane;
  CWndOstrelProperty* page = COstrelAppFcd::Exists() ? COstrelAppFcd::Get()->GetWndProperty() : nullptr;
  return dynamic_cast<CWndOstrelPropertyPane*>(page);
}

CWndOstrelPropertyGridCmpMain* CWndOstrelCmpDyn::GetGridCmpMain() const { return m_pGridMain.get(); }
CWndOstrelPropertyGridCmpUpd* CWndOstrelCmpDyn::GetGridCmpUpdates() const { return m_pGridUpd.get(); }
CWndOstrelPropertyGridCmpSchedules* CWndOstrelCmpDyn::GetGridCmpSchedulesPage() const {
  return m_pGridSchedules.get();
}
CWndOstrelPropertyGridCmpRows* CWndOstrelCmpDyn::GetGridCmpRowsPage() const { return m_pGridRows.get(); }
CWndOstrelPropertyGridCmpAdvanced* CWndOstrelCmpDyn::GetGridCmpAdvancedPage() const { return m_pGridAdvanced.get(); }
CWndOstrelPropertyGrid* CWndOstrelCmpDyn::GetWndGridCmpUpd() const { return m_pGridUpd.get(); }
CWndOstrelPropertyGrid* CWndOstrelCmpDyn::GetWndGridCmpSchedules() const { return m_pGridSchedules.get(); }
CWndOstrelPropertyGrid* CWndOstrelCmpDyn::GetWndGridCmpRows() const { return m_pGridRows.get(); }
CWndOstrelPropertyGrid* CWndOstrelCmpDyn::GetWndGridCmpAdvanced() const { return m_pGridAdvanced.get(); }

// Takes the general page type, so the page is cast first; one that is not a property pane gets no
// grid.
CWndOstrelPropertyGrid* CWndOstrelCmpDyn::CreateAdvancedGrid(CWndOstrelProperty* page) {
  auto* pane = dynamic_cast<CWndOstrelPropertyPane*>(page);
  return pane ? new CWndOstrelPropertyGridCmpAdvanced1(pane, this) : nullptr;
}

CWndOstrelPropertyGridCmpMain* CWndOstrelCmpDyn::CreateMainGrid(CWndOstrelPropertyPane* pane) {
  return new CWndOstrelPropertyGridCmpMain(pane, this);
}

CWndOstrelPropertyGridCmpUpd* CWndOstrelCmpDyn::CreateUpdGrid(CWndOstrelPropertyPane* pane) {
  return new CWndOstrelPropertyGridCmpUpd(pane, this, nullptr);
}

// The main grid decides the result: without a pane, an engine or a main grid it is false, while
// any of the other four may fail and just leaves its place empty. The slot numbers 0 to 4 have to
// agree with the GetWndGridCmp... getters of the base, where 1 is updates, 2 schedules, 3 rows and
// 4 advanced.
bool CWndOstrelCmpDyn::CreateGrids() {
  // Makes repeated calls harmless: both OnInitWnd and OnShowTab call this.
  if (m_pGridMain) return true;
  CWndOstrelPropertyPane* pane = GetPropertyPane();
  if (!pane || !m_pCmpDyn) return false;
  CWndOstrelPropertyGridCmpMain* grid = CreateInPane(pane, CreateMainGrid(pane));
  if (!grid) return false;
  m_pPane = pane;
  m_pGridMain = grid;
  SetWndPropertyGrid(0, grid);
  pane->SetPageGrid(grid);
  // The other kinds, each in the pane's place for its kind.
  if (auto* upd = CreateInPane(pane, CreateUpdGrid(pane))) {
    m_pGridUpd = upd;
    SetWndPropertyGrid(1, upd);
    pane->SetPageGrid(upd);
  }
  if (auto* schedules = CreateInPane(pane, new CWndOstrelPropertyGridCmpSchedules1(pane, this))) {
    m_pGridSchedules = schedules;
    SetWndPropertyGrid(2, schedules);
    pane->SetPageGrid(schedules);
  }
  if (auto* rows = CreateInPane(pane, new CWndOstrelPropertyGridCmpRows(pane, this))) {
    m_pGridRows = rows;
    SetWndPropertyGrid(3, rows);
    pane->SetPageGrid(rows);
  }
  if (auto* advanced = CreateInPane(pane, dynamic_cast<CWndOstrelPropertyGridCmpAdvanced*>(CreateAdvancedGrid(pane)))) {
    m_pGridAdvanced = advanced;
    SetWndPropertyGrid(4, advanced);
    pane->SetPageGrid(advanced);
  }
  // Comes after the last attempt, so that a message left by one of the optional grids is dealt
  // with here and not at some later command.
  CQVMsg::Get().ProcessLastMessage("CreateGrids", this);
  return true;
}

// May be called repeatedly: detaching, destroying the window and the destructor each do, and a
// second call finds five nulls.
void CWndOstrelCmpDyn::DestroyGrids() {
  // The pointers are copied first because the slots and members are cleared before any grid is
  // destroyed. A notice that comes in during the destruction then finds no grid instead of one
  // half gone.
  CWndOstrelPropertyGrid* grids[] = {m_pGridMain.get(), m_pGridUpd.get(), m_pGridSchedules.get(), m_pGridRows.get(),
                                     m_pGridAdvanced.get()};
  for (uint32_t i = 0; i < 5; ++i) SetWndPropertyGrid(i, nullptr);
  m_pGridMain = nullptr;
  m_pGridUpd = nullptr;
  m_pGridSchedules = nullptr;
  m_pGridRows = nullptr;
  m_pGridAdvanced = nullptr;
  CWndOstrelPropertyPane* pane = m_pPane.get();
  m_pPane = nullptr;
  for (CWndOstrelPropertyGrid* grid : grids) {
    if (!grid) continue;
    // The pane has to forget the grid before its window goes. When the pane itself is gone, the
    // grid is still destroyed.
    if (pane) pane->RemovePageGrid(grid);
    grid->Destroy();
  }
}

void CWndOstrelCmpDyn::OnShowTab() {
  CWndOstrelCmp<TDOstrelCmpDyn>::OnShowTab();
  // The shown page's grid is the pane's (made again after a detach).
  if (!m_pGridMain) {
    CreateGrids();
    return;
  }
  // Each kind is set again because another page may have put its own grids into the same pane
  // since; kinds that were not made are skipped.
  if (CWndOstrelPropertyPane* pane = m_pPane.get())
    for (CWndOstrelPropertyGrid* grid : {static_cast<CWndOstrelPropertyGrid*>(m_pGridMain.get()), GetWndGridCmpUpd(),
                                         GetWndGridCmpSchedules(), GetWndGridCmpRows(), GetWndGridCmpAdvanced()})
      if (grid) pane->SetPageGrid(grid);
}

void CWndOstrelCmpDyn::OnDetach() {
  // Goes before the base detaches the page, while the view the grids refer to is still in place;
  // OnShowTab makes them again.
  DestroyGrids();
  CWndOstrelCmp<TDOstrelCmpDyn>::OnDetach();
}

void CWndOstrelCmpDyn::DestroyWindow() {
  // Same order as in OnDetach: the grids first, then the window they refer to.
  DestroyGrids();
  CWndOstrelCmp<TDOstrelCmpDyn>::DestroyWindow();
}

// Works in two passes: the first switch tells the secondary grids what concerns them, the second
// tells the main grid. A notice can match in both, as MainCompareEnded does, which reaches the
// updates grid first and then the main grid. The secondary grids are told even when there is no
// main grid.
void CWndOstrelCmpDyn::NotifyGrids(GRIDNOTICE notice, intptr_t arg) {
  CWndOstrelPropertyGridCmpUpd* upd = m_pGridUpd.get();
  CWndOstrelPropertyGridCmpAdvanced* adv = m_pGridAdvanced.get();
  CWndOstrelPropertyGridCmpRows* rows = m_pGridRows.get();
  CWndOstrelPropertyGridCmpSchedules* schedules = m_pGridSchedules.get();
  // The updates, advanced, rows and schedules grids take the notices that concern them.
  switch (notice) {
    case GRIDNOTICE::UpdateRefreshed:
      // The notice names no side: both.
      if (upd) upd->RefreshUpdatePropertiesDisplay(-1);
      break;
    case GRIDNOTICE::UpdSQLCharRefreshed:
      if (upd) upd->RefreshUpdSQLCharRTrimPropertyDisplay(int(arg & 1));
      // The argument carries the side in bit 0.
      break;
    case GRIDNOTICE::InlineRefreshed:
      if (adv) adv->RefreshInlinePropertiesDisplay();
      break;
    case GRIDNOTICE::SQLCharRefreshed:
      if (adv) adv->RefreshSQLCharRTrimPropertyDisplay(int(arg & 1));
      break;
    case GRIDNOTICE::TsPrecRefreshed:
      if (adv) adv->RefreshTSPrecPropertiesDisplay();
      break;
    case GRIDNOTICE::MainCompareEnded:
      if (upd) upd->OnMainCompareEnded();
      break;
    case GRIDNOTICE::RecompareEnd:
      if (upd) upd->OnRecompareEnd();
      break;
    case GRIDNOTICE::ComparisonKeyChanged:
      if (upd) upd->OnCpKeyChanged();
      break;
    case GRIDNOTICE::NodeNameChanged:
      // The updates grid gets the argument whole, the schedules grid only bit 0 of it as the side.
      if (upd) upd->OnNodeNameChanged(int(arg));
      if (schedules) schedules->UpdateInfo(int(arg & 1));
      break;
    case GRIDNOTICE::RowSortChanged:
      if (rows) rows->OnRowSortChanged();
      break;
    case GRIDNOTICE::CmprsnChanged:
      if (rows) rows->OnCmprnsOidChange();
      if (schedules) schedules->OnCmprnsOidChange();
      break;
    case GRIDNOTICE::DoChanged:
      if (adv) adv->OnDoChange();
      break;
    default:
      break;
  }
  CWndOstrelPropertyGridCmpMain* g = m_pGridMain.get();
  if (!g) return;
  switch (notice) {
    case GRIDNOTICE::CmprsnChanged: g->OnCmprnsOidChange(); break;
    case GRIDNOTICE::DoChanged: g->OnDoChange(); break;
    case GRIDNOTICE::NodeNameChanged: g->OnNodeNameChanged(int(arg)); break;
    case GRIDNOTICE::MainCompareStarted: g->OnMainCompareStarted(); break;
    case GRIDNOTICE::MainCompareEnded: g->OnMainCompareEnded(); break;
    case GRIDNOTICE::RecompareEnd: g->OnRecompareEnd(); break;
    case GRIDNOTICE::RsChanged: g->OnRsChanged(); break;
    case GRIDNOTICE::RsPendingChange: g->OnRsPendingChange(); break;
    case GRIDNOTICE::CpChanged: g->OnCpChanged(); break;
    case GRIDNOTICE::UpChanged: g->OnUpChanged(); break;
    case GRIDNOTICE::ComparisonKeyChanged: g->OnComparisonKeyChanged(); break;
    case GRIDNOTICE::ColHideChanged: g->OnColHideChanged(); break;
    case GRIDNOTICE::ColFilterChanged:
      // The filter's own state is shown first, then the counts, which depend on it.
      g->UpdateColFilterState();
      g->UpdateInfo();
      break;
    case GRIDNOTICE::RowFilterChanged:
      g->UpdateRowFilterState();
      g->UpdateInfo();
      break;
    // Nothing has been counted yet when work begins, so these do not refresh. TaskEnd is absent on
    // purpose of the switch: it reaches the default and brings the counts up to date.
    case GRIDNOTICE::BusyBegin:
    case GRIDNOTICE::BusyEnd:
    case GRIDNOTICE::TaskBegin:
      break;
    // A notice added to the enumeration lands here and refreshes the counts; one that should not
    // has to be listed above with a break.
    default:
      // Filters, data resets, matches, shown columns and the rest: every count again.
      g->UpdateInfo();
      break;
  }
}

void CWndOstrelCmpDyn::OnNodeChanged(NODE* node) {
  CWndOstrelCmp<TDOstrelCmpDyn>::OnNodeChanged(node);
  for (CWndOstrelPropertyGrid* grid : {GetWndGridCmpUpd(), GetWndGridCmpSchedules(), GetWndGridCmpAdvanced()})
    if (grid) grid->OnNodeChanged(node);
}

// The base and the grids come first, then the engine's present state is replayed to them, since
// notices sent before the window existed reached nobody. If work is already running, one begin
// message follows: a running save takes precedence over a running comparison.
void CWndOstrelCmpDyn::OnInitWnd() {
  CWndOstrelCmp<TDOstrelCmpDyn>::OnInitWnd();
  CreateGrids();
  // The outcome is kept so that the destructor takes back only a registration that was made.
  if (COstrelAppFcd::Exists()) m_bDropRegistered = COstrelAppFcd::Get()->RegisterDropTarget(this) >= 0;
  // Every child window shows the engine as it is now.
  OnDoChange(0, 0);
  if (CDisplayOstrelCmpBase* d = GetDisplay()) d->OnCmprnsOidChange();
  OnNodeChanged(nullptr);
  if (GetWndStatus()) GetWndStatus()->UpdateInfo();
  // A view opened while work runs shows it.
  if (m_pCmpDyn && m_pCmpDyn->IsSaveUpdatesRunning())
    plt::SendMessage(GetSafeHwnd(), cmpnotify::kSaveUpdatesBegin, 0, 0);
  else if (m_pCmpDyn && m_pCmpDyn->IsMainRunning())
    plt::SendMessage(GetSafeHwnd(), cmpnotify::kTaskBegin, 0, 0);
}

bool CWndOstrelCmpDyn::AllowTSPrecPropertyChange() const { return m_pCmpDyn && m_pCmpDyn->AllowCpEdit(); }
bool CWndOstrelCmpDyn::AllowSQLCharRTrimPropertyChange() const { return m_pCmpDyn && m_pCmpDyn->AllowCpEdit(); }
// Decided for each side on its own, whereas the two permissions before it have one answer for the
// whole comparison.
bool CWndOstrelCmpDyn::AllowUpdSQLCharRTrimPropertyChange(int side) const {
  return m_pCmpDyn && m_pCmpDyn->AllowUpEdit(side);
}

void CWndOstrelCmpDyn::OnRecompareEnd() { NotifyGrids(GRIDNOTICE::RecompareEnd); }

void CWndOstrelCmpDyn::OnIdleView(wxIdleEvent& event) {
  // Without Skip the idle event would end here and other idle handlers would not get it.
  event.Skip();
  OnIdleUpdateCmdUI();
}

// Only Yes counts as consent; any other outcome of the box is a refusal.
bool CWndOstrelCmpDyn::AskYes(const char* text, const char* caption) {
  return CQVMsg::DisplayMessage(MSGTYPE::QUESTION, text, caption, qvmb::MB_YESNO, "CWndOstrelCmpDyn", this) ==
         qvmb::IDYES;
}

// ---- commands ------------------------------------------------------------------------------

void CWndOstrelCmpDyn::OnTaskCancel() {
  COstrelSvcCmpMatchCol* tool = GetSvcMatchCol();
  // A task that can be stopped has precedence: the match-column tool gets the cancel only when
  // there is no such task and the tool is active. OnUpdateTaskCancel tests the same condition, and
  // the two have to change together, or the menu would name one action and run the other.
  if (m_pCmpDyn && !m_pCmpDyn->AllowSignalStop() && tool && tool->IsActive()) {
    tool->OnKeyDownEscape();
    return;
  }
  OnTaskStop();
}

tagCmdUI CWndOstrelCmpDyn::OnUpdateTaskCancel(bool popup) const {
  tagCmdUI ui;
  // The getter is not const, but the tool is only asked whether it is active.
  const COstrelSvcCmpMatchCol* tool = const_cast<CWndOstrelCmpDyn*>(this)->GetSvcMatchCol();
  if (m_pCmpDyn && !m_pCmpDyn->AllowSignalStop() && tool && tool->IsActive()) {
    ui.m_strText = LoadViewString(312);
    // The part after the tab is what a menu shows as the shortcut, so the popup form goes without
    // it.
    if (!popup) ui.m_strText += "\t" + LoadViewString(311);
    ui.m_bEnabled = true;
    return ui;
  }
  ui.m_bEnabled = OnUpdateTaskStop(ui.m_strText, popup);
  return ui;
}

bool CWndOstrelCmpDyn::OnCmd(int id) {
  switch (id) {
    case ID_START:
      OnTaskStart();
      return true;
    case ID_STOP:
      OnTaskStop();
      return true;
    case ID_CANCEL:
      OnTaskCancel();
      return true;
    case ID_SAVE_CMPRSN_AS:
      OnSaveCmprsnAs();
      return true;
    case ID_FILE_SAVE:
      OnFileSave();
      return true;
    case ID_SYNCHRONIZE:
    case ID_GENERATE_SYNC_SCRIPT:
    case ID_SAVE_UPDATES_AS: {
      const int side = GetFocusSide();
      // Returning false leaves the command unhandled; GetCmdUI disables these three commands under
      // the same condition.
      if (side < 0) return false;
      if (id == ID_SYNCHRONIZE) OnSynchronize(side);
      else if (id == ID_GENERATE_SYNC_SCRIPT) OnGenerateSyncScript(side);
      else OnSaveUpdatesAs(side);
      return true;
    }
    default:
      return CWndOstrelCmp<TDOstrelCmpDyn>::OnCmd(id);
  }
}

// Walks from the focused window up through its parents, so a control inside a side list, such as
// an editor in a cell, counts for that list. Gives -1 when the focus is outside both lists or
// nowhere.
int CWndOstrelCmpDyn::GetFocusSide() const {
  for (const wxWindow* w = wxWindow::FindFocus(); w; w = w->GetParent())
    for (const CListCtrlOstrelCmpBase* list : GetLists())
      if (w == list) return int(list->GetID() & 1);
  return -1;
}

bool CWndOstrelCmpDyn::OnUpdateCmd(int id) const {
  // The text is filled in and dropped, as only the enabled state is returned.
  std::string text;
  switch (id) {
    case ID_START:
      return OnUpdateTaskStart(text);
    case ID_STOP:
      return OnUpdateTaskStop(text, true);
    case ID_CANCEL:
      return OnUpdateTaskCancel(true).m_bEnabled;
    case ID_SAVE_CMPRSN_AS:
      return OnUpdateSaveCmprsnAs(true).m_bEnabled;
    case ID_FILE_SAVE:
      return OnUpdateFileSave(true).m_bEnabled;
    default:
      return CWndOstrelCmp<TDOstrelCmpDyn>::OnUpdateCmd(id);
  }
}

// Takes a snapshot of what the rules for synchronize, sync script and save updates as need to
// know, so that enabling a command and running it judge by the same facts. Without an engine only
// m_bEngine is set, to false.
tagSideState CWndOstrelCmpDyn::GetSideState(int side) const {
  tagSideState s;
  COstrelCmpDyn* c = m_pCmpDyn;
  s.m_bEngine = c != nullptr;
  if (!c) return s;
  // Keeps any number within the two sides: 3 becomes 1.
  side &= 1;
  s.m_bReadOnly = c->IsReadOnly(side);
  s.m_bPartiallySet = c->IsPartiallySet();
  s.m_bTableData = c->GetSyncID().Is(SYNCID::CMPTABLE_DATA);
  s.m_bAllowUpdate = c->GetEffectivePropertyAllowUpdate(side);
  s.m_bActive = c->IsActive();
  s.m_bCompared = c->IsCompared();
  s.m_bNoRowNewDif = c->HasNoRowNewDif();
  s.m_bSetActive = c->IsSetActive();
  // Counts this side alone, so a caller that cares about both sides has to take two snapshots, as
  // OnSynchronize does.
  s.m_bPendingUpdates =
      c->GetPendingDeleteCount(side) + c->GetPendingInsertCount(side) + c->GetPendingUpdateCount(side) > 0;
  s.m_bSaveUpdatesRunning = c->IsSaveUpdatesRunning();
  s.m_bSaveAsRunning = c->IsSaveAsRunning();
  // A script running for either side counts, whichever side was asked for.
  s.m_bScriptAsXMLRunning = c->IsScriptAsXMLRunning(0) || c->IsScriptAsXMLRunning(1);
  if (CDisplayOstrelCmpBase* d = GetDisplay()) {
    tagTitleInfo info;
    d->GetTitleInfo(unsigned(side), info);
    std::string title;
    info.GetDisplayString(title);
    s.m_strTitle = title;
  }
  return s;
}

tagCmdUI CWndOstrelCmpDyn::OnUpdateSynchronize(int side, bool popup) const {
  return GetSynchronizeUI(GetSideState(side), popup);
}

// Checks the side, runs the dialog, settles what happens to existing data and pending updates, and
// only then starts the engine. Each refusal returns before the log is cleared or anything is
// synchronized.
void CWndOstrelCmpDyn::OnSynchronize(int side) {
  // The note keeps the outcome of the latest side command: a refusal, the last question asked or a
  // failed start. It stays empty when none of these occurred.
  m_strSideNote.clear();
  // The rule that enables the command holds again now: nothing is written
  // to a read-only side or one whose updates are not allowed.
  if (!IsSideWritable(GetSideState(side))) {
    m_strSideNote = "refused";
    return;
  }
  SYNCITEM_DATA data(SYNCITEM_DATA::SIDF_DO[side & 1]);
  const bool confirmed = RunSyncItemDialog(data);
  // Comes before the test of the answer, so that a message the dialog left is dealt with after a
  // cancel too.
  CQVMsg::Get().ProcessLastMessage("OnSynchronize", this);
  if (!confirmed) return;
  // When the data has to be read again, silent updates are saved first and the user is asked only
  // if there is data the engine cannot continue from. With no data at all there is nothing to lose
  // and no question.
  if (m_pCmpDyn->IsRetrieveRequired(data)) {
    if (SaveSilentUpdates(0) < 0) return;
    if (m_pCmpDyn->HasData() && !m_pCmpDyn->AllowContinue()) {
      m_strSideNote = kReRetrieveSync;
      if (!AskYes(kReRetrieveSync, kSyncCaption)) return;
    }
  } else if (GetSideState(0).m_bPendingUpdates || GetSideState(1).m_bPendingUpdates) {
    // Both sides are looked at, not just the one being synchronized: two pending inserts on side 0
    // bring up this question for side 1 as well.
    m_strSideNote = kClearBeforeSync;
    if (!AskYes(kClearBeforeSync, kSyncCaption)) return;
  }
  if (CWndOstrelLogTask* log = GetWndLogTask(); log && log->GetLog()) log->GetLog()->ClearLogDisplay();
  m_pCmpDyn->SynchronizeItem(data);
  CQVMsg::Get().ProcessLastMessage("OnSynchronize", this);
}

tagCmdUI CWndOstrelCmpDyn::OnUpdateGenerateSyncScript(int side, bool popup) const {
  return GetGenerateSyncScriptUI(GetSideState(side), popup);
}

// Same shape as OnSynchronize, but the engine is started through Retrieve with the script options
// attached, and there is no question about pending updates.
void CWndOstrelCmpDyn::OnGenerateSyncScript(int side) {
  m_strSideNote.clear();
  if (!GetGenerateSyncScriptUI(GetSideState(side), true).m_bEnabled) return;
  SAVEUPDATES_AS_RUN options;
  options.m_pType = &UPDATESTYPE::SyncScript;
  options.m_nSide = side & 1;
  const bool confirmed = RunSaveUpdatesAsDialog(options, side & 1);
  CQVMsg::Get().ProcessLastMessage("OnGenerateSyncScript", this);
  if (!confirmed) return;
  if (m_pCmpDyn->IsRetrieveRequired(options)) {
    if (SaveSilentUpdates(0) < 0) return;
    if (m_pCmpDyn->HasData() && !m_pCmpDyn->AllowContinue()) {
      m_strSideNote = kRetrieveGen;
      if (!AskYes(kRetrieveGen, kGenCaption)) return;
    }
  }
  // The script is written on the comparison's thread: from the results
  // when they serve, else after comparing again.
  tagRetParam param;
  param.m_pSaveAs = &options;
  // Asked again here, since the silent updates saved above may have changed the answer. If a
  // retrieve is required the flags are Start alone and the comparison runs anew; if not, Continue
  // is added and the results at hand are used.
  const uint32_t flags = RETRIEVE::Start | (m_pCmpDyn->IsRetrieveRequired(options) ? 0u : RETRIEVE::Continue);
  if (m_pCmpDyn->Retrieve(m_pCmpDyn->GetNode(), nullptr, nullptr, param, flags) < 0)
    m_strSideNote = "not started";
  CQVMsg::Get().ProcessLastMessage("OnGenerateSyncScript", this);
}

tagCmdUI CWndOstrelCmpDyn::OnUpdateSaveUpdatesAs(int side, bool popup) const {
  return GetSaveUpdatesAsUI(GetSideState(side), popup);
}

// Writes updates that are already pending in the engine, so unlike OnGenerateSyncScript it neither
// checks for a retrieve nor asks about one.
void CWndOstrelCmpDyn::OnSaveUpdatesAs(int side) {
  m_strSideNote.clear();
  if (!GetSaveUpdatesAsUI(GetSideState(side), true).m_bEnabled) return;
  SAVEUPDATES_AS_RUN options;
  options.m_pType = &UPDATESTYPE::Pending;
  options.m_nSide = side & 1;
  const bool confirmed = RunSaveUpdatesAsDialog(options, side & 1);
  CQVMsg::Get().ProcessLastMessage("OnSaveUpdatesAs", this);
  if (!confirmed) return;
  m_pCmpDyn->SaveUpdatesAsPending(options);
  CQVMsg::Get().ProcessLastMessage("OnSaveUpdatesAs", this);
}

// ---- private messages ----------------------------------------------------------------------

intptr_t CWndOstrelCmpDyn::OnMessage(const plt::Message& msg) {
  switch (msg.message) {
    case WM_CP_KEY_CHANGED: {
      CDisplayOstrelCmpBase* d = GetDisplay();
      // A changed key moves columns between the key and non-key groups, so the visible columns
      // change only when the filter uses one of these two bits; otherwise setting up the columns
      // again is spared.
      if (d && (m_nColFilter & (kColKey | kColNonKey))) d->OnColVisibleChanged();
      if (d) d->UpdateDisplay(2);
      UpdateSettingsDisplay();
      NotifyGrids(GRIDNOTICE::ComparisonKeyChanged);
      // The count has to be exactly 1: the warning is left for the first character key column, and
      // a second one, making the count 2, does not bring it up again. It is only stored here, for
      // a later ProcessLastMessage to show.
      if (msg.wParam == 1 && msg.lParam == 1 && m_pCmpDyn && m_pCmpDyn->IsEffectivePropertyInline() &&
          m_pCmpDyn->GetCharComparisonKeyCount() == 1)
        CQVMsg::Get().SetLastMessage(MSGTYPE::WARNING, kInlineKeyText, kInlineKeyCaption, 0, "OnCpKeyChanged");
      return 0;
    }
    case WM_COMPARE_FOR_SYNC_SCRIPT_END:
      // The result travels as an unsigned parameter; the cast makes a negative status negative
      // again.
      OnCompareForGenSyncScriptEnd(intptr_t(msg.wParam), msg.lParam);
      return 0;
    case WM_SYNC_SCRIPT_NO_DIF:
      OnGenSyncScriptNoDifFound(intptr_t(msg.wParam), msg.lParam);
      return 0;
    case WM_SYNC_SCRIPT_INLINE_END:
      OnGenSyncScriptInlineEnded(intptr_t(msg.wParam), msg.lParam);
      return 0;
    default:
      return CWndOstrelCmp<TDOstrelCmpDyn>::OnMessage(msg);
  }
}

// ---- a dropped tree node -------------------------------------------------------------------------

bool CWndOstrelCmpDyn::IsApplicableDropData(const DragData& data) { return data.GetNode() != nullptr; }

// The copy flag makes no difference. What counts is a drag that entered with a tree node and has
// not left since.
bool CWndOstrelCmpDyn::AllowDrop(bool) { return m_bDragging && m_drag.GetNode() != nullptr; }

uint32_t CWndOstrelCmpDyn::OnDragEnter(const DragData& data, int, int) {
  // Kept until the drag leaves or drops, because OnDragOver and OnDrop do not get the data again.
  m_drag = data;
  m_bDragging = IsApplicableDropData(data);
  return AllowDrop(false) ? 1 : 0;
}

uint32_t CWndOstrelCmpDyn::OnDragOver(int, int) { return AllowDrop(false) ? 1 : 0; }

void CWndOstrelCmpDyn::OnDragLeave() {
  m_drag.Clear();
  m_bDragging = false;
}

int32_t CWndOstrelCmpDyn::OnDrop(bool copy) {
  // The node is read before OnDragLeave clears the drag data; in the other order there would be
  // nothing left to explore.
  NODE* node = AllowDrop(copy) ? m_drag.GetNode() : nullptr;
  OnDragLeave();
  if (!node || !COstrelAppFcd::Exists()) return 0;
  return COstrelAppFcd::Get()->Explore(node);
}

// ---- the data view of a schema-object comparison ------------------------------------------------

CWndOstrelCmpDBObj::CWndOstrelCmpDBObj(COstrelCmpDyn* cmp, COstrelCmpObjAncFcd* top)
    : CWndOstrelCmpDyn(cmp), m_pTop(top) {}

CWndOstrelCmpDBObj::~CWndOstrelCmpDBObj() {
  // This m_pDual is the class's own single pane and hides the base's array of the same name. The
  // pane was made with this view and its engine, so it goes first.
  if (CWndOstrelDual* dual = m_pDual.get()) delete dual;
  // The settings window shows the given settings: it goes before they do.
  SetWndCmpSettings(nullptr);
  // The lists are children of the window; the display only points at them.
  m_pDisplay.reset();
  // Taken back only if the engine still holds the settings this view gave it; settings that came
  // from elsewhere stay.
  if (m_pGivenSettings && m_pCmpDyn && m_pCmpDyn->GetSubjectSettings() == m_pGivenSettings)
    m_pCmpDyn->SetSettingsCmp(nullptr);
}

// Gives the engine its column settings once: settings it already has are left alone. Both the end
// of a retrieve and the end of the main comparison call this, so whichever comes first does the
// work. If the source returns null nothing is remembered, and the next call tries again.
void CWndOstrelCmpDBObj::AttachColSettings() {
  if (!m_fnColSettings || !m_pCmpDyn || m_pCmpDyn->GetSubjectSettings()) return;
  if (COstrelCmpSettings* settings = m_fnColSettings()) {
    m_pCmpDyn->SetSettingsCmp(settings);
    m_pGivenSettings = settings;
    // Before the view is created there is no window to make this for; the settings are attached
    // all the same.
    if (IsCreated()) CreateWndCmpSettings();
  }
}

void CWndOstrelCmpDBObj::OnPostRetrieve(NODE* node) {
  // Tells the idle handler that the columns arrived by the normal path, so that it does not set
  // them up a second time.
  m_bColsRead = true;
  AttachColSettings();
  CWndOstrelCmpDyn::OnPostRetrieve(node);
}

void CWndOstrelCmpDBObj::OnMainCompareEnded(uintptr_t wParam, intptr_t lParam) {
  // Has to be read before AttachColSettings, to tell settings that were there from settings that
  // came just now. If they are new, the lists set up their columns; if they were there and 6
  // columns show, nothing is redone; if they were there and 0 show, the lists set them up after
  // all.
  const bool had = m_pCmpDyn && m_pCmpDyn->GetSubjectSettings();
  AttachColSettings();
  // Lists set up before the comparison had its columns take them now: the
  // settings given only now, or laid out by a binding that ended after the
  // lists were made.
  if (CDisplayOstrelCmpBase* d = GetDisplay(); d && m_pCmpDyn && m_pCmpDyn->GetSubjectSettings())
    if (!had || d->GetDisplayColCount() == 0) d->OnColVisibleChanged();
  // The base comes last, so that its handling of the results finds the columns in place.
  CWndOstrelCmpDyn::OnMainCompareEnded(wParam, lParam);
}

void CWndOstrelCmpDBObj::OnInitWnd() {
  // The base initialization sends the engine's state to the display and the status strip, so both
  // have to exist by then.
  CreatePanes();
  CWndOstrelCmpDyn::OnInitWnd();
}

// Builds the display, the two lists with their headers and adapters, and the status strip. It
// stops with false at the first window that cannot be created, and what was made until then stays.
bool CWndOstrelCmpDBObj::CreatePanes() {
  m_pDisplay = std::make_unique<CDisplayListOstrelCmpBase>(this);
  for (int s : {0, 1}) {
    m_pList[s] = NewList(s);
    if (!m_pList[s] || !m_pList[s]->Create(this, GetPaneID(s))) return false;
    m_pList[s]->SetHeaderCtrl(NewHeader(*m_pList[s]));
    // A list that brought a selection service of its own keeps it.
    if (!m_pList[s]->GetRowSelectService()) m_pList[s]->SetRowSelectSvc(&GetRowSelectSvc());
    // The view owns the adapter and the display gets only a pointer to it, so the adapter has to
    // live as long as the display uses it.
    m_pAdapter[s] = std::make_unique<CDisplayListCmp>(m_pList[s]);
    m_pDisplay->SetPane(m_pAdapter[s].get(), unsigned(s));
  }
  // Has to wait until the loop is done, since each list is given the other one.
  m_pList[0]->SetPaneOther(m_pList[1]);
  m_pList[1]->SetPaneOther(m_pList[0]);
  // Two enumerations share this name, one nested in the view and one global for the display, so
  // the value is translated case by case instead of being cast.
  m_pDisplay->SetDisplayType(m_nDisplayType == Horizontal ? ::DISPLAYTYPE::Horizontal : ::DISPLAYTYPE::Vertical);
  m_pStatusMain = new CWndOstrelStatusCmpMain(this, this);
  if (!m_pStatusMain->Create(this, ID_STATUS)) return false;
  SetStatus(m_pStatusMain);
  return true;
}

CListCtrlOstrelCmpDyn* CWndOstrelCmpDBObj::NewList(int side) { return new CListCtrlOstrelCmpDBObj(this, uint32_t(side)); }

CHeaderCtrlCmpBase* CWndOstrelCmpDBObj::NewHeader(CListCtrlOstrelCmpDyn& list) { return new CHeaderCtrlCmpDBObj(list); }

void CWndOstrelCmpDBObj::OnCloseScriptDialog(int side) { (void)side; }

CWndOstrelDualQuery* CWndOstrelCmpDBObj::GetWndDualQuery() const {
  // The flag limits this to one attempt: when no pane suits the engine, or the pane has since
  // gone, later calls return null and make none. It is set before the pane is made, so a call that
  // comes in meanwhile does not start a second one.
  if (!m_pDual && !m_bDualMade) {
    m_bDualMade = true;
    m_pDual = CWndOstrelDualDyn::MakeFor(const_cast<CWndOstrelCmpDBObj*>(this), m_pCmpDyn);
  }
  return dynamic_cast<CWndOstrelDualQuery*>(m_pDual.get());
}

CWndOstrelDualWhereClause* CWndOstrelCmpDBObj::GetWndDualWcl() const {
  // Called for its effect only: it makes the shared pane if that has not been tried. The cast then
  // decides which kind it is, so for one view at most one of the two getters usually gives a pane.
  GetWndDualQuery();
  return dynamic_cast<CWndOstrelDualWhereClause*>(m_pDual.get());
}

void CWndOstrelCmpDBObj::OnNodeChanged(NODE* node) {
  CWndOstrelCmpDyn::OnNodeChanged(node);
  // Reads the pointer directly and not through a getter, so a change of node does not create the
  // pane.
  if (CWndOstrelDual* dual = m_pDual.get()) dual->OnNodeChanged(node);
}

int32_t CWndOstrelCmpDBObj::Set(NODE* node) {
  // Under a parent comparison the node belongs to the parent, which sets it on a thread. The 0
  // returned then means handed over, not finished.
  if (!m_pTop) return CWndOstrelCmpDyn::Set(node);
  m_pTop->SetNodeThread(node, 0);
  return 0;
}

bool CWndOstrelCmpDBObj::IsEffectivelySet(const NODE* node) const {
  // Asks the same owner that Set gives the node to, so that the two agree.
  return m_pTop ? m_pTop->IsEffectivelySet(node) : CWndOstrelCmpDyn::IsEffectivelySet(node);
}

// Runs at each idle, so the cheap tests come first and nearly all calls end early. It does two
// separate things: it sets up columns that were read without this view's help, and it starts the
// retrieve of an on-demand comparison once the page is really on the screen.
void CWndOstrelCmpDBObj::OnIdleUpdateCmdUI() {
  // A comparison read by another than this view (before the view was made,
  // or by its facade) gives the panes their columns once it has been read.
  if (!m_bColsRead && IsCreated() && IsRetrieved()) {
    m_bColsRead = true;
    // Lists that already show columns are left alone.
    if (CDisplayOstrelCmpBase* d = GetDisplay(); d && d->GetDisplayColCount() == 0) d->OnColVisibleChanged();
  }
  COstrelCmpDyn* c = m_pCmpDyn;
  if (!IsRetrieveOnDemand() || !IsCreated() || !IsShownOnScreen() || !c) return;
  COstrelFcd* fcd = c->GetFcd();
  // No read is started for a workspace that is closing or while a node is still being set.
  if (!fcd || fcd->IsClosing() || c->IsSetActive()) return;
  NODE* node = c->GetNode();
  // A side has a result set to read (its columns are known only once read).
  if (!node || IsRetrieved() || (!c->GetResultSet(0) && !c->GetResultSet(1)) || c->IsMainRunning()) return;
  // A retrieve started on a worker since the check above (a folder's list
  // filled by the tree) has the comparison: a later idle reads it if still needed.
  std::unique_lock held = c->TryHoldForRetrieve();
  // The lock is only tried, so the user interface does not wait for a worker. The second
  // IsRetrieved covers a retrieve that ended between the first test and the lock, which would
  // otherwise be run twice. The lock is held until the function returns, and so across the
  // Retrieve below.
  if (!held.owns_lock() || IsRetrieved()) return;
  // Counts only the retrieves the engine accepted; a negative status leaves the count as it is.
  if (c->Retrieve(node, 1) >= 0) ++m_nIdleRetrieves;
}
