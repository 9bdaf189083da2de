/*
 * Holds which kinds of row change (0 delete, 1 insert, 2 update) one target side takes, with their
 * settings and the queues of waiting row indexes. A record works over its own queues or over a
 * caller's, and the methods that look at waiting rows reach them through m_pQueue. Switches are
 * set from the queues or by the caller, then narrowed by masks, AdjustUpdType and AdjustForOp. The
 * pass tests and IsValid read whatever switches are left, so their answers depend on which
 * narrowing has already run.
 */
#include "tlymcom/vocab/syncitemdata.h"

SYNCITEM_DATA::SYNCITEM_DATA(uint32_t flags) : SYNCITEM_DATA(SYNCDATAOP::None, flags) {}

// Keeps the address of op, so op must outlive the record. Only bit 0 of flags picks the target
// side: flags 3 gives side 1, flags 2 gives side 0. All switches start off, matching the empty
// queues.
SYNCITEM_DATA::SYNCITEM_DATA(const SYNCDATAOP& op, uint32_t flags)
    : m_pWclKey(&UPD_WCL_KEY::NONE),
      m_pExistingRows(&EXISTING_ROWS::None),
      m_pFKConstraint(&FKCONSTRAINT::None),
      m_pIdentityCol(&IDENTITYCOL::None),
      m_nTargetSide((flags & 1u) ? 1 : 0),
      m_pOp(&op),
      m_bDirect(true),
      m_nFlags(flags),
      m_bOwnQueues(true) {
  for (int i = 0; i < 3; ++i) m_pQueue[i] = &m_aQueue[i];
}

SYNCITEM_DATA::SYNCITEM_DATA(SYNCITEM_QUEUE (&queues)[3], uint32_t flags)
    : m_pWclKey(&UPD_WCL_KEY::NONE),
      m_pExistingRows(&EXISTING_ROWS::None),
      m_pFKConstraint(&FKCONSTRAINT::None),
      m_pIdentityCol(&IDENTITYCOL::None),
      m_nTargetSide((flags & 1u) ? 1 : 0),
      m_pOp(&SYNCDATAOP::None),
      m_bDirect(false),
      m_nFlags(flags),
      m_bOwnQueues(false) {
  for (int i = 0; i < 3; ++i) m_pQueue[i] = &queues[i];
  // Must follow the loop above, because it reads the queues through m_pQueue. The switches found
  // here are then saved as the original ones.
  SetSwitchesFromQueues();
  for (int i = 0; i < 3; ++i) m_aUpdOrig[i] = m_aUpd[i];
}

SYNCITEM_DATA::SYNCITEM_DATA(const SYNCITEM_DATA& o) : SYNCITEM_DATA(o, o.m_bInline) {}

SYNCITEM_DATA::SYNCITEM_DATA(const SYNCITEM_DATA& o, bool inlineSync)
    : m_pWclKey(o.m_pWclKey),
      m_pExistingRows(o.m_pExistingRows),
      m_pFKConstraint(o.m_pFKConstraint),
      m_pIdentityCol(o.m_pIdentityCol),
      m_bInline(inlineSync),
      m_nTargetSide(o.m_nTargetSide),
      m_pOp(o.m_pOp),
      m_bDirect(o.m_bDirect),
      m_nFlags(o.m_nFlags),
      m_bOwnQueues(o.m_bOwnQueues) {
  // A copy of a record over its own queues gets queues of its own; a copy
  // over a caller's queues shares them.
  for (int i = 0; i < 3; ++i) m_pQueue[i] = o.m_bOwnQueues ? &m_aQueue[i] : o.m_pQueue[i];
  // Fills in what the initialiser list leaves out: limits, switches, script ids, the m_pTr pointer
  // and the contents of the own queues.
  Copy(o);
}

