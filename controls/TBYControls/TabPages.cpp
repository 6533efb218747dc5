// The tab control's pages and its active page: creation and destruction, adding and removing
// pages, choosing and switching the active page, keeping its tab in the strip, the close
// action, stepping through the pages and deciding whether the strip is shown.
#include <algorithm>

#include "controls/TBYControls/TabControl.h"
#include "controls/TBYInfo.h"
#include "platform/toolbars/TBXThemes.h"
#include "platform/windows/Forms.h"

// Keeps the ordered list of pages, the active page and the page whose tab starts the strip, and
// publishes the control's properties and events. A page joins or leaves through its own
// SetTabControl, which calls AddTab or RemoveTab; both lead to SetActiveTab, where OnChanging can
// refuse, SwitchPage moves focus and visibility, and ScrollToTab brings the tab into the strip.
// FLastChange tells ScrollToTab what happened to the list, so it has to be set before SetActiveTab
// is called. While a form loads the active page is only recorded, and AfterLoad then shows one.
KESTAVO_DEFINE_CLASS(TTBYTabControl, TCustomPanel, [](auto& c) {
    c.Factory();
    c.template Component<TCustomImageList>("Images", &TTBYTabControl::Images,
                                           &TTBYTabControl::SetImages);
    c.Integer("ImageClose", &TTBYTabControl::ImageClose, &TTBYTabControl::SetImageClose);
    c.Integer("ImageLeft", &TTBYTabControl::ImageLeft, &TTBYTabControl::SetImageLeft);
    c.Integer("ImageRight", &TTBYTabControl::ImageRight, &TTBYTabControl::SetImageRight);
    c.Color("HoverColor", &TTBYTabControl::HoverColor, &TTBYTabControl::SetHoverColor);
    c.Boolean("ShowTabs", &TTBYTabControl::ShowTabs, &TTBYTabControl::SetShowTabs);
    c.Boolean("ShowSingleTab", &TTBYTabControl::ShowSingleTab, &TTBYTabControl::SetShowSingleTab);
    c.Boolean("ShowCloseButton", &TTBYTabControl::ShowCloseButton,
              &TTBYTabControl::SetShowCloseButton);
    c.template Component<TTBYTabSheet>("ActiveTab", &TTBYTabControl::ActiveTab,
                                       &TTBYTabControl::SetActiveTab);
    c.Integer("ActiveTabIndex", &TTBYTabControl::ActiveTabIndex,
              &TTBYTabControl::SetActiveTabIndex);
    c.Integer("MinTabWidth", &TTBYTabControl::MinTabWidth, &TTBYTabControl::SetMinTabWidth);
    c.Boolean("FixedTabWidth", &TTBYTabControl::FixedTabWidth, &TTBYTabControl::SetFixedTabWidth);
    c.Integer("LeftMargin", &TTBYTabControl::LeftMargin, &TTBYTabControl::SetLeftMargin);
    c.Boolean("WizardMode", &TTBYTabControl::WizardMode, &TTBYTabControl::SetWizardMode);
    c.Boolean("UseDockBackground", &TTBYTabControl::UseDockBackground,
              &TTBYTabControl::SetUseDockBackground);
    c.Boolean("ParentDockBackground", &TTBYTabControl::ParentDockBackground,
              &TTBYTabControl::SetParentDockBackground);
    c.Boolean("ThemedFrame", &TTBYTabControl::ThemedFrame, &TTBYTabControl::SetThemedFrame);
    c.template Event<TNotifyEvent>("OnChange", &TTBYTabControl::SetOnChange);
    c.template Event<TTabChangingEvent>("OnChanging", &TTBYTabControl::SetOnChanging);
    c.template Event<TBYTabSheetEvent>("OnAddTab", &TTBYTabControl::SetOnAddTab);
    c.template Event<TBYTabSheetEvent>("OnDeleteTab", &TTBYTabControl::SetOnDeleteTab);
    c.template Event<TBYTabSheetEvent>("OnRemoveTab", &TTBYTabControl::SetOnRemoveTab);
    c.template Event<TBYTabCloseEvent>("OnCloseTab", &TTBYTabControl::SetOnCloseTab);
    // Published again from the class library's panel.
    c.Enum("Alignment", &TTBYTabControl::Alignment, &TTBYTabControl::SetAlignment);
    c.Enum("BevelInner", &TTBYTabControl::BevelInner, &TTBYTabControl::SetBevelInner);
    c.Enum("BevelOuter", &TTBYTabControl::BevelOuter, &TTBYTabControl::SetBevelOuter);
    c.Boolean("FullRepaint", &TTBYTabControl::FullRepaint, &TTBYTabControl::SetFullRepaint);
    c.Boolean("Locked", &TTBYTabControl::Locked, &TTBYTabControl::SetLocked);
    PublishControlProperties(c);
    PublishWinControlProperties(c);
})

