// The themed panel: a container drawn as a captioned group frame in the look of the current
// toolbar theme, of the visual styles or of the classic style, or, with a ProgressMode, as a
// progress indicator over its whole client area (a growing bar or a marquee). It passes its
// Enabled state on to its children and lets the themed controls on it continue its dock
// background.
//
// The group frame is in Panel.cpp, the progress indicator in PanelProgress.cpp.
#pragma once

#include <cstdint>

#include "platform/windows/ExtCtrls.h"

enum TTBYProgressMode : std::uint8_t { prNone, prHorizontal, prVertical };
KESTAVO_ENUM(TTBYProgressMode, "TTBYProgressMode", "prNone", "prHorizontal", "prVertical")

class TTBYPanel : public TCustomPanel {
    KESTAVO_CLASS_INFO
public:
    explicit TTBYPanel(TComponent* AOwner);
    // Leaves the theme engine's list only after the window and the children are gone.
    ~TTBYPanel() override;

    // Only a plain fill in Color: no caption, no frame, on every path. Stored without a
    // repaint.
    bool SolidBackground() const { return FSolidBackground; }
    void SetSolidBackground(bool value) { FSolidBackground = value; }
    // On the toolbar-theme path, paint the theme's dock background instead of its plain one.
    // Setting a value that differs from what a TTBYPanel parent uses stops following it.
    bool UseDockBackground() const { return FUseDockBackground; }
    void SetUseDockBackground(bool value);
    // Take UseDockBackground from the parent; only a TTBYPanel parent can be followed, so True
    // is kept only under one. The parent's value is copied at the next toolbar-theme paint.
    bool ParentDockBackground() const { return FParentDockBackground; }
    void SetParentDockBackground(bool value);
    // The frame (and under visual styles the caption) drawn by the theme.
    bool ThemedFrame() const { return FThemedFrame; }
    void SetThemedFrame(bool value);

    // Negative: a marquee. 0: an empty bar.
    int ProgressMax() const { return FProgressMax; }
    void SetProgressMax(int value);
    // Drawn within 0 to ProgressMax; the stored value is kept as given. A change draws at
    // once: a growing bar only its new bar, anything else the whole indicator.
    int ProgressPos() const { return FProgressPos; }
    void SetProgressPos(int value);
    // prNone shows the group frame; the others the indicator. The children are not realigned.
    TTBYProgressMode ProgressMode() const { return FProgressMode; }
    void SetProgressMode(TTBYProgressMode value);

    void WndProc(TMessage& Message) override;

protected:
    // Replaces the base's frame widths: room for the caption's line, 2 pixels all round and
    // one more inside an inner bevel.
    void AdjustClientArea(TRect& Rect) override;
    void PaintContent() override;
    // OnResize, then a repaint at once.
    void HandleResize() override;
    // Enables or disables the children whose Tag is 0 or more; the panel's own window stays
    // enabled, so a child kept enabled by a negative Tag stays usable.
    void HandleEnabledChanged(TMessage& Message);
    void HandleThemeChange(TMessage& Message);
    void HandleEraseBackground(TMessage& Message);

private:
    void DrawPanel();
    // full: background, frame and bar; otherwise only the bar, over the one already there.
    void DrawProgress(bool full);
    // Repaints the panel with its children at once, so nested panels and pages that follow it
    // pick up a new background together.
    void RedrawWithChildren();

    bool FSolidBackground = false;
    bool FUseDockBackground = false;
    bool FParentDockBackground = true;
    bool FThemedFrame = true;
    int FProgressMax = 0;
    int FProgressPos = 0;
    // The marquee block's step, 0 to 15, the tick count of its last frame and the way it
    // moves next.
    int FMarqueePos = 0;
    std::uint32_t FMarqueeTick = 0;
    std::int8_t FMarqueeDirection = 1;
    TTBYProgressMode FProgressMode = prNone;
};
