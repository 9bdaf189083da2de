// The application's name and version as the libraries without windows see
// them; the application base sets them and names its event source by them.
#pragma once

#include <string>

class CQVAppInfo {
 public:
  static std::string GetAppName();
  static void SetAppName(const std::string& name);
  static std::string GetVersion();
  static void SetVersion(const std::string& version);
  // The name, a blank and the version when one is set, then " x64".
  static std::string& GetEventLogSourceName(std::string& out);
};
