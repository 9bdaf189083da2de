// The item pane on the test display, over a list of named items kept by the
// test: the list is sorted without regard to case behind its empty entry,
// names are refused empty or taken (case aside), a rename keeps its own
// name, choosing another item saves the changed one first and stays when
// that fails, delete leaves the list alone when the store refuses, closing
// saves without the test, and every refusal shows its box.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

#include <map>
#include <string>
#include <vector>

#include "guiapp.h"
#include "platform/msgbox.h"
#include "qvcom/report/qvmsgtype.h"
#include "qvcomu/helpers/qvuimenu.h"
#include "tlymmn/tabs/wndostrelitem.h"

namespace itempanetest {

// Upper limit handed to each PumpUntil call below, so a condition that stays false ends as a
// failed check.
constexpr int kWait = 5000;

// The detail: one text of the current item, modified once typed into.
class TextDetail : public IOstrelItemDetail {
 public:
  // Keeps a reference to the pane's text map, not a copy: what ValidateDetail stores there is what
  // OnSetCurItem shows later.
  explicit TextDetail(std::map<int64_t, std::string>& texts) : m_texts(texts) {}
  // Must run before CreateDetail, which uses the owner as the parent of the edit; Make calls it
  // before CreateOnDemand for that reason.
  void SetOwner(wxWindow* owner) { m_pOwner = owner; }
  const std::string& GetNewItemName(std::string& name) override { return name = "New Item"; }
  wxWindow* GetDetailWnd() override { return m_pEdit; }
  // The pane may ask before CreateDetail has run, so a missing edit counts as unmodified.
  bool IsModified() override { return m_pEdit && m_pEdit->IsModified(); }
  bool CreateDetail() override {
    m_pEdit = new wxTextCtrl(m_pOwner, 1129, "", wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE);
    return true;
  }
  // Leaving a new item shows the given row again by the normal path, so it is also recorded in
  // m_shown.
  void OnDeleteNew(int64_t rowID) override { OnSetCurItem(rowID); }
  // ChangeValue raises no text event and leaves the edit unmodified, so filling in a text is not
  // taken for a change by the user.
  void OnFileNew() override { m_pEdit->ChangeValue("-- new"); }
  void OnResetItem() override { m_pEdit->ChangeValue(""); }
  void OnSetCurItem(int64_t rowID) override {
    m_shown.push_back(rowID);
    // Row -1 is the empty entry. It is handled apart because operator[] would add a text under the
    // key -1 to the shared map.
    m_pEdit->ChangeValue(rowID == -1 ? "" : m_texts[rowID]);
  }
  wxTextCtrl* m_pEdit = nullptr;
  std::vector<int64_t> m_shown;

