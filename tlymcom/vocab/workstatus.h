// What an open comparison item or a script run is doing at the moment: the
// values its status stack holds and whose top label the user sees.
#pragma once

#include <cstdint>

#include "qvcom/odbc/qvstatus.h"

class BASE_STATUS : public STATUS_ANC {
 public:
  static const BASE_STATUS& None;
  static const BASE_STATUS& BUSY;
  static const BASE_STATUS& CONNECTING;
  static const BASE_STATUS& ERR;
  static const BASE_STATUS& CANCEL_FAILED;
  static const BASE_STATUS& Reading;
  static const BASE_STATUS& EXECUTING;
  static const BASE_STATUS& FETCHING;
  static const BASE_STATUS& CANCELING_EXECUTION;
  static const BASE_STATUS& EXECUTION_CANCELED;
  static const BASE_STATUS& FETCH_CANCELED;
  static const BASE_STATUS& COMPARING;
  static const BASE_STATUS& COMPARING_INLINE;
  static const BASE_STATUS& SYNCHRONIZING_INLINE;
  static const BASE_STATUS& Initializing;
  static const BASE_STATUS& STOPPING;
  static const BASE_STATUS& STOPPED;
  static const BASE_STATUS& Canceled;
  static const BASE_STATUS& FILTERING;
  static const BASE_STATUS& SORTING;
  static const BASE_STATUS& SAVING_AS;
  static const BASE_STATUS& SCRIPT_AS_XML;

  // Ids of this class and of CMP_STATUS run from 0 without gaps; a status
  // stack keeps one counter per id.
  static constexpr uint32_t Count = 30;
  // For status stacks, which count each status by id.
  static uint32_t GetCount() { return Count; }

  uint32_t GetID() const override { return m_nID; }
  const char* GetLabel() const { return GetCaption(); }
  bool Is(const BASE_STATUS& o) const { return m_nID == o.m_nID; }
  bool IsNot(const BASE_STATUS& o) const { return m_nID != o.m_nID; }
  bool operator==(const BASE_STATUS& o) const { return m_nID == o.m_nID; }
  bool operator!=(const BASE_STATUS& o) const { return m_nID != o.m_nID; }

 protected:
  constexpr BASE_STATUS(uint32_t id, const char* label, uint32_t flags) : STATUS_ANC(label, flags), m_nID(id) {}

 private:
  static const BASE_STATUS s_values[22];
  uint32_t m_nID;
};

// The states of the data comparison engine; ids follow those of BASE_STATUS.
class CMP_STATUS : public BASE_STATUS {
 public:
  static const CMP_STATUS& CountingUniqueDif;
  static const CMP_STATUS& GeneratingSyncScript;
  static const CMP_STATUS& GeneratingSyncScriptInline;
  static const CMP_STATUS& GENSYNCSCRIPT_STARTING;
  static const CMP_STATUS& RECOMPARING_COL;
  static const CMP_STATUS& SAVING;
  static const CMP_STATUS& SYNCHRONIZING;
  static const CMP_STATUS& SYNCHRONIZE_STARTING;

 private:
  constexpr CMP_STATUS(uint32_t id, const char* label) : BASE_STATUS(id, label, 0) {}
  static const CMP_STATUS s_values[8];
};
