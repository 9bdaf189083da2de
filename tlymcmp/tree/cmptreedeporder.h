// The order in which the tables of one target data source may be written when
// many of them are synchronized together: a referenced table takes its
// inserts and updates before the tables that reference it, and its deletes
// after them. The relations come from the target's foreign keys; cycles are
// found here and broken by scripting chosen keys away for the run.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "qvcom/dataobject/qvrowstatus.h"
#include "qvcom/dialect/qvdbobject.h"

// The foreign-key relations of one table T, indexed by FKTYPE id. In: each
// table T references, with the names of T's keys on it. Out: each table that
// references T, with the names of its keys on T. A name may repeat; an empty
// name marks a relation bridged across a table outside the list.
struct tagFKRelation {
  using NameList = std::vector<std::string>;  // sorted
  using Related = std::map<tagDBObject, NameList>;
  std::array<Related, 2> m_dir;

  Related& operator[](const FKTYPE& dir) { return m_dir[dir.GetID() & 1]; }
  const Related& operator[](const FKTYPE& dir) const { return m_dir[dir.GetID() & 1]; }
  bool IsEmpty() const { return m_dir[0].empty() && m_dir[1].empty(); }
};

using FKRelationMap = std::map<tagDBObject, tagFKRelation>;
using FKOrderQueue = std::deque<tagDBObject>;
using FKTableSet = std::set<tagDBObject>;
using FKCyclePaths = std::set<std::vector<tagDBObject>>;
// (referenced table, referencing table)
using FKBreakEdges = std::set<std::pair<tagDBObject, tagDBObject>>;

// One foreign key as read from the catalogue: the referenced table, the
// referencing table and the key's name.
struct tagFKLink {
  tagDBObject m_pk;
  tagDBObject m_fk;
  std::string m_strName;
};

// Adds `name` under `related` in the table's `dir` map, making the table's
// entry when absent.
void AddFKRelationEntry(FKRelationMap& map, const FKTYPE& dir, const tagDBObject& table, const tagDBObject& related,
                        const std::string& name);
void AddFKRelationEntry(tagFKRelation& entry, const FKTYPE& dir, const tagDBObject& related, const std::string& name);

// Kahn ordering of the map's tables: with direction In, referenced tables come
// before the tables referencing them; ties go to the smallest table. The
// ordered tables leave the map and are appended to `queue`. Returns true when
// the map became empty. With `strip`, what is left is ordered once more the
// other way round so that only the tables on and between cycles remain.
bool OrderFKDependencies(FKRelationMap& map, FKOrderQueue& queue, const FKTYPE& dir, bool strip);

// Builds the relations among the listed (sorted, distinct) tables from the
// fetched keys: self-references go to `selfRef`, tables outside the list are
// folded into bridged relations, unrelated tables and then the ordered ones
// go to `queue`, and `cycles` keeps what could not be ordered. All outputs
// are cleared first.
void BuildFKRelations(const std::vector<tagFKLink>& links, const std::vector<tagDBObject>& tables,
                      FKRelationMap& relations, FKRelationMap& cycles, FKOrderQueue& queue, FKTableSet& selfRef);

// Every cycle through Out links of the map, each path starting and ending
// with the same table.
void FindFKCyclePaths(const FKRelationMap& map, FKCyclePaths& paths);

// Picks per cycle the link with the fewest keys (never a bridged one).
// False when there is no cycle or some cycle has only bridged links.
bool ChooseFKBreakEdges(const FKRelationMap& map, const FKCyclePaths& paths, FKBreakEdges& edges);

// ---- the operations of the items of a synchronize run

class NODE;

// An item's operation (SYNCDATAOP id): Del and InsUpd for an item whose
// table takes part in relations, All otherwise.
struct tagSyncDataItem {
  NODE* m_pNode = nullptr;
  uint32_t m_nOp = 0;
  // By operation, then by the item's result sets.
  bool operator<(const tagSyncDataItem& o) const;
  bool operator==(const tagSyncDataItem& o) const { return m_pNode == o.m_pNode && m_nOp == o.m_nOp; }
};

// In: the operations this one waits for; Out: those that wait for it.
struct tagSyncDataInfo {
  std::array<std::set<tagSyncDataItem>, 2> m_dir;
  std::set<tagSyncDataItem>& operator[](const FKTYPE& dir) { return m_dir[dir.GetID() & 1]; }
  const std::set<tagSyncDataItem>& operator[](const FKTYPE& dir) const { return m_dir[dir.GetID() & 1]; }
};

// A ready operation; the best comes first: lower operation precedence, then
// more dependents, then the item's name and result sets.
struct tagSyncDataAvailItem {
  NODE* m_pNode = nullptr;
  uint32_t m_nOp = 0;
  uint32_t m_nDependents = 0;
  bool operator<(const tagSyncDataAvailItem& o) const;
  tagSyncDataItem Key() const { return {m_pNode, m_nOp}; }
};

using SyncDataDepMap = std::map<tagSyncDataItem, tagSyncDataInfo>;
using SyncDataAvailSet = std::set<tagSyncDataAvailItem>;
using FKTableItemsMap = std::map<tagDBObject, std::set<NODE*>>;

// The items under their table of `side`.
void BuildMapDboNode(const std::vector<NODE*>& items, int side, FKTableItemsMap& map);
// The distinct tables of the items' `side`, sorted.
void BuildVectorDbo(const std::vector<NODE*>& items, int side, std::vector<tagDBObject>& tables);
// The waits between the items' operations, and the operations ready at the
// start. An item never waits for another item on the same table.
void BuildSyncItemDependencyMap(const std::vector<NODE*>& items, const FKTableItemsMap& tableItems,
                                const FKRelationMap& relations, int side, SyncDataDepMap& deps,
                                SyncDataAvailSet& avail);
// Whether every operation of the map can be ordered.
bool IsDependencyMapAcyclic(const SyncDataDepMap& deps);
// `ended` is done: the operations waiting for it lose it, and those with
// nothing left to wait for become available. Returns how many did.
size_t ReleaseSyncDataOp(SyncDataDepMap& deps, SyncDataAvailSet& avail, const tagSyncDataItem& ended);
