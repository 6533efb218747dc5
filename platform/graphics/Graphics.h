// Drawing: pens, brushes and fonts, the canvas (a device context over a cairo image surface),
// off-screen bitmaps, and the device-context routines for 3-D edges, push-button frames,
// focus rectangles and gradients.
//
// Lines and fills are drawn without antialiasing on whole pixels, so every pixel a routine
// promises is exact; text goes through Pango and is antialiased as usual. Colours are
// resolved with ColorToRGB each time something is drawn, so system colours follow the table.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Colors.h"
#include "platform/base/Types.h"
#include "platform/components/TypInfo.h"
#include "platform/graphics/Regions.h"

class TCanvas;


// ---------------------------------------------------------------------------------------------
// Pens and brushes.

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear };
enum TBrushStyle { bsSolid, bsClear };

class TPen : public TPersistent {
public:
    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    TPenStyle Style() const { return FStyle; }
    void SetStyle(TPenStyle value);
    // A wide pen is a Width-pixel square dragged along the line's pixels, centred on each; it
    // draws solid whatever its style, as wide pens on a device context do. Values below 1
    // count as 1.
    int Width() const { return FWidth; }
    void SetWidth(int value);
    void Assign(const TPersistent& source) override;

    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent value) { FOnChange = std::move(value); }

private:
    void Changed();

    TColor FColor = clBlack;
    TPenStyle FStyle = psSolid;
    int FWidth = 1;
    TNotifyEvent FOnChange;
};

class TBrush : public TPersistent {
public:
    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    TBrushStyle Style() const { return FStyle; }
    void SetStyle(TBrushStyle value);
    void Assign(const TPersistent& source) override;

    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent value) { FOnChange = std::move(value); }

private:
    void Changed();

    TColor FColor = clWhite;
    TBrushStyle FStyle = bsSolid;
    TNotifyEvent FOnChange;
};

// ---------------------------------------------------------------------------------------------
// Fonts.

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;
enum TFontPitch { fpDefault, fpVariable, fpFixed };

KESTAVO_ENUM(TFontStyle, "TFontStyle", "fsBold", "fsItalic", "fsUnderline", "fsStrikeOut")
KESTAVO_ENUM(TFontPitch, "TFontPitch", "fpDefault", "fpVariable", "fpFixed")

// Character sets are only stored and handed on: text is UTF-8 whatever the set.
enum : int {
    ANSI_CHARSET = 0,
    DEFAULT_CHARSET = 1,
    SYMBOL_CHARSET = 2,
    SHIFTJIS_CHARSET = 128,
    HANGEUL_CHARSET = 129,
    GB2312_CHARSET = 134,
    CHINESEBIG5_CHARSET = 136,
    OEM_CHARSET = 255,
    JOHAB_CHARSET = 130,
    HEBREW_CHARSET = 177,
    ARABIC_CHARSET = 178,
    GREEK_CHARSET = 161,
    TURKISH_CHARSET = 162,
    VIETNAMESE_CHARSET = 163,
    THAI_CHARSET = 222,
    EASTEUROPE_CHARSET = 238,
    RUSSIAN_CHARSET = 204,
    MAC_CHARSET = 77,
    BALTIC_CHARSET = 186,
};
// Charset names as form descriptions write them ("DEFAULT_CHARSET"); false when unknown.
bool IdentToCharset(const std::string& ident, int& charset);
bool CharsetToIdent(int charset, std::string& ident);

// A font as controls publish it. Height is in pixels: negative for the character height
// (the em size), positive for the cell height (ascent plus descent); Size is in points at
// 96 pixels per inch. "Tahoma" comes from the fonts-wine folder when it is installed;
// names that are not installed fall back to the system's sans font.
class TFont : public TPersistent {
    KESTAVO_CLASS_INFO
public:
    TFont() = default;
    void Assign(const TPersistent& source) override;

    const std::string& Name() const { return FName; }
    // An empty name is ignored.
    void SetName(const std::string& value);
    int Height() const { return FHeight; }
    void SetHeight(int value);
    // Size = -Height * 72 / 96 and Height = -Size * 96 / 72, rounded to the nearest integer.
    int Size() const;
    void SetSize(int value);
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles value);
    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    int Charset() const { return FCharset; }
    void SetCharset(int value);
    // Stored and handed on; the face is chosen by Name alone.
    TFontPitch Pitch() const { return FPitch; }
    void SetPitch(TFontPitch value);

    // Called after every change of a property (once for an Assign that changes anything).
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent value) { FOnChange = std::move(value); }

