// Kinds of workspace-tree node (stored in the repository's node rows) and the
// activity a node is busy with.
#pragma once

#include <cstdint>

#include "tlymcom/vocab/tlyvocab.h"

// Describes what a workspace-tree node is and what it is doing at the moment, as two closed sets
// of constant values. A node kind carries its menu ids and a set of flag bits, and the query
// methods only test those bits. An activity carries just an id and a label.
class NODETYPE : public CTlyVocab<NODETYPE> {
 public:
  static const NODETYPE& NONE;
  static const NODETYPE& COMPARISON_ROOT;
  static const NODETYPE& COMPARISON_FOLDER;
  static const NODETYPE& BOOKMARK;
  static const NODETYPE& RESULTSET;
  static const NODETYPE& DUMMY;
  static const NODETYPE& Busy;
  static const NODETYPE& Sentinel;
  static const NODETYPE& WORKSPACE;

  static constexpr uint32_t NoMenu = 0xFFFFFFFFu;

  // With copying deleted, callers hold a reference or pointer to a table entry, not a value of
  // their own.
  NODETYPE(const NODETYPE&) = delete;
  NODETYPE& operator=(const NODETYPE&) = delete;
  // Converts to the id, not to the flags, so a bit test on the converted number would give wrong
  // answers.
  operator uint32_t() const { return m_nID; }

  bool AllowRetrieve() const { return m_nFlags & 0x1; }
  bool IsFolder() const { return m_nFlags & 0x2; }
  bool IsInfoNode() const { return m_nFlags & 0x4; }
  bool IsNotInfoNode() const { return !IsInfoNode(); }
  bool IsRepositoryNode() const { return m_nFlags & 0x8; }
  // May be NoMenu, as for NONE or Sentinel, so test for it before loading a menu.
  uint32_t GetMenuResourceID() const { return m_nMenu; }
  // NoMenu here means the menu has no default item, even where the menu itself exists, as with
  // Bookmark.
  uint32_t GetMenuDefaultItemID() const { return m_nMenuDefault; }

  // The empty code is NONE's own code.
  static const NODETYPE& GetFromCD(const char* cd) { return FromCD(cd, NONE); }
  static std::vector<const NODETYPE*> GetValues() { return ValueList(); }

 private:
  friend class CTlyVocab<NODETYPE>;
  constexpr NODETYPE(uint32_t id, const char* cd, const char* label, uint32_t menu, uint32_t menuDefault,
                     uint32_t flags)
      : CTlyVocab(id, cd, label), m_nMenu(menu), m_nMenuDefault(menuDefault), m_nFlags(flags) {}
  static const NODETYPE s_values[9];
  uint32_t m_nMenu;
  uint32_t m_nMenuDefault;
  uint32_t m_nFlags;
};

class NODEACTIVETYPE : public CTlyVocab<NODEACTIVETYPE> {
 public:
  static const NODEACTIVETYPE& NONE;
  static const NODEACTIVETYPE& Closing;
  static const NODEACTIVETYPE& Connecting;
  static const NODEACTIVETYPE& LOADING;
  static const NODEACTIVETYPE& Retrieving;
  static const NODEACTIVETYPE& Refreshing;

  NODEACTIVETYPE(const NODEACTIVETYPE&) = delete;
  NODEACTIVETYPE& operator=(const NODEACTIVETYPE&) = delete;
  // Compares ids, so it is true for ids 1 to 5 and false only for NONE.
  bool IsActive() const { return m_nID != NONE.m_nID; }
  static std::vector<const NODEACTIVETYPE*> GetValues() { return ValueList(); }

 private:
  friend class CTlyVocab<NODEACTIVETYPE>;
  // Every activity gets the empty code, so a code cannot tell activities apart; use the id or the
  // label.
  constexpr NODEACTIVETYPE(uint32_t id, const char* label) : CTlyVocab(id, "", label) {}
  static const NODEACTIVETYPE s_values[6];
};
