/*
 * Shows the counts of a comparison tree as rows of a property grid and lets two of the tree's
 * settings, the kept objects and the highest number of active comparisons, be changed there.
 * OnInitWnd builds the rows once and registers them in m_vRows under a text key; afterwards
 * UpdateInfo writes new counts into these same rows and shows or hides the optional ones. The tree
 * is fetched from the view at each use, and the methods allow for there being none. Changed
 * settings go straight to the tree, and OnNodeChanged brings the tree's values back into the
 * lists.
 */
#include "tlymcmpu/grid/wndostrelpropertygridcmptree.h"

#include <algorithm>
#include <cctype>
#include <set>

#include <wx/stattext.h>

#include "qvcom/base/qvformat.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/report/qvmsgtype.h"
#include "qvcomu/controls/qvcomboboxvariants.h"
#include "qvcomu/controls/qvpropertygridtypes.h"
#include "tlymcmp/tree/cmptreefilter.h"
#include "tlymcmp/tree/ostrelcmptree.h"
#include "tlymcmpu/cmplist/listctrlostrelcmptree.h"
#include "tlymcmpu/view/wndostrelcmptree.h"
#include "tlymcom/vocab/syncvocab.h"
#include "tlymcom/vocab/tasktype.h"
#include "tlymcomu/types/itemtype.h"

namespace {

const char* const kRoutineEditEnd = "OnMaxThreadCountEditEnd";
const char* const kMaxActiveCaption = "Invalid Max Active Value";
// The bounds are spelled out in this text, so it has to be kept in step with MAX_ACTIVE_MIN and
// MAX_ACTIVE_MAX, which ParseMaxActive tests.
const char* const kMaxActiveRange = "Please enter a number between 1 and 128 for max active";

// A negative count leaves the cell blank, while zero is shown as "0".
std::string CountText(int64_t v) { return v < 0 ? std::string() : std::to_string(v); }

// The label of a Max Active entry: a share with its count on this machine.
std::string MaxActiveLabel(int16_t value) {
  // A plain count is its own label. Only a virtual code is resolved: a share named N that comes to
  // 4 here reads "N (4)".
  if (!MAX_ACTIVE::IsVirtual(value)) return std::to_string(value);
  const MAX_ACTIVE& share = MAX_ACTIVE::GetFromCode(value);
  return std::string(share.GetName()) + " (" + std::to_string(share.GetResolvedCount()) + ")";
}


}  // namespace

CWndOstrelPropertyGridCmpTree::CWndOstrelPropertyGridCmpTree(CWndOstrelPropertyPane* pane, CWndOstrelCmpTree* view)
    : CWndOstrelPropertyGrid(pane), m_pView(view) {}

CWndOstrelPropertyGridCmpTree::~CWndOstrelPropertyGridCmpTree() = default;

const PROPERTIES_TYPE& CWndOstrelPropertyGridCmpTree::GetPropertiesType() const { return PROPERTIES_TYPE::MAIN; }

// The returned pointer points into out and holds only while the caller keeps that string
// unchanged. Without a tree the text is empty.
const char* CWndOstrelPropertyGridCmpTree::GetClassType(std::string& out) const {
  COstrelCmpTree* tree = GetCmpTree();
  return (out = tree ? tree->GetSyncID().GetCD() : "").c_str();
}

COstrelCmpTree* CWndOstrelPropertyGridCmpTree::GetCmpTree() const { return m_pView ? m_pView->GetCmpTree() : nullptr; }

// ---- rows ---------------------------------------------------------------------------------------

std::string CWndOstrelPropertyGridCmpTree::StatusKey(const TASK_STATUS& status) {
  // The prefix keeps a status row apart from a row of the same label in another category, since
  // Find returns the first match. OnInitWnd must pass the same prefix to AddRow, or the counts
  // would find no row.
  return std::string("Status/") + status.GetDescription();
}

