// The program's form descriptions, read by the real form reader with the real component
// classes. The forms' own classes belong to the shell, above this library; the stand-ins below
// carry only what a description binds to its root (the handlers), so that every other line of
// each description is checked here: classes, properties, values, references and pictures.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "controls/TBYControls.h"
#include "platform/browser/EmbeddedWB.h"
#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/graphics/ImageList.h"
#include "platform/stock/Images.h"
#include "platform/stock/RxAnimate.h"
#include "platform/stock/TntStdCtrls.h"
#include "platform/toolbars/TBX.h"
#include "platform/toolbars/TBXThemes.h"
#include "platform/windows/Application.h"
#include "platform/windows/Forms.h"
#include "platform/windows/Timers.h"
#include "resources/Resources.h"

namespace {

using TLog = std::vector<std::string>;

// Records the name of each handler that runs.
class TRecordingForm : public TForm {
public:
    // The log is kept by reference and has to outlive the form. Here it is a member of the
    // fixture, while the forms are locals of the test bodies.
    TRecordingForm(TComponent* AOwner, TLog& log) : TForm(AOwner), FLog(log) {}

protected:
    void Ran(const char* handler) { FLog.push_back(handler); }
    // Called from each derived constructor, not from this class's own: only there is the object's
    // dynamic type already the class whose handlers are registered under the names in the
    // description.
    void Read(std::string_view description) { InitFromDescription(description); }

private:
    TLog& FLog;
};

class TfrmMain : public TRecordingForm {
    KESTAVO_CLASS_INFO
public:
    TfrmMain(TComponent* AOwner, TLog& log) : TRecordingForm(AOwner, log) {
        // FormCreate is bound by this read and runs before the constructor returns, so FLog must
        // already be set; the base constructor has seen to that.
        Read(ResourceData("frmMain"));
    }

    void FormCreate(TObject*) { Ran("FormCreate"); }
    void tmr1Timer(TObject*) { Ran("tmr1Timer"); }
    void miGalleryClick(TObject*) { Ran("miGalleryClick"); }
    void miHowToClick(TObject*) { Ran("miHowToClick"); }
    void miCreateClick(TObject*) { Ran("miCreateClick"); }
    void miPricingClick(TObject*) { Ran("miPricingClick"); }
    void miAboutClick(TObject*) { Ran("miAboutClick"); }
    void miExitClick(TObject*) { Ran("miExitClick"); }
    void pan1Resize(TObject*) { Ran("pan1Resize"); }
    void ewbBeforeNavigate2(TObject*, IDispatch*, TVariant&, TVariant&, TVariant&, TVariant&,
                            TVariant&, bool&) {
        Ran("ewbBeforeNavigate2");
    }
    void ewbDocumentComplete(TObject*, IDispatch*, TVariant&) { Ran("ewbDocumentComplete"); }
    void ewbShowContextMenu(TObject*, DWORD, TPoint*, IUnknown*, IDispatch*, HRESULT&) {
        Ran("ewbShowContextMenu");
    }
    void ewbScriptError(TObject*, const std::string&, const std::string&, const std::string&,
                        const std::string&, const std::string&, TScriptErrorAction&) {
        Ran("ewbScriptError");
    }
};

// A description gives its handlers as text, and these entries tie each text to a method, so a
// handler added above needs an entry here too. The base is given as TForm because TRecordingForm
// has no class info of its own.
KESTAVO_DEFINE_CLASS(TfrmMain, TForm, [](auto& c) {
    c.Method("FormCreate", &TfrmMain::FormCreate);
    c.Method("tmr1Timer", &TfrmMain::tmr1Timer);
    c.Method("miGalleryClick", &TfrmMain::miGalleryClick);
    c.Method("miHowToClick", &TfrmMain::miHowToClick);
    c.Method("miCreateClick", &TfrmMain::miCreateClick);
    c.Method("miPricingClick", &TfrmMain::miPricingClick);
    c.Method("miAboutClick", &TfrmMain::miAboutClick);
    c.Method("miExitClick", &TfrmMain::miExitClick);
    c.Method("pan1Resize", &TfrmMain::pan1Resize);
    c.Method("ewbBeforeNavigate2", &TfrmMain::ewbBeforeNavigate2);
    c.Method("ewbDocumentComplete", &TfrmMain::ewbDocumentComplete);
    c.Method("ewbShowContextMenu", &TfrmMain::ewbShowContextMenu);
    c.Method("ewbScriptError", &TfrmMain::ewbScriptError);
})

class TdlgAbout : public TRecordingForm {
    KESTAVO_CLASS_INFO
public:
    TdlgAbout(TComponent* AOwner, TLog& log) : TRecordingForm(AOwner, log) {
        Read(ResourceData("dlgAbout"));
    }

