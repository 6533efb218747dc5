#include "platform/display/gtk/GtkDisplay.h"

#include <glib-unix.h>
#include <signal.h>

#include <algorithm>
#include <cmath>

#include "platform/base/Exceptions.h"
#include "platform/display/gtk/OpenGtkDisplay.h"
#include "platform/windows/Messages.h"

// What the display keeps of one surface. Signal handlers get a pointer to it, so it lives on
// the heap until the surface is destroyed.
struct TGtkSurface {
    TGtkDisplay* Display = nullptr;
    TSurfaceId Id = 0;
    TSurfaceKind Kind = TSurfaceKind::Normal;
    GtkWidget* Window = nullptr;
    GtkWidget* Area = nullptr;  // shows Image
    GtkWidget* Layer = nullptr; // holds the native children
    GtkIMContext* Im = nullptr;
    // The back buffer the window system last presented (a reference of ours); null before the
    // first present.
    cairo_surface_t* Image = nullptr;
    TRect Bounds; // client area on the screen, as asked for or as last reported
    bool FixedSize = false;
    bool Visible = false;
    bool Enabled = true;
    bool Grabbed = false;
    TSurfaceState State = TSurfaceState::Normal;
};

namespace {

constexpr int PointerEvents = GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK |
                              GDK_BUTTON_RELEASE_MASK | GDK_SCROLL_MASK | GDK_ENTER_NOTIFY_MASK |
                              GDK_LEAVE_NOTIFY_MASK;

// Settings whose change means the desktop looks different now.
constexpr const char* AppearanceSignals[] = {
    "notify::gtk-theme-name",
    "notify::gtk-application-prefer-dark-theme",
    "notify::gtk-color-scheme",
};

TShiftState ShiftStateOf(guint state) {
    TShiftState shift = 0;
    if (state & GDK_SHIFT_MASK) shift |= ssShift;
    if (state & GDK_CONTROL_MASK) shift |= ssCtrl;
    if (state & GDK_MOD1_MASK) shift |= ssAlt;
    if (state & GDK_BUTTON1_MASK) shift |= ssLeft;
    if (state & GDK_BUTTON2_MASK) shift |= ssMiddle;
    if (state & GDK_BUTTON3_MASK) shift |= ssRight;
    return shift;
}

bool ButtonOf(guint button, TMouseButton& result) {
    switch (button) {
    case 1:
        result = TMouseButton::mbLeft;
        return true;
    case 2:
        result = TMouseButton::mbMiddle;
        return true;
    case 3:
        result = TMouseButton::mbRight;
        return true;
    default:
        return false;
    }
}

int VirtualKeyOfKeyval(guint keyval) {
    if (keyval >= GDK_KEY_a && keyval <= GDK_KEY_z)
        return 'A' + static_cast<int>(keyval - GDK_KEY_a);
    if (keyval >= GDK_KEY_A && keyval <= GDK_KEY_Z)
        return 'A' + static_cast<int>(keyval - GDK_KEY_A);
    if (keyval >= GDK_KEY_0 && keyval <= GDK_KEY_9)
        return '0' + static_cast<int>(keyval - GDK_KEY_0);
    // The keypad's digits (Num Lock on) are digits too; with Num Lock off its keys move.
    if (keyval >= GDK_KEY_KP_0 && keyval <= GDK_KEY_KP_9)
        return '0' + static_cast<int>(keyval - GDK_KEY_KP_0);
    if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F12)
        return VK_F1 + static_cast<int>(keyval - GDK_KEY_F1);
    switch (keyval) {
    case GDK_KEY_Left:
    case GDK_KEY_KP_Left:
        return VK_LEFT;
    case GDK_KEY_Right:
    case GDK_KEY_KP_Right:
        return VK_RIGHT;
    case GDK_KEY_Up:
    case GDK_KEY_KP_Up:
        return VK_UP;
    case GDK_KEY_Down:
    case GDK_KEY_KP_Down:
        return VK_DOWN;
    case GDK_KEY_Home:
    case GDK_KEY_KP_Home:
        return VK_HOME;
    case GDK_KEY_End:
    case GDK_KEY_KP_End:
        return VK_END;
    case GDK_KEY_Page_Up:
    case GDK_KEY_KP_Page_Up:
        return VK_PRIOR;
    case GDK_KEY_Page_Down:
    case GDK_KEY_KP_Page_Down:
        return VK_NEXT;
    case GDK_KEY_Insert:
    case GDK_KEY_KP_Insert:
        return VK_INSERT;
    case GDK_KEY_Delete:
    case GDK_KEY_KP_Delete:
        return VK_DELETE;
    case GDK_KEY_Tab:
    case GDK_KEY_ISO_Left_Tab: // what Shift+Tab sends
    case GDK_KEY_KP_Tab:
        return VK_TAB;
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter:
        return VK_RETURN;
    case GDK_KEY_Escape:
        return VK_ESCAPE;
    case GDK_KEY_space:
    case GDK_KEY_KP_Space:
        return VK_SPACE;
    case GDK_KEY_BackSpace:
        return VK_BACK;
    case GDK_KEY_Shift_L:
    case GDK_KEY_Shift_R:
        return VK_SHIFT;
    case GDK_KEY_Control_L:
    case GDK_KEY_Control_R:
        return VK_CONTROL;
    case GDK_KEY_Alt_L:
    case GDK_KEY_Alt_R:
        return VK_MENU;
    default:
        return 0;
    }
}

