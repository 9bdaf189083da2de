// The three formats on a tree's rows: what each writes for awkward values
// and labels, read back by a standard parser where the format has one.
#include <fstream>

#include "tlymcmp/tests/saveas/saveasfixture.h"

using namespace saveastest;

namespace {

// The messages of one type the hub got.
std::vector<tlytest::LogRecord> SavedMessages(const tlytest::LogCapture& hub, const MSGTYPE& type) {
  // Filters by kind as well as code, and keeps the order of arrival, which lets callers index the
  // result by column order.
  std::vector<tlytest::LogRecord> out;
  for (const auto& r : hub.Records())
    if (r.kind == "msg" && r.code == type.GetCD()) out.push_back(r);
  return out;
}

TEST(SaveAsTextFormatTest, TabsAndLineFeedsShowAsMarksAndAreReportedPerColumn) {
  // Only item 0 holds a tab and a line feed inside a value, so the warning counts one of each for
  // name and leaves qty out.
  auto tree = SmallTree({{"a\tb\nc", "1"}, {"plain", "2"}});
  TreeOwner owner(*tree);
  for (bool copy : {false, true}) {
    // A new capture per pass keeps the warning of the save pass out of the count of the copy pass.
    tlytest::HubCapture hub;
    SAVEAS_TEXT opts(Items(2), Cols(2), SAVEAS_FORMAT::Text, copy ? SAVEAS_ANC::FLAG_COPY_AS : 0);
    // The tab inside the value becomes U+2192 and the line feed U+240A, while the tab between
    // columns and the CR LF between rows stay real. No line end follows the last row. The literal
    // is split after each mark because a hex escape would otherwise take in the following b or c.
    EXPECT_EQ(CopyAs<IOstrelSaveAsText>(owner, opts), "a\xE2\x86\x92" "b\xE2\x90\x8A" "c\t1\r\nplain\t2");
    auto warnings = SavedMessages(hub, MSGTYPE::WARNING);
    ASSERT_EQ(warnings.size(), 1u) << hub.Dump();
    EXPECT_EQ(warnings[0].text, std::string("Tab/line-end characters were found and replaced in ") +
                                    (copy ? "copied" : "saved") + " text for column(s):\nname: 1 tab, 1 LF\n");
    EXPECT_EQ(warnings[0].caption, copy ? "Copy As Text" : "Save as Text");
  }
}

TEST(SaveAsTextFormatTest, TextWithHeadersAndNoItemsIsTheLabelsLineAlone) {
  auto tree = SmallTree({});
  TreeOwner owner(*tree);
  SAVEAS_TEXT opts({}, Cols(2), SAVEAS_FORMAT::TextWithHeaders);
  // The line end belongs to the row that follows it, so a labels line without rows has none.
  EXPECT_EQ(CopyAs<IOstrelSaveAsText>(owner, opts), "name\tqty");
  EXPECT_EQ(opts.GetWrittenCount(), 0u);
}

TEST(SaveAsTextFormatTest, CsvQuotesOnlyWhatNeedsQuoting) {
  // An empty string and a NULL both give an empty field without quotes, so CSV does not tell them
  // apart. A comma, a quote, a CR or an LF causes quoting, and a quote inside is doubled: x,"y"
  // becomes "x,""y""".
  struct Case {
    Cell value;
    const char* field;
  } cases[] = {
      {"plain", "plain"},
      {"", ""},
      {std::nullopt, ""},
      {"x,y", "\"x,y\""},
      {"x,\"y\"", "\"x,\"\"y\"\"\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"a\tb", "a\tb"},  // a tab needs no quoting
      {"l1\r\nl2", "\"l1\r\nl2\""},
      {"l1\nl2", "\"l1\nl2\""},
      {"back\\slash", "back\\slash"},
      {"'single'", "'single'"},
  };
  Rows rows;
  for (const Case& c : cases) rows.push_back({c.value, "7"});
  auto tree = SmallTree(rows);
  TreeOwner owner(*tree);
  for (size_t i = 0; i < std::size(cases); ++i) {
    // One run per item, so a failure names its case and no line end is part of the expected text.
    SAVEAS_TEXT opts({i}, Cols(2), SAVEAS_FORMAT::CSV);
    EXPECT_EQ(CopyAs<IOstrelSaveAsText>(owner, opts), std::string(cases[i].field) + ",7") << i;
  }
  // Every row read back by Python's csv module.
  tlytest::TempDir dir;
  const std::string file = dir.File("all.csv");
  // The qualified name picks the text writer's method, since the owner also has a SaveAsText from
  // the JSON and the XML writer.
  ASSERT_EQ(owner.IOstrelSaveAsText::SaveAsText(file, SAVEAS_TEXT(Items(rows.size()), Cols(2), SAVEAS_FORMAT::CSV)), 0);
  EXPECT_EQ(CheckCsv(file, "utf-8", rows), "OK");
}

// ---- JSON ----------------------------------------------------------------------

std::unique_ptr<TreeDouble> SaveJsonTree(Rows rows) {
  return std::make_unique<TreeDouble>(std::vector<std::string>{"name", "qty", "ratio"},
                                      std::vector<int16_t>{SQL_VARCHAR, SQL_NUMERIC, SQL_DOUBLE}, std::move(rows));
}

TEST(SaveAsJsonFormatTest, ValuesTakeJsonsOwnForms) {
  // Numeric text is reshaped, not recalculated: .5 gains a zero, +01. loses its sign, leading zero
  // and bare point, and 1.50E-3 keeps its digits with a small e. The 20-digit number passes
  // unrounded.
  struct Case {
    Cell name, qty, ratio;
    const char* object;
  } cases[] = {
      {"a", "1", "0.25", R"({"name": "a", "qty": 1, "ratio": 0.25})"},
      {"", std::nullopt, std::nullopt, R"({"name": "", "qty": null, "ratio": null})"},
      {std::nullopt, ".5", "-.5", R"({"name": null, "qty": 0.5, "ratio": -0.5})"},
      {"q\"b\\s/", "+01.", "1e5", R"({"name": "q\"b\\s/", "qty": 1, "ratio": 1e5})"},
      // Control characters JSON has no short escape for, vertical tab included.
      {"\x0b\x01\x1f\t\r\n\b\f", "007", "1.50E-3", R"({"name": "\u000b\u0001\u001f\t\r\n\b\f", "qty": 7, "ratio": 1.50e-3})"},
      {"Gr\xC3\xBC\xC3\x9F" "e", "12345678901234567890.5", "0", "{\"name\": \"Gr\xC3\xBC\xC3\x9F" "e\", \"qty\": 12345678901234567890.5, \"ratio\": 0}"},
      // Text a numeric column holds that is no number stays a string.
      {"x", "n/a", "1.2.3", R"({"name": "x", "qty": "n/a", "ratio": "1.2.3"})"},
  };
  Rows rows;
  for (const Case& c : cases) rows.push_back({c.name, c.qty, c.ratio});
  auto tree = SaveJsonTree(rows);
  TreeOwner owner(*tree);
  for (size_t i = 0; i < std::size(cases); ++i) {
    // A single selected item is written as a bare object, without the brackets of an array.
    std::string got = CopyAs<IOstrelSaveAsJSON>(owner, SAVEAS_JSON({i}, Cols(3)));
    // Joins the object's lines so that they match the one-line expectation: comma, CR, LF and one
    // space, four characters, become a comma and a space. Values cannot be hit, as their control
    // characters are escaped. The loop ends because the replacement holds no line break.
    for (size_t at; (at = got.find(",\r\n ")) != std::string::npos;) got.replace(at, 4, ", ");
    EXPECT_EQ(got, cases[i].object) << i;
  }
  // The whole list is an array a JSON parser reads back.
  tlytest::TempDir dir;
  const std::string file = dir.File("all.json");
  ASSERT_EQ(owner.IOstrelSaveAsJSON::SaveAsText(file, SAVEAS_JSON(Items(rows.size()), Cols(3))), 0);
  std::string want = "[";
  // The expected array is built from the same objects the single runs were compared with, so both
  // layouts must carry equal content.
  for (size_t i = 0; i < std::size(cases); ++i) want += (i ? "," : "") + std::string(cases[i].object);
  EXPECT_EQ(CheckJson(file, "utf-8", want + "]"), "OK");
}

TEST(SaveAsJsonFormatTest, TwoItemsLayOutAsAnIndentedArray) {
  auto tree = SaveJsonTree({{"a", "1", "2"}, {"b", "3", "4"}});
  TreeOwner owner(*tree);
  // Within an array the later columns are indented by two spaces, which puts them under the first
  // name after "[{" or " {". Cols(2) leaves the ratio column out.
  EXPECT_EQ(CopyAs<IOstrelSaveAsJSON>(owner, SAVEAS_JSON(Items(2), Cols(2))),
            "[{\"name\": \"a\",\r\n  \"qty\": 1},\r\n {\"name\": \"b\",\r\n  \"qty\": 3}]");
  // Without columns each item is an empty object.
  EXPECT_EQ(CopyAs<IOstrelSaveAsJSON>(owner, SAVEAS_JSON(Items(2), {})), "[{},\r\n {}]");
}

TEST(SaveAsJsonFormatTest, NanAndInfinityBecomeNullWithOneWarningPerColumn) {
  // Five cells in two columns are not finite, in differing case and spelling. JSON has no form for
  // them.
  auto tree = SaveJsonTree({{"a", "NaN", "Infinity"}, {"b", "nan", "-Infinity"}, {"c", "1", "-inf"}});
  TreeOwner owner(*tree);
  tlytest::HubCapture hub;
  tlytest::TempDir dir;
  const std::string file = dir.File("nf.json");
  ASSERT_EQ(owner.IOstrelSaveAsJSON::SaveAsText(file, SAVEAS_JSON(Items(3), Cols(3))), 0);
  EXPECT_EQ(CheckJson(file, "utf-8",
                      R"([{"name": "a", "qty": null, "ratio": null}, {"name": "b", "qty": null, "ratio": null},
                          {"name": "c", "qty": 1, "ratio": null}])"),
            "OK");
  auto warnings = SavedMessages(hub, MSGTYPE::WARNING);
  // Two warnings for five replaced cells: they are gathered per column and come in column order,
  // qty before ratio.
  ASSERT_EQ(warnings.size(), 2u) << hub.Dump();
  EXPECT_NE(warnings[0].text.find("Column qty"), std::string::npos);
  EXPECT_NE(warnings[1].text.find("Column ratio"), std::string::npos);
}

