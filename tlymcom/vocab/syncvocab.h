// Settings of synchronising a comparison item and of writing its updates as
// SQL: the pass, the kinds of row change, the item scripts, the update output,
// the inline updates mask, the where-clause key, existing target rows and NULL
// values in inserts.
#pragma once

#include <cstdint>

#include "tlymcom/vocab/tlyvocab.h"

// Shown for a setting that asks for nothing to be done.
inline constexpr const char* DISPLAY_NO_ACTION = "no action";

// The pass an item is synchronised in.
class SYNCDATAOP : public CTlyVocab<SYNCDATAOP> {
 public:
  static const SYNCDATAOP& None;
  static const SYNCDATAOP& Del;
  static const SYNCDATAOP& All;
  static const SYNCDATAOP& InsUpd;
  static constexpr const char* TABLE_NAME = "ostrel_update_pass";

  SYNCDATAOP(const SYNCDATAOP&) = delete;
  SYNCDATAOP& operator=(const SYNCDATAOP&) = delete;
  operator uint32_t() const { return m_nID; }
  const char* GetSQLStmtTypeDesc() const { return m_szLabel; }
  uint32_t Precedence() const { return m_nPrecedence; }
  bool IsValid() const { return m_nID != 0; }
  bool IsNotValid() const { return m_nID == 0; }
  static const SYNCDATAOP& GetFromID(uint32_t id) { return FromID(id, Del); }

 private:
  friend class CTlyVocab<SYNCDATAOP>;
  constexpr SYNCDATAOP(uint32_t id, const char* cd, const char* label, uint32_t precedence)
      : CTlyVocab(id, cd, label), m_nPrecedence(precedence) {}
  // The values in id order: entry i is the value whose id is i.
  static const SYNCDATAOP m_vOp[4];
  static constexpr const SYNCDATAOP (&s_values)[4] = m_vOp;
  uint32_t m_nPrecedence;
};

// The three kinds of row change; their ids index every per-kind switch and queue.
class SYNCITEM_UPDTYPE : public CTlyVocab<SYNCITEM_UPDTYPE> {
 public:
  static const SYNCITEM_UPDTYPE& Del;
  static const SYNCITEM_UPDTYPE& Ins;
  static const SYNCITEM_UPDTYPE& Upd;
  static constexpr uint32_t Count = 3;

  SYNCITEM_UPDTYPE(const SYNCITEM_UPDTYPE&) = delete;
  SYNCITEM_UPDTYPE& operator=(const SYNCITEM_UPDTYPE&) = delete;
  operator uint32_t() const { return m_nID; }
  using CTlyVocab::GetLabel;
  // Plural for true ("Updates"), past tense for false ("Updated").
  const char* GetLabel(bool plural) const { return plural ? m_szPlural2 : m_szPast; }
  const char* GetLabelPlural() const { return m_szPlural; }
  bool IsUpdWclKeyRequired() const { return m_bKeyRequired; }
  static const SYNCITEM_UPDTYPE& GetFromID(uint32_t id) { return FromID(id, Del); }

 private:
  friend class CTlyVocab<SYNCITEM_UPDTYPE>;
  constexpr SYNCITEM_UPDTYPE(uint32_t id, const char* cd, const char* label, const char* plural, const char* plural2,
                             const char* past, bool keyRequired)
      : CTlyVocab(id, cd, label), m_szPlural(plural), m_szPlural2(plural2), m_szPast(past),
        m_bKeyRequired(keyRequired) {}
  // The values in id order: entry i is the value whose id is i.
  static const SYNCITEM_UPDTYPE m_vSyncItemUpdType[3];
  static constexpr const SYNCITEM_UPDTYPE (&s_values)[3] = m_vSyncItemUpdType;
  const char* m_szPlural;
  const char* m_szPlural2;
  const char* m_szPast;
  bool m_bKeyRequired;
};

// The scripts an item runs around its updates.
class SYNCITEM_SCRIPTTYPE : public CTlyVocab<SYNCITEM_SCRIPTTYPE> {
 public:
  static const SYNCITEM_SCRIPTTYPE& Pre;
  static const SYNCITEM_SCRIPTTYPE& Post;
  SYNCITEM_SCRIPTTYPE(const SYNCITEM_SCRIPTTYPE&) = delete;
  SYNCITEM_SCRIPTTYPE& operator=(const SYNCITEM_SCRIPTTYPE&) = delete;
  operator uint32_t() const { return m_nID; }
  static const SYNCITEM_SCRIPTTYPE& GetFromID(uint32_t id) { return FromID(id, Pre); }

 private:
  friend class CTlyVocab<SYNCITEM_SCRIPTTYPE>;
  constexpr SYNCITEM_SCRIPTTYPE(uint32_t id, const char* cd, const char* label) : CTlyVocab(id, cd, label) {}
  // The values in id order: entry i is the value whose id is i.
  static const SYNCITEM_SCRIPTTYPE m_vSIScriptType[2];
  static constexpr const SYNCITEM_SCRIPTTYPE (&s_values)[2] = m_vSIScriptType;
};

