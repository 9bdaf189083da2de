/*
 * Turns the result of a compute function into display text or an ordering. The caller passes a
 * data object, a union of member function pointers and a row; the type object picks the union
 * member that matches its value type, calls it on the data object and hands value and NULL
 * indicator to GETTEXT or to the comparison. The type objects hold no row data, so one shared
 * instance of each serves all columns. They are built together on the first call of Values().
 */
#include "qvcom/dataobject/qvdocompute.h"

#include <cstring>

#include "qvcom/values/qvgettext.h"

uint32_t DO_COMPUTE_TYPE::m_cID = 0;

DO_COMPUTE_TYPE::DO_COMPUTE_TYPE(int16_t dataType) : m_nDataType(dataType), m_nID(m_cID++) {}

namespace {

// Two NULLs are equal and a NULL sorts first: indicators SQL_NULL_DATA and 0 give -1 whatever the
// values are, so a getter may leave any value beside a NULL.
template <class V>
int32_t CompareValues(V a, SQLLEN ia, V b, SQLLEN ib) {
  if (ia == SQL_NULL_DATA) return ib == SQL_NULL_DATA ? 0 : -1;
  if (ib == SQL_NULL_DATA) return 1;
  return a < b ? -1 : a == b ? 0 : 1;
}

class DO_COMPUTE_TYPE_NONE : public DO_COMPUTE_TYPE {
 public:
  DO_COMPUTE_TYPE_NONE() : DO_COMPUTE_TYPE(0) {}
  // The function union is not touched here, so a column of this type needs no compute function.
  const char* GetDisplayText(CQVDataObjectBase&, PFCOMPUTE_UNION, uint64_t, GETTEXT& text) const override {
    text.SetBuf("", -1);
    return "";
  }
  int32_t Compare(CQVDataObjectBase&, PFCOMPUTE_UNION, uint64_t, uint64_t) const override { return 0; }
};

// A computed column of an integer type, read through the member of the getter
// union that the type names.
template <class V, V (CQVDataObjectBase::*PFCOMPUTE_UNION::*Getter)(uint64_t, SQLLEN&)>
class DO_COMPUTE_TYPE_INTEGER : public DO_COMPUTE_TYPE {
 public:
  explicit DO_COMPUTE_TYPE_INTEGER(int16_t dataType) : DO_COMPUTE_TYPE(dataType) {}
  const char* GetDisplayText(CQVDataObjectBase& d, PFCOMPUTE_UNION f, uint64_t row, GETTEXT& text) const override {
    // Starts as not NULL, so a getter has to write the indicator only for a NULL.
    SQLLEN ind = 0;
    V v = (d.*(f.*Getter))(row, ind);
    return text.SetBuf(v, ind);
  }
  int32_t Compare(CQVDataObjectBase& d, PFCOMPUTE_UNION f, uint64_t a, uint64_t b) const override {
    SQLLEN ia = 0, ib = 0;
    V va = (d.*(f.*Getter))(a, ia);
    V vb = (d.*(f.*Getter))(b, ib);
    return CompareValues(va, ia, vb, ib);
  }
};

using DO_COMPUTE_TYPE_SHORT = DO_COMPUTE_TYPE_INTEGER<int16_t, &PFCOMPUTE_UNION::m_pfShort>;
using DO_COMPUTE_TYPE_INT = DO_COMPUTE_TYPE_INTEGER<int32_t, &PFCOMPUTE_UNION::m_pfInt>;
using DO_COMPUTE_TYPE_LONG = DO_COMPUTE_TYPE_INTEGER<long, &PFCOMPUTE_UNION::m_pfLong>;

class DO_COMPUTE_TYPE_STR : public DO_COMPUTE_TYPE {
 public:
  DO_COMPUTE_TYPE_STR() : DO_COMPUTE_TYPE(SQL_VARCHAR) {}
  const char* GetDisplayText(CQVDataObjectBase& d, PFCOMPUTE_UNION f, uint64_t row, GETTEXT& text) const override {
    return (d.*f.m_pfStr)(row, text);
  }
  int32_t Compare(CQVDataObjectBase& d, PFCOMPUTE_UNION f, uint64_t a, uint64_t b) const override {
    GETTEXT ta, tb;
    (d.*f.m_pfStr)(a, ta);
    (d.*f.m_pfStr)(b, tb);
    if (ta.IsNULL()) return tb.IsNULL() ? 0 : -1;
    if (tb.IsNULL()) return 1;
    std::string sa = ta.GetText(), sb = tb.GetText();
    int c = std::strcmp(sa.c_str(), sb.c_str());  // unsigned bytes, up to the terminator
    return c < 0 ? -1 : c > 0 ? 1 : 0;
  }
};

struct ComputeValues {
  DO_COMPUTE_TYPE_NONE none;
  DO_COMPUTE_TYPE_SHORT shortType{SQL_SMALLINT};
  DO_COMPUTE_TYPE_INT intType{SQL_INTEGER};
  // Shares SQL_INTEGER with intType, so GetDataType cannot tell the two apart; the ids can, as
  // members draw them in declaration order.
  DO_COMPUTE_TYPE_LONG longType{SQL_INTEGER};
  DO_COMPUTE_TYPE_STR strType;
};

ComputeValues& Values() {
  static ComputeValues v;
  return v;
}

}  // namespace

const DO_COMPUTE_TYPE& DO_COMPUTE_TYPE::NONE = Values().none;
const DO_COMPUTE_TYPE& DO_COMPUTE_TYPE::SHORT = Values().shortType;
const DO_COMPUTE_TYPE& DO_COMPUTE_TYPE::Int = Values().intType;
const DO_COMPUTE_TYPE& DO_COMPUTE_TYPE::LONG = Values().longType;
const DO_COMPUTE_TYPE& DO_COMPUTE_TYPE::STR = Values().strType;
