// The image reference of a tree or list item: up to three bitmap ids (at 96 DPI)
// and flags saying how they are composed.
#pragma once

#include <cstdint>

// Holds the ids of up to three bitmaps with a flag word and answers how they combine. The set
// calls start from a cleared state, while modifiers such as setOverlayImage and setExtra replace
// the flags and keep the ids they don't touch, so they belong after a set. The flag word mixes
// whole values with shared bits, so some queries compare it exactly and others test a mask. An id
// equal to None counts as absent.
class CQVDpiInfo;

class ImageInfo {
 public:
  static constexpr uint32_t None = 0xFFFFFFFFu;
  static constexpr uint32_t Small = 0x40;
  static constexpr uint32_t Composite = 0x100;
  // Includes the Composite bit, as NormNorm does, so isComposite holds for all three; 0x200 and
  // 0x400 tell the two apart.
  static constexpr uint32_t NormSmall = 0x300;
  static constexpr uint32_t NormNorm = 0x500;
  static constexpr uint32_t Side = 0x1000;
  static constexpr uint32_t DisabledOverlay = 8075;

  ImageInfo() { clear(); }
  ImageInfo(uint32_t id, uint32_t flags) { set(id, flags); }
  ImageInfo(uint32_t id1, uint32_t id2, uint32_t flags) { set(id1, id2, flags); }
  ImageInfo(const uint32_t ids[2], uint32_t flags) { set(ids[0], ids[1], flags); }
  explicit ImageInfo(const ImageInfo* p) {
    if (p) copy(*p); else clear();
  }
  ImageInfo(const ImageInfo&) = default;
  ImageInfo& operator=(const ImageInfo&) = default;

  void clear() { m_nFlags = 0; m_nID1 = m_nID2 = m_nExtra = None; m_bSkipDraw = false; }
  // Clearing first drops a second id, an extra id and a skip mark left from earlier use.
  void set(uint32_t id, uint32_t flags) { clear(); m_nFlags = flags; m_nID1 = id; }
  void set(uint32_t id1, uint32_t id2, uint32_t flags) { clear(); m_nFlags = flags; m_nID1 = id1; m_nID2 = id2; }
  void copy(const ImageInfo& o) { *this = o; }
  void setComposite(uint32_t id1, uint32_t id2) { set(id1, id2, Composite); }
  void setNormSmall(uint32_t id1, uint32_t id2) { set(id1, id2, NormSmall); }
  void setCompositeDisabled() { m_nFlags = NormNorm; m_nID2 = DisabledOverlay; m_bSkipDraw = false; }
  void setOverlayImage(uint32_t id, uint32_t flags) { m_nFlags = flags; m_nID2 = id; m_bSkipDraw = false; }
  // The first two ids stay: after set(5, 6, Composite), setExtra(7) leaves 5, 6 and 7 under
  // NormNorm.
  void setExtra(uint32_t id) { m_nFlags = NormNorm; m_nExtra = id; m_bSkipDraw = false; }
  // The number shares the word with the Side bit: setSide(3) stores 0x1003. An n below 0x1000
  // leaves that bit set.
  ImageInfo& setSide(uint32_t n) { m_nFlags = Side + n; return *this; }
  ImageInfo& setSmall() { m_nFlags = Small; return *this; }
  void setSkipDraw(bool b = true) { m_bSkipDraw = b; }
  bool isSkipDraw() const { return m_bSkipDraw; }

  uint32_t getFlags() const { return m_nFlags; }
  // The first id present wins, in the order first, second, extra; None when all are absent.
  uint32_t getImageID() const { return m_nID1 != None ? m_nID1 : (m_nID2 != None ? m_nID2 : m_nExtra); }
  uint32_t getImageID2() const { return m_nID2; }
  // The small picture of an image is the bitmap block that follows it.
  uint32_t getSmallImageID() const { return isValid() ? m_nID1 + 15 : None; }
  uint32_t getImageIDExtra() const { return m_nExtra; }
  bool hasExtra() const { return m_nExtra != None; }
  bool isValid() const { return m_nID1 != None || m_nID2 != None || m_nExtra != None; }
  bool hasImage() const { return isValid(); }
  bool isComposite() const { return (m_nFlags & Composite) != 0; }
  // Compared exactly, because a bit test would also accept NormSmall and NormNorm.
  bool isBothSmall() const { return m_nFlags == Composite; }
  // Both bits of the mask must be set: plain Composite gives 0x100 here, not 0x300.
  bool isNormSmall() const { return (m_nFlags & NormSmall) == NormSmall; }
  bool isNormNorm() const { return (m_nFlags & NormNorm) == NormNorm; }
  bool isSideOnly() const { return (m_nFlags & Side) != 0; }
  // Under NormSmall kind 0 is false and kind 1 true; under plain Composite both are true.
  bool isSmall(int kind) const {
    if (kind == 0) return m_nFlags == Composite || (m_nFlags & Side) || (m_nFlags & Small);
    if (kind == 1) return m_nFlags == Composite || isNormSmall();
    return false;
  }
  // Width in pixels at the window's DPI (defined with the DPI services).
  int getImageCx(const CQVDpiInfo& dpi) const;

  bool operator==(const ImageInfo& o) const {
    return m_nFlags == o.m_nFlags && m_nID1 == o.m_nID1 && m_nID2 == o.m_nID2 && m_nExtra == o.m_nExtra &&
           m_bSkipDraw == o.m_bSkipDraw;
  }
  bool operator!=(const ImageInfo& o) const { return !(*this == o); }
  // Ids compare as signed so that "none" sorts before every real id.
  bool operator<(const ImageInfo& o) const {
    if (m_nFlags != o.m_nFlags) return m_nFlags < o.m_nFlags;
    if (m_nID1 != o.m_nID1) return int32_t(m_nID1) < int32_t(o.m_nID1);
    if (m_nID2 != o.m_nID2) return int32_t(m_nID2) < int32_t(o.m_nID2);
    if (m_nExtra != o.m_nExtra) return int32_t(m_nExtra) < int32_t(o.m_nExtra);
    return !m_bSkipDraw && o.m_bSkipDraw;
  }

 private:
  uint32_t m_nFlags;
  uint32_t m_nID1;
  uint32_t m_nID2;
  uint32_t m_nExtra;
  bool m_bSkipDraw;
};
