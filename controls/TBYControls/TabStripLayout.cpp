// The tab strip's geometry and input: where tabs and strip buttons lie, the page area, hover
// highlighting, presses and releases, auto-repeat scrolling, Ctrl+Tab, and the reactions to
// font, image list, theme and size changes, with the setters of the layout properties.
#include <algorithm>

#include "controls/TBYControls/Drawing.h"
#include "controls/TBYControls/TabControl.h"
#include "controls/TBYInfo.h"
#include "platform/styles/Themes.h"
#include "platform/toolbars/TBXThemes.h"

// ---------------------------------------------------------------------------------------------
// Geometry.

int TTBYTabControl::StripOrigin() const {
    // Without the native style the tabs keep 8 more pixels from each side: with no left margin
    // they start at 10 instead of 2, and in a control 300 wide StripLimit gives 290 instead of
    // 298.
    return FLeftMargin + 2 + (ThemeInfo.NativeStyle ? 0 : 8);
}

int TTBYTabControl::StripLimit() const {
    return Width() - 2 - (ThemeInfo.NativeStyle ? 0 : 8);
}

// An image adds its width only if the page's index exists in the list. With 16-pixel images and a
// minimum of 80, a caption of 35 needs 71 and gets 80, while one of 90 gets 126.
int TTBYTabControl::TabWidth(const TTBYTabSheet* Sheet) const {
    if (FFixedTabWidth) return FMinTabWidth;
    int w = Sheet->TabCaptionWidth() + 20;
    if (FImages && Sheet->ImageIndex() >= 0 && Sheet->ImageIndex() < FImages->Count())
        w += FImages->Width();
    return std::max(w, FMinTabWidth);
}

int TTBYTabControl::AvailableRightEnd() const {
    if (FButtonLeft.Visible) return FButtonLeft.Rect.Left;
    if (FButtonClose.Visible) return FButtonClose.Rect.Left;
    return StripLimit();
}

// Differs from AvailableRightEnd only when neither button is visible: the limit is then the full
// width, without the right-hand margin.
int TTBYTabControl::OpeningLimit() const {
    if (FButtonLeft.Visible) return FButtonLeft.Rect.Left;
    if (FButtonClose.Visible) return FButtonClose.Rect.Left;
    return Width();
}

// Divides the strip for the mouse code: X below this value belongs to the tabs, the rest to the
// buttons.
int TTBYTabControl::TabAreaLimit() const {
    // "<" and ">" are shown together, so "<" stands for both.
    if (FButtonLeft.Visible) return FButtonLeft.Rect.Left - 2;
    if (FButtonClose.Visible) return FButtonClose.Rect.Left - 2;
    return Width();
}

// The callback returns true to go on to the next tab and false to stop. The rectangle stays empty
// when the strip is hidden or the walk does not come to Sheet, and RepaintTab relies on that.
TRect TTBYTabControl::GetTabRect(const TTBYTabSheet* Sheet) const {
    TRect result;
    if (!FTabsShown) return result;
    WalkTabs([&](const TTBYTabPlace& place) {
        if (place.Sheet != Sheet) return true;
        result = place.Rect;
        return false;
    });
    return result;
}

TTBYTabSheet* TTBYTabControl::HitTestTab(int X, int Y) const {
    if (!FTabsShown || Y > FTabHeight || X < StripOrigin() || X > StripLimit()) return nullptr;
    TTBYTabSheet* result = nullptr;
    WalkTabs([&](const TTBYTabPlace& place) {
        // A tab's left column is the border it shares with the tab before: it belongs to
        // neither.
        if (place.Rect.Left < X && X < place.Rect.Right) {
            result = place.Sheet;
            return false;
        }
        return true;
    });
    return result;
}

