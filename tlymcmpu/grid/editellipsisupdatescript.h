// The Pre Script and Post Script cells of the synchronize settings: a
// read-only edit that shows the name of the script attached to the side,
// whose "..." button opens the script dialog to choose or edit one, and
// whose menu detaches it. In direct mode a choice is stored at once; in
// detached mode (the synchronize dialog and wizard) it is only shown until
// the grid's Apply stores it.
//
// Scripts belong to a result set of the side: a plain data comparison has
// none, so opening does nothing there (-2).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "qvcomu/controls/qveditellipsis.h"

class CQVWndPropertyGrid;
class CWndOstrelCmpBase;
class IOstrelResultSet;
class SYNCITEM_SCRIPTTYPE;

class CEditEllipsisOstrelUpdateScript : public CQVEditEllipsis {
 public:
  static constexpr uint32_t IDR_MENU = 1438;
  static constexpr int ID_OPEN = 1911;
  static constexpr int ID_DETACH = 1912;
  static constexpr int ID_FILE_OPEN = 57601;
  static constexpr uint32_t ICON = 900;
  static constexpr int32_t CANCELLED = -2;
  static constexpr int TEXT_LIMIT = 256;

  // What the script dialog is asked: its parent, title, the script shown
  // first, the result set whose scripts it lists, the side and whether the
  // side may be written. The chosen script's id, or -2 when cancelled.
  struct tagScriptDialog {
    wxWindow* m_pParent = nullptr;
    std::string m_strTitle;
    uint32_t m_nIcon = ICON;
    int32_t m_nScriptOid = -1;
    IOstrelResultSet* m_pResultSet = nullptr;
    int m_nSide = 0;
    bool m_bAllowUpdates = false;
  };
  using ScriptDialogFn = std::function<int32_t(const tagScriptDialog&)>;
  // The script dialog of the application (set where it is built).
  static void SetScriptDialog(ScriptDialogFn fn);

  CEditEllipsisOstrelUpdateScript(const SYNCITEM_SCRIPTTYPE& type, uint32_t side, bool detached,
                                  CWndOstrelCmpBase* view, CQVWndPropertyGrid* grid);
  // Creates the read-only edit in the grid; false when it failed.
  bool CreateEdit(wxWindow* parent, int id);
  wxWindow* GetWnd() { return this; }

  // The chosen script's id, or -2 (no result set, or the dialog was cancelled).
  int32_t OpenScript();
  void DetachScript();
  void SetScriptOid(int32_t oid);
  int32_t GetScriptOid() const { return m_nScriptOid; }
  // Shows the stored script's name again (it may have been renamed).
  void RefreshScriptName();
  bool OnUpdateOpen() const { return IsEnabled() && IsShown(); }
  bool OnUpdateDetach() const { return m_nScriptOid >= 0; }
  const SYNCITEM_SCRIPTTYPE& GetScriptType() const { return m_type; }

 private:
  IOstrelResultSet* GetResultSet() const;

  const SYNCITEM_SCRIPTTYPE& m_type;
  uint32_t m_nSide;
  bool m_bDetached;
  CWndOstrelCmpBase* m_pView;
  CQVWndPropertyGrid* m_pGrid;
  int32_t m_nScriptOid = -1;
};
