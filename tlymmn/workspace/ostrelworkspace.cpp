/*
 * Stores the order and state of comparison roots as profile sections, with no copy in memory: each
 * call reads the keys it needs and writes changes straight back. A workspace section holds Head
 * and Tail, and each entry section holds Prev and Next, all of them entry numbers with -1 for
 * none. New entries get a number first, then their values, and are linked last, so a walk from
 * Head meets only finished ones. Changing the order goes through Unlink and LinkAtTail, or
 * MoveItem. Several writes make up one change and nothing here locks, so callers must not run two
 * changes at once.
 */
#include "tlymmn/workspace/ostrelworkspace.h"

#include <algorithm>
#include <set>

#include "platform/profile.h"
#include "tlymcom/options/ostreloption.h"
#include "tlymmn/workspace/mrulist.h"
#include "tlymmn/workspace/node.h"

namespace {
constexpr const char* kLastIndex = "LastIndex";
constexpr const char* kHead = "Head";
constexpr const char* kTail = "Tail";
constexpr const char* kPrev = "Prev";
constexpr const char* kNext = "Next";
constexpr const char* kName = "Name";
constexpr const char* kFirstDs = "DS1";
// A link read with this default does not exist.
constexpr int32_t kNoLink = -2;

// Returns a list that has not been read yet. Callers Load it before use and Save it after a
// change, or the stored numbers are not seen or not kept.
COstrelMRUList<uint32_t> LastClosedList(uint32_t ws) {
  return COstrelMRUList<uint32_t>(COstrelWorkSpace::GetSection(ws) + "\\" + COstrelWorkSpace::MRU_LAST_NORMAL_CLOSE,
                                  "Last Closed", COstrelWorkSpace::LAST_NORMAL_CLOSE_MAX);
}
}  // namespace

COstrelWorkSpace& COstrelWorkSpace::Get() {
  static COstrelWorkSpace list;
  return list;
}

plt::Profile& COstrelWorkSpace::Profile() const { return m_pProfile ? *m_pProfile : plt::AppProfile(); }

std::string COstrelWorkSpace::GetSection(uint32_t ws) { return std::string(SECTION) + "\\" + std::to_string(ws); }

// Workspace 2, entry 5 gives WorkSpace64\2\5, so entry sections lie below their workspace's
// section.
std::string COstrelWorkSpace::GetSection(uint32_t ws, int32_t entry) {
  return GetSection(ws) + "\\" + std::to_string(entry);
}

int32_t COstrelWorkSpace::GetLastIndex() { return Profile().GetInt(SECTION, kLastIndex, -1); }

int32_t COstrelWorkSpace::GetLastIndex(uint32_t ws) { return Profile().GetInt(GetSection(ws), kLastIndex, -1); }

bool COstrelWorkSpace::SetLastIndex(int32_t last) { return Profile().WriteInt(SECTION, kLastIndex, last); }

bool COstrelWorkSpace::SetLastIndex(uint32_t ws, int32_t last) {
  return Profile().WriteInt(GetSection(ws), kLastIndex, last);
}

void COstrelWorkSpace::GetIndexInfo(std::vector<int32_t>& used, std::vector<int32_t>& free) {
  used.clear();
  free.clear();
  plt::Profile& p = Profile();
  const int32_t last = GetLastIndex();
  // With no stored index, last is -1 and the loop does not run, leaving both lists empty.
  for (int32_t i = 0; i <= last; ++i)
    (p.GetString(GetSection(static_cast<uint32_t>(i)), kName, "").empty() ? free : used).push_back(i);
}

void COstrelWorkSpace::GetIndexInfo(uint32_t ws, std::vector<int32_t>& used, std::vector<int32_t>& free) {
  used.clear();
  free.clear();
  plt::Profile& p = Profile();
  const int32_t last = GetLastIndex(ws);
  for (int32_t i = 0; i <= last; ++i) (p.GetInt(GetSection(ws, i), kFirstDs, -1) == -1 ? free : used).push_back(i);
}

int32_t COstrelWorkSpace::AddIndex() {
  std::vector<int32_t> used, free;
  GetIndexInfo(used, free);
  // The list is ascending, so the front is the lowest gap. With a last index of 3 and no name at 1
  // the result is 1 and the index stays 3; with 0 to 3 all named, 4 is stored and returned.
  if (!free.empty()) return free.front();
  const int32_t last = GetLastIndex(), next = last < 0 ? 0 : last + 1;
  return SetLastIndex(next) ? next : -1;
}

