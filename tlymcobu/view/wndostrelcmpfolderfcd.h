// The windows of a folder of a database comparison and of the comparison's
// root: the schema-object window whose contents page is the folder view,
// with a page for each metadata comparison the folder runs over its objects
// (columns, keys, foreign keys both ways, indexes, privileges, checks,
// triggers, procedure columns); the root's window adds the data types the
// two databases offer.
#pragma once

#include <functional>

#include "tlymcobu/view/wndostrelcmpschobjfcd.h"

class COstrelCmpDBMSRootFcd;
class COstrelCmpFolderFcd;
class CWndOstrelCmpFolder;
class CWndOstrelTlymatchtype;

class CWndOstrelCmpFolderFcd : public CWndOstrelCmpSchObjFcd {
 public:
  static constexpr int ID_TOOLBAR_TABLE = 1387, ID_TOOLBAR_PROC = 1388;
  static constexpr int SLOT_COUNT = 9;
  // Makes the page of one metadata view over the window's folder facade,
  // not yet created (null: none). The kinds that have such a page install
  // their maker.
  using ViewMaker = std::function<CWndOstrelBase*(CWndOstrelCmpFolderFcd* top)>;
  static void SetViewMaker(const MAIN_VIEW& view, ViewMaker maker);
  // The views of the metadata pages, in the order they are made.
  static const MAIN_VIEW* const* GetSlotViews();

  explicit CWndOstrelCmpFolderFcd(COstrelCmpFolderFcd* fcd);
  ~CWndOstrelCmpFolderFcd() override;
  COstrelCmpFolderFcd* GetCmpFolderFcd() const { return m_pFolderFcd; }
  COstrelFcd* GetFcd() const override;
  // The folder view; null before the window is made.
  CWndOstrelCmpFolder* GetWndCmpMain() const { return m_pWndFolder; }
  // The page of a metadata view (null when none was made).
  CWndOstrelBase* GetSlotView(const MAIN_VIEW& view) const;
  void DestroyWindow() override;

 protected:
  bool CreateOnDemand(wxWindow* parent, const wxRect& rect) override;
  void OnInitWnd() override;
  // The folder view and the metadata pages: -1 when the folder view cannot be made.
  virtual int OnCreateFolder();
  // A made page created on demand in the page area and registered as a
  // page and a search target; false (and the page deleted) when it cannot be.
  bool AddPage(CWndOstrelBase* page);
  // A page taken out of the window and deleted with its window.
  void DeletePage(CWndOstrelBase* page);

 private:
  void BindFolderCommands();
  // The page the window makes of one of its facade's metadata comparisons.
  static ViewMaker DefaultPage(const MAIN_VIEW& view);
  COstrelCmpFolderFcd* m_pFolderFcd;
  CWndOstrelCmpFolder* m_pWndFolder = nullptr;
  CWndOstrelBase* m_pSlots[SLOT_COUNT] = {};
  bool m_bFolderFailed = false;
};

class CWndOstrelCmpDBMSRootFcd : public CWndOstrelCmpFolderFcd {
 public:
  static constexpr int ID_VIEW_DATATYPE = 5011;

  explicit CWndOstrelCmpDBMSRootFcd(COstrelCmpDBMSRootFcd* fcd);
  ~CWndOstrelCmpDBMSRootFcd() override;
  COstrelCmpDBMSRootFcd* GetCmpDBMSRootFcd() const { return m_pRootFcd; }
  CWndOstrelTlymatchtype* GetWndDatatype() const { return m_pWndDatatype; }
  void DestroyWindow() override;

  // The data types' page shown; enabled while the window has it, checked
  // while it shows.
  void OnViewDataType();
  void OnUpdateViewDataType(wxUpdateUIEvent& e) const;

 protected:
  int OnCreateFolder() override;

 private:
  COstrelCmpDBMSRootFcd* m_pRootFcd;
  CWndOstrelTlymatchtype* m_pWndDatatype = nullptr;
};

// The folder and root kinds open in these windows: the program hands the
// window constructors to the kinds once their facades are registered, and
// gives the kinds back what they had at the end.
class COstrelCmpFolderViewKinds {
 public:
  static void Register();
  static void Unregister();
  // The window of a folder's or root's facade: the root's window for a root
  // facade, the folder's for a folder facade; null for any other facade.
  static CWndOstrelCmpFolderFcd* CreateView(COstrelBase* fcd);
};