 private:
  std::map<int64_t, std::string>& m_texts;
  wxWindow* m_pOwner = nullptr;
};

// Items by row id; the oid of an item is its row id times 10.
class ListPane : public CWndOstrelItem {
 public:
  // The detail binds to m_texts, which is declared before it and so already exists; the base gets
  // its pointer only in the body, once the detail is built.
  ListPane(wxWindow* parent, uint32_t flags) : CWndOstrelItem(parent, flags), m_detail(m_texts) {
    SetWndDetail(&m_detail);
  }
  uint32_t GetItemTypeID() const override { return 0; }
  // Follows OnItemChange alone: a refused change leaves the old oid in place.
  long GetItemOid() override { return m_nCurOid; }
  // Row 1 gives oid 10, row 3 gives 30, and a negative row gives -1, the value for no item.
  long GetItemOidFromRowID(int64_t rowID) override { return rowID < 0 ? -1 : long(rowID * 10); }
  long GetItemInfo(int64_t rowID, std::string& name) override {
    // The count test keeps operator[] from adding an empty name for an unknown row, which would
    // then show up in the list.
    name = m_names.count(rowID) ? m_names[rowID] : "";
    return GetItemOidFromRowID(rowID);
  }
  const char* GetItemLabel() const override { return "Item"; }
  bool GetItemName(int64_t rowID, const char*& name) override {
    // The pointer leads into the map's own string, so it holds only until that name is changed or
    // erased.
    name = m_names.count(rowID) ? m_names[rowID].c_str() : nullptr;
    return name != nullptr;
  }
  using CWndOstrelItem::GetItemName;
  // A refusal records its message before returning -1; the box appears when the pane shows the
  // last message. Success erases the name only, the text stays in m_texts.
  int32_t DeleteItem() override {
    if (m_bRefuseDelete) {
      CQVMsg::Get().SetLastDisplayMessage(MSGTYPE::ERR, "The store keeps it", "Delete Error", 0, "DeleteItem", -1);
      return -1;
    }
    m_names.erase(GetRowID());
    return 0;
  }
  uint32_t GetItemMenuResourceID() const override { return 1135; }
  // Inverse of GetItemOidFromRowID: 10 gives row 1, and a negative oid gives -1.
  int64_t GetRowIDFromItemOid(long oid) override { return oid < 0 ? -1 : oid / 10; }
  unsigned GetNameLimit() const override { return 20; }
  void GetImageInfo(ImageInfo& info, int64_t) override { info.set(15630, 0); }
  bool IsEnableFileNew() override { return !IsNew(); }
  bool IsItemNameChangeOnSelChange() const override { return true; }
  bool IsTaskStartApplicable() const override { return false; }
  bool IsValid() const override { return true; }
  int32_t UpdateItemName(const char* name, int64_t rowID) override {
    // Refuses without recording a message, unlike DeleteItem, so the box that the rename test
    // expects has its text from the pane itself.
    if (m_bRefuseStore) return -1;
    m_names[rowID] = name;
    return 0;
  }
  // Accepting a change is what moves the current oid. On refusal it returns before the assignment,
  // so GetItemOid still names the old item.
  int32_t OnItemChange(long, long newOid, const char*) override {
    if (m_bRefuseChange) {
      CQVMsg::Get().SetLastDisplayMessage(MSGTYPE::ERR, "Not this one", "Change", 0, "OnItemChange", -1);
      return -1;
    }
    m_nCurOid = newOid;
    return 0;
  }
  void GetItemData(std::vector<std::pair<std::string, int64_t>>& items) override {
    // Delivers the items in row order, beta, Alpha, gamma; the sorted order the tests see is made
    // by the pane.
    for (const auto& [id, name] : m_names) items.emplace_back(name, id);
  }
  int32_t ValidateDetail(const char* name, uint32_t flags) override {
    // Recorded before any refusal, so the tests can count failed tries as well and see which flags
    // they carried.
    m_validated.push_back(flags);
    if (m_bRefuseStore) {
      // A quiet try still fails with -1 but leaves no message behind that a later box could show.
      if (!(flags & VALIDATE_QUIET))
        CQVMsg::Get().SetLastDisplayMessage(MSGTYPE::ERR, "Cannot store", "Update Error", 0, "ValidateDetail", -1);
      return -1;
    }
    const std::string text = m_detail.m_pEdit->GetValue().utf8_string();
    if (IsNew()) {
      // The counter starts at 10, so the first new item becomes row 11, clear of the rows 1 to 3
      // and of row 7, which one test adds.
      const int64_t id = ++m_nNext;
      m_names[id] = name;
      m_texts[id] = text;
      // The list is filled again before the row is made current, since the new row has no entry to
      // select until then.
      PopulateComboBox();
      SetCurItem(id, 0);
      return 0;
    }
    // When another entry has just been picked, the text must still go to the item being left:
    // after a pick of beta, the changed text of Alpha is expected in row 2.
    m_texts[GetRowIDFromIndex()] = text;
    // Clears the modified flag, without which the stored item would still count as changed and be
    // saved again.
    m_detail.m_pEdit->DiscardEdits();
    return 0;
  }
  bool IsRefreshAllPending() override { return false; }

