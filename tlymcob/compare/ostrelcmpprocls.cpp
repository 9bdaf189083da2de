/*
 * Pairs two procedure lists, turns a paired item into a tree node, and answers by item id which
 * procedure an item stands for. A lookup goes from the item id to a side's row and from there to a
 * column of that side's store; a missing list, store, row or column ends it with NULL or an empty
 * string. The facade creates the list first and the column comparison after it, and registers both
 * with its base. Binding and resetting reach the columns before the list, and teardown unbinds
 * both before either is deleted.
 */
#include "tlymcob/compare/ostrelcmpprocls.h"

#include <cstdio>
#include <string>

#include "qvcom/base/qvtexthelp.h"
#include "qvcom/dialect/qvsqltypes.h"
#include "qvcom/runtime/qvthread.h"
#include "tlymcmp/engine/cmpresult.h"
#include "tlymcom/vocab/rstype.h"
#include "tlymcom/vocab/schemobject.h"
#include "tlymcob/compare/ostrelcmplstempl.h"
#include "tlymcob/compare/ostrelcmpproc.h"
#include "tlymcob/retrieve/dostrelcmpproc.h"
#include "tlymcob/retrieve/dostrelcmpprocls.h"
#include "tlymmn/kind/syncid.h"
#include "tlymmn/workspace/node.h"

// The buffer is set to NULL before anything is looked up, so each early return leaves a defined
// NULL behind. A null list is accepted: it yields no store and row -1.
void WriteListItemValue(const COstrelCmpSchObjLs* ls, int side, uint64_t itemID, int64_t col, char* buffer,
                        size_t size, SQLLEN& ind) {
  IOstrelCmpSchObjFcd::SetNull(buffer, size, ind);
  const CDOstrelCmpSchObjLs* d = ls ? ls->GetDoCmpSchObjLs(side) : nullptr;
  const int64_t row = ls ? ls->GetRowIDFromItemID(side, itemID) : -1;
  if (!d || row < 0 || col < 0) return;
  std::string text;
  // The indicator starts as NULL, and text is copied only when the store changes it, so a NULL
  // column value stays distinct from an empty string.
  SQLLEN valueInd = SQL_NULL_DATA;
  d->GetItemStringT(text, row, col, &valueInd);
  if (valueInd == SQL_NULL_DATA) return;
  SetBuf(buffer, size, &ind, text.c_str());
}

// ---- the list -----------------------------------------------------------------------------------

COstrelCmpProcLs::COstrelCmpProcLs(COstrelCmpSchObjFcd* fcd, COstrel* owner)
    : COstrelCmpSchObjLs(fcd, SYNCID::CMPPROCLS_CONTENT, owner) {}

// The cast is unchecked. It relies on the side stores being of the type that LSTYPE::Do names for
// this list.
CDOstrelCmpProcLs* COstrelCmpProcLs::GetDoCmpProcLs(int side) const {
  return static_cast<CDOstrelCmpProcLs*>(GetDoCmpSchObjLs(side));
}

