// Pictures named by resource: the picture holder, a graphic of a fixed format and the PNG
// image list load through the loader the program installs, and a name that cannot be loaded
// leaves what was there.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/graphics/ImageList.h"
#include "platform/graphics/Pictures.h"
#include "resources/Resources.h"
#include "tests/unit/pictures/PictureFixtures.h"

namespace {

class PictureResourcesFixture : public ::testing::Test {
protected:
    void SetUp() override { InstallPictureResources(); }
    // The loader is global, so it is taken out again; after AddResources it also holds a pointer
    // to this fixture.
    void TearDown() override { SetPictureResourceLoader(nullptr); }

    // Serves the program's resources and, besides them, the given ones.
    void AddResources(std::map<std::string, TBytes> extra) {
        // The map is filled first because the loader returns views into its bytes. FExtra
        // therefore has to stay unchanged while a load may run. A name found here hides the
        // program's resource of that name.
        FExtra = std::move(extra);
        SetPictureResourceLoader([this](const std::string& name) -> std::string_view {
            if (auto it = FExtra.find(name); it != FExtra.end())
                return {reinterpret_cast<const char*>(it->second.data()), it->second.size()};
            return FindResource(name);
        });
    }

private:
    std::map<std::string, TBytes> FExtra;
};

// Read image by image, as a check on PngImages(), which answers the names as one list.
std::vector<std::string> Names(const TPngImageList& list) {
    std::vector<std::string> names;
    for (int i = 0; i < list.Count(); ++i) names.push_back(list.PngName(i));
    return names;
}

const std::vector<std::string> ToolbarNames = {"gallery", "start", "howto", "buy", "about"};

} // namespace

TEST_F(PictureResourcesFixture, PictureTakesTheFormatOfTheResourceAndKeepsItsName) {
    TPicture picture;
    picture.SetResourceName("banner");
    // Nothing asked for a JPEG: the holder picks the graphic's class from the bytes.
    ASSERT_NE(dynamic_cast<TJpegImage*>(picture.Graphic()), nullptr);
    EXPECT_EQ(picture.Width(), 770);
    EXPECT_EQ(picture.ResourceName(), "banner");

    TPicture copy;
    copy.Assign(picture);
    EXPECT_EQ(copy.ResourceName(), "banner");

    picture.SetGraphic(std::make_unique<TPngImage>());
    EXPECT_EQ(picture.ResourceName(), "") << "the name outlived the picture it named";
    copy.SetResourceName("");
    EXPECT_EQ(copy.Graphic(), nullptr);
}

TEST_F(PictureResourcesFixture, NameThatCannotBeLoadedLeavesThePictureAsItWas) {
    // Begins with the PNG signature and ends inside the first chunk, so it is found and
    // recognised, and fails only in decoding; nosuch fails already at the lookup.
    AddResources({{"broken", TBytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0}}});
    TPicture picture;
    picture.SetResourceName("gallery");
    for (const char* name : {"nosuch", "broken"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(picture.SetResourceName(name), EInvalidGraphic);
        EXPECT_EQ(picture.ResourceName(), "gallery");
        EXPECT_EQ(picture.Width(), 85);
    }
}

TEST_F(PictureResourcesFixture, WithoutALoaderNoNameLoads) {
    // Undoes SetUp. The name itself is good, so only the missing loader can cause the errors.
    SetPictureResourceLoader(nullptr);
    TPicture picture;
    EXPECT_THROW(picture.SetResourceName("gallery"), EInvalidGraphic);
    TPngImageList list(nullptr);
    EXPECT_THROW(list.SetPngImages({"gallery"}), EInvalidGraphic);
}

// An animation control holds a GIF, not a picture of any format.
TEST_F(PictureResourcesFixture, GraphicLoadsOnlyAResourceOfItsOwnFormat) {
    TGifImage gif;
    gif.SetResourceName("loading");
    EXPECT_EQ(gif.FrameCount(), 18);
    EXPECT_EQ(gif.ResourceName(), "loading");
    // gallery exists but is a PNG, so the lookup succeeds and the format is what stops it. Frames
    // and name of the earlier GIF both stay.
    EXPECT_THROW(gif.SetResourceName("gallery"), EInvalidGraphic);
    EXPECT_EQ(gif.FrameCount(), 18);
    EXPECT_EQ(gif.ResourceName(), "loading");
}

TEST_F(PictureResourcesFixture, PngImageListHoldsTheNamedPicturesInOrder) {
    TPngImageList list(nullptr);
    list.SetWidth(85);
    list.SetHeight(85);
    list.SetPngImages(ToolbarNames);
    EXPECT_EQ(Names(list), ToolbarNames);
    EXPECT_EQ(list.PngImages(), ToolbarNames);

    // Two names after five: appending would leave seven.
    list.SetPngImages({"about", "gallery"});
    EXPECT_EQ(Names(list), (std::vector<std::string>{"about", "gallery"}))
        << "setting the names replaces the images";
}

TEST_F(PictureResourcesFixture, PngImageListKeepsItsImagesWhenANameFails) {
    AddResources(
        {{"red", EncodePng({2, 2, std::vector<TRgba>(4, TRgba{255, 0, 0, 255})}, 6, 8, false)}});
    TPngImageList list(nullptr);
    list.SetPngImages({"red", "gallery"});
    int changes = 0;
    // Attached after the first load, so only the failing calls could be counted.
    list.SetOnChange([&changes](TObject*) { ++changes; });
    // Missing, and there but not a PNG.
    for (const char* bad : {"nosuch", "banner"}) {
        SCOPED_TRACE(bad);
        // The good name comes first: a list that replaced its images one at a time would have lost
        // red before reaching the bad name.
        EXPECT_THROW(list.SetPngImages({"about", bad}), EInvalidGraphic);
        EXPECT_EQ(Names(list), (std::vector<std::string>{"red", "gallery"}));
    }
    EXPECT_EQ(changes, 0);
}
