// What the panes of a comparison window know of the window that owns them:
// the host interface a display and its panes reach the window through, and
// the redisplay request the display posts to its panes. The panes sit below
// the displays that lay them out, so these live apart from both.
#pragma once

#include <cstdint>

#include "platform/msgqueue.h"

class COstrelCmpBase;
class CWndOstrelStatus;
class SYNCID;
class wxWindow;

// The redisplay request a display posts to its panes: they redraw from the
// comparison's current state.
struct CCmpRedisplayMsg {
  static constexpr uint32_t kId = plt::WM_APP + 0x5B5;
};

// What a display needs of the comparison window that owns it.
class IOstrelCmpDisplayHost {
 public:
  virtual ~IOstrelCmpDisplayHost() = default;
  // The window, null while it does not exist.
  virtual wxWindow* GetDisplayWnd() = 0;
  virtual COstrelCmpBase* GetCmpBase() const = 0;
  virtual const SYNCID& GetSyncID() const = 0;
  virtual CWndOstrelStatus* GetWndStatus() const { return nullptr; }
  // Whether the window shows pane titles at all.
  virtual bool AllowShowTitle() const { return true; }
  // Whether the application shows status strips for this kind of view.
  virtual bool IsShowStatusBar() const;
  // The height of a title bar at the window's DPI.
  virtual int GetTitleCy() = 0;
};
