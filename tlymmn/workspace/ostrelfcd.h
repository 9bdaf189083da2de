// What the workspace facade of one comparison root tells the nodes, items and
// application facade of this library. The facade itself is built by the
// workspace layer; this is the part of it the application core relies on.
#pragma once

#include <cstdint>

class CQVTr;
class COstrelDsPoolList;
class NODE;

class COstrelFcd {
 public:
  virtual ~COstrelFcd() = default;

  // Connected on all sides.
  virtual bool IsConnected() const = 0;
  virtual bool IsOpening() const = 0;
  virtual bool IsClosing() const = 0;
  // The root's open is being canceled.
  virtual bool IsCanceling() const = 0;
  // The list connection of a side, or null when the side has none.
  virtual CQVTr* GetTr(int side) const = 0;
  // The shared data-source list pool of a side, or null.
  virtual COstrelDsPoolList* GetDsPoolList(int side) const = 0;
  // The data-source id of a side's connection; -1 when it has none.
  virtual int32_t GetDsID(int side) const = 0;
  virtual NODE* GetCmpRoot() const = 0;
  // Builds a virtual node's children; negative on failure.
  virtual long InitVirtualNode(NODE* node) = 0;
};
