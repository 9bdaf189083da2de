// Fuzz target: the tokenizer, the statement splitter and the word stream
// over arbitrary input, in both widths, from memory and from a file. Tokens
// must give back the input exactly and every reader must come to an end.
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <vector>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tlympt/qvsqlfile.h"
#include "tlympt/qvsqltext.h"
#include "tlympt/qvtext.h"

namespace {

const DBMSTYPE* Dialect(uint8_t k) {
  static const DBMSTYPE* all[] = {&DBMSTYPE::GENERIC,  &DBMSTYPE::ORACLE,      &DBMSTYPE::DB2,
                                  &DBMSTYPE::Postgres, &DBMSTYPE::MariaDB,     &DBMSTYPE::SQLServer08,
                                  &DBMSTYPE::SQLite,   &DBMSTYPE::INFORMIX};
  return all[k % 8];
}

const STMTSEP* Separator(uint8_t k) {
  switch (k % 5) {
    case 1: return &STMTSEP::GO;
    case 2: return &STMTSEP::Slash;
    case 3: return &STMTSEP::SemiColon;
    default: return nullptr;
  }
}

template <class T>
void Check(const std::basic_string<T>& text, const DBMSTYPE& dbms, const STMTSEP* sep) {
  {
    CQVSQLTextT<T> s(text.c_str(), text.size());
    std::basic_string<T> joined;
    SQLToken<T> t;
    while (s.GetToken(t) == 0) joined += t.GetString();
    if (joined != text) abort();
  }
  {
    CQVSQLTextT<T> s(text.c_str(), text.size());
    SQLStmtT<T> stmt;
    size_t guard = 0;
    long rc;
    while ((rc = s.GetNextStmt(stmt, dbms, sep)) == 0)
      if (++guard > text.size() + 2) abort();
    if (rc != 1) abort();
  }
  {
    CQVTextT<T> w(text.c_str(), text.size());
    TextToken<T> tok;
    size_t guard = 0;
    while (w.GetCompareToken(tok) == 0)
      if (++guard > text.size()) abort();
  }
}

void CheckFile(const uint8_t* data, size_t size, const DBMSTYPE& dbms) {
  static std::string path = "/tmp/tlympt_fuzz_" + std::to_string(getpid()) + ".sql";
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return;
  fwrite(data, 1, size, f);
  fclose(f);
  CQVSQLFile file;
  if (!file.Open(path.c_str())) return;
  SQLStmtT<char> stmt;
  size_t guard = 0;
  while (file.GetNextStmt(stmt, dbms, nullptr) == 0)
    if (++guard > size + 2) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Conversion failures of random files are expected; keep them off the terminal.
  static const bool quiet = [] {
    CQVMsg::Get().AddLog(&CQVNullLog::GetInstance());
    return true;
  }();
  (void)quiet;
  if (size < 1) return 0;
  uint8_t mode = data[0];
  ++data;
  --size;
  const DBMSTYPE& dbms = *Dialect(mode);
  const STMTSEP* sep = Separator(mode >> 3);
  Check(std::string(reinterpret_cast<const char*>(data), size), dbms, sep);
  std::basic_string<ushort> wide;
  for (size_t i = 0; i + 1 < size; i += 2) wide += static_cast<ushort>(data[i] | (data[i + 1] << 8));
  Check(wide, dbms, sep);
  if (mode & 0x80) CheckFile(data, size, dbms);
  return 0;
}

#ifndef TLY_LIBFUZZER
// Without libFuzzer (a compiler that lacks it): a driver that feeds random
// inputs, raw bytes and mixes of the splitter's keywords and delimiters, for
// the given number of seconds.
int main(int argc, char** argv) {
  int secs = argc > 1 ? std::atoi(argv[1]) : 180;
  unsigned seed = argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : std::random_device{}();
  std::printf("random driver: %d s, seed %u\n", secs, seed);
  std::mt19937 rng(seed);
  static const char* fragments[] = {"'", "\"", "/", "*", "-", "\r", "\n", " ", "\t", ";", "$", ".", "a", "_",
                                 "1", "\xC3\xA9", "\xE5\x90\x8D", "\xFF", "\xFE", "GO", "go", "BEGIN", "END",
                                 "CASE", "IF", "TRAN", "PROCEDURE", "TRIGGER", "LOOP", "FOR", "IN", "WHILE",
                                 "DECLARE", "DROP", "$$", "$t$", "(", "--", "/*", "*/", "''", "\r\n",
                                 "\n/\n", "\nGO\n", "\xEF\xBB\xBF"};
  const size_t nfragments = sizeof(fragments) / sizeof(fragments[0]);
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(secs);
  unsigned long runs = 0;
  std::vector<uint8_t> buf;
  // Long inputs: deep nests of blocks, IFs and loops, and long runs of
  // fragments, so that depth and length limits are tried too.
  static const char* openers[] = {"BEGIN ", "BEGIN\n", "IF a THEN ", "FOR r IN c LOOP ", "CASE ", "/* ", "$$",
                                  "'", "(", "BEGIN TRAN; "};
  static const char* closers[] = {"END; ", "END IF; ", "END LOOP; ", "END ", "*/ ", "$$", "'", ")", "\nGO\n"};
  const size_t nopeners = sizeof(openers) / sizeof(openers[0]);
  const size_t nclosers = sizeof(closers) / sizeof(closers[0]);
  while (std::chrono::steady_clock::now() < until) {
    for (int batch = 0; batch < 200; ++batch, ++runs) {
      buf.clear();
      buf.push_back(static_cast<uint8_t>(rng()));
      size_t n = rng() % 400;
      if (batch == 0) {
        size_t depth = 1000 + rng() % 60000;
        const char* open = openers[rng() % nopeners];
        for (size_t i = 0; i < depth; ++i) {
          const char* piece = rng() % 8 ? open : fragments[rng() % nfragments];
          for (const char* p = piece; *p; ++p) buf.push_back(static_cast<uint8_t>(*p));
        }
        for (size_t i = 0; i < depth; ++i)
          for (const char* p = closers[rng() % nclosers]; *p; ++p) buf.push_back(static_cast<uint8_t>(*p));
      } else if (rng() % 4 == 0) {
        for (size_t i = 0; i < n; ++i) buf.push_back(static_cast<uint8_t>(rng()));
      } else {
        for (size_t i = 0; i < n; ++i)
          for (const char* p = fragments[rng() % nfragments]; *p; ++p) buf.push_back(static_cast<uint8_t>(*p));
      }
      LLVMFuzzerTestOneInput(buf.data(), buf.size());
    }
  }
  std::printf("random driver: %lu inputs, no failure\n", runs);
  return 0;
}
#endif