TTBYTabControl::TTBYTabControl(TComponent* AOwner) : TCustomPanel(AOwner) {
    InitializeTBYInfo();
    SetDoubleBuffered(false);
    FButtonClose.Caption = "X";
    FButtonLeft.Caption = "<";
    FButtonRight.Caption = ">";
    AddThemeNotification(this);
    FRepeatTimer = new TTimer(this);
    FRepeatTimer->SetEnabled(false);
    FRepeatTimer->SetOnTimer([this](TObject*) { AutoRepeatTick(); });
}

// Destroying sets csDestroying, after which SetActiveTab merely records a page. Pages leaving
// during the destruction of the children therefore raise no OnChanging or OnChange and move no
// focus.
TTBYTabControl::~TTBYTabControl() {
    // The pages leave through RemoveTab while the children are destroyed, so the list must
    // outlive that step.
    Destroying();
    DestroyWindowAndChildren();
    RemoveThemeNotification(this);
    FSheets.clear();
    FBackgroundCache.reset();
    FComposeBitmap.reset();
}

void TTBYTabControl::ComponentNotification(TComponent* AComponent, TOperation Operation) {
    TCustomPanel::ComponentNotification(AComponent, Operation);
    if (Operation != TOperation::opRemove) return;
    if (AComponent == FImages) {
        FImages = nullptr;
        Invalidate();
    }
    if (AComponent == FRepeatTimer) FRepeatTimer = nullptr;
}

// Appends the page and tries to activate it. TTBYTabSheet::SetTabControl sets the page's control
// before calling here, because SetActiveTab refuses a page that names another one. A page already
// listed is left alone, so it appears once.
void TTBYTabControl::AddTab(TTBYTabSheet* Sheet) {
    if (std::find(FSheets.begin(), FSheets.end(), Sheet) != FSheets.end()) return;
    FSheets.push_back(Sheet);
    if (!HasState(csLoading)) Sheet->SetParent(this);
    if (FOnAddTab) Guarded([&] { FOnAddTab(this, Sheet); });
    if (!FFirstTab) FFirstTab = Sheet;
    UpdateTabsShown();
    FLastChange = 1;
    SetActiveTab(Sheet);
}

// The neighbour is chosen before the erase, because NextSheet looks up its starting page in
// FSheets. The first visible page hands over to the next visible one, any other to the one before:
// of A, B and C, removing A or C gives B. With no visible page in that direction the neighbour is
// null.
void TTBYTabControl::RemoveTab(TTBYTabSheet* Sheet) {
    if (!Sheet) return;
    TTBYTabSheet* neighbour;
    if (Sheet == FirstVisibleSheet()) {
        neighbour = NextSheet(Sheet, true, true, false);
        FFirstTab = neighbour;
    } else {
        neighbour = NextSheet(Sheet, false, true, false);
        if (FFirstTab == Sheet) FFirstTab = neighbour;
    }
    std::erase(FSheets, Sheet);
    // The hover highlight must not outlive its page.
    if (FHotTab == Sheet) FHotTab = nullptr;
    // In both events the page is already out of the list, so its TabIndex is -1, while its
    // TabControl still names this control. OnDeleteTab comes before the page is detached from its
    // parent, OnRemoveTab after.
    if (FOnDeleteTab) Guarded([&] { FOnDeleteTab(this, Sheet); });
    if (Sheet->Parent() == this) Sheet->SetParent(nullptr);
    if (FOnRemoveTab) Guarded([&] { FOnRemoveTab(this, Sheet); });
    FLastChange = -1;
    SetActiveTab(neighbour);
    UpdateTabsShown();
}

