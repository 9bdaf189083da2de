// The comparison kinds whose pages show data open in the data view: the
// program hands the window constructor to the kinds once their facades are
// registered (a table's data, a query's data), and takes it back at the end.
#pragma once

#include <functional>

class CWndOstrelCmpDBObj;
class CWndOstrelCmpTree;
class COstrelBase;
class COstrelCmpSettings;

class COstrelCmpViewKinds {
 public:
  // The column settings of a kind's data comparison (the layer that makes
  // the comparisons knows them); none when it has none.
  using ColSettingsOf = std::function<COstrelCmpSettings*(COstrelBase* data)>;
  static void Register(ColSettingsOf colSettings = {});
  static void Unregister();
  // The data view of a kind's facade in the main tab control; null when the
  // facade holds no data comparison.
  // The items page of a folder's or root's facade; null without a tree.
  static CWndOstrelCmpTree* CreateTreeView(COstrelBase* fcd);
  static CWndOstrelCmpDBObj* CreateDataView(COstrelBase* fcd, COstrelBase* data, const ColSettingsOf& colSettings = {});
};
