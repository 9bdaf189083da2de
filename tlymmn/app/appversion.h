// The program's own version and build date, fixed when it is built.
#pragma once

#include <cstdint>
#include <ctime>

struct tagAppVersion {
  uint32_t m_nMajor = 0;
  uint32_t m_nMinor = 0;
  uint32_t m_nBuild = 0;
  uint32_t m_nRevision = 0;
};

tagAppVersion GetAppVersion();
// The build date as a local calendar date (time of day 0).
std::tm GetAppBuildDate();
