#include "tlymcom/app/ostrelrunloop.h"

#include "qvcom/base/qvformat.h"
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
                                             {COstrelCmdLine::Printable(cmd.m_strDsName[0]),
                                              COstrelCmdLine::Printable(cmd.m_strDsName[1]),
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
    // A task the batch's stop kept from starting was canceled, not failed.
    if (rc > 0 && (rc & 0x1000))
      LogTaskOutcome(rc);
    else
      m_host.LogSchedulingError(QVFormatMessage("Failed to run task '%1!s!'", {COstrelCmdLine::Printable(task)}));
    NextRunTask();
    m_host.PostBatchRun(rc);
  }
  return rc;
}

// Every failure has its line, 0x80000000 included: it fails the batch too.
// The lines go through the message hub: to standard error and to the event
// log of the batch.
void COstrelRunLoop::LogTaskOutcome(int32_t result) {
  const std::string task = COstrelCmdLine::Printable(GetCurrentTask());
  if (result < 0) {
    CQVMsg::Get().LogError(
        QVFormatMessage("Command line task '%1!s!' exited with error code %2!d!", {task.c_str(), result}).c_str());
  } else if (result > 0 && (result & 0x1000)) {
    CQVMsg::Get().LogWarning(QVFormatMessage("Command line task '%1!s!' was canceled", {task.c_str()}).c_str());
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
