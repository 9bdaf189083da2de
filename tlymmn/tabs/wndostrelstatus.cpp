/*
 * Shows a task's caption, elapsed time and progress in a strip of child windows, and keeps them
 * current by repainting. A subclass picks its optional windows in its constructor, Create then
 * builds them, and RecalcView places them. Painting is the engine: OnPaintStrip calls UpdateInfo,
 * which reads the values through the virtual getters and compares them with those last shown, then
 * draws the frames and arms a one-shot timer whose tick paints again. The caption is also checked
 * at idle time, and has a popup tip for text that does not fit.
 */
#include "tlymmn/tabs/wndostrelstatus.h"

#include <wx/dcbuffer.h>
#include <wx/display.h>
#include <wx/gauge.h>
#include <wx/popupwin.h>
#include <wx/renderer.h>
#include <wx/settings.h>
#include <wx/stattext.h>

#include <algorithm>

#include "qvcom/base/qvcounter.h"
#include "qvcom/ui/qvdpi.h"
#include "qvcomu/controls/qvwndactive.h"
#include "qvcomu/helpers/qvresource.h"
#include "qvcomu/helpers/qvwxstr.h"
#include "tlymcom/vocab/countertype.h"
#include "tlymmn/item/ostrelbase.h"
#include "tlymmn/tabs/wndostrelbase.h"

namespace {
constexpr const char* kPercentFormat = "%1!d!%%";

// Cuts blanks, tabs and line ends from both ends and leaves those inside: " Row 1\r\n" becomes
// "Row 1". Text made of blanks alone becomes empty.
std::string StatusCaptionTrim(std::string s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && blank(s.back())) s.pop_back();
  size_t i = 0;
  while (i < s.size() && blank(s[i])) ++i;
  return s.substr(i);
}
}  // namespace

bool CWndOstrelStatus::s_bMarquee = true;

CWndOstrelStatus::CWndOstrelStatus(IQVWndActive* bound, wxWindow* parent) : m_pBound(bound) {
  m_timer.SetOwner(this, TIMER_REFRESH);
  Bind(wxEVT_PAINT, &CWndOstrelStatus::OnPaintStrip, this);
  Bind(wxEVT_SIZE, &CWndOstrelStatus::OnSizeStrip, this);
  Bind(wxEVT_TIMER, &CWndOstrelStatus::OnTimerEvent, this, TIMER_REFRESH);
  Bind(wxEVT_IDLE, &CWndOstrelStatus::OnIdleStrip, this);
}

CWndOstrelStatus::~CWndOstrelStatus() { m_timer.Stop(); }

