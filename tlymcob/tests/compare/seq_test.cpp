// Sequences compared one pair at a time under their facade and as lists:
// pairs on the name alone, attributes compared, one-sided sequences rows of
// their side; SQLite has no sequences and answers with an empty side.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "qvcom/base/qvimageinfo.h"
#include "tlymcob/compare/ostrelcmpseq.h"
#include "tlymcob/retrieve/dostrelcmpseq.h"
#include "tlymcob/facade/datafcdkinds.h"
#include "tlymcob/tests/compare/lsfolderhelp.h"
#include "tlymcob/tests/compare/procseqfixture.h"
#include "tlymcom/pool/ostreldspoolrepository.h"
#include "testsupport/skip.h"

namespace cobtest {
namespace {

class SeqTest : public ProcSeqTest {};

struct SeqCase {
  std::string name;
  std::string options[2];  // "-": none on that side
  PairState expect[3];     // by pairing, as Pairing() numbers them
  std::string increment[2];  // the attribute as compared; empty: not looked at
};

// Attributes given on both sides unless a case names them: the products'
// own defaults differ (MariaDB caches 1000 values and stops one below
// PostgreSQL's largest bigint), which a case of its own shows.
const std::vector<std::pair<std::string, std::string>> kSeqCommon = {
    {"minvalue", "minvalue 1"}, {"maxvalue", "maxvalue 1000000"}, {"cache", "cache 10"}};

// Every attribute compares on each pairing; MariaDB's come from each
// sequence's own row, named through its quotes however the name is spelled;
// SQLite's side is empty.
const std::vector<SeqCase>& SeqCases() {
  static const std::vector<SeqCase> cases = {
      {"s_same", {"start with 5 increment by 2", "start with 5 increment by 2"},
       {PairState::Same, PairState::Same, PairState::Only1}, {"2", "2"}},
      {"s_inc", {"increment by 2", "increment by 3"}, {PairState::Dif, PairState::Dif, PairState::Only1}, {"2", "3"}},
      {"s_start", {"start with 7", "start with 8"}, {PairState::Dif, PairState::Dif, PairState::Only1}, {}},
      {"s_max", {"maxvalue 100", "maxvalue 101"}, {PairState::Dif, PairState::Dif, PairState::Only1}, {}},
      {"s_min", {"minvalue 0", "minvalue 1"}, {PairState::Dif, PairState::Dif, PairState::Only1}, {}},
      {"s_cycle", {"cycle", ""}, {PairState::Dif, PairState::Dif, PairState::Only1}, {}},
      {"s_cache", {"cache 20", "cache 30"}, {PairState::Dif, PairState::Dif, PairState::Only1}, {}},
      {"s_defaults", {"=", "="}, {PairState::Same, PairState::Dif, PairState::Only1}, {"1", "1"}},
      {"s_only0", {"", "-"}, {PairState::Only0, PairState::Only0, PairState::Only1}, {}},
      {"s_only1", {"-", ""}, {PairState::Only1, PairState::Only1, PairState::Only1}, {}},
      {"s q'uo\"te;x", {"increment by 4", "increment by 4"}, {PairState::Same, PairState::Same, PairState::Only1},
       {"4", "4"}},
      {"s`b]q[", {"increment by 5", "increment by 6"}, {PairState::Dif, PairState::Dif, PairState::Only1}, {"5", "6"}},
      {"{sequence}", {"", ""}, {PairState::Same, PairState::Same, PairState::Only1}, {"1", "1"}},
  };
  return cases;
}

// The options a case's sequence is made with on a side: "=" the product's
// own defaults, else the case's with the common attributes before them.
std::string SeqOptions(const std::string& options) {
  if (options == "=") return {};
  std::string out = options;
  for (const auto& [word, option] : kSeqCommon)
    if (options.find(word) == std::string::npos) out += " " + option;
  return out;
}

TEST_P(SeqTest, DetailPairsOnTheNameAndComparesAttributes) {
  for (const SeqCase& c : SeqCases()) {
    SCOPED_TRACE(c.name);
    const std::string name = m_tag + c.name;
    for (int s : {0, 1})
      if (c.options[s] != "-") Sequence(s, name, SeqOptions(c.options[s]));
    NODE* node = Node(name, RSTYPE::SEQ, "SEQ");
    auto* fcd = Keep(new COstrelCmpSeqFcd(SYNCID::CMPSEQ_FCD, COstrelAppFcd::Get()));
    m_hub->Clear();
    ASSERT_EQ(fcd->Set(node, 0), 0) << HubText();
    COstrelCmpSeqDetail* cmp = fcd->GetCmpSeqDetail();
    EXPECT_EQ(fcd->GetCmpMain(), cmp);
    ASSERT_EQ(cmp->Retrieve(node, 0), 0) << HubText();
    const bool any = (c.options[0] != "-" && !IsSQLite(0)) || (c.options[1] != "-" && !IsSQLite(1));
    ASSERT_EQ(cmp->GetItemCountBase(), any ? 1u : 0u) << HubText();
    if (any) {
      EXPECT_EQ(PairStateOf(cmp, 0), c.expect[Pairing()]);
    }
    for (int s : {0, 1}) {
      CDOstrelCmpSeqDetail* d = cmp->GetDoCmpSeqDetail(s);
      if (IsSQLite(s)) {
        EXPECT_EQ(d->GetBaseCount(), 0u);
        continue;
      }
      EXPECT_GE(d->GetDataObjectCol("sequence_name", false), 0) << "the key";
      EXPECT_EQ(d->GetDataObjectCol("sequence_schem", false), -1);
      if (d->GetBaseCount() == 0) continue;
      if (!c.increment[s].empty()) {
        EXPECT_EQ(Column(d, "increment_by"), std::vector<std::string>{c.increment[s]}) << s;
        EXPECT_EQ(Column(d, "data_type"), std::vector<std::string>{"bigint"}) << s;
      }
      ImageInfo image;
      EXPECT_EQ(d->GetRowImageInfo(static_cast<int64_t>(d->GetRowID(0)), image), 1);
      EXPECT_EQ(image.getImageID(), CDOstrelCmpSeqDetail::IMAGE_SEQUENCE);
    }
    if (IsSQLite(0)) {
      EXPECT_FALSE(m_hub->HasMsg("Sequence")) << "an empty side is no error: " << HubText();
    }
  }
  auto* fcd = Keep(new COstrelCmpSeqFcd(SYNCID::CMPSEQ_FCD, COstrelAppFcd::Get()));
  char buf[16] = "x";
  SQLLEN ind = 0;
  fcd->GetObjectSubtypeFromID(1, 0, buf, sizeof buf, ind);
  EXPECT_EQ(ind, SQL_NULL_DATA);
  EXPECT_FALSE(fcd->IsMany());
  EXPECT_STREQ(fcd->GetDoCmpSeqFcd(1)->GetSQLTableName(), "N/A");
}

// MariaDB's attributes are read from each sequence's own row: a row that
// cannot be read leaves them NULL on that side and says so, and the pair
// differs rather than passing for the same.
TEST_P(SeqTest, AnAttributeRowThatCannotBeReadLeavesNullsAndSaysSo) {
  if (Pairing() != 1) TLY_SKIP_NOT_FOR_PRODUCT() << "MariaDB's attributes";
  Exec("update ostrel_dbms_object set object_sql = 'select s.no_such_column as cache_size from {sequence} s' "
       "where dbms_cd = 'MARIADB' and object_type_cd = 'SEQ' and sql_type_cd = 'ADDINFO'");
  COstrelComFcd::Get()->GetRepositoryPool()->OnRepositoryConnect(nullptr);
  const std::string name = m_tag + "s_unread";
  for (int s : {0, 1}) Sequence(s, name, SeqOptions(""));
  NODE* node = Node(name, RSTYPE::SEQ, "SEQ");
  auto* fcd = Keep(new COstrelCmpSeqFcd(SYNCID::CMPSEQ_FCD, COstrelAppFcd::Get()));
  ASSERT_EQ(fcd->Set(node, 0), 0) << HubText();
  m_hub->Clear();
  COstrelCmpSeqDetail* cmp = fcd->GetCmpSeqDetail();
  ASSERT_EQ(cmp->Retrieve(node, 0), 0) << HubText();
  ASSERT_EQ(cmp->GetItemCountBase(), 1u);
  EXPECT_EQ(PairStateOf(cmp, 0), PairState::Dif);
  CDOstrelCmpSeqDetail* d = cmp->GetDoCmpSeqDetail(1);
  ASSERT_EQ(d->GetBaseCount(), 1u);
  const auto* row = d->GetRowFromIDChecked(static_cast<int64_t>(d->GetRowID(0)));
  for (const char* col : {"start_value", "increment_by", "cache_size"})
    EXPECT_TRUE(d->IsNull(row, d->GetDataObjectCol(col, false))) << col;
  EXPECT_TRUE(m_hub->HasLog("Failed to read the attributes of sequence '" + name + "'")) << HubText();
}

TEST_P(SeqTest, ListPairsSequencesAndKeepsOneSidedOnesAsRows) {
  for (const SeqCase& c : SeqCases())
    for (int s : {0, 1})
      if (c.options[s] != "-") Sequence(s, m_tag + c.name, SeqOptions(c.options[s]));
  // The run's sequences: a pattern of the tag (no "_" or "%" in it).
  NODE* node = Node(m_tag + "%", RSTYPE::SEQLS, "SEQLS");
  auto* fcd = Keep(new COstrelCmpSeqLsFcd(COstrelAppFcd::Get(), node));
  ASSERT_EQ(fcd->Set(node, 0), 0) << HubText();
  COstrelCmpSeqLs* ls = fcd->GetCmpSeqLs();
  ASSERT_EQ(ls->Retrieve(node, 0), 0) << HubText();
  // The list's pairs by name.
  std::map<std::string, PairState> got;
  for (uint64_t id = 0; id < ls->GetItemCountBase(); ++id) {
    char name[128];
    SQLLEN ind = 0;
    fcd->GetObjectNameFromID(ls->IsMissingItemID(0, id) ? 1 : 0, id, name, sizeof name, ind);
    ASSERT_NE(ind, SQL_NULL_DATA);
    got[name] = PairStateOf(ls, id);
    char sig[16];
    fcd->GetObjectSigFromID(0, id, sig, sizeof sig, ind);
    EXPECT_EQ(ind, SQL_NULL_DATA) << "sequences have no signature";
  }
  for (const SeqCase& c : SeqCases()) {
    SCOPED_TRACE(c.name);
    const bool any = (c.options[0] != "-" && !IsSQLite(0)) || (c.options[1] != "-" && !IsSQLite(1));
    ASSERT_EQ(got.count(m_tag + c.name), any ? 1u : 0u);
    if (!any) continue;
    // The list's rows carry the attributes too: a pair differs as its detail does.
    EXPECT_EQ(got[m_tag + c.name], c.expect[Pairing()]);
  }
  // In the tree each is a sequence's node, without signature or subtype.
  int item = 0;
  NODE folders[2];
  NODE* const shown[2] = {&folders[0], &folders[1]};
  ProcSeqTree tree;
  ls->PopulateTree(tree, &item, shown, nullptr);
  ASSERT_EQ(tree.m_nodes.size(), ls->GetItemCountBase());
  for (NODE* n : tree.m_nodes)
    for (int s : {0, 1}) {
      if (n->IsMissingSide(s)) continue;
      SCOPED_TRACE(n->GetSchemObject(s).m_strName);
      EXPECT_EQ(&n->GetRsType(s), &RSTYPE::SEQ);
      EXPECT_EQ(n->GetSubtype(s), "");
      EXPECT_EQ(n->GetSchemObject(s).m_strSignature, "");
      EXPECT_EQ(got.count(n->GetSchemObject(s).m_strName), 1u);
    }
}

// The folder of one side's sequences, opened before its list was compared,
// holds the sequences the other side lacks; its facade names them without
// signature or subtype.
TEST_P(SeqTest, AFolderHoldsTheSequencesOfItsSideAlone) {
  for (int s : {0, 1}) Sequence(s, m_tag + "s_both");
  Sequence(1, m_tag + "s_only1");
  NODE* list = Node(m_tag + "%", RSTYPE::SEQLS, "SEQLS");
  COstrelCmpSeqLsFcd *main = nullptr, *fcd = nullptr;
  NODE* folder = nullptr;
  ASSERT_TRUE(OpenListAndFolder(SYNCID::CMPSEQLS_FCD, list, 1, main, fcd, folder));
  COstrelCmpSeqLs* ls = fcd->GetCmpSeqLs();
  ASSERT_EQ(ls->Retrieve(folder, 0), 0) << HubText();
  // SQLite has no sequences: both of side 1 are its own.
  const std::vector<std::string> want =
      IsSQLite(0) ? std::vector<std::string>{m_tag + "s_both", m_tag + "s_only1"} : std::vector<std::string>{m_tag + "s_only1"};
  EXPECT_EQ(ListNames(ls, 1), want);
  for (uint64_t id = 0; id < ls->GetItemCountBase(); ++id) {
    char text[128];
    SQLLEN ind = 0;
    fcd->GetObjectNameFromID(1, id, text, sizeof text, ind);
    EXPECT_NE(ind, SQL_NULL_DATA);
    fcd->GetObjectSigFromID(1, id, text, sizeof text, ind);
    EXPECT_EQ(ind, SQL_NULL_DATA);
    fcd->GetObjectSubtypeFromID(1, id, text, sizeof text, ind);
    EXPECT_EQ(ind, SQL_NULL_DATA);
  }
  // A reset of the list's facade empties the folder too: its results point
  // into the list's rows.
  EXPECT_EQ(main->GetCmpSeqLs()->GetNewList(1), ls) << "registered";
  main->ResetData(COstrelCmpSeqLs::RESET_FREE);
  EXPECT_EQ(main->GetCmpSeqLs()->GetItemCountBase(), 0u) << "the list";
  EXPECT_EQ(ls->GetItemCountBase(), 0u);
  CloseListAndFolder(main, fcd);
}

using NotingSeqFcd = NotingFcd<COstrelCmpSeqFcd>;

// The facade binds itself, then the detail; the detail bound on its own
// binds the facade first; a facade that fails or stops leaves the detail as
// it was, and answers so.
TEST_P(SeqTest, BindingTheFacadeOrItsDetailBindsTheFacadeFirst) {
  if (Pairing() != 0) TLY_SKIP_NOT_FOR_PRODUCT() << "the order does not depend on the products";
  for (int s : {0, 1}) {
    Sequence(s, m_tag + "s_a");
    Sequence(s, m_tag + "s_b");
  }
  NODE* a = Node(m_tag + "s_a", RSTYPE::SEQ, "SEQ");
  NODE* b = Node(m_tag + "s_b", RSTYPE::SEQ, "SEQ");
  auto* fcd = Keep(new NotingSeqFcd(SYNCID::CMPSEQ_FCD, COstrelAppFcd::Get()));
  COstrelCmpSeqDetail* detail = fcd->GetCmpSeqDetail();
  ASSERT_EQ(fcd->Set(a, 0), 0) << HubText();
  EXPECT_EQ(detail->GetNode(), a);
  ASSERT_EQ(detail->Set(b, 0), 0) << HubText();
  EXPECT_EQ(fcd->GetNode(), b);
  EXPECT_EQ(detail->GetNode(), b);
  EXPECT_EQ(fcd->m_cmpNodeThen, (std::vector<NODE*>{nullptr, a})) << "the facade before the detail";
  // Bound so, the detail reads the facade's sequence.
  ASSERT_EQ(detail->Retrieve(b, 0), 0) << HubText();
  EXPECT_EQ(Column(detail->GetDoCmpSeqDetail(0), "sequence_name"), std::vector<std::string>{m_tag + "s_b"});
  struct Case {
    int32_t facade;
    NODE* bound;
  };
  for (const Case& c : {Case{-1, b}, Case{0x1001, b}, Case{1, a}}) {
    SCOPED_TRACE(c.facade);
    fcd->m_answer = c.facade;
    EXPECT_EQ(fcd->Set(a, 0), c.facade);
    EXPECT_EQ(detail->GetNode(), c.bound);
  }
  fcd->m_answer = 0;
  EXPECT_EQ(fcd->Set(nullptr, 0), 0);
  EXPECT_EQ(detail->GetNode(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Pairs, SeqTest,
                         ::testing::Values(ServerKind::PostgreSQL, ServerKind::MariaDB, ServerKind::SQLite),
                         tlytest::ServerParamName);

}  // namespace
}  // namespace cobtest
