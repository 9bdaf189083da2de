/*
 * Supplies what the foreign-key pages add to the metadata pages: the typed comparison, the script
 * dialog, and a view and list class chosen by direction at compile time.
 */
#include "tlymcobu/view/wndostrelcmptablefk.h"

#include <type_traits>

#include "tlymcob/compare/ostrelcmptablekeys.h"
#include "tlymcom/vocab/mainview.h"
#include "tlymmn/dataobject/ostrelscriptas.h"

CWndOstrelCmpTableFKAnc::CWndOstrelCmpTableFKAnc(COstrelCmpTableFKAnc* cmp, CWndOstrelCmpObjAncFcd* top)
    : CWndOstrelCmpTableMetaData(cmp, top), m_pCmpFK(cmp) {}

wxWindow* CWndOstrelCmpTableFKAnc::OpenFKScriptAsDialog(std::unique_ptr<COstrelScriptAs> engine,
                                                        const std::string& title, const std::string& text2,
                                                        uint32_t dlgFlags) {
  // Packs the loose arguments for the base's dialog; flags and texts pass unchanged.
  tagScriptAsDialogParam param;
  param.m_strTitle = title;
  param.m_strText2 = text2;
  param.m_nDlgFlags = dlgFlags;
  return OpenScriptAsDialog(engine, param);
}

template <class T>
const MAIN_VIEW& CWndOstrelCmpTableFK<T>::GetMainView() const {
  // Only fkinTYPE2 is tested; any other type would count as exported.
  if constexpr (std::is_same_v<T, fkinTYPE2>) return MAIN_VIEW::FKIn;
  else return MAIN_VIEW::FKOut;
}

template <class T>
CListCtrlOstrelCmpDyn* CWndOstrelCmpTableFK<T>::NewList(int side) {
  COstrelCmpSchObjMetaData* cmp = GetCmpSchObjMD();
  return new CListCtrlOstrelCmpTableFK<T>(this, cmp ? cmp->GetDoCmpSchObjMD(side) : nullptr, uint32_t(side));
}

// The template bodies are visible only here, so a further direction needs its own instantiation.
template class CWndOstrelCmpTableFK<fkinTYPE2>;
template class CWndOstrelCmpTableFK<fkoutTYPE2>;
