#include "tlymcob/compare/ostrelcmptablels.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "qvcom/base/qvtexthelp.h"
#include "qvcom/odbc/qvtr.h"
#include "tlymcmp/saveas/iostrelsaveashtml.h"
#include "tlymcob/compare/ostrelcmptablelsfcd.h"
#include "tlymcob/retrieve/dostrelcmptablels.h"
#include "tlymcom/pool/ostreldspoollist.h"
#include "tlymcom/vocab/rstype.h"
#include "tlymmn/kind/syncid.h"
#include "tlymmn/workspace/node.h"

COstrelCmpTableLs::COstrelCmpTableLs(COstrelCmpTableLsFcd* fcd, COstrel* app)
    : COstrelCmpSchObjLs(fcd, SYNCID::CMPTABLELS_CONTENT, app), m_pTableLsFcd(fcd) {}

COstrelCmpTableLs::~COstrelCmpTableLs() = default;

void COstrelCmpTableLs::SetDo(int side, CDOstrelCmpTableLs* store) {
  COstrelCmpSchObjLs::SetDo(side, store);
  m_pTableDo[side & 1] = store;
}

NODE* COstrelCmpTableLs::AddToTree(IOstrelTreeObjectSink& tree, void* parent, void* after, const int64_t rows[2],
                                   bool virt, NodeSet* set) {
  NODE* list = GetNode();
  if (!list) return nullptr;
  NODE node(NODETYPE::RESULTSET);
  node.SetNodeNoField(-2);
  for (int s : {0, 1}) {
    CDOstrelCmpTableLs* d = GetDoCmpTableLs(s);
    if (!d || rows[s] < 0) continue;
    auto text = [&](int64_t col) {
      std::string out;
      if (col >= 0) d->GetItemStringT(out, rows[s], col);
      return out;
    };
    node.SetRsType(s, RSTYPE::TBLVIEW);
    node.SetSchemObject(s, tagSchemObject(text(d->GetColNumObjectCat()), text(d->GetColNumObjectSchem()),
                                          text(d->GetColNumObjectName())));
    node.SetSubtype(s, text(d->GetColNumTableType()));
  }
  node.SetVirtual(virt);
  node.AcquireFcd(list->GetFcd());
  NODE* own = tree.InsertDescribedNode(parent, after, node, set);
  node.ReleaseFcd();
  return own;
}

int32_t COstrelCmpTableLs::SaveAsHTMLObjectFilter(std::ostream& os, tagSaveAsHTML&) {
  if (!GetFcd()) return 1;
  using H = IOstrelSaveAsHTML;
  os << H::TAB[1] << "<table class=\"nested fill\">\n" << H::TAB[2] << "<tr " << H::HTML_CLS_ROW[0] << ">\n";
  for (int s : {0, 1}) {
    os << H::TAB[3] << "<td style=\"vertical-align:top;" << (s == 1 ? " border-right:none" : "") << "\">\n";
    WriteObjectFilterRows(os, s, 3, false);
    CDOstrelCmpTableLs* d = GetDoCmpTableLs(s);
    if (COstrelDsPoolList* pool = d ? d->GetDsPoolList() : nullptr) {
      for (const TABLE_TYPE_BUF& t : pool->GetTableTypes()) {
        std::string label = t.c_str();
        std::transform(label.begin(), label.end(), label.begin(), [](unsigned char c) { return std::tolower(c); });
        InitialCap(label.data(), 0);
        WriteObjectFilterRow(os, 3, H::HTMLText(label), d->IsSelTableType(t.c_str()) ? "Yes" : "");
      }
    }
    os << H::TAB[4] << "</table>\n" << H::TAB[3] << "</td>\n";
  }
  os << H::TAB[2] << "</tr>\n" << H::TAB[1] << "</table>\n";
  return 0;
}
