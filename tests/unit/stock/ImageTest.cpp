// The picture control: its size from the picture, where the picture lies, and clicks on a
// picture under labels laid out as in the About box.
#include <gtest/gtest.h>

#include "platform/stock/Images.h"
#include "platform/stock/TntStdCtrls.h"
#include "tests/unit/stock/StockTestKit.h"

namespace {

using ImageTest = StockFixture;

// The bounds follow the picture only while AutoSize is on and no alignment sets them. The position
// (30, 40) stays as the size changes.
TEST_F(ImageTest, AutoSizeTakesThePicturesSizeUnlessAnAlignmentDecides) {
    // A local with the form as its owner: it is destroyed at the end of the test, before the
    // fixture lets go of the form.
    TImage image(form.get());
    image.SetBounds(30, 40, 10, 10);
    image.SetParent(form.get());
    const TBytes small = SolidPng(17, 9, RgbaRed);
    image.Picture()->LoadFromMemory(small.data(), small.size());
    EXPECT_EQ(image.BoundsRect(), Bounds(30, 40, 10, 10)) << "AutoSize is off";
    image.SetAutoSize(true);
    EXPECT_EQ(image.BoundsRect(), Bounds(30, 40, 17, 9)) << "switching it on sizes at once";
    const TBytes large = SolidPng(50, 60, RgbaRed);
    image.Picture()->LoadFromMemory(large.data(), large.size());
    EXPECT_EQ(image.BoundsRect(), Bounds(30, 40, 50, 60)) << "and every new picture";
    image.SetAlign(alClient);
    image.Picture()->LoadFromMemory(small.data(), small.size());
    // AutoSize is still on and the picture is 17 x 9, yet the image fills the whole 300 x 200
    // client area because alClient wins.
    EXPECT_EQ(image.BoundsRect(), Rect(0, 0, 300, 200));
}

// The centred offset is (control - picture) / 2 in integers: (20 - 9) / 2 = 5 and (20 - 7) / 2 =
// 6. For a 4 x 4 control it is -2 and -1, where rounding down would give -3 and -2.
TEST_F(ImageTest, PictureLiesAtTheTopLeftOrCentredTruncatingTowardZero) {
    // Red columns left of x = 3, green from there: the column a pixel shows tells the offset.
    const TBytes picture = SplitPng(9, 7, 3, RgbaRed, RgbaGreen);
    const struct {
        TSize Control;
        bool Center;
        TPoint Offset; // of the picture in the control
    } cases[] = {
        {{20, 20}, false, {0, 0}}, {{20, 20}, true, {5, 6}},
        {{20, 19}, true, {5, 6}},  {{4, 4}, true, {-2, -1}}, // -5 / 2 and -3 / 2
        {{4, 4}, false, {0, 0}},
    };
    for (const auto& c : cases) {
        auto* image = new TImage(form.get());
        image->Picture()->LoadFromMemory(picture.data(), picture.size());
        image->SetCenter(c.Center);
        image->SetBounds(100, 50, c.Control.cx, c.Control.cy);
        image->SetParent(form.get());
        Paint();
        // The rectangle is in the control's coordinates and keeps the picture's 9 x 7 size, even
        // where it sticks out of a smaller control.
        EXPECT_EQ(image->DestRect(), Bounds(c.Offset.X, c.Offset.Y, 9, 7));
        for (int y = 0; y < c.Control.cy; ++y)
            for (int x = 0; x < c.Control.cx; ++x) {
                // Converts a pixel of the control to one of the picture. In the centred 4 x 4 case
                // x = 0 shows column 2, still red, and x = 1 shows column 3, already green; a
                // wrong offset moves that border.
                const int px = x - c.Offset.X, py = y - c.Offset.Y;
                const TColor expected = px < 0 || py < 0 || px >= 9 || py >= 7 ? clWhite
                                        : px < 3                               ? clRed
                                                                               : clLime;
                ASSERT_EQ(Pixel(100 + x, 50 + y), expected)
                    << x << "," << y << " in " << c.Control.cx << "x" << c.Control.cy;
            }
        // The first pixel to the right of the control, which a picture larger than the control
        // would reach if it were not clipped.
        EXPECT_EQ(Pixel(100 + c.Control.cx, 50), clWhite) << "nothing outside the control";
        delete image;
        // Repaints without the image, so the next case starts on a white form.
        Paint();
    }
}

// The order of the objects matters: later ones lie on top. lDescr2 covers x 43 to 740 and y 200 to
// 248, and lEmail, which comes after it, overlaps it at x 279 to 506 and y 238 to 256.
constexpr const char* kAboutLayout = R"(object dlgLayout: TForm
  BorderStyle = bsNone
  ClientHeight = 354
  ClientWidth = 785
  Color = clWhite
  object img1: TImage
    Left = 0
    Top = 0
    Width = 785
    Height = 354
    Align = alClient
    AutoSize = True
    Center = True
  end
  object lDescr2: TTntLabel
    Left = 43
    Top = 200
    Width = 698
    Height = 49
    AutoSize = False
    Caption = 'Send us your thoughts to'
    Transparent = True
    WordWrap = True
  end
  object lEmail: TTntLabel
    Left = 279
    Top = 238
    Width = 228
    Height = 19
    AutoSize = False
    Caption = 'info@example.com'
    Transparent = True
  end
end
)";

