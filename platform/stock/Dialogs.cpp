/*
 * Message boxes, answered by the first that applies: an installed presenter, the default button
 * when there is no display, the headless recorder, or a modal form built here. The flags are
 * decoded by the same helpers on each path that needs them, so the dialog's default button is also
 * the answer given when nobody can be asked.
 */
#include "platform/stock/Dialogs.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/stock/StdCtrls.h"
#include "platform/windows/Application.h"
#include "platform/windows/Forms.h"

namespace {

TMessageBoxPresenter& Presenter() {
    // Built on first use, so a presenter can be installed even while other static objects are
    // being initialised. It starts empty.
    static TMessageBoxPresenter presenter;
    return presenter;
}

// The buttons of each box type, left to right.
std::vector<int> Buttons(int flags) {
    // The low four bits hold the box type; a type not listed gets a single OK button.
    switch (flags & 0xF) {
    case MB_OKCANCEL:
        return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE:
        return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL:
        return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO:
        return {IDYES, IDNO};
    case MB_RETRYCANCEL:
        return {IDRETRY, IDCANCEL};
    default:
        return {IDOK};
    }
}

int DefaultButton(int flags) {
    const std::vector<int> buttons = Buttons(flags);
    // MB_DEFBUTTON2 (0x100) gives index 1. MB_YESNO with MB_DEFBUTTON3 gives index 2 of two
    // buttons, so the answer is IDYES.
    const std::size_t index = (flags >> 8) & 0xF;
    // A default button that the box does not have falls back to the first, as on the desktop.
    return index < buttons.size() ? buttons[index] : buttons.front();
}

const char* ButtonCaption(int id) {
    switch (id) {
    case IDCANCEL:
        return "Cancel";
    case IDABORT:
        return "&Abort";
    case IDRETRY:
        return "&Retry";
    case IDIGNORE:
        return "&Ignore";
    case IDYES:
        return "&Yes";
    case IDNO:
        return "&No";
    default:
        return "OK";
    }
}

} // namespace

void SetMessageBoxPresenter(TMessageBoxPresenter presenter) {
    Presenter() = std::move(presenter);
}

TForm* CreateMessageDialog(const std::string& text, const std::string& caption, int flags) {
    constexpr int margin = 12, buttonWidth = 75, buttonHeight = 23, gap = 6, maxTextWidth = 420;
    // Held by a unique_ptr until the end, so an exception while the controls are made frees the
    // form.
    auto form = std::make_unique<TForm>(Application);
    form->SetBorderStyle(bsDialog);
    form->SetPosition(poMainFormCenter);
    form->SetCaption(caption);
    form->SetColor(clBtnFace);

    auto* label = new TLabel(form.get());
    // An "&" in the message is shown as it is, not taken as an access key mark.
    label->SetShowAccelChar(false);
    label->SetParent(form.get());
    label->SetWordWrap(true);
    // The width is set before the text, so the label has 420 pixels to wrap in when it sizes
    // itself; its final size is read below.
    label->SetBounds(margin, margin, maxTextWidth, 0);
    label->SetAutoSize(true);
    label->SetCaption(text);

    const std::vector<int> ids = Buttons(flags);
    const int defaultId = DefaultButton(flags);
    const bool hasCancel = std::find(ids.begin(), ids.end(), IDCANCEL) != ids.end();
    const int cancelId = hasCancel ? IDCANCEL : ids.back();
    // Three buttons take 3 * 81 - 6 = 237 pixels, since the last has no gap after it. With a
    // narrower text the client width is 261 and the row starts at 12.
    const int rowWidth = static_cast<int>(ids.size()) * (buttonWidth + gap) - gap;
    const int clientWidth = std::max(label->Width(), rowWidth) + 2 * margin;
    const int top = label->Top() + label->Height() + margin;
    int left = (clientWidth - rowWidth) / 2;
    for (int id : ids) {
        auto* button = new TButton(form.get());
        button->SetParent(form.get());
        button->SetBounds(left, top, buttonWidth, buttonHeight);
        button->SetCaption(ButtonCaption(id));
        button->SetModalResult(id);
        button->SetDefault(id == defaultId);
        button->SetCancel(id == cancelId);
        left += buttonWidth + gap;
        // Showing the form focuses the first control in tab order: the default button.
        if (id == defaultId) button->SetTabOrder(0);
    }
    form->SetClientWidth(clientWidth);
    form->SetClientHeight(top + buttonHeight + margin);
    return form.release();
}

int MessageBox(const std::string& text, const std::string& caption, int flags) {
    if (Presenter()) return Presenter()(text, caption, flags);
    // Nothing is recorded in this case, as there is no display to record it.
    if (!HasDisplay()) return DefaultButton(flags);
    if (auto* headless = dynamic_cast<THeadlessDisplay*>(&Display())) {
        headless->RecordMessageBox(caption, text, flags);
        return DefaultButton(flags);
    }
    std::unique_ptr<TForm> dialog(CreateMessageDialog(text, caption, flags));
    const int result = dialog->ShowModal();
    // The close box ends the loop with mrCancel (IDCANCEL); a box without a Cancel button
    // answers with its last button instead, as its Escape key does.
    const std::vector<int> ids = Buttons(flags);
    // Closing a Yes/No box therefore returns IDNO, and an Abort/Retry/Ignore box IDIGNORE.
    if (result == IDCANCEL && std::find(ids.begin(), ids.end(), IDCANCEL) == ids.end())
        return ids.back();
    return result;
}

void ShowMessage(const std::string& text) {
    // Application must exist by now, since its title is read whichever way the box is shown.
    MessageBox(text, Application->Title(), MB_OK);
}
