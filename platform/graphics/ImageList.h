// Image lists: rows of same-sized images that toolbars, buttons and tabs draw by index.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Colors.h"
#include "platform/components/Classes.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Pictures.h"

// Drawing styles of DrawEx, as the common controls number them.
enum : std::uint32_t {
    ILD_NORMAL = 0x00,
    ILD_TRANSPARENT = 0x01, // never fill the transparent parts, whatever the background colour
    ILD_BLEND25 = 0x02,     // mix 25% of the foreground colour into the image
    ILD_BLEND50 = 0x04,     // mix 50% of it
    ILD_MASK = 0x10,        // draw the mask: black where the image is, white where it is not
};

class TCustomImageList : public TComponent {
    KESTAVO_CLASS_INFO
public:
    explicit TCustomImageList(TComponent* AOwner);
    ~TCustomImageList() override;

    // The size of every image. Changing it empties the list; sizes below 1 or beyond
    // TGraphic::MaxSide raise EInvalidOperation.
    int Width() const { return FWidth; }
    void SetWidth(int value);
    int Height() const { return FHeight; }
    void SetHeight(int value);
    int Count() const { return static_cast<int>(FImages.size()); }

    // Appends a copy of the image, placed at the top-left of a cell of the list's size
    // (cropped when larger, transparent around it when smaller; nullptr adds an empty cell).
    // Returns the new image's index.
    virtual int Add(cairo_surface_t* image);
    int Add(const TBitmap& image);
    virtual void Clear();

    // Draws the image with its top-left corner at (x, y), composited over the canvas.
    // Disabled, the image's dark parts (all that is not white or transparent) are embossed
    // in the button highlight and shadow colours, as classic disabled glyphs look.
    // An index out of range draws nothing.
    virtual void Draw(TCanvas& canvas, int x, int y, int index, bool enabled = true) const;
    // The common controls' drawing. dx, dy: how much of the image to draw from its top-left
    // corner, 0 for all of it. bkColor fills the transparent parts (clNone or clDefault: they
    // stay transparent). fgColor is what ILD_BLEND25/50 mix in: clDefault the highlight
    // colour, clNone the canvas itself (the image is drawn that much translucent).
    // Returns false, drawing nothing, for an index out of range.
    bool DrawEx(TCanvas& canvas, int index, int x, int y, int dx, int dy, TColor bkColor,
                TColor fgColor, std::uint32_t style) const;

    // Called after each change of the images or of their size.
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent value) { FOnChange = std::move(value); }

protected:
    using TSurfaceHandle = std::shared_ptr<cairo_surface_t>;
    // The image at the index, or nullptr out of range.
    cairo_surface_t* Image(int index) const;
    // Paints a look of an image (a surface of the list's size) with its top-left at (x, y).
    static void PaintLook(TCanvas& canvas, int x, int y, cairo_surface_t* look);
    void Change();

private:
    int FWidth = 16;
    int FHeight = 16;
    std::vector<TSurfaceHandle> FImages;
    TNotifyEvent FOnChange;
};

// An image list of PNG pictures with alpha, each under a name. Its disabled look is the
// picture in grey, lightened halfway to white, with its alpha kept.
class TPngImageList : public TCustomImageList {
    KESTAVO_CLASS_INFO
public:
    explicit TPngImageList(TComponent* AOwner);

    using TCustomImageList::Add;
    int AddPng(const std::string& name, const TPngImage& png);
    int Add(cairo_surface_t* image) override;
    void Clear() override;
    // The name the picture was added under ("" for images added without one); an index out
    // of range raises EListError.
    const std::string& PngName(int index) const;

    // The names of the images, in order. Setting it fills the list with the program's PNG
    // picture resources of those names (see SetPictureResourceLoader); it decodes them all
    // before it empties the list, so a missing or broken one leaves the list as it was. Form
    // descriptions write it after Width and Height, which empty the list when they change.
    const std::vector<std::string>& PngImages() const { return FNames; }
    void SetPngImages(const std::vector<std::string>& names);

    void Draw(TCanvas& canvas, int x, int y, int index, bool enabled = true) const override;

private:
    int AddNamed(const std::string& name, cairo_surface_t* image);

    std::vector<std::string> FNames;
};