// Makes the text windows as children of the grid, inserts the item and records both. A one-sided
// row gets no second window, which is why SetRow and GetValueText test for it. The returned
// reference points into m_vRows and holds only as long as the vector does not reallocate.
CWndOstrelPropertyGridCmpTree::tagRow& CWndOstrelPropertyGridCmpTree::AddRow(uint32_t category, const char* label,
                                                                             bool twoSides, bool shown,
                                                                             const char* keyPrefix) {
  tagRow row;
  row.category = category;
  row.label = label;
  row.key = std::string(keyPrefix) + label;
  for (int s = 0; s < (twoSides ? 2 : 1); ++s) row.value[s] = new wxStaticText(this, wxID_ANY, "");
  const uint32_t flags = shown ? IIF_SHOW : 0;
  row.item = twoSides ? InsertItem(category, label, *row.value[0], *row.value[1], flags)
                      : InsertItem(category, label, *row.value[0], flags);
  m_vRows.push_back(row);
  return m_vRows.back();
}

// Compares with the key and not with the label on screen, so a status row is found only by what
// StatusKey returns.
CWndOstrelPropertyGridCmpTree::tagRow* CWndOstrelPropertyGridCmpTree::Find(const std::string& label) {
  for (tagRow& r : m_vRows)
    if (r.key == label) return &r;
  return nullptr;
}

const CWndOstrelPropertyGridCmpTree::tagRow* CWndOstrelPropertyGridCmpTree::Find(const std::string& label) const {
  // Shares the search with the other overload; dropping const does no harm because that search
  // changes nothing.
  return const_cast<CWndOstrelPropertyGridCmpTree*>(this)->Find(label);
}

// An unknown key is ignored, and so is v1 for a row with one side.
void CWndOstrelPropertyGridCmpTree::SetRow(const std::string& label, int64_t v0, int64_t v1) {
  tagRow* r = Find(label);
  if (!r) return;
  if (r->value[0]) r->value[0]->SetLabel(CountText(v0));
  if (r->value[1]) r->value[1]->SetLabel(CountText(v1));
}

void CWndOstrelPropertyGridCmpTree::ShowRow(const std::string& label, bool show) {
  tagRow* r = Find(label);
  // Leaving early when nothing changes is important, because UpdateInfo and the idle pass call
  // this again and again and each Recalc lays out the whole grid.
  if (!r || IsShowItem(r->category, r->item) == show) return;
  ShowItem(r->category, r->item, show);
  // A category hidden at creation comes out with its first shown row. Hiding the row later does
  // not hide the category.
  if (show) ShowCategory(r->category, true);
  // The rows below, and their windows, move with it.
  Recalc(0, 0, true);
}

std::string CWndOstrelPropertyGridCmpTree::GetValueText(const std::string& label, int side) const {
  const tagRow* r = Find(label);
  return r && r->value[side & 1] ? r->value[side & 1]->GetLabel().utf8_string() : std::string();
}

const wxWindow* CWndOstrelPropertyGridCmpTree::GetValueWindow(const std::string& label) const {
  const tagRow* r = Find(label);
  return r ? r->value[0] : nullptr;
}

bool CWndOstrelPropertyGridCmpTree::IsRowShown(const std::string& label) const {
  const tagRow* r = Find(label);
  return r && IsShowItem(r->category, r->item);
}

std::string CWndOstrelPropertyGridCmpTree::GetRowsTitle() const {
  COstrelCmpTree* tree = GetCmpTree();
  // The counts are added only when the tree reports a filtered row count other than zero. With 12
  // items visible out of 100 the title ends in "(12/100)", taken from the first and third
  // arguments.
  if (!tree || tree->GetFilteredRowCount() == 0) return "Items Having Rows";
  return QVFormatMessage("Items Having Rows (%1!d!/%3!d!)",
                         {int64_t(CListCtrlOstrelCmpTree::VisibleCount(tree)), int64_t(tree->GetFilteredRowCount()),
                          int64_t(tree->GetAllCount())});
}