bool CWndOstrelStatus::Create(wxWindow* parent, int id) {
  // Must be set before the window is created, because wxAutoBufferedPaintDC in OnPaintStrip relies
  // on this style.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  if (!CQVWnd::Create(parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE))
    return false;
  m_pCaption = new wxStaticText(this, ID_CAPTION, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                wxST_ELLIPSIZE_END | wxST_NO_AUTORESIZE);
  // A label has no window of its own on every toolkit: the strip follows
  // the pointer over it.
  m_pCaption->Bind(wxEVT_ENTER_WINDOW, &CWndOstrelStatus::OnCaptionEnter, this);
  m_pCaption->Bind(wxEVT_LEAVE_WINDOW, &CWndOstrelStatus::OnCaptionLeave, this);
  Bind(wxEVT_MOTION, &CWndOstrelStatus::OnCaptionEnter, this);
  Bind(wxEVT_LEAVE_WINDOW, &CWndOstrelStatus::OnCaptionLeave, this);
  // Without the matching Use call the pointer stays null, so code that uses an optional window has
  // to test it first.
  if (m_bWantProgress) {
    m_pProgress = new wxGauge(this, wxID_ANY, 100);
    m_pProgress->Hide();
  }
  if (m_bWantPercent) {
    m_pPercentText = new wxStaticText(this, ID_PERCENT, "100%", wxDefaultPosition, wxDefaultSize,
                                      wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
    m_pPercentText->Hide();
  }
  if (m_bWantElapsed)
    m_pElapsed = new wxStaticText(this, ID_ELAPSED, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                  wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
  // Called after the labels exist, so that a subclass can put them into frames. A false result
  // makes Create fail.
  if (!OnCreateChildren()) return false;
  InitForDpi();
  return true;
}

// Measures the widest texts expected, so the columns keep their width while the percentage and the
// time change. RecalcView depends on both widths.
void CWndOstrelStatus::InitForDpi() {
  int h = 0;
  wxWindow::GetTextExtent("100%", &m_nPercentCx, &h);
  wxWindow::GetTextExtent(MAX_ELAPSED_TIME, &m_nElapsedCx, &h);
}

// Adds up the margins, one text line and the frame edges. With text scale 1, a 16 pixel cell and
// an edge of 2 this is 2 + 16 + 4 + 4 = 26. GetRow takes the margins off again to get the row
// height.
int CWndOstrelStatus::GetHeight() {
  const double t = CQVDpiInfo(this).getTextScaleFactor();
  const int edge = std::max(1, wxSystemSettings::GetMetric(wxSYS_EDGE_Y, this));
  return int(2 * t) + CQVFontPool::Get().GetDefaultFontCellHeight(this) + 2 * edge + int(4 * t);
}

void CWndOstrelStatus::Clear() {
  ResetProgressInfo(-2);
  if (m_pElapsed) {
    m_pElapsed->SetLabel(wxEmptyString);
    m_strElapsed.clear();
  }
}

bool CWndOstrelStatus::IsProgressShown() const { return m_pProgress && m_pProgress->IsShown(); }

std::string CWndOstrelStatus::GetPercentText() const {
  return m_pPercentText ? m_pPercentText->GetLabel().utf8_string() : std::string();
}

// On turns the bar into a moving one without a value; off puts it at 0. Without a bar, or with the
// static switch off, m_bMarquee keeps its old value.
void CWndOstrelStatus::SetMarquee(bool on) {
  if (!IsComctrl60OrLater() || !m_pProgress) return;
  m_bMarquee = on;
  if (on)
    m_pProgress->Pulse();
  else
    m_pProgress->SetValue(0);
}

// Moves the display to a state without a number (-1 or -2). Numbers from 0 up are handled in
// UpdateInfo.
void CWndOstrelStatus::ResetProgressInfo(int32_t percent) {
  if (percent == m_nPercent) return;
  bool changed = false;
  if (m_pProgress) m_pProgress->SetValue(0);
  if (m_pPercentText) m_pPercentText->SetLabel(wxEmptyString);
  // Going to or from -2 hides or shows the bar and the percent text. From -2 to -1, for example,
  // both appear, the bar starts pulsing and the row is laid out again.
  if (percent == -2 || m_nPercent == -2) {
    const bool show = percent != -2;
    if (m_pProgress) m_pProgress->Show(show);
    if (m_pPercentText) m_pPercentText->Show(show);
    changed = m_pProgress || m_pPercentText;
  }
  if (percent == -1 || m_nPercent == -1) SetMarquee(percent == -1);
  // Must be stored before RecalcView, which reads it through GetShownPercent to decide whether the
  // bar needs room.
  m_nPercent = percent;
  if (changed) RecalcView();
}

// Brings the child windows in line with the task. Labels are set when their text differs from the
// last one shown, which spares needless redraws on every refresh.
void CWndOstrelStatus::UpdateInfo() {
  if (m_pElapsed) {
    const int64_t secs = GetElapsedTime();
    std::string text;
    // With -1 the text stays empty, so the label is blanked when there is no time to show.
    if (secs != -1) {
      char buf[60];
      text = FormatSec(buf, sizeof buf, uint32_t(secs));
    }
    if (text != m_strElapsed) {
      m_strElapsed = text;
      m_pElapsed->SetLabel(QVWx(text));
    }
  }
  const int32_t percent = GetPercentDone();
  std::string caption;
  GetStatusCaption(caption);
  if (percent != m_nPercent) {
    if (percent == -1 || percent == -2) {
      ResetProgressInfo(percent);
    } else {
      bool showed = false;
      // Has to come before the new value is set, since switching the pulsing off puts the bar back
      // to 0.
      if (m_bMarquee) SetMarquee(false);
      if (m_pProgress) {
        // The gauge was made with a range of 100, so the value is held within 0 to 100.
        m_pProgress->SetValue(std::clamp(percent, 0, 100));
        if (!m_pProgress->IsShown()) showed = m_pProgress->Show();
      }
      if (m_pPercentText) {
        std::string text = kPercentFormat;
        // Replaces the seven characters of the format with the number and a percent sign: 42 gives
        // "42%".
        text.replace(text.find("%1!d!%%"), 7, std::to_string(percent) + "%");
        m_pPercentText->SetLabel(QVWx(text));
        // Show stands to the left of the || so that it runs even when the bar has already set
        // showed.
        if (!m_pPercentText->IsShown()) showed = m_pPercentText->Show() || showed;
      }
      m_nPercent = percent;
      // A window that has just appeared has no place in the row yet. A mere change of number needs
      // no new layout.
      if (showed) RecalcView();
    }
  } else if (m_bMarquee && m_pProgress) {
    // The percentage is unchanged and still unknown, so each refresh moves the pulsing bar one
    // step on.
    m_pProgress->Pulse();
  }
  if (caption != m_strCaption) ShowCaption(caption);
}

// Catches caption changes that happen while no timer runs, such as another row selection. A hidden
// strip is left alone.
void CWndOstrelStatus::OnIdleUpdateCmdUI() {
  if (!IsShown()) return;
  std::string caption;
  GetStatusCaption(caption);
  caption = StatusCaptionTrim(caption);
  if (caption != m_strCaption) ShowCaption(caption);
}

void CWndOstrelStatus::ShowCaption(const std::string& caption) {
  m_strCaption = caption;
  if (m_pCaption) m_pCaption->SetLabel(QVWx(caption));
  // A tip showing the caption before would now show the wrong text.
  HideCaptionTip();
}

// A group holds one to four windows; other sizes are ignored. Entries may be null, as when an
// optional label was not asked for, because painting passes over them.
void CWndOstrelStatus::AddWndFrame(std::vector<wxWindow*> group) {
  if (group.empty() || group.size() > 4) return;
  m_vFrames.push_back(std::move(group));
}

std::string CWndOstrelStatus::GetCaptionToolTip() const {
  if (!m_pCaption) return {};
  const wxString text = m_pCaption->GetLabel();
  int w = 0, h = 0;
  // GetLabel returns the whole text even when the control draws it with an ellipsis, so its width
  // tells whether something was cut off.
  m_pCaption->GetTextExtent(text, &w, &h);
  return w > m_pCaption->GetClientSize().x ? text.utf8_string() : std::string();
}

bool CWndOstrelStatus::OnTTNeedText(int id, std::string& text) const {
  text.clear();
  if (id == ID_CAPTION) {
    text = GetCaptionToolTip();
    return !text.empty();
  }
  if (id == 0) return false;
  std::string res;
  if (!QVLoadString(uint32_t(id), res)) return false;
  const size_t cut = res.find('\n');
  // A newline at position 0 means an empty prompt, which counts as no tip just like a missing
  // newline.
  if (cut == std::string::npos || cut == 0) return false;
  text = res.substr(cut + 1);
  return !text.empty();
}

wxPoint CWndOstrelStatus::PlaceCaptionTip(const wxRect& label, const wxSize& tip, const wxRect& work) {
  int x = label.x;
  // GetRight is the last pixel inside, hence the + 1. In a work area from 0 to 1919, a tip 200
  // wide at 1800 would end at 2000, so it moves to 1720.
  if (x + tip.x > work.GetRight() + 1) x = work.GetRight() + 1 - tip.x;
  // Comes second so that it wins: a tip wider than the work area starts at the left edge and runs
  // over on the right.
  if (x < work.x) x = work.x;
  return {x, label.y};
}

bool CWndOstrelStatus::OnTtnShow(int id) {
  if (id != ID_CAPTION || !m_pCaption) return false;
  std::string text;
  // The caption fits or is empty, so a tip left from an earlier caption is taken down. The result
  // is still true because the id was the caption's.
  if (!OnTTNeedText(ID_CAPTION, text)) {
    HideCaptionTip();
    return true;
  }
  // The popup is made the first time it is needed and then reused; later calls change its font,
  // text, size and place.
  if (!m_pTip) {
    m_pTip = new wxPopupWindow(this, wxBORDER_SIMPLE);
    m_pTip->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_INFOBK));
    m_pTipText = new wxStaticText(m_pTip, wxID_ANY, wxEmptyString, wxPoint(0, 0));
    m_pTipText->SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_INFOTEXT));
    // The tip covers the label: the pointer leaving the label for the tip
    // keeps it, leaving the tip and the label hides it.
    m_pTip->Bind(wxEVT_LEAVE_WINDOW, &CWndOstrelStatus::OnCaptionLeave, this);
    m_pTipText->Bind(wxEVT_LEAVE_WINDOW, &CWndOstrelStatus::OnCaptionLeave, this);
  }
  // The tip's text lies where the label's does, in the label's font.
  m_pTipText->SetFont(m_pCaption->GetFont());
  m_pTipText->SetLabel(QVWx(text));
  const wxSize textSize = m_pTipText->GetBestSize();
  m_pTipText->SetSize(textSize);
  // The popup is fitted around its text first, because the full size read next, border included,
  // decides where it can go.
  m_pTip->SetClientSize(textSize);
  const wxSize tipSize = m_pTip->GetSize();
  const wxRect label(m_pCaption->GetScreenPosition(), m_pCaption->GetSize());
  int display = wxDisplay::GetFromWindow(m_pCaption);
  // A label that lies on no display is treated as being on the first one.
  if (display == wxNOT_FOUND) display = 0;
  const wxRect work = wxDisplay(unsigned(display)).GetClientArea();
  const wxPoint at = PlaceCaptionTip(label, tipSize, work);
  // The border's width to the left and above, so the text sits on the label's.
  const wxPoint border = m_pTip->ClientToScreen(wxPoint(0, 0)) - m_pTip->GetScreenPosition();
  m_pTip->Move(at - border);
  if (!m_pTip->IsShown()) m_pTip->Show();
  return true;
}

