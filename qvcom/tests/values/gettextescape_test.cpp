// Escaped output read back by real parsers (python3's json, xml.etree, csv).
#include <gtest/gtest.h>

#include <sstream>

#include "qvcom/values/qvgettext.h"
#include "qvcom/tests/runpython.h"

namespace {
const tagBoundColAttr kEscapeCol{};

// Quotes, backslashes, line breaks, control characters, multibyte text, markup, outer spaces and
// an empty value: each special case clashes with at least one format or must survive it unchanged.
// The list is built once and returned by reference.
const std::vector<std::string>& Values() {
  static const std::vector<std::string> v = {
      "plain",
      "say \"hi\", it's",
      "back\\slash and /slash",
      "line1\nline2\r\nline3\rline4",
      "tab\there\bbs\fff\vvt",
      std::string("ctl\x01\x02\x1f\x7f end"),
      "caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80",
      "<tag attr='x'>&amp; & </tag>",
      "  spaced  ",
      "",
  };
  return v;
}

// Values are compared as hex so that line breaks inside them cannot upset the line-by-line reading
// of Python's output.
std::string Hex(const std::string& s) {
  static const char* d = "0123456789abcdef";
  std::string h;
  // The unsigned type matters: a signed byte above 0x7F would give a negative index into the
  // digits.
  for (unsigned char c : s) h += d[c >> 4], h += d[c & 15];
  return h;
}

std::string Rendered(GETTEXT& gt, const std::string& s) {
  gt.ResetToNull();
  gt.SetIND(static_cast<SQLLEN>(s.size()));
  gt.GetTextSQL_C_CHAR(s.data(), static_cast<SQLLEN>(s.size()), kEscapeCol, nullptr);
  // A cut text would make the later comparison fail for the wrong reason, so truncation is
  // reported here.
  EXPECT_FALSE(gt.IsTruncated());
  return gt.GetText();
}

std::vector<std::string> Lines(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream is(s);
  // An empty value is printed as an empty line, which still counts as an entry, so the line count
  // can be checked against the number of values.
  for (std::string l; std::getline(is, l);) out.push_back(l);
  return out;
}

// What XML and HTML keep of a control character they cannot carry: its picture.
std::string Pictured(const std::string& s, bool html) {
  // For HTML a CR, or a CR and LF together, becomes one line feed, because it is written as one
  // break. Other control characters below 0x20, except tab and line ends, map to U+2400 plus their
  // code: 0x01 becomes E2 90 81. 0x7F passes through.
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    unsigned char c = s[i];
    if (html && c == '\r') {
      out += '\n';
      if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
    } else if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
      out += "\xE2\x90";
      out += static_cast<char>(0x80 + c);
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}
}  // namespace

TEST(GetTextEscape, JsonStringsParse) {
  GETTEXT gt(4096, GETTEXT::JSON_TEXT);
  std::string doc = "[";
  std::vector<std::string> values = Values();
  // Only the JSON test adds a zero character: JSON can carry it as an escape, XML cannot carry it
  // at all.
  values.push_back(std::string("nul\0inside", 10));
  // The renderer escapes the content but adds no quotes, so they are supplied here with the
  // commas.
  for (size_t i = 0; i < values.size(); ++i) doc += (i ? ",\"" : "\"") + Rendered(gt, values[i]) + "\"";
  doc += "]";
  int status = 0;
  std::string out = RunPython(
      "import json,sys\n"
      "for v in json.load(open(sys.argv[1], encoding='utf-8')): print(v.encode('utf-8').hex())\n",
      doc, status);
  ASSERT_EQ(status, 0) << out << "\n" << doc;
  auto lines = Lines(out);
  ASSERT_EQ(lines.size(), values.size()) << out;
  for (size_t i = 0; i < values.size(); ++i) EXPECT_EQ(lines[i], Hex(values[i])) << values[i];
}

TEST(GetTextEscape, XmlTextParses) {
  GETTEXT gt(4096, GETTEXT::XML_TEXT);
  std::string doc = "<r>";
  for (const auto& v : Values()) doc += "<v>" + Rendered(gt, v) + "</v>";
  doc += "</r>";
  int status = 0;
  std::string out = RunPython(
      "import sys, xml.etree.ElementTree as ET\n"
      "for v in ET.parse(sys.argv[1]).getroot(): print((v.text or '').encode('utf-8').hex())\n",
      doc, status);
  ASSERT_EQ(status, 0) << out << "\n" << doc;
  auto lines = Lines(out);
  ASSERT_EQ(lines.size(), Values().size()) << out;
  // An XML parser turns a raw CR into LF, so the CRs expected here come back only if they were
  // written as character references.
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], Hex(Pictured(Values()[i], false))) << Values()[i];
}

