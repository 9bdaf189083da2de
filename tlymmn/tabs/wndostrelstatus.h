// The status strip at the bottom of a pane: what the pane's task is doing
// (or how many rows are selected), the task's elapsed time and percent done
// with a progress bar, and counters, each group of windows in a frame. It
// repaints itself every 250 ms while its task is active.
#pragma once

#include <wx/event.h>
#include <wx/gdicmn.h>
#include <wx/timer.h>

#include <cstdint>
#include <string>
#include <vector>

#include "qvcomu/helpers/qvmsgevent.h"
#include "tlymmn/tabs/wndcounter.h"
#include "tlymmn/tabs/wndostrel.h"

class IQVWndActive;
class CWndOstrelBase;
class wxGauge;
class wxStaticText;

class CWndOstrelStatus : public CWndOstrel {
 public:
  static constexpr int ID_CAPTION = 1014;
  static constexpr int ID_PERCENT = 1011;
  static constexpr int ID_ELAPSED = 1012;
  static constexpr int TIMER_REFRESH = 20;
  static constexpr int REFRESH_MS = 250;
  static constexpr const char* MAX_ELAPSED_TIME = "00d 24:00:00";
  static constexpr const char* NO_ELAPSED_TIME = "";

  CWndOstrelStatus(IQVWndActive* bound, wxWindow* parent);
  ~CWndOstrelStatus() override;

  // Creates the strip and its child windows (the optional ones as the
  // subclass asked for them before).
  bool Create(wxWindow* parent, int id = wxID_ANY);

  virtual int GetMenuID() const { return 1133; }
  virtual int GetHeight();
  virtual void Clear();
  virtual void UpdateInfo();
  // Seconds, -1 for none.
  virtual int64_t GetElapsedTime() const = 0;
  // -2 none, -1 running without a known percentage, else 0 to 100.
  virtual int32_t GetPercentDone() const = 0;
  virtual const std::string& GetStatusCaption(std::string& text) const = 0;
  virtual void RecalcView() = 0;
  virtual void OnTimer();
  // Shows the trimmed caption when it changed (the idle update).
  virtual void OnIdleUpdateCmdUI();

  void AddWndFrame(std::vector<wxWindow*> group);
  void ResetProgressInfo(int32_t percent);
  void SetMarquee(bool on);
  // Progress bars pulse on this toolkit, as version 6 common controls do.
  static bool IsComctrl60OrLater() { return s_bMarquee; }
  static void SetComctrl60OrLater(bool on) { s_bMarquee = on; }

  // State for the strip's own users and its tests.
  int32_t GetShownPercent() const { return m_nPercent; }
  bool IsMarquee() const { return m_bMarquee; }
  bool IsProgressShown() const;
  const std::string& GetShownElapsed() const { return m_strElapsed; }
  const std::string& GetShownCaption() const { return m_strCaption; }
  std::string GetPercentText() const;
  bool IsRefreshTimerRunning() const { return m_timer.IsRunning(); }
  int GetPaintCount() const { return m_nPaints; }
  wxStaticText* GetCaptionLabel() const { return m_pCaption; }
  wxGauge* GetProgress() const { return m_pProgress; }
  wxStaticText* GetElapsedLabel() const { return m_pElapsed; }
  wxStaticText* GetPercentLabel() const { return m_pPercentText; }
  const std::vector<std::vector<wxWindow*>>& GetFrames() const { return m_vFrames; }
  // The caption's tip: its text when cut off, else empty.
  std::string GetCaptionToolTip() const;
  // The tip of a child window by its id: the caption's text when it is cut
  // off (the caption label), else the tip part of the string resource of
  // that id ("prompt\ntip", when the prompt is not empty). False: no tip.
  bool OnTTNeedText(int id, std::string& text) const;
  // Shows the caption's tip right over the caption label, in the label's
  // font, moved left where it would pass the right edge of the work area of
  // the label's display (never left of that area), without taking the
  // focus. True for the caption label, false for any other id.
  bool OnTtnShow(int id);
  // The top left corner of a tip of that size shown at the label (screen
  // coordinates), within the work area as above.
  static wxPoint PlaceCaptionTip(const wxRect& label, const wxSize& tip, const wxRect& work);
  // The caption's tip window while it shows, else null.
  wxWindow* GetCaptionTip() const;
  void HideCaptionTip();

