// The SQL tokenizer and statement splitter over any character stream. The
// tokens of a source, concatenated, give back its text exactly; statements are
// cut from the tokens under the rules of the dialect the script is meant for.
#pragma once

#include <cstddef>
#include <deque>

#include "tlympt/qvstream.h"
#include "tlympt/sqlstmt.h"
#include "tlympt/sqltoken.h"
#include "tlympt/sqlvocab.h"

template <class T>
class CQVSQLStreamT : public virtual CQVStreamT<T> {
 public:
  // GetToken flag: read from the source even when read-ahead tokens are queued.
  static constexpr unsigned long TokenBypassQueue = 0x1;

  CQVSQLStreamT() = default;
  CQVSQLStreamT(const CQVSQLStreamT&) = default;
  CQVSQLStreamT& operator=(const CQVSQLStreamT&) = default;
  ~CQVSQLStreamT() override = default;

  // 0 a token was read, 1 nothing is left, -1 the source is not open (or
  // failed while it was read; the source has reported why).
  long GetToken(SQLToken<T>& tok, unsigned long flags = 0);
  // The next token that takes part in comparisons.
  long GetCompareToken(SQLToken<T>& tok);

  // The next statement: 0 it ended at a separator or at the end of a block,
  // 1 the input ended, -1 the source is not open or failed.
  long GetNextStmt(SQLStmtT<T>& stmt, const DBMSTYPE& dbms, unsigned long flags, const STMTSEP* sep);
  long GetNextStmt(SQLStmtT<T>& stmt, const DBMSTYPE& dbms, const STMTSEP* sep) {
    return GetNextStmt(stmt, dbms, GetDefaultFlags(dbms), sep);
  }
  // The same for a connection: its dialect decides; no connection means the
  // generic dialect. A template so that this header needs no connection class.
  template <class TR>
  long GetNextStmt(SQLStmtT<T>& stmt, TR* pTr, unsigned long flags, const STMTSEP* sep) {
    return GetNextStmt(stmt, pTr ? pTr->GetDBMSType() : sqlvocab::GenericDBMS(), flags, sep);
  }
  template <class TR>
  long GetNextStmt(SQLStmtT<T>& stmt, TR* pTr, const STMTSEP* sep) {
    const DBMSTYPE& dbms = pTr ? pTr->GetDBMSType() : sqlvocab::GenericDBMS();
    return GetNextStmt(stmt, dbms, GetDefaultFlags(dbms), sep);
  }

  // Parse flags a dialect uses unless told otherwise.
  static unsigned long GetDefaultFlags(const DBMSTYPE& dbms);

  // Reads the quotes and comments of the dialect from the next token on
  // (GetNextStmt sets it from its dialect; a new stream reads the standard
  // ones only, as do tokens already peeked).
  void SetDialect(const DBMSTYPE& dbms) { m_nLex = sqlvocab::LexicalRules(dbms); }

 protected:
  int PeekToken(SQLToken<T>& tok);

  long SQLCompoundStmt(SQLStmtT<T>& stmt, const DBMSTYPE& dbms, unsigned long flags);
  long SQLDB2OracleIFStmt(SQLStmtT<T>& stmt, const DBMSTYPE& dbms, unsigned long flags);
  long SQLOracleForStmt(SQLStmtT<T>& stmt, const DBMSTYPE& dbms, unsigned long flags);
  long SQLPGDollarQuotedString(SQLStmtT<T>& stmt, const DBMSTYPE& dbms, unsigned long flags);
  long SQLSeekToken(SQLStmtT<T>& stmt, const DBMSTYPE& dbms, unsigned long flags, const SQLTOKEN_TYPE& type,
                    const T* word = nullptr);
  long SQLSeekSymbol(SQLStmtT<T>& stmt, const DBMSTYPE& dbms, unsigned long flags, const T* word) {
    return SQLSeekToken(stmt, dbms, flags, SQLTOKEN_TYPE::SYMBOL, word);
  }
  long SQLSeekEndOfStmt(SQLStmtT<T>& stmt, const DBMSTYPE& dbms, unsigned long flags, const STMTSEP& sep);
  long SQLRegularStmt(SQLStmtT<T>& stmt, const DBMSTYPE& dbms, unsigned long flags);
  long SQLInvalidStmt(SQLStmtT<T>& stmt, const DBMSTYPE& dbms, unsigned long flags);

  void OnRestart() override;

 private:
  enum class BlockEnd { Closed, Continue };
  // The token i places ahead of the next one GetToken hands out, read into the
  // queue as needed; false when the input ends (or fails) first.
  bool PeekAhead(size_t i, SQLToken<T>& tok);
  // Index of the next significant token ahead from start, skipping blanks, line ends and
  // comments; false when none could be read.
  bool PeekSignificant(size_t start, size_t& index, SQLToken<T>& tok);
  // Oracle FOR that opens a loop (FOR name IN ...), not FOR UPDATE or OPEN ... FOR.
  bool IsOracleForLoop();
  // Adds the next n queued tokens to the statement.
  void AddQueued(SQLStmtT<T>& stmt, const DBMSTYPE& dbms, unsigned long flags, size_t n);
  // A separator token (GO or slash) that has nothing else on its line.
  bool IsAloneOnLine(const SQLToken<T>& tok);
  bool IsGoSeparator(const SQLToken<T>& tok) { return tok.IsWord(CharSet<T>::GO) && IsAloneOnLine(tok); }
  bool IsSlashSeparator(const SQLToken<T>& tok) {
    return tok.Is(SQLTOKEN_TYPE::SLASH_TERMINATOR) && IsAloneOnLine(tok);
  }
  // BEGIN that starts a transaction rather than a block.
  bool IsBeginTransaction();
  // After an END inside a block: decides whether it closes the block (or the
  // IF / loop the block is), and adds the closing word of END IF, END LOOP ...
  long SQLEndOfBlock(SQLStmtT<T>& stmt, const DBMSTYPE& dbms, unsigned long flags, int& nCase,
                     const T* closer, bool& bClosed);
  long SQLBlockBody(SQLStmtT<T>& stmt, const DBMSTYPE& dbms, unsigned long flags, const T* closer,
                    bool seekLoop = false);
  // BEGIN or END used as a name (a column "begin"), judged by the tokens
  // around it; prev is the significant token before it.
  bool IsKeywordAsName(const SQLToken<T>& prev, bool begin);
  // Reads a dollar-quoted body up to the given closing delimiter.
  long SQLDollarBody(SQLStmtT<T>& stmt, const DBMSTYPE& dbms, unsigned long flags,
                     const std::basic_string<T>& delim);
  // Reads a procedure or trigger body (the PROCEDURE or TRIGGER word added).
  long SQLRoutineBody(SQLStmtT<T>& stmt, const DBMSTYPE& dbms, unsigned long flags);

  std::deque<SQLToken<T>> m_queue;
  // Set when a GO or slash line ended a block or seek inside the current statement.
  bool m_bSeparatorHit = false;
  // Lexical rules of the dialect being read (sqlvocab::lex bits).
  unsigned m_nLex = 0;
};
