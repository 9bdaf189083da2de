// The views of the schema-object comparisons: the base every schema-object
// page stands on (it shows a script-as result in its dialog), the view of a
// list of objects (pairs selected objects into new tree nodes, keeps the
// folder order after a sort, fetches the main list for a list of new
// objects) and the view of one object's metadata (a status strip, retrieves
// by itself only under a facade of one object, Add To Tree to the side that
// holds the selection).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tlymcmpu/view/wndostrelcmpdyn.h"
#include "tlymcobu/cmplist/listctrlostrelcmpschobj.h"

class COstrelCmpDBObj;
class COstrelCmpSchObjLs;
class COstrelCmpSchObjMetaData;
class COstrelScriptAs;
class CWndOstrelCmpObjAncFcd;
class CWndOstrelPropertyPane;
class wxWindow;

// What showing a script-as result needs of its dialog: the program's
// script-as dialog unless another maker is installed. Destroyed, it takes a
// window never shown (and the engine) with it; a shown one lives on.
class IOstrelScriptAsDialog {
 public:
  virtual ~IOstrelScriptAsDialog() = default;
  // Creates the window (without a parent): false when it cannot be.
  virtual bool Create() = 0;
  virtual void Show() = 0;
  virtual wxWindow* GetWindow() = 0;
};

// The open-dialog parameters of a script-as result.
struct tagScriptAsDialogParam {
  std::string m_strTitle;    // the item name
  std::string m_strText2;    // the side's title
  uint32_t m_nIcon = 900;    // the application's icon
  uint32_t m_nFlags = 1;
  uint32_t m_nDlgFlags = 0;  // 0x20000 when the side's scripts may update
  uint32_t m_nTemplate = 6011;
};

class CWndOstrelCmpSchObjBase : public CWndOstrelCmpDBObj {
 public:
  static constexpr uint32_t SCRIPTAS_ALLOW_UPDATE = 0x20000;
  static constexpr int32_t RESULT_STOPPED = 0x1000;
  // Makes the dialog over the engine (which it then owns); null when it
  // cannot. Null: the program's own dialog.
  using ScriptAsDialogMaker =
      std::function<std::unique_ptr<IOstrelScriptAsDialog>(std::unique_ptr<COstrelScriptAs>&, const tagScriptAsDialogParam&)>;
  static void SetScriptAsDialogMaker(ScriptAsDialogMaker maker);
  static bool HasScriptAsDialogMaker();

  CWndOstrelCmpSchObjBase(COstrelCmpDBObj* cmp, COstrelCmpObjAncFcd* top);
  COstrelCmpDBObj* GetCmpDBObj() const { return m_pCmpDBObj; }
  COstrelCmpObjAncFcd* GetCmpObjAncFcd() const { return GetTop(); }
  // The owning top view's window (null outside one).
  CWndOstrelCmpObjAncFcd* GetWndTop() const { return m_pWndTop; }
  void SetWndTop(CWndOstrelCmpObjAncFcd* top) { m_pWndTop = top; }

  // The script-as worker ended: the engine comes back with its result. A
  // failed or stopped run frees it; otherwise its dialog shows it (flag
  // 0x20000 when the side may update). A dialog that cannot be made or
  // created is reported and the engine freed. 0.
  virtual intptr_t OnScriptAsXMLThreadEnd(intptr_t result, std::unique_ptr<COstrelScriptAs> engine);
  // Makes, creates and shows the script-as dialog over the engine (which it
  // then owns) as a popup of the facade: its window, or null when it could
  // not be made or created (reported; the dialog and the engine freed).
  wxWindow* OpenScriptAsDialog(std::unique_ptr<COstrelScriptAs>& engine, const tagScriptAsDialogParam& param);
  // Whether the side's scripts may update: the object facade's answer.
  virtual bool GetEffectivePropertyAllowUpdate(int side) const;
  // The dialog the last result opened (null when none did).
  wxWindow* GetLastScriptAsDialog() const { return m_pLastScriptAs; }
  // The parameters the last result's dialog was made with.
  const tagScriptAsDialogParam& GetLastScriptAsParam() const { return m_lastScriptAs; }

