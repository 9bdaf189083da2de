// The side lists of the sequence comparisons: the detail rows of one
// sequence pair and the list of both sides' sequences. Neither scripts its
// rows, so neither offers a Script As submenu; their columns are those the
// sides' retrieval gives.
#pragma once

#include <cstdint>
#include <vector>

#include "tlymcobu/cmplist/listctrlostrelcmpschobj.h"

class CHeaderCtrlCmpSeqMetaData : public CHeaderCtrlCmpSchObjMetaData {
 public:
  using CHeaderCtrlCmpSchObjMetaData::CHeaderCtrlCmpSchObjMetaData;
};

class CHeaderCtrlCmpSeqLs : public CHeaderCtrlCmpSchObjLs {
 public:
  using CHeaderCtrlCmpSchObjLs::CHeaderCtrlCmpSchObjLs;
};

class CListCtrlOstrelCmpSeqMetaData : public CListCtrlOstrelCmpSchObjMetaData {
 public:
  using CListCtrlOstrelCmpSchObjMetaData::CListCtrlOstrelCmpSchObjMetaData;
  // The header a sequence metadata list shows (not yet created).
  static CHeaderCtrlCmpBase* NewHeader(CListCtrlOstrelCmpDyn& list) { return new CHeaderCtrlCmpSeqMetaData(list); }

  size_t GetScriptAsMenuItems(std::vector<tagScriptAsMenuItem>& items) override;
  bool IsScriptAsTextSelection() override { return false; }
  int32_t GetScriptAsItemCount() override { return 0; }
};

// The details of a sequence pair: the comparison list's context menu.
class CListCtrlOstrelCmpSeqDetail : public CListCtrlOstrelCmpSeqMetaData {
 public:
  static constexpr int32_t MENU_SEQ_DETAIL = MENU_CMP_LIST;
  using CListCtrlOstrelCmpSeqMetaData::CListCtrlOstrelCmpSeqMetaData;
  int32_t GetMenuResourceID() override;
};

class CListCtrlOstrelCmpSeqLs : public CListCtrlOstrelCmpSchObjLs {
 public:
  using CListCtrlOstrelCmpSchObjLs::CListCtrlOstrelCmpSchObjLs;
  static CHeaderCtrlCmpBase* NewHeader(CListCtrlOstrelCmpDyn& list) { return new CHeaderCtrlCmpSeqLs(list); }

  size_t GetScriptAsMenuItems(std::vector<tagScriptAsMenuItem>& items) override;
  bool IsScriptAsTextSelection() override { return false; }
  int32_t GetScriptAsItemCount() override { return 0; }
};
