// Keeps the embedded repository usable: its database is an SQLite file, so
// the SQLite ODBC driver must be installed. A missing driver is reported with
// the package that provides it; nothing is ever downloaded or run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "qvcom/report/qvnotifyholder.h"

class COstrelUtil : public IQVNotifyHolder {
 public:
  // The Debian package that installs and registers the driver.
  static constexpr const char* EMBEDDED_DRIVER_PACKAGE = "libsqliteodbc";

  static COstrelUtil& Get();
  ~COstrelUtil() override = default;

  // 0 when the embedded repository's driver is installed; -1 when it is not
  // (reported, with what to install) or the driver list cannot be read.
  int32_t CheckEmbeddedDriver();
  // The drivers the driver manager knows; false when it cannot list them.
  static bool GetInstalledDrivers(std::vector<std::string>& out);

 protected:
  COstrelUtil() = default;
};
