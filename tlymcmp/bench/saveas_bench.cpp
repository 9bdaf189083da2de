// Saving differing rows as CSV, JSON and XML: time per run for 100,000,
// 300,000 and 1,000,000 rows (it should grow linearly), and the writer's
// peak heap above what was in use when it started (it should not grow with
// the rows: the writers stream). The rows come from a tree whose cells are
// made from the row number, so the input itself holds no memory.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>
#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's count; its header is not installed here.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif
#include <sql.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "tlymcmp/saveas/ostreltreesaveas.h"

namespace saveasbench {

// The heap bytes in use now (the sanitizer's allocator keeps its own count).
size_t HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  struct mallinfo2 mi = mallinfo2();
  return mi.uordblks + mi.hblkhd;
#endif
}

class Rows : public IOstrelSaveAsTree {
 public:
  bool GetTreeItemText(uint64_t item, uint32_t column, std::string& text) override {
    if ((item & 1023) == 0 && column == 0) m_nPeak = std::max(m_nPeak, HeapInUse());
    switch (column) {
      case 0: text = std::to_string(item); break;
      case 1: text = "name, \"quoted\" " + std::to_string(item * 7919 % 100003); break;
      case 2: text = std::to_string(item % 100000) + "." + std::to_string(item % 100); break;
      default: text = "2024-01-02 03:04:" + std::to_string(10 + item % 50); break;
    }
    return item % 97 != 5 || column != 1;  // now and then a NULL
  }
  std::string GetTreeColLabel(uint32_t column) override {
    static const char* labels[] = {"id", "name", "amount", "changed at"};
    return labels[column];
  }
  int16_t GetTreeColDataType(uint32_t column) override {
    static const int16_t types[] = {SQL_INTEGER, SQL_VARCHAR, SQL_NUMERIC, SQL_TYPE_TIMESTAMP};
    return types[column];
  }
  size_t m_nPeak = 0;
};

template <class Writer, class Options>
void SaveRows(benchmark::State& state, const char* ext) {
  const uint64_t n = static_cast<uint64_t>(state.range(0));
  std::vector<uint64_t> items(n);
  for (uint64_t i = 0; i < n; ++i) items[i] = i;
  const std::string file =
      (std::filesystem::temp_directory_path() / ("tly-saveas-bench-" + std::to_string(::getpid()) + "." + ext))
          .string();
  Rows rows;
  COstrelTreeSaveAs owner(rows);
  size_t peak = 0;
  uintmax_t bytes = 0;
  for (auto _ : state) {
    Options opts(items, {0, 1, 2, 3});
    const size_t base = HeapInUse();
    rows.m_nPeak = base;
    if (owner.Writer::SaveAsText(file, opts) != 0) {
      state.SkipWithError("the save failed");
      break;
    }
    peak = std::max(peak, rows.m_nPeak - base);
    bytes = std::filesystem::file_size(file);
  }
  std::filesystem::remove(file);
  state.counters["peak_heap_bytes"] = static_cast<double>(peak);
  state.counters["file_bytes"] = static_cast<double>(bytes);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * n));
  state.SetComplexityN(static_cast<int64_t>(n));
}

struct CsvOptions : SAVEAS_TEXT {
  CsvOptions(std::vector<uint64_t> items, std::vector<uint32_t> cols)
      : SAVEAS_TEXT(std::move(items), std::move(cols), SAVEAS_FORMAT::CSV) {}
};

void BM_SaveAsCSV(benchmark::State& state) { SaveRows<IOstrelSaveAsText, CsvOptions>(state, "csv"); }
void BM_SaveAsJSON(benchmark::State& state) { SaveRows<IOstrelSaveAsJSON, SAVEAS_JSON>(state, "json"); }
void BM_SaveAsXML(benchmark::State& state) { SaveRows<IOstrelSaveAsXML, SAVEAS_XML>(state, "xml"); }

BENCHMARK(BM_SaveAsCSV)->Arg(100000)->Arg(300000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_SaveAsJSON)->Arg(100000)->Arg(300000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_SaveAsXML)->Arg(100000)->Arg(300000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace saveasbench
