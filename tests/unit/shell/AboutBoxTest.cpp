// The About box from its real description: its caption, the keys and clicks that close it and
// the e-mail link that does not; and OpenViaShell's hand-over to the desktop's default handler.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "platform/shellopen/ShellOpen.h"
#include "platform/windows/Application.h"
#include "platform/windows/Timers.h"
#include "shell/FmxUtils.h"
#include "shell/unitDlgAbout.h"
#include "tests/unit/shell/ShellFixture.h"

namespace {

namespace fs = std::filesystem;

// A folder that is the whole PATH, whose xdg-open records its arguments, one run a line.
class RecordingDesktop : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        folder = fs::temp_directory_path() / ("kestavo-about-" + std::to_string(getpid()));
        fs::create_directories(folder);
        record = folder / "record";
        const fs::path script = folder / "xdg-open";
        // Each argument is written with a bar after it and each run ends the line, so a second
        // argument would show as a second bar. The stream closes with this statement, before the
        // script can be run.
        std::ofstream(script) << "#!/bin/sh\nprintf '%s|' \"$@\" >> '" << record.string()
                              << "'\necho >> '" << record.string() << "'\n";
        fs::permissions(script, fs::perms::owner_all);
        oldPath = getenv("PATH");
        // The folder comes first, so its xdg-open is found before one in the system folders.
        setenv("PATH", (folder.string() + ":/usr/bin:/bin").c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", oldPath.c_str(), 1);
        fs::remove_all(folder);
        ShellFixture::TearDown();
    }
    std::string Record(std::size_t lines) {
        std::string s;
        // The handler runs as a process of its own, so the file may lag behind. It is read anew up
        // to 300 times, 10 ms apart, about 3 seconds in all. Whatever is there then is returned,
        // so too few lines show up as a failed comparison. With lines == 0 the first read is
        // enough.
        for (int i = 0; i < 300; ++i) {
            std::ifstream file(record);
            std::stringstream text;
            text << file.rdbuf();
            s = text.str();
            if (static_cast<std::size_t>(std::count(s.begin(), s.end(), '\n')) >= lines) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return s;
    }

    fs::path folder;
    fs::path record;
    std::string oldPath;
};

TEST_F(RecordingDesktop, OpenViaShellHandsTheAddressAloneToTheDefaultHandler) {
    EXPECT_GT(OpenViaShell("mailto:help@velmora.test", "", "", 5), 32);
    EXPECT_EQ(Record(1), "mailto:help@velmora.test|\n");
}

TEST_F(RecordingDesktop, OpenViaShellRefusesWhatItCannotPassOn) {
    // The prefix mailto: has 7 characters, so longest is exactly MaxShellTextLength long and
    // tooLong one over.
    const std::string longest = "mailto:" + std::string(MaxShellTextLength - 7, 'a');
    const std::string tooLong = longest + "a";
    // The first three rows break the length limit in each of the texts in turn. The last two are
    // short enough, but parameters or a folder cannot be passed to the handler and get another
    // code.
    const struct {
        std::string File, Params, Dir;
        int Result;
    } refused[] = {{tooLong, "", "", ERROR_FILE_NOT_FOUND},
                   {"mailto:a@b.test", std::string(1024, 'p'), "", ERROR_FILE_NOT_FOUND},
                   {"mailto:a@b.test", "", std::string(1024, 'd'), ERROR_FILE_NOT_FOUND},
                   {"mailto:a@b.test", "-x", "", SE_ERR_NOASSOC},
                   {"mailto:a@b.test", "", "/tmp", SE_ERR_NOASSOC}};
    for (const auto& c : refused)
        EXPECT_EQ(OpenViaShell(c.File, c.Params, c.Dir, 5), c.Result) << c.File.size();
    EXPECT_GT(OpenViaShell(longest, "", "", 5), 32) << "1023 characters still fit";
    EXPECT_EQ(Record(1), longest + "|\n") << "only the one that fits ran";
}

// Shows the About box modally and runs step inside its loop; if step leaves it open, the test
// ends the loop with mrOk. Answers the modal result.
class AboutBox : public RecordingDesktop {
protected:
    TModalResult ShowWith(const std::function<void(TdlgAbout&)>& step) {
        TdlgAbout dialog(Application);
        // ShowModal does not return until the box closes, so the step has to run from a timer
        // inside its loop.
        TTimer timer(nullptr);
        timer.SetInterval(10);
        timer.SetOnTimer([&](TObject*) {
            // Off first: ProcessMessages below can deliver timer events again, and the step may
            // run only once.
            timer.SetEnabled(false);
            step(dialog);
            // Lets the box act on the input that step injected before its modal result is read.
            Application->ProcessMessages();
            stayedOpen = dialog.ModalResult() == mrNone;
            // Without this a box that ignored the input would keep ShowModal waiting for ever.
            // mrOk differs from the mrCancel of a closing key or click, so the result tells who
            // ended it.
            if (stayedOpen) dialog.SetModalResult(mrOk);
        });
        return dialog.ShowModal();
    }
    bool stayedOpen = false;
};

TEST_F(AboutBox, ShowAboutCaptionsItWithTheApplicationTitle) {
    CreateMainWindow();
    std::string caption;
    TTimer timer(nullptr);
    timer.SetInterval(10);
    // Set up before the click, which comes back only when the box has closed.
    timer.SetOnTimer([&](TObject*) {
        timer.SetEnabled(false);
        TCustomForm* active = Screen->ActiveForm();
        caption = active->Caption();
        active->Close();
    });
    form->miAbout2->Click();
    EXPECT_EQ(caption, "Kestavo");
    EXPECT_EQ(Screen->FormCount(), 1) << "the box is freed when it closes";
}

TEST_F(AboutBox, ShowsTheContactSettings) {
    TdlgAbout dialog(Application);
    EXPECT_EQ(dialog.lEmail->Caption(), "help@velmora.test");
    EXPECT_EQ(dialog.l1->Caption(), "call: +1 555 0199");
    EXPECT_EQ(dialog.btnOK->Images(), nullptr) << "no glyph although ImageIndex is 0";
    EXPECT_EQ(dialog.btnOK->ModalResult(), mrCancel);
    // With key preview the form sees keys before the focused control, so a character can close the
    // box wherever the focus is.
    EXPECT_TRUE(dialog.KeyPreview());
}

struct TKeyCase {
    const char* Name;
    int Key;
    const char* Char; // nullptr: a key that makes no character
    bool Closes;
};

// Takes the parameter through WithParamInterface, because AboutBox already brings in GoogleTest's
// Test class.
class AboutBoxKeys : public AboutBox, public ::testing::WithParamInterface<TKeyCase> {};

TEST_P(AboutBoxKeys, CloseOnCharacterKeysOnly) {
    const TKeyCase& c = GetParam();
    const TModalResult result = ShowWith([&](TdlgAbout& dialog) {
        // A key press and the character it makes are injected apart; an arrow or F5 gives only the
        // first, and the box stays.
        display->InjectKey(dialog.SurfaceId(), c.Key);
        if (c.Char) display->InjectChar(dialog.SurfaceId(), c.Char);
    });
    EXPECT_EQ(stayedOpen, !c.Closes);
    EXPECT_EQ(result, c.Closes ? mrCancel : mrOk);
}

INSTANTIATE_TEST_SUITE_P(Keys, AboutBoxKeys,
                         ::testing::Values(TKeyCase{"Space", VK_SPACE, " ", true},
                                           TKeyCase{"Enter", VK_RETURN, "\r", true},
                                           TKeyCase{"Escape", VK_ESCAPE, "\x1b", true},
                                           TKeyCase{"Letter", 'Q', "q", true},
                                           TKeyCase{"Arrow", VK_LEFT, nullptr, false},
                                           TKeyCase{"F5", VK_F5, nullptr, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

struct TClickCase {
    const char* Name;
    int X, Y;
    bool Closes;
};

class AboutBoxClicks : public AboutBox, public ::testing::WithParamInterface<TClickCase> {};

TEST_P(AboutBoxClicks, CloseEverywhereButTheEmailLink) {
    const TClickCase& c = GetParam();
    const TModalResult result = ShowWith([&](TdlgAbout& dialog) {
        display->InjectMouseDown(dialog.SurfaceId(), c.X, c.Y);
        display->InjectMouseUp(dialog.SurfaceId(), c.X, c.Y);
    });
    EXPECT_EQ(stayedOpen, !c.Closes);
    EXPECT_EQ(result, c.Closes ? mrCancel : mrOk);
    // Closing clicks must not start the handler: Record(0) reads once without waiting, while the
    // link case waits for its one line.
    EXPECT_EQ(Record(c.Closes ? 0 : 1), c.Closes ? "" : "mailto:help@velmora.test|\n");
}

// The last two points both hit the link; at (392, 240) it overlaps a description and still wins.
// CloseButton ends with mrCancel as well, since that is btnOK's own modal result.
INSTANTIATE_TEST_SUITE_P(Clicks, AboutBoxClicks,
                         ::testing::Values(TClickCase{"Margin", 3, 3, true},
                                           TClickCase{"Title", 392, 60, true},
                                           TClickCase{"Description", 100, 140, true},
                                           TClickCase{"SecondDescription", 100, 210, true},
                                           TClickCase{"Telephone", 100, 275, true},
                                           TClickCase{"CloseButton", 392, 300, true},
                                           TClickCase{"EmailLink", 392, 250, false},
                                           TClickCase{"EmailOverDescription", 392, 240, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
