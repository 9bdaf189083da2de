/*
 * Composes the title above each side pane. Both kinds of pane first take the connection facts from
 * the side's driver connection and stop there if that fails; the node then supplies the image and
 * text. Schema-object panes also join catalog, schema and name by the rules read from the driver,
 * while system-object panes use the node's name as it is.
 */
#include "tlymcobu/cmplist/paneostrelcmpschobj.h"

#include "qvcom/base/qvimageinfo.h"
#include "qvcom/odbc/qvtr.h"
#include "qvcomu/controls/qvsharedimagelist.h"
#include "tlymcmp/engine/ostrelcmpbase.h"
#include "tlymcob/retrieve/dostrelcmpschobjbase.h"
#include "tlymcom/options/inheritformat.h"
#include "tlymcom/vocab/objecttype.h"
#include "tlymcom/vocab/rstype.h"
#include "tlymmn/workspace/node.h"
#include "tlymmn/workspace/ostrelfcd.h"

tagObjectQualifier tagObjectQualifier::FromTr(const CQVTr& tr) {
  tagObjectQualifier q;
  // SQL_CU_DML_STATEMENTS: a catalog that data statements cannot name would
  // not find the object either.
  q.m_bCatalog = tr.IsCatalogNameSupported() && (tr.GetCatalogUsage() & 0x1u) != 0;
  q.m_bSchema = tr.IsSchemaNameSupported();
  q.m_nCatalogLocation = tr.GetCatalogLocation();
  q.m_strSeparator = tr.GetCatalogNameSeparator();
  return q;
}

std::string tagObjectQualifier::Qualify(const std::string& cat, const std::string& schem,
                                        const std::string& name) const {
  // Catalog "db", schema "dbo" and name "t" give "db.dbo.t" with the catalog at the start and "."
  // as separator, and "dbo.t@db" with it at the end and "@" as separator.
  std::string out;
  const bool catalog = m_bCatalog && !cat.empty();
  if (catalog && m_nCatalogLocation == CATALOG_AT_START) {
    out += cat;
    // The separator is added when a schema or a name was given to follow the catalog.
    if ((m_bSchema && !schem.empty()) || !name.empty()) out += m_strSeparator;
  }
  if (m_bSchema) {
    // An empty schema pattern matches every schema.
    out += schem.empty() ? std::string("%") : schem;
    if (!name.empty()) out += ".";
  }
  out += name;
  if (catalog && m_nCatalogLocation == CATALOG_AT_END) out += m_strSeparator + cat;
  return out;
}

bool FillPaneTitleSource(COstrelCmpBase* cmp, unsigned side, tagTitleInfo& info) {
  // Cleared before any test, so a failed call leaves no image or item text from an earlier title;
  // the other fields keep what they held.
  info.m_image.clear();
  info.m_strItem.clear();
  if (!cmp || cmp->IsSetNA()) return false;
  COstrelFcd* fcd = cmp->GetFcd();
  CQVTr* tr = fcd ? fcd->GetTr(int(side & 1)) : nullptr;
  if (!tr) return false;
  std::string dbms, driver;
  info.m_nStateImage = int32_t(IQVSharedImageList::GetStateImageID(!tr->IsReadOnly(), side & 1, 0));
  info.m_strDBMSTooltip = tr->GetDBMSInfo(dbms);
  info.m_strDBMSTooltip2 = tr->GetDriverInfo(driver);
  info.m_strDataSource = tr->GetServerName();
  info.m_strLoginID = tr->GetUserID();
  info.m_nDBMSImage = int32_t(tr->GetDBMSType().GetImageID());
  return true;
}

namespace {

bool IsFolderOrRoot(const NODE& node) { return node.IsCmpRoot() || node.IsFolder(); }

}  // namespace

void IPaneOstrelCmpSchObjBase::GetTitleInfo(tagTitleInfo& info) {
  const unsigned side = GetPaneSide() & 1;
  COstrelCmpBase* cmp = GetPaneCmp();
  // Past this point the comparison is known not to be null, which is why it is used below without
  // a test.
  if (!FillPaneTitleSource(cmp, side, info)) return;
  NODE* node = GetPaneNode();
  if (!node) return;
  const RSTYPE& type = node->GetRsType(int(side));
  // The trailing space parts the node's name from the pattern appended below: a node "Tables" with
  // the pattern "dbo.%" reads "Tables dbo.%".
  if (type.IsObjectPattern()) info.m_strItem = node->GetNodeName() + " ";
  // A side of type NONE gets no qualified name.
  if (!type.Is(RSTYPE::NONE)) {
    CDOstrelCmpSchObjBase* store = GetDoCmpSchObjBase();
    COstrelFcd* fcd = cmp->GetFcd();
    CQVTr* tr = fcd ? fcd->GetTr(int(side)) : nullptr;
    if (store && tr)
      info.m_strItem += tagObjectQualifier::FromTr(*tr).Qualify(store->GetObjectCat(), store->GetObjectSchem(),
                                                                store->GetObjectName());
  }
  if (type.IsObjectPattern())
    info.m_image.setNormSmall(IMAGE_PATTERN, type.GetObjectType().GetImageID(true));
  else
    info.m_image = ImageInfo(node->GetImageID(int(side), false), 0);
  // Has to come last: for a root or folder it replaces the text built above instead of adding to
  // it.
  if (IsFolderOrRoot(*node)) info.m_strItem = node->GetName(int(side));
}

void IPaneOstrelCmpSysObj::GetTitleInfo(tagTitleInfo& info) {
  const unsigned side = GetPaneSide() & 1;
  if (!FillPaneTitleSource(GetPaneCmp(), side, info)) return;
  NODE* node = GetPaneNode();
  if (!node) return;
  // An open comparison root has its image skipped, but its name is still set below.
  if (node->IsCmpRootOpen())
    info.m_image.setSkipDraw(true);
  else
    info.m_image = ImageInfo(node->GetImageID(int(side), false), 0);
  info.m_strItem = node->GetName(int(side));
}
