// Counter strips: one count of a counter kind (with an optional total and a
// count of unique differences), coloured by the kind, a dot when the counter
// takes part in the row filter, lit under the mouse when a click filters by
// it, a tip, a small menu (Add/Remove Filter, Copy), and a request to the
// parent for another width when the text's length changes.
#pragma once

#include <wx/event.h>
#include <wx/gdicmn.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "platform/msgqueue.h"
#include "qvcomu/controls/qvwnd.h"
#include "qvcomu/helpers/qvmsgevent.h"

class COUNTER_TYPE;
class COUNTER_EXEC_SCRIPT;
class COstrelBase;
class CWndOstrelBase;
class TASK_STATUS;
class wxDC;
class wxMenu;

// The counter asks its parent for a width (the parent resizes it).
struct CCounterWidthMsg {
  static constexpr uint32_t kId = plt::WM_APP + 0x5B2;
  int id = 0;
  int width = 0;
};
// A view's counter display options changed: repaint.
struct CCounterRepaintMsg {
  static constexpr uint32_t kId = plt::WM_APP + 0x54C;
};

class CWndCounter : public CQVWnd {
 public:
  // The window style of a counter (child, siblings clipped, notify, owner drawn).
  static constexpr uint32_t STYLE = 0x4400010D;
  static constexpr int ID_ADD_REMOVE_FILTER = 1323;
  static constexpr int ID_COPY = 57634;
  static constexpr int ID_COUNTER_MENU = 1305;

  explicit CWndCounter(const COUNTER_TYPE& kind);
  ~CWndCounter() override = default;

  bool Create(wxWindow* parent, int id);

  const COUNTER_TYPE& GetCounterType() const { return m_kind; }
  // The counter kind's label (GetLabel is the window's own).
  const char* GetCounterLabel() const;
  int64_t GetValue() const { return m_nValue; }
  int64_t GetSecondValue() const { return m_nValue2; }
  int64_t GetUniqueValue() const { return m_nUnique; }
  const std::string& GetText() const { return m_strText; }
  void SetValue(int64_t value, int64_t second = -1, bool redraw = true);
  void SetUniqueValue(int64_t value, bool redraw = true);
  void Clear();
  void SetBkColor(int colorIndex) { m_nBkColor = colorIndex; }
  void SetAutoWidth(bool on) { m_bAutoWidth = on; }
  bool IsAutoWidth() const { return m_bAutoWidth; }
  void SetDefaultWidth(int width) { m_nDefaultWidth = width; }
  int GetDefaultWidth() const { return m_nDefaultWidth; }
  // The default width of a text in the counter's font (flag 1: without room for the dot).
  int GetDefaultWidth(const char* text, uint32_t flags);
  void SetMicroHelp(const char* text) { m_strMicroHelp = text ? text : ""; }
  const std::string& GetMicroHelp() const { return m_strMicroHelp; }
  void UpdateFilterState();
  bool IsHover() const { return m_bHover; }
  // How many width requests the counter has sent (for its parent's layout).
  int GetWidthRequests() const { return m_nWidthRequests; }
  // How many times the counter painted itself at once on a new value.
  int GetImmediateRedraws() const { return m_nImmediateRedraws; }

  // Held by a parent while it paints: a counter given a value meanwhile
  // (the parent's paint reads its numbers) only marks itself for redraw. A
  // child drawn from inside its parent's paint draws on a surface the
  // toolkit is still drawing the parent on, and the graphics library falls
  // over it.
  class CParentPainting {
   public:
    CParentPainting() { ++s_nDepth; }
    ~CParentPainting() { --s_nDepth; }
    CParentPainting(const CParentPainting&) = delete;
    CParentPainting& operator=(const CParentPainting&) = delete;
    static bool IsHeld() { return s_nDepth > 0; }

   private:
    // Windows paint on the UI thread only.
    inline static int s_nDepth = 0;
  };

  // ---- what a kind of counter answers
  virtual bool AllowFilter() const = 0;
  virtual void OnLButtonUp(bool ctrl) = 0;
  virtual void OnMButtonUp() = 0;
  virtual void ProcessFilterClick(bool add) = 0;
  virtual bool IsPartialCount() const { return false; }
  virtual int GetMenuID() const { return 0; }
  virtual const std::string& GetUniqueValToolTip(std::string& text) const { return text; }
  virtual bool IsPartOfFilter() const = 0;
  virtual bool IsShowFilterIndicator() const { return true; }
  virtual void OnPrePopupMenu(wxMenu* menu) {}
  // Lists counted items, one a line, at most maxLines; how many it listed, -1 for none.
  virtual int64_t GetCounterToolTipText(std::ostream& out, uint32_t maxLines) = 0;
  virtual bool IsToolTipTextApplicable() const;
  virtual void OnAddRemoveFilter() {}

