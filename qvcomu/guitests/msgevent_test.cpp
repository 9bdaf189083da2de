// Typed window messages: what a worker posts by window id reaches the window
// as its typed event, with the message's number as the event's id.
#include "qvcomu/helpers/qvmsgevent.h"

#include <gtest/gtest.h>
#include <wx/panel.h>

#include <string>
#include <thread>
#include <vector>

#include "testsupport/uitest.h"

namespace {

struct Item {
  std::string name;
};
struct CShowItemMsg {
  static constexpr uint32_t kId = plt::WM_APP + 0x5B4;
  Item* item = nullptr;
};
struct CCountMsg {
  static constexpr uint32_t kId = plt::WM_APP + 0x52E;
  int count = 0;
};
// The same number with other arguments.
struct CStrayMsg {
  static constexpr uint32_t kId = plt::WM_APP + 0x5B4;
  double value = 0;
};

class Target : public wxPanel, public plt::Window {
 public:
  explicit Target(wxWindow* parent) : wxPanel(parent) {
    m_msgs.Bind<CShowItemMsg>(this, &Target::OnShowItem);
    m_msgs.Bind<CCountMsg>(this, &Target::OnCount);
  }
  intptr_t OnMessage(const plt::Message& m) override {
    if (auto r = m_msgs.Dispatch(m)) return *r;
    ++m_nUntyped;
    return 0;
  }
  void OnShowItem(CQVMsgEvent<CShowItemMsg>& ev) {
    m_seen.push_back(std::to_string(ev.GetId() - int(plt::WM_APP)) + ":" + ev.Args().item->name);
  }
  void OnCount(CQVMsgEvent<CCountMsg>& ev) {
    m_seen.push_back("count " + std::to_string(ev.Args().count));
    ev.SetResult(ev.Args().count * 2);
  }

  std::vector<std::string> m_seen;
  int m_nUntyped = 0;

 private:
  CQVMsgRouter m_msgs{this};
};

}  // namespace

TEST(TypedWindowMessages, PostedByAWorkerArriveAsTheirEvent) {
  uitest::Frame frame;
  auto* target = new Target(frame.panel());
  Item item{"orders"};
  const plt::WindowId id = target->GetSafeHwnd();
  std::thread worker([&] {
    plt::Post(id, CShowItemMsg{&item});
    plt::Post(id, CStrayMsg{1.5});                            // its number, not its arguments
    plt::PostMessage(id, CShowItemMsg::kId, 0, intptr_t(&item));  // its number, no arguments at all
    EXPECT_EQ(plt::Send(id, CCountMsg{21}), 42);             // waits for the window's answer
  });
  ASSERT_TRUE(PumpUntil([&] { return target->m_seen.size() == 2; }, uitest::kWait));
  worker.join();
  EXPECT_EQ(target->m_seen, (std::vector<std::string>{"1460:orders", "count 21"}));
  EXPECT_EQ(target->m_nUntyped, 2);
}

TEST(TypedWindowMessages, PostedAndSentBetweenWindows) {
  uitest::Frame frame;
  auto* target = new Target(frame.panel());
  EXPECT_EQ(QVSendMsg(target, CCountMsg{4}), 8);
  QVPostMsg(target, CCountMsg{5});
  EXPECT_EQ(target->m_seen, (std::vector<std::string>{"count 4"}));  // the post waits for the event pass
  ASSERT_TRUE(PumpUntil([&] { return target->m_seen.size() == 2; }, uitest::kWait));
  EXPECT_EQ(target->m_seen.back(), "count 5");
}
