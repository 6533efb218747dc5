#include "shell/unitDlgAbout.h"

#include <memory>

#include "platform/windows/Application.h"
#include "resources/Resources.h"
#include "shell/FmxUtils.h"
#include "shell/Settings.h"

KESTAVO_DEFINE_CLASS(TdlgAbout, TForm, [](auto& c) {
    c.Method("FormKeyPress", &TdlgAbout::FormKeyPress);
    c.Method("FormClick", &TdlgAbout::FormClick);
    c.Method("lEmailClick", &TdlgAbout::lEmailClick);
})

namespace {

// The show command that activates the new window at its current size and position.
constexpr int SW_SHOW = 5;

} // namespace

TdlgAbout::TdlgAbout(TComponent* AOwner) : TForm(AOwner) {
    InitFromDescription(ResourceData("dlgAbout"));
    BindField(img1, "img1");
    BindField(lTitle, "lTitle");
    BindField(lDescr, "lDescr");
    BindField(lDescr2, "lDescr2");
    BindField(lEmail, "lEmail");
    BindField(btnOK, "btnOK");
    BindField(l1, "l1");
    // The contact settings are chosen at build time, so the description cannot hold them. The
    // link sizes itself to the address; it stays centred under the text it completes.
    lEmail->SetCaption(ContactEmailAddress);
    lEmail->SetLeft((ClientWidth() - lEmail->Width()) / 2);
    l1->SetCaption("call: " + ContactPhoneNumber);
}

void TdlgAbout::FormKeyPress(TObject*, char32_t&) {
    Close();
}

void TdlgAbout::FormClick(TObject*) {
    Close();
}

void TdlgAbout::lEmailClick(TObject*) {
    OpenViaShell("mailto:" + ContactEmailAddress, "", "", SW_SHOW);
}

void ShowAbout(TComponent* owner) {
    const std::unique_ptr<TdlgAbout> dialog(new TdlgAbout(owner));
    dialog->SetCaption(Application->Title());
    dialog->ShowModal();
}
