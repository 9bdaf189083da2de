// Changes of a comparison's stored tree that take a repository connection of
// their own: moving, sorting and renaming nodes.
#include <map>

#include "tlymcmp/facade/ostrelcmprootfcd.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymcom/pool/ostreldspoolrepository.h"

namespace {

// A repository connection of the caller's own, given back on every exit.
class OwnRepository {
 public:
  OwnRepository() : m_tr(COstrelComFcd::Get()->AcquireRepository(DSPOOL::Whole)) {}
  ~OwnRepository() {
    if (m_tr) COstrelComFcd::Get()->ReleaseRepository(m_tr, DSPOOL::Whole);
  }
  OwnRepository(const OwnRepository&) = delete;
  OwnRepository& operator=(const OwnRepository&) = delete;
  COstrelDsRepository* Get() const { return m_tr; }

 private:
  COstrelDsRepository* m_tr;
};

// Commits a result below 2, rolls back anything else.
void Settle(CQVTr* tr, int32_t rc) {
  if (rc >= 0 && rc < 2)
    tr->Commit();
  else
    tr->Rollback();
}

}  // namespace

int32_t COstrelCmpRootFcd::MoveNode(int32_t nodeNo, int32_t parent, int32_t after) {
  if (nodeNo == after) return -1;
  OwnRepository own;
  if (!own.Get()) return -1;
  CDOstrelNode t;
  t.SetTransObject(own.Get());
  int32_t rc = t.MoveNode(nodeNo, parent, after);
  t.ClearTransObject();
  Settle(own.Get(), rc);
  return rc >= 0 && rc < 2 ? 0 : -1;
}

int32_t COstrelCmpRootFcd::SortFolder(NODE*, const std::vector<NODE*>& newOrder, const std::vector<NODE*>& oldOrder) {
  std::map<const NODE*, const NODE*> before;
  const NODE* prev = nullptr;
  for (const NODE* n : oldOrder) {
    before[n] = prev;
    prev = n;
  }
  CDOstrelNode t;
  prev = nullptr;
  for (const NODE* n : newOrder) {
    auto it = before.find(n);
    if (it == before.end() || it->second != prev) {
      auto* r = t.AddRow();
      if (!r) return -1;
      t.SetCol(r->ind_node_no, r->node_no, n->GetNodeNo());
      t.SetColOrNull(r->ind_prev_node_no, r->prev_node_no, prev ? prev->GetNodeNo() : -1);
    }
    prev = n;
  }
  if (t.RowCount() == 0) return 1;
  OwnRepository own;
  if (!own.Get()) return -1;
  t.SetTransObject(own.Get());
  int64_t affected = 0;
  int32_t rc = t.Update(affected, CDOstrelNode::UpdatePrevNodeNoRowID);
  t.ResetRows();
  t.ClearTransObject();
  if (rc < 0 || (rc > 0 && (rc & CQVThread::ResultCanceled)))
    own.Get()->Rollback();
  else
    own.Get()->Commit();
  return rc;
}

int32_t COstrelCmpRootFcd::UpdateNodeName(int32_t nodeNo, const std::string& name) {
  OwnRepository own;
  if (!own.Get()) return 0xFFFF;
  CDOstrelNode t;
  t.SetTransObject(own.Get());
  int16_t rc = t.UpdateNodeName(nodeNo, name.c_str());
  t.ClearTransObject();
  Settle(own.Get(), rc);
  return rc;
}
