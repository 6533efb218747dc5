// The main window read from its real description: what it holds, the start-up, the commands
// and the centring of the loading animation.
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/toolbars/TBXThemes.h"
#include "platform/windows/Application.h"
#include "tests/unit/shell/ShellFixture.h"

namespace {

namespace fs = std::filesystem;

class MainWindow : public ShellFixture {};

// Fixes the page numbers that the other tests use bare: 0 is tsBrowser and 1 is tsLoading.
// Changing the tab order in the description would turn their meaning round.
TEST_F(MainWindow, ReadsItsDescriptionWithTheBrowserPageActive) {
    CreateMainWindow();
    EXPECT_EQ(form->Caption(), "Kestavo");
    EXPECT_EQ(form->ClientWidth(), 1004);
    EXPECT_EQ(form->ClientHeight(), 770);
    // The form lists tsLoading first; the tab positions put the browser page first.
    ASSERT_EQ(form->tcMain->Sheets().size(), 2u);
    EXPECT_EQ(form->tcMain->Sheets()[0], form->tsBrowser);
    EXPECT_EQ(form->tcMain->Sheets()[1], form->tsLoading);
    EXPECT_EQ(form->tsBrowser->TabIndex(), 0);
    EXPECT_EQ(form->tsLoading->TabIndex(), 1);
    EXPECT_EQ(form->tcMain->ActiveTab(), form->tsBrowser);
    EXPECT_EQ(form->tcMain->ActiveTabIndex(), 0);
    EXPECT_FALSE(form->tcMain->ShowTabs()) << "FormCreate hides the tab strip";
    EXPECT_TRUE(form->tsBrowser->Visible());
    EXPECT_FALSE(form->tsLoading->Visible());
    EXPECT_EQ(form->ewb->Parent(), form->tsBrowser);
    EXPECT_EQ(form->gaWait->Parent(), form->pan1);
    EXPECT_EQ(form->tmr1->Interval(), 500u);
    EXPECT_TRUE(form->tmr1->Enabled());
    ASSERT_EQ(form->il85->Count(), 5);
    EXPECT_EQ(form->il85->Width(), 85);
    EXPECT_EQ(form->il85->Height(), 85);
    EXPECT_EQ(form->gaWait->Image().FrameCount(), 18);
    EXPECT_TRUE(ScrollBarsHidden()) << "the browser starts without scroll bars";
    EXPECT_EQ(form->ewb->DisableCtrlShortcuts(), "N");
    EXPECT_TRUE(TBXButtonFaceIsWhite()) << "idle toolbar pictures at full strength";
    // The browser's four events are bound to the rules.
    EXPECT_TRUE(form->ewb->OnBeforeNavigate2());
    EXPECT_TRUE(form->ewb->OnDocumentComplete());
    EXPECT_TRUE(form->ewb->OnShowContextMenu());
    EXPECT_TRUE(form->ewb->OnScriptError());
}

TEST_F(MainWindow, OpensTheBlankPageThenTheGalleryOnceHalfASecondLater) {
    CreateMainWindow();
    // The timer's interval is 500 ms and the virtual clock moves in steps of 10, so 490 stops just
    // short of the tick and 20 more pass it. The next 100 are for loading the gallery.
    RunFor(490);
    EXPECT_EQ(Engine().LocationURL(), "about:blank");
    EXPECT_TRUE(form->tmr1->Enabled());
    RunFor(20);
    EXPECT_FALSE(form->tmr1->Enabled()) << "the timer ticks once";
    RunFor(100);
    EXPECT_EQ(Engine().LocationURL(), std::string(TestBase) + "/gallery/");
    EXPECT_EQ(form->tcMain->ActiveTabIndex(), 0);
    // Somewhere else now; the gallery does not come back by itself.
    form->miHowTo->Click();
    // Long enough for four more ticks, any of which would replace the help page if the timer were
    // still running.
    RunFor(2000);
    EXPECT_EQ(Engine().LocationURL(), std::string(TestBase) + "/help/howto.php");
}

// The sign-in state, the commands clicked in order, and whether the scroll bars end up hidden.
struct TScrollCase {
    bool LoggedIn;
    std::vector<const char*> Commands;
    bool Hidden;
};

class ScrollBars : public ShellFixture, public ::testing::WithParamInterface<TScrollCase> {};

// The help command shows the bars in either state, while the gallery command sets them by the
// sign-in state. Signed out, HowTo then Gallery goes from shown back to hidden; signed in, the
// same pair leaves them shown.
TEST_P(ScrollBars, FollowTheCommands) {
    CreateMainWindow();
    LoggedIn = GetParam().LoggedIn;
    for (const char* command : GetParam().Commands) {
        if (std::string(command) == "Gallery")
            form->miGallery->Click();
        else
            form->mi2HowTo->Click();
    }
    EXPECT_EQ(ScrollBarsHidden(), GetParam().Hidden);
    // The option changes with the click, but the engine is asked only after the loop has run. 100
    // ms is also short of the start-up timer, which is still enabled here and would open the
    // gallery itself.
    RunFor(100);
    EXPECT_EQ(Engine().ScrollBarsShown(), !GetParam().Hidden) << "the engine was told";
}

INSTANTIATE_TEST_SUITE_P(Commands, ScrollBars,
                         ::testing::Values(TScrollCase{false, {"Gallery"}, true},
                                           TScrollCase{true, {"Gallery"}, false},
                                           TScrollCase{false, {"HowTo"}, false},
                                           TScrollCase{false, {"HowTo", "Gallery"}, true},
                                           TScrollCase{true, {"HowTo", "Gallery"}, false}));

TEST_F(MainWindow, MenuItemsAndToolbarButtonsShareTheirCommands) {
    CreateMainWindow();
    // Waits past the 500 ms timer, so that its own trip to the gallery cannot overwrite a
    // command's result.
    RunFor(600);
    // The two addresses alternate, starting away from the gallery that is already open, so an item
    // that did nothing would leave the wrong page and fail.
    const struct {
        TTBXItem* Item;
        const char* Path;
    } cases[] = {{form->mi2HowTo, "/help/howto.php"},
                 {form->miGallery, "/gallery/"},
                 {form->miHowTo, "/help/howto.php"},
                 {form->mi2Gallery, "/gallery/"}};
    for (const auto& c : cases) {
        c.Item->Click();
        RunFor(100);
        EXPECT_EQ(Engine().LocationURL(), std::string(TestBase) + c.Path) << c.Item->Name();
    }
}

// A recording $BROWSER: each run appends its argument to a file.
class ExternalBrowser : public ShellFixture {
protected:
    // The folder name holds the process id, which keeps test programs running side by side apart.
    // The script must be written, closed and made executable before any command starts it.
    void SetUp() override {
        ShellFixture::SetUp();
        folder = fs::temp_directory_path() / ("kestavo-shell-" + std::to_string(getpid()));
        fs::create_directories(folder);
        record = folder / "record";
        const fs::path script = folder / "browser";
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" << record.string()
                              << "'\n";
        fs::permissions(script, fs::perms::owner_all);
        const char* old = getenv("BROWSER");
        // Copied at once, because the pointer from getenv may not outlive the setenv below. The
        // optional keeps a variable that was unset apart from one that was empty, so TearDown can
        // restore either.
        oldBrowser = old ? std::optional<std::string>(old) : std::nullopt;
        setenv("BROWSER", script.c_str(), 1);
    }
    void TearDown() override {
        if (oldBrowser)
            setenv("BROWSER", oldBrowser->c_str(), 1);
        else
            unsetenv("BROWSER");
        fs::remove_all(folder);
        ShellFixture::TearDown();
    }
    // The browser is a separate process that the virtual clock cannot move, so this polls in real
    // time: 500 tries 10 ms apart, about five seconds. Counting line ends means a half-written
    // line is not taken for a record. A file that does not exist yet reads as empty, and running
    // out of time returns an empty string, which fails the caller's comparison.
    std::string WaitForRecord(std::size_t lines) {
        for (int i = 0; i < 500; ++i) {
            std::ifstream file(record);
            std::stringstream text;
            text << file.rdbuf();
            const std::string s = text.str();
            if (static_cast<std::size_t>(std::count(s.begin(), s.end(), '\n')) >= lines) return s;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return "";
    }

    fs::path folder;
    fs::path record;
    std::optional<std::string> oldBrowser;
};

TEST_F(ExternalBrowser, CreateAndBuyOpenTheSystemBrowserAndLeaveThePageAlone) {
    CreateMainWindow();
    RunFor(600);
    const std::string page = Engine().LocationURL();
    // Each browser runs on its own, so one command's record is awaited before the next.
    std::string expected;
    // Counts the records due so far. The file is never emptied, so each round compares all of it
    // with everything expected up to then, which would also reveal a command that ran twice.
    std::size_t lines = 0;
    for (const auto& [item, path] : {std::pair{form->miCreate, "/edit/tryNow.php"},
                                     {form->mi2Create, "/edit/tryNow.php"},
                                     {form->miPricing, "/buy/"},
                                     {form->mi2Buy, "/buy/"}}) {
        item->Click();
        expected += std::string(TestBase) + path + "\n";
        EXPECT_EQ(WaitForRecord(++lines), expected) << item->Name();
    }
    RunFor(100);
    EXPECT_EQ(Engine().LocationURL(), page);
    EXPECT_EQ(form->tcMain->ActiveTabIndex(), 0);
    EXPECT_FALSE(LoggedIn);
}

// The position is half the panel's size less the animation's, by integer division. For -5 that
// gives -2, where rounding down would give -3, and for -1 it gives 0.
TEST_F(MainWindow, CentresTheAnimationTruncatingTowardZero) {
    CreateMainWindow();
    const int width = form->pan1->ClientWidth();
    const int height = form->pan1->ClientHeight();
    const struct {
        int Difference;
        int Position;
    } cases[] = {{-5, -2}, {-11, -5}, {5, 2}, {11, 5}, {0, 0}, {-1, 0}};
    for (const auto& c : cases) {
        // Subtracting a negative difference makes the animation larger than the panel: -5 makes it
        // five pixels wider and higher, so it starts outside the panel's edge.
        form->gaWait->SetBounds(0, 0, width - c.Difference, height - c.Difference);
        form->pan1Resize(nullptr);
        EXPECT_EQ(form->gaWait->Left(), c.Position) << c.Difference;
        EXPECT_EQ(form->gaWait->Top(), c.Position) << c.Difference;
        EXPECT_EQ(form->gaWait->Width(), width - c.Difference) << "the size stays";
    }
}

TEST_F(MainWindow, CannotBeMadeSmallerThanItsDesign) {
    CreateMainWindow();
    // Stands for a resize from outside the program. The window deals with it when messages are
    // processed, and must still have its design size afterwards.
    display->InjectResize(form->SurfaceId(), 600, 400);
    Application->ProcessMessages();
    EXPECT_EQ(form->ClientWidth(), 1004);
    EXPECT_EQ(form->ClientHeight(), 770);
}

TEST_F(MainWindow, ExitEndsTheLoop) {
    CreateMainWindow();
    form->miExit->Click();
    // Exit only marks the application as terminated; no loop has to be running for that.
    EXPECT_TRUE(Application->Terminated());
}

} // namespace
