/*
 * Turns a window placement into a flat byte record and back, and keeps that record in the
 * application profile. Write serializes with ToBytes before storing, while Read hands the fetched
 * bytes to FromBytes, which checks the length before it changes a field. The rectangle is stored
 * by its edges but held as position and size, so both directions convert.
 */
#include "qvcomu/helpers/qvwndplacement.h"

#include <algorithm>

#include "platform/profile.h"

namespace {

void Put(std::vector<uint8_t>& out, int32_t v) {
  const uint32_t u = uint32_t(v);
  // Shifting instead of copying memory gives the same bytes on a host of either byte order: 44
  // becomes 2C 00 00 00.
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(u >> (8 * i)));
}

int32_t Get(const std::vector<uint8_t>& in, size_t index) {
  uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= uint32_t(in[index * 4 + i]) << (8 * i);
  return int32_t(u);
}

}  // namespace

std::vector<uint8_t> tagQVWindowPlacement::ToBytes() const {
  std::vector<uint8_t> out;
  out.reserve(SIZE);
  const wxRect& r = rcNormalPosition;
  for (int32_t v : {int32_t(length), int32_t(flags), int32_t(showCmd), ptMinPosition.x, ptMinPosition.y,
                    ptMaxPosition.x, ptMaxPosition.y, r.x, r.y, r.x + r.width, r.y + r.height})
    Put(out, v);
  return out;
}

bool tagQVWindowPlacement::FromBytes(const std::vector<uint8_t>& bytes) {
  if (bytes.size() != SIZE) return false;
  length = uint32_t(Get(bytes, 0));
  flags = uint32_t(Get(bytes, 1));
  showCmd = uint32_t(Get(bytes, 2));
  ptMinPosition = wxPoint(Get(bytes, 3), Get(bytes, 4));
  ptMaxPosition = wxPoint(Get(bytes, 5), Get(bytes, 6));
  const int32_t left = Get(bytes, 7), top = Get(bytes, 8);
  // Widths computed in 64 bits: a damaged record must not overflow.
  const int64_t width = int64_t(Get(bytes, 9)) - left, height = int64_t(Get(bytes, 10)) - top;
  // Left -20 and right 380 give a width of 400; a right edge before the left one gives 0.
  rcNormalPosition = wxRect(left, top, int(std::clamp<int64_t>(width, 0, INT32_MAX)),
                            int(std::clamp<int64_t>(height, 0, INT32_MAX)));
  return true;
}

bool tagQVWindowPlacement::Read(const std::string& section) {
  std::vector<uint8_t> bytes;
  return plt::AppProfile().GetBinary(section, REG_ENTRY, bytes) && FromBytes(bytes);
}

bool tagQVWindowPlacement::Write(const std::string& section) const {
  return plt::AppProfile().WriteBinary(section, REG_ENTRY, ToBytes());
}
