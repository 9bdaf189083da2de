// The comparison of the columns of two tables: a row per column pair with
// its type text, SQL type, size, scale, identity, unsigned, nullability,
// default, position and key position on each side. It runs no catalogue
// query of its own: both sides' rows are filled from the column pairs the
// table's data comparison holds, per side on a copy thread of its own. With
// many tables (a list or folder) the tables are spread over helper threads,
// each with its own connections and its own table facade to bind them with;
// the helpers' rows are merged in slice order, so the rows are the same
// whatever the number of helpers.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "tlymcob/compare/ostrelcmpschobjmetadata.h"

class CDOstrelCmpTableCol;
class CDOstrelTableIdentityType;
class COstrelTableColFacts;
class COstrelCmpSettings;
class CQVThread;

// What the column comparison reads of a table's data comparison: the column
// pairs of the bound table pair, and the table's identity-type rows of a side
// when the data comparison has read them (null: the column comparison reads
// them itself). A data comparison that is a schema-object comparison gives its
// own column settings without implementing this.
class IOstrelCmpTableColSource {
 public:
  virtual ~IOstrelCmpTableColSource() = default;
  virtual COstrelCmpSettings* GetColSettings() = 0;
  virtual CDOstrelTableIdentityType* GetColIdentityType(int /*side*/) { return nullptr; }
  // A many-table read that knows the side's identity column of the table it
  // binds next (found false: it has none) hands it over before asking for
  // the column pairs, so that describing the table queries no identity of
  // its own.
  virtual void SetColIdentityPreset(int /*side*/, bool /*found*/, const std::string& /*column*/,
                                    int16_t /*type*/) {}
  // The same for the side's primary key columns in key order (empty: the
  // table has none): describing the table then reads no key of its own.
  virtual void SetColKeyPreset(int /*side*/, const std::vector<std::string>& /*key*/) {}
  // Drops what was handed over and not taken by a description.
  virtual void ClearColPresets() {}
};

class COstrelCmpTableCol : public COstrelCmpTableMetaData {
 public:
  // One table to read: its node and sequence number (-1 for a single table).
  struct tagItemInfo {
    NODE* m_pNode = nullptr;
    int32_t m_nSeq = -1;
  };
  // Makes a table facade without parent or node for one helper of a
  // many-table read: the facade (owned by the caller) and its table interface.
  using TempFcdMaker = std::function<std::unique_ptr<COstrelBase>(IOstrelCmpTableFcd*& fcd)>;

  COstrelCmpTableCol(IOstrelCmpTableFcd* fcd, COstrel* owner);
  ~COstrelCmpTableCol() override;

  void SetDo(int side, CDOstrelCmpTableCol* store);
  void GetDo(int side, CDOstrelCmpTableCol*& out) const { out = GetDoCmpCol(side); }
  CDOstrelCmpTableCol* GetDoCmpCol(int side) const;
  using COstrelCmpTableMetaData::GetDo;
  using COstrelCmpTableMetaData::SetDo;

  // The column pairs of a table facade's data comparison; null when it has none.
  static COstrelCmpSettings* GetColSettings(IOstrelCmpTableFcd* fcd);

  // The column pair, and with many tables the table's identity columns.
  std::vector<tagColPair> GetRowFilterToolTipCols() const override;
  // Fills both sides' rows: 0, -1 failed, a helper's negative result, or
  // 4096 stopped; counts receives each side's row count. Before the stores
  // are reset for a run (the engine's pre-retrieve step) only the list of a
  // many-object comparison is retrieved: the rows are filled once the stores
  // are laid out, by the first side's retrieve (FillRows).
  int32_t RetrieveCommon(CQVThread* thread, uint64_t counts[2], bool& stopped) override;
  void OnPreRetrieve() override;
  // Fills both sides once per run: the first call's RetrieveCommon result,
  // 0 for later calls of the same run.
  int32_t FillRows();
  // Reads the tables into the two stores: 0, -2 some tables failed, -1 no
  // connection, event or thread, 4096 stopped.
  int32_t RetrieveCommonHelper(const std::vector<tagItemInfo>& items, CDOstrelCmpTableCol* targets[2], bool many);
  static uint32_t RetrieveCommonHelperProc(void* param);
  static uint32_t CopyColInfoProc(void* param);

  // The helper count of a many-table read over `items` tables.
  int16_t GetColHelperCount(uint64_t items) const;
  // At most this many helpers (0: the Medium share of the processors).
  void SetMaxColHelpers(int16_t n) { m_nMaxColHelpers = n; }
  void SetTempFcdMaker(TempFcdMaker maker) { m_makeTempFcd = std::move(maker); }
  // Off: a many-table read queries each table's defaults, additional
  // information, identity columns and primary key on its own, as a single
  // table does; on (the default) they are read with one query per schema
  // and kind where the product has one.
  void SetOneQueryPerSchema(bool on) { m_bOneQueryPerSchema = on; }

 private:
  struct tagCopyArg;
  struct tagHelperWork;
  // Reads the defaults, additional information, identity columns and
  // primary keys of the items' tables on each side's connection with one
  // query per schema and kind into m_pFacts: 0, 4096 stopped. What cannot
  // be read so is read per table.
  int32_t ReadFacts(const std::vector<tagItemInfo>& items, CQVTr* const tr[2], CQVThread* thread);
  CDOstrelCmpTableCol* m_pDoCol[2] = {nullptr, nullptr};
  bool m_bOneQueryPerSchema = true;
  // The facts of a many-table run's tables, per side; null outside one.
  // The run's first helper reads them on its connections (m_pFactItems:
  // all the run's tables) while the others wait on the lock.
  std::unique_ptr<COstrelTableColFacts> m_pFacts[2];
  const std::vector<tagItemInfo>* m_pFactItems = nullptr;
  bool m_bFactsRead = false;
  std::mutex m_factsLock;
  int16_t m_nMaxColHelpers = 0;
  TempFcdMaker m_makeTempFcd;
  bool m_bFill = false;
  bool m_bFilled = false;
};
