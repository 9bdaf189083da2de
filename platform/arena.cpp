#include "platform/arena.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace plt {

Arena::~Arena() { Clear(); }

void* Arena::Alloc(size_t size, bool zero) {
  void* p = zero ? std::calloc(1, size ? size : 1) : std::malloc(size ? size : 1);
  if (!p) return nullptr;
  std::lock_guard g(m_lock);
  try {
    m_blocks.insert(p);
  } catch (...) {
    std::free(p);
    return nullptr;
  }
  return p;
}

void* Arena::ReAlloc(void* block, size_t size) {
  if (!block) return Alloc(size);
  std::lock_guard g(m_lock);
  auto it = m_blocks.find(block);
  if (it == m_blocks.end()) return nullptr;
  void* p = std::realloc(block, size ? size : 1);
  if (!p) return nullptr;
  m_blocks.erase(it);
  m_blocks.insert(p);
  return p;
}

bool Arena::Free(void* block) {
  std::lock_guard g(m_lock);
  auto it = m_blocks.find(block);
  if (it == m_blocks.end()) return false;
  std::free(block);
  m_blocks.erase(it);
  return true;
}

void Arena::Clear() {
  std::lock_guard g(m_lock);
  for (void* p : m_blocks) std::free(p);
  m_blocks.clear();
}

size_t Arena::GetBlockCount() const {
  std::lock_guard g(m_lock);
  return m_blocks.size();
}

bool Arena::Owns(const void* block) const {
  std::lock_guard g(m_lock);
  return m_blocks.count(const_cast<void*>(block)) != 0;
}

Arena* GetThreadArena() {
  thread_local std::unique_ptr<Arena> t_arena;
  if (!t_arena) t_arena.reset(new (std::nothrow) Arena());
  return t_arena.get();
}

}  // namespace plt
