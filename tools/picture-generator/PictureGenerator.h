// The picture generator: draws the program's built-in pictures with cairo and writes them in
// the formats the forms expect. Its output is committed, so every drawing must come out the
// same bytes on every run: no text from installed fonts, no time stamps, no randomness.
#pragma once

#include <cairo.h>

#include <memory>
#include <string>
#include <vector>

using TSurface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using TContext = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

// A cleared ARGB32 surface; throws std::runtime_error when cairo cannot make it.
TSurface NewSurface(int width, int height);
TContext NewContext(cairo_surface_t* surface);

// A straight (not premultiplied) colour, each channel 0..1.
struct TRgb {
    double R, G, B;
};
void SetSource(cairo_t* cr, TRgb color, double alpha = 1.0);
TRgb Mix(TRgb a, TRgb b, double t);

// Writers; each throws std::runtime_error naming the file when it cannot write it.
void WritePng(cairo_surface_t* surface, const std::string& fileName);
void WriteJpeg(cairo_surface_t* surface, const std::string& fileName, int quality);
// Frames of one size, each an index per pixel into the palette (at most 256 colours), shown
// delayCs hundredths of a second each, repeating for ever.
struct TIndexedFrame {
    std::vector<unsigned char> Pixels;
};
void WriteAnimatedGif(const std::string& fileName, int width, int height,
                      const std::vector<TRgb>& palette, const std::vector<TIndexedFrame>& frames,
                      int delayCs);

// The five toolbar pictures, 85 x 85 with alpha.
constexpr int ToolbarPictureSize = 85;
TSurface DrawGalleryPicture();
TSurface DrawStartPicture();
TSurface DrawHowToPicture();
TSurface DrawBuyPicture();
TSurface DrawAboutPicture();

// The loading animation: a spinner on white, 128 x 128, 18 frames of 60 ms.
constexpr int LoadingSize = 128;
constexpr int LoadingFrameCount = 18;
constexpr int LoadingDelayCs = 6;
void WriteLoadingAnimation(const std::string& fileName);

// The About box's picture, 770 x 320: pale enough for black text over it.
constexpr int BannerWidth = 770;
constexpr int BannerHeight = 320;
TSurface DrawAboutBanner();
