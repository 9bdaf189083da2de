// Comparators of dates, times, timestamps and SQL Server's time and
// offset-timestamp values, alone and against texts.
#pragma once

#include <sql.h>
#include <sqlext.h>

#include "qvcom/values/qvgettext.h"
#include "tlymcmp/values/cmpflag.h"

// All seven fields in turn.
int CompareTimestamp(const SQL_TIMESTAMP_STRUCT& a, const SQL_TIMESTAMP_STRUCT& b);
// At the precision's number of fraction digits, rounded or cut as it says;
// the values themselves are not changed.
int CmpSQL_TYPE_TIMESTAMP(const SQL_TIMESTAMP_STRUCT& a, const SQL_TIMESTAMP_STRUCT& b, const tagTsPrec& prec);
// The timestamp brought to a precision of 0 to 8 digits (a carried second
// may move every field up to the year).
void ApplyTimestampPrecision(SQL_TIMESTAMP_STRUCT& ts, const tagTsPrec& prec);

int CompareDate(const SQL_DATE_STRUCT& a, const SQL_DATE_STRUCT& b);
int CompareTime(const SQL_TIME_STRUCT& a, const SQL_TIME_STRUCT& b);
int CompareTime2(const SQL_SS_TIME2_STRUCT& a, const SQL_SS_TIME2_STRUCT& b);
int CompareTimestampOffset(const SQL_SS_TIMESTAMPOFFSET_STRUCT& a, const SQL_SS_TIMESTAMPOFFSET_STRUCT& b);

#define TLY_PFCMP(name) \
  int name(const void* l, const void* r, const tagCmpFlag& flag, const tagCmpProperty* const props[2])

TLY_PFCMP(CmpSQL_TYPE_DATE);
TLY_PFCMP(CmpSQL_TYPE_TIME);
TLY_PFCMP(CmpSQL_TIMESTAMP);
TLY_PFCMP(CmpSQL_TYPE_TIMESTAMP_TYPE_DATE);
TLY_PFCMP(CmpSQL_TYPE_DATE_VARCHAR);
TLY_PFCMP(CmpSQL_TYPE_DATE_WVARCHAR);
TLY_PFCMP(CmpSQL_TYPE_TIMESTAMP_VARCHAR);
TLY_PFCMP(CmpSQL_TYPE_TIMESTAMP_WVARCHAR);
TLY_PFCMP(CmpSQL_SS_TIME2);
TLY_PFCMP(CmpSQL_SS_TIME2_TYPE_TIME);
TLY_PFCMP(CmpSQL_SS_TIME2_VARCHAR);
TLY_PFCMP(CmpSQL_SS_TIME2_WVARCHAR);
TLY_PFCMP(CmpSQL_SS_TIMESTAMPOFFSET);
TLY_PFCMP(CmpSQL_SS_TIMESTAMPOFFSET_TYPE_DATE);
TLY_PFCMP(CmpSQL_SS_TIMESTAMPOFFSET_TYPE_TIMESTAMP);
TLY_PFCMP(CmpSQL_SS_TIMESTAMPOFFSET_VARCHAR);
TLY_PFCMP(CmpSQL_SS_TIMESTAMPOFFSET_WVARCHAR);
