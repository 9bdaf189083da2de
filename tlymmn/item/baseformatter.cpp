#include "tlymmn/item/baseformatter.h"

#include "tlymmn/item/ostrelbase.h"

namespace {
struct FormatterValues {
  BASE_FORMATTER_TYPE none{0};
  BASE_FORMATTER_TYPE shortType{1};
  BASE_FORMATTER_TYPE_INT intType;
  BASE_FORMATTER_TYPE_LONG longType;
  BASE_FORMATTER_TYPE_STR strType;
};
FormatterValues& Values() {
  static FormatterValues v;
  return v;
}
}  // namespace

const BASE_FORMATTER_TYPE& BASE_FORMATTER_TYPE::NONE = Values().none;
const BASE_FORMATTER_TYPE& BASE_FORMATTER_TYPE::SHORT = Values().shortType;
const BASE_FORMATTER_TYPE& BASE_FORMATTER_TYPE::Int = Values().intType;
const BASE_FORMATTER_TYPE& BASE_FORMATTER_TYPE::LONG = Values().longType;
const BASE_FORMATTER_TYPE& BASE_FORMATTER_TYPE::STR = Values().strType;

int32_t tagDoCompute::GetValue(CQVDataObjectBase& dobj, uint64_t row, SQLLEN& ind) const {
  ind = SQL_NULL_DATA;
  if (m_pType->Is(DO_COMPUTE_TYPE::SHORT) && m_pf.m_pfShort) return (dobj.*m_pf.m_pfShort)(row, ind);
  if (m_pType->Is(DO_COMPUTE_TYPE::Int) && m_pf.m_pfInt) return (dobj.*m_pf.m_pfInt)(row, ind);
  if (m_pType->Is(DO_COMPUTE_TYPE::LONG) && m_pf.m_pfLong) return static_cast<int32_t>((dobj.*m_pf.m_pfLong)(row, ind));
  return 0;
}

bool tagBaseFormatter::IsNone() const { return GetType().Is(Values().none); }

const BASE_FORMATTER_TYPE& tagBaseFormatter::GetType() const {
  return m_pType ? *m_pType : Values().none;
}

const char* tagBaseFormatter::Format(COstrelBase& item, uint64_t row, CQVDataObjectBase& dobj,
                                     const tagDoCompute& compute, GETTEXT& text) const {
  return GetType().Format(item, *this, row, row, dobj, compute, text);
}

const char* BASE_FORMATTER_TYPE::Format(COstrelBase& item, const tagBaseFormatter& formatter, uint64_t row,
                                        uint64_t rowAgain, CQVDataObjectBase& dobj, const tagDoCompute& compute,
                                        GETTEXT& text) const {
  // A value assigned from another kind formats as that kind.
  FormatterValues& v = Values();
  if (Is(v.intType) || Is(v.longType))
    return v.intType.BASE_FORMATTER_TYPE_INT::Format(item, formatter, row, rowAgain, dobj, compute, text);
  if (Is(v.strType)) return v.strType.BASE_FORMATTER_TYPE_STR::Format(item, formatter, row, rowAgain, dobj, compute, text);
  return compute.GetDisplayText(dobj, row, text);
}

const char* BASE_FORMATTER_TYPE_INT::Format(COstrelBase& item, const tagBaseFormatter& formatter, uint64_t row,
                                            uint64_t, CQVDataObjectBase& dobj, const tagDoCompute& compute,
                                            GETTEXT& text) const {
  SQLLEN ind = SQL_NULL_DATA;
  const int32_t value = compute.GetValue(dobj, row, ind);
  if (!formatter.m_pf.m_pfInt) return text.FormatCounter(value, ind);
  return (item.*formatter.m_pf.m_pfInt)(text, row, value, ind);
}

const char* BASE_FORMATTER_TYPE_STR::Format(COstrelBase& item, const tagBaseFormatter& formatter, uint64_t row,
                                            uint64_t, CQVDataObjectBase& dobj, const tagDoCompute& compute,
                                            GETTEXT& text) const {
  if (compute.m_pType->Is(DO_COMPUTE_TYPE::STR) && compute.m_pf.m_pfStr) (dobj.*compute.m_pf.m_pfStr)(row, text);
  if (!formatter.m_pf.m_pfStr) return text.GetBuf();
  return (item.*formatter.m_pf.m_pfStr)(text, row);
}
