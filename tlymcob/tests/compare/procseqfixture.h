// The two sides of the procedure, sequence and query comparisons (SQLite
// has neither procedures nor sequences), with builders of their objects.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "qvcom/values/qvgettext.h"
#include "tlymcob/facade/datafcdkinds.h"
#include "tlymcob/tests/compare/lsfolderhelp.h"
#include "tlymcob/tests/compare/twosidefixture.h"

namespace cobtest {

// How an item of a comparison comes out.
enum class PairState { Only0, Only1, Same, Dif };

template <class C>
PairState PairStateOf(const C* cmp, uint64_t itemID) {
  if (cmp->IsMissingItemID(1, itemID)) return PairState::Only0;
  if (cmp->IsMissingItemID(0, itemID)) return PairState::Only1;
  return cmp->IsItemIDDif(itemID) ? PairState::Dif : PairState::Same;
}

// A facade that notes, each time it binds itself, the node its main
// comparison had then, and can answer a failure or a stop of its own.
template <class F>
class NotingFcd : public F {
 public:
  using F::F;
  int32_t BindFacade(NODE* node, uint32_t flags) override {
    m_cmpNodeThen.push_back(this->GetCmpMain()->GetNode());
    const int32_t rc = F::BindFacade(node, flags);
    return m_answer ? m_answer : rc;
  }
  std::vector<NODE*> m_cmpNodeThen;
  int32_t m_answer = 0;
};

// The workspace tree as a list fills it: each node inserted, with its parent.
class ProcSeqTree : public IOstrelTreeObjectSink {
 public:
  ~ProcSeqTree() override {
    for (NODE* n : m_nodes) n->Release(0);
  }
  NODE* InsertObjectNode(void* parent, void*, const NODE& node, NodeSet*) override {
    NODE* own = new NODE(node);
    own->ExchangeRef(1);
    own->ReleaseFcd();
    m_nodes.push_back(own);
    m_parent[own] = parent;
    return own;
  }
  std::vector<NODE*> m_nodes;
  std::map<NODE*, void*> m_parent;
};

class ProcSeqTest : public TwoSideTest {
 protected:
  const char* TagPrefix() const override { return "ps"; }

  // A function f(x integer) returning `returns` whose body yields `value`;
  // its signature: the types of its parameters, spelled alike on every
  // product.
  std::string Function(int s, const std::string& name, const std::string& value, const std::string& returns = "integer") {
    if (IsPG(s)) {
      Make(s, "create function " + QQ(s, name) + "(x integer) returns " + returns + " language sql as 'select " +
                  value + "'");
      return "integer";
    }
    if (IsMariaDB(s)) {
      Make(s, "create function " + Quoted(s, name) + "(x int) returns " + returns + " deterministic return " + value,
           "drop function " + Quoted(s, name));
      return "integer";
    }
    return {};
  }
  // A procedure p(x integer) that selects `value`.
  std::string Procedure(int s, const std::string& name, const std::string& value) {
    if (IsPG(s)) {
      Make(s, "create procedure " + QQ(s, name) + "(x integer) language sql as 'select " + value + "'");
      return "integer";
    }
    if (IsMariaDB(s)) {
      Make(s, "create procedure " + Quoted(s, name) + "(x int) select " + value, "drop procedure " + Quoted(s, name));
      return "integer";
    }
    return {};
  }
  void Sequence(int s, const std::string& name, const std::string& options = {}) {
    if (IsSQLite(s)) return;
    Make(s, "create sequence " + QQ(s, name) + (options.empty() ? "" : " " + options),
         "drop sequence " + Quoted(s, name));
  }

  // The list node's facade and that of its virtual folder of one side, both
  // opened through the application (the data facade kinds registered while
  // the test runs) and bound; false (the failure recorded) when they cannot
  // be had. Close both with CloseListAndFolder.
  template <class F>
  bool OpenListAndFolder(const SYNCID& kind, NODE* list, int side, F*& main, F*& folder, NODE*& folderNode) {
    if (!m_kindsRegistered) {
      COstrelDataFcdKinds::Register();
      m_kindsRegistered = true;
    }
    main = OpenShared<F>(kind, list);
    if (!main || main->Set(list, 0) != 0) {
      ADD_FAILURE() << "the list: " << HubText();
      return false;
    }
    folderNode = VirtualFolderNode(list, side);
    folder = OpenShared<F>(kind, folderNode);
    if (!folder || folder->Set(folderNode, 0) != 0) {
      ADD_FAILURE() << "the folder: " << HubText();
      return false;
    }
    return true;
  }
  static void CloseListAndFolder(COstrelBase* main, COstrelBase* folder) {
    for (COstrelBase* f : {folder, main}) {
      f->Set(nullptr, 0);
      CloseShared(f);
    }
  }
  void TearDown() override {
    if (m_kindsRegistered) COstrelDataFcdKinds::Unregister();
    m_kindsRegistered = false;
    TwoSideTest::TearDown();
  }
  // A stored node of one object of the kind on each side (sig per side).
  NODE* Node(const std::string& name, const RSTYPE& type, const char* rsType, const std::string sig[2] = nullptr) {
    const tagSchemObject objects[2] = {tagSchemObject(m_catalog[0], m_schema[0], name, sig ? sig[0] : ""),
                                       tagSchemObject(m_catalog[1], m_schema[1], name, sig ? sig[1] : "")};
    return PairNode(m_fcd, objects, type, type, rsType);
  }
  // The text of a row's column (value maps applied); empty for none.
  static std::string Text(CDOstrelCmpSchObjBase* d, int64_t rowID, int64_t col) {
    if (rowID < 0 || col < 0) return {};
    GETTEXT gt(4096, GETTEXT::USE_VALUE_MAP);
    const char* t = d->GetItemTextFromRowID(rowID, col, gt, nullptr);
    return t ? t : "";
  }
  // The column's texts in the store's order.
  static std::vector<std::string> Column(CDOstrelCmpSchObjBase* d, const char* label) {
    std::vector<std::string> out;
    const int64_t col = d->GetDataObjectCol(label, false);
    for (uint64_t i = 0; i < d->GetBaseCount(); ++i) out.push_back(Text(d, static_cast<int64_t>(d->GetRowID(i)), col));
    return out;
  }

 private:
  bool m_kindsRegistered = false;
};

}  // namespace cobtest
