// The tab sheet: its data, its place in the tab order, and how it joins and leaves a tab
// control (by TabControl, while a form is loaded, when it is destroyed, when its control goes).
// Its painting is in PagePaint.cpp.
#include <algorithm>

#include "controls/TBYControls/TabControl.h"
#include "controls/TBYInfo.h"
#include "platform/components/FormReader.h"
#include "platform/toolbars/TBXThemes.h"

KESTAVO_DEFINE_CLASS(TTBYTabSheet, TCustomPanel, [](auto& c) {
    c.Factory();
    // TabShowing and TabCaptionWidth are results of the strip drawing and of measuring; they
    // are read-only and never stored, so the reader has nothing to set for them.
    c.template Component<TTBYTabControl>("TabControl", &TTBYTabSheet::TabControl,
                                         &TTBYTabSheet::SetTabControl);
    c.Integer("TabIndex", &TTBYTabSheet::TabIndex, &TTBYTabSheet::SetTabIndex);
    c.Integer("TabPosition", &TTBYTabSheet::TabPosition, &TTBYTabSheet::SetTabPosition);
    c.Boolean("TabVisible", &TTBYTabSheet::TabVisible, &TTBYTabSheet::SetTabVisible);
    c.String("TabCaption", &TTBYTabSheet::TabCaption, &TTBYTabSheet::SetTabCaption);
    c.Integer("ImageIndex", &TTBYTabSheet::ImageIndex, &TTBYTabSheet::SetImageIndex);
})

TTBYTabSheet::TTBYTabSheet(TComponent* AOwner) : TCustomPanel(AOwner) {
    InitializeTBYInfo();
    SetDoubleBuffered(false);
    SetAlign(alClient);
    SetBevelInner(bvNone);
    SetBevelOuter(bvNone);
    SetCaption("");
    // Pages are shown only by their control's page switching.
    SetVisible(false);
    AddThemeNotification(this);
}

TTBYTabSheet::~TTBYTabSheet() {
    // Leave the control while the page is still whole: the control picks a neighbour and
    // its events may look at this page.
    if (FTabControl) SetTabControl(nullptr);
    DestroyWindowAndChildren();
    RemoveThemeNotification(this);
}

void TTBYTabSheet::SetTabControl(TTBYTabControl* Value) {
    if (Value == FTabControl) return;
    if (FTabControl) {
        FTabControl->RemoveTab(this);
        RemoveFreeNotification(FTabControl);
    }
    FTabControl = Value;
    if (Value) {
        // A control of another owner must still tell us when it goes.
        FreeNotification(Value);
        Value->AddTab(this);
        FTabCaptionWidth = Value->Canvas().TextWidth(FTabCaption);
    }
}

int TTBYTabSheet::TabIndex() const {
    if (!FTabControl) return -1;
    const auto& sheets = FTabControl->FSheets;
    const auto it = std::find(sheets.begin(), sheets.end(), this);
    return it == sheets.end() ? -1 : static_cast<int>(it - sheets.begin());
}

void TTBYTabSheet::SetTabIndex(int Value) {
    if (!FTabControl) return;
    const int current = TabIndex();
    if (Value == current) return;
    auto& sheets = FTabControl->FSheets;
    const int last = static_cast<int>(sheets.size()) - 1;
    if (Value > last) Value = last;
    // A negative place means the first one; the page must stay in the list exactly once.
    if (Value < 0) Value = 0;
    if (current >= 0) {
        sheets.erase(sheets.begin() + current);
        sheets.insert(sheets.begin() + Value, this);
    }
    if (HasState(csLoading)) return;
    FTabPosition = Value;
    if (FTabVisible) {
        FTabControl->ScrollToTab(this);
        FTabControl->DrawTabs();
        FTabControl->DrawBody(true);
    }
}

void TTBYTabSheet::SetTabPosition(int Value) {
    FTabPosition = Value;
    SetTabIndex(Value);
}

void TTBYTabSheet::SetTabVisible(bool Value) {
    if (Value == FTabVisible) return;
    FTabVisible = Value;
    if (FTabControl && !FTabControl->UpdateTabsShown()) {
        FTabControl->DrawTabs();
        FTabControl->DrawBody(true);
    }
}

void TTBYTabSheet::SetTabCaption(const std::string& Value) {
    if (Value == FTabCaption) return;
    FTabCaption = Value;
    if (!FTabControl) return;
    FTabCaptionWidth = FTabControl->Canvas().TextWidth(FTabCaption);
    if (FTabVisible) {
        FTabControl->DrawTabs();
        FTabControl->DrawBody(true);
    }
}

void TTBYTabSheet::ReadFormState(TReader& reader) {
    TCustomPanel::ReadFormState(reader);
    if (auto* control = dynamic_cast<TTBYTabControl*>(Parent())) {
        SetTabControl(control);
        SetTabIndex(FTabPosition);
    }
}

void TTBYTabSheet::AfterLoad() {
    TCustomPanel::AfterLoad();
    if (auto* control = dynamic_cast<TTBYTabControl*>(Parent())) {
        SetTabControl(control);
        SetTabIndex(FTabPosition);
    }
}

void TTBYTabSheet::ComponentNotification(TComponent* AComponent, TOperation Operation) {
    TCustomPanel::ComponentNotification(AComponent, Operation);
    // The control is going away and takes its list with it: nothing to remove from.
    if (Operation == TOperation::opRemove && AComponent == FTabControl) FTabControl = nullptr;
}

void TTBYTabSheet::WndProc(TMessage& Message) {
    switch (Message.Msg) {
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