    void FormKeyPress(TObject*, char32_t&) { Ran("FormKeyPress"); }
    void FormClick(TObject*) { Ran("FormClick"); }
    void lEmailClick(TObject*) { Ran("lEmailClick"); }
};

KESTAVO_DEFINE_CLASS(TdlgAbout, TForm, [](auto& c) {
    c.Method("FormKeyPress", &TdlgAbout::FormKeyPress);
    c.Method("FormClick", &TdlgAbout::FormClick);
    c.Method("lEmailClick", &TdlgAbout::lEmailClick);
})

// A fresh application on a fresh headless display, with every class the program registers
// and its pictures, as the program starts.
class FormDescriptionFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Tests share one global application, so the one left by an earlier test goes first and
        // nothing it owned carries over.
        delete Application;
        Application = new TApplication(nullptr);
        SetDisplay(std::make_unique<THeadlessDisplay>());
        Application->Initialize();
        RegisterToolbarClasses();
        RegisterBrowserClasses();
        RegisterThemedControlClasses();
        TfrmMain::StaticClassInfo();
        TdlgAbout::StaticClassInfo();
        TBXSetTheme("Default");
        // Needed before any read, since a description names its pictures and the loader turns
        // those names into bytes.
        InstallPictureResources();
    }
    void TearDown() override {
        // The application goes while the display is still installed. A new one takes its place at
        // once, so the global pointer does not dangle and the next SetUp has something to delete.
        delete Application;
        Application = new TApplication(nullptr);
        SetPictureResourceLoader(nullptr);
        SetDisplay(nullptr);
    }

    // A missing name and a wrong class both give null, because dynamic_cast passes null through.
    // EXPECT_NE records the failure but does not leave the test, so a caller that wants to stop
    // has to assert on the result.
    template <class T> T* Find(TComponent* form, const char* name) {
        auto* component = dynamic_cast<T*>(form->FindComponent(name));
        EXPECT_NE(component, nullptr) << name << " is missing or of another class";
        return component;
    }

    TLog log;
};

} // namespace

// Pictures come in by resource name in any description.
TEST_F(FormDescriptionFixture, PicturesLoadByResourceNameFromADescription) {
    TForm form(nullptr, R"(
object frmPictures: TForm
  object img: TImage
    AutoSize = True
    Picture.ResourceName = 'banner'
  end
  object ga: TRxGIFAnimator
    Image.ResourceName = 'loading'
    FrameIndex = 15
  end
  object il: TPngImageList
    Height = 85
    Width = 85
    PngImages = (
      'about'
      'gallery')
  end
end
)");
    auto* img = Find<TImage>(&form, "img");
    // The description gives img no size, so 770 by 320 can only come from the picture by way of
    // AutoSize.
    EXPECT_EQ(img->Width(), 770);
    EXPECT_EQ(img->Height(), 320);
    auto* ga = Find<TRxGIFAnimator>(&form, "ga");
    EXPECT_EQ(ga->Image().FrameCount(), 18);
    // Frames count from 0, so 15 is the sixteenth of 18. The index is set on the control and read
    // back from its image.
    EXPECT_EQ(ga->Image().FrameIndex(), 15);
    auto* il = Find<TPngImageList>(&form, "il");
    EXPECT_EQ(il->PngImages(), (std::vector<std::string>{"about", "gallery"}));
}

TEST_F(FormDescriptionFixture, MissingPictureResourceFailsTheReadAtItsLine) {
    try {
        TForm form(nullptr, "object f: TForm\n"
                            "  object img: TImage\n"
                            "    Picture.ResourceName = 'nosuch'\n"
                            "  end\n"
                            "end\n");
        FAIL() << "the description read without its picture";
    } catch (const EReadError& e) {
        const std::string message = e.Message();
        EXPECT_NE(message.find("Line 3"), std::string::npos) << message;
        EXPECT_NE(message.find("Picture.ResourceName"), std::string::npos) << message;
        EXPECT_NE(message.find("nosuch"), std::string::npos) << message;
    }
}

