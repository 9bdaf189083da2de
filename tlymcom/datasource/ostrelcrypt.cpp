#include "tlymcom/datasource/ostrelcrypt.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dataprotect.h"
#include "platform/profile.h"

namespace {

std::mutex g_entropyLock;

// Keeps two processes of one profile from each making an entropy of their own.
class EntropyFileLock {
 public:
  explicit EntropyFileLock(const plt::Profile& profile) {
    std::string path = profile.GetPath().string() + ".entropy.lock";
    m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_fd >= 0) ::flock(m_fd, LOCK_EX);
  }
  ~EntropyFileLock() {
    if (m_fd >= 0) ::close(m_fd);
  }

 private:
  int m_fd = -1;
};

bool IsEntropy(const std::vector<uint8_t>& v) {
  if (v.size() != COstrelCrypt::ENTROPY_SIZE) return false;
  for (size_t i = 0; i < 7; ++i)
    if (v[i] < 'a' || v[i] > 'z') return false;
  return true;
}

}  // namespace

COstrelCrypt& COstrelCrypt::Get() {
  static COstrelCrypt instance(plt::AppProfile().GetInt(REG_SEC_CRYPT, REG_ENTRY_UNPROTECT_MAX, 2));
  return instance;
}

COstrelCrypt::COstrelCrypt(int32_t unprotectMax) : m_nMax(unprotectMax <= 0 ? 2u : uint32_t(unprotectMax)) {
  try {
    m_pSemaphore = std::make_unique<std::counting_semaphore<>>(static_cast<std::ptrdiff_t>(m_nMax));
  } catch (...) {
    // Without the gate openings simply run unlimited.
  }
}

std::vector<uint8_t> COstrelCrypt::GetLogInfoEntropy(plt::Profile& profile, bool create) {
  std::vector<uint8_t> v;
  if (profile.GetBinary(REG_SEC_CRYPT, REG_ENTRY_ENTROPY, v) && IsEntropy(v)) return v;
  v.clear();
  if (!create) return v;
  std::lock_guard g(g_entropyLock);
  EntropyFileLock flock(profile);
  // Another thread or process may have made it meanwhile: theirs holds.
  if (profile.GetBinary(REG_SEC_CRYPT, REG_ENTRY_ENTROPY, v) && IsEntropy(v)) return v;
  if (sodium_init() < 0) return {};
  v.resize(ENTROPY_SIZE);
  for (size_t i = 0; i < 7; ++i) v[i] = static_cast<uint8_t>('a' + randombytes_uniform(26));
  randombytes_buf(v.data() + 7, 4);
  if (!profile.WriteBinary(REG_SEC_CRYPT, REG_ENTRY_ENTROPY, v)) {
    if (errno == 0) errno = EIO;
    return {};
  }
  return v;
}

bool COstrelCrypt::Protect(plt::Profile& profile, const std::string& plain, std::vector<uint8_t>& blob) {
  blob.clear();
  errno = 0;
  std::vector<uint8_t> entropy = GetLogInfoEntropy(profile, true);
  if (entropy.empty()) return false;
  return plt::ProtectData(plain, entropy, blob);
}

bool COstrelCrypt::Unprotect(plt::Profile& profile, const std::vector<uint8_t>& blob, std::string& plain) {
  plt::WipeString(plain);
  std::vector<uint8_t> entropy = GetLogInfoEntropy(profile, false);
  if (entropy.empty()) {
    // Nothing was ever sealed for this profile: the blob is not one of its logins.
    errno = EBADMSG;
    return false;
  }
  if (m_pSemaphore) m_pSemaphore->acquire();
  bool ok = plt::UnprotectData(blob, entropy, plain);
  int saved = errno;
  // The gate is given back before the result is looked at.
  if (m_pSemaphore) m_pSemaphore->release();
  errno = saved;
  return ok;
}
