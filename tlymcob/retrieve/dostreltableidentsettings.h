// The identity settings a user stores for one side's table: the column fed
// by a sequence and that sequence (one ostrel_table row per result set).
// Each change is written to the repository at once, in its own transaction.
#pragma once

#include <cstdint>
#include <string>

#include "tlymrdo/tables/ostreltableident.h"

class COstrelDsRepository;

class CDOstrelTableIdentSettings {
 public:
  CDOstrelTableIdentSettings() = default;
  virtual ~CDOstrelTableIdentSettings() = default;
  CDOstrelTableIdentSettings(const CDOstrelTableIdentSettings&) = delete;
  CDOstrelTableIdentSettings& operator=(const CDOstrelTableIdentSettings&) = delete;

  // Reads the result set's row; without one a new row is held, written by
  // the first change. -1 when rsOid is -1 or the repository cannot be read.
  int32_t Load(int32_t rsOid);

  // The setting's value; isNull when there is no row or the value is NULL
  // (the text is then empty).
  void GetPropertyIdentColumnName(std::string& text, bool& isNull) const;
  void GetPropertyIdentSeqSchem(std::string& text, bool& isNull) const;
  void GetPropertyIdentSeqName(std::string& text, bool& isNull) const;
  std::string GetPropertyIdentColumnName() const;
  std::string GetPropertyIdentSeqSchem() const;
  std::string GetPropertyIdentSeqName() const;

  // Sets the value (NULL when empty, cut to 256 characters) and writes it: 0
  // written, 1 no row was affected, -1 no row held or the write failed (more
  // than one row affected is rolled back).
  int32_t UpdatePropertyIdentColumnName(const std::string& value);
  int32_t UpdatePropertyIdentSeqSchem(const std::string& value);
  int32_t UpdatePropertyIdentSeqName(const std::string& value);

 protected:
  using Row = TDOstrelTable::tagOstrelTable;
  // Writes the held row with the statement on the repository connection:
  // the driver's answer, and in `affected` the row count it reports
  // (negative when it cannot tell).
  virtual int16_t WriteRow(COstrelDsRepository& tr, Row* row, int statementID, int64_t& affected);

 private:
  static void Get(const Row* row, const SQLLEN Row::*ind, const char (Row::*col)[257], std::string& text,
                  bool& isNull);
  int32_t Update(SQLLEN Row::*ind, char (Row::*col)[257], const std::string& value, int updateID);

  CDOstrelTableIdent m_do;
};
