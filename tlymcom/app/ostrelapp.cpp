/*
 * Wraps the toolkit's start-up and shutdown around the stored exit code.
 */
#include "tlymcom/app/ostrelapp.h"


bool COstrelApp::InitInstance() {
  CQVWinApp::InitInstance();
  return true;
}

int COstrelApp::ExitInstance() {
  CQVWinApp::ExitInstance();
  return m_nExitCode;
}
