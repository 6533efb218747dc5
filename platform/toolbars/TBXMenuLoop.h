// The menu loop of a toolbar: the state of its open menus while it takes the application's
// input. Internal to the toolbar pack.
#pragma once

#include <memory>
#include <vector>

#include "platform/toolbars/TBX.h"

class TTBXMenuLoop {
public:
    // Which entry a menu opened by the keyboard highlights.
    enum class TPick { None, First, Last };

    explicit TTBXMenuLoop(TTBXToolbar* toolbar) : FToolbar(toolbar), FPointer(GetCursorPos()) {
        FHook = AddInputHook([toolbar](TCustomForm* form, const TRawInput& input) {
            return toolbar->LoopInput(form, input);
        });
    }
    ~TTBXMenuLoop() {
        RemoveInputHook(FHook);
        FPopups.clear();
    }

    bool Input(TCustomForm* form, const TRawInput& input);
    void SelectTitle(TTBXCustomItem* title, bool keyboard);
    void OpenTitle(TPick pick);

    TTBXToolbar* FToolbar;
    // The toolbar item the loop is on, and whether the keyboard put it there.
    TTBXCustomItem* FSelected = nullptr;
    bool FKeyboard = false;
    std::vector<std::unique_ptr<TTBXPopupWindow>> FPopups;
    // The loop is over (and what was chosen, if anything); the toolbar ends it once the input
    // that did it has been handled.
    bool FEnded = false;
    TTBXCustomItem* FChosen = nullptr;

private:
    void MouseInput(TCustomForm* form, const TRawInput& input);
    void KeyDown(int key);
    void OpenSubmenu(TTBXPopupWindow* parent, TTBXCustomItem* entry, TPick pick);
    // False when the menu has no entries and so does not open.
    bool Show(std::unique_ptr<TTBXPopupWindow> popup, const TRect& anchor, bool below, TPick pick);
    void CloseFrom(std::size_t level);
    void Hover(std::size_t level, TTBXCustomItem* entry);
    void MoveTitle(int direction);
    void MoveEntry(TTBXPopupWindow* popup, int direction);
    void Activate(TTBXPopupWindow* popup, TTBXCustomItem* entry);
    void AccessKey(int key);
    void Choose(TTBXCustomItem* item) {
        FChosen = item;
        FEnded = true;
    }
    int PopupAt(TPoint screen) const;

    int FHook = 0;
    // Alt went down in the loop: its release ends the loop, unless another key came between.
    bool FAltDown = false;
    // Where the pointer was last seen; the desktop reports it again where it rests (a window
    // came or went under it, a grab began), which is no move.
    TPoint FPointer;
};
