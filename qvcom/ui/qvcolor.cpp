#include "qvcom/ui/qvcolor.h"

#include <dlfcn.h>

#include <algorithm>

#include "qvcom/base/qvformat.h"
#include "qvcom/report/qvmsg.h"

void RGBtoHLS(QVCOLORREF rgb, uint8_t& hue, uint8_t& lightness, uint8_t& saturation, int scale) {
  const int M = scale;
  const int R = QVGetRValue(rgb), G = QVGetGValue(rgb), B = QVGetBValue(rgb);
  const int mx = std::max({R, G, B}), mn = std::min({R, G, B});
  const int L = (M * (mx + mn) + 255) / 510;
  lightness = uint8_t(L);
  if (mx == mn) {
    saturation = 0;
    hue = uint8_t((2 * M) / 3);
    return;
  }
  const int d = mx - mn, s = mx + mn;
  if (L <= M / 2) saturation = uint8_t((d * M + s / 2) / s);
  else saturation = uint8_t((d * M + (510 - s) / 2) / (510 - s));
  const int sixth = M / 6;
  const int Rd = ((mx - R) * sixth + d / 2) / d;
  const int Gd = ((mx - G) * sixth + d / 2) / d;
  const int Bd = ((mx - B) * sixth + d / 2) / d;
  int h;
  if (R == mx) h = Bd - Gd;
  else if (G == mx) h = M / 3 + Rd - Bd;
  else h = (2 * M) / 3 + Gd - Rd;
  // A negative hue goes round the circle of the scale (wrapping it on 8 bits
  // instead would turn magenta blue on any scale but 256).
  if (h < 0) h += M;
  if (h > M) h -= M;
  hue = uint8_t(h);
}

namespace {
int HueToValue(int M, int p, int q, float h) {
  const int sixth = M / 6, twelfth = M / 12, half = M / 2, twoThirds = (2 * M) / 3;
  if (h < 0) h += float(M);
  if (h > float(M)) h -= float(M);
  float v;
  if (h < float(sixth)) v = float(p) + (float(q - p) * h + float(twelfth)) / float(sixth);
  else if (h < float(half)) v = float(q);
  else if (h < float(twoThirds)) v = float(p) + ((float(twoThirds) - h) * float(q - p) + float(twelfth)) / float(sixth);
  else v = float(p);
  return int(v);
}
}  // namespace

QVCOLORREF HLStoRGB(int hue, int lightness, int saturation, int scale) {
  const int M = scale, half = M / 2, L = lightness, S = saturation;
  if (M <= 0) return 0;
  if (S == 0) {
    uint8_t c = uint8_t((L * 255) / M);
    return QVRGB(c, c, c);
  }
  int m2 = L <= half ? ((M + S) * L + half) / M : L + S - (L * S + half) / M;
  uint8_t M2 = uint8_t(m2);
  uint8_t M1 = uint8_t(2 * L - M2);
  auto channel = [&](float h) {
    uint8_t v = uint8_t(HueToValue(M, M1, M2, h));
    return uint8_t((v * 255 + half) / M);
  };
  uint8_t r = channel(float(hue + M / 3));
  uint8_t g = channel(float(hue));
  uint8_t b = channel(float(hue - M / 3));
  return QVRGB(r, g, b);
}

namespace {
struct DllVersionInfo {
  uint32_t cbSize;
  uint32_t dwMajorVersion;
  uint32_t dwMinorVersion;
  uint32_t dwBuildNumber;
  uint32_t dwPlatformID;
};
static_assert(sizeof(DllVersionInfo) == 20);
using DllGetVersionProc = int32_t (*)(DllVersionInfo*);
}  // namespace

uint32_t GetDllVersion(const char* fileName) {
  const char* name = fileName ? fileName : "";
  void* lib = ::dlopen(name, RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::ERR,
                                 QVFormatMessage("Failed to load %1!s! for checking DLL version", {name}).c_str(),
                                 "LoadLibrary", 0, "GetDllVersion", 0);
    return 0;
  }
  uint32_t result = 0;
  auto proc = reinterpret_cast<DllGetVersionProc>(::dlsym(lib, "DllGetVersion"));
  if (!proc) {
    CQVMsg::Get().SetLastMessage(MSGTYPE::WARNING,
                                 QVFormatMessage("%1!s! does not support DllGetVersion", {name}).c_str(),
                                 "DllGetVersion", 0, "GetDllVersion", 0);
  } else {
    DllVersionInfo info{};
    info.cbSize = sizeof info;
    if (proc(&info) < 0) CQVMsg::Get().GetLastError("DllGetVersion", "GetDllVersion", 0x2, nullptr);
    else result = ((info.dwMajorVersion & 0xFFFF) << 16) + (info.dwMinorVersion & 0xFFFF);
  }
  ::dlclose(lib);
  return result;
}
