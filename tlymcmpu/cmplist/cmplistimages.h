// The pictures the comparison lists draw, for a program whose resources do
// not carry them: the key mark of key columns, the column and primary-key
// pictures of column pairs, the value-map pictures of a column of object
// kinds. Registered by id from the icon theme, as the workspace tree's are,
// and used only where the id has no resource of its own.
#pragma once

#include <cstdint>
#include <vector>

void RegisterCmpListImages();
// The ids the comparison lists draw, lowest first.
std::vector<uint32_t> GetCmpListImageIds();
