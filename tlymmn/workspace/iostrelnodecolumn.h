// The display widths of the list columns of one workspace node, per kind of
// list shown for it: read when the node changes, remembered and stored when
// the user resizes a column. The owner names the node and the kind.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

class SYNCID;

class IOstrelNodeColumn {
 public:
  IOstrelNodeColumn() = default;
  IOstrelNodeColumn(const IOstrelNodeColumn& o);
  IOstrelNodeColumn& operator=(const IOstrelNodeColumn& o);
  virtual ~IOstrelNodeColumn() = default;

  // The owner's node number (-1 without a node) and comparison kind, whose
  // code selects the rows.
  virtual int32_t GetNodeNo() const = 0;
  virtual const SYNCID& GetSyncID() const = 0;

  // The stored width of the column; 0 when none.
  double GetDisplayWidth(const std::string& name) const;
  // Remembers a width above 0 that is finite; other widths are ignored.
  void SetColWidth(const std::string& name, double width);
  // Reads the widths of the owner's node again: 0, or -1 on failure.
  int32_t OnNodeChanged();
  // Remembers the width and stores it for the node: 0, or -1 when it could
  // not be stored or is not above 0.
  int32_t UpdateColDisplayWidth(const std::string& name, double width);

 private:
  mutable std::mutex m_lock;
  std::map<std::string, double> m_mapWidth;
};