// While loading or being destroyed, the control stores the page without events or visibility
// changes. Otherwise a page belonging to another tab control is refused, and null is accepted as a
// request for no active page.
void TTBYTabControl::SetActiveTab(TTBYTabSheet* Value) {
    if (Value == FActiveTab) return;
    if (HasState(csLoading) || HasState(csDestroying)) {
        FActiveTab = Value;
        return;
    }
    bool allowChange = true;
    if (FOnChanging) Guarded([&] { FOnChanging(this, allowChange); });
    if (!allowChange) return;
    if (Value && Value->TabControl() != this) return;
    SwitchPage(Value);
    if (Value) ScrollToTab(Value);
    Repaint();
    // No form designer hosts controls on this platform, so there is nobody to tell that the
    // form was modified; the flag still ends here.
    if (!HasState(csLoading) && !HasState(csReading) && !HasState(csDestroying))
        FSkipModified = false;
}

// Besides having no active page, -1 also covers an active page that has just left the list, which
// an OnDeleteTab handler can meet.
int TTBYTabControl::ActiveTabIndex() const {
    if (!FActiveTab) return -1;
    const auto it = std::find(FSheets.begin(), FSheets.end(), FActiveTab);
    return it == FSheets.end() ? -1 : static_cast<int>(it - FSheets.begin());
}

void TTBYTabControl::SetActiveTabIndex(int Index) {
    if (Index >= 0 && Index < static_cast<int>(FSheets.size()))
        SetActiveTab(FSheets[Index]);
    else
        SetActiveTab(nullptr);
}

// The order keeps the focus off hidden controls: it climbs from a child to the old page, the new
// page is shown, the focus moves on to it or to the tab control, and only then is the old page
// hidden.
void TTBYTabControl::SwitchPage(TTBYTabSheet* Page) {
    if (Page == FActiveTab) return;
    TCustomForm* form = GetParentForm(this);
    if (form && FActiveTab && form->ActiveControl() &&
        FActiveTab->ContainsControl(form->ActiveControl())) {
        // Take the focus out of the page that goes; a control that refuses to let it go
        // keeps the page where it is.
        form->SetActiveControl(FActiveTab);
        if (form->ActiveControl() != FActiveTab) return;
    }
    if (Page) {
        Page->BringToFront();
        Page->SetVisible(true);
        if (form && FActiveTab && form->ActiveControl() == FActiveTab) {
            if (Page->CanFocus())
                form->SetActiveControl(Page);
            else
                form->SetActiveControl(this);
        }
    }
    if (FActiveTab) FActiveTab->SetVisible(false);
    FActiveTab = Page;
    // Only a page that received the focus passes it to its first control, so a switch made while
    // the focus is elsewhere does not take it away.
    if (form && Page && form->ActiveControl() == Page) Page->SelectFirst();
    if (FOnChange) FOnChange(this);
    // Evaluated after OnChange, so that a further switch made by the handler is counted. CloseTab
    // refuses pages of another owner, and the button follows the same rule.
    FButtonClose.Enabled = FActiveTab && FActiveTab->Owner() == this;
}