int32_t COstrelWorkSpace::AddIndex(uint32_t ws) {
  std::vector<int32_t> used, free;
  GetIndexInfo(ws, used, free);
  // Nothing reserves the number: it stays free until DS1 is written, so a second call before that
  // returns the same one.
  if (!free.empty()) return free.front();
  const int32_t last = GetLastIndex(ws), next = last < 0 ? 0 : last + 1;
  return SetLastIndex(ws, next) ? next : -1;
}

int32_t COstrelWorkSpace::Add(const std::string& name) {
  if (name.empty()) return -1;
  int32_t ws = AddIndex();
  if (ws < 0) return -1;
  plt::Profile& p = Profile();
  const std::string section = GetSection(static_cast<uint32_t>(ws));
  if (!p.WriteString(section, kName, name) || !p.WriteInt(section, kHead, -1) || !p.WriteInt(section, kTail, -1))
    return -1;
  return ws;
}

// The entry must not be in the list already, since its old links are overwritten without mending
// its neighbours. Appending 1 to the order 0, 2 sets its Prev to 2 and its Next to -1, then entry
// 2's Next and the Tail to 1.
void COstrelWorkSpace::LinkAtTail(uint32_t ws, int32_t entry) {
  plt::Profile& p = Profile();
  const std::string section = GetSection(ws);
  const std::string own = GetSection(ws, entry);
  int32_t head = p.GetInt(section, kHead, -1);
  if (head == -1) {
    p.WriteInt(section, kHead, entry);
    p.WriteInt(section, kTail, entry);
    p.WriteInt(own, kPrev, -1);
    p.WriteInt(own, kNext, -1);
    return;
  }
  int32_t tail = p.GetInt(section, kTail, -1);
  p.WriteInt(own, kPrev, tail);
  p.WriteInt(own, kNext, -1);
  if (tail != -1) p.WriteInt(GetSection(ws, tail), kNext, entry);
  p.WriteInt(section, kTail, entry);
}

// Joins the neighbours to each other and moves Head or Tail off the entry. Taking 1 out of 0, 1, 2
// makes 0 and 2 neighbours; taking out the only entry writes -1 to both Head and Tail.
void COstrelWorkSpace::Unlink(uint32_t ws, int32_t entry) {
  plt::Profile& p = Profile();
  const std::string section = GetSection(ws);
  const std::string own = GetSection(ws, entry);
  int32_t prev = p.GetInt(own, kPrev, -1);
  int32_t next = p.GetInt(own, kNext, -1);
  if (prev != -1) p.WriteInt(GetSection(ws, prev), kNext, next);
  if (next != -1) p.WriteInt(GetSection(ws, next), kPrev, prev);
  if (p.GetInt(section, kHead, -1) == entry) p.WriteInt(section, kHead, next);
  if (p.GetInt(section, kTail, -1) == entry) p.WriteInt(section, kTail, prev);
}

int32_t COstrelWorkSpace::AddEntry(uint32_t ws, const tagWorkSpaceEntry& entry) {
  int32_t e = AddIndex(ws);
  if (e < 0) return -1;
  plt::Profile& p = Profile();
  const std::string own = GetSection(ws, e);
  bool ok = p.WriteInt(own, "Open", entry.m_bOpen ? 1 : 0) &&
            p.WriteInt(own, "LastOpenResult", entry.m_nLastOpenResult) &&
            p.WriteInt(own, "NormalClose", entry.m_bNormalClose ? 1 : 0) &&
            p.WriteInt(own, kFirstDs, entry.m_nDsEntry[0]) && p.WriteInt(own, "DS2", entry.m_nDsEntry[1]);
  if (!ok) {
    // Removing the half-written section makes the number free again. Nothing refers to it yet,
    // because linking comes after this check.
    p.DeleteSection(own);
    return -1;
  }
  LinkAtTail(ws, e);
  return e;
}

bool COstrelWorkSpace::DeleteEntry(uint32_t ws, int32_t entry) {
  if (entry < 0) return false;
  plt::Profile& p = Profile();
  // Must come before the section is deleted, as Unlink reads the neighbours from it.
  Unlink(ws, entry);
  p.DeleteSection(GetSection(ws, entry));
  const std::string section = GetSection(ws);
  int32_t last = p.GetInt(section, kLastIndex, -1);
  // Only deleting the highest number lowers the index. With 0, 1, 2 stored, deleting 2 leaves 1,
  // while deleting 0 keeps 2 and turns 0 into a gap that AddIndex hands out next.
  if (last == entry) p.WriteInt(section, kLastIndex, last - 1);
  COstrelMRUList<uint32_t> closed = LastClosedList(ws);
  closed.Load(p);
  // The number can be given to another root later, so it may not stay among the recently closed
  // ones.
  if (closed.RemoveValue(static_cast<uint32_t>(entry))) closed.Save(p);
  return true;
}

