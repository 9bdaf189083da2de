/*
 * Binds a folder pair to a set of comparisons and answers what they ask about the folder's items.
 * The constructor makes the two side stores and the metadata comparisons and lists the latter with
 * the facade. Set binds the facade, then the metadata comparisons, then the item comparison;
 * ResetData and the destructor also take the metadata comparisons before the item comparison. Node
 * events go out through the comparison list, with a fresh copy of the nodes for each receiver. The
 * calls that take an item ID find that item's row in the item comparison and copy one cell, giving
 * NULL when there is no such row.
 */
#include "tlymcob/facade/ostrelcmpfolderfcd.h"

#include <cstring>

#include "qvcom/runtime/qvthread.h"

#include "tlymcob/compare/ostrelcmpproc.h"
#include "tlymcob/compare/ostrelcmptablecheck.h"
#include "tlymcob/compare/ostrelcmptablecol.h"
#include "tlymcob/compare/ostrelcmptablefcd.h"
#include "tlymcob/compare/ostrelcmptablekeys.h"
#include "tlymcob/facade/dostrelcmpfolderfcd.h"
#include "tlymcob/retrieve/dostrelcmpfolder.h"
#include "tlymcom/options/ostreloption.h"
#include "tlymmn/app/ostrelappfcd.h"
#include "tlymmn/kind/syncid.h"
#include "tlymmn/workspace/node.h"
#include "tlymmn/workspace/ostrelfcd.h"

COstrelCmpFolderFcd::COstrelCmpFolderFcd(const SYNCID& kind, COstrel* owner) : COstrelCmpDataOnlyFcd(kind, owner) {
  for (int s : {0, 1}) SetDo(s, new CDOstrelCmpFolderFcd(this, static_cast<uint32_t>(s)));
  // The folder's item comparison came first with the base.
  MakeTableParts(this, this);
  // The columns of many tables are read through a table facade of their own.
  m_pCol->SetTempFcdMaker([](IOstrelCmpTableFcd*& fcd) {
    // The same new object goes out twice: fcd is the plain interface pointer to work with, the
    // returned unique_ptr owns it. The pointer in fcd is good only as long as that owner lives.
    auto* table = new COstrelCmpTableFcd(SYNCID::CMPTABLE_FCD, COstrelAppFcd::Get());
    fcd = table;
    return std::unique_ptr<COstrelBase>(table);
  });
  // The columns of the folder's procedures, after the tables' parts.
  m_pProcCol = std::make_unique<COstrelCmpProcCol>(this, this);
  // MetadataCmps skips what is not there yet, so this loop has to come after both the table parts
  // and m_pProcCol are made.
  for (COstrelCmpBase* c : MetadataCmps()) AddCmpBase(c);
}

COstrelCmpFolderFcd::~COstrelCmpFolderFcd() {
  // A retrieval of the items that ends resets the facade: it ends before
  // any comparison goes.
  if (COstrelCmpFolder* main = GetMain()) main->StopRetrieveThreadsWait();
  // The metadata comparisons read the folder's items: they and their uses of
  // the node go first. The item comparison is unbound too: its settings hold
  // a use of the node, and a folder node kept alive keeps its root's facade
  // (with its connections) open past the close.
  for (COstrelCmpBase* c : MetadataCmps()) c->Set(nullptr, 0);
  if (COstrelCmpFolder* main = GetMain()) main->Set(nullptr, 0);
  // The list holds plain pointers, so it is emptied before the comparisons it names are destroyed
  // below.
  ClearCmpBase();
  ResetTableParts();
  m_pProcCol.reset();
}

// Collects the comparisons anew on each call and leaves out null parts, so it can be used while
// the facade is only partly built. The pointers do not own; the order given here is the order of
// listing, binding and resetting.
std::vector<COstrelCmpBase*> COstrelCmpFolderFcd::MetadataCmps() const {
  std::vector<COstrelCmpBase*> out;
  for (COstrelCmpBase* c : TableParts())
    if (c) out.push_back(c);
  if (m_pProcCol) out.push_back(m_pProcCol.get());
  return out;
}

// Keeps a second, typed pointer to the store that the base receives, so that Set can call
// OnRsOidChanging without a cast. A store has to be replaced through this overload, or m_pFolderDo
// goes on naming the old one.
void COstrelCmpFolderFcd::SetDo(int side, CDOstrelCmpFolderFcd* store) {
  COstrelCmpSchObjFcd::SetDo(side, store);
  m_pFolderDo[side & 1] = store;
}

