// One cached statement of a side's write-back: the statement of one key
// (the columns it sets, its where columns and which of them are NULL) with
// the row image its parameters read. The row is copied here before each
// execution, so no other statement or thread ever writes the same image.
// The target side's store keeps them per update type until its save ends.
#pragma once

#include <sql.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "qvcom/odbc/qvsqlstmt.h"

class CDOstrelCmpDyn;

struct tagUpdStmt {
  CQVSQLStmt m_stmt;
  const CDOstrelCmpDyn* m_pStore = nullptr;  // whose rows are copied in
  std::unique_ptr<std::max_align_t[]> m_pStaging;
  // Updates addressed by the target's primary key read their where values
  // from the target row, staged here.
  std::unique_ptr<std::max_align_t[]> m_pStagingTarget;
  std::deque<NAMEDPARMATTR> m_parms;
  // Initial values bound as text, and their lengths.
  std::deque<std::string> m_texts;
  std::deque<int64_t> m_textLens;
  std::deque<std::string> m_names;  // parameter names of the statement's own
  // Source values that pass through the update transforms: the parameter
  // (reading the staged row) and its target column.
  std::vector<std::pair<NAMEDPARMATTR*, uint32_t>> m_transform;
  // Timestamps bound as text (SQLite's driver writes milliseconds at most
  // from a timestamp structure): where the staged structure lies, and the text.
  struct StampText {
    const char* m_pValue = nullptr;
    const int64_t* m_pInd = nullptr;
    char m_szText[40] = {};
    int64_t m_nLen = SQL_NULL_DATA;
  };
  std::deque<StampText> m_stampTexts;
  char* Staging() { return reinterpret_cast<char*>(m_pStaging.get()); }
  char* StagingTarget() { return reinterpret_cast<char*>(m_pStagingTarget.get()); }
};
