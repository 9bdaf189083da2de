#include "tlymcom/app/ostrelrunloop.h"

#include <climits>

#include "qvcom/base/qvformat.h"
#include "qvcom/report/qveventlog.h"
#include "qvcom/report/qvmsg.h"

std::string COstrelRunLoop::GetCurrentTask() const {
  if (m_nCmd >= m_cmdLine.GetRunCmdCount()) return {};
  const tagRunCmd& cmd = m_cmdLine.GetRunCmd(m_nCmd);
  return m_nTask < cmd.m_vTask.size() ? cmd.m_vTask[m_nTask] : std::string();
}

int32_t COstrelRunLoop::CombineOutcome(int32_t outcome, int32_t result) {
  if (outcome < 0 || result < 0) return -1;
  if (outcome == 0 && result > 0 && (result & 0x1000)) return 0x1000;
  return outcome;
}

int COstrelRunLoop::ToProcessStatus(int32_t code) {
  if (code < 0) return 255;
  if (code & 0x1000) return 16;
  return code & 0xFF;
}

void COstrelRunLoop::NextRunTask() {
  if (m_nCmd >= m_cmdLine.GetRunCmdCount()) return;
  if (++m_nTask >= m_cmdLine.GetRunCmd(m_nCmd).m_vTask.size()) NextRunCommand();
}

void COstrelRunLoop::Cancel() {
  m_bCanceled = true;
  m_nOutcome = CombineOutcome(m_nOutcome, 0x1000);
}

void COstrelRunLoop::Start() {
  if (!m_cmdLine.IsValidRunArguments()) {
    m_host.ExitWithCode(-1);
    return;
  }
  RunNextCommand(0);
}

void COstrelRunLoop::RunNextCommand(int32_t result) {
  m_nOutcome = CombineOutcome(m_nOutcome, result);
  while (!m_bCanceled && m_nCmd < m_cmdLine.GetRunCmdCount()) {
    const tagRunCmd& cmd = m_cmdLine.GetRunCmd(m_nCmd);
    IOstrelRunHost::Root root = m_host.FindCmpRoot(cmd.m_strDsName);
    if (!root) {
      CQVMsg::Get().LogError(QVFormatMessage("Comparison root '%1!s!/%2!s!' was not found in workspace '%3!s!'",
                                             {cmd.m_strDsName[0].c_str(), cmd.m_strDsName[1].c_str(),
                                              m_host.GetWorkspaceName().c_str()})
                                 .c_str());
      NextRunCommand();
      m_nOutcome = -1;
      continue;
    }
    int32_t open = m_host.OpenCmpRoot(root);
    if (open == 0 || open == 1) return;
    if (open == 2) {
      RunCommandTask(root);
      return;
    }
    CQVMsg::Get().LogError(
        QVFormatMessage("Failed to open comparison root %1!s!", {m_host.GetCmpRootName(root).c_str()}).c_str());
    NextRunCommand();
    m_nOutcome = -1;
  }
  // A failure followed by a success still fails the batch.
  m_host.ExitWithCode(m_nOutcome);
}

int32_t COstrelRunLoop::RunCommandTask(IOstrelRunHost::Root root) {
  std::string task = GetCurrentTask();
  int32_t rc = m_host.RunScheduledTask(root, task);
  if (rc != 0) {
    m_host.LogSchedulingError(QVFormatMessage("Failed to run task '%1!s!'", {task.c_str()}));
    NextRunTask();
    m_host.PostBatchRun(rc);
  }
  return rc;
}

// Only the sign bit set counts as success, as everywhere a status becomes a
// run status.
void COstrelRunLoop::LogTaskOutcome(int32_t result) {
  std::string task = GetCurrentTask();
  auto& log = CQVEventLog::GetInstance();
  if (result < 0 && result != INT32_MIN) {
    log.LogError(QVFormatMessage("Command line task '%1!s!' exited with error code %2!d!", {task.c_str(), result})
                     .c_str(),
                 0);
  } else if (result > 0 && (result & 0x1000)) {
    log.LogWarning(QVFormatMessage("Command line task '%1!s!' was canceled", {task.c_str()}).c_str(), 0);
  }
}

void COstrelRunLoop::OnCommandTaskEnd(int32_t result) {
  LogTaskOutcome(result);
  NextRunTask();
  RunNextCommand(result);
}

// A root that failed to open fails the task it was opened for; the loop goes
// on with the next run command (not one task further into it).
void COstrelRunLoop::OnCmpRootOpened(IOstrelRunHost::Root root, bool ok) {
  if (ok) {
    RunCommandTask(root);
    return;
  }
  CQVMsg::Get().LogError(
      QVFormatMessage("Failed to open comparison root %1!s!", {m_host.GetCmpRootName(root).c_str()}).c_str());
  LogTaskOutcome(-1);
  NextRunCommand();
  RunNextCommand(-1);
}
