// Items, docks and toolbars: the item lists, the layout of toolbars in their docks and of
// items on their toolbars, painting through the current theme, and the mouse on toolbar
// buttons. The menu loop is in TBXMenus.cpp, the tooltips in TBXHints.cpp.
#include "platform/toolbars/TBX.h"
#include "platform/toolbars/TBXMenuLoop.h"

#include <algorithm>
#include <climits>

#include "platform/windows/Application.h"
#include "platform/windows/Timers.h"

namespace {

// Posted to a toolbar to run an item's click from the message loop; LParam: the item.
constexpr std::uint32_t TBM_CLICKITEM = WM_USER + 0x7B1;

// A docked toolbar's edge around its items.
constexpr int ToolbarEdge = 2;
// Buttons are at least as wide and as high as a classic toolbar button.
constexpr int MinItemSize = 22;
// Room left and right of a caption, inside the theme's item margin.
constexpr int CaptionPadding = 3;
// The arrow beside a drop-down button's face, and the chevron button.
constexpr int DropDownArrowWidth = 9;
constexpr int ChevronWidth = 13;
// A row without a limit.
constexpr int UnlimitedWidth = 1 << 20;

// The list a toolbar holds its items in.
class TTBXRootItem : public TTBXCustomItem {
public:
    using TTBXCustomItem::TTBXCustomItem;

protected:
    // Insert asks this before it accepts an item and throws when the answer is false.
    bool CanHoldItems() const override { return true; }
};

// The chevron button's menu shows the items that do not fit; it holds none of its own.
class TTBXChevronItem : public TTBXSubmenuItem {
public:
    using TTBXSubmenuItem::TTBXSubmenuItem;

protected:
    // Insert therefore refuses items for the chevron; MenuEntries recognises it by its address and
    // lists FHiddenItems instead, whose items keep their real parent.
    bool CanHoldItems() const override { return false; }
};

// Walks up the parent links. An item counts as inside itself, which Insert needs to refuse placing
// an item in itself, and a null inner is inside nothing, so callers may pass an unset pointer.
bool IsInside(const TTBXCustomItem* inner, const TTBXCustomItem* outer) {
    for (const TTBXCustomItem* i = inner; i; i = i->ParentItem())
        if (i == outer) return true;
    return false;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Items

KESTAVO_DEFINE_CLASS(TTBXCustomItem, TComponent, [](auto&) {})

TTBXCustomItem::TTBXCustomItem(TComponent* AOwner) : TComponent(AOwner) {}

// Child items are not deleted with their parent; they just lose their link to it, so none is left
// pointing at freed memory. Leaving the own parent comes last and goes through Remove, which lets
// the toolbar drop its pointers to this item and lay itself out again.
TTBXCustomItem::~TTBXCustomItem() {
    Destroying();
    for (TTBXCustomItem* item : FItems) item->FParentItem = nullptr;
    FItems.clear();
    if (FParentItem) FParentItem->Remove(this);
}

void TTBXCustomItem::SetCaption(const std::string& value) {
    if (FCaption == value) return;
    FCaption = value;
    Changed(true);
}

void TTBXCustomItem::SetImageIndex(int value) {
    if (FImageIndex == value) return;
    FImageIndex = value;
    Changed(true);
}

void TTBXCustomItem::SetDisplayMode(TTBXItemDisplayMode value) {
    if (FDisplayMode == value) return;
    FDisplayMode = value;
    Changed(true);
}

void TTBXCustomItem::SetEnabled(bool value) {
    if (FEnabled == value) return;
    FEnabled = value;
    // The enabled state does not enter into ItemSize, so a repaint is enough and an open menu may
    // stay.
    Changed(false);
}

void TTBXCustomItem::SetVisible(bool value) {
    if (FVisible == value) return;
    FVisible = value;
    Changed(true);
}

// Finds the character after the first single "&" and answers it in upper case, or 0 when it is no
// ASCII letter or digit. A doubled "&&" is a literal ampersand and is stepped over: "Save &&
// E&xit" passes the pair and answers 'X'. The loop stops one short of the end, so a trailing "&"
// counts for nothing and an empty caption is not read.
int TTBXCustomItem::AccessKey() const {
    for (std::size_t i = 0; i + 1 < FCaption.size(); ++i) {
        if (FCaption[i] != '&') continue;
        const char c = FCaption[i + 1];
        if (c == '&') {
            ++i;
            continue;
        }
        if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
        return 0;
    }
    return 0;
}

TTBXCustomItem* TTBXCustomItem::Items(int index) const {
    if (index < 0 || index >= Count())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return FItems[static_cast<std::size_t>(index)];
}

int TTBXCustomItem::IndexOf(const TTBXCustomItem* item) const {
    auto it = std::find(FItems.begin(), FItems.end(), item);
    return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

// Places the item at index, taking it out of its previous list first, so an item is in one list at
// a time. A null item, this item itself or one of its ancestors is refused before anything
// changes, which keeps the parent links free of cycles.
void TTBXCustomItem::Insert(int index, TTBXCustomItem* item) {
    if (!CanHoldItems()) throw EInvalidOperation(ClassName() + " cannot hold items");
    if (!item || IsInside(this, item))
        throw EInvalidOperation("An item cannot be placed inside itself");
    if (item->FParentItem) item->FParentItem->Remove(item);
    // The clamp comes after the removal, because moving within the same list shortens it. With A,
    // B, C, moving A to index 3 first leaves B, C, and the index becomes 2, the new end.
    index = std::clamp(index, 0, Count());
    FItems.insert(FItems.begin() + index, item);
    item->FParentItem = this;
    if (TTBXToolbar* toolbar = Toolbar()) toolbar->ItemChanged(item, true);
}

// Takes the item out without deleting it; an item that is not in this list is ignored. The link is
// cut before the toolbar is told, so the layout that follows no longer meets the item.
void TTBXCustomItem::Remove(TTBXCustomItem* item) {
    auto it = std::find(FItems.begin(), FItems.end(), item);
    if (it == FItems.end()) return;
    FItems.erase(it);
    item->FParentItem = nullptr;
    if (TTBXToolbar* toolbar = Toolbar()) toolbar->ItemRemoved(item);
}

// Just the root list of a toolbar has FToolbar set, so the walk goes to the topmost item first.
// The answer is null for items whose topmost parent lies on no toolbar.
TTBXToolbar* TTBXCustomItem::Toolbar() const {
    const TTBXCustomItem* root = this;
    while (root->FParentItem) root = root->FParentItem;
    return root->FToolbar;
}

void TTBXCustomItem::Click() {
    // The enabled state is checked here as well as on the mouse press, since a posted click
    // arrives later and the item may have been disabled in between.
    if (FEnabled && FOnClick) FOnClick(this);
}

// The root list is internal to the toolbar, so items directly in it name the toolbar as their
// parent. SetParentComponent makes the opposite step and puts an item given a toolbar into that
// root list.
TComponent* TTBXCustomItem::GetParentComponent() const {
    if (FParentItem && FParentItem->FToolbar) return FParentItem->FToolbar;
    return FParentItem;
}

void TTBXCustomItem::SetParentComponent(TComponent* AParent) {
    if (auto* toolbar = dynamic_cast<TTBXToolbar*>(AParent))
        toolbar->Items()->Add(this);
    else if (auto* item = dynamic_cast<TTBXCustomItem*>(AParent))
        item->Add(this);
    else if (!AParent && FParentItem)
        FParentItem->Remove(this);
    else if (AParent)
        throw EInvalidOperation(ClassName() + " lies on a toolbar or in a drop-down menu, not on " +
                                AParent->ClassName());
}

// Setters pass true for what can alter the layout and false for what alters the look alone. An
// item being destroyed reports nothing here; its toolbar learns of it through Remove.
void TTBXCustomItem::Changed(bool sizeChanged) {
    if (HasState(csDestroying)) return;
    if (TTBXToolbar* toolbar = Toolbar()) toolbar->ItemChanged(this, sizeChanged);
}

template <class T> static void PublishItemProperties(TClassBuilder<T>& c) {
    c.String("Caption", &T::Caption, &T::SetCaption);
    c.Enum("DisplayMode", &T::DisplayMode, &T::SetDisplayMode);
    c.Boolean("Enabled", &T::Enabled, &T::SetEnabled);
    c.String("Hint", &T::Hint, &T::SetHint);
    c.Integer("ImageIndex", &T::ImageIndex, &T::SetImageIndex);
    c.Boolean("Visible", &T::Visible, &T::SetVisible);
    c.template Event<TNotifyEvent>("OnClick", &T::SetOnClick);
}

KESTAVO_DEFINE_CLASS(TTBXItem, TTBXCustomItem, [](auto& c) {
    c.Factory();
    PublishItemProperties(c);
})

TTBXItem::TTBXItem(TComponent* AOwner) : TTBXCustomItem(AOwner) {}

KESTAVO_DEFINE_CLASS(TTBXSubmenuItem, TTBXCustomItem, [](auto& c) {
    c.Factory();
    PublishItemProperties(c);
})

TTBXSubmenuItem::TTBXSubmenuItem(TComponent* AOwner) : TTBXCustomItem(AOwner) {}

KESTAVO_DEFINE_CLASS(TTBXSeparatorItem, TTBXCustomItem, [](auto& c) {
    c.Factory();
    c.String("Hint", &TTBXSeparatorItem::Hint, &TTBXSeparatorItem::SetHint);
    c.Boolean("Visible", &TTBXSeparatorItem::Visible, &TTBXSeparatorItem::SetVisible);
})

TTBXSeparatorItem::TTBXSeparatorItem(TComponent* AOwner) : TTBXCustomItem(AOwner) {}

// ---------------------------------------------------------------------------------------------
// TTBXDock

KESTAVO_DEFINE_CLASS(TTBXDock, TCustomControl, [](auto& c) {
    c.Factory();
    c.Boolean("AllowDrag", &TTBXDock::AllowDrag, &TTBXDock::SetAllowDrag);
    c.Boolean("Visible", &TTBXDock::Visible, &TTBXDock::SetVisible);
})

TTBXDock::TTBXDock(TComponent* AOwner) : TCustomControl(AOwner) {
    SetAlign(alTop);
    AddThemeNotification(this);
}

// Destroying comes first, so ArrangeToolbars returns at once when taking down the child windows
// sends sizes or changes parents.
TTBXDock::~TTBXDock() {
    Destroying();
    DestroyWindowAndChildren();
    RemoveThemeNotification(this);
}

// Lays the visible toolbars in rows from left to right and sets the dock's height to the sum of
// the rows. Each toolbar's Arrange is told how much width is left and answers with its size, and
// the dock then gives it its bounds. With no visible toolbar the dock keeps its height.
void TTBXDock::ArrangeToolbars() {
    if (FArranging || HasState(csLoading) || HasState(csDestroying)) return;
    std::vector<TTBXToolbar*> toolbars;
    for (int i = 0; i < ControlCount(); ++i)
        if (auto* toolbar = dynamic_cast<TTBXToolbar*>(Controls(i)); toolbar && toolbar->Visible())
            toolbars.push_back(toolbar);
    if (toolbars.empty()) return;
    // Toolbars without a position of their own keep their order after those that have one.
    std::stable_sort(toolbars.begin(), toolbars.end(), [](TTBXToolbar* a, TTBXToolbar* b) {
        // A negative DockPos means no position and sorts as INT_MAX, behind the others; the stable
        // sort then keeps those toolbars in the order of the control list.
        return (a->DockPos() < 0 ? INT_MAX : a->DockPos()) <
               (b->DockPos() < 0 ? INT_MAX : b->DockPos());
    });
    // Setting bounds and height can send WM_SIZE, which leads back here. The flag turns those
    // inner calls away while the rows are being built.
    FArranging = true;
    try {
        const int width = ClientWidth();
        int x = 0;
        int y = 0;
        int rowHeight = 0;
        for (TTBXToolbar* toolbar : toolbars) {
            // A full-size toolbar closes the row before it, takes the whole width, and leaves an
            // empty row starting below itself.
            if (toolbar->FullSize()) {
                y += rowHeight;
                const TSize size = toolbar->Arrange(width, true);
                toolbar->SetBounds(0, y, size.cx, size.cy);
                y += size.cy;
                x = 0;
                rowHeight = 0;
                continue;
            }
            // DockPos is a wish: a toolbar moves right to reach it but does not go over its left
            // neighbour. With x at 120, a DockPos of 200 starts at 200 and one of 50 starts at
            // 120.
            int left = std::max(x, toolbar->DockPos());
            TSize size = toolbar->Arrange(std::max(width - left, 0), false);
            // The first toolbar of a row stays however wide it is, as a fresh row would offer no
            // more room. In a dock 300 wide, a 100-wide toolbar without a DockPos after one ending
            // at 220 would reach 320, so it goes to the next row and is arranged again for the
            // full 300. A tbsmChevron toolbar that is too wide answers with exactly the offered
            // width, so it stays and hides items instead.
            if (x > 0 && left + size.cx > width) {
                // It does not fit beside the others: a row of its own.
                y += rowHeight;
                rowHeight = 0;
                left = std::max(0, toolbar->DockPos());
                size = toolbar->Arrange(std::max(width - left, 0), false);
            }
            toolbar->SetBounds(left, y, size.cx, size.cy);
            x = left + size.cx;
            rowHeight = std::max(rowHeight, size.cy);
        }
        // y is the top of the last row, which has not been added yet; after a full-size toolbar
        // rowHeight is 0 and y is already the bottom.
        SetHeight(y + rowHeight);
    } catch (...) {
        // Without this reset an exception from a toolbar would leave the flag set, and the dock
        // would ignore each later request to arrange.
        FArranging = false;
        throw;
    }
    FArranging = false;
    Invalidate();
}

void TTBXDock::AfterLoad() {
    TCustomControl::AfterLoad();
    // Requests made while csLoading was set were ignored, so one layout here makes up for them.
    ArrangeToolbars();
}

void TTBXDock::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_ERASEBKGND:
        // The paint covers the whole dock.
        Message.Result = 1;
        break;
    case WM_SIZE:
        TCustomControl::WndProc(Message);
        ArrangeToolbars();
        break;
    case TBM_THEMECHANGE:
        // A repaint is enough for the dock: each toolbar gets the theme message itself and asks
        // for the new layout through UpdateLayout.
        if (Message.WParam == TSC_AFTERVIEWCHANGE) Invalidate();
        break;
    default:
        TCustomControl::WndProc(Message);
        break;
    }
}

void TTBXDock::PaintContent() {
    const TRect client = ClientRect();
    CurrentTheme()->PaintDock(Canvas(), client, client, Align() == alBottom ? dpBottom : dpTop);
}

// ---------------------------------------------------------------------------------------------
// TTBXToolbar

KESTAVO_DEFINE_CLASS(TTBXToolbar, TCustomControl, [](auto& c) {
    c.Factory();
    c.Enum("BorderStyle", &TTBXToolbar::BorderStyle, &TTBXToolbar::SetBorderStyle);
    c.String("Caption", &TTBXToolbar::Caption, &TTBXToolbar::SetCaption);
    c.Boolean("CloseButton", &TTBXToolbar::CloseButton, &TTBXToolbar::SetCloseButton);
    c.Color("Color", &TTBXToolbar::Color, &TTBXToolbar::SetColor);
    c.Integer("DockPos", &TTBXToolbar::DockPos, &TTBXToolbar::SetDockPos);
    c.Boolean("Enabled", &TTBXToolbar::Enabled, &TTBXToolbar::SetEnabled);
    c.Object("Font", &TTBXToolbar::Font);
    c.Boolean("FullSize", &TTBXToolbar::FullSize, &TTBXToolbar::SetFullSize);
    c.template Component<TCustomImageList>("Images", &TTBXToolbar::Images, &TTBXToolbar::SetImages);
    c.Boolean("MenuBar", &TTBXToolbar::MenuBar, &TTBXToolbar::SetMenuBar);
    c.Boolean("ParentFont", &TTBXToolbar::ParentFont, &TTBXToolbar::SetParentFont);
    c.Boolean("ProcessShortCuts", &TTBXToolbar::ProcessShortCuts,
              &TTBXToolbar::SetProcessShortCuts);
    c.Boolean("ShowCaption", &TTBXToolbar::ShowCaption, &TTBXToolbar::SetShowCaption);
    c.Enum("ShrinkMode", &TTBXToolbar::ShrinkMode, &TTBXToolbar::SetShrinkMode);
    c.Integer("TabOrder", &TTBXToolbar::TabOrder, &TTBXToolbar::SetTabOrder);
    c.Boolean("Visible", &TTBXToolbar::Visible, &TTBXToolbar::SetVisible);
})

TTBXToolbar::TTBXToolbar(TComponent* AOwner)
    : TCustomControl(AOwner), FItems(std::make_unique<TTBXRootItem>(nullptr)),
      FChevron(std::make_unique<TTBXChevronItem>(nullptr)) {
    // This link is how Toolbar() finds its way from any item in the list to the toolbar.
    FItems->FToolbar = this;
    SetParentColor(false);
    SetColor(clNone);
    // The hook captures this, so the destructor has to remove it before the toolbar goes.
    FKeyboardHook = AddInputHook(
        [this](TCustomForm* form, const TRawInput& input) { return KeyboardHook(form, input); });
    AddThemeNotification(this);
}

// The order matters. Destroying makes ItemChanged, ItemRemoved and UpdateLayout return at once,
// the menu and the hint end while the items still exist, and the root list loses its link to the
// toolbar before it is freed. The items in it are not deleted with the list.
TTBXToolbar::~TTBXToolbar() {
    Destroying();
    CancelMenu();
    RemoveInputHook(FKeyboardHook);
    CancelHint(false);
    FHintWindow.reset();
    RemoveThemeNotification(this);
    FItems->FToolbar = nullptr;
    FItems.reset();
}

void TTBXToolbar::SetMenuBar(bool value) {
    if (FMenuBar == value) return;
    FMenuBar = value;
    UpdateLayout();
}

void TTBXToolbar::SetFullSize(bool value) {
    if (FFullSize == value) return;
    FFullSize = value;
    UpdateLayout();
}

void TTBXToolbar::SetBorderStyle(TFormBorderStyle value) {
    if (value != bsNone && value != bsSingle)
        throw EInvalidOperation("A toolbar's border style is bsNone or bsSingle");
    if (FBorderStyle == value) return;
    FBorderStyle = value;
    // Arrange reserves ToolbarEdge with or without a border, so the frame has its room already and
    // no new layout is needed.
    Invalidate();
}

void TTBXToolbar::SetShrinkMode(TTBShrinkMode value) {
    if (FShrinkMode == value) return;
    FShrinkMode = value;
    UpdateLayout();
}

void TTBXToolbar::SetDockPos(int value) {
    if (FDockPos == value) return;
    FDockPos = value;
    UpdateLayout();
}

// The free notification tells the toolbar when the list is destroyed, since it does not own it. It
// is withdrawn from the old list before the new one is taken.
void TTBXToolbar::SetImages(TCustomImageList* value) {
    if (FImages == value) return;
    if (FImages) FImages->RemoveFreeNotification(this);
    FImages = value;
    if (FImages) FImages->FreeNotification(this);
    UpdateLayout();
}

void TTBXToolbar::ComponentNotification(TComponent* AComponent, TOperation Operation) {
    TCustomControl::ComponentNotification(AComponent, Operation);
    if (Operation == TOperation::opRemove && AComponent == FImages) {
        // The pointer goes before the layout, because ItemSize would otherwise ask the dying list
        // for its width and height.
        FImages = nullptr;
        UpdateLayout();
    }
}

void TTBXToolbar::AfterLoad() {
    TCustomControl::AfterLoad();
    UpdateLayout();
}

// The common way to a new layout for anything that changes sizes. It does nothing while the layout
// is locked, during loading or during destruction; AfterLoad and the end of a theme change call it
// again to catch up.
void TTBXToolbar::UpdateLayout() {
    if (FLayoutLock > 0 || HasState(csLoading) || HasState(csDestroying)) return;
    if (auto* dock = dynamic_cast<TTBXDock*>(Parent())) {
        // A new size here can move the neighbours or the rows below, so the dock arranges all its
        // toolbars and calls Arrange on this one as well.
        dock->ArrangeToolbars();
    } else {
        // Outside a dock, a full-size toolbar keeps its width and adapts its height, while any
        // other one gets unlimited width and so neither wraps nor hides items.
        const TSize size = Arrange(FFullSize ? Width() : UnlimitedWidth, FFullSize);
        // SetBounds can send WM_SIZE, whose handler calls UpdateLayout for a full-size toolbar;
        // the lock stops that from starting over.
        FLayoutLock++;
        SetBounds(Left(), Top(), size.cx, size.cy);
        FLayoutLock--;
    }
    Invalidate();
}

bool TTBXToolbar::ShowsImage(const TTBXCustomItem* item, bool inMenu) const {
    // The room for a picture follows from the list's size alone, so a toolbar laid out before
    // its list has its pictures takes the right size.
    if (!FImages || item->ImageIndex() < 0) return false;
    const TTBXItemDisplayMode mode = item->DisplayMode();
    if (mode == nbdmTextOnly) return false;
    return !inMenu || mode != nbdmTextOnlyInMenus;
}

// In a menu any caption is shown. On the toolbar the remaining display modes show the picture
// alone, but an item without a picture falls back to its caption rather than appearing as an empty
// button.
bool TTBXToolbar::ShowsCaption(const TTBXCustomItem* item, bool inMenu) const {
    if (item->Caption().empty()) return false;
    if (inMenu) return true;
    const TTBXItemDisplayMode mode = item->DisplayMode();
    return mode == nbdmTextOnly || mode == nbdmImageAndText || !ShowsImage(item, false);
}

// PaintItem divides the same space again, so margins, padding and arrow width must change in both.
// With a margin of 4, a 16x16 picture and a 30x13 caption the width is 16 + 4 + 30 + 6 + 8 = 64
// and the height 16 + 8 = 24; a drop-down arrow makes it 73 wide. A separator answers height 0 and
// takes the height of its row.
TSize TTBXToolbar::ItemSize(TTBXCustomItem* item) {
    TTBXTheme* theme = CurrentTheme();
    if (item->IsSeparator()) return {theme->GetIntegerMetric(TMI_SEPARATORSIZE), 0};
    const int margin = theme->GetIntegerMetric(TMI_ITEMMARGIN);
    const bool image = ShowsImage(item, false);
    TSize size;
    if (image) size = {FImages->Width(), FImages->Height()};
    if (ShowsCaption(item, false)) {
        const TSize text = CaptionExtent(*Font(), item->Caption());
        size.cx += (image ? margin : 0) + text.cx + 2 * CaptionPadding;
        size.cy = std::max(size.cy, text.cy);
    }
    size.cx += 2 * margin + (item->IsSubmenu() && !FMenuBar ? DropDownArrowWidth : 0);
    size.cy += 2 * margin;
    return {std::max(size.cx, MinItemSize), std::max(size.cy, MinItemSize)};
}

// Places the items for the offered width and answers the size the toolbar needs; setting the
// bounds is left to the caller. It rebuilds FPlaces, FHiddenItems and FChevronRect, from which
// painting, hit testing and the chevron menu work, so those are valid until the next call.
TSize TTBXToolbar::Arrange(int width, bool fixedWidth) {
    FPlaces.clear();
    FHiddenItems.clear();
    FChevronRect = {};
    std::vector<std::pair<TTBXCustomItem*, TSize>> items;
    // All rows share the height of the tallest visible item, so the items are measured in a pass
    // of their own before the first is placed.
    int rowHeight = MinItemSize;
    for (int i = 0; i < FItems->Count(); ++i) {
        TTBXCustomItem* item = FItems->Items(i);
        if (!item->Visible()) continue;
        const TSize size = ItemSize(item);
        rowHeight = std::max(rowHeight, size.cy);
        items.emplace_back(item, size);
    }
    const int limit = (FShrinkMode == tbsmNone ? UnlimitedWidth : width) - ToolbarEdge;
    int x = ToolbarEdge;
    int y = ToolbarEdge;
    int right = ToolbarEdge;
    for (const auto& [item, size] : items) {
        // The test on x keeps an item wider than the limit in the row it starts, instead of
        // leaving an empty row above it. For a width of 100 the limit is 98; three items of 40
        // start at 2, 42 and, as 82 + 40 is too far, at 2 in the second row.
        if (FShrinkMode == tbsmWrap && x > ToolbarEdge && x + size.cx > limit) {
            // A separator does not start a row.
            if (item->IsSeparator()) continue;
            x = ToolbarEdge;
            y += rowHeight;
        }
        FPlaces.push_back({item, Bounds(x, y, size.cx, rowHeight)});
        x += size.cx;
        right = std::max(right, x);
    }
    // Items leave from the right until the chevron fits. For a width of 120 the limit is 118, and
    // four items of 30 end at 32, 62, 92 and 122. The last is past 118 - 13 = 105 and is hidden,
    // and the chevron takes 105 to 118. Inserting at the front keeps the hidden items in their
    // order.
    if (FShrinkMode == tbsmChevron && right > limit) {
        while (!FPlaces.empty() && FPlaces.back().Rect.Right > limit - ChevronWidth) {
            FHiddenItems.insert(FHiddenItems.begin(), FPlaces.back().Item);
            FPlaces.pop_back();
        }
        FChevronRect = Rect(limit - ChevronWidth, ToolbarEdge, limit, ToolbarEdge + rowHeight);
        right = limit;
    }
    return {fixedWidth ? width : right + ToolbarEdge, y + rowHeight + ToolbarEdge};
}

// The rectangle is empty for an item without a place: invisible, hidden behind the chevron, a
// separator dropped at a row's start, or inside a submenu.
TRect TTBXToolbar::ItemRect(const TTBXCustomItem* item) const {
    for (const TItemPlace& place : FPlaces)
        if (place.Item == item) return place.Rect;
    if (item == FChevron.get()) return FChevronRect;
    return {};
}

// Separators and disabled items are answered too, so the mouse methods test for them themselves.
TTBXCustomItem* TTBXToolbar::ItemAt(TPoint p) const {
    for (const TItemPlace& place : FPlaces)
        if (place.Rect.Contains(p)) return place.Item;
    if (FChevronRect.Contains(p)) return FChevron.get();
    return nullptr;
}

// Items hidden behind the chevron still count, as they remain in the list. The chevron is tested
// apart because it is not in the list.
bool TTBXToolbar::Contains(const TTBXCustomItem* item) const {
    return item && (IsInside(item, FItems.get()) || item == FChevron.get());
}

// Gives the entries a menu shows, in order. Separator, A, separator, separator, B, separator comes
// out as A, separator, B. The chevron's items need no visibility test, since Arrange took just
// visible ones.
std::vector<TTBXCustomItem*> TTBXToolbar::MenuEntries(const TTBXCustomItem* submenu) const {
    std::vector<TTBXCustomItem*> candidates;
    if (submenu == FChevron.get()) {
        candidates = FHiddenItems;
    } else {
        for (int i = 0; i < submenu->Count(); ++i)
            if (submenu->Items(i)->Visible()) candidates.push_back(submenu->Items(i));
    }
    // Separators only between entries, one at a time.
    std::vector<TTBXCustomItem*> entries;
    for (TTBXCustomItem* item : candidates) {
        if (item->IsSeparator() && (entries.empty() || entries.back()->IsSeparator())) continue;
        entries.push_back(item);
    }
    if (!entries.empty() && entries.back()->IsSeparator()) entries.pop_back();
    return entries;
}

bool TTBXToolbar::AppActive() {
    return Screen->ActiveForm() != nullptr;
}

// Measures on a canvas of its own, so a layout can run outside painting. The flags leave out
// DT_NOPREFIX, as PaintItem does for captions, so "&" is treated alike in measuring and drawing.
TSize TTBXToolbar::CaptionExtent(const TFont& font, const std::string& caption) {
    TCanvas measure;
    measure.Font().Assign(font);
    // An empty caption still has the font's line height.
    TRect r;
    measure.DrawText(caption.empty() ? std::string(" ") : caption, r, DT_SINGLELINE | DT_CALCRECT);
    return {caption.empty() ? 0 : r.Width(), r.Height()};
}

// Decides how an item looks, by precedence: an open menu loop first, then the held button, then
// the hot item. While the loop runs, the last two are ignored, so one item at most stands out.
TTBXItemInfo TTBXToolbar::ItemInfo(const TTBXCustomItem* item) const {
    TTBXItemInfo info;
    info.ViewType = ViewType();
    info.ItemOptions =
        IO_TOOLBARSTYLE | (item->IsSubmenu() ? IO_SUBMENU : 0) | (AppActive() ? IO_APPACTIVE : 0);
    info.Enabled = item->Enabled() && Enabled();
    if (FLoop) {
        if (item == SelectedItem()) {
            if (PopupCount() > 0) {
                info.Pushed = true;
                info.IsPopupParent = true;
                info.HoverKind = hkMouseHover;
            } else {
                info.HoverKind = LoopByKeyboard() ? hkKeyboardHover : hkMouseHover;
            }
        }
    } else if (item == FPressedItem) {
        // A held button looks pushed while the mouse is over it and plain when dragged off, though
        // the press is still remembered.
        info.Pushed = FPressedOver;
        info.HoverKind = FPressedOver ? hkMouseHover : hkNone;
    } else if (item == FHotItem && info.Enabled) {
        info.HoverKind = hkMouseHover;
    }
    return info;
}

void TTBXToolbar::PaintContent() {
    TCanvas& canvas = Canvas();
    TTBXTheme* theme = CurrentTheme();
    const TRect client = ClientRect();
    theme->PaintBackground(canvas, client, client, canvas.ClipRect(), Color(), false, ViewType());
    if (FBorderStyle == bsSingle) {
        TTBXItemInfo info;
        info.ViewType = ViewType();
        info.Enabled = Enabled();
        theme->PaintFrame(canvas, client, info);
    }
    const TRect clip = canvas.ClipRect();
    // InvalidateItem asks for a single item's rectangle, so skipping places outside the clip keeps
    // hover changes from painting the whole toolbar.
    for (const TItemPlace& place : FPlaces)
        if (!IntersectRect(place.Rect, clip).IsEmpty()) PaintItem(canvas, place);
    if (!FChevronRect.IsEmpty()) {
        const TTBXItemInfo info = ItemInfo(FChevron.get());
        theme->PaintButton(canvas, FChevronRect, info);
        canvas.Font().Assign(*Font());
        canvas.Font().SetColor(clNone);
        theme->PaintCaption(canvas, FChevronRect, info, "\xC2\xBB",
                            DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX, false);
    }
}

// Paints the button first, then takes the content from its inside: the arrow from the right, the
// picture from the left, and the rest for the caption.
void TTBXToolbar::PaintItem(TCanvas& canvas, const TItemPlace& place) {
    TTBXTheme* theme = CurrentTheme();
    TTBXCustomItem* item = place.Item;
    const TTBXItemInfo info = ItemInfo(item);
    if (item->IsSeparator()) {
        theme->PaintSeparator(canvas, place.Rect, info, false, false);
        return;
    }
    theme->PaintButton(canvas, place.Rect, info);
    const int margin = theme->GetIntegerMetric(TMI_ITEMMARGIN);
    TRect content = InflateRect(place.Rect, -margin, -margin);
    canvas.Font().Assign(*Font());
    canvas.Font().SetColor(clNone);
    if (item->IsSubmenu() && !FMenuBar) {
        const TRect arrow =
            Rect(content.Right - DropDownArrowWidth, content.Top, content.Right, content.Bottom);
        // The arrow's strip is taken off before the picture and caption are placed, so they are
        // centred in the face and not under the arrow.
        content.Right = arrow.Left;
        theme->PaintCaption(canvas, arrow, info, "\xE2\x96\xBE",
                            DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX, false);
    }
    const bool image = ShowsImage(item, false);
    const bool caption = ShowsCaption(item, false);
    if (image) {
        const int w = FImages->Width();
        const int h = FImages->Height();
        // A picture alone is centred and one with a caption stands at the left. In a content 20
        // wide starting at 4, a lone 16-wide picture begins at 6.
        const int left = caption ? content.Left : content.Left + (content.Width() - w) / 2;
        const TRect imageRect = Bounds(left, content.Top + (content.Height() - h) / 2, w, h);
        theme->PaintImage(canvas, imageRect, info, FImages, item->ImageIndex());
        if (caption) content.Left = imageRect.Right + margin;
    }
    if (caption)
        theme->PaintCaption(canvas, content, info, item->Caption(),
                            DT_SINGLELINE | DT_VCENTER | DT_CENTER, false);
}

// Does nothing for null, for an item without a place or while the toolbar is not showing, so
// callers may pass any item they hold.
void TTBXToolbar::InvalidateItem(const TTBXCustomItem* item) {
    if (!item) return;
    const TRect r = ItemRect(item);
    if (!r.IsEmpty() && Showing()) RedrawWindow(Handle(), &r, RDW_INVALIDATE);
}

void TTBXToolbar::SetHotItem(TTBXCustomItem* item) {
    if (FHotItem == item) return;
    // Both the old and the new item need a repaint, one to lose its highlight and one to gain it.
    InvalidateItem(FHotItem);
    FHotItem = item;
    InvalidateItem(FHotItem);
}

void TTBXToolbar::ItemChanged(TTBXCustomItem* item, bool sizeChanged) {
    if (HasState(csDestroying)) return;
    // An open menu shows the items as they were; it goes rather than show them wrong.
    if (FLoop && sizeChanged) CancelMenu();
    if (sizeChanged) {
        UpdateLayout();
        return;
    }
    // An item inside a submenu has no place on the toolbar, so this call passes over it and the
    // open popups are repainted below.
    InvalidateItem(item);
    for (int i = 0; i < PopupCount(); ++i) Popups(i)->Invalidate();
}

// Called when the item's parent link is already cut. The pointers to it or to something inside it
// are dropped first, because ending the menu and laying out anew could otherwise still use them.
void TTBXToolbar::ItemRemoved(TTBXCustomItem* item) {
    if (HasState(csDestroying)) return;
    if (IsInside(FHotItem, item)) FHotItem = nullptr;
    if (IsInside(FPressedItem, item)) FPressedItem = nullptr;
    if (IsInside(FHintItem, item)) CancelHint(false);
    CancelMenu();
    UpdateLayout();
}

void TTBXToolbar::PostClick(TTBXCustomItem* item) {
    // Posting lets MouseUp finish before OnClick runs, so the handler finds the toolbar out of its
    // pressed state.
    PostMessage(Handle(), TBM_CLICKITEM, 0, reinterpret_cast<std::intptr_t>(item));
}

void TTBXToolbar::SetParent(TWinControl* AParent) {
    // The old dock has to be read before the base call changes Parent(). It is arranged afterwards
    // to close the gap, and UpdateLayout then sees to the new parent.
    auto* oldDock = dynamic_cast<TTBXDock*>(Parent());
    TCustomControl::SetParent(AParent);
    if (oldDock) oldDock->ArrangeToolbars();
    UpdateLayout();
}

void TTBXToolbar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    CancelHint(true);
    if (Button != TMouseButton::mbLeft) return;
    TTBXCustomItem* item = ItemAt(Point(X, Y));
    if (!item || item->IsSeparator() || !item->Enabled()) return;
    // A submenu opens on the press, while an ordinary item is just marked here and clicks on the
    // release in MouseUp.
    if (item->IsSubmenu()) {
        StartMenuLoop(item, false, true);
        return;
    }
    FPressedItem = item;
    FPressedOver = true;
    InvalidateItem(item);
}

