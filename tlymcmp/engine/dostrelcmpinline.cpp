#include "tlymcmp/engine/dostrelcmpinline.h"

#include "tlymcmp/engine/ostrelcmpinline.h"

// The base is built on the parent comparison: the columns come from its
// settings rows of the side, as the parent store's do.
CDOstrelCmpInline::CDOstrelCmpInline(COstrelCmpInline* cmp, uint32_t side)
    : CDOstrelCmpDyn(cmp->GetCmpParent(), side),
      m_pCmpInline(cmp),
      m_pParentDo(cmp->GetCmpParent()->GetDoDyn(static_cast<int>(side))) {
  SetUp();
}

CDOstrelCmpInline::~CDOstrelCmpInline() = default;

void CDOstrelCmpInline::SetUp() { SetDataObject(); }

uint64_t CDOstrelCmpInline::GetBufferSize() const { return m_pCmpInline->GetCmpParent()->GetInlineBufferSize(); }

int32_t CDOstrelCmpInline::SetDataObject() { return SetDataObjectFrom(*m_pParentDo, 0, GetBufferSize()); }

int32_t CDOstrelCmpInline::Retrieve(uint64_t& count) {
  count = 0;
  return SQL_NO_DATA;
}
