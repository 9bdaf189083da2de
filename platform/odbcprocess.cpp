#include "platform/odbcprocess.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdlib>
#include <mutex>

namespace plt {

namespace {

std::atomic<bool> g_statsOff{false};

// PostgreSQL's driver takes its client encoding from PGCLIENTENCODING and,
// when that is not set, works it out on every connect by calling
// setlocale(LC_CTYPE, ""): that puts the process's character type back to the
// environment's, undoing the UTF-8 one the program chose for the text it hands
// to drivers, and frees the locale name another thread's connect may be
// reading at that moment. The program speaks UTF-8 to every driver, so the
// variable says so before anything connects; a value the user set is kept.
// Set while the program loads, before any thread runs: setenv is not safe
// beside another thread's getenv.
const bool g_clientEncodingSet = [] { return ::setenv("PGCLIENTENCODING", "UTF8", 0) == 0; }();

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
  (void)g_clientEncodingSet;
  static std::once_flag once;
  std::call_once(once, Prepare);
}

bool SqliteMemoryStatisticsOff() { return g_statsOff.load(); }

}  // namespace plt
