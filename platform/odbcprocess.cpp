#include "platform/odbcprocess.h"

#include <dlfcn.h>
#include <pthread.h>
#include <sqlite3.h>

#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <string_view>
#include <system_error>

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

// SQLite's mutexes as its own Unix ones are (a pthread mutex, recursive for
// SQLITE_MUTEX_RECURSIVE, the static ones plain), with a switch that leaves
// a connection's mutex untaken while one thread alone uses the connection.
// The library calls these through its own table; the header only lends
// the types and numbers (the library is reached through dlsym alone).
struct SoloMutex {
  pthread_mutex_t m_mutex;
  std::atomic<bool> m_bSolo{false};
};

constexpr int kStaticMutexes = SQLITE_MUTEX_STATIC_VFS3 - SQLITE_MUTEX_RECURSIVE;
SoloMutex g_staticMutexes[kStaticMutexes] = {};
std::atomic<bool> g_soloMutexes{false};

int MutexInit() {
  for (SoloMutex& s : g_staticMutexes)
    if (pthread_mutex_init(&s.m_mutex, nullptr) != 0) return SQLITE_ERROR;
  return SQLITE_OK;
}
int MutexEnd() { return SQLITE_OK; }
sqlite3_mutex* MutexAlloc(int type) {
  if (type == SQLITE_MUTEX_FAST || type == SQLITE_MUTEX_RECURSIVE) {
    auto* s = new (std::nothrow) SoloMutex;
    if (!s) return nullptr;
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    if (type == SQLITE_MUTEX_RECURSIVE) pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
    const int rc = pthread_mutex_init(&s->m_mutex, &attr);
    pthread_mutexattr_destroy(&attr);
    if (rc != 0) {
      delete s;
      return nullptr;
    }
    return reinterpret_cast<sqlite3_mutex*>(s);
  }
  if (type > SQLITE_MUTEX_RECURSIVE && type <= SQLITE_MUTEX_STATIC_VFS3)
    return reinterpret_cast<sqlite3_mutex*>(&g_staticMutexes[type - SQLITE_MUTEX_RECURSIVE - 1]);
  return nullptr;
}
void MutexFree(sqlite3_mutex* p) {
  auto* s = reinterpret_cast<SoloMutex*>(p);
  pthread_mutex_destroy(&s->m_mutex);
  delete s;
}
void MutexEnter(sqlite3_mutex* p) {
  auto* s = reinterpret_cast<SoloMutex*>(p);
  if (!s->m_bSolo.load(std::memory_order_relaxed)) pthread_mutex_lock(&s->m_mutex);
}
int MutexTry(sqlite3_mutex* p) {
  auto* s = reinterpret_cast<SoloMutex*>(p);
  if (s->m_bSolo.load(std::memory_order_relaxed)) return SQLITE_OK;
  return pthread_mutex_trylock(&s->m_mutex) == 0 ? SQLITE_OK : SQLITE_BUSY;
}
void MutexLeave(sqlite3_mutex* p) {
  auto* s = reinterpret_cast<SoloMutex*>(p);
  if (!s->m_bSolo.load(std::memory_order_relaxed)) pthread_mutex_unlock(&s->m_mutex);
}
// Held and not-held are asked only by a library built for debugging, as
// the library's own Unix mutexes answer them only there.
const sqlite3_mutex_methods g_soloMethods = {MutexInit, MutexEnd,   MutexAlloc, MutexFree, MutexEnter,
                                             MutexTry,  MutexLeave, nullptr,    nullptr};

// The library's calls the function for REALs needs, from dlsym.
struct RealCalls {
  int (*valueType)(sqlite3_value*) = nullptr;
  double (*valueDouble)(sqlite3_value*) = nullptr;
  void (*resultText)(sqlite3_context*, const char*, int, void (*)(void*)) = nullptr;
  void (*resultValue)(sqlite3_context*, sqlite3_value*) = nullptr;
  int (*create)(sqlite3*, const char*, int, int, void*, void (*)(sqlite3_context*, int, sqlite3_value**),
                void (*)(sqlite3_context*, int, sqlite3_value**), void (*)(sqlite3_context*), void (*)(void*)) = nullptr;
};
RealCalls g_real;
std::atomic<bool> g_realFunctions{false};

// A REAL's shortest text that reads back as the same double, in a buffer
// of 32 bytes: SQLite's own "Inf" and "-Inf" for infinities (SQLite never
// stores a NaN), else digits as the C locale writes them.
int RealDigits(double d, char* buf) {
  if (std::isinf(d)) {
    const std::string_view t = d < 0 ? "-Inf" : "Inf";
    std::memcpy(buf, t.data(), t.size());
    return static_cast<int>(t.size());
  }
  const auto r = std::to_chars(buf, buf + 32, d);
  return r.ec == std::errc() ? static_cast<int>(r.ptr - buf) : -1;
}

