// The workspace tree as a list comparison sees it while it populates: what
// went where. It holds a use of each node it made, as the tree's items do.
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "tlymmn/workspace/treecontent.h"
#include "tlymmn/workspace/node.h"

namespace cobtest {

class RecordingTree : public IOstrelTreeObjectSink {
 public:
  // keepFcd: the nodes stay with the list's facade, as the tree's do, so
  // that they can be initialized (stored) when a comparison reads them.
  explicit RecordingTree(bool keepFcd = false) : m_bKeepFcd(keepFcd) {}
  ~RecordingTree() override {
    for (NODE* n : m_nodes) {
      if (m_bKeepFcd) n->ReleaseFcd();
      n->Release(0);
    }
  }
  NODE* InsertObjectNode(void* parent, void*, const NODE& node, NodeSet*) override {
    NODE* own = new NODE(node);
    own->ExchangeRef(1);
    if (!m_bKeepFcd) own->ReleaseFcd();
    m_nodes.push_back(own);
    m_fcds.push_back(node.GetFcd());
    m_parent[own] = parent;
    return own;
  }
  static const std::string& NameOf(const NODE* n) { return n->GetSchemObject(n->IsMissingSide(0) ? 1 : 0).m_strName; }
  // The object names inserted below the parent, sorted.
  std::vector<std::string> Below(void* parent) const {
    std::vector<std::string> out;
    for (const auto& [node, p] : m_parent)
      if (p == parent) out.push_back(NameOf(node));
    std::sort(out.begin(), out.end());
    return out;
  }
  // The node made for an object of that name; null when none.
  NODE* Find(const std::string& name) const {
    for (NODE* n : m_nodes)
      if (NameOf(n) == name) return n;
    return nullptr;
  }
  bool m_bKeepFcd;
  std::vector<NODE*> m_nodes;
  std::vector<COstrelFcd*> m_fcds;
  std::map<NODE*, void*> m_parent;
};

}  // namespace cobtest
