/*
 * Opens theme classes by name and paints their elements from the colours below, without a system
 * theme engine. OpenThemeData turns a class list into the address of one of three constants, and
 * the other calls compare that address to tell the classes apart. Each call that takes a handle
 * first puts it, the part and the state through IsPart, so the helpers behind it meet just known
 * combinations. The on/off flag and the listener list are shared by the whole program; the flag is
 * read when a class is opened, not when an element is drawn.
 */
#include "platform/styles/Themes.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

#include "platform/styles/ThemePaint.h"

struct TThemeClass {
    const char* Name;
};

namespace {

// A handle is the address of one of these constants, so they are compared by identity and there is
// nothing to close. The names must be lower case, because OpenThemeData lowers the requested name
// before comparing.
const TThemeClass ButtonClass{"button"};
const TThemeClass TabClass{"tab"};
const TThemeClass ProgressClass{"progress"};

// The look: light faces that darken slightly downwards, grey one-pixel borders, and one accent
// blue for what is hot, pressed, defaulted or filled.
constexpr TColor FaceTop = RGB(253, 253, 253);
constexpr TColor FaceBottom = RGB(236, 236, 236);
constexpr TColor Border = RGB(173, 173, 173);
constexpr TColor HotTop = RGB(234, 246, 253);
constexpr TColor HotBottom = RGB(214, 238, 252);
constexpr TColor HotBorder = RGB(60, 127, 177);
constexpr TColor PressedTop = RGB(196, 229, 246);
constexpr TColor PressedBottom = RGB(176, 216, 240);
constexpr TColor PressedBorder = RGB(44, 98, 139);
constexpr TColor Accent = RGB(0, 120, 215);
constexpr TColor DisabledFace = RGB(244, 244, 244);
constexpr TColor DisabledBorder = RGB(191, 191, 191);
constexpr TColor Text = RGB(0, 0, 0);
constexpr TColor DisabledText = RGB(131, 131, 131);
constexpr TColor GroupBorder = RGB(213, 223, 229);
constexpr TColor TabBorder = RGB(137, 140, 149);
constexpr TColor PaneFace = RGB(255, 255, 255);
constexpr TColor Trough = RGB(230, 230, 230);
constexpr TColor TroughBorder = RGB(188, 188, 188);

bool Enabled = false;

struct TListener {
    int Id;
    TVisualStyleListener Call;
};
// The list is built on first use, so a listener may be added from another file's static
// initialiser, whatever the order of initialisation.
std::vector<TListener>& Listeners() {
    static std::vector<TListener> listeners;
    return listeners;
}

// The gate for the handle-based calls. A null theme equals none of the three addresses and falls
// through to false, so callers need no null check of their own. A new part or state must be
// admitted here before any paint helper can see it.
bool IsPart(HTHEME theme, int part, int state) {
    if (theme == &ButtonClass)
        return (part == BP_PUSHBUTTON && state >= PBS_NORMAL && state <= PBS_DEFAULTED) ||
               (part == BP_GROUPBOX && (state == GBS_NORMAL || state == GBS_DISABLED));
    if (theme == &TabClass)
        return ((part == TABP_TABITEM || part == TABP_TOPTABITEM) && state >= TIS_NORMAL &&
                state <= TIS_DISABLED) ||
               (part == TABP_PANE && state == 1);
    if (theme == &ProgressClass) return part >= PP_BAR && part <= PP_CHUNKVERT && state == 1;
    return false;
}

// Expects a combination that IsPart has accepted. State numbers overlap between parts: 2 is
// GBS_DISABLED for a group box but PBS_HOT for a push button, so the part is looked at before the
// state. Progress parts have no disabled state.
bool IsDisabledState(HTHEME theme, int part, int state) {
    if (theme == &ButtonClass)
        return part == BP_PUSHBUTTON ? state == PBS_DISABLED : state == GBS_DISABLED;
    if (theme == &TabClass) return part != TABP_PANE && state == TIS_DISABLED;
    return false;
}

// How far the content lies inside each element's edges.
TRect ContentMargins(HTHEME theme, int part) {
    // The returned TRect holds four edge widths, not a position; GetThemeBackgroundContentRect
    // adds the left and top ones and subtracts the right and bottom ones.
    if (theme == &ButtonClass) return part == BP_PUSHBUTTON ? Rect(3, 3, 3, 3) : Rect(2, 2, 2, 2);
    if (theme == &TabClass) return part == TABP_PANE ? Rect(1, 1, 1, 1) : Rect(3, 2, 3, 2);
    return part == PP_BAR || part == PP_BARVERT ? Rect(1, 1, 1, 1) : Rect(0, 0, 0, 0);
}

void PaintPushButton(TCanvas& canvas, const TRect& r, int state) {
    // The face stops one pixel inside r on each side, leaving that ring to the border and the
    // corner pixels to whatever the parent painted there.
    const TRect face = InflateRect(r, -1, -1);
    switch (state) {
    case PBS_HOT:
        FillGradientRect(canvas, face, face, HotTop, HotBottom, true);
        FrameRoundRect(canvas, r, HotBorder);
        break;
    case PBS_PRESSED:
        FillGradientRect(canvas, face, face, PressedTop, PressedBottom, true);
        FrameRoundRect(canvas, r, PressedBorder);
        break;
    case PBS_DISABLED:
        FillSolidRect(canvas, face, DisabledFace);
        FrameRoundRect(canvas, r, DisabledBorder);
        break;
    case PBS_DEFAULTED:
        // The default button wears the accent as a second, inner ring.
        FillGradientRect(canvas, face, face, FaceTop, FaceBottom, true);
        FrameRoundRect(canvas, r, Accent);
        FrameSolidRect(canvas, face, Blend(Accent, FaceTop, 40));
        break;
    default:
        FillGradientRect(canvas, face, face, FaceTop, FaceBottom, true);
        FrameRoundRect(canvas, r, Border);
        break;
    }
}

// A tab's outline: left, top and right, with the top corners rounded; the bottom stays open so
// the tab joins its pane.
void PaintTab(TCanvas& canvas, const TRect& r, int state) {
    // The face runs down to r.Bottom without the one-pixel inset of the other sides, which is what
    // leaves the bottom edge open.
    const TRect face(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom);
    TColor border = TabBorder;
    switch (state) {
    case TIS_HOT:
        FillGradientRect(canvas, face, face, HotTop, HotBottom, true);
        border = HotBorder;
        break;
    case TIS_SELECTED:
        FillSolidRect(canvas, face, PaneFace);
        break;
    case TIS_DISABLED:
        FillSolidRect(canvas, face, DisabledFace);
        border = DisabledBorder;
        break;
    default:
        FillGradientRect(canvas, face, face, FaceTop, FaceBottom, true);
        break;
    }
    // The top line leaves out both end columns and the side lines start one row lower, so the
    // corner pixels stay unpainted and look rounded. For a tab at (0, 0, 20, 10) the top line
    // covers x 1 to 18 in row 0, and the sides cover x 0 and x 19 from row 1 to row 9.
    FillSolidRect(canvas, Rect(r.Left + 1, r.Top, r.Right - 1, r.Top + 1), border);
    FillSolidRect(canvas, Rect(r.Left, r.Top + 1, r.Left + 1, r.Bottom), border);
    FillSolidRect(canvas, Rect(r.Right - 1, r.Top + 1, r.Right, r.Bottom), border);
    if (state == TIS_SELECTED)
        FillSolidRect(canvas, Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Top + 2), Accent);
}