// A key names its virtual key by what it means unshifted, as on the desktop: Shift+1 is the
// key '1' whatever symbol it types, and so are the letters of a non-Latin layout, whose first
// group gives them their Latin names.
int VirtualKeyOf(const GdkEventKey* event) {
    if (const int key = VirtualKeyOfKeyval(event->keyval)) return key;
    GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_window_get_display(event->window));
    for (const gint group : {static_cast<gint>(event->group), 0}) {
        guint base = 0;
        if (gdk_keymap_translate_keyboard_state(keymap, event->hardware_keycode,
                                                static_cast<GdkModifierType>(0), group, &base,
                                                nullptr, nullptr, nullptr))
            if (const int key = VirtualKeyOfKeyval(base)) return key;
    }
    return 0;
}

// The modifier bit a modifier key itself stands for.
TShiftState ModifierOfKey(int key) {
    switch (key) {
    case VK_SHIFT:
        return ssShift;
    case VK_CONTROL:
        return ssCtrl;
    case VK_MENU:
        return ssAlt;
    default:
        return 0;
    }
}

// The characters the desktop makes of keys that type no text: Ctrl with a letter gives its
// control code and Enter, Escape, Backspace and Tab give theirs, so that a key-press handler
// sees #13 for Enter as it expects.
std::string ControlCharacterOf(int key, TShiftState shift) {
    if ((shift & ssCtrl) && !(shift & ssAlt) && key >= 'A' && key <= 'Z')
        return std::string(1, static_cast<char>(key - 'A' + 1));
    if (shift & (ssCtrl | ssAlt)) return {};
    switch (key) {
    case VK_RETURN:
        return "\r";
    case VK_ESCAPE:
        return "\x1b";
    case VK_BACK:
        return "\b";
    case VK_TAB:
        return "\t";
    default:
        return {};
    }
}

GdkCursorType CursorTypeOf(TCursorShape shape) {
    switch (shape) {
    case TCursorShape::Hand:
        return GDK_HAND2;
    case TCursorShape::IBeam:
        return GDK_XTERM;
    case TCursorShape::Wait:
        return GDK_WATCH;
    case TCursorShape::SizeWE:
        return GDK_SB_H_DOUBLE_ARROW;
    case TCursorShape::SizeNS:
        return GDK_SB_V_DOUBLE_ARROW;
    case TCursorShape::Cross:
        return GDK_CROSSHAIR;
    default:
        return GDK_LEFT_PTR;
    }
}

// Where the window system's client point of a pointer event lies: events come for the drawing
// area's window, or, while a popup holds the grab, for the popup's own window. A grab taken
// while a button is held reports the rest of the click on the popup's window but with the
// coordinates of the window pressed, so those points are reckoned from the screen instead.
// Events of anything else (a native child) are not the window system's.
bool ClientPoint(const TGtkSurface& s, GdkWindow* window, double x, double y, double xRoot,
                 double yRoot, TPoint& point) {
    GdkWindow* area = gtk_widget_get_window(s.Area);
    if (window == area) {
        point = Point(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
        return true;
    }
    if (window == gtk_widget_get_window(s.Window)) {
        int originX = 0;
        int originY = 0;
        gdk_window_get_origin(area, &originX, &originY);
        point = Point(static_cast<int>(std::floor(xRoot)) - originX,
                      static_cast<int>(std::floor(yRoot)) - originY);
        return true;
    }
    return false;
}

void ApplyBounds(const TGtkSurface& s) {
    const TRect& b = s.Bounds;
    const int width = std::max(b.Width(), 1);
    const int height = std::max(b.Height(), 1);
    // A window the user cannot size takes the size its content asks for.
    if (s.FixedSize) gtk_widget_set_size_request(s.Area, width, height);
    gtk_window_resize(GTK_WINDOW(s.Window), width, height);
    gtk_window_move(GTK_WINDOW(s.Window), b.Left, b.Top);
}

} // namespace

// The signal handlers of the surfaces' widgets.
struct TGtkEvents {
    static gboolean Draw(GtkWidget*, cairo_t* cr, TGtkSurface* s) {
        if (s->Image) {
            // The buffer is opaque where the controls painted; its alpha is not the window's.
            cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
            cairo_set_source_surface(cr, s->Image, 0, 0);
            cairo_paint(cr);
        }
        return TRUE;
    }

