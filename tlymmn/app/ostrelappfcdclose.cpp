// The close procedure of the application facade, its idle pass and the exit.
#include <chrono>

#include "qvcom/report/qvmsg.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/item/ostrelbase.h"
#include "tlymmn/workspace/node.h"
#include "tlymmn/workspace/ostrelfcd.h"

CQVLog* COstrelAppFcd::GetCloseProcLog() { return &CQVMsg::Get(); }

void COstrelAppFcd::OnAddToClose(tagDeleteVal& unit) {
  if (unit.m_pItem) unit.m_pItem->CloseItem();
}

void COstrelAppFcd::CloseItem(tagDeleteVal& unit, uint32_t flags) {
  if (unit.m_pWnd)
    if (COstrelBase* item = unit.m_pWnd->GetItem()) item->ClearNotifyWindow();
  if (unit.m_pItem) {
    unit.m_pItem->StopThreadsAllWait();
    unit.m_pItem->UnregisterForNotify();
    // Whatever the item kept registered goes too: the registry must not
    // name an item that is about to be destroyed.
    UnregisterForNotify(unit.m_pItem);
  }
  if (unit.m_bWaitScheduler) {
    if (IOstrelScheduler* scheduler = m_pScheduler.load()) scheduler->WaitForThreadsExit();
    // The exit's unit: the node workers end before the window and the pools
    // they write through go.
    WaitNodeWorkers();
  }
  if (flags & 2) DestroyUnit(unit);
  else AddToUIClose(unit);
}

void COstrelAppFcd::OnCloseProcCloseLastItem() {
  if (m_bClosing.load()) AddToUIClose(tagDeleteVal(tagDeleteVal::QUIT));
}

void COstrelAppFcd::AddToUIClose(const tagDeleteVal& unit) {
  bool first;
  {
    std::lock_guard g(m_lockUIClose);
    m_queueUIClose.push_back(unit);
    first = m_queueUIClose.size() == 1;
  }
  if (first) plt::PostMessage(GetThreadWnd(), WM_IDLE_WAKE, 0, 0);
}

size_t COstrelAppFcd::GetUICloseCount(bool quitOnly) {
  std::lock_guard g(m_lockUIClose);
  if (!quitOnly) return m_queueUIClose.size();
  size_t n = 0;
  for (const tagDeleteVal& u : m_queueUIClose) n += u.m_bQuit;
  return n;
}

void COstrelAppFcd::DestroyUnit(tagDeleteVal& unit) {
  if (unit.m_pWnd) {
    unit.m_pWnd->DestroyWindow();
    delete unit.m_pWnd;
  }
  delete unit.m_pItem;
  delete unit.m_pFcd;
  if (unit.m_pNode) unit.m_pNode->Release(0);
  unit = tagDeleteVal();
}

bool COstrelAppFcd::OnIdle(long) {
  bool more = false;
  CWOstrel* view = GetWnd();
  if (view) more = view->FlushLogPanes();
  CQVMsg::Get().ProcessLastMessage("OnIdle", nullptr);
  tagDeleteVal unit;
  bool taken = false;
  bool emptyNow = false;
  {
    std::lock_guard g(m_lockUIClose);
    if (!m_queueUIClose.empty()) {
      unit = m_queueUIClose.front();
      m_queueUIClose.pop_front();
      taken = true;
    }
    emptyNow = m_queueUIClose.empty();
  }
  if (!taken) return more;
  if (unit.m_bQuit) {
    // A busy close procedure queues a new quit unit when it runs empty; so
    // does an opening that ends, once its facade's last use went to it.
    if (IsCloseProcIdle() && emptyNow && view && !IsCmpRootOpening()) view->Quit(0);
  } else if (!unit.m_bWaitScheduler) {
    if (m_bClosing.load() && view) view->ShowWaitCursor();
    DestroyUnit(unit);
  }
  return true;
}

void COstrelAppFcd::FinishCloses() { FinishCloses(true); }

void COstrelAppFcd::AddItemWorker() { ++m_nItemWorkers; }

void COstrelAppFcd::RemoveItemWorker() { --m_nItemWorkers; }

void COstrelAppFcd::FinishCloses(bool openings) {
  // An opening that does not end when told to stop (a side that never
  // answers) is waited for this long at most: the program's end is not held
  // by it, its facade is then left to the process's end.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // Lets the waited-for work go on a moment, its messages taken meanwhile.
  auto pause = [] {
    plt::Event never(true, false);
    plt::MsgWaitForObject(never, 10);
  };
  for (;;) {
    // An opening gives back its facade's use as the last thing it does, so
    // it is over before the queues are looked at.
    std::vector<COstrelFcd*> opening;
    if (openings && std::chrono::steady_clock::now() < giveUp) {
      std::lock_guard g(m_lockFcd);
      for (const auto& [fcd, uses] : m_mapFcd)
        if (fcd->IsOpening()) opening.push_back(fcd);
    }
    if (!opening.empty()) {
      // The opening's own use keeps each facade alive until it ends.
      for (COstrelFcd* fcd : opening) fcd->StopOpen();
      pause();
      continue;
    }
    // A worker that still holds an item's use reads the item and this
    // facade until it has given the use back; what it queues on the way is
    // taken by the next pass.
    if (m_nItemWorkers.load() > 0 && std::chrono::steady_clock::now() < giveUp) {
      CloseProcProcessAllMsgWait();
      pause();
      continue;
    }
    CloseProcProcessAllMsgWait();
    std::deque<tagDeleteVal> units;
    {
      std::lock_guard g(m_lockUIClose);
      units.swap(m_queueUIClose);
    }
    if (units.empty()) return;
    // Destroying a unit may queue another (a node gives back the last use
    // of its root's facade): the next pass takes it.
    for (tagDeleteVal& unit : units)
      if (!unit.m_bQuit && !unit.m_bWaitScheduler) DestroyUnit(unit);
  }
}

int32_t COstrelAppFcd::CloseApp() {
  CQVMsg::Get().LogStatus("Application is exiting. Please wait");
  CloseWorkSpace();
  AddToClose(tagDeleteVal(tagDeleteVal::WAIT_SCHEDULER));
  m_bClosing = true;
  if (IsCloseProcIdle()) AddToUIClose(tagDeleteVal(tagDeleteVal::QUIT));
  return 0;
}
