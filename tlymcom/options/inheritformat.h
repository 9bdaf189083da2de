// How an inherited setting is shown, and the title record of a view.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "qvcom/base/qvimageinfo.h"
#include "tlymcom/vocab/tlyvocab.h"

class INHERIT_FORMAT {
 public:
  static const INHERIT_FORMAT& Minimal;
  static const INHERIT_FORMAT& Short;
  static const INHERIT_FORMAT& Long;

  INHERIT_FORMAT(const INHERIT_FORMAT&) = delete;
  INHERIT_FORMAT& operator=(const INHERIT_FORMAT&) = delete;

  uint32_t GetID() const { return m_nID; }
  const char* GetCD() const { return m_szCD; }
  const char* GetLabel() const { return m_szLabel; }
  bool Is(const INHERIT_FORMAT& o) const { return m_nID == o.m_nID; }
  bool IsNot(const INHERIT_FORMAT& o) const { return m_nID != o.m_nID; }
  bool operator==(const INHERIT_FORMAT& o) const { return m_nID == o.m_nID; }
  bool operator!=(const INHERIT_FORMAT& o) const { return m_nID != o.m_nID; }

  // Writes the display text of an inherited value into `out`.
  virtual const char* Format(std::string& out, const char* value) const = 0;

  static std::vector<const INHERIT_FORMAT*> GetValues();
  static const INHERIT_FORMAT& GetDefault() { return Long; }
  static const INHERIT_FORMAT& GetFromCD(const char* cd);
  static const INHERIT_FORMAT& GetFromID(uint32_t id);

 protected:
  constexpr INHERIT_FORMAT(uint32_t id, const char* cd, const char* label) : m_nID(id), m_szCD(cd), m_szLabel(label) {}
  ~INHERIT_FORMAT() = default;

 private:
  uint32_t m_nID;
  const char* m_szCD;
  const char* m_szLabel;
};

// The title of a view or pane.
struct tagTitleInfo {
  int32_t m_rect[4] = {0, 0, 0, 0};
  int32_t m_nStateImage = -1;
  int32_t m_nDBMSImage = -1;
  int32_t m_nImage3 = -1;
  int32_t m_nFlag = 0;
  std::string m_strDBMSTooltip, m_strDBMSTooltip2;
  std::string m_strDataSource, m_strLoginID;
  ImageInfo m_image;
  std::string m_strItem;

  void clear() { *this = tagTitleInfo(); }
  // "data source login item", the login part only when there is one; trimmed.
  const char* GetDisplayString(std::string& out) const;
};
