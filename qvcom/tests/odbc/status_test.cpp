/*
 * Pins the numeric ids, captions and lookups of the status and statement-type constants, comparing
 * lookup results by address, so each lookup must return the shared constant itself and not an
 * equal copy.
 */
#include <gtest/gtest.h>

#include "qvcom/odbc/qvstmttype.h"

TEST(TrStatus, IdsLabelsAndFlags) {
  EXPECT_EQ(TR_STATUS::GetCount(), 13u);
  EXPECT_EQ(uint32_t(TR_STATUS::SUCCESS), 12u);
  EXPECT_STREQ(TR_STATUS::TESTING_CONNECTION.GetCaption(), "Testing connectiion");
  EXPECT_TRUE(TR_STATUS::CONNECTING.IsMarquee());
}

TEST(TrStatus, FromSQLReturn) {
  // SQL_SUCCESS_WITH_INFO (1) counts as success, and 100 alone here means canceled: its neighbour
  // 99 falls to ERR, as do -1 and 2.
  struct Case { int16_t rc; const TR_STATUS* want; } cases[] = {
      {0, &TR_STATUS::SUCCESS}, {1, &TR_STATUS::SUCCESS}, {100, &TR_STATUS::EXECUTION_CANCELED},
      {-1, &TR_STATUS::ERR},    {2, &TR_STATUS::ERR},     {99, &TR_STATUS::ERR},
  };
  for (auto& c : cases) EXPECT_EQ(&TR_STATUS::GetFromSQLReturn(c.rc), c.want) << c.rc;
}

TEST(StmtType, FromToken) {
  // Null and empty give NONE, while an unlisted word gives OTHER. Case is ignored but the whole
  // word must match, so "selected" is not SELECT.
  struct Case { const char* word; const STMTTYPE* want; } cases[] = {
      {nullptr, &STMTTYPE::NONE},   {"", &STMTTYPE::NONE},          {"select", &STMTTYPE::SELECT},
      {"SELECT", &STMTTYPE::SELECT}, {"SeLeCt", &STMTTYPE::SELECT}, {"selected", &STMTTYPE::OTHER},
      {"with", &STMTTYPE::OTHER},   {"Insert", &STMTTYPE::INSERT},  {"update", &STMTTYPE::UPDATE},
      {"DELETE", &STMTTYPE::DELETE}, {"--", &STMTTYPE::OTHER},
  };
  for (auto& c : cases) EXPECT_EQ(&STMTTYPE::GetFromToken(c.word), c.want) << (c.word ? c.word : "null");
  EXPECT_EQ(STMTTYPE::UPDATE.GetType(), 'U');
}

TEST(ExecSqlStatus, DenseIdsInOrder) {
  // Position is the expected id: None is 0, FETCH_CANCELED is 10. A constant inserted midway
  // shifts those after it.
  const EXECSQL_STATUS* all[] = {&EXECSQL_STATUS::None,       &EXECSQL_STATUS::BUSY,
                                 &EXECSQL_STATUS::CONNECTING, &EXECSQL_STATUS::ERR,
                                 &EXECSQL_STATUS::CANCEL_FAILED, &EXECSQL_STATUS::Reading,
                                 &EXECSQL_STATUS::EXECUTING,  &EXECSQL_STATUS::CANCELING_EXECUTION,
                                 &EXECSQL_STATUS::EXECUTION_CANCELED, &EXECSQL_STATUS::FETCHING,
                                 &EXECSQL_STATUS::FETCH_CANCELED};
  // The bound is written out, so an entry added to the array goes unchecked until 11 is raised
  // too.
  for (uint32_t i = 0; i < 11; ++i) EXPECT_EQ(all[i]->GetID(), i);
}
