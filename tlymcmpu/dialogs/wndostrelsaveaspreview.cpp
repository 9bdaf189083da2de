/*
 * Writes what a save-as run would produce into four in-memory streams and shows the text in a
 * read-only editor. Showing the window starts a run unless the last one still matches the options;
 * pending updates are written at once, a sync script on the engine's threads. m_bGenerating stays
 * set until the end of the run is taken up by OnIdleUpdate, ShowResult or OnShowWindow, and
 * m_bCanceled keeps a late end from replacing the canceled text. The job holds the writer and run
 * data that the engine works with, so it must outlive the run.
 */
#include "tlymcmpu/dialogs/wndostrelsaveaspreview.h"

#include <wx/menu.h>

#include <atomic>

#include "qvcom/base/qvformat.h"
#include "qvcom/base/qvsqlsyntax.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/ui/qvthemeimage.h"
#include "qvcomu/helpers/qvaccel.h"
#include "qvcomu/helpers/qvresource.h"
#include "tlymcmp/engine/ostrelcmpdyn.h"
#include "tlymcmpu/dialogs/dialogostrelsaveupdatesas.h"
#include "tlymcmpu/grid/saveupdatesaswriter.h"
#include "tlymmn/listctrl/ostrelsvcedit.h"
#include "tlymmn/tabs/wndeditostrel.h"

namespace {

// The index is the kind: 0 deletes, 1 inserts, 2 updates. The command methods pass it to ShowKind
// and IsUpdType, and KindText picks the stream with it, so the order here cannot change alone.
const int kKindCmd[3] = {CWndOstrelSaveAsPreview::ID_DELETES, CWndOstrelSaveAsPreview::ID_INSERTS,
                         CWndOstrelSaveAsPreview::ID_UPDATES};

// The writer of one preview: it keeps its result for the window, which may
// learn of the end only from the engine going idle.
class CPreviewWriter : public COstrelSaveUpdatesAsWriter {
 public:
  using COstrelSaveUpdatesAsWriter::COstrelSaveUpdatesAsWriter;
  int32_t SaveUpdatesAs(SAVEUPDATES_AS& options) override {
    const int32_t rc = COstrelSaveUpdatesAsWriter::SaveUpdatesAs(options);
    // The result is stored before the flag, so a thread that reads m_bRan as true also reads the
    // finished result.
    m_nResult.store(rc);
    m_bRan.store(true);
    return rc;
  }
  std::atomic<int32_t> m_nResult{0};
  std::atomic<bool> m_bRan{false};
};

}  // namespace

void CWndOstrelSaveAsPreview::StopAndWait(COstrelCmpDyn& cmp) {
  // The comparison thread writes the preview: it is told to stop and joined
  // (the window's messages served meanwhile), then any other of its threads.
  cmp.StopRetrieveThreadsWait();
  cmp.StopThreadsWait();
}

// Keeps together what one run needs: StartGeneration puts a raw pointer to m_writer into m_run, so
// neither may go while the engine still uses the other.
struct CWndOstrelSaveAsPreview::tagJob {
  tagJob(COstrelCmpDyn& cmp, const SAVEUPDATES_AS_OPT& o) : m_writer(cmp, o) {}
  CPreviewWriter m_writer;
  SAVEUPDATES_AS_RUN m_run;
};

int CToolbarSaveAsPreview::GetTextButtonInfo(std::vector<tagButtonInfo>& list) {
  list = {{uint32_t(CWndOstrelSaveAsPreview::ID_DELETES), " Deletes", false},
          {uint32_t(CWndOstrelSaveAsPreview::ID_INSERTS), " Inserts", false},
          {uint32_t(CWndOstrelSaveAsPreview::ID_UPDATES), " Updates", false},
          {uint32_t(CWndOstrelSaveAsPreview::ID_COPY_ALL), "Copy All", true}};
  return int(list.size());
}

