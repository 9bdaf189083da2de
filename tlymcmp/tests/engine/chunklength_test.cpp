// Values of columns whose length the driver does not know ahead (SQLite's
// text and blobs, text and large objects elsewhere) are read chunk by chunk:
// a short first chunk, then the rest. Values of every length about the
// chunks' edges arrive whole: a pair of equal values compares equal, and a
// pair that differs only in its last character or byte compares different,
// so a value cut or spliced at a chunk's edge shows.
#include "tlymcmp/tests/engine/datacmp.h"

using namespace datacmp;
using tlytest::ServerKind;

namespace {

struct ChunkPair {
  ServerKind m_left, m_right;
};

void PrintTo(const ChunkPair& p, std::ostream* os) {
  *os << tlytest::ServerName(p.m_left) << "With" << tlytest::ServerName(p.m_right);
}

// The lengths about the edges of the first chunk (256 bytes with the text's
// terminator) and of the later ones (8,192), and a value of many chunks.
const size_t kLengths[] = {0, 1, 254, 255, 256, 257, 511, 8190, 8191, 8192, 8193, 20000};

// A text of `bytes` bytes whose characters of two and three bytes straddle
// the chunks' edges.
std::string ChunkText(size_t bytes, char last) {
  static const std::string unit = "ab\xC3\xA9" "c\xE2\x98\x83";  // a b é c ☃: 8 bytes
  std::string s;
  while (s.size() + unit.size() < bytes) s += unit;
  while (s.size() + 1 < bytes) s += 'x';
  if (bytes) s += last;
  return s;
}

std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

std::string TextLiteral(const std::string& v) { return "'" + v + "'"; }

std::string BinLiteral(ServerKind k, const std::string& v) {
  return k == ServerKind::PostgreSQL ? "'\\x" + Hex(v) + "'::bytea" : "X'" + Hex(v) + "'";
}

const char* TextType(ServerKind k) { return k == ServerKind::MariaDB ? "longtext" : "text"; }
const char* BinType(ServerKind k) {
  return k == ServerKind::PostgreSQL ? "bytea" : k == ServerKind::MariaDB ? "longblob" : "blob";
}

class ChunkLengthTest : public DataCmpTest, public ::testing::WithParamInterface<ChunkPair> {};

TEST_P(ChunkLengthTest, ValuesOfEveryLengthAboutTheChunksEdgesArriveWhole) {
  tlytest::TestServer left(GetParam().m_left), right(GetParam().m_right);
  TLY_REQUIRE_SERVER(left);
  TLY_REQUIRE_SERVER(right);
  ASSERT_TRUE(Open(left, right));
  const std::string t = tlytest::UniqueName("pce");
  const ServerKind kinds[2] = {GetParam().m_left, GetParam().m_right};
  for (int s : {0, 1}) {
    m_db[s].Exec("drop table if exists " + t);
    ASSERT_TRUE(m_db[s].Exec("create table " + t + " (id integer, tx " + TextType(kinds[s]) + ", bn " +
                             BinType(kinds[s]) + ")"))
        << m_db[s].LastError();
  }
  // Row 2n: the same values on both sides; row 2n+1: the right side's text
  // and bytes differ in their last character alone.
  int id = 0;
  for (size_t len : kLengths) {
    for (bool differs : {false, true}) {
      for (int s : {0, 1}) {
        const char last = differs && s == 1 ? 'Z' : 'Y';
        std::string bytes = ChunkText(len, last);
        for (size_t i = 0; i + 1 < bytes.size(); i += 3) bytes[i] = static_cast<char>(i % 256);  // NULs and high bytes
        const std::string row = std::to_string(id) + ", " + TextLiteral(ChunkText(len, last)) + ", " +
                                BinLiteral(kinds[s], bytes);
        ASSERT_TRUE(m_db[s].Exec("insert into " + t + " values (" + row + ")")) << m_db[s].LastError();
      }
      ++id;
    }
  }
  for (int s : {0, 1}) ASSERT_TRUE(Describe(s, "select id, tx, bn from " + t, t, {{"id", 1}}));
  ASSERT_EQ(m_cmp->Retrieve(nullptr, 0), 0);
  ASSERT_EQ(m_cmp->GetItemCountBase(), static_cast<uint64_t>(id));
  // Lengths 0 of the differing kind have no last character: they are equal too.
  EXPECT_EQ(m_cmp->GetRowSameDifCount(1), static_cast<int64_t>(std::size(kLengths) + 1));
  EXPECT_EQ(m_cmp->GetRowSameDifCount(0), static_cast<int64_t>(std::size(kLengths) - 1));
  m_cmp.reset();
  for (int s : {0, 1}) m_db[s].Exec("drop table if exists " + t);
}

INSTANTIATE_TEST_SUITE_P(Products, ChunkLengthTest,
                         ::testing::Values(ChunkPair{ServerKind::SQLite, ServerKind::PostgreSQL},
                                           ChunkPair{ServerKind::SQLite, ServerKind::MariaDB},
                                           ChunkPair{ServerKind::PostgreSQL, ServerKind::MariaDB},
                                           ChunkPair{ServerKind::SQLite, ServerKind::SQLite}),
                         [](const ::testing::TestParamInfo<ChunkPair>& info) {
                           return std::string(tlytest::ServerName(info.param.m_left)) + "With" +
                                  tlytest::ServerName(info.param.m_right);
                         });

}  // namespace
