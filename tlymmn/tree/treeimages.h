// The pictures the workspace tree draws, for a program whose resources do
// not carry them: the workspace, folders, object kinds, database drums, the
// busy animation, the sides' state glyphs and the schedule marks, each at
// every DPI step, registered by id only where the id has no resource yet.
#pragma once

void RegisterTreeImages();
