// What a node asks of the application that holds every node: the shared
// use count and lock of each node, the uses of the facade it points to, the
// index of stored node numbers, and the redraw of its item in the main view.
// The application facade answers; nodes sit below it and reach it only here.
#pragma once

#include <cstdint>

class COstrelFcd;
class NODE;

class INodeHost {
 public:
  virtual ~INodeHost() = default;

  // The process-wide host, made on first use (the application facade).
  static INodeHost* Get();

  // Non-zero while other uses of the node remain.
  virtual int32_t ReleaseNode(NODE* node) = 0;
  virtual void LockNode(const NODE* node) = 0;
  virtual bool TryLockNode(const NODE* node) = 0;
  virtual void UnlockNode(const NODE* node) = 0;
  virtual int32_t AcquireFcd(COstrelFcd* fcd) = 0;
  virtual int32_t ReleaseFcd(COstrelFcd* fcd) = 0;
  virtual void SetNodeNo(NODE* node, int32_t nodeNo) = 0;
  virtual void ClearNodeNo(NODE* node) = 0;
  // The node's item in the main view is drawn again; nothing without a view.
  virtual void RefreshNodeItem(NODE* node) = 0;
};
