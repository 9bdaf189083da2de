// The options of a save-as or copy-as: what to write, how values are treated,
// the item limit shared by every writer of one output, and the write-thread
// semaphore that bounds how many writers of one script run write at once.
// Options are values: a save-as thread works on its own copy, and copying
// takes a further reference on the semaphore.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "qvcom/base/qvencoding.h"
#include "tlymcom/facade/ostrelcomfcd.h"
#include "tlymcom/vocab/colvalue.h"
#include "tlymcom/vocab/saveasformat.h"
#include "tlymcom/vocab/syncvocab.h"

class CQVThread;
class IOstrelSaveAs;

class SAVEAS_ANC {
 public:
  using SemaphoreHandle = COstrelComFcd::SemaphoreHandle;

  // Construction flags; every bit stays in the flags member.
  static constexpr uint32_t FLAG_SWITCH1 = 0x1;
  static constexpr uint32_t FLAG_SIDE1 = 0x4;
  static constexpr uint32_t FLAG_SYNC_SCRIPT = 0x8;
  static constexpr uint32_t FLAG_PREVIEW = 0x10;
  static constexpr uint32_t FLAG_COPY_AS = 0x20;
  // The side bit per side.
  static const uint32_t SAAF_DO[2];
  static constexpr uint64_t NO_LIMIT = ~uint64_t{0};

  explicit SAVEAS_ANC(uint32_t flags = 0);
  SAVEAS_ANC(const SAVEAS_ANC& o);
  // A copy whose flags gain `extra`; preview and copy-as stay on when `o` had
  // them or the extra flags carry them.
  SAVEAS_ANC(const SAVEAS_ANC& o, uint32_t extra);
  SAVEAS_ANC& operator=(const SAVEAS_ANC& o);
  virtual ~SAVEAS_ANC();

  virtual uint32_t GetFlags() const;
  virtual const char* GetFormatLabel() const = 0;

  uint32_t GetID() const { return m_nSide; }
  // The side whose values are written: the options' own side, unless a sync
  // script writes the other side's values into it.
  virtual uint32_t GetValueSide() const { return m_nSide; }
  // The side the run writes for, when it is known only once the run starts.
  void SetID(uint32_t side) { m_nSide = side & 1; }
  uint64_t GetItemLimit() const { return m_nItemLimit; }
  void SetItemLimit(uint64_t limit) { m_nItemLimit = limit; }
  bool HasItemLimit() const { return m_nItemLimit != NO_LIMIT; }
  bool IsCopyAs() const { return m_bCopyAs; }
  void SetCopyAs(bool b) { m_bCopyAs = b; }
  bool IsInline() const { return m_bInline; }
  void SetInline(bool b) { m_bInline = b; }
  bool IsPreview() const { return m_bPreview; }
  void SetPreview(bool b) { m_bPreview = b; }
  bool IsSwitch1() const { return m_bSwitch1; }
  bool IsSyncScript() const { return m_bSyncScript; }
  const char* GetActionLabel() const { return m_bCopyAs ? "Copy As" : "Save As"; }
  const char* GetActionDescription() const { return m_bCopyAs ? "copying" : "saving"; }
  // "<action> <format>", the caption of write errors.
  std::string GetCaption() const;
  std::string GetCaptionWriteError() const { return GetCaption(); }
  // The count to write given what earlier writers of the same output wrote.
  uint64_t GetEffectiveItemCountEx(uint64_t count, uint64_t written) const;

  const ENCODING& GetEncoding() const { return *m_pEncoding; }
  void SetEncoding(const ENCODING& e) { m_pEncoding = &e; }
  const RTRIMSPACE& GetRTrimSpace() const { return *m_pRTrimSpace; }
  void SetRTrimSpace(const RTRIMSPACE& r) { m_pRTrimSpace = &r; }
  const NILLISNULL& GetNillIsNull() const { return *m_pNillIsNull; }
  void SetNillIsNull(const NILLISNULL& r) { m_pNillIsNull = &r; }
  const ZEROISNULL& GetZeroIsNull() const { return *m_pZeroIsNull; }
  void SetZeroIsNull(const ZEROISNULL& r) { m_pZeroIsNull = &r; }
  const INSERTNULLS& GetInsertNulls() const { return *m_pInsertNulls; }
  void SetInsertNulls(const INSERTNULLS& r) { m_pInsertNulls = &r; }
  const std::string& GetOutputFolder() const { return m_strFolder; }
  void SetOutputFolder(const std::string& f) { m_strFolder = f; }

