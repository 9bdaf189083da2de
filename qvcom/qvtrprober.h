// Server facts read by plain one-row queries on the connection itself, and
// the parameter bind offset probe. The row bind offset probe needs row stores
// of the data-object layer; this prober reports it as not run.
#pragma once

#include "qvcom/qvtr.h"

class CQVTrQueryProber : public IQVTrProber {
 public:
  static CQVTrQueryProber& Get();

  int16_t RetrieveText(CQVTr& tr, const char* sql, std::string& value, bool& isNull) override;
  int16_t GetDBMSExtensions(CQVTr& tr, const char* sql,
                            std::vector<std::pair<std::string, std::string>>& ext) override;
  int32_t CheckRowBindOffsetEx(CQVTr&, bool) override { return NotRun; }
  // Asks the driver itself: "select ?" bound with the offset moved onto the
  // second of two values must return the second.
  int32_t CheckParamBindOffset(CQVTr& tr, bool prepared) override;
  int16_t GetTypeInfo(CQVTr& tr, int16_t sqlType, uint64_t& rows, uint64_t& columnSize,
                      int16_t& decimalDigits) override;
};
