// Forms in real windows: caption, size and place as the X server sees them, the hints the
// window manager gets, window states both ways, sizing by the status bar's grip and the close
// button.
#include <cstdlib>

#include "platform/display/gtk/GtkDisplay.h"
#include "platform/display/gtk/OpenGtkDisplay.h"
#include "platform/stock/ComCtrls.h"
#include "tests/e2e/display/DesktopFixture.h"

namespace {

bool Maximized(const TForm* form) {
    GdkWindow* window =
        gtk_widget_get_window(GTK_WIDGET(CurrentGtkDisplay()->SurfaceWindow(form->SurfaceId())));
    return (gdk_window_get_state(window) & GDK_WINDOW_STATE_MAXIMIZED) != 0;
}

TRect ClientOnScreen(const TForm* form) {
    const TPoint origin = form->ClientOrigin();
    return Bounds(origin.X, origin.Y, form->ClientWidth(), form->ClientHeight());
}

} // namespace

class TWindowTest : public TDesktopTest {};

TEST_F(TWindowTest, ShowsTheFormWithItsCaptionSizeAndPlace) {
    TForm* form = NewForm("Kestavo window", Bounds(0, 0, 400, 300));
    form->SetPosition(poScreenCenter);
    form->Show();
    const TXWindow window = WaitForWindow("Kestavo window");
    EXPECT_EQ(window, SurfaceXWindow(form->SurfaceId()));
    // Centred by the window system's frame; the window manager puts the client area where the
    // window system asked and reports nothing back.
    const TRect expected = Bounds((1920 - 408) / 2 + 4, (1080 - 329) / 2 + 25, 400, 300);
    EXPECT_TRUE(WaitUntil([&] { return XWindowInfo(window).Viewable; }));
    EXPECT_EQ(XWindowInfo(window).Bounds, expected);
    EXPECT_EQ(ClientOnScreen(form), expected);

    form->SetCaption("Kestavo window renamed");
    EXPECT_EQ(WaitForWindow("Kestavo window renamed"), window);

    form->SetBounds(100, 120, 508, 229);
    EXPECT_TRUE(
        WaitUntil([&] { return XWindowInfo(window).Bounds == Bounds(104, 145, 500, 200); }));
    EXPECT_EQ(ClientOnScreen(form), Bounds(104, 145, 500, 200));
}

TEST_F(TWindowTest, TellsTheWindowManagerTheSizeLimitsAndTheOwner) {
    TForm* main = NewForm("Kestavo limits", Bounds(100, 100, 400, 300));
    main->Constraints()->SetMinWidth(308);
    main->Constraints()->SetMinHeight(229);
    TForm* dialog = NewForm("Kestavo fixed", Bounds(150, 150, 300, 200), bsDialog, main);
    main->Show();
    dialog->Show();
    const TXWindow mainWindow = WaitForWindow("Kestavo limits");
    const TXWindow dialogWindow = WaitForWindow("Kestavo fixed");

    // The minimum is the client area's, less the frame the constraints include.
    const std::string mainHints = XWindowProperty(mainWindow, "WM_NORMAL_HINTS");
    EXPECT_NE(mainHints.find("minimum size: 300 by 200"), std::string::npos) << mainHints;
    EXPECT_EQ(mainHints.find("maximum size"), std::string::npos) << mainHints;
    // A dialog cannot be sized: its minimum and maximum are its size.
    const std::string dialogHints = XWindowProperty(dialogWindow, "WM_NORMAL_HINTS");
    EXPECT_NE(dialogHints.find("minimum size: 300 by 200"), std::string::npos) << dialogHints;
    EXPECT_NE(dialogHints.find("maximum size: 300 by 200"), std::string::npos) << dialogHints;
    char id[32];
    std::snprintf(id, sizeof id, "0x%lx", mainWindow);
    EXPECT_NE(XWindowProperty(dialogWindow, "WM_TRANSIENT_FOR").find(id), std::string::npos);
    EXPECT_NE(
        XWindowProperty(dialogWindow, "_NET_WM_WINDOW_TYPE").find("_NET_WM_WINDOW_TYPE_DIALOG"),
        std::string::npos);
    // Shown without a modal loop, it is no modal dialog.
    EXPECT_EQ(XWindowProperty(dialogWindow, "_NET_WM_STATE").find("MODAL"), std::string::npos);

    // Asked for less, the window manager keeps the minimum, and the form follows what it did.
    RunTool({"xdotool", "windowsize", std::to_string(mainWindow), "100", "100"});
    EXPECT_TRUE(WaitUntil([&] {
        return main->ClientWidth() == 300 && main->ClientHeight() == 200 &&
               XWindowInfo(mainWindow).Bounds == Bounds(100, 100, 300, 200);
    }));
}

