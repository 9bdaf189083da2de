/*
 * Answers a comparison view's questions from plain values: column filter masks, counter clicks,
 * gauge drawing, command states and texts. The filter and gauge functions remember nothing, so the
 * caller passes in the present mask or step and keeps the new one. A zero mask means no filter,
 * and SetColFilter and InvertColFilter turn a result that covers every column into zero. Command
 * texts are mostly fetched through LoadViewString, which prefers a registered string to the table
 * here.
 */
#include "tlymcmpu/view/cmpviewrules.h"

#include <mutex>
#include <utility>

#include "qvcom/base/qvformat.h"
#include "qvcomu/helpers/qvresource.h"

namespace cmpview {

namespace {

// These are 0x8F and 0x70. They share no bit, so InvertColFilter can treat state and key
// separately.
constexpr uint16_t kColState = kColNew1 | kColNew2 | kColDif | kColSame | kColMatched;
constexpr uint16_t kColKeyDim = kColKey | kColNonKey;

// The views' own texts, by their numbers; the program's take precedence.
const std::pair<int, const char*> kStrings[] = {
    {54, "&Synchronize..."},
    {55, "Nothing to synchronize"},
    {56, "C&lear Comparison"},
    {57, "Can't Clear Auto Comparison"},
    {58, "Ctrl+Del"},
    {71, "View is not available"},
    {72, "No column passes column filter"},
    {75, "F7"},
    {76, "&Synchronize %1!s!..."},
    {115, "F5"},
    {135, "&Compare"},
    {137, "&Continue"},
    {311, "Ctrl+Break"},
    {312, "Cancel Match Column Tool"},
    {335, "%1!d! items selected"},
    {2171, "%1!d!, %2!d! items selected"},
};

const char* BuiltIn(int id) {
  for (const auto& [n, text] : kStrings)
    if (n == id) return text;
  // Empty rather than null, because callers build a std::string from it.
  return "";
}

std::string WithShortcut(std::string text, bool popup, int shortcutID) {
  if (!popup) text += "\t" + LoadViewString(shortcutID);
  return text;
}

std::string WithShortcutText(std::string text, bool popup, const char* shortcut) {
  if (!popup) text += std::string("\t") + shortcut;
  return text;
}

}  // namespace

tagColFilterChange SetColFilter(uint16_t current, uint16_t mask, uint32_t options) {
  tagColFilterChange c;
  // The one case that reports 1: there is no filter and none is asked for, so no window is told.
  if (mask == current && mask == 0) {
    c.m_nResult = 1;
    return c;
  }
  uint16_t filter = 0;
  if (mask != 0) {
    if (!(options & kColFilterAdd)) {
      // Choosing the active filter again clears it.
      filter = mask == current ? 0 : mask;
    } else if (((mask | current) & kColEvery) == kColEvery) {
      // New 1 and New 2 (0x3) plus Matched (0x80) make 0x83, every column, so the whole filter
      // goes, key bits included.
      filter = 0;
    } else if (mask & current) {
      // Adding a kind that is already there takes it out: 0x5 with mask 0x4 leaves 0x1. One shared
      // bit is enough, and the mask's other bits are then not added.
      filter = current & uint16_t(~mask);
    } else {
      filter = current;
      // The key and the non-key or new kinds exclude each other.
      if ((mask & kColKey) && (filter & kColNonKey)) filter &= uint16_t(~kColNonKey);
      if (mask & kColNonKey) filter &= uint16_t(~kColKey);
      if (mask & (kColNew1 | kColNew2)) filter &= uint16_t(~kColKey);
      if (mask & kColKey) filter &= uint16_t(~(kColNew1 | kColNew2));
      // Merged last, so the kind just asked for wins over older bits it excludes: Key and New 2
      // (0x12) plus Non key 1 (0x20) gives 0x22.
      filter |= mask;
    }
  }
  // Also catches a plain set whose mask itself names every column.
  if ((filter & kColEvery) == kColEvery) filter = 0;
  c.m_nFilter = filter;
  c.m_bNotify = !(options & kColFilterSilent);
  return c;
}

int32_t InvertColFilter(uint16_t current, uint16_t& out) {
  out = current;
  if (!current) return -1;
  bool inverted = false;
  uint16_t result = current & uint16_t(~(kColState | kColKeyDim));
  if (const uint16_t state = current & kColState) {
    // The four states a column can be in; Matched is the last two.
    const bool has[4] = {(state & kColNew1) != 0, (state & kColNew2) != 0,
                         (state & (kColDif | kColMatched)) != 0, (state & (kColSame | kColMatched)) != 0};
    const bool all = has[0] && has[1] && has[2] && has[3];
    if (all) {
      // With all four states present the inverse would be empty, so the bits stay and only the key
      // part can still invert.
      result |= state;
    } else {
      inverted = true;
      if (!has[0]) result |= kColNew1;
      if (!has[1]) result |= kColNew2;
      if (!has[2] && !has[3]) result |= kColMatched;
      else if (!has[2]) result |= kColDif;
      else if (!has[3]) result |= kColSame;
    }
  }
  if (const uint16_t key = current & kColKeyDim) {
    // Key (0x10) becomes both non-key bits (0x60); Non key 1 alone (0x20) becomes Key and Non key
    // 2 (0x50).
    const uint16_t inverse = uint16_t(~key) & kColKeyDim;
    if (inverse) {
      inverted = true;
      result |= inverse;
    } else {
      result |= key;
    }
  }
  if (!inverted) return -1;
  if ((result & kColEvery) == kColEvery) result = 0;
  out = result;
  return 0;
}

int32_t AdjustColFilter(uint16_t& filter, bool hasIgnored) {
  if (!filter) return 1;
  PopIgnoreFilter(filter, hasIgnored);
  return 0;
}

int32_t PopIgnoreFilter(uint16_t& filter, bool hasIgnored) {
  if (!(filter & kColIgnore) || hasIgnored) return 1;
  // The filter becomes 0, no filter at all, when Ignore was its only bit.
  filter &= uint16_t(~kColIgnore);
  return 0;
}

CounterAction GetCounterClickAction(MouseButton button, bool ctrl, bool pressedHere, bool allowFilter,
                                    bool filteredKind) {
  if (!pressedHere || !allowFilter) return CounterAction::None;
  // Tested before the button and Ctrl, so a Filtered counter inverts on those clicks too.
  if (filteredKind) return CounterAction::Invert;
  if (button == MouseButton::Middle || ctrl) return CounterAction::Add;
  return CounterAction::Set;
}

bool IsShowRowFilterIndicator(uint32_t ownMask, const uint32_t* companions, size_t count, uint32_t rowFilter) {
  for (size_t i = 0; i < count; ++i) {
    const uint32_t c = companions[i];
    // The companion must be in the filter in full: with own mask 0x2 and companion 0x6, filter 0x6
    // hides the dot and filter 0x2 keeps it.
    if (c && (rowFilter & c) == c && (c & ownMask)) return false;
  }
  return true;
}

int GetPendingClearCommand(bool insertKind, bool deleteKind) {
  if (insertKind) return 1516;
  if (deleteKind) return 1515;
  return 1517;
}

// 14 gives step 1, 15 gives 2 and 100 gives 10.
int32_t GetGaugeStep(int32_t percent) { return percent < 0 ? -1 : (percent + 5) / 10; }

bool IsGaugeRedraw(int32_t lastStep, int32_t percent, int32_t& newStep) {
  // Set before the early returns, so the caller can store it whatever the answer. From step 4, 41
  // percent is step 4 again and draws nothing.
  newStep = lastStep;
  if (percent < 0) return false;
  const int32_t step = GetGaugeStep(percent);
  if (step == lastStep) return false;
  newStep = step;
  return true;
}

int GetGaugeFillHeight(int32_t percent, int gaugeHeight) {
  // The outline takes the bottom row: a gauge of two rows or fewer has no
  // room inside (and one of one row would divide by zero).
  if (percent < 0 || gaugeHeight <= 2) return 0;
  if (percent > 100) percent = 100;
  const int span = gaugeHeight - 1;
  // Adds about half a row's worth of percent before truncating, which rounds to the nearest row.
  // For height 11 the span is 10 and the addition 5: 44 percent fills 4 rows, 45 fills 5.
  const int fill = static_cast<int>((percent + (100 / span) / 2) / 100.0 * span);
  return fill < 0 ? 0 : (fill > span ? span : fill);
}

tagGaugePoint GetGaugeOrigin(bool sorting, int frame) {
  static constexpr tagGaugePoint kFrames[5] = {{2, 4}, {1, 3}, {2, 2}, {2, 3}, {2, 4}};
  if (!sorting) return kFrames[0];
  // A remainder in C++ keeps the sign of the dividend, so -1 % 5 is -1; adding 5 and reducing
  // again gives 4, a valid index.
  return kFrames[((frame % 5) + 5) % 5];
}

int32_t GetStartFlags(const tagTaskState& s, bool continueAsked) {
  if (!s.m_bEngine) return -1;
  if (!s.m_bAllowContinue && !s.m_bAllowRetrieve) return -1;
  // When continuing is allowed but not asked for, the answer is 1 even if m_bAllowRetrieve is
  // false.
  return continueAsked && s.m_bAllowContinue ? 9 : 1;
}

tagCmdUI GetTaskStartUI(const tagTaskState& s, bool popup) {
  tagCmdUI ui;
  ui.m_strText = WithShortcut(LoadViewString(s.m_bAllowContinue ? 137 : 135), popup, 115);
  ui.m_bEnabled = s.m_bEngine && (s.m_bAllowContinue || s.m_bAllowRetrieve);
  return ui;
}

namespace {
tagCmdUI Ui(const char* text, bool enabled) {
  tagCmdUI ui;
  ui.m_strText = text;
  ui.m_bEnabled = enabled;
  return ui;
}
}  // namespace

tagCmdUI GetTaskRestartUI(const tagTaskState& s) { return Ui("Restart\tCtrl+Alt+F5", s.m_bEngine && s.m_bAllowContinue); }
tagCmdUI GetTaskPauseUI(const tagTaskState& s) { return Ui("&Pause", s.m_bEngine && s.m_bComparing); }
tagCmdUI GetTaskRecompareUI(const tagTaskState& s) { return Ui("&Recompare\tF6", s.m_bEngine && s.m_bAllowRecompare); }

tagCmdUI GetClearComparisonUI(const tagTaskState& s, bool popup) {
  tagCmdUI ui;
  ui.m_strText = WithShortcut(LoadViewString(s.m_bClearApplicable ? 56 : 57), popup, 58);
  ui.m_bEnabled = s.m_bEngine && s.m_bAllowClear;
  return ui;
}

bool IsSideWritable(const tagSideState& s) {
  return s.m_bEngine && !s.m_bReadOnly && !s.m_bPartiallySet && s.m_bTableData && s.m_bAllowUpdate;
}

tagCmdUI GetSynchronizeUI(const tagSideState& s, bool popup) {
  tagCmdUI ui;
  const bool allowed = IsSideWritable(s);
  // Counts only after a compare; a side not yet compared can still be synchronized.
  const bool nothing = s.m_bCompared && s.m_bNoRowNewDif;
  ui.m_bEnabled = allowed && !s.m_bActive && !nothing;
  std::string text;
  // A side that cannot be written keeps the plain text, even when there is nothing to synchronize.
  if (!allowed) text = LoadViewString(54);
  else if (!ui.m_bEnabled && nothing) text = LoadViewString(55);
  else if (s.m_strTitle.empty()) text = LoadViewString(54);
  else text = QVFormatMessage(LoadViewString(76), {s.m_strTitle});
  ui.m_strText = WithShortcut(std::move(text), popup, 75);
  return ui;
}

tagCmdUI GetGenerateSyncScriptUI(const tagSideState& s, bool popup) {
  tagCmdUI ui;
  // Does not ask IsSideWritable: a read-only side, or one that disallows updates, can still get a
  // script.
  ui.m_bEnabled = s.m_bEngine && !s.m_bPartiallySet && s.m_bTableData && !s.m_bActive &&
                  (!s.m_bCompared || !s.m_bNoRowNewDif);
  ui.m_strText = WithShortcutText("&Generate Sync Script...", popup, "F8");
  return ui;
}

tagCmdUI GetSaveUpdatesAsUI(const tagSideState& s, bool popup) {
  tagCmdUI ui;
  ui.m_bEnabled = s.m_bEngine && !s.m_bSetActive && s.m_bPendingUpdates && !s.m_bSaveUpdatesRunning &&
                  !s.m_bSaveAsRunning && !s.m_bScriptAsXMLRunning;
  ui.m_strText = WithShortcutText("Save Pending &Updates As...", popup, "F9");
  return ui;
}

std::string GetRowSelectInfo(int64_t side0, int64_t side1) {
  if (side0 == 0 && side1 == 0) return {};
  // Equal counts share one number: 3 and 3 use string 335, while 3 and 0 use 2171 with both.
  if (side0 == side1) return QVFormatMessage(LoadViewString(335), {side0});
  return QVFormatMessage(LoadViewString(2171), {side0, side1});
}

int GetEmptyViewStringID(bool setNA, bool hasResultSet, uint16_t colFilter) {
  return !setNA && hasResultSet && colFilter ? 72 : 71;
}

std::string LoadViewString(int id) {
  std::string s;
  if (QVLoadString(uint32_t(id), s)) return s;
  return BuiltIn(id);
}

void RegisterViewStrings() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (const auto& [id, text] : kStrings) {
      std::string have;
      // Registers only numbers that have no string yet, so a text the program registered earlier
      // is kept.
      if (!QVLoadString(uint32_t(id), have)) QVRegisterString(uint32_t(id), text);
    }
  });
}

}  // namespace cmpview
