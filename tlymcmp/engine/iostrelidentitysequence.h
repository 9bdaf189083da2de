// The identity column of a side and the sequence that feeds it, for a
// comparison whose target makes identities through a sequence. Comparisons
// of schema objects that keep these settings offer it (the update settings
// grid shows its Column, Seq Schema and Sequence rows only then).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CQVTr;

class IOstrelIdentitySequence {
 public:
  virtual ~IOstrelIdentitySequence() = default;
  // The side's columns whose type can be fed by a sequence, in column order.
  virtual std::vector<std::string> GetIdentityCandidateColumns(int side) const = 0;
  virtual std::string GetPropertyIdentColumnName(int side) const = 0;
  virtual std::string GetPropertyIdentSeqSchem(int side) const = 0;
  virtual std::string GetPropertyIdentSeqName(int side) const = 0;
  // Each stores the value at once: 0 written, 1 no row was affected,
  // negative when nothing could be written.
  virtual int32_t UpdatePropertyIdentColumnName(int side, const char* name) = 0;
  virtual int32_t UpdatePropertyIdentSeqSchem(int side, const char* name) = 0;
  virtual int32_t UpdatePropertyIdentSeqName(int side, const char* name) = 0;
  // The sequence names of a catalog and schema on the connection, sorted;
  // 0 or 1 when read, negative on failure.
  virtual int32_t RetrieveSequenceNames(CQVTr* tr, const std::string& cat, const std::string& schem,
                                        std::vector<std::string>& out) = 0;
};
