// The writer of a save-updates-as run: the SQL writer of the comparison's
// updates, with inserts written in the format the user chose for them (text,
// text with headers or CSV, one line per row of the source) when they go to a
// file or text of their own.
#pragma once

#include <cstdint>

#include "tlymcmpu/grid/saveupdatesasopt.h"

class COstrelCmpDyn;

class COstrelSaveUpdatesAsWriter : public COstrelCmpSaveUpdatesAs {
 public:
  COstrelSaveUpdatesAsWriter(COstrelCmpDyn& cmp, const SAVEUPDATES_AS_OPT& options);
  int32_t SaveUpdatesAs(SAVEUPDATES_AS& options) override;
  // Whether the inserts are written as text rather than statements.
  bool IsTextInserts() const;

 private:
  int32_t WriteInsertsAsText(SAVEUPDATES_AS_RUN& run);
  COstrelCmpDyn& m_cmpDyn;
  const SAVEAS_FORMAT* m_pInsFormat;
  bool m_bCombined;
};
