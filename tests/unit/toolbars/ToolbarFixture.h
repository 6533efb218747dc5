// A fresh application on a fresh headless display, in the "Default" theme without visual
// styles, with a shown form that holds a menu bar in its first dock, a picture toolbar in its
// second and a panel filling the rest:
//
//   File:  &Open (handler), separator, &Disabled (handler, disabled), &Nothing (no handler),
//          E&xit (handler)
//   Help:  &About (handler)
//   Pictures: three 32 x 32 buttons; the first two with hints, the third without.
//
// Every handler records its item's name and whether a menu was still open when it ran.
#pragma once

#include <gtest/gtest.h>

#include <cairo.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/graphics/ImageList.h"
#include "platform/toolbars/TBX.h"
#include "platform/windows/Application.h"
#include "platform/windows/ExtCtrls.h"
#include "platform/windows/Forms.h"

// Readable rectangles in failure messages.
inline void PrintTo(const TRect& r, std::ostream* os) {
    *os << "(" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ")";
}
inline void PrintTo(const TPoint& p, std::ostream* os) {
    *os << "(" << p.X << ", " << p.Y << ")";
}

// A PNG picture of the size: a disc of the colour on a transparent ground, with a
// half-transparent band across its middle.
std::unique_ptr<TPngImage> MakeDiscPng(int size, TColor color);

// Public, so that the cases of parameterised tests can act on it.
class ToolbarFixture : public ::testing::Test {
public:
    static constexpr int PictureSize = 32;

    void SetUp() override;
    void TearDown() override;

    // The centre of an item on a toolbar, in the form's client coordinates, and of a menu's
    // entry in its popup's.
    TPoint Centre(TTBXToolbar* toolbar, const TTBXCustomItem* item) const;
    static TPoint Centre(TTBXPopupWindow* popup, const TTBXCustomItem* entry);
    void MoveTo(TCustomForm* target, TPoint p) {
        display->InjectMouseMove(target->SurfaceId(), p.X, p.Y);
    }
    void Press(TCustomForm* target, TPoint p) {
        display->InjectMouseDown(target->SurfaceId(), p.X, p.Y);
    }
    void Release(TCustomForm* target, TPoint p) {
        display->InjectMouseUp(target->SurfaceId(), p.X, p.Y);
    }
    void Click(TCustomForm* target, TPoint p) {
        MoveTo(target, p);
        Press(target, p);
        Release(target, p);
    }
    void Key(int key, TShiftState shift = 0) { display->InjectKey(form->SurfaceId(), key, shift); }
    // Runs the message loop until nothing is pending: posted clicks, timers that are due, paints.
    void Run() { Application->ProcessMessages(); }
    // What the display shows of a form (after Run).
    TColor Pixel(TCustomForm* target, int x, int y) const {
        return display->ReadPixel(target->SurfaceId(), x, y);
    }
    // The open menu at a level; fails the test when there is none.
    TTBXPopupWindow* Popup(int level = 0) const;

    THeadlessDisplay* display = nullptr;
    TForm* form = nullptr;
    TTBXDock* menuDock = nullptr;
    TTBXToolbar* menuBar = nullptr;
    TTBXSubmenuItem* fileMenu = nullptr;
    TTBXItem* openItem = nullptr;
    TTBXSeparatorItem* separator = nullptr;
    TTBXItem* disabledItem = nullptr;
    TTBXItem* nothingItem = nullptr;
    TTBXItem* exitItem = nullptr;
    TTBXSubmenuItem* helpMenu = nullptr;
    TTBXItem* aboutItem = nullptr;
    TTBXDock* pictureDock = nullptr;
    TTBXToolbar* pictures = nullptr;
    TPngImageList* images = nullptr;
    std::vector<TTBXItem*> buttons;
    TPanel* panel = nullptr;

    std::vector<std::string> clicks;
    std::vector<bool> menuOpenAtClick;
    std::vector<std::string> errors;
    bool menuOpenAtError = false;
    int panelPresses = 0;

private:
    template <class T> T* AddItem(TTBXCustomItem* container, const char* name, const char* caption);
    void Record(TObject* sender);
};
