// Display-value formatters of computed columns: a column's value getter on
// its data object (tagDoCompute) paired with a member of the item that turns
// the value into the cell's text and pen (tagBaseFormatter). The formatter
// kind says which of the item's member shapes the pair holds.
#pragma once

#include <sql.h>
#include <sqlext.h>

#include <cstdint>

#include "qvcom/dataobject/qvdocompute.h"
#include "qvcom/ui/qvimagesave.h"
#include "qvcom/values/qvgettext.h"

class COstrelBase;
class BASE_FORMATTER_TYPE;

// The item member a formatter calls: counters get the value and its
// indicator, texts the text already written into the converter.
union PFFORMAT_UNION {
  const char* (COstrelBase::*m_pfInt)(GETTEXT& text, uint64_t row, int32_t value, SQLLEN ind);
  const char* (COstrelBase::*m_pfStr)(GETTEXT& text, uint64_t row);
};

// A computed column's kind and the data-object member that yields its value.
struct tagDoCompute {
  const DO_COMPUTE_TYPE* m_pType = &DO_COMPUTE_TYPE::NONE;
  PFCOMPUTE_UNION m_pf{};

  bool IsNone() const { return m_pType->Is(DO_COMPUTE_TYPE::NONE); }
  // The column's own text of the row, as its compute kind renders it.
  const char* GetDisplayText(CQVDataObjectBase& dobj, uint64_t row, GETTEXT& text) const {
    return m_pType->GetDisplayText(dobj, m_pf, row, text);
  }
  int32_t Compare(CQVDataObjectBase& dobj, uint64_t a, uint64_t b) const { return m_pType->Compare(dobj, m_pf, a, b); }
  // The numeric value of the row through whichever integer member the kind
  // names; 0 with a NULL indicator for a text or plain column.
  int32_t GetValue(CQVDataObjectBase& dobj, uint64_t row, SQLLEN& ind) const;
};

// A formatter kind and the item member that formats a value.
struct tagBaseFormatter {
  const BASE_FORMATTER_TYPE* m_pType = nullptr;  // null: NONE
  PFFORMAT_UNION m_pf{};

  tagBaseFormatter() = default;
  tagBaseFormatter(const BASE_FORMATTER_TYPE& type, PFFORMAT_UNION pf) : m_pType(&type), m_pf(pf) {}
  bool IsNone() const;
  const BASE_FORMATTER_TYPE& GetType() const;
  // The cell text of the row: the value computed through `compute` and
  // formatted through this formatter's member on the item.
  const char* Format(COstrelBase& item, uint64_t row, CQVDataObjectBase& dobj, const tagDoCompute& compute,
                     GETTEXT& text) const;
};

class BASE_FORMATTER_TYPE {
 public:
  static const BASE_FORMATTER_TYPE& NONE;
  static const BASE_FORMATTER_TYPE& SHORT;
  static const BASE_FORMATTER_TYPE& Int;
  static const BASE_FORMATTER_TYPE& LONG;
  static const BASE_FORMATTER_TYPE& STR;

  explicit BASE_FORMATTER_TYPE(uint32_t id) : m_nID(id) {}
  BASE_FORMATTER_TYPE(const BASE_FORMATTER_TYPE&) = default;
  // Assignment copies the id: the value then formats as the kind it names.
  BASE_FORMATTER_TYPE& operator=(const BASE_FORMATTER_TYPE& o) {
    m_nID = o.m_nID;
    return *this;
  }
  virtual ~BASE_FORMATTER_TYPE() = default;

  uint32_t GetID() const { return m_nID; }
  bool Is(const BASE_FORMATTER_TYPE& o) const { return m_nID == o.m_nID; }
  bool IsNot(const BASE_FORMATTER_TYPE& o) const { return m_nID != o.m_nID; }
  bool operator==(const BASE_FORMATTER_TYPE& o) const { return Is(o); }
  bool operator!=(const BASE_FORMATTER_TYPE& o) const { return IsNot(o); }

  // NONE and SHORT hand the row to the compute kind's own text; the other
  // kinds compute the value and call the formatter's member.
  virtual const char* Format(COstrelBase& item, const tagBaseFormatter& formatter, uint64_t row, uint64_t rowAgain,
                             CQVDataObjectBase& dobj, const tagDoCompute& compute, GETTEXT& text) const;

 protected:
  uint32_t m_nID;
};

// The integer and long kinds share one dispatch: value, then the member.
class BASE_FORMATTER_TYPE_INT : public BASE_FORMATTER_TYPE {
 public:
  explicit BASE_FORMATTER_TYPE_INT(uint32_t id = 2) : BASE_FORMATTER_TYPE(id) {}
  const char* Format(COstrelBase& item, const tagBaseFormatter& formatter, uint64_t row, uint64_t rowAgain,
                     CQVDataObjectBase& dobj, const tagDoCompute& compute, GETTEXT& text) const override;
};

class BASE_FORMATTER_TYPE_LONG : public BASE_FORMATTER_TYPE_INT {
 public:
  BASE_FORMATTER_TYPE_LONG() : BASE_FORMATTER_TYPE_INT(3) {}
};

// The text kind: the getter writes the text, the member dresses it.
class BASE_FORMATTER_TYPE_STR : public BASE_FORMATTER_TYPE {
 public:
  BASE_FORMATTER_TYPE_STR() : BASE_FORMATTER_TYPE(4) {}
  const char* Format(COstrelBase& item, const tagBaseFormatter& formatter, uint64_t row, uint64_t rowAgain,
                     CQVDataObjectBase& dobj, const tagDoCompute& compute, GETTEXT& text) const override;
};

// A converter that also receives the pen of the cell it renders: formatters
// give their pen to a converter of this kind and only the text to others.
class GETTEXT_PEN : public GETTEXT {
 public:
  explicit GETTEXT_PEN(uint64_t size = 2048, uint32_t flags = 0) : GETTEXT(size, flags) {}
  tagPenAttr& GetPen() { return m_pen; }
  // The pen of the converter, or null when it carries none.
  static tagPenAttr* PenOf(GETTEXT& text) {
    auto* p = dynamic_cast<GETTEXT_PEN*>(&text);
    return p ? &p->m_pen : nullptr;
  }
  // The converter when it carries a pen, else null.
  static GETTEXT_PEN* Of(GETTEXT& text) { return dynamic_cast<GETTEXT_PEN*>(&text); }

  // The colours the cell is drawn in: the whole pen, or the text colour and
  // the cell's background (the pen's second background, which the list
  // paints under the text).
  const tagPenAttr& GetColor() const { return m_pen; }
  void SetColor(const tagPenAttr& pen) { m_pen = pen; }
  void SetColor(QVCOLORREF text, QVCOLORREF background) {
    m_pen.m_clrText = text;
    m_pen.m_clrBk2 = background;
  }
  void SetColorText(QVCOLORREF text) { m_pen.m_clrText = text; }
  void SetColorBkgnd(QVCOLORREF background) { m_pen.m_clrBk2 = background; }

 private:
  tagPenAttr m_pen;
};