// Clears the looks of all three buttons before testing, so at most one is lit afterwards. Press
// records the button in FPressedButton; later calls without Press show it pressed again only while
// the pointer is on it. A miss outside the band or between buttons draws nothing, so
// StripMouseMove redraws the buttons itself.
TTBYTabButton* TTBYTabControl::HitTestButton(int X, int Y, bool Press) {
    for (TTBYTabButton* b : {&FButtonLeft, &FButtonRight, &FButtonClose}) {
        b->Hot = false;
        b->Pressed = false;
    }
    // The three buttons share one band, inclusive at both ends.
    if (Y < FButtonClose.Rect.Top || Y > FButtonClose.Rect.Bottom) return nullptr;
    const auto across = [X](const TTBYTabButton& b) {
        return b.Rect.Left <= X && X < b.Rect.Right;
    };
    TTBYTabButton* found = nullptr;
    // The arrows must be enabled to be hit, the close button only visible. StripMouseDown does
    // nothing more for it, and CloseTab rejects a null page or one of another owner.
    if (FButtonClose.Visible && across(FButtonClose))
        found = &FButtonClose;
    else if (FButtonRight.Visible && FButtonRight.Enabled && across(FButtonRight))
        found = &FButtonRight;
    else if (FButtonLeft.Visible && FButtonLeft.Enabled && across(FButtonLeft))
        found = &FButtonLeft;
    if (!found) return nullptr;
    found->Hot = true;
    if (Press) FPressedButton = found;
    found->Pressed = found == FPressedButton;
    DrawTabButtons(true, nullptr);
    return found;
}

// Buttons are placed from the right edge inwards. With 16-pixel images, a narrower X and a width
// of 300, each step is 23: close spans 275 to 297, right 250 to 272 and left 227 to 249. With the
// close button hidden the arrows move into its place.
void TTBYTabControl::LayoutTabButtons() {
    TCanvas& canvas = Canvas();
    const TSize x = canvas.TextExtent("X");
    const int bw = std::max(FImages ? FImages->Width() + 7 : 20, x.cx + 7);
    const int bh = std::max(FImages ? FImages->Height() + 7 : 20, x.cy + 7);
    int r = Width() - 2;
    // The close button's band serves all three, so it is kept even while the button is
    // hidden; a hidden close button keeps its last horizontal place.
    FButtonClose.Rect.Top = 2;
    FButtonClose.Rect.Bottom = bh + 1;
    if (FButtonClose.Visible) {
        FButtonClose.Rect.Left = r - bw;
        FButtonClose.Rect.Right = r - 1;
        r -= bw + 2;
    }
    FButtonRight.Rect = Rect(r - bw, 2, r - 1, bh + 1);
    FButtonLeft.Rect = Rect(r - 2 * bw, 2, r - bw - 1, bh + 1);
}

// The frame is taken off first and the strip's height is added to the top last. In the native case
// the rectangle also moves up and left by one, so 0, 0, 300, 200 becomes 2, 2, 296, 196, and a
// strip of 20 then puts the top at 22.
void TTBYTabControl::AdjustClientArea(TRect& Rect) {
    const int reserve = FTabsShown ? FTabHeight : 0;
    if (ThemeInfo.NativeStyle && VisualStylesEnabled()) {
        Rect = InflateRect(OffsetRect(Rect, -1, -1), -3, -3);
    } else if (ThemeInfo.ThemePaintsFrames && FThemedFrame) {
        Rect = InflateRect(Rect, -3, -3);
    } else {
        // One pixel is kept even without bevels. The inner bevel counts only together with the
        // outer one, so the frame is 1, 2 or 3 wide.
        int frame = 1;
        if (BevelOuter() != bvNone) {
            ++frame;
            if (BevelInner() != bvNone) ++frame;
        }
        Rect = InflateRect(Rect, -frame, -frame);
    }
    Rect.Top += reserve;
}

// ---------------------------------------------------------------------------------------------
// Hover.

void TTBYTabControl::RepaintTab(TTBYTabSheet* Sheet) {
    if (!FComposeBitmap) return;
    const TRect r = GetTabRect(Sheet);
    if (r.IsEmpty()) return;
    TCanvas& compose = FComposeBitmap->Canvas();
    PaintTab(&compose, r, Sheet);
    DrawTabButtons(false, &r);
    // The strip's last row is the page frame's business; the active tab's painting reaches
    // past its rectangle on both sides.
    TRect copy = Bounds(r.Left, r.Top, r.Width(), r.Height() - 1);
    if (Sheet == FActiveTab) {
        copy.Left -= 3;
        copy.Right += 3;
    }
    Canvas().CopyRect(copy, compose, copy);
}

