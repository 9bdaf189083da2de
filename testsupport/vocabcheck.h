// Checks shared by the vocabulary tests: every value is found by its own code
// and id, and the ways a stored code can be spoiled behave as lookups promise.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

// Trailing white space is dropped; a leading blank or a change of case makes
// the code unknown, which gives the default.
template <class T, class Lookup>
void CheckCodeLookups(const std::vector<const T*>& values, Lookup lookup, const T& dflt) {
  for (const T* v : values) {
    std::string cd = v->GetCD();
    SCOPED_TRACE("code '" + cd + "'");
    EXPECT_EQ(&lookup(cd.c_str()), v);
    EXPECT_EQ(&lookup((cd + "   ").c_str()), v);
    EXPECT_EQ(&lookup((cd + " \t\r\n\v\f").c_str()), v);
    if (cd.empty()) continue;
    EXPECT_EQ(&lookup((" " + cd).c_str()), &dflt);
    std::string lower = cd;
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (lower != cd) {
      EXPECT_EQ(&lookup(lower.c_str()), &dflt);
    }
  }
  EXPECT_EQ(&lookup("NO SUCH CODE"), &dflt);
}

// Ids are dense from 0 in table order and map back to their value.
template <class T, class Lookup>
void CheckIdLookups(const std::vector<const T*>& values, Lookup lookup, const T& dflt) {
  for (uint32_t i = 0; i < values.size(); ++i) {
    EXPECT_EQ(values[i]->GetID(), i);
    EXPECT_EQ(&lookup(i), values[i]);
  }
  EXPECT_EQ(&lookup(uint32_t(values.size())), &dflt);
  EXPECT_EQ(&lookup(uint32_t(-1)), &dflt);
}