// Finds the item by a linear scan of the list, describes it in a local node and hands that node to
// the tree. The result is the tree's own node, never the local one.
NODE* InsertListObjectNode(COstrelCmpSchObjLs& ls, const RSTYPE& type, IOstrelTreeObjectSink& tree, void* parent,
                           void* after, const int64_t rows[2], bool virt, NodeSet* set, const ListNodeFix& fix) {
  NODE* list = ls.GetNode();
  if (!list) return nullptr;
  for (uint64_t id = 0; id < ls.GetItemCountBase(); ++id) {
    // Both rows must match, the -1 of a missing side included: rows {4, -1} select the item that
    // has row 4 on side 0 and nothing on side 1, not a pair that merely contains row 4.
    if (ls.GetRowIDFromItemID(0, id) != rows[0] || ls.GetRowIDFromItemID(1, id) != rows[1]) continue;
    NODE node;
    if (!ls.MakeObjectNode(id, node)) return nullptr;
    auto trim = [](std::string text) {
      // For a text of blanks only, find_last_not_of returns npos, and npos + 1 wraps to 0, so the
      // whole text is erased. "AB  " keeps its first two characters.
      text.erase(text.find_last_not_of(' ') + 1);
      return text;
    };
    for (int s : {0, 1}) {
      // A side without a row keeps whatever MakeObjectNode gave it; neither the kind nor the fix
      // is applied there.
      if (rows[s] < 0) continue;
      const tagSchemObject& o = node.GetSchemObject(s);
      node.SetSchemObject(s, tagSchemObject(trim(o.m_strCatalog), trim(o.m_strSchema), trim(o.m_strName),
                                            trim(o.m_strSignature)));
      node.SetRsType(s, type);
      // Runs after the identity and the kind are in place, so a fix can read them or replace them.
      if (fix) fix(s, rows[s], node);
    }
    node.SetVirtual(virt);
    // The local node holds the list's facade only across the insertion. The release below must
    // stay paired with this call, also when the insertion returns null.
    node.AcquireFcd(list->GetFcd());
    NODE* own = tree.InsertDescribedNode(parent, after, node, set);
    node.ReleaseFcd();
    return own;
  }
  return nullptr;
}

std::string COstrelCmpProcLs::GetProcedureType(int side, uint64_t itemID) const {
  return GetProcedureTypeOfRow(side, GetRowIDFromItemID(side, itemID));
}

// Works from a row instead of an item id, so AddToTree can use it with the rows it was given.
// NULL, a missing row and a missing column all come back as an empty string.
std::string COstrelCmpProcLs::GetProcedureTypeOfRow(int side, int64_t row) const {
  const CDOstrelCmpProcLs* d = GetDoCmpProcLs(side);
  const int64_t col = d ? d->GetColNumProcedureType() : -1;
  if (row < 0 || col < 0) return {};
  SQLLEN ind = SQL_NULL_DATA;
  // The column's type in the result set decides how it is read: character data is returned as it
  // stands, trailing blanks included, and other types are read as a short.
  if (IsChar(d->GetResultSetDataType(col))) {
    std::string text;
    d->GetItemStringT(text, row, col, &ind);
    return ind == SQL_NULL_DATA ? std::string() : text;
  }
  const int16_t v = d->GetItemShortFromID(row, col, ind);
  if (ind == SQL_NULL_DATA) return {};
  // Eight bytes hold the longest short: "-32768" takes six characters and the terminator.
  char buf[8];
  std::snprintf(buf, sizeof buf, "%d", v);
  return buf;
}

NODE* COstrelCmpProcLs::AddToTree(IOstrelTreeObjectSink& tree, void* parent, void* after, const int64_t rows[2],
                                  bool virt, NodeSet* set) {
  // The subtype column holds a number on most products: read as a number,
  // never as the bytes of one.
  return InsertListObjectNode(*this, RSTYPE::PROC, tree, parent, after, rows, virt, set,
                              [this](int s, int64_t row, NODE& node) {
                                // Called once for each side that has a row. A side whose type is
                                // NULL gets an empty subtype, and the trim removes the padding a
                                // character column may carry.
                                std::string type = GetProcedureTypeOfRow(s, row);
                                type.erase(type.find_last_not_of(' ') + 1);
                                node.SetSubtype(s, type);
                              });
}

// ---- the facade ---------------------------------------------------------------------------------

COstrelCmpProcLsFcd::COstrelCmpProcLsFcd(COstrel* app, const NODE* node)
    : COstrelCmpSchObjLsFcd(SYNCID::CMPPROCLS_FCD, app) {
  // Each store is kept twice: in the base through SetDo, and here under its own type so that
  // GetDoCmpProcLsFcd needs no cast.
  for (uint32_t side : {0u, 1u}) {
    m_pProcDo[side] = new CDOstrelCmpProcLsFcd(this, side);
    SetDo(static_cast<int>(side), m_pProcDo[side]);
  }
  // The last argument is the member the destructor later tests to decide whether a borrowed facade
  // has to be closed.
  m_pList = MakeListCmp<LSTYPE>(this, node, app, m_pSourceUse);
  // Under a list the column comparison fetches every listed procedure's columns.
  m_pCol = std::make_unique<COstrelCmpProcCol>(this, this);
  AddCmpBase(m_pList.get());
  AddCmpBase(m_pCol.get());
}

