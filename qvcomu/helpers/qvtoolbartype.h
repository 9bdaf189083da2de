// How a toolbar shows its buttons (TOOLBARDISPLAY) and the base of the tables
// that name the program's toolbars (TOOLBARTYPE_ANC). A toolbar type's id is
// an identity only, never stored; the ids of every table derived from the
// base form one count.
#pragma once

#include <cstdint>
#include <vector>

#include "qvcom/base/qvconst.h"

class TOOLBARDISPLAY : public CQVConst<TOOLBARDISPLAY> {
 public:
  static const TOOLBARDISPLAY Icon;
  static const TOOLBARDISPLAY IconText;
  static const TOOLBARDISPLAY Text;
  static const TOOLBARDISPLAY& GetDefault() { return Icon; }

  // True when the text, without its trailing white space, is this code.
  bool IsCD(const char* cd) const;
  bool operator<(const TOOLBARDISPLAY& o) const { return m_nID < o.m_nID; }
  // Whether the buttons show their images, and their texts.
  bool HasImage() const { return !Is(Text); }
  bool HasText() const { return !Is(Icon); }
  // The values by id.
  static inline const std::vector<const TOOLBARDISPLAY*>& m_vToolbarDisplay = Table().m_vID;

 private:
  using CQVConst::CQVConst;
};

class TOOLBARTYPE_ANC {
 public:
  static constexpr uint32_t NO_RESOURCE = 0xFFFFFFFFu;
  static constexpr uint32_t NO_COMMAND = 0xFFFFFFFFu;

  // No toolbar: empty code, no resource and no command; id 0.
  static const TOOLBARTYPE_ANC None;

  TOOLBARTYPE_ANC(const TOOLBARTYPE_ANC&) = delete;
  TOOLBARTYPE_ANC& operator=(const TOOLBARTYPE_ANC&) = delete;
  virtual constexpr ~TOOLBARTYPE_ANC() = default;

  int GetID() const { return m_nID; }
  const char* GetCD() const { return m_szCD; }
  const char* GetLabel() const { return m_szLabel; }
  uint32_t GetResourceID() const { return m_nResourceID; }
  uint32_t GetCmdID() const { return m_nCmdID; }
  const TOOLBARDISPLAY& GetDefaultDisplay() const { return *m_pDefaultDisplay; }
  // True when the text, without its trailing white space, is this code.
  bool IsCD(const char* cd) const;

  bool Is(const TOOLBARTYPE_ANC& o) const { return m_nID == o.m_nID; }
  bool IsNot(const TOOLBARTYPE_ANC& o) const { return m_nID != o.m_nID; }
  bool operator==(const TOOLBARTYPE_ANC& o) const { return m_nID == o.m_nID; }
  bool operator!=(const TOOLBARTYPE_ANC& o) const { return m_nID != o.m_nID; }
  bool operator<(const TOOLBARTYPE_ANC& o) const { return m_nID < o.m_nID; }

 protected:
  // The ids are the count of toolbar types built before the row: None is 0,
  // and the derived tables number their rows after it in the order they build
  // them. Every row is constant: it exists before any code runs, so tables
  // built while libraries load (comparison kinds) can hold and compare them.
  constexpr TOOLBARTYPE_ANC(int id, const char* cd, const char* label, uint32_t resourceId, uint32_t cmdId,
                            const TOOLBARDISPLAY& display)
      : m_nID(id), m_szCD(cd), m_szLabel(label), m_nResourceID(resourceId), m_nCmdID(cmdId),
        m_pDefaultDisplay(&display) {}
  // A derived table's None: the base's None over again, with its id.
  struct NoneTag {};
  explicit constexpr TOOLBARTYPE_ANC(NoneTag)
      : TOOLBARTYPE_ANC(0, "", "None", NO_RESOURCE, NO_COMMAND, TOOLBARDISPLAY::Icon) {}

 private:
  int m_nID;
  const char* m_szCD;
  const char* m_szLabel;
  uint32_t m_nResourceID;
  uint32_t m_nCmdID;
  const TOOLBARDISPLAY* m_pDefaultDisplay;
};

// Orders pointers to constants by their ids (sets of item and toolbar types).
template <class T>
struct TypePtrLess {
  bool operator()(const T* a, const T* b) const { return a->GetID() < b->GetID(); }
};
