/*
 * Keeps the toolbar theme in use for the whole application, the factories that themes are made
 * from, and the controls to be told when the look changes. This state sits in one engine, built on
 * first use, which also listens for changes of system colours, visual styles, settings and
 * activation. A theme has to be registered before it can be set. A switch of theme and a change of
 * system settings both send the listed windows the same three messages in order: before, during
 * and after the change. The painting helpers at the end clip to the rectangle given and are shared
 * by the themes.
 */
#include "platform/toolbars/TBXThemes.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <utility>

#include "platform/base/Exceptions.h"
#include "platform/styles/Themes.h"
#include "platform/toolbars/TBXThemesInternal.h"
#include "platform/windows/SystemEvents.h"

namespace {

struct TNotifyEntry {
    TWinControl* Control;
    // The notices go to the window, never through the pointer: a control whose window is gone
    // gets nothing, even when it forgot to leave the list.
    HWND Window;
};

struct TEngine {
    std::vector<std::pair<std::string, TTBXThemeFactory>> Registry;
    std::unique_ptr<TTBXTheme> Current;
    std::vector<TNotifyEntry> Notified;
    bool UsingVisualStyles = false;
    bool ButtonFaceIsWhite = false;

    TEngine() {
        Registry.emplace_back("Default", CreateDefaultTheme);
        Registry.emplace_back("Aluminum", CreateAluminumTheme);
        // Engine() is still constructing its static object at this point, so neither this factory
        // nor Refresh may call back into Engine() or CurrentTheme(): entering the initialisation
        // again is undefined behaviour.
        Current = CreateDefaultTheme("Default");
        Refresh();
        // The listeners do go through Engine(), which works because they are called later, once
        // the constructor is done.
        AddSysColorListener([] { TBXSysParamsChanged(); });
        AddVisualStyleListener([] { TBXSysParamsChanged(); });
        AddSystemEventListener([](TSystemEvent event) {
            switch (event) {
            case TSystemEvent::AppActivate:
                Notify(TSC_APPACTIVATE);
                break;
            case TSystemEvent::AppDeactivate:
                Notify(TSC_APPDEACTIVATE);
                break;
            case TSystemEvent::SettingsChanged:
                TBXSysParamsChanged();
                break;
            }
        });
    }

    // Caches both answers, so painting code can ask for them cheaply. A system colour is resolved
    // to its RGB value before it is compared with white.
    void Refresh() {
        UsingVisualStyles = VisualStylesEnabled();
        ButtonFaceIsWhite = ColorToRGB(clBtnFace) == clWhite;
    }

    static void Notify(std::uintptr_t step);
};

TEngine& Engine() {
    static TEngine engine;
    return engine;
}

void TEngine::Notify(std::uintptr_t step) {
    // Handlers may add or remove controls while the round goes on: walk a copy and skip those
    // that have left meanwhile.
    const std::vector<TNotifyEntry> snapshot = Engine().Notified;
    for (const TNotifyEntry& entry : snapshot) {
        // Looked up again for each entry, as the previous handler may have changed the list.
        // Control and window both have to match, so a control that left and came back with a new
        // window is not sent a message for the old one.
        const auto& now = Engine().Notified;
        const bool listed = std::any_of(now.begin(), now.end(), [&](const TNotifyEntry& e) {
            return e.Control == entry.Control && e.Window == entry.Window;
        });
        if (listed) SendMessage(entry.Window, TBM_THEMECHANGE, step, 0);
    }
}

} // namespace

// The engine owns the theme. The pointer is good until TBXSetTheme replaces it, so fetch it anew
// instead of storing it.
TTBXTheme* CurrentTheme() {
    return Engine().Current.get();
}

// Names are compared exactly, including case; an empty or already registered name throws and
// leaves the registry as it was.
void RegisterTBXTheme(const std::string& name, TTBXThemeFactory factory) {
    if (name.empty()) throw EInvalidOperation("A toolbar theme needs a name");
    if (IsTBXThemeAvailable(name))
        throw EInvalidOperation("Toolbar theme \"" + name + "\" is already registered");
    Engine().Registry.emplace_back(name, std::move(factory));
}

