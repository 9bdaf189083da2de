// SQL text held in memory, read by the tokenizer and statement splitter.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "qvcom/base/qvcharset.h"
#include "tlympt/qvsqlstream.h"
#include "tlympt/qvtextbase.h"

class CQVTr;

template <class T>
class CQVSQLTextT : public virtual CQVTextBaseT<T>, public virtual CQVSQLStreamT<T> {
 public:
  // Result bit of ParseSQL when the calling worker was told to stop.
  static constexpr long ParseStopped = 0x1000;
  // Result bit of ParseSQL when some statements could not be checked.
  static constexpr long ParseUnchecked = 0x2000;

  // A statement the server could not check, and why.
  struct Unchecked {
    size_t nStmt;  // its number in the script, from 1
    std::string reason;
  };

  CQVSQLTextT() = default;
  explicit CQVSQLTextT(const T* text)
      : CQVStreamT<T>(), CQVTextBaseT<T>(text, text ? CharSet<T>::GetLength(text) : 0) {}
  CQVSQLTextT(const T* text, size_t length) : CQVStreamT<T>(), CQVTextBaseT<T>(text, length) {}
  CQVSQLTextT(const CQVSQLTextT& o) : CQVStreamT<T>(o), CQVTextBaseT<T>(o), CQVSQLStreamT<T>(o) {}
  CQVSQLTextT& operator=(const CQVSQLTextT& o) {
    if (this != &o) {
      CQVTextBaseT<T>::operator=(o);
      CQVSQLStreamT<T>::operator=(o);
    }
    return *this;
  }
  ~CQVSQLTextT() override = default;

  using CQVTextBaseT<T>::Set;

  // Splits the text into statements with the dialect's rules and counts
  // them: nStmts gets the number of statements that are not empty, nEnd the
  // number of characters read up to the end of the last one. A maxStmts other
  // than 0 stops after that many statements. Returns 0, -1 for a null text or
  // a failure while reading, or ParseStopped when the calling worker thread
  // was told to stop.
  long ParseSQL(const T* text, const DBMSTYPE& dbms, size_t& nStmts, size_t& nEnd, size_t maxStmts);
  // The same under the connection's dialect (the generic rules without one),
  // and on a connected connection the server checks every statement without
  // running it. A statement the server refuses has been reported; the result
  // is then -1, with nStmts its number and nEnd the end of its text. A
  // statement nothing could check (the server cannot compile its kind, or it
  // needs what an earlier statement of the script creates) is reported as a
  // warning, listed by GetUnchecked, and sets ParseUnchecked in the result.
  long ParseSQL(const T* text, CQVTr* pTr, size_t& nStmts, size_t& nEnd, size_t maxStmts);
  const std::vector<Unchecked>& GetUnchecked() const { return m_unchecked; }

 private:
  long Parse(const T* text, const DBMSTYPE& dbms, CQVTr* pTr, size_t& nStmts, size_t& nEnd, size_t maxStmts);

  std::vector<Unchecked> m_unchecked;
};

using CQVSQLTextA = CQVSQLTextT<char>;
using CQVSQLTextW = CQVSQLTextT<ushort>;
