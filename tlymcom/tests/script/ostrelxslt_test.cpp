// The stylesheet processor: parameters reach the stylesheet as literals, the
// output is UTF-8, and nothing outside the two texts can be read or written.
#include "tlymcom/script/ostrelxslt.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <atomic>
#include <thread>

#include "testsupport/tlytest.h"

namespace {

// Leaves the stylesheet element open so that a test can put its own top-level elements before
// SHEET_TAIL. Text output carries no XML declaration, so results compare byte for byte. Listing
// exsl as an extension prefix makes exsl:document an instruction instead of an element copied to
// the output.
const std::string SHEET_HEAD =
    "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\" "
    "xmlns:exsl=\"http://exslt.org/common\" extension-element-prefixes=\"exsl\">"
    "<xsl:output method=\"text\"/>";
const std::string SHEET_TAIL = "</xsl:stylesheet>";

std::string Sheet(const std::string& body) { return SHEET_HEAD + body + SHEET_TAIL; }

// The stage has no initial value here: it holds only what the call writes, and it is read only for
// runs expected to fail.
struct XsltRun {
  int32_t rc;
  std::string out, error;
  COstrelXslt::Stage stage;
};
// The default document suits sheets whose templates ignore their input.
XsltRun Transform(const std::string& sheet, const std::string& xml = "<t><n>x</n></t>",
              const std::vector<COstrelXslt::tagParam>& params = {}) {
  XsltRun r;
  r.rc = COstrelXslt::Transform(sheet, xml, params, r.out, r.stage, r.error);
  return r;
}

TEST(Xslt, ParametersAreLiteralsAndNumbers) {
  std::string sheet = Sheet(
      "<xsl:param name=\"s\"/><xsl:param name=\"m\"/>"
      "<xsl:template match=\"/\">[<xsl:value-of select=\"$s\"/>|<xsl:value-of select=\"$m + 1\"/>]</xsl:template>");
  struct Case {
    std::string value, expected;
  };
  // A value evaluated as XPath would show: concat('a','b') would give ab and $m would give 4. The
  // second value holds both kinds of quote, which no single XPath 1.0 string literal can, and an
  // empty value is no valid expression.
  for (const Case& c : {Case{"plain", "plain"}, Case{"it's \"quoted\"", "it's \"quoted\""},
                        Case{"concat('a','b')", "concat('a','b')"}, Case{"$m", "$m"}, Case{"", ""},
                        Case{"\n;", "\n;"}}) {
    // The last field marks m as a number and s as text. With m at 4 the sheet prints 4 + 1, so
    // plain gives [plain|5].
    XsltRun r = Transform(sheet, "<t/>", {{"s", c.value, false}, {"m", "4", true}});
    ASSERT_EQ(r.rc, 0) << r.error;
    EXPECT_EQ(r.out, "[" + c.expected + "|5]") << c.value;
  }
}

TEST(Xslt, OutputIsUtf8WhateverTheStylesheetAsks) {
  // Written out in full because SHEET_HEAD has its own xsl:output. In ISO-8859-1 the accented
  // letter would be the single byte E9, and the euro sign does not exist there, so the exact UTF-8
  // bytes below show that the requested encoding was not used.
  std::string sheet =
      "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
      "<xsl:output method=\"text\" encoding=\"ISO-8859-1\"/>"
      "<xsl:template match=\"/\"><xsl:value-of select=\"t\"/></xsl:template></xsl:stylesheet>";
  XsltRun r = Transform(sheet, "<t>caf\xC3\xA9 \xE2\x82\xAC</t>");
  ASSERT_EQ(r.rc, 0) << r.error;
  EXPECT_EQ(r.out, "caf\xC3\xA9 \xE2\x82\xAC");
}

TEST(Xslt, BrokenInputsNameTheirStage) {
  struct Case {
    const char* what;
    std::string sheet, xml;
    COstrelXslt::Stage stage;
  };
  // Each case gets past the steps before the one it names. The sheet <a/> is well-formed and fails
  // only as a stylesheet, and nope() is valid XPath syntax, so it fails only once the template
  // runs.
  for (const Case& c : {Case{"stylesheet not well-formed", "<xsl:stylesheet", "<t/>", COstrelXslt::Stage::Stylesheet},
                        Case{"not a stylesheet", "<a/>", "<t/>", COstrelXslt::Stage::Compile},
                        Case{"document not well-formed", Sheet(""), "<t>", COstrelXslt::Stage::Document},
                        Case{"unknown function", Sheet("<xsl:template match=\"/\"><xsl:value-of select=\"nope()\"/>"
                                                       "</xsl:template>"),
                             "<t/>", COstrelXslt::Stage::Transform}}) {
    XsltRun r = Transform(c.sheet, c.xml);
    EXPECT_EQ(r.rc, -1) << c.what;
    EXPECT_EQ(r.stage, c.stage) << c.what;
    EXPECT_FALSE(r.error.empty()) << c.what;
    EXPECT_TRUE(r.out.empty()) << c.what;
  }
}

TEST(Xslt, HostileStylesheetsAndDocumentsAreRefused) {
  tlytest::TempDir dir;
  const std::string secret = dir.File("secret.txt");
  // The temporary stream closes at the end of this statement, so the content is on disk before any
  // transformation could read it.
  std::ofstream(secret) << "SECRET-CONTENT";
  // Only the path is made here. The file must not exist at any point, since its presence is the
  // sign of a write.
  const std::string written = dir.File("written.txt");
  struct Case {
    const char* what;
    std::string sheet, xml;
  };
  // An xsl:import must come before all other top-level elements, so that case cuts the xsl:output
  // from the end of SHEET_HEAD; an include may stand after it. The external DTD case prints a
  // fixed x and uses nothing from the DTD, so only its return code can show the refusal.
  const Case cases[] = {
      {"document() of a file",
       Sheet("<xsl:template match=\"/\"><xsl:copy-of select=\"document('file://" + secret + "')\"/></xsl:template>"),
       "<t/>"},
      {"document() of a plain path",
       Sheet("<xsl:template match=\"/\"><xsl:copy-of select=\"document('" + secret + "')\"/></xsl:template>"), "<t/>"},
      {"document() of a URL",
       Sheet("<xsl:template match=\"/\"><xsl:copy-of select=\"document('http://127.0.0.1:9/x.xml')\"/>"
             "</xsl:template>"),
       "<t/>"},
      {"include of a file", SHEET_HEAD + "<xsl:include href=\"file://" + secret + "\"/>" + SHEET_TAIL, "<t/>"},
      {"import of a URL",
       SHEET_HEAD.substr(0, SHEET_HEAD.size() - std::string("<xsl:output method=\"text\"/>").size()) +
           "<xsl:import href=\"http://127.0.0.1:9/x.xsl\"/>" + SHEET_TAIL,
       "<t/>"},
      {"exsl:document write",
       Sheet("<xsl:template match=\"/\"><exsl:document href=\"" + written + "\">leak</exsl:document></xsl:template>"),
       "<t/>"},
      {"result-document write",
       "<xsl:stylesheet version=\"2.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
       "<xsl:template match=\"/\"><xsl:result-document href=\"" +
           written + "\">leak</xsl:result-document></xsl:template>" + SHEET_TAIL,
       "<t/>"},
      {"external entity in the document", Sheet("<xsl:template match=\"/\"><xsl:value-of select=\"t\"/></xsl:template>"),
       "<!DOCTYPE t [<!ENTITY e SYSTEM \"file://" + secret + "\">]><t>&e;</t>"},
      {"external entity in the stylesheet",
       "<!DOCTYPE xsl:stylesheet [<!ENTITY e SYSTEM \"file://" + secret + "\">]>" +
           Sheet("<xsl:template match=\"/\">&e;</xsl:template>"),
       "<t/>"},
      {"external DTD of the document", Sheet("<xsl:template match=\"/\">x</xsl:template>"),
       "<!DOCTYPE t SYSTEM \"file://" + secret + "\"><t/>"},
  };
  for (const Case& c : cases) {
    XsltRun r = Transform(c.sheet, c.xml);
    EXPECT_EQ(r.out.find("SECRET"), std::string::npos) << c.what;
    // The path is shared by all cases, so a file written by one would fail the later ones too; the
    // first failure names the case to look at.
    EXPECT_FALSE(std::filesystem::exists(written)) << c.what;
    // A refused access fails the transformation rather than quietly leaving
    // a part out, and says what was refused. A 2.0 instruction this 1.0
    // processor does not know attempts no access at all.
    if (std::string(c.what) == "result-document write" && r.rc == 0) {
      // Success is accepted for this case alone, and only with empty output, so the text leak must
      // not appear in the result either. If the processor rejects the instruction instead, the
      // general checks below apply.
      EXPECT_EQ(r.out, "") << c.what;
      continue;
    }
    EXPECT_EQ(r.rc, -1) << c.what << ": " << r.out;
    EXPECT_FALSE(r.error.empty()) << c.what;
  }
  // An external entity names what was refused.
  XsltRun entity = Transform(Sheet("<xsl:template match=\"/\"><xsl:value-of select=\"t\"/></xsl:template>"),
                             "<!DOCTYPE t [<!ENTITY e SYSTEM \"file://" + secret + "\">]><t>&e;</t>");
  EXPECT_NE(entity.error.find("Loading 'file://" + secret + "' is not allowed"), std::string::npos) << entity.error;
  // An entity declared inside the document is no access and still works.
  XsltRun inner = Transform(Sheet("<xsl:template match=\"/\"><xsl:value-of select=\"t\"/></xsl:template>"),
                            "<!DOCTYPE t [<!ENTITY e \"inside\">]><t>&e;</t>");
  // Guards against refusing too much: turning off entities altogether would pass every case above
  // but fail here.
  EXPECT_EQ(inner.rc, 0) << inner.error;
  EXPECT_EQ(inner.out, "inside");
}

// Odd threads run the broken sheet and even ones the good sheet, 50 times each, so failures and
// successes overlap.
TEST(Xslt, ErrorsStayWithTheirThread) {
  std::string bad = "<xsl:stylesheet";
  std::string good = Sheet("<xsl:template match=\"/\">ok</xsl:template>");
  std::vector<std::thread> threads;
  std::atomic<int> wrong{0};
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 50; ++i) {
        XsltRun r = Transform(t % 2 ? bad : good);
        // A good run must also have an empty error, as text there could have come from a failure
        // on another thread.
        if (t % 2 ? (r.rc != -1 || r.error.empty()) : (r.rc != 0 || !r.error.empty() || r.out != "ok")) ++wrong;
      }
    });
  // The threads hold references to the sheets and the counter, so all must end before the count is
  // read and those locals go.
  for (auto& th : threads) th.join();
  EXPECT_EQ(wrong.load(), 0);
}