IOstrelResultSet* COstrelCmpFolderFcd::GetResultSet(int side) const { return COstrelCmpSchObjFcd::GetResultSet(side); }

COstrelCmpBase* COstrelCmpFolderFcd::GetCmpTableCol() { return m_pCol.get(); }
COstrelCmpBase* COstrelCmpFolderFcd::GetCmpTableFKIn() { return m_pFKIn.get(); }
COstrelCmpBase* COstrelCmpFolderFcd::GetCmpTableFKOut() { return m_pFKOut.get(); }
COstrelCmpBase* COstrelCmpFolderFcd::GetCmpTableIndex() { return m_pIndex.get(); }
COstrelCmpBase* COstrelCmpFolderFcd::GetCmpTablePriv() { return m_pPriv.get(); }
COstrelCmpBase* COstrelCmpFolderFcd::GetCmpProcCol() { return m_pProcCol.get(); }

// ---- binding and resetting -----------------------------------------------------------------------------

int32_t COstrelCmpFolderFcd::Set(NODE* node, uint32_t flags) {
  // A positive result without the canceled bit does not stop the binding. Nor does a store that
  // refuses the new result set ID: rc becomes -1, the comparisons below are still bound, and -1 is
  // returned even if the item comparison succeeds. Unbinding with a null node passes -1 as the ID.
  int32_t rc = SetFacadeOnly(node, flags);
  if (rc < 0 || (rc & CQVThread::ResultCanceled)) return rc;
  // The folder pair's scripts belong to the facade's own data objects.
  for (CDOstrelCmpFolderFcd* d : m_pFolderDo)
    if (d && d->OnRsOidChanging(node ? node->GetRsOid(d->GetSideIndex()) : -1) != 0) rc = -1;
  // Each comparison reports its own failure.
  for (COstrelCmpBase* c : MetadataCmps()) c->Set(node, flags);
  // An earlier non-zero rc wins over this result. The results of the metadata comparisons are
  // dropped, so a caller cannot learn of their failure from the return value.
  const int32_t main = GetMain()->Set(node, flags);
  return rc != 0 ? rc : main;
}

void COstrelCmpFolderFcd::ResetData(uint32_t flags) {
  // RESET_WPARAM is masked out for the metadata comparisons and RESET_STOP is added whatever the
  // caller asked for; the facade and the item comparison get the flags unchanged.
  for (COstrelCmpBase* c : MetadataCmps())
    if (auto* cmp = dynamic_cast<COstrelCmp*>(c)) cmp->ResetData((flags & ~COstrelCmp::RESET_WPARAM) | COstrelCmp::RESET_STOP);
  COstrelCmpDataOnlyFcd::ResetData(flags);
  GetMain()->ResetDataOwn(flags);
}

void COstrelCmpFolderFcd::OnAddNode(NODE* node, NodeList& nodes) {
  // A receiver may empty the list it is handed, as this method itself does at its end. Without a
  // copy for each, the later comparisons would see no nodes.
  NodeList mine = nodes;
  COstrelCmpDataOnlyFcd::OnAddNode(node, mine);
  for (COstrelCmpBase* c : GetCmpBaseList()) {
    NodeList copy = nodes;
    c->OnAddNode(node, copy);
  }
  nodes.clear();
}

void COstrelCmpFolderFcd::OnRemoveNode(NodeList& nodes) {
  NodeList mine = nodes;
  COstrelBase::OnRemoveNode(mine);
  for (COstrelCmpBase* c : GetCmpBaseList()) {
    NodeList copy = nodes;
    c->OnRemoveNode(copy);
  }
  // The caller gets its list back empty: the nodes count as dealt with here.
  nodes.clear();
}

// ---- the items -------------------------------------------------------------------------------------------

