/*
 * Binds one tab page to one item through m_pBase, which may be null; queries then get a neutral
 * answer such as false, an empty text or a None object. The page registers as the item's notify
 * window when its own window is initialised, and from then on the item's messages arrive in
 * OnMessage and WindowProc, which pass them to virtual hooks. Closing goes through CloseQuery,
 * which may stop the item's threads before pending edits are saved. DestroyWindow and the
 * destructor both withdraw the registration, so the item has to live at least as long as the page.
 */
#include "tlymmn/tabs/wndostrelbase.h"

#include <wx/app.h>

#include "qvcom/report/qvmsg.h"
#include "qvcom/report/qvnotifyholder.h"
#include "tlymcom/vocab/mainview.h"
#include "tlymcom/vocab/workstatus.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/item/ostrelbase.h"
#include "tlymmn/scheduler/ostrelscheduler.h"
#include "tlymmn/tabs/wndostrelstatus.h"
#include "tlymmn/workspace/node.h"

namespace {
constexpr const char* kCancelSaveText = "Save is in progress and will get canceled\nDo you want to proceed?";
// CloseQuery looks for the literal %1!s! and replaces it by hand. The text has to keep it, because
// replace throws when find returns npos.
constexpr const char* kCancelSaveAsText = "%1!s! save as is in progress and will get canceled\nDo you want to proceed?";
// The second button, No, is the default, so pressing Enter alone lets the save go on.
constexpr uint32_t kCloseQuestionFlags = qvmb::MB_YESNO | qvmb::MB_DEFBUTTON2;  // 0x104
}  // namespace

CWndOstrelBase::CWndOstrelBase(COstrelBase* item, CWndOstrelBase* parent)
    : CWndOstrelTabpg(parent), m_pBase(item), m_pParentPage(parent) {}

CWndOstrelBase::CWndOstrelBase() = default;

CWndOstrelBase::~CWndOstrelBase() { ReleaseNotify(); }

void CWndOstrelBase::ReleaseNotify() {
  // Another page may have registered with the same item since; the comparison keeps this page from
  // cutting that one off. It also lets the destructor repeat the call after DestroyWindow.
  if (m_pBase && m_pBase->GetNotifyWindow() == static_cast<plt::Window*>(this)) m_pBase->ClearNotifyWindow();
}

NODE* CWndOstrelBase::GetNode() const { return m_pBase ? m_pBase->GetNode() : nullptr; }

