/*
 * Drives a headless display directly, with no application or message loop, and checks its clock,
 * its stored pixels and the raw input it reports. The fixture shows one surface of 40 by 30 and
 * collects what reaches InputSink in received, in order of arrival. Time is simulated: a finite
 * wait moves the clock on, and an endless one needs a registered waker. Wakers are counted
 * globally, so a test that acquires one has to release it again.
 */
#include <gtest/gtest.h>

#include <cairo.h>
#include <unistd.h>

#include <thread>
#include <vector>

#include "platform/base/Exceptions.h"
#include "platform/display/headless/HeadlessDisplay.h"

namespace {

// A display with a surface and a record of everything it hands to the window system.
class HeadlessDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the surface exists, yet the tests count reports from zero: creating and
        // showing a surface must not report anything.
        display.InputSink = [this](const TRawInput& input) { received.push_back(input); };
        TSurfaceParams params;
        params.Caption = "Main";
        params.Bounds = Bounds(100, 50, 40, 30);
        surface = display.CreateSurface(params);
        display.ShowSurface(surface, true);
    }

    // An opaque buffer of the surface's size in one colour.
    static cairo_surface_t* Buffer(int width, int height, double r, double g, double b) {
        // The caller owns the result and must destroy it.
        cairo_surface_t* buffer = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
        cairo_t* cr = cairo_create(buffer);
        cairo_set_source_rgb(cr, r, g, b);
        cairo_paint(cr);
        cairo_destroy(cr);
        return buffer;
    }

    void Present(double r, double g, double b, const TRect& dirty, int width = 40,
                 int height = 30) {
        cairo_surface_t* buffer = Buffer(width, height, r, g, b);
        display.Present(surface, buffer, dirty);
        // The buffer is given up straight after the call, so the pixels that later reads find have
        // to be kept by the display.
        cairo_surface_destroy(buffer);
    }

    THeadlessDisplay display;
    TSurfaceId surface = 0;
    std::vector<TRawInput> received;
};

TEST_F(HeadlessDisplayTest, ClockMovesOnlyWhenAdvancedOrWaitedOn) {
    EXPECT_EQ(display.TickCount(), THeadlessDisplay::StartTick);
    display.AdvanceTime(499);
    EXPECT_EQ(display.TickCount(), THeadlessDisplay::StartTick + 499);
    // A finite wait with nothing pending lasts its whole timeout...
    display.WaitForEvents(250);
    // 499 from the advance and 250 from the wait make 749.
    EXPECT_EQ(display.TickCount(), THeadlessDisplay::StartTick + 749);
    // ...but a wake that came first ends it at once, and only the one wait.
    display.Wake();
    // The wake came before this wait and is remembered, so none of the 1000 ms pass.
    display.WaitForEvents(1000);
    EXPECT_EQ(display.TickCount(), THeadlessDisplay::StartTick + 749);
    display.WaitForEvents(0);
    display.WaitForEvents(1);
    // The zero wait adds nothing and the next adds its 1 ms, from 749 to 750. This shows that the
    // earlier wake was used up.
    EXPECT_EQ(display.TickCount(), THeadlessDisplay::StartTick + 750);
}

TEST_F(HeadlessDisplayTest, EndlessWaitRaisesUnlessAnotherThreadCanWake) {
    // UINT32_MAX means no timeout. With no timeout and no waker nothing could end the wait, so it
    // raises instead of hanging.
    EXPECT_THROW(display.WaitForEvents(UINT32_MAX), EInvalidOperation);

    // With a waker held the wait blocks until that thread wakes it; the clock stands still.
    AcquireWaker();
    // The wake may come before or during the wait; both orders have to end it.
    std::thread waker([this] { display.Wake(); });
    display.WaitForEvents(UINT32_MAX);
    waker.join();
    ReleaseWaker();
    EXPECT_EQ(display.TickCount(), THeadlessDisplay::StartTick);
}

