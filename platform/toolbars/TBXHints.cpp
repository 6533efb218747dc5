// Tooltips of toolbar items. The pointer resting on an item with a hint starts a window-message
// timer on the toolbar; when it fires, the hint shows in a popup below the pointer. Moving to
// another item starts over; leaving the toolbar, pressing a button or a key or opening a menu
// hides it, and after that it stays away until the pointer leaves the item.
#include <algorithm>

#include "platform/toolbars/TBX.h"
#include "platform/windows/Timers.h"

namespace {

// The tooltip's top edge lies this far below the pointer, clear of the cursor's arrow.
constexpr int HintOffsetY = 20;
// Room between the tooltip's one-pixel border and its text.
constexpr int HintPaddingX = 3;
constexpr int HintPaddingY = 1;

// The toolbar whose tooltip shows or is about to.
TTBXToolbar* HintToolbar = nullptr;

} // namespace

// ---------------------------------------------------------------------------------------------
// TTBXHintWindow

KESTAVO_DEFINE_CLASS(TTBXHintWindow, TCustomForm, [](auto&) {})

TTBXHintWindow::TTBXHintWindow(TComponent* AOwner) : TCustomForm(AOwner) {
    SetBorderStyle(bsNone);
    SetColor(clInfoBk);
    Font()->SetColor(clInfoText);
    // A tooltip takes no input: the pointer goes through it to whatever lies beneath, and it
    // holds no grab that would swallow the next click elsewhere.
    SetEnabled(false);
}

void TTBXHintWindow::ActivateHint(TPoint screenPoint, const std::string& text) {
    SetCaption(text);
    TCanvas measure;
    measure.Font().Assign(*Font());
    TRect r;
    measure.DrawText(text, r, DT_CALCRECT | DT_NOPREFIX);
    const int w = r.Width() + 2 * (HintPaddingX + 1);
    const int h = r.Height() + 2 * (HintPaddingY + 1);
    // Below the pointer, or above it when the screen ends first.
    const TRect screen = Screen->BoundsRect();
    int top = screenPoint.Y + HintOffsetY;
    if (top + h > screen.Bottom) top = screenPoint.Y - h;
    const int left =
        std::clamp(screenPoint.X, screen.Left, std::max(screen.Left, screen.Right - w));
    SetBounds(left, std::max(top, screen.Top), w, h);
    Invalidate();
    Show();
}

void TTBXHintWindow::PaintContent() {
    TCanvas& canvas = Canvas();
    const TRect client = ClientRect();
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(clInfoBk);
    canvas.FillRect(client);
    canvas.Brush().SetColor(clInfoText);
    canvas.FrameRect(client);
    canvas.Brush().SetStyle(bsClear);
    canvas.Font().Assign(*Font());
    TRect text = InflateRect(client, -(HintPaddingX + 1), -(HintPaddingY + 1));
    canvas.DrawText(Caption(), text, DT_NOPREFIX);
}

// ---------------------------------------------------------------------------------------------
// The toolbar's side

void TTBXToolbar::TrackHint(TTBXCustomItem* item, TPoint screenPoint) {
    if (item && item->Hint().empty()) item = nullptr;
    FHintPoint = screenPoint;
    if (item == FHintItem) return;
    CancelHint(false);
    FHintItem = item;
    if (item && !FLoop) {
        if (HintToolbar && HintToolbar != this) HintToolbar->CancelHint(false);
        HintToolbar = this;
        SetTimer(Handle(), HintTimerId, TBXHintPause);
        FHintTimer = true;
    }
}

void TTBXToolbar::ShowHintWindow() {
    if (FHintTimer) {
        KillTimer(Handle(), HintTimerId);
        FHintTimer = false;
    }
    if (!FHintItem || FHintSuppressed || FLoop || !Showing()) return;
    if (!FHintWindow) {
        FHintWindow = std::make_unique<TTBXHintWindow>(nullptr);
        FHintWindow->Font()->Assign(*Font());
        FHintWindow->Font()->SetColor(clInfoText);
    }
    FHintWindow->ActivateHint(FHintPoint, FHintItem->Hint());
}

void TTBXToolbar::CancelHint(bool suppress) {
    if (FHintTimer) {
        KillTimer(Handle(), HintTimerId);
        FHintTimer = false;
    }
    if (FHintWindow && FHintWindow->Visible()) FHintWindow->ReleaseHint();
    FHintSuppressed = suppress;
    if (!suppress) FHintItem = nullptr;
    if (HintToolbar == this && !FHintItem) HintToolbar = nullptr;
}

void TTBXToolbar::CancelAllHints() {
    if (HintToolbar) HintToolbar->CancelHint(true);
}
