// The script-as-XML tag writer: tags on lines of their own at the stream's
// indent, the stream's line end, and values that a standard parser reads
// back as they were written.
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <sstream>
#include <string>
#include <vector>

#include "qvcom/base/qvencoding.h"
#include "testsupport/logcapture.h"
#include "tlymcob/retrieve/iostrelscriptasxml.h"

namespace {

using X = IOstrelScriptAsXML;

// The writer keeps its state in the stream's iword slots, so these two settings travel with the
// returned stream. Slots left alone here, such as the indent level, read as 0 in a new stream,
// which makes each test start at the outermost level.
std::ostringstream Stream(long endl, long width) {
  std::ostringstream os;
  os.iword(osflag::myendl) = endl;
  os.iword(osflag::indentw) = width;
  return os;
}

TEST(ScriptAsXMLTest, TagsNestOnLinesOfTheirOwnAndTheRootEndsTheDocument) {
  std::ostringstream os = Stream(0, 2);  // CR/LF
  EXPECT_EQ(X::WriteTag(os, X::TAG_ROOT, 0), 0);
  X::WriteTag(os, "tables", 0);
  X::WriteTag(os, "table", 0);
  X::WriteTag(os, "table", X::TAG_CLOSE);
  X::WriteTag(os, "tables", X::TAG_CLOSE);
  EXPECT_EQ(X::WriteTag(os, X::TAG_ROOT, X::TAG_CLOSE), 0);
  // Indent is level times width: the inner table tags sit at level 2 with width 2, so four blanks
  // precede them. Nothing follows the closing root tag, not even a line end.
  EXPECT_EQ(os.str(), "<root>\r\n  <tables>\r\n    <table>\r\n    </table>\r\n  </tables>\r\n</root>");
  EXPECT_EQ(os.iword(osflag::indentlevel), 0);
  EXPECT_EQ(os.iword(osflag::needendl), 0);
}

TEST(ScriptAsXMLTest, EveryLineEndChoiceAndAnyIndexBeyondThemAsLF) {
  struct Case {
    long index;
    const char* expected;
  };
  // Index 0 gives CR/LF, 1 gives CR and 2 gives LF; 3 and 9 lie past the last choice and fall back
  // to LF.
  for (const Case& c : {Case{0, "<a>\r\n</a>"}, Case{1, "<a>\r</a>"}, Case{2, "<a>\n</a>"}, Case{3, "<a>\n</a>"},
                        Case{9, "<a>\n</a>"}}) {
    std::ostringstream os = Stream(c.index, 4);
    X::WriteTag(os, "a", 0);
    X::WriteTag(os, "a", X::TAG_CLOSE);
    EXPECT_EQ(os.str(), c.expected) << c.index;
  }
}

TEST(ScriptAsXMLTest, AFailedStreamIsReported) {
  std::ostringstream os = Stream(2, 1);
  // The bad bit is set before the first write, so both calls must notice a stream that was already
  // broken and return -1.
  os.setstate(std::ios::badbit);
  EXPECT_EQ(X::WriteTag(os, "a", 0), -1);
  EXPECT_EQ(X::WriteElement(os, "b", "v", 0), -1);
}

TEST(ScriptAsXMLTest, TheTableWritersElementNames) {
  EXPECT_STREQ(X::szTagTables, "tables");
  EXPECT_STREQ(X::szTagTable, "table");
  EXPECT_STREQ(X::szTagColumns, "columns");
  EXPECT_STREQ(X::szTagColumn, "column");
}

// The text of every element child of the document's root, parsed back.
std::vector<std::string> ParseValues(const std::string& xml, std::string& error) {
  std::vector<std::string> out;
  xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "values.xml", "UTF-8", XML_PARSE_NONET);
  if (!doc) {
    const xmlError* e = xmlGetLastError();
    error = e && e->message ? e->message : "no document";
    return out;
  }
  // Line ends and indents between the tags arrive as text nodes, hence the element check.
  // xmlNodeGetContent joins text, references and CDATA into one string, so the tests do not depend
  // on how a value was escaped.
  for (xmlNodePtr n = xmlDocGetRootElement(doc)->children; n; n = n->next) {
    if (n->type != XML_ELEMENT_NODE) continue;
    xmlChar* text = xmlNodeGetContent(n);
    out.emplace_back(reinterpret_cast<const char*>(text));
    // The content is a copy owned by the caller, separate from the document, and needs its own
    // release.
    xmlFree(text);
  }
  xmlFreeDoc(doc);
  return out;
}