TEST(TOpenGtkDisplayTest, AnswersFalseWithoutAnXDisplay) {
    if (CurrentGtkDisplay()) GTEST_SKIP() << "GTK runs in this process already";
    const char* x = std::getenv("DISPLAY");
    const std::string display = x ? x : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    EXPECT_FALSE(OpenGtkDisplay());
    EXPECT_FALSE(HasDisplay());
    // The tests after this one in the same process still find the X server.
    if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
}

TEST_F(TWindowTest, MaximisesAndRestoresOnRequestAndWhenTheUserDoes) {
    const TRect normal = Bounds(200, 150, 400, 300);
    TForm* form = NewForm("Kestavo states", normal);
    const TXWindow window = ShowAndActivate(form);

    const auto followsTheWindow = [&] {
        return ClientOnScreen(form) == XWindowInfo(window).Bounds;
    };
    form->SetWindowState(wsMaximized);
    EXPECT_TRUE(WaitUntil(
        [&] { return Maximized(form) && form->ClientWidth() > 1800 && followsTheWindow(); }));
    const std::string state = XWindowProperty(window, "_NET_WM_STATE");
    EXPECT_NE(state.find("_NET_WM_STATE_MAXIMIZED_HORZ"), std::string::npos) << state;
    EXPECT_NE(state.find("_NET_WM_STATE_MAXIMIZED_VERT"), std::string::npos) << state;
    EXPECT_EQ(form->WindowState(), wsMaximized);

    form->SetWindowState(wsNormal);
    EXPECT_TRUE(
        WaitUntil([&] { return !Maximized(form) && XWindowInfo(window).Bounds == normal; }));
    EXPECT_EQ(ClientOnScreen(form), normal);
    EXPECT_EQ(form->WindowState(), wsNormal);

    // The user double-clicks the title bar: the window manager maximises, the form follows.
    Click(Point(normal.Left + 150, normal.Top - 8), 1, 2);
    EXPECT_TRUE(WaitUntil([&] {
        return form->WindowState() == wsMaximized && form->ClientWidth() > 1800 &&
               followsTheWindow();
    }));
    EXPECT_EQ(Display().SurfaceState(form->SurfaceId()), TSurfaceState::Maximized);
    const TRect maximized = ClientOnScreen(form);
    Click(Point(maximized.Left + 150, maximized.Top - 8), 1, 2);
    EXPECT_TRUE(WaitUntil([&] { return form->WindowState() == wsNormal && followsTheWindow(); }));
    EXPECT_EQ(ClientOnScreen(form), normal);
}

TEST_F(TWindowTest, TheStatusBarsGripSizesTheWindow) {
    const TRect normal = Bounds(200, 150, 400, 300);
    TForm* form = NewForm("Kestavo grip", normal);
    auto* bar = new TStatusBar(form);
    bar->SetParent(form);
    const TXWindow window = ShowAndActivate(form);
    // The user drags the grip in the corner 60 pixels right and 40 down.
    const TPoint grip = Point(normal.Right - 3, normal.Bottom - 3);
    RunTool(
        {"xdotool", "mousemove", std::to_string(grip.X), std::to_string(grip.Y), "mousedown", "1"});
    DrainInput();
    for (int step = 1; step <= 4; ++step) {
        MoveMouse(Point(grip.X + 15 * step, grip.Y + 10 * step));
        DrainInput();
    }
    RunTool({"xdotool", "mouseup", "1"});
    EXPECT_TRUE(WaitUntil([&] {
        return form->ClientWidth() == 460 && form->ClientHeight() == 340 &&
               XWindowInfo(window).Bounds == Bounds(200, 150, 460, 340);
    })) << form->ClientWidth()
        << " x " << form->ClientHeight();
    EXPECT_EQ(bar->BoundsRect(), Rect(0, 321, 460, 340));
}

TEST_F(TWindowTest, TheCloseButtonAsksTheForm) {
    TForm* form = NewForm("Kestavo close", Bounds(300, 200, 300, 200));
    int asked = 0;
    bool allow = false;
    form->SetOnCloseQuery([&](TObject*, bool& canClose) {
        ++asked;
        canClose = allow;
    });
    const TXWindow window = ShowAndActivate(form);

    // The window manager's close (Alt+F4 here, as its close button does) asks the form, which
    // may keep its window.
    PressKeys("alt+F4");
    EXPECT_TRUE(WaitUntil([&] { return asked == 1; }));
    EXPECT_TRUE(form->Visible());
    EXPECT_TRUE(XWindowInfo(window).Viewable);

    allow = true;
    PressKeys("alt+F4");
    EXPECT_TRUE(WaitUntil([&] { return asked == 2 && !XWindowInfo(window).Viewable; }));
    EXPECT_FALSE(form->Visible());
}
