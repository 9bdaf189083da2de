// The command-line batch: `tlymatch -p <profile> -r <name 1> <name 2>
// <task>...` opens each named comparison root of the restored workspace,
// starts each task once through the scheduler, writes the outcome and the
// exit line to the event log and ends with the batch's code. No toolkit is
// initialised: a headless frame handles the chain on the application's own
// message loop.
#pragma once

#include <string>
#include <vector>

#include "tlymmn/scheduler/ostrelappschedhost.h"

namespace tlyapp {

// Connects the embedded repository of the current profile (created when
// missing) through the application facade; -1 when none could be connected,
// 1 when it was created at this start (no task can be set up in it yet),
// else 0.
int32_t ConnectEmbeddedRepository();
// Whether the arguments hold a run command (-r).
bool IsBatchRun(const std::vector<std::string>& args);
// Runs the batch; the process status (0, 16 canceled, 255 failed). The
// detail objects that the scheduled tasks drive come from the factory; without
// one a task finds none and fails.
int RunBatch(const std::vector<std::string>& args, COstrelAppSchedHost::DetailFactory details = {});

}  // namespace tlyapp
