/*
 * Holds the options of a save-as run, the limit on items written and the semaphore that bounds
 * concurrent write threads. The constructors decode the flag word into members, and copies go
 * through CopyFrom, which shares the semaphore, so a run's copies compete for the same slots. A
 * write thread calls EnterSemaphore before its work and ReleaseSemaphore after it. The text
 * options at the end add the items, the columns and a count of what was written.
 */
#include "tlymcmp/saveas/saveasopt.h"

#include <algorithm>

#include "platform/waitable.h"
#include "qvcom/report/qvmsg.h"
#include "qvcom/runtime/qvthread.h"
#include "tlymcmp/saveas/iostrelsaveas.h"

// Indexed by side: the flag at index 1 makes the constructor set m_nSide to 1.
const uint32_t SAVEAS_ANC::SAAF_DO[2] = {0, FLAG_SIDE1};

SAVEAS_ANC::SAVEAS_ANC(uint32_t flags)
    : m_bSwitch1(flags & FLAG_SWITCH1),
      m_nSide((flags & FLAG_SIDE1) ? 1 : 0),
      m_bSyncScript(flags & FLAG_SYNC_SCRIPT),
      m_nFlags(flags),
      m_bPreview(flags & FLAG_PREVIEW),
      m_bCopyAs(flags & FLAG_COPY_AS) {}

SAVEAS_ANC::SAVEAS_ANC(const SAVEAS_ANC& o) { CopyFrom(o); }

// Of the decoded members, only preview and copy-as follow `extra`; the side and the others stay as
// copied.
SAVEAS_ANC::SAVEAS_ANC(const SAVEAS_ANC& o, uint32_t extra) {
  CopyFrom(o);
  m_nFlags |= extra;
  m_bPreview = o.m_bPreview || (extra & FLAG_PREVIEW);
  m_bCopyAs = o.m_bCopyAs || (extra & FLAG_COPY_AS);
}

SAVEAS_ANC& SAVEAS_ANC::operator=(const SAVEAS_ANC& o) {
  if (this != &o) CopyFrom(o);
  return *this;
}

SAVEAS_ANC::~SAVEAS_ANC() { SetSemaphore(nullptr); }

void SAVEAS_ANC::CopyFrom(const SAVEAS_ANC& o) {
  m_pEncoding = o.m_pEncoding;
  m_bSwitch1 = o.m_bSwitch1;
  m_nSide = o.m_nSide;
  m_bSyncScript = o.m_bSyncScript;
  m_pRTrimSpace = o.m_pRTrimSpace;
  m_pNillIsNull = o.m_pNillIsNull;
  m_pZeroIsNull = o.m_pZeroIsNull;
  m_pInsertNulls = o.m_pInsertNulls;
  m_strFolder = o.m_strFolder;
  m_nFlags = o.m_nFlags;
  m_bInline = o.m_bInline;
  m_bPreview = o.m_bPreview;
  m_bCopyAs = o.m_bCopyAs;
  m_nItemLimit = o.m_nItemLimit;
  // Not a plain assignment: the copy has to hold its own reference, because its destructor gives
  // one back.
  SetSemaphore(o.m_hSemaphore);
}

uint32_t SAVEAS_ANC::GetFlags() const {
  // Added from the members, so that a preview or copy-as set there after construction shows up
  // too.
  return m_nFlags | (m_bPreview ? FLAG_PREVIEW : 0u) | (m_bCopyAs ? FLAG_COPY_AS : 0u);
}

std::string SAVEAS_ANC::GetCaption() const { return std::string(GetActionLabel()) + " " + GetFormatLabel(); }

uint64_t SAVEAS_ANC::GetEffectiveItemCountEx(uint64_t count, uint64_t written) const {
  if (m_nItemLimit == NO_LIMIT) return count;
  // This check keeps the subtraction below from wrapping. With a limit of 100 and 90 written, a
  // count of 25 becomes 10.
  if (written >= m_nItemLimit) return 0;
  return std::min(count, m_nItemLimit - written);
}