// Does its work for the first window only. The toolbar, images, keys and strings are looked up
// before they are registered, so one that is already there is kept; the menu is registered without
// a look-up.
void CWndOstrelSaveAsPreview::RegisterResources() {
  static bool done = false;
  if (done) return;
  done = true;
  QVToolBarDef bar;
  if (!QVLoadToolBar(CToolbarSaveAsPreview::IDR_TOOLBAR, bar))
    QVRegisterToolBar(CToolbarSaveAsPreview::IDR_TOOLBAR,
                      {uint32_t(ID_DELETES), uint32_t(ID_INSERTS), uint32_t(ID_UPDATES), 0, uint32_t(ID_STOP), 0,
                       uint32_t(ID_COPY), uint32_t(ID_COPY_ALL), 0, uint32_t(ID_FIND), uint32_t(ID_LINE_WRAP)});
  if (!QVHasCommandImage(uint32_t(ID_STOP))) QVRegisterCommandImage(uint32_t(ID_STOP), {"process-stop", "media-playback-stop"});
  if (!QVHasCommandImage(uint32_t(ID_COPY))) QVRegisterCommandImage(uint32_t(ID_COPY), {"edit-copy"});
  if (!QVHasCommandImage(uint32_t(ID_COPY_ALL))) QVRegisterCommandImage(uint32_t(ID_COPY_ALL), {"edit-select-all", "edit-copy"});
  if (!QVHasCommandImage(uint32_t(ID_FIND))) QVRegisterCommandImage(uint32_t(ID_FIND), {"edit-find"});
  if (!QVHasCommandImage(uint32_t(ID_LINE_WRAP)))
    QVRegisterCommandImage(uint32_t(ID_LINE_WRAP), {"format-justify-left", "format-indent-more"});
  if (!QVLoadAccel(IDR_ACCEL))
    QVRegisterAccel(IDR_ACCEL, {{QV_ACCEL_ALT, 'C', uint32_t(ID_COPY_ALL)},
                                {QV_ACCEL_CTRL, 'F', uint32_t(ID_FIND)},
                                {0, WXK_F3, uint32_t(ID_FIND_NEXT)},
                                {QV_ACCEL_SHIFT, WXK_F3, uint32_t(ID_FIND_NEXT)},
                                {QV_ACCEL_CTRL, 'H', uint32_t(ID_REPLACE)},
                                {QV_ACCEL_CTRL, 'K', uint32_t(ID_ACCEL_K)},
                                {QV_ACCEL_CTRL, WXK_CANCEL, uint32_t(ID_STOP)},
                                {QV_ACCEL_ALT, 'D', uint32_t(ID_DELETES)},
                                {QV_ACCEL_ALT, 'I', uint32_t(ID_INSERTS)},
                                {QV_ACCEL_ALT, 'U', uint32_t(ID_UPDATES)},
                                {QV_ACCEL_CTRL, 'C', uint32_t(ID_COPY)}});
  auto item = [](int id, const char* text, bool check) {
    tagQVMenuItemDef d;
    d.m_nID = id;
    d.m_strText = text;
    d.m_bCheck = check;
    return d;
  };
  tagQVMenuItemDef popup = item(0, "Preview", false);
  popup.m_items = {item(ID_COPY, "&Copy", false),
                   item(ID_SELECT_ALL, "Select &All", false),
                   tagQVMenuItemDef(),
                   item(ID_LINE_WRAP, "Line Wra&p", true),
                   item(ID_LINE_NUMBERS, "L&ine Numbers", true),
                   tagQVMenuItemDef(),
                   item(ID_WHITE_SPACE, "Show &White Space", true),
                   item(ID_LINE_ENDS, "Show &Line Endings", true),
                   tagQVMenuItemDef(),
                   item(ID_SAVE_AS, "Save &As...", false)};
  QVRegisterMenu(IDR_MENU, {popup});
  const std::pair<uint32_t, const char*> strings[] = {
      {36, "Generating %1!s! preview..."},        {328, "Generating %1!s! preview is canceled"},
      {ID_COPY_ALL, "Copy all to clipboard\nCopy All"}, {ID_DELETES, "View deletes\nDeletes"},
      {ID_INSERTS, "View inserts\nInserts"},      {ID_UPDATES, "View updates\nUpdates"},
      {ID_STOP, "Stop\nStop"}};
  std::string text;
  for (const auto& [id, s] : strings)
    if (!QVLoadString(id, text)) QVRegisterString(id, s);
}

