// The application facade's recent-item lists and display switches, kept in
// the application profile.
#include <algorithm>

#include "platform/profile.h"
#include "tlymcom/options/optiongroup.h"
#include "tlymcom/options/ostreloption.h"
#include "tlymmn/app/ostrelappfcd.h"

namespace {
// Keeps the facade's recent lists and display switches in memory and writes each change through to
// the application profile or the option store. LoadSettings fills them at the start; after that
// the Add and Remove calls change a list and save it, while the Get calls copy values out, sorting
// the number lists. The drop targets and log panes at the end are not stored: they are raw
// pointers in registries that share m_lockPanes.
const char* const RE_STATUS_BAR = "StatusBar";

std::string StatusBarSection(const SYNCID& kind) { return std::string(RS_OPTION) + "\\" + kind.GetCD(); }

// Seeds a list only when nothing was loaded, and saves the seed at once, so the next start finds a
// stored list and leaves it alone.
template <class T>
void LoadWithDefaults(COstrelMRUList<T>& list, std::initializer_list<T> defaults) {
  list.Load(plt::AppProfile());
  if (list.GetCount()) return;
  for (const T& v : defaults) list.AddValue(v);
  list.Save(plt::AppProfile());
}
}  // namespace

void COstrelAppFcd::LoadSettings() {
  COstrelOption& options = COstrelOption::Get();
  m_bTitleTopFlat = options.RestoreOption("TitleTopFlat", false);
  // Slot 0 is skipped, as GetShowStatusBar answers false for id 0. A kind with no stored value
  // counts as shown; a stored value other than 1 hides the strip.
  for (uint32_t id = 1; id < SYNCID::COUNT; ++id)
    m_bStatusStrip[id] = plt::AppProfile().GetInt(StatusBarSection(SYNCID::GetFromID(id)), RE_STATUS_BAR, 1) == 1;
  // The stored lists are read only as far as the sizes the user chose,
  // within the option's range: a damaged size would read millions of
  // positions.
  using E = OPTIONGROUP_Environment;
  SetMRUDBMSComparisonMaxSize(options.GetMRUSize(E::SIZE_MRU_DBMS_CMP));
  m_mruDBMSCmp.Load(plt::AppProfile());
  SetMRUCreatedFileMaxSize(options.GetMRUSize(E::SIZE_MRU_CREATED_FILE));
  m_mruCreatedFile.Load(plt::AppProfile());
  LoadWithDefaults<uint32_t>(m_mruSaveAsPreview, {10, 2, 1});
  LoadWithDefaults<uint32_t>(m_mruCommitInterval, {5000, 1000, 500, 100, 10, 4, 2, 1});
}

void COstrelAppFcd::SetMRUDBMSComparisonMaxSize(uint64_t size) {
  m_mruDBMSCmp.SetMaxSize(std::min<uint64_t>(size, COstrelOption::MRU_MAX));
}

void COstrelAppFcd::RefreshDisplay() {
  if (CWOstrel* view = GetWnd()) view->DoCommand(ID_DISPLAY_SCHEME_CHANGED);
}

void COstrelAppFcd::SetMRUCreatedFileMaxSize(uint64_t size) {
  m_mruCreatedFile.SetMaxSize(std::min<uint64_t>(size, COstrelOption::MRU_MAX));
}

int32_t COstrelAppFcd::AddToRecentDBMSComparisons(const DsEntryPair& pair) {
  // A pair and its mirror share one place: with (A, B) listed, adding (B, A) first removes (A, B),
  // then adds the new order.
  bool changed = m_mruDBMSCmp.RemoveValue({pair.second, pair.first}) != 0;
  // AddValue stands left of the || so that it runs even when the mirror was removed; the other way
  // round, short-circuiting would skip the add.
  changed = m_mruDBMSCmp.AddValue(pair) != 0 || changed;
  if (changed) m_mruDBMSCmp.Save(plt::AppProfile());
  return changed ? 1 : 0;
}

int32_t COstrelAppFcd::RemoveRecentDBMSComparison(const DsEntryPair& pair) {
  int32_t removed = m_mruDBMSCmp.RemoveValue(pair);
  m_mruDBMSCmp.Save(plt::AppProfile());
  return removed;
}

size_t COstrelAppFcd::GetRecentDBMSComparisons(std::vector<DsEntryPair>& out) const {
  m_mruDBMSCmp.GetValues(out);
  return out.size();
}

int32_t COstrelAppFcd::AddToRecentCreatedFiles(const std::string& path) {
  int32_t rc = m_mruCreatedFile.AddValue(path);
  m_mruCreatedFile.Save(plt::AppProfile());
  return rc;
}

int32_t COstrelAppFcd::RemoveFromRecentCreatedFiles(const std::string& path) {
  int32_t removed = m_mruCreatedFile.RemoveValue(path);
  if (removed) m_mruCreatedFile.Save(plt::AppProfile());
  return removed;
}

