// Exact decimal and interval values: values of different C types are parsed
// into these and compared without floating point.
#pragma once

#include <sql.h>
#include <sqlext.h>

#include <cstdint>
#include <string>

#include "qvcom/base/qvcharset.h"

// An exact decimal number: sign, precision, scale and the decimal digits. The
// digits are held exactly whatever their number, so that two long numbers are
// never compared on a cut prefix.
struct tagNumericStruct {
  uint32_t precision = 0;  // decimal digits held
  int32_t scale = 0;       // digits after the decimal point
  uint8_t sign = 1;        // 1 positive, 0 negative (the ODBC convention)
  std::string digits;      // no leading integer zeros, no trailing fraction zeros; zero is "0"

  // Precision of the exact numerics of the catalogue types; longer texts are
  // still held exactly.
  static constexpr uint32_t BUFFER_PRECISION = 40;

  void Clear() { *this = tagNumericStruct(); }
  // 0 converted, 1 nothing to convert (empty or blank), -1 not a number.
  template <class T>
  int32_t ToNumeric(const T* text, bool quiet);
  int32_t ToNumeric(short v) { return FromInteger(v); }
  int32_t ToNumeric(unsigned short v) { return FromInteger(v); }
  int32_t ToNumeric(int v) { return FromInteger(v); }
  int32_t ToNumeric(unsigned int v) { return FromInteger(v); }
  int32_t ToNumeric(long v) { return FromInteger(v); }
  int32_t ToNumeric(unsigned long v) { return FromInteger(v); }
  int32_t ToNumeric(long long v) { return FromInteger(v); }
  int32_t ToNumeric(unsigned long long v) { return FromInteger(v); }
  int32_t ToNumeric(signed char v) { return FromInteger(v); }
  int32_t ToNumeric(unsigned char v) { return FromInteger(v); }
  int32_t ToNumeric(float v);
  int32_t ToNumeric(double v);
  int Compare(const tagNumericStruct& o) const;
  const char* Format(std::string& s) const;
  bool IsZero() const { return digits == "0"; }
  bool IsNegative() const { return sign == 0 && !IsZero(); }

 private:
  template <class I>
  int32_t FromInteger(I v);
};

extern template int32_t tagNumericStruct::ToNumeric<char>(const char*, bool);
extern template int32_t tagNumericStruct::ToNumeric<ushort>(const ushort*, bool);

// The leading field of an SQL interval.
struct tagIntervalLeadingField {
  int16_t sign = 0;  // 1 negative
  uint32_t value = 0;

  tagIntervalLeadingField() = default;
  tagIntervalLeadingField(int16_t s, uint32_t v) : sign(s), value(v) {}
  tagIntervalLeadingField(const SQL_INTERVAL_STRUCT& iv, uint32_t v)
      : sign(static_cast<int16_t>(iv.interval_sign == SQL_TRUE)), value(v) {}
  tagIntervalLeadingField(short v) { SetSigned(v); }
  tagIntervalLeadingField(unsigned short v) : value(v) {}
  tagIntervalLeadingField(int v) { SetSigned(v); }
  tagIntervalLeadingField(unsigned int v) : value(v) {}
  tagIntervalLeadingField(long v) { SetSigned(v); }
  tagIntervalLeadingField(unsigned long v) : value(static_cast<uint32_t>(v)) {}
  tagIntervalLeadingField(signed char v) { SetSigned(v); }
  tagIntervalLeadingField(unsigned char v) : value(v) {}
  void Clear() { sign = 0, value = 0; }
  bool IsZero() const { return value == 0; }
  int Compare(const tagIntervalLeadingField& o) const;
  int32_t ToIntervalLeadingField(const tagNumericStruct& n);
  // Flag 0x2: quiet.
  template <class T>
  int32_t ToIntervalLeadingField(const T* text, uint32_t flags);

 private:
  template <class I>
  void SetSigned(I v) {
    sign = v < 0;
    value = static_cast<uint32_t>(v < 0 ? 0 - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v));
  }
};

extern template int32_t tagIntervalLeadingField::ToIntervalLeadingField<char>(const char*, uint32_t);
extern template int32_t tagIntervalLeadingField::ToIntervalLeadingField<ushort>(const ushort*, uint32_t);

// The seconds field of an SQL interval.
struct tagIntervalSecondField {
  int16_t sign = 0;  // 1 negative
  uint32_t seconds = 0;
  int32_t fraction = 0;  // in units of 10^-precision
  int16_t precision = 0;

  tagIntervalSecondField() = default;
  tagIntervalSecondField(int16_t s, uint32_t sec, int32_t frac, int16_t prec)
      : sign(s), seconds(sec), fraction(frac), precision(prec) {}
  tagIntervalSecondField(const SQL_INTERVAL_STRUCT& iv, int16_t prec)
      : sign(static_cast<int16_t>(iv.interval_sign == SQL_TRUE)), seconds(iv.intval.day_second.second),
        fraction(static_cast<int32_t>(iv.intval.day_second.fraction)), precision(prec) {}
  tagIntervalSecondField(const SQL_DAY_SECOND_STRUCT& ds, int16_t prec)
      : seconds(ds.second), fraction(static_cast<int32_t>(ds.fraction)), precision(prec) {}
  tagIntervalSecondField(short v) { SetSigned(v); }
  tagIntervalSecondField(unsigned short v) : seconds(v) {}
  tagIntervalSecondField(int v) { SetSigned(v); }
  tagIntervalSecondField(unsigned int v) : seconds(v) {}
  tagIntervalSecondField(long v) { SetSigned(v); }
  tagIntervalSecondField(unsigned long v) : seconds(static_cast<uint32_t>(v)) {}
  tagIntervalSecondField(signed char v) { SetSigned(v); }
  tagIntervalSecondField(unsigned char v) : seconds(v) {}
  void Clear() { *this = tagIntervalSecondField(); }
  bool IsZero() const { return seconds == 0 && fraction == 0; }
  int CompareNoSign(const tagIntervalSecondField& o) const;
  int Compare(const tagIntervalSecondField& o) const;
  const char* Format(std::string& s, uint64_t showSeconds) const;
  explicit operator double() const;
  explicit operator float() const { return static_cast<float>(static_cast<double>(*this)); }

 private:
  template <class I>
  void SetSigned(I v) {
    sign = v < 0;
    seconds =
        static_cast<uint32_t>(v < 0 ? 0 - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v));
  }
};
