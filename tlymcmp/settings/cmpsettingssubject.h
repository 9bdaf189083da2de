// What the column settings comparison asks of the data comparison whose
// columns it pairs (its subject): the comparison type, the settings result
// sets, the description of both result sets and the per-column defaults.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/msgqueue.h"
#include "qvcom/catalog/qvsqlcolumns.h"
#include "tlymcom/vocab/cmptype.h"
#include "tlymcom/vocab/colvalue.h"
#include "tlymmn/kind/syncid.h"

class DBMSTYPE;

class COstrelCmpDyn;

class IOstrelCmpSettingsSubject {
 public:
  virtual ~IOstrelCmpSettingsSubject() = default;

  virtual const CMPTYPE& GetCmpType() const = 0;
  // The subject's own comparison kind (its case-sensitivity rules).
  virtual const SYNCID& GetSubjectSyncID() const = 0;
  // The settings result-set id in force for a side; -1 when it has none.
  virtual int32_t GetEffectiveSettingsRsOid(int side) const = 0;
  // The subject's row stores wait to be built again.
  virtual bool IsDoRefreshPending() const { return false; }
  // The description of each side's result set: 0, or -1 when it cannot be had.
  virtual int32_t GetResultSetInfo(CQVSQLColumns& side0, CQVSQLColumns& side1, uint32_t flags) = 0;
  virtual bool IsDefaultIgnore(int /*side*/, const char* /*column*/) const { return false; }
  virtual bool IsDefaultHide(int /*side*/, const char* /*column*/) const { return false; }
  // The dialect of a side's connection; null when the side has none.
  virtual const DBMSTYPE* GetDBMSType(int side) const = 0;
  // The side's driver's case of quoted identifiers (SQL_IC_*); 0 when the
  // subject has no workspace to ask.
  virtual uint16_t GetQuotedIdentifierCase(int /*side*/) const { return 0; }
  virtual bool AllowExcludeFromSelect() const { return true; }
  // The data comparison these settings are of, when the subject is one.
  virtual COstrelCmpDyn* GetDataCmp() const { return nullptr; }
  // The side's result-set key was taken from a unique index, not the primary key.
  virtual bool IsAKKeySeq(int /*side*/) const { return false; }
  // Applies the compare settings of a column pair the user just joined.
  virtual int32_t ApplyCpEdit(uint64_t /*itemID*/, int /*mode*/) { return 0; }

  // ---- what the settings edit commands ask ------------------------------------------------------
  // The compare-settings lock taken for writing without waiting: true taken.
  virtual bool LockForCpEdit() { return true; }
  virtual void ReleaseCpEditLock() {}
  // A side's update-settings lock taken for writing without waiting.
  virtual bool LockForUpEdit(int /*side*/) { return true; }
  virtual void ReleaseUpEditLock(int /*side*/) {}
  virtual bool AllowCpEdit() const { return true; }
  virtual bool AllowUpEdit(int /*side*/) const { return true; }
  virtual bool AllowCpKeyChange() const { return true; }
  virtual bool AllowCpSetHide() const { return true; }
  // The side's update right-trim rule in force.
  virtual const RTRIM& GetEffectivePropertyUpdSQLCharRTrim(int /*side*/) const { return RTRIM::PerColumn; }
  // The data comparison can write rows.
  virtual bool IsUpdatable() const { return true; }
  // The data comparison's key as it compares: whether the side's column is
  // in it, and how many column pairs it has.
  virtual bool IsPartOfComparisonKey(int /*side*/, const char* /*column*/) const { return false; }
  virtual size_t GetComparisonKeyPairCount() const { return 0; }
  // The side's column is an identity the database always generates.
  virtual bool IsGeneratedAlwaysIdentity(int /*side*/, const char* /*column*/) const { return false; }
  // Counting unique differences of a pair changed: 0 a count was started or
  // counting was switched off, 1 nothing to do, -1 failed.
  virtual int32_t ApplyCountUniqueDifEdit(uint64_t /*itemID*/) { return 1; }
  // A side's update settings of a pair changed: 0 background work, 1 applied, -1 failed.
  virtual int32_t ApplyUpEdit(int /*side*/, uint64_t /*itemID*/) { return 1; }
  // Posts a message to the data comparison's window.
  virtual void NotifyCmpWindow(uint32_t /*message*/, uintptr_t /*wParam*/, intptr_t /*lParam*/) {}
  // The same, waiting until the window has handled it.
  virtual void NotifyCmpWindowWait(uint32_t /*message*/, intptr_t /*lParam*/) {}
  // Posts a typed message to the data comparison's window; false when
  // there is none.
  virtual bool PostCmpWindow(plt::Message /*msg*/) { return false; }
};