  // Row ids deliberately differ from list positions. Sorted behind the empty entry, index 1 is
  // Alpha (row 2), index 2 is beta (row 1) and index 3 is gamma (row 3), so a mix-up of index and
  // row shows in the tests.
  std::map<int64_t, std::string> m_names{{1, "beta"}, {2, "Alpha"}, {3, "gamma"}};
  std::map<int64_t, std::string> m_texts{{1, "b"}, {2, "a"}, {3, "g"}};
  int64_t m_nNext = 10;
  long m_nCurOid = -1;
  bool m_bRefuseDelete = false, m_bRefuseStore = false, m_bRefuseChange = false;
  std::vector<uint32_t> m_validated;
  // Has to stay below m_texts: members are built in order of declaration, and the detail takes a
  // reference to that map.
  TextDetail m_detail;
};

// The pane's owner, which counts the name-changed notices of each side.
class Owner : public CWndOstrel {
 public:
  intptr_t WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) override {
    // wParam carries the side of the pane that sends the notice. The message is only noted here
    // and still goes on to the base class.
    if (message == CWndOstrelItem::WM_ITEM_NAME_CHANGED) m_sides.push_back(int(wParam));
    return CWndOstrel::WindowProc(message, wParam, lParam);
  }
  std::vector<int> m_sides;
};

// Frame, owner window and panes are nested in that order. Every message box is caught and noted as
// "caption: text", so the tests compare whole boxes and none waits for a user.
class ItemPaneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_frame = new wxFrame(nullptr, wxID_ANY, "items", wxPoint(80, 80), wxSize(500, 360));
    m_owner = new Owner;
    ASSERT_TRUE(m_owner->Create(m_frame, wxID_ANY, wxPoint(0, 0), wxSize(480, 320)));
    m_frame->Show();
    ASSERT_TRUE(PumpUntil([&] { return m_frame->IsShownOnScreen(); }, kWait));
    plt::SetMessageBoxHandler([this](const plt::MessageBoxParams& box) {
      m_boxes.push_back(box.caption + ": " + box.text);
      return m_nAnswer;
    });
  }
  void TearDown() override {
    // The handler captures this fixture, so it must be gone before the fixture is.
    plt::SetMessageBoxHandler(nullptr);
    // The panes go before the frame: their objects are the test's.
    for (auto& p : m_panes) p->Destroy();
    m_panes.clear();
    m_frame->Destroy();
    // Destroy on a frame only schedules its deletion; pumping lets it happen before the next test
    // starts.
    PumpOnce();
  }
  // Flags of 0 give side 0, ITEMF_DO[1] gives side 1. The returned pane stays on m_panes and is
  // destroyed by TearDown, so a test must not destroy it.
  ListPane* Make(uint32_t flags = 0) {
    auto* p = new ListPane(m_owner, flags);
    p->SetCreateOnDemandID(716);
    p->m_detail.SetOwner(p);
    EXPECT_TRUE(p->CreateOnDemand(m_owner, wxRect(0, 0, 460, 300)));
    m_panes.push_back(p);
    return p;
  }
  // The user picks the entry from the drop-down list.
  static void Pick(ListPane* p, int index) {
    // Setting the selection from code sends no event, so one is made by hand. The selection moves
    // first, as with a real pick: the handler finds the new index in the box while the remembered
    // index is still the old one.
    p->GetComboBox()->SetSelection(index);
    wxCommandEvent e(wxEVT_COMBOBOX, CWndOstrelItem::ID_ITEM_LIST);
    e.SetEventObject(p->GetComboBox());
    e.SetInt(index);
    p->GetComboBox()->ProcessWindowEvent(e);
  }
  static void Command(ListPane* p, int id) {
    wxCommandEvent e(wxEVT_MENU, id);
    e.SetEventObject(p);
    // Handled before the call returns, so a test can check the result at once.
    p->ProcessWindowEvent(e);
  }
  static std::vector<std::string> Entries(ListPane* p) {
    std::vector<std::string> out;
    // Includes the empty entry 0, so the result has one element more than there are items.
    for (unsigned i = 0; i < p->GetComboBox()->GetCount(); ++i) out.push_back(p->GetComboBox()->GetItemText(int(i)));
    return out;
  }
  static void Type(ListPane* p, const char* name) {
    p->GetNameEditWnd()->SetValue(name);  // SetValue marks the edit modified, as typing does
    p->GetNameEditWnd()->MarkDirty();
  }

  wxFrame* m_frame = nullptr;
  Owner* m_owner = nullptr;
  std::vector<ListPane*> m_panes;
  std::vector<std::string> m_boxes;
  int m_nAnswer = qvmb::IDOK;
};

