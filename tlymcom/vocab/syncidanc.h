// Base of every comparison-kind descriptor. The descriptors built here need no
// comparison object; the application core derives its own descriptor table
// and registers each row in the same id list and code map.
#pragma once

#include <cstdint>
#include <vector>

#include "tlymcom/vocab/cmptype.h"
#include "tlymcom/vocab/tlyvocab.h"

class SYNCID_ANC {
 public:
  static const SYNCID_ANC& None;
  static const SYNCID_ANC& SETTINGS;
  static const SYNCID_ANC& MSG;
  static const SYNCID_ANC& WCL0;
  static const SYNCID_ANC& WCL1;
  static const SYNCID_ANC& DUAL_WCL;
  static const SYNCID_ANC& QUERIES0;
  static const SYNCID_ANC& QUERIES1;
  static const SYNCID_ANC& DUAL_QUERY;
  static const SYNCID_ANC& PROPERTIES;
  static const SYNCID_ANC& SCHEDULES;
  static const SYNCID_ANC& SQL;
  static const SYNCID_ANC& RUNS;

  // Flag word bits; a flag is set only when every bit of its mask is.
  static constexpr uint32_t Browse = 0x1;
  static constexpr uint32_t MetaData = 0x2;
  static constexpr uint32_t VirtualChildren = 0x4;
  static constexpr uint32_t VirtualChildrenFcd = 0x8;
  static constexpr uint32_t SQLChar = 0x10;
  static constexpr uint32_t SQLCharProperty = 0x20;
  static constexpr uint32_t SQLCharInherit = 0x40;
  static constexpr uint32_t UpdateProperty = 0x100;
  static constexpr uint32_t UpdateInherit = 0x200;
  static constexpr uint32_t PrivateHeap = 0x1000;
  static constexpr uint32_t OwnWhiteSpace = 0x100000;
  static constexpr uint32_t TextView = 0x300000;
  static constexpr uint32_t NonDualView = 0x400000;

  SYNCID_ANC& operator=(const SYNCID_ANC&) = delete;
  virtual ~SYNCID_ANC() = default;

  uint32_t GetID() const { return m_nID; }
  operator uint32_t() const { return m_nID; }
  const char* GetCD() const { return m_szCD; }
  const char* GetLabel() const { return m_szLabel; }
  const char* GetLabel2() const { return Has(VirtualChildren) ? "Detail" : m_szLabel; }
  const char* GetViewWhiteSpaceCD() const { return Has(OwnWhiteSpace) ? m_szCD : "GLOBALWS"; }
  bool IsCD(const char* cd) const { return tlyvocab::TrimTrailing(cd) == std::string_view(m_szCD); }

  const CMPTYPE& GetCmpType(bool side1) const {
    const CMPTYPE* p = side1 ? m_pCmpType1 : m_pCmpType0;
    return p ? *p : CMPTYPE::NONE;
  }
  bool IsCmpTreeItem() const { return GetCmpType(false).IsCmpTreeItem(); }

  bool IsBrowseAllowed() const { return Has(Browse); }
  bool IsMetaData() const { return Has(MetaData); }
  bool IsVirtualChildren() const { return Has(VirtualChildren); }
  bool IsVirtualChildrenFcd() const { return Has(VirtualChildrenFcd); }
  bool IsTsPrecApplicable() const { return Has(SQLChar); }
  bool IsInlineApplicable() const { return Has(SQLChar); }
  bool IsSQLCharApplicable() const { return Has(SQLChar); }
  bool IsTSPrecPropertyApplicable() const { return Has(SQLCharProperty); }
  bool IsInlinePropertyApplicable() const { return Has(SQLCharProperty); }
  bool IsSQLCharRTrimPropertyApplicable() const { return Has(SQLCharProperty); }
  bool IsTsPrecInheritApplicable() const { return Has(SQLCharInherit); }
  bool IsInlineInheritApplicable() const { return Has(SQLCharInherit); }
  bool IsSQLCharRTrimInheritApplicable() const { return Has(SQLCharInherit); }
  bool IsUpdatePropertyApplicable() const { return Has(UpdateProperty); }
  bool IsUpdSQLCharRTrimPropertyApplicable() const { return Has(UpdateProperty); }
  bool IsUpdateInheritApplicable() const { return Has(UpdateInherit); }
  bool IsUpdSQLCharRTrimInheritApplicable() const { return Has(UpdateInherit); }
  bool UsePrivateHeap() const { return Has(PrivateHeap); }
  bool IsTextView() const { return Has(TextView); }
  bool IsNonDualView() const { return Has(NonDualView); }

  bool Is(const SYNCID_ANC& o) const { return m_nID == o.m_nID; }
  bool IsNot(const SYNCID_ANC& o) const { return m_nID != o.m_nID; }
  bool operator==(const SYNCID_ANC& o) const { return m_nID == o.m_nID; }
  bool operator!=(const SYNCID_ANC& o) const { return m_nID != o.m_nID; }

  // Both lookups also find the descriptors that derived classes registered.
  static const SYNCID_ANC& GetFromID(uint32_t id);
  static const SYNCID_ANC& GetFromCD(const char* cd);
  static std::vector<const SYNCID_ANC*> GetValues();

 protected:
  // Registers the descriptor: it takes the next id and, unless an earlier
  // descriptor has the same code, its code. Derived descriptor tables are
  // built while their library loads; nothing registers afterwards.
  SYNCID_ANC(const char* cd, const char* label, uint32_t flags, const CMPTYPE& cmp0, const CMPTYPE& cmp1);
  // A copy keeps the id of its original and is not registered again.
  SYNCID_ANC(const SYNCID_ANC&) = default;

 private:
  constexpr SYNCID_ANC(uint32_t id, const char* cd, const char* label, uint32_t flags)
      : m_nID(id), m_szCD(cd), m_szLabel(label), m_pCmpType0(nullptr), m_pCmpType1(nullptr),
        m_nFlags(flags) {}
  bool Has(uint32_t mask) const { return (m_nFlags & mask) == mask; }
  struct Registry;
  static Registry& GetRegistry();
  static const SYNCID_ANC s_values[13];

  uint32_t m_nID;
  const char* m_szCD;
  const char* m_szLabel;
  const CMPTYPE* m_pCmpType0;  // null: CMPTYPE::NONE
  const CMPTYPE* m_pCmpType1;
  uint32_t m_nFlags;
};
