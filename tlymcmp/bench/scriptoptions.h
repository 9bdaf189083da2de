// The sync-script options the benchmarks write with: LF line ends, 100 rows
// per insert, a transaction committed every 10,000 rows, all into one file.
#pragma once

#include <string>

#include "tlymcmp/saveas/ostrelsaveupdates.h"

inline SAVEUPDATES_SQL BenchScriptOptions(const std::string& file) {
  SAVEUPDATES_SQL options(UPDATESTYPE::SyncScript, DBMSTYPE::GENERIC);
  options.m_pEndl = &ENDL::LF;
  options.m_nRowsPerInsert = 100;
  options.m_bTran = true;
  options.m_nCommitInterval = 10000;
  options.m_strFile[SAVEUPDATES_SQL::All] = file;
  return options;
}