TEST_F(ItemPaneTest, TheListIsSortedBehindAnEmptyEntryThatIsNeverAnItem) {
  // Side 1 is chosen so that the notice checked below carries a number other than the default 0.
  ListPane* p = Make(CWndOstrelItem::ITEMF_DO[1]);
  EXPECT_EQ(p->GetID(), 1u);
  EXPECT_EQ(Entries(p), (std::vector<std::string>{"", "Alpha", "beta", "gamma"}));
  EXPECT_EQ(p->GetRowID(0), -1);
  EXPECT_EQ(p->GetRememberedIndex(), 0);
  EXPECT_EQ(p->GetComboBox()->GetId(), CWndOstrelItem::ID_ITEM_LIST);
  EXPECT_EQ(p->GetNameEditWnd()->GetId(), CWndOstrelItem::ID_NAME_EDIT);
  EXPECT_FALSE(p->GetNameEditWnd()->IsShown());
  const char* name = "x";
  // Row -1 has no name in the map, so the lookup yields null instead of an empty string.
  EXPECT_EQ(p->GetItemName(name), nullptr);
  // Entry 0 can be neither renamed nor deleted.
  EXPECT_FALSE(p->OnUpdateCmd(CWndOstrelItem::ID_FILE_RENAME));
  EXPECT_FALSE(p->OnUpdateCmd(CWndOstrelItem::ID_FILE_DELETE));
  // Sent although the command is disabled: the handler has to refuse entry 0 by itself.
  Command(p, CWndOstrelItem::ID_FILE_RENAME);
  EXPECT_FALSE(p->IsNameEdit());
  EXPECT_TRUE(p->OnUpdateCmd(CWndOstrelItem::ID_FILE_NEW));
  EXPECT_FALSE(p->IsModified());

  // Index 2 is beta, row 1, hence the oid 10 and the text "b" below.
  Pick(p, 2);
  EXPECT_EQ(p->GetRememberedIndex(), 2);
  EXPECT_EQ(p->GetItemOid(), 10);
  EXPECT_EQ(p->m_detail.m_pEdit->GetValue(), "b");
  EXPECT_EQ(m_owner->m_sides, std::vector<int>{1}) << "the owner hears of the new name with the side";
  EXPECT_TRUE(p->OnUpdateCmd(CWndOstrelItem::ID_FILE_RENAME));
  EXPECT_TRUE(p->OnUpdateCmd(CWndOstrelItem::ID_FILE_DELETE));
  EXPECT_EQ(p->GetItemName(name), std::string("beta"));
  EXPECT_TRUE(m_boxes.empty());
  // The item list's tip is the kind's label.
  CWndOstrelItem::tagToolInfo tool;
  EXPECT_EQ(p->OnToolHitTest(p->GetComboBox()->GetRect().GetPosition() + wxPoint(2, 2), tool),
            CWndOstrelItem::ID_ITEM_LIST);
  EXPECT_EQ(tool.m_nFlags, CWndOstrelItem::TTF_IDISHWND | CWndOstrelItem::TTF_TRANSPARENT);
  EXPECT_EQ(p->GetComboBox()->GetToolTipText(), "Item");
  // A point three pixels above the bottom edge lies over the detail, where there is no tool.
  EXPECT_EQ(p->OnToolHitTest(wxPoint(2, p->GetClientSize().y - 3), tool), -1);
}