void PaintProgress(TCanvas& canvas, const TRect& r, int part) {
    switch (part) {
    case PP_BAR:
    case PP_BARVERT:
        FillSolidRect(canvas, InflateRect(r, -1, -1), Trough);
        FrameSolidRect(canvas, r, TroughBorder);
        break;
    case PP_CHUNK:
        FillGradientRect(canvas, r, r, Lighten(Accent, 48), Accent, true);
        break;
    // The last argument turns the gradient: a lying chunk shades from top to bottom, a standing
    // one across its width, so the shading runs across the direction in which the bar fills.
    case PP_CHUNKVERT:
        FillGradientRect(canvas, r, r, Lighten(Accent, 48), Accent, false);
        break;
    }
}

TColor TextColorOf(HTHEME theme, int part, int state) {
    return IsDisabledState(theme, part, state) ? DisabledText : Text;
}

} // namespace

// ---------------------------------------------------------------------------------------------

bool VisualStylesEnabled() {
    return Enabled;
}

void SetVisualStylesEnabled(bool value) {
    if (value == Enabled) return;
    // The flag changes before the first call, because listeners get no argument and have to ask
    // VisualStylesEnabled or reopen their themes to learn the new state.
    Enabled = value;
    // A listener may add or remove listeners: call a copy, and only those still there.
    const std::vector<TListener> snapshot = Listeners();
    for (const TListener& l : snapshot) {
        // The list is looked up again for each listener, since the call before may have changed
        // it. One removed meanwhile is skipped; one added meanwhile is not in the snapshot and
        // waits for the next switch.
        const auto& now = Listeners();
        if (std::any_of(now.begin(), now.end(), [&](const TListener& n) { return n.Id == l.Id; }))
            l.Call();
    }
}