void COstrelCmpFolderFcd::ItemCell(int side, uint64_t itemID, int64_t column, char* buffer, size_t size,
                                   SQLLEN& ind) {
  // NULL is the answer set in advance, so each early return below leaves the cell NULL instead of
  // stale text.
  SetNull(buffer, size, ind);
  COstrelCmpFolder* cmp = GetMain();
  CDOstrelCmpFolder* d = cmp ? cmp->GetDoCmpFolder(side) : nullptr;
  if (!d || column < 0 || !buffer || size == 0) return;
  // Item IDs and row numbers are different things: the row depends on the side, and a negative one
  // means that the item has no row there.
  const int64_t row = cmp->GetRowIDFromItemID(side, itemID);
  if (row < 0) return;
  SQLLEN cell = SQL_NULL_DATA;
  const char* text = d->GetItemString(row, column, &cell);
  if (!text || cell == SQL_NULL_DATA) return;
  // Cut at a character boundary.
  size_t n = std::strlen(text);
  // One byte is kept for the terminator. With size 5 and the five UTF-8 bytes of "abcé", n goes
  // from 5 to 4, text[4] is a continuation byte, so n drops to 3 and "abc" is copied whole; ind
  // becomes 3, the length copied.
  if (n >= size) {
    n = size - 1;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  }
  std::memcpy(buffer, text, n);
  buffer[n] = '\0';
  ind = static_cast<SQLLEN>(n);
}

// Like its siblings below, passes column -1 when the side has no store, which ItemCell turns into
// NULL.
void COstrelCmpFolderFcd::GetObjectCatFromID(int side, uint64_t itemID, char* buffer, size_t size, SQLLEN& ind) {
  CDOstrelCmpFolder* d = GetMain()->GetDoCmpFolder(side);
  ItemCell(side, itemID, d ? d->GetColNumObjectCat() : -1, buffer, size, ind);
}
void COstrelCmpFolderFcd::GetObjectSchemFromID(int side, uint64_t itemID, char* buffer, size_t size, SQLLEN& ind) {
  CDOstrelCmpFolder* d = GetMain()->GetDoCmpFolder(side);
  ItemCell(side, itemID, d ? d->GetColNumObjectSchem() : -1, buffer, size, ind);
}
void COstrelCmpFolderFcd::GetObjectNameFromID(int side, uint64_t itemID, char* buffer, size_t size, SQLLEN& ind) {
  CDOstrelCmpFolder* d = GetMain()->GetDoCmpFolder(side);
  ItemCell(side, itemID, d ? d->GetColNumObjectName() : -1, buffer, size, ind);
}
void COstrelCmpFolderFcd::GetObjectSigFromID(int side, uint64_t itemID, char* buffer, size_t size, SQLLEN& ind) {
  CDOstrelCmpFolder* d = GetMain()->GetDoCmpFolder(side);
  ItemCell(side, itemID, d ? d->GetColNumObjectSig() : -1, buffer, size, ind);
}
void COstrelCmpFolderFcd::GetObjectSubtypeFromID(int side, uint64_t itemID, char* buffer, size_t size,
                                                 SQLLEN& ind) {
  CDOstrelCmpFolder* d = GetMain()->GetDoCmpFolder(side);
  ItemCell(side, itemID, d ? d->GetColNumObjectSubtype() : -1, buffer, size, ind);
}
void COstrelCmpFolderFcd::GetObjectTypeDescriptionFromID(int side, uint64_t itemID, char* buffer, size_t size,
                                                         SQLLEN& ind) {
  CDOstrelCmpFolder* d = GetMain()->GetDoCmpFolder(side);
  ItemCell(side, itemID, d ? d->GetColNumObjectTypeDescription() : -1, buffer, size, ind);
}

// ---- file names ------------------------------------------------------------------------------------------

const char* COstrelCmpFolderFcd::GetSaveAsFileName(std::string& text, int side, const COstrelCmpBase* cmp) {
  text.clear();
  NODE* node = GetNode();
  COstrelFcd* fcd = GetFcd();
  if (IsSetNA() || !node || !fcd || !fcd->GetDsPoolList(side)) return nullptr;
  // A node that is itself the comparison root may have no parent root, so it then stands as its
  // own root. With no root at all the name begins with the separator.
  const NODE* root = node->GetParentCmpRoot();
  if (!root && node->IsCmpRoot()) root = node;
  text = root ? root->GetNameBase(side) : std::string();
  text += COstrelOption::SAVEAS_NAME_SEP;
  std::string name;
  node->GetDisplayName(name, 0);
  text += dostreldo::Trim(name);
  GetSaveAsFileNameAppendCmpType(text, cmp);
  MakeSafeFileName(text);
  // The pointer points into the caller's string and is good only until text is changed or
  // destroyed.
  return text.c_str();
}
