// The XSLT processor of object scripting: a stylesheet from the repository
// turns an object's XML description into SQL. Stylesheets are not trusted to
// reach anything outside the two texts: reading or writing files, fetching
// URLs and loading external entities are all refused. Errors are collected
// per call (and so per thread) into the error text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class COstrelXslt {
 public:
  // A top-level parameter: a string is handed over as a literal (never
  // evaluated as an expression); a number as its decimal value.
  struct tagParam {
    std::string m_strName;
    std::string m_strValue;
    bool m_bNumber = false;
  };

  enum class Stage { None, Stylesheet, Compile, Document, Transform, Output };

  // 0 with the UTF-8 output; -1 with the stage that failed and the
  // processor's own words in error.
  static int32_t Transform(const std::string& stylesheet, const std::string& xml, const std::vector<tagParam>& params,
                           std::string& output, Stage& failed, std::string& error);
};
