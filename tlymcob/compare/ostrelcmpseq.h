// Sequences compared: the detail of one sequence pair under its facade, and
// the comparison of two sequence lists under theirs. A sequence pairs on its
// name alone; a list's sequence of one side only is a row of that side.
#pragma once

#include <sql.h>
#include <sqlext.h>

#include <cstdint>
#include <memory>

#include "tlymcob/compare/iostrelcmpkindfcd.h"
#include "tlymcob/compare/ostrelcmpschobjfcd.h"
#include "tlymcob/compare/ostrelcmpschobjls.h"
#include "tlymcob/compare/ostrelcmpschobjmetadata.h"

class CDOstrelCmpSeqMetaData;
class CDOstrelCmpSeqDetail;
class CDOstrelCmpSeqFcd;
class CDOstrelCmpSeqLs;
class CDOstrelCmpSeqLsFcd;
class COstrelCmpSeqFcd;

class COstrelCmpSeqMetaData : public COstrelCmpSchObjMetaData, public IOstrelSeq {
 public:
  COstrelCmpSeqMetaData(IOstrelCmpSeqFcd* fcd, const SYNCID& kind, COstrel* owner);

  IOstrelCmpSeqFcd* GetCmpSeqFcd() const { return m_pSeqFcd; }
  const char* GetColumnNameObjectCat() const override { return IOstrelSeq::GetColumnNameObjectCat(); }
  const char* GetColumnNameObjectSchem() const override { return IOstrelSeq::GetColumnNameObjectSchem(); }
  const char* GetColumnNameObjectName() const override { return IOstrelSeq::GetColumnNameObjectName(); }
  const char* GetColumnNameObjectSig() const override { return IOstrelSeq::GetColumnNameObjectSig(); }

 private:
  IOstrelCmpSeqFcd* m_pSeqFcd;
};

class COstrelCmpSeqDetail : public COstrelCmpSeqMetaData {
 public:
  COstrelCmpSeqDetail(COstrelCmpSeqFcd* fcd, COstrel* owner);
  CDOstrelCmpSeqDetail* GetDoCmpSeqDetail(int side) const;
  // Bound on its own: the facade first, then the detail.
  int32_t Set(NODE* node, uint32_t flags) override;

 private:
  COstrelCmpSeqFcd* m_pOwner;
};

// The facade of a sequence pair: identities asked by item are NULL.
class COstrelCmpSeqFcd : public COstrelCmpSchObjFcd, public IOstrelCmpSeqFcd {
 public:
  COstrelCmpSeqFcd(const SYNCID& kind, COstrel* owner);
  ~COstrelCmpSeqFcd() override;

  // The facade, then the detail: the facade's answer; a failed or stopped
  // facade leaves the detail unbound.
  int32_t Set(NODE* node, uint32_t flags) override;
  // The facade's own binding, which the detail bound on its own runs
  // before its own.
  virtual int32_t BindFacade(NODE* node, uint32_t flags) { return COstrelCmpSchObjFcd::Set(node, flags); }
  COstrelCmpBase* GetCmpMain() const override;
  COstrelCmpSeqDetail* GetCmpSeqDetail() const { return m_pDetail.get(); }
  CDOstrelCmpSeqFcd* GetDoCmpSeqFcd(int side) const { return m_pSeqDo[side & 1]; }

  COstrelCmpBase* GetCmpSeqMain() override { return nullptr; }
  COstrelCmpSchObjFcd* GetCmpSchObjFcd() override { return this; }
  void GetObjectCatFromID(int, uint64_t, char* b, size_t n, SQLLEN& i) override { SetNull(b, n, i); }
  void GetObjectSchemFromID(int, uint64_t, char* b, size_t n, SQLLEN& i) override { SetNull(b, n, i); }
  void GetObjectNameFromID(int, uint64_t, char* b, size_t n, SQLLEN& i) override { SetNull(b, n, i); }
  void GetObjectSigFromID(int, uint64_t, char* b, size_t n, SQLLEN& i) override { SetNull(b, n, i); }
  void GetObjectSubtypeFromID(int, uint64_t, char* b, size_t n, SQLLEN& i) override { SetNull(b, n, i); }
  COstrelCmpSchObjBase* GetCmpLs() override { return nullptr; }