// ---- write-thread semaphore --------------------------------------------------

SAVEAS_ANC::SemaphoreHandle SAVEAS_ANC::CreateSemaphoreA(IOstrelSaveAs& owner) {
  int16_t count = owner.SaveAsGetMaxWriteThreadCount(m_nSide);
  // Zero asks for the automatic count; a negative count means no semaphore is created.
  if (count == 0) count = owner.SaveAsGetAutoWriteThreadCount();
  if (count < 0) return nullptr;
  auto* sem = new (std::nothrow) plt::Semaphore(count, count);
  if (!sem) {
    CQVMsg::Get().GetLastError("Failed to create write threads semaphore", 0, "CreateSemaphoreA");
    return COstrelComFcd::InvalidSemaphore();
  }
  SetSemaphore(sem);
  return sem;
}

void SAVEAS_ANC::SetSemaphore(SemaphoreHandle h) {
  // Setting the held handle again must not touch its references.
  if (h == m_hSemaphore) return;
  // Take the new reference first: `h` may be held only by this object's
  // previous handle's owner.
  if (h && h != COstrelComFcd::InvalidSemaphore()) COstrelComFcd::Get()->AcquireSemaphore(h);
  if (m_hSemaphore && m_hSemaphore != COstrelComFcd::InvalidSemaphore())
    COstrelComFcd::Get()->ReleaseSemaphore(m_hSemaphore);
  m_hSemaphore = h;
}

int32_t SAVEAS_ANC::EnterSemaphore(CQVThread* thread) const {
  // Without a usable semaphore there is no limit, and ReleaseSemaphore skips the same two cases,
  // so the calls stay paired.
  if (!m_hSemaphore || m_hSemaphore == COstrelComFcd::InvalidSemaphore()) return 0;
  std::vector<plt::Waitable*> handles{m_hSemaphore};
  if (thread) thread->AddSignalStopHandles(handles, 0xFFFFFFFF);
  uint32_t r = plt::WaitAny(handles);
  // The semaphore has to stay first in the list: index 0 means a slot was taken, any other valid
  // index a stop signal. Only a result of 0 may be followed by ReleaseSemaphore.
  if (r == 0) return 0;
  if (r < handles.size()) return IOstrelSaveAs::STATUS_CANCELED;
  CQVMsg::Get().GetLastError("Wait for write threads multiple objects failed", 0, "EnterSemaphore");
  return -1;
}

void SAVEAS_ANC::ReleaseSemaphore() const {
  if (!m_hSemaphore || m_hSemaphore == COstrelComFcd::InvalidSemaphore()) return;
  if (!m_hSemaphore->Release(1))
    CQVMsg::Get().GetLastError("Failed to release write threads semaphore", 0, "ReleaseSemaphore");
}

// ---- SAVEAS_TEXT_BASE ----------------------------------------------------------

SAVEAS_TEXT_BASE::SAVEAS_TEXT_BASE(std::vector<uint64_t> items, std::vector<uint32_t> columns,
                                   const SAVEAS_FORMAT& format, uint32_t flags)
    : SAVEAS_ANC(flags),
      m_vItems(std::move(items)),
      m_vColumns(std::move(columns)),
      m_pFormat(&format),
      m_pWritten(&m_nWritten) {}

// m_pWritten has to point at the copy's own counter. A member-wise copy would keep counting in `o`
// and dangle once `o` is gone. The copy starts from the value in o.m_nWritten and counts on
// separately.
SAVEAS_TEXT_BASE::SAVEAS_TEXT_BASE(const SAVEAS_TEXT_BASE& o)
    : SAVEAS_ANC(o),
      m_vItems(o.m_vItems),
      m_vColumns(o.m_vColumns),
      m_pFormat(o.m_pFormat),
      m_nWritten(o.m_nWritten),
      m_pWritten(&m_nWritten) {}
