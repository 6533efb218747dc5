// The toolbar pack on the headless display: repainting the main window's picture toolbar of five
// 85 x 85 buttons, and dropping the File menu of its menu bar (the popup window made, laid out
// and painted) and closing it again.
#include <benchmark/benchmark.h>

#include <cairo.h>

#include <cmath>
#include <memory>

#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/graphics/ImageList.h"
#include "platform/toolbars/TBX.h"
#include "platform/windows/Application.h"
#include "platform/windows/Forms.h"

namespace {

// The main window's two docks: the menu bar with a File menu of five entries, and the picture
// toolbar with five buttons showing translucent discs.
struct TBars {
    // Only borrowed: SetDisplay takes the ownership, and the pointer is kept for injecting mouse
    // events. It is no longer valid once the destructor has replaced the display.
    THeadlessDisplay* Display = nullptr;
    TForm* Form = nullptr;
    TTBXToolbar* MenuBar = nullptr;
    TTBXSubmenuItem* File = nullptr;
    TTBXToolbar* Pictures = nullptr;

    // Builds a fresh application on a headless display, then the form with both docks. The display
    // has to be in place before Initialize and before any window is made, and the toolbar classes
    // are registered before the first toolbar.
    TBars() {
        delete Application;
        Application = new TApplication(nullptr);
        auto display = std::make_unique<THeadlessDisplay>();
        Display = display.get();
        SetDisplay(std::move(display));
        Application->Initialize();
        RegisterToolbarClasses();

        Form = new TForm(Application);
        Form->SetBounds(0, 0, 1012, 400);
        auto* menuDock = new TTBXDock(Form);
        menuDock->SetBounds(0, 0, 1004, 26);
        menuDock->SetParent(Form);
        MenuBar = new TTBXToolbar(Form);
        MenuBar->SetMenuBar(true);
        MenuBar->SetFullSize(true);
        MenuBar->SetParent(menuDock);
        File = new TTBXSubmenuItem(Form);
        File->SetCaption("&File");
        MenuBar->Items()->Add(File);
        // An empty caption stands for a separator, so the menu gets four commands and one dividing
        // line.
        for (const char* caption : {"&Gallery", "&Create", "&Buy", "", "E&xit"}) {
            // The cast gives both branches of the conditional one common pointer type.
            TTBXCustomItem* item = *caption ? static_cast<TTBXCustomItem*>(new TTBXItem(Form))
                                            : new TTBXSeparatorItem(Form);
            item->SetCaption(caption);
            File->Add(item);
        }

        auto* images = new TPngImageList(Form);
        images->SetWidth(85);
        images->SetHeight(85);
        for (int i = 0; i < 5; ++i) {
            cairo_surface_t* disc = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 85, 85);
            cairo_t* cr = cairo_create(disc);
            cairo_arc(cr, 42.5, 42.5, 41, 0, 2 * M_PI);
            // The discs run from blue to red in steps of 0.2, all with an opacity of 0.8, so that
            // painting them has to blend.
            cairo_set_source_rgba(cr, 0.2 * i, 0.5, 1 - 0.2 * i, 0.8);
            cairo_fill(cr);
            cairo_destroy(cr);
            images->Add(disc);
            // Gives up this function's own reference once the list has been handed the surface.
            cairo_surface_destroy(disc);
        }
        auto* pictureDock = new TTBXDock(Form);
        // Starts at y = 26, right where the menu dock ends.
        pictureDock->SetBounds(0, 26, 1004, 95);
        pictureDock->SetParent(Form);
        Pictures = new TTBXToolbar(Form);
        Pictures->SetFullSize(true);
        Pictures->SetImages(images);
        Pictures->SetParent(pictureDock);
        for (int i = 0; i < 5; ++i) {
            auto* button = new TTBXItem(Form);
            // Matches the order in which the discs were added above.
            button->SetImageIndex(i);
            button->SetDisplayMode(nbdmImageAndText);
            Pictures->Items()->Add(button);
        }
        Form->Show();
        // Handles the messages left over from showing the form, so that they do not fall into the
        // first timed pass.
        Application->ProcessMessages();
    }

    // Deletes the application, which owns the form, while the display is still there for its
    // windows to close on. A new one takes its place, because the next constructor begins by
    // deleting Application again.
    ~TBars() {
        delete Application;
        Application = new TApplication(nullptr);
        SetDisplay(nullptr);
    }
};

// Marks the whole toolbar as invalid and has it painted before the call returns, so each pass
// holds one complete paint instead of a request left in the queue.
void BM_PaintPictureToolbar(benchmark::State& state) {
    TBars bars;
    for (auto _ : state)
        RedrawWindow(bars.Pictures->Handle(), nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}
BENCHMARK(BM_PaintPictureToolbar)->Unit(benchmark::kMicrosecond);

void BM_OpenDropDownMenu(benchmark::State& state) {
    TBars bars;
    // Finds the middle of the File title once, before the loop. The item's rectangle is relative
    // to the menu bar, but mouse events are injected on the form's surface, so the point goes
    // through screen coordinates to the form's.
    const TRect title = bars.MenuBar->ItemRect(bars.File);
    const TPoint p = bars.Form->ScreenToClient(bars.MenuBar->ClientToScreen(
        Point((title.Left + title.Right) / 2, (title.Top + title.Bottom) / 2)));
    for (auto _ : state) {
        bars.Display->InjectMouseDown(bars.Form->SurfaceId(), p.X, p.Y);
        // Paints the popup now; otherwise the menu would be cancelled before it was ever drawn.
        PaintInvalidWindows();
        bars.MenuBar->CancelMenu();
        // Releases the button after the menu is closed, so that the next pass starts with a new
        // press.
        bars.Display->InjectMouseUp(bars.Form->SurfaceId(), p.X, p.Y);
    }
}
BENCHMARK(BM_OpenDropDownMenu)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
