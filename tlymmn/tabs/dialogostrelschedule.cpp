/*
 * Builds and runs the child form that edits one schedule and shows the single task it is attached
 * to. On the way in, OnFileNew and OnSetCurItem reload the links, then LoadSchedule stores the
 * saved row in m_row and passes it through a tagScheduleForm into the controls. On the way out,
 * GetForm reads the controls back, Validate turns them into a row, and IsModified compares that
 * row with m_row and m_setWeekdays. UpdateControls runs from UI update events and derives
 * enabling, visibility and labels from the current state, so the other handlers leave that to it.
 * The controls exist only after CreateDetail; methods that may run earlier test a control pointer
 * and return.
 */
#include "tlymmn/tabs/dialogostrelschedule.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/datectrl.h>
#include <wx/imaglist.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timectrl.h>

#include <algorithm>
#include <string>

#include "platform/msgbox.h"
#include "qvcom/odbc/qvsqlreturn.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/report/qvmsgtype.h"
#include "tlymmn/scheduler/ostrelschedclock.h"
#include "tlymmn/scheduler/ostrelscheduler.h"
#include "tlymmn/scheduler/schedrepository.h"
#include "tlymmn/tabs/wndostrelitemschedule.h"
#include "tlymmn/workspace/node.h"

namespace {

// The end pickers show this while there is no end.
const wxDateTime& NoDate() {
  // A default-constructed wxDateTime is invalid, which a date picker with wxDP_ALLOWNONE shows as
  // blank. m_pEndDate has that style; m_pFrom does not.
  static const wxDateTime none;
  return none;
}

// Takes seconds since the epoch; FromWx is the way back.
wxDateTime ToWx(int64_t t) { return wxDateTime(static_cast<time_t>(t)); }

// A blank picker yields an invalid date, which has no ticks to read, so the caller's fallback
// stands in. GetForm uses this to hand back the remembered end date.
int64_t FromWx(const wxDateTime& t, int64_t fallback) { return t.IsValid() ? int64_t(t.GetTicks()) : fallback; }

// Codes compare without the blanks a fixed-width column pads them with.
bool SameText(SQLLEN indA, const char* a, SQLLEN indB, const char* b) {
  // The indicators decide before the buffers are looked at: two nulls are equal, and a null
  // differs from a value even if the buffer behind it holds the same text.
  const bool nullA = indA == SQL_NULL_DATA, nullB = indB == SQL_NULL_DATA;
  if (nullA || nullB) return nullA == nullB;
  // Trimming both copies makes "AB  " equal "AB", while " AB" still differs because leading blanks
  // count.
  std::string x(a), y(b);
  while (!x.empty() && x.back() == ' ') x.pop_back();
  while (!y.empty() && y.back() == ' ') y.pop_back();
  return x == y;
}

// The null rule of SameText for plain values, so a number left in a null column's buffer cannot
// make two rows differ.
template <class V>
bool SameValue(SQLLEN indA, const V& a, SQLLEN indB, const V& b) {
  const bool nullA = indA == SQL_NULL_DATA, nullB = indB == SQL_NULL_DATA;
  if (nullA || nullB) return nullA == nullB;
  return a == b;
}

// The fraction is not compared. The form works in whole seconds, so a saved stamp with a fraction
// would otherwise look modified at once.
bool SameStamp(SQLLEN indA, const TIMESTAMP_STRUCT& a, SQLLEN indB, const TIMESTAMP_STRUCT& b) {
  const bool nullA = indA == SQL_NULL_DATA, nullB = indB == SQL_NULL_DATA;
  if (nullA || nullB) return nullA == nullB;
  return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour && a.minute == b.minute &&
         a.second == b.second;
}

}  // namespace

// The link tables are made here rather than in CreateDetail, so HasSingleNodeReference and
// GetSingleLink have objects to ask before the window exists.
CDialogOstrelSchedule::CDialogOstrelSchedule(CWndOstrelItemSchedule* owner)
    : m_pOwner(owner),
      m_pNodeLinks(std::make_unique<CDOstrelNodeSchedule>()),
      m_pRsLinks(std::make_unique<CDOstrelNodeRsSchedule>()) {}

// Frees the two link tables through their unique_ptrs. The controls are child windows, which
// wxWidgets destroys together with the panel.
CDialogOstrelSchedule::~CDialogOstrelSchedule() = default;

// ---- creation -----------------------------------------------------------------------

