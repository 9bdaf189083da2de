/*
 * Writes one side's updates, splitting off the inserts into a text-format output when the options
 * ask for a separate inserts file. Everything else goes to the base writer unchanged. In the split
 * case the base writes the other kinds first, then the insert rows are saved as text.
 */
#include "tlymcmpu/grid/saveupdatesaswriter.h"

#include "tlymcmp/engine/ostrelcmpdyn.h"
#include "tlymcmp/saveas/ostrelcmpsaveas.h"

COstrelSaveUpdatesAsWriter::COstrelSaveUpdatesAsWriter(COstrelCmpDyn& cmp, const SAVEUPDATES_AS_OPT& options)
    : COstrelCmpSaveUpdatesAs(cmp, options),
      m_cmpDyn(cmp),
      m_pInsFormat(options.m_pInsFormat),
      m_bCombined(options.m_bCombined) {}

bool COstrelSaveUpdatesAsWriter::IsTextInserts() const {
  return !m_bCombined && m_pInsFormat && m_pInsFormat->GetGroup().Is(SAVEAS_FORMATGROUP::Text);
}

int32_t COstrelSaveUpdatesAsWriter::SaveUpdatesAs(SAVEUPDATES_AS& base) {
  auto* run = dynamic_cast<SAVEUPDATES_AS_RUN*>(&base);
  const uint32_t ins = SAVEUPDATES_SQL::Ins;
  if (!run || !IsTextInserts() || !run->m_aUpd[ins] || !Options().IsUpdType(ins))
    return COstrelCmpSaveUpdatesAs::SaveUpdatesAs(base);
  // Deletes and updates as statements, then the inserts as text.
  int32_t rc = 0;
  if ((run->m_aUpd[0] && Options().IsUpdType(0)) || (run->m_aUpd[2] && Options().IsUpdType(2))) {
    // The insert flag is off only for the base call and set again before any return, so the
    // caller's run keeps its kinds.
    run->m_aUpd[ins] = false;
    rc = COstrelCmpSaveUpdatesAs::SaveUpdatesAs(base);
    run->m_aUpd[ins] = true;
    if (rc < 0 || (rc & 0x1000)) return rc;
  }
  const int32_t text = WriteInsertsAsText(*run);
  // A nonzero text result wins: statements 0 and text -1 give -1.
  return text != 0 ? text : rc;
}

// Needs a non-null m_pInsFormat, which IsTextInserts has checked. A stream takes precedence over a
// file name; with neither the result is -1.
int32_t COstrelSaveUpdatesAsWriter::WriteInsertsAsText(SAVEUPDATES_AS_RUN& run) {
  const uint32_t ins = SAVEUPDATES_SQL::Ins;
  const SAVEUPDATES_SQL& o = Options();
  // The rows come from the source side, in its columns that the target takes.
  SAVEAS_TEXT text(run.m_vRows[ins], run.m_vInsertCols, *m_pInsFormat);
  // Flips the side: target 0 gives source 1.
  text.SetID(uint32_t((run.m_nSide & 1) ^ 1));
  text.SetEncoding(o.GetEncoding());
  if (o.HasItemLimit()) text.SetItemLimit(o.GetItemLimit());
  // The comparison's own save-as owner is put back after this one.
  IOstrelSaveAsRun* previous = m_cmpDyn.GetSaveAs();
  int32_t rc;
  {
    // The inner block ends this owner's life before the previous one is set again.
    COstrelCmpSaveAs<TDOstrelCmpDyn> owner(m_cmpDyn);
    if (o.m_pStream[ins])
      rc = static_cast<IOstrelSaveAsText&>(owner).SaveAsText(*o.m_pStream[ins], text);
    else if (!o.m_strFile[ins].empty())
      rc = static_cast<IOstrelSaveAsText&>(owner).SaveAsText(o.m_strFile[ins], text);
    else
      rc = -1;
  }
  m_cmpDyn.SetSaveAs(previous);
  return rc;
}