// FHotTab is cleared before the repaint, so the old tab is no longer the hot one when it is drawn.
// The active tab comes last because it overlaps its neighbours by 3 pixels, which their repaint
// may have covered.
void TTBYTabControl::ClearHotTab() {
    if (FHotTab) {
        TTBYTabSheet* old = FHotTab;
        FHotTab = nullptr;
        RepaintTab(old);
    }
    if (FActiveTab) RepaintTab(FActiveTab);
}

void TTBYTabControl::SetHotTab(TTBYTabSheet* Sheet) {
    TTBYTabSheet* old = FHotTab;
    FHotTab = Sheet;
    if (old) RepaintTab(old);
    if (Sheet) RepaintTab(Sheet);
    if (FActiveTab) RepaintTab(FActiveTab);
}

// FPressedButton is left as it is, so a button still held down looks pressed again when the
// pointer comes back to it.
void TTBYTabControl::ClearHover() {
    ClearHotTab();
    for (TTBYTabButton* b : {&FButtonLeft, &FButtonRight, &FButtonClose}) {
        b->Hot = false;
        b->Pressed = false;
    }
    DrawTabButtons(true, nullptr);
}

// ---------------------------------------------------------------------------------------------
// Mouse.

void TTBYTabControl::StripMouseMove(int X, int Y) {
    if (X < TabAreaLimit()) {
        TTBYTabSheet* p = HitTestTab(X, Y);
        if (!p)
            ClearHotTab();
        else if (p != FHotTab)
            SetHotTab(p);
        // Leaving the buttons for the tabs ends their looks at once, so a held scroll button
        // stops repeating as soon as the pointer is off it.
        const bool buttonLook = FButtonLeft.Hot || FButtonLeft.Pressed || FButtonRight.Hot ||
                                FButtonRight.Pressed || FButtonClose.Hot || FButtonClose.Pressed;
        if (buttonLook) {
            for (TTBYTabButton* b : {&FButtonLeft, &FButtonRight, &FButtonClose}) {
                b->Hot = false;
                b->Pressed = false;
            }
            DrawTabButtons(true, nullptr);
        }
        return;
    }
    ClearHotTab();
    if (!HitTestButton(X, Y, false)) DrawTabButtons(true, nullptr);
}

// The first tab moves by one visible page if there is something to scroll to. The drawing has to
// follow each step, because it refreshes the TabShowing flags that CanScrollRight reads next time.
void TTBYTabControl::ScrollStep(bool GoForward) {
    if (GoForward ? CanScrollRight() : CanScrollLeft())
        FFirstTab = NextSheet(FFirstTab, GoForward, true, true);
    DrawTabs();
    DrawBody(true);
}

// A tab is activated on the press itself, whereas the close button waits for the release. A scroll
// button steps once immediately and repeats after 500 milliseconds.
void TTBYTabControl::StripMouseDown(int X, int Y) {
    TTBYTabButton* b = HitTestButton(X, Y, true);
    if (!b) {
        if (X < TabAreaLimit()) {
            TTBYTabSheet* p = HitTestTab(X, Y);
            if (p && p != FActiveTab) SetActiveTab(p);
        }
        return;
    }
    if (!b->Enabled || b == &FButtonClose) return;
    ScrollStep(b == &FButtonRight);
    if (FRepeatTimer) {
        FRepeatTimer->SetInterval(500);
        FRepeatTimer->SetEnabled(true);
    }
}

// Closing needs both press and release on the close button; dragging off it before letting go
// cancels. The hit test is made without Press, so it does not replace FPressedButton.
void TTBYTabControl::StripMouseUp(int X, int Y) {
    if (FRepeatTimer) FRepeatTimer->SetEnabled(false);
    if (FPressedButton) {
        if (FPressedButton == &FButtonClose && HitTestButton(X, Y, false) == &FButtonClose)
            CloseTab(FActiveTab);
        FPressedButton->Pressed = false;
        DrawTabButton(*FPressedButton, true);
    }
    FPressedButton = nullptr;
}

