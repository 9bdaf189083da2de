// How the sub-comparisons of a table, a procedure or a sequence reach their
// sibling comparisons: through an interface of the facade that owns them,
// never its class. One column, key, index, privilege, check or trigger
// comparison thus works unchanged under a table facade, a table-list facade
// or a folder facade; a procedure-column comparison under a procedure, a
// procedure-list or a folder facade. The comparisons carry a kind interface
// that names the identity parameters of their objects.
#pragma once

#include "tlymcob/compare/iostrelcmpschobjfcd.h"

class COstrelCmpBase;

class IOstrelCmpTableFcd : public virtual IOstrelCmpSchObjFcd {
 public:
  // The table data comparison, the main list, or the folder item comparison.
  virtual COstrelCmpBase* GetCmpTableMain() = 0;
  virtual COstrelCmpBase* GetCmpTableCol() = 0;
  virtual COstrelCmpBase* GetCmpTableFKIn() = 0;
  virtual COstrelCmpBase* GetCmpTableFKOut() = 0;
  virtual COstrelCmpBase* GetCmpTableIndex() = 0;
  virtual COstrelCmpBase* GetCmpTablePriv() = 0;
};

class IOstrelCmpProcFcd : public virtual IOstrelCmpSchObjFcd {
 public:
  // None for a procedure facade: only a list or folder facade has a main list.
  virtual COstrelCmpBase* GetCmpProcMain() = 0;
  virtual COstrelCmpBase* GetCmpProcCol() = 0;
};

class IOstrelCmpSeqFcd : public virtual IOstrelCmpSchObjFcd {
 public:
  virtual COstrelCmpBase* GetCmpSeqMain() = 0;
};

// The names of the identity parameters of a comparison's objects.
class IOstrelSchObj {
 public:
  virtual ~IOstrelSchObj() = default;
  virtual const char* GetColumnNameObjectCat() const = 0;
  virtual const char* GetColumnNameObjectSchem() const = 0;
  virtual const char* GetColumnNameObjectName() const = 0;
  virtual const char* GetColumnNameObjectSig() const = 0;
};

class IOstrelCmpTable : public IOstrelSchObj {
 public:
  const char* GetColumnNameObjectCat() const override { return "table_cat"; }
  const char* GetColumnNameObjectSchem() const override { return "table_schem"; }
  const char* GetColumnNameObjectName() const override { return "table_name"; }
  const char* GetColumnNameObjectSig() const override { return "table_sig"; }
};

class IOstrelProc : public IOstrelSchObj {
 public:
  const char* GetColumnNameObjectCat() const override { return "procedure_cat"; }
  const char* GetColumnNameObjectSchem() const override { return "procedure_schem"; }
  const char* GetColumnNameObjectName() const override { return "procedure_name"; }
  const char* GetColumnNameObjectSig() const override { return "procedure_sig"; }
};

class IOstrelSeq : public IOstrelSchObj {
 public:
  const char* GetColumnNameObjectCat() const override { return "sequence_cat"; }
  const char* GetColumnNameObjectSchem() const override { return "sequence_schem"; }
  const char* GetColumnNameObjectName() const override { return "sequence_name"; }
  const char* GetColumnNameObjectSig() const override { return "sequence_sig"; }
};