// True when the tree's row filter uses at least one of the given bits. Such a row is shown even at
// a count of zero, so that the user can see the filter that is in force.
bool CWndOstrelPropertyGridCmpTree::Filtered(uint32_t bits) const {
  COstrelCmpTree* tree = GetCmpTree();
  return tree && bits && (tree->GetRowFilterMask() & bits) != 0;
}

// ---- creation -----------------------------------------------------------------------------------

void CWndOstrelPropertyGridCmpTree::OnInitWnd() {
  CWndOstrelPropertyGrid::OnInitWnd();
  // The 20 rows added below fit into the reserved 40, so no append moves the rows already there.
  m_vRows.reserve(40);
  // The title is a callback, so its counts are worked out when the grid asks for them and not
  // fixed at creation.
  m_nCatRows = AddCategory(
      [this](std::string& t) -> const char* {
        t = GetRowsTitle();
        return t.c_str();
      },
      0, catOptionDflt);
  AddRow(m_nCatRows, "New", true);
  for (const char* label : {"Different", "Same", "Empty", "Not Compared", "All"}) AddRow(m_nCatRows, label, false);

  m_nCatCols = AddCategory("Items Having Columns", 0, catOptionDflt);
  // The column and update rows start hidden along with their categories; ShowRow brings both out
  // once a count or a filter calls for them.
  AddRow(m_nCatCols, "New Columns", true, false);
  AddRow(m_nCatCols, "Ignore", false, false);
  AddRow(m_nCatCols, "Exclude Sel", true, false);
  m_nCatUpd = AddCategory("Items Updated Having", 0, catOptionDflt);
  for (const SYNCITEM_UPDTYPE* t : {&SYNCITEM_UPDTYPE::Del, &SYNCITEM_UPDTYPE::Ins, &SYNCITEM_UPDTYPE::Upd})
    AddRow(m_nCatUpd, t->GetLabel(true), true, false);
  AddRow(m_nCatUpd, "Errors", true, false);
  ShowCategory(m_nCatCols, false);
  ShowCategory(m_nCatUpd, false);

  // Paused counts too but has no row.
  m_nCatStatus = AddCategory("Status", 0, catOptionDflt);
  COstrelCmpTree* tree = GetCmpTree();
  for (const TASK_STATUS* s : {&TASK_STATUS::ACTIVE, &TASK_STATUS::PENDING, &TASK_STATUS::Complete,
                               &TASK_STATUS::CompleteInsUpdPass, &TASK_STATUS::Canceled, &TASK_STATUS::ERR,
                               &TASK_STATUS::ALL}) {
    // Only this status can start hidden. UpdateInfo decides on it from then on, while the canceled
    // and error rows are settled in the idle pass.
    const bool optional = s == &TASK_STATUS::CompleteInsUpdPass;
    AddRow(m_nCatStatus, s->GetDescription(), false, !optional || (tree && tree->GetTaskStatusCount(*s) > 0), "Status/");
  }

  m_pMaxActive = new CQVComboBoxGrid;
  m_pMaxActive->Create(this, ID_MAX_ACTIVE, wxDefaultPosition, wxDefaultSize, 0);
  m_pMaxActive->SetMaxLength(3);
  FillMaxActive();
  m_pKeepObjects = new CQVComboBoxGrid;
  m_pKeepObjects->Create(this, ID_KEEP_OBJECTS, wxDefaultPosition, wxDefaultSize, wxCB_READONLY);
  // Each entry carries the numeric id, which OnKeepCmpObjCdChange turns back into a code for the
  // tree.
  for (const KEEP_CMP_OBJ* k : {&KEEP_CMP_OBJ::YES, &KEEP_CMP_OBJ::NO, &KEEP_CMP_OBJ::IF_DIFF})
    m_pKeepObjects->AddItem(k->GetLabel(), QVComboItemData(intptr_t(k->GetID())));
  m_nCatCmp = AddCategory("Comparisons", 0, catOptionDflt);
  InsertItem(m_nCatCmp, "Keep Objects", *m_pKeepObjects);
  InsertItem(m_nCatCmp, "Max Active", *m_pMaxActive);
  // One handler serves both lists and passes on events with another id.
  Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& e) {
    if (e.GetId() == ID_MAX_ACTIVE)
      OnMaxThreadCountChange();
    else if (e.GetId() == ID_KEEP_OBJECTS)
      OnKeepCmpObjCdChange();
    else
      e.Skip();
  });
  // The values are filled in last, when the rows and controls they go into exist.
  OnNodeChanged(nullptr);
  UpdateInfo();
  Recalc(0, 0, true);
}

