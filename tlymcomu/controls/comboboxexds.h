// A combo box of the configured data sources: each item shows the data
// source's name with the image of its DBMS while it has a live connection,
// and the plain data-source image otherwise; its data is the entry number.
#pragma once

#include <cstdint>
#include <vector>

#include "qvcomu/controls/qvcomboboxvariants.h"

class DsItem;

class CComboBoxExDs : public CQVComboBoxEx {
 public:
  // The image of a data source without a connection.
  static constexpr uint32_t IMAGE_DS_NOT_CONNECTED = 15495;

  // Empties the box and lists the items in their order.
  void Populate(const std::vector<DsItem>& items);
  // The selected item's entry number; -1 without a selection.
  int GetCurEntry() const;
  // The first item of the entry; -1 when none.
  int GetIndex(int entry) const { return FindFromDsEntry(entry, 0); }
  // The first item at or after start with the entry; -1 when none.
  int FindFromDsEntry(int entry, int start) const;
};
