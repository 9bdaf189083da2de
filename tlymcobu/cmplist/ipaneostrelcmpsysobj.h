// What a pane of a system-object comparison (the data types of a database,
// objects that belong to no schema) tells beyond a comparison pane: the
// side's row store behind its rows, and its title, which names the compared
// node rather than an object.
#pragma once

class CDOstrelCmpSysObj;
struct tagTitleInfo;

class IPaneOstrelCmpSysObj {
 public:
  virtual ~IPaneOstrelCmpSysObj() = default;
  virtual CDOstrelCmpSysObj* GetDoCmpSysObj() const = 0;
  // The side's connection, then the node's image and its name of the side.
  virtual void GetTitleInfo(tagTitleInfo& info) = 0;
};