void CWndOstrelPropertyGridCmpTree::FillMaxActive() {
  COstrelCmpTree* tree = GetCmpTree();
  // The set sorts the entries and drops doubles, so a default equal to one of the fixed counts
  // appears once.
  std::set<int16_t> values;
  for (const MAX_ACTIVE* m : MAX_ACTIVE::GetValues()) values.insert(m->GetCode());
  values.insert(tree ? tree->GetPropertiesMaxThreadCountDefault() : COstrelCmpTree::GetPropertiesMaxThreadCountDefault());
  for (int16_t v : {1, 2, 4, 8, 16, 24, 30}) values.insert(v);
  m_pMaxActive->ResetContent();
  // The reset has removed a typed entry too. If the flag stayed set, SelectMaxActive would delete
  // a regular entry in its place.
  m_bTypedEntry = false;
  for (int16_t v : values) m_pMaxActive->AddItem(MaxActiveLabel(v).c_str(), QVComboItemData(v));
}

// ---- the settings ---------------------------------------------------------------------------------

void CWndOstrelPropertyGridCmpTree::SelectMaxActive(int16_t setting) {
  // While m_bTypedEntry is set, entry 0 is a typed count that the regular list does not have.
  // There is at most one such entry.
  if (!m_pMaxActive) return;
  const int at = m_pMaxActive->FindItemDataPtr(QVComboItemData(setting));
  if (at >= 0) {
    // Choosing a regular entry drops the typed one, and the entries behind it move up by one:
    // found at 5, it is selected at 4. At index 0 the typed entry itself is wanted and stays.
    if (m_bTypedEntry && at != 0) {
      m_pMaxActive->Delete(0);
      m_bTypedEntry = false;
      m_pMaxActive->SetCurSel(at - 1);
    } else {
      m_pMaxActive->SetCurSel(at);
    }
    return;
  }
  // A count of no entry shows as a typed first entry.
  if (m_bTypedEntry) m_pMaxActive->Delete(0);
  m_pMaxActive->Insert(0, std::to_string(setting).c_str(), QVComboItemData(setting));
  m_bTypedEntry = true;
  m_pMaxActive->SetCurSel(0);
}

void CWndOstrelPropertyGridCmpTree::SelectKeepObjects() {
  COstrelCmpTree* tree = GetCmpTree();
  if (!m_pKeepObjects || !tree) return;
  const std::string code = tree->GetPropertiesKeepCmpObjCD();
  // An empty code clears the selection instead of showing a value the tree does not hold.
  if (code.empty()) {
    m_pKeepObjects->SetCurSel(-1);
    return;
  }
  const KEEP_CMP_OBJ& keep = KEEP_CMP_OBJ::GetKeepCmpObj(code.c_str());
  int at = keep.GetID() != KEEP_CMP_OBJ::NONE.GetID() ? m_pKeepObjects->FindItemDataPtr(QVComboItemData(intptr_t(keep.GetID())))
                                                        : -1;
  // A code of no known value still shows, as itself.
  if (at < 0) {
    at = -1;
    // An entry added for this code by an earlier call is used again, so repeated calls do not fill
    // the list with copies.
    for (int i = 0; i < int(m_pKeepObjects->GetCount()); ++i)
      if (m_pKeepObjects->GetItemText(i) == code) at = i;
    if (at < 0) at = m_pKeepObjects->AddItem(code.c_str(), QVComboItemData(-1));
  }
  m_pKeepObjects->SetCurSel(at);
}

