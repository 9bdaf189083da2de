// The executable's resources of the main window: its menu bar and context
// menus, its two accelerator tables, its toolbar with the pictures of its commands,
// and the strings the frame shows. Registered once into the resource chain.
#pragma once

namespace tlyapp {

void RegisterMainFrameResources();

}  // namespace tlyapp
