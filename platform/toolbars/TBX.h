// The toolbar pack: docks along a form's edge that hold toolbars, toolbars of items (buttons,
// drop-down menus, separators), the menu bar, the drop-down menus in popup windows and the
// tooltips of items. Everything is painted through the current toolbar theme, fetched afresh
// for every paint, and laid out with the theme's metrics.
//
// Items are components but not controls: a toolbar or a drop-down menu holds them in its item
// list. In a form description they are written inside their toolbar or drop-down menu; the
// reader makes the form their owner and hands them to their container.
//
// Clicks run from the message loop: choosing an item (a release over a toolbar button, a
// click or Enter on a menu entry) closes any open menu first and posts the click, so the
// handler finds the menus gone and what it raises reaches the application's error handler.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/ImageList.h"
#include "platform/toolbars/TBXThemes.h"
#include "platform/windows/Forms.h"

class TTBXToolbar;
class TTBXPopupWindow;
class TTBXHintWindow;
class TTBXMenuLoop;

// What an item shows. Default: on a toolbar its picture when it has one, else its caption; in a
// menu both. TextOnly: the caption everywhere. TextOnlyInMenus: the caption in menus, the
// default on toolbars. ImageAndText: the picture and, when there is one, the caption beside it.
enum TTBXItemDisplayMode { nbdmDefault, nbdmTextOnly, nbdmTextOnlyInMenus, nbdmImageAndText };
KESTAVO_ENUM(TTBXItemDisplayMode, "TTBXItemDisplayMode", "nbdmDefault", "nbdmTextOnly",
             "nbdmTextOnlyInMenus", "nbdmImageAndText")

// What a toolbar does with items that do not fit its row: nothing (they are cut off), wrap
// them onto further rows, or hide them behind a chevron button that drops them in a menu.
enum TTBShrinkMode { tbsmNone, tbsmWrap, tbsmChevron };
KESTAVO_ENUM(TTBShrinkMode, "TTBShrinkMode", "tbsmNone", "tbsmWrap", "tbsmChevron")

// How long the pointer rests on an item before its tooltip shows, in milliseconds.
constexpr std::uint32_t TBXHintPause = 500;

// ---------------------------------------------------------------------------------------------
// Items.

class TTBXCustomItem : public TComponent {
    KESTAVO_CLASS_INFO
public:
    explicit TTBXCustomItem(TComponent* AOwner);
    // Leaves its container; the items inside it stay, without a container.
    ~TTBXCustomItem() override;

    // "&" marks the access key, the character after it; "&&" stands for "&".
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& value);
    const std::string& Hint() const { return FHint; }
    void SetHint(const std::string& value) { FHint = value; }
    // An index into the toolbar's Images; -1 for none.
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int value);
    TTBXItemDisplayMode DisplayMode() const { return FDisplayMode; }
    void SetDisplayMode(TTBXItemDisplayMode value);
    // A disabled item shows greyed and does nothing when chosen.
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool value);
    const TNotifyEvent& OnClick() const { return FOnClick; }
    void SetOnClick(TNotifyEvent value) { FOnClick = std::move(value); }

    // The access key as a virtual key ('A' to 'Z', '0' to '9'); 0 when the caption has none.
    int AccessKey() const;

    // The items inside (drop-down menus and toolbars hold items).
    int Count() const { return static_cast<int>(FItems.size()); }
    // EListError for an index out of range.
    TTBXCustomItem* Items(int index) const;
    int IndexOf(const TTBXCustomItem* item) const;
    // Adds an item at the end (Insert: before index), taking it out of the container it was
    // in. EInvalidOperation when this item holds no items, or the item would end up inside
    // itself.
    void Add(TTBXCustomItem* item) { Insert(Count(), item); }
    void Insert(int index, TTBXCustomItem* item);
    void Remove(TTBXCustomItem* item);
    // The container: a drop-down menu, or a toolbar's item list; nullptr when none.
    TTBXCustomItem* ParentItem() const { return FParentItem; }
    // The toolbar the item is on, through its containers; nullptr when none.
    TTBXToolbar* Toolbar() const;

    // Whether the item holds items of its own, which it drops as a menu.
    virtual bool IsSubmenu() const { return false; }
    virtual bool IsSeparator() const { return false; }
    // Runs OnClick when it is assigned and the item is enabled.
    virtual void Click();

    TComponent* GetParentComponent() const override;
    // A form description's container: a toolbar or a drop-down menu.
    void SetParentComponent(TComponent* AParent) override;

