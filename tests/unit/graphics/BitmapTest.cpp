// Off-screen bitmaps: size, contents across resizes, copies and PNG output.
#include <filesystem>

#include "PixelTest.h"

namespace {

// Checks TBitmap by drawing through its canvas and reading the pixels back, either through the
// canvas or from the cairo surface beneath it. The cases cover new bitmaps, resizing, copying and
// PNG files. Sizes that can't be had and files that can't be written must throw.
TEST(GraphicsBitmap, NewPixelsAreOpaqueWhite) {
    TBitmap b(3, 2);
    EXPECT_EQ(b.Width(), 3);
    EXPECT_EQ(b.Height(), 2);
    EXPECT_EQ(cairo_image_surface_get_format(b.Surface()), CAIRO_FORMAT_ARGB32);
    // Cairo requires a flush before the pixel memory is read directly, since drawing may still be
    // pending.
    cairo_surface_flush(b.Surface());
    const auto* row =
        reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(b.Surface()));
    EXPECT_EQ(row[0], 0xFFFFFFFFu);
    EXPECT_TRUE(TBitmap().Empty());
    EXPECT_FALSE(b.Empty());
}

TEST(GraphicsBitmap, ResizeKeepsTheSharedPartAndTheCanvas) {
    TBitmap b(4, 4);
    TCanvas* canvas = &b.Canvas();
    b.Canvas().Font().SetHeight(-16);
    b.Canvas().Brush().SetColor(clRed);
    b.Canvas().FillRect(Rect(0, 0, 4, 4));
    b.SetSize(6, 3);
    // Callers may hold on to the canvas across a resize: the object stays and only its surface
    // changes.
    EXPECT_EQ(&b.Canvas(), canvas);
    EXPECT_EQ(b.Canvas().Font().Height(), -16);
    EXPECT_EQ(b.Canvas().Surface(), b.Surface());
    // Going from 4x4 to 6x3 keeps columns 0 to 3 red, adds columns 4 and 5 in white and drops the
    // last row.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(b.Canvas().Pixels(x, y), x < 4 ? clRed : clWhite) << x << "," << y;
    EXPECT_EQ(b.Canvas().ClipRect(), Rect(0, 0, 6, 3));
    b.SetWidth(0);
    EXPECT_TRUE(b.Empty());
}

TEST(GraphicsBitmap, AssignCopiesSizeAndPixels) {
    TBitmap source(5, 2);
    source.Canvas().SetPixels(4, 1, clBlue);
    TBitmap copy(1, 1);
    copy.Assign(source);
    EXPECT_EQ(copy.Width(), 5);
    EXPECT_EQ(copy.Height(), 2);
    EXPECT_EQ(copy.Canvas().Pixels(4, 1), clBlue);
    EXPECT_EQ(copy.Canvas().Pixels(0, 0), clWhite);
    TFont font;
    EXPECT_THROW(copy.Assign(font), EConvertError);
}

TEST(GraphicsBitmap, SavesAsPng) {
    TBitmap b(7, 5);
    b.Canvas().SetPixels(6, 4, RGB(10, 20, 30));
    const std::string path =
        (std::filesystem::temp_directory_path() / "kestavo_bitmap_test.png").string();
    b.SaveToFile(path);
    cairo_surface_t* read = cairo_image_surface_create_from_png(path.c_str());
    ASSERT_EQ(cairo_surface_status(read), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(read), 7);
    TCanvas canvas(read);
    EXPECT_EQ(canvas.Pixels(6, 4), RGB(10, 20, 30));
    EXPECT_EQ(canvas.Pixels(0, 0), clWhite);
    // The canvas lets go of the surface before the test destroys it, as the canvas itself lives
    // until the end of the scope.
    canvas.SetSurface(nullptr);
    cairo_surface_destroy(read);
    std::filesystem::remove(path);
    EXPECT_THROW(b.SaveToFile("/no/such/folder/x.png"), EInvalidOperation);
}

TEST(GraphicsBitmap, AbsurdSizeIsRefused) {
    TBitmap b(2, 2);
    // At 4 bytes a pixel this would take 40,000,000,000 bytes.
    EXPECT_THROW(b.SetSize(100000, 100000), EOutOfResources);
    EXPECT_EQ(b.Width(), 2) << "the old pixels stay";
}

} // namespace
