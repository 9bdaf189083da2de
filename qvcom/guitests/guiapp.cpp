/*
 * Supplies the application object for the window tests and one turn of the event loop, run on the
 * active loop or else a static one.
 */
#include "guiapp.h"

#include <wx/app.h>
#include <wx/evtloop.h>

wxApp* CreateTestApp() { return new TestApp; }

TestApp& GetTestApp() { return *static_cast<TestApp*>(wxTheApp); }

bool PumpOnce() {
  static wxGUIEventLoop loop;
  wxEventLoopBase* active = wxEventLoopBase::GetActive();
  wxEventLoopActivator act(active ? active : &loop);
  wxEventLoopBase* l = wxEventLoopBase::GetActive();
  bool any = false;
  while (l->Pending()) any |= l->Dispatch();
  wxTheApp->ProcessPendingEvents();
  return any;
}
