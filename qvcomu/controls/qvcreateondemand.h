// Windows that their owner creates only when they are first needed (a pane
// of a tab control when its tab is first shown).
#pragma once

#include <wx/gdicmn.h>

class wxWindow;

class IQVCreateOnDemand {
 public:
  virtual ~IQVCreateOnDemand() = default;

  // Creates the window in the rectangle of the parent; false when it failed.
  virtual bool CreateOnDemand(wxWindow* parent, const wxRect& rect) { return false; }
  // The control id the window is created with; -1 when it is not made on demand.
  virtual int GetCreateOnDemandID() const { return -1; }
  // Whether the window exists.
  virtual bool IsCreated() const = 0;

  bool IsCreateOnDemand() const { return GetCreateOnDemandID() != -1; }
  bool IsCreateOnDemandPending() const { return IsCreateOnDemand() && !IsCreated(); }
};
