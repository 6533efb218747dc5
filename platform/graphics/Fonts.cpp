// TFont, its registration, and the Pango side of fonts: the shared context, the application
// font folder and realised fonts with pixel metrics.
#include <fontconfig/fontconfig.h>
#include <hb-ot.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>

#include "platform/graphics/GraphicsPrivate.h"

// ---------------------------------------------------------------------------------------------
// TFont.

KESTAVO_DEFINE_CLASS(TFont, TPersistent, [](auto& c) {
    c.Integer("Charset", &TFont::Charset, &TFont::SetCharset, &IdentToCharset);
    c.Color("Color", &TFont::Color, &TFont::SetColor);
    c.Integer("Height", &TFont::Height, &TFont::SetHeight);
    c.String("Name", &TFont::Name, &TFont::SetName);
    c.Enum("Pitch", &TFont::Pitch, &TFont::SetPitch);
    c.Integer("Size", &TFont::Size, &TFont::SetSize);
    c.template Set<TFontStyle>("Style", &TFont::Style, &TFont::SetStyle);
})

void RegisterGraphicsClasses() {
    TFont::StaticClassInfo();
}

namespace {

// a * b / c rounded to the nearest integer, halves away from zero.
int MulDiv(int a, int b, int c) {
    return static_cast<int>(std::lround(static_cast<double>(a) * b / c));
}

} // namespace

void TFont::Changed() {
    if (FOnChange) FOnChange(this);
}

void TFont::SetName(const std::string& value) {
    if (value.empty() || value == FName) return;
    FName = value;
    Changed();
}

void TFont::SetHeight(int value) {
    if (value == FHeight) return;
    FHeight = value;
    Changed();
}

int TFont::Size() const {
    return -MulDiv(FHeight, 72, 96);
}

void TFont::SetSize(int value) {
    SetHeight(-MulDiv(value, 96, 72));
}

void TFont::SetStyle(TFontStyles value) {
    if (value == FStyle) return;
    FStyle = value;
    Changed();
}

void TFont::SetColor(TColor value) {
    if (value == FColor) return;
    FColor = value;
    Changed();
}

void TFont::SetCharset(int value) {
    if (value == FCharset) return;
    FCharset = value;
    Changed();
}

void TFont::SetPitch(TFontPitch value) {
    if (value == FPitch) return;
    FPitch = value;
    Changed();
}

void TFont::Assign(const TPersistent& source) {
    const auto* font = dynamic_cast<const TFont*>(&source);
    if (!font) {
        TPersistent::Assign(source);
        return;
    }
    auto fields = [](const TFont& f) {
        return std::tie(f.FName, f.FHeight, f.FStyle, f.FColor, f.FCharset, f.FPitch);
    };
    if (fields(*this) == fields(*font)) return;
    FName = font->FName;
    FHeight = font->FHeight;
    FStyle = font->FStyle;
    FColor = font->FColor;
    FCharset = font->FCharset;
    FPitch = font->FPitch;
    Changed();
}

// ---------------------------------------------------------------------------------------------
// Charset names.

namespace {

struct TCharsetName {
    int Value;
    const char* Name;
};

constexpr TCharsetName CharsetNames[] = {
    {ANSI_CHARSET, "ANSI_CHARSET"},
    {DEFAULT_CHARSET, "DEFAULT_CHARSET"},
    {SYMBOL_CHARSET, "SYMBOL_CHARSET"},
    {MAC_CHARSET, "MAC_CHARSET"},
    {SHIFTJIS_CHARSET, "SHIFTJIS_CHARSET"},
    {HANGEUL_CHARSET, "HANGEUL_CHARSET"},
    {JOHAB_CHARSET, "JOHAB_CHARSET"},
    {GB2312_CHARSET, "GB2312_CHARSET"},
    {CHINESEBIG5_CHARSET, "CHINESEBIG5_CHARSET"},
    {GREEK_CHARSET, "GREEK_CHARSET"},
    {TURKISH_CHARSET, "TURKISH_CHARSET"},
    {VIETNAMESE_CHARSET, "VIETNAMESE_CHARSET"},
    {HEBREW_CHARSET, "HEBREW_CHARSET"},
    {ARABIC_CHARSET, "ARABIC_CHARSET"},
    {BALTIC_CHARSET, "BALTIC_CHARSET"},
    {RUSSIAN_CHARSET, "RUSSIAN_CHARSET"},
    {THAI_CHARSET, "THAI_CHARSET"},
    {EASTEUROPE_CHARSET, "EASTEUROPE_CHARSET"},
    {OEM_CHARSET, "OEM_CHARSET"},
};

} // namespace

bool IdentToCharset(const std::string& ident, int& charset) {
    for (const TCharsetName& n : CharsetNames) {
        if (ident == n.Name) {
            charset = n.Value;
            return true;
        }
    }
    return false;
}