    static gboolean Button(GtkWidget*, GdkEventButton* event, TGtkSurface* s) {
        TRawInput input;
        TPoint point;
        if (!ClientPoint(*s, event->window, event->x, event->y, event->x_root, event->y_root,
                         point) ||
            !ButtonOf(event->button, input.Button))
            return FALSE;
        switch (event->type) {
        case GDK_BUTTON_PRESS: {
            // GDK follows the second press of a double click with its double-click event at
            // once; that press is delivered once, as the double click.
            GdkEvent* next = gdk_event_peek();
            const bool doubled =
                next && next->type == GDK_2BUTTON_PRESS && next->button.button == event->button;
            if (next) gdk_event_free(next);
            if (doubled) return TRUE;
            input.Type = TRawInput::Kind::ButtonDown;
            break;
        }
        case GDK_2BUTTON_PRESS:
            input.Type = TRawInput::Kind::ButtonDown;
            input.DoubleClick = true;
            break;
        case GDK_BUTTON_RELEASE:
            input.Type = TRawInput::Kind::ButtonUp;
            break;
        default:
            // A triple click's third press went as a plain press already.
            return TRUE;
        }
        // A click on the painting takes the keys back from a native child.
        if (input.Type == TRawInput::Kind::ButtonDown && s->Enabled &&
            !gtk_widget_has_focus(s->Area))
            gtk_widget_grab_focus(s->Area);
        input.Surface = s->Id;
        input.X = point.X;
        input.Y = point.Y;
        input.Shift = ShiftStateOf(event->state);
        s->Display->DeliverUserInput(*s, input);
        return TRUE;
    }

    static void DeliverMove(TGtkSurface& s, TPoint point, guint state) {
        TRawInput input;
        input.Type = TRawInput::Kind::MouseMove;
        input.Surface = s.Id;
        input.X = point.X;
        input.Y = point.Y;
        input.Shift = ShiftStateOf(state);
        s.Display->DeliverUserInput(s, input);
    }

    static gboolean Motion(GtkWidget*, GdkEventMotion* event, TGtkSurface* s) {
        TPoint point;
        if (!ClientPoint(*s, event->window, event->x, event->y, event->x_root, event->y_root,
                         point))
            return FALSE;
        DeliverMove(*s, point, event->state);
        return TRUE;
    }

    // Crossings tell the window system where the pointer went, so that the control it left
    // hears of it: leaving the window reports a point outside, moving onto a native child the
    // point over it.
    static gboolean Crossing(GtkWidget*, GdkEventCrossing* event, TGtkSurface* s) {
        TPoint point;
        if (event->mode != GDK_CROSSING_NORMAL ||
            (event->state & (GDK_BUTTON1_MASK | GDK_BUTTON2_MASK | GDK_BUTTON3_MASK)) ||
            !ClientPoint(*s, event->window, event->x, event->y, event->x_root, event->y_root,
                         point))
            return FALSE;
        DeliverMove(*s, point, event->state);
        return FALSE;
    }

    static gboolean Scroll(GtkWidget*, GdkEventScroll* event, TGtkSurface* s) {
        TPoint point;
        if (!ClientPoint(*s, event->window, event->x, event->y, event->x_root, event->y_root,
                         point))
            return FALSE;
        if (event->direction != GDK_SCROLL_UP && event->direction != GDK_SCROLL_DOWN) return TRUE;
        TRawInput input;
        input.Type = TRawInput::Kind::Wheel;
        input.Surface = s->Id;
        input.X = point.X;
        input.Y = point.Y;
        input.WheelDelta = event->direction == GDK_SCROLL_UP ? 120 : -120;
        input.Shift = ShiftStateOf(event->state);
        s->Display->DeliverUserInput(*s, input);
        return TRUE;
    }