protected:
    // Toolbars' item lists hold items without being menus.
    virtual bool CanHoldItems() const { return IsSubmenu(); }
    // Tells the toolbar, which lays out again when the item's size may have changed.
    void Changed(bool sizeChanged);

private:
    friend class TTBXToolbar;

    std::string FCaption;
    std::string FHint;
    int FImageIndex = -1;
    TTBXItemDisplayMode FDisplayMode = nbdmDefault;
    bool FEnabled = true;
    bool FVisible = true;
    TNotifyEvent FOnClick;
    TTBXCustomItem* FParentItem = nullptr;
    std::vector<TTBXCustomItem*> FItems;
    // Set on a toolbar's own item list only.
    TTBXToolbar* FToolbar = nullptr;
};

// A button on a toolbar, an entry in a menu.
class TTBXItem : public TTBXCustomItem {
    KESTAVO_CLASS_INFO
public:
    explicit TTBXItem(TComponent* AOwner);
};

// A drop-down menu of the items inside it: a title on the menu bar, a button with an arrow
// on a toolbar, an entry that opens a further menu inside a menu.
class TTBXSubmenuItem : public TTBXCustomItem {
    KESTAVO_CLASS_INFO
public:
    explicit TTBXSubmenuItem(TComponent* AOwner);
    bool IsSubmenu() const override { return true; }
};

// A line between groups of items; never chosen, skipped by the keyboard.
class TTBXSeparatorItem : public TTBXCustomItem {
    KESTAVO_CLASS_INFO
public:
    explicit TTBXSeparatorItem(TComponent* AOwner);
    bool IsSeparator() const override { return true; }
};

// ---------------------------------------------------------------------------------------------
// Docks.

// A strip along the form's top edge (Align alTop) that holds toolbars: in DockPos order, left
// to right in a row, each full-size toolbar in a row of its own. While it holds a visible
// toolbar it is as high as its rows; between and beside the toolbars it shows the theme's
// dock background. Toolbars stay where the dock lays them out: AllowDrag is kept for the
// form descriptions, and no toolbar is dragged out of its dock.
class TTBXDock : public TCustomControl {
    KESTAVO_CLASS_INFO
public:
    explicit TTBXDock(TComponent* AOwner);
    ~TTBXDock() override;

    bool AllowDrag() const { return FAllowDrag; }
    void SetAllowDrag(bool value) { FAllowDrag = value; }

    // Lays the toolbars out again and sizes the dock to them.
    void ArrangeToolbars();

    void WndProc(TMessage& Message) override;
    void AfterLoad() override;

protected:
    void PaintContent() override;

private:
    bool FAllowDrag = true;
    bool FArranging = false;
};

// ---------------------------------------------------------------------------------------------
// Toolbars.

// A row of items inside a dock (or on its own parent, where it sizes itself to its items).
// Items are as high as the tallest of them; a button is its picture and caption with the
// theme's item margin around them, a separator the theme's separator size. A docked toolbar
// keeps a two-pixel edge around its items, in which BorderStyle bsSingle draws the theme's
// frame. Color clNone (the default) shows the theme's toolbar background, any other colour
// fills the toolbar with that colour under the items.
//
// The mouse makes items hot; a press on a button shows it pushed while the pointer stays on it
// and the release over it clicks it. A press on a drop-down menu's item opens its menu and
// starts the menu loop, which takes all pointer and key input until it ends: the pointer moves
// between the titles of open menus and along their entries, a release over an entry chooses
// it, a press outside the menus ends the loop; the arrows move, Enter chooses, Escape closes
// the innermost menu (and then ends the loop), access keys choose. On a menu bar, Alt pressed
// and released alone starts the loop with the first title selected, Alt with an access key
// opens that title's menu; on any toolbar Alt with an item's access key opens or clicks it.
//
// An item with a hint shows it in a tooltip after the pointer has rested on it for
// TBXHintPause; leaving the item, leaving the toolbar, pressing a button or a key and opening a
// menu hide it.
//
// The toolbar is on the theme engine's notification list: it holds its layout while a change
// is announced and lays out and repaints when the change is done; when the application is
// deactivated it closes its menus and its tooltip.
class TTBXToolbar : public TCustomControl {
    KESTAVO_CLASS_INFO
public:
    explicit TTBXToolbar(TComponent* AOwner);
    ~TTBXToolbar() override;

    // The toolbar's item list (not part of the form description itself).
    TTBXCustomItem* Items() const { return FItems.get(); }

