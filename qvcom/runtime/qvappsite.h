// Where the runtime core reaches the application and its main frame. The
// application object and the main frame register themselves at start-up and
// withdraw at exit; until then (tests, early start-up) the core behaves as a
// program without windows: questions get their default answer.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class IQVPrompt;
class IQVNotifyHolder;
class IQVProgress;

class CQVAppSite {
 public:
  // The application's no-prompt switch (command-line runs turn it on).
  static void SetAppPrompt(IQVPrompt* prompt);
  static IQVPrompt* GetAppPrompt();
  static bool IsAppNoPrompt();

  // The main frame: the notify holder whose window answers workers'
  // questions (message 0x844C) and whose no-window event is its closing event.
  // Replacing the frame (or withdrawing it with null) waits until no worker
  // still uses the old one through a MainFrameRef.
  static void SetMainFrame(IQVNotifyHolder* frame);
  static IQVNotifyHolder* GetMainFrame();

  // Keeps the registered main frame from being withdrawn while a worker talks
  // to it; the frame withdraws itself before it is destroyed.
  class MainFrameRef {
   public:
    MainFrameRef();
    ~MainFrameRef();
    MainFrameRef(const MainFrameRef&) = delete;
    MainFrameRef& operator=(const MainFrameRef&) = delete;
    IQVNotifyHolder* get() const { return m_pFrame; }
    IQVNotifyHolder* operator->() const { return m_pFrame; }
    explicit operator bool() const { return m_pFrame != nullptr; }

   private:
    IQVNotifyHolder* m_pFrame;
  };

  // The application's SetBusy (busy, flags); CQVBusy switches it on.
  using BusyHandler = std::function<bool(bool busy, uint32_t flags)>;
  static void SetBusyHandler(BusyHandler handler);
  static bool SetBusy(bool busy, uint32_t flags);

  // The main frame's status-bar message; registered while the frame exists.
  using StatusBarHandler = std::function<void(const std::string& text)>;
  static void SetStatusBarHandler(StatusBarHandler handler);
  static bool HasStatusBar();
  // False when no frame has registered one.
  static bool SetStatusBarText(const std::string& text);

  // The application's progress display, null without one.
  static void SetAppProgress(IQVProgress* progress);
  static IQVProgress* GetAppProgress();
  // Whether the user holds Escape down now; false where no window has
  // registered the question.
  using EscapeQuery = std::function<bool()>;
  static void SetEscapeQuery(EscapeQuery query);
  static bool IsEscapeDown();
};
