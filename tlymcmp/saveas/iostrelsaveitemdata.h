// Saving one column of each selected item into a file of its own in one
// folder: large text, XML or binary values of a comparison side. File names
// come from the items' key values and never leave the folder; the user is
// asked before duplicate names or existing files are written over. Each file
// is written under a temporary name and renamed when complete.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "qvcom/report/qvnotifyholder.h"
#include "qvcom/values/qvboundcolattr.h"
#include "tlymcmp/saveas/iostrelsaveas.h"

class SAVEITEMDATA : public SAVEAS_ANC {
 public:
  SAVEITEMDATA(std::vector<uint64_t> items, uint32_t column, std::string label, uint32_t flags = 0);
  const char* GetFormatLabel() const override { return m_strLabel.c_str(); }
  // One item's outcome: failed when negative (but the not-run status
  // counts nowhere), succeeded when 0 or positive without the stop bit.
  void AddResult(int32_t status, bool created, bool overwritten);

  std::vector<uint64_t> m_vItems;
  uint32_t m_nColumn;
  std::string m_strLabel;
  uint64_t m_nSucceeded = 0, m_nFailed = 0, m_nCreated = 0, m_nOverwritten = 0;
};

// One value as the writer takes it: raw bytes as bound (binary, character
// data, or wide character data as UTF-16LE) or its rendered UTF-8 text.
struct tagItemData {
  bool m_bNull = true;
  bool m_bRaw = false;
  bool m_bWide = false;  // the bytes are 16-bit text
  std::string m_bytes;
};

class IOstrelSaveItemData : public virtual IOstrelSaveAs {
 public:
  static constexpr uint32_t NAME_FROM_KEY = 7;
  static constexpr size_t MAX_FILE_NAME = 255;

  // ---- what the owner answers ----
  // The owner's notification holder, asked once at the start of a run: its
  // window owns the run's questions. None: they have no owner window.
  virtual IQVNotifyHolder* SaveItemDataGetNotify() { return nullptr; }
  // The file name of one item's value (no folder).
  virtual void SaveItemDataGetFileNameFromID(uint32_t side, uint64_t item, uint32_t column, std::string& name,
                                             uint32_t flags) = 0;
  // The column's default extension, possibly empty.
  virtual void SaveItemDataGetFileDfltExt(uint32_t side, uint32_t column, std::string& ext) = 0;
  virtual void SaveItemDataGetData(uint32_t side, uint64_t item, uint32_t column, tagItemData& out) = 0;
  virtual const tagBoundColAttr* SaveItemDataGetResultSetBCA(uint32_t side, uint32_t column) = 0;

  // 0 started, 1 a save-as of this owner still runs, -1 not started.
  int32_t SaveItemDataThread(const SAVEITEMDATA& options);
  // The save-as thread's procedure: the begin hook, the run with its summary
  // lines, the end hook; frees the job.
  static uint32_t SaveItemDataProc(void* job);
  // Both passes on this thread: 0, 4096 canceled or declined, -1 failed.
  int32_t SaveItemData(SAVEITEMDATA& options);
  // The run with its summary lines, as the save-as thread does it.
  int32_t SaveItemDataRun(SAVEITEMDATA& options);
  bool IsForceBinary(uint32_t side, uint32_t column);
  // The full path of an item's file in `folder`.
  std::string GetOutputFileName(uint32_t side, uint64_t item, uint32_t column, const std::string& folder,
                                uint32_t flags);
  // A file name made from data that stays one name inside its folder:
  // separators, control and reserved characters become "_", as do ".",
  // "..", a leading "-" and a name longer than MAX_FILE_NAME bytes.
  static std::string SafeFileName(const std::string& name);

 private:
  int32_t SaveItemDataEx(const tagItemData& data, const std::string& file, bool forceBinary);
};