wxWindow* CWndOstrelStatus::GetCaptionTip() const { return m_pTip && m_pTip->IsShown() ? m_pTip : nullptr; }

void CWndOstrelStatus::HideCaptionTip() {
  if (m_pTip && m_pTip->IsShown()) m_pTip->Hide();
}

// Also bound to the strip's own motion events, so it works out itself whether the pointer is over
// the label.
void CWndOstrelStatus::OnCaptionEnter(wxMouseEvent& event) {
  const bool overLabel =
      m_pCaption && wxRect(m_pCaption->GetScreenPosition(), m_pCaption->GetSize()).Contains(wxGetMousePosition());
  if (overLabel) {
    // The test for a visible tip keeps each pointer move from measuring and placing it again.
    if (!GetCaptionTip()) OnTtnShow(ID_CAPTION);
  } else if (!m_pTip || !m_pTip->IsShown() || !m_pTip->GetScreenRect().Contains(wxGetMousePosition())) {
    HideCaptionTip();
  }
  event.Skip();
}

void CWndOstrelStatus::OnCaptionLeave(wxMouseEvent& event) {
  // The events come from the strip, the label and the tip, each with its own coordinates, so the
  // pointer is read in screen coordinates instead.
  const wxPoint at = wxGetMousePosition();
  const bool overLabel = m_pCaption && wxRect(m_pCaption->GetScreenPosition(), m_pCaption->GetSize()).Contains(at);
  const bool overTip = m_pTip && m_pTip->IsShown() && m_pTip->GetScreenRect().Contains(at);
  if (!overLabel && !overTip) HideCaptionTip();
  event.Skip();
}

