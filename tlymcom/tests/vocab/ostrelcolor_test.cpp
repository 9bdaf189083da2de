/*
 * Checks the colours tagOstrelColor works out from a set of system colours, the text colour it
 * picks for a connection status, and the HTML text form of a colour. The first two tests call
 * Reset before reading anything, because the getters and pens report what Reset worked out.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "qvcom/odbc/qvstatus.h"
#include "qvcom/report/qvmsgtype.h"
#include "tlymcom/vocab/ostrelcolor.h"

TEST(OstrelColor, DefaultsFollowTheSystemColours) {
  tagSysColors sys{QVRGB(250, 250, 250), QVRGB(10, 10, 10), QVRGB(1, 2, 3)};
  tagOstrelColor c;
  c.Reset(sys);
  EXPECT_EQ(c.GetNewTextColor(), QVRGB(128, 0, 0));
  EXPECT_EQ(c.GetDeleteTextColor(), QVRGB(255, 0, 0));
  EXPECT_EQ(c.GetInsertTextColor(), QVRGB(255, 64, 255));
  EXPECT_EQ(c.GetUpdateTextColor(), QVRGB(0, 255, 255));
  EXPECT_EQ(c.GetSameTextColor(), QVRGB(0, 128, 0));
  EXPECT_EQ(c.GetSameButRowDifTextColor(), QVRGB(0, 0, 255));
  EXPECT_EQ(c.m_aPen[6].m_clrBk2, QVRGB(255, 255, 119));
  EXPECT_EQ(c.m_aPen[0].m_clrBk2, QVRGB(250, 250, 250));
  EXPECT_EQ(c.GetIgnoreTextColor(), QVRGB(128, 128, 128));
  // The button face 1, 2, 3 comes back with red highest and full alpha in front.
  EXPECT_EQ(c.GetBtnFaceARGB(), 0xFF010203u);
  EXPECT_EQ(c.GetKeyColumnColor(), QVRGB(247, 247, 247));
  EXPECT_EQ(c.GetTaskPendingColor(), QVRGB(10, 10, 10));
  EXPECT_EQ(c.GetTaskCanceledColor(), LOGTYPE::WARNING.GetColor());
  EXPECT_EQ(c.GetTaskErrorColor(), LOGTYPE::ERR.GetColor());
  EXPECT_EQ(c.GetSelectedTabColor(), QVRGB(206, 232, 254));
  EXPECT_EQ(c.GetCmpRootOpen(), QVRGB(0, 0, 255));
  EXPECT_EQ(c.GetCmpRootOpenFailed(), QVRGB(128, 128, 128));

  // Pure blue window text: emphasis takes a darker blue.
  sys.m_clrWindowText = QVRGB(0, 0, 255);
  // The changed window text only counts once Reset runs again. Blue emphasis would then look like
  // ordinary text, so its blue channel drops from 255 to 160.
  c.Reset(sys);
  EXPECT_EQ(c.GetSameButRowDifTextColor(), QVRGB(0, 0, 160));
  EXPECT_EQ(c.GetCmpRootOpen(), QVRGB(0, 0, 160));
  EXPECT_EQ(c.m_aPen[6].m_clrText, QVRGB(0, 0, 160));
}

TEST(OstrelColor, ConnectionStatusColours) {
  tagOstrelColor c;
  c.Reset();
  EXPECT_EQ(c.GetTextColor(TR_STATUS::EXECUTING), c.GetTaskActiveColor());
  // A failed cancel shares the active colour, not the error colour that a failed connect gets.
  EXPECT_EQ(c.GetTextColor(TR_STATUS::CANCEL_FAILED), c.GetTaskActiveColor());
  EXPECT_EQ(c.GetTextColor(TR_STATUS::CONNECT_FAILED), c.GetTaskErrorColor());
  EXPECT_EQ(c.GetTextColor(TR_STATUS::FETCH_CANCELED), c.GetTaskCanceledColor());
  EXPECT_EQ(c.GetTextColor(TR_STATUS::SUCCESS), c.GetTaskCompleteColor());
  EXPECT_EQ(c.GetTextColor(TR_STATUS::None), QVGetSysWindowTextColor());
}

TEST(OstrelColor, HtmlForm) {
  struct Case {
    QVCOLORREF c;
    const char* text;
  } cases[] = {{QVRGB(1, 2, 255), "#0102FF"}, {QVRGB(0, 0, 0), "#000000"}, {QVRGB(171, 205, 239), "#ABCDEF"}};
  // Each channel becomes two upper-case hex digits, red first and zero-padded: 1 gives 01, and
  // 171, 205, 239 give ABCDEF.
  for (const auto& k : cases) {
    HTMLColor h(k.c);
    EXPECT_EQ(h.GetText(), k.text);
    EXPECT_EQ(h.GetRGB(), k.c);
    std::ostringstream os;
    os << HTMLColor(h);
    EXPECT_EQ(os.str(), k.text);
  }
}
