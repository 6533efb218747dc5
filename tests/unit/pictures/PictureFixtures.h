// Encoders for the test pictures: each test writes the exact file it decodes, with libpng,
// libjpeg and giflib, so expectations follow from the pixels put in.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using TBytes = std::vector<unsigned char>;

struct TRgba {
    std::uint8_t R = 0, G = 0, B = 0, A = 255;
};

// Straight (not premultiplied) pixels, row by row.
struct TStraightImage {
    int Width = 0;
    int Height = 0;
    std::vector<TRgba> Pixels;
    const TRgba& At(int x, int y) const { return Pixels[std::size_t(y) * Width + x]; }
};

// The cairo pixel of a straight colour, rounded to nearest.
std::uint32_t PremultipliedPixel(const TRgba& c);

// colorType and bitDepth as libpng names them; the pixels must be representable (grey types
// take R as the grey value; palette types collect the distinct colours, alpha included).
// colourKey: the transparent colour of a grey or RGB picture.
TBytes EncodePng(const TStraightImage& image, int colorType, int bitDepth, bool interlaced,
                 std::optional<TRgba> colourKey = std::nullopt);

// components 1 (grey, from R) or 3; no chroma subsampling.
TBytes EncodeJpeg(const TStraightImage& image, int components, int quality, bool progressive);

struct TGifColor {
    std::uint8_t R = 0, G = 0, B = 0;
};

struct TGifFramePlan {
    int Left = 0, Top = 0, Width = 1, Height = 1;
    std::vector<std::uint8_t> Indexes; // Width * Height palette indexes, row by row
    bool WithControl = true;           // write a graphics control extension before it
    int Disposal = 0;                  // DISPOSAL_UNSPECIFIED ... DISPOSE_PREVIOUS
    int DelayCs = 0;
    int Transparent = -1;
    bool Interlaced = false;
    std::vector<TGifColor> LocalColors; // empty: the global table
};

struct TGifPlan {
    int Width = 1, Height = 1;
    std::vector<TGifColor> Colors; // the global table; padded to a power of two
    std::optional<int> Loop;       // a NETSCAPE2.0 extension with this count
    std::vector<TGifFramePlan> Frames;
};

TBytes EncodeGif(const TGifPlan& plan);

// The CRC of PNG chunks, for tests that patch a chunk.
std::uint32_t PngCrc(const unsigned char* data, std::size_t size);

// Pixels of an ARGB32 surface, row by row.
std::vector<std::uint32_t> SurfacePixels(cairo_surface_t* surface);
std::uint32_t SurfacePixel(cairo_surface_t* surface, int x, int y);
