/*
 * Tests how TPicture chooses a graphic class from file bytes, survives a failed load, copies from
 * other pictures and graphics, and announces changes. The files are encoded on the spot from a
 * two-pixel image. The fixture records the sender of each change event, so a test can check both
 * who sent it and how many there were. The last test reaches the classes by name through the class
 * registry instead.
 */
#include <png.h>

#include <gtest/gtest.h>

#include <memory>

#include "platform/components/TypInfo.h"
#include "platform/graphics/ImageList.h"
#include "platform/graphics/Pictures.h"
#include "tests/unit/pictures/PictureFixtures.h"

namespace {

const TStraightImage TwoByOne{2, 1, {{9, 8, 7, 255}, {6, 5, 4, 255}}};

// Frames alternate in their first pixel: frame 0 has indexes 0, 1 and frame 1 has 1, 1. The loop
// count is 0, which means endless.
TBytes GifFile(int frames) {
    TGifPlan plan{2, 1, {{9, 8, 7}, {6, 5, 4}}, 0, {}};
    for (int i = 0; i < frames; ++i) {
        TGifFramePlan frame;
        frame.Width = 2;
        frame.Indexes = {std::uint8_t(i % 2), 1};
        plan.Frames.push_back(frame);
    }
    return EncodeGif(plan);
}

class PictureHolder : public ::testing::Test {
protected:
    void SetUp() override {
        Picture.SetOnChange([this](TObject* sender) { Senders.push_back(sender); });
    }
    TPicture Picture;
    std::vector<TObject*> Senders;
};

} // namespace

TEST_F(PictureHolder, PicksTheDecoderBySignature) {
    struct {
        TBytes File;
        std::function<bool(TGraphic*)> IsRightClass;
    } cases[] = {
        {EncodePng(TwoByOne, PNG_COLOR_TYPE_RGB, 8, false),
         [](TGraphic* g) { return dynamic_cast<TPngImage*>(g) != nullptr; }},
        {EncodeJpeg(TwoByOne, 3, 90, false),
         [](TGraphic* g) { return dynamic_cast<TJpegImage*>(g) != nullptr; }},
        {GifFile(1), [](TGraphic* g) { return dynamic_cast<TGifImage*>(g) != nullptr; }},
    };
    for (const auto& c : cases) {
        // Each load must announce itself exactly once, with the picture and not its inner graphic
        // as the sender, so earlier entries are dropped.
        Senders.clear();
        Picture.LoadFromMemory(c.File.data(), c.File.size());
        EXPECT_TRUE(c.IsRightClass(Picture.Graphic())) << Picture.Graphic()->ClassName();
        EXPECT_EQ(Picture.Width(), 2);
        EXPECT_EQ(Picture.Height(), 1);
        EXPECT_EQ(Senders, std::vector<TObject*>{&Picture});
    }
}

TEST_F(PictureHolder, AFailedLoadChangesNothing) {
    const TBytes png = EncodePng(TwoByOne, PNG_COLOR_TYPE_RGB, 8, false);
    Picture.LoadFromMemory(png.data(), png.size());
    // Comparing this pointer later shows that the old graphic object itself survived, not merely
    // an equal one.
    TGraphic* before = Picture.Graphic();
    Senders.clear();

    const unsigned char bmp[] = {'B', 'M', 0, 0, 0, 0};
    EXPECT_THROW(Picture.LoadFromMemory(bmp, sizeof bmp), EInvalidGraphic);
    // The signature takes 8 bytes and the IHDR chunk 25, so 40 bytes end inside the header of the
    // next chunk. The decoder is recognised, but there are no pixels to read.
    const TBytes cut(png.begin(), png.begin() + 40);
    EXPECT_THROW(Picture.LoadFromMemory(cut.data(), cut.size()), EInvalidGraphic);
    EXPECT_EQ(Picture.Graphic(), before);
    EXPECT_TRUE(Senders.empty());
}

TEST_F(PictureHolder, AssignCopiesTheGraphic) {
    const TBytes gif = GifFile(2);
    TPicture source;
    source.LoadFromMemory(gif.data(), gif.size());
    // A frame other than the first shows whether the assignment carries the current frame over.
    static_cast<TGifImage*>(source.Graphic())->SetFrameIndex(1);

    Picture.Assign(source);
    ASSERT_NE(Picture.Graphic(), nullptr);
    ASSERT_NE(Picture.Graphic(), source.Graphic());
    auto* copy = static_cast<TGifImage*>(Picture.Graphic());
    EXPECT_EQ(copy->FrameCount(), 2);
    EXPECT_EQ(copy->FrameIndex(), 1);
    copy->SetFrameIndex(0);
    EXPECT_EQ(static_cast<TGifImage*>(source.Graphic())->FrameIndex(), 1)
        << "the copy animates on its own";
    // A single entry, so moving the copy to another frame added none.
    EXPECT_EQ(Senders, std::vector<TObject*>{&Picture});

    // Assigning an empty picture drops the graphic instead of keeping the old one.
    Picture.Assign(TPicture());
    EXPECT_EQ(Picture.Graphic(), nullptr);
    TPngImage png;
    const TBytes file = EncodePng(TwoByOne, PNG_COLOR_TYPE_RGB, 8, false);
    png.LoadFromMemory(file.data(), file.size());
    Picture.Assign(png);
    ASSERT_NE(dynamic_cast<TPngImage*>(Picture.Graphic()), nullptr);
    // Equal surface pointers mean that the new graphic object refers to the same pixels as the
    // original.
    EXPECT_EQ(Picture.Graphic()->Surface(), png.Surface()) << "decoded pixels are shared";
    // A font is no picture source, so the assignment is refused with a conversion error.
    EXPECT_THROW(Picture.Assign(TFont()), EConvertError);
}

TEST(PictureClasses, AreRegisteredForFormDescriptions) {
    // Comes first because the lookups below go by registered name.
    RegisterPictureClasses();
    for (const char* name : {"TGraphic", "TPngImage", "TJpegImage", "TGifImage", "TPicture"})
        EXPECT_NE(FindClass(name), nullptr) << name;
    TPicture picture;
    EXPECT_EQ(picture.ClassName(), "TPicture");

    const TClassInfo* cls = FindClass("TPngImageList");
    ASSERT_NE(cls, nullptr);
    ASSERT_TRUE(cls->Create);
    // Created without an owner, so the unique_ptr is responsible for deleting it.
    std::unique_ptr<TComponent> list(cls->Create(nullptr));
    auto* images = dynamic_cast<TPngImageList*>(list.get());
    ASSERT_NE(images, nullptr);
    EXPECT_TRUE(cls->InheritsFrom(*FindClass("TCustomImageList")));
    cls->FindProperty("Width")->SetOrdinal(images, 85);
    // The lower-case name must find the same property, as the read through "Height" below
    // confirms.
    cls->FindProperty("height")->SetOrdinal(images, 48);
    EXPECT_EQ(images->Width(), 85);
    EXPECT_EQ(images->Height(), 48);
    EXPECT_EQ(cls->FindProperty("Height")->GetOrdinal(images), 48);
}
