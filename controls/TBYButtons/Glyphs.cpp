#include "controls/TBYButtons.h"

#include "platform/styles/Themes.h"

void PlaceGlyphAndCaption(TCanvas& canvas, const TRect& client, TPoint offset,
                          const std::string& caption, TButtonLayout layout, int margin, int spacing,
                          TPoint& glyphPos, TRect& textBounds, std::uint32_t biDiFlags,
                          const TCustomImageList* images) {
    // Right to left, the glyph keeps its side of the reading direction.
    if (biDiFlags & DT_RIGHT) {
        if (layout == blGlyphLeft)
            layout = blGlyphRight;
        else if (layout == blGlyphRight)
            layout = blGlyphLeft;
    }

    const int clientWidth = client.Width();
    const int clientHeight = client.Height();
    const int glyphWidth = images ? images->Width() : 0;
    const int glyphHeight = images ? images->Height() : 0;

    TRect textRect;
    if (!caption.empty()) {
        textRect = Rect(0, 0, clientWidth, 0);
        canvas.DrawText(caption, textRect, biDiFlags | DT_CALCRECT);
    }
    const int textWidth = textRect.Width();
    const int textHeight = textRect.Height();

    const bool horizontal = layout == blGlyphLeft || layout == blGlyphRight;
    int gx = 0;
    int gy = 0;
    int tx = 0;
    int ty = 0;
    // Every division here truncates toward zero, also for a caption wider than the button.
    if (horizontal) {
        gy = (clientHeight - glyphHeight + 1) / 2;
        ty = (clientHeight - textHeight + 1) / 2;
    } else {
        gx = (clientWidth - glyphWidth + 1) / 2;
        tx = (clientWidth - textWidth + 1) / 2;
    }

    // With only one of the two there is nothing to space apart.
    if (textWidth == 0 || glyphWidth == 0) spacing = 0;

    const int room = horizontal ? clientWidth : clientHeight;
    const int glyphSize = horizontal ? glyphWidth : glyphHeight;
    const int textSize = horizontal ? textWidth : textHeight;
    if (margin == -1 && spacing == -1) {
        margin = (room - (glyphSize + textSize)) / 3;
        spacing = margin;
    } else if (margin == -1) {
        margin = (room - (glyphSize + spacing + textSize) + 1) / 2;
    } else if (spacing == -1) {
        spacing = ((room - (margin + glyphSize)) - textSize) / 2;
    }

    switch (layout) {
    case blGlyphLeft:
        gx = margin;
        tx = gx + glyphWidth + spacing;
        break;
    case blGlyphRight:
        gx = clientWidth - margin - glyphWidth;
        tx = gx - spacing - textWidth;
        break;
    case blGlyphTop:
        gy = margin;
        ty = gy + glyphHeight + spacing;
        break;
    case blGlyphBottom:
        gy = clientHeight - margin - glyphHeight;
        ty = gy - spacing - textHeight;
        break;
    }

    glyphPos = Point(client.Left + offset.X + gx, client.Top + offset.Y + gy);
    // A pressed button under visual styles moves only its glyph; the classic look moves both.
    if (VisualStylesEnabled())
        textBounds = OffsetRect(textRect, client.Left + tx, client.Top + ty);
    else
        textBounds = OffsetRect(textRect, client.Left + tx + offset.X, client.Top + ty + offset.Y);
}

void PaintGlyph(TCanvas& canvas, TPoint glyphPos, TTBYGlyphState state,
                const TCustomImageList* images, int imageIndex) {
    if (!images) return;
    // A PNG list has a disabled look of its own, which suits its alpha better than any other.
    if (dynamic_cast<const TPngImageList*>(images)) {
        images->Draw(canvas, glyphPos.X, glyphPos.Y, imageIndex, state != gsDisabled);
        return;
    }
    if (VisualStylesEnabled()) {
        const int stateId = state == gsDisabled ? PBS_DISABLED
                            : state == gsDown   ? PBS_PRESSED
                                                : PBS_NORMAL;
        const TRect r = Rect(glyphPos.X, glyphPos.Y, glyphPos.X + images->Width(),
                             glyphPos.Y + images->Height());
        DrawThemeIcon(OpenThemeData(0, "button"), canvas, BP_PUSHBUTTON, stateId, r, *images,
                      imageIndex);
        return;
    }
    // The masked-out parts show the button face, as the classic button's face is under them.
    images->DrawEx(canvas, imageIndex, glyphPos.X, glyphPos.Y, 0, 0, ColorToRGB(clBtnFace), clNone,
                   ILD_NORMAL);
}

void PaintButtonCaption(TCanvas& canvas, const std::string& caption, TRect textBounds,
                        TTBYGlyphState state, std::uint32_t biDiFlags) {
    canvas.Brush().SetStyle(bsClear);
    const std::uint32_t flags = biDiFlags | DT_CENTER | DT_VCENTER;
    if (state == gsDisabled) {
        // The embossed look: the highlight copy shows right of and below the shadow one.
        TRect r = OffsetRect(textBounds, 1, 1);
        canvas.Font().SetColor(clBtnHighlight);
        canvas.DrawText(caption, r, flags);
        r = textBounds;
        canvas.Font().SetColor(clBtnShadow);
        canvas.DrawText(caption, r, flags);
    } else {
        canvas.DrawText(caption, textBounds, flags);
    }
}

void PaintButtonContent(TCanvas& canvas, const TRect& client, TPoint offset,
                        const std::string& caption, TButtonLayout layout, int margin, int spacing,
                        TTBYGlyphState state, std::uint32_t biDiFlags,
                        const TCustomImageList* images, int imageIndex) {
    TPoint glyphPos;
    TRect textBounds;
    PlaceGlyphAndCaption(canvas, client, offset, caption, layout, margin, spacing, glyphPos,
                         textBounds, biDiFlags, images);
    PaintGlyph(canvas, glyphPos, state, images, imageIndex);
    PaintButtonCaption(canvas, caption, textBounds, state, biDiFlags);
}
