// Toolbar types a comparison window can show. The application core needs
// only their identity and codes (which kinds offer which toolbars); the
// toolbars themselves belong to the window layer.
#pragma once

#include <cstdint>

class TOOLBARTYPE_ANC {
 public:
  static const TOOLBARTYPE_ANC& None;

  TOOLBARTYPE_ANC(const TOOLBARTYPE_ANC&) = delete;
  TOOLBARTYPE_ANC& operator=(const TOOLBARTYPE_ANC&) = delete;
  virtual ~TOOLBARTYPE_ANC() = default;

  uint32_t GetID() const { return m_nID; }
  const char* GetCD() const { return m_szCD; }
  bool Is(const TOOLBARTYPE_ANC& o) const { return m_nID == o.m_nID; }
  bool IsNot(const TOOLBARTYPE_ANC& o) const { return m_nID != o.m_nID; }

 protected:
  constexpr TOOLBARTYPE_ANC(uint32_t id, const char* cd) : m_nID(id), m_szCD(cd) {}

 private:
  static const TOOLBARTYPE_ANC s_none;
  uint32_t m_nID;
  const char* m_szCD;
};

class TOOLBARTYPE_CMP : public TOOLBARTYPE_ANC {
 public:
  // A copy of TOOLBARTYPE_ANC::None with the same id.
  static const TOOLBARTYPE_CMP& None;
  static const TOOLBARTYPE_CMP& CmpDBMSRoot;
  static const TOOLBARTYPE_CMP& CmpFolder;
  static const TOOLBARTYPE_CMP& CmpTable;
  static const TOOLBARTYPE_CMP& CmpQuery;
  static const TOOLBARTYPE_CMP& CmpProc;
  static const TOOLBARTYPE_CMP& CmpSeq;
  static const TOOLBARTYPE_CMP& CmpTableInterface;
  static const TOOLBARTYPE_CMP& CmpTableFKOut;
  static const TOOLBARTYPE_CMP& CmpTablePriv;
  static const TOOLBARTYPE_CMP& CmpProcInterface;
  static const TOOLBARTYPE_CMP& CmpItemsInterface;
  static const TOOLBARTYPE_CMP& CmpScripts0;
  static const TOOLBARTYPE_CMP& CmpScripts1;

 private:
  constexpr TOOLBARTYPE_CMP(uint32_t id, const char* cd) : TOOLBARTYPE_ANC(id, cd) {}
  static const TOOLBARTYPE_CMP s_values[14];
};