void TTBXToolbar::MouseMove(TShiftState Shift, int X, int Y) {
    TCustomControl::MouseMove(Shift, X, Y);
    TTBXCustomItem* item = ItemAt(Point(X, Y));
    if (FPressedItem) {
        // While a button is held, moving changes just its own pushed look and no other item
        // becomes hot, so dragging across the toolbar lights nothing else.
        const bool over = item == FPressedItem;
        if (over != FPressedOver) {
            FPressedOver = over;
            InvalidateItem(FPressedItem);
        }
    } else {
        SetHotItem(item && !item->IsSeparator() && item->Enabled() ? item : nullptr);
    }
    // The hint is given the item as found, disabled ones and null included, unlike the hot item
    // above.
    TrackHint(item, ClientToScreen(Point(X, Y)));
}

void TTBXToolbar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (Button != TMouseButton::mbLeft || !FPressedItem) return;
    // The press is forgotten before the click is posted. Releasing outside the item posts nothing,
    // and if the item was removed while held, FPressedItem is already null and the release is
    // ignored.
    TTBXCustomItem* item = FPressedItem;
    const bool over = ItemAt(Point(X, Y)) == item;
    FPressedItem = nullptr;
    FPressedOver = false;
    InvalidateItem(item);
    if (over) PostClick(item);
}