// Tab widths are subtracted from the right end leftwards, and a tab fits while its left edge stays
// above the strip's origin. FLastChange is reset at the end, so a removal affects a single call.
void TTBYTabControl::ScrollToTab(TTBYTabSheet* Sheet) {
    if (!FFirstTab) {
        SetFirstTab(Sheet);
    } else {
        const int x0 = StripOrigin();
        int r = AvailableRightEnd();
        // With origin 10, right end 300 and three tabs of 80, the left edges are 220, 140 and 60:
        // all fit, and the strip starts at the first visible page. A fourth tab would reach -20,
        // and the start stays where it is.
        if (FLastChange == -1) {
            // After a removal: start the strip at the first visible page again when every
            // remaining tab fits.
            bool allFit = true;
            TTBYTabSheet* lowest = nullptr;
            for (int i = static_cast<int>(FSheets.size()) - 1; i >= 0; --i) {
                TTBYTabSheet* sheet = FSheets[i];
                if (!sheet->TabVisible()) continue;
                r -= TabWidth(sheet);
                if (r <= x0) {
                    allFit = false;
                    break;
                }
                lowest = sheet;
            }
            if (allFit && lowest) SetFirstTab(lowest);
        } else if (!Sheet->TabShowing()) {
            // Make Sheet's tab the rightmost one that fits.
            TTBYTabSheet* fitted = nullptr;
            bool stopped = false;
            // With the same limits and four tabs of 100, going to the last one gives edges 200,
            // 100 and 0. The 0 does not fit, so the strip starts at the third tab.
            for (int i = Sheet->TabIndex(); i >= 0; --i) {
                TTBYTabSheet* sheet = FSheets[i];
                if (!sheet->TabVisible()) continue;
                r -= TabWidth(sheet);
                if (r <= x0) {
                    SetFirstTab(fitted ? fitted : Sheet);
                    stopped = true;
                    break;
                }
                fitted = sheet;
            }
            if (!stopped) SetFirstTab(fitted);
        }
    }
    FLastChange = 0;
}

void TTBYTabControl::SetFirstTab(TTBYTabSheet* Sheet) {
    if (Sheet == FFirstTab) return;
    FFirstTab = Sheet;
    DrawTabs();
    DrawBody(true);
}

// The handler's action decides: 0 keeps the page, 2 hides its tab but leaves the page in the list,
// and other values, including the preset 1, destroy. Pages this control does not own are not
// touched.
void TTBYTabControl::CloseTab(TTBYTabSheet* Sheet) {
    if (!Sheet || Sheet->Owner() != this) return;
    FActiveLeft = 0;
    FActiveRight = 0;
    int action = 1;
    if (FOnCloseTab) Guarded([&] { FOnCloseTab(this, Sheet, action); });
    if (action == 0) {
        // Kept.
    } else if (action == 2) {
        // Read before the tab is hidden, since afterwards the page no longer counts as visible and
        // could not be recognised as the first one.
        TTBYTabSheet* firstVisible = FirstVisibleSheet();
        Sheet->SetTabVisible(false);
        if (Sheet == FActiveTab) {
            TTBYTabSheet* neighbour;
            if (Sheet == firstVisible) {
                neighbour = NextSheet(Sheet, true, true, false);
                FFirstTab = neighbour;
            } else {
                neighbour = NextSheet(Sheet, false, true, false);
                if (FFirstTab == Sheet) FFirstTab = neighbour;
            }
            FLastChange = -1;
            SetActiveTab(neighbour);
            UpdateTabsShown();
        }
    } else {
        // The page that is active now goes; its destruction takes it out of the control and
        // activates its neighbour with the usual events.
        TTBYTabSheet* closing = FActiveTab;
        // Cleared before the delete, so that SwitchPage, reached through the page's destructor and
        // RemoveTab, neither handles the focus of the dying page nor hides it.
        FActiveTab = nullptr;
        delete closing;
    }
    // Needed when the last page goes: FActiveTab is then already null, SetActiveTab(nullptr)
    // returns at once, and SwitchPage never gets to disable the button.
    FButtonClose.Enabled = FActiveTab && FActiveTab->Owner() == this;
}