// The timer is stopped during the step and restarted with 200 milliseconds, the pace after the
// first wait. It goes on ticking while the pointer is off the held button, where Pressed is false
// and nothing scrolls, until StripMouseUp stops it.
void TTBYTabControl::AutoRepeatTick() {
    FRepeatTimer->SetEnabled(false);
    if (FPressedButton && FPressedButton->Pressed) {
        if (FPressedButton == &FButtonLeft || FPressedButton == &FButtonRight)
            ScrollStep(FPressedButton == &FButtonRight);
        else {
            DrawTabs();
            DrawBody(true);
        }
    }
    FRepeatTimer->SetInterval(200);
    FRepeatTimer->SetEnabled(true);
}

// ---------------------------------------------------------------------------------------------
// Messages.

void TTBYTabControl::WndProc(TMessage& Message) {
    // Mouse messages go to the base class first and then to the strip. Font, theme and erase
    // messages end in their handlers, and CM_DIALOGKEY reaches the base class only if it was not
    // used to change the page.
    switch (Message.Msg) {
    case CM_MOUSELEAVE:
        HandleMouseLeave(Message);
        break;
    case WM_MOUSEMOVE:
        HandleMouseMove(Message);
        break;
    case WM_LBUTTONDOWN:
        HandleLeftButtonDown(Message);
        break;
    case WM_LBUTTONDBLCLK:
        HandleLeftDoubleClick(Message);
        break;
    case WM_LBUTTONUP:
        HandleLeftButtonUp(Message);
        break;
    case CM_DIALOGKEY:
        HandleDialogKey(Message);
        break;
    case CM_FONTCHANGED:
        HandleFontChanged(Message);
        break;
    case TBM_THEMECHANGE:
        HandleThemeChange(Message);
        break;
    case WM_ERASEBKGND:
        HandleEraseBackground(Message);
        break;
    default:
        TCustomPanel::WndProc(Message);
    }
}

void TTBYTabControl::HandleMouseLeave(TMessage& Message) {
    TCustomPanel::WndProc(Message);
    ClearHover();
}

void TTBYTabControl::HandleMouseMove(TMessage& Message) {
    TCustomPanel::WndProc(Message);
    const TPoint p = MessagePoint(Message);
    if (p.Y < FTabHeight)
        StripMouseMove(p.X, p.Y);
    else
        ClearHover();
}

void TTBYTabControl::HandleLeftButtonDown(TMessage& Message) {
    TCustomPanel::WndProc(Message);
    const TPoint p = MessagePoint(Message);
    if (p.Y < FTabHeight) StripMouseDown(p.X, p.Y);
}

void TTBYTabControl::HandleLeftDoubleClick(TMessage& Message) {
    // A double click is a second press.
    TCustomPanel::WndProc(Message);
    const TPoint p = MessagePoint(Message);
    if (p.Y < FTabHeight) StripMouseDown(p.X, p.Y);
}

// Handled at any height, unlike the press: a button may be released below the strip, and the
// repeat timer would otherwise keep running.
void TTBYTabControl::HandleLeftButtonUp(TMessage& Message) {
    TCustomPanel::WndProc(Message);
    const TPoint p = MessagePoint(Message);
    StripMouseUp(p.X, p.Y);
}

// Ctrl+Tab goes forward and Ctrl+Shift+Tab backward through the visible pages, wrapping at the
// ends. Wizard mode leaves the key to the base class, and so does a focus outside this control.
void TTBYTabControl::HandleDialogKey(TMessage& Message) {
    const TShiftState shift = KeyDataToShiftState(Message.LParam);
    // The focus on the control itself or on any window inside it.
    const TWinControl* focus = FindControl(GetFocus());
    const bool focusInside = focus && ContainsControl(focus);
    if (!FWizardMode && focusInside && Message.WParam == VK_TAB && (shift & ssCtrl)) {
        SetActiveTab(NextSheet(FActiveTab, !(shift & ssShift), true, true));
        // Consumed even when OnChanging kept the page.
        Message.Result = 1;
        return;
    }
    TCustomPanel::WndProc(Message);
}

void TTBYTabControl::HandleFontChanged(TMessage&) {
    // Not passed on: children that follow our font are not told, and the pages take the new
    // strip height at the next realignment.
    TCanvas& canvas = Canvas();
    // The canvas needs the new font before the text is measured, and FCaptionHeight has to be
    // current before ComputeTabHeight reads it.
    canvas.Font().Assign(*Font());
    FCaptionHeight = canvas.TextHeight("ABC");
    FTabHeight = ComputeTabHeight();
    PrepareBitmaps();
    Invalidate();
}

