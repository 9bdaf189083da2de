#pragma once
// What the schema-object window tests share: the window a script-as
// request opens, as its maker hands it over (a real top-level window holding
// the engine, or one whose window cannot be created), the labels of a menu,
// the tree a list puts its objects into, and the virtual folder of the objects one side alone has.
#include <wx/frame.h>
#include <wx/menu.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tlymcobu/view/wndostrelcmpschobj.h"
#include "tlymmn/workspace/treecontent.h"
#include "tlymmn/workspace/node.h"
#include "tlymmn/dataobject/ostrelscriptas.h"

namespace schobjtest {

class ScriptAsWindow : public IOstrelScriptAsDialog {
 public:
  ScriptAsWindow(std::unique_ptr<COstrelScriptAs> engine, bool creatable)
      : m_pEngine(std::move(engine)), m_bCreatable(creatable) {}
  // A shown window lives on, with the engine, until the test closes it.
  ~ScriptAsWindow() override {
    if (m_bShown) {
      s_kept.emplace_back(m_pFrame, std::move(m_pEngine));
      return;
    }
    if (m_pFrame) m_pFrame->Destroy();
  }
  static void CloseKept() {
    for (auto& [frame, engine] : s_kept) {
      frame->Destroy();
      engine.reset();
    }
    s_kept.clear();
  }
  static inline std::vector<std::pair<wxFrame*, std::unique_ptr<COstrelScriptAs>>> s_kept;
  bool Create() override {
    if (!m_bCreatable) return false;
    m_pFrame = new wxFrame(nullptr, wxID_ANY, "Script As");
    return true;
  }
  void Show() override {
    m_pFrame->Show();
    m_bShown = true;
  }
  wxWindow* GetWindow() override { return m_pFrame; }
  std::unique_ptr<COstrelScriptAs> m_pEngine;
  bool m_bCreatable, m_bShown = false;
  wxFrame* m_pFrame = nullptr;
};

// The labels of a menu's items, "-" for a separator.
inline std::vector<std::string> Labels(const wxMenu& menu) {
  std::vector<std::string> out;
  for (size_t i = 0; i < menu.GetMenuItemCount(); ++i) {
    const wxMenuItem* item = menu.FindItemByPosition(i);
    out.push_back(item->IsSeparator() ? "-" : item->GetItemLabelText().ToStdString());
  }
  return out;
}

// The tree a list puts its objects into: it keeps each node it is given, as
// the workspace tree's items do, with the list's facade.
class ObjectTree : public IOstrelTreeObjectSink {
 public:
  ~ObjectTree() override {
    for (NODE* n : m_nodes) {
      n->ReleaseFcd();
      n->Release(0);
    }
  }
  NODE* InsertObjectNode(void*, void*, const NODE& node, NodeSet*) override {
    NODE* own = new NODE(node);
    own->ExchangeRef(1);
    m_nodes.push_back(own);
    return own;
  }
  static const std::string& NameOf(const NODE* n) { return n->GetSchemObject(n->IsMissingSide(0) ? 1 : 0).m_strName; }
  std::vector<NODE*> m_nodes;
};

// The folder of the objects that side `side` of the list alone has, as the
// tree makes it below the list's node; the caller frees it.
inline NODE* NewObjectsFolder(NODE* list, int side) {
  NODE* folder = new NODE(list->GetNodeType());
  folder->SetNodeNoField(-2);
  folder->SetVirtual(true);
  folder->SetVirtualFolderIndex(side);
  folder->SetNodeName("New " + std::to_string(side + 1));
  for (int s : {0, 1}) folder->SetRsType(s, list->GetRsType(s));
  folder->SetParentNode(list);
  folder->AcquireFcd(list->GetFcd());
  folder->Acquire();
  return folder;
}

}  // namespace schobjtest
