// The comparison kinds whose pages show data open in the data view: the
// program hands the window constructor to the kinds once their facades are
// registered (a table's data, a query's data), and takes it back at the end.
#pragma once

#include <functional>

class CWndOstrelCmpDBObj;
class CWndOstrelCmpObjAncFcd;
class CWndOstrelCmpTree;
class COstrelBase;
class COstrelCmpSettings;
class wxWindow;

class COstrelCmpViewKinds {
 public:
  // The column settings of a kind's data comparison (the layer that makes
  // the comparisons knows them); none when it has none.
  using ColSettingsOf = std::function<COstrelCmpSettings*(COstrelBase* data)>;
  static void Register(ColSettingsOf colSettings = {});
  static void Unregister();
  // The items page of a folder's or root's facade; null without a tree.
  static CWndOstrelCmpTree* CreateTreeView(COstrelBase* fcd);
  // The schema-object view of a folder's or root's facade, its items page
  // within; null when the facade is not a schema-object facade.
  static CWndOstrelCmpObjAncFcd* CreateObjAncView(COstrelBase* fcd);
  // The data view of a kind's facade in the main tab control; null when the
  // facade holds no data comparison.
  static CWndOstrelCmpDBObj* CreateDataView(COstrelBase* fcd, COstrelBase* data, const ColSettingsOf& colSettings = {});
  // The main tab control the pages of open items live in; null without a main view.
  static wxWindow* GetMainTabs();
};
