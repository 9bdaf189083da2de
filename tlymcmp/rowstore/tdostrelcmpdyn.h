// Row types whose layout is learned at run time (see mxqvdodyn.h for the
// layout): only the 16-byte row header is known at compile time; the data
// object sizes and addresses every row with the size fixed when its columns
// are built.
#pragma once

#include "qvcom/dataobject/qvdataobjectbase.h"

static_assert(sizeof(tagRowCtrl) == 16, "a run-time row starts with a 16-byte header");

// Rows of a data or inline comparison side.
class TDOstrelCmpDyn {
 public:
  struct tagBUF {
    tagRowCtrl ctrl;
  };
  // 1 retrieves the side's rows; 2 is dropped with 1 and 3 whenever the
  // columns are cleared; 3, 4 and 5 write a row back.
  enum tagSTMTID : int {
    SelectID = 1,
    SpareID = 2,
    InsertID = 3,
    UpdateID = 4,
    DeleteID = 5,
    STMT_COUNT = 6,
    RowInsertStmtID = InsertID,
    RowUpdateStmtID = UpdateID,
    RowDeleteStmtID = DeleteID
  };
};
