// The menus of recent DBMS comparisons: the recently opened pairs of data
// sources and the recently closed comparison roots of the workspace, one item
// per pair whose comparison root still exists, a check mark on open roots.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tlymmn/workspace/mrulist.h"

class NODE;
class wxMenu;

// Where the lists' entries are looked up; the application facade in the
// program.
class IRecentCmpSource {
 public:
  virtual ~IRecentCmpSource() = default;
  virtual std::string GetDsName(int32_t entry) = 0;
  // The comparison root of the pair; null when it does not exist any more.
  virtual NODE* GetRootOfPair(const DsEntryPair& pair) = 0;
  virtual bool IsRootOpen(NODE* root) = 0;
  // The pair's root is gone: it leaves the recent list.
  virtual void RemoveRecent(const DsEntryPair& pair) = 0;
};

// The facade's answers.
class CRecentCmpSourceApp : public IRecentCmpSource {
 public:
  std::string GetDsName(int32_t entry) override;
  NODE* GetRootOfPair(const DsEntryPair& pair) override;
  bool IsRootOpen(NODE* root) override;
  void RemoveRecent(const DsEntryPair& pair) override;
};

// Fills the menu: numbered ("&1 A / B") replaces every item, else the
// placeholder goes when there is something to list. `defaultPos` -1 sets no
// default item; otherwise the first root not open is the default, or that
// position modulo the list's length when every root is open. Returns the
// default item's position in the menu, -1 when there is none (the toolkit's
// menus have no default item to show it by).
int InsertRecentDBMSComparisonMenu(wxMenu* menu, int firstId, const std::vector<DsEntryPair>& pairs,
                                      bool numbered, int defaultPos, IRecentCmpSource& source);
