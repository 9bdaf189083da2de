// One use of the repository for a table object: a connection of its own
// from the common facade, the object attached to it for the work and
// detached after, the connection given back; -1 without a connection.
#pragma once

#include <cstdint>

#include "tlymcom/datasource/ostreldsrepository.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymcom/pool/ostreldspool.h"

template <class Store, class F>
int32_t UseRepository(Store& store, F work) {
  COstrelComFcd* com = COstrelComFcd::Get();
  COstrelDsRepository* tr = com ? com->AcquireRepository(DSPOOL::Whole) : nullptr;
  if (!tr) return -1;
  store.SetTransObject(tr);
  const int32_t rc = work(*tr);
  store.ClearTransObject();
  com->ReleaseRepository(tr, DSPOOL::Whole);
  return rc;
}

// A write: committed when it stored (a result of 0 or more), rolled back
// otherwise.
template <class Store, class F>
int32_t WriteOnRepository(Store& store, F write) {
  return UseRepository(store, [&](COstrelDsRepository& tr) {
    const int32_t rc = write();
    return tr.CommitOrRollback(rc >= 0) || rc < 0 ? rc : -1;
  });
}