bool CWndOstrelBase::Create() {
  if (IsCreated()) return true;
  wxWindow* parent = GetParentWnd() ? GetParentWnd() : (wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
  if (!parent) return false;
  // Hiding before the native window exists makes it start hidden instead of flashing up at its
  // first position.
  Hide();
  return CreateOnDemand(parent, wxRect());
}

void CWndOstrelBase::DestroyWindow() {
  // The facade deletes the object next, which takes the native window with
  // it; a child's Destroy would delete the object at once.
  ReleaseNotify();
  if (IsCreated()) {
    Hide();
    DestroyChildren();
  }
}

void CWndOstrelBase::OnInitWnd() {
  // From now on the item's workers reach the page.
  if (m_pBase) m_pBase->SetNotifyWindow(this);
}

// Goes through the virtual Set, so a derived page's own handling of a null node runs here too.
void CWndOstrelBase::SetNA() { Set(nullptr); }

void CWndOstrelBase::OnBrowseOther() {
  if (m_pBase) m_pBase->OnBrowseOther();
}

bool CWndOstrelBase::AllowOpenInNewTab() const {
  NODE* node = GetNode();
  if (!node || node->IsFcdClosing()) return false;
  return node->GetNodeType().Is(NODETYPE::RESULTSET) || node->GetNodeType().Is(NODETYPE::COMPARISON_FOLDER);
}

void CWndOstrelBase::OpenInNewTab() {
  // Besides repeating the rule, this guarantees that GetNode is not null in the call below.
  if (!AllowOpenInNewTab()) return;
  if (COstrelAppFcd* app = COstrelAppFcd::Get()) app->OpenNode(GetNode(), 0xE0, -1);
}

bool CWndOstrelBase::AllowRowFilter() const { return m_pBase && m_pBase->AllowRowFilter(); }
bool CWndOstrelBase::AllowRowSort() const { return m_pBase && m_pBase->AllowRowSort(); }

bool CWndOstrelBase::AllowTreeViewSelectionChange(NODE* node) {
  if (!IsBrowser()) return true;
  if (node == GetNode()) return true;
  // Only a browser page about to lose its node for a different, non-null one asks. A No, a Cancel
  // or a failed silent save in CloseQuery keeps the selection where it is.
  if (node && !IsEffectivelySet(node)) return CloseQuery() == 0;
  return true;
}

uint32_t CWndOstrelBase::GetItemTypeID() const { return GetItemType().GetID(); }

const SYNCID& CWndOstrelBase::GetSyncID() const { return m_pBase ? m_pBase->GetSyncID() : SYNCID::None; }

const std::string& CWndOstrelBase::GetName(std::string& name) const {
  name.clear();
  if (NODE* node = GetNode()) node->GetDisplayName(name, 0);
  return name;
}

const std::string& CWndOstrelBase::GetToolTip(std::string& text) const {
  text.clear();
  NODE* node = GetNode();
  if (!node) return text;
  std::string path;
  node->GetPath(path, !node->IsWorkSpace(), nullptr);
  std::string sched;
  if (COstrelScheduler::Exists()) COstrelScheduler::Get()->GetNodeTooltip(node, sched);
  // The schedule goes on a second line, and without one the path stands alone with no trailing
  // line break.
  text = sched.empty() ? path : path + "\r\n" + sched;
  return text;
}

bool CWndOstrelBase::IsActive() const { return m_pBase && m_pBase->IsActive(); }
bool CWndOstrelBase::IsSetActive() const { return m_pBase && m_pBase->IsSetActive(); }
bool CWndOstrelBase::IsBusy() const { return m_pBase && m_pBase->IsBusy(); }
bool CWndOstrelBase::IsSavingAs() const { return m_pBase && m_pBase->IsSavingAs(); }

void CWndOstrelBase::SetWndLogTask(CWndOstrelLogTask* pane) {
  if (pane == GetWndLogTask()) return;
  // The old pane's log has to leave the item before the base call below replaces the pointer that
  // GetWndLogTask returns.
  if (CWndOstrelLogTask* old = GetWndLogTask(); old && old->GetLog() && m_pBase) m_pBase->RemoveLog(old->GetLog());
  CWndOstrelTabpg::SetWndLogTask(pane);
  if (pane && pane->GetLog() && m_pBase) m_pBase->AddLog(pane->GetLog());
}

void CWndOstrelBase::RemoveLog(CQVLog* log) {
  if (m_pBase && log) m_pBase->RemoveLog(log);
  // Calls the base version on purpose: this class's SetWndLogTask would ask the item to remove the
  // same log a second time.
  if (CWndOstrelLogTask* pane = GetWndLogTask(); pane && pane->GetLog() == log) CWndOstrelTabpg::SetWndLogTask(nullptr);
}

// Returns 0 when the page may close, 1 after No, 2 after Cancel and -1 when the silent save fails.
// Callers treat every value but 0 as a refusal.
int CWndOstrelBase::CloseQuery() {
  COstrelAppFcd* app = COstrelAppFcd::Get();
  auto ask = [&](const std::string& text, const char* caption) {
    const int32_t answer =
        CQVMsg::DisplayMessage(MSGTYPE::WARNING, text.c_str(), caption, kCloseQuestionFlags, "CloseQuery", this);
    if (answer == qvmb::IDNO) return 1;
    if (answer == qvmb::IDCANCEL) return 2;
    if (m_pBase) m_pBase->StopThreads();
    return 0;
  };
  int answer = 0;
  if (IsSaving()) {
    // Without a single reference nothing is asked and the threads are not stopped, so the save
    // runs on while the page closes.
    if (app && m_pBase && app->IsSingleReference(m_pBase, IsBrowser())) answer = ask(kCancelSaveText, "Cancel Save");
  } else if (IsSavingAs() && app && m_pBase) {
    const bool once = app->IsSingleReference(m_pBase, IsBrowser()) ||
                      (GetSyncID().IsVirtualChildrenFcd() && app->IsSingleReferenceWnd(m_pBase, IsBrowser()));
    if (once) {
      std::string text = kCancelSaveAsText;
      // 5 is the length of %1!s!. A label "Table" gives "Table save as is in progress and will get
      // canceled".
      text.replace(text.find("%1!s!"), 5, GetSyncID().GetLabel());
      answer = ask(text, "Cancel Save As");
    }
  }
  // A refusal leaves pending edits unsaved and the page as it was.
  if (answer != 0) return answer;
  return SaveSilentUpdates(0) < 0 ? -1 : 0;
}

int32_t CWndOstrelBase::Set(NODE* node) {
  if (m_pBase) m_pBase->SetNodeThread(node, 0);
  return 0;
}

bool CWndOstrelBase::OnUpdateTaskStart(std::string& text) const {
  // The text is filled in although the command is disabled; a derived page that can start a task
  // overrides this.
  text = "&Start\tF5";
  return false;
}

void CWndOstrelBase::OnTaskStop() {
  if (m_pBase) m_pBase->StopThreads();
}

bool CWndOstrelBase::OnUpdateTaskStop(std::string& text, bool popup) const {
  text = popup ? "S&top" : "S&top\tCtrl+Break";
  return m_pBase && m_pBase->AllowSignalStop();
}

void CWndOstrelBase::OnPointerToolChange() {
  if (CWndOstrelStatus* status = GetWndStatus()) status->OnIdleUpdateCmdUI();
}

void CWndOstrelBase::SetRedraw(bool on) {
  if (!IsCreated()) return;
  if (on) {
    // The IsFrozen tests keep calls from stacking: after two calls with false, one call with true
    // is enough to draw again.
    if (IsFrozen()) Thaw();
    Refresh();
  } else if (!IsFrozen()) {
    Freeze();
  }
}

int32_t CWndOstrelBase::SetRowFilter(uint32_t mask, uint32_t add) {
  if (!m_pBase) return OnSetRowFilter(-1);
  // A plain click filters by the mask alone; an added one toggles it in the filter.
  const uint32_t now = m_pBase->GetRowFilterMask();
  // With filter 3 and mask 1, an added click gives 3 ^ 1 = 2 and a plain click gives 1. A second
  // plain click finds 1 == 1 and clears the filter to 0.
  m_pBase->SetRowFilterMask(add ? (now ^ mask) : (now == mask ? 0 : mask));
  m_pBase->SetRowFilter();
  return OnSetRowFilter(0);
}

intptr_t CWndOstrelBase::OnPreResetDataObject(uintptr_t wParam, intptr_t lParam) { return 0; }

const BASE_STATUS& CWndOstrelBase::GetStatus() const { return m_pBase ? m_pBase->GetStatus() : BASE_STATUS::None; }

// -2 stands for a page without an item.
int32_t CWndOstrelBase::GetPercentDone() const { return m_pBase ? m_pBase->GetPercentDone() : -2; }

bool CWndOstrelBase::IsRowFilterRunning() const { return m_pBase && m_pBase->IsRowFilterRunning(); }

intptr_t CWndOstrelBase::OnMessage(const plt::Message& msg) {
  if (msg.message == WM_REALLOC_INTERLOCK) {
    // Ready, then wait for the worker's go, its stop or end, or the item
    // losing its window: never without limit.
    if (IQVNotifyHolder::HandlerSignalAndWait(msg) && m_pBase) m_pBase->ReleaseEventWait2(msg);
    return 0;
  }
  if (const auto* a = plt::ArgsOf<CNodeChangedMsg>(msg)) {
    OnNodeChanged(a->node);
    return 0;
  }
  if (msg.message == WM_PRE_RESET_DO) {
    // When the handshake does not begin, the hook is skipped. Otherwise HandlerEnd comes after the
    // hook, because the worker must not reset the rows while the page is still dealing with them.
    if (!IQVNotifyHolder::HandlerBegin(msg)) return 0;
    const intptr_t r = OnPreResetDataObject(msg.wParam, msg.lParam);
    IQVNotifyHolder::HandlerEnd(msg);
    return r;
  }
  return CWndOstrelTabpg::OnMessage(msg);
}

intptr_t CWndOstrelBase::WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  switch (message) {
    case WM_DO_CHANGED:
      return OnDoChange(wParam, lParam);
    case WM_ROW_SELECT_CHANGED:
      // Ends here and does not reach the base class; a derived page that needs it has to catch it
      // before calling this method.
      return 0;
    default:
      return CWndOstrelTabpg::WindowProc(message, wParam, lParam);
  }
}