bool CharsetToIdent(int charset, std::string& ident) {
    for (const TCharsetName& n : CharsetNames) {
        if (charset == n.Value) {
            ident = n.Name;
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Pango.

namespace {

// The forms were designed for Tahoma; fonts-wine ships a metric-compatible one outside the
// folders fontconfig scans, so it is added as an application font before the first font map
// is made. Without the package, fontconfig's fallback (the system sans font) takes over.
constexpr const char* WineFontFolder = "/usr/share/wine/fonts";

// fonts-wine's bold Tahoma draws regular-weight glyphs (in its bitmap strikes and at large
// sizes) with bold spacing, so bold text would look regular; its outlines are drawn and
// emboldened instead.
constexpr const char* BoldTahomaOutlinesRule = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <match target="font">
    <test name="family"><string>Tahoma</string></test>
    <test name="weight" compare="more_eq"><const>bold</const></test>
    <edit name="embeddedbitmap" mode="assign"><bool>false</bool></edit>
    <edit name="embolden" mode="assign"><bool>true</bool></edit>
  </match>
</fontconfig>)";

PangoContext* CreateContext() {
    FcConfigAppFontAddDir(nullptr, reinterpret_cast<const FcChar8*>(WineFontFolder));
    FcConfigParseAndLoadFromMemory(
        FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(BoldTahomaOutlinesRule), FcFalse);
    PangoFontMap* map = pango_cairo_font_map_new();
    pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(map), 96.0);
    PangoContext* context = pango_font_map_create_context(map);
    g_object_unref(map);

    // Hinted metrics give whole-pixel advances and line heights, so measured rectangles add
    // up exactly; greyscale antialiasing keeps text the same on every desktop.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context, TRUE);
    return context;
}

int PixelsOf(int pangoUnits) {
    return PANGO_PIXELS(pangoUnits);
}

struct TFontKey {
    std::string Name;
    int Height;
    std::uint32_t Style;
    bool operator<(const TFontKey& o) const {
        return std::tie(Name, Height, Style) < std::tie(o.Name, o.Height, o.Style);
    }
};

PangoFontDescription* Describe(const TFontKey& key, double pixelSize) {
    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(d, key.Name.c_str());
    TFontStyles style = TFontStyles::FromBits(key.Style);
    pango_font_description_set_weight(d, style.Contains(fsBold) ? PANGO_WEIGHT_BOLD
                                                                : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(d, style.Contains(fsItalic) ? PANGO_STYLE_ITALIC
                                                                 : PANGO_STYLE_NORMAL);
    pango_font_description_set_absolute_size(d, pixelSize * PANGO_SCALE);
    return d;
}

// The font's cell in font units: the ascent and descent a Windows device context reports,
// which come from the OS/2 table's clipping values rather than the typographic ones Pango
// lays lines out with. Forms were laid out with those cells (Tahoma at 11 pixels is a
// 13-pixel line), so text is placed by them.
struct TCell {
    double Ascent = 0;
    double Descent = 0;
    double UnitsPerEm = 1;
    bool Known = false;
};

TCell CellOf(PangoFontDescription* description) {
    TCell cell;
    PangoFont* font = pango_context_load_font(SharedPangoContext(), description);
    if (!font) return cell;
    hb_face_t* face = hb_font_get_face(pango_font_get_hb_font(font));
    hb_font_t* unscaled = hb_font_create(face); // scaled to font units
    hb_position_t ascent = 0, descent = 0;
    if (hb_ot_metrics_get_position(unscaled, HB_OT_METRICS_TAG_HORIZONTAL_CLIPPING_ASCENT,
                                   &ascent) &&
        hb_ot_metrics_get_position(unscaled, HB_OT_METRICS_TAG_HORIZONTAL_CLIPPING_DESCENT,
                                   &descent) &&
        ascent + std::abs(descent) > 0) {
        cell.Ascent = ascent;
        cell.Descent = std::abs(descent);
        cell.UnitsPerEm = hb_face_get_upem(face);
        cell.Known = true;
    }
    hb_font_destroy(unscaled);
    g_object_unref(font);
    return cell;
}

std::unique_ptr<TFontData> Realise(const TFontKey& key) {
    auto data = std::make_unique<TFontData>();
    // A negative height is the em size; a positive one is the cell height.
    const int height = key.Height == 0 ? 11 : std::abs(key.Height);
    data->Description = Describe(key, height);
    TCell cell = CellOf(data->Description);
    double em = height;
    if (cell.Known && key.Height > 0) {
        em = height * cell.UnitsPerEm / (cell.Ascent + cell.Descent);
        pango_font_description_free(data->Description);
        data->Description = Describe(key, em);
    }

    PangoFontMetrics* m = pango_context_get_metrics(SharedPangoContext(), data->Description,
                                                    pango_language_get_default());
    if (cell.Known) {
        data->Ascent = static_cast<int>(std::lround(cell.Ascent * em / cell.UnitsPerEm));
        data->Descent = static_cast<int>(std::lround(cell.Descent * em / cell.UnitsPerEm));
    } else {
        data->Ascent = PixelsOf(pango_font_metrics_get_ascent(m));
        data->Descent = PixelsOf(pango_font_metrics_get_descent(m));
    }
    // Pango gives the underline's top edge above the baseline (negative below it); the
    // underline stays inside the cell.
    data->UnderlineThickness = std::max(1, PixelsOf(pango_font_metrics_get_underline_thickness(m)));
    data->UnderlineOffset = std::clamp(PixelsOf(-pango_font_metrics_get_underline_position(m)), 1,
                                       std::max(1, data->Descent - data->UnderlineThickness));
    pango_font_metrics_unref(m);
    return data;
}

} // namespace

PangoContext* SharedPangoContext() {
    static PangoContext* context = CreateContext();
    return context;
}

const TFontData& FontData(const TFont& font) {
    static std::map<TFontKey, std::unique_ptr<TFontData>> cache;
    TFontKey key{font.Name(), font.Height(), font.Style().Bits()};
    auto it = cache.find(key);
    if (it == cache.end()) it = cache.emplace(key, Realise(key)).first;
    return *it->second;
}