bool COstrelWorkSpace::GetEntry(tagWorkSpaceEntry& out, uint32_t ws, int32_t entry) {
  plt::Profile& p = Profile();
  const std::string own = GetSection(ws, entry);
  out = tagWorkSpaceEntry();
  out.m_bOpen = p.GetInt(own, "Open", 0) != 0;
  out.m_nLastOpenResult = p.GetInt(own, "LastOpenResult", 0);
  out.m_bNormalClose = p.GetInt(own, "NormalClose", 0) != 0;
  out.m_bExpand = p.GetInt(own, "Expand", 0) != 0;
  out.m_nDsEntry[0] = p.GetInt(own, kFirstDs, -1);
  out.m_nDsEntry[1] = p.GetInt(own, "DS2", -1);
  out.m_nEntry = entry;
  // -1 is a valid link at either end of the list, so absence needs the different default -2. The
  // values are filled in even when the result is false.
  return p.GetInt(own, kPrev, kNoLink) != kNoLink && p.GetInt(own, kNext, kNoLink) != kNoLink;
}

bool COstrelWorkSpace::GetInfo(uint32_t ws, std::string& name, std::vector<tagWorkSpaceEntry>& entries) {
  plt::Profile& p = Profile();
  const std::string section = GetSection(ws);
  entries.clear();
  name = p.GetString(section, kName, "");
  std::set<int32_t> seen;
  int32_t e = p.GetInt(section, kHead, -1);
  // A damaged list (a loop, an entry without links) ends the walk rather
  // than hanging it or reading a free number.
  while (e >= 0 && !seen.count(e)) {
    tagWorkSpaceEntry entry;
    if (!GetEntry(entry, ws, e)) break;
    entries.push_back(entry);
    seen.insert(e);
    e = p.GetInt(GetSection(ws, e), kNext, -1);
  }
  if (!entries.empty()) {
    int32_t last = entries.back().m_nEntry;
    // Brings the stored end in line with where the walk stopped. If 0 leads to 1 and 1 back to 0,
    // the walk yields 0, 1; Tail becomes 1 and entry 1's Next becomes -1, which also breaks the
    // loop.
    if (p.GetInt(section, kTail, -1) != last) p.WriteInt(section, kTail, last);
    if (p.GetInt(GetSection(ws, last), kNext, kNoLink) != -1) p.WriteInt(GetSection(ws, last), kNext, -1);
  }
  return true;
}

bool COstrelWorkSpace::GetKeepSorted(uint32_t ws) { return Profile().GetInt(GetSection(ws), "KeepSorted", 0) != 0; }

bool COstrelWorkSpace::UpdateKeepSorted(uint32_t ws, bool on) {
  return Profile().WriteInt(GetSection(ws), "KeepSorted", on ? 1 : 0);
}

bool COstrelWorkSpace::UpdateName(uint32_t ws, const std::string& name) {
  return Profile().WriteString(GetSection(ws), kName, name);
}

bool COstrelWorkSpace::WriteEntryFlag(uint32_t ws, int32_t entry, const char* key, int32_t value) {
  // A root without a stored entry has -1; without this test the value would go to a section of
  // that name.
  if (entry < 0) return false;
  return Profile().WriteInt(GetSection(ws, entry), key, value);
}

bool COstrelWorkSpace::UpdateOpen(uint32_t ws, int32_t entry, bool open) {
  return WriteEntryFlag(ws, entry, "Open", open ? 1 : 0);
}

bool COstrelWorkSpace::UpdateNormalClose(uint32_t ws, int32_t entry, bool normal) {
  return WriteEntryFlag(ws, entry, "NormalClose", normal ? 1 : 0);
}

bool COstrelWorkSpace::UpdateLastOpenResult(uint32_t ws, int32_t entry, int32_t status) {
  return WriteEntryFlag(ws, entry, "LastOpenResult", status);
}

bool COstrelWorkSpace::UpdateLastNormalClose(uint32_t ws, int32_t entry) {
  if (entry < 0) return false;
  plt::Profile& p = Profile();
  COstrelMRUList<uint32_t> closed = LastClosedList(ws);
  closed.Load(p);
  // A result of 0 means the list did not take the value, so there is nothing to save.
  if (closed.AddValue(static_cast<uint32_t>(entry)) == 0) return false;
  closed.Save(p);
  return true;
}

