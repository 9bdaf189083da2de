#include "tlymatch/batchrun.h"

#include <pthread.h>
#include <signal.h>
#include <strings.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>
#include <thread>

#include "platform/eventlog.h"
#include "platform/profile.h"
#include "qvcom/base/qvformat.h"
#include "qvcom/base/qvprompt.h"
#include "qvcom/report/qveventlog.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/runtime/qvappsite.h"
#include "tlymatch/consolelog.h"
#include "tlymatch/embeddeddb.h"
#include "tlymatch/tlymatchapp.h"
#include "tlymcmp/facade/ostrelcmprootfcd.h"
#include "tlymcob/facade/datafcdkinds.h"
#include "tlymcom/app/ostrelcmdline.h"
#include "tlymcom/app/ostrelrunloop.h"
#include "tlymcom/datasource/ostreldssetup.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymmn/app/headlessframe.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/scheduler/ostrelappschedhost.h"
#include "tlymmn/scheduler/ostrelscheduler.h"
#include "tlymmn/workspace/headlesstree.h"
#include "tlymmn/workspace/node.h"
#include "tlymmn/workspace/ostrelworkspace.h"
#include "tlymcmp/engine/cmpscriptas.h"
#include "tlymmn/scriptas/ostrelscriptasengine.h"

namespace tlyapp {

namespace {

// Where the event log's datagrams go instead of /dev/log (tests listen on a
// socket of their own).
constexpr const char* kSyslogSocketVar = "TALLYMATCH_SYSLOG_SOCKET";

// Set by the signal thread as a stop signal arrives, before the frame hears
// of it: a task that would start meanwhile does not.
std::atomic<bool> g_bStopRequested{false};

// Questions get their default answers and messages are logged, never shown:
// nobody is there to answer.
class CNoPrompt : public IQVPrompt {
 public:
  bool IsNoPrompt() const override { return true; }
};

// The batch's view of the workspace, the scheduler and the exit.
class CBatchHost : public IOstrelRunHost {
 public:
  Root FindCmpRoot(const std::string names[2]) override {
    std::vector<NODE*> roots;
    COstrelAppFcd::Get()->GetCmpRoots(roots);
    for (NODE* root : roots)
      if (strcasecmp(root->GetSideName(0).c_str(), names[0].c_str()) == 0 &&
          strcasecmp(root->GetSideName(1).c_str(), names[1].c_str()) == 0)
        return root;
    return nullptr;
  }
  std::string GetCmpRootName(Root root) override {
    std::string name;
    static_cast<NODE*>(root)->GetDisplayName(name, 0);
    return name;
  }
  std::string GetWorkspaceName() override {
    NODE* ws = COstrelAppFcd::Get()->GetWorkSpaceNode();
    return ws ? ws->GetNodeName() : std::string();
  }
  int32_t OpenCmpRoot(Root root) override {
    auto* node = static_cast<NODE*>(root);
    node->SetCommandLineRun(true);
    return COstrelAppFcd::Get()->OpenCmpRoot(node, 0);
  }
  int32_t RunScheduledTask(Root root, const std::string& task) override {
    if (g_bStopRequested) return CQVThread::ResultCanceled;
    return COstrelScheduler::Get()->AddCommandLineRun(static_cast<NODE*>(root), task);
  }
  void PostBatchRun(int32_t result) override {
    if (m_pFrame)
      plt::PostMessage(m_pFrame->GetSafeHwnd(), CHeadlessFrame::WM_BATCH_RUN,
                       static_cast<uintptr_t>(static_cast<uint32_t>(result)), 0);
  }
  void LogSchedulingError(const std::string& text) override { CQVMsg::Get().LogError(text.c_str()); }
  void ExitWithCode(int32_t code) override {
    if (m_pApp) m_pApp->ExitApp(code);
  }

  void SetFrame(CHeadlessFrame* frame) { m_pFrame = frame; }
  void SetApp(COstrelTlymatchApp* app) { m_pApp = app; }