    static gboolean Key(GtkWidget*, GdkEventKey* event, TGtkSurface* s) {
        if (!s->Enabled) return TRUE;
        // A native child that has the focus gets its keys through GTK, including those it
        // hands back up unused.
        GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(s->Window));
        if (focus && (focus == s->Layer || gtk_widget_is_ancestor(focus, s->Layer))) return FALSE;
        const bool press = event->type == GDK_KEY_PRESS;
        TRawInput input;
        input.Surface = s->Id;
        input.Key = VirtualKeyOf(event);
        input.Shift = ShiftStateOf(event->state);
        // The state is the one before the event; the desktop counts a modifier key as held
        // from its own press on.
        if (press)
            input.Shift |= ModifierOfKey(input.Key);
        else
            input.Shift &= ~ModifierOfKey(input.Key);
        if (input.Key != 0) {
            input.Type = press ? TRawInput::Kind::KeyDown : TRawInput::Kind::KeyUp;
            if (!s->Display->DeliverUserInput(*s, input)) return TRUE;
        }
        // Text comes from the input method, which commits it during the filtering.
        if (gtk_im_context_filter_keypress(s->Im, event)) return TRUE;
        if (press) {
            const std::string text = ControlCharacterOf(input.Key, input.Shift);
            if (!text.empty()) {
                input.Type = TRawInput::Kind::Char;
                input.Text = text;
                s->Display->DeliverUserInput(*s, input);
            }
        }
        return TRUE;
    }

    static void Commit(GtkIMContext*, const gchar* text, TGtkSurface* s) {
        TRawInput input;
        input.Type = TRawInput::Kind::Char;
        input.Surface = s->Id;
        for (const gchar* p = text; *p;) {
            const gchar* next = g_utf8_next_char(p);
            input.Text.assign(p, next);
            if (!s->Display->DeliverUserInput(*s, input)) return;
            p = next;
        }
    }

    static gboolean Focus(GtkWidget*, GdkEventFocus* event, TGtkSurface* s) {
        if (event->in)
            gtk_im_context_focus_in(s->Im);
        else
            gtk_im_context_focus_out(s->Im);
        // A disabled window that the user focuses stays inactive: its modal dialog keeps the
        // activation.
        if (!event->in || s->Enabled) {
            TRawInput input;
            input.Type = event->in ? TRawInput::Kind::FocusIn : TRawInput::Kind::FocusOut;
            input.Surface = s->Id;
            s->Display->Report(input);
        }
        s->Display->ScheduleActivationCheck();
        return FALSE;
    }

    static gboolean Configure(GtkWidget*, GdkEventConfigure* event, TGtkSurface* s) {
        const TRect bounds = Bounds(event->x, event->y, event->width, event->height);
        if (bounds == s->Bounds) return FALSE;
        const TRect old = s->Bounds;
        s->Bounds = bounds;
        TRawInput input;
        input.Surface = s->Id;
        input.Bounds = bounds;
        if (bounds.TopLeft() != old.TopLeft()) {
            input.Type = TRawInput::Kind::Moved;
            s->Display->Report(input);
        }
        if (bounds.Width() != old.Width() || bounds.Height() != old.Height()) {
            input.Type = TRawInput::Kind::Resized;
            s->Display->Report(input);
        }
        return FALSE;
    }

    static gboolean WindowState(GtkWidget*, GdkEventWindowState* event, TGtkSurface* s) {
        if (!(event->changed_mask & GDK_WINDOW_STATE_MAXIMIZED)) return FALSE;
        const TSurfaceState state = (event->new_window_state & GDK_WINDOW_STATE_MAXIMIZED)
                                        ? TSurfaceState::Maximized
                                        : TSurfaceState::Normal;
        if (state == s->State) return FALSE;
        s->State = state;
        TRawInput input;
        input.Type = TRawInput::Kind::StateChanged;
        input.Surface = s->Id;
        input.State = state;
        s->Display->Report(input);
        return FALSE;
    }

    static gboolean Delete(GtkWidget*, GdkEvent*, TGtkSurface* s) {
        TRawInput input;
        input.Type = TRawInput::Kind::CloseRequest;
        input.Surface = s->Id;
        s->Display->DeliverUserInput(*s, input);
        return TRUE; // the window system decides whether the window goes
    }

    static gboolean GrabBroken(GtkWidget*, GdkEventGrabBroken*, TGtkSurface* s) {
        s->Grabbed = false;
        s->Display->ScheduleActivationCheck();
        return FALSE;
    }

    static void Realize(GtkWidget* area, TGtkSurface* s) {
        gtk_im_context_set_client_window(s->Im, gtk_widget_get_window(area));
    }

    static void AppearanceChanged(GObject*, GParamSpec*, TGtkDisplay* display) {
        if (display->FSettingsReport) return;
        display->FSettingsReport = g_idle_add(
            [](gpointer data) -> gboolean {
                auto* self = static_cast<TGtkDisplay*>(data);
                self->FSettingsReport = 0;
                TRawInput input;
                input.Type = TRawInput::Kind::SystemSettingsChanged;
                self->Report(input);
                return G_SOURCE_REMOVE;
            },
            display);
    }
};

// ---------------------------------------------------------------------------------------------

TGtkDisplay::TGtkDisplay() {
    GtkSettings* settings = gtk_settings_get_default();
    for (const char* signal : AppearanceSignals)
        FSettingsHandlers.push_back(
            g_signal_connect(settings, signal, G_CALLBACK(TGtkEvents::AppearanceChanged), this));
}

TGtkDisplay::~TGtkDisplay() {
    while (!FNativeChildren.empty()) DetachNativeChild(FNativeChildren.back().Widget);
    while (!FSurfaces.empty()) DestroySurface(FSurfaces.begin()->first);
    // Last, as destroying the surfaces schedules checks of their own.
    GtkSettings* settings = gtk_settings_get_default();
    for (const gulong handler : FSettingsHandlers) g_signal_handler_disconnect(settings, handler);
    if (FActivationCheck) g_source_remove(FActivationCheck);
    if (FSettingsReport) g_source_remove(FSettingsReport);
    for (auto& [shape, cursor] : FCursors) g_object_unref(cursor);
}

