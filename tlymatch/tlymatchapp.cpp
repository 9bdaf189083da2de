/*
 * Records the batch's exit code, then has the application facade close.
 */
#include "tlymatch/tlymatchapp.h"

#include "tlymmn/app/ostrelappfcd.h"

void COstrelTlymatchApp::ExitApp(int32_t code) {
  m_nExitCode = code;
  m_bExiting = true;
  COstrelAppFcd::Get()->CloseApp();
}