private:
    void Changed();

    std::string FName = "Tahoma";
    int FHeight = -11;
    TFontStyles FStyle;
    TColor FColor = clWindowText;
    int FCharset = DEFAULT_CHARSET;
    TFontPitch FPitch = fpDefault;
    TNotifyEvent FOnChange;
};

// Touches the class information of every class this layer registers.
void RegisterGraphicsClasses();

// ---------------------------------------------------------------------------------------------
// Text formats of DrawText.

enum : std::uint32_t {
    DT_TOP = 0x0,
    DT_LEFT = 0x0,
    DT_CENTER = 0x1,
    DT_RIGHT = 0x2,
    DT_VCENTER = 0x4, // with DT_SINGLELINE only, as on a device context
    DT_BOTTOM = 0x8,  // with DT_SINGLELINE only
    DT_WORDBREAK = 0x10,
    DT_SINGLELINE = 0x20,
    DT_NOCLIP = 0x100,
    DT_CALCRECT = 0x400,
    DT_NOPREFIX = 0x800,
    DT_RTLREADING = 0x20000,
    DT_HIDEPREFIX = 0x100000,
};

// Background modes of a device context.
enum : int { TRANSPARENT = 1, OPAQUE = 2 };

// What Pixels answers for a point outside the surface or the clipping region.
constexpr TColor CLR_INVALID = 0xFFFFFFFFu;

// ---------------------------------------------------------------------------------------------
// The canvas.

// A drawing surface with a pen, a brush, a font, a current position and the state of a
// device context (origin, clipping region, text colour, background colour and mode).
//
// The canvas draws on a cairo image surface (ARGB32 or RGB24) that it does not own. Canvas
// coordinates (0, 0) land at Origin() on the surface. Clipping has two layers, as on a
// window's device context: the system clip, which the window system sets to the visible
// part of a control, and the clipping region, which painting code changes with
// ExcludeClipRect, IntersectClipRect and SelectClipRgn; drawing reaches only pixels inside
// both. Regions are given in canvas coordinates and stay where they are on the surface when
// the origin moves afterwards.
//
// Like a class-library canvas over a device context, the canvas selects its brush and font
// into the device state lazily: the first drawing call after the brush or the font changed
// sets the background colour to the brush colour, the background mode to TRANSPARENT for a
// clear brush and OPAQUE otherwise, and the text colour to the font colour. Until the next
// such change, SetTextColor, SetBkColor and SetBkMode stand. Text, the gaps of styled pens
// and focus rectangles use the device state.
//
// A canvas without a surface measures text but refuses to draw (EInvalidOperation).
class TCanvas : public TPersistent {
public:
    TCanvas();
    explicit TCanvas(cairo_surface_t* surface);
    ~TCanvas() override;

    // The device. SetSurface rebinds the canvas (nullptr: to none) with origin (0, 0), no
    // clipping and a fresh device state; BindDevice takes another canvas's surface, origin,
    // current clipping (as its system clip) and device colours, as a canvas handed the
    // device context of an owner-draw request does. Pen, brush and font stay.
    cairo_surface_t* Surface() const { return FSurface; }
    void SetSurface(cairo_surface_t* surface);
    void BindDevice(const TCanvas& device);
    bool HandleAllocated() const { return FSurface != nullptr; }

    TPoint Origin() const { return FOrigin; }
    void SetOrigin(TPoint value);

    // The cairo context of the device for drawing code of other units (pictures, themes):
    // translated to the origin, clipped to the system clip and the clipping region, with
    // antialiasing off. It stays the same object while the canvas is bound to the same
    // surface; code that changes its state saves and restores it.
    cairo_t* Cairo();

    TPen& Pen() { return FPen; }
    TBrush& Brush() { return FBrush; }
    TFont& Font() { return FFont; }

    // Lines follow the device-context rule: LineTo draws from the current position up to,
    // but not including, the end point, on the pixels of a Bresenham line, and moves the
    // current position there.
    TPoint PenPos() const { return FPenPos; }
    void SetPenPos(TPoint value) { MoveTo(value.X, value.Y); }
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    // Lines through the points, the last point left out; the current position is not used or
    // changed.
    void Polyline(const std::vector<TPoint>& points);

    // The pen's outline on the outermost pixels of the rectangle, the inside filled with the
    // brush. With a clear pen only the fill is drawn, one pixel smaller on the right and the
    // bottom, as a device context does.
    void Rectangle(int left, int top, int right, int bottom);
    void Rectangle(const TRect& rect) { Rectangle(rect.Left, rect.Top, rect.Right, rect.Bottom); }
    // Fills with the brush, no outline; a clear brush draws nothing.
    void FillRect(const TRect& rect);
    // A one-pixel frame in the brush colour along the rectangle's outermost pixels.
    void FrameRect(const TRect& rect);