TSurfaceId TGtkDisplay::CreateSurface(const TSurfaceParams& params) {
    GtkWindow* owner = params.Owner != 0 ? GTK_WINDOW(Find(params.Owner).Window) : nullptr;
    auto surface = std::make_unique<TGtkSurface>();
    TGtkSurface* s = surface.get();
    s->Display = this;
    s->Id = FNextId++;
    s->Kind = params.Kind;
    s->Bounds = params.Bounds;
    s->FixedSize = !params.Sizeable || params.Kind == TSurfaceKind::Popup;

    const bool popup = params.Kind == TSurfaceKind::Popup;
    s->Window = gtk_window_new(popup ? GTK_WINDOW_POPUP : GTK_WINDOW_TOPLEVEL);
    GtkWindow* window = GTK_WINDOW(s->Window);
    gtk_window_set_title(window, params.Caption.c_str());
    // Positions are the client area's: the window manager's frame goes around it.
    gtk_window_set_gravity(window, GDK_GRAVITY_STATIC);
    gtk_window_set_resizable(window, !s->FixedSize);
    if (owner) gtk_window_set_transient_for(window, owner);
    gtk_window_set_type_hint(window, popup ? GDK_WINDOW_TYPE_HINT_DROPDOWN_MENU
                                     : params.Kind == TSurfaceKind::Dialog
                                         ? GDK_WINDOW_TYPE_HINT_DIALOG
                                         : GDK_WINDOW_TYPE_HINT_NORMAL);

    GtkWidget* overlay = gtk_overlay_new();
    s->Area = gtk_drawing_area_new();
    s->Layer = gtk_fixed_new();
    gtk_container_add(GTK_CONTAINER(s->Window), overlay);
    gtk_container_add(GTK_CONTAINER(overlay), s->Area);
    gtk_overlay_add_overlay(GTK_OVERLAY(overlay), s->Layer);
    // Without it the full-size layer would take every click meant for the painting.
    gtk_overlay_set_overlay_pass_through(GTK_OVERLAY(overlay), s->Layer, TRUE);
    gtk_widget_set_can_focus(s->Area, TRUE);
    gtk_widget_add_events(s->Area, PointerEvents);
    // A popup's grab reports the pointer to the popup's own window.
    gtk_widget_add_events(s->Window, PointerEvents);
    gtk_widget_show(overlay);
    gtk_widget_show(s->Area);
    gtk_widget_show(s->Layer);

    s->Im = gtk_im_multicontext_new();
    g_signal_connect(s->Im, "commit", G_CALLBACK(TGtkEvents::Commit), s);
    g_signal_connect(s->Area, "draw", G_CALLBACK(TGtkEvents::Draw), s);
    g_signal_connect(s->Area, "realize", G_CALLBACK(TGtkEvents::Realize), s);
    g_signal_connect(s->Window, "button-press-event", G_CALLBACK(TGtkEvents::Button), s);
    g_signal_connect(s->Window, "button-release-event", G_CALLBACK(TGtkEvents::Button), s);
    g_signal_connect(s->Window, "motion-notify-event", G_CALLBACK(TGtkEvents::Motion), s);
    // GTK hands crossings to their own window's widget only: the painting's tell of the pointer
    // going onto a native child, the window's of it leaving the window.
    for (GtkWidget* widget : {s->Window, s->Area}) {
        g_signal_connect(widget, "enter-notify-event", G_CALLBACK(TGtkEvents::Crossing), s);
        g_signal_connect(widget, "leave-notify-event", G_CALLBACK(TGtkEvents::Crossing), s);
    }
    g_signal_connect(s->Window, "scroll-event", G_CALLBACK(TGtkEvents::Scroll), s);
    g_signal_connect(s->Window, "key-press-event", G_CALLBACK(TGtkEvents::Key), s);
    g_signal_connect(s->Window, "key-release-event", G_CALLBACK(TGtkEvents::Key), s);
    g_signal_connect(s->Window, "focus-in-event", G_CALLBACK(TGtkEvents::Focus), s);
    g_signal_connect(s->Window, "focus-out-event", G_CALLBACK(TGtkEvents::Focus), s);
    g_signal_connect(s->Window, "configure-event", G_CALLBACK(TGtkEvents::Configure), s);
    g_signal_connect(s->Window, "window-state-event", G_CALLBACK(TGtkEvents::WindowState), s);
    g_signal_connect(s->Window, "delete-event", G_CALLBACK(TGtkEvents::Delete), s);
    g_signal_connect(s->Window, "grab-broken-event", G_CALLBACK(TGtkEvents::GrabBroken), s);

    // Realised now, so that cursors, input shapes and hints can be set before the first show.
    gtk_widget_realize(s->Area);
    ApplyBounds(*s);
    const TSurfaceId id = s->Id;
    FSurfaces.emplace(id, std::move(surface));
    return id;
}

