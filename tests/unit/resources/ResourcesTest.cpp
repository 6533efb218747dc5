// The resources the build embeds: every picture decodes at the size its form expects, the
// animation plays as the loading page needs it, and lookups go by name alone.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/graphics/Pictures.h"
#include "resources/Resources.h"

namespace {

struct TEmbeddedPicture {
    const char* Name;
    // A pointer to the function, not the class info itself, so nothing is asked for until a test
    // runs and static initialisation order does not matter.
    const TClassInfo& (*Format)();
    int Width;
    int Height;
};

const TEmbeddedPicture EmbeddedPictures[] = {
    {"gallery", &TPngImage::StaticClassInfo, 85, 85},
    {"start", &TPngImage::StaticClassInfo, 85, 85},
    {"howto", &TPngImage::StaticClassInfo, 85, 85},
    {"buy", &TPngImage::StaticClassInfo, 85, 85},
    {"about", &TPngImage::StaticClassInfo, 85, 85},
    {"loading", &TGifImage::StaticClassInfo, 128, 128},
    {"banner", &TJpegImage::StaticClassInfo, 770, 320},
};

std::uint32_t Pixel(cairo_surface_t* surface, int x, int y) {
    // Cairo requires a flush before the pixels are read directly. Rows lie a stride apart, counted
    // in bytes and possibly wider than the pixels, so the row is found in bytes and only then read
    // as 32-bit words.
    cairo_surface_flush(surface);
    const unsigned char* row =
        cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    return reinterpret_cast<const std::uint32_t*>(row)[x];
}

// Height and stride are compared first, so that memcmp covers the same number of bytes in both
// buffers and stays inside each.
bool SamePixels(cairo_surface_t* a, cairo_surface_t* b) {
    const int height = cairo_image_surface_get_height(a);
    const int stride = cairo_image_surface_get_stride(a);
    return height == cairo_image_surface_get_height(b) &&
           stride == cairo_image_surface_get_stride(b) &&
           std::memcmp(cairo_image_surface_get_data(a), cairo_image_surface_get_data(b),
                       std::size_t(height) * stride) == 0;
}

} // namespace

TEST(EmbeddedResources, EveryPictureDecodesInItsFormatAtItsSize) {
    for (const TEmbeddedPicture& expected : EmbeddedPictures) {
        SCOPED_TRACE(expected.Name);
        const std::string_view data = FindResource(expected.Name);
        // A missing resource gives an empty view, which would otherwise turn up as a decoding
        // error.
        ASSERT_FALSE(data.empty());
        TPicture picture;
        picture.LoadFromMemory(data.data(), data.size());
        // The class info is compared by address. TPicture chose the class from the data, so a file
        // of the wrong format under the right name fails here.
        EXPECT_EQ(picture.Graphic()->ClassType(), &expected.Format());
        EXPECT_EQ(picture.Width(), expected.Width);
        EXPECT_EQ(picture.Height(), expected.Height);
    }
}

// The toolbar shows its own background around and through the pictures.
TEST(EmbeddedResources, ToolbarPicturesAreOpaqueShapesOnTransparentGround) {
    for (const char* name : {"gallery", "start", "howto", "buy", "about"}) {
        SCOPED_TRACE(name);
        const std::string_view data = FindResource(name);
        TPngImage png;
        png.LoadFromMemory(data.data(), data.size());
        // Indexes run from 0 to 84, which makes 42 the exact middle. The shift leaves the top
        // byte, the alpha.
        for (auto [x, y] : {std::pair{0, 0}, {84, 0}, {0, 84}, {84, 84}})
            EXPECT_EQ(Pixel(png.Surface(), x, y) >> 24, 0u) << "corner " << x << ", " << y;
        EXPECT_EQ(Pixel(png.Surface(), 42, 42) >> 24, 255u) << "centre";
    }
}

TEST(EmbeddedResources, LoadingAnimationTurnsOnWhiteIn18FramesOf60msForEver) {
    const std::string_view data = FindResource("loading");
    TGifImage gif;
    gif.LoadFromMemory(data.data(), data.size());
    // One turn takes 18 * 60 = 1080 ms; a loop count of 0 stands for repeating without end.
    ASSERT_EQ(gif.FrameCount(), 18);
    EXPECT_EQ(gif.LoopCount(), 0);
    for (int i = 0; i < gif.FrameCount(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        EXPECT_EQ(gif.FrameDelay(i), 60);
        EXPECT_EQ(Pixel(gif.Frame(i), 0, 0), 0xFFFFFFFFu);
        // The remainder pairs the last frame with the first (17 + 1 gives 0), so the animation may
        // not pause where it starts over either.
        EXPECT_FALSE(SamePixels(gif.Frame(i), gif.Frame((i + 1) % gif.FrameCount())))
            << "the next frame shows the same picture";
    }
}

TEST(EmbeddedResources, FormDescriptionsAreThereByTheirFormsNames) {
    // 24 and 26 are the lengths of the compared texts. A missing resource fails the comparison
    // without an exception, as substr from 0 is valid on an empty view.
    EXPECT_EQ(FindResource("frmMain").substr(0, 24), "object frmMain: TfrmMain");
    EXPECT_EQ(FindResource("dlgAbout").substr(0, 26), "object dlgAbout: TdlgAbout");
}

TEST(ResourceNames, AreFileNamesWithoutExtensionInAnyCase) {
    const std::string_view gallery = FindResource("gallery");
    struct TCase {
        const char* Name;
        bool Found;
    };
    const TCase cases[] = {
        {"gallery", true}, {"GALLERY", true},   {"Gallery", true}, {"gallery.png", false},
        {"galler", false}, {"gallery ", false}, {"", false},       {"pictures/gallery", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.Name + "\"");
        const std::string_view found = FindResource(c.Name);
        if (c.Found) {
            // Same address, not just same content: each spelling leads to the one embedded copy.
            EXPECT_EQ(found.data(), gallery.data());
            EXPECT_EQ(found.size(), gallery.size());
        } else {
            EXPECT_TRUE(found.empty());
        }
    }
}

// FindResource answers a missing name with an empty view; ResourceData raises instead, and its
// message carries the name as asked for.
TEST(ResourceData, AnswersTheResourceAndRaisesNamingAMissingOne) {
    EXPECT_EQ(ResourceData("dlgAbout").data(), FindResource("dlgAbout").data());
    try {
        ResourceData("frmMissing");
        FAIL() << "no error for a missing resource";
    } catch (const EResNotFound& e) {
        EXPECT_EQ(e.Message(), "Resource frmMissing not found");
    }
}
