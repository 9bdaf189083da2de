// The retrieval data object of one side of a metadata comparison: the rows
// that describe the parts of an object (a table's columns, keys, checks,
// triggers, privileges; a procedure's columns and text; a sequence's detail).
// For one object its identity is bound and the kind's statement runs once.
// For the items of a list, the items the comparison's indicators select are
// fetched one after the other on helper threads, each with its own store and
// connection, and merged in helper order, so the rows come in item order
// whatever the number of helpers. An item that could not be read leaves the
// comparison marked partial, with its name logged; a stop leaves it canceled.
// A kind that has a query of the side's catalogue for all the tables of a
// schema reads the items with that one query instead (a call per table costs
// a round trip each, and some drivers read their whole catalogue for every
// call): the rows of tables that are not items are dropped on the way.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "tlymcob/retrieve/dostrelcmpschobjbase.h"

class COstrelCmpSchObjMetaData;
class COstrelDsPoolList;
class IOstrelCmpSchObjFcd;
class SQLTYPE;

class CDOstrelCmpSchObjMetaData : public CDOstrelCmpSchObjBase {
 public:
  CDOstrelCmpSchObjMetaData(COstrelCmpSchObjMetaData* cmp, uint32_t side);
  ~CDOstrelCmpSchObjMetaData() override;

  COstrelCmpSchObjMetaData* GetCmpSchObjMD() const { return m_pCmpMD; }
  IOstrelCmpSchObjFcd* GetCmpSchObjFcdI() const;

  // ---- what a kind provides ---------------------------------------------------------------------
  // The item's node is an object of the kind (a table or view, a procedure, a sequence).
  virtual bool IsMetadataItem(NODE* node) const = 0;
  // A new, empty store of the same kind, comparison and side: a helper's.
  virtual CDOstrelCmpSchObjMetaData* CreateTempDo() = 0;

  // ---- retrieving ---------------------------------------------------------------------------------
  bool IsMany() const override;
  // One object: its rows. Many: the selected items' rows in item order.
  // 0 done, RETRIEVE_STOPPED when stopped, -1 or the driver's code failed.
  int32_t Retrieve(uint64_t& count) override;
  // One object: -1 (unknown). Many: the items the indicators select from the
  // list's last compare.
  int64_t EstimateRetrieveItemCount(bool& canceled) override;
  uint64_t GetRetrievedCount() const override;
  // Many: one "Retrieving" state while the helpers connect and execute.
  const DO_STATUS& GetStatusGeneral() const override;
  void ResetData(uint32_t flags) override;
  // Fetches the items on this store with a connection of its own; main is
  // the store whose status and counters the work reports to.
  int32_t RetrieveHelper(const std::vector<uint64_t>& items, CDOstrelCmpSchObjMetaData* main, IOstrelCmpSchObjFcd* fcd);
  static uint32_t RetrieveHelperProc(void* param);
  // Moves the rows a helper's store fetched into this (the main) store, with
  // what the kind learned of them while fetching. Negative: failed.
  virtual int32_t TakeHelperRows(CDOstrelCmpSchObjMetaData& helper);
  // The most helpers a many-object retrieve starts (0: the Medium share of
  // the processors); the connection limit and the items bound it further.
  void SetMaxHelpers(int16_t n) { m_nMaxHelpers = n; }
  int16_t GetHelperCount(uint64_t items) const;
  // The items of the last retrieve that could not be read.
  std::vector<std::string> GetFailedItems() const;
  // Off: the items are read one by one even where the kind has a query of
  // the catalogue for all of them (both ways give the same rows).
  void SetCatalogueQuery(bool on) { m_bCatalogueQueryOn = on; }
  // The last many-item retrieve read its items with one catalogue query.
  bool IsReadByCatalogueQuery() const { return m_bReadByCatalogueQuery; }

  // ---- one query for many tables -------------------------------------------------------------------
  // The kind's query of the connection's catalogue for every table of one
  // schema (bound as the parameters of a table with an empty name); false
  // when the product has none.
  virtual bool HasCatalogueQuery(CQVTr*) const { return false; }
  // The schema and name of the item table a row of that query is read for.
  virtual void GetCatalogueQueryTable(const RowT*, std::string& schem, std::string& name) const {
    schem.clear();
    name.clear();
  }

  // ---- the objects of the rows ------------------------------------------------------------------
  const char* GetObjectCat(std::string& text, uint64_t item) const override;
  const char* GetObjectCatFromID(std::string& text, uint64_t itemID) const override;
  const char* GetObjectSchem(std::string& text, uint64_t item) const override;
  const char* GetObjectSchemFromID(std::string& text, uint64_t itemID) const override;
  const char* GetObjectName(std::string& text, uint64_t item) const override;
  const char* GetObjectNameFromID(std::string& text, uint64_t itemID) const override;
  const char* GetObjectSig(std::string& text, uint64_t item) const override;
  using CDOstrelCmpSchObjBase::GetObjectCat;
  using CDOstrelCmpSchObjBase::GetObjectName;
  using CDOstrelCmpSchObjBase::GetObjectSchem;
  using CDOstrelCmpSchObjBase::GetObjectSig;

  // The "enabled"/"disabled" map of a flag column (none for -1), then the
  // repository's maps of the kind's columns, which win where they overlap.
  void SetValueMaps2(COstrelDsPoolList* pool, const OBJECTTYPE& kind, const SQLTYPE& sqlType, int64_t column);

 private:
  int32_t RetrieveMany(uint64_t& count);
  // The items to fetch in result order, their count estimated; false stopped.
  bool CollectItems(std::vector<uint64_t>& items, uint64_t& failedInits);
  int32_t RunHelpers(const std::vector<uint64_t>& items, int16_t helpers);
  // The catalog (where used), schema (where used) and name parameters of an item's table.
  void SetItemParms(IOstrelCmpSchObjFcd* fcdI, int side, uint64_t id, bool useCat, bool useSchem);
  // The items with the kind's catalogue query when it has one for the side
  // and the items share their catalog and schema (done true); 0 when they
  // were read or are left to the call per table, RETRIEVE_STOPPED, or the
  // query's failure.
  int32_t RetrieveByCatalogueQuery(const std::vector<uint64_t>& items, bool& done);

 protected:
  // The kind's statement runs as the catalogue query of many tables.
  bool IsCatalogueQueryRunning() const { return m_bCatalogueQueryRunning; }

 private:
  // The value of a column in the row of the result's item id on this side.
  const char* ItemText(std::string& text, uint64_t itemID, int64_t col, size_t limit) const;
  void AddFailedItem(std::string name);

  COstrelCmpSchObjMetaData* m_pCmpMD;
  std::atomic<uint64_t> m_nRetrievedItems{0};
  int16_t m_nMaxHelpers = 0;
  bool m_bCatalogueQueryOn = true;
  bool m_bCatalogueQueryRunning = false;
  bool m_bReadByCatalogueQuery = false;
  mutable std::mutex m_lockFailed;
  std::vector<std::string> m_vFailed;
};
