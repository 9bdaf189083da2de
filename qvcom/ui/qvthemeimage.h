// Images of the desktop's icon theme, chosen by name through the toolkit's
// art provider: the pictures of commands (toolbar buttons), of the kinds of
// tree node and of tabs. A name the theme lacks gives way to the next one of
// its list and at last to a generic icon, so nothing shows an empty slot.
#pragma once

#include <wx/bmpbndl.h>
#include <wx/image.h>

#include <cstdint>
#include <string>
#include <vector>

// Icon names of the theme (or the toolkit's art ids), best first.
using QVIconNames = std::vector<std::string>;

// The first of the names the theme draws, as a picture of width x height
// pixels (centred when the picture is not square); the generic fallbacks
// when none of them is drawn. Never a blank or one-coloured picture.
wxImage QVThemeImage(const QVIconNames& names, int width, int height);
// The same picture at any size and scale, `side` being its size at 100 %.
wxBitmapBundle QVThemeBundle(const QVIconNames& names, int side);

// An image resource made from the theme: `id + step` for each DPI step,
// `width` x `height` at 100 % and scaled by the step's factor, turned
// clockwise by `turn` radians (the frames of an animation). Read by
// QVLoadImageResource wherever no resource of the id is registered.
void QVRegisterThemeImage(uint32_t id, QVIconNames names, int width = 16, int height = 16, double turn = 0);
bool QVLoadThemeImage(uint32_t id, wxImage& out);
// The names registered for an id (the base id of its steps); false when none.
bool QVFindThemeImage(uint32_t id, QVIconNames& names);

// The picture of a command, shown on every toolbar that has the command.
void QVRegisterCommandImage(uint32_t cmdId, QVIconNames names);
bool QVHasCommandImage(uint32_t cmdId);
bool QVFindCommandImage(uint32_t cmdId, QVIconNames& names);
// The command's picture; a command without one gets the generic picture.
wxBitmapBundle QVCommandBundle(uint32_t cmdId, int side);

// Whether the theme (or the toolkit's art) draws a picture of the name, in
// full colour or in its one-colour form.
bool QVThemeHas(const std::string& name);

// Whether a picture shows nothing: missing, empty, wholly transparent, or a
// single colour over all its visible pixels.
bool QVIsBlankImage(const wxImage& img);
