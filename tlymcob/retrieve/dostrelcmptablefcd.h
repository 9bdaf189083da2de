// The data object of one side of a table facade: the compared table of that
// side (its identity, its result-set scripts) and the worker that scripts the
// table as XML while the window that asked stays responsive. One such worker
// runs at a time per side; its thread object is kept until the next start.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "tlymcob/retrieve/dostrelcmpschobjfcd.h"

class COstrelCmpTableFcd;
class COstrelScriptAs;
class CQVThread;

class CDOstrelCmpTableFcd : public CDOstrelCmpSchObjFcd {
 public:
  CDOstrelCmpTableFcd(COstrelCmpTableFcd* fcd, uint32_t side);
  // Waits for a running script-as-XML worker.
  ~CDOstrelCmpTableFcd() override;

  COstrelCmpTableFcd* GetCmpTableFcd() const { return m_pTableFcd; }
  // The facade's own rows are not read from a table.
  const char* GetSQLTableName() override { return "N/A"; }

  // Starts scripting the table of the engine's side as XML on a worker: 0
  // started, 1 a worker of this side still runs (nothing started), -1 the
  // worker could not be made (reported).
  int32_t ScriptTableAsXMLThread(COstrelScriptAs& scriptAs, uint32_t flags);
  bool IsScriptAsXMLRunning() const;
  CQVThread* GetThreadScriptAsXML() const { return m_pThread.get(); }
  // The outcome of the last worker that ended (-1 before any).
  int32_t GetScriptAsXMLResult() const { return m_nResult; }

 private:
  struct tagWorkItem;
  static uint32_t ScriptAsXMLProc(void* item);

  COstrelCmpTableFcd* m_pTableFcd;
  std::unique_ptr<CQVThread> m_pThread;
  std::atomic<int32_t> m_nResult{-1};
};
