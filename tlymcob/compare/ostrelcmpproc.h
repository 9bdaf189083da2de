// The comparison of a procedure (or function) pair: its source text, the
// facade's main comparison, and its columns (parameters, return value and
// result-set columns). Neither compares in a way of its own: the rows that
// their data objects fetch and key are paired and compared by the engine.
// The column comparison also serves procedure-list and folder facades, where
// it fetches the columns of every listed procedure.
#pragma once

#include <cstdint>
#include <memory>

#include "tlymcob/compare/iostrelcmpkindfcd.h"
#include "tlymcob/compare/ostrelcmpschobjfcd.h"
#include "tlymcob/compare/ostrelcmpschobjmetadata.h"

class CDOstrelCmpProcMetaData;
class CDOstrelCmpProcCol;
class CDOstrelCmpProcText;
class CDOstrelCmpProcFcd;
class COstrelCmpProcFcd;

class COstrelCmpProcMetaData : public COstrelCmpSchObjMetaData, public IOstrelProc {
 public:
  COstrelCmpProcMetaData(IOstrelCmpProcFcd* fcd, const SYNCID& kind, COstrel* owner);

  IOstrelCmpProcFcd* GetCmpProcFcd() const { return m_pProcFcd; }
  const char* GetColumnNameObjectCat() const override { return IOstrelProc::GetColumnNameObjectCat(); }
  const char* GetColumnNameObjectSchem() const override { return IOstrelProc::GetColumnNameObjectSchem(); }
  const char* GetColumnNameObjectName() const override { return IOstrelProc::GetColumnNameObjectName(); }
  const char* GetColumnNameObjectSig() const override { return IOstrelProc::GetColumnNameObjectSig(); }

  void SetDo(int side, CDOstrelCmpProcMetaData* store);
  void GetDo(int side, CDOstrelCmpProcMetaData*& out) const { out = GetDoCmpMD(side); }
  CDOstrelCmpProcMetaData* GetDoCmpMD(int side) const;
  using COstrelCmpSchObjMetaData::GetDo;
  using COstrelCmpSchObjMetaData::SetDo;

 private:
  IOstrelCmpProcFcd* m_pProcFcd;
  CDOstrelCmpProcMetaData* m_pDoProc[2] = {nullptr, nullptr};
};

class COstrelCmpProcCol : public COstrelCmpProcMetaData {
 public:
  COstrelCmpProcCol(IOstrelCmpProcFcd* fcd, COstrel* owner);
  CDOstrelCmpProcCol* GetDoCmpProcCol(int side) const;
};

class COstrelCmpProcText : public COstrelCmpProcMetaData {
 public:
  COstrelCmpProcText(COstrelCmpProcFcd* fcd, COstrel* owner);
  CDOstrelCmpProcText* GetDoCmpProcText(int side) const;
  COstrelCmpProcFcd* GetCmpProcFcdOwner() const { return m_pOwner; }

  // Bound on its own: the facade first, then the text comparison.
  int32_t Set(NODE* node, uint32_t flags) override;
  // Text rows have no key the user could change or columns to hide; the
  // rows pair in their fetched order (the engine compares rows without a
  // key column first with first).
  bool AllowCpKeyChange() const override { return false; }
  bool AllowCpSetHide() const override { return false; }

 private:
  COstrelCmpProcFcd* m_pOwner;
};

// The facade of a procedure pair. Its interface answers no listed objects:
// every identity asked by item is NULL.
class COstrelCmpProcFcd : public COstrelCmpSchObjFcd, public IOstrelCmpProcFcd {
 public:
  COstrelCmpProcFcd(const SYNCID& kind, COstrel* owner);
  ~COstrelCmpProcFcd() override;

  // The facade, then the columns, then the text: the facade's answer. A
  // failed or stopped facade binds neither.
  int32_t Set(NODE* node, uint32_t flags) override;
  // The facade's own binding, which the text comparison bound on its own
  // runs before its own.
  virtual int32_t BindFacade(NODE* node, uint32_t flags) { return COstrelCmpSchObjFcd::Set(node, flags); }
  COstrelCmpBase* GetCmpMain() const override;
  COstrelCmpProcText* GetCmpProcText() const { return m_pText.get(); }
  CDOstrelCmpProcFcd* GetDoCmpProcFcd(int side) const { return m_pProcDo[side & 1]; }

  COstrelCmpBase* GetCmpProcMain() override { return nullptr; }
  COstrelCmpBase* GetCmpProcCol() override;
  COstrelCmpProcCol* GetCmpProcColT() const { return m_pCol.get(); }

  COstrelCmpSchObjFcd* GetCmpSchObjFcd() override { return this; }
  void GetObjectCatFromID(int, uint64_t, char* b, size_t n, SQLLEN& i) override { SetNull(b, n, i); }
  void GetObjectSchemFromID(int, uint64_t, char* b, size_t n, SQLLEN& i) override { SetNull(b, n, i); }
  void GetObjectNameFromID(int, uint64_t, char* b, size_t n, SQLLEN& i) override { SetNull(b, n, i); }
  void GetObjectSigFromID(int, uint64_t, char* b, size_t n, SQLLEN& i) override { SetNull(b, n, i); }
  void GetObjectSubtypeFromID(int, uint64_t, char* b, size_t n, SQLLEN& i) override { SetNull(b, n, i); }
  COstrelCmpSchObjBase* GetCmpLs() override { return nullptr; }

 private:
  CDOstrelCmpProcFcd* m_pProcDo[2] = {nullptr, nullptr};
  std::unique_ptr<COstrelCmpProcText> m_pText;
  std::unique_ptr<COstrelCmpProcCol> m_pCol;
};