bool IsTBXThemeAvailable(const std::string& name) {
    const auto& registry = Engine().Registry;
    return std::any_of(registry.begin(), registry.end(),
                       [&](const auto& entry) { return entry.first == name; });
}

std::vector<std::string> GetAvailableTBXThemes() {
    std::vector<std::string> names;
    for (const auto& entry : Engine().Registry) names.push_back(entry.first);
    return names;
}

void TBXSetTheme(const std::string& name) {
    TEngine& engine = Engine();
    // Setting the current theme again sends no messages.
    if (engine.Current->Name() == name) return;
    auto it = std::find_if(engine.Registry.begin(), engine.Registry.end(),
                           [&](const auto& entry) { return entry.first == name; });
    if (it == engine.Registry.end())
        throw EInvalidOperation("Toolbar theme \"" + name + "\" is not registered");
    // Built before the swap: if the factory throws, the old theme stays in use and nobody is
    // notified. After the swap, handlers of all three messages already see the new theme.
    std::unique_ptr<TTBXTheme> theme = it->second(name);
    // The old theme lives until the round is over, in case a caller up the stack is still
    // inside one of its operations.
    std::unique_ptr<TTBXTheme> previous = std::exchange(engine.Current, std::move(theme));
    TEngine::Notify(TSC_BEFOREVIEWCHANGE);
    TEngine::Notify(TSC_VIEWCHANGE);
    TEngine::Notify(TSC_AFTERVIEWCHANGE);
}

void AddThemeNotification(TWinControl* control) {
    if (!control) return;
    auto& list = Engine().Notified;
    // Entries of windows that are gone make room first, so that a new control at the address
    // of a freed one is not mistaken for it.
    std::erase_if(list, [](const TNotifyEntry& e) { return !IsWindow(e.Window); });
    const bool listed = std::any_of(list.begin(), list.end(),
                                    [&](const TNotifyEntry& e) { return e.Control == control; });
    // A control that is already listed is not added twice, so it gets each message once.
    if (!listed) list.push_back({control, control->Handle()});
}

// May be called from a handler during a round, since Notify walks a copy; a control not in the
// list is ignored.
void RemoveThemeNotification(TWinControl* control) {
    std::erase_if(Engine().Notified,
                  [control](const TNotifyEntry& e) { return e.Control == control; });
}

void TBXSysParamsChanged() {
    TEngine& engine = Engine();
    // Refreshed before the round, so that handlers read the new flags. The theme object itself
    // stays the same.
    engine.Refresh();
    TEngine::Notify(TSC_BEFOREVIEWCHANGE);
    TEngine::Notify(TSC_VIEWCHANGE);
    TEngine::Notify(TSC_AFTERVIEWCHANGE);
}

bool TBXUsingVisualStyles() {
    return Engine().UsingVisualStyles;
}

bool TBXButtonFaceIsWhite() {
    return Engine().ButtonFaceIsWhite;
}

// Overrides the cached flag until the next Refresh, which computes it from the button colour
// again.
void TBXSetButtonFaceIsWhite(bool value) {
    Engine().ButtonFaceIsWhite = value;
}

// ---------------------------------------------------------------------------------------------
// Shared painting of the themes.

