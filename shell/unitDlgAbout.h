// The About box: a picture, a title, two sentences about the service, the contact e-mail link,
// a telephone line and a Close button. It closes on any character key and on a click anywhere
// but the e-mail link, which opens the user's mail program and leaves the box open.
#pragma once

#include "controls/TBYButtons.h"
#include "platform/stock/Images.h"
#include "platform/stock/TntStdCtrls.h"
#include "platform/windows/Forms.h"

class TdlgAbout : public TForm {
    KESTAVO_CLASS_INFO
public:
    // Builds the box from its form description and fills in the contact settings.
    explicit TdlgAbout(TComponent* AOwner);

    TImage* img1 = nullptr;
    TTntLabel* lTitle = nullptr;
    TTntLabel* lDescr = nullptr;
    TTntLabel* lDescr2 = nullptr;
    TTntLabel* lEmail = nullptr;
    TTBYButton* btnOK = nullptr;
    TTntLabel* l1 = nullptr;

    // --- Published handlers (bound by the form description) ---
    void FormKeyPress(TObject* Sender, char32_t& Key);
    void FormClick(TObject* Sender);
    void lEmailClick(TObject* Sender);
};

// Shows the About box modally, owned by owner and captioned with the application's title, and
// frees it when it closes, also when showing fails.
void ShowAbout(TComponent* owner);
