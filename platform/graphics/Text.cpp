// Text on the canvas: measuring, TextOut, TextRect and DrawText with its formats and access-key
// prefixes, laid out by Pango and placed on whole pixels.
#include <algorithm>
#include <vector>

#include "platform/graphics/GraphicsPrivate.h"

namespace {

// The text with its "&" prefixes taken out, and the byte offsets of the characters they mark.
struct TPrefixedText {
    std::string Text;
    // Byte offsets into the stripped Text, not the original, in ascending order; DrawText relies
    // on that order to walk them once.
    std::vector<int> Marked;
};

// Reads the sequence length from the lead byte's high bits. A stray continuation byte or invalid
// lead counts as 1, so the scan still moves forward.
int Utf8Length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;
}

// "&Save && E&xit" becomes "Save & Exit" with marks at 0 and 8: a doubled ampersand yields a
// literal one and no mark.
TPrefixedText StripPrefixes(const std::string& text) {
    TPrefixedText result;
    result.Text.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            result.Text += text[i];
            continue;
        }
        if (++i >= text.size()) break; // a lone "&" at the end marks nothing
        if (text[i] == '&') {
            result.Text += '&';
            continue;
        }
        // The cap keeps a multi-byte character cut off at the end of the text from carrying the
        // index past it.
        int len = std::min<int>(Utf8Length(static_cast<unsigned char>(text[i])),
                                static_cast<int>(text.size() - i));
        result.Marked.push_back(static_cast<int>(result.Text.size()));
        result.Text.append(text, i, len);
        i += len - 1;
    }
    return result;
}

// A Pango layout in the canvas's font, reused for each paragraph of a text.
class TLayout {
public:
    TLayout(const TFont& font, bool rtl, bool singleLine) : FData(FontData(font)) {
        PangoContext* context = SharedPangoContext();
        // The context is shared, so the direction is set anew before each layout is created; an
        // earlier layout may have left the other one.
        pango_context_set_base_dir(context, rtl ? PANGO_DIRECTION_RTL : PANGO_DIRECTION_LTR);
        FLayout = pango_layout_new(context);
        // Without this Pango would take the direction from the text itself and override the one
        // set on the context.
        pango_layout_set_auto_dir(FLayout, FALSE);
        pango_layout_set_font_description(FLayout, FData.Description);
        pango_layout_set_single_paragraph_mode(FLayout, singleLine);
        TFontStyles style = font.Style();
        if (style.Contains(fsUnderline) || style.Contains(fsStrikeOut)) {
            PangoAttrList* attrs = pango_attr_list_new();
            if (style.Contains(fsUnderline))
                pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
            if (style.Contains(fsStrikeOut))
                pango_attr_list_insert(attrs, pango_attr_strikethrough_new(TRUE));
            // The attributes keep their default range, the whole text, so they go on applying
            // after each SetText. The layout holds its own reference, hence the unref below.
            pango_layout_set_attributes(FLayout, attrs);
            pango_attr_list_unref(attrs);
        }
    }
    ~TLayout() { g_object_unref(FLayout); }
    TLayout(const TLayout&) = delete;
    TLayout& operator=(const TLayout&) = delete;

    void SetText(const char* text, size_t length) {
        pango_layout_set_text(FLayout, text, static_cast<int>(length));
    }
    void WrapAt(int width) {
        // Pango reads a negative width as no wrapping, so an inverted rectangle is held at 0.
        // Widths are in Pango units: 100 pixels become 100 * PANGO_SCALE.
        pango_layout_set_width(FLayout, std::max(width, 0) * PANGO_SCALE);
        pango_layout_set_wrap(FLayout, PANGO_WRAP_WORD);
    }
    // The lines belong to the layout and are usable only until its text or settings change.
    GSList* Lines() const { return pango_layout_get_lines_readonly(FLayout); }
    PangoLayoutLine* FirstLine() const { return pango_layout_get_line_readonly(FLayout, 0); }
    // The logical extents of a line relative to its own origin, in pixels.
    static PangoRectangle Extents(PangoLayoutLine* line) {
        PangoRectangle logical;
        pango_layout_line_get_pixel_extents(line, nullptr, &logical);
        return logical;
    }
    PangoLayout* Handle() const { return FLayout; }
    const TFontData& Data() const { return FData; }

private:
    const TFontData& FData;
    PangoLayout* FLayout;
};