void TGtkDisplay::DestroySurface(TSurfaceId id) {
    TGtkSurface& s = Find(id);
    // The native children belong to their callers: they leave the window before it goes.
    for (TNativeChild& child : FNativeChildren)
        if (child.Surface == id) {
            gtk_container_remove(GTK_CONTAINER(s.Layer), child.Widget);
            child.Surface = 0;
        }
    Ungrab(s);
    g_signal_handlers_disconnect_by_data(s.Window, &s);
    g_signal_handlers_disconnect_by_data(s.Area, &s);
    g_signal_handlers_disconnect_by_data(s.Im, &s);
    gtk_im_context_set_client_window(s.Im, nullptr);
    g_object_unref(s.Im);
    gtk_widget_destroy(s.Window);
    if (s.Image) cairo_surface_destroy(s.Image);
    FSurfaces.erase(id);
    ScheduleActivationCheck();
}

void TGtkDisplay::ShowSurface(TSurfaceId id, bool visible) {
    TGtkSurface& s = Find(id);
    if (s.Visible == visible) return;
    s.Visible = visible;
    if (visible) {
        if (s.Kind == TSurfaceKind::Dialog) {
            bool modal = false;
            for (const auto& [otherId, other] : FSurfaces)
                if (otherId != id && !other->Enabled) modal = true;
            gdk_window_set_modal_hint(gtk_widget_get_window(s.Window), modal);
        }
        // A window shown again goes where the window system last put it.
        gtk_window_move(GTK_WINDOW(s.Window), s.Bounds.Left, s.Bounds.Top);
        gtk_widget_show(s.Window);
        if (s.Kind == TSurfaceKind::Popup && s.Enabled) Grab(s);
    } else {
        Ungrab(s);
        gtk_widget_hide(s.Window);
    }
    ScheduleActivationCheck();
}

void TGtkDisplay::SetSurfaceCaption(TSurfaceId id, const std::string& caption) {
    gtk_window_set_title(GTK_WINDOW(Find(id).Window), caption.c_str());
}

void TGtkDisplay::SetSurfaceBounds(TSurfaceId id, const TRect& bounds) {
    TGtkSurface& s = Find(id);
    s.Bounds = bounds;
    ApplyBounds(s);
}

TRect TGtkDisplay::SurfaceBounds(TSurfaceId id) const {
    return Find(id).Bounds;
}

void TGtkDisplay::SetSurfaceMinSize(TSurfaceId id, TSize size) {
    GdkGeometry geometry{};
    geometry.min_width = size.cx;
    geometry.min_height = size.cy;
    gtk_window_set_geometry_hints(GTK_WINDOW(Find(id).Window), nullptr, &geometry,
                                  GDK_HINT_MIN_SIZE);
}

void TGtkDisplay::SetSurfaceState(TSurfaceId id, TSurfaceState state) {
    TGtkSurface& s = Find(id);
    s.State = state;
    if (state == TSurfaceState::Maximized)
        gtk_window_maximize(GTK_WINDOW(s.Window));
    else
        gtk_window_unmaximize(GTK_WINDOW(s.Window));
}

TSurfaceState TGtkDisplay::SurfaceState(TSurfaceId id) const {
    return Find(id).State;
}

void TGtkDisplay::EnableSurface(TSurfaceId id, bool enabled) {
    TGtkSurface& s = Find(id);
    if (s.Enabled == enabled) return;
    s.Enabled = enabled;
    // The native children (the web view) take no clicks or keys meanwhile either.
    gtk_widget_set_sensitive(s.Layer, enabled);
    if (s.Kind != TSurfaceKind::Popup) return;
    // A disabled popup lets the pointer through to whatever lies beneath it.
    GdkWindow* window = gtk_widget_get_window(s.Window);
    if (enabled) {
        gdk_window_input_shape_combine_region(window, nullptr, 0, 0);
        if (s.Visible) Grab(s);
    } else {
        cairo_region_t* nothing = cairo_region_create();
        gdk_window_input_shape_combine_region(window, nothing, 0, 0);
        cairo_region_destroy(nothing);
        Ungrab(s);
    }
    ScheduleActivationCheck();
}

void TGtkDisplay::SetSurfaceCursor(TSurfaceId id, TCursorShape cursor) {
    gdk_window_set_cursor(gtk_widget_get_window(Find(id).Area),
                          cursor == TCursorShape::Default ? nullptr : CursorFor(cursor));
}

