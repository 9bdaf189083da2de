// The pictures the HTML reports place: the row and column placeholders, the
// key mark, the blank item picture and a database picture for each DBMS the
// data sources show. They join the resource chain under their bitmap numbers
// unless the program already registered those numbers.
#pragma once

#include <cstdint>

void RegisterSaveAsHTMLImages();
// The picture of a DBMS image id (as its image info names it).
void RegisterSaveAsHTMLDbmsImage(uint32_t imageId);
// A picture for an item or column image id the program carries no picture
// for (a small grid), so that a report never names a missing file.
void RegisterSaveAsHTMLItemImage(uint32_t imageId);