// Searches from Sheet towards one end; Wrap continues from the other end and finishes with Sheet
// itself, so a lone visible page is its own successor. With pages 0 to 3 and page 2 hidden, going
// forward from 1 among visible pages gives 3, and from 3 with Wrap gives 0. Forward from null
// starts at page 0.
TTBYTabSheet* TTBYTabControl::NextSheet(TTBYTabSheet* Sheet, bool GoForward, bool VisibleOnly,
                                        bool Wrap) const {
    const int count = static_cast<int>(FSheets.size());
    if (count == 0) return nullptr;
    int start = -1;
    if (Sheet) {
        const auto it = std::find(FSheets.begin(), FSheets.end(), Sheet);
        if (it != FSheets.end()) start = static_cast<int>(it - FSheets.begin());
    }
    if (start == -1 && !GoForward) start = count - 1;
    const auto qualifies = [&](int i) { return !VisibleOnly || FSheets[i]->TabVisible(); };
    if (GoForward) {
        for (int i = start + 1; i < count; ++i)
            if (qualifies(i)) return FSheets[i];
        if (Wrap)
            for (int i = 0; i <= start; ++i)
                if (qualifies(i)) return FSheets[i];
    } else {
        for (int i = start - 1; i >= 0; --i)
            if (qualifies(i)) return FSheets[i];
        if (Wrap)
            for (int i = count - 1; i >= start; --i)
                if (qualifies(i)) return FSheets[i];
    }
    return nullptr;
}

bool TTBYTabControl::CanScrollLeft() const {
    if (!FFirstTab) return false;
    const int first = FFirstTab->TabIndex();
    for (int i = 0; i < first; ++i)
        if (FSheets[i]->TabVisible()) return true;
    return false;
}

// TabShowing is a result of the strip drawing, so the answer holds for the strip as last drawn.
bool TTBYTabControl::CanScrollRight() const {
    if (!FFirstTab) return false;
    const int first = std::max(FFirstTab->TabIndex(), 0);
    for (int i = first; i < static_cast<int>(FSheets.size()); ++i)
        if (FSheets[i]->TabVisible() && !FSheets[i]->TabShowing()) return true;
    return false;
}

int TTBYTabControl::VisibleTabCount() const {
    return static_cast<int>(std::count_if(FSheets.begin(), FSheets.end(),
                                          [](const TTBYTabSheet* s) { return s->TabVisible(); }));
}

int TTBYTabControl::FirstVisibleIndex() const {
    for (int i = 0; i < static_cast<int>(FSheets.size()); ++i)
        if (FSheets[i]->TabVisible()) return i;
    return -1;
}

TTBYTabSheet* TTBYTabControl::FirstVisibleSheet() const {
    const int i = FirstVisibleIndex();
    return i < 0 ? nullptr : FSheets[i];
}

// ShowTabs off overrides the rest. ShowSingleTab shows the strip whatever the count, even with no
// visible tab; without it two visible tabs are needed.
bool TTBYTabControl::TabsWanted() const {
    // No form designer hosts controls on this platform, so the designer's always-shown strip
    // never applies.
    if (!FShowTabs) return false;
    if (FShowSingleTab) return true;
    return VisibleTabCount() > 1;
}

// Returns true when the strip appeared or vanished and has been redrawn here, which lets
// SetTabVisible skip its own drawing. The flag has to change before Realign, because
// AdjustClientArea reserves the strip's height according to it.
bool TTBYTabControl::UpdateTabsShown() {
    const bool old = FTabsShown;
    FTabsShown = TabsWanted();
    if (FTabsShown == old) return false;
    Realign();
    DrawTabs();
    DrawBody(false);
    return true;
}

void TTBYTabControl::SetShowTabs(bool Value) {
    FShowTabs = Value;
    UpdateTabsShown();
}

void TTBYTabControl::SetShowSingleTab(bool Value) {
    FShowSingleTab = Value;
    UpdateTabsShown();
}

void TTBYTabControl::SetShowCloseButton(bool Value) {
    FButtonClose.Visible = Value;
    UpdateTabsShown();
}

void TTBYTabControl::AfterLoad() {
    TCustomPanel::AfterLoad();
    FSkipModified = true;
    FFirstTab = NextSheet(nullptr, true, true, false);
    if (FFirstTab) {
        // If the page recorded while loading is already the first visible one, SetActiveTab
        // returns without switching, and the steps below are what shows it.
        SetActiveTab(FFirstTab);
        if (FActiveTab) {
            // Pages are created hidden and the one stored as active while loading was never
            // switched to.
            FActiveTab->SetVisible(true);
            FActiveTab->BringToFront();
        }
    }
}
