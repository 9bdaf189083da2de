// The comparison of two procedure lists and its facade. The list pairs the
// sides' procedures on name (and signature where the repository's SQL names
// one); objects of one side only go below that side's folder in the tree.
// The facade owns the list and a column comparison that fetches the columns
// of every listed procedure, and names each item's procedure by item id.
#pragma once

#include <sql.h>
#include <sqlext.h>

#include <cstdint>
#include <functional>
#include <memory>

#include "tlymcob/compare/iostrelcmpkindfcd.h"
#include "tlymcob/compare/ostrelcmpschobjfcd.h"
#include "tlymcob/compare/ostrelcmpschobjls.h"

class CDOstrelCmpProcLs;
class CDOstrelCmpProcLsFcd;
class COstrelCmpProcCol;

// The value of a list item's column on a side into a parameter buffer; NULL
// when the side has no row for the item or the list no such column.
void WriteListItemValue(const COstrelCmpSchObjLs* ls, int side, uint64_t itemID, int64_t col, char* buffer,
                        size_t size, SQLLEN& ind);

// What a list of one kind writes into the node of each side of an object
// before the node goes into the tree: the side's row and the node.
using ListNodeFix = std::function<void(int side, int64_t row, NODE& node)>;
// The object of the list whose sides' rows are `rows` (-1 where missing) as
// a node of the tree below the parent after `after` (null: last), of kind
// `type` on each side that has it: its identity as the list's rows give it,
// trailing blanks (of fixed-length character columns) trimmed, then `fix`.
// The tree's node, null when the list has no such object or nothing was
// inserted.
NODE* InsertListObjectNode(COstrelCmpSchObjLs& ls, const RSTYPE& type, IOstrelTreeObjectSink& tree, void* parent,
                           void* after, const int64_t rows[2], bool virt, NodeSet* set, const ListNodeFix& fix);

class COstrelCmpProcLs : public COstrelCmpSchObjLs, public IOstrelProc {
 public:
  // The side lists are the main list's (COstrelCmpLsMain makes them).
  COstrelCmpProcLs(COstrelCmpSchObjFcd* fcd, COstrel* owner);

  const char* GetColumnNameObjectCat() const override { return IOstrelProc::GetColumnNameObjectCat(); }
  const char* GetColumnNameObjectSchem() const override { return IOstrelProc::GetColumnNameObjectSchem(); }
  const char* GetColumnNameObjectName() const override { return IOstrelProc::GetColumnNameObjectName(); }
  const char* GetColumnNameObjectSig() const override { return IOstrelProc::GetColumnNameObjectSig(); }
  CDOstrelCmpProcLs* GetDoCmpProcLs(int side) const;
  // The procedure-type value of the item's row on a side: its text for a
  // character column, else the decimal of the number; empty without one.
  std::string GetProcedureType(int side, uint64_t itemID) const;
  std::string GetProcedureTypeOfRow(int side, int64_t rowID) const;

  // A procedure's node: each side's subtype its procedure type, its
  // signature the signature column's (none without one).
  NODE* AddToTree(IOstrelTreeObjectSink& tree, void* parent, void* after, const int64_t rows[2], bool virt,
                  NodeSet* set) override;
  using COstrelCmpSchObjLs::AddToTree;
};

// The facade of a procedure-list node, or of one of its virtual folders
// (whose list borrows the parent node's list).
class COstrelCmpProcLsFcd : public COstrelCmpSchObjLsFcd, public IOstrelCmpProcFcd {
 public:
  // What the list templates build for procedures.
  struct LSTYPE {
    using Ls = COstrelCmpProcLs;
    using Do = CDOstrelCmpProcLs;
    using Fcd = COstrelCmpProcLsFcd;
  };

  COstrelCmpProcLsFcd(COstrel* app, const NODE* node);
  ~COstrelCmpProcLsFcd() override;

  // The facade, then the columns, then the list: the facade's answer.
  int32_t Set(NODE* node, uint32_t flags) override;
  // The columns, the facade's own data, then the list's.
  void ResetData(uint32_t flags) override;
  using COstrelCmpSchObjLsFcd::ResetData;
  COstrelCmpBase* GetCmpMain() const override { return m_pList.get(); }
  COstrelCmpSchObjLs* GetCmpSchObjLs() const override { return m_pList.get(); }
  COstrelCmpProcLs* GetCmpProcLs() const { return m_pList.get(); }
  COstrelCmpProcCol* GetCmpProcColT() const { return m_pCol.get(); }
  CDOstrelCmpProcLsFcd* GetDoCmpProcLsFcd(int side) const { return m_pProcDo[side & 1]; }
  // The parent node's list a virtual folder's list borrows; null otherwise.
  COstrelCmpSchObjLs* GetCmpLsSource() const { return m_pList->GetCmpLsSource(); }

  COstrelCmpBase* GetCmpProcMain() override;
  COstrelCmpBase* GetCmpProcCol() override;
  COstrelCmpSchObjFcd* GetCmpSchObjFcd() override { return this; }
  void GetObjectCatFromID(int side, uint64_t itemID, char* buffer, size_t size, SQLLEN& ind) override;
  void GetObjectSchemFromID(int side, uint64_t itemID, char* buffer, size_t size, SQLLEN& ind) override;
  void GetObjectNameFromID(int side, uint64_t itemID, char* buffer, size_t size, SQLLEN& ind) override;
  void GetObjectSigFromID(int side, uint64_t itemID, char* buffer, size_t size, SQLLEN& ind) override;
  void GetObjectSubtypeFromID(int side, uint64_t itemID, char* buffer, size_t size, SQLLEN& ind) override;
  COstrelCmpSchObjBase* GetCmpLs() override;

 private:
  CDOstrelCmpProcLsFcd* m_pProcDo[2] = {nullptr, nullptr};
  std::unique_ptr<COstrelCmpProcLs> m_pList;
  std::unique_ptr<COstrelCmpProcCol> m_pCol;
  // One use of the parent's facade while a folder's list borrows its list.
  COstrelBase* m_pSourceUse = nullptr;
};