TEST(GetTextEscape, HtmlTextParsesAsXml) {
  GETTEXT gt(4096, GETTEXT::HTML_TEXT);
  std::string doc = "<r>";
  for (const auto& v : Values()) doc += "<td>" + Rendered(gt, v) + "</td>";
  doc += "</r>";
  int status = 0;
  // A break is a child element, and the text after it is that element's tail. The script joins the
  // parts with line feeds to rebuild the value.
  std::string out = RunPython(
      "import sys, xml.etree.ElementTree as ET\n"
      "for v in ET.parse(sys.argv[1]).getroot():\n"
      "  s = v.text or ''\n"
      "  for c in v:\n"
      "    assert c.tag == 'br'\n"
      "    s += '\\n' + (c.tail or '')\n"
      "  print(s.encode('utf-8').hex())\n",
      doc, status);
  ASSERT_EQ(status, 0) << out << "\n" << doc;
  auto lines = Lines(out);
  ASSERT_EQ(lines.size(), Values().size()) << out;
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], Hex(Pictured(Values()[i], true))) << Values()[i];
}

TEST(GetTextEscape, CsvFieldsRead) {
  GETTEXT gt(4096, GETTEXT::CHECK_CSV_META);
  std::ostringstream doc;
  for (const auto& v : Values()) {
    // The returned text is ignored; WriteCSV writes from the state this call leaves in the
    // renderer.
    Rendered(gt, v);
    gt.WriteCSV(doc);
    // The second column proves that no comma, quote or line break in the value shifted the fields,
    // and it keeps the row of the empty value from being blank.
    doc << ",end\r\n";
  }
  int status = 0;
  // Opening with newline='' stops Python from translating line breaks inside quoted fields.
  std::string out = RunPython(
      "import csv, sys\n"
      "for row in csv.reader(open(sys.argv[1], encoding='utf-8', newline='')):\n"
      "  assert row[1] == 'end', row\n"
      "  print(row[0].encode('utf-8').hex())\n",
      doc.str(), status);
  ASSERT_EQ(status, 0) << out << "\n" << doc.str();
  auto lines = Lines(out);
  ASSERT_EQ(lines.size(), Values().size()) << out;
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], Hex(Values()[i])) << Values()[i];
}

TEST(GetTextEscape, MalformedTextStaysParseable) {
  const std::string bad = "bad\xFF\xC3(\xE6\x97";  // stray byte, cut sequence, cut at the end
  // FF gives one U+FFFD. C3 gives one as well, and the parenthesis after it is kept. The cut
  // sequence E6 97 gives two, one for each byte.
  const std::string fixed = "bad\xEF\xBF\xBD\xEF\xBF\xBD(\xEF\xBF\xBD\xEF\xBF\xBD";
  GETTEXT json(256, GETTEXT::JSON_TEXT), xml(256, GETTEXT::XML_TEXT);
  int status = 0;
  std::string out = RunPython("import json,sys\nprint(json.load(open(sys.argv[1], encoding='utf-8')).encode().hex())\n",
                              "\"" + Rendered(json, bad) + "\"", status);
  ASSERT_EQ(status, 0) << out;
  EXPECT_EQ(Lines(out).at(0), Hex(fixed));
  out = RunPython(
      "import sys, xml.etree.ElementTree as ET\nprint(ET.parse(sys.argv[1]).getroot().text.encode().hex())\n",
      "<v>" + Rendered(xml, bad) + "</v>", status);
  ASSERT_EQ(status, 0) << out;
  EXPECT_EQ(Lines(out).at(0), Hex(fixed));

  // 16-bit text: a lone surrogate becomes U+FFFD, a pair stays whole.
  const ushort w[] = {'a', 0xDC00, 0xD83D, 0xDE00, 0xD800};
  GETTEXT wide(256, GETTEXT::JSON_TEXT | GETTEXT::CONVERT_TO_TCHAR);
  wide.SetUnicode(true);
  // The array has no terminator and its size is passed in bytes, so the last lone surrogate sits
  // at the very end and its missing half must not be looked for beyond it.
  wide.GetTextSQL_C_WCHAR(w, sizeof w, kEscapeCol, nullptr);
  EXPECT_EQ(wide.GetText(), "a\xEF\xBF\xBD\xF0\x9F\x98\x80\xEF\xBF\xBD");
}
