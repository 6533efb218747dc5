// A native child (a plain GTK widget standing in for the web view) over a form's painting: it
// sits at its control's place beside painted controls, follows the control, takes the clicks
// and keys meant for it and lets the rest through, has the keys again when it comes back from
// hiding; and a picture of the window shows both.
#include <cstdio>
#include <memory>

#include "platform/display/gtk/GtkDisplay.h"
#include "platform/stock/StdCtrls.h"
#include "platform/windows/ExtCtrls.h"
#include "tests/e2e/display/DesktopFixture.h"

namespace {

using TLines = std::vector<std::string>;

constexpr TColor ChildBlue = RGB(0x20, 0x40, 0xC0);
constexpr TColor PanelRed = RGB(0xC0, 0x40, 0x40);

// The widget: a blue drawing with a caption of its own, counting its clicks and keys.
struct TStandIn {
    GtkWidget* Widget = nullptr;
    int Presses = 0;
    int Keys = 0;

    TStandIn() {
        Widget = GTK_WIDGET(g_object_ref_sink(gtk_drawing_area_new()));
        gtk_widget_set_can_focus(Widget, TRUE);
        gtk_widget_add_events(Widget, GDK_BUTTON_PRESS_MASK | GDK_KEY_PRESS_MASK);
        g_signal_connect(Widget, "draw", G_CALLBACK(+[](GtkWidget* w, cairo_t* cr, gpointer) {
                             const int width = gtk_widget_get_allocated_width(w);
                             const int height = gtk_widget_get_allocated_height(w);
                             cairo_set_source_rgb(cr, 0x20 / 255.0, 0x40 / 255.0, 0xC0 / 255.0);
                             cairo_paint(cr);
                             cairo_set_source_rgb(cr, 1, 1, 1);
                             cairo_set_line_width(cr, 3);
                             cairo_move_to(cr, 10, height - 10);
                             cairo_line_to(cr, width - 10, 10);
                             cairo_stroke(cr);
                             cairo_move_to(cr, 12, 28);
                             cairo_set_font_size(cr, 18);
                             cairo_show_text(cr, "native child (web view)");
                             return TRUE;
                         }),
                         nullptr);
        g_signal_connect(Widget, "button-press-event",
                         G_CALLBACK(+[](GtkWidget* w, GdkEvent*, TStandIn* self) {
                             ++self->Presses;
                             gtk_widget_grab_focus(w);
                             return TRUE;
                         }),
                         this);
        g_signal_connect(Widget, "key-press-event",
                         G_CALLBACK(+[](GtkWidget*, GdkEvent*, TStandIn* self) {
                             ++self->Keys;
                             return TRUE;
                         }),
                         this);
    }
    ~TStandIn() {
        g_signal_handlers_disconnect_by_data(Widget, this);
        g_object_unref(Widget);
    }
};

// The control that holds the widget's place, placing it as the browser component places its
// engine's view: after every change of its size, place or visibility and after each paint.
class TNativeHost : public TProbe {
public:
    TNativeHost(TComponent* owner, GtkWidget* widget) : TProbe(owner), FWidget(widget) {}
    ~TNativeHost() override { CurrentGtkDisplay()->DetachNativeChild(FWidget); }

    void WndProc(TMessage& message) override {
        TProbe::WndProc(message);
        switch (message.Msg) {
        case WM_SIZE:
        case WM_MOVE:
        case WM_PAINT:
        case CM_VISIBLECHANGED:
        case CM_SHOWINGCHANGED:
            Place();
            break;
        default:
            break;
        }
    }

private:
    void Place() {
        const TCustomForm* form = GetParentForm(this);
        if (!form || !form->SurfaceId()) return;
        const TPoint origin = ClientOrigin();
        const TPoint formOrigin = form->ClientOrigin();
        CurrentGtkDisplay()->PlaceNativeChild(
            FWidget, form->SurfaceId(),
            Bounds(origin.X - formOrigin.X, origin.Y - formOrigin.Y, Width(), Height()), Showing());
    }

    GtkWidget* FWidget;
};

} // namespace

class TNativeChildTest : public TDesktopTest {
protected:
    void SetUp() override {
        TDesktopTest::SetUp();
        FStandIn = std::make_unique<TStandIn>();
        FForm = NewForm("Kestavo native child", Bounds(100, 100, 520, 340));
        FPage = new TPanel(FForm);
        FPage->SetParent(FForm);
        FPage->SetBounds(10, 10, 300, 320);
        FPage->SetBevelOuter(bvNone);
        FPage->SetColor(clWhite);
        FHost = new TNativeHost(FPage, FStandIn->Widget);
        FHost->SetParent(FPage);
        FHost->SetBounds(20, 20, 260, 180);
        auto* panel = new TPanel(FForm);
        panel->SetParent(FForm);
        panel->SetBounds(330, 10, 180, 100);
        panel->SetColor(PanelRed);
        panel->SetCaption("Painted panel");
        auto* label = new TLabel(FForm);
        label->SetParent(FForm);
        label->SetBounds(330, 125, 180, 20);
        label->SetCaption("A label beside the view");
        FProbe = NewProbe(FForm, Bounds(330, 160, 180, 80), RGB(0x40, 0x90, 0x40));
        FForm->SetActiveControl(FProbe);
        ShowAndActivate(FForm);
    }

    // Waits until the screen shows the colour at a point of the form's client area.
    bool Shows(int x, int y, TColor color) {
        return WaitUntil([&] { return TWindowPicture(FForm->SurfaceId()).Pixel(x, y) == color; });
    }

    // Made once GTK runs, and freed after the form that holds it.
    std::unique_ptr<TStandIn> FStandIn;
    TForm* FForm = nullptr;
    TPanel* FPage = nullptr;
    TNativeHost* FHost = nullptr;
    TProbe* FProbe = nullptr;
};

