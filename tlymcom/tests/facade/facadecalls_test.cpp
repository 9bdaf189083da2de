// The small services of the common facade: the registry of shared
// semaphores, the image of a connected entry's DBMS, and the folder of the
// running executable.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "qvcom/dialect/qvdbmstype.h"
#include "tlymcom/pool/ostreldspoolrepository.h"
#include "testsupport/listpoolfixture.h"

using tlytest::HubCapture;
using tlytest::ServerKind;

namespace {

class FacadeCallsTest : public ::testing::Test {
 protected:
  void TearDown() override { COstrelComFcd::DestroyInstance(); }
};

TEST_F(FacadeCallsTest, SemaphoreRegisteredTwiceClosesOnTheSecondRelease) {
  COstrelComFcd* fcd = COstrelComFcd::Get();
  HubCapture cap;
  // Bad handles are refused without a message.
  for (auto* bad : {static_cast<plt::Semaphore*>(nullptr), COstrelComFcd::InvalidSemaphore()}) {
    EXPECT_EQ(fcd->AcquireSemaphore(bad), -1);
    EXPECT_EQ(fcd->ReleaseSemaphore(bad), -1);
  }
  auto* sem = new plt::Semaphore(1, 1);
  EXPECT_EQ(fcd->ReleaseSemaphore(sem), -1) << "not registered yet";
  EXPECT_EQ(fcd->AcquireSemaphore(sem), 0);
  EXPECT_EQ(fcd->AcquireSemaphore(sem), 0);
  EXPECT_EQ(fcd->GetSemaphoreUseCount(sem), 2);
  EXPECT_EQ(fcd->ReleaseSemaphore(sem), 0);
  // Still open for the remaining user.
  EXPECT_EQ(fcd->GetSemaphoreUseCount(sem), 1);
  EXPECT_EQ(sem->Wait(0), 0u);
  EXPECT_TRUE(sem->Release(1));
  EXPECT_EQ(fcd->ReleaseSemaphore(sem), 0);  // closes it (the sanitizers see a second close)
  EXPECT_EQ(fcd->GetSemaphoreUseCount(sem), 0);
  EXPECT_EQ(fcd->ReleaseSemaphore(sem), -1);
  EXPECT_EQ(cap->Count(), 0u) << cap->Dump();
}

TEST_F(FacadeCallsTest, SemaphoreSharedByManyThreadsIsClosedOnce) {
  COstrelComFcd* fcd = COstrelComFcd::Get();
  auto* sem = new plt::Semaphore(0, 8);
  constexpr int kUsers = 8;
  ASSERT_EQ(fcd->AcquireSemaphore(sem), 0);  // the creator's own use
  std::vector<std::thread> users;
  std::atomic<int> released{0};
  for (int i = 0; i < kUsers; ++i)
    users.emplace_back([&] {
      EXPECT_EQ(fcd->AcquireSemaphore(sem), 0);
      EXPECT_EQ(fcd->ReleaseSemaphore(sem), 0);
      ++released;
    });
  for (auto& t : users) t.join();
  EXPECT_EQ(released, kUsers);
  EXPECT_EQ(fcd->GetSemaphoreUseCount(sem), 1);
  EXPECT_EQ(fcd->ReleaseSemaphore(sem), 0);
  EXPECT_EQ(fcd->GetSemaphoreUseCount(sem), 0);
}

TEST_F(FacadeCallsTest, AppDirIsTheExecutablesFolderReadOnce) {
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
  COstrelComFcd* fcd = COstrelComFcd::Get();
  std::vector<const char*> seen(4, nullptr);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < seen.size(); ++i) threads.emplace_back([&, i] { seen[i] = fcd->GetAppDir(); });
  for (auto& t : threads) t.join();
  EXPECT_EQ(std::string(seen[0]), exe.parent_path().string());
  // One cached text for every caller.
  for (const char* s : seen) EXPECT_EQ(s, seen[0]);
  EXPECT_EQ(fcd->GetAppDir(), seen[0]);
}

class ConnectedImageTest : public pooltest::ListPoolFixture {
 protected:
  void TearDown() override {
    COstrelDsSetup::Get().ResetRepository();
    ListPoolFixture::TearDown();
  }
};

// The image of each product we test, as the tree shows it. The repository is
// on the same product as the compared data source.
uint32_t ProductImage(ServerKind kind) {
  switch (kind) {
    case ServerKind::SQLite: return 8600;
    case ServerKind::PostgreSQL: return 8510;
    case ServerKind::MariaDB: return 8480;
  }
  return 0;
}

TEST_P(ConnectedImageTest, ImageOfTheListPoolElseOfTheRepository) {
  COstrelComFcd* fcd = COstrelComFcd::Get();
  const uint32_t none = static_cast<uint32_t>(-1);
  const uint32_t image = ProductImage(GetParam());
  EXPECT_EQ(fcd->GetConnectedImageID(m_nEntry), image);
  EXPECT_EQ(fcd->GetConnectedImageID(m_nEntry + 50), none);

  // The repository's entry answers with the repository's DBMS.
  const uint32_t repEntry = Store(m_rep->ConnString(), "Repository entry");
  EXPECT_EQ(fcd->GetConnectedImageID(repEntry), none);
  ASSERT_EQ(COstrelDsSetup::Get().SetRepository(repEntry), 0);
  EXPECT_EQ(fcd->GetConnectedImageID(repEntry), image);
  fcd->DisconnectFromRepository();
  EXPECT_EQ(fcd->GetConnectedImageID(repEntry), none);
  // A list pool that is gone answers no more.
  fcd->ReleaseDsPoolList(m_pool);
  m_pool = nullptr;
  EXPECT_EQ(fcd->GetConnectedImageID(m_nEntry), none);
}

INSTANTIATE_TEST_SUITE_P(Servers, ConnectedImageTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);

}  // namespace
