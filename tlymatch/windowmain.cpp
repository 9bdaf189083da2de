// The window program (tlymatch-window): `tlymatch --window` starts it in
// place of the command-line program, with the same arguments and with
// SIGTERM and SIGINT still held back, so that an early one closes the
// application too once its window takes them.
#include "qvcom/base/qvlocale.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/report/qvmsgtype.h"
#include "platform/odbcprocess.h"
#include "tlymatch/consolelog.h"
#include "tlymatch/interactive.h"

#include <string>
#include <vector>

int main(int argc, char** argv) {
  QVSetProcessLocale();
  plt::PrepareOdbcDrivers();
  CQVMsg::SetAppTitle("Tallymatch");
  tlyapp::CConsoleLog console;
  console.SetFilter(LOGTYPE::ResultSetText.GetMask() | LOGTYPE::WARNING.GetMask() | LOGTYPE::ERR.GetMask());
  CQVMsg::Get().AddLog(&console);
  const int rc = tlyapp::RunInteractive(std::vector<std::string>(argv + 1, argv + argc), console);
  CQVMsg::Get().RemoveLog(&console);
  CQVMsg::DestroyInstance();
  return rc;
}