 private:
  CHeadlessFrame* m_pFrame = nullptr;
  COstrelTlymatchApp* m_pApp = nullptr;
};

// The scheduler's host over the headless tree: the nodes of an open root are
// the tree's, found by their stored numbers and belonging to the root above
// them.
class CBatchSchedHost : public COstrelAppSchedHost {
 public:
  explicit CBatchSchedHost(CHeadlessTree& tree) : m_tree(tree) {}
  NODE* GetNodeFromNodeNo(int32_t nodeNo) override {
    if (NODE* node = COstrelAppSchedHost::GetNodeFromNodeNo(nodeNo)) return node;
    std::vector<NODE*> todo;
    m_tree.GetCmpRoots(todo);
    while (!todo.empty()) {
      NODE* node = todo.back();
      todo.pop_back();
      if (node->IsCmpRoot()) {
        auto* fcd = dynamic_cast<COstrelCmpRootFcd*>(node->GetFcd());
        if (!fcd) continue;
        if (fcd->GetRootNodeNo() == nodeNo) return node;
      } else if (node->GetNodeNo() == nodeNo) {
        LendRootFcd(node);
        return node;
      }
      std::vector<NODE*> children;
      m_tree.GetChildren(node, children);
      todo.insert(todo.end(), children.begin(), children.end());
    }
    return nullptr;
  }
  // A scheduled node and the items below it reach their sides and the
  // repository through their root's facade; each holds a use of it until the
  // node goes with the root's subtree.
  void LendRootFcd(NODE* node) {
    NODE* root = m_tree.GetCmpRoot(node);
    if (!root || !root->GetFcd()) return;
    std::vector<NODE*> nodes;
    m_tree.GetCmpTreeDataItems(node, nodes, true);
    if (std::find(nodes.begin(), nodes.end(), node) == nodes.end()) {
      node->Acquire();
      nodes.push_back(node);
    }
    for (NODE* n : nodes) {
      if (!n->GetFcd()) n->AcquireFcd(root->GetFcd());
      n->Release();
    }
  }
  bool IsNodeOfRoot(const NODE* node, const NODE* root) override {
    for (const NODE* n = node; n; n = n->GetParentNode())
      if (n == root) return true;
    return COstrelAppSchedHost::IsNodeOfRoot(node, root);
  }

 private:
  CHeadlessTree& m_tree;
};

// Turns SIGTERM and SIGINT into the frame's stop request: the signals are
// held back in every thread from the process's start and taken by one
// thread of their own, so that one that came early stops the batch too. A
// second one ends the process at once, canceled: a task that does not stop
// (a driver that does not give up a wait) cannot keep a cron job waiting.
class CSignalWatcher {
 public:
  explicit CSignalWatcher(std::string commandLine) : m_strCommandLine(std::move(commandLine)) {
    sigemptyset(&m_set);
    sigaddset(&m_set, SIGTERM);
    sigaddset(&m_set, SIGINT);
    sigaddset(&m_set, SIGUSR2);
    pthread_sigmask(SIG_BLOCK, &m_set, &m_old);
    g_bStopRequested = false;
  }
  ~CSignalWatcher() {
    if (m_thread.joinable()) {
      pthread_kill(m_thread.native_handle(), SIGUSR2);
      m_thread.join();
    }
    pthread_sigmask(SIG_SETMASK, &m_old, nullptr);
  }
  void Start(plt::WindowId frame) {
    m_thread = std::thread([this, frame] {
      for (int count = 0;;) {
        int sig = 0;
        if (sigwait(&m_set, &sig) != 0 || sig == SIGUSR2) return;
        const char* name = sig == SIGINT ? "SIGINT" : "SIGTERM";
        if (++count == 1) {
          g_bStopRequested = true;
          CQVMsg::Get().LogWarning(
              QVFormatMessage("%1!s! received: the batch stops; no further task starts", {name}).c_str());
          plt::PostMessage(frame, CHeadlessFrame::WM_STOP_REQUEST, static_cast<uintptr_t>(sig), 0);
          continue;
        }
        EndNow(name);
      }
    });
  }

 private:
  // The exit line is written as at every end; nothing waits for the threads.
  [[noreturn]] void EndNow(const char* name) {
    CQVMsg::Get().LogWarning(
        QVFormatMessage("%1!s! received again: the batch ends now without waiting for its running task", {name})
            .c_str());
    constexpr int32_t code = CQVThread::ResultCanceled;
    RecordOpenRunsCanceled();
    if (CQVEventLog::HasInstance()) {
      CQVEventLog::GetInstance().ReportOverLimitCounts();
      CQVEventLog::GetInstance().LogCommandLineExit(code, m_strCommandLine.c_str());
    }
    std::fflush(nullptr);
    std::_Exit(COstrelRunLoop::ToProcessStatus(code));
  }

