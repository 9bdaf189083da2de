#include "tlymcob/compare/ostrelcmptablelsfcd.h"

#include <string>

#include "qvcom/base/qvtexthelp.h"
#include "qvcom/runtime/qvthread.h"
#include "tlymcob/compare/ostrelcmplstempl.h"
#include "tlymcob/compare/ostrelcmptablecheck.h"
#include "tlymcob/compare/ostrelcmptablecol.h"
#include "tlymcob/compare/ostrelcmptablefcd.h"
#include "tlymcob/compare/ostrelcmptablekeys.h"
#include "tlymmn/kind/syncid.h"
#include "tlymmn/workspace/node.h"

namespace {
// A table facade a columns helper binds to each table in turn: its data
// comparison gives its node back when it goes, as the others do.
class CHelperTableFcd : public COstrelCmpTableFcd {
 public:
  using COstrelCmpTableFcd::COstrelCmpTableFcd;
  ~CHelperTableFcd() override {
    GetCmpTableData()->Set(nullptr, 0);
    COstrelCmpObjAncFcd::Set(nullptr, 0);
  }
};
}  // namespace

COstrelCmpTableLsFcd::COstrelCmpTableLsFcd(COstrel* app, const NODE* node)
    : COstrelCmpSchObjLsFcd(SYNCID::CMPTABLELS_FCD, app) {
  for (int s : {0, 1}) {
    m_pTableDo[s] = new CDOstrelCmpTableLsFcd(this, static_cast<uint32_t>(s));
    SetDo(s, m_pTableDo[s]);
  }
  m_pMain = MakeListCmp<LSTYPE>(this, node, app, m_pSourceUse);
  // Their events go to this facade.
  MakeTableParts(this, this);
  // The columns of each listed table are read through a table facade of its own.
  m_pCol->SetTempFcdMaker([app](IOstrelCmpTableFcd*& fcd) {
    auto* table = new CHelperTableFcd(SYNCID::CMPTABLE_FCD, app);
    fcd = table;
    return std::unique_ptr<COstrelBase>(table);
  });
  AddCmpBase(m_pMain.get());
  for (COstrelCmpBase* c : TableParts()) AddCmpBase(c);
}

COstrelCmpTableLsFcd::~COstrelCmpTableLsFcd() {
  // Their uses of the node go with them; the list last, as it was bound.
  for (COstrelCmpBase* c : TableParts()) c->Set(nullptr, 0);
  m_pMain->Set(nullptr, 0);
  ClearCmpBase();
  m_pMain.reset();
  ResetTableParts();
  // The borrowed list is let go only once the list that borrowed it is gone.
  if (m_pSourceUse && COstrelAppFcd::Exists()) COstrelAppFcd::Get()->Close(m_pSourceUse, nullptr, 0);
}

int32_t COstrelCmpTableLsFcd::Set(NODE* node, uint32_t flags) {
  const int32_t rc = COstrelCmpSchObjLsFcd::Set(node, flags);
  if (rc < 0 || (rc > 0 && (rc & CQVThread::ResultCanceled))) return rc;
  for (COstrelCmpBase* c : TableParts()) c->Set(node, flags);
  m_pMain->Set(node, flags);
  return rc;
}

void COstrelCmpTableLsFcd::ResetData(uint32_t flags) {
  for (COstrelCmpBase* c : TableParts())
    if (auto* dyn = dynamic_cast<COstrelCmpDyn*>(c)) dyn->ResetData((flags & ~uint32_t{2}) | 8);
  COstrelCmpSchObjLsFcd::ResetData(flags);
  // The list's own data: its virtual reset would come back here.
  m_pMain->ResetDataOwn(flags);
}

COstrelCmpBase* COstrelCmpTableLsFcd::GetCmpMain() const { return m_pMain.get(); }
COstrelCmpSchObjLs* COstrelCmpTableLsFcd::GetCmpSchObjLs() const { return m_pMain.get(); }
COstrelCmpSchObjBase* COstrelCmpTableLsFcd::GetCmpLs() { return m_pMain.get(); }
COstrelCmpBase* COstrelCmpTableLsFcd::GetCmpTableMain() { return m_pMain.get(); }
COstrelCmpBase* COstrelCmpTableLsFcd::GetCmpTableCol() { return m_pCol.get(); }
COstrelCmpBase* COstrelCmpTableLsFcd::GetCmpTableFKIn() { return m_pFKIn.get(); }
COstrelCmpBase* COstrelCmpTableLsFcd::GetCmpTableFKOut() { return m_pFKOut.get(); }
COstrelCmpBase* COstrelCmpTableLsFcd::GetCmpTableIndex() { return m_pIndex.get(); }
COstrelCmpBase* COstrelCmpTableLsFcd::GetCmpTablePriv() { return m_pPriv.get(); }

void COstrelCmpTableLsFcd::ItemValue(int side, uint64_t itemID, int64_t (CDOstrelCmpTableLs::*col)() const,
                                     char* buffer, size_t size, SQLLEN& ind) {
  SetNull(buffer, size, ind);
  CDOstrelCmpTableLs* d = m_pMain ? m_pMain->GetDoCmpTableLs(side) : nullptr;
  if (!d) return;
  const int64_t row = m_pMain->GetRowIDFromItemID(side, itemID);
  const int64_t c = (d->*col)();
  if (row < 0 || c < 0) return;
  std::string text;
  d->GetItemStringT(text, row, c);
  SetBuf(buffer, size, &ind, text.c_str());
}

void COstrelCmpTableLsFcd::GetObjectCatFromID(int s, uint64_t id, char* b, size_t n, SQLLEN& i) {
  ItemValue(s, id, &CDOstrelCmpTableLs::GetColNumObjectCat, b, n, i);
}
void COstrelCmpTableLsFcd::GetObjectSchemFromID(int s, uint64_t id, char* b, size_t n, SQLLEN& i) {
  ItemValue(s, id, &CDOstrelCmpTableLs::GetColNumObjectSchem, b, n, i);
}
void COstrelCmpTableLsFcd::GetObjectNameFromID(int s, uint64_t id, char* b, size_t n, SQLLEN& i) {
  ItemValue(s, id, &CDOstrelCmpTableLs::GetColNumObjectName, b, n, i);
}
void COstrelCmpTableLsFcd::GetObjectSubtypeFromID(int s, uint64_t id, char* b, size_t n, SQLLEN& i) {
  ItemValue(s, id, &CDOstrelCmpTableLs::GetColNumTableType, b, n, i);
}
