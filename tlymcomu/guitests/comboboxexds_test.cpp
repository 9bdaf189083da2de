// The data-source combo box over the profile's entries, with a live list
// pool on each product and the repository connected; and the tree-control
// base's children lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testsupport/uitest.h"
#include "testsupport/listpoolfixture.h"
#include "tlymcomu/controls/comboboxexds.h"
#include "tlymcomu/controls/treectrlostrelanc.h"

namespace {

// Image number a live connection to the product must show, for example 8510 for PostgreSQL. The 0
// after the switch stands for a kind without a case, so a new server kind needs its number here.
uint32_t ProductImage(tlytest::ServerKind kind) {
  switch (kind) {
    case tlytest::ServerKind::SQLite: return 8600;
    case tlytest::ServerKind::PostgreSQL: return 8510;
    case tlytest::ServerKind::MariaDB: return 8480;
  }
  return 0;
}

class ComboBoxExDsTest : public pooltest::ListPoolFixture {
 protected:
  // The setup object is reached through Get() and outlives a test, so its repository is reset
  // here, before the base takes its own things down.
  void TearDown() override {
    COstrelDsSetup::Get().ResetRepository();
    ListPoolFixture::TearDown();
  }
  // The panel is the box's parent and deletes it, so the tests keep a plain pointer and never
  // delete it themselves.
  CComboBoxExDs* MakeBox() {
    auto* box = new CComboBoxExDs;
    EXPECT_TRUE(box->Create(m_frame.panel(), 50, wxPoint(10, 10), wxSize(240, -1), wxCB_READONLY));
    return box;
  }
  // Reads the entries anew on each call, so a later Populate sees what was stored or made the
  // repository since.
  static std::vector<DsItem> Listed() {
    std::vector<DsItem> items;
    COstrelDsSetup::Get().GetDataSources(items);
    return items;
  }
  static uint32_t Image(const CComboBoxExDs* box, int index) {
    ImageInfo info;
    box->GetImageInfo(index, info);
    return info.getImageID();
  }

