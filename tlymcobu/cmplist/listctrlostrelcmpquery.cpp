#include "tlymcobu/cmplist/listctrlostrelcmpquery.h"

#include "qvcom/base/qvimageinfo.h"
#include "qvcom/odbc/qvtr.h"
#include "qvcomu/controls/qvsharedimagelist.h"
#include "tlymcob/retrieve/dostrelcmpquery.h"
#include "tlymcmp/engine/ostrelcmpbase.h"
#include "tlymcmpu/view/wndostrelcmpdyn.h"
#include "tlymcom/options/inheritformat.h"
#include "tlymmn/workspace/node.h"
#include "tlymmn/workspace/ostrelfcd.h"

CListCtrlOstrelCmpQueryData::CListCtrlOstrelCmpQueryData(CWndOstrelCmpDBObj* view, CDOstrelCmpQueryData* query,
                                                         uint32_t side)
    : CListCtrlOstrelCmpDBObj(view, side), m_pDoQuery(query), m_pWndOwner(view) {}

void CListCtrlOstrelCmpQueryData::GetTitleInfo(tagTitleInfo& info) {
  info.clear();
  const int side = int(m_nSide & 1);
  COstrelFcd* fcd = GetFcd();
  CQVTr* tr = fcd ? fcd->GetTr(side) : nullptr;
  if (!tr) return;
  std::string dbms, driver;
  info.m_nStateImage = int32_t(IQVSharedImageList::GetStateImageID(!tr->IsReadOnly(), unsigned(side), 0));
  info.m_strDBMSTooltip = tr->GetDBMSInfo(dbms);
  info.m_strDBMSTooltip2 = tr->GetDriverInfo(driver);
  info.m_strDataSource = tr->GetServerName();
  info.m_strLoginID = tr->GetUserID();
  if (tr->GetDBMSTypePtr()) info.m_nDBMSImage = int32_t(tr->GetDBMSType().GetImageID());
  NODE* node = m_pCmp ? m_pCmp->GetNode() : nullptr;
  if (!node) return;
  info.m_image = ImageInfo(node->GetImageID(side, false), 0);
  info.m_strItem = node->GetNameBase(side);
}
