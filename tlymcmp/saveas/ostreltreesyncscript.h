// The folder sync script: the items' work files joined, in foreign-key
// dependency order, into one script framed by a title block, the DBMS
// pre-script, the statements that break and restore keys of foreign-key
// cycles, placeholders for items that failed and a summary table. The
// script is written to a temporary file beside the output and moved over the
// output only when everything was written: a failed run leaves the previous
// output in place.
#pragma once

#include <cstdint>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tlymcmp/saveas/gensyncscriptopt.h"

class COstrelScriptAs;
class CQVTr;
class SCRIPTAS_TYPE;
class SYNCDATAOP;

// One item's generated statements as its comparison left them.
struct tagSyncScriptResult {
  std::string table;     // as named in placeholders and the summary
  std::string sortName;  // the item's result-set name: the summary's order
  int32_t result = 0;    // negative failed, 4096 canceled
  bool combined = false; // one work file of every update type
  std::string file[4];   // work files by update type: delete, insert, update, combined
  uint64_t count[3] = {0, 0, 0};  // statements by update type: delete, insert, update
  std::string error;     // why the item failed, when it is known
};

// One entry of the dependency order.
struct tagSyncScriptSection {
  std::string name;              // the object's name on the target side
  const SYNCDATAOP* op;          // the part of the item this section writes
  int32_t result = -1;           // index into the results; -1 none
  bool nothingToGenerate = false;
};

// The keys dropped or disabled for the script so that tables whose keys
// reference each other can be written: each key's engine holds both
// scripts, which frame the items' statements.
struct tagSyncScriptKeyBreak {
  std::vector<const COstrelScriptAs*> engines;
  const SCRIPTAS_TYPE* breakKind = nullptr;    // before the data
  const SCRIPTAS_TYPE* restoreKind = nullptr;  // after it
  const CQVTr* ds = nullptr;  // the target's connection: whether its key statements go in a transaction
};

class COstrelTreeSyncScript {
 public:
  static constexpr int32_t CANCELED = 4096;

  explicit COstrelTreeSyncScript(const GENSYNCSCRIPT& options);

  // The finished script's path (a bare name goes into the work folder) and
  // the temporary path beside it.
  std::string GetOutputPath() const;
  std::string GetTempPath() const;

  // Framing sections, written into the framing stream.
  void WriteSyncScriptTitle(uint64_t commitInterval, const std::string& createdOn);
  void WriteSyncScriptPlaceHolder(const std::string& name, const char* typeText, const std::string& error = {});
  void WriteSyncScriptSummary(const std::vector<tagSyncScriptResult>& results, const std::set<size_t>& failedCopy);
  void WriteCanceled();
  // The framing written since the last flush, in the output encoding.
  std::string TakeFraming();

  // The whole script: 0, CANCELED or -1. `stop` is asked between sections
  // and between chunks of a copy. An item that failed leaves a placeholder
  // naming its error: the other items' statements are still written, and the
  // result is -1. With `keys`, their break statements go before the items'
  // and their restore statements after them, also when the items' copy
  // failed or was canceled.
  int32_t Write(const std::vector<tagSyncScriptSection>& order, const std::vector<tagSyncScriptResult>& results,
                const std::string& createdOn, const std::function<bool()>& stop = {},
                const tagSyncScriptKeyBreak* keys = nullptr);

  bool HasErrors() const { return m_bErrors; }

  // Table names held by two or more distinct objects, compared exactly:
  // each object of such a name, as given. Empty when none is ambiguous.
  static std::vector<std::string> FindAmbiguousTables(const std::vector<std::pair<std::string, std::string>>& objects);
  static std::string AmbiguousTablesMessage(const std::vector<std::string>& objects);

 private:
  std::string Prefix() const;
  std::string Suffix() const;
  std::string Separator() const;
  void Blank();
  void Line(const std::string& body, bool pending);
  std::vector<uint32_t> FileTypes(const tagSyncScriptResult& r, const SYNCDATAOP& op) const;
  int32_t CopyWorkFile(std::ofstream& out, const std::string& file, const std::function<bool()>& stop);
  bool Flush(std::ofstream& out);

  const GENSYNCSCRIPT& m_o;
  std::ostringstream m_frame;
  bool m_bErrors = false;
};