cairo_surface_t* TGtkDisplay::CreateBuffer(TSurfaceId id, TSize size) {
    // An image like the window's: on X in memory shared with the server, so that showing it
    // neither sends the pixels down the connection nor needs a second buffer to send them from.
    cairo_surface_t* buffer = gdk_window_create_similar_image_surface(
        gtk_widget_get_window(Find(id).Area), CAIRO_FORMAT_ARGB32, size.cx, size.cy, 1);
    if (cairo_surface_status(buffer) == CAIRO_STATUS_SUCCESS &&
        cairo_surface_get_type(buffer) == CAIRO_SURFACE_TYPE_IMAGE &&
        cairo_image_surface_get_format(buffer) == CAIRO_FORMAT_ARGB32)
        return buffer;
    cairo_surface_destroy(buffer);
    return TDisplay::CreateBuffer(id, size);
}

void TGtkDisplay::Present(TSurfaceId id, cairo_surface_t* buffer, const TRect& dirty) {
    TGtkSurface& s = Find(id);
    // The window system paints into its back buffers only between two rounds of the loop and
    // presents what it painted, so the drawing area can show the buffer itself; a copy would
    // only double the memory of every window.
    if (s.Image != buffer) {
        cairo_surface_reference(buffer);
        if (s.Image) cairo_surface_destroy(s.Image);
        s.Image = buffer;
    }
    gtk_widget_queue_draw_area(s.Area, dirty.Left, dirty.Top, dirty.Width(), dirty.Height());
}

TRect TGtkDisplay::ScreenRect() const {
    GdkDisplay* display = gdk_display_get_default();
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
    if (!monitor) monitor = gdk_display_get_monitor(display, 0);
    GdkRectangle geometry{0, 0, 1920, 1080};
    if (monitor) gdk_monitor_get_geometry(monitor, &geometry);
    return Bounds(geometry.x, geometry.y, geometry.width, geometry.height);
}

void TGtkDisplay::BeginSizeDrag(TSurfaceId id) {
    const TPoint pointer = PointerPosition();
    gtk_window_begin_resize_drag(GTK_WINDOW(Find(id).Window), GDK_WINDOW_EDGE_SOUTH_EAST, 1,
                                 pointer.X, pointer.Y, gtk_get_current_event_time());
}

TPoint TGtkDisplay::PointerPosition() const {
    GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
    int x = 0;
    int y = 0;
    gdk_device_get_position(gdk_seat_get_pointer(seat), nullptr, &x, &y);
    return Point(x, y);
}

std::uint32_t TGtkDisplay::TickCount() const {
    return static_cast<std::uint32_t>(g_get_monotonic_time() / 1000);
}

void TGtkDisplay::WaitForEvents(std::uint32_t timeoutMs) {
    if (timeoutMs == 0) {
        // Bounded, so that a desktop that keeps the context busy cannot starve the window
        // system's own work.
        for (int round = 0; round < 1000 && g_main_context_pending(nullptr); ++round)
            g_main_context_iteration(nullptr, FALSE);
        return;
    }
    bool timedOut = false;
    guint timer = 0;
    if (timeoutMs != UINT32_MAX)
        timer = g_timeout_add(
            timeoutMs,
            [](gpointer flag) -> gboolean {
                *static_cast<bool*>(flag) = true;
                return G_SOURCE_REMOVE;
            },
            &timedOut);
    g_main_context_iteration(nullptr, TRUE);
    if (timer && !timedOut) g_source_remove(timer);
}

void TGtkDisplay::Wake() {
    g_main_context_wakeup(nullptr);
}

void TGtkDisplay::PlaceNativeChild(GtkWidget* widget, TSurfaceId surface, const TRect& bounds,
                                   bool visible) {
    TGtkSurface* target = surface != 0 ? &Find(surface) : nullptr;
    auto it = std::find_if(FNativeChildren.begin(), FNativeChildren.end(),
                           [widget](const TNativeChild& child) { return child.Widget == widget; });
    if (it == FNativeChildren.end()) {
        FNativeChildren.push_back({GTK_WIDGET(g_object_ref_sink(widget)), 0});
        it = std::prev(FNativeChildren.end());
    }
    if (it->Surface != surface) {
        if (GtkWidget* parent = gtk_widget_get_parent(widget))
            gtk_container_remove(GTK_CONTAINER(parent), widget);
        if (target) gtk_fixed_put(GTK_FIXED(target->Layer), widget, bounds.Left, bounds.Top);
        it->Surface = surface;
        it->HadFocus = false;
    }
    if (!target) return;
    gtk_fixed_move(GTK_FIXED(target->Layer), widget, bounds.Left, bounds.Top);
    gtk_widget_set_size_request(widget, std::max(bounds.Width(), 0), std::max(bounds.Height(), 0));
    const bool show = visible && !bounds.IsEmpty();
    if (show == static_cast<bool>(gtk_widget_get_visible(widget))) return;
    // GTK leaves the window without a focus when the focused widget hides; a web page covered
    // while it loads should still have the keys when it comes back.
    GtkWindow* window = GTK_WINDOW(target->Window);
    GtkWidget* focus = gtk_window_get_focus(window);
    if (!show) it->HadFocus = focus && (focus == widget || gtk_widget_is_ancestor(focus, widget));
    gtk_widget_set_visible(widget, show);
    if (show && it->HadFocus && !focus) gtk_widget_grab_focus(widget);
    if (show) it->HadFocus = false;
}

