// The comparison kind of one comparison object; its code fills the
// cmp_type_cd columns of the repository.
#pragma once

#include <cstdint>

#include "tlymcom/vocab/tlyvocab.h"

// Describes the kind of a comparison object as one of 27 fixed objects that share a private table.
// Callers reach them through the named references and cannot copy them, so one kind exists as one
// object. Besides the id, code and label handed to the base template, each carries a short name
// and a flag that marks kinds which are items of a comparison tree.
class CMPTYPE : public CTlyVocab<CMPTYPE> {
 public:
  static const CMPTYPE& NONE;
  static const CMPTYPE& DATA;
  static const CMPTYPE& TEXT;
  static const CMPTYPE& COL;
  static const CMPTYPE& COLM;
  static const CMPTYPE& PK;
  static const CMPTYPE& PKM;
  static const CMPTYPE& INDEX;
  static const CMPTYPE& INDEXM;
  static const CMPTYPE& FKIn;
  static const CMPTYPE& FKInM;
  static const CMPTYPE& CHECKCONSTRAINT;
  static const CMPTYPE& CHECKCONSTRAINTM;
  static const CMPTYPE& TRIGGER;
  static const CMPTYPE& TRIGGERM;
  static const CMPTYPE& FKOut;
  static const CMPTYPE& FKOutM;
  static const CMPTYPE& PRIV;
  static const CMPTYPE& PRIVM;
  static const CMPTYPE& TABLELS;
  static const CMPTYPE& PROCLS;
  static const CMPTYPE& FOLDER;
  static const CMPTYPE& PCOL;
  static const CMPTYPE& PCOLM;
  static const CMPTYPE& SEQD;
  static const CMPTYPE& SEQLS;
  static const CMPTYPE& DATATYPE;

  // Copying is ruled out, so code must pass a kind by reference or pointer.
  CMPTYPE(const CMPTYPE&) = delete;
  CMPTYPE& operator=(const CMPTYPE&) = delete;
  // The implicit conversion yields the numeric id, not the text code that the repository columns
  // hold.
  operator uint32_t() const { return m_nID; }
  const char* GetShortName() const { return m_szShortName; }
  // Items of a comparison tree, which the comparison-tree tasks run.
  bool IsCmpTreeItem() const { return m_bCmpTreeItem; }

 protected:
  constexpr CMPTYPE(uint32_t id, const char* cd, const char* label, const char* shortName, bool treeItem)
      : CTlyVocab(id, cd, label), m_szShortName(shortName), m_bCmpTreeItem(treeItem) {}
  virtual ~CMPTYPE() = default;

 private:
  // The base template needs this to reach the private table.
  friend class CTlyVocab<CMPTYPE>;
  static const CMPTYPE s_values[27];
  const char* m_szShortName;
  bool m_bCmpTreeItem;
};
