/*
 * Binds the form's handlers to the names that a description's OnClick entries use, builds the form
 * from such text, and gives each test its own application and display. SetUp registers the toolbar
 * classes before Load can read a description that names them. Loaded forms belong to Application,
 * so TearDown deletes it while the display is still installed, and only then removes the display.
 */
#include "tests/unit/toolbars/MainWindowForm.h"

#include "platform/base/Colors.h"
#include "platform/styles/Themes.h"
#include "platform/windows/Application.h"

KESTAVO_DEFINE_CLASS(TMainWindowForm, TForm, [](auto& c) {
    c.Method("miGalleryClick", &TMainWindowForm::miGalleryClick);
    c.Method("miCreateClick", &TMainWindowForm::miCreateClick);
    c.Method("miHowToClick", &TMainWindowForm::miHowToClick);
    c.Method("miPricingClick", &TMainWindowForm::miPricingClick);
    c.Method("miAboutClick", &TMainWindowForm::miAboutClick);
    c.Method("miExitClick", &TMainWindowForm::miExitClick);
})

TMainWindowForm::TMainWindowForm(TComponent* AOwner, std::string_view description) : TForm(AOwner) {
    InitFromDescription(description);
}

void MainWindowFixture::SetUp() {
    delete Application;
    Application = new TApplication(nullptr);
    auto owned = std::make_unique<THeadlessDisplay>();
    // The raw pointer is taken before the move, which leaves the unique_ptr empty.
    display = owned.get();
    SetDisplay(std::move(owned));
    Application->Initialize();
    RegisterToolbarClasses();
    ResetSysColors();
    SetVisualStylesEnabled(false);
    TBXSetTheme("Default");
    TBXSetButtonFaceIsWhite(false);
}

void MainWindowFixture::TearDown() {
    delete Application;
    Application = new TApplication(nullptr);
    SetDisplay(nullptr);
    SetVisualStylesEnabled(false);
    TBXSetTheme("Default");
}

TMainWindowForm* MainWindowFixture::Load(std::string_view description) {
    return new TMainWindowForm(Application, description);
}
