/*
 * Checks value-level helpers: rectangle arithmetic, halving and 16-bit message coordinates, system
 * colours with their change listeners, colour names, result-code errors and HTML escaping. A
 * rectangle includes its left and top edges but not its right and bottom ones, which decides the
 * overlap and containment results. System colours are shared by the whole program, so the tests
 * that change them use a fixture that resets them afterwards.
 */
#include <gtest/gtest.h>

#include "platform/base/Colors.h"
#include "platform/base/Exceptions.h"
#include "platform/base/Html.h"
#include "platform/base/Types.h"

TEST(Geometry, IntersectAndUnion) {
    EXPECT_EQ(IntersectRect(Rect(0, 0, 10, 10), Rect(5, 5, 20, 20)), Rect(5, 5, 10, 10));
    // Rectangles that only touch share no pixel.
    EXPECT_EQ(IntersectRect(Rect(0, 0, 10, 10), Rect(10, 0, 20, 10)), TRect{});
    EXPECT_EQ(UnionRect(Rect(0, 0, 2, 2), Rect(5, 5, 6, 8)), Rect(0, 0, 6, 8));
    // An empty rectangle adds nothing to a union; were it counted, the result would start at (0,
    // 0).
    EXPECT_EQ(UnionRect(TRect{}, Rect(5, 5, 6, 8)), Rect(5, 5, 6, 8));
    // A negative amount shrinks: left 10 + 3 = 13 and right 20 - 3 = 17, while top 10 - 2 = 8 and
    // bottom 20 + 2 = 22.
    EXPECT_EQ(InflateRect(Rect(10, 10, 20, 20), -3, 2), Rect(13, 8, 17, 22));
    EXPECT_FALSE(Rect(0, 0, 10, 10).Contains(Point(10, 5)));
    EXPECT_TRUE(Rect(0, 0, 10, 10).Contains(Point(9, 9)));
}

TEST(Geometry, HalvingTruncatesTowardZero) {
    EXPECT_EQ(DivTrunc(-11, 2), -5);
    EXPECT_EQ(DivTrunc(-5, 2), -2);
    EXPECT_EQ(DivTrunc(11, 2), 5);
}

TEST(Geometry, MessageCoordinatesAreSigned16Bit) {
    const std::intptr_t lp = MakeLParam(-3, -32768);
    EXPECT_EQ(SignedLoWord(lp), -3);
    EXPECT_EQ(SignedHiWord(lp), -32768);
    EXPECT_EQ(SignedLoWord(MakeLParam(40000, 0)), 40000 - 65536);
}

class SystemColors : public ::testing::Test {
protected:
    void TearDown() override { ResetSysColors(); }
};

TEST_F(SystemColors, ResolvedAtDrawTime) {
    EXPECT_EQ(clBtnFace, 0xFF00000Fu);
    EXPECT_EQ(ColorToRGB(clWindow), RGB(255, 255, 255));
    EXPECT_NE(ColorToRGB(clBtnFace), clWhite) << "the classic button face is not pure white";
    // A value without the system-colour marker in its high byte passes through unchanged.
    EXPECT_EQ(ColorToRGB(0x00DC6E3C), 0x00DC6E3Cu);
    SetSysColors({{COLOR_BTNFACE, clWhite}});
    EXPECT_EQ(ColorToRGB(clBtnFace), clWhite);
}

TEST_F(SystemColors, ChangeIsAnnouncedOnceToEveryListener) {
    int first = 0, second = 0;
    const int a = AddSysColorListener([&] { ++first; });
    const int b = AddSysColorListener([&] { ++second; });
    // Two colours change in one call, yet each listener must run once, not once per colour.
    SetSysColors({{COLOR_BTNFACE, clWhite}, {COLOR_WINDOW, clSilver}});
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    RemoveSysColorListener(a);
    SetSysColors({{COLOR_BTNFACE, clBlack}});
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    RemoveSysColorListener(b);
}

TEST(ColorNames, RoundTrip) {
    TColor c = 0;
    ASSERT_TRUE(IdentToColor("clBtnFace", c));
    EXPECT_EQ(c, clBtnFace);
    std::string name;
    ASSERT_TRUE(ColorToIdent(clNone, name));
    EXPECT_EQ(name, "clNone");
    EXPECT_FALSE(IdentToColor("clbtnface", c)) << "names are exact";
}

TEST(Errors, OleCheckRaisesWithSystemText) {
    EXPECT_NO_THROW(OleCheck(0));
    // One is a success code too: only negative values raise, and 0x80004005 is negative as a
    // signed 32-bit number.
    EXPECT_NO_THROW(OleCheck(1));
    try {
        OleCheck(static_cast<std::int32_t>(0x80004005u));
        FAIL() << "no error raised";
    } catch (const EOleError& e) {
        EXPECT_EQ(e.ErrorCode(), static_cast<std::int32_t>(0x80004005u));
        EXPECT_EQ(e.Message(), "Unspecified error");
    }
}

TEST(Html, MarkupCharactersBecomeReferencesAndTheRestStays) {
    // UTF-8 text passes byte for byte.
    EXPECT_EQ(EscapeHtml(R"(<a href="x?a=1&b='2'">Café</a>)"),
              "&lt;a href=&quot;x?a=1&amp;b=&#39;2&#39;&quot;&gt;Caf\u00e9&lt;/a&gt;");
    EXPECT_EQ(EscapeHtml(""), "");
    EXPECT_EQ(EscapeHtml("&amp;"), "&amp;amp;") << "references are escaped again, not kept";
}
