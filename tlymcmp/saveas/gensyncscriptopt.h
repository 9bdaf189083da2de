// The options of a folder sync script for one target side, and their
// storage in one ostrel_generate_sync_script row: the SQL text options of
// every SQL output plus the foreign-key handling, the work folder (the base's
// output folder), the output file path and the keep-work-files switch.
#pragma once

#include <cstdint>
#include <string>

#include "tlymcmp/saveas/sqlsaveasopt.h"
#include "tlymcom/vocab/scriptas.h"
#include "tlymrdo/tables/ostrelgeneratesyncscript.h"

class GENSYNCSCRIPT : public SAVEAS_SQL_BASE {
 public:
  static constexpr uint32_t APPLY_COMPARE_ONLY = 0x8;

  GENSYNCSCRIPT(const DBMSTYPE& dbms, uint32_t flags = 0);
  GENSYNCSCRIPT(const GENSYNCSCRIPT&) = default;
  GENSYNCSCRIPT& operator=(const GENSYNCSCRIPT&) = default;

  const char* GetFormatLabel() const override;
  // 1 when the compared options are equal. With APPLY_COMPARE_ONLY, 0 at the
  // first difference; otherwise every differing option is copied from `o`
  // and 0 is returned when any was.
  int Apply(const GENSYNCSCRIPT& o, uint32_t flags);
  void SetSchemaPrefix(bool on) { m_bSchemaPrefix = on; }

  const FKCONSTRAINT* m_pFK = &FKCONSTRAINT::None;
  bool m_bKeepWorkFiles = true;
  std::string m_strOutputPath;
};

// What the target side's connection tells about itself, read when options
// are loaded.
struct tagGenSyncTargetFacts {
  bool schemaInDml = false;     // schema names allowed in data-manipulation statements
  bool identQuoteChar = false;  // an identifier quote character is reported
  bool transactions = false;    // transactions are supported
};

using tagGenSyncScriptRow = TDOstrelGenerateSyncScript::tagBUF;

// Fills every option from the row; NULL or empty columns give the defaults
// of a missing setting (rows per insert and commit interval: -1).
void LoadGenSyncScriptRow(const tagGenSyncScriptRow& row, const tagGenSyncTargetFacts& facts, GENSYNCSCRIPT& o);
// Writes every option into the row; -1 counts become NULL.
void StoreGenSyncScriptRow(const GENSYNCSCRIPT& o, tagGenSyncScriptRow& row);
// The values a node starts with when nothing is stored for it or for the
// shared pair. A negative commit interval is stored as NULL.
void FillDefaultGenSyncScriptRow(tagGenSyncScriptRow& row, int64_t commitInterval, const std::string& workFolder,
                                 const std::string& outputPath);

// A data source or node name made into one folder name: characters that
// cannot stand in a file name become "_", and the result never names the
// folder itself or its parent, nor starts like an option.
std::string GenSyncFolderName(const std::string& name);
// <documents>/Tallymatch/SyncScript/<data source>/<node>; the first three
// levels are created when missing, the last two only with `create`.
// Failures are recorded in the message hub; the path is returned all the same.
std::string GetDefaultSyncWorkFolder(const std::string& documents, const std::string& dataSource,
                                     const std::string& node, bool create);
