// Real input from the X server reaching the window system: pointer buttons with double clicks,
// the wheel, keys with their modifiers and characters, the pointer's coming and going, cursors,
// the application's activation and the desktop's appearance changing.
#include <functional>

#include "platform/display/gtk/GtkDisplay.h"
#include "tests/e2e/display/DesktopFixture.h"

namespace {

using TLines = std::vector<std::string>;

GdkCursorType CursorOver(const TForm* form) {
    // The drawing area inside the window's overlay shows the painting and carries the cursor.
    GtkWidget* overlay =
        gtk_bin_get_child(GTK_BIN(CurrentGtkDisplay()->SurfaceWindow(form->SurfaceId())));
    GdkCursor* cursor =
        gdk_window_get_cursor(gtk_widget_get_window(gtk_bin_get_child(GTK_BIN(overlay))));
    return cursor ? gdk_cursor_get_cursor_type(cursor) : GDK_BLANK_CURSOR;
}

// Logs how the application and the desktop's settings come and go.
class TWatchingForm : public TForm {
public:
    using TForm::TForm;
    TLines Log;
    void WndProc(TMessage& message) override {
        if (message.Msg == WM_ACTIVATEAPP)
            Log.push_back("activateapp " + std::to_string(message.WParam));
        if (message.Msg == WM_SETTINGCHANGE) Log.push_back("settingchange");
        TForm::WndProc(message);
    }
};

} // namespace

class TInputTest : public TDesktopTest {
protected:
    void SetUp() override {
        TDesktopTest::SetUp();
        FForm = NewForm("Kestavo input", Bounds(300, 300, 400, 200));
        FProbe = NewProbe(FForm, Bounds(20, 20, 360, 160), clWhite);
        FForm->SetActiveControl(FProbe);
        ShowAndActivate(FForm);
        SyncInput(FProbe);
        FProbe->Log.clear();
    }

    TForm* FForm = nullptr;
    TProbe* FProbe = nullptr;
};

TEST_F(TInputTest, PointerButtonsDoubleClicksAndTheWheel) {
    struct TCase {
        const char* Name;
        std::function<void(TPoint)> Act;
        TLines Expected;
    };
    // Each case clicks a spot of its own, so that no two cases make a double click together.
    const TCase cases[] = {
        {"left click", [](TPoint p) { Click(p); }, {"ldown 20,50", "lup 20,50"}},
        {"double click",
         [](TPoint p) { Click(p, 1, 2); },
         {"ldown 40,50", "lup 40,50", "ldbl 40,50", "lup 40,50"}},
        {"triple click",
         [](TPoint p) { Click(p, 1, 3); },
         {"ldown 60,50", "lup 60,50", "ldbl 60,50", "lup 60,50", "ldown 60,50", "lup 60,50"}},
        {"right click", [](TPoint p) { Click(p, 3); }, {"rdown 80,50", "rup 80,50"}},
        {"middle click", [](TPoint p) { Click(p, 2); }, {"mdown 100,50", "mup 100,50"}},
        {"wheel away", [](TPoint p) { Click(p, 4); }, {"wheel 120"}},
        {"wheel back", [](TPoint p) { Click(p, 5, 2); }, {"wheel -120", "wheel -120"}},
        {"shift click",
         [](TPoint p) {
             RunTool({"xdotool", "mousemove", std::to_string(p.X), std::to_string(p.Y), "keydown",
                      "shift", "click", "1", "keyup", "shift"});
         },
         {"keydown 16 S", "ldown 160,50 S", "lup 160,50 S", "keyup 16"}},
    };
    int x = 20;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        FProbe->Log.clear();
        c.Act(OnScreen(FProbe, x, 50));
        SyncInput(FProbe);
        EXPECT_EQ(FProbe->Log, c.Expected);
        x += 20;
    }
}