// tly_whole_real(x): a REAL as the shortest text that reads back as the
// very same double; any other value as it is.
void WholeReal(sqlite3_context* ctx, int, sqlite3_value** v) {
  char buf[32];
  const int n = g_real.valueType(v[0]) == SQLITE_FLOAT ? RealDigits(g_real.valueDouble(v[0]), buf) : -1;
  if (n < 0) return g_real.resultValue(ctx, v[0]);
  g_real.resultText(ctx, buf, n, SQLITE_TRANSIENT);
}

// The connection the thread opened last: SQLite tells each new connection
// to the automatic extensions, on the thread that opens it. Each connection
// gets the function for REALs there.
thread_local void* t_lastOpened = nullptr;
int OnSqliteOpened(sqlite3* db, const char**, const sqlite3_api_routines*) {
  t_lastOpened = db;
  if (g_realFunctions.load(std::memory_order_acquire)) {
    constexpr int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    g_real.create(db, "tly_whole_real", 1, flags, nullptr, &WholeReal, nullptr, nullptr, nullptr);
  }
  return SQLITE_OK;
}

using DbMutexFn = sqlite3_mutex* (*)(sqlite3*);
using InterruptFn = void (*)(sqlite3*);
std::atomic<DbMutexFn> g_dbMutex{nullptr};
std::atomic<InterruptFn> g_interrupt{nullptr};

void Prepare() {
  // The library the SQLite driver links against, by its soname: loading it
  // here first makes the driver find this very instance when it is loaded.
  void* lib = dlopen("libsqlite3.so.0", RTLD_NOW | RTLD_GLOBAL);
  if (!lib) return;
  using ConfigFn = int (*)(int, ...);
  auto config = reinterpret_cast<ConfigFn>(dlsym(lib, "sqlite3_config"));
  auto threadsafe = reinterpret_cast<int (*)()>(dlsym(lib, "sqlite3_threadsafe"));
  g_interrupt.store(reinterpret_cast<InterruptFn>(dlsym(lib, "sqlite3_interrupt")));
  // SQLITE_MISUSE from a config once the library is initialised. The
  // mutexes are the library's own unless it is built with them and still
  // uninitialised.
  if (config && threadsafe && threadsafe() != 0 && config(SQLITE_CONFIG_MUTEX, &g_soloMethods) == SQLITE_OK) {
    g_dbMutex.store(reinterpret_cast<DbMutexFn>(dlsym(lib, "sqlite3_db_mutex")));
    g_soloMutexes.store(g_dbMutex.load() != nullptr);
  }
  if (config && config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK) g_statsOff.store(true);
  g_real.valueType = reinterpret_cast<decltype(g_real.valueType)>(dlsym(lib, "sqlite3_value_type"));
  g_real.valueDouble = reinterpret_cast<decltype(g_real.valueDouble)>(dlsym(lib, "sqlite3_value_double"));
  g_real.resultText = reinterpret_cast<decltype(g_real.resultText)>(dlsym(lib, "sqlite3_result_text"));
  g_real.resultValue = reinterpret_cast<decltype(g_real.resultValue)>(dlsym(lib, "sqlite3_result_value"));
  g_real.create = reinterpret_cast<decltype(g_real.create)>(dlsym(lib, "sqlite3_create_function_v2"));
  g_realFunctions.store(g_real.valueType && g_real.valueDouble && g_real.resultText && g_real.resultValue &&
                            g_real.create,
                        std::memory_order_release);
  // After every config: registering an extension initialises the library.
  using AutoExtFn = int (*)(void (*)());
  if (auto autoExt = reinterpret_cast<AutoExtFn>(dlsym(lib, "sqlite3_auto_extension")))
    autoExt(reinterpret_cast<void (*)()>(&OnSqliteOpened));
  // The handle stays open for the life of the process.
}

}  // namespace

void PrepareOdbcDrivers() {
  (void)g_clientEncodingSet;
  static std::once_flag once;
  std::call_once(once, Prepare);
}

bool SqliteMemoryStatisticsOff() { return g_statsOff.load(); }

bool SqliteRealFunctions() { return g_realFunctions.load(std::memory_order_acquire); }

bool SqliteSoloPossible() { return g_soloMutexes.load(); }

bool SetSqliteConnectionSolo(void* db, bool solo) {
  if (!db || !g_soloMutexes.load()) return false;
  sqlite3_mutex* m = g_dbMutex.load()(static_cast<sqlite3*>(db));
  if (!m) return false;
  reinterpret_cast<SoloMutex*>(m)->m_bSolo.store(solo, std::memory_order_release);
  return true;
}

void ForgetSqliteOpened() { t_lastOpened = nullptr; }

void* TakeSqliteOpened() {
  void* db = t_lastOpened;
  t_lastOpened = nullptr;
  return db;
}

void SqliteInterrupt(void* db) {
  if (InterruptFn f = g_interrupt.load(); f && db) f(static_cast<sqlite3*>(db));
}

}  // namespace plt