    // A pixel's colour; CLR_INVALID outside the surface or the clipping.
    TColor Pixels(int x, int y);
    void SetPixels(int x, int y, TColor color);

    // Text measures: widths are Pango's logical widths; the height is always the font's
    // line height (ascent plus descent), also for an empty string.
    TSize TextExtent(const std::string& text);
    int TextWidth(const std::string& text) { return TextExtent(text).cx; }
    int TextHeight(const std::string& text) { return TextExtent(text).cy; }
    // One line with its top-left corner at (x, y), no prefix processing; in OPAQUE mode its
    // cell is filled with the background colour first. Moves the pen to the end of the text.
    void TextOut(int x, int y, const std::string& text);
    // TextOut clipped to the rectangle; a brush that is not clear fills the whole rectangle.
    void TextRect(const TRect& rect, int x, int y, const std::string& text);
    // Formatted text in the rectangle (flags: DT_...). Lines break at CR, LF and CR LF unless
    // DT_SINGLELINE, and with DT_WORDBREAK also between words (a word wider than the rectangle
    // stays whole); each line is aligned on its own. "&C" underlines C and "&&" stands for
    // "&" (unless DT_NOPREFIX; DT_HIDEPREFIX drops the underline). Without DT_NOCLIP the text
    // is clipped to the rectangle. DT_CALCRECT draws nothing and sets the rectangle's right
    // and bottom to bound the text (an empty text gives an empty rectangle). Returns the text
    // height; for a single line placed with DT_VCENTER or DT_BOTTOM, the distance from the
    // rectangle's top to the bottom of the text.
    int DrawText(const std::string& text, TRect& rect, std::uint32_t flags);

    // The device-context colours and background mode (TRANSPARENT, OPAQUE). Setting one
    // selects the brush and font first, so the value is not overwritten by that selection.
    TColor TextColor() const { return FTextColor; }
    void SetTextColor(TColor value);
    TColor BkColor() const { return FBkColor; }
    void SetBkColor(TColor value);
    int BkMode() const { return FBkMode; }
    void SetBkMode(int value);

    // The clipping region, in canvas coordinates. Without a clipping region, exclusion and
    // intersection start from the whole surface. SelectClipRgn copies the region (nullptr
    // removes the clipping region); the system clip stays in force either way.
    void ExcludeClipRect(const TRect& rect);
    void IntersectClipRect(const TRect& rect);
    void SelectClipRgn(const TRegion* region);
    // Copies the clipping region, in canvas coordinates, into region; false (region left
    // alone) when there is none.
    bool GetClipRgn(TRegion& region) const;
    // The bounds of what drawing can reach, in canvas coordinates; (0, 0, 0, 0) when nothing.
    TRect ClipRect() const;
    // The window system's layer of clipping (nullptr: none), in canvas coordinates.
    void SetSystemClip(const TRegion* region);

    // Copies pixels from another canvas (or this one), as a device-context block transfer:
    // the source rectangle in the source's canvas coordinates, unclipped, onto the
    // destination rectangle, clipped; stretched (nearest pixel) when the sizes differ.
    void CopyRect(const TRect& dest, TCanvas& source, const TRect& sourceRect);

    // The focus rectangle with the canvas's brush selected first (see the free function).
    void DrawFocusRect(const TRect& rect);

private:
    friend class TCanvasAccess;

    void RequireSurface() const;
    void SelectObjects();
    void ClipChanged();
    void UpdateEffectiveClip() const;
    const TRegion& EffectiveClip() const;
    TRect SurfaceBounds() const;
    TRegion& ClipRgnForChange();
    // One line with the end point left out; styled pens go on from FPatternPhase.
    void DrawLine(TPoint from, TPoint to);

    cairo_surface_t* FSurface = nullptr;
    cairo_t* FCairo = nullptr;
    TPoint FOrigin;
    std::optional<TRegion> FSystemClip; // surface coordinates
    std::optional<TRegion> FClipRgn;    // surface coordinates
    mutable TRegion FEffectiveClip;     // surface coordinates
    mutable bool FEffectiveValid = false;
    bool FCairoStateValid = false;

    TPen FPen;
    TBrush FBrush;
    TFont FFont;
    bool FBrushSelected = false;
    bool FFontSelected = false;
    TPoint FPenPos;
    int FPatternPhase = 0;

    TColor FTextColor = clBlack;
    TColor FBkColor = clWhite;
    int FBkMode = OPAQUE;
};

// ---------------------------------------------------------------------------------------------
// Off-screen bitmaps.