  uitest::Frame m_frame{wxSize(300, 200)};
};

TEST_P(ComboBoxExDsTest, ListsTheEntriesWithTheImageOfTheirConnection) {
  // Stored in another order than listed, and with quotes and a semicolon that must come back
  // unaltered.
  const uint32_t idle = Store(m_listConn, "b idle \"quoted\"; name");
  const uint32_t repo = Store(m_rep->ConnString(), "a repository");
  CComboBoxExDs* box = MakeBox();
  EXPECT_EQ(box->GetCurEntry(), -1);
  box->Populate(Listed());
  ASSERT_EQ(box->GetCount(), 3u);
  // Sorted by name; each item's data is its entry number.
  EXPECT_EQ(box->GetItemText(0), "a repository");
  // The expected order is a, b, C: case is ignored, as byte order would put "Compared" first.
  EXPECT_EQ(box->GetItemText(1), "b idle \"quoted\"; name");
  EXPECT_EQ(box->GetItemText(2), "Compared");
  EXPECT_EQ(box->GetIndex(int(m_nEntry)), 2);
  EXPECT_EQ(box->GetIndex(int(idle)), 1);
  EXPECT_EQ(box->GetIndex(12345), -1);
  // The compared entry has a live pool; the others none yet.
  EXPECT_EQ(Image(box, 2), ProductImage(GetParam()));
  EXPECT_EQ(Image(box, 1), CComboBoxExDs::IMAGE_DS_NOT_CONNECTED);
  EXPECT_EQ(Image(box, 0), CComboBoxExDs::IMAGE_DS_NOT_CONNECTED);
  // The repository's entry takes its image once it is the repository.
  ASSERT_EQ(COstrelDsSetup::Get().SetRepository(repo), 0);
  // Filled again after each change of connection, before the image is compared.
  box->Populate(Listed());
  EXPECT_EQ(box->GetCount(), 3u);
  EXPECT_EQ(Image(box, 0), ProductImage(GetParam()));
  box->SetCurSel(0);
  // The answer is the entry number, not the list index 0.
  EXPECT_EQ(box->GetCurEntry(), int(repo));
  // A pool that is given back leaves its entry without the image.
  COstrelComFcd::Get()->ReleaseDsPoolList(m_pool);
  // The pool was given back above, so the pointer to it must not be used again.
  m_pool = nullptr;
  box->Populate(Listed());
  EXPECT_EQ(Image(box, 2), CComboBoxExDs::IMAGE_DS_NOT_CONNECTED);
}

TEST_P(ComboBoxExDsTest, FindsEntriesFromAStartIndex) {
  CComboBoxExDs* box = MakeBox();
  // The list the Add DBMS dialog builds: connected entries first, then all.
  box->Populate({DsItem("Compared", int32_t(m_nEntry)), DsItem("Other", 77), DsItem("Compared", int32_t(m_nEntry))});
  // The entry sits at 0 and 2, and 77 at 1. The start index itself is searched: from 1 the entry
  // is found at 2, from 2 at 2 again, from 3 or 99 not at all. A negative start counts as the
  // beginning.
  struct Case {
    int entry, start, found;
  } cases[] = {{int(m_nEntry), 0, 0}, {int(m_nEntry), 1, 2}, {int(m_nEntry), 2, 2}, {int(m_nEntry), 3, -1},
               {int(m_nEntry), 99, -1}, {77, -5, 1}, {78, 0, -1}};
  for (const Case& c : cases) EXPECT_EQ(box->FindFromDsEntry(c.entry, c.start), c.found) << c.entry << " " << c.start;
  EXPECT_EQ(Image(box, 1), CComboBoxExDs::IMAGE_DS_NOT_CONNECTED);
  // An empty list removes the earlier items and leaves no current entry.
  box->Populate({});
  EXPECT_EQ(box->GetCount(), 0u);
  EXPECT_EQ(box->GetCurEntry(), -1);
}

INSTANTIATE_TEST_SUITE_P(Servers, ComboBoxExDsTest, ::testing::ValuesIn(tlytest::ServerKinds()),
                         tlytest::ServerParamName);

TEST(TreeCtrlOstrelAncTest, ChildrenListsAndDescendants) {
  uitest::Frame frame(wxSize(300, 300));
  // The panel owns the tree. The hidden root is still an item and can be asked for its children.
  auto* tree = new CTreeCtrlOstrelAnc(frame.panel(), wxID_ANY, wxPoint(0, 0), wxSize(300, 300),
                                      wxTR_HAS_BUTTONS | wxTR_HIDE_ROOT);
  const wxTreeItemId root = tree->AddRoot("root");
  const wxTreeItemId a = tree->AppendItem(root, "A"), b = tree->AppendItem(root, "B");
  const wxTreeItemId a1 = tree->AppendItem(a, "A1"), a2 = tree->AppendItem(a, "A2");
  const wxTreeItemId a1x = tree->AppendItem(a1, "A1x"), b1 = tree->AppendItem(b, "B1");
  // Display order, though made in another order.
  const wxTreeItemId a0 = tree->InsertItem(a, 0, "A0");

  // Filled beforehand to prove that GetChildren empties the list; otherwise the first answer would
  // be b1, a, b.
  std::vector<wxTreeItemId> list{b1};
  tree->GetChildren(root, list, false);
  EXPECT_EQ(list, (std::vector<wxTreeItemId>{a, b}));
  // With true, each item comes before its own descendants, and these before its next sibling.
  tree->GetChildren(root, list, true);
  EXPECT_EQ(list, (std::vector<wxTreeItemId>{a, a0, a1, a1x, a2, b, b1}));
  tree->GetChildren(a1x, list, true);
  EXPECT_TRUE(list.empty());
  tree->GetChildren(wxTreeItemId(), list, true);
  EXPECT_TRUE(list.empty());

  // Any depth counts as a child, but an item is not its own child, and an invalid item on either
  // side gives false.
  struct Case {
    wxTreeItemId ancestor, item;
    bool child;
  } cases[] = {{a, a1x, true}, {a, a1, true}, {a, a, false}, {a1x, a, false}, {a, b1, false},
               {root, b1, true}, {b, a0, false}, {a, wxTreeItemId(), false}, {wxTreeItemId(), a, false}};
  for (const Case& c : cases)
    EXPECT_EQ(tree->IsChildItem(c.ancestor, c.item), c.child)
        << (c.ancestor.IsOk() ? tree->GetItemText(c.ancestor) : "none") << " / "
        << (c.item.IsOk() ? tree->GetItemText(c.item) : "none");
}

}  // namespace