TEST(SaveAsJsonFormatTest, LabelsKeepTheirQuotesThroughAParser) {
  // Each label needs an escape of its own kind when it becomes an object key: a quote, a backslash
  // and a control character.
  auto tree = std::make_unique<TreeDouble>(std::vector<std::string>{"say \"hi\"", "back\\slash", "tab\there"},
                                           std::vector<int16_t>{SQL_VARCHAR, SQL_INTEGER, SQL_VARCHAR},
                                           Rows{{"v", "1", "w"}});
  TreeOwner owner(*tree);
  tlytest::TempDir dir;
  const std::string file = dir.File("labels.json");
  ASSERT_EQ(owner.IOstrelSaveAsJSON::SaveAsText(file, SAVEAS_JSON({0}, Cols(3))), 0);
  EXPECT_EQ(CheckJson(file, "utf-8", R"({"say \"hi\"": "v", "back\\slash": 1, "tab\there": "w"})"), "OK");
}

TEST(SaveAsJsonFormatTest, NumbersTakeJsonsGrammar) {
  // False covers plain text and non-finite values alike; the writer itself tells them apart,
  // giving null for NaN but the string "n/a" for n/a. Blanks around a number are dropped, as in "
  // 4 ", but "1 2" is refused. A minus stays even on zero, a plus goes.
  struct Case {
    const char* in;
    const char* out;  // null: no number
  } cases[] = {
      {"0", "0"},       {"-0", "-0"},     {".5", "0.5"},     {"-.5", "-0.5"},  {"+3", "3"},
      {"007", "7"},     {"1.", "1"},      {"0.", "0"},       {"1e5", "1e5"},   {"1E+05", "1e+05"},
      {"2.5e-3", "2.5e-3"}, {" 4 ", "4"}, {"", nullptr},     {".", nullptr},   {"-", nullptr},
      {"1e", nullptr},  {"e5", nullptr},  {"1,5", nullptr},  {"0x10", nullptr}, {"NaN", nullptr},
      {"Infinity", nullptr}, {"1 2", nullptr},
  };
  for (const Case& c : cases) {
    std::string out;
    bool ok = IOstrelSaveAsJSON::ToJSONNumber(c.in, out);
    EXPECT_EQ(ok, c.out != nullptr) << "[" << c.in << "]";
    // The second test keeps a null pointer from being compared with a string.
    if (ok && c.out) {
      EXPECT_EQ(out, c.out) << "[" << c.in << "]";
    }
  }
}