// Pending updates saved as a script, or a generated sync script.
class UPDATESTYPE : public CTlyVocab<UPDATESTYPE> {
 public:
  static const UPDATESTYPE& Pending;
  static const UPDATESTYPE& SyncScript;
  UPDATESTYPE(const UPDATESTYPE&) = default;
  UPDATESTYPE& operator=(const UPDATESTYPE&) = default;
  const char* GetTitle() const { return m_szTitle; }
  static const UPDATESTYPE& GetFromCD(const char* cd) { return FromCD(cd, SyncScript); }

 private:
  friend class CTlyVocab<UPDATESTYPE>;
  constexpr UPDATESTYPE(uint32_t id, const char* cd, const char* label, const char* title)
      : CTlyVocab(id, cd, label), m_szTitle(title) {}
  static const UPDATESTYPE s_values[2];
  const char* m_szTitle;
};

// Which kinds of row change an inline comparison applies. The empty code is
// the default mask (inserts only); an unknown code applies nothing.
class UPDATES_MASK : public CTlyVocab<UPDATES_MASK> {
 public:
  static const UPDATES_MASK& Default;
  static const UPDATES_MASK& None;
  static const UPDATES_MASK& All;
  static const UPDATES_MASK& Insert;
  static const UPDATES_MASK& InsDel;
  static const UPDATES_MASK& InsUpd;
  UPDATES_MASK(const UPDATES_MASK&) = delete;
  UPDATES_MASK& operator=(const UPDATES_MASK&) = delete;
  // The switch of a SYNCITEM_UPDTYPE id; false for an index outside 0..2.
  bool GetUpdType(uint32_t index) const { return index < SYNCITEM_UPDTYPE::Count && m_aUpd[index]; }
  static const UPDATES_MASK& GetFromCD(const char* cd) { return FromCD(cd, None); }
  static const UPDATES_MASK& GetFromID(uint32_t id) { return FromID(id, None); }

 private:
  friend class CTlyVocab<UPDATES_MASK>;
  constexpr UPDATES_MASK(uint32_t id, const char* cd, const char* label, bool del, bool ins, bool upd)
      : CTlyVocab(id, cd, label), m_aUpd{del, ins, upd} {}
  // The values in id order: entry i is the value whose id is i.
  static const UPDATES_MASK m_vUpdMask[6];
  static constexpr const UPDATES_MASK (&s_values)[6] = m_vUpdMask;
  bool m_aUpd[3];
};

// Which key columns form the where clause of generated updates and deletes.
class UPD_WCL_KEY : public CTlyVocab<UPD_WCL_KEY> {
 public:
  static const UPD_WCL_KEY& NONE;
  static const UPD_WCL_KEY& CMPKEY;
  static const UPD_WCL_KEY& PK;
  static const UPD_WCL_KEY& PKIFAVAIL;
  UPD_WCL_KEY(const UPD_WCL_KEY&) = default;
  UPD_WCL_KEY& operator=(const UPD_WCL_KEY&) = default;
  const char* GetDesc() const { return m_szLabel; }
  static const UPD_WCL_KEY& GetFromCD(const char* cd) { return FromCD(cd, NONE); }

 private:
  friend class CTlyVocab<UPD_WCL_KEY>;
  constexpr UPD_WCL_KEY(uint32_t id, const char* cd, const char* label) : CTlyVocab(id, cd, label) {}
  static const UPD_WCL_KEY s_values[4];
};

// What is done with the target's rows before the item's rows are written.
class EXISTING_ROWS : public CTlyVocab<EXISTING_ROWS> {
 public:
  static const EXISTING_ROWS& None;
  static const EXISTING_ROWS& Delete;
  static const EXISTING_ROWS& Truncate;
  EXISTING_ROWS(const EXISTING_ROWS&) = default;
  EXISTING_ROWS& operator=(const EXISTING_ROWS&) = default;
  static const EXISTING_ROWS& GetFromCD(const char* cd) { return FromCD(cd, None); }

 private:
  friend class CTlyVocab<EXISTING_ROWS>;
  constexpr EXISTING_ROWS(uint32_t id, const char* cd, const char* label) : CTlyVocab(id, cd, label) {}
  static const EXISTING_ROWS s_values[3];
};

// Whether generated inserts carry columns whose value is NULL.
class INSERTNULLS : public CTlyVocab<INSERTNULLS> {
 public:
  static const INSERTNULLS& Yes;
  static const INSERTNULLS& No;
  static const INSERTNULLS& IfHasDefault;
  INSERTNULLS(const INSERTNULLS&) = delete;
  INSERTNULLS& operator=(const INSERTNULLS&) = delete;
  operator uint32_t() const { return m_nID; }
  static const INSERTNULLS& GetFromCD(const char* cd) { return FromCD(cd, No); }
  static const INSERTNULLS& GetFromID(uint32_t id) { return FromID(id, No); }
  static std::vector<const INSERTNULLS*> GetValues() { return ValueList(); }

 private:
  friend class CTlyVocab<INSERTNULLS>;
  constexpr INSERTNULLS(uint32_t id, const char* cd, const char* label) : CTlyVocab(id, cd, label) {}
  static const INSERTNULLS s_values[3];
};
