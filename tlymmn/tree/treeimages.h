// The pictures the workspace tree and the tabs draw, for a program whose
// resources do not carry them: the workspace, folders, object kinds,
// database products, the lower views and the schedule marks from the icon
// theme by meaning; the busy animation (the theme's refresh arrows turning)
// and the sides' state glyphs at every DPI step. Registered by id, and used
// only where the id has no resource of its own.
#pragma once

#include <cstdint>
#include <vector>

void RegisterTreeImages();
// The ids of the pictures taken from the icon theme, lowest first.
std::vector<uint32_t> GetTreeImageIds();
