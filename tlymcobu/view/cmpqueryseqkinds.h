// The query, sequence and sequence-list kinds open in their own windows:
// the program hands the window constructors to the kinds once their facades
// are registered, and takes them back at the end.
#pragma once

class COstrelBase;
class IOstrelItemWnd;

class COstrelCmpQuerySeqViewKinds {
 public:
  static void Register();
  static void Unregister();
  // The window of a query's, sequence's or sequence list's facade (not yet
  // created, in the main tab control); null for any other facade.
  static IOstrelItemWnd* CreateView(COstrelBase* fcd);
};
