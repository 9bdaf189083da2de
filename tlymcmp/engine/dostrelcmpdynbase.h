// The row store of one side of a comparison whose rows have the columns of
// a result set: a data comparison's side store, its inline batch stores and
// the stores of the database-object comparisons. It keeps its controller
// and can take its layout from another store of the same side.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tlymcmp/engine/dostrelcmp.h"
#include "tlymcmp/rowstore/mxqvdodyn.h"
#include "tlymcmp/rowstore/tdostrelcmpdyn.h"
#include "tlymcmp/settings/cmpsettingsbuf.h"

class COstrelCmpDynBase;
class RTRIM;
class UPD_WCL_KEY;
class SYNCITEM_UPDTYPE;
struct tagUpdStmt;

// Every side store of these comparisons is made of the same instances of the
// row-store templates: they are compiled once, in dostrelcmpdynbase.cpp,
// rather than in every source that includes them.
extern template class CDOstrelDo<TDOstrelCmpDyn>;
extern template class CDOstrelCmp<TDOstrelCmpDyn>;
extern template class MXQVDoDyn<CDOstrelCmp<TDOstrelCmpDyn>, tagTDOstrelCmpSettingsBuf>;

// The tag type the data comparison's dynamic-column layer is made over, and
// that layer.
using DOCMPDYNtype = TDOstrelCmpDyn;
using CDOstrelCmpDynLayer = MXQVDoDyn<CDOstrelCmp<DOCMPDYNtype>, tagTDOstrelCmpSettingsBuf>;

class CDOstrelCmpDynBase : public CDOstrelCmpDynLayer {
 public:
  CDOstrelCmpDynBase(COstrelCmpDynBase* cmp, uint32_t side, uint32_t flags);
  ~CDOstrelCmpDynBase() override;

  COstrelCmpDynBase* GetCmpDynBase() const { return m_pCmpDynBase; }
  // The unique-difference maps go with the layout.
  void ClearDataObject() override;
  // Deletes the unique-difference map of every counted column.
  void DeleteUniqueDifMaps();

  // The name of the side's column the server fills itself; null when the
  // result set has none.
  virtual const char* GetIdentityColumnName();
  // Lays this store out as `from` is laid out (both build their columns
  // from the same settings rows of the side) and makes room for `reserve`
  // rows growing by `growBy`: 0, or -1 when the layouts differ.
  int32_t SetDataObjectFrom(CDOstrelCmpDynBase& from, uint64_t growBy, uint64_t reserve);

  // ---- writing rows back to this side ---------------------------------------------------------
  // Told when a save stops because its rows failed more often than allowed.
  static const char* const MSG_ERROR_LIMIT_EXCEEDED;
  // The identity column's name the save reseeds: the side's identity
  // column; empty when the result set has none.
  const std::string& GetEffectiveIdentityColumnName(std::string& name);
  // The column of that name can take no written value: the server always
  // generates it. False when the store has no such column.
  bool IsGeneratedAlwaysIdentity(const char* columnName) const;
  // Rows written between two commits: the comparison's setting in force
  // for this side (0: no commits by count).
  uint64_t GetCommitInterval() const;
  // The where-clause columns of this side under the key choice; used names
  // the key they came from (the primary or result-set key as PK, else the
  // comparison key). The number of columns.
  size_t GetUpdatesWhereClauseCols(std::vector<uint32_t>& out, const UPD_WCL_KEY& key,
                                   const UPD_WCL_KEY*& used) const;
  // Whether the key choice can address this side's rows for the update
  // type; reported when not.
  bool IsUpdatesWhereClauseKeyOK(const UPD_WCL_KEY& key, const SYNCITEM_UPDTYPE& type) const;
  // The where clause of a delete of this side's rows under the key choice:
  // its columns and copies of their own parameters (a delete's values come
  // from the target row). None under NONE. The parameter count.
  // used, when given, names the key the columns came from.
  size_t GetDelWhereClause(const UPD_WCL_KEY& key, std::vector<uint32_t>& cols, std::vector<NAMEDPARMATTR>& parms,
                           const UPD_WCL_KEY** used = nullptr) const;
  // The same for an update, once the key can address the rows; used names
  // the key the columns came from. Under the comparison key the values come
  // from the source row: each parameter is then the matching source
  // column's, declared as the target column (reported, and none, when a key
  // column has no match).
  size_t GetUpdWhereClause(const UPD_WCL_KEY& key, std::vector<uint32_t>& cols, std::vector<NAMEDPARMATTR>& parms,
                           const UPD_WCL_KEY*& used) const;
  // A parameter copied from a source column declares the target column's
  // type (its value buffers stay the source's).
  static void AdjustUpdateParameter(NAMEDPARMATTR& parm, const NAMEDPARMATTR& target);
  // The update transforms of the other side's (target) columns, on the
  // values of this (source) side staged for them: the right trim of the
  // column or of all fixed-length text, then empty as NULL and zero as NULL.
  // Only lengths and indicators change.
  void ApplyUpTransform(const std::vector<std::pair<NAMEDPARMATTR*, uint32_t>>& values, const RTRIM& rtrim) const;
  // The queued deletes and updates of this side can be addressed by the
  // side's where-clause key (none set: the comparison key); told when not.
  bool IsSavePendingUpdatesCheckOK() const;
  // The statements a save built, per update type (Del 0, Ins 1, Upd 2), by
  // their key: the columns set (with whether from their initial value) and
  // the where columns (with whether NULL in the row).
  using UpdStmtKey = std::vector<std::pair<uint32_t, bool>>;
  tagUpdStmt* FindUpdatesStmt(size_t type, const UpdStmtKey& key) const;
  tagUpdStmt* AddUpdatesStmt(size_t type, UpdStmtKey key, std::unique_ptr<tagUpdStmt> stmt);
  size_t GetUpdatesStmtCount(size_t type) const { return m_mapUpdStmt[type % 3].size(); }
  // Drops the type's statements (they belong to the connection the save
  // wrote with); without a type, those of the three.
  void ClearUpdatesStmts(size_t type);
  void ClearUpdatesStmts();

 private:
  COstrelCmpDynBase* m_pCmpDynBase;
  std::map<UpdStmtKey, std::unique_ptr<tagUpdStmt>> m_mapUpdStmt[3];
};
