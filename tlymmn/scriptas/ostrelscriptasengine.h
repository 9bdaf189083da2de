// The script-as engine of one schema object (or a set of objects of one
// kind) on one side of a database comparison. A producer writes the object
// as XML into the engine's XML slot; the engine turns that XML into the text
// of any other script kind through the side's list pool and the
// repository's template, keeps each kind's text with the options that made
// it, scripts on a worker of its own when asked to, and runs the text of a
// kind on a connection of the side for the synchronisation's foreign-key
// and identity steps.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tlymcob/retrieve/ostrelscriptasxmldoc.h"
#include "qvcom/odbc/qvsqlcancel.h"
#include "qvcom/odbc/qvstmttype.h"
#include "tlymcom/vocab/objecttype.h"
#include "tlymcom/vocab/scriptas.h"
#include "tlymcom/vocab/scriptasoption.h"
#include "tlymmn/dataobject/ostrelscriptas.h"
#include "tlymmn/item/ostrelbase.h"

class COstrelFcd;
class COstrelDsPoolList;
class CQVThread;
class DBMSTYPE;

class COstrelScriptAsEngine : public COstrelScriptAs, public IOstrelScriptAsXMLDoc, public COstrelBase {
 public:
  // Told to the notify window: XML production starts and ends (wParam its
  // result), scripting starts and ends (wParam its result; 2 when a kind
  // already made is shown again).
  static constexpr uint32_t WM_XML_BEGIN = 0x8000 + 0x5D3;
  static constexpr uint32_t WM_XML_END = 0x8000 + 0x5D5;
  static constexpr uint32_t WM_SCRIPT_BEGIN = 0x8000 + 0x5D6;
  static constexpr uint32_t WM_SCRIPT_END = 0x8000 + 0x5D7;
  // ScriptAs flag: script on the caller's thread.
  static constexpr uint32_t SCRIPT_SYNC = 0x1;
  // The program's own function ids of the table catalogue reads.
  static constexpr unsigned short FUNCTION_TABLE_CHECKS = 1651;
  static constexpr unsigned short FUNCTION_TABLE_TRIGGERS = 1652;

  COstrelScriptAsEngine(COstrelFcd* fcd, const OBJECTTYPE& kind, const SCRIPTAS_TYPE& as, uint32_t side);
  COstrelScriptAsEngine(COstrelFcd* fcd, const OBJECTTYPE& kind, const SCRIPTAS_TYPE& as, uint32_t side,
                        const std::set<uint32_t>& excluded);
  // The facade, current kind, excluded kinds and side of `other`, with
  // empty slots (and its object kind unless one is given).
  explicit COstrelScriptAsEngine(const COstrelScriptAsEngine& other);
  COstrelScriptAsEngine(const COstrelScriptAsEngine& other, const OBJECTTYPE& kind);
  COstrelScriptAsEngine& operator=(const COstrelScriptAsEngine&) = delete;
  // The maker the program gives the comparisons (an engine of the side
  // showing `as` first).
  static std::unique_ptr<COstrelScriptAs> Make(COstrelFcd* fcd, int side, const OBJECTTYPE& kind,
                                               const SCRIPTAS_TYPE& as);
  ~COstrelScriptAsEngine() override;

  // ---- scripting
  // -1 without the XML form; 2 when the kind is already made with options
  // that give the same script; 1 while the worker runs; with SCRIPT_SYNC
  // the result of Script; else 0, the worker started.
  int32_t ScriptAs(const SCRIPTAS_TYPE& kind, const SCRIPTAS_OPTION& options, uint32_t flags);
  // The pool's result: negative failed, bit 0x1000 canceled, else done.
  int32_t Script(const SCRIPTAS_TYPE& kind, const SCRIPTAS_OPTION& options);
  bool IsScripted(const SCRIPTAS_TYPE& kind, const SCRIPTAS_OPTION& options) const;
  void SetScriptedXML(bool scripted);
  void ClearStream(const SCRIPTAS_TYPE& kind);
  void ClearXMLStream() { ClearStream(SCRIPTAS_TYPE::XML); }
  std::ostream& GetStream(const SCRIPTAS_TYPE& kind);
  std::ostream& GetXMLStream() override { return GetStream(SCRIPTAS_TYPE::XML); }
  const SCRIPTAS_TYPE& GetScriptAsType() const;
  const std::vector<const SCRIPTAS_TYPE*>& GetScriptAsTypes() const { return m_vScriptAsTypes; }
  const OBJECTTYPE& GetObjectType() const { return *m_pObjectType; }
  uint32_t GetID() const { return m_nSide; }
  std::string GetName() const;
  void SetName(const std::string& name);
  int32_t GetItemCount() const { return m_nItemCount; }
  int32_t IncrementItemCount() { return ++m_nItemCount; }
  void ClearItemCount() { m_nItemCount = 0; }
  bool HasItemCount() const { return m_nItemCount > 0; }
  // The side's connection, its dialect and the facade.
  CQVTr* GetDs() const;
  const DBMSTYPE& GetDBMSType() const;
  COstrelFcd* GetFcd() const override { return m_pFcd; }
  bool IsReadOnly() const;