TEST(HeadlessDisplayWakers, ReleasingTheLastWakerEndsAWaitThatCountedOnIt) {
    SetDisplay(std::make_unique<THeadlessDisplay>());
    AcquireWaker();
    // The release may also come before the wait begins. Either way the first wait must return and
    // not raise; only the next one, begun with no waker left, raises.
    std::thread leaver([] { ReleaseWaker(); });
    Display().WaitForEvents(UINT32_MAX);
    leaver.join();
    EXPECT_EQ(WakerCount(), 0);
    EXPECT_THROW(Display().WaitForEvents(UINT32_MAX), EInvalidOperation);
    SetDisplay(nullptr);
}

TEST_F(HeadlessDisplayTest, PresentCopiesOnlyTheDirtyPart) {
    Present(1, 0, 0, Rect(0, 0, 40, 30));
    // Right and bottom are exclusive: columns 10 to 19 and rows 5 to 14 turn blue, so (19, 14) is
    // the last blue pixel and its neighbours at 20 and 15 stay red.
    Present(0, 0, 1, Rect(10, 5, 20, 15));
    EXPECT_EQ(display.ReadPixel(surface, 10, 5), clBlue);
    EXPECT_EQ(display.ReadPixel(surface, 19, 14), clBlue);
    EXPECT_EQ(display.ReadPixel(surface, 20, 14), clRed);
    EXPECT_EQ(display.ReadPixel(surface, 19, 15), clRed);
    EXPECT_EQ(display.ReadPixel(surface, 9, 5), clRed);
    const THeadlessSurface& record = display.Surface(surface);
    EXPECT_EQ(record.PresentCount, 2);
    EXPECT_EQ(record.LastDirty, Rect(10, 5, 20, 15));
    // Column 40 is one past the last, since the valid ones are 0 to 39.
    EXPECT_THROW(display.ReadPixel(surface, 40, 0), EInvalidOperation);
    EXPECT_THROW(display.ReadPixel(surface, 0, -1), EInvalidOperation);
}

TEST_F(HeadlessDisplayTest, LargerBufferKeepsWhatOverlapsAndBlackElsewhere) {
    Present(1, 0, 0, Rect(0, 0, 40, 30));
    // The dirty part is empty, so no green is copied; only the stored picture grows from 40 by 30
    // to 60 by 40.
    Present(0, 1, 0, Rect(0, 0, 0, 0), 60, 40);
    EXPECT_EQ(display.ReadPixel(surface, 39, 29), clRed);
    EXPECT_EQ(display.ReadPixel(surface, 40, 29), clBlack);
    EXPECT_EQ(display.ReadPixel(surface, 59, 39), clBlack);
}

TEST_F(HeadlessDisplayTest, SavedPngHoldsThePresentedPixels) {
    Present(0, 1, 0, Rect(0, 0, 40, 30));
    // One white pixel in the corner tells the start of the first row from the rest of the picture.
    Present(1, 1, 1, Rect(0, 0, 1, 1));
    // The process id keeps test processes that run at the same time from sharing a file.
    const std::string path = ::testing::TempDir() + "headless_" + std::to_string(getpid()) + ".png";
    display.SavePng(surface, path);
    cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(png), 40);
    EXPECT_EQ(cairo_image_surface_get_height(png), 30);
    const auto* row = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(png));
    // The mask leaves out the top byte, which carries no colour.
    EXPECT_EQ(row[0] & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(row[1] & 0xFFFFFF, 0x00FF00u);
    cairo_surface_destroy(png);
    std::remove(path.c_str());

    TSurfaceParams params;
    const TSurfaceId blank = display.CreateSurface(params);
    // Nothing was ever presented to this surface, so there is no picture to save.
    EXPECT_THROW(display.SavePng(blank, path), EInvalidOperation);
}

