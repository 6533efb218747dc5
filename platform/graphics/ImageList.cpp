/*
 * Stores images as separate ARGB32 cells of one common size and paints them onto a canvas by
 * index. Adding copies the source into a fresh cell, then runs the change handler. Enabled drawing
 * paints the stored cell directly; disabled, mask and blended drawing first derive a temporary
 * surface from it through MapPixels, rebuilt on every call and never kept. The PNG variant routes
 * additions through AddNamed to record a name, and has its own disabled look. Pixel arithmetic
 * throughout works on premultiplied channels, so white at alpha a is the value a, not 255.
 */
#include "platform/graphics/ImageList.h"

#include <algorithm>
#include <cstring>

#include "platform/base/Exceptions.h"
#include "platform/components/TypInfo.h"

namespace {

using TSurfaceHandle = std::shared_ptr<cairo_surface_t>;

TSurfaceHandle NewCell(int width, int height) {
    TSurfaceHandle cell(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height),
                        cairo_surface_destroy);
    // Cairo reports failure through an error surface, not a null pointer, so the status must be
    // asked. The handle already owns that surface and releases it when the exception leaves.
    if (cairo_surface_status(cell.get()) != CAIRO_STATUS_SUCCESS)
        throw EOutOfResources("Not enough memory for an image of " + std::to_string(width) + " x " +
                              std::to_string(height) + " pixels");
    return cell;
}