TEST_F(TNativeChildTest, SitsBesideThePaintingAndAPictureShowsBoth) {
    // The host's client area starts at 30,30 of the form's.
    EXPECT_TRUE(Shows(35, 35, ChildBlue));
    EXPECT_TRUE(Shows(30 + 250, 30 + 60, ChildBlue));
    EXPECT_TRUE(Shows(15, 15, clWhite));        // the page around the view
    EXPECT_TRUE(Shows(30 + 130, 215, clWhite)); // just below the view
    EXPECT_TRUE(Shows(340, 20, PanelRed));      // the painted panel beside it
    EXPECT_TRUE(Shows(420, 200, RGB(0x40, 0x90, 0x40)));

    const TWindowPicture picture(FForm->SurfaceId());
    EXPECT_EQ(picture.Width(), 520);
    EXPECT_EQ(picture.Height(), 340);
    picture.SavePng("native-child.png");
    std::printf("The window's picture is in native-child.png of the test's folder\n");
}

TEST_F(TNativeChildTest, FollowsItsControl) {
    FHost->SetBounds(60, 100, 200, 120);
    EXPECT_TRUE(Shows(75, 115, ChildBlue));
    EXPECT_TRUE(Shows(35, 35, clWhite));
    EXPECT_EQ(gtk_widget_get_allocated_width(FStandIn->Widget), 200);
    EXPECT_EQ(gtk_widget_get_allocated_height(FStandIn->Widget), 120);

    // Hidden with its control, the painting beneath shows at once.
    FHost->Hide();
    EXPECT_TRUE(Shows(75, 115, clWhite));
    FHost->Show();
    EXPECT_TRUE(Shows(75, 115, ChildBlue));

    // And with the page it lies on.
    FPage->Hide();
    EXPECT_TRUE(Shows(75, 115, ColorToRGB(FForm->Color())));
    EXPECT_FALSE(gtk_widget_get_visible(FStandIn->Widget));
    FPage->Show();
    EXPECT_TRUE(Shows(75, 115, ChildBlue));

    // A control that goes takes its widget off the window.
    delete FHost;
    FHost = nullptr;
    EXPECT_EQ(gtk_widget_get_parent(FStandIn->Widget), nullptr);
    EXPECT_TRUE(Shows(75, 115, clWhite));
}

TEST_F(TNativeChildTest, TakesItsOwnClicksAndKeysAndLetsTheRestThrough) {
    Click(OnScreen(FHost, 50, 50));
    EXPECT_TRUE(WaitUntil([&] { return FStandIn->Presses == 1; }));
    PressKeys("a");
    EXPECT_TRUE(WaitUntil([&] { return FStandIn->Keys == 1; }));

    // A click on the painting beside goes to the window system and takes the keys back.
    Click(OnScreen(FProbe, 20, 20));
    PressKeys("b");
    EXPECT_TRUE(WaitUntil([&] { return FProbe->Log.size() == 5; }));
    EXPECT_EQ(FProbe->Log,
              (TLines{"ldown 20,20", "lup 20,20", "keydown 66", "char 98", "keyup 66"}));
    EXPECT_EQ(FHost->Log, TLines{});
    EXPECT_EQ(FStandIn->Keys, 1);

    // While its window is disabled (a modal dialog is up) the view takes nothing either.
    Display().EnableSurface(FForm->SurfaceId(), false);
    Click(OnScreen(FHost, 60, 60));
    DrainInput();
    Display().EnableSurface(FForm->SurfaceId(), true);
    Click(OnScreen(FProbe, 30, 30));
    EXPECT_TRUE(WaitUntil([&] { return FProbe->Log.size() == 7; }));
    EXPECT_EQ(FStandIn->Presses, 1);
    EXPECT_EQ(FHost->Log, TLines{});
}

TEST_F(TNativeChildTest, ThePointerGoingOntoTheViewLeavesThePainting) {
    // Wherever the pointer was, it starts on the view.
    MoveMouse(OnScreen(FHost, 50, 50));
    DrainInput();
    FProbe->LogCrossings = true;
    FProbe->Log.clear();
    MoveMouse(OnScreen(FProbe, 20, 20));
    ASSERT_TRUE(WaitUntil([&] { return FProbe->Log == TLines{"enter"}; }));
    // Straight back onto the view: no motion of the painting comes between.
    MoveMouse(OnScreen(FHost, 50, 50));
    EXPECT_TRUE(WaitUntil([&] { return FProbe->Log.size() == 2; }));
    EXPECT_EQ(FProbe->Log, (TLines{"enter", "leave"}));
}

TEST_F(TNativeChildTest, HasTheKeysAgainWhenItShowsAgain) {
    Click(OnScreen(FHost, 50, 50));
    ASSERT_TRUE(WaitUntil([&] { return FStandIn->Presses == 1; }));
    // Hidden, its keys go to the window system; shown again, they are the view's once more.
    FHost->Hide();
    FProbe->Log.clear();
    PressKeys("a");
    EXPECT_TRUE(WaitUntil([&] { return FProbe->Log.size() == 3; }));
    FHost->Show();
    PressKeys("b");
    EXPECT_TRUE(WaitUntil([&] { return FStandIn->Keys == 1; }));

    // A click on the painting while the view is away keeps the keys there.
    FHost->Hide();
    Click(OnScreen(FProbe, 20, 20));
    DrainInput();
    FHost->Show();
    FProbe->Log.clear();
    PressKeys("c");
    EXPECT_TRUE(WaitUntil([&] { return FProbe->Log.size() == 3; }));
    EXPECT_EQ(FStandIn->Keys, 1);
}
