// Runs the window tests inside a toolkit application on a real (or virtual)
// X display.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/debug.h>
#include <wx/init.h>

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <string>

#include "guiapp.h"
#include "qvcom/ui/qvimagesave.h"
#include "testsupport/servers.h"
#include "testsupport/uitest.h"

namespace {

// A failed toolkit assertion fails the test that made it. The toolkit's own
// handler opens a modal dialog, which on a display nobody watches would hold
// the whole run until its time limit.
void FailTestOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                      const wxString& msg) {
  ADD_FAILURE_AT(file.utf8_string().c_str(), line)
      << "toolkit assertion \"" << cond.utf8_string() << "\" failed in " << func.utf8_string() << "(): "
      << msg.utf8_string();
}

// Each test starts with the pointer where the process found it, as when it
// runs alone: on a display without a window manager the keys go to the
// window under the pointer, so a test that types into a window where the
// pointer stands would otherwise depend on where the tests before it in
// its shard left it.
class PointerBack : public ::testing::EmptyTestEventListener {
 public:
  explicit PointerBack(const wxPoint& at) : m_at(at) {}
  void OnTestEnd(const ::testing::TestInfo&) override {
    if (wxGetMouseState().GetPosition() != m_at) uitest::PointerAt(m_at);
  }

 private:
  wxPoint m_at;
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // The build lists the tests to register them as shards, with no display.
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  wxSetAssertHandler(FailTestOnAssert);
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    std::fprintf(stderr, "No X display: window tests need one (ctest gives each shard a virtual one).\n");
    return tlytest::IsCI() ? 1 : 77;
  }
  // The tests read and write a profile of their own.
  char tmpl[] = "/tmp/tlyguiXXXXXX";
  std::string config = ::mkdtemp(tmpl);
  ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  wxApp::SetInstance(CreateTestApp());
  if (!wxEntryStart(argc, argv)) {
    std::fprintf(stderr, "The toolkit could not start on display %s.\n", display);
    return 1;
  }
  if (!wxTheApp->CallOnInit()) return 1;
  // As the window program's application object does.
  QVUseToolkitImages();
  ::testing::UnitTest::GetInstance()->listeners().Append(new PointerBack(wxGetMouseState().GetPosition()));
  int rc = RUN_ALL_TESTS();
  // ctest sees a shard of this binary as one test: a window test that skipped
  // would pass unseen inside it, so under CI a skip fails the run.
  const int skipped = ::testing::UnitTest::GetInstance()->skipped_test_count();
  if (rc == 0 && skipped > 0 && tlytest::IsCI()) {
    std::fprintf(stderr, "%d window test(s) skipped; under CI every window test must run.\n", skipped);
    rc = 1;
  }
  wxTheApp->OnExit();
  wxEntryCleanup();
  std::filesystem::remove_all(config);
  return rc;
}
