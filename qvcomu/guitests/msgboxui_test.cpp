// The window program's handling of failed toolkit assertions: logged as an
// error on the message hub and standard error, counted, never asked about.
#include <gtest/gtest.h>
#include <wx/debug.h>

#include <string>

#include "qvcomu/helpers/qvmsgboxui.h"
#include "testsupport/logcapture.h"

namespace {

TEST(AssertLog, AFailedAssertionIsLoggedAsAnErrorAndCountedWithoutADialog) {
  tlytest::HubCapture hub;
  // The test run's own handler (which fails the test) comes back afterwards.
  wxAssertHandler_t previous = wxSetAssertHandler(nullptr);
  QVInstallAssertLog();
  const uint32_t before = QVGetAssertCount();
  testing::internal::CaptureStderr();
  wxFAIL_MSG("a check that failed");
  const std::string err = testing::internal::GetCapturedStderr();
  wxSetAssertHandler(previous);
  EXPECT_EQ(QVGetAssertCount(), before + 1);
  EXPECT_NE(QVGetLastAssert().find("a check that failed"), std::string::npos) << QVGetLastAssert();
  EXPECT_NE(err.find("Toolkit assertion"), std::string::npos) << err;
  EXPECT_TRUE(hub.Has("Toolkit assertion")) << hub.Dump();
}

}  // namespace
