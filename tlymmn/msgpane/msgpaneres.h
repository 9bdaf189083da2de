// The menus, toolbar, strings and button pictures of the message panes.
#pragma once

void RegisterMsgPaneResources();
