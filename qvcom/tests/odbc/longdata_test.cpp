/*
 * Sends text and binary values of about 11 MiB through a statement as long-data parameters and
 * reads them back column by column. A parameter marked m_bDynBuf is bound to a pointer held in a
 * Slot, so an Execute sends the buffer that the Slot points to at that moment. Reading goes from
 * Execute to FetchNextRow to GetLongData, which hands the value over as raw bytes in a
 * std::string. The statements borrow the fixture's connection m_tr before InitSQLStmt and let go
 * of it when they are done.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "qvcom/tests/bind_fixture.h"
#include "testsupport/logcapture.h"
#include "testsupport/tlytest.h"

using bindtest::ServerTest;
using tlytest::ServerKind;

namespace {

class LongDataTest : public ServerTest {};

// Over ten mebibytes of text (with multi-byte characters, sent and read as
// UTF-16) and of binary go in as long-data parameters and come back whole.
TEST_P(LongDataTest, LongTextAndBinaryComeBackByteIdentical) {
  const std::string t = Table("lobs");
  const char* textType = Is(ServerKind::MariaDB) ? "longtext" : "text";
  const char* binType = Is(ServerKind::PostgreSQL) ? "bytea" : Is(ServerKind::MariaDB) ? "longblob" : "blob";
  ASSERT_EQ(Exec("create table " + t + " (id integer, t " + textType + ", b " + binType + ")"), 0);

  // "Grüße, Ørsted " with its non-ASCII letters, repeated past 10 MiB of UTF-16.
  const std::u16string unit = u"Gr\u00fc\u00dfe, \u00d8rsted 0123456789 abcdefghijklmnopqrstuvwxyz ";
  // The limit is in bytes, two for each UTF-16 unit. The unit string has 52 units or 104 bytes, so
  // 110956 copies give 11539424 bytes, the first total that reaches 11539336.
  std::u16string text;
  while (text.size() * 2 < 11u * 1048576u + 5000u) text += unit;
  std::string bin(11u * 1048576u + 123u, '\0');
  // The pattern starts 00, DD, BB in hexadecimal and keeps coming back to zero bytes, so a
  // transfer that took a zero for the end of the data would come back short.
  for (size_t i = 0; i < bin.size(); ++i) bin[i] = static_cast<char>((i * 7919u) >> 3);

  // The fields t and b hold addresses, not data. Because the parameters are bound to these fields,
  // assigning a new row changes what the next Execute sends without another binding. The buffers
  // must stay alive until that Execute returns.
  struct Slot {
    int32_t id;
    int64_t idInd;
    void* t;
    int64_t tInd;
    void* b;
    int64_t bInd;
  } row{};
  NAMEDPARMATTR id("id");
  id.m_nSQLType = SQL_INTEGER;
  id.m_nCType = SQL_C_SLONG;
  id.m_nColumnSize = 10;
  id.m_pValue = &row.id;
  id.m_cbBufLen = 4;
  id.m_pInd = &row.idInd;
  NAMEDPARMATTR pt("t");
  pt.m_nSQLType = SQL_WLONGVARCHAR;
  pt.m_nCType = SQL_C_WCHAR;
  // The column size counts UTF-16 units, while the indicator put into row later counts bytes,
  // hence text.size() here and text.size() * 2 there.
  pt.m_nColumnSize = text.size();
  pt.m_pValue = &row.t;
  pt.m_cbBufLen = 2147483647;
  pt.m_pInd = &row.tInd;
  pt.m_bDynBuf = true;
  NAMEDPARMATTR pb("b");
  pb.m_nSQLType = SQL_LONGVARBINARY;
  pb.m_nCType = SQL_C_BINARY;
  pb.m_nColumnSize = bin.size();
  pb.m_pValue = &row.b;
  pb.m_cbBufLen = 2147483647;
  pb.m_pInd = &row.bInd;
  pb.m_bDynBuf = true;

  tlytest::HubCapture log;
  CQVSQLStmt ins;
  ins.SetTransObject(&m_tr);
  ins.DefineParm(id);
  ins.DefineParm(pt);
  ins.DefineParm(pb);
  ins.SetSQL(("insert into " + t + " (id, t, b) values (:id, :t, :b)").c_str(), STMTTYPE::INSERT, t.c_str());
  ASSERT_EQ(ins.InitSQLStmt(), 0);
  EXPECT_EQ(ins.GetDynamicBufParameterCount(), 2u);

  // One long value per row keeps each insert inside the server's packet limit.
  bool canceled;
  int64_t bytes = 0;
  row = {1, 4, text.data(), static_cast<int64_t>(text.size() * 2), nullptr, SQL_NULL_DATA};
  ASSERT_EQ(ins.Execute(canceled, bytes), 0) << log.Dump();
  // The NULL in b adds nothing, so the count is that of the text alone.
  EXPECT_EQ(bytes, static_cast<int64_t>(text.size() * 2));
  EXPECT_TRUE(log.Has("log", "Inserting 11 MB into " + t)) << log.Dump();
  // Both inserts log the same message. Emptying the log here makes the later check depend on the
  // second insert.
  log.Take();
  row = {2, 4, nullptr, SQL_NULL_DATA, bin.data(), static_cast<int64_t>(bin.size())};
  ASSERT_EQ(ins.Execute(canceled, bytes), 0) << log.Dump();
  EXPECT_EQ(bytes, static_cast<int64_t>(bin.size()));
  EXPECT_TRUE(log.Has("log", "Inserting 11 MB into " + t)) << log.Dump();
  ins.ClearTransObject();

  tagBoundColAttr ct, cb;
  ct.m_szName = "t";
  ct.m_nCType = SQL_C_WCHAR;
  ct.m_bDynBuf = true;
  ct.m_cbBufLen = 2147483647;
  cb.m_szName = "b";
  cb.m_nCType = SQL_C_BINARY;
  cb.m_bDynBuf = true;
  cb.m_cbBufLen = 2147483647;
  CQVSQLStmt sel;
  sel.SetTransObject(&m_tr);
  sel.AddResultSetCol(ct, nullptr);
  sel.AddResultSetCol(cb, nullptr);
  EXPECT_EQ(sel.GetDynamicBufResultSetColCount(), 2u);
  sel.SetSQL(("select t, b from " + t + " order by id").c_str());
  ASSERT_EQ(sel.InitSQLStmt(), 0);
  ASSERT_EQ(sel.Execute(canceled), 0);
  ASSERT_EQ(sel.SQLBindCol(), 0);  // long columns stay unbound

  const std::string wide(reinterpret_cast<const char*>(text.data()), text.size() * 2);
  std::string got;
  bool isNull;
  ASSERT_EQ(sel.FetchNextRow(), 0);
  ASSERT_EQ(sel.GetLongData(0, got, isNull), 0);
  EXPECT_FALSE(isNull);
  EXPECT_EQ(got.size(), wide.size());
  // Compared inside EXPECT_TRUE because EXPECT_EQ would print both values, megabytes long, on a
  // mismatch.
  EXPECT_TRUE(got == wide);
  ASSERT_EQ(sel.GetLongData(1, got, isNull), 0);
  EXPECT_TRUE(isNull);
  ASSERT_EQ(sel.FetchNextRow(), 0);
  ASSERT_EQ(sel.GetLongData(0, got, isNull), 0);
  EXPECT_TRUE(isNull);
  ASSERT_EQ(sel.GetLongData(1, got, isNull), 0);
  EXPECT_FALSE(isNull);
  EXPECT_EQ(got.size(), bin.size());
  EXPECT_TRUE(got == bin);
  EXPECT_EQ(sel.FetchNextRow(), SQL_NO_DATA);
  sel.ClearTransObject();
}

// Short text whose last character is multi-byte comes back whole, also where a
// driver reports its length one UTF-16 unit short.
TEST_P(LongDataTest, ShortWideTextKeepsItsLastCharacter) {
  const std::string t = Table("wtxt");
  ASSERT_EQ(Exec("create table " + t + " (t varchar(40))"), 0);
  // The literal is split after \x9F because a hexadecimal escape takes in every hex digit that
  // follows it, and the next letter is an e.
  ASSERT_EQ(Exec("insert into " + t + " values ('Gr\xC3\xBC\xC3\x9F" "e, \xC3\x98rsted \xC3\xBC')"), 0);
  tagBoundColAttr ct;
  ct.m_nCType = SQL_C_WCHAR;
  ct.m_bDynBuf = true;
  CQVSQLStmt sel;
  sel.SetTransObject(&m_tr);
  sel.AddResultSetCol(ct, nullptr);
  sel.SetSQL(("select t from " + t).c_str());
  ASSERT_EQ(sel.InitSQLStmt(), 0);
  bool canceled;
  ASSERT_EQ(sel.Execute(canceled), 0);
  ASSERT_EQ(sel.FetchNextRow(), 0);
  std::string got;
  bool isNull;
  ASSERT_EQ(sel.GetLongData(0, got, isNull), 0);
  // This is 15 UTF-16 units or 30 bytes; a read that trusted a length one unit short would return
  // 28 bytes and lose the final letter.
  const std::u16string want = u"Gr\u00fc\u00dfe, \u00d8rsted \u00fc";
  EXPECT_EQ(got, std::string(reinterpret_cast<const char*>(want.data()), want.size() * 2));
  sel.ClearTransObject();
}

INSTANTIATE_TEST_SUITE_P(Servers, LongDataTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);

}  // namespace