// Both settings belong to the whole tree, so the node is not looked at and may be null, as in the
// call from OnInitWnd.
void CWndOstrelPropertyGridCmpTree::OnNodeChanged(const NODE*) {
  COstrelCmpTree* tree = GetCmpTree();
  if (!IsCreated() || !tree) return;
  SelectKeepObjects();
  SelectMaxActive(tree->GetPropertiesMaxThreadCount());
  if (m_pKeepObjects) m_pKeepObjects->Refresh();
  if (m_pMaxActive) m_pMaxActive->Refresh();
}

// Only a negative code brings up the message. The code is handed back unchanged, so a call can be
// wrapped in this without losing its result.
int32_t CWndOstrelPropertyGridCmpTree::ShowStatus(int32_t rc, const char* routine) {
  if (rc < 0)
    CQVMsg::DisplayMessage(MSGTYPE::ERR, "The setting could not be stored.", "Comparisons", qvmb::MB_OK, routine, this);
  return rc;
}

void CWndOstrelPropertyGridCmpTree::OnKeepCmpObjCdChange() {
  COstrelCmpTree* tree = GetCmpTree();
  if (!tree || !m_pKeepObjects) return;
  const int sel = m_pKeepObjects->GetSelection();
  const intptr_t id = sel >= 0 ? m_pKeepObjects->GetItemData(sel) : -1;
  // Stays null when nothing is selected or the entry's id is none of the known ones, and is then
  // passed on as null.
  const char* code = nullptr;
  for (const KEEP_CMP_OBJ* k : {&KEEP_CMP_OBJ::YES, &KEEP_CMP_OBJ::NO, &KEEP_CMP_OBJ::IF_DIFF})
    if (intptr_t(k->GetID()) == id) code = k->GetCD();
  ShowStatus(tree->UpdatePropertiesKeepCmpObjCd(code), "OnKeepCmpObjCdChange");
}

// Handles a pick from the list; typed counts come through OnMaxThreadCountEditEnd. The entry's
// data is stored and not its label, so a share goes to the tree as its code and not as the count
// it resolves to here.
void CWndOstrelPropertyGridCmpTree::OnMaxThreadCountChange() {
  COstrelCmpTree* tree = GetCmpTree();
  if (!tree || !m_pMaxActive) return;
  const int sel = m_pMaxActive->GetSelection();
  if (sel < 0) return;
  ShowStatus(tree->UpdatePropertiesMaxThreadCount(int16_t(m_pMaxActive->GetItemData(sel))), "OnMaxThreadCountChange");
}

// Reads the leading digits of the trimmed text and takes no notice of what follows them, so " 16
// x" gives 16. On failure the result is -1 with a message set, and count keeps its former value.
int32_t CWndOstrelPropertyGridCmpTree::ParseMaxActive(const std::string& typed, int16_t& count, std::string& message) {
  const size_t b = typed.find_first_not_of(" \t\r\n");
  const std::string text = b == std::string::npos ? std::string() : typed.substr(b, typed.find_last_not_of(" \t\r\n") - b + 1);
  message.clear();
  if (text.empty()) return message = kMaxActiveRange, -1;
  size_t digits = 0;
  while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) ++digits;
  if (digits == 0) {
    // Names the characters before the first digit: "ab12" reports "ab", and a text without digits
    // is reported whole.
    size_t bad = 0;
    while (bad < text.size() && !std::isdigit(static_cast<unsigned char>(text[bad]))) ++bad;
    return message = QVFormatMessage("The following characters are not valid: %1!s!", {text.substr(0, bad)}), -1;
  }
  // More than three digits is out of range whatever they say.
  const long n = digits > 3 ? MAX_ACTIVE_MAX + 1 : std::stol(text.substr(0, digits));
  // At this point n comes from at most three digits or is one above the maximum, so neither the
  // conversion nor the cast to int16_t can overflow.
  if (n < MAX_ACTIVE_MIN || n > MAX_ACTIVE_MAX) return message = kMaxActiveRange, -1;
  count = int16_t(n);
  return 0;
}

