// The decisions of a comparison view, free of any window: how a column
// filter changes when a counter or command asks for a kind of column, how
// it inverts, what a click on a counter does, when a retrieve gauge is
// drawn again and how high it fills, and how the task, clear and per-side
// commands are enabled and worded. The views and counters ask these and do
// what they answer; the tests check them with tables of cases.
#pragma once

#include <cstdint>
#include <string>

namespace cmpview {

// ---- the column filter: a mask of column counter kinds -------------------------

constexpr uint16_t kColNew1 = 0x1;
constexpr uint16_t kColNew2 = 0x2;
constexpr uint16_t kColDif = 0x4;
constexpr uint16_t kColSame = 0x8;
constexpr uint16_t kColKey = 0x10;
constexpr uint16_t kColNonKey1 = 0x20;
constexpr uint16_t kColNonKey2 = 0x40;
constexpr uint16_t kColMatched = 0x80;
constexpr uint16_t kColIgnore = 0x100;
constexpr uint16_t kColExcludeUpd1 = 0x200;
constexpr uint16_t kColExcludeUpd2 = 0x400;
// New 1, New 2 and Matched together: every column, which is no filter.
constexpr uint16_t kColEvery = kColNew1 | kColNew2 | kColMatched;
constexpr uint16_t kColNonKey = kColNonKey1 | kColNonKey2;

// Options of SetColFilter.
constexpr uint32_t kColFilterAdd = 0x1;
constexpr uint32_t kColFilterSilent = 0x2;

struct tagColFilterChange {
  uint16_t m_nFilter = 0;  // the filter after the change
  int32_t m_nResult = 0;   // 1 nothing was to do, else 0
  bool m_bNotify = false;  // the windows are to be told
};

// The filter after asking for `mask` with the options (add: Shift, Ctrl or
// a middle click; silent: tell no window).
tagColFilterChange SetColFilter(uint16_t current, uint16_t mask, uint32_t options);

// The inverse of a filter within each of its own dimensions: the state of a
// column (only on side 0, only on side 1, matched and different, matched
// and the same; Matched is different or the same), and the key (Key
// against Non key 1 and Non key 2). The Ignore and Exclude Upd bits have no
// inverse the mask can name and stay as they are. -1 with no filter, or
// when nothing in it can be inverted (the filter is then unchanged); else 0.
int32_t InvertColFilter(uint16_t current, uint16_t& out);

// After a data change or a column recompare: a filter on Ignore with no
// ignored column left drops its Ignore bit silently. AdjustColFilter
// answers 1 with no filter, else 0; PopIgnoreFilter answers 1 when nothing
// was dropped, 0 when it was (the caller then refreshes).
int32_t AdjustColFilter(uint16_t& filter, bool hasIgnored);
int32_t PopIgnoreFilter(uint16_t& filter, bool hasIgnored);
// A filter is on and holds Different or Same.
inline bool IsResultsColFilter(uint16_t filter) { return filter && (filter & (kColDif | kColSame)); }
// Every bit of the mask is in the filter (and the mask is not 0).
inline bool IsPartColFilter(uint16_t filter, uint16_t mask) { return mask && (filter & mask) == mask; }

// ---- counters ------------------------------------------------------------------

enum class MouseButton : uint8_t { Left, Middle };
enum class CounterAction : uint8_t { None, Set, Add, Invert };
// What a button coming up on a counter does: nothing unless it went down on
// this counter and the counter filters; a Filtered counter inverts; a
// middle button, or a left one with Ctrl, adds; a plain left click sets
// (and a second one on the same counter clears, by the filter's rules).
CounterAction GetCounterClickAction(MouseButton button, bool ctrl, bool pressedHere, bool allowFilter,
                                    bool filteredKind);
// A row counter's filter dot: hidden when one of its companion masks is
// part of the row filter and shares a bit with its own mask.
bool IsShowRowFilterIndicator(uint32_t ownMask, const uint32_t* companions, size_t count, uint32_t rowFilter);
// The pending-updates counter's one menu item: 1516 for inserts, 1515 for
// deletes, 1517 for anything else.
int GetPendingClearCommand(bool insertKind, bool deleteKind);

// ---- the retrieve gauge ---------------------------------------------------------

// The shown step of a percent: tenths, rounded half up; -1 for a negative percent.
int32_t GetGaugeStep(int32_t percent);
// Whether a gauge that last showed `lastStep` is drawn again for `percent`
// (and the step it then shows).
bool IsGaugeRedraw(int32_t lastStep, int32_t percent, int32_t& newStep);
// The filled height inside a gauge of outline height G: none for a negative
// percent, and none when the outline leaves no room inside (G of 2 or less).
int GetGaugeFillHeight(int32_t percent, int gaugeHeight);
// The outline's top-left corner (96-DPI pixels) of an animation frame
// while the side sorts, and the frame after it.
struct tagGaugePoint {
  int x, y;
};
tagGaugePoint GetGaugeOrigin(bool sorting, int frame);
inline int NextGaugeFrame(int frame) { return (frame + 1) % 5; }

// ---- commands --------------------------------------------------------------------

struct tagCmdUI {
  bool m_bEnabled = false;
  bool m_bChecked = false;
  std::string m_strText;
};

// What the task commands need to know of the engine (all false without one).
struct tagTaskState {
  bool m_bEngine = false;
  bool m_bAllowContinue = false;  // paused or stopped with its results kept
  bool m_bAllowRetrieve = false;
  bool m_bComparing = false;  // the view's status is comparing
  bool m_bAllowRecompare = false;
  bool m_bClearApplicable = false;
  bool m_bAllowClear = false;
};
// The flags of the retrieve a Start or Restart asks for: 1, or 9 when
// continuing was asked and the engine may continue; -1 when nothing starts.
int32_t GetStartFlags(const tagTaskState& s, bool continueAsked);
tagCmdUI GetTaskStartUI(const tagTaskState& s, bool popup);
tagCmdUI GetTaskRestartUI(const tagTaskState& s);
tagCmdUI GetTaskPauseUI(const tagTaskState& s);
tagCmdUI GetTaskRecompareUI(const tagTaskState& s);
tagCmdUI GetClearComparisonUI(const tagTaskState& s, bool popup);

// What the per-side data commands need to know.
struct tagSideState {
  bool m_bEngine = false;
  bool m_bReadOnly = false;
  bool m_bPartiallySet = false;
  bool m_bTableData = false;  // the comparison kind is table data (a query is not)
  bool m_bAllowUpdate = false;  // the side's effective allow-updates setting
  bool m_bActive = false;
  bool m_bCompared = false;
  bool m_bNoRowNewDif = false;  // compared, and no new or different row
  bool m_bSetActive = false;
  bool m_bPendingUpdates = false;  // the side has pending updates
  bool m_bSaveUpdatesRunning = false;
  bool m_bSaveAsRunning = false;
  bool m_bScriptAsXMLRunning = false;
  std::string m_strTitle;  // the side's title text
};
// Whether anything may be written to the side at all: checked by the
// update rules and again by every handler before it writes.
bool IsSideWritable(const tagSideState& s);
tagCmdUI GetSynchronizeUI(const tagSideState& s, bool popup);
tagCmdUI GetGenerateSyncScriptUI(const tagSideState& s, bool popup);
tagCmdUI GetSaveUpdatesAsUI(const tagSideState& s, bool popup);

// ---- texts -------------------------------------------------------------------------

// "%1!d! items selected" or "%1!d!, %2!d! items selected" for the selected
// rows of both sides; empty when none is selected.
std::string GetRowSelectInfo(int64_t side0, int64_t side1);
// The string shown in a view whose display shows no column: 71, or 72 when
// a column filter is the reason.
int GetEmptyViewStringID(bool setNA, bool hasResultSet, uint16_t colFilter);
// A string of the view by its number: the registered one, else the view's own.
std::string LoadViewString(int id);
// Registers the view's strings where the program has none of its own.
void RegisterViewStrings();

}  // namespace cmpview