void TTBYTabControl::HandleThemeChange(TMessage& Message) {
    if (Message.WParam != TSC_VIEWCHANGE) return;
    // Refreshed before Realign, because AdjustClientArea chooses the frame from ThemeInfo. The
    // cached background belongs to the old theme and is dropped before the repaint.
    UpdateThemeInfo(ThemeInfo);
    // The page area depends on the painting path.
    Realign();
    FBackgroundCache.reset();
    PrepareBitmaps();
    Repaint();
}

void TTBYTabControl::HandleEraseBackground(TMessage& Message) {
    // The paint covers every pixel; erasing first would only flicker.
    Message.Result = 1;
}

void TTBYTabControl::HandleResize() {
    // The handler runs first, so the bitmaps and the repaint take in whatever it changes.
    if (OnResize()) OnResize()(this);
    PrepareBitmaps();
    Repaint();
}

// ---------------------------------------------------------------------------------------------
// Setters of the layout properties.

int TTBYTabControl::ComputeTabHeight() const {
    // With 16-pixel images and a caption height of 13 the strip is 26 high, the larger of 26 and
    // 21; without images it is 21, the larger of 20 and 21.
    const int base = FImages ? FImages->Height() + 10 : 20;
    return std::max(base, FCaptionHeight + 8);
}

void TTBYTabControl::SetImages(TCustomImageList* Value) {
    // The notice from the previous list is given up only when the list really changes; otherwise
    // setting the same list again would first cancel the notice it still needs.
    if (FImages && FImages != Value) RemoveFreeNotification(FImages);
    FImages = Value;
    // We do not own the list: its removal notice is how we stop drawing from it.
    if (Value) FreeNotification(Value);
    FTabHeight = ComputeTabHeight();
    PrepareBitmaps();
    Invalidate();
}

void TTBYTabControl::SetImageClose(int Value) {
    FButtonClose.ImageIndex = Value;
    DrawTabButton(FButtonClose, true);
}

void TTBYTabControl::SetImageLeft(int Value) {
    FButtonLeft.ImageIndex = Value;
    DrawTabButton(FButtonLeft, true);
}

void TTBYTabControl::SetImageRight(int Value) {
    FButtonRight.ImageIndex = Value;
    DrawTabButton(FButtonRight, true);
}

void TTBYTabControl::SetMinTabWidth(int Value) {
    if (Value == FMinTabWidth) return;
    // Values below 20 are raised, so 5 is stored as 20. With FixedTabWidth this minimum is the
    // width of each tab.
    FMinTabWidth = std::max(Value, 20);
    DrawTabs();
    DrawBody(true);
}

void TTBYTabControl::SetFixedTabWidth(bool Value) {
    if (Value == FFixedTabWidth) return;
    FFixedTabWidth = Value;
    DrawTabs();
    DrawBody(true);
}

void TTBYTabControl::SetLeftMargin(int Value) {
    if (Value == FLeftMargin) return;
    FLeftMargin = Value;
    DrawTabs();
    DrawBody(true);
}

void TTBYTabControl::SetUseDockBackground(bool Value) {
    // The parent setting is worked out again for the new value, so the two dock properties change
    // together before the background is rebuilt.
    FParentDockBackground = KeptParentDockBackground(this, FParentDockBackground, Value);
    FUseDockBackground = Value;
    FBackgroundCache.reset();
    PrepareBitmaps();
    Repaint();
}

void TTBYTabControl::SetParentDockBackground(bool Value) {
    // The stored value is what AllowedParentDockBackground returns, so it can differ from the one
    // asked for.
    FParentDockBackground = AllowedParentDockBackground(this, Value);
    FBackgroundCache.reset();
    PrepareBitmaps();
    Repaint();
}

void TTBYTabControl::SetThemedFrame(bool Value) {
    FThemedFrame = Value;
    // Invalidate only marks the control for painting, so several changes in a row can share one
    // paint; the dock setters repaint at once.
    Invalidate();
}
