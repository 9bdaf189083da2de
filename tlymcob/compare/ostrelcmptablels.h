// The comparison of two table lists: one result per table name, the tables
// of both sides paired on the name alone (catalog and schema are whatever
// each side's patterns select). Each compared table becomes a table node of
// the workspace tree; the report's object filter adds the table types.
#pragma once

#include <cstdint>
#include <ostream>

#include "tlymcob/compare/iostrelcmpkindfcd.h"
#include "tlymcob/compare/ostrelcmpschobjls.h"

class CDOstrelCmpTableLs;
class COstrelCmpTableLsFcd;

class COstrelCmpTableLs : public COstrelCmpSchObjLs, public IOstrelCmpTable {
 public:
  COstrelCmpTableLs(COstrelCmpTableLsFcd* fcd, COstrel* app);
  ~COstrelCmpTableLs() override;

  COstrelCmpTableLsFcd* GetCmpTableLsFcd() const { return m_pTableLsFcd; }
  void SetDo(int side, CDOstrelCmpTableLs* store);
  CDOstrelCmpTableLs* GetDoCmpTableLs(int side) const { return m_pTableDo[side & 1]; }
  using COstrelCmpSchObjLs::GetDo;
  using COstrelCmpSchObjLs::SetDo;

  const char* GetColumnNameObjectCat() const override { return IOstrelCmpTable::GetColumnNameObjectCat(); }
  const char* GetColumnNameObjectSchem() const override { return IOstrelCmpTable::GetColumnNameObjectSchem(); }
  const char* GetColumnNameObjectName() const override { return IOstrelCmpTable::GetColumnNameObjectName(); }
  const char* GetColumnNameObjectSig() const override { return IOstrelCmpTable::GetColumnNameObjectSig(); }
  const char* GetScriptAsXMLItemName(int) const override { return "Table"; }

  // The patterns of each side and a row per table type its data source
  // offers ("Yes" when selected): 0, or 1 without a workspace facade.
  int32_t SaveAsHTMLObjectFilter(std::ostream& os, tagSaveAsHTML& report) override;
  // A table node: each present side's catalog (NULL without the column),
  // schema, name and type as fetched, result-set kind TBLVIEW.
  NODE* AddToTree(IOstrelTreeObjectSink& tree, void* parent, void* after, const int64_t rows[2], bool virt,
                  NodeSet* set) override;
  using COstrelCmpSchObjLs::AddToTree;

 private:
  COstrelCmpTableLsFcd* m_pTableLsFcd;
  CDOstrelCmpTableLs* m_pTableDo[2] = {nullptr, nullptr};
};