// ---- XML -----------------------------------------------------------------------

TEST(SaveAsXmlFormatTest, LabelsBecomeValidElementNames) {
  // Each character a name cannot hold becomes one underscore, so a<b>&c gives a_b__c, and the two
  // bytes of the multiplication sign give one, not two. A character that is allowed but not in
  // first place, such as a digit, a dash or a point, is kept behind an added underscore. The colon
  // is replaced too.
  struct Case {
    const char* label;
    const char* name;
  } cases[] = {
      {"first name", "first_name"},
      {"qty", "qty"},
      {"1st", "_1st"},
      {"-x", "_-x"},
      {".x", "_.x"},
      {"", "_"},
      {"a<b>&c", "a_b__c"},
      {"a:b", "a_b"},
      {"x\"y'z", "x_y_z"},
      {"Gr\xC3\xBC\xC3\x9F" "e", "Gr\xC3\xBC\xC3\x9F" "e"},
      {"bad\xFFutf", "bad_utf"},
      {"\xC3\x97", "_"},  // the multiplication sign may not stand in a name
  };
  std::vector<std::string> labels;
  std::vector<int16_t> types;
  std::vector<Cell> row;
  // Puts all the labels side by side in one row, so that a single parse proves every name.
  for (const Case& c : cases) {
    EXPECT_EQ(IOstrelSaveAsXML::ToElementName(c.label), c.name) << c.label;
    labels.push_back(c.label);
    types.push_back(SQL_VARCHAR);
    row.push_back("v");
  }
  // Every name parses.
  TreeDouble tree(labels, types, {row});
  TreeOwner owner(tree);
  XmlRows got = ReadXml(CopyAs<IOstrelSaveAsXML>(owner, SAVEAS_XML({0}, Cols(uint32_t(labels.size())))));
  ASSERT_TRUE(got.ok) << got.error;
  ASSERT_EQ(got.rows.size(), 1u);
  ASSERT_EQ(got.rows[0].size(), std::size(cases));
  // Compared by position, because names may repeat: the empty label and the multiplication sign
  // both give "_".
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(got.rows[0][i].first, cases[i].name);
  // A name that changed keeps the column's own beside it.
  const std::string text = CopyAs<IOstrelSaveAsXML>(owner, SAVEAS_XML({0}, Cols(uint32_t(labels.size()))));
  // The attribute stands in double quotes, so the double quote in the label is escaped and the
  // single quote is not.
  EXPECT_NE(text.find("<x_y_z name=\"x&quot;y'z\">v</x_y_z>"), std::string::npos) << text;
  EXPECT_NE(text.find("<a_b__c name=\"a&lt;b&gt;&amp;c\">v</a_b__c>"), std::string::npos) << text;
  EXPECT_NE(text.find("<first_name name=\"first name\">"), std::string::npos) << text;
  // The label is already a valid name, so no attribute is added.
  EXPECT_NE(text.find("<qty>v</qty>"), std::string::npos) << text;
}