 private:
  CDOstrelCmpSeqFcd* m_pSeqDo[2] = {nullptr, nullptr};
  std::unique_ptr<COstrelCmpSeqDetail> m_pDetail;
};

class COstrelCmpSeqLs : public COstrelCmpSchObjLs, public IOstrelSeq {
 public:
  // The side lists are the main list's (COstrelCmpLsMain makes them).
  COstrelCmpSeqLs(COstrelCmpSchObjFcd* fcd, COstrel* owner);
  const char* GetColumnNameObjectCat() const override { return IOstrelSeq::GetColumnNameObjectCat(); }
  const char* GetColumnNameObjectSchem() const override { return IOstrelSeq::GetColumnNameObjectSchem(); }
  const char* GetColumnNameObjectName() const override { return IOstrelSeq::GetColumnNameObjectName(); }
  const char* GetColumnNameObjectSig() const override { return IOstrelSeq::GetColumnNameObjectSig(); }
  CDOstrelCmpSeqLs* GetDoCmpSeqLs(int side) const;
  // A sequence's node: no signature, no subtype.
  NODE* AddToTree(IOstrelTreeObjectSink& tree, void* parent, void* after, const int64_t rows[2], bool virt,
                  NodeSet* set) override;
  using COstrelCmpSchObjLs::AddToTree;
};

// The facade of a sequence-list node, or of one of its virtual folders
// (whose list borrows the parent node's list). It has no metadata comparison.
class COstrelCmpSeqLsFcd : public COstrelCmpSchObjLsFcd, public IOstrelCmpSeqFcd {
 public:
  // What the list templates build for sequences.
  struct LSTYPE {
    using Ls = COstrelCmpSeqLs;
    using Do = CDOstrelCmpSeqLs;
    using Fcd = COstrelCmpSeqLsFcd;
  };

  COstrelCmpSeqLsFcd(COstrel* app, const NODE* node);
  ~COstrelCmpSeqLsFcd() override;

  int32_t Set(NODE* node, uint32_t flags) override;
  // The facade's own data, then the list's.
  void ResetData(uint32_t flags) override;
  using COstrelCmpSchObjLsFcd::ResetData;
  COstrelCmpBase* GetCmpMain() const override;
  COstrelCmpSchObjLs* GetCmpSchObjLs() const override { return m_pList.get(); }
  COstrelCmpSeqLs* GetCmpSeqLs() const { return m_pList.get(); }
  CDOstrelCmpSeqLsFcd* GetDoCmpSeqLsFcd(int side) const { return m_pSeqDo[side & 1]; }

  COstrelCmpBase* GetCmpSeqMain() override;
  COstrelCmpSchObjFcd* GetCmpSchObjFcd() override { return this; }
  void GetObjectCatFromID(int side, uint64_t itemID, char* buffer, size_t size, SQLLEN& ind) override;
  void GetObjectSchemFromID(int side, uint64_t itemID, char* buffer, size_t size, SQLLEN& ind) override;
  void GetObjectNameFromID(int side, uint64_t itemID, char* buffer, size_t size, SQLLEN& ind) override;
  // Sequences have neither signature nor subtype: NULL.
  void GetObjectSigFromID(int, uint64_t, char* b, size_t n, SQLLEN& i) override { SetNull(b, n, i); }
  void GetObjectSubtypeFromID(int, uint64_t, char* b, size_t n, SQLLEN& i) override { SetNull(b, n, i); }
  COstrelCmpSchObjBase* GetCmpLs() override;

 private:
  CDOstrelCmpSeqLsFcd* m_pSeqDo[2] = {nullptr, nullptr};
  std::unique_ptr<COstrelCmpSeqLs> m_pList;
  // One use of the parent's facade while a folder's list borrows its list.
  COstrelBase* m_pSourceUse = nullptr;
};