// Leaves the target side, pass, flags, inline mark and queue pointers as they are. A record over a
// caller's queues therefore takes switches that may not match those queues until AdjustUpdType
// runs.
void SYNCITEM_DATA::Copy(const SYNCITEM_DATA& o) {
  m_pWclKey = o.m_pWclKey;
  m_nCommitInterval = o.m_nCommitInterval;
  m_nErrorLimit = o.m_nErrorLimit;
  for (int i = 0; i < 3; ++i) {
    m_aUpd[i] = o.m_aUpd[i];
    m_aUpdOrig[i] = o.m_aUpdOrig[i];
    if (&m_aQueue[i] != &o.m_aQueue[i]) m_aQueue[i] = o.m_aQueue[i];
  }
  m_pExistingRows = o.m_pExistingRows;
  m_pFKConstraint = o.m_pFKConstraint;
  m_pIdentityCol = o.m_pIdentityCol;
  m_aScriptID[0] = o.m_aScriptID[0];
  m_aScriptID[1] = o.m_aScriptID[1];
  m_pTr = o.m_pTr;
}

void SYNCITEM_DATA::SetSwitchesFromQueues() {
  for (int i = 0; i < 3; ++i) m_aUpd[i] = !m_pQueue[i]->empty();
}

// Resets the settings but keeps the queues, so the switches come back from what is waiting: queue
// sizes 0, 4, 0 give off, on, off.
void SYNCITEM_DATA::Init() {
  m_pWclKey = &UPD_WCL_KEY::NONE;
  m_nCommitInterval = -1;
  m_nErrorLimit = -1;
  SetSwitchesFromQueues();
  for (int i = 0; i < 3; ++i) m_aUpdOrig[i] = m_aUpd[i];
  m_pExistingRows = &EXISTING_ROWS::None;
  m_pFKConstraint = &FKCONSTRAINT::None;
  m_pIdentityCol = &IDENTITYCOL::None;
  m_aScriptID[0] = m_aScriptID[1] = -1;
  m_pTr = nullptr;
}

void SYNCITEM_DATA::GetUpdType(bool out[3]) const {
  for (int i = 0; i < 3; ++i) out[i] = m_aUpd[i];
}

// Changes the original switch too, unlike the mask methods below, which leave IsUpdTypeOrig
// answering with the earlier state.
void SYNCITEM_DATA::SetUpdType(const SYNCITEM_UPDTYPE& t, bool on) {
  m_aUpd[t.GetID()] = on;
  m_aUpdOrig[t.GetID()] = on;
}

// Replaces the switches without looking at the queues, so a kind with nothing waiting can be
// switched on.
void SYNCITEM_DATA::SetUpdType(const UPDATES_MASK& mask) {
  for (uint32_t i = 0; i < 3; ++i) m_aUpd[i] = mask.GetUpdType(i);
}

void SYNCITEM_DATA::ClearUpdTypes() {
  for (bool& b : m_aUpd) b = false;
}

void SYNCITEM_DATA::ApplyUpdTypeMask(const UPDATES_MASK& mask) {
  for (uint32_t i = 0; i < 3; ++i) m_aUpd[i] = m_aUpd[i] && mask.GetUpdType(i);
}

void SYNCITEM_DATA::ApplyUpdTypeMask(const SYNCITEM_DATA& o) {
  for (int i = 0; i < 3; ++i) m_aUpd[i] = m_aUpd[i] && o.m_aUpd[i];
}

// Keeps the kinds that are on here and off in o: on, on, off against off, on, off leaves only
// deletes.
void SYNCITEM_DATA::ApplyUpdTypeMaskComplement(const SYNCITEM_DATA& o) {
  for (int i = 0; i < 3; ++i) m_aUpd[i] = m_aUpd[i] && !o.m_aUpd[i];
}

bool SYNCITEM_DATA::IsSameUpdTypes(const SYNCITEM_DATA& o) const {
  return m_aUpd[0] == o.m_aUpd[0] && m_aUpd[1] == o.m_aUpd[1] && m_aUpd[2] == o.m_aUpd[2];
}

