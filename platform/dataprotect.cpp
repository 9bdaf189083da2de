/*
 * Seals and opens small secrets with XChaCha20-Poly1305 under one key per user, kept in a file.
 * Sealing and opening take the same path: libsodium is initialised, the key is read from disk into
 * a local object, the version byte and the entropy are joined into associated data, and the cipher
 * runs. Failures are reported as false with errno set, and the key loader chooses its next step by
 * errno, so the file helpers keep it intact across their clean-up calls.
 */
#include "platform/dataprotect.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <mutex>

#include "platform/profile.h"

namespace fs = std::filesystem;

namespace plt {
namespace {

constexpr size_t KEY_SIZE = crypto_aead_xchacha20poly1305_ietf_KEYBYTES;
constexpr size_t NONCE_SIZE = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr size_t TAG_SIZE = crypto_aead_xchacha20poly1305_ietf_ABYTES;

// The key never outlives the call that needs it.
struct Key {
  std::array<uint8_t, KEY_SIZE> bytes{};
  ~Key() { sodium_memzero(bytes.data(), bytes.size()); }
};

// The first result is kept: sodium_init returns 1 when the library is already set up, hence the
// test for >= 0, and after a failure later calls fail with ENOSYS without trying again.
bool InitSodium() {
  static std::once_flag once;
  static bool ok = false;
  std::call_once(once, [] { ok = sodium_init() >= 0; });
  if (!ok) errno = ENOSYS;
  return ok;
}

bool ReadAll(int fd, uint8_t* data, size_t size) {
  size_t off = 0;
  while (off < size) {
    ssize_t n = ::read(fd, data + off, size - off);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // End of file leaves errno as it was; a leftover ENOENT would make LoadKey take a short file
      // for a missing one.
      if (n == 0) errno = EINVAL;
      return false;
    }
    off += size_t(n);
  }
  return true;
}

bool WriteAll(int fd, const uint8_t* data, size_t size) {
  size_t off = 0;
  while (off < size) {
    ssize_t n = ::write(fd, data + off, size - off);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    off += size_t(n);
  }
  return true;
}

// Reads the key file. A file another user owns or may read is refused: its
// key can no longer be taken as the user's own.
bool ReadKey(const fs::path& path, Key& key) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0;
  // Checked on the open descriptor, so the file judged is the file read. Mode 0640 & 077 leaves
  // 040 and is refused; 0600 leaves 0.
  if (ok && (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0)) {
    errno = EPERM;
    ok = false;
  }
  if (ok && st.st_size != static_cast<off_t>(KEY_SIZE)) {
    errno = EINVAL;
    ok = false;
  }
  if (ok) ok = ReadAll(fd, key.bytes.data(), key.bytes.size());
  int saved = errno;
  ::close(fd);
  errno = saved;
  return ok;
}

// Writes a new key beside the target and links it into place, so that two
// processes starting at once agree on one key and nobody reads a half-written
// file.
bool CreateKey(const fs::path& path) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  if (ec) {
    errno = ec.value();
    return false;
  }
  // The temporary file sits in the key's own folder because a hard link cannot cross file systems.
  std::string tmpl = path.string() + ".XXXXXX";
  int fd = ::mkstemp(tmpl.data());  // mode 0600
  if (fd < 0) return false;
  Key fresh;
  randombytes_buf(fresh.bytes.data(), fresh.bytes.size());
  bool ok = ::fchmod(fd, 0600) == 0 && WriteAll(fd, fresh.bytes.data(), fresh.bytes.size()) && ::fsync(fd) == 0;
  int saved = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    saved = errno;
  }
  // Unlike rename, link fails when the target exists, so a key already in place is never
  // overwritten.
  if (ok && ::link(tmpl.c_str(), path.c_str()) != 0) {
    saved = errno;
    ok = saved == EEXIST;  // another process was first: its key holds
  }
  ::unlink(tmpl.c_str());
  errno = saved;
  return ok;
}

bool LoadKey(Key& key, bool create) {
  fs::path path = DataProtectKeyFile();
  if (ReadKey(path, key)) return true;
  if (errno != ENOENT || !create) return false;
  // The key is read back from the file, since the one in place may be another process's and not
  // the one just generated.
  return CreateKey(path) && ReadKey(path, key);
}

std::vector<uint8_t> AssociatedData(const std::vector<uint8_t>& entropy) {
  std::vector<uint8_t> ad;
  ad.reserve(entropy.size() + 1);
  ad.push_back(DATAPROTECT_VERSION);
  ad.insert(ad.end(), entropy.begin(), entropy.end());
  return ad;
}

}  // namespace

fs::path DataProtectKeyFile() { return Profile::UserDir() / "login.key"; }

void WipeMemory(void* data, size_t size) {
  if (data && size) sodium_memzero(data, size);
}

void WipeString(std::string& s) {
  WipeMemory(s.data(), s.size());
  s.clear();
}

bool ProtectData(const std::string& plain, const std::vector<uint8_t>& entropy, std::vector<uint8_t>& blob) {
  blob.clear();
  if (!InitSodium()) return false;
  Key key;
  if (!LoadKey(key, true)) return false;
  std::vector<uint8_t> ad = AssociatedData(entropy);
  // For a plain text of 10 bytes: 1 + 24 + 10 + 16 = 51 bytes.
  blob.resize(1 + NONCE_SIZE + plain.size() + TAG_SIZE);
  blob[0] = DATAPROTECT_VERSION;
  uint8_t* nonce = blob.data() + 1;
  randombytes_buf(nonce, NONCE_SIZE);
  unsigned long long written = 0;
  crypto_aead_xchacha20poly1305_ietf_encrypt(nonce + NONCE_SIZE, &written,
                                             reinterpret_cast<const uint8_t*>(plain.data()), plain.size(),
                                             ad.data(), ad.size(), nullptr, nonce, key.bytes.data());
  blob.resize(1 + NONCE_SIZE + size_t(written));
  return true;
}

bool UnprotectData(const std::vector<uint8_t>& blob, const std::vector<uint8_t>& entropy, std::string& plain) {
  WipeString(plain);
  if (!InitSodium()) return false;
  // The shortest blob, that of an empty text, has 41 bytes; this also keeps the size subtractions
  // below from wrapping.
  if (blob.size() < 1 + NONCE_SIZE + TAG_SIZE || blob[0] != DATAPROTECT_VERSION) {
    errno = EBADMSG;
    return false;
  }
  Key key;
  // Opening never creates a key: a fresh key could open nothing.
  if (!LoadKey(key, false)) return false;
  std::vector<uint8_t> ad = AssociatedData(entropy);
  const uint8_t* nonce = blob.data() + 1;
  const uint8_t* cipher = nonce + NONCE_SIZE;
  size_t cipherSize = blob.size() - 1 - NONCE_SIZE;
  plain.resize(cipherSize - TAG_SIZE);
  unsigned long long read = 0;
  if (crypto_aead_xchacha20poly1305_ietf_decrypt(reinterpret_cast<uint8_t*>(plain.data()), &read, nullptr, cipher,
                                                 cipherSize, ad.data(), ad.size(), nonce, key.bytes.data()) != 0) {
    // Clears whatever the failed call left in the buffer, so unauthenticated text never reaches
    // the caller.
    WipeString(plain);
    errno = EBADMSG;
    return false;
  }
  plain.resize(size_t(read));
  return true;
}

}  // namespace plt
