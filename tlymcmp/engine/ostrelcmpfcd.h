// What a comparison asks of the workspace facade of its root beyond the
// application core's view of it: the sides' dialects and read-only settings
// and the root's shared comparison settings. The workspace facade implements
// it beside COstrelFcd; a comparison finds it from its node's facade.
#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "tlymmn/workspace/ostrelfcd.h"
#include "tlymrdo/base/sortby.h"

class DBMSTYPE;
class CMPTYPE;

class IOstrelCmpFcd {
 public:
  virtual ~IOstrelCmpFcd() = default;
  // Both sides connected: the dialects are known.
  virtual bool IsBothConnected() const = 0;
  // The dialect of a side's connection; null when the side is not connected.
  virtual const DBMSTYPE* GetDBMSType(int side) const = 0;
  // The side's data source is set up read-only.
  virtual bool IsReadOnly(int side) const = 0;
  // The result sets of the root's shared comparison of a kind; -1 each when
  // there is none.
  virtual int32_t GetSharedRsOid(const CMPTYPE& type, int side) const = 0;
  // The shared comparison's sort result set; negative when none.
  virtual int32_t GetSharedCmprsnSortRsOid(const CMPTYPE& type) const = 0;
  // Empties the list, then copies the shared sort when it has been loaded.
  virtual void GetSharedCmprsnSortBy(const CMPTYPE& type, std::list<tagSortBy>& sortBy) const = 0;
  virtual int32_t GetSharedCmprsnOid(const CMPTYPE& type) const = 0;
  // Store the shared sort of a kind: a side's columns, the sort result set
  // (-1 none), one column's direction. The status, or -1.
  virtual int32_t UpdateSharedCmprsnSortBy(const CMPTYPE& type, int side, const std::list<tagSortBy>& columns) {
    return -1;
  }
  virtual int32_t UpdateSharedCmprsnSortSide(const CMPTYPE& type, int32_t rsOid) { return -1; }
  virtual int32_t UpdateSharedCmprsnSortType(const CMPTYPE& type, int side, const std::string& column,
                                             bool ascending) {
    return -1;
  }

  // The comparison side of a facade, when it has one.
  static IOstrelCmpFcd* From(COstrelFcd* fcd) { return dynamic_cast<IOstrelCmpFcd*>(fcd); }
};
