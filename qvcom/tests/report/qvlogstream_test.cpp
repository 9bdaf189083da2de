#include <gtest/gtest.h>

#include "qvcom/report/qvlogstream.h"
#include "qvcom/report/qvmsg.h"

namespace {
struct Tok {
  std::string type, text, linkType, ref, id;
  bool operator==(const Tok&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Tok& t) {
  return os << "{" << t.type << "," << t.text << "," << t.linkType << "," << t.ref << "," << t.id << "}";
}
std::vector<Tok> LogTokens(const char* text, std::vector<int32_t>* results = nullptr) {
  CQVLogText r(text);
  std::vector<Tok> out;
  LOGToken t;
  for (int guard = 0; guard < 100; ++guard) {
    int32_t rc = r.GetToken(t);
    if (results) results->push_back(rc);
    if (rc != 0) break;
    out.push_back({t.GetType().GetCD(), t.GetText(), t.GetLink().m_strType, t.GetLink().m_strRef,
                   t.GetLink().m_strID});
  }
  return out;
}
}  // namespace

TEST(LogMarkup, WritersBuildLinks) {
  std::string s;
  EXPECT_EQ(LOGLINKTYPE::FormatAsFolder(s, "C:\\out"), "<link type=folder ref=C:\\out>C:\\out</link>");
  EXPECT_EQ(LOGLINKTYPE::FormatAsURL(s, "https://x.org", "docs"), "<link type=url ref=https://x.org>docs</link>");
  EXPECT_EQ(LOGLINKTYPE::FormatAsLink(LOGLINKTYPE::NodeNo, s, nullptr, "node"), "<link type=nodeno>node</link>");
  EXPECT_EQ(LOGLINKTYPE::FormatAsLink(LOGLINKTYPE::NodeNo, s, "12", nullptr), "<link type=nodeno ref=12>12</link>");
  EXPECT_EQ(LOGTAG::Link.GetBeginTag(), "<link>");
  EXPECT_EQ(LOGTAG::Link.GetEndTag(), "</link>");
  EXPECT_TRUE(LOGLINKTYPE::NodePtr.IsNode() && LOGLINKTYPE::URL.IsURL() && LOGLINKTYPE::Folder.IsFolder());
  EXPECT_FALSE(LOGLINKTYPE::URL.IsNode());
}

TEST(LogMarkup, LinkTextFromOutsideStaysText) {
  // A folder or a visible text holding link markup gives one link, to what
  // was named, and its text shows as written.
  const char* zw = "\xE2\x80\x8B";
  struct Case {
    const char* ref;
    const char* text;  // null: the reference is shown
  } cases[] = {
      {"/tmp/a</link><link type=url ref=http://evil>x", nullptr},
      {"/tmp/a</LINK><link type=url ref=http://evil>x</link>y", nullptr},
      {"https://x.org", "see </link><link type=folder ref=/etc>here"},
      {"/data/My Docs", "<link>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ref);
    std::string s;
    LOGLINKTYPE::FormatAsLink(c.text ? LOGLINKTYPE::URL : LOGLINKTYPE::Folder, s, c.ref, c.text);
    std::vector<Tok> toks = LogTokens(s.c_str());
    ASSERT_EQ(toks.size(), 1u) << s;
    EXPECT_EQ(toks[0].type, "LINK");
    EXPECT_EQ(toks[0].linkType, c.text ? "url" : "folder");
    EXPECT_EQ(toks[0].ref, c.ref);
    // Shown as written once the invisible breaks are taken out.
    std::string shown = toks[0].text;
    for (size_t p; (p = shown.find(zw)) != std::string::npos;) shown.erase(p, 3);
    EXPECT_EQ(shown, c.text ? c.text : c.ref);
  }
}

TEST(LogMarkup, TokenReader) {
  struct Case {
    const char* text;
    std::vector<Tok> tokens;
  } cases[] = {
      {"plain words", {{"TEXT", "plain words", "", "", ""}}},
      {"<linkx a=b>t</linkx>", {{"TEXT", "<linkx a=b>t", "", "", ""}, {"TEXT", "</linkx>", "", "", ""}}},
      {"see <link type=url ref=www.x.org id=7>site</link>!",
       {{"TEXT", "see ", "", "", ""}, {"LINK", "site", "url", "www.x.org", "7"}, {"TEXT", "!", "", "", ""}}},
      {"<link type=url ref=a>abc", {{"LINK", "abc", "url", "a", ""}}},
      {"a < b", {{"TEXT", "a ", "", "", ""}, {"TEXT", "< b", "", "", ""}}},
      // A closing tag of another name stays in the visible text, and so does a lone '<'.
      {"<link type=folder ref=f>x</b>y<z</link>", {{"LINK", "x</b>y<z", "folder", "f", ""}}},
      // Blanks around '=' and unknown attributes.
      {"<link  type = nodeno  foo=bar ref=3>n</link>", {{"LINK", "n", "nodeno", "3", ""}}},
      // A bare reference with a blank is cut at the blank; a quoted one is whole.
      {"<link type=folder ref=C:\\My Files>f</link>", {{"LINK", "f", "folder", "C:\\My", ""}}},
      {"<link type=folder ref=\"C:\\My Files\">f</link>", {{"LINK", "f", "folder", "C:\\My Files", ""}}},
      {"<link ref=\"a\"\"b\" type=\"url\">f</link>", {{"LINK", "f", "url", "a\"b", ""}}},
      {"<link type=url ref=\"open", {}},
      {"ends in <", {{"TEXT", "ends in ", "", "", ""}, {"TEXT", "<", "", "", ""}}},
  };
  for (const auto& c : cases) EXPECT_EQ(LogTokens(c.text), c.tokens) << c.text;
}

TEST(LogMarkup, ResultsAtTheEndAndForEmptyLinks) {
  std::vector<int32_t> rc;
  LogTokens("no markup", &rc);
  EXPECT_EQ(rc, (std::vector<int32_t>{0, 1}));
  rc.clear();
  LogTokens("<link type=url ref=x></link>after", &rc);
  EXPECT_EQ(rc, (std::vector<int32_t>{1}));  // an empty link ends a reading loop

  CQVLogText closed;
  LOGToken t;
  EXPECT_FALSE(closed.IsOpen());
  EXPECT_EQ(closed.GetToken(t), -1);  // and records an error through the hub
  CQVMsg::DestroyInstance();
  bool end = false;
  EXPECT_EQ(closed.GetChar(end), char(0xFF));
  EXPECT_TRUE(end);
}

TEST(LogMarkup, WebLinks) {
  tagLogLink l;
  struct Case {
    const char* ref;
    bool web;
  } cases[] = {{"www.x.org", true}, {"HTTP://X", true}, {"https://x", true}, {"ftp://x", false}, {"", false},
               {"ww", false}};
  for (const auto& c : cases) {
    l.m_strRef = c.ref;
    EXPECT_EQ(l.IsWebLink(), c.web) << c.ref;
  }
  l.Clear();
  EXPECT_TRUE(l.m_strRef.empty());
}

TEST(LogMarkup, PlainForm) {
  const char* text = "Saved <link type=folder ref=C:\\out>C:\\out</link> and <b>done</b>";
  CQVLogText r(text);
  EXPECT_EQ(r.GetBaseText(), "Saved C:\\out and <b>done</b>");

  // Cut once, kept until the text changes.
  std::string thirty(30, 'a');
  CQVLogText cut(thirty.c_str());
  EXPECT_EQ(cut.GetBaseText(10).size(), 10u);
  EXPECT_EQ(cut.GetBaseText(-1).size(), 10u);
  cut.Set(thirty.c_str());
  EXPECT_EQ(cut.GetBaseText(-1).size(), 30u);
  cut.Close();
  EXPECT_EQ(cut.GetBaseText(), "");

  // A link without visible text does not swallow the rest.
  EXPECT_EQ(QVPlainLogText("a<link type=url ref=x></link>b"), "ab");
}

TEST(LogMarkup, EscapedOutsideTextStaysText) {
  std::string hostile = "x <link type=url ref=http://e>go</link> <LINK> </link>";
  std::string safe = QVEscapeLogMarkup(hostile);
  CQVLogText r(safe.c_str());
  LOGToken t;
  std::string seen;
  while (r.GetToken(t) == 0) {
    EXPECT_NE(&t.GetType(), &LOGTOKEN_TYPE::Link);
    seen += t.GetText();
  }
  EXPECT_EQ(seen, safe);
  EXPECT_EQ(QVEscapeLogMarkup("a < b <b>"), "a < b <b>");
}

TEST(LogMarkup, ReferencesReadBackWhole) {
  // Folder names and addresses come from users and servers: whatever they
  // hold, the link reads back with the same reference and visible text.
  const char* refs[] = {"/data/My Docs",     "C:\\out",           "a>b",     "say \"hi\"", "\"quoted\"",
                        "ends with a blank ", " starts with one", "x\"\"y",  "ref=evil type=url",
                        "\" >",               "caf\xC3\xA9 \xE2\x82\xAC", "=",       "\""};
  for (const char* ref : refs) {
    std::string s;
    LOGLINKTYPE::FormatAsFolder(s, ref);
    std::vector<Tok> want = {{"LINK", ref, "folder", ref, ""}};
    EXPECT_EQ(LogTokens(s.c_str()), want) << s;
    LOGLINKTYPE::FormatAsURL(s, ref, "site");
    EXPECT_EQ(LogTokens((s + " after").c_str()),
              (std::vector<Tok>{{"LINK", "site", "url", ref, ""}, {"TEXT", " after", "", "", ""}}))
        << s;
  }
  // What needs no quotes is written as before.
  std::string s;
  EXPECT_EQ(LOGLINKTYPE::FormatAsFolder(s, "/data/docs"), "<link type=folder ref=/data/docs>/data/docs</link>");
  EXPECT_EQ(LOGLINKTYPE::FormatAsFolder(s, "/data/My Docs"),
            "<link type=folder ref=\"/data/My Docs\">/data/My Docs</link>");
}
