// How the workspace tree draws its items: each item's picture is composed
// from the shared image pool (the sides' state glyphs and database images of
// a comparison root, a node's own composite, the busy animation of info
// items, the schedule glyph) into one image of the tree's list, made once
// per distinct composition; texts and colours follow the nodes. Before each
// paint the shown items are brought up to date.
#include <wx/dcmemory.h>
#include <wx/imaglist.h>

#include <cstdio>

#include "qvcom/ui/qvdpi.h"
#include "qvcom/ui/qvwndhelp.h"
#include "tlymcom/options/ostreloption.h"
#include "tlymcom/pool/ostreldspoollist.h"
#include "tlymmn/scheduler/ostrelscheduler.h"
#include "tlymmn/tree/treectrlostrel.h"
#include "tlymmn/tree/treeimages.h"
#include "tlymmn/workspace/ostrelfcd.h"

namespace {

// One step of a composition: a state glyph in the glyph column, a pool
// image or a composite in the image column, or the schedule glyph.
struct DrawOp {
  enum Kind { Glyph, Image, Composite, Schedule } kind;
  uint32_t id = 0;
  ImageInfo info;
};

bool IsSideConnected(COstrelFcd* fcd, int side) { return fcd && fcd->IsConnected() && fcd->GetTr(side); }

bool IsSideReadOnly(COstrelFcd* fcd, int side) {
  COstrelDsPoolList* pool = fcd ? fcd->GetDsPoolList(side) : nullptr;
  return pool && pool->IsReadOnly();
}

std::string KeyOf(const std::vector<DrawOp>& ops) {
  std::string key;
  char buf[64];
  for (const DrawOp& op : ops) {
    if (op.kind == DrawOp::Composite)
      std::snprintf(buf, sizeof buf, "c%u/%u/%u/%u;", op.info.getImageID(), op.info.getImageID2(),
                    op.info.getFlags(), op.info.getImageIDExtra());
    else
      std::snprintf(buf, sizeof buf, "%c%u;", "gics"[op.kind], op.id);
    key += buf;
  }
  return key;
}

}  // namespace

namespace treedraw {

// The composition of an item's picture; the busy frame of an info item.
std::vector<DrawOp> Compose(const NODE* node, uint32_t busyFrame) {
  std::vector<DrawOp> ops;
  if (!node) return ops;
  COstrelFcd* fcd = node->GetFcd();
  if (node->IsCmpRoot()) {
    for (int side : {0, 1}) {
      const bool connected = IsSideConnected(fcd, side);
      ops.push_back({DrawOp::Glyph,
                     connected ? IQVSharedImageList::GetStateImageID(IsSideReadOnly(fcd, side), unsigned(side), 0)
                               : 8015u,
                     {}});
    }
    DrawOp op{DrawOp::Composite, 0, {}};
    node->GetImageInfo(op.info);
    ops.push_back(op);
  } else if (node->GetImageID() == 8000) {
    if (node->IsInfoNode()) {
      ops.push_back({DrawOp::Image, IQVSharedImageList::m_nImageIDBusy[busyFrame % 8], {}});
    } else {
      DrawOp op{DrawOp::Composite, 0, {}};
      node->GetImageInfo(op.info);
      ops.push_back(op);
    }
  } else if (node->GetImageID() != static_cast<uint32_t>(-1)) {
    ops.push_back({DrawOp::Image, node->GetImageID(), {}});
  }
  if (COstrelScheduler* sched = COstrelScheduler::Get(); sched && !node->IsInfoNode()) {
    NODE* n = const_cast<NODE*>(node);
    if (sched->IsActive(n)) ops.push_back({DrawOp::Schedule, 16530, {}});
    else if (sched->IsScheduled(n)) ops.push_back({DrawOp::Schedule, 16545, {}});
  }
  return ops;
}

}  // namespace treedraw

// ---- the image list

void CTreeCtrlOstrel::ResetImages() {
  RegisterTreeImages();
  // Room for the state glyph and the two sides' composite, in this window's
  // pixels at its DPI.
  const CQVDpiInfo dpi(this);
  const double scale = CQVDpiInfo::getToolkitScale(this);
  const int w = int((dpi.getStateImageCx() + dpi.getCompositeImageCx() + dpi.getTreeItemPaddingLeft()) / scale);
  const int h = int(dpi.getImageCy() / scale);
  auto list = std::make_unique<wxImageList>(w, h, true, 16);
  SetImageList(list.get());
  m_pImages = std::move(list);
  m_mapImages.clear();
  // Items show their image again at the next paint.
  if (!GetRootItem().IsOk()) return;
  std::vector<wxTreeItemId> all;
  CTreeCtrlOstrelAnc::GetChildren(GetRootItem(), all, true);
  all.push_back(GetRootItem());
  for (const wxTreeItemId& i : all) SetItemImage(i, -1);
}

