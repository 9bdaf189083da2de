/*
 * Answers the scheduler's questions about nodes and roots and carries its messages to the main
 * frame's window. Calls that go to the application facade first check that it exists, and the
 * tests on a node accept null. Detail objects come from an installed factory and are deleted here
 * when the run closes them.
 */
#include "tlymmn/scheduler/ostrelappschedhost.h"

#include <vector>

#include "platform/typedmsg.h"
#include "qvcom/report/qvnotifyholder.h"
#include "qvcom/runtime/qvappsite.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/scheduler/ostrelschedtask.h"
#include "tlymmn/workspace/cmproot.h"
#include "tlymmn/workspace/node.h"
#include "tlymmn/workspace/ostrelfcd.h"
#include "tlymmn/workspace/workspaceui.h"

namespace {
// Posts to the main frame's window; false when there is none.
bool PostToMainFrame(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  CQVAppSite::MainFrameRef frame;
  if (!frame || !frame->HasNotifyWindow()) return false;
  frame->NotifyParentWindow(message, wParam, lParam, true);
  return true;
}
}  // namespace

NODE* COstrelAppSchedHost::GetNodeFromNodeNo(int32_t nodeNo) {
  if (!COstrelAppFcd::Exists()) return nullptr;
  COstrelAppFcd* app = COstrelAppFcd::Get();
  if (NODE* node = app->GetNodeFromNodeNo(nodeNo)) return node;
  // A root's own row number is its facade's, not one the nodes are mapped by.
  std::vector<NODE*> roots;
  if (IOstrelTree* tree = app->GetTree()) tree->GetCmpRoots(roots);
  for (NODE* root : roots) {
    // dynamic_cast of a null pointer gives null, so a root without a facade, or with one that is
    // not an ICmpRoot, is passed over.
    auto* fcd = dynamic_cast<ICmpRoot*>(root->GetFcd());
    if (fcd && fcd->GetRootNodeNo() == nodeNo) return root;
  }
  return nullptr;
}

int32_t COstrelAppSchedHost::GetCmpOid(const NODE* root) {
  auto* fcd = root ? dynamic_cast<ICmpRoot*>(root->GetFcd()) : nullptr;
  return fcd ? fcd->GetCmpOid() : -1;
}

bool COstrelAppSchedHost::IsNodeOfRoot(const NODE* node, const NODE* root) {
  // Nodes belong together when they share one facade object; the null test keeps two nodes without
  // a facade from matching.
  return node && root && node->GetFcd() && node->GetFcd() == root->GetFcd();
}

bool COstrelAppSchedHost::IsCmpRootOpen(const NODE* node) { return node && node->IsCmpRootOpen(); }

bool COstrelAppSchedHost::IsFcdClosing(const NODE* node) { return node && node->IsFcdClosing(); }

void COstrelAppSchedHost::AcquireNode(NODE* node) {
  if (node) node->Acquire();
}

void COstrelAppSchedHost::ReleaseNode(NODE* node) {
  if (node) node->Release();
}

IOstrelSchedDetail* COstrelAppSchedHost::AcquireDetail(NODE* node, const SYNCID& kind) {
  // Calling an empty std::function would throw, so a factory not yet installed gives null instead.
  return m_fnDetail ? m_fnDetail(node, kind) : nullptr;
}

void COstrelAppSchedHost::CloseDetail(IOstrelSchedDetail* detail) { delete detail; }

// Takes over a use the caller already holds: the caller must not release that use again after this
// call.
void COstrelAppSchedHost::PostScheduleRefresh(NODE* node) {
  // The use goes with the message: given back once handled or dropped, at
  // once without a window.
  CScheduleRefreshMsg msg{std::shared_ptr<NODE>(node, [](NODE* n) {
    // shared_ptr runs its deleter for a null pointer too.
    if (n) n->Release();
  })};
  CQVAppSite::MainFrameRef frame;
  if (frame) frame->PostToNotifyWindow(plt::MakeMessage(0, std::move(msg)));
}

void COstrelAppSchedHost::PostCommandLineResult(int32_t result) {
  // Going through uint32_t stops sign extension: -1 travels as 0xFFFFFFFF in a 64-bit wParam.
  PostToMainFrame(WM_COMMAND_LINE_RESULT, static_cast<uintptr_t>(static_cast<uint32_t>(result)), 0);
}

bool COstrelAppSchedHost::IsCommandLineRun() {
  return COstrelAppFcd::Exists() && COstrelAppFcd::Get()->IsCommandLineRun();
}

bool COstrelAppSchedHost::IsClosing() { return COstrelAppFcd::Exists() && COstrelAppFcd::Get()->IsClosing(); }
