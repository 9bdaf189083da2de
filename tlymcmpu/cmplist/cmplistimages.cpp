#include "tlymcmpu/cmplist/cmplistimages.h"

#include <algorithm>
#include <mutex>

#include "qvcom/ui/qvthemeimage.h"
#include "tlymmn/listctrl/headerctrlbase.h"
#include "tlymmn/tree/treeimages.h"

namespace {
// The pictures of the lists' own, by meaning.
const struct {
  uint32_t id;
  const char* names[2];
} kImages[] = {
    {CHeaderCtrlBase::KEY_IMAGE_ID, {"dialog-password", "changes-prevent"}},  // a key column
};
// Drawn too, registered with the workspace tree's: columns, primary-key
// columns, and the object kinds a value map may show.
constexpr uint32_t kTreeIds[] = {15360, 15375, 15570, 15600, 15660};
}  // namespace

void RegisterCmpListImages() {
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterTreeImages();
    for (const auto& image : kImages) QVRegisterThemeImage(image.id, {image.names[0], image.names[1]});
  });
}

std::vector<uint32_t> GetCmpListImageIds() {
  RegisterCmpListImages();
  std::vector<uint32_t> ids(std::begin(kTreeIds), std::end(kTreeIds));
  for (const auto& image : kImages) ids.push_back(image.id);
  std::sort(ids.begin(), ids.end());
  return ids;
}
