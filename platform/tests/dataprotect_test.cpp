/*
 * Seals and opens small secrets with a key kept in a file under the user's config folder. The
 * fixture points XDG_CONFIG_HOME at a fresh temporary folder for each test, so the first
 * ProtectData makes a key there; changing folders in mid-test plays the part of a second user. The
 * tests check the round trip, the errno that tells one failure from another, the key file's mode
 * and size, and threads that race to make the key.
 */
#include "platform/dataprotect.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

class DataProtectTest : public ::testing::Test {
 protected:
  void SetUp() override { m_dir = NewHome(); }
  void TearDown() override {
    ::unsetenv("XDG_CONFIG_HOME");
    for (auto& d : m_dirs) fs::remove_all(d);
  }
  // Points the user's config folder somewhere new: another user, as far as
  // the key goes.
  fs::path NewHome() {
    // A writable array, not a literal: mkdtemp writes the name it picked over the six X's.
    char tmpl[] = "/tmp/tlyprotXXXXXX";
    fs::path d = ::mkdtemp(tmpl);
    m_dirs.push_back(d);
    ::setenv("XDG_CONFIG_HOME", d.c_str(), 1);
    return d;
  }
  static std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

  fs::path m_dir;
  std::vector<fs::path> m_dirs;
};

TEST_F(DataProtectTest, RoundTripMakesAPrivateKeyOnce) {
  const std::vector<uint8_t> entropy = Bytes("entropy\x01\x02\x03\x04");
  // The count of 17 takes in the closing NUL. Built from the bare literal, the string would stop
  // at 16 characters and the NUL would go untested.
  const std::string plain("user\tpa;ss=wo}rd\0", 17);
  std::vector<uint8_t> blob;
  ASSERT_TRUE(plt::ProtectData(plain, entropy, blob));
  EXPECT_EQ(blob[0], plt::DATAPROTECT_VERSION);
  EXPECT_EQ(std::string(blob.begin(), blob.end()).find("user"), std::string::npos);

  struct stat st {};
  ASSERT_EQ(::stat(plt::DataProtectKeyFile().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(plt::DataProtectKeyFile().parent_path(), m_dir / "tallymatch");

  std::string out;
  ASSERT_TRUE(plt::UnprotectData(blob, entropy, out));
  EXPECT_EQ(out, plain);

  // Sealing again keeps the key and draws a new nonce.
  std::vector<uint8_t> again;
  ASSERT_TRUE(plt::ProtectData(plain, entropy, again));
  EXPECT_NE(again, blob);
  // The first blob must still open after the second sealing, which it could not if that sealing
  // had replaced the key.
  ASSERT_TRUE(plt::UnprotectData(blob, entropy, out));
  EXPECT_EQ(out, plain);
}

TEST_F(DataProtectTest, DamagedOrForeignBlobsFailTheirCheck) {
  const std::vector<uint8_t> entropy = Bytes("abcdefg1234");
  std::vector<uint8_t> blob;
  ASSERT_TRUE(plt::ProtectData("scott\ttiger", entropy, blob));

  struct Case {
    const char* what;
    std::vector<uint8_t> blob;
    std::vector<uint8_t> entropy;
  };
  std::vector<Case> cases;
  auto flipped = [&](size_t at) {
    auto b = blob;
    b[at] ^= 0x01;
    return b;
  };
  cases.push_back({"version byte", flipped(0), entropy});
  cases.push_back({"nonce", flipped(5), entropy});
  // A blob starts with one version byte and 24 nonce bytes at offsets 1 to 24, so offset 25 holds
  // the first byte of cipher text. "header only" below cuts the blob at that same point.
  cases.push_back({"cipher text", flipped(1 + 24), entropy});
  cases.push_back({"tag", flipped(blob.size() - 1), entropy});
  cases.push_back({"truncated", {blob.begin(), blob.end() - 1}, entropy});
  cases.push_back({"extended", [&] { auto b = blob; b.push_back(0); return b; }(), entropy});
  cases.push_back({"empty", {}, entropy});
  cases.push_back({"one zero byte", {0}, entropy});
  cases.push_back({"header only", {blob.begin(), blob.begin() + 25}, entropy});
  cases.push_back({"other entropy", blob, Bytes("abcdefg1235")});
  cases.push_back({"no entropy", blob, {}});
  cases.push_back({"large garbage", std::vector<uint8_t>(1 << 20, 0x01), entropy});
  for (const auto& c : cases) {
    // Filled beforehand, so that the last check shows a failed opening clears the output instead
    // of leaving old text in it.
    std::string out = "left over";
    errno = 0;
    EXPECT_FALSE(plt::UnprotectData(c.blob, c.entropy, out)) << c.what;
    EXPECT_EQ(errno, EBADMSG) << c.what;
    EXPECT_TRUE(out.empty()) << c.what;
  }

  // Another user's key (another config folder) cannot open it either, and
  // gets a key of its own only when it seals something.
  NewHome();
  std::string out;
  // With no key file yet the failure is ENOENT. Once this user has sealed something, the same blob
  // fails with EBADMSG, since a key is there but does not match.
  EXPECT_FALSE(plt::UnprotectData(blob, entropy, out));
  EXPECT_EQ(errno, ENOENT);
  EXPECT_FALSE(fs::exists(plt::DataProtectKeyFile()));
  std::vector<uint8_t> mine;
  ASSERT_TRUE(plt::ProtectData("x", entropy, mine));
  errno = 0;
  EXPECT_FALSE(plt::UnprotectData(blob, entropy, out));
  EXPECT_EQ(errno, EBADMSG);
}

TEST_F(DataProtectTest, KeyFileOthersMayReadIsRefused) {
  std::vector<uint8_t> blob;
  ASSERT_TRUE(plt::ProtectData("a\tb", {}, blob));
  const fs::path key = plt::DataProtectKeyFile();
  ASSERT_EQ(::chmod(key.c_str(), 0644), 0);
  std::string out;
  EXPECT_FALSE(plt::UnprotectData(blob, {}, out));
  EXPECT_EQ(errno, EPERM);
  std::vector<uint8_t> other;
  EXPECT_FALSE(plt::ProtectData("a\tb", {}, other));
  // The key file is left as it is: replacing it would lose every login.
  ASSERT_EQ(::chmod(key.c_str(), 0600), 0);
  EXPECT_TRUE(plt::UnprotectData(blob, {}, out));

  // A key file of the wrong size is not a key.
  { std::ofstream(key, std::ios::app) << "x"; }
  EXPECT_FALSE(plt::UnprotectData(blob, {}, out));
  EXPECT_EQ(errno, EINVAL);
}

TEST_F(DataProtectTest, ThreadsStartingAtOnceShareOneKey) {
  // Sized before the threads start: each writes its own element, and the vector never moves under
  // them.
  std::vector<std::vector<uint8_t>> blobs(8);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < blobs.size(); ++i)
    threads.emplace_back([&, i] { EXPECT_TRUE(plt::ProtectData("u\tp", {}, blobs[i])); });
  for (auto& t : threads) t.join();
  for (const auto& b : blobs) {
    std::string out;
    // A thread that had sealed with a key of its own, later lost to another thread's, would leave
    // a blob that fails here.
    EXPECT_TRUE(plt::UnprotectData(b, {}, out));
    EXPECT_EQ(out, "u\tp");
  }
  // Only the key is left in the folder: no temporary files.
  size_t files = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(plt::DataProtectKeyFile().parent_path())) ++files;
  EXPECT_EQ(files, 1u);
}

}  // namespace
