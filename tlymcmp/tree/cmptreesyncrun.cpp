#include "tlymcmp/tree/cmptreesyncrun.h"

#include <memory>
#include <set>

#include "qvcom/runtime/qvthread.h"

void COstrelSyncOpRun::Stop() {
  {
    std::lock_guard g(m_lock);
    m_bStop = true;
  }
  m_cv.notify_all();
}

bool COstrelSyncOpRun::IsPending(NODE* node) {
  std::lock_guard g(m_lock);
  for (const auto& [op, info] : m_deps)
    if (op.m_pNode == node) return true;
  for (const tagSyncDataAvailItem& a : m_avail)
    if (a.m_pNode == node) return true;
  return false;
}

bool COstrelSyncOpRun::IsInDependencies(NODE* node) {
  std::lock_guard g(m_lock);
  for (const auto& [op, info] : m_deps)
    if (op.m_pNode == node) return true;
  return false;
}

void COstrelSyncOpRun::ClearDependInfo() {
  std::lock_guard g(m_lock);
  m_deps.clear();
  m_avail.clear();
  m_nRunning = 0;
  m_bSentinel = true;
  m_cv.notify_all();
}

uint32_t COstrelSyncOpRun::SynchronizeHelperProc(void* param) {
  auto* p = static_cast<tagHelperParam*>(param);
  p->m_nResult = p->m_pRun->SynchronizeHelper(p->m_nID, *p->m_pOp);
  return static_cast<uint32_t>(p->m_nResult);
}

void COstrelSyncOpRun::OnNodeOpEnd(const tagSyncDataItem& op, bool failed) {
  std::lock_guard g(m_lock);
  --m_nRunning;
  if (!failed) {
    ReleaseSyncDataOp(m_deps, m_avail, op);
  } else {
    m_failed.push_back(op);
    // Everything that waits for the failed operation, directly or not, is
    // skipped: it can never run in order.
    std::vector<tagSyncDataItem> todo{op};
    std::set<tagSyncDataItem> seen{op};
    while (!todo.empty()) {
      tagSyncDataItem cur = todo.back();
      todo.pop_back();
      auto it = m_deps.find(cur);
      if (it == m_deps.end()) continue;
      for (const tagSyncDataItem& w : it->second[FKTYPE::Out])
        if (m_deps.count(w) && seen.insert(w).second) {
          m_skipped.push_back(w);
          todo.push_back(w);
        }
      m_deps.erase(it);
    }
    for (const tagSyncDataItem& s : m_skipped) m_deps.erase(s);
  }
  if (m_avail.empty() && m_nRunning == 0) {
    // What still waits now can never become ready.
    for (const auto& [w, info] : m_deps) m_skipped.push_back(w);
    m_deps.clear();
    m_bSentinel = true;
  }
  m_cv.notify_all();
}

int32_t COstrelSyncOpRun::SynchronizeHelper(int32_t id, const RunOp& run) {
  for (;;) {
    tagSyncDataAvailItem op;
    {
      std::unique_lock g(m_lock);
      m_cv.wait(g, [this] { return m_bStop || m_bSentinel || !m_avail.empty(); });
      if (m_bStop) return RC_STOPPED;
      if (m_avail.empty()) return 0;  // the sentinel
      op = *m_avail.begin();
      m_avail.erase(m_avail.begin());
      m_taken.push_back(op.Key());
      ++m_nRunning;
      // Nothing is left to hand out: the others may end now.
      if (m_deps.empty() && m_avail.empty() && !m_bSentinel) {
        m_bSentinel = true;
        m_nSentinelBy = id;
        m_cv.notify_all();
      }
    }
    const int32_t rc = run(op);
    if (rc >= 0 && (rc & RC_STOPPED)) {
      Stop();
      std::lock_guard g(m_lock);
      --m_nRunning;
      return RC_STOPPED;
    }
    OnNodeOpEnd(op.Key(), rc < 0);
  }
}

int32_t COstrelSyncOpRun::Run(int32_t helpers, const RunOp& run) {
  {
    std::lock_guard g(m_lock);
    if (m_deps.empty() && m_avail.empty()) return 0;
  }
  if (helpers < 1) helpers = 1;
  // The helpers are workers of the calling task: what an item tells on its
  // helper (or on the comparison's thread the helper starts) travels up to
  // the task's log, and the task's stop reaches the items.
  CQVThread* task = CQVThread::GetWorkerThread();
  std::vector<tagHelperParam> params(static_cast<size_t>(helpers));
  std::vector<std::unique_ptr<CQVThread>> threads;
  bool made = true;
  for (int32_t i = 0; i < helpers && made; ++i) {
    params[size_t(i)] = {this, i + 1, &run, 0};
    auto t = std::make_unique<CQVThread>(&COstrelSyncOpRun::SynchronizeHelperProc, &params[size_t(i)], task, 0);
    if (!CreateThreadSuspend(t.get(), false)) {
      // The helpers made so far are told to stop, never left waiting.
      made = false;
      Stop();
      break;
    }
    threads.push_back(std::move(t));
  }
  for (auto& t : threads) t->Resume();
  for (auto& t : threads) t->Join();
  ClearDependInfo();
  if (!made) return -1;
  for (size_t i = 0; i < threads.size(); ++i)
    if (params[i].m_nResult & RC_STOPPED) return RC_STOPPED;
  return m_failed.empty() ? 0 : -1;
}