  // The text the Copy command copies; empty (and Copy disabled) for no value or a zero.
  std::string GetCopyText() const;
  // The tip at a point of the client area; empty when none shows.
  std::string GetToolTipText(const wxPoint& point);
  // Enabled state and text of the menu commands; false when unknown.
  bool OnUpdateCommand(int id, bool& enabled, std::string& text) const;
  // A command of the counter's menu; false when it is not the counter's.
  virtual bool OnCommand(int id);
  // The colour of the value text now.
  wxColour GetValueColor() const;

 protected:
  void OnPaintCounter(wxPaintEvent& event);
  void OnMouse(wxMouseEvent& event);
  void OnLeave(wxMouseEvent& event);
  void OnContext(wxContextMenuEvent& event);
  void OnRepaint(CQVMsgEvent<CCounterRepaintMsg>& event);
  // Lays the value and unique texts out in the client area (as painted).
  void Measure(wxDC& dc);
  // Whether the unique-value part was drawn narrower than its text needs.
  bool IsUniqueCut() const { return m_nUniqueCx > m_rcUnique.width; }

 private:
  // Marks the counter for redraw, and paints it at once unless a parent is
  // painting.
  void Redraw();
  const COUNTER_TYPE& m_kind;
  int m_nBkColor;
  wxRect m_rcValue;
  int m_nValueCx = 0;
  int64_t m_nValue = -1;
  int64_t m_nUnique = -1;
  wxRect m_rcUnique;
  int m_nUniqueCx = 0;
  int64_t m_nValue2 = -1;
  bool m_bAutoWidth = false;
  int m_nDefaultWidth = -1;
  wxRect m_rcValueHit;
  std::string m_strMicroHelp;
  bool m_bAdjacentFilterIndicator = true;
  bool m_bHover = false;
  bool m_bLButtonDown = false;
  bool m_bMButtonDown = false;
  bool m_bStatusBarText = false;
  std::string m_strText;
  std::string m_strTip;
  int m_nWidthRequests = 0;
  int m_nImmediateRedraws = 0;
};

// The primary row counter of a pane: it does not filter.
class CWndRowCounter : public CWndCounter {
 public:
  explicit CWndRowCounter(CWndOstrelBase* pane);
  CWndOstrelBase* GetPane() const { return m_pPane; }
  bool AllowFilter() const override { return false; }
  void OnLButtonUp(bool) override {}
  void OnMButtonUp() override {}
  void ProcessFilterClick(bool) override {}
  bool IsPartOfFilter() const override { return false; }
  int64_t GetCounterToolTipText(std::ostream&, uint32_t) override { return 0; }

 private:
  CWndOstrelBase* m_pPane;
};

// The counter of one task status of a pane's item; a click filters the
// pane's rows by that status.
class CWndTaskStatusCounter : public CWndCounter {
 public:
  CWndTaskStatusCounter(const TASK_STATUS& status, CWndOstrelBase* pane);
  const TASK_STATUS& GetTaskStatus() const { return m_status; }
  uint32_t GetRowFilterMask() const;
  COstrelBase* GetBase() const;
  bool AllowFilter() const override;
  bool IsPartOfFilter() const override;
  int64_t GetCounterToolTipText(std::ostream& out, uint32_t maxLines) override;
  int GetMenuID() const override { return ID_COUNTER_MENU; }
  void OnAddRemoveFilter() override;
  void OnLButtonUp(bool ctrl) override;
  void OnMButtonUp() override;
  void ProcessFilterClick(bool add) override;

 private:
  const TASK_STATUS& m_status;
  CWndOstrelBase* m_pPane;
};

// A counter of the script status strip.
class CWndExecScriptCounter : public CWndCounter {
 public:
  explicit CWndExecScriptCounter(const COUNTER_EXEC_SCRIPT& kind);
  const COUNTER_EXEC_SCRIPT& GetExecScriptType() const { return m_kindScript; }
  bool AllowFilter() const override { return false; }
  void OnLButtonUp(bool) override {}
  void OnMButtonUp() override {}
  void ProcessFilterClick(bool) override {}
  bool IsPartOfFilter() const override { return false; }
  int64_t GetCounterToolTipText(std::ostream&, uint32_t) override { return -1; }

 private:
  const COUNTER_EXEC_SCRIPT& m_kindScript;
};
