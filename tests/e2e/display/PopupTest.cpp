// Popup surfaces: a drop-down that takes every click and key while it is up and hears of a
// click outside, and a hint that takes no input at all.
#include <cairo.h>

#include "platform/display/gtk/GtkDisplay.h"
#include "tests/e2e/display/DesktopFixture.h"

namespace {

using TLines = std::vector<std::string>;

std::string Describe(const TRawInput& input) {
    const std::string at = " " + std::to_string(input.X) + "," + std::to_string(input.Y);
    switch (input.Type) {
    case TRawInput::Kind::ButtonDown:
        return "down" + at;
    case TRawInput::Kind::ButtonUp:
        return "up" + at;
    case TRawInput::Kind::KeyDown:
        return "keydown " + std::to_string(input.Key);
    case TRawInput::Kind::KeyUp:
        return "keyup " + std::to_string(input.Key);
    default:
        return {};
    }
}

} // namespace

// A popup surface of its own over the form, painted green, whose raw input the test reads
// before the window system would.
class TPopupTest : public TDesktopTest {
protected:
    void SetUp() override {
        TDesktopTest::SetUp();
        FForm = NewForm("Kestavo popup owner", Bounds(200, 200, 400, 300));
        FProbe = NewProbe(FForm, Bounds(0, 0, 400, 300), clWhite);
        FForm->SetActiveControl(FProbe);
        ShowAndActivate(FForm);
        FWindowSystem = Display().InputSink;
        Display().InputSink = [this](const TRawInput& input) {
            if (input.Surface != FPopup) return FWindowSystem(input);
            if (const std::string what = Describe(input); !what.empty()) FPopupLog.push_back(what);
            // A drop-down closes on a press outside itself.
            if (input.Type == TRawInput::Kind::ButtonDown &&
                !Rect(0, 0, 120, 80).Contains(Point(input.X, input.Y)))
                Display().ShowSurface(FPopup, false);
        };
    }
    void TearDown() override {
        Display().InputSink = FWindowSystem;
        if (FPopup) Display().DestroySurface(FPopup);
        TDesktopTest::TearDown();
    }

    // A popup at 50, 40 of the form's client area.
    void OpenPopup(bool takesInput) {
        TSurfaceParams params;
        params.Kind = TSurfaceKind::Popup;
        params.Owner = FForm->SurfaceId();
        params.Bounds = Bounds(250, 240, 120, 80);
        params.Sizeable = false;
        FPopup = Display().CreateSurface(params);
        cairo_surface_t* buffer = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 120, 80);
        cairo_t* cr = cairo_create(buffer);
        cairo_set_source_rgb(cr, 0, 0.5, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        Display().Present(FPopup, buffer, Rect(0, 0, 120, 80));
        cairo_surface_destroy(buffer);
        Display().EnableSurface(FPopup, takesInput);
        Display().ShowSurface(FPopup, true);
        FPopupWindow = SurfaceXWindow(FPopup);
        EXPECT_TRUE(WaitUntil([&] {
            return XWindowInfo(FPopupWindow).Viewable &&
                   TWindowPicture(FPopup).Pixel(60, 40) == RGB(0, 128, 0);
        }));
        const TXWindowInfo info = XWindowInfo(FPopupWindow);
        EXPECT_TRUE(info.OverrideRedirect);
        EXPECT_EQ(info.Bounds, Bounds(250, 240, 120, 80));
        EXPECT_NE(XWindowProperty(FPopupWindow, "_NET_WM_WINDOW_TYPE")
                      .find("_NET_WM_WINDOW_TYPE_DROPDOWN_MENU"),
                  std::string::npos);
    }

    TForm* FForm = nullptr;
    TProbe* FProbe = nullptr;
    TSurfaceId FPopup = 0;
    TXWindow FPopupWindow = 0;
    TLines FPopupLog;
    std::function<void(const TRawInput&)> FWindowSystem;
};

TEST_F(TPopupTest, ADropDownTakesTheInputAndHearsOfAClickOutside) {
    OpenPopup(true);
    // Keys go to the drop-down, not to the focused control of the form beneath.
    PressKeys("Down");
    Click(Point(270, 270));
    EXPECT_TRUE(WaitUntil([&] { return FPopupLog.size() == 4; }));
    EXPECT_EQ(FPopupLog, (TLines{"keydown 40", "keyup 40", "down 20,30", "up 20,30"}));
    EXPECT_TRUE(XWindowInfo(FPopupWindow).Viewable);

    // A click on the form arrives at the popup, outside its bounds, and closes it; its release
    // is the popup's too, never the form's.
    FPopupLog.clear();
    Click(Point(210, 215));
    EXPECT_TRUE(WaitUntil([&] { return !XWindowInfo(FPopupWindow).Viewable; }));
    DrainInput();
    EXPECT_EQ(FPopupLog, (TLines{"down -40,-25", "up -40,-25"}));
    EXPECT_EQ(FProbe->Log, TLines{});
    // The grab kept the application and its form active all along.
    EXPECT_TRUE(FForm->Active());

    // Closed, it lets the form have its clicks again.
    Click(Point(220, 215));
    EXPECT_TRUE(WaitUntil([&] { return FProbe->Log.size() == 2; }));
    EXPECT_EQ(FProbe->Log, (TLines{"ldown 20,15", "lup 20,15"}));
}

TEST_F(TPopupTest, AHintLetsThePointerThroughToTheForm) {
    OpenPopup(false);
    Click(Point(270, 270));
    EXPECT_TRUE(WaitUntil([&] { return FProbe->Log.size() == 2; }));
    EXPECT_EQ(FProbe->Log, (TLines{"ldown 70,70", "lup 70,70"}));
    EXPECT_EQ(FPopupLog, TLines{});
    EXPECT_TRUE(XWindowInfo(FPopupWindow).Viewable);
}