TEST_F(HeadlessDisplayTest, MaximiseCoversTheScreenAndRestoreComesBack) {
    display.SetSurfaceState(surface, TSurfaceState::Maximized);
    // The order is fixed: the state first, then the position, then the size. The count is asserted
    // because the lines below index into the record.
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[0].Type, TRawInput::Kind::StateChanged);
    EXPECT_EQ(received[0].State, TSurfaceState::Maximized);
    EXPECT_EQ(received[1].Type, TRawInput::Kind::Moved);
    EXPECT_EQ(received[2].Type, TRawInput::Kind::Resized);
    EXPECT_EQ(received[2].Bounds, display.ScreenRect());
    EXPECT_EQ(display.SurfaceBounds(surface), display.ScreenRect());

    received.clear();
    display.SetSurfaceState(surface, TSurfaceState::Maximized);
    EXPECT_TRUE(received.empty()) << "no change, no report";

    display.SetSurfaceState(surface, TSurfaceState::Normal);
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[0].State, TSurfaceState::Normal);
    // The bounds from before maximising have to be remembered, since the current ones were the
    // whole screen.
    EXPECT_EQ(received[2].Bounds, Bounds(100, 50, 40, 30));
    EXPECT_EQ(display.SurfaceState(surface), TSurfaceState::Normal);
}

TEST_F(HeadlessDisplayTest, UserResizeKeepsTheMinimumSize) {
    display.SetSurfaceMinSize(surface, {30, 25});
    display.InjectResize(surface, 20, 60);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].Type, TRawInput::Kind::Resized);
    // The width of 20 is raised to the minimum of 30, while the height of 60 is above 25 and
    // stays.
    EXPECT_EQ(received[0].Bounds, Bounds(100, 50, 30, 60));
    EXPECT_EQ(display.SurfaceBounds(surface), Bounds(100, 50, 30, 60));
    // Clamped to 30 by 25, which differs from 30 by 60 and makes the second report.
    display.InjectResize(surface, 10, 10);
    display.InjectResize(surface, 30, 25);
    EXPECT_EQ(received.size(), 2u) << "the second clamps to the same size and reports nothing";
}

TEST_F(HeadlessDisplayTest, DisabledSurfaceDropsUserInputHiddenOneRefusesIt) {
    display.EnableSurface(surface, false);
    display.InjectMouseDown(surface, 1, 1);
    display.InjectKey(surface, 'A');
    display.InjectChar(surface, "a");
    display.InjectCloseRequest(surface);
    // A disabled surface keeps its size too: the resize is dropped whole, not just left
    // unreported.
    display.InjectResize(surface, 80, 80);
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(display.SurfaceBounds(surface).Width(), 40);
    display.InjectFocus(surface, true);
    EXPECT_EQ(received.size(), 1u) << "focus still moves";

    display.ShowSurface(surface, false);
    // Input for a hidden surface raises, where a disabled one drops it silently, so a test cannot
    // act on a window that no user could see.
    EXPECT_THROW(display.InjectMouseMove(surface, 1, 1), EInvalidOperation);
    EXPECT_THROW(display.InjectMouseDown(999, 1, 1), EInvalidOperation);
}

TEST_F(HeadlessDisplayTest, DoubleClickIsTheDesktopsSequence) {
    display.InjectDoubleClick(surface, 7, 8, TMouseButton::mbRight, ssCtrl);
    ASSERT_EQ(received.size(), 4u);
    const TRawInput::Kind kinds[] = {TRawInput::Kind::ButtonDown, TRawInput::Kind::ButtonUp,
                                     TRawInput::Kind::ButtonDown, TRawInput::Kind::ButtonUp};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(received[i].Type, kinds[i]);
        EXPECT_EQ(received[i].Button, TMouseButton::mbRight);
        EXPECT_EQ(received[i].X, 7);
        EXPECT_EQ(received[i].Y, 8);
        EXPECT_EQ(received[i].Shift, ssCtrl);
        // Only the second press, at index 2, carries the flag; the first press and both releases
        // look like those of a single click.
        EXPECT_EQ(received[i].DoubleClick, i == 2);
    }
}

TEST_F(HeadlessDisplayTest, CharactersArriveOneByOne) {
    // Characters of one, two, three and four UTF-8 bytes: the ten bytes must be split between
    // characters, giving four reports.
    display.InjectChar(surface, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    ASSERT_EQ(received.size(), 4u);
    EXPECT_EQ(received[0].Text, "a");
    EXPECT_EQ(received[1].Text, "\xC3\xA9");
    EXPECT_EQ(received[2].Text, "\xE2\x82\xAC");
    EXPECT_EQ(received[3].Text, "\xF0\x9F\x98\x80");
}

} // namespace
