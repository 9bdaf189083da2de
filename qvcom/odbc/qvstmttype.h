// What a statement is, and what a script execution is doing.
#pragma once

#include <cstdint>

#include "qvcom/odbc/qvstatus.h"

// A closed set of statement kinds. The constructor is private and copying is deleted, so other
// code holds references or pointers to these constants and cannot make a kind of its own.
class STMTTYPE {
 public:
  static const STMTTYPE NONE;
  static const STMTTYPE INSERT;
  static const STMTTYPE DELETE;
  static const STMTTYPE UPDATE;
  static const STMTTYPE SELECT;
  static const STMTTYPE OTHER;

  STMTTYPE(const STMTTYPE&) = delete;
  STMTTYPE& operator=(const STMTTYPE&) = delete;

  uint32_t GetID() const { return m_nID; }
  char GetType() const { return m_cCode; }
  bool Is(const STMTTYPE& o) const { return m_nID == o.m_nID; }
  bool IsNot(const STMTTYPE& o) const { return m_nID != o.m_nID; }
  // Compares ids rather than addresses. The constants carry the distinct ids 0 to 5, so a new one
  // needs an unused id or it would equal an existing kind.
  bool operator==(const STMTTYPE& o) const { return m_nID == o.m_nID; }
  bool operator!=(const STMTTYPE& o) const { return m_nID != o.m_nID; }

  // Classifies a statement by its first word, ignoring case.
  static const STMTTYPE& GetFromToken(const char* word);

 private:
  STMTTYPE(uint32_t id, char code) : m_nID(id), m_cCode(code) {}
  uint32_t m_nID;
  char m_cCode;
};

// The statuses of the script runners.
class EXECSQL_STATUS : public CQVStatusT<EXECSQL_STATUS> {
 public:
  // Ids follow the order of the definitions in the source file, not the order of these
  // declarations.
  static const EXECSQL_STATUS None;
  static const EXECSQL_STATUS BUSY;
  static const EXECSQL_STATUS CONNECTING;
  static const EXECSQL_STATUS ERR;
  static const EXECSQL_STATUS CANCEL_FAILED;
  static const EXECSQL_STATUS Reading;
  static const EXECSQL_STATUS EXECUTING;
  static const EXECSQL_STATUS CANCELING_EXECUTION;
  static const EXECSQL_STATUS EXECUTION_CANCELED;
  static const EXECSQL_STATUS FETCHING;
  static const EXECSQL_STATUS FETCH_CANCELED;

 private:
  using CQVStatusT::CQVStatusT;
};