TEST_F(ItemPaneTest, CommandTextsCarryTheLabelAndTheirShortcutOnlyOutsideContextMenus) {
  ListPane* p = Make();
  // Rename and Delete are disabled on the empty entry, and the loop expects every command enabled.
  Pick(p, 1);
  struct Case {
    int id;
    const char* text;
    const char* accel;
  };
  const Case cases[] = {{CWndOstrelItem::ID_FILE_NEW, "&New Item", "Ctrl+N"},
                        {CWndOstrelItem::ID_FILE_RENAME, "&Rename Item", "F2"},
                        {CWndOstrelItem::ID_FILE_DELETE, "Delete Item", "Ctrl+Shift+D"},
                        {CWndOstrelItem::ID_ITEM_BAR, "Item bar", "Alt+D"}};
  for (bool popup : {false, true}) {
    wxMenuBar bar;
    auto* menu = new wxMenu;
    bar.Append(menu, "File");
    // The menu hangs in a menu bar in both rounds, so only this mark tells a context menu from a
    // normal one.
    SetPopupMenu(menu, popup);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.text);
      wxUpdateUIEvent e(c.id);
      e.SetEventObject(menu);
      p->ProcessWindowEvent(e);
      // Rename reads "&Rename Item", a tab and "F2" in the menu bar, but just "&Rename Item" in a
      // context menu.
      EXPECT_EQ(e.GetText().utf8_string(), popup ? std::string(c.text) : std::string(c.text) + "\t" + c.accel);
      EXPECT_TRUE(e.GetEnabled());
    }
  }
}

TEST_F(ItemPaneTest, ANewItemNeedsANameNotTakenWhateverItsCase) {
  ListPane* p = Make();
  Command(p, CWndOstrelItem::ID_FILE_NEW);
  ASSERT_TRUE(p->IsNew());
  ASSERT_TRUE(p->IsNameEdit());
  EXPECT_TRUE(p->GetNameEditWnd()->IsShown());
  EXPECT_FALSE(p->GetComboBox()->IsShown());
  EXPECT_EQ(p->GetNameEditWnd()->GetValue(), "New Item");
  EXPECT_EQ(p->m_detail.m_pEdit->GetValue(), "-- new");
  EXPECT_TRUE(p->IsModified()) << "a new item counts as changed";
  EXPECT_FALSE(p->OnUpdateCmd(CWndOstrelItem::ID_FILE_NEW));
  EXPECT_FALSE(p->OnUpdateCmd(CWndOstrelItem::ID_FILE_RENAME));

  struct Case {
    const char* typed;
    const char* box;
  };
  // Blanks are cut before the tests: a space, tab and space count as empty, and "  beta " meets
  // the taken "beta". "ALPHA" meets "Alpha" because case is ignored.
  const Case refused[] = {
      {"", "Item Name is Required: Please enter a name for the item"},
      {" \t ", "Item Name is Required: Please enter a name for the item"},
      {"ALPHA", "Item Name: Name is in use. Please enter a new name."},
      {"  beta ", "Item Name: Name is in use. Please enter a new name."},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.typed);
    m_boxes.clear();
    Type(p, c.typed);
    EXPECT_EQ(p->Validate(0), -1);
    // Validate only records its refusal; this call turns it into the box.
    CQVMsg::Get().ProcessLastMessage("test", p);
    EXPECT_EQ(m_boxes, std::vector<std::string>{c.box});
    EXPECT_TRUE(p->IsNew());
    // The name is checked before ValidateDetail is reached, so a refused name leaves no
    // half-stored item.
    EXPECT_TRUE(p->m_validated.empty()) << "a refused name stores nothing";
  }
  m_boxes.clear();
  Type(p, "  delta  ");
  EXPECT_EQ(p->Validate(0), 0);
  EXPECT_EQ(p->m_names[11], "delta") << "stored with its blanks trimmed";
  // The list was filled anew, which puts delta in its sorted place between beta and gamma.
  EXPECT_EQ(Entries(p), (std::vector<std::string>{"", "Alpha", "beta", "delta", "gamma"}));
  EXPECT_TRUE(m_boxes.empty());
}

