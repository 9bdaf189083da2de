// Fitting texts into a line: what fits stays, what does not is cut at a
// character with "...", the reserve text takes its room, and UTF-8 is never
// split.
#include <gtest/gtest.h>
#include <wx/dcmemory.h>

#include <string>

#include "qvcom/base/qvutf.h"
#include "qvcom/ui/qvdpi.h"
#include "qvcomu/helpers/qvfittext.h"
#include "qvcomu/helpers/qvresource.h"
#include "qvcomu/helpers/qvwxstr.h"
#include "testsupport/uitest.h"

namespace {

class FitTextTest : public ::testing::Test {
 protected:
  // Width in the font the fitting measures with.
  int Width(const std::string& text) {
    wxBitmap scratch(1, 1);
    wxMemoryDC dc(scratch);
    dc.SetFont(*CQVFontPool::Get().GetFont(wnd(), FONTTYPE::Normal));
    return dc.GetTextExtent(QVWx(text)).x;
  }
  std::string Fit(std::string text, const char* reserve = "", float inches = 2.0f, uint32_t flags = 0) {
    return FitText(wnd(), text, reserve, inches, flags);
  }
  // A cut result: a prefix of whole characters of the text and "...", within
  // the room, and one character more would not have fitted.
  void ExpectCut(const std::string& text, const std::string& fitted, int room) {
    ASSERT_GE(fitted.size(), 3u);
    ASSERT_EQ(fitted.substr(fitted.size() - 3), "...");
    const std::string kept = fitted.substr(0, fitted.size() - 3);
    ASSERT_EQ(text.compare(0, kept.size(), kept), 0) << fitted;
    EXPECT_LE(Width(fitted), room);
    size_t next = kept.size() + std::max<size_t>(1, qvutf::ValidUtf8SeqLen(text.data() + kept.size(),
                                                                           text.size() - kept.size()));
    EXPECT_GT(Width(text.substr(0, next) + "..."), room);
  }
  wxWindow* wnd() { return m_frame.panel(); }

  uitest::Frame m_frame;
};

TEST_F(FitTextTest, ATextThatFitsStaysAndALongOneIsCutWithAnEllipsis) {
  std::string shortText = "Customers";
  EXPECT_EQ(FitText(wnd(), shortText), "Customers");
  const std::string longText(300, 'W');
  ExpectCut(longText, Fit(longText), 192);  // two inches at 96 pixels an inch
  ExpectCut(longText, Fit(longText, "", 1.0f), 96);
  // Nothing to fit into: no window, no change.
  std::string text = longText;
  EXPECT_EQ(FitText(nullptr, text), longText);
}

TEST_F(FitTextTest, TheReserveTextTakesItsRoomButNotItsPlaceholders) {
  const std::string longText(300, 'x');
  const char* reserve = "Comparing %1!s! with its twin on the other side";
  const std::string fitted = Fit(longText, reserve);
  ExpectCut(longText, fitted, std::max(19, 192 - Width("Comparing  with its twin on the other side")));
  const std::string shorter = Fit(longText, "Comparing %1!s!");
  ExpectCut(longText, shorter, 192 - Width("Comparing "));
  EXPECT_GT(shorter.size(), fitted.size());
  // Placeholders and mnemonic marks are not shown, so they take no room.
  EXPECT_EQ(Fit(longText, "%1!s!%1!d!&&&"), Fit(longText, ""));
  EXPECT_EQ(Fit(longText, "&Name %1!d!:"), Fit(longText, "Name :"));
  // However wide the reserve, a fifth of an inch is left.
  const std::string tight = Fit(longText, std::string(400, 'M').c_str());
  EXPECT_LE(Width(tight), std::max(19, Width("...")));
}

TEST_F(FitTextTest, WithoutEllipsisNoDotsAreLeftOrCounted) {
  const std::string longText = "a...b" + std::string(300, 'y');
  const std::string fitted = Fit(longText, "Loading...", 2.0f, QV_FITTEXT_NO_ELLIPSIS);
  EXPECT_EQ(fitted.find("..."), std::string::npos) << fitted;
  EXPECT_EQ(fitted, Fit(longText, "Loading", 2.0f, QV_FITTEXT_NO_ELLIPSIS));
  EXPECT_EQ(fitted.substr(0, 2), "ab");
  // A text that fits loses its dots too.
  EXPECT_EQ(Fit("wait...", "", 2.0f, QV_FITTEXT_NO_ELLIPSIS), "wait");
}

TEST_F(FitTextTest, AListOfReservesKeepsTheResultOfTheWidest) {
  QVRegisterString(61001, "Short %1!s!");
  QVRegisterString(61002, "A much, much longer caption around %1!s!");
  const std::string longText(300, 'k');
  std::string byList = longText;
  const uint32_t ids[] = {61001, 61002, 61003 /* no such string: an empty reserve */, QV_FITTEXT_END};
  FitText(wnd(), byList, ids, 2.0f, 0);
  EXPECT_EQ(byList, Fit(longText, "A much, much longer caption around %1!s!"));
  std::string byId = longText;
  EXPECT_EQ(FitText(wnd(), byId, 61001u, 2.0f, 0), Fit(longText, "Short %1!s!"));
  // An empty list fits nothing.
  const uint32_t none[] = {QV_FITTEXT_END};
  std::string unchanged = longText;
  EXPECT_EQ(FitText(wnd(), unchanged, none, 2.0f, 0), longText);
  QVUnregisterString(61001);
  QVUnregisterString(61002);
}

TEST_F(FitTextTest, UTF8IsCutBetweenCharactersAndOtherBytesAreKept) {
  struct Case {
    const char* name;
    std::string text;
  };
  std::string wide;
  for (int i = 0; i < 40; ++i) wide += "Ä€日😀";
  std::string invalid;
  for (int i = 0; i < 60; ++i) invalid += "ab\xff\xc3";  // a stray byte and a cut-off sequence
  const Case cases[] = {{"two, three and four byte characters", wide}, {"bytes that are not UTF-8", invalid}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string fitted = Fit(c.text);
    ExpectCut(c.text, fitted, 192);
    if (&c == &cases[0]) {
      std::u16string back;
      EXPECT_TRUE(qvutf::Utf8ToUtf16(fitted.data(), fitted.size(), back)) << "split inside a character";
    }
  }
  // What fits keeps its bytes as they were.
  EXPECT_EQ(Fit("ab\xff\xc3"), "ab\xff\xc3");
}

TEST_F(FitTextTest, TextSizeIsMeasuredInTheWindowsFont) {
  wxSize size;
  CalcTextSize(size, wnd(), "Measure me");
  EXPECT_EQ(size, wnd()->GetTextExtent("Measure me"));
  EXPECT_GT(size.x, 0);
  CalcTextSize(size, nullptr, "x");
  EXPECT_EQ(size, wxSize(0, 0));
}

}  // namespace
