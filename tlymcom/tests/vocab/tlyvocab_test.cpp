/*
 * Tests the helpers under the vocabularies, trimming and the code index, and then that lookups
 * work before main starts.
 */
#include <gtest/gtest.h>

#include "tlymcom/vocab/tlyvocab.h"

// Bytes above 0x7F are never white space, whatever the locale: cutting 0xA0 or the end of a UTF-8
// sequence would damage the text.
TEST(VocabBase, TrimTrailingDropsOnlyTrailingWhiteSpace) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"RTRIMCOL   ", "RTRIMCOL"}, {"RTRIMCOL\t\r\n\v\f", "RTRIMCOL"}, {" RTRIMCOL", " RTRIMCOL"},
      {"   ", ""},                  {"", ""},                            {"A B ", "A B"},
      {"\xC3\xA9 ", "\xC3\xA9"},    {"X\xA0", "X\xA0"},
  };
  for (const auto& c : cases) EXPECT_EQ(tlyvocab::TrimTrailing(c.in), c.out) << c.in;
  EXPECT_EQ(tlyvocab::TrimTrailing(static_cast<const char*>(nullptr)), "");
}

TEST(VocabBase, CodeIndexKeepsTheFirstValueOfACode) {
  int a = 1, b = 2, c = 3;
  tlyvocab::CodeIndex<int> ix;
  ix.Add("B", &b);
  ix.Add("A", &a);
  ix.Add("B", &c);
  ix.Add("", &c);
  // Four adds leave three entries: the second "B" is dropped, and Find still returns &b.
  EXPECT_EQ(ix.size(), 3u);
  EXPECT_EQ(ix.Find("B"), &b);
  EXPECT_EQ(ix.Find("A"), &a);
  EXPECT_EQ(ix.Find(""), &c);
  EXPECT_EQ(ix.Find("b"), nullptr);
  // The empty code was added last but comes first, so entries are kept sorted.
  EXPECT_EQ(ix.Entries().front().first, "");
}

// Lookups made while the program's static objects are still being built, as
// another library's initialiser might make them, already see every value.
#include "tlymcom/vocab/colvalue.h"
#include "tlymcom/vocab/nodetype.h"
#include "tlymcom/vocab/syncidanc.h"
#include "tlymcom/vocab/workstatus.h"

namespace {
// The order in which source files initialise their objects is unspecified, so these lookups may
// run before any dynamic initialiser of the library.
const NODETYPE* g_earlyNode = &NODETYPE::GetFromCD("RS");
const RTRIM* g_earlyTrim = &RTRIM::GetFromID(2);
const SYNCID_ANC* g_earlySync = &SYNCID_ANC::GetFromCD("RUNS");
uint32_t g_earlyStatus = BASE_STATUS::SCRIPT_AS_XML.GetID();
const char* g_earlyLabel = CMP_STATUS::SAVING.GetLabel();
}  // namespace

TEST(VocabBase, LookupsDuringStaticInitialisation) {
  EXPECT_EQ(g_earlyNode, &NODETYPE::RESULTSET);
  EXPECT_EQ(g_earlyTrim, &RTRIM::All);
  EXPECT_EQ(g_earlySync, &SYNCID_ANC::RUNS);
  EXPECT_EQ(g_earlyStatus, 21u);
  EXPECT_STREQ(g_earlyLabel, "Saving");
}
