// Conversion comparators: two texts of one column ordered as values of the
// type of the column they are paired with, so that a text key sorts in the
// order the merge of the two sides needs. A text paired with an integer or a
// real orders as a decimal (NUMERIC): the join reads it so. The integer
// targets (SBIGINT, UBIGINT, SLONG, ULONG) order texts as the runtime
// library reads them into a signed or unsigned 64- or 32-bit integer: a
// text that is no number is 0, and a number beyond the range is no value.
#pragma once

#include "tlymcmp/compare/cmpdatetime.h"

#define TLY_PFCMP_AS(target) \
  TLY_PFCMP(CmpSQL_VARCHAR_AS_##target); \
  TLY_PFCMP(CmpSQL_WVARCHAR_AS_##target)

TLY_PFCMP_AS(NUMERIC);
TLY_PFCMP_AS(TYPE_DATE);
TLY_PFCMP_AS(TYPE_TIME);
TLY_PFCMP_AS(TYPE_TIMESTAMP);
TLY_PFCMP_AS(SS_TIME2);
TLY_PFCMP_AS(SS_TIMESTAMPOFFSET);
TLY_PFCMP_AS(INTERVAL_MONTH);
TLY_PFCMP_AS(INTERVAL_YEAR_TO_MONTH);
TLY_PFCMP_AS(INTERVAL_DAY_TO_SECOND);
TLY_PFCMP_AS(INTERVAL_HOUR_TO_SECOND);
TLY_PFCMP_AS(INTERVAL_MINUTE_TO_SECOND);
TLY_PFCMP_AS(INTERVAL_SECOND);
TLY_PFCMP(CmpSQL_VARCHAR_AS_SBIGINT);
TLY_PFCMP(CmpSQL_WVARCHAR_AS_SBIGINT);
TLY_PFCMP(CmpSQL_VARCHAR_AS_UBIGINT);
TLY_PFCMP(CmpSQL_WVARCHAR_AS_UBIGINT);
TLY_PFCMP(CmpSQL_VARCHAR_AS_SLONG);
TLY_PFCMP(CmpSQL_WVARCHAR_AS_SLONG);
TLY_PFCMP(CmpSQL_VARCHAR_AS_ULONG);
TLY_PFCMP(CmpSQL_WVARCHAR_AS_ULONG);

#undef TLY_PFCMP_AS
