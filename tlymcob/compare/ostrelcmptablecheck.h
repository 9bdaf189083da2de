// The comparisons of a table's check constraints, triggers and privileges,
// for one table or for every selected table of a list. They fix only the
// kind and the data objects of their sides: the rows and their keys come from
// those data objects, and the matching, filters and reports are the table
// metadata comparison's.
#pragma once

#include "tlymcob/compare/ostrelcmpschobjmetadata.h"

class CDOstrelCmpTableCheck;
class CDOstrelCmpTableTrigger;
class CDOstrelCmpTablePriv;

class COstrelCmpTableCheck : public COstrelCmpTableMetaData {
 public:
  COstrelCmpTableCheck(IOstrelCmpTableFcd* fcd, COstrel* owner);
  CDOstrelCmpTableCheck* GetDoCheck(int side) const;
};

class COstrelCmpTableTrigger : public COstrelCmpTableMetaData {
 public:
  COstrelCmpTableTrigger(IOstrelCmpTableFcd* fcd, COstrel* owner);
  CDOstrelCmpTableTrigger* GetDoTrigger(int side) const;
};

class COstrelCmpTablePriv : public COstrelCmpTableMetaData {
 public:
  COstrelCmpTablePriv(IOstrelCmpTableFcd* fcd, COstrel* owner);
  CDOstrelCmpTablePriv* GetDoPriv(int side) const;
};
