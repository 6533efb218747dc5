#include "platform/stock/Dialogs.h"

#include <cstdio>

#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/windows/Application.h"

namespace {

TMessageBoxPresenter& Presenter() {
    static TMessageBoxPresenter presenter;
    return presenter;
}

int DefaultButton(int flags) {
    static const int buttons[][3] = {
        {IDOK, 0, 0},
        {IDOK, IDCANCEL, 0},
        {IDABORT, IDRETRY, IDIGNORE},
        {IDYES, IDNO, IDCANCEL},
        {IDYES, IDNO, 0},
        {IDRETRY, IDCANCEL, 0},
    };
    const int type = flags & 0xF;
    if (type >= static_cast<int>(std::size(buttons))) return IDOK;
    const int index = (flags >> 8) & 0xF;
    // A default button that the box does not have falls back to the first, as on the desktop.
    return index < 3 && buttons[type][index] != 0 ? buttons[type][index] : buttons[type][0];
}

} // namespace

void SetMessageBoxPresenter(TMessageBoxPresenter presenter) {
    Presenter() = std::move(presenter);
}

int MessageBox(const std::string& text, const std::string& caption, int flags) {
    if (Presenter()) return Presenter()(text, caption, flags);
    if (HasDisplay())
        if (auto* headless = dynamic_cast<THeadlessDisplay*>(&Display())) {
            headless->RecordMessageBox(caption, text, flags);
            return DefaultButton(flags);
        }
    // A display that cannot show the message still must not lose it.
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    return DefaultButton(flags);
}

void ShowMessage(const std::string& text) {
    MessageBox(text, Application->Title(), MB_OK);
}