TEST_F(FormDescriptionFixture, MainWindowReadsWithEveryStoredSetting) {
    auto form = std::make_unique<TfrmMain>(nullptr, log);
    // The whole log is compared: reading also sets sizes and a timer, and neither pan1Resize nor
    // tmr1Timer may run because of it.
    EXPECT_EQ(log, TLog{"FormCreate"});

    // The description sets the client size; the sizeable frame makes the outer size, which
    // is also the least the window may shrink to.
    EXPECT_EQ(form->ClientWidth(), 1004);
    EXPECT_EQ(form->ClientHeight(), 770);
    // The frame adds 8 across and 29 down: 1004 + 8 = 1012 and 770 + 29 = 799.
    EXPECT_EQ(form->Width(), 1012);
    EXPECT_EQ(form->Height(), 799);
    EXPECT_EQ(form->Constraints()->MinWidth(), 1012);
    EXPECT_EQ(form->Constraints()->MinHeight(), 799);

    // Listed loading page first, the pages take their places from their tab positions.
    auto* tcMain = Find<TTBYTabControl>(form.get(), "tcMain");
    auto* tsBrowser = Find<TTBYTabSheet>(form.get(), "tsBrowser");
    auto* tsLoading = Find<TTBYTabSheet>(form.get(), "tsLoading");
    ASSERT_TRUE(tcMain && tsBrowser && tsLoading);
    EXPECT_EQ(tcMain->Sheets(), (std::vector<TTBYTabSheet*>{tsBrowser, tsLoading}));
    EXPECT_EQ(tcMain->ActiveTab(), tsBrowser);
    EXPECT_EQ(tcMain->ActiveTabIndex(), 0);

    auto* il85 = Find<TPngImageList>(form.get(), "il85");
    auto* tbxtlbr2 = Find<TTBXToolbar>(form.get(), "tbxtlbr2");
    ASSERT_TRUE(il85 && tbxtlbr2);
    EXPECT_EQ(il85->PngImages(),
              (std::vector<std::string>{"gallery", "start", "howto", "buy", "about"}));
    EXPECT_EQ(il85->Width(), 85);
    // A reference between components is compared by address; another list with the same names
    // would not do.
    EXPECT_EQ(tbxtlbr2->Images(), il85);

    auto* gaWait = Find<TRxGIFAnimator>(form.get(), "gaWait");
    ASSERT_TRUE(gaWait);
    EXPECT_EQ(gaWait->Image().FrameCount(), 18);
    EXPECT_EQ(gaWait->FrameIndex(), 15);
    EXPECT_EQ(gaWait->Image().FrameIndex(), 15) << "the stored frame is not the one shown";
}

// A slip in a description binds a command to the wrong menu entry or button.
TEST_F(FormDescriptionFixture, MainWindowsMenuEntriesAndButtonsRunTheirCommands) {
    auto form = std::make_unique<TfrmMain>(nullptr, log);
    struct TCase {
        const char* Item;
        const char* Handler;
    };
    // Five commands are reachable from two entries each and miExitClick from one, which makes the
    // eleven rows.
    const TCase cases[] = {
        {"mi2Gallery", "miGalleryClick"}, {"mi2Create", "miCreateClick"},
        {"mi2Buy", "miPricingClick"},     {"miExit", "miExitClick"},
        {"mi2HowTo", "miHowToClick"},     {"miAbout", "miAboutClick"},
        {"miGallery", "miGalleryClick"},  {"miCreate", "miCreateClick"},
        {"miHowTo", "miHowToClick"},      {"miPricing", "miPricingClick"},
        {"miAbout2", "miAboutClick"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Item);
        auto* item = Find<TTBXCustomItem>(form.get(), c.Item);
        ASSERT_NE(item, nullptr);
        // Drops FormCreate, logged while the form was built, and the entry of the previous round,
        // so that the comparison proves exactly one handler ran.
        log.clear();
        item->Click();
        EXPECT_EQ(log, TLog{c.Handler});
    }
    auto* tmr1 = Find<TTimer>(form.get(), "tmr1");
    ASSERT_NE(tmr1, nullptr);
    EXPECT_EQ(tmr1->Interval(), 500u);
    log.clear();
    // Runs the handler directly with the timer as sender, which spares the test the wait of 500
    // ms.
    tmr1->OnTimer()(tmr1);
    EXPECT_EQ(log, TLog{"tmr1Timer"});
}

TEST_F(FormDescriptionFixture, AboutBoxReadsWithEveryStoredSetting) {
    auto form = std::make_unique<TdlgAbout>(nullptr, log);
    EXPECT_EQ(form->ClientWidth(), 785);
    EXPECT_EQ(form->ClientHeight(), 354);

    // The order of creation decides which of two overlapping controls takes a click.
    std::vector<std::string> order;
    for (int i = 0; i < form->ControlCount(); ++i) order.push_back(form->Controls(i)->Name());
    // lEmail has to come after lDescr and lDescr2: the click tests of the About box expect the
    // link to win where it overlaps a description.
    EXPECT_EQ(order, (std::vector<std::string>{"img1", "lTitle", "lDescr", "lDescr2", "lEmail",
                                               "l1", "btnOK"}));
    auto* img1 = Find<TImage>(form.get(), "img1");
    ASSERT_NE(img1, nullptr);
    EXPECT_EQ(img1->Picture()->Width(), 770);
    EXPECT_EQ(img1->Picture()->Height(), 320);
    auto* lTitle = Find<TTntLabel>(form.get(), "lTitle");
    ASSERT_NE(lTitle, nullptr);
    // The trademark sign lies outside ASCII, so this also checks that such text survives the read.
    EXPECT_EQ(lTitle->Caption(), "Velmora\u2122");
}