CWndOstrelSaveAsPreview::CWndOstrelSaveAsPreview(CDialogOstrelSaveUpdatesAs* dialog, COstrelCmpDyn* cmp,
                                                 SAVEUPDATES_AS_OPT* options)
    : m_pOptions(options), m_pCmp(cmp), m_pDialog(dialog) {
  RegisterResources();
  Bind(wxEVT_SIZE, &CWndOstrelSaveAsPreview::OnSize, this);
  Bind(wxEVT_SHOW, &CWndOstrelSaveAsPreview::OnShow, this);
  Bind(wxEVT_MENU, &CWndOstrelSaveAsPreview::OnMenu, this);
  Bind(wxEVT_TOOL, &CWndOstrelSaveAsPreview::OnMenu, this);
  Bind(wxEVT_UPDATE_UI, &CWndOstrelSaveAsPreview::OnUpdateUI, this);
}

CWndOstrelSaveAsPreview::~CWndOstrelSaveAsPreview() {
  // A generation still running writes into this window's streams. One that
  // has ended is not stopped again: the closed dialog goes on idle, when the
  // comparison's thread may already write what Finish asked for.
  if (m_pJob && m_pCmp && m_bGenerating) StopAndWait(*m_pCmp);
  m_pJob.reset();
}

// Makes the toolbar first, then the editor. A toolbar failure returns with m_pEditor still null,
// and OnShowWindow then starts no generation.
void CWndOstrelSaveAsPreview::OnInitWnd() {
  CQVWnd::OnInitWnd();
  m_pToolBar = new CToolbarSaveAsPreview;
  // The toolkit takes no window id above 32767: the bar's own id stays unused.
  if (!m_pToolBar->Create(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                          wxAUI_TB_HORZ_LAYOUT | wxAUI_TB_TEXT | wxAUI_TB_PLAIN_BACKGROUND) ||
      !m_pToolBar->LoadToolBar(CToolbarSaveAsPreview::IDR_TOOLBAR)) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to create/load toobar", "Create Toolbar", 0, "OnCreate");
    return;
  }
  m_pToolBar->SetOwner(this);
  m_pEditor = new CWndEditOstrelPreview;
  m_pSvcEdit = std::make_unique<COstrelSvcEdit>(m_pEditor, "SaveUpdatesAsPreview", 3);
  if (!m_pEditor->Create("MXQVWnd", wxTAB_TRAVERSAL, wxRect(0, 0, 10, 10), this, IDC_EDITOR)) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, "Failed to create preview window", "Create Error", 0, "OnCreate");
    return;
  }
  m_pEditor->SetAccelerator(IDR_ACCEL, this);
  m_pEditor->SetLexer(LEXER::None);
  m_pSvcEdit->OnCreate();
  // Read-only from here on: each method that replaces the text lifts this for the change and sets
  // it again.
  m_pEditor->SetReadOnly(true);
  LayoutChildren();
}

// Fills the kind of output into string 36. With the text registered above, pending updates give
// "Generating Updates preview..." and otherwise it reads "Generating Sync Script preview...".
std::string CWndOstrelSaveAsPreview::GeneratingText() const {
  std::string pattern;
  QVLoadString(36, pattern);
  return QVFormatMessage(pattern, {m_pOptions->IsPending() ? "Updates" : "Sync Script"});
}

std::string CWndOstrelSaveAsPreview::CanceledText() const {
  std::string pattern;
  QVLoadString(328, pattern);
  return QVFormatMessage(pattern, {m_pOptions->IsPending() ? "Updates" : "Sync Script"});
}

std::string CWndOstrelSaveAsPreview::GetText() const {
  std::string out;
  if (m_pEditor) m_pEditor->GetText(out);
  return out;
}

// Compares addresses, not contents: true only while the editor refers to the LEXER::SQL object
// itself.
bool CWndOstrelSaveAsPreview::IsSqlLexer() const { return m_pEditor && &m_pEditor->GetLexer() == &LEXER::SQL; }

// Puts the toolbar above the editor, with the editor taking the remaining height. At 96 DPI a bar
// 24 high covers 2 to 26 and the editor starts at 30. The heights and widths are held at zero or
// more for a window smaller than its bar.
void CWndOstrelSaveAsPreview::LayoutChildren() {
  if (!m_pEditor || !m_pToolBar) return;
  const wxSize client = GetClientSize();
  const wxSize bar = m_pToolBar->GetBestSize();
  m_pToolBar->SetSize(FromDIP(4), FromDIP(2), std::max(0, client.x - FromDIP(8)), bar.y);
  const int top = FromDIP(4) + bar.y + FromDIP(2);
  m_pEditor->SetSize(0, top, client.x, std::max(0, client.y - top));
}

