// The message log pane: a read-only editor that shows a log's messages as
// coloured lines with a marker per message and clickable links, with its
// filter, history and link commands. What it does with the messages is the
// log model's; the pane gives it the editor as its text and answers its
// hooks from the window (visibility, repaint, attention, progress, Escape).
// The output kinds of the message pane host derive from it.
#pragma once

#include <memory>
#include <string>

#include "tlymmn/app/mainview.h"
#include "tlymmn/msgpane/logeditdocument.h"
#include "tlymmn/msgpane/logmodel.h"

class CWndOstrelMsgHost;
class LOGPANE_TYPE;
class SYNCID;
class wxMenu;
class wxStyledTextEvent;

class CWndOstrelLog : public CQVWndEdit, public IOstrelItemWnd, public COstrelLogModel {
 public:
  static constexpr uint32_t IDR_CONTEXT_MENU = 1384;
  static constexpr uint32_t IDR_HISTORY_MENU = 1440;
  static constexpr int ID_OPEN_LINK = 1467;
  static constexpr int ID_EXPLORE_LINK = 1957;
  static constexpr int ID_OPEN_WITH = 1463;
  static constexpr int ID_COPY_LINK = 1462;
  static constexpr int ID_SHOW_IN_FOLDER = 2057;
  static constexpr int ID_WRAP = 1473;
  static constexpr int ID_LINE_NUMBERS = 1472;
  static constexpr int ID_WHITE_SPACE = 1797;
  static constexpr int ID_LINE_ENDS = 1798;
  static constexpr int ID_BACK = 1917;
  static constexpr int ID_FORWARD = 1918;
  static constexpr int ID_MSG_HISTORY = 1940;
  static constexpr int ID_MOST_RECENT = 1941;
  static constexpr int ID_CLEAR_HISTORY = 1967;
  static constexpr int ID_CLEAR_FILTER = 1946;
  static constexpr int ID_ERRORS = 1947;
  static constexpr int ID_WARNINGS = 1948;
  static constexpr int ID_OTHER = 1949;

  explicit CWndOstrelLog(CWndOstrelMsgHost* host);
  ~CWndOstrelLog() override;

  // Creates the editor as a child of the parent, titled, hidden until shown.
  bool CreateLog(wxWindow* parent, const std::string& title);
  virtual const LOGPANE_TYPE& GetLogPaneType() const = 0;
  // The label of the pane's kind.
  virtual void GetName(std::string& name) const;
  CWndOstrelMsgHost* GetHost() const { return m_pHost; }
  void SetHost(CWndOstrelMsgHost* host) { m_pHost = host; }

  // ---- the editor's clear
  void ClearAll(uint32_t flags) override { COstrelLogModel::ClearAll(flags); }
  void OnEditClearAll() override { ClearAll(1); }
  bool AllowClearAll() const override { return COstrelLogModel::AllowClearAll(); }
  void OnPrePopupMenu(wxMenu* menu, const wxPoint& point) override;

  // ---- the open item the pane shows: none
  COstrelBase* GetItem() const override { return nullptr; }
  NODE* GetNode() const override { return nullptr; }
  void SetBrowser(bool) override {}
  bool IsBrowser() const override { return false; }
  bool Create() override { return GetHandle() != nullptr; }
  using CQVWndEdit::Create;
  void DestroyWindow() override { Destroy(); }

  // ---- links, as the commands run them (public for the tests)
  void OpenLink();
  void ExploreLink();
  void OpenLinkWith();
  void ShowLinkInFolder();
  // The pane with its parent is on the screen.
  bool IsPaneVisible() const override;
  // Styles and markers of the log types; the link colours made lighter.
  static uint32_t GetVisitedColor(uint32_t bgr);

 protected:
  void OnMessageLogged(const LOGTYPE& type) override { (void)type; }
  void RefreshCounters(const LOGGROUP* group) override;
  void PostAttention(bool required) override;
  void OnQueueFirstItem() override;
  void Repaint() override;
  void BeginProgress(size_t count) override;
  void StepProgress(size_t done) override;
  void EndProgress() override;
  bool IsCancelRequested() override;
 public:
  // The comparison kind whose editor options the pane keeps.
  const SYNCID& GetOptionKind() const;

 private:
  void DefineStyles();
  void BindLogCommands();
  void OnHotSpotClick(wxStyledTextEvent& event);
  void OnMiddleUp(wxMouseEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnShow(wxShowEvent& event);
  void OnCommand(wxCommandEvent& event);
  void OnUpdateCommand(wxUpdateUIEvent& event);
  void ShowHistoryMenu();
  void InsertMsgHistoryMenu(wxMenu* menu);
  void WarnInvalidLink(const char* what);

  COstrelLogEditDocument m_doc;
  CWndOstrelMsgHost* m_pHost;
  bool m_bProgress = false;
};
