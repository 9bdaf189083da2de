// The pictures the HTML reports place: the row and column placeholders, the
// key mark and the blank item picture. They join the resource chain under
// their bitmap numbers unless the program already registered those numbers.
#pragma once

void RegisterSaveAsHTMLImages();
