// Pictures decoded from PNG, JPEG and GIF files into cairo image surfaces (premultiplied
// ARGB32), and the picture holder that forms and image controls keep them in.
//
// Decoded pixels never change afterwards, so copies of a picture share its surfaces.
// Every decoder treats its input as hostile: a corrupt, truncated or absurdly large file
// raises EInvalidGraphic and leaves the picture as it was.
#pragma once

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Types.h"
#include "platform/components/Classes.h"
#include "platform/graphics/Graphics.h"

class TGraphic : public TPersistent {
    KESTAVO_CLASS_INFO
public:
    // Pictures wider or higher than this are refused outright.
    static constexpr int MaxSide = 16384;
    // The most pixels one picture may decode to, all frames of an animation together
    // (256 MiB of ARGB32), and the most frames an animation may have.
    static constexpr std::int64_t MaxPixels = 64 * 1024 * 1024;
    static constexpr int MaxFrames = 4096;

    // What is wrong with a picture size (empty, beyond MaxSide or MaxPixels), or nullptr.
    static const char* SizeProblem(std::int64_t width, std::int64_t height);
    // One cairo pixel from straight colour and alpha, each 0..255, rounded to nearest.
    static std::uint32_t Premultiplied(unsigned r, unsigned g, unsigned b, unsigned a) {
        auto mul = [a](unsigned c) {
            const unsigned t = c * a + 128;
            return (t + (t >> 8)) >> 8;
        };
        return (a << 24) | (mul(r) << 16) | (mul(g) << 8) | mul(b);
    }

    // The image that Draw paints (an animation's current frame), or nullptr when empty.
    virtual cairo_surface_t* Surface() const = 0;
    int Width() const;
    int Height() const;
    bool Empty() const { return Surface() == nullptr; }

    // Paints the picture at its own size with its top-left corner at dest's, clipped to dest;
    // transparent and translucent pixels are composited over what the canvas holds.
    virtual void Draw(TCanvas& canvas, const TRect& dest) const;

    // Replaces the picture with the decoded file; on failure it raises EInvalidGraphic and
    // the picture keeps its previous content.
    virtual void LoadFromMemory(const void* data, std::size_t size) = 0;
    void LoadFromFile(const std::string& fileName);

    // Form descriptions name their pictures: setting the name loads the program's picture
    // resource of that name, which must be in this graphic's format; the getter answers the
    // name the graphic was last loaded by in this way.
    const std::string& ResourceName() const { return FResourceName; }
    void SetResourceName(const std::string& value);

    // A copy that shares the decoded pixels.
    virtual std::unique_ptr<TGraphic> Clone() const = 0;

protected:
    using TSurfaceHandle = std::shared_ptr<cairo_surface_t>;
    // Takes over one reference of the surface.
    static TSurfaceHandle Adopt(cairo_surface_t* surface);
    // A cleared ARGB32 surface; raises EInvalidGraphic when it cannot be made.
    static TSurfaceHandle NewSurface(int width, int height);

private:
    std::string FResourceName;
};

class TPngImage : public TGraphic {
    KESTAVO_CLASS_INFO
public:
    cairo_surface_t* Surface() const override { return FSurface.get(); }
    // Palette, grey, 16-bit, interlaced and transparent-colour PNGs all become ARGB32;
    // gamma is not applied, so stored values come out unchanged.
    void LoadFromMemory(const void* data, std::size_t size) override;
    std::unique_ptr<TGraphic> Clone() const override;

private:
    TSurfaceHandle FSurface;
};

class TJpegImage : public TGraphic {
    KESTAVO_CLASS_INFO
public:
    cairo_surface_t* Surface() const override { return FSurface.get(); }
    // Colour and greyscale JPEGs, baseline or progressive; the data must be complete and
    // clean (libjpeg's recoverable warnings count as corruption).
    void LoadFromMemory(const void* data, std::size_t size) override;
    std::unique_ptr<TGraphic> Clone() const override;

private:
    TSurfaceHandle FSurface;
};

// An animated (or still) GIF, decoded at once into full-size frames: each frame is the
// logical screen as it looks after that frame was drawn over what the earlier frames and
// their disposal left, starting from a transparent screen.
class TGifImage : public TGraphic {
    KESTAVO_CLASS_INFO
public:
    cairo_surface_t* Surface() const override;
    void LoadFromMemory(const void* data, std::size_t size) override;
    std::unique_ptr<TGraphic> Clone() const override;

    int FrameCount() const { return static_cast<int>(FFrames.size()); }
    // The composited frame; an index out of range raises EListError, as does FrameDelay's.
    cairo_surface_t* Frame(int index) const;
    // How long the frame stays up, in milliseconds; 0 when the file gives no delay, which
    // leaves the pace to whoever animates it.
    int FrameDelay(int index) const;
    // How many times the animation plays: 0 for ever; without a loop extension, once.
    int LoopCount() const { return FLoopCount; }
    // The frame that Surface and Draw show.
    int FrameIndex() const { return FFrameIndex; }
    void SetFrameIndex(int value);

private:
    struct TFrame {
        TSurfaceHandle Surface;
        int Delay = 0;
    };
    void CheckFrameIndex(int index) const;

    std::vector<TFrame> FFrames;
    int FLoopCount = 1;
    int FFrameIndex = 0;
};

// Holds one picture of any of the formats, as a nested property of image controls.
class TPicture : public TPersistent {
    KESTAVO_CLASS_INFO
public:
    TPicture() = default;
    ~TPicture() override;

    // The held picture, or nullptr.
    TGraphic* Graphic() const { return FGraphic.get(); }
    void SetGraphic(std::unique_ptr<TGraphic> value);
    int Width() const { return FGraphic ? FGraphic->Width() : 0; }
    int Height() const { return FGraphic ? FGraphic->Height() : 0; }

    // Picks the format by the file's signature; an unknown one raises EInvalidGraphic.
    void LoadFromMemory(const void* data, std::size_t size);
    void LoadFromFile(const std::string& fileName);

    // Takes a copy of another picture's graphic, or of a graphic itself.
    void Assign(const TPersistent& source) override;

    // The program's picture resource the picture holds, in whichever format it is; setting
    // it loads the picture (an empty name empties it). Any other change of the picture
    // clears it.
    const std::string& ResourceName() const { return FResourceName; }
    void SetResourceName(const std::string& value);

    // Called after each change of the held picture.
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent value) { FOnChange = std::move(value); }

private:
    void Changed();

    std::unique_ptr<TGraphic> FGraphic;
    std::string FResourceName;
    TNotifyEvent FOnChange;
};

// Where pictures named by form descriptions come from. The class library cannot know the
// program's resources, so the program installs a loader that answers the bytes of a named
// resource, or an empty view when it has none; the bytes must outlive the program's forms.
using TPictureResourceLoader = std::function<std::string_view(const std::string& name)>;
void SetPictureResourceLoader(TPictureResourceLoader loader);
// The bytes of a picture resource; EInvalidGraphic when no loader is installed or it has no
// resource of that name.
std::string_view PictureResource(const std::string& name);

// Enters the picture and image-list classes in the class registry.
void RegisterPictureClasses();
