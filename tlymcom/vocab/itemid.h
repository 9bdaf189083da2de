// Type names the schema-object data objects give the columns of their own
// result sets.
#pragma once

#include <cstdint>

class IOstrelItemID {
 public:
  static constexpr const char* VARCHAR = "varchar";  // SQL type 12
  static constexpr const char* TEXT = "text";        // SQL type -1
  static constexpr int64_t TEXT_SZ = 10000;
  static constexpr const char* INTEGER = "integer";
  static constexpr const char* SMALLINT = "smallint";
  static constexpr const char* BIGINT = "big int";
  static constexpr const char* SIZE_T_INT = "big int";  // 64-bit counts and positions
  static constexpr int16_t SQL_SIZE_T_INT = -5;

  IOstrelItemID() = default;
  virtual ~IOstrelItemID() = default;
};
