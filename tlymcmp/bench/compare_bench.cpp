// Nanoseconds per value comparison through the comparator table, for the
// common kinds of column pairs, beside a plain integer comparison through a
// function pointer. Each benchmark walks a million value pairs round and
// round; the allocs_per_cmp counter counts heap allocations per comparison.
#include <benchmark/benchmark.h>
#include <sql.h>
#include <sqlext.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "qvcom/values/qvodbcdatatype.h"
#include "tlymcmp/compare/ostrelcmptable.h"

namespace {
// Raised by the replaced operator new below, from whichever thread allocates. Relaxed order is
// enough because only differences of the total are read.
std::atomic<uint64_t> g_allocs{0};
}  // namespace

// Replaces the global operator new for the whole program, so allocations made inside the
// comparators count too. malloc may return null for zero bytes, so one byte is asked for and null
// means failure only.
void* operator new(std::size_t n) {
  g_allocs.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// Kept out of line: inlined into a caller, GCC pairs the free with the
// operator new it sees there and reports a mismatch that is none.
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// Must stay a power of two: the mask then wraps the index without a division, as (1048575 + 1) &
// 1048575 is 0.
constexpr size_t kPairs = 1 << 20;
constexpr size_t kMask = kPairs - 1;

uint16_t Id(int16_t type, int16_t key = -1) { return CQVODBCDataType::Get().GetDataTypeID(type, key); }

// Runs one comparison per iteration over the prepared pairs.
template <class Get>
void Run(benchmark::State& state, uint16_t l, uint16_t r, Get get, const tagTsPrec& prec = tagTsPrec()) {
  tagCmpProperty p;
  const tagCmpProperty* props[2] = {&p, &p};
  size_t i = 0;
  // Read after the caller has built its vectors, so their allocations stay out of the counter.
  const uint64_t before = g_allocs.load();
  for (auto _ : state) {
    const void *a, *b;
    int64_t la, lb;
    get(i, a, b, la, lb);
    // Carries the lengths of this one pair, so it is made anew each time and its cost is part of
    // the measured time.
    tagCmpFlag flag(la, lb, 0, 0, prec, false);
    benchmark::DoNotOptimize(COstrelCmpTable::CompareValues(l, r, a, b, flag, props));
    i = (i + 1) & kMask;
  }
  state.counters["allocs_per_cmp"] =
      benchmark::Counter(static_cast<double>(g_allocs.load() - before) / static_cast<double>(state.iterations()));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

// Compares instead of subtracting, since a difference of two int32_t values can overflow.
int PlainInt(const void* a, const void* b) {
  const int32_t x = *static_cast<const int32_t*>(a), y = *static_cast<const int32_t*>(b);
  return x < y ? -1 : x > y ? 1 : 0;
}

std::vector<int32_t> Ints(unsigned seed) {
  std::vector<int32_t> v(kPairs);
  // The unsigned product wraps, and the cast comes before the remainder, so values run from -999
  // to 999: seed 1 starts with 590, seed 2 with -461.
  for (auto& x : v) x = static_cast<int32_t>(seed = seed * 1103515245u + 12345u) % 1000;
  return v;
}

// Fixed-width text slots: the values, NUL-terminated.
struct Texts {
  static constexpr size_t kWidth = 32;
  std::vector<char> buf;
  std::vector<int64_t> len;
  explicit Texts(const char* fmt, unsigned seed) : buf(kPairs * kWidth), len(kPairs) {
    for (size_t i = 0; i < kPairs; ++i) {
      seed = seed * 1103515245u + 12345u;
      // Both numbers are always passed; a format with one "%u" ignores the second. Seed 1 with
      // "%u.%02u" gives "27590.54", length 8. snprintf returns the untruncated length, so a format
      // must fit in 31 characters or the length would overrun the slot.
      len[i] = std::snprintf(&buf[i * kWidth], kWidth, fmt, seed % 100000, (seed >> 8) % 100);
    }
  }
  const char* at(size_t i) const { return &buf[i * kWidth]; }
};

void BM_PlainIntegerThroughPointer(benchmark::State& state) {
  const auto a = Ints(1), b = Ints(2);
  // Volatile makes each iteration reload the pointer, which keeps the compiler from inlining the
  // call.
  int (*volatile fp)(const void*, const void*) = PlainInt;
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(fp(&a[i], &b[i]));
    i = (i + 1) & kMask;
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

void BM_Integer(benchmark::State& state) {
  const auto a = Ints(1), b = Ints(2);
  const uint16_t id = Id(SQL_INTEGER, 1);
  Run(state, id, id, [&](size_t i, const void*& x, const void*& y, int64_t& lx, int64_t& ly) {
    x = &a[i], y = &b[i], lx = ly = 4;
  });
}

void BM_IntegerSignedAgainstUnsignedBigint(benchmark::State& state) {
  const auto a = Ints(1);
  std::vector<uint64_t> b(kPairs);
  // Seven is odd, so the masked index visits each element of a once, in another order. A negative
  // value wraps: -1 becomes 18446744073709551615.
  for (size_t i = 0; i < kPairs; ++i) b[i] = static_cast<uint64_t>(a[(i * 7) & kMask]);
  Run(state, Id(SQL_INTEGER, 1), Id(SQL_BIGINT, 0), [&](size_t i, const void*& x, const void*& y, int64_t& lx,
                                                        int64_t& ly) { x = &a[i], y = &b[i], lx = 4, ly = 8; });
}

void BM_Decimal(benchmark::State& state) {
  // One seed gives both sides the same two numbers, but the padding differs: 54 is ".54" on both,
  // while 5 is ".05" against ".5", so some pairs are unequal.
  const Texts a("%u.%02u", 1), b("%u.%u", 1);
  const uint16_t l = Id(SQL_NUMERIC), r = Id(SQL_DECIMAL);
  Run(state, l, r, [&](size_t i, const void*& x, const void*& y, int64_t& lx, int64_t& ly) {
    x = a.at(i), y = b.at(i), lx = a.len[i], ly = b.len[i];
  });
}

void BM_Text(benchmark::State& state) {
  // The same seed and format make every pair equal in content, so no early difference can decide
  // it.
  const Texts a("customer-%06u-%02u", 1), b("customer-%06u-%02u", 1);
  const uint16_t id = Id(SQL_VARCHAR);
  Run(state, id, id, [&](size_t i, const void*& x, const void*& y, int64_t& lx, int64_t& ly) {
    x = a.at(i), y = b.at(i), lx = a.len[i], ly = b.len[i];
  });
}

void BM_Timestamp(benchmark::State& state) {
  std::vector<SQL_TIMESTAMP_STRUCT> a(kPairs), b(kPairs);
  unsigned seed = 7;
  for (size_t i = 0; i < kPairs; ++i) {
    seed = seed * 1103515245u + 12345u;
    // Only the fraction, in billionths of a second, differs within a pair. At this moment,
    // rounding up to the next second would carry through every field into 1 March.
    a[i] = SQL_TIMESTAMP_STRUCT{2024, 2, 29, 23, 59, 59, seed % 1000000000u};
    b[i] = a[i];
    b[i].fraction = (seed >> 3) % 1000000000u;
  }
  const uint16_t id = Id(SQL_TYPE_TIMESTAMP);
  Run(
      state, id, id,
      [&](size_t i, const void*& x, const void*& y, int64_t& lx, int64_t& ly) { x = &a[i], y = &b[i], lx = ly = 16; },
      tagTsPrec(3, DECIMALS_MATH::Round));
}

// A text column paired with a typed one: integer against the text of a number.
void BM_IntegerAgainstText(benchmark::State& state) {
  const auto a = Ints(1);
  const Texts b("%u", 3);
  Run(state, Id(SQL_INTEGER, 1), Id(SQL_VARCHAR), [&](size_t i, const void*& x, const void*& y, int64_t& lx,
                                                      int64_t& ly) {
    x = &a[i], y = b.at(i), lx = 4, ly = b.len[i];
  });
}

// Two texts ordered as integers (the conversion comparator of a text key
// paired with an integer key).
void BM_TextsAsIntegers(benchmark::State& state) {
  const Texts a("%u", 1), b("%u", 2);
  // Looked up once, outside the timed loop. The pair of types picks the conversion, yet both
  // values handed to it are texts, so Run, which goes through CompareValues, does not serve here.
  PFCMP cvt = COstrelCmpTable::GetCmpInfo(Id(SQL_VARCHAR), Id(SQL_INTEGER, 1)).m_pfCmpCvt;
  tagCmpProperty p;
  const tagCmpProperty* props[2] = {&p, &p};
  size_t i = 0;
  const uint64_t before = g_allocs.load();
  for (auto _ : state) {
    tagCmpFlag flag(a.len[i], b.len[i], 0, 0, tagTsPrec(), false);
    benchmark::DoNotOptimize(cvt(a.at(i), b.at(i), flag, props));
    i = (i + 1) & kMask;
  }
  state.counters["allocs_per_cmp"] =
      benchmark::Counter(static_cast<double>(g_allocs.load() - before) / static_cast<double>(state.iterations()));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

}  // namespace

BENCHMARK(BM_PlainIntegerThroughPointer);
BENCHMARK(BM_Integer);
BENCHMARK(BM_IntegerSignedAgainstUnsignedBigint);
BENCHMARK(BM_Decimal);
BENCHMARK(BM_Text);
BENCHMARK(BM_Timestamp);
BENCHMARK(BM_IntegerAgainstText);
BENCHMARK(BM_TextsAsIntegers);
BENCHMARK_MAIN();
