/*
 * Checks which themes can be selected, which notices a change sends to the listed controls, and
 * what engine state those controls see at that moment. A TNoticeLog writes each notice as its name
 * and step into a log shared by the recorders of a test, so "a:2" is step 2 reaching a, and
 * comparing the whole log checks content and order together. Steps 1 to 3 belong to a change, 4
 * and 5 to the program's activation and deactivation. The tests start from the Default theme with
 * visual styles off, and several expectations depend on that.
 */
#include <gtest/gtest.h>

#include "platform/base/Exceptions.h"
#include "tests/unit/themes/ThemeTestKit.h"

namespace {

using ThemeEngineTest = ThemeDisplayFixture;
using Log = std::vector<std::string>;

TEST_F(ThemeEngineTest, StartsWithDefaultCurrentAndAluminumRegistered) {
    ASSERT_NE(CurrentTheme(), nullptr);
    EXPECT_EQ(CurrentTheme()->Name(), "Default");
    const std::vector<std::string> names = GetAvailableTBXThemes();
    // More themes may be registered, but these two hold the first two places.
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(names[0], "Default");
    EXPECT_EQ(names[1], "Aluminum");
    EXPECT_FALSE(IsTBXThemeAvailable("default")); // names are exact
}

TEST_F(ThemeEngineTest, SelectingThemes) {
    TBXSetTheme("Aluminum");
    EXPECT_EQ(CurrentTheme()->Name(), "Aluminum");
    EXPECT_THROW(TBXSetTheme("aluminum"), EInvalidOperation);
    EXPECT_THROW(TBXSetTheme(""), EInvalidOperation);
    // The two refused selections left the current theme as it was.
    EXPECT_EQ(CurrentTheme()->Name(), "Aluminum");
    EXPECT_THROW(RegisterTBXTheme("Default", nullptr), EInvalidOperation);
    EXPECT_THROW(RegisterTBXTheme("", nullptr), EInvalidOperation);
}

// Every kind of change runs the same protocol: 1, 2, 3 to every listed control, LParam 0.
struct TChange {
    const char* Name;
    // Receives the headless display because some changes come from the desktop and have to be
    // injected there.
    std::function<void(THeadlessDisplay&)> Run;
    // Does nothing by default. VisualStylesOff needs it: the styles start switched off, and
    // switching them off again would send no notices.
    std::function<void()> Before = [] {}; // runs before the controls are listed
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in
// messages instead of the bytes of the struct.
void PrintTo(const TChange& change, std::ostream* os) {
    *os << change.Name;
}

class ThemeChangeTest : public ThemeDisplayFixture,
                        public ::testing::WithParamInterface<TChange> {};

TEST_P(ThemeChangeTest, SendsTheThreeStepsInOrder) {
    GetParam().Before();
    Log log;
    TNoticeLog a(log, "a"), b(log, "b");
    AddThemeNotification(&a);
    AddThemeNotification(&b);
    GetParam().Run(*display);
    // The round goes step by step, not control by control: both controls get step 1 before either
    // gets step 2.
    EXPECT_EQ(log, (Log{"a:1", "b:1", "a:2", "b:2", "a:3", "b:3"}));
    RemoveThemeNotification(&a);
    RemoveThemeNotification(&b);
}

// The last argument turns Name into a part of the test's name, where GoogleTest accepts only
// letters, digits and underscores, so a Name must have no spaces.
INSTANTIATE_TEST_SUITE_P(
    Changes, ThemeChangeTest,
    ::testing::Values(
        TChange{"SystemColours",
                [](THeadlessDisplay&) {
                    SetSysColors({{COLOR_BTNFACE, RGB(200, 200, 200)}});
                }},
        TChange{"VisualStylesOn", [](THeadlessDisplay&) { SetVisualStylesEnabled(true); }},
        TChange{"VisualStylesOff", [](THeadlessDisplay&) { SetVisualStylesEnabled(false); },
                [] { SetVisualStylesEnabled(true); }},
        TChange{"DesktopSettings", [](THeadlessDisplay& d) { d.InjectSystemSettingsChange(); }},
        TChange{"ThemeSelected", [](THeadlessDisplay&) { TBXSetTheme("Aluminum"); }}),
    [](const ::testing::TestParamInfo<TChange>& info) { return std::string(info.param.Name); });

TEST_F(ThemeEngineTest, NothingChangedSendsNothing) {
    Log log;
    TNoticeLog a(log, "a");
    AddThemeNotification(&a);
    SetVisualStylesEnabled(false); // already off
    TBXSetTheme("Default");        // already current
    EXPECT_TRUE(log.empty());
    RemoveThemeNotification(&a);
}

TEST_F(ThemeEngineTest, ActivationAndDeactivation) {
    Log log;
    TNoticeLog a(log, "a");
    AddThemeNotification(&a);
    display->InjectActivate(true);
    display->InjectActivate(false);
    // Activation and deactivation are single notices, not rounds of three steps.
    EXPECT_EQ(log, (Log{"a:4", "a:5"}));
    RemoveThemeNotification(&a);
}

TEST_F(ThemeEngineTest, AControlIsListedOnce) {
    Log log;
    TNoticeLog a(log, "a");
    AddThemeNotification(&a);
    AddThemeNotification(&a);
    display->InjectActivate(true);
    // Adding is not counted: the second call changes nothing, and one removal is enough to end the
    // notices.
    EXPECT_EQ(log, (Log{"a:4"}));
    RemoveThemeNotification(&a);
    display->InjectActivate(true);
    EXPECT_EQ(log, (Log{"a:4"}));
}

TEST_F(ThemeEngineTest, ADestroyedControlGetsNothingMore) {
    Log log;
    auto a = std::make_unique<TNoticeLog>(log, "a");
    auto forgetful = std::make_unique<TNoticeLog>(log, "forgetful");
    forgetful->Registered = false; // never leaves the list: its window is gone all the same
    AddThemeNotification(a.get());
    AddThemeNotification(forgetful.get());
    a.reset();
    forgetful.reset();
    // Listed last to show that the round still runs and reaches live controls after both earlier
    // ones are gone.
    TNoticeLog c(log, "c");
    AddThemeNotification(&c);
    TBXSysParamsChanged();
    EXPECT_EQ(log, (Log{"c:1", "c:2", "c:3"}));
}

TEST_F(ThemeEngineTest, RemovalDuringARound) {
    Log log;
    TNoticeLog a(log, "a");
    auto b = std::make_unique<TNoticeLog>(log, "b");
    TNoticeLog c(log, "c");
    // On the first step a frees b, which comes after it, and c leaves the list itself.
    a.OnNotice = [&](std::uintptr_t step) {
        if (step == TSC_BEFOREVIEWCHANGE) b.reset();
    };
    // Shortens the list while the round is walking through it, from inside the notice being
    // delivered.
    c.OnNotice = [&](std::uintptr_t) { RemoveThemeNotification(&c); };
    AddThemeNotification(&a);
    AddThemeNotification(b.get());
    AddThemeNotification(&c);
    TBXSysParamsChanged();
    // At step 1, a frees b before b's turn, so there is no b:1; c still gets its notice and then
    // leaves. Steps 2 and 3 find only a.
    EXPECT_EQ(log, (Log{"a:1", "c:1", "a:2", "a:3"}));
    RemoveThemeNotification(&a);
}

TEST_F(ThemeEngineTest, AnErrorInOneHandlerReachesTheApplicationAndTheRoundGoesOn) {
    Log log;
    TNoticeLog a(log, "a"), b(log, "b");
    a.OnNotice = [](std::uintptr_t step) {
        if (step == TSC_VIEWCHANGE) throw Exception("theme trouble");
    };
    AddThemeNotification(&a);
    AddThemeNotification(&b);
    TBXSysParamsChanged();
    // The recorder writes its entry before it calls OnNotice, so a:2 is there although the handler
    // threw at that step. Neither b:2 nor the third step is lost.
    EXPECT_EQ(log, (Log{"a:1", "b:1", "a:2", "b:2", "a:3", "b:3"}));
    ASSERT_EQ(display->MessageBoxes().size(), 1u);
    // The application's message box adds the full stop to the exception's text.
    EXPECT_EQ(display->MessageBoxes()[0].Text, "theme trouble.");
    RemoveThemeNotification(&a);
    RemoveThemeNotification(&b);
}

// The engine's own state is already up to date when the first notice goes out.
TEST_F(ThemeEngineTest, RefreshComesBeforeTheNotices) {
    Log log;
    TNoticeLog a(log, "a");
    bool whiteAtFirstStep = false;
    bool stylesAtFirstStep = false;
    a.OnNotice = [&](std::uintptr_t step) {
        // Keeps the values seen at the first step; reading them after the round could not tell
        // whether the refresh came before or after the notices.
        if (step != TSC_BEFOREVIEWCHANGE) return;
        whiteAtFirstStep = TBXButtonFaceIsWhite();
        stylesAtFirstStep = TBXUsingVisualStyles();
    };
    AddThemeNotification(&a);
    SetSysColors({{COLOR_BTNFACE, clWhite}});
    EXPECT_TRUE(whiteAtFirstStep);
    SetVisualStylesEnabled(true);
    EXPECT_TRUE(stylesAtFirstStep);
    RemoveThemeNotification(&a);
}

// The program sets the indicator; the next recomputation replaces it from the system colours.
TEST_F(ThemeEngineTest, ButtonFaceIndicator) {
    EXPECT_FALSE(TBXButtonFaceIsWhite()); // the classic button face is grey
    TBXSetButtonFaceIsWhite(true);
    EXPECT_TRUE(TBXButtonFaceIsWhite());
    display->InjectSystemSettingsChange();
    EXPECT_FALSE(TBXButtonFaceIsWhite());
    // One unit short of white, in the blue part only.
    SetSysColors({{COLOR_BTNFACE, RGB(255, 255, 254)}});
    EXPECT_FALSE(TBXButtonFaceIsWhite()); // only pure white counts
    SetSysColors({{COLOR_BTNFACE, clWhite}});
    EXPECT_TRUE(TBXButtonFaceIsWhite());
}

// Metric 5 lets controls continue the dock background: Default has one of its own only while
// the engine draws with visual styles, Aluminum always.
TEST_F(ThemeEngineTest, DockBackgroundMetric) {
    EXPECT_FALSE(CurrentTheme()->GetBooleanMetric(TMB_DOCKBACKGROUND));
    SetVisualStylesEnabled(true);
    EXPECT_TRUE(TBXUsingVisualStyles());
    EXPECT_TRUE(CurrentTheme()->GetBooleanMetric(TMB_DOCKBACKGROUND));
    SetVisualStylesEnabled(false);
    EXPECT_FALSE(CurrentTheme()->GetBooleanMetric(TMB_DOCKBACKGROUND));
    // Visual styles are off again here, so the true answer below comes from the theme itself.
    TBXSetTheme("Aluminum");
    EXPECT_TRUE(CurrentTheme()->GetBooleanMetric(TMB_DOCKBACKGROUND));
    // Asked of the theme whose metric 5 is true, so a theme that answered true to everything would
    // fail here.
    EXPECT_FALSE(CurrentTheme()->GetBooleanMetric(0));
    EXPECT_FALSE(CurrentTheme()->GetBooleanMetric(6));
}

} // namespace