bool CDialogOstrelSchedule::CreateDetail() {
  wxWindow* parent = m_pOwner;
  // The panel was default-constructed, so this call makes the actual window. On failure the
  // control pointers stay null, and ShowForm, OnUntil and IsModified return early on that.
  if (!parent || !Create(parent, IDD, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxCLIP_SIBLINGS))
    return false;
  const int gap = FromDIP(4);
  auto* top = new wxBoxSizer(wxVERTICAL);

  // Type and start.
  auto* when = new wxFlexGridSizer(2, gap, gap);
  when->Add(new wxStaticText(this, wxID_ANY, "&Type:"), 0, wxALIGN_CENTER_VERTICAL);
  m_pType = new wxChoice(this, IDC_TYPE);
  // The id travels as client data because skipping None can shift the positions: if id 0 gave
  // None, id 1 would sit at index 0. ShowForm and GetForm therefore match by client data, not by
  // index.
  for (uint32_t id = 0; id <= 2; ++id) {
    const SCHEDULE_TYPE& type = SCHEDULE_TYPE::GetFromID(id);
    if (&type == &SCHEDULE_TYPE::None) continue;
    m_pType->Append(wxString::FromUTF8(type.GetLabel()), reinterpret_cast<void*>(static_cast<uintptr_t>(id)));
  }
  when->Add(m_pType, 0, wxEXPAND);
  when->Add(new wxStaticText(this, wxID_ANY, "&At:"), 0, wxALIGN_CENTER_VERTICAL);
  m_pAt = new wxTimePickerCtrl(this, IDC_AT);
  when->Add(m_pAt, 0);
  when->Add(new wxStaticText(this, wxID_ANY, "&From:"), 0, wxALIGN_CENTER_VERTICAL);
  // Without wxDP_ALLOWNONE the start keeps a date at all times; the end date picker below adds the
  // style so that OnUntil can blank it.
  m_pFrom = new wxDatePickerCtrl(this, IDC_FROM, wxDefaultDateTime, wxDefaultPosition, wxDefaultSize,
                                 wxDP_DROPDOWN | wxDP_SHOWCENTURY);
  when->Add(m_pFrom, 0);
  top->Add(when, 0, wxALL, gap);

  // Repeat.
  m_pRepeatGroup = new wxStaticBox(this, IDC_REPEAT_GROUP, "");
  // Controls inside a group are created with the static box as their parent, not the panel, as the
  // calls below do.
  auto* repeat = new wxStaticBoxSizer(m_pRepeatGroup, wxVERTICAL);
  m_pRepeat = new wxCheckBox(m_pRepeatGroup, IDC_REPEAT, "&Repeat");
  repeat->Add(m_pRepeat, 0, wxALL, gap);
  auto* every = new wxBoxSizer(wxHORIZONTAL);
  every->Add(new wxStaticText(m_pRepeatGroup, wxID_ANY, "&Every:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
  AddNumber(m_pRepeatGroup, every, IDC_EVERY, IDC_EVERY_SPIN, m_pEvery, m_pEverySpin);
  m_pInterval = new wxChoice(m_pRepeatGroup, IDC_INTERVAL);
  for (uint32_t id = 0; id <= 3; ++id) {
    const SCHEDULE_INTERVAL& interval = SCHEDULE_INTERVAL::GetFromID(id);
    // None and Continuous are not offered, so a form that carries either one leaves the list
    // without a selection in ShowForm.
    if (&interval == &SCHEDULE_INTERVAL::None || &interval == &SCHEDULE_INTERVAL::Continuous) continue;
    m_pInterval->Append(wxString::FromUTF8(interval.GetLabel()), reinterpret_cast<void*>(static_cast<uintptr_t>(id)));
  }
  every->Add(m_pInterval, 0, wxALIGN_CENTER_VERTICAL);
  repeat->Add(every, 0, wxALL, gap);
  top->Add(repeat, 0, wxEXPAND | wxALL, gap);

  // Weekdays.
  m_pOnGroup = new wxStaticBox(this, IDC_ON_GROUP, "&On");
  auto* on = new wxStaticBoxSizer(m_pOnGroup, wxHORIZONTAL);
  static const char* const kDayText[7] = {"M", "T", "W", "Th", "F", "S", "Su"};
  // One index serves IDC_DAYS, kDayText, m_pDays and the form's m_aDays, with 0 for Monday and 6
  // for Sunday. Reordering one of them means reordering the others.
  for (int i = 0; i < 7; ++i) {
    m_pDays[i] = new wxCheckBox(m_pOnGroup, IDC_DAYS[i], kDayText[i]);
    on->Add(m_pDays[i], 0, wxALL, gap);
  }
  top->Add(on, 0, wxEXPAND | wxALL, gap);

  // End.
  m_pUntilGroup = new wxStaticBox(this, IDC_UNTIL_GROUP, "");
  auto* until = new wxStaticBoxSizer(m_pUntilGroup, wxHORIZONTAL);
  m_pUntil = new wxCheckBox(m_pUntilGroup, IDC_UNTIL, "&Until");
  until->Add(m_pUntil, 0, wxALIGN_CENTER_VERTICAL | wxALL, gap);
  m_pEndTime = new wxTimePickerCtrl(m_pUntilGroup, IDC_END_TIME);
  until->Add(m_pEndTime, 0, wxALIGN_CENTER_VERTICAL | wxALL, gap);
  m_pEndDate = new wxDatePickerCtrl(m_pUntilGroup, IDC_END_DATE, wxDefaultDateTime, wxDefaultPosition, wxDefaultSize,
                                    wxDP_DROPDOWN | wxDP_SHOWCENTURY | wxDP_ALLOWNONE);
  until->Add(m_pEndDate, 0, wxALIGN_CENTER_VERTICAL | wxALL, gap);
  top->Add(until, 0, wxEXPAND | wxALL, gap);
  // Fires for the user's clicks. SetValue on a check box sends no event, which is why ShowForm
  // calls OnUntil itself.
  m_pUntil->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnUntil(); });

  // Run.
  m_pRunGroup = new wxStaticBox(this, IDC_RUN_GROUP, "Run");
  auto* run = new wxStaticBoxSizer(m_pRunGroup, wxVERTICAL);
  auto* proc = new wxBoxSizer(wxHORIZONTAL);
  proc->Add(new wxStaticText(m_pRunGroup, wxID_ANY, "End &Proc:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
  m_pEndProc = new wxTextCtrl(m_pRunGroup, IDC_END_PROC);
  m_pEndProc->SetMaxLength(256);
  proc->Add(m_pEndProc, 1, wxALIGN_CENTER_VERTICAL);
  run->Add(proc, 0, wxEXPAND | wxALL, gap);
  auto* trim = new wxBoxSizer(wxHORIZONTAL);
  m_pTrim = new wxCheckBox(m_pRunGroup, IDC_TRIM, "Tri&m History");
  trim->Add(m_pTrim, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 3 * gap);
  trim->Add(new wxStaticText(m_pRunGroup, wxID_ANY, "&Keep max"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
  AddNumber(m_pRunGroup, trim, IDC_KEEP_MAX, IDC_KEEP_MAX_SPIN, m_pKeepMax, m_pKeepMaxSpin);
  trim->Add(new wxStaticText(m_pRunGroup, wxID_ANY, "days"), 0, wxALIGN_CENTER_VERTICAL);
  run->Add(trim, 0, wxALL, gap);
  top->Add(run, 0, wxEXPAND | wxALL, gap);

  // The attached item; its images are painted left of the node and task texts.
  m_pItemGroup = new wxStaticBox(this, IDC_ITEM_GROUP, "Item");
  auto* item = new wxStaticBoxSizer(m_pItemGroup, wxVERTICAL);
  const wxSize image(FromDIP(16), FromDIP(16));
  // Adds one line to the item group. With a picture the text follows an image 16 wide and a margin
  // of 8; without one a spacer of the same 24 units keeps the text aligned with the lines above.
  auto addText = [&](wxStaticBitmap** picture, wxStaticText*& text, int id) {
    auto* line = new wxBoxSizer(wxHORIZONTAL);
    if (picture) {
      *picture = new wxStaticBitmap(m_pItemGroup, wxID_ANY, wxNullBitmap, wxDefaultPosition, image);
      line->Add(*picture, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(8));
    } else {
      line->AddSpacer(image.x + FromDIP(8));
    }
    text = new wxStaticText(m_pItemGroup, id, "");
    line->Add(text, 1, wxALIGN_CENTER_VERTICAL);
    item->Add(line, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, gap);
  };
  addText(&m_pNodeImage, m_pNode, IDC_NODE);
  addText(&m_pTaskImage, m_pTask, IDC_TASK);
  addText(nullptr, m_pNextRun, IDC_NEXT_RUN);
  // wxST_NO_AUTORESIZE keeps the width when the label changes, so the right alignment holds.
  m_pStatus = new wxStaticText(m_pItemGroup, IDC_STATUS, "", wxDefaultPosition, wxDefaultSize,
                               wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
  item->Add(m_pStatus, 0, wxEXPAND | wxALL, gap);
  top->Add(item, 0, wxEXPAND | wxALL, gap);

  SetSizerAndFit(top);
  // The dates may run at most 36500 days ahead.
  const wxDateTime last = ToWx(IOstrelSchedClock::Get().Now() + int64_t{3153600000});
  // The offset is 36500 * 86400 = 3153600000 seconds, more than a 32-bit int holds, hence the
  // int64_t. The invalid first argument leaves the range open at the lower end.
  m_pFrom->SetRange(wxDefaultDateTime, last);
  m_pEndDate->SetRange(wxDefaultDateTime, last);

  // The form takes its lists' and boxes' changes without further action; the
  // idle update follows them.
  Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent&) { UpdateControls(); }, IDD);
  // Must come after the controls are made, since ShowForm writes to them. It leaves the form as a
  // new schedule until the pane selects a row.
  LoadSchedule(-1);
  return true;
}

void CDialogOstrelSchedule::AddNumber(wxWindow* parent, wxSizer* sizer, int editId, int spinId, wxTextCtrl*& edit,
                                      wxSpinButton*& spin) {
  // The references give the new controls to the caller's members. The handlers below capture plain
  // pointer copies, because the references end with this call.
  edit = new wxTextCtrl(parent, editId, "", wxDefaultPosition, wxSize(FromDIP(60), -1));
  edit->SetMaxLength(3);
  sizer->Add(edit, 0, wxALIGN_CENTER_VERTICAL);
  spin = new wxSpinButton(parent, spinId, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
  spin->SetRange(0, 66535);
  sizer->Add(spin, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(4));
  // The arrows step the number the edit holds.
  wxTextCtrl* text = edit;
  // SetValue raises wxEVT_TEXT and so runs the handler below, which sets the arrows to the same
  // number. The exchange stops there, as wxSpinButton::SetValue sends no spin event.
  spin->Bind(wxEVT_SPIN, [text](wxSpinEvent& event) { text->SetValue(wxString::Format("%d", event.GetPosition())); });
  edit->Bind(wxEVT_TEXT, [text, spin](wxCommandEvent& event) {
    long value = 0;
    // Text that is no whole number from 0 to 66535, such as an empty edit or "abc", leaves the
    // arrows where they were. Checking it is left to Validate.
    if (text->GetValue().ToLong(&value) && value >= 0 && value <= 66535) spin->SetValue(int(value));
    event.Skip();
  });
}

// ---- loading ---------------------------------------------------------------------------

void CDialogOstrelSchedule::SetScheduleData(const Row& row, const OstrelWeekdaySet& weekdays) {
  // Replaces just what IsModified compares with; the controls keep their contents.
  m_row = row;
  m_setWeekdays = weekdays;
}

void CDialogOstrelSchedule::OnFileNew() {
  // The -1 drops the links of the schedule shown before, so the new one does not appear attached
  // to its task.
  RetrieveNodeReferences(-1);
  LoadSchedule(-1);
}

void CDialogOstrelSchedule::OnSetCurItem(int64_t rowID) {
  // Exists is asked before Get here and in the other methods, so the form also works without a
  // scheduler. The oid is then -1, and the links and fields come up empty and new.
  COstrelScheduler* s = COstrelScheduler::Exists() ? COstrelScheduler::Get() : nullptr;
  const int32_t oid = rowID < 0 || !s ? -1 : s->GetSchedOid(uint64_t(rowID));
  RetrieveNodeReferences(oid);
  LoadSchedule(rowID);
}

void CDialogOstrelSchedule::LoadSchedule(int64_t rowID) {
  const IOstrelSchedClock& clock = IOstrelSchedClock::Get();
  const int64_t now = clock.Now();
  COstrelScheduler* s = COstrelScheduler::Exists() ? COstrelScheduler::Get() : nullptr;
  Row row;
  // The sign is tested before the cast, since -1 as uint64_t would be a huge row id. A missing
  // scheduler or an unknown row ends in the same place as -1: an empty comparison row and the
  // fields of a new schedule.
  if (rowID < 0 || !s || !s->GetScheduleFromRowID(uint64_t(rowID), row)) {
    m_row = Row();
    m_setWeekdays.clear();
    ShowForm(tagScheduleForm::New(now));
    return;
  }
  // m_row takes the scheduler's row itself, not one read back from the controls, so IsModified
  // measures against the saved state.
  m_row = row;
  m_setWeekdays.clear();
  // The weekdays are fetched by the row's oid and must be in place before FromRow, which builds
  // the day ticks from them.
  s->GetWeekdays(row.sched_oid, m_setWeekdays);
  ShowForm(tagScheduleForm::FromRow(row, m_setWeekdays, now, clock));
  // A null or empty procedure name means there is none, so nothing is tested.
  if (row.ind_run_end_proc_name != SQL_NULL_DATA && row.run_end_proc_name[0]) {
    // A warning only: the schedule shows all the same.
    s->TestRunEndProc(row.run_end_proc_name, s->GetSchedNameFromRowID(uint64_t(rowID)));
  }
}

void CDialogOstrelSchedule::ShowForm(const tagScheduleForm& f) {
  // Without the window there is nothing to fill; LoadSchedule has already set m_row and
  // m_setWeekdays by now.
  if (!m_pType) return;
  // Clearing first means that a form without a type, or with one the list does not offer, shows no
  // selection instead of the previous schedule's type.
  m_pType->SetSelection(wxNOT_FOUND);
  if (f.m_pType)
    for (unsigned i = 0; i < m_pType->GetCount(); ++i)
      if (reinterpret_cast<uintptr_t>(m_pType->GetClientData(i)) == f.m_pType->GetID()) m_pType->SetSelection(int(i));
  m_pAt->SetValue(ToWx(f.m_tmAt));
  m_pFrom->SetValue(ToWx(f.m_tmFrom));
  m_pRepeat->SetValue(f.m_bRepeat);
  m_pInterval->SetSelection(wxNOT_FOUND);
  // A form without an interval shows Hour, so ticking Repeat starts from a usable choice.
  const SCHEDULE_INTERVAL* interval = f.m_pInterval ? f.m_pInterval : &SCHEDULE_INTERVAL::Hour;
  for (unsigned i = 0; i < m_pInterval->GetCount(); ++i)
    if (reinterpret_cast<uintptr_t>(m_pInterval->GetClientData(i)) == interval->GetID())
      m_pInterval->SetSelection(int(i));
  m_pEvery->ChangeValue(wxString::FromUTF8(f.m_strEvery));
  for (int i = 0; i < 7; ++i) m_pDays[i]->SetValue(f.m_aDays[size_t(i)]);
  m_pUntil->SetValue(f.m_bUntil);
  const int64_t now = IOstrelSchedClock::Get().Now();
  // Without an end the current time is remembered, so ticking Until later proposes now instead of
  // the end of the schedule shown before.
  m_tmEndTime = f.m_bUntil ? f.m_tmUntilTime : now;
  m_tmEndDate = f.m_bUntil ? f.m_tmUntilDate : now;
  // The pickers must be set before OnUntil runs. With Until unticked it copies their values into
  // m_tmEndTime and m_tmEndDate, and leftovers from the last schedule would overwrite the values
  // just stored.
  m_pEndTime->SetValue(ToWx(m_tmEndTime));
  m_pEndDate->SetValue(ToWx(m_tmEndDate));
  OnUntil();
  m_pEndProc->ChangeValue(wxString::FromUTF8(f.m_strEndProc));
  m_pTrim->SetValue(f.m_bTrim);
  m_pKeepMax->ChangeValue(wxString::FromUTF8(f.m_strKeepMax));
}

void CDialogOstrelSchedule::OnUntil() {
  if (!m_pUntil) return;
  if (m_pUntil->GetValue()) {
    // Brings back the remembered end: unticking an end of 5 March 18:00 blanks the date, and
    // ticking again shows 5 March 18:00.
    m_pEndTime->SetValue(ToWx(m_tmEndTime));
    m_pEndDate->SetValue(ToWx(m_tmEndDate));
  } else {
    // Keep what the pickers held, then show the end empty.
    if (m_pEndDate->GetValue().IsValid()) {
      m_tmEndDate = FromWx(m_pEndDate->GetValue(), m_tmEndDate);
      m_tmEndTime = FromWx(m_pEndTime->GetValue(), m_tmEndTime);
    }
    m_pEndDate->SetValue(NoDate());
  }
}

// ---- links -----------------------------------------------------------------------------

void CDialogOstrelSchedule::RetrieveNodeReferences(int32_t schedOid) {
  // Emptied before either early return, so a failed connection leaves no links rather than those
  // of the previous schedule.
  m_pNodeLinks->ResetRows();
  m_pRsLinks->ResetRows();
  if (schedOid == -1) return;
  COstrelSchedRepository rep(0);
  if (!rep) return;
  // The tables borrow the repository's connection for the retrieval alone. It is cleared again
  // because rep goes out of scope at the end of this method.
  m_pNodeLinks->SetTransObject(rep.get());
  m_pNodeLinks->RetrieveBySchedOid(schedOid);
  m_pNodeLinks->ClearTransObject();
  m_pRsLinks->SetTransObject(rep.get());
  m_pRsLinks->RetrieveBySchedOid(schedOid);
  m_pRsLinks->ClearTransObject();
}

bool CDialogOstrelSchedule::HasSingleNodeReference() const {
  // The two counts are judged separately: one node link beside three result-set links still counts
  // as single, just as GetSingleLink decides it.
  return m_pNodeLinks->RowCount() == 1 || m_pRsLinks->RowCount() == 1;
}

bool CDialogOstrelSchedule::GetSingleLink(int32_t& nodeNo, std::string& syncCd, std::string& taskCd,
                                          int32_t& side) const {
  // The node link is looked at first and wins if both tables hold one row. When neither does, the
  // outputs keep what the caller put in them.
  if (m_pNodeLinks->RowCount() == 1) {
    const auto* r = m_pNodeLinks->GetRow(0);
    nodeNo = r->node_no;
    syncCd = r->sync_cd;
    taskCd = r->task_type_cd;
    side = -1;
    return true;
  }
  if (m_pRsLinks->RowCount() == 1) {
    const auto* r = m_pRsLinks->GetRow(0);
    nodeNo = r->node_no;
    syncCd = r->sync_cd;
    taskCd = r->task_type_cd;
    // The side of a result-set link is the scheduler's to know; the first
    // stands in until it lists the schedule.
    side = 0;
    return true;
  }
  return false;
}

// ---- reading the fields ------------------------------------------------------------------

tagScheduleForm CDialogOstrelSchedule::GetForm() const {
  tagScheduleForm f;
  // Without the window the caller gets a default-constructed form.
  if (!m_pType) return f;
  const int type = m_pType->GetSelection();
  // No selection becomes a null type, and likewise a null interval below; judging them is left to
  // the form's own Validate.
  f.m_pType = type == wxNOT_FOUND
                  ? nullptr
                  : &SCHEDULE_TYPE::GetFromID(uint32_t(reinterpret_cast<uintptr_t>(m_pType->GetClientData(unsigned(type)))));
  const int64_t now = IOstrelSchedClock::Get().Now();
  f.m_tmAt = FromWx(m_pAt->GetValue(), now);
  f.m_tmFrom = FromWx(m_pFrom->GetValue(), now);
  f.m_bRepeat = m_pRepeat->GetValue();
  const int interval = m_pInterval->GetSelection();
  f.m_pInterval = interval == wxNOT_FOUND ? nullptr
                                          : &SCHEDULE_INTERVAL::GetFromID(uint32_t(
                                                reinterpret_cast<uintptr_t>(m_pInterval->GetClientData(unsigned(interval)))));
  f.m_strEvery = m_pEvery->GetValue().utf8_string();
  for (int i = 0; i < 7; ++i) f.m_aDays[size_t(i)] = m_pDays[i]->GetValue();
  f.m_bUntil = m_pUntil->GetValue();
  // With Until unticked the date picker is blank, so m_tmUntilDate gets the remembered date. The
  // pair means an end only when m_bUntil is set.
  f.m_tmUntilTime = FromWx(m_pEndTime->GetValue(), m_tmEndTime);
  f.m_tmUntilDate = FromWx(m_pEndDate->GetValue(), m_tmEndDate);
  f.m_strEndProc = m_pEndProc->GetValue().utf8_string();
  f.m_bTrim = m_pTrim->GetValue();
  f.m_strKeepMax = m_pKeepMax->GetValue().utf8_string();
  return f;
}

int32_t CDialogOstrelSchedule::Validate(Row& row, OstrelWeekdaySet& weekdays, wxWindow*& control, uint32_t flags) {
  // Cleared first, so the caller sees a null control on success and on a silent failure, and has
  // nothing to focus.
  control = nullptr;
  std::string text;
  int id = 0;
  // Reads the controls afresh at each call. The form reports a failure as a message and the id of
  // the control at fault.
  const int32_t rc = GetForm().Validate(row, weekdays, text, id, IOstrelSchedClock::Get());
  if (rc == 0) return 0;
  if (!(flags & VALIDATE_SILENT)) {
    CQVMsg::Get().SetLastDisplayMessage(MSGTYPE::INFORMATION, text.c_str(), "Schedule",
                                        qvmb::MB_OK | qvmb::MB_ICONINFORMATION, "Validate", -1);
    control = FindWindow(id);
  }
  return -1;
}

bool CDialogOstrelSchedule::IsModified() {
  if (!m_pType) return false;
  Row row;
  OstrelWeekdaySet days;
  wxWindow* control = nullptr;
  // Fields that do not make a valid row cannot match the saved one, so they count as modified. The
  // silent flag keeps this question from recording a message.
  if (Validate(row, days, control, VALIDATE_SILENT) != 0) return true;
  const Row& w = m_row;
  if (!SameText(row.ind_sched_type_cd, row.sched_type_cd, w.ind_sched_type_cd, w.sched_type_cd)) return true;
  // Day ticks survive a change of type, although they are hidden then. They count as a change only
  // for a weekly schedule.
  if (&SCHEDULE_TYPE::GetFromCD(row.sched_type_cd) == &SCHEDULE_TYPE::Weekly && days != m_setWeekdays) return true;
  if (!SameStamp(row.ind_start_dtm, row.start_dtm, w.ind_start_dtm, w.start_dtm)) return true;
  if (!SameText(row.ind_sched_interval_cd, row.sched_interval_cd, w.ind_sched_interval_cd, w.sched_interval_cd))
    return true;
  // The number matters only with an interval: once Repeat is off in both rows, a leftover value
  // must not mark the schedule as modified.
  if (row.ind_sched_interval_cd != SQL_NULL_DATA &&
      !SameValue(row.ind_interval_val, row.interval_val, w.ind_interval_val, w.interval_val))
    return true;
  if (!SameStamp(row.ind_end_dtm, row.end_dtm, w.ind_end_dtm, w.end_dtm)) return true;
  // An empty procedure and none are the same.
  const std::string proc = row.ind_run_end_proc_name == SQL_NULL_DATA ? "" : row.run_end_proc_name;
  const std::string saved = w.ind_run_end_proc_name == SQL_NULL_DATA ? "" : w.run_end_proc_name;
  if (proc != saved) return true;
  const bool trim = row.run_history_trim_ind != 0;
  // A saved null reads as not trimming, the same as a saved 0.
  const bool savedTrim = w.ind_run_history_trim_ind != SQL_NULL_DATA && w.run_history_trim_ind != 0;
  if (trim != savedTrim) return true;
  // The number of days is compared only while trimming is on; without it a changed number has no
  // effect.
  if (trim && !SameValue(row.ind_run_history_max_days, row.run_history_max_days, w.ind_run_history_max_days,
                         w.run_history_max_days))
    return true;
  return false;
}

// ---- idle update ---------------------------------------------------------------------------

std::string CDialogOstrelSchedule::GetNodeText() const { return m_pNode ? m_pNode->GetLabel().utf8_string() : ""; }
// The label itself is the record of what was last shown; UpdateControls compares new texts with
// it. Before the window exists the text is empty.
std::string CDialogOstrelSchedule::GetTaskText() const { return m_pTask ? m_pTask->GetLabel().utf8_string() : ""; }
std::string CDialogOstrelSchedule::GetNextRunText() const {
  return m_pNextRun ? m_pNextRun->GetLabel().utf8_string() : "";
}
std::string CDialogOstrelSchedule::GetStatusText() const {
  return m_pStatus ? m_pStatus->GetLabel().utf8_string() : "";
}

void CDialogOstrelSchedule::UpdateControls() {
  // Called for each UI update event, hence often. Labels, layout and images are therefore touched
  // only when they change.
  if (!m_pType || !m_pOwner) return;
  const bool valid = m_pOwner->IsNewOrValidItem();
  for (wxWindow* w : std::initializer_list<wxWindow*>{m_pType, m_pAt, m_pFrom, m_pRepeat, m_pUntil, m_pEndProc, m_pTrim})
    w->Enable(valid);
  // The dependent fields need both a usable item and their own tick; the same pattern follows for
  // Until and Trim.
  const bool repeat = valid && m_pRepeat->GetValue();
  m_pEvery->Enable(repeat);
  m_pEverySpin->Enable(repeat);
  m_pInterval->Enable(repeat);
  const bool until = valid && m_pUntil->GetValue();
  m_pEndTime->Enable(until);
  m_pEndDate->Enable(until);
  const bool trim = valid && m_pTrim->GetValue();
  m_pKeepMax->Enable(trim);
  m_pKeepMaxSpin->Enable(trim);
  // The weekdays only mean something for a weekly schedule; their ticks stay.
  const int type = m_pType->GetSelection();
  const bool weekly =
      type != wxNOT_FOUND && reinterpret_cast<uintptr_t>(m_pType->GetClientData(unsigned(type))) ==
                                 SCHEDULE_TYPE::Weekly.GetID();
  // Layout runs only when the group appears or disappears, not on each update.
  if (m_pOnGroup->IsShown() != weekly) {
    m_pOnGroup->Show(weekly);
    for (wxCheckBox* day : m_pDays) day->Show(weekly);
    Layout();
  }
  for (wxCheckBox* day : m_pDays) day->Enable(valid);

  COstrelScheduler* s = COstrelScheduler::Exists() ? COstrelScheduler::Get() : nullptr;
  const bool single = HasSingleNodeReference();
  for (wxWindow* w : std::initializer_list<wxWindow*>{m_pItemGroup, m_pNode, m_pTask, m_pNextRun}) w->Enable(single);
  std::string node, task, next, status;
  const int32_t oid = int32_t(m_pOwner->GetItemOid());
  int32_t nodeNo = -1, side = -1;
  std::string syncCd, taskCd;
  if (single && GetSingleLink(nodeNo, syncCd, taskCd, side)) {
    // The node comes from the scheduler's host. Without a scheduler, a host or a matching node,
    // the text says that the comparison is not open.
    NODE* n = s && s->GetHost() ? s->GetHost()->GetNodeFromNodeNo(nodeNo) : nullptr;
    if (n) n->GetDisplayName(node, 0);
    else node = "(DBMS comparison is not open)";
    tagScheduleInfo info;
    info.key = tagScheduledAK(n, SYNCID::GetFromCD(syncCd.c_str()), TASK_TYPE::GetFromCD(taskCd.c_str()), side);
    if (s && n && oid >= 0) {
      // The scheduler's entry knows the side of a result-set link.
      ScheduleInfoList listed;
      s->GetNodeSchedules(n, listed);
      for (const tagScheduleInfo& e : listed)
        if (e.schedOid == oid) info.key = e.key;
    }
    task = info.GetTaskLabel();
    if (s && oid >= 0) {
      std::string when;
      s->GetNextRun(oid, when);
      if (!when.empty()) next = QVFormatMessage("Next run %1!s!", {when});
    }
  }
  // The status does not depend on the single link: a saved schedule attached to several tasks
  // still shows it.
  if (s && m_pOwner->IsValidItem() && oid >= 0) status = s->GetStatus(oid).GetLabel();
  auto set = [](wxStaticText* t, const std::string& text) {
    // Setting an equal text would repaint the label on each update.
    if (t->GetLabel().utf8_string() != text) t->SetLabel(wxString::FromUTF8(text));
  };
  // Must be worked out before the labels are set, because GetNodeText and GetTaskText read those
  // labels; afterwards the comparison would find no difference.
  const bool images = GetNodeText() != node || GetTaskText() != task || !m_bImagesShown;
  set(m_pNode, node);
  set(m_pTask, task);
  set(m_pNextRun, next);
  set(m_pStatus, status);
  if (images) {
    // The node's image and the kind's, the default image without them.
    ImageInfo info;
    // One info serves both pictures, since GetNodeImage and GetTaskImage each begin by setting the
    // default image.
    GetNodeImage(info);
    ShowImage(m_pNodeImage, info);
    GetTaskImage(info);
    ShowImage(m_pTaskImage, info);
    m_bImagesShown = true;
  }
  // Without a single link the pictures are hidden, while the texts beside them are emptied and
  // disabled.
  m_pNodeImage->Show(single);
  m_pTaskImage->Show(single);
}

// ---- images ----------------------------------------------------------------------------

void CDialogOstrelSchedule::GetNodeImage(ImageInfo& info) const {
  // Set before the first early return, so the caller has a usable image id on each path.
  info.set(IMAGE_DEFAULT, 0);
  int32_t nodeNo = -1, side = -1;
  std::string syncCd, taskCd;
  if (!GetSingleLink(nodeNo, syncCd, taskCd, side)) return;
  COstrelScheduler* s = COstrelScheduler::Exists() ? COstrelScheduler::Get() : nullptr;
  NODE* n = s && s->GetHost() ? s->GetHost()->GetNodeFromNodeNo(nodeNo) : nullptr;
  // Sets the default again after a failed call, whatever that call left in info.
  if (n && !n->GetImageInfo(info)) info.set(IMAGE_DEFAULT, 0);
}

void CDialogOstrelSchedule::GetTaskImage(ImageInfo& info) const {
  info.set(IMAGE_DEFAULT, 0);
  int32_t nodeNo = -1, side = -1;
  std::string syncCd, taskCd;
  if (!GetSingleLink(nodeNo, syncCd, taskCd, side)) return;
  // The picture follows the kind code of the link, not its task code; an id of -1 stands for a
  // kind without an image and keeps the default.
  const uint32_t image = SYNCID::GetFromCD(syncCd.c_str()).GetImageID();
  if (image != static_cast<uint32_t>(-1)) info.set(image, 0);
}

void CDialogOstrelSchedule::ShowImage(wxStaticBitmap* where, const ImageInfo& info) {
  wxImageList* list = getImageList(true);
  const int at = getImage(info.getImageID(), true);
  // Blanks the picture when there is no list or no matching entry, so the image of the item shown
  // before does not remain.
  if (!list || at < 0) {
    where->SetBitmap(wxNullBitmap);
    return;
  }
  where->SetBitmap(list->GetBitmap(at));
}