void CWndOstrelSaveAsPreview::OnSize(wxSizeEvent& event) {
  LayoutChildren();
  event.Skip();
}

void CWndOstrelSaveAsPreview::OnShow(wxShowEvent& event) {
  OnShowWindow(event.IsShown());
  event.Skip();
}

// ---- generation -----------------------------------------------------------------------------

void CWndOstrelSaveAsPreview::OnShowWindow(bool show) {
  if (!m_pCmp || !m_pEditor) return;
  if (show) {
    if (m_pPreviewOptions && !m_bCanceled && !m_bGenerating) {
      // The live options are copied and given the same encoding and preview flag that
      // StartGeneration sets, so that these two do not count as a change. If nothing else differs,
      // the text already shown is kept. After a cancel this test is passed over and a new run
      // starts.
      SAVEUPDATES_AS_OPT wanted(*m_pOptions);
      wanted.SetEncoding(ENCODING::UTF8);
      wanted.SetPreview(true);
      if (!wanted.IsModifiedForPreviewOpt(*m_pPreviewOptions)) return;
    }
    if (m_bGenerating) return;
    StartGeneration();
    return;
  }
  if (!m_bGenerating) return;
  if (m_pCmp->IsActive()) {
    // The threads must have ended before the job is released, since they use its writer and run
    // data. Dropping the preview options as well makes the next show generate afresh, because
    // there is nothing left to compare with.
    StopAndWait(*m_pCmp);
    m_pJob.reset();
    m_bGenerating = false;
    m_bCanceled = false;
    m_pPreviewOptions.reset();
    return;
  }
  // The run ended before idle took up its end: taken now, since a hidden
  // window is served no idle. Left pending, the next show would start no
  // generation and then show this run's text, whatever had changed since.
  OnIdleUpdate();
}

// Starts one run: shows the waiting text, takes a snapshot of the options, empties the streams,
// builds the job and hands it to the engine. Callers make sure no run is going on, because the old
// job is replaced and the streams are reused.
void CWndOstrelSaveAsPreview::StartGeneration() {
  if (m_pDialog) m_pDialog->ClearTaskLog();
  m_pEditor->SetLexer(LEXER::None);
  m_pEditor->SetReadOnly(false);
  m_pEditor->SetNewDocumentText(GeneratingText().c_str());
  m_pEditor->SetReadOnly(true);
  m_bCanceled = false;
  m_pPreviewOptions = std::make_unique<SAVEUPDATES_AS_OPT>(*m_pOptions);
  m_pPreviewOptions->SetEncoding(ENCODING::UTF8);
  m_pPreviewOptions->SetPreview(true);
  const int output = int(m_pOptions->GetPreviewKind());
  // The kind the user was looking at is kept while it still makes sense. With inserts shown and
  // still selected, a preview kind of deletes leaves inserts on view; if inserts were switched
  // off, the view moves to deletes. A view of all kinds stays only for combined output.
  if (m_nShownKind < 0 || output == SAVEUPDATES_SQL::All ||
      (m_nShownKind == SAVEUPDATES_SQL::All ? !m_pOptions->m_bCombined : !m_pOptions->IsUpdType(uint32_t(m_nShownKind))))
    m_nShownKind = output;
  std::ostream* streams[4];
  for (int k = 0; k < 4; ++k) {
    // str() drops the old text and clear() resets the error state; a stream left in a failed state
    // would ignore everything the new run writes.
    m_streams[k].str(std::string());
    m_streams[k].clear();
    streams[k] = &m_streams[k];
  }
  // The streams go into the options first, since both the writer and the run data are made from
  // them below.
  m_pPreviewOptions->SetStream(streams);
  m_pJob = std::make_unique<tagJob>(*m_pCmp, *m_pPreviewOptions);
  m_pPreviewOptions->ToRun(m_pJob->m_run);
  m_pJob->m_run.m_bPreview = true;
  m_pJob->m_run.m_pWriter = &m_pJob->m_writer;
  ++m_nGenerations;
  // Set before the engine is called, because EndGeneration does nothing without it and the pending
  // branch ends the run within this method.
  m_bGenerating = true;
  int32_t rc;
  if (m_pOptions->IsPending()) {
    // The pending rows are held in memory: written at once.
    rc = m_pCmp->SaveUpdatesAsPreview(m_pJob->m_run);
    EndGeneration(rc);
    return;
  }
  tagRetParam param;
  param.m_pSaveAs = &m_pJob->m_run;
  const uint32_t flags = RETRIEVE::Start | (m_pCmp->IsRetrieveRequired(m_pJob->m_run) ? 0u : RETRIEVE::Continue);
  rc = m_pCmp->Retrieve(m_pCmp->GetNode(), nullptr, nullptr, param, flags);
  // Zero means the run is under way and its end is taken up later. Anything else ends it here, and
  // a positive code is turned into -1: a 5 passed on as it is would count as a complete preview in
  // ShowResult.
  if (rc != 0) EndGeneration(rc < 0 ? rc : -1);
}