TEST(SaveAsXmlFormatTest, ValuesAreEscapedAndForbiddenCharactersReplaced) {
  // A carriage return is written as &#13; because a parser turns a raw one into a line feed; tab
  // and line feed stay as they are. Each forbidden character or bad byte becomes one U+FFFD, the
  // bytes EF BF BD, so x\x01y\x1f counts two. NULL and the empty string share the form <name/>.
  struct Case {
    Cell value;
    const char* element;  // as written
    const char* read;     // as a parser reads it
    int replaced = 0;     // characters XML cannot hold, which the file names after its rows
  } cases[] = {
      {"1", "<name>1</name>", "1"},
      {std::nullopt, "<name/>", ""},
      {"", "<name/>", ""},
      {"a<b>&c", "<name>a&lt;b&gt;&amp;c</name>", "a<b>&c"},
      {"'q' \"d\"", "<name>'q' \"d\"</name>", "'q' \"d\""},
      {"t\tl\nc\r", "<name>t\tl\nc&#13;</name>", "t\tl\nc\r"},
      {"x\x01y\x1f", "<name>x\xEF\xBF\xBDy\xEF\xBF\xBD</name>", "x\xEF\xBF\xBDy\xEF\xBF\xBD", 2},
      {"bad\xFF", "<name>bad\xEF\xBF\xBD</name>", "bad\xEF\xBF\xBD", 1},
      {"\xEF\xBF\xBE", "<name>\xEF\xBF\xBD</name>", "\xEF\xBF\xBD", 1},  // U+FFFE
      {"Gr\xC3\xBC\xC3\x9F" "e \xF0\x9F\x98\x80", "<name>Gr\xC3\xBC\xC3\x9F" "e \xF0\x9F\x98\x80</name>",
       "Gr\xC3\xBC\xC3\x9F" "e \xF0\x9F\x98\x80"},
  };
  Rows rows;
  for (const Case& c : cases) rows.push_back({c.value, "1"});
  auto tree = SmallTree(rows);
  TreeOwner owner(*tree);
  for (size_t i = 0; i < std::size(cases); ++i) {
    std::string got = CopyAs<IOstrelSaveAsXML>(owner, SAVEAS_XML({i}, {0}));
    // The comment follows the root's end tag and names the column with its count, so a run without
    // replacements ends at </rows>.
    const std::string note = cases[i].replaced ? "\r\n<!-- Characters that XML cannot hold were replaced by U+FFFD: name (" +
                                                     std::to_string(cases[i].replaced) + ") -->"
                                               : std::string();
    EXPECT_EQ(got, std::string("<rows>\r\n  <row>\r\n    ") + cases[i].element + "\r\n  </row>\r\n</rows>" + note)
        << i;
  }
  // Captured only from here on, so the warnings of the single runs above are not counted.
  tlytest::HubCapture hub;
  XmlRows got = ReadXml(CopyAs<IOstrelSaveAsXML>(owner, SAVEAS_XML(Items(rows.size()), Cols(2))));
  // The trailing comment lies outside the root element, so it does not disturb the rows read.
  ASSERT_TRUE(got.ok) << got.error;
  ASSERT_EQ(got.rows.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(got.rows[i][0].second, cases[i].read) << i;
  auto warnings = SavedMessages(hub, MSGTYPE::WARNING);
  ASSERT_EQ(warnings.size(), 1u) << hub.Dump();
  EXPECT_NE(warnings[0].text.find("U+FFFD"), std::string::npos);
  // The sum over all rows of the column: 2 + 1 + 1 = 4.
  EXPECT_NE(warnings[0].text.find("name: 4"), std::string::npos) << warnings[0].text;
}

TEST(SaveAsXmlFormatTest, OneItemLaysOutAsRowsRowAndColumns) {
  auto tree = SmallTree({{"1", std::nullopt}});
  // The tree looks labels up when asked, so replacing them before the save is enough.
  tree->m_labels = {"A", "B"};
  TreeOwner owner(*tree);
  EXPECT_EQ(CopyAs<IOstrelSaveAsXML>(owner, SAVEAS_XML({0}, Cols(2))),
            "<rows>\r\n  <row>\r\n    <A>1</A>\r\n    <B/>\r\n  </row>\r\n</rows>");
  // Without rows the root still has its start and end tag on separate lines, unlike an empty cell.
  EXPECT_EQ(CopyAs<IOstrelSaveAsXML>(owner, SAVEAS_XML({}, Cols(2))), "<rows>\r\n</rows>");
}

}  // namespace
