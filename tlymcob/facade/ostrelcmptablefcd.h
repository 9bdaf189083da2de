// The data-only facade of a table pair: its main comparison compares the
// node's two tables, every catalogue column of each side paired by name
// (case ignored) with the other side's, the primary key (else the longest
// unique index, an alternate key) as the comparison key, under the
// comparison settings stored for the pair. Schema details
// (columns, keys, indexes as objects) are not compared here.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tlymcob/facade/ostrelcmpnodedata.h"

class CQVSQLColumns;

// The data comparison of a table pair.
class COstrelCmpTableData : public COstrelCmpNodeData {
 public:
  explicit COstrelCmpTableData(COstrel* owner) : COstrelCmpNodeData(owner, SYNCID::CMPTABLE_DATA) {}

  // Lays the sides out from the tables' columns and keys, then retrieves
  // and compares: 0, 4096 stopped, negative failed (reported).
  int32_t Retrieve(NODE* node, uint32_t flags) override;
  using COstrelCmpDyn::Retrieve;
  // The same on the comparison's own thread: the sides are laid out on the
  // calling thread first (bound to the node when they are not), then the
  // thread starts as COstrelCmpDyn::Retrieve starts it. 0 started, 1 one
  // already runs (handed out, nothing laid out again), -1 the tables cannot
  // be described (reported).
  int32_t StartRetrieve(NODE* node, plt::Event* go, CQVThread** thread, const tagRetParam& param, uint32_t flags);
  // The column settings rows of both sides from the tables' descriptions
  // and keys: 0, or -1 (reported).
  int32_t DescribeTables();

 protected:
  const char* GetFailureText() const override { return "Failed to read the comparison settings of the table pair"; }

 private:
  // The side's primary-key column names in key order; false when the
  // catalogue cannot be read (reported).
  bool GetPrimaryKey(int side, std::vector<std::string>& columns);
  // The columns of the side's longest unique index, in index order (none
  // when it has no unique index); false when the catalogue cannot be read.
  bool GetUniqueKey(int side, std::vector<std::string>& columns);
  // The side's settings rows: key the comparison key, own the side's own
  // key (a unique index standing in for a primary key when alternate).
  void MakeRows(int side, const CQVSQLColumns& mine, const CQVSQLColumns& other, const std::vector<std::string>& key,
                const std::vector<std::string>& own, bool alternate);

  std::vector<std::unique_ptr<SettingsRow>> m_vRows[2];
};

class COstrelCmpTableFcd : public COstrelCmpDataOnlyFcd<COstrelCmpTableData> {
 public:
  using COstrelCmpDataOnlyFcd::COstrelCmpDataOnlyFcd;
  COstrelCmpTableData* GetTableData() const { return GetMain(); }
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
};