int32_t CWndOstrelPropertyGridCmpTree::OnMaxThreadCountEditEnd() {
  COstrelCmpTree* tree = GetCmpTree();
  if (!tree || !m_pMaxActive) return 0;
  const std::string typed = m_pMaxActive->GetValue().utf8_string();
  // The comparison with the selected label has to come before parsing, because the label of a
  // share starts with its name and would be refused as invalid characters.
  const int sel = m_pMaxActive->GetSelection();
  // Nothing typed: the text is still the selected entry's.
  if (sel >= 0 && m_pMaxActive->GetItemText(sel) == typed) return 0;
  int16_t count = 0;
  std::string message;
  if (ParseMaxActive(typed, count, message) < 0) {
    CQVMsg::DisplayMessage(MSGTYPE::ERR, message.c_str(), kMaxActiveCaption, qvmb::MB_OK, kRoutineEditEnd, this);
    return -1;
  }
  const int32_t rc = tree->UpdatePropertiesMaxThreadCount(count);
  // A result with the bit 0x1000 set counts as a failure even when it is not negative. It is
  // turned into -1, as ShowStatus would otherwise stay silent.
  if (rc < 0 || (rc & 0x1000)) {
    ShowStatus(rc < 0 ? rc : -1, kRoutineEditEnd);
    return -1;
  }
  // The list follows only once the tree has taken the count; one without an entry of its own
  // becomes the typed entry.
  SelectMaxActive(count);
  return 0;
}

long CWndOstrelPropertyGridCmpTree::OnEditEnd(wxWindow* combo, int key) {
  if (combo && combo == m_pMaxActive) {
    // A result other than zero is returned at once, so the base class does not get to handle the
    // end of an edit that was refused.
    if (const int32_t rc = OnMaxThreadCountEditEnd()) return rc;
  }
  return CWndOstrelPropertyGrid::OnEditEnd(combo, key);
}

// ---- counts ---------------------------------------------------------------------------------------