// Tells whether the selected kinds have anything to write, going by the preview options and not
// the live ones. For pending updates a kind counts only if it is switched on and its count on the
// run's side is not zero; for a sync script the engine is asked.
bool CWndOstrelSaveAsPreview::HasRowsForPreview() const {
  if (!m_pCmp || !m_pPreviewOptions) return false;
  SAVEUPDATES_AS_RUN run;
  m_pPreviewOptions->ToRun(run);
  if (m_pPreviewOptions->IsPending()) {
    const int s = run.m_nSide;
    return (run.m_aUpd[0] && m_pCmp->GetPendingDeleteCount(s)) || (run.m_aUpd[1] && m_pCmp->GetPendingInsertCount(s)) ||
           (run.m_aUpd[2] && m_pCmp->GetPendingUpdateCount(s));
  }
  return m_pCmp->HasRowForSyncScript(run);
}

// Takes up the end of a run once the engine is no longer active. If the writer was never called,
// the result is 0, which ShowResult treats as complete, so a comparison without rows ends in the
// no-difference message and not in a failure.
void CWndOstrelSaveAsPreview::OnIdleUpdate() {
  if (m_bGenerating && m_pJob && m_pCmp && !m_pCmp->IsActive())
    EndGeneration(m_pJob->m_writer.m_bRan.load() ? m_pJob->m_writer.m_nResult.load() : 0);
}

// The flag is cleared before ShowResult, which would otherwise ask again whether the engine is
// active. A canceled run only clears the flag and leaves the canceled text standing.
void CWndOstrelSaveAsPreview::EndGeneration(int32_t result) {
  if (!m_bGenerating) return;
  m_bGenerating = false;
  if (m_bCanceled) return;
  ShowResult(result);
}

