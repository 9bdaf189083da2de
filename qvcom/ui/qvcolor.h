// Colour conversions between RGB and hue, lightness and saturation on a
// caller-chosen scale (display code derives lighter or greyer variants with
// them), and the version query of a system library.
#pragma once

#include <cstdint>

// A colour reference: 0x00BBGGRR.
using QVCOLORREF = uint32_t;
constexpr QVCOLORREF QVRGB(uint8_t r, uint8_t g, uint8_t b) {
  return QVCOLORREF(r) | (QVCOLORREF(g) << 8) | (QVCOLORREF(b) << 16);
}
constexpr uint8_t QVGetRValue(QVCOLORREF c) { return uint8_t(c & 0xFF); }
constexpr uint8_t QVGetGValue(QVCOLORREF c) { return uint8_t((c >> 8) & 0xFF); }
constexpr uint8_t QVGetBValue(QVCOLORREF c) { return uint8_t((c >> 16) & 0xFF); }

// Hue, lightness and saturation as bytes from 0 to scale (at most 255).
void RGBtoHLS(QVCOLORREF rgb, uint8_t& hue, uint8_t& lightness, uint8_t& saturation, int scale);
QVCOLORREF HLStoRGB(int hue, int lightness, int saturation, int scale);

// (major mod 65536) * 65536 + (minor mod 65536) of a library that exports the
// version query; 0 when it cannot be loaded or does not answer.
uint32_t GetDllVersion(const char* fileName);