  // The runs still going are recorded as ended, canceled: their rows would
  // say STARTED for ever. A repository that does not answer within a few
  // seconds is not waited for: the second signal asked to end now.
  static void RecordOpenRunsCanceled() {
    if (!COstrelScheduler::Exists()) return;
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> recorded = done->get_future();
    std::thread([done] {
      COstrelScheduler::Get()->RecordOpenRunsCanceled();
      done->set_value();
    }).detach();
    recorded.wait_for(std::chrono::seconds(5));
  }

  sigset_t m_set{}, m_old{};
  std::thread m_thread;
  std::string m_strCommandLine;
};

}  // namespace

int32_t ConnectEmbeddedRepository() {
  if (const std::string missing = MissingUserFolders(); !missing.empty()) {
    CQVMsg::Get().LogError(missing.c_str());
    return -1;
  }
  // One rule for every start: the profile's embedded repository.
  const std::string file = ProfileDatabaseFile();
  bool created = false;
  if (PrepareEmbeddedRepository(file, kDefaultLockTimeout, created) != 0) {
    CQVMsg::Get().LogError(QVFormatMessage("Not connected to repository %1!s!", {file}).c_str());
    return -1;
  }
  COstrelDsSetup& setup = COstrelDsSetup::Get();
  bool madeFile = false;
  uint32_t entry = setup.AddEmbeddedEntry(madeFile);
  if (entry == static_cast<uint32_t>(-1)) {
    CQVMsg::Get().LogError(QVFormatMessage("Not connected to repository %1!s!", {file}).c_str());
    return -1;
  }
  tagDataSourceEntry embedded;
  if (setup.GetEntry(entry, embedded) == 0 && embedded.m_strDBName != file) {
    embedded.m_strDBName = file;
    if (setup.UpdateEntry(entry, embedded) != 0) {
      CQVMsg::Get().LogError(
          QVFormatMessage("The profile's embedded repository could not be set to %1!s!", {file}).c_str());
      return -1;
    }
  }
  if (setup.GetRepositry() < 0) setup.SetRepository(entry);
  tagDataSourceEntry ds;
  // The repository the profile names: its embedded one unless another data
  // source was chosen for it.
  const bool isEmbedded = setup.IsEmbedded(static_cast<uint32_t>(setup.GetRepositry()));
  if (setup.GetRepositry(ds) != 0) {
    CQVMsg::Get().LogError("Not connected to repository: the profile's repository data source cannot be read");
    return -1;
  }
  const std::string named = isEmbedded ? file : QVFormatMessage("data source '%1!s!'", {ds.m_strName});
  long rc = COstrelAppFcd::Get()->ConnectToRepository(ds, nullptr);
  if (rc < 0 || (rc > 0 && (rc & 0x1000)) || !COstrelComFcd::Get()->IsConnectedToRepository()) {
    CQVMsg::Get().LogError(QVFormatMessage("Not connected to repository %1!s!", {named}).c_str());
    return -1;
  }
  return created ? 1 : 0;
}

bool IsBatchRun(const std::vector<std::string>& args) {
  for (const std::string& a : args)
    if (a == "-r" || a == "/r") return true;
  return false;
}

int RunBatch(const std::vector<std::string>& args, COstrelAppSchedHost::DetailFactory details) {
  const std::string text = COstrelCmdLine::JoinArguments(args);
  // The exit line shows the arguments with their control characters escaped.
  const std::string shown = COstrelCmdLine::Printable(text);
  CSignalWatcher signals(shown);
  auto* cmdLine = new COstrelCmdLine(text.c_str());
  if (cmdLine->IsValidProfile()) plt::SetAppProfileName(cmdLine->GetProfileName());

  const char* socket = std::getenv(kSyslogSocketVar);
  const bool ownWriter = socket && *socket;
  if (ownWriter) {
    std::string path = socket;
    plt::SetEventLogWriterFactory([path] { return std::make_unique<plt::SyslogWriter>(path); });
  }
  CQVEventLog& eventLog = CQVEventLog::GetInstance();
  eventLog.Init();
  eventLog.SetFilter(LOGTYPE::WARNING.GetMask() | LOGTYPE::ERR.GetMask());
  CQVMsg::Get().AddLog(&eventLog);
  CNoPrompt noPrompt;
  CQVAppSite::SetAppPrompt(&noPrompt);
  // What the tasks report on their threads reaches the run log and, for a
  // cron job to read, standard error (warnings and errors, without link
  // markup) and the event log; each task's closing line goes to standard
  // output.
  CConsoleLog taskConsole;
  taskConsole.SetFilter(LOGTYPE::ResultSetText.GetMask() | LOGTYPE::WARNING.GetMask() | LOGTYPE::ERR.GetMask());
  CQVMultiLog taskSinks;
  taskSinks.AddLog(&taskConsole);
  taskSinks.AddLog(&eventLog);

  int32_t code = 0;
  // Arguments that name no profile or no task, and a user without folders
  // of their own (the profile and the repository would be made in a shared
  // one), are refused before anything writes to a profile.
  const std::string missing = MissingUserFolders();
  if (!cmdLine->IsValidProfile() || !cmdLine->IsValidRunArguments()) {
    if (cmdLine->IsValidProfile()) CQVMsg::Get().LogError("Run a task with -r <data source 1> <data source 2> <task>...");
    code = -1;
  } else if (!missing.empty()) {
    CQVMsg::Get().LogError(missing.c_str());
    code = -1;
  } else {
    CBatchHost host;
    COstrelRunLoop loop(*cmdLine, host);
    COstrelTlymatchApp theApp(loop);
    host.SetApp(&theApp);
    COstrelAppFcd* app = COstrelAppFcd::Get();
    app->SetCommandLineRun(1);
    // Table pairs and folders open as the data comparisons of their facades.
    COstrelDataFcdKinds::Register();
    CHeadlessTree tree;
    CBatchSchedHost schedHost(tree);
    schedHost.SetDetailFactory(std::move(details));
    schedHost.SetSchedulingLog(&taskSinks);
    COstrelScheduler* scheduler = COstrelScheduler::Get();
    scheduler->SetHost(&schedHost);
    app->SetScheduler(scheduler);
    COstrelWorkSpace workspaces;
    app->SetWorkSpaceList(&workspaces);
    app->SetTree(&tree);
    COstrelCmpRootFcd::SetTreeWindow(&tree);
    app->SetFcdFactory([] { return new COstrelCmpRootFcd; });
    cmpscriptas::SetFactory(&COstrelScriptAsEngine::Make);
    CHeadlessFrame frame(&loop, scheduler);
    frame.SetTreeWnd(tree.GetSafeHwnd());
    // Every worker, also one that has not yet started its task.
    frame.SetStopHandler([scheduler] { scheduler->StopAllRuns(); });
    host.SetFrame(&frame);
    // The arguments were found valid above: the chain starts at the first
    // run command.
    app->SetBatchRun([&theApp] { theApp.RunCommandLineRoots(0); });
    signals.Start(frame.GetSafeHwnd());

    int32_t connected = ConnectEmbeddedRepository();
    if (connected < 0) {
      code = -1;
    } else if (connected == 1) {
      CQVMsg::Get().LogError("Newly created repository (no task is setup up)");
      code = -1;
    } else {
      scheduler->OnRepositoryConnect();
      plt::PostMessage(frame.GetSafeHwnd(), CHeadlessFrame::WM_RESTORE_WORKSPACE, frame.GetSafeHwnd(), 0);
      frame.Run();
      code = theApp.GetExitCode();
    }
    // Everything the batch opened goes before the frame and the tree.
    if (!theApp.IsExiting()) app->CloseWorkSpace();
    scheduler->WaitForThreadsExit();
    COstrelScheduler::DestroyInstance();
    app->SetScheduler(nullptr);
    app->FinishCloses();
    COstrelCmpRootFcd::SetTreeWindow(nullptr);
    app->SetTree(nullptr);
    app->SetWorkSpaceList(nullptr);
  }
  COstrelAppFcd::DestroyInstance();
  COstrelComFcd::DestroyInstance();

  CConsoleLog::ReportAllRepeats();
  // The exit line keeps the full code; the process status has 8 bits.
  eventLog.ReportOverLimitCounts();
  eventLog.LogCommandLineExit(code, shown.c_str());
  taskSinks.RemoveLogs();
  CQVMsg::Get().RemoveLog(&eventLog);
  CQVAppSite::SetAppPrompt(nullptr);
  COstrelCmdLine::DestroyInstance();
  CQVEventLog::DestroyInstance();
  if (ownWriter) plt::SetEventLogWriterFactory({});
  return COstrelRunLoop::ToProcessStatus(code);
}

}  // namespace tlyapp
