#include "tlymmn/workspace/mrulist.h"

namespace mrulist {

namespace {
// Little-endian raw bytes, as the values were stored on the original platform.
void PutLE(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
uint32_t GetLE(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
}  // namespace

bool Read(plt::Profile& p, const std::string& section, const std::string& key, uint32_t& out) {
  std::vector<uint8_t> raw;
  if (!p.GetBinary(section, key, raw) || raw.size() != 4) return false;
  out = GetLE(raw.data());
  return true;
}

bool Read(plt::Profile& p, const std::string& section, const std::string& key, DsEntryPair& out) {
  std::vector<uint8_t> raw;
  if (!p.GetBinary(section, key, raw) || raw.size() != 8) return false;
  out.first = static_cast<int32_t>(GetLE(raw.data()));
  out.second = static_cast<int32_t>(GetLE(raw.data() + 4));
  return true;
}

bool Read(plt::Profile& p, const std::string& section, const std::string& key, std::string& out) {
  if (!p.HasValue(section, key)) return false;
  out = p.GetString(section, key, "");
  return !out.empty();
}

bool Write(plt::Profile& p, const std::string& section, const std::string& key, uint32_t v) {
  std::vector<uint8_t> raw;
  PutLE(raw, v);
  return p.WriteBinary(section, key, raw);
}

bool Write(plt::Profile& p, const std::string& section, const std::string& key, const DsEntryPair& v) {
  std::vector<uint8_t> raw;
  PutLE(raw, static_cast<uint32_t>(v.first));
  PutLE(raw, static_cast<uint32_t>(v.second));
  return p.WriteBinary(section, key, raw);
}

bool Write(plt::Profile& p, const std::string& section, const std::string& key, const std::string& v) {
  return p.WriteString(section, key, v);
}

}  // namespace mrulist