size_t COstrelAppFcd::GetRecentCreatedFiles(std::vector<std::string>& out) const {
  m_mruCreatedFile.GetValues(out);
  return out.size();
}

int32_t COstrelAppFcd::AddToRecentSaveAsPreviewLimit(uint32_t rows) {
  int32_t rc = m_mruSaveAsPreview.AddValue(rows);
  m_mruSaveAsPreview.Save(plt::AppProfile());
  return rc;
}

int32_t COstrelAppFcd::AddToCommitInterval(uint32_t interval) {
  int32_t rc = m_mruCommitInterval.AddValue(interval);
  m_mruCommitInterval.Save(plt::AppProfile());
  return rc;
}

size_t COstrelAppFcd::GetSaveAsPreviewLimits(std::vector<uint32_t>& out) const {
  m_mruSaveAsPreview.GetValues(out);
  std::sort(out.begin(), out.end());
  return out.size();
}

size_t COstrelAppFcd::GetCommitIntervals(std::vector<uint32_t>& out) const {
  m_mruCommitInterval.GetValues(out);
  // The values are unsigned, so after sorting a 0 can only be in front: {100, 0, 10} becomes {0,
  // 10, 100}, then {10, 100}, and 2 is returned.
  std::sort(out.begin(), out.end());
  // A stored 0 is no interval.
  if (!out.empty() && out.front() == 0) out.erase(out.begin());
  return out.size();
}

bool COstrelAppFcd::GetShowStatusBar(const SYNCID& kind) const {
  uint32_t id = kind.GetID();
  // The range is tested before the array is read, so an unknown kind gives false instead of an
  // access outside the array.
  return id > 0 && id < SYNCID::COUNT && m_bStatusStrip[id];
}

void COstrelAppFcd::SetShowStatusBar(const SYNCID& kind, bool show) {
  uint32_t id = kind.GetID();
  if (id == 0 || id >= SYNCID::COUNT) return;
  m_bStatusStrip[id] = show;
  plt::AppProfile().WriteInt(StatusBarSection(kind), RE_STATUS_BAR, show ? 1 : 0);
}

void COstrelAppFcd::SetTitleTopFlat(bool flat) {
  m_bTitleTopFlat = flat;
  COstrelOption::Get().SaveOption("TitleTopFlat", flat);
}

int32_t COstrelAppFcd::RegisterDropTarget(IOstrelDropTarget* target) {
  if (!target) return 0;
  plt::WindowId wnd = target->GetDropWnd();
  if (!wnd || !plt::IsWindow(wnd)) return 0;
  std::lock_guard g(m_lockPanes);
  // emplace keeps an existing entry: a second target for the same window is refused with 0 and the
  // first one stays.
  return m_mapDropTarget.emplace(wnd, target).second ? 1 : 0;
}

// The entry is found by window, and the window must still exist when this is called, otherwise the
// call returns 0 before it reaches the map.
int32_t COstrelAppFcd::RevokdeDropTarget(IOstrelDropTarget* target) {
  if (!target) return 0;
  plt::WindowId wnd = target->GetDropWnd();
  if (!wnd || !plt::IsWindow(wnd)) return 0;
  std::lock_guard g(m_lockPanes);
  return m_mapDropTarget.erase(wnd) == 1 ? 1 : 0;
}

IOstrelDropTarget* COstrelAppFcd::GetDropTarget(plt::WindowId wnd) {
  if (!wnd || !plt::IsWindow(wnd)) return nullptr;
  std::lock_guard g(m_lockPanes);
  auto it = m_mapDropTarget.find(wnd);
  return it == m_mapDropTarget.end() ? nullptr : it->second;
}

void COstrelAppFcd::AddWndLogTask(CWndOstrelLogTask* pane) {
  if (!pane) return;
  std::lock_guard g(m_lockPanes);
  m_setLogTask.insert(pane);
}

bool COstrelAppFcd::RemoveWndLogTask(CWndOstrelLogTask* pane) {
  std::lock_guard g(m_lockPanes);
  // The current pane is forgotten under the same lock that guards the set, so no holder of the
  // lock sees a current pane that has left it.
  if (m_pWndLogTaskCur == pane) m_pWndLogTaskCur = nullptr;
  return m_setLogTask.erase(pane) != 0;
}

size_t COstrelAppFcd::GetWndLogTasks(std::vector<CWndOstrelLogTask*>& out) {
  std::lock_guard g(m_lockPanes);
  out.assign(m_setLogTask.begin(), m_setLogTask.end());
  return out.size();
}

size_t COstrelAppFcd::GetWndLogTaskCount() {
  std::lock_guard g(m_lockPanes);
  return m_setLogTask.size();
}
