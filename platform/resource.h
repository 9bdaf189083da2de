// The application's resource chain: bitmaps and other binary resources found
// by numeric id. Libraries and the executable register their resources (the
// encoded image files) at start-up; later registrations of an id win, as the
// executable's resources come before the libraries' in the chain.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace plt {

using ResourceData = std::shared_ptr<const std::vector<uint8_t>>;

void RegisterResource(uint32_t id, std::vector<uint8_t> data);
void UnregisterResource(uint32_t id);
// The bytes of the resource, or null when no resource has the id.
ResourceData FindResource(uint32_t id);

}  // namespace plt