COstrelCmpProcLsFcd::~COstrelCmpProcLsFcd() {
  // Both comparisons are unbound while both still exist. ClearCmpBase then empties the base's
  // registrations before the objects are deleted, so the base is not left with pointers to them.
  m_pCol->Set(nullptr, 0);
  m_pList->Set(nullptr, 0);
  ClearCmpBase();
  m_pCol.reset();
  m_pList.reset();
  // The borrowed list is let go only once the list that borrowed it is gone.
  if (m_pSourceUse && COstrelAppFcd::Exists()) COstrelAppFcd::Get()->Close(m_pSourceUse, nullptr, 0);
}

int32_t COstrelCmpProcLsFcd::Set(NODE* node, uint32_t flags) {
  const int32_t rc = COstrelCmpSchObjLsFcd::Set(node, flags);
  // An error or a canceled binding of the facade stops here, and the columns and the list are not
  // bound to the new node. Other positive results carry on and are returned at the end.
  if (rc < 0 || (rc > 0 && (rc & CQVThread::ResultCanceled))) return rc;
  m_pCol->Set(node, flags);
  m_pList->Set(node, flags);
  return rc;
}

void COstrelCmpProcLsFcd::ResetData(uint32_t flags) {
  // The columns get altered flags: bit 2 is cleared and bit 8 is set, so a caller's 3 arrives as
  // 9. The facade's base and the list get the flags unchanged.
  m_pCol->ResetData((flags & ~uint32_t{2}) | 8);
  COstrelCmpSchObjLsFcd::ResetData(flags);
  // The list's own data: its virtual reset would come back here.
  m_pList->ResetDataOwn(flags);
}

COstrelCmpBase* COstrelCmpProcLsFcd::GetCmpProcMain() { return m_pList.get(); }
COstrelCmpBase* COstrelCmpProcLsFcd::GetCmpProcCol() { return m_pCol.get(); }
COstrelCmpSchObjBase* COstrelCmpProcLsFcd::GetCmpLs() { return m_pList.get(); }

// This getter and the three after it differ only in the template argument, which picks the
// identity column to read.
void COstrelCmpProcLsFcd::GetObjectCatFromID(int side, uint64_t itemID, char* buffer, size_t size, SQLLEN& ind) {
  WriteListItemIdentity<&CDOstrelCmpSchObjBase::GetColNumObjectCat>(m_pList.get(), side, itemID, buffer, size, ind);
}
void COstrelCmpProcLsFcd::GetObjectSchemFromID(int side, uint64_t itemID, char* buffer, size_t size, SQLLEN& ind) {
  WriteListItemIdentity<&CDOstrelCmpSchObjBase::GetColNumObjectSchem>(m_pList.get(), side, itemID, buffer, size, ind);
}
void COstrelCmpProcLsFcd::GetObjectNameFromID(int side, uint64_t itemID, char* buffer, size_t size, SQLLEN& ind) {
  WriteListItemIdentity<&CDOstrelCmpSchObjBase::GetColNumObjectName>(m_pList.get(), side, itemID, buffer, size, ind);
}
void COstrelCmpProcLsFcd::GetObjectSigFromID(int side, uint64_t itemID, char* buffer, size_t size, SQLLEN& ind) {
  WriteListItemIdentity<&CDOstrelCmpSchObjBase::GetColNumObjectSig>(m_pList.get(), side, itemID, buffer, size, ind);
}
void COstrelCmpProcLsFcd::GetObjectSubtypeFromID(int side, uint64_t itemID, char* buffer, size_t size,
                                                 SQLLEN& ind) {
  IOstrelCmpSchObjFcd::SetNull(buffer, size, ind);
  // An empty type is written as NULL, so a caller cannot tell an empty text in the column from a
  // missing row.
  const std::string type = m_pList->GetProcedureType(side, itemID);
  if (!type.empty()) SetBuf(buffer, size, &ind, type.c_str());
}
