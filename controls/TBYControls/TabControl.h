// The page container of the themed controls: TTBYTabControl holds TTBYTabSheet pages, shows
// the active one over its client area and can show a tab strip along its top edge with one tab
// per page whose tab is visible and three strip buttons (scroll left, scroll right, close).
//
// One data model serves the page list, the strip layout and input (TabSheet.cpp, TabPages.cpp,
// TabStripLayout.cpp) and the painting (TabStripPaint.cpp, PagePaint.cpp). The strip geometry
// lives in one place, WalkTabs and the small geometry helpers around it, so the hit tests,
// scrolling, the strip painting and the page frame can never disagree about where a tab lies.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Colors.h"
#include "platform/base/Types.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/ImageList.h"
#include "platform/windows/Controls.h"
#include "platform/windows/ExtCtrls.h"
#include "platform/windows/Timers.h"

class TTBYTabControl;
class TTBYTabSheet;

// ---------------------------------------------------------------------------------------------
// Events.

// Before the active page changes; setting AllowChange to false keeps the current page.
using TTabChangingEvent = std::function<void(TObject* Sender, bool& AllowChange)>;
// A page joined or left the control.
using TBYTabSheetEvent = std::function<void(TObject* Sender, TTBYTabSheet* aSheet)>;
// The close button was released over itself. Action: 0 keeps the page, 2 hides its tab, any
// other value (1 on entry) frees it.
using TBYTabCloseEvent = std::function<void(TObject* Sender, TTBYTabSheet* aSheet, int& Action)>;

// ---------------------------------------------------------------------------------------------
// TTBYTabSheet: one page.

class TTBYTabSheet : public TCustomPanel {
    KESTAVO_CLASS_INFO
public:
    explicit TTBYTabSheet(TComponent* AOwner);
    ~TTBYTabSheet() override;

    // The control the page belongs to. Setting it leaves the old control first and then joins
    // the new one, which makes itself the page's parent and asks for the page to be active.
    TTBYTabControl* TabControl() const { return FTabControl; }
    void SetTabControl(TTBYTabControl* Value);
    // The page's place in its control's Sheets; -1 without a control.
    int TabIndex() const;
    void SetTabIndex(int Value);
    // The place that loading applies; every move outside loading stores the new place here.
    int TabPosition() const { return FTabPosition; }
    void SetTabPosition(int Value);
    bool TabVisible() const { return FTabVisible; }
    void SetTabVisible(bool Value);
    // The page's tab was drawn in full by the last strip drawing.
    bool TabShowing() const { return FTabShowing; }
    const std::string& TabCaption() const { return FTabCaption; }
    void SetTabCaption(const std::string& Value);
    // Measured on the control's canvas when the page joins it and when the caption changes.
    int TabCaptionWidth() const { return FTabCaptionWidth; }
    // -1 for none; a change shows at the next strip drawing.
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value) { FImageIndex = Value; }

    void ReadFormState(TReader& reader) override;
    void AfterLoad() override;
    void WndProc(TMessage& Message) override;

protected:
    void ComponentNotification(TComponent* AComponent, TOperation Operation) override;
    void PaintContent() override;
    void HandleThemeChange(TMessage& Message);
    void HandleEraseBackground(TMessage& Message);

private:
    friend class TTBYTabControl;

    TTBYTabControl* FTabControl = nullptr;
    int FTabPosition = 0;
    bool FTabVisible = true;
    bool FTabShowing = false;
    std::string FTabCaption;
    int FTabCaptionWidth = 0;
    int FImageIndex = -1;
};

// ---------------------------------------------------------------------------------------------
// TTBYTabControl: the page container.

// One strip button.
struct TTBYTabButton {
    TRect Rect;           // control coordinates, from LayoutTabButtons
    bool Hot = false;     // the mouse is over it
    bool Pressed = false; // it is the button held down and the mouse is over it
    bool Enabled = false;
    bool Visible = false;
    int ImageIndex = -1; // image of Images drawn instead of Caption when 0 or more
    std::string Caption;
};