// Update paints at once instead of waiting for the queue. OnPaintStrip starts the timer again if
// the task is still active, so the cycle ends by itself when the task does.
void CWndOstrelStatus::OnTimer() {
  m_timer.Stop();
  Refresh();
  Update();
}

void CWndOstrelStatus::OnPaintStrip(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  ++m_nPaints;
  // The subclasses' counters take their values here: they draw after.
  const CWndCounter::CParentPainting painting;
  dc.SetBackground(wxBrush(GetBkgndColor()));
  dc.Clear();
  // Goes before the frames because it can show windows and lay out the row, and the frames are
  // drawn from the windows' present places.
  UpdateInfo();
  const int ex = std::max(1, wxSystemSettings::GetMetric(wxSYS_EDGE_X, this));
  const int ey = std::max(1, wxSystemSettings::GetMetric(wxSYS_EDGE_Y, this));
  for (const auto& group : m_vFrames) {
    wxRect rc;
    bool any = false;
    // The frame surrounds the shown windows of the group. Null and hidden ones do not count, and a
    // group with none shown gets no frame.
    for (wxWindow* w : group)
      if (w && w->IsShown()) {
        rc = any ? rc.Union(w->GetRect()) : w->GetRect();
        any = true;
      }
    if (!any) continue;
    // Widened by one edge on each side, so the border lies outside the child windows and is not
    // covered by them.
    rc.Inflate(ex, ey);
    wxRendererNative::Get().DrawTextCtrl(this, dc, rc, 0);
  }
  // Refreshes four times a second while the bound window's task runs.
  if (m_pBound && m_pBound->IsActive()) m_timer.StartOnce(REFRESH_MS);
}

void CWndOstrelStatus::OnSizeStrip(wxSizeEvent& event) {
  event.Skip();
  RecalcView();
}

