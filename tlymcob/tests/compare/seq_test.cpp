// Sequences compared one pair at a time under their facade and as lists:
// pairs on the name alone, attributes compared, one-sided sequences rows of
// their side; SQLite has no sequences and answers with an empty side.
#include <map>
#include <string>
#include <vector>

#include "qvcom/base/qvimageinfo.h"
#include "tlymcob/compare/ostrelcmpseq.h"
#include "tlymcob/retrieve/dostrelcmpseq.h"
#include "tlymcob/facade/datafcdkinds.h"
#include "tlymcob/tests/compare/lsfolderhelp.h"
#include "tlymcob/tests/compare/procseqfixture.h"

namespace cobtest {
namespace {

class SeqTest : public ProcSeqTest {};

struct SeqCase {
  std::string name;
  std::string options[2];  // "-": none on that side
  PairState expect[3];     // by pairing, as Pairing() numbers them
};

// Two PostgreSQL databases compare every attribute; MariaDB's SQL gives
// little beyond the name, so its pairs are only found; SQLite's side is empty.
const std::vector<SeqCase>& SeqCases() {
  static const std::vector<SeqCase> cases = {
      {"s_same", {"start with 5 increment by 2", "start with 5 increment by 2"},
       {PairState::Same, PairState::Same, PairState::Only1}},
      {"s_inc", {"increment by 2", "increment by 3"}, {PairState::Dif, PairState::Same, PairState::Only1}},
      {"s_max", {"maxvalue 100", "maxvalue 101"}, {PairState::Dif, PairState::Same, PairState::Only1}},
      {"s_only0", {"", "-"}, {PairState::Only0, PairState::Only0, PairState::Only1}},
      {"s_only1", {"-", ""}, {PairState::Only1, PairState::Only1, PairState::Only1}},
      {"s q'uo\"te;x", {"", ""}, {PairState::Same, PairState::Same, PairState::Only1}},
  };
  return cases;
}

TEST_P(SeqTest, DetailPairsOnTheNameAndComparesAttributes) {
  for (const SeqCase& c : SeqCases()) {
    SCOPED_TRACE(c.name);
    const std::string name = m_tag + c.name;
    for (int s : {0, 1})
      if (c.options[s] != "-") Sequence(s, name, c.options[s]);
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

TEST_P(SeqTest, ListPairsSequencesAndKeepsOneSidedOnesAsRows) {
  for (const SeqCase& c : SeqCases())
    for (int s : {0, 1})
      if (c.options[s] != "-") Sequence(s, m_tag + c.name, c.options[s]);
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
}

// The folder of one side's sequences, opened before its list was compared,
// holds the sequences the other side lacks; its facade names them without
// signature or subtype.
TEST_P(SeqTest, AFolderHoldsTheSequencesOfItsSideAlone) {
  COstrelDataFcdKinds::Register();
  struct Unregister {
    ~Unregister() { COstrelDataFcdKinds::Unregister(); }
  } unregister;
  for (int s : {0, 1}) Sequence(s, m_tag + "s_both");
  Sequence(1, m_tag + "s_only1");
  NODE* list = Node(m_tag + "%", RSTYPE::SEQLS, "SEQLS");
  auto* main = OpenShared<COstrelCmpSeqLsFcd>(SYNCID::CMPSEQLS_FCD, list);
  ASSERT_NE(main, nullptr);
  ASSERT_EQ(main->Set(list, 0), 0) << HubText();
  NODE* folder = NewVirtualFolder(list, 1);
  m_nodes.push_back(folder);
  auto* fcd = OpenShared<COstrelCmpSeqLsFcd>(SYNCID::CMPSEQLS_FCD, folder);
  ASSERT_NE(fcd, nullptr);
  ASSERT_EQ(fcd->Set(folder, 0), 0) << HubText();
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
  fcd->Set(nullptr, 0);
  CloseShared(fcd);
  main->Set(nullptr, 0);
  CloseShared(main);
}

INSTANTIATE_TEST_SUITE_P(Pairs, SeqTest,
                         ::testing::Values(ServerKind::PostgreSQL, ServerKind::MariaDB, ServerKind::SQLite),
                         tlytest::ServerParamName);

}  // namespace
}  // namespace cobtest
