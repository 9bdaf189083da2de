// The schedule commands' grouped submenus: the schedules running now, the
// node's own and all of them, each group left out when empty and "All" also
// when it lists as many as the node's; the schedules by name in each, with
// their commands; Suspend reading Resume for a suspended schedule; and a
// command from no menu acting on no schedule.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/menu.h>

#include <memory>
#include <string>
#include <vector>

#include "guiapp.h"
#include "testsupport/doubles/schedules.h"
#include "tlymmn/mainview/svcnodeschedule.h"

namespace svcnodescheduletest {

using Svc = COstrelSvcNodeSchedule;
using V = std::vector<std::string>;

// Each group's title, then its schedules' titles.
V Groups(const wxMenu& menu) {
  V out;
  for (const wxMenuItem* group : menu.GetMenuItems()) {
    if (!group->IsSubMenu()) {
      out.push_back(group->GetItemLabel().utf8_string());
      continue;
    }
    std::string text = group->GetItemLabel().utf8_string() + ":";
    for (const wxMenuItem* entry : group->GetSubMenu()->GetMenuItems()) text += " " + entry->GetItemLabel().utf8_string();
    out.push_back(text);
  }
  return out;
}

TEST(ScheduleMenus, TheGroupsShowWhatTheirListsHold) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "menus");
  tlytest::RecordingSchedules target;
  const std::vector<tagScheduleEntry> node = {{11, "Nightly"}, {12, "Hourly"}};
  const std::vector<tagScheduleEntry> all = {{11, "Nightly"}, {12, "Hourly"}, {13, "Weekly", true}};
  const std::vector<tagScheduleEntry> none;
  struct Case {
    const char* what;
    const std::vector<tagScheduleEntry>& node;
    const std::vector<tagScheduleEntry>& all;
    V want;
  } cases[] = {
      {"all three", node, all,
       {"before", "Active Schedules (1): Weekly", "&Schedules (2): Hourly Nightly",
        "A&ll Schedules (3): Hourly Nightly Weekly", "after"}},
      {"as many as the node's", node, node, {"before", "&Schedules (2): Hourly Nightly", "after"}},
      {"a node without its own", none, all,
       {"before", "Active Schedules (1): Weekly", "A&ll Schedules (3): Hourly Nightly Weekly", "after"}},
      {"nothing at all", none, none, {"before", "after"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Svc svc(frame);
    wxMenu menu;
    menu.Append(100, "before");
    menu.Append(101, "after");
    EXPECT_EQ(svc.InsertSchedulesMenu(&menu, 1, c.node, c.all, &target), c.want.size() > 2);
    EXPECT_EQ(Groups(menu), c.want);
  }
  frame->Destroy();
}

TEST(ScheduleMenus, ASchedulesSubmenuActsOnItAndSuspendFollowsItsState) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "menus");
  tlytest::RecordingSchedules target;
  Svc svc(frame);
  wxMenu menu;
  ASSERT_TRUE(svc.InsertSchedulesMenu(&menu, 0, &target));
  wxMenu* group = menu.FindItemByPosition(0)->GetSubMenu();
  ASSERT_NE(group, nullptr);
  wxMenu* nightly = group->FindItemByPosition(1)->GetSubMenu();  // "Hourly; drop table x" comes first
  ASSERT_NE(nightly, nullptr);
  V items;
  for (const wxMenuItem* item : nightly->GetMenuItems()) items.push_back(item->GetItemLabel().utf8_string());
  EXPECT_EQ(items, (V{"&Open...", "", "&Run Now", "S&top", "&Suspend", "", "&Copy", "Copy Run command To"}));
  wxMenu* copyTo = nightly->FindItemByPosition(7)->GetSubMenu();
  ASSERT_NE(copyTo, nullptr);
  EXPECT_EQ(copyTo->FindItemByPosition(0)->GetItemLabel(), "&Clipboard");
  EXPECT_EQ(copyTo->FindItemByPosition(1)->GetItemLabel(), "&Messages");

  auto text = [&](wxMenu* from, int id) {
    wxUpdateUIEvent update(id);
    update.SetEventObject(from);
    EXPECT_TRUE(svc.OnUpdateCmd(update));
    return update.GetText().utf8_string();
  };
  auto choose = [&](wxMenu* from, int id) {
    wxCommandEvent chosen(wxEVT_MENU, id);
    chosen.SetEventObject(from);
    from->GetEventHandler()->ProcessEvent(chosen);
    svc.OnCmd(id);
  };
  EXPECT_EQ(text(nightly, Svc::ID_SUSPEND_SCHEDULE), "&Suspend");
  choose(nightly, Svc::ID_SUSPEND_SCHEDULE);
  EXPECT_EQ(target.m_vDone, V{"suspend 11"});
  EXPECT_EQ(text(nightly, Svc::ID_SUSPEND_SCHEDULE), "&Resume");
  // The "Copy Run command To" items name the schedule of the submenu above.
  wxUpdateUIEvent messages(Svc::ID_COPY_RUN_CMD_MESSAGES);
  messages.SetEventObject(copyTo);
  svc.OnUpdateCmd(messages);
  EXPECT_TRUE(messages.GetEnabled());
  EXPECT_EQ(svc.GetSchedOid(), 11);
  // From no menu (an accelerator): no schedule, nothing suspended.
  wxUpdateUIEvent accel(Svc::ID_SUSPEND_SCHEDULE);
  svc.OnUpdateCmd(accel);
  EXPECT_FALSE(accel.GetEnabled());
  svc.OnCmd(Svc::ID_SUSPEND_SCHEDULE);
  EXPECT_EQ(target.m_vDone, V{"suspend 11"});
  frame->Destroy();
}

}  // namespace svcnodescheduletest
