// Value-constant classes: closed vocabularies whose values are static constant
// objects with a dense id (definition order), a persisted short code and a label.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "qvcom/base/qvimageinfo.h"

namespace qvconst_detail {
// Removes the blank padding that fixed-width character columns add to codes.
std::string TrimCode(const char* cd);
}  // namespace qvconst_detail

// Registry of one vocabulary class. It lives in a function-local static so that
// constants of one translation unit can register before anything else runs.
template <class T>
struct CQVConstTable {
  uint32_t m_cID = 0;
  std::vector<const T*> m_vID;
  std::map<std::string, const T*> m_mapCD;
};

// Base of a value-constant class T. T supplies `static const T& GetDefault()`.
// Values are never copied: callers hold them by reference or pointer and
// compare them by id.
template <class T>
class CQVConst {
 public:
  CQVConst(const CQVConst&) = delete;
  CQVConst& operator=(const CQVConst&) = delete;

  uint32_t GetID() const { return m_nID; }
  operator uint32_t() const { return m_nID; }
  const char* GetCD() const { return m_szCD; }
  const char* GetLabel() const { return m_szLabel; }
  const char* GetDesc() const { return m_szLabel; }
  const char* GetDescription() const { return m_szLabel; }

  bool Is(const T& o) const { return m_nID == o.m_nID; }
  bool IsNot(const T& o) const { return m_nID != o.m_nID; }
  bool IsNot(const T* o) const { return o == nullptr || m_nID != o->m_nID; }
  // Friends of both operands alike: a member taking T would make C++20's
  // reversed candidate as good a match as the written one.
  friend bool operator==(const T& a, const T& b) { return a.GetID() == b.GetID(); }
  friend bool operator!=(const T& a, const T& b) { return a.GetID() != b.GetID(); }

  static const T& GetFromCD(const char* cd) {
    const auto& map = Table().m_mapCD;
    auto it = map.find(qvconst_detail::TrimCode(cd));
    return it == map.end() ? T::GetDefault() : *it->second;
  }
  static const T& GetFromCD(const std::string& cd) { return GetFromCD(cd.c_str()); }
  static const T* FindCD(const char* cd) {
    const auto& map = Table().m_mapCD;
    auto it = map.find(qvconst_detail::TrimCode(cd));
    return it == map.end() ? nullptr : it->second;
  }
  static const T& GetFromID(uint32_t id) {
    const auto& v = Table().m_vID;
    return id < v.size() ? *v[id] : T::GetDefault();
  }
  static std::vector<const T*> GetValues() { return Table().m_vID; }
  static size_t GetCount() { return Table().m_vID.size(); }

 protected:
  // A value without a code (nullptr) is numbered but not entered in the code map.
  CQVConst(const char* cd, const char* label)
      : m_szCD(cd ? cd : ""), m_szLabel(label ? label : ""), m_nID(Table().m_cID++) {
    auto& t = Table();
    t.m_vID.push_back(static_cast<const T*>(this));
    if (cd) t.m_mapCD.emplace(cd, static_cast<const T*>(this));
  }
  ~CQVConst() = default;

  static CQVConstTable<T>& Table() {
    static CQVConstTable<T> table;
    return table;
  }

  const char* m_szCD;
  const char* m_szLabel;
  uint32_t m_nID;
};

// A boolean as a coded value.
class BOOLE : public CQVConst<BOOLE> {
 public:
  static const BOOLE False;
  static const BOOLE True;
  static const BOOLE& GetDefault() { return False; }
  explicit operator bool() const { return m_nID != 0; }
  // The values by id (False, True).
  static inline const std::vector<const BOOLE*>& m_pABoole = Table().m_vID;

 private:
  using CQVConst::CQVConst;
};

// A yes/no choice as a coded value.
class YESNO : public CQVConst<YESNO> {
 public:
  static const YESNO Yes;
  static const YESNO No;
  static const YESNO& GetDefault() { return No; }
  static const YESNO& GetFromBool(bool b) { return b ? Yes : No; }
  bool IsYes() const { return Is(Yes); }
  bool GetBool() const { return IsYes(); }
  bool IsTrue() const { return IsYes(); }
  bool IsNo() const { return Is(No); }
  using CQVConst::IsNot;
  // Parameter value handed to the object-scripting XSLT templates.
  std::u16string GetXSLParamVal() const { return IsYes() ? u"1" : u""; }

 private:
  using CQVConst::CQVConst;
};

// How date and time values are written as literals in generated scripts.
class DTMLITERAL : public CQVConst<DTMLITERAL> {
 public:
  static const DTMLITERAL DBMS;
  static const DTMLITERAL Character;
  static const DTMLITERAL& GetDefault() { return DBMS; }

 private:
  using CQVConst::CQVConst;
};

// Which result sets of a comparison a text search covers.
class SEARCHTARGET {
 public:
  static const SEARCHTARGET ResultSet;
  static const SEARCHTARGET ResultSet1;
  static const SEARCHTARGET ResultSet2;

  SEARCHTARGET(const SEARCHTARGET&) = delete;
  SEARCHTARGET& operator=(const SEARCHTARGET&) = delete;

  uint32_t GetID() const { return m_nID; }
  const char* GetCD() const { return m_szCD; }
  const char* GetLabel() const { return m_szLabel; }
  const ImageInfo& GetImageInfo() const { return m_image; }
  bool operator==(const SEARCHTARGET& o) const { return m_nID == o.m_nID; }
  // Half-open range [first, last) of the sides to search.
  void GetDoRange(uint32_t& first, uint32_t& last) const;

 private:
  SEARCHTARGET(const char* cd, const char* label, ImageInfo image);
  static uint32_t m_cID;
  uint32_t m_nID;
  const char* m_szCD;
  const char* m_szLabel;
  ImageInfo m_image;
};
