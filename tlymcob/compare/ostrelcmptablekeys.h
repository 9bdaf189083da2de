// The comparisons of a table's primary key, imported and exported foreign
// keys and indexes. They add no matching of their own: the rows and their
// keys come from the side data objects, the matching from the table
// metadata comparison. What they add is the way in for the rest of the
// system: the key columns and the longest unique index for the table data
// comparison, the foreign keys scripted as XML and the handling of keys
// around a synchronisation.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tlymcob/compare/ostrelcmpschobjmetadata.h"

class CDOstrelCmpTableFKAnc;
class CDOstrelCmpTableIndex;
class CDOstrelCmpTablePK;
class COstrelScriptAs;
class FKCONSTRAINT;
class SCRIPTAS_SQL_OPTION;
struct SCRIPTASXML_PARAM;
struct tagDBObject;

class COstrelCmpTablePK : public COstrelCmpTableMetaData {
 public:
  COstrelCmpTablePK(IOstrelCmpTableFcd* fcd, COstrel* owner);
  CDOstrelCmpTablePK* GetDoPK(int side) const;
  uint64_t GetPrimaryKey(int side, std::vector<std::pair<std::string, int16_t>>& pairs) const;
};

class COstrelCmpTableIndex : public COstrelCmpTableMetaData {
 public:
  COstrelCmpTableIndex(IOstrelCmpTableFcd* fcd, COstrel* owner);
  CDOstrelCmpTableIndex* GetDoIndex(int side) const;
  uint64_t GetLongestUniqueIndex(int side, std::vector<std::pair<std::string, int16_t>>& pairs) const;
};

class COstrelCmpTableFKAnc : public COstrelCmpTableMetaData {
 public:
  COstrelCmpTableFKAnc(IOstrelCmpTableFcd* fcd, const SYNCID& kind, COstrel* owner);
  CDOstrelCmpTableFKAnc* GetDoFK(int side) const;
  // "Foreign Key" for both directions.
  const char* GetScriptAsXMLItemName(int side) const override { return "Foreign Key"; }
  bool HasSomeConstraintName(int side, const std::vector<uint64_t>& results) const;
  // The keys of the results on the side, as XML.
  int32_t ScriptAsXML(int side, const std::vector<uint64_t>& results, SCRIPTASXML_PARAM& param);
  int32_t ScriptSelfReferenceFK(int side, COstrelScriptAs& engine, std::ostream& xml, const FKCONSTRAINT& handling,
                                const SCRIPTAS_SQL_OPTION& options);
  int32_t ScriptBreakEdge(int side, COstrelScriptAs& engine, std::ostream& xml, const FKCONSTRAINT& handling,
                          const tagDBObject& referenced, const SCRIPTAS_SQL_OPTION& options);
  // The keys of child tables that reference the side's table, as XML.
  int32_t ScriptChildFK(int side, COstrelScriptAs& engine, std::ostream& xml, const SCRIPTAS_SQL_OPTION& options);
};

struct fkinTYPE {};
struct fkoutTYPE {};

template <class T>
class COstrelCmpTableFK : public COstrelCmpTableFKAnc {
 public:
  COstrelCmpTableFK(IOstrelCmpTableFcd* fcd, COstrel* owner);
};

extern template class COstrelCmpTableFK<fkinTYPE>;
extern template class COstrelCmpTableFK<fkoutTYPE>;