void TTBXToolbar::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_ERASEBKGND:
        // The paint covers the whole toolbar.
        Message.Result = 1;
        break;
    case WM_SIZE:
        TCustomControl::WndProc(Message);
        // A toolbar outside a dock that its parent sizes (aligned, anchored) wraps anew.
        if (FFullSize && !dynamic_cast<TTBXDock*>(Parent())) UpdateLayout();
        break;
    case WM_TIMER:
        if (Message.WParam == HintTimerId) ShowHintWindow();
        break;
    case CM_MOUSELEAVE:
        TCustomControl::WndProc(Message);
        if (Message.LParam == 0) {
            SetHotItem(nullptr);
            CancelHint(false);
        }
        break;
    case CM_VISIBLECHANGED:
    case CM_ENABLEDCHANGED:
        TCustomControl::WndProc(Message);
        CancelMenu();
        CancelHint(false);
        if (Message.Msg == CM_VISIBLECHANGED) {
            // The dock passes over invisible toolbars, so showing or hiding one shifts the others.
            // A change of the enabled state leaves the sizes as they are.
            if (auto* dock = dynamic_cast<TTBXDock*>(Parent())) dock->ArrangeToolbars();
        }
        break;
    case CM_FONTCHANGED:
        TCustomControl::WndProc(Message);
        // Captions are measured in the toolbar's font, so a new font changes the item sizes.
        UpdateLayout();
        break;
    case TBM_CLICKITEM: {
        auto* item = reinterpret_cast<TTBXCustomItem*>(Message.LParam);
        // The item may have left the toolbar since the click was posted.
        if (Contains(item)) item->Click();
        break;
    }
    case TBM_THEMECHANGE:
        switch (Message.WParam) {
        case TSC_BEFOREVIEWCHANGE:
            // Layouts asked for during the theme change are held back, so they do not measure with
            // metrics that are about to change; the second message releases the lock and lays out
            // once.
            ++FLayoutLock;
            break;
        case TSC_AFTERVIEWCHANGE:
            // A toolbar created between the two messages gets this one without the first, and the
            // test keeps its count from going below zero.
            if (FLayoutLock > 0) --FLayoutLock;
            UpdateLayout();
            for (int i = 0; i < PopupCount(); ++i) Popups(i)->Invalidate();
            break;
        case TSC_APPDEACTIVATE:
            CancelMenu();
            CancelHint(false);
            break;
        default:
            break;
        }
        break;
    default:
        TCustomControl::WndProc(Message);
        break;
    }
}

// Covers the published classes; the root list and the chevron are left out because the toolbar
// constructs them itself.
void RegisterToolbarClasses() {
    TTBXCustomItem::StaticClassInfo();
    TTBXItem::StaticClassInfo();
    TTBXSubmenuItem::StaticClassInfo();
    TTBXSeparatorItem::StaticClassInfo();
    TTBXDock::StaticClassInfo();
    TTBXToolbar::StaticClassInfo();
}