void PaintItemImage(TCanvas& canvas, const TRect& rect, const TTBXItemInfo& info,
                    const TCustomImageList* imageList, int imageIndex) {
    // A missing list, an index outside it or an empty rectangle paints nothing, so callers can
    // pass an item's index unchecked.
    if (!imageList || imageIndex < 0 || imageIndex >= imageList->Count() || rect.IsEmpty()) return;
    TClipScope clip(canvas, rect);
    if (!info.Enabled) {
        imageList->Draw(canvas, rect.Left, rect.Top, imageIndex, false);
        return;
    }
    // On a toolbar an idle picture is blended partly with the window colour, so the one under the
    // pointer stands out in full strength. This is left out when the button face is white, and in
    // views that are not toolbars.
    const bool idle = !IsHot(info) && !info.Pushed && !info.Selected && !info.IsPopupParent;
    if (idle && IsToolbarView(info.ViewType) && !TBXButtonFaceIsWhite())
        imageList->DrawEx(canvas, imageIndex, rect.Left, rect.Top, 0, 0, clNone, clWindow,
                          ILD_TRANSPARENT | ILD_BLEND25);
    else
        imageList->Draw(canvas, rect.Left, rect.Top, imageIndex, true);
}

void PaintCaptionText(TCanvas& canvas, const TRect& rect, const std::string& caption,
                      std::uint32_t format, bool rotated, TColor color, TPoint offset) {
    if (caption.empty() || rect.IsEmpty()) return;
    TClipScope clip(canvas, rect);
    if (!rotated) {
        TFont& font = canvas.Font();
        // The canvas belongs to the caller, so its font colour and brush style are put back
        // afterwards.
        const TColor fontColor = font.Color();
        const TBrushStyle brushStyle = canvas.Brush().Style();
        font.SetColor(color);
        canvas.Brush().SetStyle(bsClear);
        // The offset moves the text but not the clip, so shifted text is cut off at the original
        // rectangle.
        TRect r = OffsetRect(rect, offset.X, offset.Y);
        canvas.DrawText(caption, r, format);
        canvas.Brush().SetStyle(brushStyle);
        font.SetColor(fontColor);
        return;
    }
    // The text is set upright on a transparent surface as long as the rectangle is high, then
    // laid on the canvas turned a quarter anticlockwise, so it reads from bottom to top.
    const int length = rect.Height();
    const int depth = rect.Width();
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, length, depth), cairo_surface_destroy);
    {
        TCanvas upright(surface.get());
        upright.Font().Assign(canvas.Font());
        upright.Font().SetColor(color);
        upright.Brush().SetStyle(bsClear);
        TRect r = Rect(0, 0, length, depth);
        upright.DrawText(caption, r, format);
    }
    cairo_surface_flush(surface.get());
    cairo_t* cr = canvas.Cairo();
    cairo_save(cr);
    // The origin goes to the lower left corner, from where the turned text runs upwards. For a
    // rectangle from (10, 5) to (30, 105), the surface's (0, 0) lands on (10, 105) and its (100,
    // 0) on (10, 5).
    cairo_translate(cr, rect.Left + offset.X, rect.Bottom + offset.Y);
    cairo_rotate(cr, -M_PI / 2);
    cairo_set_source_surface(cr, surface.get(), 0, 0);
    // A quarter turn maps pixels one to one, so taking the nearest keeps the text crisp where a
    // smoothing filter could blur it.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_restore(cr);
}

void PaintEtchedLine(TCanvas& canvas, const TRect& rect, bool horizontal, int inset, TColor dark,
                     TColor light) {
    if (rect.IsEmpty()) return;
    TClipScope clip(canvas, rect);
    if (horizontal) {
        // The dark and light lines meet at the middle: a rectangle from 0 with height 6 gives mid
        // 3, so dark fills row 2 and light row 3. The inset shortens both lines at both ends.
        const int mid = rect.Top + rect.Height() / 2;
        FillSolidRect(canvas, Rect(rect.Left + inset, mid - 1, rect.Right - inset, mid), dark);
        FillSolidRect(canvas, Rect(rect.Left + inset, mid, rect.Right - inset, mid + 1), light);
    } else {
        const int mid = rect.Left + rect.Width() / 2;
        FillSolidRect(canvas, Rect(mid - 1, rect.Top + inset, mid, rect.Bottom - inset), dark);
        FillSolidRect(canvas, Rect(mid, rect.Top + inset, mid + 1, rect.Bottom - inset), light);
    }
}