    // A menu bar paints its items as menu titles and takes Alt from the keyboard.
    bool MenuBar() const { return FMenuBar; }
    void SetMenuBar(bool value);
    // A full-size toolbar takes a whole row of its dock.
    bool FullSize() const { return FFullSize; }
    void SetFullSize(bool value);
    // bsNone or bsSingle; other styles raise EInvalidOperation.
    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle value);
    // Kept for the form descriptions: docked toolbars show no close button and no caption,
    // and items have no shortcuts of their own to process.
    bool CloseButton() const { return FCloseButton; }
    void SetCloseButton(bool value) { FCloseButton = value; }
    bool ProcessShortCuts() const { return FProcessShortCuts; }
    void SetProcessShortCuts(bool value) { FProcessShortCuts = value; }
    bool ShowCaption() const { return FShowCaption; }
    void SetShowCaption(bool value) { FShowCaption = value; }
    TTBShrinkMode ShrinkMode() const { return FShrinkMode; }
    void SetShrinkMode(TTBShrinkMode value);
    // The toolbar's left edge in its dock's row; -1 puts it after the toolbars before it.
    int DockPos() const { return FDockPos; }
    void SetDockPos(int value);
    // The pictures of the items (and of their menus' entries).
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* value);

    // Where an item lies in the client area; empty for an item that is not shown on the
    // toolbar (hidden, inside a menu, or dropped behind the chevron).
    TRect ItemRect(const TTBXCustomItem* item) const;
    // Where the chevron button lies; empty while every item fits.
    TRect ChevronRect() const { return FChevronRect; }
    // The item under the mouse pointer, while no menu loop runs.
    TTBXCustomItem* HotItem() const { return FHotItem; }

    // The menu loop: whether it runs, the toolbar item it has selected (a title, or the
    // chevron's own item) and its open menus, outermost first.
    bool InMenuLoop() const { return FLoop != nullptr; }
    TTBXCustomItem* SelectedItem() const;
    int PopupCount() const;
    TTBXPopupWindow* Popups(int index) const;
    // Closes every open menu and ends the menu loop.
    void CancelMenu();

    // The tooltip window, once a tooltip has been shown (it is hidden in between).
    TTBXHintWindow* HintWindow() const { return FHintWindow.get(); }

    // Lays out the items again (and the dock, which sizes the toolbar).
    void UpdateLayout();

    void SetParent(TWinControl* AParent) override;
    void WndProc(TMessage& Message) override;
    void AfterLoad() override;

protected:
    void PaintContent() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void ComponentNotification(TComponent* AComponent, TOperation Operation) override;

