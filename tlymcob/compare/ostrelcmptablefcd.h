// The facade of a table pair. It stands for its data comparison (the main
// one: retrieved and compared when it is; a comparison tree or a scheduled
// run starts it through the facade) and owns the comparisons of the table's
// other respects, created, registered and bound in one fixed order: data,
// columns, primary key, imported and exported foreign keys, indexes,
// privileges, check constraints, triggers. It scripts the table of one side
// as XML, with its parts, for the script-as engine.
#pragma once

#include <cstdint>
#include <memory>

#include "tlymcob/compare/iostrelcmpkindfcd.h"
#include "tlymcob/compare/ostrelcmpnodedata.h"
#include "tlymcob/compare/ostrelcmpschobjfcd.h"
#include "tlymcob/compare/ostrelcmptablecol.h"
#include "tlymcob/compare/ostrelcmptabledata.h"
#include "tlymcob/compare/ostrelcmptableparts.h"

class CDOstrelCmpTableFcd;
class COstrelCmpTableFKAnc;

class COstrelCmpTableFcd : public COstrelCmpDataOnlyFcd<COstrelCmpTableData, COstrelCmpSchObjFcd>,
                           public IOstrelCmpTableFcd,
                           public COstrelCmpTableParts {
 public:
  // Bit of Set's flags that leaves out what scripting a table as XML does
  // not use: the comparison tree, the exported foreign keys, the privileges.
  static constexpr uint32_t SET_FOR_SCRIPT = 0x2000;
  // ScriptAsXML flag: the caller writes the enclosing elements.
  static constexpr uint32_t SCRIPT_NO_WRAPPER = 0x8;

  COstrelCmpTableFcd(const SYNCID& kind, COstrel* owner);
  ~COstrelCmpTableFcd() override;

  // Binds the facade's pair, the data comparison and the columns; when the
  // data comparison neither failed nor stopped, the comparison tree, the
  // indexes, the columns again, the imported and exported keys, the
  // privileges, the checks and the triggers, in that order (SET_FOR_SCRIPT
  // leaves out the tree, the exported keys and the privileges). The data
  // comparison's answer.
  int32_t Set(NODE* node, uint32_t flags) override;
  // A fresh comparison on its thread (as a comparison tree starts it): the
  // facade is bound to the node and the sides are laid out from the tables
  // first; a continued or running one keeps its layout. -1 when the tables
  // cannot be described (reported).
  int32_t Retrieve(NODE* node, plt::Event* go, CQVThread** thread, uint32_t flags) override;
  using COstrelCmpDataOnlyFcd::Retrieve;
  // The same for one synchronize operation of the item (a tree's
  // synchronize task starts it so).
  int32_t RetrieveSync(NODE* node, plt::Event* go, CQVThread** thread, const tagRetParam& param,
                       uint32_t flags) override;
  // Writes the table of the engine's side as XML: 0, 1 for a view or a
  // synonym (nothing written), 4096 stopped, negative when no XML target
  // or when the table or one of its parts could not be written (reported;
  // a part that cannot be retrieved is left out with a message instead).
  int32_t ScriptAsXML(COstrelScriptAs& scriptAs, uint32_t flags) override;
  // The facade is retrieved and compared when its data comparison is.
  bool IsRetrieved() const { return GetMain()->IsRetrieved(); }
  bool IsCompared() const { return GetMain()->IsCompared(); }

  // ---- the comparisons ---------------------------------------------------------------------------
  COstrelCmpTableData* GetTableData() const { return GetMain(); }
  COstrelCmpTableData* GetCmpTableData() const { return GetMain(); }
  CDOstrelCmpTableFcd* GetDoCmpTableFcd(int side) const { return m_pTableDo[side & 1]; }
  void SetDo(int side, CDOstrelCmpTableFcd* store);

  // ---- the table facade interface -----------------------------------------------------------------
  COstrelCmpBase* GetCmpTableMain() override { return GetMain(); }
  COstrelCmpBase* GetCmpTableCol() override { return m_pCol.get(); }
  COstrelCmpBase* GetCmpTableFKIn() override;
  COstrelCmpBase* GetCmpTableFKOut() override;
  COstrelCmpBase* GetCmpTableIndex() override;
  COstrelCmpBase* GetCmpTablePriv() override;

  // ---- one table: no listed objects ----------------------------------------------------------------
  COstrelCmpSchObjFcd* GetCmpSchObjFcd() override { return this; }
  void GetObjectCatFromID(int, uint64_t, char* b, size_t n, SQLLEN& i) override { SetNull(b, n, i); }
  void GetObjectSchemFromID(int, uint64_t, char* b, size_t n, SQLLEN& i) override { SetNull(b, n, i); }
  void GetObjectNameFromID(int, uint64_t, char* b, size_t n, SQLLEN& i) override { SetNull(b, n, i); }
  void GetObjectSigFromID(int, uint64_t, char* b, size_t n, SQLLEN& i) override { SetNull(b, n, i); }
  void GetObjectSubtypeFromID(int, uint64_t, char* b, size_t n, SQLLEN& i) override { SetNull(b, n, i); }
  COstrelCmpSchObjBase* GetCmpLs() override { return nullptr; }

 protected:
  // Binds one of the facade's parts (its comparison tree among them; null:
  // nothing) to the node: the part's answer. Set binds every part through it.
  virtual int32_t BindPart(COstrelBase* part, NODE* node, uint32_t flags);

 private:
  // Reports a table whose XML could not be written; rc.
  static int32_t Failed(const NODE* node, int32_t rc);
  CDOstrelCmpTableFcd* m_pTableDo[2] = {nullptr, nullptr};
  // The index comparison, not the comparison base's item index. The column
  // comparison is bound after the data comparison (whose column pairs it
  // reads) and again after the indexes.
  using COstrelCmpTableParts::m_pIndex;
};
