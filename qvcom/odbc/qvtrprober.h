// Server facts read by plain one-row queries on the connection itself. The
// bind offset probes need the data-object layer (its prober derives from this
// one); here they report "not run".
#pragma once

#include "qvcom/odbc/qvtr.h"

class CQVTrQueryProber : public IQVTrProber {
 public:
  static CQVTrQueryProber& Get();

  int16_t RetrieveText(CQVTr& tr, const char* sql, std::string& value, bool& isNull) override;
  int16_t GetDBMSExtensions(CQVTr& tr, const char* sql,
                            std::vector<std::pair<std::string, std::string>>& ext) override;
  int32_t CheckRowBindOffsetEx(CQVTr&, bool) override { return NotRun; }
  int32_t CheckParamBindOffset(CQVTr&, bool) override { return NotRun; }
  int16_t GetTypeInfo(CQVTr& tr, int16_t sqlType, uint64_t& rows, uint64_t& columnSize,
                      int16_t& decimalDigits) override;
};
