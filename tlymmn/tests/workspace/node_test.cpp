// The rules of a workspace node as tables of cases.
#include <gtest/gtest.h>

#include "tlymcom/options/ostreloption.h"
#include "testsupport/doubles/apptest.h"

namespace {

using mmntest::AppTest;
using mmntest::NewNode;
using mmntest::TestFcd;

// Checks what a workspace NODE answers about itself: which sync kind it maps to, how it is titled,
// its path to the root, what the user may do with it, and how use counts and links behave. Most
// tests build nodes directly on the stack, set the kind, the two sides and the flags, and compare
// the answers with a table of cases. Tests about ownership go through m_app, which allocates
// nodes, counts facade uses and resolves links. Nodes that hold a local facade let go of it before
// the test ends.
class NodeTest : public AppTest {};

// For a result set in the DETAIL view, one side is enough to choose a table, procedure or sequence
// kind, tried in that order: PROC against TBLVIEW gives CMPTABLE_FCD, SEQ against PROC gives
// CMPPROC_FCD. List kinds need the same list on both sides, so TABLELS against PROCLS, or against
// nothing, falls through to CMPQUERY_FCD.
TEST_F(NodeTest, GetSyncIdDecidesByViewKindAndEitherSide) {
  struct {
    const char* what;
    // The kind and the sides are pointers so that null can mean "leave the default". This keeps a
    // node whose kind was never set apart from one set to NONE.
    const NODETYPE* kind;
    const RSTYPE* rs0;
    const RSTYPE* rs1;
    const VIEWID* view;
    const SYNCID* want;
  } cases[] = {
      {"no kind", nullptr, &RSTYPE::TBLVIEW, &RSTYPE::TBLVIEW, &VIEWID::DETAIL, &SYNCID::None},
      {"kind NONE", &NODETYPE::NONE, &RSTYPE::TBLVIEW, &RSTYPE::TBLVIEW, &VIEWID::DETAIL, &SYNCID::None},
      {"other view", &NODETYPE::RESULTSET, &RSTYPE::TBLVIEW, &RSTYPE::TBLVIEW, &VIEWID::SQL, &SYNCID::None},
      {"folder", &NODETYPE::COMPARISON_FOLDER, nullptr, nullptr, &VIEWID::DETAIL, &SYNCID::CMPFOLDER_FCD},
      {"root", &NODETYPE::COMPARISON_ROOT, nullptr, nullptr, &VIEWID::DETAIL, &SYNCID::CMPDBMSROOT_FCD},
      {"workspace", &NODETYPE::WORKSPACE, nullptr, nullptr, &VIEWID::DETAIL, &SYNCID::CMPDBMSROOT_FCD},
      {"table with query", &NODETYPE::RESULTSET, &RSTYPE::QUERY, &RSTYPE::TBLVIEW, &VIEWID::DETAIL,
       &SYNCID::CMPTABLE_FCD},
      {"table beats proc", &NODETYPE::RESULTSET, &RSTYPE::PROC, &RSTYPE::TBLVIEW, &VIEWID::DETAIL,
       &SYNCID::CMPTABLE_FCD},
      {"proc beats seq", &NODETYPE::RESULTSET, &RSTYPE::SEQ, &RSTYPE::PROC, &VIEWID::DETAIL, &SYNCID::CMPPROC_FCD},
      {"seq one side", &NODETYPE::RESULTSET, nullptr, &RSTYPE::SEQ, &VIEWID::DETAIL, &SYNCID::CMPSEQ_FCD},
      {"table lists", &NODETYPE::RESULTSET, &RSTYPE::TABLELS, &RSTYPE::TABLELS, &VIEWID::DETAIL,
       &SYNCID::CMPTABLELS_FCD},
      {"proc lists", &NODETYPE::RESULTSET, &RSTYPE::PROCLS, &RSTYPE::PROCLS, &VIEWID::DETAIL,
       &SYNCID::CMPPROCLS_FCD},
      {"seq lists", &NODETYPE::RESULTSET, &RSTYPE::SEQLS, &RSTYPE::SEQLS, &VIEWID::DETAIL, &SYNCID::CMPSEQLS_FCD},
      {"mixed lists", &NODETYPE::RESULTSET, &RSTYPE::TABLELS, &RSTYPE::PROCLS, &VIEWID::DETAIL,
       &SYNCID::CMPQUERY_FCD},
      {"one list", &NODETYPE::RESULTSET, &RSTYPE::TABLELS, nullptr, &VIEWID::DETAIL, &SYNCID::CMPQUERY_FCD},
      {"queries", &NODETYPE::RESULTSET, &RSTYPE::QUERY, &RSTYPE::QUERY, &VIEWID::DETAIL, &SYNCID::CMPQUERY_FCD},
  };
  for (auto& c : cases) {
    NODE n;
    if (c.kind) n.SetNodeType(*c.kind);
    if (c.rs0) n.SetRsType(0, *c.rs0);
    if (c.rs1) n.SetRsType(1, *c.rs1);
    EXPECT_EQ(n.GetSyncID(*c.view).GetID(), c.want->GetID()) << c.what;
  }
}

// The schema prefix appears when flag 0x10 asks for it or when the option for the situation is on:
// New for a single side, SchemDif for two differing schemas, SchemSame for two equal ones. Flag 2
// overrides the option and 0x10, as 0x12 with the option on still gives "t". Names that differ
// only in case count as one, and side 0's spelling is shown.
TEST_F(NodeTest, DisplayNameFlagsAndOptions) {
  COstrelOption& opt = COstrelOption::Get();
  // The options belong to one shared object, so the values found here are put back at the end.
  // Otherwise later tests in the process would run with the last case's settings.
  const bool oldNew = opt.GetSchemCmpObjNew(), oldDif = opt.GetSchemCmpObjSchemDif(),
             oldSame = opt.GetSchemCmpObjSchemSame();
  struct {
    const char* what;
    const char* schem[2];
    const char* name[2];
    bool optNew, optDif, optSame;
    // In these cases 0x10 alone joins schema and name with a dot, adding 0x20 (0x30) gives a
    // backslash and adding 0x40 (0x50) an underscore. The 0x40 also picks the separator when only
    // an option brings in the schema, giving "a_t".
    uint32_t flags;
    const char* want;
    // The separator is reported only where two sides are shown with a schema. It is the joining
    // character when the schemas agree and a blank when they differ, although the name itself
    // still has the dot, as in "a / b.t".
    const char* wantSep;
  } cases[] = {
      {"one side, option off", {"s", nullptr}, {"t", nullptr}, false, false, false, 0, "t", ""},
      {"one side, 0x10", {"s", nullptr}, {"t", nullptr}, false, false, false, 0x10, "s.t", ""},
      {"one side, 0x20", {"s", nullptr}, {"t", nullptr}, false, false, false, 0x30, "s\\t", ""},
      {"one side, 0x40", {"s", nullptr}, {"t", nullptr}, false, false, false, 0x50, "s_t", ""},
      {"one side, option on", {"s", nullptr}, {"t", nullptr}, true, false, false, 0, "s.t", ""},
      {"one side, flag 2 wins", {"s", nullptr}, {"t", nullptr}, true, false, false, 0x12, "t", ""},
      {"side 1 only", {nullptr, "s"}, {nullptr, "u"}, false, false, false, 0x10, "s.u", ""},
      {"empty schema", {"", nullptr}, {"t", nullptr}, false, false, false, 0x10, "t", ""},
      {"both same names", {"s", "s"}, {"t", "T"}, false, false, false, 0, "t", ""},
      {"both, 0x10 same schema", {"s", "s"}, {"t", "t"}, false, false, false, 0x10, "s.t", "."},
      {"both, 0x10 differing", {"a", "b"}, {"t", "u"}, false, false, false, 0x10, "a / b.t / u", " "},
      {"both, option dif", {"a", "b"}, {"t", "t"}, false, true, false, 0, "a / b.t", " "},
      {"both, option same", {"a", "a"}, {"t", "t"}, false, false, true, 0x40, "a_t", "_"},
      {"both, option same but differ", {"a", "b"}, {"t", "t"}, false, false, true, 0, "t", ""},
      {"one side missing name", {"a", "a"}, {"t", ""}, false, false, false, 0, "t /", ""},
  };
  for (auto& c : cases) {
    opt.SetSchemCmpObjNew(c.optNew);
    opt.SetSchemCmpObjSchemDif(c.optDif);
    opt.SetSchemCmpObjSchemSame(c.optSame);
    NODE n(NODETYPE::RESULTSET);
    for (int side = 0; side < 2; ++side) {
      // A null name leaves the side without a type, which makes the node one-sided. An empty name
      // still creates the side, so {"t", ""} counts as two differing names and gives "t /".
      if (!c.name[side]) continue;
      n.SetRsType(side, RSTYPE::TBLVIEW);
      n.SetSchemObject(side, tagSchemObject("", c.schem[side], c.name[side]));
    }
    std::string name, sep;
    n.GetDisplayName(name, sep, c.flags);
    EXPECT_EQ(name, c.want) << c.what;
    EXPECT_EQ(sep, c.wantSep) << c.what;
  }
  opt.SetSchemCmpObjNew(oldNew);
  opt.SetSchemCmpObjSchemDif(oldDif);
  opt.SetSchemCmpObjSchemSame(oldSame);
}

// An explicit node name comes before anything derived from the sides, even with 0x10. Without one,
// a query joins its side names, and a node with nothing set is called "New Query". The same string
// is passed to every call, so each must replace the earlier text instead of adding to it.
TEST_F(NodeTest, DisplayNameOfNamedQueryRootAndActiveNodes) {
  std::string name;
  NODE named(NODETYPE::RESULTSET);
  named.SetNodeName("mine");
  named.SetRsType(0, RSTYPE::TBLVIEW);
  EXPECT_STREQ(named.GetDisplayName(name, 0x10), "mine");
  NODE query(NODETYPE::RESULTSET);
  query.SetRsType(0, RSTYPE::QUERY);
  query.SetSideName(0, "q1");
  query.SetSideName(1, "q2");
  EXPECT_STREQ(query.GetDisplayName(name, 0), "q1 / q2");
  NODE fresh(NODETYPE::RESULTSET);
  EXPECT_STREQ(fresh.GetDisplayName(name, 0), "New Query");
  NODE root(NODETYPE::COMPARISON_ROOT);
  root.SetSideName(0, "a");
  root.SetSideName(1, "b");
  // Both sides name data source entry 1, so the root compares a source with itself and gets
  // "(self)". Changing side 1 to entry 2 below removes the suffix without touching the side names.
  root.SetDsEntry(0, 1);
  root.SetDsEntry(1, 1);
  EXPECT_STREQ(root.GetDisplayName(name, 0), "a / b (self)");
  root.SetDsEntry(1, 2);
  EXPECT_STREQ(root.GetDisplayName(name, 0), "a / b");
  NODE wcl(NODETYPE::RESULTSET);
  wcl.SetRsType(0, RSTYPE::TBLVIEW);
  wcl.SetRsType(1, RSTYPE::TBLVIEW);
  wcl.SetSchemObject(0, tagSchemObject("", "", "t"));
  wcl.SetSchemObject(1, tagSchemObject("", "", "t"));
  // Both table names are "t" and collapse to one. The side name is added in parentheses because
  // side 1 has a WclOid; side 0 has none, so its place before the slash stays empty.
  wcl.SetWclOid(1, 4);
  wcl.SetSideName(1, "recent");
  EXPECT_STREQ(wcl.GetDisplayName(name, 0), "t (/ recent)");
  NODE busy(NODETYPE::WORKSPACE);
  busy.SetNodeName("w");
  busy.SetActiveType(NODEACTIVETYPE::LOADING);
  // Flag 1 adds the label of the active state. Without it the same loading node shows its bare
  // name.
  EXPECT_EQ(std::string(busy.GetDisplayName(name, 1)), std::string("w (") + NODEACTIVETYPE::LOADING.GetLabel() + ")");
  EXPECT_STREQ(busy.GetDisplayName(name, 0), "w");
}

// The chain is I, F, R, W from leaf to top. Flag 1 reverses the order, 2 leaves out the workspace,
// 4 leaves out the starting node, and 8 keeps the stop node, which is otherwise excluded. Flag 2
// also wins over 8: with ws as the stop node, 2 | 8 still gives "IFR".
TEST_F(NodeTest, PathsStopAtRootsAndStopNodes) {
  NODE ws(NODETYPE::WORKSPACE), root(NODETYPE::COMPARISON_ROOT), folder(NODETYPE::COMPARISON_FOLDER),
      item(NODETYPE::RESULTSET);
  ws.SetNodeName("W");
  root.SetNodeName("R");
  folder.SetNodeName("F");
  item.SetNodeName("I");
  root.SetParentNode(&ws);
  folder.SetParentNode(&root);
  item.SetParentNode(&folder);
  // Joining the one-letter names checks both the membership and the order of a path in one
  // comparison.
  auto names = [](const std::vector<const NODE*>& path) {
    std::string out;
    for (const NODE* n : path) out += n->GetNodeName();
    return out;
  };
  struct {
    uint32_t flags;
    const NODE* stop;
    const char* want;
  } cases[] = {
      {0, nullptr, "IFRW"},     {1, nullptr, "WRFI"}, {2, nullptr, "IFR"},   {3, nullptr, "RFI"},
      {4, nullptr, "FRW"},      {0, &root, "IF"},     {8, &root, "IFR"},     {9, &root, "RFI"},
      {8, &ws, "IFRW"},         {2 | 8, &ws, "IFR"},  {0, &item, ""},        {8, &item, "I"},
  };
  for (auto& c : cases) {
    std::vector<const NODE*> path;
    item.GetPath(path, c.flags, c.stop);
    EXPECT_EQ(names(path), c.want) << "flags " << c.flags;
  }
  std::string text;
  // The text form runs from the root down and leaves the workspace out, unlike the vector form,
  // which includes it unless flag 2 is given.
  EXPECT_STREQ(item.GetPath(text, true, nullptr), "R > F > I");
  EXPECT_STREQ(item.GetPath(text, false, &root), "F > I");
  EXPECT_STREQ(root.GetPath(text, true, nullptr), "R");
  EXPECT_EQ(item.GetParentCmpRoot(), &root);
  EXPECT_TRUE(item.IsChildNode(&root));
  // The ancestor check ends at the comparison root: ws is the parent of root, yet item does not
  // count as its child.
  EXPECT_FALSE(item.IsChildNode(&ws));
  EXPECT_TRUE(root.IsParentNode(&item));
  EXPECT_FALSE(item.IsChildNode(nullptr));
}

// Copying needs a folder or result set and is refused while the facade is closing. Deleting needs
// a node in the tree; a folder must also be connected, an item must not be virtual, and a root
// must be either closed or active. Renaming is for workspaces, connected folders and result sets
// whose side has the FOLDER type.
TEST_F(NodeTest, Permissions) {
  // The facade goes to the close procedure with its last use: it is the
  // facade's to delete, and one use is kept until the end.
  auto* pfcd = new TestFcd;
  TestFcd& fcd = *pfcd;
  m_app->AcquireFcd(pfcd);
  // Only the address matters: any non-null handle marks the node as being in the tree.
  int item = 0;
  struct {
    const char* what;
    const NODETYPE& kind;
    const RSTYPE& rs0;
    bool virt;
    bool withFcd, connected, closing, inTree, active;
    bool copy, del, rename;
  } cases[] = {
      {"workspace", NODETYPE::WORKSPACE, RSTYPE::NONE, false, true, true, false, true, false, false, false, true},
      {"open root", NODETYPE::COMPARISON_ROOT, RSTYPE::NONE, false, true, true, false, true, false, false, false,
       false},
      {"closed root in tree", NODETYPE::COMPARISON_ROOT, RSTYPE::NONE, false, false, false, false, true, false, false,
       true, false},
      {"root not in tree", NODETYPE::COMPARISON_ROOT, RSTYPE::NONE, false, false, false, false, false, false, false,
       false, false},
      {"active root", NODETYPE::COMPARISON_ROOT, RSTYPE::NONE, false, true, true, false, true, true, false, true,
       false},
      {"folder connected", NODETYPE::COMPARISON_FOLDER, RSTYPE::NONE, false, true, true, false, true, false, true,
       true, true},
      {"folder disconnected", NODETYPE::COMPARISON_FOLDER, RSTYPE::NONE, false, true, false, false, true, false, true,
       false, false},
      {"table item", NODETYPE::RESULTSET, RSTYPE::TBLVIEW, false, true, true, false, true, false, true, true, false},
      {"query item", NODETYPE::RESULTSET, RSTYPE::QUERY, false, true, true, false, true, false, true, true, false},
      {"closing item", NODETYPE::RESULTSET, RSTYPE::TBLVIEW, false, true, true, true, true, false, false, true,
       false},
      {"virtual item", NODETYPE::RESULTSET, RSTYPE::TBLVIEW, true, true, true, false, true, false, true, false,
       false},
      {"item off tree", NODETYPE::RESULTSET, RSTYPE::TBLVIEW, false, true, true, false, false, false, true, false,
       false},
      {"folder-kind side", NODETYPE::RESULTSET, RSTYPE::FOLDER, false, true, true, false, true, false, true, true,
       true},
      {"no sides", NODETYPE::RESULTSET, RSTYPE::NONE, false, true, true, false, true, false, true, true, false},
  };
  for (auto& c : cases) {
    NODE n(c.kind);
    n.SetRsType(0, c.rs0);
    n.SetVirtual(c.virt);
    fcd.m_bConnected = c.connected;
    fcd.m_bClosing = c.closing;
    if (c.withFcd) n.AcquireFcd(&fcd);
    if (c.inTree) n.SetHandleItem(&item);
    if (c.active) n.SetActiveType(NODEACTIVETYPE::Connecting);
    EXPECT_EQ(n.AllowCopy(), c.copy) << c.what;
    EXPECT_EQ(n.AllowDelete(), c.del) << c.what;
    EXPECT_EQ(n.AllowRename(), c.rename) << c.what;
    // Gives back the use taken in this pass. If one were kept, the count checked after the loop
    // would not be 1 and the final release would not be the last.
    n.ReleaseFcd();
  }
  EXPECT_EQ(m_app->GetFcdUseCount(pfcd), 1);
  m_app->ReleaseFcd(pfcd);
  EXPECT_EQ(m_app->GetOpenCmpRootCount(), 0u);
  // The facade is destroyed later, during idle work, so the test has to wait for it. Neither pfcd
  // nor fcd may be used after the release above.
  EXPECT_TRUE(IdleUntil([] { return TestFcd::s_nDestroyed.load() == 1; }));
}

// Release returns 0 while the node lives on and 1 when it was destroyed. AcquireNode starts at 1
// and Acquire makes it 2, so the first Release leaves 1 and the second destroys the node.
TEST_F(NodeTest, ReleaseAtCountZeroReturnsZeroAndTheLastReleaseDestroys) {
  NODE proto(NODETYPE::RESULTSET);
  proto.SetNodeNo(-1);
  NODE* n = m_app->AcquireNode(proto, nullptr);
  ASSERT_TRUE(m_app->IsAllocatedNode(n));
  EXPECT_EQ(n->GetRefCount(), 1);
  n->Acquire();
  EXPECT_EQ(n->Release(1), 0);
  EXPECT_EQ(n->GetHandleItem(), nullptr);
  EXPECT_EQ(n->Release(0), 1);
  // The node is gone here, so n serves only as an address to look up and must not be dereferenced.
  EXPECT_FALSE(m_app->IsAllocatedNode(n));
  NODE stackNode(NODETYPE::RESULTSET);
  // A stack node starts at count 0. Releasing it must neither destroy it nor take the count to -1.
  EXPECT_EQ(stackNode.Release(0), 0);
  EXPECT_EQ(stackNode.GetRefCount(), 0);
}

// A use count belongs to the object and not to its contents: assignment keeps the target's own 1,
// and a copy starts at 0 whatever the source has.
TEST_F(NodeTest, CopyingLeavesUseCountsAloneAndTakesOneFacadeUse) {
  TestFcd fcd;
  NODE src(NODETYPE::RESULTSET);
  src.AcquireFcd(&fcd);
  src.Acquire();
  src.Acquire();
  src.Acquire();
  NODE target(NODETYPE::RESULTSET);
  target.Acquire();
  target = src;
  EXPECT_EQ(target.GetRefCount(), 1);
  EXPECT_EQ(src.GetRefCount(), 3);
  NODE copy(src);
  EXPECT_EQ(copy.GetRefCount(), 0);
  EXPECT_EQ(src.GetRefCount(), 3);
  EXPECT_EQ(copy.GetSrcNode(), &src);
  EXPECT_NE(copy.GetID(), src.GetID());
  NODE copyOfCopy(copy);
  // A copy of a copy points to the first node, not to the one in between, so the source is always
  // one step away.
  EXPECT_EQ(copyOfCopy.GetSrcNode(), &src);
  // Four nodes hold the facade, one use each: src, target, copy and copyOfCopy. The three extra
  // Acquire calls on src count the node, not the facade.
  EXPECT_EQ(m_app->GetFcdUseCount(&fcd), 4);
  // Acquiring the facade already held changes nothing.
  copy.AcquireFcd(&fcd);
  EXPECT_EQ(m_app->GetFcdUseCount(&fcd), 4);
  for (NODE* n : {&src, &target, &copy, &copyOfCopy}) n->ClearFcd();
}

TEST_F(NodeTest, SmallRulesOfOrderingAndEntries) {
  NODE n(NODETYPE::COMPARISON_ROOT);
  n.SetDsEntry(0, 9);
  n.SetDsEntry(1, 4);
  EXPECT_EQ(n.GetNormalizedDsEntry(0), 4);
  EXPECT_EQ(n.GetNormalizedDsEntry(1), 9);
  EXPECT_EQ(n.ResultSetHash(), 0);
  n.SetRsOid(0, 5);
  n.SetWclOid(1, 2);
  // The unset ids add nothing, as the 0 above shows. Note that 5 and 2 give 7 by sum, OR and XOR
  // alike.
  EXPECT_EQ(n.ResultSetHash(), 7);
  n.SwapCmpRootSides();
  // The stored entries were 9 and 4, so the swap puts 4 first. It also shows that the normalized
  // reads above only sorted their answer: had they reordered the node, this would be 9.
  EXPECT_EQ(n.GetDsEntry(0), 4);
  NODE a(NODETYPE::RESULTSET), b(NODETYPE::RESULTSET);
  a.SetRsType(0, RSTYPE::TBLVIEW);
  b.SetRsType(0, RSTYPE::TBLVIEW);
  a.SetSchemObject(0, tagSchemObject("", "", "Alpha"));
  b.SetSchemObject(0, tagSchemObject("", "", "beta"));
  EXPECT_LT(a.AlphaCmp(b), 0);
  EXPECT_GT(b.AlphaCmp(a), 0);
  b.SetSchemObject(0, tagSchemObject("", "", "ALPHA"));
  EXPECT_EQ(a.AlphaCmp(b), 0);
  b.SetRsOid(0, 1);
  // The names now differ only in case and tie, so the id set on b decides. AlphaCmp ignores that
  // id.
  EXPECT_LT(a.AlphaResultSetCmp(b), 0);
}

// A pointer link carries the address and the node's id, and both must match a node that m_app
// allocated. The stack node proto fails even with its correct id, and a wrong id fails even with a
// live address.
TEST_F(NodeTest, NodePointerLinksResolveOnlyThroughAllocatedNodesAndTheirIds) {
  NODE proto(NODETYPE::COMPARISON_ROOT);
  proto.SetSideName(0, "a<link type=nodeno ref=1>b");
  proto.SetSideName(1, "c");
  NODE* n = m_app->AcquireNode(proto, nullptr);
  std::string link;
  n->GetNameAsLink(link, nullptr);
  EXPECT_NE(link.find("type=nodeptr"), std::string::npos) << link;
  EXPECT_NE(link.find("id=" + std::to_string(n->GetID())), std::string::npos) << link;
  // The visible text cannot open a link of its own.
  EXPECT_EQ(link.find("<link type=nodeno"), std::string::npos) << link;
  EXPECT_EQ(m_app->ResolveNodeLink(n, n->GetID()), n);
  EXPECT_EQ(m_app->ResolveNodeLink(n, n->GetID() + 1), nullptr);
  EXPECT_EQ(m_app->ResolveNodeLink(&proto, proto.GetID()), nullptr);
  // The id is read before the release because n cannot be read afterwards.
  uint32_t id = n->GetID();
  EXPECT_EQ(n->Release(0), 1);
  EXPECT_EQ(m_app->ResolveNodeLink(n, id), nullptr);
  NODE stored(NODETYPE::RESULTSET);
  // With a node number the link uses type=nodeno and that number as its reference. The caption
  // passed in replaces the node's own name as the visible text.
  stored.SetNodeNoField(17);
  stored.SetNodeName("t");
  stored.GetNameAsLink(link, "shown");
  EXPECT_NE(link.find("type=nodeno"), std::string::npos) << link;
  EXPECT_NE(link.find("ref=17"), std::string::npos) << link;
  EXPECT_NE(link.find(">shown</link>"), std::string::npos) << link;
}

}  // namespace