TEST(Xslt, DeepAndHugeInputsDoNotCrash) {
  std::string deep;
  // The elements are never closed, so the document is malformed at any depth and -1 is due with or
  // without a depth limit. What matters is that 100000 open levels do not exhaust the stack.
  for (int i = 0; i < 100000; ++i) deep += "<a>";
  XsltRun r = Transform(Sheet("<xsl:template match=\"/\">x</xsl:template>"), deep);
  EXPECT_EQ(r.rc, -1);
  std::string l2 = "<!DOCTYPE t [<!ENTITY a0 \"aaaaaaaaaa\">";
  // Each entity is ten references to the one before: a0 is 10 characters, a1 is 100, and a11 would
  // be 10^12, from a document of only a few hundred bytes.
  for (int i = 1; i < 12; ++i) {
    std::string prev = "&a" + std::to_string(i - 1) + ";";
    std::string body;
    for (int k = 0; k < 10; ++k) body += prev;
    l2 += "<!ENTITY a" + std::to_string(i) + " \"" + body + "\">";
  }
  l2 += "]><t>&a11;</t>";
  r = Transform(Sheet("<xsl:template match=\"/\"><xsl:value-of select=\"string-length(t)\"/></xsl:template>"), l2);
  // The return code is left open: a refusal gives little or no output, and a full count would
  // print as 13 digits at most.
  EXPECT_LT(r.out.size(), 20u);  // never the expanded text
}

}  // namespace