// An ARGB32 image surface (the screen's format) with a canvas kept for the bitmap's life.
// New pixels, of a new bitmap or of the part a larger size adds, are opaque white; a size
// change keeps the pixels of the part both sizes share.
class TBitmap : public TPersistent {
public:
    TBitmap();
    TBitmap(int width, int height);
    ~TBitmap() override;

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    void SetWidth(int value) { SetSize(value, FHeight); }
    void SetHeight(int value) { SetSize(FWidth, value); }
    void SetSize(int width, int height);
    bool Empty() const { return FWidth == 0 || FHeight == 0; }

    TCanvas& Canvas() { return FCanvas; }
    cairo_surface_t* Surface() const { return FSurface; }

    // Copies another bitmap's size and pixels.
    void Assign(const TPersistent& source) override;
    // Writes the pixels as a PNG file; EInvalidOperation when the file cannot be written.
    void SaveToFile(const std::string& fileName) const;

private:
    cairo_surface_t* FSurface = nullptr;
    int FWidth = 0;
    int FHeight = 0;
    TCanvas FCanvas;
};

// ---------------------------------------------------------------------------------------------
// Device-context routines.

enum : unsigned {
    BDR_RAISEDOUTER = 0x1,
    BDR_SUNKENOUTER = 0x2,
    BDR_RAISEDINNER = 0x4,
    BDR_SUNKENINNER = 0x8,
    BDR_OUTER = 0x3,
    BDR_INNER = 0xC,
    BDR_RAISED = 0x5,
    BDR_SUNKEN = 0xA,
    EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER,
    EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER,
    EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER,
    EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER,
};

enum : unsigned {
    BF_LEFT = 0x1,
    BF_TOP = 0x2,
    BF_RIGHT = 0x4,
    BF_BOTTOM = 0x8,
    BF_TOPLEFT = BF_TOP | BF_LEFT,
    BF_TOPRIGHT = BF_TOP | BF_RIGHT,
    BF_BOTTOMLEFT = BF_BOTTOM | BF_LEFT,
    BF_BOTTOMRIGHT = BF_BOTTOM | BF_RIGHT,
    BF_RECT = BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM,
    BF_MIDDLE = 0x800,
    BF_SOFT = 0x1000,
    BF_ADJUST = 0x2000,
    BF_FLAT = 0x4000,
    BF_MONO = 0x8000,
};

// Draws up to two one-pixel lines (outer and inner) along the chosen sides of the rectangle
// in the system's 3-D colours. Top and left lines come first, so the bottom and right
// colours take the corners they share. A raised outer line is cl3DLight above and left and
// cl3DDkShadow below and right, a raised inner line clBtnHighlight and clBtnShadow; a sunken
// outer line is clBtnShadow and clBtnHighlight, a sunken inner line cl3DDkShadow and
// cl3DLight. BF_SOFT exchanges the top-left colours of the two lines (the look of push
// buttons), BF_FLAT draws the outer line in clBtnShadow and the inner in clBtnFace, BF_MONO
// draws the outer line in clWindowFrame and the inner in clWindow. BF_MIDDLE fills the inside
// with clBtnFace (clWindow with BF_MONO); BF_ADJUST leaves in rect the area inside the lines.
bool DrawEdge(TCanvas& canvas, TRect& rect, unsigned edge, unsigned flags);

enum : unsigned {
    DFC_BUTTON = 4,
    DFCS_BUTTONPUSH = 0x10,
    DFCS_INACTIVE = 0x100,
    DFCS_PUSHED = 0x200,
    DFCS_ADJUSTRECT = 0x2000,
};

// The frame of a push button (type DFC_BUTTON, state DFCS_BUTTONPUSH): a soft raised edge,
// or a soft sunken one with DFCS_PUSHED, its face filled with clBtnFace. DFCS_ADJUSTRECT
// leaves in rect the area inside the frame. Other types and states draw nothing and answer
// false.
bool DrawFrameControl(TCanvas& canvas, TRect& rect, unsigned type, unsigned state);

// A dotted one-pixel frame drawn by exclusive or, so a second call restores the pixels:
// every other pixel of the frame (those with x + y even, in canvas coordinates) is xored with
// the device's background colour, the others with its text colour. With the usual black text
// and white background colours that inverts every other pixel. The device state is used as
// it stands; nothing is selected.
void DrawFocusRect(TCanvas& canvas, const TRect& rect);

enum TGradientDirection { gdHorizontal, gdVertical };

// Fills the rectangle with a linear blend from startColor at the left (gdHorizontal) or top
// (gdVertical) edge to endColor at the opposite edge; the first and last columns (or rows)
// take the two colours exactly.
void GradientFillCanvas(TCanvas& canvas, TColor startColor, TColor endColor, const TRect& rect,
                        TGradientDirection direction);
