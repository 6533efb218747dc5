// Message boxes. On the desktop a presenter shows each one as a modal dialog and returns the
// button the user chose. With no presenter installed, the headless display records the message
// box instead (tests read THeadlessDisplay::MessageBoxes()) and it answers with its default
// button, as if the user had pressed Enter. On any other display it is our own modal dialog.
#pragma once

#include <functional>
#include <string>

// Buttons, icon and default button of a message box.
enum : int {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_ABORTRETRYIGNORE = 0x2,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_RETRYCANCEL = 0x5,
    MB_ICONERROR = 0x10,
    MB_ICONSTOP = MB_ICONERROR,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
    MB_DEFBUTTON1 = 0x000,
    MB_DEFBUTTON2 = 0x100,
    MB_DEFBUTTON3 = 0x200
};
// The buttons a message box answers with.
enum : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

class TForm;

using TMessageBoxPresenter =
    std::function<int(const std::string& text, const std::string& caption, int flags)>;
// Installs the presenter of the desktop; an empty one goes back to recording.
void SetMessageBoxPresenter(TMessageBoxPresenter presenter);

// The dialog a message box shows on a desktop display: the text word-wrapped above a row of
// buttons whose modal results are the ID values (IDOK is mrOk, ...), the default button of the
// flags first in tab order (so it has the focus when shown), and Escape answering the box's
// cancel button (IDCANCEL where it has one, else its last button). The caller owns the form.
TForm* CreateMessageDialog(const std::string& text, const std::string& caption, int flags);

// Shows text under caption; returns the button chosen (IDOK, IDYES, ...).
int MessageBox(const std::string& text, const std::string& caption, int flags);
// A message box with an OK button under the application's title.
void ShowMessage(const std::string& text);
