// One comparison result: the row of each side that a merge step matched (or
// left alone), where the result shows in the visible index, how many of its
// compared column pairs differ and how many of those are queued for update,
// and one synchronisation mark per side.
#pragma once

#include <cstdint>

#include "tlymcom/vocab/syncvocab.h"
#include "tlymcom/vocab/tasktype.h"
#include "tlymmn/workspace/node.h"

struct tagCmpResult {
  // m_nBuffer of a result in neither buffer (CMP_BUFFER: shown, or held back by the row filter).
  static constexpr uint8_t NoBuffer = 0xFF;

  // Synchronisation marks of a side.
  static constexpr char SyncQueued = 'U';
  static constexpr char SyncApplied = 'R';
  static constexpr char SyncFailed = 'E';

  int64_t m_nRowID[2] = {-1, -1};  // row id in each side's row store; -1: no row there
  int64_t m_nItem = -1;            // position in the visible index while Primary
  uint8_t m_nBuffer = NoBuffer;
  int16_t m_nDifCount = 0;         // compared column pairs that differ
  int16_t m_nPendingUpdCount = 0;  // of those, the ones queued for update
  char m_cSync[2] = {0, 0};
  NODE* m_pNode = nullptr;  // a tree node of a schema-object result, held with one use

  tagCmpResult() = default;
  tagCmpResult(int64_t row0, int64_t row1) : m_nRowID{row0, row1} {}
  tagCmpResult(const tagCmpResult& o) { Copy(o); }
  tagCmpResult& operator=(const tagCmpResult& o) {
    if (this != &o) {
      ReleaseNode();
      Copy(o);
    }
    return *this;
  }
  ~tagCmpResult() { ReleaseNode(); }

  void Copy(const tagCmpResult& o) {
    m_nRowID[0] = o.m_nRowID[0];
    m_nRowID[1] = o.m_nRowID[1];
    m_nItem = o.m_nItem;
    m_nBuffer = o.m_nBuffer;
    m_nDifCount = o.m_nDifCount;
    m_nPendingUpdCount = o.m_nPendingUpdCount;
    m_cSync[0] = o.m_cSync[0];
    m_cSync[1] = o.m_cSync[1];
    m_pNode = o.m_pNode;
    if (m_pNode) m_pNode->Acquire();
  }
  // Attaches a node, taking one use of it.
  void SetNode(NODE* node) {
    if (node) node->Acquire();
    ReleaseNode();
    m_pNode = node;
  }

  bool IsMatch() const { return m_nRowID[0] != -1 && m_nRowID[1] != -1; }
  bool IsMissing(int side) const { return m_nRowID[side & 1] == -1; }
  bool IsNew(int side) const { return m_nRowID[(side & 1) ^ 1] == -1; }
  bool IsPrimary() const { return m_nBuffer == CMP_BUFFER::Primary; }
  // What synchronising towards the side does with the result.
  const SYNCITEM_UPDTYPE& GetUpdType(int side) const {
    if (IsMissing(side)) return SYNCITEM_UPDTYPE::Ins;
    if (IsMissing(side ^ 1)) return SYNCITEM_UPDTYPE::Del;
    return SYNCITEM_UPDTYPE::Upd;
  }
  void ClearItemIDIndex() {
    m_nItem = -1;
    m_nBuffer = NoBuffer;
  }

 private:
  void ReleaseNode() {
    if (m_pNode) m_pNode->Release(0);
    m_pNode = nullptr;
  }
};
