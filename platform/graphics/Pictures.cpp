/*
 * Loads pictures from files, memory or named resources and draws them unscaled. Every source is
 * reduced to a block of bytes that ends in a LoadFromMemory. A TGraphic decodes one known format,
 * while TPicture recognises the format from the leading bytes, creates the fitting graphic and
 * installs it through SetGraphic, which also notifies. Resource names are resolved by one
 * program-wide loader, which must be set before the first load by name.
 */
#include "platform/graphics/Pictures.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/base/Exceptions.h"
#include "platform/components/TypInfo.h"

namespace {

std::vector<unsigned char> ReadPictureFile(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in) throw EInvalidGraphic("Cannot open picture file " + fileName);
    // The extra parentheses keep this from being parsed as a function declaration. An empty file
    // gives an empty vector, left for the decoding step to refuse.
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    if (in.bad()) throw EInvalidGraphic("Cannot read picture file " + fileName);
    return bytes;
}

bool StartsWith(const void* data, std::size_t size, const char* signature, std::size_t length) {
    // The length test comes first so that memcmp never reads past short data: five bytes cannot
    // match a six-byte signature.
    return size >= length && std::memcmp(data, signature, length) == 0;
}

TPictureResourceLoader& ResourceLoader() {
    // Being local to the function, the loader is constructed on first use, so it can be set even
    // while other static objects are still being initialised.
    static TPictureResourceLoader loader;
    return loader;
}

} // namespace

void SetPictureResourceLoader(TPictureResourceLoader loader) {
    ResourceLoader() = std::move(loader);
}

std::string_view PictureResource(const std::string& name) {
    const TPictureResourceLoader& loader = ResourceLoader();
    if (!loader) throw EInvalidGraphic("No picture resources to load " + name + " from");
    // The view does not own its bytes: the loader must keep them alive until decoding is done. An
    // empty resource counts as missing.
    const std::string_view data = loader(name);
    if (data.empty()) throw EInvalidGraphic("Picture resource " + name + " not found");
    return data;
}

// ---------------------------------------------------------------------------------------------
// TGraphic

const char* TGraphic::SizeProblem(std::int64_t width, std::int64_t height) {
    if (width <= 0 || height <= 0) return "empty";
    // Both sides are checked before the product, which therefore stays small enough for 64 bits.
    // The returned words finish a message such as "0 x 5 pixels is empty".
    if (width > MaxSide || height > MaxSide || width * height > MaxPixels) return "too large";
    return nullptr;
}

TGraphic::TSurfaceHandle TGraphic::Adopt(cairo_surface_t* surface) {
    // Takes over the caller's reference. Null is accepted so that a decoder that failed before
    // creating a surface can pass on what it has.
    if (!surface) return {};
    return TSurfaceHandle(surface, cairo_surface_destroy);
}

TGraphic::TSurfaceHandle TGraphic::NewSurface(int width, int height) {
    // Adopted before the status check, so that a failed surface is released when the exception is
    // thrown.
    TSurfaceHandle surface = Adopt(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        throw EInvalidGraphic("Not enough memory for a picture of " + std::to_string(width) +
                              " x " + std::to_string(height) + " pixels");
    return surface;
}

int TGraphic::Width() const {
    cairo_surface_t* surface = Surface();
    return surface ? cairo_image_surface_get_width(surface) : 0;
}

int TGraphic::Height() const {
    cairo_surface_t* surface = Surface();
    return surface ? cairo_image_surface_get_height(surface) : 0;
}

void TGraphic::Draw(TCanvas& canvas, const TRect& dest) const {
    cairo_surface_t* surface = Surface();
    if (!surface || dest.IsEmpty()) return;
    cairo_t* cr = canvas.Cairo();
    cairo_save(cr);
    cairo_rectangle(cr, dest.Left, dest.Top, dest.Width(), dest.Height());
    // The rectangle crops and does not stretch: a 100 x 80 picture drawn into 40 x 40 shows its
    // top-left 40 x 40 pixels. A smaller picture leaves the rest of the rectangle untouched.
    cairo_clip(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_set_source_surface(cr, surface, dest.Left, dest.Top);
    cairo_paint(cr);
    cairo_restore(cr);
}

void TGraphic::LoadFromFile(const std::string& fileName) {
    const std::vector<unsigned char> bytes = ReadPictureFile(fileName);
    LoadFromMemory(bytes.data(), bytes.size());
}

void TGraphic::SetResourceName(const std::string& value) {
    const std::string_view data = PictureResource(value);
    LoadFromMemory(data.data(), data.size());
    // Recorded last, so a missing resource or a failed decode leaves the previous name in place.
    FResourceName = value;
}

KESTAVO_DEFINE_CLASS(TGraphic, TPersistent, [](auto& c) {
    c.String("ResourceName", &TGraphic::ResourceName, &TGraphic::SetResourceName);
})

// ---------------------------------------------------------------------------------------------
// TPicture

TPicture::~TPicture() = default;

void TPicture::SetGraphic(std::unique_ptr<TGraphic> value) {
    FGraphic = std::move(value);
    FResourceName.clear();
    Changed();
}

void TPicture::LoadFromMemory(const void* data, std::size_t size) {
    std::unique_ptr<TGraphic> graphic;
    if (StartsWith(data, size, "\x89PNG\r\n\x1a\n", 8))
        graphic = std::make_unique<TPngImage>();
    else if (StartsWith(data, size, "\xFF\xD8\xFF", 3))
        graphic = std::make_unique<TJpegImage>();
    else if (StartsWith(data, size, "GIF87a", 6) || StartsWith(data, size, "GIF89a", 6))
        graphic = std::make_unique<TGifImage>();
    else
        throw EInvalidGraphic("Unknown picture format");
    // Decoding happens in the new object, so data that is refused throws while the picture still
    // holds its old graphic, and no change is announced.
    graphic->LoadFromMemory(data, size);
    SetGraphic(std::move(graphic));
}

void TPicture::LoadFromFile(const std::string& fileName) {
    const std::vector<unsigned char> bytes = ReadPictureFile(fileName);
    LoadFromMemory(bytes.data(), bytes.size());
}

void TPicture::SetResourceName(const std::string& value) {
    if (value.empty()) {
        // An empty name means no picture. It must not reach the loader, whose empty answer would
        // raise an exception.
        SetGraphic(nullptr);
        return;
    }
    const std::string_view data = PictureResource(value);
    LoadFromMemory(data.data(), data.size());
    // After the load, which forgets the name of whatever the picture held before.
    FResourceName = value;
}

void TPicture::Assign(const TPersistent& source) {
    if (const auto* picture = dynamic_cast<const TPicture*>(&source)) {
        SetGraphic(picture->FGraphic ? picture->FGraphic->Clone() : nullptr);
        // Has to follow SetGraphic, which clears the name. A bare graphic, in the next branch,
        // leaves the name empty.
        FResourceName = picture->FResourceName;
    } else if (const auto* graphic = dynamic_cast<const TGraphic*>(&source)) {
        SetGraphic(graphic->Clone());
    } else {
        TPersistent::Assign(source);
    }
}

void TPicture::Changed() {
    if (FOnChange) FOnChange(this);
}

KESTAVO_DEFINE_CLASS(TPicture, TPersistent, [](auto& c) {
    // Writing this property loads the picture, so it can raise EInvalidGraphic.
    c.String("ResourceName", &TPicture::ResourceName, &TPicture::SetResourceName);
})