void ShowLine(cairo_t* cr, const TLayout& layout, PangoLayoutLine* line, int left, int top,
              TColor color) {
    PangoRectangle logical = TLayout::Extents(line);
    TColor c = ColorToRGB(color);
    cairo_save(cr);
    cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
    // Pango draws from the baseline, so a line with top 20 and ascent 12 is placed at y 32.
    // Subtracting logical.x puts the left edge of the logical box, not the line's origin, at left.
    cairo_move_to(cr, left - logical.x, top + layout.Data().Ascent);
    pango_cairo_show_layout_line(cr, line);
    cairo_restore(cr);
}

void ClipTo(cairo_t* cr, const TRect& rect) {
    // A path left over on the context would otherwise become part of the clip. Clipping only
    // narrows what is already set, so callers bracket this with cairo_save and cairo_restore.
    cairo_new_path(cr);
    cairo_rectangle(cr, rect.Left, rect.Top, std::max(rect.Width(), 0), std::max(rect.Height(), 0));
    cairo_clip(cr);
}

} // namespace

TSize TCanvas::TextExtent(const std::string& text) {
    TLayout layout(FFont, false, true);
    layout.SetText(text.data(), text.size());
    // The height comes from the font and not from the glyphs, so an empty string measures 0 wide
    // but a full line high.
    return {TLayout::Extents(layout.FirstLine()).width, layout.Data().LineHeight()};
}

void TCanvas::TextOut(int x, int y, const std::string& text) {
    RequireSurface();
    SelectObjects();
    TLayout layout(FFont, false, true);
    layout.SetText(text.data(), text.size());
    PangoLayoutLine* line = layout.FirstLine();
    const int width = TLayout::Extents(line).width;
    cairo_t* cr = Cairo();
    if (FBkMode == OPAQUE)
        FillSolid(cr, ::Bounds(x, y, width, layout.Data().LineHeight()), FBkColor);
    ShowLine(cr, layout, line, x, y, FTextColor);
    // The canvas position ends at the right edge of the text; TextRect leaves it alone.
    MoveTo(x + width, y);
}

void TCanvas::TextRect(const TRect& rect, int x, int y, const std::string& text) {
    RequireSurface();
    SelectObjects();
    TLayout layout(FFont, false, true);
    layout.SetText(text.data(), text.size());
    PangoLayoutLine* line = layout.FirstLine();
    cairo_t* cr = Cairo();
    cairo_save(cr);
    ClipTo(cr, rect);
    if (FBrush.Style() != bsClear)
        FillSolid(cr, rect, FBkColor);
    else if (FBkMode == OPAQUE)
        FillSolid(cr, ::Bounds(x, y, TLayout::Extents(line).width, layout.Data().LineHeight()),
                  FBkColor);
    ShowLine(cr, layout, line, x, y, FTextColor);
    cairo_restore(cr);
}