// Walks the pixels of an ARGB32 surface (premultiplied), writing what f makes of each into
// a new surface of the same size.
template <class F> TSurfaceHandle MapPixels(cairo_surface_t* image, F f) {
    const int width = cairo_image_surface_get_width(image);
    const int height = cairo_image_surface_get_height(image);
    TSurfaceHandle look = NewCell(width, height);
    // Pending drawing must reach memory before the pixels are read directly; the matching
    // mark_dirty below tells cairo that the new surface was written behind its back.
    cairo_surface_flush(image);
    const unsigned char* in = cairo_image_surface_get_data(image);
    unsigned char* out = cairo_image_surface_get_data(look.get());
    const int inStride = cairo_image_surface_get_stride(image);
    const int outStride = cairo_image_surface_get_stride(look.get());
    for (int y = 0; y < height; ++y) {
        // Strides count bytes, so rows are found on the byte pointer before the cast to whole
        // pixels.
        const auto* src = reinterpret_cast<const std::uint32_t*>(in + std::size_t(y) * inStride);
        auto* dst = reinterpret_cast<std::uint32_t*>(out + std::size_t(y) * outStride);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = src[x];
            dst[x] = f(p >> 24, (p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
        }
    }
    cairo_surface_mark_dirty(look.get());
    return look;
}

std::uint32_t Pack(unsigned a, unsigned r, unsigned g, unsigned b) {
    return (a << 24) | (r << 16) | (g << 8) | b;
}

void SetSourceColor(cairo_t* cr, TColor color) {
    const TColor rgb = ColorToRGB(color);
    cairo_set_source_rgb(cr, GetRValue(rgb) / 255.0, GetGValue(rgb) / 255.0,
                         GetBValue(rgb) / 255.0);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TCustomImageList

TCustomImageList::TCustomImageList(TComponent* AOwner) : TComponent(AOwner) {}

TCustomImageList::~TCustomImageList() = default;

void TCustomImageList::SetWidth(int value) {
    // Setting the present size again must not empty the list, so this test comes before anything
    // else.
    if (value == FWidth) return;
    if (value < 1 || value > TGraphic::MaxSide) throw EInvalidOperation("Invalid image size");
    FWidth = value;
    FImages.clear();
    Change();
}

void TCustomImageList::SetHeight(int value) {
    if (value == FHeight) return;
    if (value < 1 || value > TGraphic::MaxSide) throw EInvalidOperation("Invalid image size");
    FHeight = value;
    FImages.clear();
    Change();
}

int TCustomImageList::Add(cairo_surface_t* image) {
    TSurfaceHandle cell = NewCell(FWidth, FHeight);
    if (image) {
        cairo_t* cr = cairo_create(cell.get());
        cairo_set_source_surface(cr, image, 0, 0);
        // SOURCE replaces the cell's pixels, alpha included, instead of blending. Beyond the
        // image's edge the source is transparent: in a 16 x 16 cell, a 10 x 10 image leaves six
        // clear columns and rows, and a 32 x 32 one loses all but its top-left quarter.
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
        cairo_destroy(cr);
    }
    FImages.push_back(std::move(cell));
    Change();
    return Count() - 1;
}

int TCustomImageList::Add(const TBitmap& image) {
    // Goes through the virtual overload, so in a TPngImageList a bitmap is also recorded, under an
    // empty name.
    return Add(image.Surface());
}

void TCustomImageList::Clear() {
    FImages.clear();
    Change();
}

// The surface stays owned by the list. Callers only borrow the pointer and must not use it after
// the images are cleared.
cairo_surface_t* TCustomImageList::Image(int index) const {
    return index >= 0 && index < Count() ? FImages[std::size_t(index)].get() : nullptr;
}

void TCustomImageList::PaintLook(TCanvas& canvas, int x, int y, cairo_surface_t* look) {
    cairo_t* cr = canvas.Cairo();
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_set_source_surface(cr, look, x, y);
    cairo_paint(cr);
    cairo_restore(cr);
}

void TCustomImageList::Draw(TCanvas& canvas, int x, int y, int index, bool enabled) const {
    cairo_surface_t* image = Image(index);
    if (!image) return;
    if (enabled) {
        PaintLook(canvas, x, y, image);
        return;
    }
    // The ink is every pixel that would not come out white over white.
    TSurfaceHandle ink = MapPixels(image, [](unsigned a, unsigned r, unsigned g, unsigned b) {
        // With premultiplied channels, any channel below alpha means darker than white. Alpha 128
        // with channels of 128 is translucent white and gives no ink; with red at 100 it gives
        // ink. A clear pixel has 0 everywhere and gives none. Ink is fully opaque, whatever the
        // pixel's alpha was.
        return r < a || g < a || b < a ? 0xFF000000u : 0u;
    });
    cairo_t* cr = canvas.Cairo();
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    SetSourceColor(cr, clBtnHighlight);
    // The highlight goes down first, one pixel right and down, so that the shadow covers it where
    // they overlap and only a light rim remains. That rim can reach one pixel outside the cell.
    cairo_mask_surface(cr, ink.get(), x + 1, y + 1);
    SetSourceColor(cr, clBtnShadow);
    cairo_mask_surface(cr, ink.get(), x, y);
    cairo_restore(cr);
}

bool TCustomImageList::DrawEx(TCanvas& canvas, int index, int x, int y, int dx, int dy,
                              TColor bkColor, TColor fgColor, std::uint32_t style) const {
    cairo_surface_t* image = Image(index);
    if (!image) return false;
    // The requested extent can only shrink the drawing: for a 16-pixel cell, 5 gives 5, while 40,
    // 0 or a negative value gives 16.
    const int width = dx > 0 ? std::min(dx, FWidth) : FWidth;
    const int height = dy > 0 ? std::min(dy, FHeight) : FHeight;

    TSurfaceHandle look;
    // ILD_MASK takes precedence over the blends, and below, ILD_BLEND50 over ILD_BLEND25. Without
    // any of them the look stays null and the stored cell is painted.
    if (style & ILD_MASK) {
        look = MapPixels(image, [](unsigned a, unsigned, unsigned, unsigned) {
            return a ? 0xFF000000u : 0xFFFFFFFFu;
        });
    } else if (style & (ILD_BLEND25 | ILD_BLEND50)) {
        // Quarters of the foreground mixed in: one for 25%, two for 50%.
        const unsigned k = (style & ILD_BLEND50) ? 2 : 1;
        if (fgColor == clNone) {
            look = MapPixels(image, [k](unsigned a, unsigned r, unsigned g, unsigned b) {
                // Alpha is scaled along with the colours, as premultiplied pixels need; fading
                // colour alone would darken the image instead of making it translucent. Adding 2
                // rounds to nearest: 200 becomes 150 at 25% and 100 at 50%.
                auto fade = [k](unsigned c) { return (c * (4 - k) + 2) / 4; };
                return Pack(fade(a), fade(r), fade(g), fade(b));
            });
        } else {
            const TColor fg = ColorToRGB(fgColor == clDefault ? clHighlight : fgColor);
            look = MapPixels(image, [k, fg](unsigned a, unsigned r, unsigned g, unsigned b) {
                // The tint is premultiplied by the pixel's own alpha to match the cell's channels,
                // and that alpha is kept, so the image's outline does not change. For an opaque
                // pixel, 100 mixed with a tint of 200 gives 125 at 25% and 150 at 50%.
                const std::uint32_t tint =
                    TGraphic::Premultiplied(GetRValue(fg), GetGValue(fg), GetBValue(fg), a);
                auto mix = [k](unsigned c, unsigned t) { return (c * (4 - k) + t * k + 2) / 4; };
                return Pack(a, mix(r, (tint >> 16) & 0xFF), mix(g, (tint >> 8) & 0xFF),
                            mix(b, tint & 0xFF));
            });
        }
    }

    cairo_t* cr = canvas.Cairo();
    cairo_save(cr);
    cairo_rectangle(cr, x, y, width, height);
    // cairo_paint fills the whole clip, so this is what confines both the background and the image
    // to the requested part.
    cairo_clip(cr);
    if (!(style & (ILD_TRANSPARENT | ILD_MASK)) && bkColor != clNone && bkColor != clDefault) {
        SetSourceColor(cr, bkColor);
        cairo_paint(cr);
    }
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_set_source_surface(cr, look ? look.get() : image, x, y);
    cairo_paint(cr);
    cairo_restore(cr);
    return true;
}

void TCustomImageList::Change() {
    if (FOnChange) FOnChange(this);
}

KESTAVO_DEFINE_CLASS(TCustomImageList, TComponent, [](auto& c) {
    c.Factory();
    c.Integer("Width", &TCustomImageList::Width, &TCustomImageList::SetWidth);
    c.Integer("Height", &TCustomImageList::Height, &TCustomImageList::SetHeight);
})

// ---------------------------------------------------------------------------------------------
// TPngImageList

TPngImageList::TPngImageList(TComponent* AOwner) : TCustomImageList(AOwner) {}

int TPngImageList::AddPng(const std::string& name, const TPngImage& png) {
    // A picture without a surface still takes an index and its name, with an empty cell.
    return AddNamed(name, png.Surface());
}

int TPngImageList::Add(cairo_surface_t* image) {
    return AddNamed(std::string(), image);
}

// The name goes in first, so that change handlers already find it.
int TPngImageList::AddNamed(const std::string& name, cairo_surface_t* image) {
    FNames.push_back(name);
    try {
        return TCustomImageList::Add(image);
    } catch (...) {
        FNames.pop_back();
        throw;
    }
}

void TPngImageList::Clear() {
    // Names go before the base call because that call runs the change handler, which then finds
    // both names and images gone.
    FNames.clear();
    TCustomImageList::Clear();
}

const std::string& TPngImageList::PngName(int index) const {
    if (index < 0 || index >= Count())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return FNames[std::size_t(index)];
}

void TPngImageList::SetPngImages(const std::vector<std::string>& names) {
    std::vector<TPngImage> pngs(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) pngs[i].SetResourceName(names[i]);
    Clear();
    // The change handler runs once for the clearing and once more per picture, so three names mean
    // four calls. Cells are copies, so the decoded pictures can go when this returns.
    for (std::size_t i = 0; i < names.size(); ++i) AddPng(names[i], pngs[i]);
}

void TPngImageList::Draw(TCanvas& canvas, int x, int y, int index, bool enabled) const {
    cairo_surface_t* image = Image(index);
    if (!image) return;
    if (enabled) {
        PaintLook(canvas, x, y, image);
        return;
    }
    // Grey by luminance, then halfway to white; in premultiplied terms white is the alpha
    // itself, so the result never exceeds it.
    TSurfaceHandle look = MapPixels(image, [](unsigned a, unsigned r, unsigned g, unsigned b) {
        // The weights add up to 256, so the shift divides by their sum, and 128 rounds. Opaque
        // pure red gives grey 77, which the next line lifts to 166, midway to 255.
        const unsigned grey = (77 * r + 150 * g + 29 * b + 128) >> 8;
        const unsigned light = (grey + a + 1) >> 1;
        return Pack(a, light, light, light);
    });
    PaintLook(canvas, x, y, look.get());
}

KESTAVO_DEFINE_CLASS(TPngImageList, TCustomImageList, [](auto& c) {
    c.Factory();
    c.Strings("PngImages", &TPngImageList::SetPngImages);
})

void RegisterPictureClasses() {
    // Bases are listed ahead of the classes derived from them; a new picture or image list class
    // belongs here too.
    TGraphic::StaticClassInfo();
    TPngImage::StaticClassInfo();
    TJpegImage::StaticClassInfo();
    TGifImage::StaticClassInfo();
    TPicture::StaticClassInfo();
    TCustomImageList::StaticClassInfo();
    TPngImageList::StaticClassInfo();
}
