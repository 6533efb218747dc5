/*
 * Checks how the theme record is worked out from the name of the current theme. Each test picks a
 * theme with SelectTheme, has a record brought up to date by UpdateThemeInfo, the start-up or a
 * notice sent to a control, and compares its fields with the expected row. Most tests use a local
 * record. The start-up test and the notice test work on the global ThemeInfo, which the whole
 * process shares, so the first runs in a child process and the second puts the record back to
 * Default before each control.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "BasicsTestKit.h"
#include "controls/TBYControls.h"

namespace {

// The start-up needs a process in which nothing has touched the record yet: the death test's
// re-executing style gives it a fresh one.
TEST(ThemeInfoStartUp, RecordIsZeroUntilTheStartUpRunsItOnceForTheCurrentTheme) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The exit code is the number of failed checks, so the parent sees 0 only if each of them
    // holds. EXPECT macros would not do here, because their failures in the child never reach the
    // parent's result.
    EXPECT_EXIT(
        {
            int failures = 0;
            auto check = [&](bool ok, const char* what) {
                // A failed check is printed and counted without ending the child, so one run names
                // each check that went wrong.
                if (!ok) {
                    std::fprintf(stderr, "failed: %s\n", what);
                    ++failures;
                }
            };
            check(ThemeInfo.ThemeName.empty() && !ThemeInfo.NativeStyle &&
                      !ThemeInfo.ShowFocusRect && ThemeInfo.TextColor == 0 &&
                      ThemeInfo.LightColor == 0 && ThemeInfo.ShadowColor == 0 &&
                      ThemeInfo.AccentColor == 0,
                  "all zero before the start-up");
            RegisterThemedControlClasses();
            check(ThemeInfo.ThemeName == "Default" && ThemeInfo.NativeStyle, "Default computed");
            // No control is listening, so only a second start-up could pick this up.
            SelectTheme("Eos");
            InitializeTBYInfo();
            check(ThemeInfo.ThemeName == "Default", "the start-up runs once");
            std::exit(failures);
        },
        ::testing::ExitedWithCode(0), "");
}

// The rows below fill these fields by position. Four neighbouring bools and four neighbouring
// colours mean that a field moved here shifts the expectations without any compile error.
struct ThemeRowCase {
    const char* Name;
    bool NativeStyle;
    bool ThemePaintsFrames;
    bool SingleBevel;
    bool ShowFocusRect;
    TColor TextColor;
    TColor LightColor;
    TColor ShadowColor;
    TColor AccentColor;
};

// GoogleTest finds this by the argument's type and shows a failing parameter by its theme name
// instead of its bytes.
void PrintTo(const ThemeRowCase& c, std::ostream* os) {
    *os << c.Name;
}

// The colours a record holds when its theme sets none of its own. They are compared as these
// constants, not as resolved RGB values.
constexpr TColor T = clBtnText, L = clWindow, S = clBtnShadow, A = clHighlight;

// No row expects more than one of NativeStyle, ThemePaintsFrames and SingleBevel, and only MacOSx
// turns the focus rectangle off. A theme may replace some colours and keep the rest: Eos has its
// own text and accent colours but the default light and shadow. Office11Adaptive to Zezio expect
// the same fields as the unknown name Nonesuch.
const ThemeRowCase ThemeRows[] = {
    {"Default", true, false, false, true, T, L, S, A},
    {"Aluminum", false, true, false, true, 0x000000, 0xC7C7C7, 0x9F9F9F, A},
    {"Tristan", false, true, false, true, T, L, S, A},
    {"Tristan2", false, true, false, true, T, L, S, A},
    {"Roma", false, true, false, true, T, L, S, A},
    {"Stripes", false, true, false, true, T, L, S, A},
    {"Monai", false, true, false, true, T, L, S, A},
    {"MonaiXP", false, true, false, true, T, L, S, A},
    {"Miranda", false, true, false, true, T, L, S, A},
    {"OfficeK", false, true, false, true, T, L, S, A},
    {"OfficeC", false, true, false, true, T, L, S, A},
    {"Eos", false, true, false, true, 0xE0FFFF, L, S, 0x68CAE6},
    {"Relifer", false, false, true, true, 0x000000, 0xD8D4D0, 0xB0B0B0, 0x989490},
    {"Athen", false, false, true, true, 0x000000, 0xFFE070, 0xE0A030, 0xE0A030},
    {"Dream", false, false, true, true, 0x000000, 0xDCD8D0, 0x909090, 0x909090},
    {"Nexos3", false, true, false, true, 0x000000, 0xE5AD8A, 0xCC9A7A, 0xE0A030},
    {"MacOSx", false, false, true, false, 0x000000, 0xE5AD8A, 0xCC9A7A, 0xE0A030},
    {"Office11Adaptive", false, false, false, true, T, L, S, A},
    {"Spectrum11XP", false, false, false, true, T, L, S, A},
    {"SpectrumXP", false, false, false, true, T, L, S, A},
    {"Whidbey", false, false, false, true, T, L, S, A},
    {"Xito", false, false, false, true, T, L, S, A},
    {"Nexos4", false, false, false, true, T, L, S, A},
    {"Nexos5", false, false, false, true, T, L, S, A},
    {"Zezio", false, false, false, true, T, L, S, A},
    // Names are compared exactly: a different letter case is an unknown theme.
    {"default", false, false, false, true, T, L, S, A},
    {"MACOSX", false, false, false, true, T, L, S, A},
    {"Nonesuch", false, false, false, true, T, L, S, A},
};

class ThemeTableTest : public BasicsFixture, public ::testing::WithParamInterface<ThemeRowCase> {};

TEST_P(ThemeTableTest, CurrentThemeNameSetsItsRowOverTheDefaults) {
    const ThemeRowCase& row = GetParam();
    SelectTheme(row.Name);
    // Each row gets a new record, so neither values of an earlier theme nor an unchanged name can
    // stand in for a computation.
    TTBYThemeInfo info;
    UpdateThemeInfo(info);
    // The name is stored even when no row matches: for Nonesuch the record says Nonesuch and the
    // other fields hold the defaults.
    EXPECT_EQ(info.ThemeName, row.Name);
    EXPECT_EQ(info.NativeStyle, row.NativeStyle);
    EXPECT_EQ(info.ThemePaintsFrames, row.ThemePaintsFrames);
    EXPECT_EQ(info.SingleBevel, row.SingleBevel);
    EXPECT_EQ(info.ShowFocusRect, row.ShowFocusRect);
    EXPECT_EQ(info.TextColor, row.TextColor);
    EXPECT_EQ(info.LightColor, row.LightColor);
    EXPECT_EQ(info.ShadowColor, row.ShadowColor);
    EXPECT_EQ(info.AccentColor, row.AccentColor);
}

INSTANTIATE_TEST_SUITE_P(AllRows, ThemeTableTest, ::testing::ValuesIn(ThemeRows));

using ThemeInfoTest = BasicsFixture;

TEST_F(ThemeInfoTest, ANewNameResetsEverythingBeforeTheTable) {
    TTBYThemeInfo info;
    SelectTheme("MacOSx");
    UpdateThemeInfo(info);
    // MacOSx differs from the defaults in these two flags. If they were not set first, finding
    // them reset after Xito would prove nothing, so the test stops here.
    ASSERT_TRUE(info.SingleBevel);
    ASSERT_FALSE(info.ShowFocusRect);

    SelectTheme("Xito");
    UpdateThemeInfo(info);
    EXPECT_EQ(info.ThemeName, "Xito");
    EXPECT_FALSE(info.SingleBevel);
    EXPECT_TRUE(info.ShowFocusRect);
    EXPECT_EQ(info.TextColor, clBtnText);
    EXPECT_EQ(info.LightColor, clWindow);
    EXPECT_EQ(info.ShadowColor, clBtnShadow);
    EXPECT_EQ(info.AccentColor, clHighlight);

    // Back to a theme that sets colours without frames: nothing of Xito's defaults is wrong,
    // and nothing of MacOSx's focus rule comes back.
    SelectTheme("Eos");
    UpdateThemeInfo(info);
    EXPECT_TRUE(info.ThemePaintsFrames);
    EXPECT_TRUE(info.ShowFocusRect);
    EXPECT_EQ(info.LightColor, clWindow);
}

TEST_F(ThemeInfoTest, AnUnchangedNameLeavesTheRecordAlone) {
    SelectTheme("Athen");
    TTBYThemeInfo info;
    UpdateThemeInfo(info);
    // A value no row gives: only a recomputation could overwrite it.
    info.TextColor = 0x123456;
    // Athen's row gives true, so false can survive only if the second update leaves the record as
    // it is.
    info.SingleBevel = false;
    UpdateThemeInfo(info);
    EXPECT_EQ(info.TextColor, 0x123456u);
    EXPECT_FALSE(info.SingleBevel);
}

// Every themed control recomputes the record on the notice's second step and only there.
TEST_F(ThemeInfoTest, ControlsRecomputeTheRecordOnTheViewChangeStepOnly) {
    TTBYTabControl tabs(nullptr);
    TTBYTabSheet sheet(nullptr);
    sheet.SetTabControl(&tabs);
    for (TWinControl* control :
         {static_cast<TWinControl*>(&tabs), static_cast<TWinControl*>(&sheet)}) {
        SCOPED_TRACE(control->ClassName());
        TBXSetTheme("Default");
        // The first round ends with the record on Dream and no control listening, so the record is
        // brought back to Default directly before the second control has its turn.
        UpdateThemeInfo(ThemeInfo);
        // A theme switch that no control hears of, so only the notices below can show it.
        RemoveThemeNotification(&tabs);
        RemoveThemeNotification(&sheet);
        SelectTheme("Dream");
        // The control is registered only after the switch to Dream and has therefore missed it.
        // The notices below go to it by direct Perform calls.
        AddThemeNotification(control);
        for (std::uintptr_t step :
             {TSC_BEFOREVIEWCHANGE, TSC_AFTERVIEWCHANGE, TSC_APPACTIVATE, TSC_APPDEACTIVATE})
            control->Perform(TBM_THEMECHANGE, step, 0);
        // Dream is already the current theme, so a control that recomputed on one of the four
        // other steps would show Dream here.
        EXPECT_EQ(ThemeInfo.ThemeName, "Default");
        control->Perform(TBM_THEMECHANGE, TSC_VIEWCHANGE, 0);
        EXPECT_EQ(ThemeInfo.ThemeName, "Dream");
        // False in Default's row and true in Dream's: the fields were computed along with the
        // name.
        EXPECT_TRUE(ThemeInfo.SingleBevel);
        RemoveThemeNotification(control);
    }
}

} // namespace