// With DT_CALCRECT nothing is painted and no surface is required: rect's width serves as the
// wrapping limit on the way in, and its right and bottom edges are then set to fit the text.
int TCanvas::DrawText(const std::string& text, TRect& rect, std::uint32_t flags) {
    const bool calc = flags & DT_CALCRECT;
    if (!calc) RequireSurface();
    SelectObjects();

    TPrefixedText prefixed;
    if (flags & DT_NOPREFIX)
        prefixed.Text = text;
    else
        prefixed = StripPrefixes(text);
    // Clearing the marks after stripping still removes the ampersands from the text but draws no
    // underlines.
    if (flags & DT_HIDEPREFIX) prefixed.Marked.clear();
    if (prefixed.Text.empty()) {
        if (calc) {
            rect.Right = rect.Left;
            rect.Bottom = rect.Top;
        }
        return 0;
    }

    const bool singleLine = flags & DT_SINGLELINE;
    TLayout layout(FFont, flags & DT_RTLREADING, singleLine);
    if ((flags & DT_WORDBREAK) && !singleLine) layout.WrapAt(rect.Width());
    const TFontData& font = layout.Data();
    const int lineHeight = font.LineHeight();
    const std::string& s = prefixed.Text;

    // Vertical placement applies to a single line only, as on a device context.
    int top = rect.Top;
    const bool placed = !calc && singleLine && (flags & (DT_VCENTER | DT_BOTTOM));
    // With a height of 30 and a line of 16, the line starts 7 below rect.Top. DT_VCENTER wins when
    // DT_BOTTOM is given too.
    if (placed && (flags & DT_VCENTER))
        top = rect.Top + DivTrunc(rect.Height() - lineHeight, 2);
    else if (placed)
        top = rect.Bottom - lineHeight;

    cairo_t* cr = nullptr;
    if (!calc) {
        cr = Cairo();
        cairo_save(cr);
        if (!(flags & DT_NOCLIP)) ClipTo(cr, rect);
    }
    int lines = 0, widest = 0;
    size_t nextMark = 0;
    // The left edge of each line in the current paragraph, kept so that the underlines can find
    // where their line was painted.
    std::vector<int> lefts;
    // Each paragraph (the text between line breaks: CR LF, LF or CR) gets a layout of its
    // own: Pango's cost for one layout grows with the square of its paragraphs.
    for (size_t start = 0;;) {
        // When no break is left, the search answers npos, which the minimum turns into the end of
        // the text.
        size_t end = singleLine ? s.size() : std::min(s.find_first_of("\r\n", start), s.size());
        layout.SetText(s.data() + start, end - start);
        const int firstLine = lines;
        lefts.clear();
        for (GSList* l = layout.Lines(); l; l = l->next) {
            auto* line = static_cast<PangoLayoutLine*>(l->data);
            const int width = TLayout::Extents(line).width;
            widest = std::max(widest, width);
            const int lineTop = top + lines++ * lineHeight;
            if (calc) continue;
            int left = rect.Left;
            if (flags & DT_CENTER)
                left = rect.Left + DivTrunc(rect.Width() - width, 2);
            else if (flags & DT_RIGHT)
                left = rect.Right - width;
            lefts.push_back(left);
            if (FBkMode == OPAQUE)
                FillSolid(cr, ::Bounds(left, lineTop, width, lineHeight), FBkColor);
            ShowLine(cr, layout, line, left, lineTop, FTextColor);
        }
        // Access-key underlines are drawn by hand on whole pixels, under the marked
        // character's advance, so they line up with what TextExtent measures.
        for (;
             nextMark < prefixed.Marked.size() && prefixed.Marked[nextMark] < static_cast<int>(end);
             ++nextMark) {
            const int index = prefixed.Marked[nextMark] - static_cast<int>(start);
            // For "a&\nb" the mark is 1, the break itself: the first paragraph ends at 1 and
            // passes it over, and the next starts at 2, giving index -1. Measuring must also stop
            // here, because lefts is then empty.
            if (calc || index < 0) continue; // a mark on a line break marks nothing
            int lineIndex = 0, leading = 0, trailing = 0;
            // The two calls find the character's leading and trailing edges in Pango units. In
            // right-to-left text the trailing edge lies to the left, hence the min and max below.
            pango_layout_index_to_line_x(layout.Handle(), index, FALSE, &lineIndex, &leading);
            pango_layout_index_to_line_x(layout.Handle(), index, TRUE, nullptr, &trailing);
            PangoLayoutLine* line = pango_layout_get_line_readonly(layout.Handle(), lineIndex);
            // The same starting x that ShowLine uses, so underline and glyphs share one origin.
            const int origin = lefts[lineIndex] - TLayout::Extents(line).x;
            const int y =
                top + (firstLine + lineIndex) * lineHeight + font.Ascent + font.UnderlineOffset;
            FillSolid(cr,
                      Rect(origin + PANGO_PIXELS(std::min(leading, trailing)), y,
                           origin + PANGO_PIXELS(std::max(leading, trailing)),
                           y + font.UnderlineThickness),
                      FTextColor);
        }
        if (end >= s.size()) break;
        // CR LF counts as one break. A break at the very end still leads to one more pass with an
        // empty paragraph, so "a\n" is two lines high.
        start = end + (s.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    const int height = lines * lineHeight;
    if (calc) {
        rect.Right = rect.Left + widest;
        rect.Bottom = rect.Top + height;
        return height;
    }
    cairo_restore(cr);
    // A placed line reports the distance from rect.Top to its bottom: in the centred case above, 7
    // + 16 = 23.
    return placed ? top - rect.Top + height : height;
}
