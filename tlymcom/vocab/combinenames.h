// Display names made of the two sides of a comparison, and value maps that
// show ODBC type codes by name.
#pragma once

#include <cstdint>
#include <map>
#include <string>

inline constexpr const char* NAME_SEP = " / ";

// Flags of CombineNames.
constexpr uint32_t CN_KEEP_SEP = 0x1;     // one empty name still gets the separator
constexpr uint32_t CN_BACKSLASH = 0x2;    // a single backslash separates the names
constexpr uint32_t CN_BOTH_NAMES = 0x5;   // names equal but for case are both written

const char* CombineNames(std::string& out, bool& sepUsed, const char* const names[2], uint32_t flags);
const char* CombineNames(std::string& out, const char* const names[2], uint32_t flags);
const char* CombineNames(std::string& out, bool& sepUsed, const std::string names[2], uint32_t flags);
const char* CombineNames(std::string& out, const std::string names[2], uint32_t flags);

// Type code (decimal text) to name, from the process-wide data-type table.
void PopulateSQLDataTypeMap(std::map<std::string, std::string>& map);
void PopulateSQLDatetimeSubMap(std::map<std::string, std::string>& map);
