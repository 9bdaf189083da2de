/*
 * Derives the writing order of tables from their foreign keys, then the waits between the single
 * operations on their rows' items. BuildFKRelations enters each key from both ends, folds away
 * unlisted tables and lets OrderFKDependencies peel off what can be ordered; FindFKCyclePaths and
 * ChooseFKBreakEdges work on the cycles that are left. BuildSyncItemDependencyMap turns the
 * relations into waits, and ReleaseSyncDataOp must be told of each finished operation to free the
 * next ones. Both maps rely on every link being present at both of its ends.
 */
#include "tlymcmp/tree/cmptreedeporder.h"

#include <algorithm>

#include "tlymcom/vocab/syncvocab.h"
#include "tlymmn/workspace/node.h"

void AddFKRelationEntry(tagFKRelation& entry, const FKTYPE& dir, const tagDBObject& related, const std::string& name) {
  // Creates the list when it is absent. The presence of `related` is what makes a relation, even
  // if its only name is empty.
  tagFKRelation::NameList& names = entry[dir][related];
  // A repeated name is kept, after the equal ones.
  names.insert(std::upper_bound(names.begin(), names.end(), name), name);
}

void AddFKRelationEntry(FKRelationMap& map, const FKTYPE& dir, const tagDBObject& table, const tagDBObject& related,
                        const std::string& name) {
  // Fills one end only; the caller must add the mirrored entry too, or OrderFKDependencies cannot
  // release the waiting table.
  AddFKRelationEntry(map[table], dir, related, name);
}

bool OrderFKDependencies(FKRelationMap& map, FKOrderQueue& queue, const FKTYPE& dir, bool strip) {
  // `dir` holds what a table waits for, `other` the tables that wait for it. If B references A and
  // dir is In, A is ready at once, and taking it empties B's In, so the queue gets A, then B.
  const FKTYPE& other = FKTYPE::GetOther(dir);
  FKTableSet ready;
  for (const auto& [table, rel] : map)
    if (rel[dir].empty()) ready.insert(table);
  while (!ready.empty()) {
    // A copy, because the erase destroys the set's element.
    tagDBObject t = *ready.begin();
    ready.erase(ready.begin());
    queue.push_back(t);
    auto it = map.find(t);
    if (it == map.end()) continue;
    for (const auto& [u, names] : it->second[other]) {
      auto ui = map.find(u);
      if (ui == map.end()) continue;
      tagFKRelation::Related& waits = ui->second[dir];
      // Only the removal that empties the list makes a table ready. A table listed among its own
      // waits would never get there, which is why self-references are kept out of the map.
      if (waits.erase(t) > 0 && waits.empty()) ready.insert(u);
    }
    // Must follow the loop, which walks a list owned by this entry.
    map.erase(it);
  }
  if (map.empty()) return true;
  if (strip) {
    // Drops what hangs below the cycles, leaving the cycles and what lies
    // between them.
    FKOrderQueue unused;
    // With A and B referencing each other and C referencing B, the first pass leaves all three.
    // This one starts from C, which nobody references, and removes it. C then is neither in
    // `queue` nor in `map`.
    OrderFKDependencies(map, unused, other, false);
  }
  return false;
}

namespace {

// Replaces the outside table `x` by direct (bridged, unnamed) relations
// between the tables it links, then removes it.
void FoldOutsideTable(FKRelationMap& map, FKRelationMap::iterator xi) {
  // These references point into x's own entry. They stay valid while bridges are added, since
  // inserting into a std::map moves nothing and x is never its own neighbour.
  const tagDBObject& x = xi->first;
  const tagFKRelation::Related& refs = xi->second[FKTYPE::In];
  const tagFKRelation::Related& refBy = xi->second[FKTYPE::Out];
  for (const auto& [p, pn] : refs)
    for (const auto& [c, cn] : refBy) {
      // Two tables that reference each other through x would give a table related to itself, which
      // could never be ordered.
      if (c == p) continue;
      AddFKRelationEntry(map, FKTYPE::In, c, p, std::string());
      AddFKRelationEntry(map, FKTYPE::Out, p, c, std::string());
    }
  // If x stayed in its neighbours' lists, they would wait for a table that is no longer in the
  // map.
  for (const auto& [p, pn] : refs) {
    auto pi = map.find(p);
    if (pi != map.end()) pi->second[FKTYPE::Out].erase(x);
  }
  for (const auto& [c, cn] : refBy) {
    auto ci = map.find(c);
    if (ci != map.end()) ci->second[FKTYPE::In].erase(x);
  }
  // Last, as x and both lists die with the entry.
  map.erase(xi);
}

}  // namespace

