#include "tlympt/qvsqltext.h"

#include "qvcom/qvmsg.h"

template <class T>
long CQVSQLTextT<T>::ParseSQL(const T* text, const DBMSTYPE& dbms, size_t& nStmts, size_t& nEnd,
                              size_t maxStmts) {
  nStmts = 0;
  nEnd = 0;
  if (this->Set(text, text ? CharSet<T>::GetLength(text) : 0) != 0) return -1;
  SQLStmtT<T> stmt;
  for (;;) {
    if (sqlvocab::IsStopSignaled()) return ParseStopped;
    long rc = this->GetNextStmt(stmt, dbms, nullptr);
    if (rc < 0) return -1;
    if (!stmt.IsEmpty()) {
      ++nStmts;
      nEnd = this->GetDoneCount();
    }
    if (rc == 1) return 0;
    if (maxStmts && nStmts >= maxStmts) return 0;
  }
}

template class CQVSQLTextT<char>;
template class CQVSQLTextT<ushort>;
