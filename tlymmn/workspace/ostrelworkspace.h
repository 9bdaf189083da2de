// The workspace list kept in the profile: numbered workspaces under
// "WorkSpace64", each a name and a doubly linked list of numbered entries
// (one per database comparison root, naming its two data-source entries).
// Numbers of deleted workspaces and entries are reused, lowest first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tlymmn/workspace/workspaceui.h"

namespace plt {
class Profile;
}

class COstrelWorkSpace : public IOstrelWorkSpace {
 public:
  static constexpr const char* SECTION = "WorkSpace64";
  static constexpr const char* MRU_LAST_NORMAL_CLOSE = "MRULastNormalClose";
  // How many recently closed roots the list keeps.
  static constexpr uint64_t LAST_NORMAL_CLOSE_MAX = 16;

  // The application profile unless another is given (tests).
  explicit COstrelWorkSpace(plt::Profile* profile = nullptr) : m_pProfile(profile) {}

  // The process's list, made on first use.
  static COstrelWorkSpace& Get();

  int32_t Add(const std::string& name) override;
  int32_t AddEntry(uint32_t ws, const tagWorkSpaceEntry& entry) override;
  bool DeleteEntry(uint32_t ws, int32_t entry) override;
  bool GetInfo(uint32_t ws, std::string& name, std::vector<tagWorkSpaceEntry>& entries) override;
  bool GetKeepSorted(uint32_t ws) override;
  bool UpdateName(uint32_t ws, const std::string& name) override;
  bool UpdateOpen(uint32_t ws, int32_t entry, bool open) override;
  bool UpdateNormalClose(uint32_t ws, int32_t entry, bool normal) override;
  bool UpdateLastNormalClose(uint32_t ws, int32_t entry) override;
  bool WriteWorkSpace(uint32_t ws, const std::vector<NODE*>& roots) override;

  bool UpdateKeepSorted(uint32_t ws, bool on);
  bool UpdateExpand(uint32_t ws, int32_t entry, bool expand);
  // A root's item shows expanded unless stored collapsed.
  bool GetExpand(uint32_t ws, int32_t entry);
  std::string GetName(uint32_t ws, std::string& name);
  // Links an existing entry section at the tail: the entry.
  int32_t AddEntryEx(uint32_t ws, int32_t entry);
  // Takes the entry out of the order, leaving its own links and section.
  bool UnlinkEntry(uint32_t ws, int32_t entry);
  // Exchanges the entry's two data sources.
  bool SwapSides(uint32_t ws, int32_t entry);
  bool UpdateLastOpenResult(uint32_t ws, int32_t entry, int32_t status);
  // Reads one linked entry; false when the entry is not in the list.
  bool GetEntry(tagWorkSpaceEntry& out, uint32_t ws, int32_t entry);
  // Moves the entry behind `after`, or to the front for -1; false when
  // nothing moved.
  bool MoveItem(uint32_t ws, int32_t entry, int32_t after);
  // The recently closed entries, most recent first, as many as the option
  // on reopening closed comparisons allows.
  size_t GetLastNormalClose(std::vector<uint32_t>& out, uint32_t ws);
  bool SetCurrentWorkSpace(uint32_t ws);

  static std::string GetSection(uint32_t ws);
  static std::string GetSection(uint32_t ws, int32_t entry);

 protected:
  plt::Profile& Profile() const;
  // The highest workspace number in use, or a workspace's highest entry number.
  int32_t GetLastIndex();
  int32_t GetLastIndex(uint32_t ws);
  bool SetLastIndex(int32_t last);
  bool SetLastIndex(uint32_t ws, int32_t last);
  // The numbers up to the last index, in use and free (a workspace without a
  // name, an entry without a first data source), in ascending order.
  void GetIndexInfo(std::vector<int32_t>& used, std::vector<int32_t>& free);
  void GetIndexInfo(uint32_t ws, std::vector<int32_t>& used, std::vector<int32_t>& free);
  // Takes the lowest free number, else one past the last index.
  int32_t AddIndex();
  int32_t AddIndex(uint32_t ws);
  void LinkAtTail(uint32_t ws, int32_t entry);
  void Unlink(uint32_t ws, int32_t entry);
  bool WriteEntryFlag(uint32_t ws, int32_t entry, const char* key, int32_t value);

 private:
  plt::Profile* m_pProfile;
};
