// What a schema-object comparison asks of the facade that owns it: the
// facade itself, the identity of the objects of a list by item id, and the
// list comparison whose items the facade describes. A facade of one object
// (a table, a procedure, a sequence) answers no list and writes SQL NULL for
// every identity; list, folder and database facades answer their list, and a
// metadata comparison under them fetches the metadata of every listed object.
#pragma once

#include <sql.h>
#include <sqlext.h>

#include <cstddef>
#include <cstdint>

class COstrelCmpSchObjFcd;
class COstrelCmpSchObjBase;

class IOstrelCmpSchObjFcd {
 public:
  virtual ~IOstrelCmpSchObjFcd() = default;

  virtual COstrelCmpSchObjFcd* GetCmpSchObjFcd() = 0;
  // The value of a list item into a parameter buffer of `size` bytes; the
  // indicator is its length, or SQL_NULL_DATA.
  virtual void GetObjectCatFromID(int side, uint64_t itemID, char* buffer, size_t size, SQLLEN& ind) = 0;
  virtual void GetObjectSchemFromID(int side, uint64_t itemID, char* buffer, size_t size, SQLLEN& ind) = 0;
  virtual void GetObjectNameFromID(int side, uint64_t itemID, char* buffer, size_t size, SQLLEN& ind) = 0;
  virtual void GetObjectSigFromID(int side, uint64_t itemID, char* buffer, size_t size, SQLLEN& ind) = 0;
  virtual void GetObjectSubtypeFromID(int side, uint64_t itemID, char* buffer, size_t size, SQLLEN& ind) = 0;
  // The list comparison whose items the facade describes; null for a facade
  // of one object.
  virtual COstrelCmpSchObjBase* GetCmpLs() = 0;

  bool IsMany() { return GetCmpLs() != nullptr; }

  // The NULL answer of a facade of one object.
  static void SetNull(char* buffer, size_t size, SQLLEN& ind) {
    if (buffer && size) buffer[0] = '\0';
    ind = SQL_NULL_DATA;
  }
};
