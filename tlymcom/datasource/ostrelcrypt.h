// Sealing and opening of the stored logins, and the gate that limits how many
// openings run at the same time (pools that open many connections at once
// queue here).
//
// Every login of a profile is sealed with the profile's entropy as associated
// data: a random value made on the profile's first sealing and kept in the
// profile ("Crypt", "LogInfoEntropy"), so a login copied into another profile
// does not open there. It is not secret; it only has to stay the same for the
// life of the profile.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <semaphore>
#include <string>
#include <vector>

namespace plt {
class Profile;
}

class COstrelCrypt {
 public:
  static constexpr const char* REG_SEC_CRYPT = "Crypt";
  static constexpr const char* REG_ENTRY_UNPROTECT_MAX = "UnprotectMax";
  static constexpr const char* REG_ENTRY_ENTROPY = "LogInfoEntropy";
  // 7 lower-case letters and 4 bytes.
  static constexpr size_t ENTROPY_SIZE = 11;

  // The process-wide gate; its size is read from the application profile on first use.
  static COstrelCrypt& Get();
  virtual ~COstrelCrypt() = default;
  COstrelCrypt(const COstrelCrypt&) = delete;
  COstrelCrypt& operator=(const COstrelCrypt&) = delete;

  // Seals login text with the profile's entropy (made when the profile has
  // none yet). False with errno set on failure; nothing is reported here.
  bool Protect(plt::Profile& profile, const std::string& plain, std::vector<uint8_t>& blob);
  // Opens a sealed login through the gate. False with errno set on failure
  // (EBADMSG: damaged, foreign or sealed for another profile).
  bool Unprotect(plt::Profile& profile, const std::vector<uint8_t>& blob, std::string& plain);

  // The profile's entropy; made and stored when create is set and there is
  // none. Empty when it is absent (or cannot be stored).
  static std::vector<uint8_t> GetLogInfoEntropy(plt::Profile& profile, bool create);

  // How many openings may run at once ("UnprotectMax"; 0 or less counts as 2).
  uint32_t GetUnprotectMax() const { return m_nMax; }

 protected:
  explicit COstrelCrypt(int32_t unprotectMax);

 private:
  uint32_t m_nMax;
  std::unique_ptr<std::counting_semaphore<>> m_pSemaphore;
};
