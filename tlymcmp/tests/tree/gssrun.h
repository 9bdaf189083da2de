#pragma once
// What the tests of the tree's generate-sync-script task share: reading a
// written file, an owner window that acknowledges the start of the script
// and the synchronize tasks, and a
// run of the task from the user-interface thread to its end.
#include <fstream>
#include <sstream>
#include <string>

#include "tlymcmp/tests/tree/treefixture.h"
#include "tlymcmp/tree/ostrelcmptree.h"

namespace gsstest {

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class AckWindow : public treetest::OwnerWindow {
 public:
  intptr_t OnMessage(const plt::Message& msg) override {
    OwnerWindow::OnMessage(msg);
    if (msg.message == COstrelCmpTree::WM_GENSYNC_BEGIN || msg.message == COstrelCmpTree::WM_SYNC_BEGIN) Answer(msg);
    return 0;
  }
};

// The task's result, or -100 plus the start's answer when it did not start.
inline int32_t Run(COstrelCmpTree& tree, const tagGenFolderSyncScriptData& d) {
  CQVThread* thread = nullptr;
  const int32_t rc = tree.GenerateSyncScript(d, thread, 0);
  if (rc != 0 || !thread) return -100 + rc;
  for (int i = 0; i < 60000 && thread->IsRunning(); ++i) {
    plt::ProcessMessageQueue();
    plt::MsgWaitAny({}, 5, 0, 0);
  }
  tree.WaitTaskThread();
  plt::ProcessMessageQueue();
  return static_cast<int32_t>(thread->GetExitCode());
}

}  // namespace gsstest
