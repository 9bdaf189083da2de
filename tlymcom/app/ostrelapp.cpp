#include "tlymcom/app/ostrelapp.h"

#include "tlymcom/app/ostrelcmdline.h"

bool COstrelApp::InitInstance() {
  CQVWinApp::InitInstance();
  return true;
}

int COstrelApp::ExitInstance() {
  CQVWinApp::ExitInstance();
  return m_nExitCode;
}

bool COstrelApp::IsCommandLineRun() const {
  const COstrelCmdLine* cl = COstrelCmdLine::Get();
  return cl && cl->IsRunCmd();
}

COstrelApp* COstrelApp::GetApp() { return dynamic_cast<COstrelApp*>(CQVWinApp::GetApp()); }
