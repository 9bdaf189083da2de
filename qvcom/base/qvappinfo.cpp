/*
 * Keeps the application's name and version in two process-wide strings behind one mutex. The
 * getters return copies, so no caller holds a reference to text that another thread may replace.
 */
#include "qvcom/base/qvappinfo.h"

#include <mutex>

namespace {
std::mutex g_lock;
std::string g_name = "Tallymatch";
std::string g_version;
}  // namespace

std::string CQVAppInfo::GetAppName() {
  std::lock_guard g(g_lock);
  return g_name;
}

void CQVAppInfo::SetAppName(const std::string& name) {
  std::lock_guard g(g_lock);
  g_name = name;
}

std::string CQVAppInfo::GetVersion() {
  std::lock_guard g(g_lock);
  return g_version;
}

void CQVAppInfo::SetVersion(const std::string& version) {
  std::lock_guard g(g_lock);
  g_version = version;
}

std::string& CQVAppInfo::GetEventLogSourceName(std::string& out) {
  // Reads the strings directly: calling GetAppName here would lock the non-recursive mutex twice.
  std::lock_guard g(g_lock);
  out = g_name;
  if (!g_version.empty()) out += " " + g_version;
  out += " x64";
  return out;
}
