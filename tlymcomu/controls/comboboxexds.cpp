/*
 * Fills the box with one row per data source and finds rows again by the entry number kept as item
 * data.
 */
#include "tlymcomu/controls/comboboxexds.h"

#include "qvcom/base/qvimageinfo.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymcom/vocab/dsitem.h"

namespace {
// The number itself is the pointer value, so it must never be dereferenced.
void* EntryData(int entry) { return reinterpret_cast<void*>(static_cast<intptr_t>(entry)); }
}  // namespace

void CComboBoxExDs::Populate(const std::vector<DsItem>& items) {
  ResetContent();
  COstrelComFcd* fcd = COstrelComFcd::Get();
  for (const DsItem& item : items) {
    uint32_t image = fcd->GetConnectedImageID(unsigned(item.GetNumber()));
    if (image == static_cast<uint32_t>(-1)) image = IMAGE_DS_NOT_CONNECTED;
    InsertString(-1, item.GetText().c_str(), EntryData(item.GetNumber()), ImageInfo(image, 0));
  }
}

int CComboBoxExDs::GetCurEntry() const {
  const int sel = GetSelection();
  return sel == wxNOT_FOUND ? -1 : int(GetItemData(sel));
}

int CComboBoxExDs::FindFromDsEntry(int entry, int start) const {
  const int count = int(GetCount());
  // A negative start searches from the first item; a start at or past count skips the loop and
  // gives -1.
  for (int i = start < 0 ? 0 : start; i < count; ++i)
    if (int(GetItemData(i)) == entry) return i;
  return -1;
}