void CWndOstrelSaveAsPreview::ShowResult(int32_t result) {
  if (!m_pEditor || m_bCanceled) return;
  // The end told by the view comes before the engine is idle: the
  // writer's own result is the one that counts.
  if (m_bGenerating) {
    // Returning with m_bGenerating still set leaves the end to OnIdleUpdate, so the streams are
    // not read while the engine may still write them.
    if (m_pCmp && m_pCmp->IsActive()) return;
    m_bGenerating = false;
  }
  if (m_pJob && m_pJob->m_writer.m_bRan.load()) result = m_pJob->m_writer.m_nResult.load();
  // A positive result with STOP_BIT means the run was cut short, except at the item limit.
  // RESULT_LIMIT is 4608, or 0x1200, which contains the 0x1000 of STOP_BIT, so it needs its own
  // test. Only a complete run may report that no difference was found.
  const bool complete = result == 0 || (result > 0 && !(result & STOP_BIT)) || result == RESULT_LIMIT;
  m_pEditor->SetReadOnly(false);
  if (complete && !HasRowsForPreview()) {
    m_pEditor->SetLexer(LEXER::None);
    m_pEditor->SetNewDocumentText(m_pCmp && m_pCmp->HasRowNewDif() ? "No difference was found for sync script criteria"
                                                                   : "No difference was found for sync script");
    m_pEditor->SetReadOnly(true);
    return;
  }
  // The options can have changed since the run started, so the shown kind is checked again:
  // combined output, a single selected kind, or a shown kind that is now switched off falls back
  // to the options' preview kind.
  const int output = int(m_pOptions->GetPreviewKind());
  if (m_pOptions->m_bCombined || m_pOptions->GetUpdTypeCount() == 1 || m_nShownKind == SAVEUPDATES_SQL::All ||
      m_nShownKind < 0 || !m_pOptions->IsUpdType(uint32_t(m_nShownKind)))
    m_nShownKind = output;
  if (result < 0) {
    // A failure must not pass for an empty or partial script.
    std::string text = QVFormatMessage("Generating %1!s! preview failed", {m_pOptions->IsPending() ? "Updates" : "Sync Script"});
    // Whatever was written before the failure is shown below the message, without SQL colouring.
    const std::string partial = KindText(m_nShownKind);
    if (!partial.empty()) text += "\n\n" + partial;
    m_pEditor->SetLexer(LEXER::None);
    m_pEditor->SetNewDocumentText(text.c_str());
    m_pEditor->SetReadOnly(true);
    return;
  }
  ChooseLexer();
  std::string text = KindText(m_nShownKind);
  if (text.empty()) {
    m_pEditor->SetLexer(LEXER::None);
    // The note also goes into the kind's stream, so that switching to another kind and back shows
    // it again.
    m_streams[m_nShownKind & 3] << "(no output)";
    text = "(no output)";
  }
  m_pEditor->SetNewDocumentText(text.c_str());
  m_pEditor->SetReadOnly(true);
}

// The mask keeps the index within the four streams; even -1, the value before the first
// generation, gives 3.
std::string CWndOstrelSaveAsPreview::KindText(int kind) const {
  // Written to one file, every kind is in the stream of all; each to a file
  // of its own, all of them are the chosen kinds' texts in turn.
  if (kind != int(SAVEUPDATES_SQL::All) || m_pOptions->m_bCombined) return m_streams[kind & 3].str();
  std::string text;
  for (uint32_t k = 0; k < 3; ++k)
    if (m_pOptions->IsUpdType(k)) text += m_streams[k].str();
  return text;
}

// Inserts can be saved in formats other than SQL, and those are shown as plain text. Everything
// else gets the SQL lexer with the key words of the dialog's target.
void CWndOstrelSaveAsPreview::ChooseLexer() {
  if (m_nShownKind == SAVEUPDATES_SQL::Ins && m_pOptions->GetInsFormat().IsNot(SAVEAS_FORMAT::SQLInsert)) {
    m_pEditor->SetLexer(LEXER::None);
    return;
  }
  m_pEditor->SetLexer(LEXER::SQL);
  if (m_pDialog) m_pEditor->SetKeyWords(m_pDialog->GetTargetKeyWords().c_str());
}

// Switches the view from the streams alone, with no new run. The engine must be idle, which
// IsCommandEnabled checks before OnCommand calls this.
void CWndOstrelSaveAsPreview::ShowKind(int kind) {
  if (kind == m_nShownKind) return;
  m_nShownKind = kind;
  m_pEditor->SetReadOnly(false);
  m_pEditor->SetNewDocumentText(KindText(kind).c_str());
  ChooseLexer();
  m_pEditor->SetReadOnly(true);
}

// Carries the live switches for the three kinds into the snapshot, so that HasRowsForPreview
// follows them without a new generation.
void CWndOstrelSaveAsPreview::UpdatePreviewSwitches() {
  if (!m_pPreviewOptions) return;
  bool on[3];
  m_pOptions->GetUpdType(on);
  m_pPreviewOptions->SetUpdType(on);
}

// ---- commands -------------------------------------------------------------------------------