size_t COstrelWorkSpace::GetLastNormalClose(std::vector<uint32_t>& out, uint32_t ws) {
  COstrelMRUList<uint32_t> closed = LastClosedList(ws);
  closed.Load(Profile());
  closed.GetValues(out);
  // The smaller limit wins: an option of 5 returns at most 5 entries, an option of 40 at most 16.
  // The stored list is not shortened.
  size_t keep = std::min<size_t>(COstrelOption::Get().GetMRUReopenLastClosedDBMSSize(), LAST_NORMAL_CLOSE_MAX);
  if (out.size() > keep) out.resize(keep);
  return out.size();
}

bool COstrelWorkSpace::WriteWorkSpace(uint32_t ws, const std::vector<NODE*>& roots) {
  plt::Profile& p = Profile();
  const std::string section = GetSection(ws);
  // Emptying the list first makes the first LinkAtTail start a new one, and each call then
  // overwrites the entry's old links. Entries of roots not passed in keep their sections but are
  // no longer reached from Head.
  p.WriteInt(section, kHead, -1);
  p.WriteInt(section, kTail, -1);
  for (NODE* root : roots)
    if (root && root->GetWorkSpaceEntry() >= 0) LinkAtTail(ws, root->GetWorkSpaceEntry());
  return true;
}

bool COstrelWorkSpace::MoveItem(uint32_t ws, int32_t entry, int32_t after) {
  plt::Profile& p = Profile();
  const std::string section = GetSection(ws);
  int32_t head = p.GetInt(section, kHead, -1), tail = p.GetInt(section, kTail, -1);
  // A list of one entry has the same Head and Tail and nothing to reorder.
  if (entry == after || head == -1 || tail == -1 || head == tail) return false;
  // The entry already follows `after`; the next line is the same test for the front.
  if (after != -1 && p.GetInt(GetSection(ws, after), kNext, -1) == entry) return false;
  if (after == -1 && head == entry) return false;
  Unlink(ws, entry);
  // Unlink may have moved either end, so the values read above can be stale. Moving 0 behind 2 in
  // 0, 1, 2 finds Head 1 and Tail 2 here, and ends as 1, 2, 0 with Tail 0.
  head = p.GetInt(section, kHead, -1);
  tail = p.GetInt(section, kTail, -1);
  const std::string own = GetSection(ws, entry);
  if (after == -1) {
    p.WriteInt(own, kPrev, -1);
    p.WriteInt(own, kNext, head);
    if (head != -1) p.WriteInt(GetSection(ws, head), kPrev, entry);
    p.WriteInt(section, kHead, entry);
    return true;
  }
  // Read before `after` gets its new Next, otherwise the rest of the list would be lost.
  int32_t next = p.GetInt(GetSection(ws, after), kNext, -1);
  p.WriteInt(own, kPrev, after);
  p.WriteInt(own, kNext, next);
  p.WriteInt(GetSection(ws, after), kNext, entry);
  if (next != -1) p.WriteInt(GetSection(ws, next), kPrev, entry);
  if (tail == after) p.WriteInt(section, kTail, entry);
  return true;
}

bool COstrelWorkSpace::SetCurrentWorkSpace(uint32_t ws) {
  return Profile().WriteInt(SECTION, "Current", static_cast<int32_t>(ws));
}

bool COstrelWorkSpace::UpdateExpand(uint32_t ws, int32_t entry, bool expand) {
  return WriteEntryFlag(ws, entry, "Expand", expand ? 1 : 0);
}

bool COstrelWorkSpace::GetExpand(uint32_t ws, int32_t entry) {
  return Profile().GetInt(GetSection(ws, entry), "Expand", -1) != 0;
}

std::string COstrelWorkSpace::GetName(uint32_t ws, std::string& name) {
  name = Profile().GetString(GetSection(ws), kName, "");
  return name;
}

int32_t COstrelWorkSpace::AddEntryEx(uint32_t ws, int32_t entry) {
  // Meant for an entry that is out of the order, for example after UnlinkEntry; its stored values
  // are left as they are.
  LinkAtTail(ws, entry);
  return entry;
}

bool COstrelWorkSpace::UnlinkEntry(uint32_t ws, int32_t entry) {
  Unlink(ws, entry);
  return true;
}

bool COstrelWorkSpace::SwapSides(uint32_t ws, int32_t entry) {
  if (entry < 0) return false;
  plt::Profile& p = Profile();
  const std::string own = GetSection(ws, entry);
  int32_t first = p.GetInt(own, kFirstDs, -1), second = p.GetInt(own, "DS2", -1);
  bool ok = p.WriteInt(own, kFirstDs, second);
  // Both values were read before the first write, so neither is lost. The write stands ahead of ok
  // so that it is attempted even when the first one failed.
  return p.WriteInt(own, "DS2", first) && ok;
}