// One step of the tab walk: a page whose tab the strip places, and where.
struct TTBYTabPlace {
    TTBYTabSheet* Sheet = nullptr;
    int Index = 0; // in Sheets
    TRect Rect;    // (x, 0, x + tab width, TabHeight)
};

class TTBYTabControl : public TCustomPanel {
    KESTAVO_CLASS_INFO
public:
    explicit TTBYTabControl(TComponent* AOwner);
    ~TTBYTabControl() override;

    // --- Published properties ---

    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    int ImageClose() const { return FButtonClose.ImageIndex; }
    void SetImageClose(int Value);
    int ImageLeft() const { return FButtonLeft.ImageIndex; }
    void SetImageLeft(int Value);
    int ImageRight() const { return FButtonRight.ImageIndex; }
    void SetImageRight(int Value);
    // Stored only.
    TColor HoverColor() const { return FHoverColor; }
    void SetHoverColor(TColor Value) { FHoverColor = Value; }
    bool ShowTabs() const { return FShowTabs; }
    void SetShowTabs(bool Value);
    bool ShowSingleTab() const { return FShowSingleTab; }
    void SetShowSingleTab(bool Value);
    bool ShowCloseButton() const { return FButtonClose.Visible; }
    void SetShowCloseButton(bool Value);
    TTBYTabSheet* ActiveTab() const { return FActiveTab; }
    void SetActiveTab(TTBYTabSheet* Value);
    int ActiveTabIndex() const;
    void SetActiveTabIndex(int Index);
    int MinTabWidth() const { return FMinTabWidth; }
    void SetMinTabWidth(int Value);
    bool FixedTabWidth() const { return FFixedTabWidth; }
    void SetFixedTabWidth(bool Value);
    int LeftMargin() const { return FLeftMargin; }
    void SetLeftMargin(int Value);
    // While true, Ctrl+Tab and Ctrl+Shift+Tab are left to the class library.
    bool WizardMode() const { return FWizardMode; }
    void SetWizardMode(bool Value) { FWizardMode = Value; }
    bool UseDockBackground() const { return FUseDockBackground; }
    void SetUseDockBackground(bool Value);
    bool ParentDockBackground() const { return FParentDockBackground; }
    void SetParentDockBackground(bool Value);
    bool ThemedFrame() const { return FThemedFrame; }
    void SetThemedFrame(bool Value);

    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }
    const TTabChangingEvent& OnChanging() const { return FOnChanging; }
    void SetOnChanging(TTabChangingEvent Value) { FOnChanging = std::move(Value); }
    const TBYTabSheetEvent& OnAddTab() const { return FOnAddTab; }
    void SetOnAddTab(TBYTabSheetEvent Value) { FOnAddTab = std::move(Value); }
    const TBYTabSheetEvent& OnDeleteTab() const { return FOnDeleteTab; }
    void SetOnDeleteTab(TBYTabSheetEvent Value) { FOnDeleteTab = std::move(Value); }
    const TBYTabSheetEvent& OnRemoveTab() const { return FOnRemoveTab; }
    void SetOnRemoveTab(TBYTabSheetEvent Value) { FOnRemoveTab = std::move(Value); }
    const TBYTabCloseEvent& OnCloseTab() const { return FOnCloseTab; }
    void SetOnCloseTab(TBYTabCloseEvent Value) { FOnCloseTab = std::move(Value); }

    // --- State, read by the painting and by callers ---

    const std::vector<TTBYTabSheet*>& Sheets() const { return FSheets; }
    TTBYTabSheet* FirstTab() const { return FFirstTab; }
    TTBYTabSheet* HotTab() const { return FHotTab; }
    int TabHeight() const { return FTabHeight; }
    int CaptionHeight() const { return FCaptionHeight; }
    bool TabsShown() const { return FTabsShown; }
    int ActiveLeft() const { return FActiveLeft; }
    int ActiveRight() const { return FActiveRight; }
    int LastChange() const { return FLastChange; }
    bool SkipModified() const { return FSkipModified; }
    const TTBYTabButton& ButtonLeft() const { return FButtonLeft; }
    const TTBYTabButton& ButtonRight() const { return FButtonRight; }
    const TTBYTabButton& ButtonClose() const { return FButtonClose; }
    const TTBYTabButton* PressedButton() const { return FPressedButton; }
    TTimer* RepeatTimer() const { return FRepeatTimer; }
    TBitmap* BackgroundCache() const { return FBackgroundCache.get(); }
    TBitmap* ComposeBitmap() const { return FComposeBitmap.get(); }

    // --- Pages and the active page (TabPages.cpp) ---

    void AfterLoad() override;
    void AddTab(TTBYTabSheet* Sheet);
    void RemoveTab(TTBYTabSheet* Sheet);
    void SwitchPage(TTBYTabSheet* Page);
    void ScrollToTab(TTBYTabSheet* Sheet);
    void SetFirstTab(TTBYTabSheet* Sheet);
    void CloseTab(TTBYTabSheet* Sheet);
    TTBYTabSheet* NextSheet(TTBYTabSheet* Sheet, bool GoForward, bool VisibleOnly, bool Wrap) const;
    bool CanScrollLeft() const;
    bool CanScrollRight() const;
    int VisibleTabCount() const;
    int FirstVisibleIndex() const;
    TTBYTabSheet* FirstVisibleSheet() const;
    bool TabsWanted() const;
    bool UpdateTabsShown();

    // --- Strip geometry (TabStripLayout.cpp), the one place it is computed ---

    // The x at which the first tab begins.
    int StripOrigin() const;
    // The right end up to which tabs are laid out.
    int StripLimit() const;
    // The width of a page's tab.
    int TabWidth(const TTBYTabSheet* Sheet) const;
    // Where tabs may run before the strip buttons: the left edge of "<" when it is visible,
    // else that of the close button when it is visible, else the strip limit.
    int AvailableRightEnd() const;
    // Where the page frame's opening under the active tab ends at the latest: as
    // AvailableRightEnd, with Width in place of the strip limit.
    int OpeningLimit() const;
    // The x left of which the mouse counts as over the tabs.
    int TabAreaLimit() const;
    // The tab walk: calls visit for every tab it places, in strip order, starting at FirstTab
    // (index 0 when none) at the strip origin, skipping pages without a visible tab, and ends
    // after the first tab whose right edge passes the strip limit. visit answers false to stop
    // the walk early.
    template <class Visit> void WalkTabs(Visit&& visit) const;

    TRect GetTabRect(const TTBYTabSheet* Sheet) const;
    TTBYTabSheet* HitTestTab(int X, int Y) const;
    TTBYTabButton* HitTestButton(int X, int Y, bool Press);
    void LayoutTabButtons();
    void ClearHotTab();
    void SetHotTab(TTBYTabSheet* Sheet);
    void ClearHover();
    void StripMouseMove(int X, int Y);
    void StripMouseDown(int X, int Y);
    void StripMouseUp(int X, int Y);
    void AutoRepeatTick();

    // --- Strip painting (TabStripPaint.cpp) ---

    void PrepareBitmaps();
    void DrawTabs();
    void PaintTab(TCanvas* Canvas, TRect Rect, TTBYTabSheet* Sheet);
    void DrawTabButtons(bool ToScreen, const TRect* Clip);
    void DrawTabButton(TTBYTabButton Button, bool ToScreen);

    // --- Page frame (PagePaint.cpp) ---

    void DrawBody(bool Partial);
    void DrawBodyToolbarTheme(bool Partial);
    void DrawBodyVisualStyles(bool Partial);
    void DrawBodyClassic(bool Partial);

    void WndProc(TMessage& Message) override;

