// The comparison of database objects: a data comparison whose two sides hold
// rows that describe objects (columns, keys, procedures, ...) rather than a
// table's data. Every schema-object comparison derives from it.
#pragma once

#include <cstdint>
#include <string>

#include "tlymcmp/engine/dostrelcmpdyn.h"
#include "tlymcmp/engine/ostrelcmpdyn.h"

class COstrelCmpDBObj;
class CQVSQLColumns;
class CQVSQLStmt;
class CQVTr;
class OBJECTTYPE;
class SQLRSTYPE;

// A side's store of object rows: a data row store that a schema-object
// comparison fills from catalogue calls or from the repository's SQL. Each
// object kind says what it reads and how its objects are named.
class CDOstrelCmpDBObj : public CDOstrelCmpDyn {
 public:
  CDOstrelCmpDBObj(COstrelCmpDyn* cmp, uint32_t side) : CDOstrelCmpDyn(cmp, side) {}

  // Null when the store serves another kind of controller.
  COstrelCmpDBObj* GetCmpDBObj() const;

  // ---- what each object kind answers ---------------------------------------------------------
  // The name, subtype and subtype's description of the object of a row.
  virtual std::string GetObjectName(uint64_t itemID) const = 0;
  virtual std::string GetObjectSubtype(uint64_t item) const = 0;
  virtual std::string GetObjectSubtypeDescription(uint64_t item) const = 0;
  virtual const OBJECTTYPE& GetDBObjectType() const = 0;
  // The store serves a comparison of many objects (a list, a folder).
  virtual bool IsMany() const = 0;
  virtual const SQLRSTYPE& GetSQLRSType() const = 0;
  // Execute the kind's catalogue call or its repository SQL so that its
  // result set can be described: ODBC return codes.
  virtual int16_t ExecuteResultSetSQL(CQVSQLStmt& stmt, CQVTr* tr, bool& stopped) = 0;
  virtual int16_t ExecuteObjectSQL(CQVSQLStmt& stmt, CQVTr* tr, bool& stopped) = 0;
  // Reshapes the description of the repository SQL's result set: 0.
  virtual int32_t AdjustObjectSQLResultSetInfo(CQVSQLColumns& columns, CQVTr* tr) { return 0; }

  // The answers above as text: text's characters.
  virtual const char* GetObjectNameFromID(std::string& text, uint64_t itemID) const {
    return (text = GetObjectName(itemID)).c_str();
  }
  virtual const char* GetObjectSubtype(std::string& text, uint64_t item) const {
    return (text = GetObjectSubtype(item)).c_str();
  }
  virtual const char* GetObjectSubtypeDescription(std::string& text, uint64_t item) const {
    return (text = GetObjectSubtypeDescription(item)).c_str();
  }
};

class COstrelCmpDBObj : public COstrelCmpDyn {
 public:
  COstrelCmpDBObj(const SYNCID& kind, COstrel* owner) : COstrelCmpDyn(owner, kind) {}

  // Registers the store as the side's row store of the data comparison
  // (which owns it from then on) and keeps it as the side's object store.
  void SetDo(int side, CDOstrelCmpDBObj* store);
  using COstrelCmpDyn::SetDo;
  // Null once the data comparison holds another store for the side (or
  // none): the object store it replaced is gone with it.
  CDOstrelCmpDBObj* GetDoCmpDBObj(int side) const {
    CDOstrelCmpDBObj* d = m_pDoDBObj[side & 1];
    return d && GetDo(side) == static_cast<DoT*>(d) ? d : nullptr;
  }
  void GetDo(int side, CDOstrelCmpDBObj*& out) const { out = GetDoCmpDBObj(side); }
  using COstrelCmpDyn::GetDo;
  // The object comparisons join their own way.
  bool AllowFollowJoin() const override { return false; }

 private:
  CDOstrelCmpDBObj* m_pDoDBObj[2] = {nullptr, nullptr};
};
