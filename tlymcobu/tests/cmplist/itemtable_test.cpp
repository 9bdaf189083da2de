// What an item-level script request leaves out of the engine's choices, by
// the flag word its command gives.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "tlymcobu/cmplist/listctrlostrelcmpfolder.h"
#include "tlymcom/vocab/scriptas.h"

namespace {

using S = SCRIPTAS_TYPE;

TEST(ItemTableScriptAs, TheFlagWordLeavesOutTheKindsItNames) {
  const struct {
    uint32_t flags;
    std::vector<const SCRIPTAS_TYPE*> excluded;
  } cases[] = {
      {0, {}},
      // Create, Select Identity Info and XML where identity information has a side effect.
      {2, {&S::ReseedIdentity, &S::ReseedIdentityIfNecessary}},
      // Rename, Reorg, Reconstruct, Delete and Truncate.
      {66, {&S::ReseedIdentity, &S::ReseedIdentityIfNecessary, &S::Create, &S::Drop, &S::SelectIdentityInfo}},
      // Bit 64 alone is not all of 66.
      {64, {}},
      {2 | 0x100, {&S::ReseedIdentity, &S::ReseedIdentityIfNecessary}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    std::set<uint32_t> want;
    for (const SCRIPTAS_TYPE* t : c.excluded) want.insert(t->GetID());
    EXPECT_EQ(itemtable::ExcludedKinds(c.flags), want);
  }
}

}  // namespace
