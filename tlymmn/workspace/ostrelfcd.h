// What the workspace facade of one comparison root tells the nodes, items and
// application facade of this library. The facade itself is built by the
// workspace layer; this is the part of it the application core relies on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CMPTYPE;
class CQVTr;
class COstrelDsList;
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
  // A connection of the side's list pool for the calling thread (DSPOOL
  // flags), or null; each one taken is given back by ReleaseConnection.
  virtual CQVTr* AcquireConnection(int side, unsigned long flags);
  virtual void ReleaseConnection(int side, CQVTr*& tr, unsigned long flags);
  virtual NODE* GetCmpRoot() const = 0;
  // Whether either side's data source limits its connections, and the
  // smaller limit then (-1 without a limit).
  virtual bool IsLimitConnections() const { return false; }
  virtual int32_t GetMaxConnections() const { return -1; }
  // Builds a virtual node's children; negative on failure.
  virtual long InitVirtualNode(NODE* node) = 0;

  // ---- what the application facade asks of an open root
  // Takes a use of the root node and makes it this facade's root.
  virtual void SetRoot(NODE* root) {}
  // Opens the root on the facade's own worker thread, with the two connected
  // lists of the add-comparison dialog or, without them, connecting on its own.
  virtual int32_t OpenCmpRoot(COstrelDsList* const lists[2]) { return 0; }
  // Stops an opening under way as the user's stop does; the opening thread
  // ends on its own, after the connect it may be waiting on.
  virtual void StopOpen() {}
  virtual int32_t SaveOpenState() { return 0; }
  virtual void ClosePopups() {}
  virtual void SetClosing(bool closing) {}
  // Deletes the node and its subtree from the repository: negative or
  // cancelled (bit 0x1000) on failure.
  virtual int32_t DeleteNode(NODE* node) { return -1; }
  virtual int32_t SortFolder(NODE* folder, const std::vector<NODE*>& newOrder, const std::vector<NODE*>& oldOrder) {
    return -1;
  }
  // 0 or 1 on success, above 1 on failure.
  virtual int32_t UpdateNodeName(int32_t nodeNo, const std::string& name) { return 0xFFFF; }
  // Removes the stored column settings of a comparison of the result sets.
  virtual int32_t ClearSettings(const CMPTYPE& type, int32_t rsOid0, int32_t rsOid1) { return -1; }
};
