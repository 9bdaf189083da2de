// The retrieval data objects of sequences: one side's detail of a sequence
// pair, and one side's list of the sequences its patterns select. Both come
// only from the SQL the repository keeps per product (no catalogue function
// lists sequences); a product without such SQL fetches nothing. A sequence
// pairs on its name alone, and every other column of the SQL is compared.
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "tlymcob/retrieve/dostrelcmpschobjfcd.h"
#include "tlymcob/retrieve/dostrelcmpschobjls.h"
#include "tlymcob/retrieve/dostrelcmpschobjmetadata.h"

class COstrelCmpSeqMetaData;
class COstrelCmpSeqLs;
class IOstrelCmpSeqFcd;

class CDOstrelCmpSeqMetaData : public CDOstrelCmpSchObjMetaData {
 public:
  CDOstrelCmpSeqMetaData(COstrelCmpSeqMetaData* cmp, uint32_t side);

  COstrelCmpSeqMetaData* GetCmpSeqMD() const { return m_pCmpSeqMD; }
  IOstrelCmpSeqFcd* GetCmpSeqFcd() const;

  const char* GetObjectNameTerm() const override;
  const char* GetObjectSigTerm() const override { return nullptr; }
  bool IsMetadataItem(NODE* node) const override;

 private:
  COstrelCmpSeqMetaData* m_pCmpSeqMD;
};

class CDOstrelCmpSeqDetail : public CDOstrelCmpSeqMetaData {
 public:
  static constexpr uint32_t IMAGE_SEQUENCE = 15735;

  CDOstrelCmpSeqDetail(COstrelCmpSeqMetaData* cmp, uint32_t side);

  int32_t GetRowImageInfo(int64_t rowID, ImageInfo& info) override;
  const OBJECTTYPE& GetObjectType() const override;
  const SQLRSTYPE& GetSQLRSType() const override;
  // Catalog and schema go where the connection has them; the name is the key.
  int32_t AdjustObjectSQLResultSetInfo(CQVSQLColumns& columns, CQVTr* tr) override;
  // A product without sequence SQL has nothing to fetch: 0 rows, no message.
  int32_t Retrieve(uint64_t& count) override;
  CDOstrelCmpSchObjMetaData* CreateTempDo() override;
};

// The facade data object of a sequence pair's or a sequence list's side.
class CDOstrelCmpSeqFcd : public CDOstrelCmpSchObjFcd {
 public:
  CDOstrelCmpSeqFcd(COstrelCmpSchObjFcd* fcd, uint32_t side) : CDOstrelCmpSchObjFcd(fcd, side) {}
  const char* GetSQLTableName() override { return "N/A"; }
};
// One side's data object of a sequence-list facade: the link to its facade.
class COstrelCmpSeqLsFcd;
class CDOstrelCmpSeqLsFcd : public CDOstrelCmpSchObjFcd {
 public:
  CDOstrelCmpSeqLsFcd(COstrelCmpSeqLsFcd* fcd, uint32_t side);
  COstrelCmpSeqLsFcd* GetCmpSeqLsFcd() const { return m_pSeqLsFcd; }
  const char* GetSQLTableName() override { return "N/A"; }

 private:
  COstrelCmpSeqLsFcd* m_pSeqLsFcd;
};

class CDOstrelCmpSeqLs : public CDOstrelCmpSchObjLs {
 public:
  CDOstrelCmpSeqLs(COstrelCmpSeqLs* cmp, uint32_t side);

  COstrelCmpSeqLs* GetCmpSeqLs() const { return m_pCmpSeqLs; }
  const OBJECTTYPE& GetObjectType() const override;
  const SQLRSTYPE& GetSQLRSType() const override;
  const char* GetObjectNameTerm() const override;
  const char* GetObjectSigTerm() const override { return nullptr; }
  // A product without sequence SQL lists nothing.
  int32_t Retrieve(uint64_t& count) override;
  int32_t AdjustObjectSQLResultSetInfo(CQVSQLColumns& columns, CQVTr* tr) override;

 private:
  COstrelCmpSeqLs* m_pCmpSeqLs;
  std::set<std::string> m_setIgnored;
};