TEST_F(ImageTest, TheLaterControlLiesOnTopAndTakesTheClick) {
    auto about = std::make_unique<TForm>(nullptr, kAboutLayout);
    auto* img = dynamic_cast<TImage*>(about->FindComponent("img1"));
    ASSERT_TRUE(img);
    const TBytes picture = SolidPng(770, 320, RgbaBlue);
    img->Picture()->LoadFromMemory(picture.data(), picture.size());
    EXPECT_EQ(img->BoundsRect(), Rect(0, 0, 785, 354)) << "the alignment keeps the client size";
    // Centred in the 785 x 354 client area: (785 - 770) / 2 = 7 and (354 - 320) / 2 = 17.
    EXPECT_EQ(img->DestRect(), Bounds(7, 17, 770, 320));

    std::vector<std::string> clicks;
    for (const char* name : {"img1", "lDescr2", "lEmail"})
        dynamic_cast<TControl*>(about->FindComponent(name))->SetOnClick([&clicks](TObject* s) {
            clicks.push_back(static_cast<TComponent*>(s)->Name());
        });
    about->Show();
    const TSurfaceId surface = about->SurfaceId();
    // The first point lies in both labels and goes to lEmail. The second is left of lEmail and the
    // third above it, so both go to lDescr2. The last one is outside the labels and reaches the
    // image.
    const TPoint points[] = {{300, 243}, {100, 243}, {300, 230}, {3, 3}};
    for (TPoint p : points) {
        display->InjectMouseDown(surface, p.X, p.Y);
        display->InjectMouseUp(surface, p.X, p.Y, TMouseButton::mbLeft, ssLeft);
    }
    EXPECT_EQ(clicks, (std::vector<std::string>{"lEmail", "lDescr2", "lDescr2", "img1"}));

    // Lets the pending paint run before the pixels are read.
    Application->ProcessMessages();
    EXPECT_EQ(display->ReadPixel(surface, 6, 16), clWhite) << "the margin around the picture";
    EXPECT_EQ(display->ReadPixel(surface, 7, 17), clBlue);
    // The picture's last pixel: 7 + 770 - 1 = 776 and 17 + 320 - 1 = 336. The check after it looks
    // one pixel further out on both axes.
    EXPECT_EQ(display->ReadPixel(surface, 776, 336), clBlue);
    EXPECT_EQ(display->ReadPixel(surface, 777, 337), clWhite);
}

} // namespace
