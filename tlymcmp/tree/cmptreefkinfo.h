// Reads which of one side's tables reference which, from the foreign keys the
// ODBC catalogue reports, splitting the tables over helper threads with their
// own connections, and builds the relations and the order of the tables.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tlymcmp/tree/cmptreedeporder.h"

class CQVTr;
class CQVThread;

// One side of a workspace as the key reader needs it.
class IOstrelFKSource {
 public:
  virtual ~IOstrelFKSource() = default;
  // A connection for the calling thread, or null; each is given back.
  virtual CQVTr* AcquireConnection() = 0;
  virtual void ReleaseConnection(CQVTr*& tr) = 0;
  virtual std::string GetDsName() const = 0;
  virtual bool IsLimitConnections() const { return false; }
  virtual int32_t GetMaxConnections() const { return 0; }
  // Whether the side's DBMS can tell foreign keys that take no part in the
  // order (the additional-information query of keys).
  virtual bool HasFKAdditionalInfo() const { return false; }
  // Runs that query for one key, its names bound as parameters: -1 when it
  // did not return exactly one row; `canceled` when stopped.
  virtual int32_t GetFKAdditionalStatus(CQVTr* tr, const tagDBObject& table, const std::string& fkName,
                                        bool& canceled);
  // Starts a helper thread; false when it cannot be made.
  virtual bool StartHelper(std::thread& out, std::function<void()> body);
};

// The processor count times the Medium level of active threads, at least 1.
int32_t GetFKHelperDefaultCount();

// The relations of the listed (sorted, distinct) tables. `helpers` 0 or -1:
// the default count. 0 done, 4096 stopped, negative failed (the outputs are
// then left empty). `sliceSizes`, when given, receives the number of tables
// each thread was given, the calling thread first.
int32_t RetrieveDependencyInfo(IOstrelFKSource& source, const std::vector<tagDBObject>& tables,
                               FKRelationMap& relations, FKRelationMap& cycles, FKOrderQueue& queue,
                               FKTableSet& selfRef, int32_t helpers, CQVThread* caller,
                               std::vector<size_t>* sliceSizes = nullptr);
