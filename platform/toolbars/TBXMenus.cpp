// The menu loop and the drop-down menus. While a toolbar's menu loop runs it holds an input
// hook that takes every pointer and key input of the application, on any form, and works the
// menus with it as a desktop menu does; it ends on a choice, on Escape or Alt, on a press
// outside the menus and when the toolbar goes away. Nothing is chosen while a menu is open:
// the loop ends first and the toolbar posts the click.
#include <algorithm>

#include "platform/toolbars/TBXMenuLoop.h"
#include "platform/windows/Application.h"

namespace {

// The toolbar whose menu loop runs: one at a time in the application.
TTBXToolbar* LoopToolbar = nullptr;

// The room on a menu entry's right, where a drop-down menu's arrow goes.
constexpr int SubmenuArrowWidth = 16;
// The pictures of menu entries when the toolbar has no images.
constexpr int DefaultImageSize = 16;
// Room above and below an entry's caption or picture: the classic 20-pixel entry.
constexpr int EntryPaddingY = 2;

// Virtual key codes of letters and digits equal their upper-case ASCII codes, so 'F' stands for
// the F key whatever the Shift state. Both the loop's AccessKey and FindAccessItem go through this
// test, so punctuation and function keys match no item.
bool IsAccessKey(int key) {
    return (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9');
}

} // namespace

// Returns true when the loop has used up the input, so that it goes no further. It does not tear
// the loop down itself: it sets FEnded, and LoopInput destroys the loop after this call has
// returned, when no member function of it is running any more.
bool TTBXMenuLoop::Input(TCustomForm* form, const TRawInput& input) {
    using Kind = TRawInput::Kind;
    // A hidden toolbar has no place to hang menus from. The loop ends and, unlike other endings,
    // lets the input that revealed it pass on.
    if (!FToolbar->Showing()) {
        FEnded = true;
        return false;
    }
    switch (input.Type) {
    case Kind::MouseMove:
    case Kind::ButtonDown:
    case Kind::ButtonUp:
        FAltDown = false;
        MouseInput(form, input);
        return true;
    case Kind::KeyDown:
        if (input.Key == VK_MENU) {
            FAltDown = true;
            return true;
        }
        FAltDown = false;
        KeyDown(input.Key);
        return true;
    case Kind::KeyUp:
        // Alt down then Alt up ends the loop; Alt down, F, Alt up does not, as F cleared the flag.
        // When Alt+F started the loop, Alt went down before the loop existed, so its release finds
        // the flag false and the menu stays open.
        if (input.Key == VK_MENU && FAltDown) FEnded = true;
        FAltDown = false;
        return true;
    // Taken without effect, so that scrolling or typed characters do not reach the control behind
    // the menus.
    case Kind::Wheel:
    case Kind::Char:
        return true;
    default:
        return false;
    }
}

// Searches from the innermost menu outwards, since a submenu may overlap its parent and then has
// to win. The result is the level in FPopups, 0 being the menu of the title, or -1 when the point
// is on no menu.
int TTBXMenuLoop::PopupAt(TPoint screen) const {
    for (std::size_t i = FPopups.size(); i-- > 0;)
        if (FPopups[i]->BoundsRect().Contains(screen)) return static_cast<int>(i);
    return -1;
}

void TTBXMenuLoop::MouseInput(TCustomForm* form, const TRawInput& input) {
    using Kind = TRawInput::Kind;
    // The input may come from any form, with coordinates relative to that form. Screen coordinates
    // are the common ground for comparing it with the menus, the toolbar and the last pointer
    // position.
    const TPoint screen = form->ClientToScreen(Point(input.X, input.Y));
    // Without this, a menu opening under a resting pointer would lose its keyboard highlight to
    // the mouse. Presses and releases at the same point still go through.
    if (input.Type == Kind::MouseMove && screen == FPointer) return;
    FPointer = screen;
    // The menus are tried before the toolbar, because a menu may cover part of it. At most one of
    // entry and title is set below.
    const int level = PopupAt(screen);
    TTBXCustomItem* entry = nullptr;
    TTBXCustomItem* title = nullptr;
    if (level >= 0) {
        TTBXPopupWindow* popup = FPopups[static_cast<std::size_t>(level)].get();
        entry = popup->EntryAt(popup->ScreenToClient(screen));
    } else {
        const TPoint local = FToolbar->ScreenToClient(screen);
        if (FToolbar->ClientRect().Contains(local)) title = FToolbar->ItemAt(local);
        // A separator or disabled title counts as no title: moving over it changes no selection,
        // and pressing it ends the loop like a press outside.
        if (title && (title->IsSeparator() || !title->Enabled())) title = nullptr;
    }
    switch (input.Type) {
    case Kind::MouseMove:
        if (level >= 0) {
            Hover(static_cast<std::size_t>(level), entry);
        } else if (title && title != FSelected) {
            // The pointer carries an open menu from title to title.
            const bool open = !FPopups.empty();
            // SelectTitle closes the menus of the old title, so whether one was open has to be
            // read before it.
            SelectTitle(title, false);
            if (open) OpenTitle(TPick::None);
        } else if (!FPopups.empty()) {
            // Off the menus the innermost highlight goes, unless it leads to an open menu.
            TTBXPopupWindow* inner = FPopups.back().get();
            if (!inner->FOpenEntry) inner->Select(nullptr, false);
        }
        break;
    case Kind::ButtonDown:
        if (level >= 0) {
            // A press acts as a hover and opens a submenu at once; the choice waits for the
            // release. A press on the menu's frame, where there is no entry, does nothing.
            if (entry) Hover(static_cast<std::size_t>(level), entry);
        } else if (title && title == FSelected && !FPopups.empty()) {
            // A press on the open menu's title closes it.
            FEnded = true;
        } else if (title && title->IsSubmenu()) {
            SelectTitle(title, false);
            OpenTitle(TPick::None);
        } else {
            // Outside the menus, or on a toolbar item without a menu. The press itself is still
            // taken by Input, so it does not also click what lies under it.
            FEnded = true;
        }
        break;
    case Kind::ButtonUp:
        // Choosing on release lets the user press a title, drag to an entry and let go. A release
        // over a title, a submenu, a separator or a disabled entry leaves the menus as they are.
        if (entry && !entry->IsSeparator() && !entry->IsSubmenu() && entry->Enabled())
            Choose(entry);
        break;
    default:
        break;
    }
}

// Keys go to the innermost open menu, or to the titles when none is open. Keys without a meaning
// here fall through, but Input takes them all the same.
void TTBXMenuLoop::KeyDown(int key) {
    TTBXPopupWindow* inner = FPopups.empty() ? nullptr : FPopups.back().get();
    switch (key) {
    case VK_ESCAPE:
        if (!inner) {
            FEnded = true;
            break;
        }
        // Escape steps back one level at a time: with three menus open it closes level 2 and
        // leaves 0 and 1. A further Escape with no menu left ends the loop.
        CloseFrom(FPopups.size() - 1);
        // Back on the title, which the keyboard now holds.
        if (FPopups.empty()) SelectTitle(FSelected, true);
        break;
    // In a submenu this returns to the parent menu. In the title's own menu, or with none open, it
    // goes to the previous title instead.
    case VK_LEFT:
        if (FPopups.size() > 1)
            CloseFrom(FPopups.size() - 1);
        else
            MoveTitle(-1);
        break;
    // Opens the highlighted submenu if there is one; on a plain entry, a disabled one or no
    // highlight it goes to the next title.
    case VK_RIGHT:
        if (inner && inner->Selected() && inner->Selected()->IsSubmenu() &&
            inner->Selected()->Enabled())
            OpenSubmenu(inner, inner->Selected(), TPick::First);
        else
            MoveTitle(1);
        break;
    case VK_UP:
    case VK_DOWN:
        if (inner) {
            MoveEntry(inner, key == VK_DOWN ? 1 : -1);
        } else {
            // The title stays the same, so this just hands it over to the keyboard. Down then
            // enters its menu at the top and Up at the bottom.
            SelectTitle(FSelected, true);
            OpenTitle(key == VK_DOWN ? TPick::First : TPick::Last);
        }
        break;
    case VK_RETURN:
        if (inner) {
            // Selected() may be null when no entry is highlighted; Activate ignores that.
            Activate(inner, inner->Selected());
        } else if (FSelected && FSelected->IsSubmenu()) {
            SelectTitle(FSelected, true);
            OpenTitle(TPick::First);
        } else if (FSelected && FSelected->Enabled()) {
            Choose(FSelected);
        }
        break;
    default:
        if (IsAccessKey(key)) AccessKey(key);
        break;
    }
}

void TTBXMenuLoop::SelectTitle(TTBXCustomItem* title, bool keyboard) {
    if (title != FSelected) {
        // Has to come before FSelected changes: CloseFrom repaints the title held in FSelected,
        // which must still be the old one. Selecting the same title again skips this and so keeps
        // its menus open.
        CloseFrom(0);
        FToolbar->InvalidateItem(FSelected);
        FSelected = title;
    }
    FKeyboard = keyboard;
    FToolbar->InvalidateItem(FSelected);
}

// Closes what is open before anything else, so a second call builds the menu afresh. A disabled
// title or one without a menu stays selected with nothing open.
void TTBXMenuLoop::OpenTitle(TPick pick) {
    CloseFrom(0);
    if (!FSelected || !FSelected->IsSubmenu() || !FSelected->Enabled()) return;
    const TRect r = FToolbar->ItemRect(FSelected);
    const TPoint topLeft = FToolbar->ClientToScreen(r.TopLeft());
    // The anchor is the title's rectangle in screen coordinates. Show's result is not needed: if
    // the menu is empty, the title just stays selected.
    Show(std::make_unique<TTBXPopupWindow>(FToolbar, FSelected),
         Bounds(topLeft.X, topLeft.Y, r.Width(), r.Height()), true, pick);
    FToolbar->InvalidateItem(FSelected);
}

// Opens the menu of an entry beside the menu that holds it, after closing what was open deeper
// than that parent. The parent keeps its place in FPopups, and the new menu becomes the level
// after it.
void TTBXMenuLoop::OpenSubmenu(TTBXPopupWindow* parent, TTBXCustomItem* entry, TPick pick) {
    std::size_t level = 0;
    while (level < FPopups.size() && FPopups[level].get() != parent) ++level;
    CloseFrom(level + 1);
    if (!entry->Enabled()) return;
    const TRect r = parent->EntryRect(entry);
    // Rebuild puts the first entry one frame below a menu's top, so the new menu starts that much
    // higher. With the parent's top at 100, r.Top 40 and a frame of 2, it starts at 138 and its
    // first entry at 140, level with the opening entry.
    const int frame = CurrentTheme()->GetIntegerMetric(TMI_POPUPFRAME);
    // Beside the parent menu, its first entry level with the entry that opens it.
    const TRect anchor = Rect(parent->Left(), parent->Top() + r.Top - frame,
                              parent->Left() + parent->Width(), parent->Top() + r.Bottom);
    // Highlights the opening entry but keeps the parent's keyboard or mouse look, whichever device
    // opened the submenu.
    parent->Select(entry, parent->FKeyboardSelected);
    if (Show(std::make_unique<TTBXPopupWindow>(FToolbar, entry), anchor, false, pick)) {
        // Marks the entry that leads to the next level; CloseFrom clears it when that level goes.
        // It is set after Show succeeded, so an empty submenu leaves no mark.
        parent->FOpenEntry = entry;
        parent->Invalidate();
    }
}

bool TTBXMenuLoop::Show(std::unique_ptr<TTBXPopupWindow> popup, const TRect& anchor, bool below,
                        TPick pick) {
    // The popup is owned by this function until it moves into FPopups, so returning here destroys
    // it.
    if (popup->EntryCount() == 0) return false;
    // Below the title (above it when there is no room under it), or to the right of the parent
    // menu (to its left when there is no room); kept on the screen.
    const TRect screen = Screen->BoundsRect();
    const int w = popup->Width();
    const int h = popup->Height();
    int left = below ? anchor.Left : anchor.Right;
    int top = anchor.Top;
    if (below) {
        top = anchor.Bottom;
        // On a screen from 0 to 1080, a title at 1030 to 1050 and a menu 200 high would reach
        // 1250, so the menu goes above, at 830. If it fits neither way it stays below and the
        // clamp moves it up.
        if (top + h > screen.Bottom && anchor.Top - h >= screen.Top) top = anchor.Top - h;
    } else if (left + w > screen.Right) {
        left = anchor.Left - w;
    }
    // std::clamp needs its lower bound not to exceed the upper one; the inner max ensures that for
    // a menu larger than the screen. A menu 900 wide on a screen from 0 to 800 gets an upper bound
    // of max(0, -100) = 0 and starts at the left edge.
    left = std::clamp(left, screen.Left, std::max(screen.Left, screen.Right - w));
    top = std::clamp(top, screen.Top, std::max(screen.Top, screen.Bottom - h));
    popup->SetBounds(left, top, w, h);
    // The move into FPopups empties popup, so the window is reached through this plain pointer
    // afterwards.
    TTBXPopupWindow* shown = popup.get();
    FPopups.push_back(std::move(popup));
    shown->Show();
    // A new menu has no highlight yet, so one step forward lands on the first entry that is no
    // separator, and one step back on the last.
    if (pick == TPick::First) MoveEntry(shown, 1);
    if (pick == TPick::Last) MoveEntry(shown, -1);
    return true;
}

// Destroys the menus from the given level inwards and keeps those before it. A level past the end
// is fine and does nothing, so callers need not check whether anything is open.
void TTBXMenuLoop::CloseFrom(std::size_t level) {
    if (level >= FPopups.size()) return;
    FPopups.resize(level);
    // The opener of the closed menu has to be repainted: for level 0 that is the title on the
    // toolbar, otherwise the entry in the menu one level up.
    if (level == 0) {
        FToolbar->InvalidateItem(FSelected);
    } else {
        TTBXPopupWindow* parent = FPopups[level - 1].get();
        parent->FOpenEntry = nullptr;
        parent->Invalidate();
    }
}

void TTBXMenuLoop::Hover(std::size_t level, TTBXCustomItem* entry) {
    TTBXPopupWindow* popup = FPopups[level].get();
    if (entry && entry->IsSeparator()) entry = nullptr;
    if (!entry) {
        // Crossing a separator or the frame on the way to an open submenu must not drop the
        // highlight of the entry that leads to it.
        if (!popup->FOpenEntry) popup->Select(nullptr, false);
        return;
    }
    // Going to another entry closes the submenu of the old one. Coming back to the entry whose
    // submenu is open leaves it alone, including the levels below it.
    if (popup->FOpenEntry != entry) CloseFrom(level + 1);
    popup->Select(entry, false);
    if (entry->IsSubmenu() && entry->Enabled() && popup->FOpenEntry != entry)
        OpenSubmenu(popup, entry, TPick::None);
}

void TTBXMenuLoop::MoveTitle(int direction) {
    // The stops of the keyboard are the enabled items that have a place on the toolbar, in their
    // order, with the chevron last when it is shown.
    std::vector<TTBXCustomItem*> titles;
    for (const TTBXToolbar::TItemPlace& place : FToolbar->FPlaces)
        if (!place.Item->IsSeparator() && place.Item->Enabled()) titles.push_back(place.Item);
    if (!FToolbar->FChevronRect.IsEmpty()) titles.push_back(FToolbar->FChevron.get());
    if (titles.empty()) return;
    const int n = static_cast<int>(titles.size());
    auto it = std::find(titles.begin(), titles.end(), FSelected);
    // With 4 titles, right from index 3 gives (3 + 1 + 4) % 4 = 0 and left from 0 gives 3. If the
    // selection is not a stop, -1 leads right to the first title and 0 leads left to the last.
    const int index =
        it == titles.end() ? (direction > 0 ? -1 : 0) : static_cast<int>(it - titles.begin());
    // Read before SelectTitle closes the menus; an open menu is then replaced by that of the new
    // title.
    const bool open = !FPopups.empty();
    SelectTitle(titles[static_cast<std::size_t>((index + direction + n) % n)], true);
    if (open) OpenTitle(TPick::First);
}

// Moves the highlight one entry up or down and wraps at the ends. Disabled entries are stops too;
// Activate is what refuses them.
void TTBXMenuLoop::MoveEntry(TTBXPopupWindow* popup, int direction) {
    const int n = popup->EntryCount();
    int index = -1;
    for (int i = 0; i < n; ++i)
        if (popup->Entries(i) == popup->Selected()) index = i;
    // With no highlight the start lies just outside the list: down from -1 reaches 0, up from n
    // reaches n - 1.
    if (index < 0) index = direction > 0 ? -1 : n;
    // The keyboard steps over separators.
    for (int step = 0; step < n; ++step) {
        // The remainder of a negative number is negative in C++, hence the second step: with 5
        // entries, up from 0 gives -1, then 4. The loop takes at most n steps, so a menu of
        // separators alone ends it with the highlight unchanged.
        index = ((index + direction) % n + n) % n;
        if (!popup->Entries(index)->IsSeparator()) {
            popup->Select(popup->Entries(index), true);
            return;
        }
    }
}

// What Return and an access key do with an entry. Null or disabled entries leave the loop running.
void TTBXMenuLoop::Activate(TTBXPopupWindow* popup, TTBXCustomItem* entry) {
    if (!entry || !entry->Enabled()) return;
    if (entry->IsSubmenu())
        OpenSubmenu(popup, entry, TPick::First);
    else
        Choose(entry);
}

void TTBXMenuLoop::AccessKey(int key) {
    // With no menu open the key is looked up among the toolbar's items, and FindAccessItem returns
    // enabled ones. Once a menu is open, the innermost one is searched instead.
    if (FPopups.empty()) {
        TTBXCustomItem* item = FToolbar->FindAccessItem(key);
        if (!item) return;
        SelectTitle(item, true);
        if (item->IsSubmenu())
            OpenTitle(TPick::First);
        else
            Choose(item);
        return;
    }
    TTBXPopupWindow* inner = FPopups.back().get();
    std::vector<TTBXCustomItem*> matches;
    for (int i = 0; i < inner->EntryCount(); ++i)
        if (!inner->Entries(i)->IsSeparator() && inner->Entries(i)->AccessKey() == key)
            matches.push_back(inner->Entries(i));
    if (matches.empty()) return;
    if (matches.size() == 1) {
        // Highlighted before it is activated, so a disabled entry, which Activate ignores, at
        // least shows as found.
        inner->Select(matches.front(), true);
        Activate(inner, matches.front());
        return;
    }
    // Several entries share the key: it steps through them.
    auto it = std::find(matches.begin(), matches.end(), inner->Selected());
    inner->Select(it == matches.end() || it + 1 == matches.end() ? matches.front() : *(it + 1),
                  true);
}

// ---------------------------------------------------------------------------------------------
// The toolbar's side of the loop

void TTBXToolbar::StartMenuLoop(TTBXCustomItem* select, bool keyboard, bool open) {
    // Ends the loop of another toolbar. If this toolbar's own loop already runs, it is kept and
    // just moves to the new title.
    if (LoopToolbar && LoopToolbar != this) LoopToolbar->CancelMenu();
    CancelAllHints();
    SetHotItem(nullptr);
    // A press begun before the loop is dropped, since the loop's hook takes the release that would
    // have finished it.
    if (FPressedItem) {
        InvalidateItem(FPressedItem);
        FPressedItem = nullptr;
    }
    FAltPending = false;
    if (!FLoop) {
        // The loop adds its input hook when constructed and removes it when destroyed, so FLoop's
        // lifetime is the time the input is captured.
        FLoop = std::make_unique<TTBXMenuLoop>(this);
        LoopToolbar = this;
    }
    FLoop->SelectTitle(select, keyboard);
    if (open) FLoop->OpenTitle(keyboard ? TTBXMenuLoop::TPick::First : TTBXMenuLoop::TPick::None);
}

// Ends the loop without a click; with no loop running it does nothing. FLoop is already empty
// while the menus are destroyed, so a nested call returns at once.
void TTBXToolbar::CancelMenu() {
    if (!FLoop) return;
    // The loop is gone before the title repaints, so it paints idle.
    std::unique_ptr<TTBXMenuLoop> loop = std::move(FLoop);
    TTBXCustomItem* selected = loop->FSelected;
    loop.reset();
    if (LoopToolbar == this) LoopToolbar = nullptr;
    InvalidateItem(selected);
}

bool TTBXToolbar::LoopInput(TCustomForm* form, const TRawInput& input) {
    if (!FLoop) return false;
    const bool taken = FLoop->Input(form, input);
    // FLoop is tested again because handling the input may have cancelled the loop. The chosen
    // item is copied first, as CancelMenu destroys the object that holds it.
    if (FLoop && FLoop->FEnded) {
        TTBXCustomItem* chosen = FLoop->FChosen;
        CancelMenu();
        if (chosen) PostClick(chosen);
    }
    return taken;
}

// Starts loops and clicks from the keyboard while no loop runs. It returns true when it has used
// the key, which the caller can then keep from going further.
bool TTBXToolbar::KeyboardHook(TCustomForm* form, const TRawInput& input) {
    using Kind = TRawInput::Kind;
    if (input.Type == Kind::KeyDown) CancelHint(true);
    // While some toolbar's loop runs, the keys belong to that loop. Otherwise the toolbar answers
    // to input of its own form, and just while it is shown and enabled.
    if (LoopToolbar || form != GetParentForm(this) || !Showing() || !Enabled() ||
        HasState(csDestroying))
        return false;
    switch (input.Type) {
    case Kind::KeyDown:
        if (input.Key == VK_MENU) {
            // Alt alone, pressed and released with nothing between, starts a menu bar's loop.
            FAltPending = FMenuBar;
            return false;
        }
        FAltPending = false;
        // Ctrl with Alt is left alone, so a combination such as Ctrl+Alt+F does not open the menu
        // with access key F.
        if ((input.Shift & ssAlt) && !(input.Shift & ssCtrl)) {
            if (TTBXCustomItem* item = FindAccessItem(input.Key)) {
                if (item->IsSubmenu())
                    StartMenuLoop(item, true, true);
                else
                    PostClick(item);
                return true;
            }
        }
        return false;
    case Kind::KeyUp:
        if (input.Key != VK_MENU || !FAltPending) return false;
        FAltPending = false;
        // Selects the first enabled item without opening its menu, as Alt alone does in a desktop
        // menu bar. With no such item the release passes on.
        for (const TItemPlace& place : FPlaces) {
            if (place.Item->IsSeparator() || !place.Item->Enabled()) continue;
            StartMenuLoop(place.Item, true, false);
            return true;
        }
        return false;
    case Kind::ButtonDown:
        // A click between pressing and releasing Alt means that Alt was a modifier, not a request
        // for the menu bar.
        FAltPending = false;
        return false;
    default:
        return false;
    }
}

// Searches the items that have a place on the toolbar, in order; when two share a key, the first
// enabled one wins.
TTBXCustomItem* TTBXToolbar::FindAccessItem(int key) const {
    if (!IsAccessKey(key)) return nullptr;
    for (const TItemPlace& place : FPlaces)
        if (!place.Item->IsSeparator() && place.Item->Enabled() && place.Item->AccessKey() == key)
            return place.Item;
    return nullptr;
}

TTBXCustomItem* TTBXToolbar::SelectedItem() const {
    return FLoop ? FLoop->FSelected : nullptr;
}

int TTBXToolbar::PopupCount() const {
    return FLoop ? static_cast<int>(FLoop->FPopups.size()) : 0;
}

TTBXPopupWindow* TTBXToolbar::Popups(int index) const {
    // Without a loop the count is 0, so every index throws here and FLoop is not dereferenced when
    // null.
    if (index < 0 || index >= PopupCount())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return FLoop->FPopups[static_cast<std::size_t>(index)].get();
}

bool TTBXToolbar::LoopByKeyboard() const {
    return FLoop && FLoop->FKeyboard;
}

// ---------------------------------------------------------------------------------------------
// TTBXPopupWindow

KESTAVO_DEFINE_CLASS(TTBXPopupWindow, TCustomForm, [](auto&) {})

TTBXPopupWindow::TTBXPopupWindow(TTBXToolbar* toolbar, TTBXCustomItem* item)
    : TCustomForm(nullptr), FToolbar(toolbar), FItem(item) {
    // The font has to be set before Rebuild, which measures the captions with it. The window has
    // no owner form; the loop's FPopups holds it.
    SetBorderStyle(bsNone);
    Font()->Assign(*toolbar->Font());
    Rebuild();
}

// Takes the entries from the toolbar, lays them out from top to bottom and sizes the window to
// fit, keeping its position.
void TTBXPopupWindow::Rebuild() {
    TTBXTheme* theme = CurrentTheme();
    const int frame = theme->GetIntegerMetric(TMI_POPUPFRAME);
    const int margin = theme->GetIntegerMetric(TMI_MENUITEMMARGIN);
    const int separator = theme->GetIntegerMetric(TMI_SEPARATORSIZE);
    const TCustomImageList* images = FToolbar->Images();
    const int imageWidth = images ? images->Width() : DefaultImageSize;
    const int imageHeight = images ? images->Height() : DefaultImageSize;
    FEntries = FToolbar->MenuEntries(FItem);
    int textWidth = 0;
    // The height of an empty caption serves as the line height, so all entries other than
    // separators are equally high. With text of 13 and pictures of 16 that makes 16 + 4 = 20.
    const int textHeight = TTBXToolbar::CaptionExtent(*Font(), "").cy;
    for (const TTBXCustomItem* entry : FEntries)
        if (!entry->IsSeparator())
            textWidth =
                std::max(textWidth, TTBXToolbar::CaptionExtent(*Font(), entry->Caption()).cx);
    // A column for the pictures, the captions, room for the arrows.
    const int entryHeight = std::max(textHeight, imageHeight) + 2 * EntryPaddingY;
    // With a frame of 2, pictures of 16, margins of 4 and text of 60 this is 4 + 16 + 8 + 4 + 60 +
    // 4 + 16 = 112. PaintContent places the caption by the same columns, so a change here needs
    // one there.
    const int width =
        2 * frame + imageWidth + 2 * margin + margin + textWidth + margin + SubmenuArrowWidth;
    FEntryRects.clear();
    int y = frame;
    for (const TTBXCustomItem* entry : FEntries) {
        const int h = entry->IsSeparator() ? separator : entryHeight;
        // FEntryRects runs parallel to FEntries, one rectangle for each entry including
        // separators; EntryRect, EntryAt and PaintContent rely on equal indexes.
        FEntryRects.push_back(Rect(frame, y, width - frame, y + h));
        y += h;
    }
    SetBounds(Left(), Top(), width, y + frame);
}

TTBXCustomItem* TTBXPopupWindow::Entries(int index) const {
    if (index < 0 || index >= EntryCount())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return FEntries[static_cast<std::size_t>(index)];
}

// An entry that is not in this menu yields an empty rectangle.
TRect TTBXPopupWindow::EntryRect(const TTBXCustomItem* entry) const {
    for (std::size_t i = 0; i < FEntries.size(); ++i)
        if (FEntries[i] == entry) return FEntryRects[i];
    return {};
}

// Returns separators and disabled entries as well, which the callers sort out; the frame yields
// null.
TTBXCustomItem* TTBXPopupWindow::EntryAt(TPoint client) const {
    for (std::size_t i = 0; i < FEntries.size(); ++i)
        if (FEntryRects[i].Contains(client)) return FEntries[i];
    return nullptr;
}

void TTBXPopupWindow::Select(TTBXCustomItem* entry, bool keyboard) {
    // The device counts as well as the entry, since the theme is given a different hover kind for
    // each.
    if (entry == FSelected && keyboard == FKeyboardSelected) return;
    FSelected = entry;
    FKeyboardSelected = keyboard;
    Invalidate();
}

void TTBXPopupWindow::PaintContent() {
    TCanvas& canvas = Canvas();
    TTBXTheme* theme = CurrentTheme();
    const TRect client = ClientRect();
    theme->PaintBackground(canvas, client, client, canvas.ClipRect(), clNone, false, PVT_POPUPMENU);
    theme->PaintPopupFrame(canvas, client);
    const int margin = theme->GetIntegerMetric(TMI_MENUITEMMARGIN);
    const TCustomImageList* images = FToolbar->Images();
    const int imageWidth = images ? images->Width() : DefaultImageSize;
    for (std::size_t i = 0; i < FEntries.size(); ++i) {
        TTBXCustomItem* entry = FEntries[i];
        const TRect r = FEntryRects[i];
        // A fresh record for each entry, so that no hover or parent state carries over from the
        // one before.
        TTBXItemInfo info;
        info.ViewType = PVT_POPUPMENU;
        info.ItemOptions =
            (entry->IsSubmenu() ? IO_SUBMENU : 0) | (TTBXToolbar::AppActive() ? IO_APPACTIVE : 0);
        info.Enabled = entry->Enabled();
        if (entry == FSelected) info.HoverKind = FKeyboardSelected ? hkKeyboardHover : hkMouseHover;
        info.IsPopupParent = entry == FOpenEntry;
        if (entry->IsSeparator()) {
            theme->PaintSeparator(canvas, r, info, true, true);
            continue;
        }
        theme->PaintMenuItem(canvas, r, info);
        if (FToolbar->ShowsImage(entry, true)) {
            const TRect imageRect =
                Bounds(r.Left + margin, r.Top + (r.Height() - images->Height()) / 2,
                       images->Width(), images->Height());
            theme->PaintImage(canvas, imageRect, info, images, entry->ImageIndex());
        }
        canvas.Font().Assign(*Font());
        canvas.Font().SetColor(clNone);
        // Starts after the picture and its margins and stops before the arrow column, which stays
        // free for entries without a submenu too, so the captions line up.
        const TRect text =
            Rect(r.Left + imageWidth + 3 * margin, r.Top, r.Right - SubmenuArrowWidth, r.Bottom);
        theme->PaintCaption(canvas, text, info, entry->Caption(),
                            DT_SINGLELINE | DT_VCENTER | DT_LEFT, false);
        if (entry->IsSubmenu())
            theme->PaintCaption(canvas, Rect(text.Right, r.Top, r.Right, r.Bottom), info,
                                "\xE2\x96\xB8",
                                DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX, false);
    }
}