void BuildFKRelations(const std::vector<tagFKLink>& links, const std::vector<tagDBObject>& tables,
                      FKRelationMap& relations, FKRelationMap& cycles, FKOrderQueue& queue, FKTableSet& selfRef) {
  relations.clear();
  cycles.clear();
  queue.clear();
  selfRef.clear();
  for (const tagFKLink& l : links) {
    if (l.m_pk == l.m_fk) {
      selfRef.insert(l.m_fk);
      continue;
    }
    AddFKRelationEntry(relations, FKTYPE::In, l.m_fk, l.m_pk, l.m_strName);
    AddFKRelationEntry(relations, FKTYPE::Out, l.m_pk, l.m_fk, l.m_strName);
  }
  const FKTableSet listed(tables.begin(), tables.end());
  FKTableSet related;
  // A copy of the keys, because folding changes the map during the loop below. It also tells later
  // which listed tables had no relation at all.
  for (const auto& [t, rel] : relations) related.insert(t);
  // Folding one outside table may bridge into another one visited later, so
  // chains of outside tables collapse step by step.
  for (const tagDBObject& x : related) {
    if (listed.count(x)) continue;
    auto xi = relations.find(x);
    if (xi != relations.end()) FoldOutsideTable(relations, xi);
  }
  for (auto it = relations.begin(); it != relations.end();) {
    // Folding can take a table's last relation. It is queued here, because the loop over `tables`
    // below skips whatever is in `related`.
    if (it->second.IsEmpty()) {
      queue.push_back(it->first);
      it = relations.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = selfRef.begin(); it != selfRef.end();) it = listed.count(*it) ? std::next(it) : selfRef.erase(it);
  for (const tagDBObject& t : tables)
    if (!related.count(t)) queue.push_back(t);
  // Ordering consumes its map, so it works on a copy and `relations` stays whole.
  cycles = relations;
  OrderFKDependencies(cycles, queue, FKTYPE::In, true);
}

namespace {

// `path` and `visited` are passed by value, so sibling branches do not see each other's tables.
// Recursion enters only unvisited tables, which bounds its depth by the number of tables.
void TraversePath(const FKRelationMap& map, const tagDBObject& t, std::vector<tagDBObject> path, FKTableSet visited,
                    FKCyclePaths& paths, FKTableSet& explored) {
  path.push_back(t);
  visited.insert(t);
  auto it = map.find(t);
  if (it != map.end()) {
    for (const auto& [u, names] : it->second[FKTYPE::Out]) {
      if (u == t || !map.count(u)) continue;
      if (!visited.count(u)) {
        TraversePath(map, u, path, visited, paths, explored);
        continue;
      }
      // Cuts off the way that led to the cycle: on path A, B, C with a link from C to B, the
      // result is B, C, B. The same cycle entered at another table is stored as a separate path.
      std::vector<tagDBObject> cycle(std::find(path.begin(), path.end(), u), path.end());
      cycle.push_back(u);
      paths.insert(std::move(cycle));
    }
  }
  // Only spares FindFKCyclePaths a new start from here; it does not prune the walk itself.
  explored.insert(t);
}

}  // namespace

void FindFKCyclePaths(const FKRelationMap& map, FKCyclePaths& paths) {
  paths.clear();
  FKTableSet explored;
  for (const auto& [r, rel] : map)
    if (!explored.count(r)) TraversePath(map, r, {}, {}, paths, explored);
}

bool ChooseFKBreakEdges(const FKRelationMap& map, const FKCyclePaths& paths, FKBreakEdges& edges) {
  edges.clear();
  for (const std::vector<tagDBObject>& path : paths) {
    const std::pair<tagDBObject, tagDBObject>* chosen = nullptr;
    std::pair<tagDBObject, tagDBObject> pick;
    size_t fewest = 0;
    // The path repeats its first table at the end, so the closing link is looked at too.
    for (size_t i = 0; i + 1 < path.size(); ++i) {
      auto ai = map.find(path[i]);
      if (ai == map.end()) continue;
      auto bi = ai->second[FKTYPE::Out].find(path[i + 1]);
      if (bi == ai->second[FKTYPE::Out].end()) continue;
      const tagFKRelation::NameList& names = bi->second;
      // A bridged relation has no key of its own to break.
      if (std::find(names.begin(), names.end(), std::string()) != names.end()) continue;
      // On a tie the earlier link stays: counts 2, 1, 1 pick the second link.
      if (!chosen || names.size() < fewest) {
        pick = {path[i], path[i + 1]};
        chosen = &pick;
        fewest = names.size();
      }
    }
    // `edges` may already hold picks for earlier cycles when this returns false.
    if (!chosen) return false;
    edges.insert(pick);
  }
  return !edges.empty();
}

// ---- operations


bool tagSyncDataItem::operator<(const tagSyncDataItem& o) const {
  if (m_nOp != o.m_nOp) return m_nOp < o.m_nOp;
  if (m_pNode == o.m_pNode) return false;
  if (!m_pNode || !o.m_pNode) return m_pNode < o.m_pNode;
  if (int c = m_pNode->ResultSetCmp(*o.m_pNode)) return c < 0;
  // The address keeps different nodes with equal result sets apart; otherwise the map would merge
  // their operations.
  return m_pNode < o.m_pNode;
}

bool tagSyncDataAvailItem::operator<(const tagSyncDataAvailItem& o) const {
  uint32_t p = SYNCDATAOP::GetFromID(m_nOp).Precedence();
  uint32_t q = SYNCDATAOP::GetFromID(o.m_nOp).Precedence();
  if (p != q) return p < q;
  // Reversed on purpose: an operation with 5 dependents comes before one with 2. The count is part
  // of the key, so an entry is found only with the count it was inserted with.
  if (m_nDependents != o.m_nDependents) return m_nDependents > o.m_nDependents;
  if (m_pNode != o.m_pNode && m_pNode && o.m_pNode)
    if (int c = m_pNode->AlphaResultSetCmp(*o.m_pNode)) return c < 0;
  if (m_pNode != o.m_pNode) return m_pNode < o.m_pNode;
  return m_nOp < o.m_nOp;
}

void BuildMapDboNode(const std::vector<NODE*>& items, int side, FKTableItemsMap& map) {
  map.clear();
  tagDBObject obj;
  for (NODE* n : items) map[n->GetDBObj(obj, side)].insert(n);
}

void BuildVectorDbo(const std::vector<NODE*>& items, int side, std::vector<tagDBObject>& tables) {
  tables.assign(items.size(), tagDBObject());
  for (size_t i = 0; i < items.size(); ++i) items[i]->GetDBObj(tables[i], side);
  // unique drops only neighbouring duplicates, so the sort must come first.
  std::sort(tables.begin(), tables.end());
  tables.erase(std::unique(tables.begin(), tables.end()), tables.end());
}

void BuildSyncItemDependencyMap(const std::vector<NODE*>& items, const FKTableItemsMap& tableItems,
                                const FKRelationMap& relations, int side, SyncDataDepMap& deps,
                                SyncDataAvailSet& avail) {
  const uint32_t del = SYNCDATAOP::Del, all = SYNCDATAOP::All, insUpd = SYNCDATAOP::InsUpd;
  static const std::set<NODE*> kNoItems;
  auto itemsOn = [&](const tagDBObject& t) -> const std::set<NODE*>& {
    auto it = tableItems.find(t);
    return it == tableItems.end() ? kNoItems : it->second;
  };
  auto hasReferrers = [&](const tagDBObject& t) {
    auto it = relations.find(t);
    return it != relations.end() && !it->second[FKTYPE::Out].empty();
  };
  tagDBObject t;
  for (NODE* n : items) {
    n->GetDBObj(t, side);
    auto ri = relations.find(t);
    if (ri == relations.end()) {
      avail.insert({n, all, 0});
      continue;
    }
    const tagFKRelation& rel = ri->second;
    // An unreferenced table needs no split. If C references P, C's All waits for P's InsUpd, and
    // P's Del waits for C's All.
    if (rel[FKTYPE::Out].empty()) {
      tagSyncDataInfo& info = deps[{n, all}];
      for (const auto& [p, names] : rel[FKTYPE::In])
        for (NODE* pn : itemsOn(p)) {
          info[FKTYPE::In].insert({pn, insUpd});
          info[FKTYPE::Out].insert({pn, del});
        }
      continue;
    }
    tagSyncDataInfo& iu = deps[{n, insUpd}];
    tagSyncDataInfo& d = deps[{n, del}];
    for (const auto& [c, names] : rel[FKTYPE::Out]) {
      // The operation must match the key the child's own item gets: All if nothing references the
      // child, else the split pair. A wait on any other key would never be released.
      const bool whole = !hasReferrers(c);
      for (NODE* cn : itemsOn(c)) {
        iu[FKTYPE::Out].insert({cn, whole ? all : insUpd});
        d[FKTYPE::In].insert({cn, whole ? all : del});
      }
    }
    for (const auto& [p, names] : rel[FKTYPE::In])
      for (NODE* pn : itemsOn(p)) {
        iu[FKTYPE::In].insert({pn, insUpd});
        d[FKTYPE::Out].insert({pn, del});
      }
    // Del is not offered here, as it has to wait for the referencing items.
    if (rel[FKTYPE::In].empty()) avail.insert({n, insUpd, static_cast<uint32_t>(iu[FKTYPE::Out].size())});
  }
}

bool IsDependencyMapAcyclic(const SyncDataDepMap& deps) {
  // The peeling empties its map, so it runs on a copy; whatever remains waits in a cycle.
  SyncDataDepMap left = deps;
  std::set<tagSyncDataItem> ready;
  for (const auto& [op, info] : left)
    if (info[FKTYPE::In].empty()) ready.insert(op);
  while (!ready.empty()) {
    tagSyncDataItem op = *ready.begin();
    ready.erase(ready.begin());
    auto it = left.find(op);
    if (it == left.end()) continue;
    for (const tagSyncDataItem& w : it->second[FKTYPE::Out]) {
      auto wi = left.find(w);
      if (wi == left.end()) continue;
      if (wi->second[FKTYPE::In].erase(op) > 0 && wi->second[FKTYPE::In].empty()) ready.insert(w);
    }
    left.erase(it);
  }
  return left.empty();
}

size_t ReleaseSyncDataOp(SyncDataDepMap& deps, SyncDataAvailSet& avail, const tagSyncDataItem& ended) {
  auto it = deps.find(ended);
  // An operation without an entry, such as one on an unrelated table or one already released,
  // changes nothing.
  if (it == deps.end()) return 0;
  size_t released = 0;
  std::vector<tagSyncDataItem> done;
  for (const tagSyncDataItem& w : it->second[FKTYPE::Out]) {
    auto wi = deps.find(w);
    if (wi == deps.end()) continue;
    if (wi->second[FKTYPE::In].erase(ended) > 0 && wi->second[FKTYPE::In].empty()) {
      avail.insert({w.m_pNode, w.m_nOp, static_cast<uint32_t>(wi->second[FKTYPE::Out].size())});
      ++released;
      // Nothing waits for it either: the map has no more use for it.
      if (wi->second[FKTYPE::Out].empty()) done.push_back(w);
    }
  }
  deps.erase(it);
  for (const tagSyncDataItem& d : done) deps.erase(d);
  return released;
}
