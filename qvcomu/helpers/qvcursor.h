// The drag-and-drop cursors and their process-wide cache.
#pragma once

#include <wx/cursor.h>

#include <cstdint>
#include <map>
#include <mutex>

#include "qvcom/base/qvconst.h"

class CursorType : public CQVConst<CursorType> {
 public:
  static const CursorType DropNo;
  static const CursorType DropMove;
  static const CursorType DropCopy;
  static const CursorType& GetDefault() { return DropNo; }

  // The drop effect's cursor: 2 moves, 1 copies, anything else is refused.
  static const CursorType& GetFromDropEffect(uint32_t effect);
  // The cursor resource (an image with its hot spot at its top left corner).
  uint32_t GetResourceID() const { return m_nResourceID; }

 private:
  CursorType(const char* label, uint32_t resourceId) : CQVConst(nullptr, label), m_nResourceID(resourceId) {}
  uint32_t m_nResourceID;
};

class CQVCursor {
 public:
  static CQVCursor& Get();
  // The cursor, loaded from its resource on first use (the shared controls
  // carry one of each); the system's cursor of the same meaning when the
  // resource cannot be read.
  const wxCursor& GetCursor(const CursorType& type);

 private:
  CQVCursor() = default;
  std::mutex m_lock;
  std::map<uint32_t, wxCursor> m_mapCursor;
};