// The result points into out and is valid only until out changes. Differences count in either
// direction, giving for instance "Delete, Update", or an empty text when the switches agree.
const char* SYNCITEM_DATA::GetDifUpdTypesLabel(const SYNCITEM_DATA& o, std::string& out) const {
  out.clear();
  for (uint32_t i = 0; i < 3; ++i) {
    if (m_aUpd[i] == o.m_aUpd[i]) continue;
    if (!out.empty()) out += ", ";
    out += SYNCITEM_UPDTYPE::GetFromID(i).GetLabel();
  }
  return out.c_str();
}

// Tests the queues in use: over a caller's queues the record's own queues are
// always empty, and testing those would switch every kind off.
void SYNCITEM_DATA::AdjustUpdType() {
  for (int i = 0; i < 3; ++i) {
    if (m_pQueue[i]->empty()) m_aUpd[i] = false;
  }
}

// Narrows the record to its pass and drops the existing-rows action. The All and None passes
// change nothing.
void SYNCITEM_DATA::AdjustForOp() {
  if (m_pOp->Is(SYNCDATAOP::Del)) {
    m_pExistingRows = &EXISTING_ROWS::None;
    m_aUpd[1] = m_aUpd[2] = false;
  } else if (m_pOp->Is(SYNCDATAOP::InsUpd)) {
    m_pExistingRows = &EXISTING_ROWS::None;
    m_aUpd[0] = false;
  }
}

// Insert/update runs before delete, so a delete pass comes first only when no insert or update is
// on. With deletes and updates on, InsUpd is the first pass and Del the last. Ask before
// AdjustForOp, which clears the switches of the other pass.
bool SYNCITEM_DATA::IsEffectiveFirstPass() const {
  if (m_pOp->Is(SYNCDATAOP::All)) return HasUpdType();
  if (m_pOp->Is(SYNCDATAOP::InsUpd)) return m_aUpd[1] || m_aUpd[2];
  return m_aUpd[0] && !m_aUpd[1] && !m_aUpd[2];
}

bool SYNCITEM_DATA::IsEffectiveLastPass() const {
  if (m_pOp->Is(SYNCDATAOP::All)) return HasUpdType();
  if (m_pOp->Is(SYNCDATAOP::InsUpd)) return (m_aUpd[1] || m_aUpd[2]) && !m_aUpd[0];
  return m_aUpd[0];
}

// Deletes and updates need a where-clause key; a record with only inserts is valid without one.
bool SYNCITEM_DATA::IsValid() const {
  if (!m_pWclKey || !m_pExistingRows || !m_pFKConstraint || !m_pIdentityCol) return false;
  if (!HasUpdType()) return false;
  for (uint32_t i = 0; i < 3; ++i) {
    if (m_aUpd[i] && SYNCITEM_UPDTYPE::GetFromID(i).IsUpdWclKeyRequired() && m_pWclKey->Is(UPD_WCL_KEY::NONE))
      return false;
  }
  return true;
}

// The queue can be changed through the result even though the method is const.
SYNCITEM_QUEUE& SYNCITEM_DATA::GetPending(const SYNCITEM_UPDTYPE& t) const {
  if (t.Is(SYNCITEM_UPDTYPE::Del)) return *m_pQueue[0];
  if (t.Is(SYNCITEM_UPDTYPE::Ins)) return *m_pQueue[1];
  return *m_pQueue[2];
}

bool SYNCITEM_DATA::HasPendingUpdates() const {
  return !m_pQueue[0]->empty() || !m_pQueue[1]->empty() || !m_pQueue[2]->empty();
}

// With the target side back at -1, tagSyncFolderData::GetID falls back to m_nIndex.
void tagSyncFolderOptionAnc::Clear() {
  m_nTargetSide = -1;
  m_pItems = &ITEMSTYPE::All;
  m_bRestartCompared = m_bRestartSynchronized = false;
  m_bCanBeTarget[0] = m_bCanBeTarget[1] = false;
  m_aItemCount[0] = m_aItemCount[1] = m_aItemCount[2] = 0;
}
