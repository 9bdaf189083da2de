/*
 * Turns a drop effect into one of three cursor types and builds each type's cursor on first
 * request, from its image resource or a system cursor.
 */
#include "qvcomu/helpers/qvcursor.h"

#include <wx/image.h>

#include "qvcom/ui/qvwndhelp.h"
#include "qvcomu/helpers/qvownresources.h"

const CursorType CursorType::DropNo("DropNo", 6032);
const CursorType CursorType::DropMove("DropMove", 6033);
const CursorType CursorType::DropCopy("DropCopy", 6034);

const CursorType& CursorType::GetFromDropEffect(uint32_t effect) {
  if (effect == 2) return DropMove;
  if (effect == 1) return DropCopy;
  return DropNo;
}

CQVCursor& CQVCursor::Get() {
  static CQVCursor cache;
  return cache;
}

const wxCursor& CQVCursor::GetCursor(const CursorType& type) {
  // Held while loading too, so two threads cannot build the same cursor. The returned reference
  // stays valid because map entries do not move and none is removed.
  std::lock_guard g(m_lock);
  auto it = m_mapCursor.find(type.GetID());
  if (it != m_mapCursor.end()) return it->second;
  wxCursor cursor;
  QVRegisterOwnResources();
  wxImage img;
  if (QVLoadImageResource(type.GetResourceID(), img)) {
    img.SetMaskColour(QVGetRValue(QV_MASK_COLOR), QVGetGValue(QV_MASK_COLOR), QVGetBValue(QV_MASK_COLOR));
    img.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, 0);
    img.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, 0);
    cursor = wxCursor(img);
  }
  // The fallback is cached like a loaded cursor, so a failed load is not tried again.
  if (!cursor.IsOk()) cursor = wxCursor(type.GetID() == CursorType::DropNo.GetID() ? wxCURSOR_NO_ENTRY : wxCURSOR_HAND);
  return m_mapCursor.emplace(type.GetID(), cursor).first->second;
}
