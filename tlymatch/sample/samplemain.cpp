// tlysample: sets up the sample comparison in the profile "sample" and
// writes its report. `tlysample setup FOLDER` registers the databases in
// FOLDER and links the schedules; `tlysample report FOLDER` compares the
// folder of table pairs, writes the reports into FOLDER and prints the
// counts of the last batch run; `tlysample counts` prints those counts only.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "qvcom/base/qvlocale.h"
#include "qvcom/report/qvmsg.h"
#include "tlymatch/consolelog.h"
#include "tlymatch/sample/samplesteps.h"

int main(int argc, char** argv) {
  const std::string step = argc > 1 ? argv[1] : "";
  const bool known = (argc == 3 && (step == "setup" || step == "report")) || (argc == 2 && step == "counts");
  if (!known) {
    std::fprintf(stderr, "usage: tlysample setup|report FOLDER, or tlysample counts\n");
    return 2;
  }
  QVSetProcessLocale();
  CQVMsg::SetAppTitle("Tallymatch");
  tlyapp::CConsoleLog console;
  // Query results, warnings and errors; TLYSAMPLE_VERBOSE=1 shows the rest as well.
  const char* verbose = std::getenv("TLYSAMPLE_VERBOSE");
  if (!verbose || std::string(verbose) != "1")
    console.SetFilter(LOGTYPE::ResultSetText.GetMask() | LOGTYPE::WARNING.GetMask() | LOGTYPE::ERR.GetMask());
  CQVMsg::Get().AddLog(&console);
  const int32_t rc = step == "setup"    ? tlysample::RunSetup(argv[2])
                    : step == "report" ? tlysample::RunReport(argv[2])
                                       : tlysample::RunCounts();
  CQVMsg::Get().RemoveLog(&console);
  CQVMsg::DestroyInstance();
  return rc == 0 ? 0 : 1;
}
