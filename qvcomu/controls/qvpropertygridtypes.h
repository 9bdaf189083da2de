// The vocabularies of the property grid: how a category's title is had, what
// a cell holds, what a drawn rectangle shows, and a category's options.
#pragma once

#include <cstdint>

#include "qvcom/base/qvconst.h"

class CATEGORYTYPE : public CQVConst<CATEGORYTYPE> {
 public:
  static const CATEGORYTYPE Text;
  static const CATEGORYTYPE TextCallBack;
  static const CATEGORYTYPE& GetDefault() { return Text; }

 private:
  using CQVConst::CQVConst;
};

class CELLTYPE : public CQVConst<CELLTYPE> {
 public:
  static const CELLTYPE Text;
  static const CELLTYPE TextCallBack;
  static const CELLTYPE Wnd;
  static const CELLTYPE& GetDefault() { return Text; }

 private:
  using CQVConst::CQVConst;
};

class RECTTYPE : public CQVConst<RECTTYPE> {
 public:
  static const RECTTYPE Cat;
  static const RECTTYPE Label;
  static const RECTTYPE Val;
  // An id above the last is a category.
  static const RECTTYPE& GetDefault() { return Cat; }

 private:
  using CQVConst::CQVConst;
};

// Text-drawing flags of a format, as the platform numbers them.
namespace qvdt {
constexpr uint32_t CENTER = 0x1;
constexpr uint32_t RIGHT = 0x2;
constexpr uint32_t VCENTER = 0x4;
constexpr uint32_t WORDBREAK = 0x10;
constexpr uint32_t SINGLELINE = 0x20;
constexpr uint32_t NOCLIP = 0x100;
constexpr uint32_t NOPREFIX = 0x800;
constexpr uint32_t PATH_ELLIPSIS = 0x4000;
constexpr uint32_t END_ELLIPSIS = 0x8000;
constexpr uint32_t WORD_ELLIPSIS = 0x40000;
}  // namespace qvdt

// A category's options: flags and a text format for its title.
struct CatOption {
  // The category starts hidden.
  static constexpr uint32_t CATF_HIDE = 1;
  // A title: drawn without an expand box.
  static constexpr uint32_t CATF_TITLE = 2;
  // The default format.
  static constexpr uint32_t FORMAT_NONE = 0xFFFFFFFFu;

  uint32_t m_nFlags = 0;
  uint32_t m_nFormat = FORMAT_NONE;

  bool IsShow() const { return (m_nFlags & CATF_HIDE) == 0; }
  bool IsTitle() const { return (m_nFlags & CATF_TITLE) != 0; }
};

inline constexpr CatOption catOptionDflt{0, CatOption::FORMAT_NONE};
inline constexpr CatOption catOptionPath{0, qvdt::PATH_ELLIPSIS | qvdt::NOPREFIX};
inline constexpr CatOption catOptionWord{0, qvdt::WORD_ELLIPSIS | qvdt::NOPREFIX};
inline constexpr CatOption catOptionHide{CatOption::CATF_HIDE, CatOption::FORMAT_NONE};
inline constexpr CatOption catOptionTitle{CatOption::CATF_TITLE, CatOption::FORMAT_NONE};
