#pragma once
// A comparison view made in a frame of the test's own, shown, and taken
// down as the facade closes a page: the window, then the object, then the frame.
#include <gtest/gtest.h>
#include <wx/frame.h>

#include <memory>

#include "guiapp.h"
#include "testsupport/uitest.h"
#include "tlymcom/vocab/nodetype.h"
#include "tlymmn/item/ostrelbase.h"
#include "tlymmn/workspace/node.h"

namespace cmpviewtest {

template <class V>
class ViewFrame {
 public:
  ViewFrame() = default;
  ViewFrame(const ViewFrame&) = delete;
  ViewFrame& operator=(const ViewFrame&) = delete;
  ~ViewFrame() { Close(); }
  // Makes the view over the engine in a frame of that client size.
  template <class Cmp>
  bool Open(Cmp* cmp, const wxSize& client) {
    m_frame = new wxFrame(nullptr, wxID_ANY, "view", wxPoint(80, 80), wxDefaultSize, wxBORDER_NONE);
    m_frame->SetClientSize(client);
    m_view = std::make_unique<V>(cmp);
    if (!m_view->CreateOnDemand(m_frame, wxRect(wxPoint(0, 0), client))) return false;
    m_frame->Show();
    return PumpUntil([&] { return m_frame->IsShownOnScreen(); }, uitest::kWait);
  }
  void Close() {
    if (m_view) m_view->DestroyWindow();
    m_view.reset();
    if (m_frame) uitest::Frame::Destroy(m_frame);
    m_frame = nullptr;
  }
  V* get() const { return m_view.get(); }
  V* operator->() const { return m_view.get(); }
  explicit operator bool() const { return m_view != nullptr; }
  wxFrame* Frame() const { return m_frame; }

 private:
  wxFrame* m_frame = nullptr;
  std::unique_ptr<V> m_view;
};

// A node of two result sets bound to an engine for the test's life: the
// comparison is set, not "not available".
class BoundNode {
 public:
  explicit BoundNode(COstrelBase* cmp) : m_pCmp(cmp), m_pNode(new NODE(NODETYPE::RESULTSET)) {
    m_pNode->SetRsOid(0, 1);
    m_pNode->SetRsOid(1, 2);
    m_pNode->Acquire();
    m_pCmp->SetNode(m_pNode);
  }
  ~BoundNode() {
    m_pCmp->SetNode(nullptr);
    m_pNode->Release(0);
  }
  BoundNode(const BoundNode&) = delete;
  BoundNode& operator=(const BoundNode&) = delete;
  NODE* get() const { return m_pNode; }

 private:
  COstrelBase* m_pCmp;
  NODE* m_pNode;
};

}  // namespace cmpviewtest