TEST_F(ItemPaneTest, AbandoningANewItemShowsTheOneChosenBefore) {
  ListPane* p = Make();
  Pick(p, 3);
  Command(p, CWndOstrelItem::ID_FILE_NEW);
  ASSERT_TRUE(p->IsNew());
  EXPECT_TRUE(p->OnUpdateCmd(CWndOstrelItem::ID_FILE_DELETE)) << "delete abandons a new item";
  // With a new item open, Delete goes to OnDeleteNew rather than DeleteItem: gamma's text returns
  // and all three names survive.
  Command(p, CWndOstrelItem::ID_FILE_DELETE);
  EXPECT_FALSE(p->IsNew());
  EXPECT_FALSE(p->IsNameEdit());
  EXPECT_TRUE(p->GetComboBox()->IsShown());
  EXPECT_EQ(p->m_detail.m_pEdit->GetValue(), "g");
  EXPECT_EQ(p->m_names.size(), 3u);
}

TEST_F(ItemPaneTest, ARenameKeepsItsOwnNameRefusesAnotherAndStoresANewOne) {
  ListPane* p = Make();
  Pick(p, 1);  // Alpha
  // Drops the notice caused by the pick, so the count at the end covers the renames alone.
  m_owner->m_sides.clear();
  Command(p, CWndOstrelItem::ID_FILE_RENAME);
  ASSERT_TRUE(p->IsNameEdit());
  EXPECT_FALSE(p->IsNew());
  EXPECT_EQ(p->GetNameEditWnd()->GetValue(), "Alpha");
  // Unchanged: passes without a store.
  EXPECT_EQ(p->Validate(CWndOstrelItem::VALIDATE_NAME_ONLY), 0);
  EXPECT_FALSE(p->IsNameEdit());

  Command(p, CWndOstrelItem::ID_FILE_RENAME);
  Type(p, "alpha");
  // The check for a taken name has to leave out the item itself, or "alpha" would collide with its
  // own "Alpha".
  EXPECT_EQ(p->Validate(CWndOstrelItem::VALIDATE_NAME_ONLY), 0) << "its own name in another case";
  EXPECT_EQ(p->m_names[2], "alpha");

  Command(p, CWndOstrelItem::ID_FILE_RENAME);
  Type(p, "GAMMA");
  // A second Rename commits the name: refused, with its box.
  Command(p, CWndOstrelItem::ID_FILE_RENAME);
  // The command shows the refusal by itself, whereas a direct Validate call needs
  // ProcessLastMessage.
  EXPECT_EQ(m_boxes, std::vector<std::string>{"Item Name: Name is in use. Please enter a new name."});
  EXPECT_TRUE(p->IsNameEdit());
  EXPECT_EQ(p->m_names[2], "alpha");

  m_boxes.clear();
  Type(p, "omega");
  p->m_bRefuseStore = true;
  EXPECT_EQ(p->Validate(CWndOstrelItem::VALIDATE_NAME_ONLY), -1);
  CQVMsg::Get().ProcessLastMessage("test", p);
  EXPECT_EQ(m_boxes, std::vector<std::string>{"Update Error: Failed to update item name"});
  EXPECT_TRUE(p->IsNameEdit()) << "the typed name stays for another try";
  p->m_bRefuseStore = false;
  // The edit is still open with "omega" in it, so this Rename commits the name instead of starting
  // an edit.
  Command(p, CWndOstrelItem::ID_FILE_RENAME);
  EXPECT_FALSE(p->IsNameEdit());
  EXPECT_EQ(p->m_names[2], "omega");
  // The entry is renamed where it stands: omega stays at index 1 although it would sort behind
  // gamma.
  EXPECT_EQ(Entries(p)[1], "omega");
  // One notice each for "alpha" and "omega"; the unchanged name and the refused ones send none.
  EXPECT_EQ(m_owner->m_sides, (std::vector<int>{0, 0}));

  // Refresh drops a typed name.
  Command(p, CWndOstrelItem::ID_FILE_RENAME);
  Type(p, "dropped");
  p->GetNameEditWnd()->SetFocus();
  Command(p, CWndOstrelItem::ID_FILE_REFRESH);
  EXPECT_FALSE(p->IsNameEdit());
  EXPECT_EQ(Entries(p)[1], "omega");
}

