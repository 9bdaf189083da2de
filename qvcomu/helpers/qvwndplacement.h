// The placement of a top-level window as the profile keeps it: the binary
// value "WNDPL", 44 bytes of eleven little-endian 32-bit numbers in the order
// of the platform placement record (length, flags, show command, minimized
// position, maximized position, normal rectangle as left, top, right,
// bottom). The rectangle is in screen coordinates at 96 DPI.
#pragma once

#include <wx/gdicmn.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct tagQVWindowPlacement {
  static constexpr size_t SIZE = 44;
  static constexpr uint32_t SW_SHOWNORMAL = 1;
  static constexpr uint32_t SW_SHOWMINIMIZED = 2;
  static constexpr uint32_t SW_SHOWMAXIMIZED = 3;
  static constexpr const char* REG_ENTRY = "WNDPL";

  uint32_t length = SIZE;
  uint32_t flags = 0;
  uint32_t showCmd = SW_SHOWNORMAL;
  wxPoint ptMinPosition{-1, -1};
  wxPoint ptMaxPosition{-1, -1};
  wxRect rcNormalPosition;

  std::vector<uint8_t> ToBytes() const;
  // False, leaving the record as it was, unless the value is exactly 44 bytes.
  bool FromBytes(const std::vector<uint8_t>& bytes);

  // The value "WNDPL" of the profile section; false when it is missing or is
  // not 44 bytes long.
  bool Read(const std::string& section);
  bool Write(const std::string& section) const;
};
