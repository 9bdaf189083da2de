// What the application core reads of an open comparison root's facade: the
// comparison's id, the stored node rows a tree builds the root's subtree
// from, the data sources' shared pair every node below inherits, and the
// saved tabs reopened once the subtree is there. The root's facade, in the
// comparison engine above the core, implements it.
#pragma once

#include <cstdint>

class CDOstrelNode;
class IOstrelTree;
class NODE;

class ICmpRoot {
 public:
  virtual ~ICmpRoot() = default;

  // The comparison's id in the repository.
  virtual int32_t GetCmpOid() const = 0;
  // The shared result-set pair of a side (0 or 1).
  virtual int32_t GetSharedRsOid(int side) const = 0;
  // The number of the root's own row in the node rows.
  virtual int32_t GetRootNodeNo() const = 0;
  // The stored node rows of the root, read when it opened.
  virtual CDOstrelNode* GetNodeDo() const = 0;
  // Reopens the saved tabs read at opening.
  virtual void RestoreOpenState(NODE* root, IOstrelTree& tree) = 0;
};