void CWndOstrelStatus::OnTimerEvent(wxTimerEvent&) { OnTimer(); }

void CWndOstrelStatus::OnIdleStrip(wxIdleEvent& event) {
  event.Skip();
  OnIdleUpdateCmdUI();
}

// ---- the strip of an item pane -------------------------------------------------

CWndOstrelStatusBase::CWndOstrelStatusBase(CWndOstrelBase* pane, wxWindow* parent)
    : CWndOstrelStatus(pane, parent), m_pPane(pane) {
  // These calls belong in the constructor: Create looks at the flags once, and a later call would
  // make no window.
  UseProgress();
  UsePercent();
  UseElapsed();
}

bool CWndOstrelStatusBase::OnCreateChildren() {
  AddWndFrame({GetElapsedLabel()});
  AddWndFrame({GetPercentLabel()});
  AddWndFrame({GetCaptionLabel()});
  return true;
}

int64_t CWndOstrelStatusBase::GetElapsedTime() const {
  COstrelBase* item = m_pPane ? m_pPane->GetBase() : nullptr;
  if (!item) return -1;
  const uint32_t secs = item->GetElapsedTime();
  // The item marks a missing time with the highest 32-bit value. Widened as it is, it would read
  // as 4294967295 seconds, so it is turned into -1.
  return secs == 0xFFFFFFFFu ? -1 : int64_t(secs);
}

int32_t CWndOstrelStatusBase::GetPercentDone() const { return m_pPane ? m_pPane->GetPercentDone() : -2; }

const std::string& CWndOstrelStatusBase::GetStatusCaption(std::string& text) const {
  text.clear();
  COstrelBase* item = m_pPane ? m_pPane->GetBase() : nullptr;
  if (item) {
    std::string s;
    item->GetStatusCaption(s);
    text = StatusCaptionTrim(s);
  }
  // An active item's own caption wins. Otherwise the row selection replaces it, then the pointer
  // tool's text. An idle item with the caption "Done" keeps it when both of those are empty.
  if ((text.empty() || !item || !item->IsActive()) && m_pPane) {
    std::string sel;
    m_pPane->GetRowSelectInfo(sel);
    if (!sel.empty()) return text = sel;
    std::string tool;
    m_pPane->GetPointerToolText(tool);
    if (!tool.empty()) text = tool;
  }
  return text;
}

// Derives the row from the strip's height. At text scale 1 and a height of 26, b is 1, c is 2 and
// f is 26 - 2 - 4 = 20; in a client area 26 high, y is 26 - 2 - 20 - 2 = 2.
CWndOstrelStatus::tagRow CWndOstrelStatus::GetRow() {
  const double t = CQVDpiInfo(this).getTextScaleFactor();
  tagRow row;
  row.t = t;
  row.b = int(t);
  row.c = int(2 * t);
  row.f = std::max(1, GetHeight() - row.c - int(4 * t));
  row.client = GetClientRect();
  row.y = row.client.GetBottom() + 1 - 2 * row.b - row.f - row.c;
  return row;
}

// Places the windows from right to left, with x as the left edge of the last one placed. At scale
// 1, a width of 600, 80 for the time and 40 for the percentage, x goes 597, 515, 471 and, after
// the bar, 403. The caption gets the remaining 398.
void CWndOstrelStatusBase::RecalcView() {
  const tagRow row = GetRow();
  const int b = row.b, c = row.c, f = row.f, y = row.y;
  const double t = row.t;
  int x = row.client.GetRight() + 1 - 3 * b;
  if (GetElapsedLabel()) {
    x -= m_nElapsedCx + c;
    GetElapsedLabel()->SetSize(x, y, m_nElapsedCx, f);
  }
  // With -2 the percent text and the bar are hidden, and their room goes to the caption.
  if (GetShownPercent() != -2) {
    if (GetPercentLabel()) {
      x -= 2 * b + m_nPercentCx + c;
      GetPercentLabel()->SetSize(x, y, m_nPercentCx, f);
    }
    if (GetProgress()) {
      const int w = int(64 * t);
      x -= 2 * b + c + w;
      GetProgress()->SetSize(x, y, w, f);
    }
  }
  // In a narrow strip x can fall below the margins; the caption then gets width 0 and not a
  // negative one.
  if (GetCaptionLabel()) GetCaptionLabel()->SetSize(b, y, std::max(0, x - 2 * b - c - 1), f);
  Refresh();
}

// ---- the strip of a script item pane ---------------------------------------------

