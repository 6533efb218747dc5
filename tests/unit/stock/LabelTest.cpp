// Labels: their size from the measured caption, wrapping, where the text goes, what an opaque
// label covers, and a Unicode label read from a form description.
#include <gtest/gtest.h>

#include "platform/stock/Images.h"
#include "platform/stock/TntStdCtrls.h"
#include "tests/unit/stock/StockTestKit.h"

namespace {

using LabelTest = StockFixture;

// One font shared by the tests, set up on the first call. Labels take it over with Assign and
// measurements use the same object, so expected and actual sizes come from equal settings.
const TFont& BigFont() {
    static TFont font;
    static const bool ready = [] {
        font.SetName("Tahoma");
        // A negative height asks for the character height rather than the cell height, so a
        // measured line can be taller than 24 pixels. The tests therefore measure text and do not
        // assume its size.
        font.SetHeight(-24);
        font.SetStyle({fsBold});
        font.SetColor(clBlack);
        return true;
    }();
    (void)ready;
    return font;
}

// The label measures its caption as it is displayed: with ShowAccelChar a single ampersand
// vanishes and a doubled one becomes one. If nothing visible remains, as with an empty caption or
// a lone "&", it measures a space and so keeps the height of a line.
TEST_F(LabelTest, AutoSizeTakesTheMeasuredCaption) {
    const struct {
        std::string Caption;
        bool ShowAccelChar;
        std::string Measured; // what the label shows, with DT_NOPREFIX
    } cases[] = {
        {"Velmora\u2122", true, "Velmora\u2122"},
        {"&Close", true, "Close"},
        {"A && B", true, "A & B"},
        {"A && B", false, "A && B"},
        {"", true, " "},
        {"&", true, " "},
        {"&", false, "&"},
    };
    for (const auto& c : cases) {
        auto* label = new TTntLabel(form.get());
        label->Font()->Assign(BigFont());
        label->SetShowAccelChar(c.ShowAccelChar);
        label->SetBounds(10, 20, 5, 5);
        label->SetParent(form.get());
        // Gives the label another caption first, so that setting the one under test is a change
        // even when it is empty.
        label->SetCaption("x");
        label->SetCaption(c.Caption);
        // Measured already has its ampersands resolved, so DT_NOPREFIX keeps the measurement from
        // interpreting them a second time.
        const TSize expected = MeasureText(BigFont(), c.Measured, DT_NOPREFIX);
        EXPECT_EQ(label->BoundsRect(), Bounds(10, 20, expected.cx, expected.cy)) << c.Caption;
        delete label;
    }
}

// AutoSize stays off until everything is set, so the label resizes once, from the known bounds
// with edges at 100 and 300. Only right alignment moves the left edge, to 300 less the text width;
// centred text keeps it at 100.
TEST_F(LabelTest, AutoSizeKeepsTheRightEdgeOfARightJustifiedLabelAndTheLeftOfOthers) {
    const TSize text = MeasureText(BigFont(), "Kestavo");
    for (TAlignment alignment : {taLeftJustify, taCenter, taRightJustify}) {
        TLabel label(form.get());
        label.SetAutoSize(false);
        label.Font()->Assign(BigFont());
        label.SetCaption("Kestavo");
        label.SetAlignment(alignment);
        label.SetBounds(100, 10, 200, 50);
        label.SetAutoSize(true);
        const int left = alignment == taRightJustify ? 300 - text.cx : 100;
        EXPECT_EQ(label.BoundsRect(), Bounds(left, 10, text.cx, text.cy)) << alignment;
    }
}

TEST_F(LabelTest, WordWrapBreaksBetweenWordsAtTheLabelsWidth) {
    const TFont& font = BigFont();
    const int line = MeasureText(font, "x").cy;
    // Exactly the width of two words, the limit for wrapping: at this width three words take two
    // lines, and one pixel less leaves one word on each of three lines.
    const int twoWords = MeasureText(font, "aaaa aaaa").cx;
    const struct {
        std::string Caption;
        bool WordWrap;
        int Width;
        TSize Expected;
    } cases[] = {
        {"aaaa aaaa aaaa", true, twoWords, {twoWords, 2 * line}},
        {"aaaa aaaa aaaa", true, twoWords - 1, {MeasureText(font, "aaaa").cx, 3 * line}},
        {"aaaa aaaa aaaa", false, twoWords, MeasureText(font, "aaaa aaaa aaaa")},
        // A word wider than the label stays whole, and the label grows to it.
        {"abcdefghijklmnop", true, 20, MeasureText(font, "abcdefghijklmnop")},
    };
    for (const auto& c : cases) {
        TLabel label(form.get());
        label.SetAutoSize(false);
        label.Font()->Assign(font);
        label.SetWordWrap(c.WordWrap);
        label.SetCaption(c.Caption);
        label.SetBounds(0, 0, c.Width, 10);
        // Switching AutoSize on does the measuring. It replaces the height of 10 and also fits the
        // width to the widest line, so at twoWords - 1 the label shrinks to a single word.
        label.SetAutoSize(true);
        EXPECT_EQ(label.Width(), c.Expected.cx) << c.Caption << " in " << c.Width;
        EXPECT_EQ(label.Height(), c.Expected.cy) << c.Caption << " in " << c.Width;
    }
}

// Free space goes entirely to one side or is halved: with a label 240 wide, right-justified text
// starts at 240 less the text width and centred text at half of that. Layout does the same with
// the height of 100.
TEST_F(LabelTest, TextLiesWhereAlignmentAndLayoutPutIt) {
    const TSize text = MeasureText(BigFont(), "Kestavo");
    const TRect bounds = Bounds(20, 30, 240, 100);
    const struct {
        TAlignment Alignment;
        TTextLayout Layout;
        TPoint TopLeft; // of the measured text, in the label
    } cases[] = {
        {taLeftJustify, tlTop, {0, 0}},
        {taCenter, tlTop, {(240 - text.cx) / 2, 0}},
        {taRightJustify, tlTop, {240 - text.cx, 0}},
        {taLeftJustify, tlCenter, {0, (100 - text.cy) / 2}},
        {taRightJustify, tlBottom, {240 - text.cx, 100 - text.cy}},
    };
    for (const auto& c : cases) {
        auto* label = new TLabel(form.get());
        label->SetAutoSize(false);
        label->Font()->Assign(BigFont());
        label->SetCaption("Kestavo");
        label->SetAlignment(c.Alignment);
        label->SetLayout(c.Layout);
        label->SetBoundsRect(bounds);
        label->SetParent(form.get());
        Paint();
        // The expected box moved from the label's coordinates to those of the form, where the ink
        // is looked for.
        const TRect measured =
            OffsetRect(Bounds(c.TopLeft.X, c.TopLeft.Y, text.cx, text.cy), bounds.Left, bounds.Top);
        const TRect ink = InkBounds(*form, bounds, clWhite);
        // Needed before the containment check, which an empty rectangle could pass although no
        // text was drawn.
        ASSERT_FALSE(ink.IsEmpty());
        // Glyphs stay inside their measured box (antialiasing may touch the pixel beside it).
        EXPECT_EQ(IntersectRect(ink, InflateRect(measured, 1, 1)), ink)
            << c.Alignment << "/" << c.Layout;
        delete label;
        // Wipes the old text from the form, or the next case would find its ink as well.
        Paint();
    }
}

// A red picture fills the form behind the label, so red inside the label's bounds means it is
// see-through, and white or yellow means it painted its own background.
TEST_F(LabelTest, AnOpaqueLabelCoversThePictureBehindItInItsColour) {
    auto* picture = new TImage(form.get());
    picture->SetAlign(alClient);
    const TBytes red = SolidPng(300, 200, RgbaRed);
    picture->Picture()->LoadFromMemory(red.data(), red.size());
    picture->SetParent(form.get());
    const struct {
        bool Transparent;
        bool OwnColor;
        TColor Expected;
    } cases[] = {
        {false, false, clWhite}, // the form's colour, which the label takes from its parent
        {false, true, clYellow},
        {true, true, clRed},
        {true, false, clRed},
    };
    for (const auto& c : cases) {
        auto* label = new TLabel(form.get());
        label->SetAutoSize(false);
        label->SetBounds(50, 50, 100, 40);
        label->SetCaption("Hi");
        label->SetTransparent(c.Transparent);
        // Set before the label gets its parent, so the yellow case also shows that joining a
        // parent does not replace a colour of the label's own.
        if (c.OwnColor) label->SetColor(clYellow);
        label->SetParent(form.get());
        Paint();
        // The text sits at the top-left: the bottom-right part of the label is bare.
        EXPECT_EQ(Pixel(140, 85), c.Expected) << c.Transparent << c.OwnColor;
        // The label's last pixel, 50 + 100 - 1 and 50 + 40 - 1. The background must reach right up
        // to it, while the next pixel diagonally belongs to the picture again.
        EXPECT_EQ(Pixel(149, 89), c.Expected);
        EXPECT_EQ(Pixel(150, 90), clRed) << "outside the label";
        delete label;
    }
}

// The stored sizes need not fit the captions, since the labels keep AutoSize at its default and
// are measured again after reading. #8482 is the decimal code of U+2122, the trade mark sign,
// which the first label must not lose.
constexpr const char* kAboutLabels = R"(object dlgLabels: TForm
  BorderStyle = bsNone
  ClientHeight = 354
  ClientWidth = 785
  Color = clWhite
  object lTitle: TTntLabel
    Left = 269
    Top = 40
    Width = 247
    Height = 45
    Alignment = taCenter
    Anchors = [akLeft, akTop, akRight]
    Caption = 'Velmora'#8482
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clBlack
    Font.Height = -37
    Font.Name = 'Tahoma'
    Font.Style = [fsBold]
    ParentFont = False
    Transparent = False
  end
  object lEmail: TTntLabel
    Left = 279
    Top = 238
    Width = 228
    Height = 19
    Cursor = crHandPoint
    Alignment = taCenter
    Caption = 'info@example.com'
    Color = clHotLight
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clBlue
    Font.Height = -16
    Font.Name = 'Tahoma'
    Font.Style = [fsBold, fsUnderline]
    ParentColor = False
    ParentFont = False
    Transparent = True
    WordWrap = True
  end
end
)";

