// The retrieval data objects of sequences: one side's detail of a sequence
// pair, and one side's list of the sequences its patterns select. Both come
// only from the SQL the repository keeps per product (no catalogue function
// lists sequences); a product without such SQL fetches nothing. A sequence
// pairs on its name alone, and every other column of the SQL is compared.
//
// A product whose catalogue does not show a sequence's attributes (MariaDB
// keeps them in the sequence's own row) has, besides its list SQL, an
// additional-info SQL that reads one sequence's row: the list's rows are
// filled from it, one sequence at a time, once they are all fetched.
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "tlymcob/retrieve/dostrelcmpschobjfcd.h"
#include "tlymcob/retrieve/dostrelcmpschobjls.h"
#include "tlymcob/retrieve/dostrelcmpschobjmetadata.h"

class COstrelCmpSeqMetaData;
class CQVTr;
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

// A sequence store whose retrieve ends with the attributes the product keeps
// in each sequence's own row (see FillSequenceAttributes).
template <class Base>
class MXSeqAttributes : public Base {
 public:
  using Base::Base;

 protected:
  // After the rows: 0, RETRIEVE_STOPPED (rows dropped); a side whose product
  // shows the attributes in its list SQL is left as fetched.
  int32_t FillAttributes();
};

class CDOstrelCmpSeqDetail : public MXSeqAttributes<CDOstrelCmpSeqMetaData> {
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

// The attributes of the fetched sequences from each sequence's own row, where
// the repository has the side's additional-info SQL of sequences: each column
// of that row fills the store's column of the same name. A sequence whose row
// cannot be read keeps NULL there (logged). 0, or RETRIEVE_STOPPED when the
// worker was stopped (the rows are then dropped).
int32_t FillSequenceAttributes(CDOstrelCmpSchObjBase& store, CQVTr& tr);
// Whether the side's product needs FillSequenceAttributes.
bool HasSequenceAttributeSQL(const CQVTr* tr);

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

class CDOstrelCmpSeqLs : public MXSeqAttributes<CDOstrelCmpSchObjLs> {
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