protected:
    void AdjustClientArea(TRect& Rect) override;
    void PaintContent() override;
    void HandleResize() override;
    // Learns of the removal of Images, so that a destroyed list is never drawn from.
    void ComponentNotification(TComponent* AComponent, TOperation Operation) override;

    void HandleMouseLeave(TMessage& Message);
    void HandleMouseMove(TMessage& Message);
    void HandleLeftButtonDown(TMessage& Message);
    void HandleLeftDoubleClick(TMessage& Message);
    void HandleLeftButtonUp(TMessage& Message);
    void HandleDialogKey(TMessage& Message);
    void HandleFontChanged(TMessage& Message);
    void HandleThemeChange(TMessage& Message);
    void HandleEraseBackground(TMessage& Message);

private:
    friend class TTBYTabSheet;

    // Repaints one tab into ComposeBitmap and copies it to the screen (hover highlight).
    void RepaintTab(TTBYTabSheet* Sheet);
    // The strip height rule for the current font measure and image list.
    int ComputeTabHeight() const;
    // Steps FirstTab one visible page back or forward when it can, then redraws the strip.
    void ScrollStep(bool GoForward);
    // Calls an event inside a handler that discards every error.
    template <class Call> static void Guarded(Call&& call);

    TCustomImageList* FImages = nullptr;
    int FTabHeight = 21;
    bool FTabsShown = false;
    int FCaptionHeight = 0;
    std::unique_ptr<TBitmap> FBackgroundCache;
    std::unique_ptr<TBitmap> FComposeBitmap;
    bool FShowTabs = true;
    bool FShowSingleTab = true;
    TTBYTabButton FButtonLeft;
    TTBYTabButton FButtonRight;
    TTBYTabButton FButtonClose;
    TTBYTabButton* FPressedButton = nullptr;
    TTimer* FRepeatTimer = nullptr; // owned as a component
    std::vector<TTBYTabSheet*> FSheets;
    TTBYTabSheet* FActiveTab = nullptr;
    TTBYTabSheet* FFirstTab = nullptr;
    TTBYTabSheet* FHotTab = nullptr;
    int FActiveLeft = 0;
    int FActiveRight = 0;
    int FMinTabWidth = 20;
    bool FFixedTabWidth = false;
    int FLeftMargin = 0;
    bool FWizardMode = true;
    TNotifyEvent FOnChange;
    TTabChangingEvent FOnChanging;
    TBYTabSheetEvent FOnAddTab;
    TBYTabSheetEvent FOnDeleteTab;
    TBYTabSheetEvent FOnRemoveTab;
    TBYTabCloseEvent FOnCloseTab;
    bool FUseDockBackground = true;
    bool FParentDockBackground = false;
    bool FThemedFrame = true;
    TColor FHoverColor = clNone;
    int FLastChange = 0;
    bool FSkipModified = false;
};

template <class Visit> void TTBYTabControl::WalkTabs(Visit&& visit) const {
    int start = 0;
    if (FFirstTab) {
        for (int i = 0; i < static_cast<int>(FSheets.size()); ++i)
            if (FSheets[i] == FFirstTab) start = i;
    }
    const int limit = StripLimit();
    int x = StripOrigin();
    for (int i = start; i < static_cast<int>(FSheets.size()); ++i) {
        TTBYTabSheet* sheet = FSheets[i];
        if (!sheet->TabVisible()) continue;
        const int w = TabWidth(sheet);
        const TTBYTabPlace place{sheet, i, TRect{x, 0, x + w, FTabHeight}};
        if (!visit(place)) return;
        if (x + w > limit) return;
        x += w;
    }
}

template <class Call> void TTBYTabControl::Guarded(Call&& call) {
    try {
        call();
    } catch (...) {
        // The page events must never break the page operation that raised them.
    }
}
