// The comparison kinds whose pages show data open in the data view: the
// program hands the window constructor to the kinds once their facades are
// registered (a table's data, a query's data), and takes it back at the end.
#pragma once

class CWndOstrelCmpDBObj;
class COstrelBase;

class COstrelCmpViewKinds {
 public:
  static void Register();
  static void Unregister();
  // The data view of a kind's facade in the main tab control; null when the
  // facade holds no data comparison.
  static CWndOstrelCmpDBObj* CreateDataView(COstrelBase* fcd, COstrelBase* data);
};
