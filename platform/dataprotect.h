// Protection of small secrets (stored logins) for the current user: sealed
// with authenticated encryption under a random key that belongs to the user
// and lives in a file only the user may read. A blob sealed by one user, or
// with other associated data (the caller's "entropy"), or changed in any
// byte, does not open.
//
// Blob layout: one version byte, the nonce, then the cipher text with its
// authentication tag. The version byte and the entropy are authenticated with
// the text, so neither can be swapped without the check failing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace plt {

// The layout this program writes.
constexpr uint8_t DATAPROTECT_VERSION = 1;

// The user's key file: <user config folder>/login.key, mode 0600. Created with
// a fresh random key on first use; an existing file is never replaced, since
// every sealed login depends on it.
std::filesystem::path DataProtectKeyFile();

// Seals plain under the user's key with entropy as associated data. False on
// failure with errno set (the key file could not be made or read).
bool ProtectData(const std::string& plain, const std::vector<uint8_t>& entropy, std::vector<uint8_t>& blob);

// Opens a blob of ProtectData. False with errno EBADMSG when the blob is not
// one of ours, is damaged, was sealed under another key or with other
// entropy; other errno values when the key file is missing or unusable. The
// output is wiped and emptied on failure.
bool UnprotectData(const std::vector<uint8_t>& blob, const std::vector<uint8_t>& entropy, std::string& plain);

// Overwrites memory with zeros in a way the compiler cannot drop.
void WipeMemory(void* data, size_t size);
void WipeString(std::string& s);

}  // namespace plt