namespace {
void Draw(const CTreeCtrlOstrel& tree, wxDC& dc, const std::vector<DrawOp>& ops, const wxSize& size) {
  wxImageList* state = tree.getStateImageList();
  const wxSize glyph = state ? state->GetSize() : wxSize(0, 0);
  const wxRect image(glyph.x, 0, size.x - glyph.x, size.y);
  const wxPoint glyphAt(0, (size.y - glyph.y) / 2);
  for (const auto& op : ops) {
    switch (op.kind) {
      case DrawOp::Glyph:
        tree.drawStateImage(dc, op.id, glyphAt);
        break;
      case DrawOp::Schedule: {
        // Small, at the foot of the glyph column.
        wxImageList* small = tree.getImageList(true);
        const int h = small ? small->GetSize().y : 0;
        tree.drawImage(dc, op.id, wxPoint(0, size.y - h), true);
        break;
      }
      case DrawOp::Image:
        tree.drawImage(dc, op.id, image.GetTopLeft(), false);
        break;
      case DrawOp::Composite:
        tree.drawImage(dc, op.info, image);
        break;
    }
  }
}
}  // namespace

uint32_t CTreeCtrlOstrel::GetBusyFrame(const wxTreeItemId& item) const {
  auto frame = m_mapBusyFrame.find(item.GetID());
  return frame == m_mapBusyFrame.end() ? 0 : frame->second;
}

int CTreeCtrlOstrel::ImageOf(const NODE* node, uint32_t busyFrame) {
  const auto ops = treedraw::Compose(node, busyFrame);
  const std::string key = KeyOf(ops);
  if (key.empty() || !m_pImages) return -1;
  auto it = m_mapImages.find(key);
  if (it != m_mapImages.end()) return it->second;
  const wxSize size = m_pImages->GetSize();
  wxBitmap bmp(size.x, size.y);
  {
    wxMemoryDC dc(bmp);
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    Draw(*this, dc, ops, size);
  }
  const int index = m_pImages->Add(bmp);
  if (index >= 0) m_mapImages.emplace(key, index);
  return index;
}

std::string CTreeCtrlOstrel::GetItemImageKey(const wxTreeItemId& item) const {
  return KeyOf(treedraw::Compose(GetNode(item), GetBusyFrame(item)));
}

// ---- texts and colours

bool CTreeCtrlOstrel::IsTextCallback(const wxTreeItemId& item) const {
  auto* data = item.IsOk() ? dynamic_cast<CNodeItemData*>(GetItemData(item)) : nullptr;
  return data && data->m_bTextCallback;
}

std::string CTreeCtrlOstrel::GetCallbackText(const wxTreeItemId& item) const {
  std::string text;
  if (NODE* n = GetNode(item)) n->GetDisplayName(text, NODE::DN_ACTIVITY);
  return text;
}

wxColour CTreeCtrlOstrel::GetItemColour(const wxTreeItemId& item) const {
  NODE* n = GetNode(item);
  if (!n) return wxNullColour;
  const COstrelOption& options = COstrelOption::Get();
  if (n->IsObjectIgnore()) {
    tagPenAttr pen{};
    return QVColour(options.GetObjectIgnoreColor(pen).m_clrText);
  }
  if (n->IsCmpRoot()) {
    if (n->GetActiveType().IsActive()) return QVColour(options.GetColor().GetCmpRootActive());
    const int32_t last = n->GetLastOpenResult();
    if (last < 0 || (last & 0x1000)) return QVColour(options.GetColor().GetCmpRootOpenFailed());
  }
  return wxNullColour;
}

// ---- before each paint

void CTreeCtrlOstrel::UpdateShownItems() {
  m_setBusy.clear();
  if (!m_pImages) return;
  for (wxTreeItemId i = GetFirstVisibleItem(); i.IsOk(); i = GetNextVisible(i)) {
    NODE* n = GetNode(i);
    if (!n) continue;
    if (n->IsInfoNode() && n->GetImageID() == 8000) m_setBusy.insert(i.GetID());
    const int image = ImageOf(n, GetBusyFrame(i));
    if (GetItemImage(i) != image) SetItemImage(i, image);
    if (IsTextCallback(i)) {
      const wxString text = wxString::FromUTF8(GetCallbackText(i));
      if (GetItemText(i) != text) SetItemText(i, text);
    }
    const wxColour colour = GetItemColour(i);
    const wxColour shown = GetItemTextColour(i);
    if (colour.IsOk() ? colour != shown : shown.IsOk()) SetItemTextColour(i, colour);
  }
  // Frames of items no longer animated are forgotten.
  for (auto it = m_mapBusyFrame.begin(); it != m_mapBusyFrame.end();)
    it = m_setBusy.count(it->first) ? std::next(it) : m_mapBusyFrame.erase(it);
  // The next frame comes with the timer while a busy item was drawn.
  if (!m_setBusy.empty() && !m_timerBusy.IsRunning()) m_timerBusy.StartOnce(BUSY_PERIOD_MS);
}

void CTreeCtrlOstrel::OnPaint(wxPaintEvent& e) {
  UpdateShownItems();
  e.Skip();
}

void CTreeCtrlOstrel::OnBusyTimer(wxTimerEvent&) {
  m_timerBusy.Stop();
  for (void* item : m_setBusy) ++m_mapBusyFrame[item];
  Refresh();
}

void CTreeCtrlOstrel::OnDpiChanged(wxDPIChangedEvent& e) {
  ResetImages();
  Refresh();
  e.Skip();
}