TEST_F(ItemPaneTest, ChoosingAnotherItemSavesTheChangedOneFirstAndStaysWhenThatFails) {
  ListPane* p = Make();
  Pick(p, 1);  // Alpha, text "a"
  p->m_detail.m_pEdit->SetValue("a changed");
  // TextDetail::IsModified reports this flag, and it is what makes the pane save before it leaves
  // the item.
  p->m_detail.m_pEdit->MarkDirty();
  ASSERT_TRUE(p->IsModified());

  p->m_bRefuseStore = true;
  Pick(p, 2);
  EXPECT_EQ(p->GetRememberedIndex(), 1);
  EXPECT_EQ(p->GetComboBox()->GetSelection(), 1) << "the old item stays selected";
  EXPECT_EQ(p->m_detail.m_pEdit->GetValue(), "a changed");
  EXPECT_EQ(m_boxes, std::vector<std::string>{"Update Error: Cannot store"});
  // Exactly one try, marked as caused by a change of item.
  EXPECT_EQ(p->m_validated, std::vector<uint32_t>{CWndOstrelItem::VALIDATE_CHANGE});

  m_boxes.clear();
  p->m_bRefuseStore = false;
  Pick(p, 2);
  EXPECT_EQ(p->m_texts[2], "a changed");
  EXPECT_EQ(p->GetRememberedIndex(), 2);
  EXPECT_EQ(p->m_detail.m_pEdit->GetValue(), "b");

  // A change the item's owner refuses leaves the choice as it was.
  p->m_bRefuseChange = true;
  // Beta is unmodified, so nothing is saved first and the refusal comes from OnItemChange alone.
  Pick(p, 3);
  EXPECT_EQ(p->GetComboBox()->GetSelection(), 2);
  EXPECT_EQ(p->GetItemOid(), 10);
  EXPECT_EQ(m_boxes, std::vector<std::string>{"Change: Not this one"});
  p->m_bRefuseChange = false;

  // Refresh All keeps the current item.
  p->m_names[7] = "aardvark";
  p->OnRefreshAll();
  EXPECT_EQ(Entries(p)[1], "aardvark");
  EXPECT_EQ(p->GetRowID(), 1);
  // "aardvark" sorts first and pushes beta from index 2 to 3. The current item is therefore found
  // again by its row, not by its old index.
  EXPECT_EQ(p->GetRememberedIndex(), 3);
}