 protected:
  intptr_t OnMessage(const plt::Message& msg) override;

 private:
  COstrelCmpDBObj* m_pCmpDBObj;
  CWndOstrelCmpObjAncFcd* m_pWndTop = nullptr;
  wxWindow* m_pLastScriptAs = nullptr;
  tagScriptAsDialogParam m_lastScriptAs;
};

class CWndOstrelCmpSchObjLs : public CWndOstrelCmpSchObjBase, public IOstrelCmpSchObjLsView {
 public:
  static constexpr int ID_ADD_TO_TREE = 144;
  using RowPairs = IOstrelCmpSchObjLsView::RowPairs;

  CWndOstrelCmpSchObjLs(COstrelCmpSchObjLs* cmp, COstrelCmpObjAncFcd* top);
  COstrelCmpSchObjLs* GetCmpSchObjLs() const { return m_pCmpLs; }
  bool IsRetrieveOnDemand() const override { return true; }
  // The side list of a concrete list view.
  virtual CListCtrlOstrelCmpSchObjLs* GetListCtrl(int side) const = 0;

  // The selected rows of both lists as pairs (-1 for a side without one):
  // one-sided when only one side has a selection, i-th with i-th when both
  // have as many, every side-0 row with every side-1 row otherwise.
  size_t GetSelectedRowPairs(RowPairs& pairs) const override;
  CWndOstrelCmpDBObj* GetWndCmpDBObjLs() override { return this; }
  static void MakeRowPairs(const std::vector<int32_t>& rows0, const std::vector<int32_t>& rows1, RowPairs& pairs);
  // Adds each selected pair below the tree's selected node: the nodes added.
  size_t OnAddToTree();
  bool OnUpdateAddToTree() const;
  bool OnCmd(int id) override;
  bool OnUpdateCmd(int id) const override;

  void OnPreRetrieve(NODE* node, bool silent) override;
  void OnPostRetrieve(NODE* node) override;
  // The lists take their columns again once the run laid out the rows.
  void OnMainCompareEnded(uintptr_t wParam, intptr_t lParam) override;
  // After a sort that ended well: the list's order becomes the folder's.
  void OnRowSortEnded(intptr_t result) override;
  // Flag bits 1 and 2 (a sort the user did not ask for) store no order.
  void OnRowSortEnded(intptr_t result, uint32_t flags);
  // The order the last sort stored (empty when it stored none).
  const std::vector<NODE*>& GetLastFolderOrder() const { return m_vLastOrder; }
  CWndOstrelPropertyGrid* CreateAdvancedGrid(CWndOstrelProperty* page) override;
  // A list of new objects fetches its main list first.
  void OnIdleUpdateCmdUI() override;
  int GetMainListRetrieves() const { return m_nMainRetrieves; }

 private:
  COstrelCmpSchObjLs* m_pCmpLs;
  std::vector<NODE*> m_vLastOrder;
  int m_nMainRetrieves = 0;
};

class CWndOstrelCmpSchObjMetaData : public CWndOstrelCmpSchObjBase {
 public:
  static constexpr int ID_ADD_TO_TREE = 144;

  CWndOstrelCmpSchObjMetaData(COstrelCmpSchObjMetaData* cmp, COstrelCmpObjAncFcd* top);
  COstrelCmpSchObjMetaData* GetCmpSchObjMD() const { return m_pCmpMD; }
  // Retrieves by itself only for one object; under a list it waits for the list.
  bool IsRetrieveOnDemand() const override;
  CWndOstrelPropertyGrid* GetWndGridCmpUpd() const override { return nullptr; }
  // The lists take their columns again: the sides' rows are laid out by the
  // run, after the stored settings named the columns.
  void OnMainCompareEnded(uintptr_t wParam, intptr_t lParam) override;
  // The side whose pane has selected rows (side 0 first); -1 when neither.
  int GetAddToTreeSide() const;
  // Add To Tree goes to that side's pane, else to the page's own node.
  void OnAddToTree();
  bool OnUpdateAddToTree() const;
  bool OnCmd(int id) override;
  bool OnUpdateCmd(int id) const override;

 private:
  COstrelCmpSchObjMetaData* m_pCmpMD;
};