  // ---- what the options dialog may offer
  bool IsTableApplicable() const;
  bool IsPrimaryKeyApplicable() const;
  bool IsIndexApplicable() const;
  bool IsAlternateKeyApplicable() const { return IsIndexApplicable(); }
  bool IsForeignKeyApplicable() const;
  bool IsTableCheckApplicable() const;
  bool IsColumnCheckApplicable() const { return IsTableCheckApplicable(); }
  bool IsTriggerApplicable() const;
  bool IsTableDropClauseApplicable() const;

  // ---- execution (see COstrelScriptAs)
  using COstrelScriptAs::ExecuteScript;
  bool CanExecuteScript() const override { return true; }
  bool SetXML(const std::string& xml) override;
  int32_t ExecuteScript(const SCRIPTAS_TYPE& kind, const BREAKFKTYPE& reason, NODE* node, int64_t& executed,
                        int64_t& errors, uint32_t flags, const SYNCDATAOP& op, int64_t errorLimit) override;
  int32_t ExecuteScript(const SCRIPTAS_TYPE& kind, const IDENTITYCOL& handling, NODE* node, uint32_t flags,
                        const SYNCDATAOP& op, int64_t errorLimit) override;
  // The constraints a restore left dropped, as "table.constraint" in the
  // names of the XML; empty after a restore that ran whole.
  const std::vector<std::string>& GetConstraintsLeftDropped() const { return m_vLeftDropped; }

  // ---- threads
  bool IsActive() const override;
  bool AllowSignalStop() const override { return IsActive(); }
  void StopThreads() override { StopThreads(0); }
  void StopThreads(uint32_t flags);
  void StopThreadsWait() override;
  void GetRowCounterToolTipText(uint32_t mask, std::ostream& out, uint32_t limit) override;

  // ---- what the main library and the producers ask of the engine
  CQVTr* GetTrans() const override { return GetDs(); }
  // Synchronous, with the options of the connection's dialect and the flags.
  int32_t ScriptAs(const SCRIPTAS_TYPE& kind, uint32_t optionFlags) override;
  std::string GetScriptText(const SCRIPTAS_TYPE& kind) const override;
  int GetScriptSide() const override { return static_cast<int>(m_nSide); }
  const OBJECTTYPE& GetScriptObjectType() const override { return *m_pObjectType; }
  plt::Window* GetParentWindow() const override { return GetNotifyWindow(); }
  void SetScriptName(const std::string& name) override { SetName(name); }
  void SetScriptedAsXML(bool scripted) override { SetScriptedXML(scripted); }
  bool IsScriptedAsXML() const override;
  std::unique_ptr<COstrelScriptAs> NewXMLScriptObject() override;

  // ---- what the item base asks; the engine has no rows, node or filters
  bool AllowRowSort() const override { return false; }
  bool AllowRowFilter() const override { return false; }
  bool IsSetNA() const override { return true; }
  uint64_t GetFilteredRowCount() const override { return 0; }
  int32_t Set(NODE*, uint32_t) override { return -1; }
  bool AllowContinue() const override { return false; }
  bool IsPaused() const override { return false; }
  void ResetData() override {}
  void SetRowFilter() override {}
  void FilterData(uint32_t) override {}
  void SortData(uint32_t) override {}

 private:
  struct tagSlot {
    std::ostringstream m_os;
    SCRIPTAS_OPTION m_options;
    bool m_bScripted = false;
  };
  struct tagScriptParam;
  static uint32_t ScriptAsProc(void* param);
  void Init();
  bool HasTemplate(const OBJECTTYPE& kind, const SQLTYPE& sql) const;
  bool IsFunctionSupported(unsigned short id) const;
  COstrelDsPoolList* GetPool() const;
  // The run shared by both forms; `identity` picks the identity form's rules.
  int32_t Execute(const SCRIPTAS_TYPE& kind, const std::string& caption, int64_t& executed, int64_t& errors,
                  uint32_t flags, int64_t errorLimit, bool identity, bool& connected);
  // The constraints named in the XML form, "table.constraint".
  std::vector<std::string> ConstraintsOfXML() const;
  // Of those, the ones the side's catalogue does not hold.
  std::vector<std::string> MissingConstraints();
  void RecordLeftDropped(const std::string& caption, const std::vector<std::string>& names);

  COstrelFcd* m_pFcd = nullptr;
  bool m_bFcdTaken = false;
  const OBJECTTYPE* m_pObjectType;
  const SCRIPTAS_TYPE* m_pScriptAsType;
  std::vector<const SCRIPTAS_TYPE*> m_vScriptAsTypes;
  std::set<uint32_t> m_setExcluded;
  uint32_t m_nSide;
  int32_t m_nItemCount = 0;
  mutable std::mutex m_lockName;
  std::string m_strName;
  std::array<tagSlot, 28> m_slots;
  std::unique_ptr<CQVThread> m_pThread;
  std::vector<std::string> m_vLeftDropped;
  // The statement cancel of an execution: a stop of the engine cancels the
  // statement running.
  IQVSQLCancel<EXECSQL_STATUS> m_execCancel;
};