// Values that would end, break or reshape the document are written as
// character data a parser reads back to the same text.
TEST(ScriptAsXMLTest, EveryValueParsesBackToTheSameText) {
  // A parser turns a raw CR or CR/LF in content into LF, so the two values with a CR come back
  // unchanged only if the CR is written as a character reference. "x]]>y" and the CDATA value
  // would end a plain CDATA section early.
  const std::vector<std::string> values = {
      "plain",
      "a < b && c > d",
      "x]]>y",
      "<![CDATA[z]]>",
      "\"double\" and 'single' quotes",
      "&amp; &lt; &#65; stays literal",
      "tab\there",
      "line\nbreak",
      "carriage\rreturn",
      "crlf\r\nend",
      "</v><v>injected</v>",
      "<?xml version=\"1.0\"?>",
      "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80",
      "  leading and trailing  ",
  };
  std::ostringstream os = Stream(0, 2);
  os << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  X::WriteTag(os, X::TAG_ROOT, 0);
  for (const std::string& v : values) X::WriteElement(os, "v", v.c_str(), 0);
  X::WriteTag(os, X::TAG_ROOT, X::TAG_CLOSE);
  std::string error;
  EXPECT_EQ(ParseValues(os.str(), error), values) << error << "\n" << os.str();
}

// Characters XML 1.0 cannot carry at all (other controls, malformed UTF-8)
// are replaced; the document stays well formed.
TEST(ScriptAsXMLTest, CharactersXMLCannotCarryBecomeReplacementCharacters) {
  struct Case {
    std::string value, expected;
  };
  const std::string fffd = "\xEF\xBF\xBD";
  // The first literal is split after \x01 because a hex escape takes in every hex digit that
  // follows, and "be" of "bell" would count. In the third case \xC3 opens a two-byte sequence that
  // "(" cannot finish: only the lead byte is replaced and the parenthesis stays. The last is
  // U+FFFE, proper UTF-8 but no XML character.
  const std::vector<Case> cases = {
      {std::string("nul\x01" "bell\x07"), "nul" + fffd + "bell" + fffd},
      {"esc\x1B", "esc" + fffd},
      {"bad\xC3(", "bad" + fffd + "("},
      {"\xEF\xBF\xBE", fffd},
  };
  std::ostringstream os = Stream(2, 0);
  X::WriteTag(os, X::TAG_ROOT, 0);
  for (const Case& c : cases) X::WriteElement(os, "v", c.value.c_str(), 0);
  X::WriteTag(os, X::TAG_ROOT, X::TAG_CLOSE);
  std::string error;
  const std::vector<std::string> parsed = ParseValues(os.str(), error);
  // The sizes must agree before the loop indexes both vectors; a document that failed to parse
  // gives an empty one.
  ASSERT_EQ(parsed.size(), cases.size()) << error << "\n" << os.str();
  for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(parsed[i], cases[i].expected) << i;
}

TEST(ScriptAsXMLTest, EmptyAndMissingValuesAndNamesWithBlanks) {
  tlytest::HubCapture hub;
  std::ostringstream os = Stream(2, 2);
  X::WriteElement(os, "empty", "", 0);
  X::WriteElement(os, "missing", nullptr, X::ELEMENT_LOG_MISSING);
  X::WriteElement(os, "a b", "v", X::ELEMENT_NAME_BLANKS);
  // An empty and a null value give the same self-closed form; only the null one, written with the
  // logging flag, leaves a message. The blank in "a b" becomes an underscore in both tags.
  EXPECT_EQ(os.str(), "<empty/>\n<missing/>\n<a_b>v</a_b>\n");
  EXPECT_TRUE(hub->Has("Missing data for 'missing' tag"));
  EXPECT_FALSE(hub->Has("'empty'"));
}

}  // namespace