bool CWndOstrelSaveAsPreview::OnCommand(int id) {
  for (int k = 0; k < 3; ++k)
    if (id == kKindCmd[k]) {
      // A kind command that is disabled is still reported as handled, so OnMenu does not pass it
      // on.
      if (IsCommandEnabled(id)) ShowKind(k);
      return true;
    }
  switch (id) {
    case ID_STOP:
      if (!m_pCmp) return true;
      m_pEditor->SetReadOnly(false);
      m_pEditor->SetNewDocumentText(CanceledText().c_str());
      m_pEditor->SetReadOnly(true);
      // StopThreads is not followed by a wait here: m_bGenerating stays set until idle sees the
      // engine inactive. Until then m_bCanceled keeps ShowResult and EndGeneration from writing
      // over the canceled text, and it also makes the next show generate again.
      m_pCmp->StopThreads();
      m_bCanceled = true;
      return true;
    case ID_COPY_ALL:
      m_pEditor->CopyAll();
      return true;
    case ID_ACCEL_K:
      m_pSvcEdit->OnLoadAccelEditK(this);
      return true;
    case ID_LINE_WRAP:
      m_pSvcEdit->OnViewLineWrap();
      return true;
    case ID_LINE_NUMBERS:
      m_pSvcEdit->OnViewLineNumbers();
      return true;
    case ID_WHITE_SPACE:
      m_pSvcEdit->OnViewWhiteSpace();
      return true;
    case ID_LINE_ENDS:
      m_pSvcEdit->OnViewLineEnds();
      return true;
    default:
      return false;
  }
}

// A kind can be chosen only when the engine is idle, as its streams may be in the middle of being
// written, and only when each kind has a text of its own, which combined output does not give.
bool CWndOstrelSaveAsPreview::IsCommandEnabled(int id) const {
  for (int k = 0; k < 3; ++k)
    if (id == kKindCmd[k])
      return m_pCmp && !m_pCmp->IsActive() && m_pOptions->IsUpdType(uint32_t(k)) && !m_pOptions->m_bCombined &&
             m_pPreviewOptions && HasRowsForPreview();
  switch (id) {
    case ID_STOP:
      return m_pCmp && m_pCmp->AllowSignalStop();
    case ID_COPY_ALL:
      return m_pEditor && m_pEditor->GetTextLength() > 0;
    default:
      return true;
  }
}

// When all kinds are shown together, each selected kind appears checked.
bool CWndOstrelSaveAsPreview::IsCommandChecked(int id) const {
  for (int k = 0; k < 3; ++k)
    if (id == kKindCmd[k]) return m_pOptions->IsUpdType(uint32_t(k)) && (m_nShownKind == k || m_nShownKind == SAVEUPDATES_SQL::All);
  return false;
}

void CWndOstrelSaveAsPreview::OnMenu(wxCommandEvent& event) {
  if (OnCommand(event.GetId())) return;
  // The editor's own commands (copy, find): to the editor, without passing
  // the event back up to this window.
  if (m_pEditor && event.GetEventObject() != m_pEditor && m_pEditor->ProcessWindowEventLocally(event)) return;
  event.Skip();
}

// The toolbar is reloaded before the layout, which places the editor by the bar's best height.
void CWndOstrelSaveAsPreview::OnDPIChangedAfterParent(wxDPIChangedEvent& event) {
  if (m_pToolBar) m_pToolBar->ReloadToolBar();
  LayoutChildren();
  event.Skip();
}

// The edit service is tested for null because it exists only after OnInitWnd got past the toolbar.
// Commands without a case here are skipped on for other handlers to update.
void CWndOstrelSaveAsPreview::OnUpdateUI(wxUpdateUIEvent& event) {
  const int id = event.GetId();
  switch (id) {
    case ID_DELETES:
    case ID_INSERTS:
    case ID_UPDATES:
      event.Enable(IsCommandEnabled(id));
      event.Check(IsCommandChecked(id));
      return;
    case ID_STOP:
    case ID_COPY_ALL:
      event.Enable(IsCommandEnabled(id));
      return;
    case ID_LINE_WRAP:
      if (m_pSvcEdit) m_pSvcEdit->OnUpdateViewLineWrap(event);
      return;
    case ID_LINE_NUMBERS:
      if (m_pSvcEdit) m_pSvcEdit->OnUpdateViewLineNumbers(event);
      return;
    case ID_WHITE_SPACE:
      if (m_pSvcEdit) m_pSvcEdit->OnUpdateViewWhiteSpace(event, true);
      return;
    case ID_LINE_ENDS:
      if (m_pSvcEdit) m_pSvcEdit->OnUpdateViewLineEnds(event, true);
      return;
    default:
      event.Skip();
  }
}