// Ids count up from 1 and are not handed out again after a removal, so the id check in
// SetVisualStylesEnabled cannot mistake a newer listener for a removed one.
int AddVisualStyleListener(TVisualStyleListener listener) {
    static int lastId = 0;
    Listeners().push_back({++lastId, std::move(listener)});
    return lastId;
}

void RemoveVisualStyleListener(int id) {
    std::erase_if(Listeners(), [id](const TListener& l) { return l.Id == id; });
}

// Names are cut at each ";" and tried from left to right. For "Foo;TAB" the first round looks at
// "foo" and finds nothing, start moves to 4, and "tab" gives &TabClass. Spaces are not trimmed, so
// " tab" would not match. An empty list makes one round with an empty name and ends in nullptr.
HTHEME OpenThemeData(HWND, const std::string& classList) {
    if (!Enabled) return nullptr;
    std::string::size_type start = 0;
    while (start <= classList.size()) {
        std::string::size_type end = classList.find(';', start);
        if (end == std::string::npos) end = classList.size();
        std::string name = classList.substr(start, end - start);
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        for (const TThemeClass* c : {&ButtonClass, &TabClass, &ProgressClass})
            if (name == c->Name) return c;
        start = end + 1;
    }
    return nullptr;
}

bool DrawThemeBackground(HTHEME theme, TCanvas& canvas, int partId, int stateId, const TRect& rect,
                         const TRect* clipRect) {
    if (!IsPart(theme, partId, stateId)) return false;
    // The clip limits which pixels change, while the painters still work from the full rect. A
    // partial repaint therefore gets the same gradient and border positions as a complete one.
    TClipScope clip(canvas, clipRect ? IntersectRect(rect, *clipRect) : rect);
    if (theme == &ButtonClass) {
        if (partId == BP_PUSHBUTTON)
            PaintPushButton(canvas, rect, stateId);
        else
            FrameRoundRect(canvas, rect, stateId == GBS_DISABLED ? DisabledBorder : GroupBorder);
    } else if (theme == &TabClass) {
        if (partId == TABP_PANE) {
            FillSolidRect(canvas, InflateRect(rect, -1, -1), PaneFace);
            FrameSolidRect(canvas, rect, TabBorder);
        } else {
            PaintTab(canvas, rect, stateId);
        }
    } else {
        PaintProgress(canvas, rect, partId);
    }
    return true;
}

