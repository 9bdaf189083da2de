// The process's localeconv: each thread's record holds the C library's
// values for that thread's locale, and a library loaded later calls it.
#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <dlfcn.h>
#include <langinfo.h>
#include <string>
#include <thread>

namespace {

// The record's strings and numbers against nl_langinfo's for the locale in force.
void ExpectTheLocales(const lconv& r) {
  EXPECT_STREQ(r.decimal_point, nl_langinfo(RADIXCHAR));
  EXPECT_STREQ(r.thousands_sep, nl_langinfo(THOUSEP));
  EXPECT_STREQ(r.currency_symbol, nl_langinfo(__CURRENCY_SYMBOL));
  EXPECT_STREQ(r.int_curr_symbol, nl_langinfo(__INT_CURR_SYMBOL));
  EXPECT_STREQ(r.mon_decimal_point, nl_langinfo(__MON_DECIMAL_POINT));
  EXPECT_STREQ(r.mon_thousands_sep, nl_langinfo(__MON_THOUSANDS_SEP));
  EXPECT_STREQ(r.negative_sign, nl_langinfo(__NEGATIVE_SIGN));
  EXPECT_EQ(r.frac_digits, *nl_langinfo(__FRAC_DIGITS));
  EXPECT_EQ(r.int_n_sign_posn, *nl_langinfo(__INT_N_SIGN_POSN));
}

// A locale for this thread only, dropped again at the end of the scope.
struct ThreadLocale {
  locale_t loc = nullptr, before = nullptr;
  explicit ThreadLocale(const char* name) {
    loc = newlocale(LC_ALL_MASK, name, nullptr);
    if (loc) before = uselocale(loc);
  }
  ~ThreadLocale() {
    if (!loc) return;
    uselocale(before);
    freelocale(loc);
  }
};

TEST(LocaleConv, ALibraryLoadedLaterCallsTheProgramsOwn) {
  // What a driver's reference binds to: the first definition in the
  // process's global scope.
  void* found = dlsym(RTLD_DEFAULT, "localeconv");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found, reinterpret_cast<void*>(&localeconv));
  void* next = dlsym(RTLD_NEXT, "localeconv");
  EXPECT_NE(next, found) << "the program's localeconv is the C library's";
}

TEST(LocaleConv, EachThreadHasItsRecordForItsLocale) {
  const lconv* mine = localeconv();
  EXPECT_STREQ(mine->decimal_point, ".");
  EXPECT_STREQ(mine->grouping, "");  // the C locale groups no digits
  ExpectTheLocales(*mine);

  std::string german, germanGroup, after;
  const lconv* theirs = nullptr;
  bool found = false;
  std::thread t([&] {
    ThreadLocale de("de_DE.UTF-8");
    found = de.loc != nullptr;
    if (!found) return;
    theirs = localeconv();
    german = theirs->decimal_point;
    germanGroup.assign(theirs->grouping, std::strlen(theirs->grouping));
    ExpectTheLocales(*theirs);
  });
  t.join();
  ASSERT_TRUE(found) << "the locale de_DE.UTF-8 is missing (scripts/install-deps.sh makes it)";
  EXPECT_EQ(german, ",");
  EXPECT_EQ(germanGroup, "\3\3");
  EXPECT_NE(theirs, mine);
  // The other thread's locale left this thread's record as it was.
  EXPECT_STREQ(localeconv()->decimal_point, ".");
}

TEST(LocaleConv, ALocaleSetLaterFillsTheRecordAgain) {
  const lconv* r = localeconv();
  ASSERT_STREQ(r->decimal_point, ".");
  {
    ThreadLocale de("de_DE.UTF-8");
    ASSERT_NE(de.loc, nullptr) << "the locale de_DE.UTF-8 is missing (scripts/install-deps.sh makes it)";
    EXPECT_EQ(localeconv(), r);  // the same record, filled again
    EXPECT_STREQ(r->decimal_point, ",");
    EXPECT_STREQ(r->mon_decimal_point, ",");
    EXPECT_STREQ(r->thousands_sep, ".");
    ExpectTheLocales(*r);
  }
  EXPECT_STREQ(localeconv()->decimal_point, ".");
  // The process's locale, set by setlocale, as well as the thread's.
  const std::string old = setlocale(LC_NUMERIC, nullptr);
  ASSERT_NE(setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr);
  EXPECT_STREQ(localeconv()->decimal_point, ",");
  EXPECT_STREQ(localeconv()->mon_decimal_point, "");  // the monetary category is still C
  ExpectTheLocales(*localeconv());
  setlocale(LC_NUMERIC, old.c_str());
  EXPECT_STREQ(localeconv()->decimal_point, ".");
}

}  // namespace