void TGtkDisplay::DetachNativeChild(GtkWidget* widget) {
    for (auto it = FNativeChildren.begin(); it != FNativeChildren.end(); ++it) {
        if (it->Widget != widget) continue;
        if (GtkWidget* parent = gtk_widget_get_parent(widget))
            gtk_container_remove(GTK_CONTAINER(parent), widget);
        FNativeChildren.erase(it);
        g_object_unref(widget);
        return;
    }
}

GtkWindow* TGtkDisplay::SurfaceWindow(TSurfaceId id) const {
    return GTK_WINDOW(Find(id).Window);
}

TGtkSurface& TGtkDisplay::Find(TSurfaceId id) const {
    auto it = FSurfaces.find(id);
    if (it == FSurfaces.end()) throw EInvalidOperation("Unknown surface " + std::to_string(id));
    return *it->second;
}

bool TGtkDisplay::DeliverUserInput(const TGtkSurface& surface, const TRawInput& input) {
    const TSurfaceId id = surface.Id;
    if (surface.Enabled) Report(input);
    return FSurfaces.count(id) != 0;
}

void TGtkDisplay::Report(const TRawInput& input) {
    if (!InputSink) return;
    // An error cannot travel back through GTK's C code; the window system's own sink hands its
    // errors to the application, so only a foreign one ends here.
    try {
        InputSink(input);
    } catch (const std::exception& e) {
        g_warning("Input handler failed: %s", e.what());
    }
}

void TGtkDisplay::Grab(TGtkSurface& s) {
    if (s.Grabbed) return;
    GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(s.Window));
    s.Grabbed = gdk_seat_grab(seat, gtk_widget_get_window(s.Window), GDK_SEAT_CAPABILITY_ALL, FALSE,
                              nullptr, nullptr, nullptr, nullptr) == GDK_GRAB_SUCCESS;
}

void TGtkDisplay::Ungrab(TGtkSurface& s) {
    if (!s.Grabbed) return;
    s.Grabbed = false;
    gdk_seat_ungrab(gdk_display_get_default_seat(gtk_widget_get_display(s.Window)));
}

void TGtkDisplay::ScheduleActivationCheck() {
    if (FActivationCheck) return;
    FActivationCheck = g_idle_add(
        [](gpointer data) -> gboolean {
            auto* self = static_cast<TGtkDisplay*>(data);
            self->FActivationCheck = 0;
            self->CheckActivation();
            return G_SOURCE_REMOVE;
        },
        this);
}

void TGtkDisplay::CheckActivation() {
    // A popup that holds the keyboard keeps the application active although no window of it
    // has the focus.
    bool active = false;
    for (const auto& [id, s] : FSurfaces)
        if (s->Visible && (s->Grabbed || gtk_window_is_active(GTK_WINDOW(s->Window))))
            active = true;
    if (active == FAppActive) {
        FActivationSynced = false;
        return;
    }
    if (!active && !FActivationSynced) {
        // Moving between two windows of the application, the focus leaves one before it enters
        // the other, and the two events may come apart. Whether the other follows is known once
        // everything the X server has sent so far is in: look again after that.
        gdk_display_sync(gdk_display_get_default());
        FActivationSynced = true;
        ScheduleActivationCheck();
        return;
    }
    FActivationSynced = false;
    FAppActive = active;
    TRawInput input;
    input.Type = active ? TRawInput::Kind::AppActivate : TRawInput::Kind::AppDeactivate;
    Report(input);
}

GdkCursor* TGtkDisplay::CursorFor(TCursorShape shape) {
    GdkCursor*& cursor = FCursors[shape];
    if (!cursor)
        cursor = gdk_cursor_new_for_display(gdk_display_get_default(), CursorTypeOf(shape));
    return cursor;
}

TGtkDisplay* CurrentGtkDisplay() {
    return HasDisplay() ? dynamic_cast<TGtkDisplay*>(&Display()) : nullptr;
}

bool OpenGtkDisplay() {
    // The program keeps the C locale: the form descriptions' numbers must not read differently
    // on a desktop with another language.
    gtk_disable_setlocale();
    if (!gtk_init_check(nullptr, nullptr)) return false;
    SetDisplay(std::make_unique<TGtkDisplay>());
    return true;
}

void WatchTerminationSignals(std::function<void()> handler) {
    static std::function<void()> watcher;
    const bool first = !watcher;
    watcher = std::move(handler);
    if (!first) return;
    auto dispatch = [](gpointer) -> gboolean {
        if (watcher) watcher();
        return G_SOURCE_CONTINUE;
    };
    g_unix_signal_add(SIGTERM, dispatch, nullptr);
    g_unix_signal_add(SIGINT, dispatch, nullptr);
}