private:
    friend class TTBXCustomItem;
    friend class TTBXDock;
    friend class TTBXMenuLoop;
    friend class TTBXPopupWindow;

    struct TItemPlace {
        TTBXCustomItem* Item;
        TRect Rect;
    };
    static constexpr std::uintptr_t HintTimerId = 1;

    // Places the items for a row of the given width (a limit for wrapping and the chevron)
    // and answers the toolbar's size; fixedWidth keeps that width.
    TSize Arrange(int width, bool fixedWidth);
    TSize ItemSize(TTBXCustomItem* item);
    bool ShowsImage(const TTBXCustomItem* item, bool inMenu) const;
    bool ShowsCaption(const TTBXCustomItem* item, bool inMenu) const;
    static bool AppActive();
    // A caption's size in a font, the access-key ampersands left out.
    static TSize CaptionExtent(const TFont& font, const std::string& caption);
    int ViewType() const { return FMenuBar ? TVT_MENUBAR : TVT_NORMALTOOLBAR; }
    TTBXItemInfo ItemInfo(const TTBXCustomItem* item) const;
    void PaintItem(TCanvas& canvas, const TItemPlace& place);
    TTBXCustomItem* ItemAt(TPoint p) const;
    bool OnToolbar(const TTBXCustomItem* item) const;
    void InvalidateItem(const TTBXCustomItem* item);
    void SetHotItem(TTBXCustomItem* item);
    // The entries of an item's menu: its visible items, or for the chevron the items it hides.
    std::vector<TTBXCustomItem*> MenuEntries(const TTBXCustomItem* submenu) const;
    bool Contains(const TTBXCustomItem* item) const;
    // An item changed, went or came; nothing may point to a gone item any more.
    void ItemChanged(TTBXCustomItem* item, bool sizeChanged);
    void ItemRemoved(TTBXCustomItem* item);
    void PostClick(TTBXCustomItem* item);

    // The menu loop (TBXMenus.cpp).
    void StartMenuLoop(TTBXCustomItem* select, bool keyboard, bool open);
    bool LoopByKeyboard() const;
    // The input hooks: Alt and access keys while no menu loop runs, everything while it runs.
    bool KeyboardHook(TCustomForm* form, const TRawInput& input);
    bool LoopInput(TCustomForm* form, const TRawInput& input);
    TTBXCustomItem* FindAccessItem(int key) const;

    // Tooltips (TBXHints.cpp).
    void TrackHint(TTBXCustomItem* item, TPoint screenPoint);
    void ShowHintWindow();
    // Hides the tooltip; suppress keeps it away until the pointer leaves the item.
    void CancelHint(bool suppress);
    // The application shows one tooltip at a time; a menu loop or a key press puts it away.
    static void CancelAllHints();

    std::unique_ptr<TTBXCustomItem> FItems;
    bool FMenuBar = false;
    bool FFullSize = false;
    TFormBorderStyle FBorderStyle = bsSingle;
    bool FCloseButton = false;
    bool FProcessShortCuts = false;
    bool FShowCaption = true;
    TTBShrinkMode FShrinkMode = tbsmChevron;
    int FDockPos = -1;
    TCustomImageList* FImages = nullptr;

    std::vector<TItemPlace> FPlaces;
    std::vector<TTBXCustomItem*> FHiddenItems; // behind the chevron
    std::unique_ptr<TTBXCustomItem> FChevron;
    TRect FChevronRect;
    int FLayoutLock = 0;

    TTBXCustomItem* FHotItem = nullptr;
    TTBXCustomItem* FPressedItem = nullptr;
    bool FPressedOver = false;

    std::unique_ptr<TTBXMenuLoop> FLoop;
    int FKeyboardHook = 0;
    bool FAltPending = false;

    std::unique_ptr<TTBXHintWindow> FHintWindow;
    TTBXCustomItem* FHintItem = nullptr;
    TPoint FHintPoint;
    bool FHintSuppressed = false;
    bool FHintTimer = false;
};

// ---------------------------------------------------------------------------------------------
// The popup windows.

// One open drop-down menu: a popup form that lists the entries of a menu item, painted with
// the theme's popup frame, background, entry highlight, pictures, captions and separators.
// The toolbar's menu loop makes, moves and frees them; the mouse and the keyboard reach them
// through the loop.
class TTBXPopupWindow : public TCustomForm {
    KESTAVO_CLASS_INFO
public:
    TTBXPopupWindow(TTBXToolbar* toolbar, TTBXCustomItem* item);

    // The item whose menu this is (the chevron's own item for the chevron's menu).
    TTBXCustomItem* Item() const { return FItem; }
    int EntryCount() const { return static_cast<int>(FEntries.size()); }
    TTBXCustomItem* Entries(int index) const;
    // Where an entry lies in the client area; empty when it is not in this menu.
    TRect EntryRect(const TTBXCustomItem* entry) const;
    // The highlighted entry, or nullptr.
    TTBXCustomItem* Selected() const { return FSelected; }

protected:
    bool IsPopup() const override { return true; }
    void PaintContent() override;

private:
    friend class TTBXMenuLoop;
    friend class TTBXToolbar;

    // Takes the entries from the toolbar and sizes the window to them.
    void Rebuild();
    void Select(TTBXCustomItem* entry, bool keyboard);
    TTBXCustomItem* EntryAt(TPoint client) const;

    TTBXToolbar* FToolbar;
    TTBXCustomItem* FItem;
    std::vector<TTBXCustomItem*> FEntries;
    std::vector<TRect> FEntryRects;
    TTBXCustomItem* FSelected = nullptr;
    bool FKeyboardSelected = false;
    // The entry whose menu is open as the next popup window.
    TTBXCustomItem* FOpenEntry = nullptr;
};

// The tooltip: a small popup form with the hint text in the system's tooltip colours.
class TTBXHintWindow : public TCustomForm {
    KESTAVO_CLASS_INFO
public:
    explicit TTBXHintWindow(TComponent* AOwner);

    // Shows the text below the screen point, kept on the screen.
    void ActivateHint(TPoint screenPoint, const std::string& text);
    void ReleaseHint() { Hide(); }

protected:
    bool IsPopup() const override { return true; }
    void PaintContent() override;
};

// Registers every class of the toolbar pack that form descriptions name.
void RegisterToolbarClasses();
