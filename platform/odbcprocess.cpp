#include "platform/odbcprocess.h"

#include <dlfcn.h>

#include <atomic>
#include <mutex>

namespace plt {

namespace {

std::atomic<bool> g_statsOff{false};

void Prepare() {
  // The library the SQLite driver links against, by its soname: loading it
  // here first makes the driver find this very instance when it is loaded.
  void* lib = dlopen("libsqlite3.so.0", RTLD_NOW | RTLD_GLOBAL);
  if (!lib) return;
  using ConfigFn = int (*)(int, ...);
  auto config = reinterpret_cast<ConfigFn>(dlsym(lib, "sqlite3_config"));
  constexpr int kConfigMemStatus = 9;  // SQLITE_CONFIG_MEMSTATUS, takes an int
  constexpr int kOk = 0;               // SQLITE_OK; SQLITE_MISUSE once initialised
  if (config && config(kConfigMemStatus, 0) == kOk) g_statsOff.store(true);
  // The handle stays open for the life of the process.
}

}  // namespace

void PrepareOdbcDrivers() {
  static std::once_flag once;
  std::call_once(once, Prepare);
}

bool SqliteMemoryStatisticsOff() { return g_statsOff.load(); }

}  // namespace plt