 protected:
  // Subclasses ask for the optional windows before Create.
  void UseProgress() { m_bWantProgress = true; }
  void UsePercent() { m_bWantPercent = true; }
  void UseElapsed() { m_bWantElapsed = true; }
  virtual bool OnCreateChildren() { return true; }
  // The row every child window of the strip sits in: with t the text scale,
  // margins b = int(t) and c = int(2t), height f, top y.
  struct tagRow {
    double t;
    int b, c, f, y;
    wxRect client;
  };
  tagRow GetRow();
  int m_nPercentCx = 0;
  int m_nElapsedCx = 0;

 private:
  void InitForDpi();
  void OnPaintStrip(wxPaintEvent& event);
  void OnSizeStrip(wxSizeEvent& event);
  void OnTimerEvent(wxTimerEvent& event);
  void OnIdleStrip(wxIdleEvent& event);
  void OnCaptionEnter(wxMouseEvent& event);
  void OnCaptionLeave(wxMouseEvent& event);
  void ShowCaption(const std::string& caption);

  static bool s_bMarquee;
  int32_t m_nPercent = -2;
  bool m_bMarquee = false;
  wxStaticText* m_pCaption = nullptr;
  // The caption's tip: a popup over the label holding its text.
  wxWindow* m_pTip = nullptr;
  wxStaticText* m_pTipText = nullptr;
  wxGauge* m_pProgress = nullptr;
  wxStaticText* m_pPercentText = nullptr;
  wxStaticText* m_pElapsed = nullptr;
  bool m_bWantProgress = false, m_bWantPercent = false, m_bWantElapsed = false;
  std::string m_strElapsed;
  IQVWndActive* m_pBound;
  std::string m_strCaption;
  std::vector<std::vector<wxWindow*>> m_vFrames;
  wxTimer m_timer;
  int m_nPaints = 0;
};

// The strip of a pane bound to an item: it reports the pane's item.
class CWndOstrelStatusBase : public CWndOstrelStatus {
 public:
  CWndOstrelStatusBase(CWndOstrelBase* pane, wxWindow* parent);
  CWndOstrelBase* GetPane() const { return m_pPane; }
  int64_t GetElapsedTime() const override;
  int32_t GetPercentDone() const override;
  const std::string& GetStatusCaption(std::string& text) const override;
  // Caption at the left, then the progress bar, the percent and the elapsed time.
  void RecalcView() override;

 protected:
  bool OnCreateChildren() override;

 private:
  CWndOstrelBase* m_pPane;
};

// What the script strip reads of the script run it reports.
class IOstrelScriptRunInfo {
 public:
  virtual ~IOstrelScriptRunInfo() = default;
  virtual bool IsActive() const = 0;
  // The label of the run's latest status (empty when none).
  virtual std::string GetStatusLabel() const = 0;
  virtual int64_t GetElapsedTime() const = 0;
  virtual int32_t GetPercentDone() const = 0;
  virtual int64_t GetExecutedCount() const = 0;
  virtual int64_t GetErrorCount() const = 0;
};

// The strip of a script item pane: the run's status, elapsed time and
// progress, and the "Statements executed" and "Errors" counters.
class CWndOstrelStatusItemScript : public CWndOstrelStatus {
 public:
  static constexpr int ID_EXEC = 1031;
  static constexpr int ID_ERRORS = 1032;

  CWndOstrelStatusItemScript(IOstrelScriptRunInfo* run, IQVWndActive* bound, wxWindow* parent);
  int64_t GetElapsedTime() const override;
  int32_t GetPercentDone() const override;
  const std::string& GetStatusCaption(std::string& text) const override;
  void RecalcView() override;
  void Clear() override;
  void UpdateInfo() override;
  CWndExecScriptCounter& GetExecCounter() { return *m_pExec; }
  CWndExecScriptCounter& GetErrorCounter() { return *m_pErrors; }

 protected:
  bool OnCreateChildren() override;

 private:
  void OnCounterWidth(CQVMsgEvent<CCounterWidthMsg>& event);
  CWndExecScriptCounter* m_pExec;
  CWndExecScriptCounter* m_pErrors;
  int m_nExecCx = 0, m_nErrorsCx = 0;
  IOstrelScriptRunInfo* m_pRun;
};
