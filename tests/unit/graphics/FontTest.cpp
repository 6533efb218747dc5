// Fonts: sizes, change notices, copying, registration, and which face a name finds.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/graphics/GraphicsPrivate.h"

namespace {

struct SizeCase {
    int Size;
    int Height;
};

// Points at 96 dpi, rounded to the nearest pixel and back.
const SizeCase SizeCases[] = {{8, -11}, {9, -12}, {10, -13}, {12, -16}, {28, -37}, {0, 0}};

TEST(GraphicsFont, SizeAndHeightConvertAt96Dpi) {
    for (const SizeCase& c : SizeCases) {
        TFont f;
        // Size 8 is 8 * 96 / 72 = 10.67 pixels, stored as -11, and 11 * 72 / 96 = 8.25 reads back
        // as 8. A negative height measures the characters without the cell's extra leading.
        f.SetSize(c.Size);
        EXPECT_EQ(f.Height(), c.Height) << "size " << c.Size;
        f.SetHeight(c.Height);
        EXPECT_EQ(f.Size(), c.Size) << "height " << c.Height;
    }
    TFont f;
    f.SetHeight(-15); // 11.25 points
    EXPECT_EQ(f.Size(), 11);
}

TEST(GraphicsFont, ChangeNoticeForRealChangesOnly) {
    TFont f;
    std::vector<TObject*> senders;
    f.SetOnChange([&](TObject* sender) { senders.push_back(sender); });
    // A new font already has this height and the window text colour, so neither setter may call
    // the handler.
    f.SetHeight(-11);
    f.SetName("");
    f.SetColor(clWindowText);
    EXPECT_TRUE(senders.empty()) << "same values and an empty name change nothing";
    f.SetStyle({fsBold});
    // Size 10 becomes height -13, which differs from -11 and so counts as a real change.
    f.SetSize(10);
    f.SetCharset(ANSI_CHARSET);
    // Three changes give three notices, each carrying the font itself as the sender.
    EXPECT_EQ(senders, (std::vector<TObject*>{&f, &f, &f}));
}

TEST(GraphicsFont, AssignCopiesEverythingWithOneNotice) {
    TFont source;
    source.SetName("DejaVu Sans");
    source.SetHeight(-16);
    source.SetStyle({fsBold, fsUnderline});
    source.SetColor(clBlue);
    source.SetCharset(RUSSIAN_CHARSET);
    source.SetPitch(fpFixed);
    TFont target;
    int notices = 0;
    target.SetOnChange([&](TObject*) { ++notices; });
    // All six properties are copied, yet the handler runs once, so listeners never see a
    // half-copied font through a notice.
    target.Assign(source);
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(target.Name(), "DejaVu Sans");
    EXPECT_EQ(target.Height(), -16);
    EXPECT_EQ(target.Style(), (TFontStyles{fsBold, fsUnderline}));
    EXPECT_EQ(target.Color(), clBlue);
    EXPECT_EQ(target.Charset(), RUSSIAN_CHARSET);
    EXPECT_EQ(target.Pitch(), fpFixed);
    target.Assign(source);
    EXPECT_EQ(notices, 1) << "nothing changed the second time";
    // A pen also has a colour, but Assign throws for an unrelated class instead of copying part of
    // it.
    TPen pen;
    EXPECT_THROW(target.Assign(pen), EConvertError);
}

TEST(GraphicsFont, PublishedForFormDescriptions) {
    // FindClass can only find TFont once it is registered, so this comes first.
    RegisterGraphicsClasses();
    const TClassInfo* cls = FindClass("TFont");
    ASSERT_NE(cls, nullptr);
    EXPECT_TRUE(cls->InheritsFrom(TPersistent::StaticClassInfo()));
    EXPECT_FALSE(cls->Create) << "fonts are nested objects, not created by name";
    TFont f;
    const TPropInfo* style = cls->FindProperty("style");
    ASSERT_NE(style, nullptr);
    ASSERT_EQ(style->Kind, TTypeKind::Set);
    // A set property travels as an ordinal holding the set's bits, so bold and italic are stored
    // in one call.
    style->SetOrdinal(&f, TFontStyles{fsBold, fsItalic}.Bits());
    EXPECT_EQ(f.Style(), (TFontStyles{fsBold, fsItalic}));
    EXPECT_EQ(style->EnumType->ValueOf("fsStrikeOut"), fsStrikeOut);
    cls->FindProperty("Name")->SetString(&f, "DejaVu Sans");
    cls->FindProperty("Height")->SetOrdinal(&f, -13);
    cls->FindProperty("Color")->SetOrdinal(&f, clRed);
    EXPECT_EQ(f.Name(), "DejaVu Sans");
    EXPECT_EQ(f.Height(), -13);
    EXPECT_EQ(f.Color(), clRed);
    // Size follows from the height set just above: 13 * 72 / 96 = 9.75, rounded to 10.
    EXPECT_EQ(cls->FindProperty("Size")->GetOrdinal(&f), 10);
    EXPECT_EQ(cls->FindProperty("Pitch")->EnumType->ValueOf("fpVariable"), fpVariable);
}

TEST(GraphicsFont, CharsetNamesRoundTrip) {
    // The start value matches no character set, so the check below proves that the call wrote its
    // result.
    int charset = -1;
    ASSERT_TRUE(IdentToCharset("DEFAULT_CHARSET", charset));
    EXPECT_EQ(charset, DEFAULT_CHARSET);
    std::string ident;
    ASSERT_TRUE(CharsetToIdent(EASTEUROPE_CHARSET, ident));
    EXPECT_EQ(ident, "EASTEUROPE_CHARSET");
    EXPECT_FALSE(IdentToCharset("NO_CHARSET", charset));
    EXPECT_FALSE(CharsetToIdent(3, ident));
}

// Asks Pango to load the font and then describes what was really loaded, since the family found
// may differ from the one requested. The font must load, as the result is used without a check.
std::string FamilyFound(const TFont& font) {
    PangoFont* f = pango_context_load_font(SharedPangoContext(), FontData(font).Description);
    PangoFontDescription* d = pango_font_describe(f);
    // The returned pointer belongs to the description, so the text is copied into a string before
    // the description is freed.
    std::string family = pango_font_description_get_family(d);
    pango_font_description_free(d);
    g_object_unref(f);
    return family;
}

// The Tahoma tests depend on this exact file and are skipped where it is absent.
bool TahomaInstalled() {
    return std::filesystem::exists("/usr/share/wine/fonts/tahoma.ttf");
}

TEST(GraphicsFontFace, TahomaComesFromTheWineFolder) {
    if (!TahomaInstalled()) GTEST_SKIP() << "fonts-wine is not installed";
    TFont f;
    // No name is set, so this also fixes Tahoma as the face of a new font.
    EXPECT_EQ(FamilyFound(f), "Tahoma");
    f.SetStyle({fsBold});
    EXPECT_EQ(FamilyFound(f), "Tahoma");
}

TEST(GraphicsFontFace, UnknownNamesFallBackToTheSansFont) {
    TFont f;
    f.SetName("No Such Face Anywhere");
    EXPECT_NE(FamilyFound(f), "No Such Face Anywhere");
    TCanvas canvas;
    canvas.Font().Assign(f);
    EXPECT_GT(canvas.TextWidth("Close"), 0);
    EXPECT_GT(canvas.TextHeight("Close"), 0);
}

struct LineCase {
    int Height;
    int Line; // Tahoma's cell: ascent plus descent as a device context reports them
};

// A negative height leaves out the leading, so the line comes out taller, as -11 gives 13. A
// positive height is the whole cell, so 13 gives 13 and 20 gives 20.
const LineCase TahomaLines[] = {{-11, 13}, {-13, 16}, {-16, 19}, {13, 13}, {20, 20}};

TEST(GraphicsFontFace, TahomaLineHeightsMatchTheDesignedLayouts) {
    if (!TahomaInstalled()) GTEST_SKIP() << "fonts-wine is not installed";
    TCanvas canvas;
    for (const LineCase& c : TahomaLines) {
        canvas.Font().SetHeight(c.Height);
        EXPECT_EQ(canvas.TextHeight("Ag"), c.Line) << "height " << c.Height;
        EXPECT_EQ(canvas.TextHeight(""), c.Line) << "an empty string has a line too";
    }
}

TEST(GraphicsFontFace, WidthsAddUpAndStyleWidens) {
    TCanvas canvas;
    EXPECT_EQ(canvas.TextWidth(""), 0);
    // The sum is exact only if each character advances by whole pixels and nothing is adjusted
    // across the split. Layout code that measures text in pieces relies on this.
    EXPECT_EQ(canvas.TextWidth("OK") + canvas.TextWidth(" Close"), canvas.TextWidth("OK Close"));
    const int regular = canvas.TextWidth("Velmora platform");
    canvas.Font().SetStyle({fsBold});
    EXPECT_GT(canvas.TextWidth("Velmora platform"), regular);
    // Bold is taken off again so that the last comparison differs from the first width in height
    // alone.
    canvas.Font().SetStyle({});
    canvas.Font().SetHeight(-16);
    EXPECT_GT(canvas.TextWidth("Velmora platform"), regular);
}

} // namespace
