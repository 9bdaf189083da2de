// Answers the version query the way a version-reporting system library does.
#include <cstdint>

struct DllVersionInfo {
  uint32_t cbSize;
  uint32_t dwMajorVersion;
  uint32_t dwMinorVersion;
  uint32_t dwBuildNumber;
  uint32_t dwPlatformID;
};

extern "C" __attribute__((visibility("default"))) int32_t DllGetVersion(DllVersionInfo* info) {
  if (!info || info->cbSize != sizeof(DllVersionInfo)) return int32_t(0x80070057);  // invalid argument
  info->dwMajorVersion = 6;
  info->dwMinorVersion = 16;
  info->dwBuildNumber = 1;
  info->dwPlatformID = 2;
  return 0;
}
