// A pooled data-source connection: after connecting it knows how many
// statements it may run at once and, once registered, which row of the
// repository's data-source table describes its database.
#pragma once

#include <cstdint>

#include "tlymcom/datasource/ostreltr.h"

class COstrelDsRepository;
class SYNCITEM_DATA;
class UPDATES_MASK;

class COstrelDs : public COstrelTr {
 public:
  COstrelDs() = default;
  COstrelDs(const COstrelDs& o) = default;
  COstrelDs& operator=(const COstrelDs& o) = default;
  ~COstrelDs() override = default;

  uint16_t GetMaxConcurrentActivities() const { return m_nMaxConcurrentActivities; }
  int32_t GetDsOid() const { return m_nDsOid; }
  int32_t GetRootRsOid() const { return m_nRootRsOid; }
  void SetRootRsOid(int32_t oid) { m_nRootRsOid = oid; }

  // Finds or adds this database's data-source row through the repository
  // connection: 0, -1 or 0x1000 (canceled).
  virtual int32_t OnRepositoryConnect(COstrelDsRepository* repository);

  // The kinds of inline update that are safe by default on this connection.
  const UPDATES_MASK& GetDefaultInlineUpdatesMask();
  // Switches off in the item every update kind the default mask does not allow.
  void GetSafeInlineUpdatesMask(SYNCITEM_DATA& item);

 protected:
  int32_t OnConnect() override;

 private:
  uint16_t m_nMaxConcurrentActivities = 0;
  int32_t m_nDsOid = -1;
  int32_t m_nRootRsOid = -1;
};
