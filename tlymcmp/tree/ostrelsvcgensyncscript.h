// The stored options of a tree node's folder sync script for one target
// side: one ostrel_generate_sync_script row keyed by the node's result-set
// pair, created on first use from the workspace's shared pair or from the
// defaults, loaded into and stored from the options.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "tlymrdo/tables/ostrelgeneratesyncscript.h"

class COstrelCmpTree;
class COstrelDsRepository;
class COstrelFcd;
class GENSYNCSCRIPT;

class COstrelSvcGenerateSyncScript {
 public:
  COstrelSvcGenerateSyncScript(COstrelCmpTree* tree, uint32_t side);
  COstrelSvcGenerateSyncScript(const COstrelSvcGenerateSyncScript& o);
  COstrelSvcGenerateSyncScript& operator=(const COstrelSvcGenerateSyncScript&) = delete;
  ~COstrelSvcGenerateSyncScript();

  COstrelCmpTree* GetCmpTree() const { return m_pTree; }
  uint32_t GetID() const { return m_nSide; }
  COstrelFcd* GetFcd() const;
  int32_t GetRsOid() const;
  int32_t GetRsOidOther() const;

  // Selects the node's row, adding a default one when there is none: 0,
  // 4096 when the read was canceled, -1 on failure.
  int32_t SetInfo();
  // 1 when exactly one row is held and the options were filled, else 0.
  int32_t LoadInfo(GENSYNCSCRIPT& options);
  // Writes the options into the held row and stores it: 0 or -1.
  int32_t SaveInfo(const GENSYNCSCRIPT& options);
  // A copy of the shared pair's row, else the defaults: 0, or -1 without a
  // workspace facade.
  int32_t AddDefaultRow(COstrelDsRepository* tr, CDOstrelGenerateSyncScript& table);
  // <documents>/Tallymatch/SyncScript/<data source>/<node>.
  std::string GetDefaultWorkFolderPath(bool create) const;
  bool IsPendingUpdate() const;

  // The user's documents folder; by default $HOME/Documents.
  void SetDocumentsFolder(std::string folder) { m_strDocuments = std::move(folder); }

 private:
  bool HasOneRow() const;
  std::string GetDocumentsFolder() const;

  uint32_t m_nSide;
  COstrelCmpTree* m_pTree;
  std::unique_ptr<CDOstrelGenerateSyncScript> m_pDo;
  std::string m_strDocuments;
};