TEST_F(ItemPaneTest, DeleteRemovesTheEntryOnlyWhenTheStoreDeletedIt) {
  ListPane* p = Make();
  Pick(p, 2);  // beta
  p->m_bRefuseDelete = true;
  Command(p, CWndOstrelItem::ID_FILE_DELETE);
  EXPECT_EQ(m_boxes, std::vector<std::string>{"Delete Error: The store keeps it"});
  EXPECT_EQ(Entries(p).size(), 4u);
  EXPECT_EQ(p->GetRememberedIndex(), 2);

  m_boxes.clear();
  p->m_bRefuseDelete = false;
  m_owner->m_sides.clear();
  Command(p, CWndOstrelItem::ID_FILE_DELETE);
  EXPECT_EQ(Entries(p), (std::vector<std::string>{"", "Alpha", "gamma"}));
  // After a delete the empty entry is current rather than a neighbour; the detail is told so with
  // row -1, and the owner hears of it once.
  EXPECT_EQ(p->GetRememberedIndex(), 0);
  EXPECT_EQ(p->m_detail.m_shown.back(), -1);
  EXPECT_EQ(m_owner->m_sides, std::vector<int>{0});
  EXPECT_TRUE(m_boxes.empty());
  // The window that had the focus may be hidden or changed by the delete, so the test waits until
  // some window has it again.
  EXPECT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() != nullptr; }, kWait));
}

TEST_F(ItemPaneTest, ClosingSavesWithoutTheTestAndKeepsTheTabWhenTheSaveFails) {
  ListPane* p = Make();
  Pick(p, 3);
  EXPECT_EQ(p->CloseQuery(), CWndOstrelItem::CLOSE_OK) << "nothing changed";
  EXPECT_TRUE(p->m_validated.empty());
  p->m_detail.m_pEdit->SetValue("g2");
  p->m_detail.m_pEdit->MarkDirty();
  p->m_bRefuseStore = true;
  // The prompt is due because a quiet try to save fails, not merely because the text was changed.
  EXPECT_TRUE(p->IsCloseQueryPrompt());
  EXPECT_TRUE(m_boxes.empty()) << "the quiet try records nothing";
  EXPECT_EQ(p->CloseQuery(), CWndOstrelItem::CLOSE_KEEP);
  // The flags hold no quiet bit, so this failed save does leave a message for the box checked
  // next.
  EXPECT_EQ(p->m_validated.back(), CWndOstrelItem::VALIDATE_NO_TEST);
  CQVMsg::Get().ProcessLastMessage("test", p);
  EXPECT_EQ(m_boxes, std::vector<std::string>{"Update Error: Cannot store"});
  p->m_bRefuseStore = false;
  EXPECT_EQ(p->CloseQuery(), CWndOstrelItem::CLOSE_OK);
  EXPECT_EQ(p->m_texts[3], "g2");
}

TEST_F(ItemPaneTest, TheItemBarSitsAtTheTopAndTheDetailFillsTheRest) {
  ListPane* p = Make();
  p->SetSize(0, 0, 400, 240);
  CWndOstrelItem::tagCalcView v;
  p->CalcView(wxRect(p->GetClientSize()), v);
  // The scale is cut to a whole number, so a factor of 1.5 counts as 1 here.
  const int s = int(CQVDpiInfo(p).getScaleFactor());
  EXPECT_EQ(v.m_rcItemBar.y, 2 * s);
  EXPECT_EQ(v.m_rcItemBar.x, s);
  // GetRight is the last pixel inside, hence the + 1 for the edge. With a client width of 400 and
  // a scale of 1, the bar starts at 1 and its edge is at 396, which makes it 395 wide.
  EXPECT_EQ(v.m_rcItemBar.GetRight() + 1, p->GetClientSize().x - 4 * s);
  EXPECT_EQ(v.m_rcDetail.y, v.m_rcItemBar.GetBottom() + 1 + 2 * s);
  // The detail ends where the item bar's top plus the space below it ends.
  EXPECT_EQ(v.m_rcDetail.GetBottom() + 1, 2 * s + p->GetClientSize().y - 2 * s);
  EXPECT_TRUE(v.m_rcTitle.IsEmpty());
  EXPECT_TRUE(v.m_rcStatus.IsEmpty());
  // CalcView only computes. The match with the edit's real rectangle shows that SetSize laid the
  // pane out by the same figures.
  EXPECT_EQ(p->m_detail.m_pEdit->GetRect(), v.m_rcDetail);
  EXPECT_GE(p->GetComboBox()->GetPosition().y, 2 * s);
}

}  // namespace itempanetest
