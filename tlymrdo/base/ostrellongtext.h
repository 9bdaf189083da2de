// Replacing the long text of a held row (a query's, a script's, a where
// clause's) before the row is written.
#pragma once

#include <sql.h>
#include <sqlext.h>

#include <cstring>
#include <sstream>
#include <string>

#include "qvcom/report/qvmsg.h"

namespace ostreltable {

// Puts text into the long column of row: NULL for no or empty text, else a
// fresh buffer of the object's heap holding the text and its terminator.
// The new buffer is taken before the old one is given back, so a failed
// allocation leaves the row as it was: it reports and returns false, and the
// caller must not write the row (nothing would tell the user that the text
// they typed was dropped).
template <class D, class Row>
bool SetLongText(D& obj, Row* row, SQLLEN& ind, char*& value, const char* text, int id, const char* routine) {
  size_t len = text ? std::strlen(text) : 0;
  char* fresh = nullptr;
  if (len) {
    fresh = static_cast<char*>(obj.DynAlloc(len + 1));
    if (!fresh) {
      std::ostringstream os;
      os << "Failed to allocate " << (len + 1) << " bytes for the new text. Nothing was written to "
         << obj.GetSQLTableName();
      obj.IdentifyRow(os, row, id);
      CQVMsg::Get().SetLastMessage(MSGTYPE::ERR, os.str(), "Update Text", 0, routine, -1);
      return false;
    }
    std::memcpy(fresh, text, len + 1);
  }
  if (ind != SQL_NULL_DATA && value) obj.DynFree(value);
  value = fresh;
  ind = len ? static_cast<SQLLEN>(len) : SQL_NULL_DATA;
  return true;
}

}  // namespace ostreltable
