// The side lists of a table's foreign keys, imported or exported. A
// script-as request opens the script-as dialog at once and scripts the
// selected keys as XML into it on the spot; every script command asks for
// at least one selected key with a constraint name.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tlymcobu/cmplist/listctrlostrelcmptable.h"

class COstrelCmpTableFKAnc;
class COstrelScriptAs;
class wxWindow;

// What a foreign-key list asks of the page it stands on.
class IOstrelCmpTableFKView {
 public:
  virtual ~IOstrelCmpTableFKView() = default;
  virtual COstrelCmpTableFKAnc* GetCmpTableFKAnc() const = 0;
  // Opens the script-as dialog over the engine, which it takes: the shown
  // window, or null when it could not be opened (reported; the dialog and
  // the engine are freed).
  virtual wxWindow* OpenFKScriptAsDialog(std::unique_ptr<COstrelScriptAs> engine, const std::string& title,
                                         const std::string& text2, uint32_t dlgFlags) = 0;
};

class CListCtrlOstrelCmpTableFKAnc : public CListCtrlOstrelCmpTableMetaData {
 public:
  CListCtrlOstrelCmpTableFKAnc(CWndOstrelCmpDBObj* view, CDOstrelCmpSchObjMetaData* store, uint32_t side);
  // The page (null outside one) and its foreign-key comparison.
  IOstrelCmpTableFKView* GetFKView() const;
  COstrelCmpTableFKAnc* GetCmpTableFKAnc() const;

  // Add, Drop, Enable, Disable and XML.
  size_t GetScriptAsMenuItems(std::vector<tagScriptAsMenuItem>& items) override;
  // Shows the script-as dialog, then scripts the rows' keys into it. A
  // dialog that cannot be made or created is reported, and it and its
  // engine freed.
  void OnScriptAs(const SCRIPTAS_TYPE& type) override;
  // Enabled while some of the rows of this side carry a constraint name.
  void OnUpdateScriptAs(const SCRIPTAS_TYPE& type, wxUpdateUIEvent& e) override;
  bool CanScriptAsFK();
  // The rows as the comparison's items.
  std::vector<uint64_t> GetScriptAsItems();
  // The last request's dialog window (null when none was shown).
  wxWindow* GetLastScriptAsDialog() const { return m_pLastDialog; }
  // What the last request's scripting answered (0 when none ran).
  int32_t GetLastScriptResult() const { return m_nLastResult; }

 private:
  wxWindow* m_pLastDialog = nullptr;
  int32_t m_nLastResult = 0;
};

template <class T>
class CListCtrlOstrelCmpTableFK : public CListCtrlOstrelCmpTableFKAnc {
 public:
  using CListCtrlOstrelCmpTableFKAnc::CListCtrlOstrelCmpTableFKAnc;
};
