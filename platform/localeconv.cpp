// The process's localeconv: the C library's, with a record per thread.
//
// psqlODBC asks for the locale's number format at every numeric and
// floating-point value it hands over (to put the locale's decimal point in
// the text). The C library's localeconv fills one record for the whole
// process at each call, so two threads reading a PostgreSQL side in parts
// wrote the same cache line a million times each and waited on each other
// for it (a thirtieth of a comparison's processor time). This one returns a
// record of the calling thread, filled again only when the thread's numeric
// or monetary locale data changed (a setlocale, a uselocale): the values
// are the C library's own, as nl_langinfo gives them for the thread.
//
// The program's link exports the symbol (see CMakeLists.txt), so the
// drivers unixODBC loads later bind to it rather than the C library's.
#include <clocale>
#include <langinfo.h>

namespace {

// The C library leaves a grouping the locale does not use as CHAR_MAX.
char* LcGrouping(const char* g) { return const_cast<char*>(*g == '\177' || *g == '\377' ? "" : g); }

char* LcText(nl_item item) { return nl_langinfo(item); }
char LcNumber(nl_item item) { return *nl_langinfo(item); }

struct LcThreadRecord {
  lconv record{};
  // The strings of each category are the locale data's own: their first
  // one tells which data the record was filled from.
  const char* numeric = nullptr;
  const char* monetary = nullptr;

  void Fill(const char* n, const char* m) {
    lconv& r = record;
    r.decimal_point = const_cast<char*>(n);
    r.thousands_sep = LcText(THOUSEP);
    r.grouping = LcGrouping(LcText(__GROUPING));
    r.int_curr_symbol = LcText(__INT_CURR_SYMBOL);
    r.currency_symbol = LcText(__CURRENCY_SYMBOL);
    r.mon_decimal_point = const_cast<char*>(m);
    r.mon_thousands_sep = LcText(__MON_THOUSANDS_SEP);
    r.mon_grouping = LcGrouping(LcText(__MON_GROUPING));
    r.positive_sign = LcText(__POSITIVE_SIGN);
    r.negative_sign = LcText(__NEGATIVE_SIGN);
    r.int_frac_digits = LcNumber(__INT_FRAC_DIGITS);
    r.frac_digits = LcNumber(__FRAC_DIGITS);
    r.p_cs_precedes = LcNumber(__P_CS_PRECEDES);
    r.p_sep_by_space = LcNumber(__P_SEP_BY_SPACE);
    r.n_cs_precedes = LcNumber(__N_CS_PRECEDES);
    r.n_sep_by_space = LcNumber(__N_SEP_BY_SPACE);
    r.p_sign_posn = LcNumber(__P_SIGN_POSN);
    r.n_sign_posn = LcNumber(__N_SIGN_POSN);
    r.int_p_cs_precedes = LcNumber(__INT_P_CS_PRECEDES);
    r.int_p_sep_by_space = LcNumber(__INT_P_SEP_BY_SPACE);
    r.int_n_cs_precedes = LcNumber(__INT_N_CS_PRECEDES);
    r.int_n_sep_by_space = LcNumber(__INT_N_SEP_BY_SPACE);
    r.int_p_sign_posn = LcNumber(__INT_P_SIGN_POSN);
    r.int_n_sign_posn = LcNumber(__INT_N_SIGN_POSN);
    numeric = n;
    monetary = m;
  }
};

}  // namespace

extern "C" lconv* localeconv() noexcept {
  thread_local LcThreadRecord t;
  const char* n = nl_langinfo(RADIXCHAR);
  const char* m = nl_langinfo(__MON_DECIMAL_POINT);
  if (n != t.numeric || m != t.monetary) t.Fill(n, m);
  return &t.record;
}
