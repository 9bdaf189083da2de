// Test scaffolding for the message hub: a box handler that records boxes and
// answers as told, and a main frame without a real window whose questions are
// served by the test's main thread pumping the posted-message queue.
#pragma once

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "platform/msgbox.h"
#include "platform/msgqueue.h"
#include "qvcom/runtime/qvappsite.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/report/qvnotifyholder.h"
#include "qvcom/base/qvprompt.h"

class HeadlessFrame : public IQVNotifyHolder, public plt::Window {
 public:
  HeadlessFrame() {
    SetNotifyWindow(this);
    CQVAppSite::SetMainFrame(this);
  }
  // Closing first wakes every worker still waiting for an answer; withdrawing
  // then waits until none of them uses the frame any more.
  ~HeadlessFrame() override {
    ClearNotifyWindow();
    CQVAppSite::SetMainFrame(nullptr);
  }
  intptr_t OnMessage(const plt::Message& msg) override { return CQVMsg::OnDisplayMessageW(msg); }
};

class TestApp : public IQVPrompt {
 public:
  bool IsNoPrompt() const override { return m_bNoPrompt; }
};

class HubTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plt::SetMessageBoxHandler([this](const plt::MessageBoxParams& box) {
      std::lock_guard g(m_lock);
      m_boxes.push_back(box);
      return m_nAnswer;
    });
    CQVAppSite::SetAppPrompt(&m_app);
  }
  void TearDown() override {
    CQVAppSite::SetAppPrompt(nullptr);
    plt::SetMessageBoxHandler(nullptr);
    plt::SetHelpHandler(nullptr);
    CQVMsg::Get().RemoveLogs();
    CQVMsg::Get().SetLog(nullptr);
    CQVMsg::DestroyInstance();
  }
  std::vector<plt::MessageBoxParams> Boxes() {
    std::lock_guard g(m_lock);
    return m_boxes;
  }
  void Answer(int id) {
    std::lock_guard g(m_lock);
    m_nAnswer = id;
  }

  TestApp m_app;
  std::mutex m_lock;
  std::vector<plt::MessageBoxParams> m_boxes;
  int m_nAnswer = qvmb::IDOK;
};