TEST_F(LabelTest, UnicodeLabelsOfADescriptionAreSizedToTheirCaptionsOnceRead) {
    auto about = std::make_unique<TForm>(nullptr, kAboutLabels);
    auto* title = dynamic_cast<TTntLabel*>(about->FindComponent("lTitle"));
    auto* email = dynamic_cast<TTntLabel*>(about->FindComponent("lEmail"));
    ASSERT_TRUE(title && email);
    EXPECT_EQ(title->Caption(), "Velmora\u2122");
    EXPECT_EQ(title->Font()->Height(), -37);
    // Measured with the font the label actually read, so this checks that the size matches the
    // stored font settings as well as the caption.
    const TSize titleText = MeasureText(*title->Font(), title->Caption());
    EXPECT_EQ(title->BoundsRect(), Bounds(269, 40, titleText.cx, titleText.cy))
        << "sized to its caption once read, the left edge kept";
    // This label has WordWrap on, so its text is measured with word breaking at the stored width
    // of 228, which serves as the limit for a line.
    const TSize emailText = MeasureText(*email->Font(), email->Caption(), DT_WORDBREAK, 228);
    EXPECT_EQ(email->BoundsRect(), Bounds(279, 238, emailText.cx, emailText.cy));
    EXPECT_EQ(email->Color(), clHotLight);
    // An own colour in the description must leave ParentColor off, otherwise the label would take
    // the form's white instead.
    EXPECT_FALSE(email->ParentColor());

    about->Show();
    // Just inside lEmail, whose corner is at (279, 238), so its hand cursor applies. The second
    // position, (5, 5), is on the bare form and must bring the default cursor back.
    display->InjectMouseMove(about->SurfaceId(), 280, 240);
    EXPECT_EQ(display->Surface(about->SurfaceId()).Cursor, TCursorShape::Hand);
    display->InjectMouseMove(about->SurfaceId(), 5, 5);
    EXPECT_EQ(display->Surface(about->SurfaceId()).Cursor, TCursorShape::Default);
}

} // namespace