void CWndOstrelPropertyGridCmpTree::UpdateInfo() {
  COstrelCmpTree* tree = GetCmpTree();
  // The rows do not exist until OnInitWnd has built them, so an earlier call leaves here.
  if (!IsCreated() || !tree || m_vRows.empty()) return;
  using namespace cmptreefilter;
  for (const TASK_STATUS* s : {&TASK_STATUS::ACTIVE, &TASK_STATUS::PENDING, &TASK_STATUS::Complete,
                               &TASK_STATUS::CompleteInsUpdPass, &TASK_STATUS::Canceled, &TASK_STATUS::ERR})
    SetRow(StatusKey(*s), tree->GetTaskStatusCount(*s));
  SetRow(StatusKey(TASK_STATUS::ALL), int64_t(tree->GetAllCount()));
  const int32_t pass = tree->GetTaskStatusCount(TASK_STATUS::CompleteInsUpdPass);
  ShowRow(StatusKey(TASK_STATUS::CompleteInsUpdPass), pass > 0 || Filtered(StatusBit(TASK_STATUS::CompleteInsUpdPass)));
  SetRow("New", tree->GetHasRowNewCount(0), tree->GetHasRowNewCount(1));
  // Index 0 counts the items with differing rows and index 1 those with equal rows.
  SetRow("Different", tree->GetHasRowSameDifCount(0));
  SetRow("Same", tree->GetHasRowSameDifCount(1));
  SetRow("Empty", tree->GetHasRowNone());
  SetRow("Not Compared", tree->GetNotComparedCount());
  SetRow("All", int64_t(tree->GetAllCount()));
  // One side with a count is enough to show a two-sided row: with 0 and 3 both cells appear.
  auto either = [](int64_t a, int64_t b) { return a > 0 || b > 0; };
  SetRow("New Columns", tree->GetHasColNewCount(0), tree->GetHasColNewCount(1));
  ShowRow("New Columns", either(tree->GetHasColNewCount(0), tree->GetHasColNewCount(1)) || Filtered(COL_NEW1 | COL_NEW2));
  SetRow("Exclude Sel", tree->GetHasColExcludeCount(0), tree->GetHasColExcludeCount(1));
  ShowRow("Exclude Sel", either(tree->GetHasColExcludeCount(0), tree->GetHasColExcludeCount(1)) ||
                             Filtered(COL_EXCLUDE_SEL1 | COL_EXCLUDE_SEL2));
  SetRow("Ignore", tree->GetHasColIgnoreCount());
  ShowRow("Ignore", tree->GetHasColIgnoreCount() > 0 || Filtered(COL_IGNORE));
  // Counts along with the list, so the order deletes, inserts, updates must match the type numbers
  // that GetHasRowUpdCount and RowUpdateBit expect.
  int type = 0;
  for (const SYNCITEM_UPDTYPE* t : {&SYNCITEM_UPDTYPE::Del, &SYNCITEM_UPDTYPE::Ins, &SYNCITEM_UPDTYPE::Upd}) {
    SetRow(t->GetLabel(true), tree->GetHasRowUpdCount(0, type), tree->GetHasRowUpdCount(1, type));
    ShowRow(t->GetLabel(true), either(tree->GetHasRowUpdCount(0, type), tree->GetHasRowUpdCount(1, type)) ||
                                   Filtered(RowUpdateBit(0, type) | RowUpdateBit(1, type)));
    ++type;
  }
  SetRow("Errors", tree->GetHasRowUpdatesErrorCount(0), tree->GetHasRowUpdatesErrorCount(1));
  ShowRow("Errors", either(tree->GetHasRowUpdatesErrorCount(0), tree->GetHasRowUpdatesErrorCount(1)) ||
                        Filtered(ROW_ERROR1 | ROW_ERROR2));
  Refresh(false);
}

// Which optional rows are shown depends on the filter as well as on the counts, so a changed
// filter needs the full update.
void CWndOstrelPropertyGridCmpTree::UpdateFilterStates() { UpdateInfo(); }

void CWndOstrelPropertyGridCmpTree::OnIdleUpdateUI(uint32_t flags) {
  CWndOstrelPropertyGrid::OnIdleUpdateUI(flags);
  COstrelCmpTree* tree = GetCmpTree();
  if (!IsCreated() || !tree || !IsShownOnScreen()) return;
  // The settings are locked while the main task runs and are released by the first idle pass after
  // it.
  const bool idle = !tree->IsMainTaskActive();
  if (m_pKeepObjects) m_pKeepObjects->Enable(idle);
  if (m_pMaxActive) m_pMaxActive->Enable(idle);
  // These two rows follow the same rule as the optional ones in UpdateInfo: a count above zero or
  // a filter on the status shows them.
  for (const TASK_STATUS* s : {&TASK_STATUS::Canceled, &TASK_STATUS::ERR})
    ShowRow(StatusKey(*s), tree->GetTaskStatusCount(*s) > 0 || Filtered(cmptreefilter::StatusBit(*s)));
  // Once shown in its pane, the values take the places of their rows.
  if (!m_bPlaced) {
    m_bPlaced = true;
    Recalc(0, 0, true);
  }
}
