// The two foreign-key pages of a table comparison: the keys the table
// imports (its own references to other tables) and those it exports (other
// tables' references to it). Both are one page over the direction's
// comparison; the direction decides only the page's main view.
#pragma once

#include <memory>
#include <string>

#include "tlymcobu/cmplist/listctrlostrelcmptablefk.h"
#include "tlymcobu/view/wndostrelcmptable.h"

class COstrelCmpTableFKAnc;

// The directions of the pages.
struct fkinTYPE2 {};
struct fkoutTYPE2 {};

class CWndOstrelCmpTableFKAnc : public CWndOstrelCmpTableMetaData, public IOstrelCmpTableFKView {
 public:
  CWndOstrelCmpTableFKAnc(COstrelCmpTableFKAnc* cmp, CWndOstrelCmpObjAncFcd* top);
  COstrelCmpTableFKAnc* GetCmpTableFKAnc() const override { return m_pCmpFK; }
  wxWindow* OpenFKScriptAsDialog(std::unique_ptr<COstrelScriptAs> engine, const std::string& title,
                                 const std::string& text2, uint32_t dlgFlags) override;

 private:
  COstrelCmpTableFKAnc* m_pCmpFK;
};

template <class T>
class CWndOstrelCmpTableFK : public CWndOstrelCmpTableFKAnc {
 public:
  using CWndOstrelCmpTableFKAnc::CWndOstrelCmpTableFKAnc;
  const MAIN_VIEW& GetMainView() const override;
  CListCtrlOstrelCmpTableFK<T>* GetListT(int side) const {
    return static_cast<CListCtrlOstrelCmpTableFK<T>*>(GetList(side));
  }

 protected:
  CListCtrlOstrelCmpDyn* NewList(int side) override;
};

extern template class CWndOstrelCmpTableFK<fkinTYPE2>;
extern template class CWndOstrelCmpTableFK<fkoutTYPE2>;
