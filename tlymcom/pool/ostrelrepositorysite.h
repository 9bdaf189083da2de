// What the pools ask of the layer above them: the current repository pool
// (a repository connect may replace it), whether it is connected, and the
// image ids of the main program's bitmaps. The common facade installs itself
// when it is made and withdraws when it goes; without one a list pool works
// without a repository.
#pragma once

#include <cstdint>

class COstrelDsPoolRepository;

class IOstrelRepositorySite {
 public:
  virtual ~IOstrelRepositorySite() = default;

  virtual COstrelDsPoolRepository* GetRepositoryPool() const = 0;
  virtual bool IsConnectedToRepository() const = 0;
  // -1 when the name is unknown.
  virtual uint32_t GetImageID(const char* name) const = 0;

  // The installed site, or null.
  static void Set(IOstrelRepositorySite* site);
  static IOstrelRepositorySite* Get();
};