  // ---- write-thread semaphore ----
  // Made from the owner's maximum write-thread count for the side: none for
  // a negative count or automatic (no bound on this platform); the handle,
  // held by these options; InvalidSemaphore when it cannot be made.
  SemaphoreHandle CreateSemaphoreA(IOstrelSaveAs& owner);
  // Gives back the reference on the held handle and takes one on `h`.
  void SetSemaphore(SemaphoreHandle h);
  SemaphoreHandle GetSemaphore() const { return m_hSemaphore; }
  // 0 entered (at once without a semaphore), 4096 stopped while waiting, -1
  // when the wait failed.
  int32_t EnterSemaphore(CQVThread* thread) const;
  void ReleaseSemaphore() const;

 private:
  void CopyFrom(const SAVEAS_ANC& o);

  const ENCODING* m_pEncoding = &ENCODING::UTF8;
  bool m_bSwitch1 = false;
  uint32_t m_nSide = 0;
  bool m_bSyncScript = false;
  const RTRIMSPACE* m_pRTrimSpace = &RTRIMSPACE::No;
  const NILLISNULL* m_pNillIsNull = &NILLISNULL::No;
  const ZEROISNULL* m_pZeroIsNull = &ZEROISNULL::No;
  const INSERTNULLS* m_pInsertNulls = &INSERTNULLS::Yes;
  std::string m_strFolder;
  uint32_t m_nFlags = 0;
  bool m_bInline = false;
  bool m_bPreview = false;
  bool m_bCopyAs = false;
  uint64_t m_nItemLimit = NO_LIMIT;
  SemaphoreHandle m_hSemaphore = nullptr;
};

// Items and columns of the text-like formats, and the written-items counter
// that several writers into one output share.
class SAVEAS_TEXT_BASE : public SAVEAS_ANC {
 public:
  SAVEAS_TEXT_BASE(std::vector<uint64_t> items, std::vector<uint32_t> columns, const SAVEAS_FORMAT& format,
                   uint32_t flags = 0);
  // Items and columns copied, the counter's value copied into the copy's own.
  SAVEAS_TEXT_BASE(const SAVEAS_TEXT_BASE& o);
  SAVEAS_TEXT_BASE& operator=(const SAVEAS_TEXT_BASE&) = delete;

  const char* GetFormatLabel() const override { return m_pFormat->GetLabel(); }
  // A full copy of the same class, for a save-as thread.
  virtual std::unique_ptr<SAVEAS_TEXT_BASE> Clone() const = 0;

  const std::vector<uint64_t>& GetItems() const { return m_vItems; }
  const std::vector<uint32_t>& GetColumns() const { return m_vColumns; }
  const SAVEAS_FORMAT& GetFormat() const { return *m_pFormat; }
  uint64_t GetItemCount() const { return m_vItems.size(); }
  uint64_t GetEffectiveItemCount() const { return GetEffectiveItemCountEx(GetItemCount(), GetWrittenCount()); }
  // The written-items counter; several options may aim at one counter so
  // that one item limit and one header cover every writer of an output. The
  // counter must outlive the options aimed at it.
  uint64_t GetWrittenCount() const { return *m_pWritten; }
  void AddWritten(uint64_t n) const { *m_pWritten += n; }
  void SetWrittenCounter(uint64_t* counter) { m_pWritten = counter ? counter : &m_nWritten; }
  uint64_t* GetWrittenCounter() const { return m_pWritten; }

 private:
  std::vector<uint64_t> m_vItems;
  std::vector<uint32_t> m_vColumns;
  const SAVEAS_FORMAT* m_pFormat;
  mutable uint64_t m_nWritten = 0;
  uint64_t* m_pWritten;
};

// Text, Text with headers or CSV.
class SAVEAS_TEXT : public SAVEAS_TEXT_BASE {
 public:
  using SAVEAS_TEXT_BASE::SAVEAS_TEXT_BASE;
  std::unique_ptr<SAVEAS_TEXT_BASE> Clone() const override { return std::make_unique<SAVEAS_TEXT>(*this); }
};

class SAVEAS_JSON : public SAVEAS_TEXT_BASE {
 public:
  SAVEAS_JSON(std::vector<uint64_t> items, std::vector<uint32_t> columns, uint32_t flags = 0)
      : SAVEAS_TEXT_BASE(std::move(items), std::move(columns), SAVEAS_FORMAT::JSON, flags) {}
  std::unique_ptr<SAVEAS_TEXT_BASE> Clone() const override { return std::make_unique<SAVEAS_JSON>(*this); }
};

class SAVEAS_XML : public SAVEAS_TEXT_BASE {
 public:
  SAVEAS_XML(std::vector<uint64_t> items, std::vector<uint32_t> columns, uint32_t flags = 0)
      : SAVEAS_TEXT_BASE(std::move(items), std::move(columns), SAVEAS_FORMAT::XML, flags) {}
  std::unique_ptr<SAVEAS_TEXT_BASE> Clone() const override { return std::make_unique<SAVEAS_XML>(*this); }
};