bool DrawThemeText(HTHEME theme, TCanvas& canvas, int partId, int stateId, const std::string& text,
                   std::uint32_t textFlags, std::uint32_t, const TRect& rect) {
    if (!IsPart(theme, partId, stateId)) return false;
    // The canvas belongs to the caller, so its font colour and brush style are noted here and put
    // back after the text. The clear brush keeps the text from filling the background behind its
    // letters.
    TFont& font = canvas.Font();
    const TColor fontColor = font.Color();
    const TBrushStyle brushStyle = canvas.Brush().Style();
    font.SetColor(TextColorOf(theme, partId, stateId));
    canvas.Brush().SetStyle(bsClear);
    // DrawText takes a rectangle it can write to, as with DT_CALCRECT, so it gets a copy of the
    // caller's constant one.
    TRect r = rect;
    canvas.DrawText(text, r, textFlags);
    canvas.Brush().SetStyle(brushStyle);
    font.SetColor(fontColor);
    return true;
}

bool DrawThemeIcon(HTHEME theme, TCanvas& canvas, int partId, int stateId, const TRect& rect,
                   const TCustomImageList& images, int imageIndex) {
    if (!IsPart(theme, partId, stateId) || imageIndex < 0 || imageIndex >= images.Count())
        return false;
    TClipScope clip(canvas, rect);
    images.Draw(canvas, rect.Left, rect.Top, imageIndex, !IsDisabledState(theme, partId, stateId));
    return true;
}

bool DrawThemeParentBackground(TControl* control, TCanvas& canvas, const TRect* rect) {
    TWinControl* parent = control ? control->Parent() : nullptr;
    if (!parent) return false;
    // The parent's paint also paints its graphic controls; one of them asking for the
    // parent's background again from there must not start the round once more.
    static std::vector<const TControl*> painting;
    // The list works as a stack: different controls may be nested in it, but the same control is
    // refused a second time and gets false.
    if (std::find(painting.begin(), painting.end(), control) != painting.end()) return false;
    painting.push_back(control);
    // Popping in a destructor also covers an exception from the parent's painting; a control left
    // in the list would be refused its background from then on.
    struct TPop {
        ~TPop() { painting.pop_back(); }
    } pop;
    // The parent paints on a canvas of its own over the same device, its origin moved to the
    // parent's client origin and its clipping narrowed to the part under the control.
    TCanvas parentCanvas;
    parentCanvas.BindDevice(canvas);
    // The rectangle is in the control's coordinates, so the clip is set before the origin moves to
    // the parent's.
    parentCanvas.IntersectClipRect(rect ? *rect : control->ClientRect());
    const TPoint origin = canvas.Origin();
    // With the control at (30, 10) and its origin at (130, 60), the parent's origin becomes (100,
    // 50), so the parent's point (30, 10) lands on the control's top-left corner.
    parentCanvas.SetOrigin(Point(origin.X - control->Left(), origin.Y - control->Top()));
    // The messages carry the address of this local canvas where a device would go. Perform has to
    // finish with it before returning, so these messages must not be posted instead.
    const auto device = reinterpret_cast<std::uintptr_t>(&parentCanvas);
    parent->Perform(WM_ERASEBKGND, device);
    parent->Perform(WM_PAINT, device);
    return true;
}

bool GetThemeBackgroundContentRect(HTHEME theme, int partId, int stateId, const TRect& boundingRect,
                                   TRect& contentRect) {
    if (!IsPart(theme, partId, stateId)) return false;
    const TRect m = ContentMargins(theme, partId);
    // A push button at (0, 0, 75, 25) gives (3, 3, 72, 22). When the element is refused above,
    // contentRect keeps the caller's value.
    contentRect = Rect(boundingRect.Left + m.Left, boundingRect.Top + m.Top,
                       boundingRect.Right - m.Right, boundingRect.Bottom - m.Bottom);
    return true;
}

bool IsThemeBackgroundPartiallyTransparent(HTHEME theme, int partId, int stateId) {
    if (!IsPart(theme, partId, stateId)) return false;
    // Rounded corners let the parent show; so does the open inside of a group box. Panes and
    // progress bars cover their whole rectangle.
    if (theme == &ButtonClass) return true;
    if (theme == &TabClass) return partId != TABP_PANE;
    return false;
}