CWndOstrelStatusItemScript::CWndOstrelStatusItemScript(IOstrelScriptRunInfo* run, IQVWndActive* bound,
                                                       wxWindow* parent)
    : CWndOstrelStatus(bound, parent),
      m_pExec(new CWndExecScriptCounter(COUNTER_EXEC_SCRIPT::Exec)),
      m_pErrors(new CWndExecScriptCounter(COUNTER_EXEC_SCRIPT::Errors)),
      m_pRun(run) {
  // No percent text is asked for here, so progress shows in the bar alone.
  UseProgress();
  UseElapsed();
  Bind(CQVMsgEvent<CCounterWidthMsg>::EventType(), &CWndOstrelStatusItemScript::OnCounterWidth, this);
}

bool CWndOstrelStatusItemScript::OnCreateChildren() {
  if (!m_pExec->Create(this, ID_EXEC) || !m_pErrors->Create(this, ID_ERRORS)) return false;
  for (CWndExecScriptCounter* c : {m_pExec, m_pErrors}) {
    c->SetBkColor(wxSYS_COLOUR_BTNFACE);
    c->SetAutoWidth(true);
    // Room for four digits from the start, so small counts do not shift the row. Larger ones are
    // reported through OnCounterWidth.
    c->SetDefaultWidth(c->GetDefaultWidth("9999", 0));
    c->Show();
  }
  m_nExecCx = m_pExec->GetDefaultWidth();
  m_nErrorsCx = m_pErrors->GetDefaultWidth();
  // Both counters share one frame, which works because RecalcView puts them side by side.
  AddWndFrame({m_pErrors, m_pExec});
  AddWndFrame({GetElapsedLabel()});
  AddWndFrame({GetCaptionLabel()});
  return true;
}

// A counter reports a new width here. The id tells which one it is, and the whole row moves
// because the other windows lie to its left.
void CWndOstrelStatusItemScript::OnCounterWidth(CQVMsgEvent<CCounterWidthMsg>& event) {
  if (event.Args().id == ID_EXEC) m_nExecCx = event.Args().width;
  if (event.Args().id == ID_ERRORS) m_nErrorsCx = event.Args().width;
  RecalcView();
  event.SetResult(0);
}

int64_t CWndOstrelStatusItemScript::GetElapsedTime() const { return m_pRun ? m_pRun->GetElapsedTime() : -1; }
int32_t CWndOstrelStatusItemScript::GetPercentDone() const { return m_pRun ? m_pRun->GetPercentDone() : -2; }

const std::string& CWndOstrelStatusItemScript::GetStatusCaption(std::string& text) const {
  text = m_pRun ? m_pRun->GetStatusLabel() : std::string();
  return text;
}

void CWndOstrelStatusItemScript::Clear() {
  CWndOstrelStatus::Clear();
  m_pExec->Clear();
  m_pErrors->Clear();
}

void CWndOstrelStatusItemScript::UpdateInfo() {
  CWndOstrelStatus::UpdateInfo();
  // Without a run the counters keep the values they have.
  if (!m_pRun) return;
  m_pExec->SetValue(m_pRun->GetExecutedCount(), -1, true);
  m_pErrors->SetValue(m_pRun->GetErrorCount(), -1, true);
}

// Works from right to left like the item strip, with the counters first. At scale 1, a width of
// 600, counters of 40 and 80 for the time, x goes 555, 513 and 429. A visible bar brings it to
// 361, which leaves 356 for the caption.
void CWndOstrelStatusItemScript::RecalcView() {
  const tagRow row = GetRow();
  const int b = row.b, c = row.c, f = row.f, y = row.y;
  const double t = row.t;
  int x = row.client.GetRight() + 1 - 3 * b - m_nExecCx - row.client.GetLeft() - c;
  m_pExec->SetSize(x, y, m_nExecCx, f);
  x -= c + m_nErrorsCx;
  m_pErrors->SetSize(x, y, m_nErrorsCx, f);
  if (GetElapsedLabel()) {
    x -= 2 * b + m_nElapsedCx + c;
    GetElapsedLabel()->SetSize(x, y, m_nElapsedCx, f);
  }
  if (GetShownPercent() != -2 && GetProgress()) {
    const int w = int(64 * t);
    x -= 2 * b + c + w;
    GetProgress()->SetSize(x, y, w, f);
  }
  if (GetCaptionLabel()) GetCaptionLabel()->SetSize(b, y, std::max(0, x - 2 * b - c - 1), f);
  Refresh();
}