TEST_F(TInputTest, KeysWithModifiersAndCharacters) {
    struct TCase {
        const char* Keys;
        TLines Expected;
    };
    // xdotool lets the modifiers go before the key; a modifier counts from its own press on.
    const TCase cases[] = {
        {"a", {"keydown 65", "char 97", "keyup 65"}},
        {"shift+a", {"keydown 16 S", "keydown 65 S", "char 65", "keyup 16", "keyup 65"}},
        // Shift+1 is still the key '1', whatever it types.
        {"shift+1", {"keydown 16 S", "keydown 49 S", "char 33", "keyup 16", "keyup 49"}},
        {"ctrl+b", {"keydown 17 C", "keydown 66 C", "char 2", "keyup 17", "keyup 66"}},
        {"alt+x", {"syskeydown 18 A", "syskeydown 88 A", "keyup 18", "keyup 88"}},
        {"Return", {"keydown 13", "char 13", "keyup 13"}},
        {"Escape", {"keydown 27", "char 27", "keyup 27"}},
        {"BackSpace", {"keydown 8", "char 8", "keyup 8"}},
        {"Tab", {"keydown 9", "char 9", "keyup 9"}},
        {"shift+Tab", {"keydown 16 S", "keydown 9 S", "char 9", "keyup 16", "keyup 9"}},
        {"space", {"keydown 32", "char 32", "keyup 32"}},
        {"F5", {"keydown 116", "keyup 116"}},
        {"Left", {"keydown 37", "keyup 37"}},
        {"Down", {"keydown 40", "keyup 40"}},
        {"Home", {"keydown 36", "keyup 36"}},
        {"End", {"keydown 35", "keyup 35"}},
        {"Prior", {"keydown 33", "keyup 33"}},
        {"Next", {"keydown 34", "keyup 34"}},
        {"Delete", {"keydown 46", "keyup 46"}},
        {"Insert", {"keydown 45", "keyup 45"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Keys);
        FProbe->Log.clear();
        // F12 marks the end: once its release is in, so is everything before it.
        RunTool({"xdotool", "key", "--delay", "30", c.Keys, "F12"});
        EXPECT_TRUE(
            WaitUntil([&] { return !FProbe->Log.empty() && FProbe->Log.back() == "keyup 123"; }));
        TLines log = FProbe->Log;
        if (log.size() >= 2) log.resize(log.size() - 2);
        EXPECT_EQ(log, c.Expected);
    }

    // Characters that no key of the layout has come from the input method, each on its own.
    FProbe->Log.clear();
    TypeText("é€");
    EXPECT_TRUE(WaitUntil([&] { return FProbe->Log.size() >= 2; }));
    SyncInput(FProbe);
    EXPECT_EQ(FProbe->Log, (TLines{"char 233", "char 8364"}));
}

TEST_F(TInputTest, ThePointerComingAndGoingAndTheCursor) {
    TProbe* link = NewProbe(FForm, Bounds(100, 60, 80, 40), clBlue);
    link->SetCursor(crHandPoint);
    link->LogCrossings = FProbe->LogCrossings = true;
    FProbe->Log.clear();

    MoveMouse(OnScreen(link, 10, 10));
    EXPECT_TRUE(WaitUntil([&] { return CursorOver(FForm) == GDK_HAND2; }));
    EXPECT_EQ(link->Log, (TLines{"enter"}));
    EXPECT_EQ(FProbe->Log, (TLines{"leave"}));

    MoveMouse(OnScreen(FProbe, 5, 5));
    EXPECT_TRUE(WaitUntil([&] { return CursorOver(FForm) == GDK_BLANK_CURSOR; }));
    EXPECT_EQ(link->Log, (TLines{"enter", "leave"}));

    // Straight out of the window: no motion comes from outside, the crossing tells it.
    MoveMouse(OnScreen(link, 10, 10));
    EXPECT_TRUE(WaitUntil([&] { return link->Log.size() == 3; }));
    MoveMouse(Point(20, 20));
    EXPECT_TRUE(WaitUntil([&] { return link->Log.size() == 4; }));
    EXPECT_EQ(link->Log, (TLines{"enter", "leave", "enter", "leave"}));
    // Outside every window the display still knows where the pointer is.
    EXPECT_EQ(Display().PointerPosition(), Point(20, 20));
}

TEST_F(TInputTest, TheApplicationIsActiveWhileOneOfItsWindowsIs) {
    auto* watcher = NewForm<TWatchingForm>("Kestavo watcher", Bounds(100, 600, 300, 150));
    ShowAndActivate(watcher);
    EXPECT_EQ(watcher->Log, (TLines{}));

    // Moving between the application's own windows is no deactivation.
    ActivateWindow(SurfaceXWindow(FForm->SurfaceId()));
    EXPECT_TRUE(WaitUntil([&] { return FForm->Active(); }));
    EXPECT_FALSE(watcher->Active());

    TChildProgram other({"xmessage", "-geometry", "+900+700", "Another application"});
    ActivateWindow(WaitForWindow("xmessage"));
    EXPECT_TRUE(WaitUntil([&] { return watcher->Log.size() == 1; }));
    EXPECT_FALSE(FForm->Active());

    ActivateWindow(SurfaceXWindow(watcher->SurfaceId()));
    EXPECT_TRUE(WaitUntil([&] { return watcher->Log.size() == 2 && watcher->Active(); }));
    EXPECT_EQ(watcher->Log, (TLines{"activateapp 0", "activateapp 1"}));
}

TEST_F(TInputTest, ADesktopThemeChangeIsReportedOnce) {
    auto* watcher = NewForm<TWatchingForm>("Kestavo watcher", Bounds(100, 600, 300, 150));
    ShowAndActivate(watcher);
    watcher->Log.clear();

    g_object_set(gtk_settings_get_default(), "gtk-theme-name", "HighContrast", nullptr);
    EXPECT_TRUE(WaitUntil([&] { return watcher->Log.size() == 1; }));
    // The theme and the dark variant changing together are one change.
    g_object_set(gtk_settings_get_default(), "gtk-theme-name", "Adwaita",
                 "gtk-application-prefer-dark-theme", TRUE, nullptr);
    // Both notices came inside the call, before the one report they share was made.
    EXPECT_TRUE(WaitUntil([&] { return watcher->Log.size() >= 2; }));
    EXPECT_EQ(watcher->Log, (TLines{"settingchange", "settingchange"}));
}
